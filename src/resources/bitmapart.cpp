/*
 * Paints the program's icons, word plates and splash picture with QPainter calls. A draw function
 * gets a painter and the size to fill; it either scales the painter from a design grid of its own
 * or works directly in the units of that size. paintArt runs such a function on a transparent
 * image and returns the result. Scale, pen and brush can stay changed after a call, so each
 * picture needs a fresh painter or a save and restore around it, as drawSplash does for
 * drawAppIcon.
 */
#include "bitmapart.h"

#include "platform/core/apptitle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace resources::art {

namespace {
// Lets a picture be designed on a fixed grid and drawn at any size.
void useGrid(QPainter &p, QSizeF s, qreal w, qreal h)
{
    // The two directions scale separately, so a size of another proportion stretches the picture.
    // On a 12 x 14 grid drawn at 24 x 28 the point (2.5, 3.5) lands on (5, 7), and pen widths
    // double too. The scale adds to the one already set, so call this once in a picture.
    p.scale(s.width() / w, s.height() / h);
}

QPen roundPen(const QColor &c, qreal width)
{
    // Round caps reach half the width past the end points, so strokes must end that far inside the
    // grid or be cut at the edge.
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}
} // namespace

void drawClose(QPainter &p, QSizeF s)
{
    // Strokes 2.4 wide that end at 2.5 and 9.5 reach from about 1.3 to 10.7 of the 12 units
    // across.
    useGrid(p, s, 12, 14);
    p.setPen(roundPen(QColor(190, 30, 30), 2.4));
    p.drawLine(QPointF(2.5, 3.5), QPointF(9.5, 10.5));
    p.drawLine(QPointF(9.5, 3.5), QPointF(2.5, 10.5));
}

void drawConfirm(QPainter &p, QSizeF s)
{
    useGrid(p, s, 16, 16);
    p.setPen(roundPen(QColor(20, 140, 40), 2.8));
    // One path instead of two lines lets the pen round the corner at (6.5, 12.5). drawPath would
    // also fill the tick, so this relies on the painter still having no brush, as a new one has.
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
    // A negative angle turns the right end up, since y grows downwards. The felt end at the left
    // sinks, its lowest corner to about y = 16, just above the wiped line at 17.
    p.rotate(-30);
    const QRectF body(-8, -4, 16, 8);
    p.setPen(roundPen(QColor(60, 60, 90), 1.0));
    p.setBrush(QColor(235, 120, 140));
    p.drawRoundedRect(body, 1.2, 1.2);
    p.setBrush(QColor(80, 120, 200));
    // Painted over the left 6 of the body's 16 units, with the same corner radius so that the
    // outlines meet.
    p.drawRoundedRect(QRectF(-8, -4, 6, 8), 1.2, 1.2);
    // Brings back the level axes; without it the wiped line would be moved and slanted with the
    // eraser.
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
    // Turned clockwise, the pencil's point at (0, 6) comes to about (4.8, 13.2), at the lower
    // left.
    p.rotate(45);
    p.setPen(roundPen(QColor(70, 60, 40), 0.9));
    p.setBrush(QColor(245, 200, 60));
    p.drawRect(QRectF(-1.8, -6.5, 3.6, 9));
    QPainterPath tip;
    // The tip's base lies at 2.5, where the shaft ends (-6.5 + 9), so the two must be changed
    // together.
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
    // The handle starts about 4.7 from the lens centre, just past the radius of 4.3, so that its
    // round cap overlaps the rim without a gap.
    p.drawLine(QPointF(9.8, 9.4), QPointF(13.8, 13.2));
}

void drawZoom(QPainter &p, QSizeF s)
{
    useGrid(p, s, 16, 16);
    // A page behind a magnifier: the page as shown larger or smaller.
    p.setPen(roundPen(QColor(90, 90, 90), 0.9));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(1.5, 1.5, 8, 10.5));
    p.setPen(roundPen(QColor(150, 150, 150), 0.8));
    for (qreal y : {4.0, 6.0, 8.0})
        p.drawLine(QPointF(3, y), QPointF(8, y));
    p.setPen(roundPen(QColor(40, 60, 110), 1.5));
    p.setBrush(QColor(200, 230, 250));
    // The lens is filled and comes after the page, hiding the part of the page and its lines that
    // it lies on. The plus that follows crosses at the lens centre (9.5, 8.5).
    p.drawEllipse(QPointF(9.5, 8.5), 3.6, 3.6);
    p.setPen(roundPen(QColor(40, 60, 110), 1.1));
    p.drawLine(QPointF(8, 8.5), QPointF(11, 8.5));
    p.drawLine(QPointF(9.5, 7), QPointF(9.5, 10));
    p.setPen(roundPen(QColor(90, 60, 30), 2.4));
    p.drawLine(QPointF(12.2, 11.3), QPointF(14.6, 13.8));
}

void drawPdf(QPainter &p, QSizeF s)
{
    useGrid(p, s, 14, 16);
    // A sheet with a folded corner and a red band across it.
    QPainterPath sheet;
    sheet.moveTo(1.5, 1.5);
    sheet.lineTo(9, 1.5);
    sheet.lineTo(12.5, 5);
    sheet.lineTo(12.5, 14.5);
    sheet.lineTo(1.5, 14.5);
    sheet.closeSubpath();
    p.setPen(roundPen(QColor(80, 80, 80), 1.0));
    p.setBrush(QColor(252, 252, 252));
    p.drawPath(sheet);
    QPainterPath fold;
    // The fold uses the ends of the cut corner, (9, 1.5) and (12.5, 5); when the sheet's corner
    // moves, these points must follow.
    fold.moveTo(9, 1.5);
    fold.lineTo(9, 5);
    fold.lineTo(12.5, 5);
    // An open path is filled as if it were closed, so without this the fold would be a filled
    // triangle instead of two crease lines.
    p.setBrush(Qt::NoBrush);
    p.drawPath(fold);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 25, 25));
    // The band starts one unit left of the sheet's edge and ends one unit before its right edge,
    // so it seems to be wrapped around the paper.
    p.drawRect(QRectF(0.5, 7, 11, 4.5));
    p.setBrush(QColor(255, 255, 255));
    for (qreal x : {2.5, 5.5, 8.5})
        p.drawRect(QRectF(x, 8.5, 1.6, 1.6));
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
    // The body's own blue on the shutter looks like an opening through it, so this colour has to
    // follow the body's.
    p.setBrush(QColor(50, 90, 170));
    p.drawRect(QRectF(8, 2.3, 1.6, 3));
    p.setBrush(QColor(250, 250, 245));
    p.drawRect(QRectF(3.5, 8.5, 8, 5.2));
    p.setPen(roundPen(QColor(150, 150, 150), 0.8));
    p.drawLine(QPointF(4.8, 10.3), QPointF(10.2, 10.3));
    p.drawLine(QPointF(4.8, 12.2), QPointF(10.2, 12.2));
}

void drawDelete(QPainter &p, QSizeF s)
{
    useGrid(p, s, 12, 15);
    // A waste bin with its lid.
    p.setPen(roundPen(QColor(60, 60, 70), 1.0));
    p.setBrush(QColor(170, 180, 195));
    QPainterPath bin;
    bin.moveTo(2, 4.5);
    bin.lineTo(10, 4.5);
    bin.lineTo(9, 14);
    bin.lineTo(3, 14);
    bin.closeSubpath();
    p.drawPath(bin);
    p.drawLine(QPointF(1, 3), QPointF(11, 3));
    p.drawLine(QPointF(4.5, 1.5), QPointF(7.5, 1.5));
    // The ribs lean inwards like the sides, which narrow from 2 and 10 at the rim to 3 and 9 at
    // the bottom.
    p.drawLine(QPointF(4.8, 6.5), QPointF(5, 12));
    p.drawLine(QPointF(7.2, 6.5), QPointF(7, 12));
}

void drawSample(QPainter &p, QSizeF s)
{
    useGrid(p, s, 16, 15);
    // A sheet under a magnifier: look at the page before printing it.
    p.setPen(roundPen(QColor(70, 70, 80), 0.9));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(1.5, 1.5, 8.5, 11));
    p.setPen(roundPen(QColor(160, 160, 160), 0.7));
    p.drawLine(QPointF(3, 4), QPointF(8.5, 4));
    p.drawLine(QPointF(3, 6), QPointF(7, 6));
    p.setPen(roundPen(QColor(40, 60, 110), 1.3));
    p.setBrush(QColor(200, 230, 250));
    p.drawEllipse(QPointF(10, 8.5), 3, 3);
    p.setPen(roundPen(QColor(90, 60, 30), 2.0));
    p.drawLine(QPointF(12.2, 10.8), QPointF(14.6, 13.4));
}

void drawCatalogTree(QPainter &p, QSizeF s)
{
    // The size given is that of the whole strip, four times as wide as high. The image with index
    // n starts at x = 16 * n, so the order of the four calls at the end decides which picture an
    // index shows.
    useGrid(p, s, 64, 16);
    // Four 16 x 16 images: a closed folder, an open folder (selected), a
    // sheet of lines, the same sheet marked (selected).
    const auto folder = [&p](qreal x, bool open) {
        p.setPen(roundPen(QColor(150, 110, 20), 1.0));
        p.setBrush(QColor(240, 200, 90));
        QPainterPath back;
        back.moveTo(x + 1.5, 3.5);
        back.lineTo(x + 6, 3.5);
        back.lineTo(x + 7.5, 5);
        back.lineTo(x + 14.5, 5);
        back.lineTo(x + 14.5, 13.5);
        back.lineTo(x + 1.5, 13.5);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(open ? QColor(255, 228, 140) : QColor(248, 214, 110));
        QPainterPath front;
        if (open) {
            // The top edge of the open front is moved 2 units to the right. At x + 15.5 half the
            // pen's width just reaches x + 16, the end of this image; any further would show in
            // the next one.
            front.moveTo(x + 3.5, 7.5);
            front.lineTo(x + 15.5, 7.5);
            front.lineTo(x + 13.5, 13.5);
            front.lineTo(x + 1.5, 13.5);
        } else {
            front.moveTo(x + 1.5, 6.5);
            front.lineTo(x + 14.5, 6.5);
            front.lineTo(x + 14.5, 13.5);
            front.lineTo(x + 1.5, 13.5);
        }
        front.closeSubpath();
        p.drawPath(front);
    };
    const auto sheet = [&p](qreal x, bool marked) {
        p.setPen(roundPen(QColor(70, 90, 120), 1.0));
        p.setBrush(QColor(252, 252, 255));
        QPainterPath body;
        body.moveTo(x + 3.5, 1.5);
        body.lineTo(x + 10, 1.5);
        body.lineTo(x + 12.5, 4);
        body.lineTo(x + 12.5, 14.5);
        body.lineTo(x + 3.5, 14.5);
        body.closeSubpath();
        p.drawPath(body);
        p.setPen(roundPen(marked ? QColor(0, 110, 0) : QColor(120, 140, 170), 1.0));
        for (qreal y : {5.5, 8.0, 10.5, 13.0})
            p.drawLine(QPointF(x + 5, y), QPointF(x + 11, y));
        // The dot is painted last, over the ends of the lower lines. It reaches x + 14.6 and so
        // stays within its own image.
        if (marked) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 140, 0));
            p.drawEllipse(QPointF(x + 12, 12), 2.6, 2.6);
        }
    };
    folder(0, false);
    folder(16, true);
    sheet(32, false);
    sheet(48, true);
}

void drawCloseDoor(QPainter &p, QSizeF s)
{
    useGrid(p, s, 16, 17);
    // A door frame with the door swung open and an arrow going out.
    p.setPen(roundPen(QColor(70, 60, 50), 1.0));
    p.setBrush(QColor(235, 225, 205));
    p.drawRect(QRectF(2.5, 1.5, 8, 14));
    p.setBrush(QColor(160, 100, 50));
    QPainterPath door;
    // The door hangs on the frame's left side; its free edge runs from 3.5 to 16, lower than the
    // frame at both ends, which makes it seem to swing towards the viewer.
    door.moveTo(2.5, 1.5);
    door.lineTo(7.5, 3.5);
    door.lineTo(7.5, 16);
    door.lineTo(2.5, 15.5);
    door.closeSubpath();
    p.drawPath(door);
    p.setPen(roundPen(QColor(190, 30, 30), 1.6));
    // The three strokes of the arrow share the end (15, 8.5), where their round caps form the
    // point.
    p.drawLine(QPointF(9.5, 8.5), QPointF(15, 8.5));
    p.drawLine(QPointF(12.5, 6), QPointF(15, 8.5));
    p.drawLine(QPointF(12.5, 11), QPointF(15, 8.5));
}

// Works without a grid, so the frame stays one unit wide at any size and the font is chosen for
// the real height.
void drawWorking(QPainter &p, QSizeF s)
{
    // The words 作業中 on a pale red ground: another computer holds the document.
    p.fillRect(QRectF(QPointF(0, 0), s), QColor(255, 235, 225));
    p.setPen(QPen(QColor(200, 60, 40), 1));
    p.setBrush(Qt::NoBrush);
    // Half a unit in from the edges, the pen's centre runs through the middle of the outermost
    // pixels, so the frame fills them sharply instead of spreading over two rows.
    p.drawRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1));
    QFont f(QStringLiteral("IPAGothic"));
    // The font follows the height alone: 14 gives 10 pixels, and 8 would give 5 but is raised to
    // 6. The width has to leave room for the word.
    f.setPixelSize(qMax(6, int(s.height() * 0.72)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(190, 30, 20));
    p.drawText(QRectF(QPointF(0, 0), s), Qt::AlignCenter, QStringLiteral("作業中"));
}

namespace {
// A word on a coloured plate: the pictures of the editors' state.
void drawPlate(QPainter &p, QSizeF s, const QColor &ground, const QColor &edge, const QColor &ink,
               const QString &word)
{
    // Built like drawWorking, with the colours and the word from the caller. It takes s as the
    // area in the painter's present units, so useGrid must not have been called before it.
    p.fillRect(QRectF(QPointF(0, 0), s), ground);
    p.setPen(QPen(edge, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1));
    QFont f(QStringLiteral("IPAGothic"));
    f.setPixelSize(qMax(6, int(s.height() * 0.72)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRectF(QPointF(0, 0), s), Qt::AlignCenter, word);
}

// A sheet of paper with a folded corner, its top-left at (x, y).
void drawSheet(QPainter &p, qreal x, qreal y, qreal w, qreal h, const QColor &fill)
{
    // Works in the caller's grid, so useGrid comes first. The cut corner is 3 units whatever the
    // sheet's size, so w and h must be larger than that. The pen and the fill colour stay set for
    // what is drawn next.
    QPainterPath sheet;
    sheet.moveTo(x, y);
    sheet.lineTo(x + w - 3, y);
    sheet.lineTo(x + w, y + 3);
    sheet.lineTo(x + w, y + h);
    sheet.lineTo(x, y + h);
    sheet.closeSubpath();
    p.setPen(roundPen(QColor(60, 70, 90), 0.9));
    p.setBrush(fill);
    p.drawPath(sheet);
}

void drawArrow(QPainter &p, QSizeF s, bool up)
{
    useGrid(p, s, 32, 32);
    // A broad arrow on a round plate.
    p.setPen(roundPen(QColor(40, 90, 50), 1.2));
    p.setBrush(QColor(215, 240, 215));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QPolygonF arrow{{16, 7}, {25, 17}, {19.5, 17}, {19.5, 25}, {12.5, 25}, {12.5, 17}, {7, 17}};
    if (!up)
        for (QPointF &pt : arrow)
            pt.setY(32 - pt.y());
    p.setPen(roundPen(QColor(20, 90, 30), 1.0));
    p.setBrush(QColor(40, 150, 60));
    p.drawPolygon(arrow);
}
} // namespace

// Four full-width characters at 0.72 of the height need about 2.9 times the height in width.
void drawSubmitted(QPainter &p, QSizeF s)
{
    // The words 提出済み on orange: the document has been handed in.
    drawPlate(p, s, QColor(255, 170, 60), QColor(190, 90, 10), QColor(90, 30, 0), QStringLiteral("提出済み"));
}

void drawNewDocument(QPainter &p, QSizeF s)
{
    useGrid(p, s, 15, 15);
    drawSheet(p, 2, 1.5, 9, 12, QColor(255, 255, 255));
    // A star: new.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 170, 20));
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten points, 36 degrees apart, lie in turn on an outer radius of 3.8 and an inner one of
        // 1.7. The first angle is -90 degrees, straight up, so point 0 is (10.5, 6.7) and point 1
        // about (11.5, 9.1).
        const qreal r = i % 2 ? 1.7 : 3.8;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(10.5 + r * std::cos(a), 10.5 + r * std::sin(a));
    }
    p.drawPolygon(star);
}

void drawList(QPainter &p, QSizeF s)
{
    useGrid(p, s, 15, 16);
    // Lines of a list with their bullets.
    p.setPen(roundPen(QColor(60, 70, 90), 0.9));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(1.5, 1.5, 12, 13));
    for (int i = 0; i < 4; ++i) {
        // The rows lie at 4.2, 7.0, 9.8 and 12.6. The bullet is 1.6 high and starts 0.8 above its
        // row, which centres it on the line beside it.
        const qreal y = 4.2 + i * 2.8;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 120, 200));
        p.drawRect(QRectF(3.3, y - 0.8, 1.6, 1.6));
        p.setPen(roundPen(QColor(90, 90, 100), 0.9));
        p.drawLine(QPointF(6, y), QPointF(11.8, y));
    }
}

void drawPicker(QPainter &p, QSizeF s)
{
    useGrid(p, s, 12, 11);
    // A triangle pointing down: the list opens below the field.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 40, 60));
    p.drawPolygon(QPolygonF{{2, 3.5}, {10, 3.5}, {6, 8.5}});
}

void drawConditions(QPainter &p, QSizeF s)
{
    useGrid(p, s, 13, 7);
    // Three lines to write in, and a pointer.
    p.setPen(roundPen(QColor(40, 60, 110), 1.1));
    p.drawLine(QPointF(1, 1.5), QPointF(8, 1.5));
    p.drawLine(QPointF(1, 3.5), QPointF(8, 3.5));
    p.drawLine(QPointF(1, 5.5), QPointF(8, 5.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 100, 50));
    p.drawPolygon(QPolygonF{{9.5, 1}, {12.5, 3.5}, {9.5, 6}});
}

void drawSync(QPainter &p, QSizeF s)
{
    useGrid(p, s, 16, 16);
    // Two arrows going round: read again.
    p.setPen(roundPen(QColor(30, 110, 60), 1.8));
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, counterclockwise from the right. The arcs run from
    // 30 to 180 and from 210 to 360 degrees, which leaves two gaps of 30 degrees between them.
    p.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 150 * 16);
    p.drawArc(QRectF(3, 3, 10, 10), 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 110, 60));
    // This head lies on the end of the first arc at the left, pointing down; the next is the same
    // one turned half round about (8, 8), at the end of the second arc, pointing up. Both follow
    // the arcs' counterclockwise run.
    p.drawPolygon(QPolygonF{{1, 6.5}, {5.5, 6.5}, {3.3, 9.5}});
    p.drawPolygon(QPolygonF{{15, 9.5}, {10.5, 9.5}, {12.7, 6.5}});
}

void drawSubtotal(QPainter &p, QSizeF s)
{
    useGrid(p, s, 16, 13);
    // A sum sign.
    p.setPen(QPen(QColor(30, 60, 120), 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    // A polyline leaves the right side open; drawPolygon would join the last point to the first.
    p.drawPolyline(QPolygonF{{12, 2.5}, {3.5, 2.5}, {8, 6.5}, {3.5, 10.5}, {12, 10.5}});
}

void drawFoldUp(QPainter &p, QSizeF s)
{
    drawArrow(p, s, true);
}

void drawFoldDown(QPainter &p, QSizeF s)
{
    drawArrow(p, s, false);
}

void drawRemarks(QPainter &p, QSizeF s)
{
    useGrid(p, s, 15, 18);
    // A note pad with a pencil: what the customer is told.
    drawSheet(p, 1.5, 2, 10, 14, QColor(255, 250, 200));
    p.setPen(roundPen(QColor(150, 140, 90), 0.8));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(3, 5.5 + i * 2.7), QPointF(10, 5.5 + i * 2.7));
    p.save();
    p.translate(11.5, 9);
    // The pencil leans to the right with its point at about (8.8, 13.8), near the end of the last
    // line, as if writing it.
    p.rotate(30);
    p.setPen(roundPen(QColor(70, 60, 40), 0.8));
    p.setBrush(QColor(60, 130, 210));
    p.drawRect(QRectF(-1.3, -6, 2.6, 9));
    p.setBrush(QColor(240, 215, 170));
    p.drawPolygon(QPolygonF{{-1.3, 3}, {1.3, 3}, {0, 5.5}});
    p.restore();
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
    // The gradient uses grid units and spans the sheet's own height, 4 to 60, so it scales with
    // the picture.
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
    // Here the open path is meant to be filled: closing it from (56, 18) back to (42, 4) gives the
    // turned-down triangle, while the pen draws only the two creases.
    p.drawPath(fold);
    p.setPen(roundPen(QColor(120, 150, 135), 2.5));
    p.drawLine(QPointF(17, 14), QPointF(34, 14));
    p.drawLine(QPointF(17, 22), QPointF(36, 22));
    // The yen sign.
    p.setPen(roundPen(QColor(190, 40, 40), 4.5));
    // Both arms and the stem meet at (33, 42), and the bars run 8 units to either side of x = 33.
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
        // Eleven marks run from -24 to 24 in steps of 4.8. Those at -24, 0 and 24 reach half
        // across the ruler, the others a quarter.
        const qreal len = (i % 5 == 0) ? 10 : 5;
        p.drawLine(QPointF(x, -10), QPointF(x, -10 + len));
    }
}

void drawEditForm(QPainter &p, QSizeF s)
{
    useGrid(p, s, 15, 15);
    p.setPen(QPen(QColor(70, 80, 110), 1));
    p.setBrush(QColor(250, 250, 245));
    p.drawRect(QRectF(1.5, 1.5, 9, 12));
    for (qreal y : {4.5, 7.0, 9.5})
        p.drawLine(QPointF(3, y), QPointF(9, y));
    p.setPen(roundPen(QColor(200, 120, 20), 2.2));
    p.drawLine(QPointF(13.2, 4.5), QPointF(7.5, 11.5));
    p.setPen(roundPen(QColor(60, 60, 60), 1.2));
    // The thin dark tip goes on from the end of the orange shaft at (7.5, 11.5) and comes after
    // it, so it stays visible on the thick round cap.
    p.drawLine(QPointF(7.5, 11.5), QPointF(6.8, 13));
}

void drawPlayRight(QPainter &p, QSizeF s)
{
    useGrid(p, s, 7, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 160, 60));
    p.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(6.5, 5.5), QPointF(1, 10)}));
}

void drawBarChart(QPainter &p, QSizeF s)
{
    useGrid(p, s, 16, 16);
    p.setPen(QPen(QColor(50, 50, 50), 1));
    p.drawLine(QPointF(1.5, 1), QPointF(1.5, 14.5));
    p.drawLine(QPointF(1.5, 14.5), QPointF(15, 14.5));
    p.setPen(Qt::NoPen);
    // Each bar ends at y = 14 (8 + 6, 4 + 10, 6 + 8), the upper edge of the axis line, which is 1
    // wide at 14.5. A new height needs a new top to match.
    p.fillRect(QRectF(3, 8, 3, 6), QColor(0, 170, 170));
    p.fillRect(QRectF(7, 4, 3, 10), QColor(0, 170, 170));
    p.fillRect(QRectF(11, 6, 3, 8), QColor(220, 200, 0));
}

void drawPrinter(QPainter &p, QSizeF s)
{
    useGrid(p, s, 17, 15);
    p.setPen(QPen(QColor(60, 60, 70), 1));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(QRectF(4.5, 1.5, 8, 5));
    p.setBrush(QColor(150, 160, 175));
    p.drawRoundedRect(QRectF(1.5, 6.5, 14, 5), 1, 1);
    p.setBrush(QColor(255, 255, 255));
    // Painted after the body and one unit into it, so the printed sheet seems to come out of the
    // front.
    p.drawRect(QRectF(4.5, 10.5, 8, 3));
}

void drawWorkers(QPainter &p, QSizeF s)
{
    // The words 作業者あり in gold on a pale ground: documents of the list are held.
    p.fillRect(QRectF(QPointF(0, 0), s), QColor(255, 250, 225));
    p.setPen(QPen(QColor(200, 160, 40), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, s.width() - 1, s.height() - 1));
    QFont f(QStringLiteral("IPAGothic"));
    // A smaller share of the height than in drawWorking: five full-width characters then need
    // about 3.1 times the height in width.
    f.setPixelSize(qMax(6, int(s.height() * 0.62)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(190, 140, 0));
    p.drawText(QRectF(QPointF(0, 0), s), Qt::AlignCenter, QStringLiteral("作業者あり"));
}

void drawRangeArrow(QPainter &p, QSizeF s)
{
    // On the search dialog's own green.
    p.fillRect(QRectF(QPointF(0, 0), s), QColor(200, 220, 200));
    // The ground is filled before this call because s is in unscaled units; afterwards the same
    // rectangle would be scaled a second time.
    useGrid(p, s, 20, 12);
    p.setPen(roundPen(QColor(40, 110, 60), 1.6));
    p.drawLine(QPointF(2, 6), QPointF(17, 6));
    p.drawLine(QPointF(13, 2.5), QPointF(17, 6));
    p.drawLine(QPointF(13, 9.5), QPointF(17, 6));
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
    // The icon adds its own scale, 112 / 64 = 1.75, to that of the splash. Without the save and
    // restore around it, the title and the line would be drawn 1.75 times too large and out of
    // place.
    drawAppIcon(p, QSizeF(112, 112));
    p.restore();

    QFont title(QStringLiteral("IPAPGothic"));
    // The size is in grid units and grows with the painter's scale: at 960 x 320 the letters are
    // 120 pixels high.
    title.setPixelSize(60);
    title.setBold(true);
    p.setFont(title);
    const QString &text = kAppTitle;
    const QRectF area(160, 20, 300, 96);
    p.setPen(QColor(255, 255, 255));
    // The white copy, 2 units to the right and down, has to come first, so that the green title
    // covers all of it but a light edge.
    p.drawText(area.translated(2, 2), Qt::AlignCenter, text);
    p.setPen(QColor(30, 80, 55));
    p.drawText(area, Qt::AlignCenter, text);
    p.setPen(QPen(QColor(190, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
    // The line is centred under the title: 200 to 420 has its middle at 310, as does the title's
    // area from 160 to 460.
    p.drawLine(QPointF(200, 118), QPointF(420, 118));
}

QImage paintArt(void (*draw)(QPainter &, QSizeF), QSize size)
{
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared for the parts that a picture
    // leaves unpainted to be transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    // The pictures count on antialiasing, as their points and pen widths fall between whole pixels
    // at many sizes.
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    draw(p, QSizeF(size));
    // The painter has to let go of the image before it is returned.
    p.end();
    return img;
}

} // namespace resources::art
