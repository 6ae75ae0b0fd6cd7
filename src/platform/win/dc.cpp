#include "dc.h"

#include "fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPrinter>
#include <QTextLayout>
#include <QWidget>

#include <cmath>

namespace {

// The mapped QFont of a request, cached: cell-height requests measure the
// face once.
QFont qfontOf(const DcFont &f)
{
    static QHash<QString, QFont> cache;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(f.face)
                            .arg(f.height)
                            .arg(f.weight)
                            .arg(int(f.italic))
                            .arg(int(f.underline));
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QFont q = platform::pixelFont(f.face, f.height, f.weight, f.italic);
    q.setUnderline(f.underline);
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, q);
    return q;
}

// Removes the prefix marks: "&x" becomes x (underlined: its index is
// returned through underlineAt), "&&" becomes "&".
QString stripPrefix(const QString &text, int *underlineAt)
{
    QString out;
    *underlineAt = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text.at(i) != QLatin1Char('&') && *underlineAt < 0)
                *underlineAt = out.size();
        } else if (text.at(i) == QLatin1Char('&')) {
            continue;   // a lone trailing "&" shows nothing
        }
        out += text.at(i);
    }
    return out;
}

int extentOf(const QFontMetricsF &fm, const QString &s)
{
    return int(std::ceil(fm.horizontalAdvance(s) - 0.01));
}

} // namespace

// ---------------------------------------------------------------------------

CDCBase::CDCBase(int dpiX, int dpiY, bool printer)
    : m_dpiX(dpiX > 0 ? dpiX : 96), m_dpiY(dpiY > 0 ? dpiY : 96), m_printer(printer)
{
    m_state.font.height = -platform::mulDiv(90, m_dpiY, 720);
}

CDCBase::~CDCBase() = default;

int CDCBase::SaveDC()
{
    m_saved.append(m_state);
    return int(m_saved.size());
}

bool CDCBase::RestoreDC(int level)
{
    if (m_saved.isEmpty())
        return false;
    if (level < 0)
        level = int(m_saved.size()) + 1 + level;
    if (level < 1 || level > m_saved.size())
        return false;
    m_state = m_saved.at(level - 1);
    m_saved.resize(level - 1);
    return true;
}

DcFont CDCBase::SelectFont(const DcFont &font)
{
    const DcFont old = m_state.font;
    m_state.font = font;
    return old;
}

DcFont CDCBase::SelectPointFont(const QString &face, int tenthsOfPoint, int weight, bool italic)
{
    DcFont f;
    f.face = face;
    f.height = -platform::mulDiv(tenthsOfPoint, m_dpiY, 720);
    f.weight = weight;
    f.italic = italic;
    return SelectFont(f);
}

QFont CDCBase::currentQFont() const
{
    return qfontOf(m_state.font);
}

QColor CDCBase::SetTextColor(const QColor &c)
{
    const QColor old = m_state.textColour;
    m_state.textColour = c;
    return old;
}

QColor CDCBase::SetBkColor(const QColor &c)
{
    const QColor old = m_state.bkColour;
    m_state.bkColour = c;
    return old;
}

int CDCBase::SetBkMode(int mode)
{
    const int old = m_state.bkMode;
    if (mode == TRANSPARENT || mode == OPAQUE)
        m_state.bkMode = mode;
    return old;
}

DcPen CDCBase::SelectPen(const DcPen &pen)
{
    const DcPen old = m_state.pen;
    m_state.pen = pen;
    return old;
}

DcBrush CDCBase::SelectBrush(const DcBrush &brush)
{
    const DcBrush old = m_state.brush;
    m_state.brush = brush;
    return old;
}

QSize CDCBase::GetTextExtent(const QString &text) const
{
    const QFontMetricsF fm(currentQFont());
    return QSize(extentOf(fm, text), qRound(fm.ascent()) + qRound(fm.descent()));
}

TextMetrics CDCBase::GetTextMetrics() const
{
    const QFont f = currentQFont();
    const QFontMetricsF fm(f);
    TextMetrics m;
    m.ascent = qRound(fm.ascent());
    m.descent = qRound(fm.descent());
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - f.pixelSize());
    // The system's average width: the letters' mean, as dialogs measure it.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m.aveCharWidth = (extentOf(fm, letters) / 26 + 1) / 2;
    m.maxCharWidth = int(std::ceil(fm.maxWidth()));
    return m;
}

// ---------------------------------------------------------------------------
// Text

struct CDCBase::TextLayout {
    QStringList lines;
    QList<QPoint> origins;     // top-left of each line's cell
    int underlineLine = -1, underlineAt = -1;
    int lineHeight = 0;
    int width = 0;             // widest line
};

CDCBase::TextLayout CDCBase::layoutText(const QString &text, const QRect &rect, unsigned format) const
{
    const QFont font = currentQFont();
    const QFontMetricsF fm(font);
    TextLayout lay;
    lay.lineHeight = qRound(fm.ascent()) + qRound(fm.descent());

    int underlineAt = -1;
    QString body = (format & DT_NOPREFIX) ? text : stripPrefix(text, &underlineAt);

    QStringList lines;
    if (format & DT_SINGLELINE) {
        QString one = body;
        one.replace(QLatin1String("\r\n"), QString());
        one.remove(QLatin1Char('\r'));
        one.remove(QLatin1Char('\n'));
        lines << one;
    } else {
        QString b = body;
        b.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        b.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        lines = b.split(QLatin1Char('\n'));
    }
    // Where the underlined character went: line and index within it.
    if (underlineAt >= 0 && !(format & DT_SINGLELINE)) {
        int rest = underlineAt;
        for (int i = 0; i < lines.size(); ++i) {
            const int len = int(lines.at(i).size());
            if (rest < len) {
                lay.underlineLine = i;
                lay.underlineAt = rest;
                break;
            }
            rest -= len + 1;
        }
    } else if (underlineAt >= 0) {
        lay.underlineLine = 0;
        lay.underlineAt = underlineAt;
    }

    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && rect.width() > 0) {
        QStringList wrapped;
        int newUnderlineLine = -1, newUnderlineAt = -1;
        for (int i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            if (line.isEmpty()) {
                wrapped << line;
                continue;
            }
            QTextLayout tl(line, font);
            QTextOption opt;
            opt.setWrapMode(QTextOption::WordWrap);
            tl.setTextOption(opt);
            tl.beginLayout();
            for (;;) {
                QTextLine l = tl.createLine();
                if (!l.isValid())
                    break;
                l.setLineWidth(rect.width());
                QString segment = line.mid(l.textStart(), l.textLength());
                if (i == lay.underlineLine && lay.underlineAt >= l.textStart()
                    && lay.underlineAt < l.textStart() + l.textLength()) {
                    newUnderlineLine = int(wrapped.size());
                    newUnderlineAt = lay.underlineAt - l.textStart();
                }
                while (segment.endsWith(QLatin1Char(' ')))
                    segment.chop(1);
                wrapped << segment;
            }
            tl.endLayout();
        }
        lines = wrapped;
        lay.underlineLine = newUnderlineLine;
        lay.underlineAt = newUnderlineAt;
    }

    if (format & DT_END_ELLIPSIS) {
        for (int i = 0; i < lines.size(); ++i) {
            if (extentOf(fm, lines.at(i)) > rect.width()) {
                lines[i] = fm.elidedText(lines.at(i), Qt::ElideRight, rect.width());
                if (i == lay.underlineLine && lay.underlineAt >= lines.at(i).size() - 1)
                    lay.underlineLine = lay.underlineAt = -1;
            }
        }
    }

    const int total = lay.lineHeight * int(lines.size());
    int y = rect.top();
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect.top() + (rect.height() - total) / 2;
        else if (format & DT_BOTTOM)
            y = rect.top() + rect.height() - total;
    }
    for (const QString &line : lines) {
        const int w = extentOf(fm, line);
        lay.width = std::max(lay.width, w);
        int x = rect.left();
        if (format & DT_CENTER)
            x = rect.left() + (rect.width() - w) / 2;
        else if (format & DT_RIGHT)
            x = rect.left() + rect.width() - w;
        lay.origins << QPoint(x, y);
        y += lay.lineHeight;
    }
    lay.lines = lines;
    return lay;
}

void CDCBase::emitText(const Call &call, const TextLayout &layout, const QRect &clip)
{
    Call c = call;
    c.shown = layout.lines;
    c.pos = layout.origins.isEmpty() ? call.rect.topLeft() : layout.origins.first();
    record(c, m_state);
    for (int i = 0; i < layout.lines.size(); ++i) {
        const int ul = (i == layout.underlineLine) ? layout.underlineAt : -1;
        paintTextRun(QPointF(layout.origins.at(i)), layout.lines.at(i), ul, clip, m_state);
    }
}

void CDCBase::TextOut(int x, int y, const QString &text)
{
    Call c;
    c.op = QStringLiteral("TextOut");
    c.text = text;
    const QSize ext = GetTextExtent(text);
    c.rect = QRect(QPoint(x, y), ext);
    TextLayout lay;
    lay.lines << text;
    lay.origins << QPoint(x, y);
    lay.lineHeight = ext.height();
    emitText(c, lay, QRect());
}

int CDCBase::DrawText(const QString &text, QRect &rect, unsigned format)
{
    const TextLayout lay = layoutText(text, rect, format);
    const int height = lay.lineHeight * int(lay.lines.size());
    if (format & DT_CALCRECT) {
        if (format & DT_SINGLELINE || !(format & DT_WORDBREAK))
            rect.setWidth(lay.width);
        rect.setHeight(height);
        return height;
    }
    Call c;
    c.op = QStringLiteral("DrawText");
    c.text = text;
    c.rect = rect;
    c.flags = format;
    emitText(c, lay, (format & DT_NOCLIP) ? QRect() : rect);
    return height;
}

int CDCBase::DrawText(const QString &text, int l, int t, int r, int b, unsigned format)
{
    QRect rect(QPoint(l, t), QPoint(r - 1, b - 1));
    return DrawText(text, rect, format);
}

void CDCBase::DrawStateText(int x, int y, const QString &text, bool disabled, bool prefix)
{
    const unsigned fmt = DT_SINGLELINE | DT_NOCLIP | (prefix ? 0u : unsigned(DT_NOPREFIX));
    const QRect rect(QPoint(x, y), GetTextExtent(text));
    TextLayout lay = layoutText(text, rect, fmt);
    Call c;
    c.op = QStringLiteral("DrawStateText");
    c.text = text;
    c.rect = rect;
    c.flags = disabled ? 1 : 0;
    c.shown = lay.lines;
    c.pos = QPoint(x, y);
    record(c, m_state);
    State s = m_state;
    s.bkMode = TRANSPARENT;
    const int ul = lay.underlineAt;
    if (disabled) {
        s.textColour = QColor(255, 255, 255);
        paintTextRun(QPointF(x + 1, y + 1), lay.lines.value(0), ul, QRect(), s);
        s.textColour = QColor(160, 160, 160);
    }
    paintTextRun(QPointF(x, y), lay.lines.value(0), ul, QRect(), s);
}

// ---------------------------------------------------------------------------
// Lines and shapes

QPoint CDCBase::MoveTo(int x, int y)
{
    const QPoint old = m_state.position;
    m_state.position = QPoint(x, y);
    return old;
}

void CDCBase::LineTo(int x, int y)
{
    const QPoint from = m_state.position;
    const QPoint to(x, y);
    Call c;
    c.op = QStringLiteral("LineTo");
    c.rect = QRect(from, to).normalized();
    c.pos = to;
    c.points = QPolygon({from, to});
    record(c, m_state);
    paintLine(from, to, m_state);
    m_state.position = to;
}

void CDCBase::Rectangle(int l, int t, int r, int b)
{
    Call c;
    c.op = QStringLiteral("Rectangle");
    c.rect = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    record(c, m_state);
    paintShape(c.op, c.rect, QPolygon(), 0, 0, m_state);
}

void CDCBase::FillSolidRect(int l, int t, int r, int b, const QColor &colour)
{
    Call c;
    c.op = QStringLiteral("FillSolidRect");
    c.rect = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    State s = m_state;
    s.brush = DcBrush::solid(colour);
    record(c, s);
    paintFill(c.rect, colour);
}

void CDCBase::RoundRect(int l, int t, int r, int b, int ew, int eh)
{
    Call c;
    c.op = QStringLiteral("RoundRect");
    c.rect = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    c.points = QPolygon({QPoint(ew, eh)});
    record(c, m_state);
    paintShape(c.op, c.rect, QPolygon(), ew, eh, m_state);
}

void CDCBase::Ellipse(int l, int t, int r, int b)
{
    Call c;
    c.op = QStringLiteral("Ellipse");
    c.rect = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    record(c, m_state);
    paintShape(c.op, c.rect, QPolygon(), 0, 0, m_state);
}

namespace {
// The angle of a radial through (x, y), in sixteenths of a degree,
// counter-clockwise from three o'clock (y grows downwards on the device).
int radialAngle16(const QRect &box, int x, int y)
{
    const double cx = box.left() + box.width() / 2.0;
    const double cy = box.top() + box.height() / 2.0;
    double deg = std::atan2(-(y - cy), x - cx) * 180.0 / M_PI;
    if (deg < 0)
        deg += 360.0;
    return int(std::lround(deg * 16));
}
} // namespace

void CDCBase::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    Call c;
    c.op = QStringLiteral("Arc");
    c.rect = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    c.points = QPolygon({QPoint(x1, y1), QPoint(x2, y2)});
    record(c, m_state);
    const int start = radialAngle16(c.rect, x1, y1);
    int span = radialAngle16(c.rect, x2, y2) - start;
    if (span <= 0)
        span += 360 * 16;
    paintShape(c.op, c.rect, QPolygon(), start, span, m_state);
}

void CDCBase::Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2)
{
    Call c;
    c.op = QStringLiteral("Pie");
    c.rect = QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    c.points = QPolygon({QPoint(x1, y1), QPoint(x2, y2)});
    record(c, m_state);
    const int start = radialAngle16(c.rect, x1, y1);
    int span = radialAngle16(c.rect, x2, y2) - start;
    if (span <= 0)
        span += 360 * 16;
    paintShape(c.op, c.rect, QPolygon(), start, span, m_state);
}

void CDCBase::Polygon(const QPolygon &points)
{
    Call c;
    c.op = QStringLiteral("Polygon");
    c.rect = points.boundingRect();
    c.points = points;
    record(c, m_state);
    paintShape(c.op, c.rect, points, 0, 0, m_state);
}

void CDCBase::Polyline(const QPolygon &points)
{
    Call c;
    c.op = QStringLiteral("Polyline");
    c.rect = points.boundingRect();
    c.points = points;
    record(c, m_state);
    for (int i = 1; i < points.size(); ++i)
        paintLine(points.at(i - 1), points.at(i), m_state);
}

void CDCBase::DrawEdge(const QRect &rect, unsigned edge, unsigned flags)
{
    Call c;
    c.op = QStringLiteral("DrawEdge");
    c.rect = rect;
    c.flags = (edge & 0xF) | ((flags & 0xF) << 16);
    record(c, m_state);

    // The system's 3-D colours.
    const QColor highlight(255, 255, 255), light(227, 227, 227), shadow(160, 160, 160), dark(105, 105, 105);
    QRect r = rect;
    auto ring = [&](const QColor &topLeft, const QColor &bottomRight) {
        if (r.width() <= 0 || r.height() <= 0)
            return;
        if (flags & BF_TOP)
            paintFill(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        if (flags & BF_LEFT)
            paintFill(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        if (flags & BF_BOTTOM)
            paintFill(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        if (flags & BF_RIGHT)
            paintFill(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        r.adjust((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0, (flags & BF_RIGHT) ? -1 : 0,
                 (flags & BF_BOTTOM) ? -1 : 0);
    };
    if (edge & BDR_RAISEDOUTER)
        ring(light, dark);
    else if (edge & BDR_SUNKENOUTER)
        ring(shadow, highlight);
    if (edge & BDR_RAISEDINNER)
        ring(highlight, shadow);
    else if (edge & BDR_SUNKENINNER)
        ring(dark, light);
}

void CDCBase::DrawFocusRect(const QRect &rect)
{
    Call c;
    c.op = QStringLiteral("DrawFocusRect");
    c.rect = rect;
    record(c, m_state);
    paintFocusRect(rect);
}

// ---------------------------------------------------------------------------
// Images

void CDCBase::DrawImage(int x, int y, const QImage &image)
{
    Call c;
    c.op = QStringLiteral("DrawImage");
    c.rect = QRect(QPoint(x, y), image.size());
    c.image = image;
    record(c, m_state);
    paintImage(c.rect, image);
}

void CDCBase::StretchImage(const QImage &image, int x, int y, int width, int height)
{
    Call c;
    c.op = QStringLiteral("StretchImage");
    c.rect = QRect(x, y, width, height);
    c.image = image;
    record(c, m_state);
    if (width > 0 && height > 0 && !image.isNull())
        paintImage(c.rect, image);
}

void CDCBase::DrawStateImage(int x, int y, const QImage &image, bool disabled)
{
    Call c;
    c.op = QStringLiteral("DrawStateImage");
    c.rect = QRect(QPoint(x, y), image.size());
    c.flags = disabled ? 1 : 0;
    c.image = image;
    record(c, m_state);
    if (!disabled) {
        paintImage(c.rect, image);
        return;
    }
    // Embossed: the dark parts of the picture in white, one pixel down and
    // right, and in grey over it; light parts (the face) stay away.
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    QImage white(src.size(), QImage::Format_ARGB32), grey(src.size(), QImage::Format_ARGB32);
    white.fill(Qt::transparent);
    grey.fill(Qt::transparent);
    for (int yy = 0; yy < src.height(); ++yy)
        for (int xx = 0; xx < src.width(); ++xx) {
            const QRgb p = src.pixel(xx, yy);
            if (qAlpha(p) > 127 && qGray(p) < 192) {
                white.setPixel(xx, yy, 0xffffffffu);
                grey.setPixel(xx, yy, qRgb(160, 160, 160));
            }
        }
    paintImage(c.rect.translated(1, 1), white);
    paintImage(c.rect, grey);
}

// ---------------------------------------------------------------------------
// Painter

CPainterDC::CPainterDC(QPainter *painter, int dpiX, int dpiY, bool printer)
    : CDCBase(dpiX, dpiY, printer), m_painter(painter)
{
}

namespace {
QPen qpenOf(const DcPen &p)
{
    if (p.style == PS_NULL)
        return QPen(Qt::NoPen);
    QPen pen(p.colour);
    pen.setWidth(std::max(1, p.width));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Styled lines exist only one pixel wide; wider pens draw solid.
    if (p.width <= 1) {
        if (p.style == PS_DASH)
            pen.setDashPattern({6, 2});
        else if (p.style == PS_DOT)
            pen.setDashPattern({1, 1});
    }
    return pen;
}

QBrush qbrushOf(const DcBrush &b)
{
    return b.null ? QBrush(Qt::NoBrush) : QBrush(b.colour);
}

} // namespace

void CPainterDC::paintTextRun(const QPointF &topLeft, const QString &text, int underlineAt, const QRect &clip,
                              const State &s)
{
    if (text.isEmpty())
        return;
    QPainter &p = *m_painter;
    p.save();
    if (!clip.isNull())
        p.setClipRect(clip, Qt::IntersectClip);
    const QFont font = qfontOf(s.font);
    p.setFont(font);
    const QFontMetricsF fm(font, p.device());
    p.translate(topLeft);
    if (s.font.escapement != 0)
        p.rotate(-s.font.escapement / 10.0);
    if (s.bkMode == OPAQUE)
        p.fillRect(QRectF(0, 0, fm.horizontalAdvance(text), std::round(fm.ascent()) + std::round(fm.descent())),
                   s.bkColour);
    p.setPen(s.textColour);
    const qreal baseline = std::round(fm.ascent());
    p.drawText(QPointF(0, baseline), text);
    if (underlineAt >= 0 && underlineAt < text.size()) {
        const qreal x0 = fm.horizontalAdvance(text.left(underlineAt));
        const qreal x1 = fm.horizontalAdvance(text.left(underlineAt + 1));
        const qreal y = baseline + std::max<qreal>(1.0, fm.underlinePos());
        p.fillRect(QRectF(x0, y, x1 - x0, std::max<qreal>(1.0, fm.lineWidth())), s.textColour);
    }
    p.restore();
}

void CPainterDC::paintLine(const QPoint &from, const QPoint &to, const State &s)
{
    if (s.pen.style == PS_NULL)
        return;
    QPainter &p = *m_painter;
    p.save();
    p.setPen(qpenOf(s.pen));
    const qreal off = (std::max(1, s.pen.width) % 2) ? 0.5 : 0.0;
    p.drawLine(QPointF(from) + QPointF(off, off), QPointF(to) + QPointF(off, off));
    p.restore();
}

void CPainterDC::paintShape(const QString &op, const QRect &box, const QPolygon &points, int a, int b,
                            const State &s)
{
    QPainter &p = *m_painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, op != QLatin1String("Rectangle"));
    const QPen pen = qpenOf(s.pen);
    const qreal w = s.pen.style == PS_NULL ? 0 : std::max(1, s.pen.width);
    // Centre the pen on the outermost pixels of the box.
    const QRectF path = QRectF(box).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    const QRectF shape = w > 0 ? path : QRectF(box);
    if (op == QLatin1String("Arc")) {
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawArc(shape, a, b);
    } else {
        p.setPen(pen);
        p.setBrush(qbrushOf(s.brush));
        if (op == QLatin1String("Rectangle"))
            p.drawRect(shape);
        else if (op == QLatin1String("Ellipse"))
            p.drawEllipse(shape);
        else if (op == QLatin1String("RoundRect"))
            p.drawRoundedRect(shape, a / 2.0, b / 2.0);
        else if (op == QLatin1String("Pie"))
            p.drawPie(shape, a, b);
        else if (op == QLatin1String("Polygon")) {
            QPolygonF poly;
            for (const QPoint &pt : points)
                poly << QPointF(pt) + QPointF(0.5, 0.5);
            p.drawPolygon(poly);
        }
    }
    p.restore();
}

void CPainterDC::paintFill(const QRect &rect, const QColor &colour)
{
    m_painter->fillRect(rect, colour);
}

void CPainterDC::paintImage(const QRect &target, const QImage &image)
{
    QPainter &p = *m_painter;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(target, image);
    p.restore();
}

void CPainterDC::paintFocusRect(const QRect &rect)
{
    QPainter &p = *m_painter;
    p.save();
    // The focus rectangle inverts what is under its dots.
    if (p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster)
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    QPen pen(QColor(255, 255, 255));
    pen.setDashPattern({1, 1});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

// ---------------------------------------------------------------------------

CPaintDC::CPaintDC(QWidget *widget)
    : CPainterDC(nullptr, widget->logicalDpiX(), widget->logicalDpiY(), false)
{
    m_own = std::make_unique<QPainter>(widget);
    m_painter = m_own.get();
}

CPaintDC::~CPaintDC() = default;

namespace {
int imageDpi(int dotsPerMeter)
{
    return dotsPerMeter > 0 ? qRound(dotsPerMeter * 0.0254) : 96;
}
} // namespace

CImageDC::CImageDC(QImage *image)
    : CPainterDC(nullptr, imageDpi(image->dotsPerMeterX()), imageDpi(image->dotsPerMeterY()), false)
{
    m_own = std::make_unique<QPainter>(image);
    m_painter = m_own.get();
}

CImageDC::~CImageDC() = default;

CPrinterDC::CPrinterDC(QPrinter *printer)
    : CPainterDC(nullptr, 600, 600, true), m_printerDevice(printer)
{
    printer->setResolution(600);
    m_own = std::make_unique<QPainter>();
    m_painter = m_own.get();
}

CPrinterDC::~CPrinterDC()
{
    if (m_started)
        EndDoc();
}

int CPrinterDC::StartDoc(const QString &documentName)
{
    if (m_started)
        return -1;
    m_printerDevice->setResolution(600);
    m_printerDevice->setDocName(documentName);
    if (!m_own->begin(m_printerDevice))
        return -1;
    m_started = true;
    m_pages = 0;
    return 1;
}

int CPrinterDC::StartPage()
{
    if (!m_started)
        return -1;
    if (m_pages > 0 && !m_printerDevice->newPage())
        return -1;
    ++m_pages;
    return 1;
}

int CPrinterDC::EndPage()
{
    return m_started ? 1 : -1;
}

int CPrinterDC::EndDoc()
{
    if (!m_started)
        return -1;
    m_started = false;
    return m_own->end() ? 1 : -1;
}

// ---------------------------------------------------------------------------

CRecordingDC::CRecordingDC(int dpi, bool printer)
    : CDCBase(dpi, dpi, printer)
{
}

void CRecordingDC::record(const Call &call, const State &s)
{
    DrawCall d;
    d.op = call.op;
    d.text = call.text;
    d.shown = call.shown;
    d.rect = call.rect;
    d.pos = call.pos;
    d.flags = call.flags;
    d.points = call.points;
    d.font = s.font;
    d.pen = s.pen;
    d.brush = s.brush;
    d.bkMode = s.bkMode;
    d.imageSize = call.image.size();
    if (call.op == QLatin1String("TextOut") || call.op == QLatin1String("DrawText")
        || call.op == QLatin1String("DrawStateText"))
        d.colour = s.textColour;
    else if (call.op == QLatin1String("FillSolidRect"))
        d.colour = s.brush.colour;
    else if (call.op == QLatin1String("LineTo") || call.op == QLatin1String("Arc")
             || call.op == QLatin1String("Polyline"))
        d.colour = s.pen.colour;
    else if (!s.brush.null)
        d.colour = s.brush.colour;
    else
        d.colour = s.pen.colour;
    m_calls.append(d);
}

QList<CRecordingDC::DrawCall> CRecordingDC::callsOf(const QString &op) const
{
    QList<DrawCall> out;
    for (const DrawCall &c : m_calls)
        if (c.op == op)
            out << c;
    return out;
}

QStringList CRecordingDC::texts() const
{
    QStringList out;
    for (const DrawCall &c : m_calls)
        if (!c.shown.isEmpty())
            out << c.shown.join(QLatin1Char('\n'));
    return out;
}
