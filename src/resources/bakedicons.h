#pragma once
// The icons as painted when the program was built (src/iconbake.cpp, from the
// drawings of bitmapart.cpp): a window's start need not paint every size.

#include <QtGlobal>

namespace resources {

struct BakedIcon {
    int id;
    int size;                  // size × size pixels
    const quint32 *pixels;     // premultiplied ARGB, row by row
};

extern const BakedIcon kBakedIcons[];
extern const int kBakedIconCount;

} // namespace resources
