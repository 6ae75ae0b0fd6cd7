#pragma once
// One bar of the monthly sales graph, drawn as a block standing on the
// graph's base line (device row 370): a front face, a top face and a
// right-hand face, each outlined in one pixel.

#include "platform/win/dc.h"

#include <QColor>

class CGraphBar3D
{
public:
    QColor m_crFront;
    QColor m_crSide;
    QColor m_crTop;
    QColor m_crPen;

    // The third argument is not read. The device context's pen and brush
    // are restored.
    void DrawBar(CDCBase &dc, int x, int reserved, int nHeight);
};
