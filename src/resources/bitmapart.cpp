#include "bitmapart.h"

#include "platform/core/apptitle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>

namespace resources::art {

namespace {
// Lets a picture be designed on a fixed grid and drawn at any size.
void useGrid(QPainter &p, QSizeF s, qreal w, qreal h)
{
    p.scale(s.width() / w, s.height() / h);
}

QPen roundPen(const QColor &c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}
} // namespace

void drawClose(QPainter &p, QSizeF s)
{
    useGrid(p, s, 12, 14);
    p.setPen(roundPen(QColor(190, 30, 30), 2.4));
    p.drawLine(QPointF(2.5, 3.5), QPointF(9.5, 10.5));
    p.drawLine(QPointF(9.5, 3.5), QPointF(2.5, 10.5));
}

void drawConfirm(QPainter &p, QSizeF s)
{
    useGrid(p, s, 16, 16);
    p.setPen(roundPen(QColor(20, 140, 40), 2.8));
    QPainterPath tick;
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13.5, 3.5);
    p.drawPath(tick);
}

void drawClear(QPainter &p, QSizeF s)
{
    useGrid(p, s, 23, 19);
    // An eraser lying at a slant, its felt end wiping a line.
    p.save();
    p.translate(11.5, 8.5);
    p.rotate(-30);
    const QRectF body(-8, -4, 16, 8);
    p.setPen(roundPen(QColor(60, 60, 90), 1.0));
    p.setBrush(QColor(235, 120, 140));
    p.drawRoundedRect(body, 1.2, 1.2);
    p.setBrush(QColor(80, 120, 200));
    p.drawRoundedRect(QRectF(-8, -4, 6, 8), 1.2, 1.2);
    p.restore();
    p.setPen(roundPen(QColor(60, 60, 90), 1.2));
    p.drawLine(QPointF(3, 17), QPointF(20, 17));
}

void drawRegister(QPainter &p, QSizeF s)
{
    useGrid(p, s, 15, 16);
    // A pencil writing, with a plus for "add to the list".
    p.save();
    p.translate(9, 9);
    p.rotate(45);
    p.setPen(roundPen(QColor(70, 60, 40), 0.9));
    p.setBrush(QColor(245, 200, 60));
    p.drawRect(QRectF(-1.8, -6.5, 3.6, 9));
    QPainterPath tip;
    tip.moveTo(-1.8, 2.5);
    tip.lineTo(1.8, 2.5);
    tip.lineTo(0, 6);
    tip.closeSubpath();
    p.setBrush(QColor(240, 215, 170));
    p.drawPath(tip);
    p.restore();
    p.setPen(roundPen(QColor(20, 130, 40), 2.0));
    p.drawLine(QPointF(4, 1.5), QPointF(4, 7.5));
    p.drawLine(QPointF(1, 4.5), QPointF(7, 4.5));
}

void drawSearch(QPainter &p, QSizeF s)
{
    useGrid(p, s, 16, 15);
    p.setPen(roundPen(QColor(40, 60, 110), 1.6));
    p.setBrush(QColor(200, 230, 250));
    p.drawEllipse(QPointF(6.5, 6), 4.3, 4.3);
    p.setPen(roundPen(QColor(90, 60, 30), 2.6));
    p.drawLine(QPointF(9.8, 9.4), QPointF(13.8, 13.2));
}

void drawListDrop(QPainter &p, QSizeF s)
{
    useGrid(p, s, 12, 11);
    // Three lines of a list over a small arrow pointing down.
    p.setPen(roundPen(QColor(40, 60, 110), 1.2));
    p.drawLine(QPointF(2, 1.5), QPointF(10, 1.5));
    p.drawLine(QPointF(2, 4), QPointF(10, 4));
    QPainterPath arrow;
    arrow.moveTo(2.5, 6.5);
    arrow.lineTo(9.5, 6.5);
    arrow.lineTo(6, 10);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 110, 40));
    p.drawPath(arrow);
}

void drawCloseDoor(QPainter &p, QSizeF s)
{
    useGrid(p, s, 16, 17);
    // A door standing open, with an arrow going out of it.
    p.setPen(roundPen(QColor(90, 60, 30), 1.0));
    p.setBrush(QColor(250, 245, 230));
    p.drawRect(QRectF(1.5, 1.5, 9, 14));
    QPainterPath door;
    door.moveTo(1.5, 1.5);
    door.lineTo(6.5, 3.5);
    door.lineTo(6.5, 16);
    door.lineTo(1.5, 15.5);
    door.closeSubpath();
    p.setBrush(QColor(170, 110, 60));
    p.drawPath(door);
    p.setPen(roundPen(QColor(190, 30, 30), 1.8));
    p.drawLine(QPointF(8.5, 8.5), QPointF(14.5, 8.5));
    p.drawLine(QPointF(12, 6), QPointF(14.5, 8.5));
    p.drawLine(QPointF(12, 11), QPointF(14.5, 8.5));
}

void drawSave(QPainter &p, QSizeF s)
{
    useGrid(p, s, 15, 16);
    // A floppy disk: body, metal shutter and label.
    QPainterPath body;
    body.moveTo(1.5, 1.5);
    body.lineTo(12, 1.5);
    body.lineTo(13.5, 3);
    body.lineTo(13.5, 14.5);
    body.lineTo(1.5, 14.5);
    body.closeSubpath();
    p.setPen(roundPen(QColor(20, 40, 90), 1.0));
    p.setBrush(QColor(50, 90, 170));
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(4, 1.5, 6.5, 4.5));
    p.setBrush(QColor(50, 90, 170));
    p.drawRect(QRectF(8, 2.3, 1.6, 3));
    p.setBrush(QColor(250, 250, 245));
    p.drawRect(QRectF(3.5, 8.5, 8, 5.2));
    p.setPen(roundPen(QColor(150, 150, 150), 0.8));
    p.drawLine(QPointF(4.8, 10.3), QPointF(10.2, 10.3));
    p.drawLine(QPointF(4.8, 12.2), QPointF(10.2, 12.2));
}

void drawWorking(QPainter &p, QSizeF s)
{
    // The words 作業中 on a pale red ground: another computer holds the document.
    p.fillRect(QRectF(QPointF(0, 0), s), QColor(255, 235, 225));
    p.setPen(QPen(QColor(200, 60, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1));
    QFont f(QStringLiteral("IPAGothic"));
    f.setFamilies({QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")});
    f.setPixelSize(qMax(6, int(s.height() * 0.72)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(190, 30, 20));
    p.drawText(QRectF(QPointF(0, 0), s), Qt::AlignCenter, QStringLiteral("作業中"));
}

void drawAppIcon(QPainter &p, QSizeF s)
{
    useGrid(p, s, 64, 64);
    // A sheet with a folded corner, a few lines of text and a yen sign.
    QPainterPath sheet;
    sheet.moveTo(10, 4);
    sheet.lineTo(42, 4);
    sheet.lineTo(56, 18);
    sheet.lineTo(56, 60);
    sheet.lineTo(10, 60);
    sheet.closeSubpath();
    p.setPen(roundPen(QColor(40, 80, 60), 2.5));
    QLinearGradient g(0, 4, 0, 60);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(232, 244, 236));
    p.setBrush(g);
    p.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(42, 4);
    fold.lineTo(42, 18);
    fold.lineTo(56, 18);
    p.setBrush(QColor(200, 225, 210));
    p.drawPath(fold);
    p.setPen(roundPen(QColor(120, 150, 135), 2.5));
    p.drawLine(QPointF(17, 14), QPointF(34, 14));
    p.drawLine(QPointF(17, 22), QPointF(36, 22));
    // The yen sign.
    p.setPen(roundPen(QColor(190, 40, 40), 4.5));
    p.drawLine(QPointF(22, 30), QPointF(33, 42));
    p.drawLine(QPointF(44, 30), QPointF(33, 42));
    p.drawLine(QPointF(33, 42), QPointF(33, 54));
    p.setPen(roundPen(QColor(190, 40, 40), 3.2));
    p.drawLine(QPointF(25, 43), QPointF(41, 43));
    p.drawLine(QPointF(25, 49.5), QPointF(41, 49.5));
}

void drawUnitIcon(QPainter &p, QSizeF s)
{
    useGrid(p, s, 64, 64);
    // A slanted ruler with its marks: the list of units.
    p.translate(32, 32);
    p.rotate(-35);
    p.setPen(roundPen(QColor(110, 80, 20), 2.5));
    QLinearGradient g(0, -10, 0, 10);
    g.setColorAt(0, QColor(255, 236, 160));
    g.setColorAt(1, QColor(236, 196, 90));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(-28, -10, 56, 20), 3, 3);
    p.setPen(roundPen(QColor(110, 80, 20), 2.0));
    for (int i = 0; i <= 10; ++i) {
        const qreal x = -24 + i * 4.8;
        const qreal len = (i % 5 == 0) ? 10 : 5;
        p.drawLine(QPointF(x, -10), QPointF(x, -10 + len));
    }
}

void drawSplash(QPainter &p, QSizeF s)
{
    useGrid(p, s, 480, 160);
    QLinearGradient bg(0, 0, 0, 160);
    bg.setColorAt(0, QColor(250, 253, 248));
    bg.setColorAt(1, QColor(222, 238, 226));
    p.fillRect(QRectF(0, 0, 480, 160), bg);
    p.setPen(QPen(QColor(60, 110, 80), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, 478, 158));

    p.save();
    p.translate(26, 24);
    drawAppIcon(p, QSizeF(112, 112));
    p.restore();

    QFont title(QStringLiteral("IPAPGothic"));
    title.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    title.setPixelSize(60);
    title.setBold(true);
    p.setFont(title);
    const QString &text = kAppTitle;
    const QRectF area(160, 20, 300, 96);
    p.setPen(QColor(255, 255, 255));
    p.drawText(area.translated(2, 2), Qt::AlignCenter, text);
    p.setPen(QColor(30, 80, 55));
    p.drawText(area, Qt::AlignCenter, text);
    p.setPen(QPen(QColor(190, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(200, 118), QPointF(420, 118));
}

} // namespace resources::art
