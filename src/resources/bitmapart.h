#pragma once
// The draw functions behind bitmaps.h. Each one paints its picture into a
// painter whose coordinates run from (0,0) to the given size; antialiased
// edges are made crisp afterwards when the bitmap has a key colour.

#include <QImage>
#include <QPainter>
#include <QSizeF>

namespace resources::art {

void drawClose(QPainter &p, QSizeF s);      // 270 "閉じる"
void drawConfirm(QPainter &p, QSizeF s);    // 268 "確定"
void drawClear(QPainter &p, QSizeF s);      // 252 clearing button
void drawRegister(QPainter &p, QSizeF s);   // 251 "登録"
void drawSearch(QPainter &p, QSizeF s);     // 240 search
void drawCloseDoor(QPainter &p, QSizeF s);  // 255 "閉じる" of the list editors
void drawSave(QPainter &p, QSizeF s);       // 244 "保存"
void drawDelete(QPainter &p, QSizeF s);     // 247 delete (a waste bin)
void drawSample(QPainter &p, QSizeF s);     // 272 "目安表示"
void drawCatalogTree(QPainter &p, QSizeF s);   // 235 the catalogue tree's four images
void drawCloseDoor(QPainter &p, QSizeF s);     // 255 "閉じる" of the catalogue editor
void drawZoom(QPainter &p, QSizeF s);       // 257 the previews' zoom: a magnifier over a page
void drawPdf(QPainter &p, QSizeF s);        // 286 "PDF": a page with a red band
void drawWorking(QPainter &p, QSizeF s);    // 304 "作業中": the document is held elsewhere
void drawEditForm(QPainter &p, QSizeF s);   // 264 "編集": a form with a pencil
void drawPlayRight(QPainter &p, QSizeF s);  // 265 "リセット": a green triangle
void drawBarChart(QPainter &p, QSizeF s);   // 259 "売上": a bar chart
void drawPrinter(QPainter &p, QSizeF s);    // 246 "ﾌﾟﾚﾋﾞｭｰ": a printer
void drawSync(QPainter &p, QSizeF s);       // 291 "同期": a circular arrow
void drawWorkers(QPainter &p, QSizeF s);    // 303 "作業者あり": documents of the list are held
void drawRangeArrow(QPainter &p, QSizeF s); // 337 between the two ends of a range
void drawSubmitted(QPainter &p, QSizeF s);  // 299 "提出済み": the document is submitted
void drawNewDocument(QPainter &p, QSizeF s); // 262 "新規作成"
void drawList(QPainter &p, QSizeF s);       // 266 the editors' list buttons
void drawPicker(QPainter &p, QSizeF s);     // 243 the buttons that open a field's picker
void drawConditions(QPainter &p, QSizeF s); // 281 "各条件等の記入"
void drawSubtotal(QPainter &p, QSizeF s);   // 307 "小計挿入"
void drawFoldUp(QPainter &p, QSizeF s);     // 102 the fold button: the table goes up
void drawFoldDown(QPainter &p, QSizeF s);   // 101 ... and back down
void drawRemarks(QPainter &p, QSizeF s);    // 254 "備考欄"
void drawSplash(QPainter &p, QSizeF s);     // 207 the splash picture
void drawAppIcon(QPainter &p, QSizeF s);    // icon 128
void drawUnitIcon(QPainter &p, QSizeF s);   // icon 308: the unit editor (a ruler)

// Paints `draw` on a transparent, antialiased picture of `size`: how every
// picture and icon is drawn, at run time and when the icons are baked.
QImage paintArt(void (*draw)(QPainter &, QSizeF), QSize size);

// The icons: id and drawing, and the sizes each is made in.
struct IconArt {
    int id;
    void (*draw)(QPainter &, QSizeF);
};
inline constexpr IconArt kIconArt[] = {
    {128, drawAppIcon},
    {308, drawUnitIcon},
};
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

} // namespace resources::art
