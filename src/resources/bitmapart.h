#pragma once
// The draw functions behind bitmaps.h. Each one paints its picture into a
// painter whose coordinates run from (0,0) to the given size; antialiased
// edges are made crisp afterwards when the bitmap has a key colour.

#include <QPainter>
#include <QSizeF>

namespace resources::art {

void drawClose(QPainter &p, QSizeF s);      // 270 "閉じる"
void drawConfirm(QPainter &p, QSizeF s);    // 268 "確定"
void drawClear(QPainter &p, QSizeF s);      // 252 clearing button
void drawRegister(QPainter &p, QSizeF s);   // 251 "登録"
void drawSearch(QPainter &p, QSizeF s);     // 240 search
void drawListDrop(QPainter &p, QSizeF s);   // 243 the small button that opens a line's list
void drawCloseDoor(QPainter &p, QSizeF s);  // 255 "閉じる" of the list editors
void drawSave(QPainter &p, QSizeF s);       // 244 "保存"
void drawWorking(QPainter &p, QSizeF s);    // 304 "作業中": the document is held elsewhere
void drawSplash(QPainter &p, QSizeF s);     // 207 the splash picture
void drawAppIcon(QPainter &p, QSizeF s);    // icon 128
void drawUnitIcon(QPainter &p, QSizeF s);   // icon 308: the unit editor (a ruler)

} // namespace resources::art
