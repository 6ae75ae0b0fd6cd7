#pragma once
// Bitmaps and icons of the program, by numeric id. Every picture is drawn
// by our own code (bitmapart.cpp), never taken from elsewhere.
//
// Button bitmaps are opaque with a key colour around the drawing (the
// colour the button later replaces by its face): the table gives each
// bitmap's key colour. To add a bitmap: write a draw function in
// bitmapart.cpp and add one line to the table there.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>

namespace resources {

// The picture of bitmap id drawn at the given size (its natural size when
// the size is empty). A null image for an unknown id.
QImage bitmapImage(int id, QSize size = QSize());
QPixmap loadBitmap(int id, QSize size = QSize());

bool hasBitmap(int id);
QSize bitmapNaturalSize(int id);
// The key colour drawn around the picture, or an invalid colour when the
// bitmap has none (a full picture such as the splash).
QColor bitmapKeyColour(int id);
QList<int> bitmapIds();

// The icon of id with all its sizes; a null icon for an unknown id.
QIcon loadIcon(int id);
// The icon of id drawn at one size (with transparency).
QImage iconImage(int id, int size);
// The same, as painted when the program was built.
QImage bakedIconImage(int id, int size);
bool hasIcon(int id);

// Replaces every pixel of colour `key` (alpha ignored) by `with`: the key
// colour of a button bitmap becomes the button face.
QImage replaceKeyColour(const QImage &image, QColor key, QColor with);

} // namespace resources
