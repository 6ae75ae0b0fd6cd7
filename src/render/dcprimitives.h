#pragma once
// Drawing primitives of the painters (screen, printer, image): coordinates
// in device pixels, s the device scale (1/600 inch per pixel). Every text
// goes through dcText, which shows the yen sign where the system's texts
// hold the byte that its Windows fonts draw as yen.

#include "platform/draw/dc.h"

#include <QPoint>
#include <QSize>
#include <QString>

// A page length in device pixels: n page units divided by the device scale,
// truncated toward zero.
inline int pageUnits(int n, double s) { return int(n / s); }

void dcText(CDCBase &dc, int x, int y, const QString &text);
QSize dcExtent(const CDCBase &dc, const QString &text);

// Right-aligned: ends trunc(30 / s) before `right`; nothing for "". A text
// that begins with "-" is red when noRed is 0, and the colour is black after it.
void dcTextRight(CDCBase &dc, const QString &text, int y, int right, double s, int noRed);

// An amount in the printed digit columns, one character per column of
// trunc(90 / s) pixels from `right` - trunc(70 / s) leftwards; a leading "-"
// becomes "▲" a little further left. Red as dcTextRight.
void dcDigitText(CDCBase &dc, const QString &text, int y, int right, double s, int noRed);

// Centred in [x1, x2]; a text wider than the span starts at x1 + the text
// height times `factor`.
void dcTextCenter(CDCBase &dc, const QString &text, int x1, int x2, int y, double factor);
// The same with factor 0.1, red as dcTextRight.
void dcTextCenterAmount(CDCBase &dc, const QString &text, int x1, int x2, int y, int noRed);
// As dcTextCenter, but a text exactly as wide as the span also starts at x1
// + height x factor.
void centerTextOut(CDCBase &dc, int x1, int x2, int y, const QString &text, double factor);

// The top that centres the text's height in [top, bottom].
int dcTextMiddleY(const CDCBase &dc, const QString &text, int top, int bottom, double factor);

// A solid box of `colour` with rounded top corners of radius r.
void dcRoundBox(CDCBase &dc, int left, int top, int right, int bottom, int r, const QColor &colour);
// Outlines with the selected pen: rounded top corners with top and bottom
// lines; rounded bottom corners without a top line.
void dcRoundTopFrame(CDCBase &dc, int left, int top, int right, int bottom, int r);
void dcRoundBottomFrame(CDCBase &dc, int left, int top, int right, int bottom, int r);

// "ページ 計" at x, centred between top and bottom.
void pageTotalCaption(CDCBase &dc, int x, int top, int bottom);

// Draws the JPEG file (by content) centred on `centre` at 1/divisor of its
// pixel size; `size` receives its size in pixels. 1 when the file is a JPEG
// that loads, else 0 (nothing drawn). A null dc only measures.
int drawImageFile(CDCBase *dc, const QString &path, QPoint centre, QSize *size, double divisor);
