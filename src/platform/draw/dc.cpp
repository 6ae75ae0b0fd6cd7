#include "dc.h"

#include "fonts.h"

#include "platform/core/cp932.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace {

// A request as the installed fonts see it: the height in whole units.
struct FontKey {
    QString face;
    int height;
    int weight;
    bool italic;
    bool underline;
    bool operator==(const FontKey &) const = default;
};

size_t qHash(const FontKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.face, k.height, k.weight, k.italic, k.underline);
}

// A mapped font and its device metrics, found once per request: text is
// measured cell by cell, and each measure would otherwise map the face again.
// The widths of texts measured in it are kept too (a list repeats its
// values down a column); they depend on nothing but the font and the text.
// The painter devices also keep the last texts they shaped, so that a text
// measured to be placed is drawn from the same glyphs.
struct MappedFont {
    QFont font;
    bool measured = false;
    qreal ascent = 0, descent = 0, em = 0, maxWidth = 0;
    QHash<QString, int> widths;
    // Where the glyphs of texts drawn on the screen can put ink, from the
    // top-left of their cell (see glyphInk).
    QHash<QString, QRect> inks;
    struct Shaped {
        QString text;
        std::shared_ptr<QTextLayout> layout;
    };
    std::array<Shaped, 32> shaped;
    size_t nextShaped = 0;
    // The font's ascent and descent on the painter's device (of that dpi).
    int deviceDpi = 0;
    qreal deviceAscent = 0, deviceDescent = 0;
};

MappedFont &mappedFontOf(const DcFont &f)
{
    static QHash<FontKey, MappedFont> cache;
    const FontKey key{f.face, qRound(f.height), f.weight, f.italic, f.underline};
    auto it = cache.find(key);
    if (it != cache.end())
        return *it;
    QFont q = platform::pixelFont(f.face, key.height, f.weight, f.italic);
    q.setUnderline(f.underline);
    if (cache.size() > 512)
        cache.clear();
    MappedFont mapped;
    mapped.font = q;
    return *cache.insert(key, mapped);
}

QFont qfontOf(const DcFont &f)
{
    return mappedFontOf(f).font;
}

int rememberWidth(MappedFont &mapped, const QString &text, int width)
{
    if (mapped.widths.size() >= 4096)
        mapped.widths.clear();
    mapped.widths.insert(text, width);
    return width;
}

// Texts that one line of a QTextLayout shapes, measures and draws as
// QFontMetricsF and QPainter::drawText do: no control characters or tabs,
// nothing right-to-left, no invisible formatting marks, no surrogates or
// characters from U+FFF0 on (the replacement mark included).
bool shapesAsPlainLine(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xad || (u >= 0x0590 && u < 0x0900)
            || (u >= 0x200b && u <= 0x200f) || (u >= 0x2028 && u <= 0x202e) || (u >= 0x2060 && u <= 0x206f)
            || (u >= 0xd800 && u < 0xe000) || (u >= 0xfb1d && u < 0xfe00) || (u >= 0xfe70 && u <= 0xfeff)
            || u >= 0xfff0)
            return false;
    }
    return true;
}

// Fonts drawn from their glyphs' own outlines: a synthetic bold or slant
// (the installed Japanese fonts have neither face) and a rotated baseline
// reach beyond the glyphs' boxes; an underline is the painter's own.
bool plainStyle(const DcFont &f)
{
    return !f.italic && !f.underline && f.weight <= 500 && f.escapement == 0;
}

// A font whose glyphs are outlines or plain bitmaps, whose boxes hold their
// ink; colour glyphs are scaled pictures.
bool inkWithinGlyphBoxes(const QRawFont &font)
{
    static QHash<QString, bool> known;
    const QString key = font.familyName() + QLatin1Char('\n') + font.styleName();
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    bool plain = true;
    for (const char *table : {"CBDT", "sbix", "COLR", "SVG "})
        plain = plain && font.fontTable(table).isEmpty();
    known.insert(key, plain);
    return plain;
}

// The pixels that a line's glyphs can cover when the line is drawn at a
// whole-pixel point with its top `top` below it: each glyph's box as the
// font gives it in whole pixels, one more to the right for the glyph's
// subpixel position. Nothing when a glyph is not drawn from its outline.
std::optional<QRect> glyphInk(const QTextLayout &layout, qreal top)
{
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        if (!inkWithinGlyphBoxes(raw))
            return std::nullopt;
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRectF box = raw.boundingRect(glyphs.at(i));
            if (box.isEmpty())
                continue;   // a blank
            const qreal x = std::floor(positions.at(i).x());
            const qreal y = top + positions.at(i).y();
            l = std::min(l, int(x + std::floor(box.left())));
            r = std::max(r, int(x + std::ceil(box.right())) + 1);
            t = std::min(t, int(std::floor(y) + std::floor(box.top())));
            b = std::max(b, int(std::ceil(y) + std::ceil(box.bottom())));
        }
    }
    if (l >= r || t >= b)
        return QRect();
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

// The text laid out as one line in the mapped font: shaped once for the
// measure that places it and the painter that draws it.
std::shared_ptr<QTextLayout> shapedText(MappedFont &mapped, const QString &text)
{
    for (const MappedFont::Shaped &s : mapped.shaped)
        if (s.layout && s.text == text)
            return s.layout;
    auto layout = std::make_shared<QTextLayout>(text, mapped.font);
    layout->setCacheEnabled(true);   // keep the glyphs after the layout, to draw them
    layout->beginLayout();
    layout->createLine();
    layout->endLayout();
    mapped.shaped[mapped.nextShaped] = {text, layout};
    mapped.nextShaped = (mapped.nextShaped + 1) % mapped.shaped.size();
    return layout;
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

// Whole device units that hold a measured length.
int wholeUnits(qreal v)
{
    return int(std::ceil(v - 0.01));
}

QString chopSpaces(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

DcShapeCall shapeIn(DcShape shape, const QRectF &box)
{
    DcShapeCall s;
    s.shape = shape;
    s.box = box;
    return s;
}

constexpr qreal kPi = 3.14159265358979323846;

// The parametric angle of the ellipse point that lies on the radial of
// `degrees` (they differ unless the ellipse is a circle).
qreal parametricAngle(const QRectF &box, qreal degrees)
{
    const qreal rx = box.width() / 2, ry = box.height() / 2;
    if (rx <= 0 || ry <= 0 || rx == ry)
        return degrees;
    const qreal a = degrees * kPi / 180.0;
    const qreal t = std::atan2(rx * std::sin(a), ry * std::cos(a)) * 180.0 / kPi;
    // Keep the turn of the radial so that sweeps stay monotonic.
    return t + 360.0 * std::floor((degrees - t + 180.0) / 360.0);
}

} // namespace

// ---------------------------------------------------------------------------
// Shapes

QPainterPath dcShapePath(const DcShapeCall &s, bool pixelCentres)
{
    QPainterPath path;
    if (s.shape == DcShape::Polygon || s.shape == DcShape::Polyline) {
        QPolygonF pts = s.points;
        if (pts.isEmpty())
            return path;
        if (pixelCentres)
            pts.translate(0.5, 0.5);
        path.moveTo(pts.first());
        for (int i = 1; i < pts.size(); ++i)
            path.lineTo(pts.at(i));
        if (s.shape == DcShape::Polygon)
            path.closeSubpath();
        return path;
    }
    const qreal e = pixelCentres ? 0.5 : 0.0;
    QRectF box = s.box.normalized().adjusted(e, e, -e, -e);
    if (box.width() < 0 || box.height() < 0)
        box = QRectF(s.box.normalized().center(), QSizeF(0, 0));
    switch (s.shape) {
    case DcShape::Rectangle:
        path.addRect(box);
        break;
    case DcShape::RoundRect: {
        // The corner ellipse never exceeds the box, as the system clips it.
        const qreal rx = std::min(std::abs(s.corner.width()) / 2, box.width() / 2);
        const qreal ry = std::min(std::abs(s.corner.height()) / 2, box.height() / 2);
        path.addRoundedRect(box, rx, ry);
        break;
    }
    case DcShape::Ellipse:
        path.addEllipse(box);
        break;
    case DcShape::Arc:
    case DcShape::Chord:
    case DcShape::Pie: {
        const qreal t0 = parametricAngle(box, s.startAngle);
        qreal sweep = s.sweepAngle >= 360.0 ? 360.0 : parametricAngle(box, s.startAngle + s.sweepAngle) - t0;
        while (sweep <= 0)
            sweep += 360.0;
        if (s.shape == DcShape::Pie) {
            path.moveTo(box.center());
            path.arcTo(box, t0, sweep);
        } else {
            path.arcMoveTo(box, t0);
            path.arcTo(box, t0, sweep);
        }
        if (s.shape != DcShape::Arc)
            path.closeSubpath();
        break;
    }
    case DcShape::Polygon:
    case DcShape::Polyline:
        break;
    }
    return path;
}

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
    return std::exchange(m_state.font, font);
}

qreal CDCBase::pointHeight(int tenthsOfPoint) const
{
    return platform::mulDiv(tenthsOfPoint, m_dpiY, 720);
}

DcFont CDCBase::SelectPointFont(const QString &face, int tenthsOfPoint, int weight, bool italic)
{
    DcFont f;
    f.face = face;
    f.height = -pointHeight(tenthsOfPoint);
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
    return std::exchange(m_state.textColour, c);
}

QColor CDCBase::SetBkColor(const QColor &c)
{
    return std::exchange(m_state.bkColour, c);
}

int CDCBase::SetBkMode(int mode)
{
    // An unknown mode changes nothing, as the system refuses it.
    return (mode == TRANSPARENT || mode == OPAQUE) ? std::exchange(m_state.bkMode, mode) : m_state.bkMode;
}

unsigned CDCBase::SetTextAlign(unsigned align)
{
    return (align == TA_TOP || align == TA_BASELINE) ? std::exchange(m_state.textAlign, align) : m_state.textAlign;
}

DcPen CDCBase::SelectPen(const DcPen &pen)
{
    return std::exchange(m_state.pen, pen);
}

DcBrush CDCBase::SelectBrush(const DcBrush &brush)
{
    return std::exchange(m_state.brush, brush);
}

// ---------------------------------------------------------------------------
// Measuring

qreal CDCBase::measureWidth(const QString &text, const DcFont &font) const
{
    MappedFont &mapped = mappedFontOf(font);
    const auto known = mapped.widths.constFind(text);
    if (known != mapped.widths.constEnd())
        return *known;
    return rememberWidth(mapped, text, wholeUnits(QFontMetricsF(mapped.font).horizontalAdvance(text)));
}

CDCBase::FontMetricsF CDCBase::measureFont(const DcFont &font) const
{
    MappedFont &mapped = mappedFontOf(font);
    if (!mapped.measured) {
        const QFontMetricsF fm(mapped.font);
        mapped.ascent = qRound(fm.ascent());
        mapped.descent = qRound(fm.descent());
        mapped.em = mapped.font.pixelSize();
        mapped.maxWidth = std::ceil(fm.maxWidth());
        mapped.measured = true;
    }
    FontMetricsF m;
    m.ascent = mapped.ascent;
    m.descent = mapped.descent;
    m.em = mapped.em;
    m.maxWidth = mapped.maxWidth;
    return m;
}

int CDCBase::cellHeight() const
{
    const FontMetricsF fm = measureFont(m_state.font);
    return wholeUnits(fm.ascent + fm.descent);
}

// Text is measured and drawn as it is shown: a byte carried from a stored
// file as the replacement mark, and without the control characters no
// stored text may hold (another program may have stored one; a font draws
// it as a box). Every form, on every device, draws through here.
namespace {

QString shownText(const QString &stored)
{
    QString text = sjis::displayText(stored);
    if (std::any_of(text.cbegin(), text.cend(), sjis::isRefusedControl))
        text = sjis::withoutRefusedControls(text);
    return text;
}

} // namespace

QSize CDCBase::GetTextExtent(const QString &text) const
{
    return QSize(wholeUnits(measureWidth(shownText(text), m_state.font)), cellHeight());
}

qreal CDCBase::textWidth(const QString &text) const
{
    return measureWidth(shownText(text), m_state.font);
}

TextMetrics CDCBase::GetTextMetrics() const
{
    const FontMetricsF fm = measureFont(m_state.font);
    TextMetrics m;
    m.ascent = qRound(fm.ascent);
    m.descent = qRound(fm.descent);
    m.height = cellHeight();
    m.internalLeading = std::max(0, m.height - qRound(fm.em));
    // The system's average width: the letters' mean, as dialogs measure it.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    m.aveCharWidth = (wholeUnits(measureWidth(letters, m_state.font)) / 26 + 1) / 2;
    m.maxCharWidth = wholeUnits(fm.maxWidth);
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

CDCBase::TextLayout CDCBase::layoutText(const QString &stored, const QRect &rect, unsigned format) const
{
    const QString text = shownText(stored);
    const DcFont &font = m_state.font;
    auto width = [&](const QString &s) { return wholeUnits(measureWidth(s, font)); };
    TextLayout lay;
    lay.lineHeight = cellHeight();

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
        // Lines break where the line-breaking rules allow (between Japanese
        // characters, after blanks), as many characters as fit the width as
        // the device measures them; a piece that cannot break stays whole.
        QStringList wrapped;
        int newUnderlineLine = -1, newUnderlineAt = -1;
        for (int i = 0; i < lines.size(); ++i) {
            const QString &line = lines.at(i);
            if (line.isEmpty()) {
                wrapped << line;
                continue;
            }
            QList<int> breaks;
            QTextBoundaryFinder finder(QTextBoundaryFinder::Line, line);
            while (finder.toNextBoundary() != -1)
                breaks << int(finder.position());
            int start = 0;
            while (start < line.size()) {
                int take = -1;
                for (int b : breaks) {
                    if (b <= start)
                        continue;
                    const bool fits = width(chopSpaces(line.mid(start, b - start))) <= rect.width();
                    if (take >= 0 && !fits)
                        break;
                    take = b;
                    if (!fits)
                        break;
                }
                if (take < 0)
                    take = int(line.size());
                if (i == lay.underlineLine && lay.underlineAt >= start && lay.underlineAt < take) {
                    newUnderlineLine = int(wrapped.size());
                    newUnderlineAt = lay.underlineAt - start;
                }
                wrapped << chopSpaces(line.mid(start, take - start));
                start = take;
            }
        }
        lines = wrapped;
        lay.underlineLine = newUnderlineLine;
        lay.underlineAt = newUnderlineAt;
    }

    // Each line's width, measured once: a line measured for its ellipsis is
    // not measured again to be placed.
    QList<int> widths(lines.size(), -1);
    if (format & DT_END_ELLIPSIS) {
        const QString ellipsis(QChar(0x2026));
        for (int i = 0; i < lines.size(); ++i) {
            const QString line = lines.at(i);
            widths[i] = width(line);
            if (widths[i] <= rect.width())
                continue;
            int n = int(line.size());
            QString shortened = line + ellipsis;
            widths[i] = width(shortened);
            while (n > 0 && widths[i] > rect.width()) {
                --n;
                shortened = line.left(n) + ellipsis;
                widths[i] = width(shortened);
            }
            lines[i] = shortened;
            if (i == lay.underlineLine && lay.underlineAt >= n)
                lay.underlineLine = lay.underlineAt = -1;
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
    for (int i = 0; i < lines.size(); ++i) {
        const int w = widths.at(i) >= 0 ? widths.at(i) : width(lines.at(i));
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
    c.posF = c.pos;
    record(c, m_state);
    for (int i = 0; i < layout.lines.size(); ++i) {
        const int ul = (i == layout.underlineLine) ? layout.underlineAt : -1;
        paintTextRun(QPointF(layout.origins.at(i)), layout.lines.at(i), ul, clip, m_state);
    }
}

void CDCBase::TextOut(qreal x, qreal y, const QString &stored)
{
    const QString text = shownText(stored);
    qreal top = y;
    if (m_state.textAlign == TA_BASELINE)
        top = y - measureFont(m_state.font).ascent;
    Call c;
    c.op = QStringLiteral("TextOut");
    c.text = stored;
    c.flags = m_state.textAlign;
    c.shown << text;
    c.rectF = QRectF(QPointF(x, top), QSizeF(textWidth(text), cellHeight()));
    c.rect = QRect(QPoint(qRound(x), qRound(top)), GetTextExtent(text));
    c.posF = QPointF(x, y);
    c.pos = c.posF.toPoint();
    record(c, m_state);
    paintTextRun(QPointF(x, top), text, -1, QRect(), m_state);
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
    c.rectF = rect;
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
    c.rectF = rect;
    c.flags = disabled ? 1 : 0;
    c.shown = lay.lines;
    c.pos = QPoint(x, y);
    c.posF = c.pos;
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

QPointF CDCBase::MoveTo(qreal x, qreal y)
{
    const QPointF old = m_state.position;
    m_state.position = QPointF(x, y);
    return old;
}

void CDCBase::LineTo(qreal x, qreal y)
{
    const QPointF from = m_state.position;
    const QPointF to(x, y);
    Call c;
    c.op = QStringLiteral("LineTo");
    c.rect = QRect(from.toPoint(), to.toPoint()).normalized();
    c.rectF = QRectF(from, to).normalized();
    c.pos = to.toPoint();
    c.posF = to;
    c.pointsF = QPolygonF({from, to});
    c.points = c.pointsF.toPolygon();
    record(c, m_state);
    paintLine(from, to, m_state);
    m_state.position = to;
}

void CDCBase::boxShape(const QString &op, DcShapeCall shape, qreal x1, qreal y1, qreal x2, qreal y2)
{
    const QRectF &box = shape.box;
    Call c;
    c.op = op;
    c.rectF = box;
    c.rect = QRect(QPoint(qRound(box.left()), qRound(box.top())),
                   QPoint(qRound(box.right()) - 1, qRound(box.bottom()) - 1));
    if (shape.shape == DcShape::RoundRect)
        c.pointsF = QPolygonF({QPointF(shape.corner.width(), shape.corner.height())});
    if (shape.shape == DcShape::Arc || shape.shape == DcShape::Chord || shape.shape == DcShape::Pie) {
        c.pointsF = QPolygonF({QPointF(x1, y1), QPointF(x2, y2)});
        // The radials' angles, counter-clockwise as seen on the page (y
        // grows downwards on the device).
        const QPointF centre = box.center();
        auto angle = [&](qreal x, qreal y) {
            qreal deg = std::atan2(-(y - centre.y()), x - centre.x()) * 180.0 / kPi;
            return deg < 0 ? deg + 360.0 : deg;
        };
        shape.startAngle = angle(x1, y1);
        qreal sweep = angle(x2, y2) - shape.startAngle;
        if (sweep <= 1e-9)
            sweep += 360.0;
        shape.sweepAngle = sweep;
    }
    c.points = c.pointsF.toPolygon();
    record(c, m_state);
    paintShape(shape, m_state);
}

void CDCBase::Rectangle(qreal l, qreal t, qreal r, qreal b)
{
    boxShape(QStringLiteral("Rectangle"), shapeIn(DcShape::Rectangle, QRectF(QPointF(l, t), QPointF(r, b))));
}

void CDCBase::FillSolidRect(qreal l, qreal t, qreal r, qreal b, const QColor &colour)
{
    Call c;
    c.op = QStringLiteral("FillSolidRect");
    c.rectF = QRectF(QPointF(l, t), QPointF(r, b));
    c.rect = QRect(QPoint(qRound(l), qRound(t)), QPoint(qRound(r) - 1, qRound(b) - 1));
    State s = m_state;
    s.brush = DcBrush::solid(colour);
    record(c, s);
    paintFill(c.rectF, colour);
}

void CDCBase::RoundRect(qreal l, qreal t, qreal r, qreal b, qreal ew, qreal eh)
{
    DcShapeCall s = shapeIn(DcShape::RoundRect, QRectF(QPointF(l, t), QPointF(r, b)));
    s.corner = QSizeF(ew, eh);
    boxShape(QStringLiteral("RoundRect"), s);
}

void CDCBase::Ellipse(qreal l, qreal t, qreal r, qreal b)
{
    boxShape(QStringLiteral("Ellipse"), shapeIn(DcShape::Ellipse, QRectF(QPointF(l, t), QPointF(r, b))));
}

void CDCBase::Arc(qreal l, qreal t, qreal r, qreal b, qreal x1, qreal y1, qreal x2, qreal y2)
{
    boxShape(QStringLiteral("Arc"), shapeIn(DcShape::Arc, QRectF(QPointF(l, t), QPointF(r, b))), x1, y1, x2,
             y2);
}

void CDCBase::Chord(qreal l, qreal t, qreal r, qreal b, qreal x1, qreal y1, qreal x2, qreal y2)
{
    boxShape(QStringLiteral("Chord"), shapeIn(DcShape::Chord, QRectF(QPointF(l, t), QPointF(r, b))), x1, y1,
             x2, y2);
}

void CDCBase::Pie(qreal l, qreal t, qreal r, qreal b, qreal x1, qreal y1, qreal x2, qreal y2)
{
    boxShape(QStringLiteral("Pie"), shapeIn(DcShape::Pie, QRectF(QPointF(l, t), QPointF(r, b))), x1, y1, x2,
             y2);
}

void CDCBase::pointShape(const QString &op, DcShape kind, const QPolygonF &points)
{
    Call c;
    c.op = op;
    c.rectF = points.boundingRect();
    c.pointsF = points;
    c.points = points.toPolygon();
    c.rect = c.points.boundingRect();
    record(c, m_state);
    DcShapeCall s = shapeIn(kind, c.rectF);
    s.points = points;
    paintShape(s, m_state);
}

void CDCBase::Polygon(const QPolygonF &points)
{
    pointShape(QStringLiteral("Polygon"), DcShape::Polygon, points);
}

void CDCBase::Polyline(const QPolygonF &points)
{
    pointShape(QStringLiteral("Polyline"), DcShape::Polyline, points);
}

void CDCBase::DrawEdge(const QRect &rect, unsigned edge, unsigned flags)
{
    Call c;
    c.op = QStringLiteral("DrawEdge");
    c.rect = rect;
    c.rectF = rect;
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
    c.rectF = rect;
    record(c, m_state);
    paintFocusRect(rect);
}

// ---------------------------------------------------------------------------
// Images

bool CDCBase::DrawImage(qreal x, qreal y, const DcImage &image)
{
    const QSize size = image.size();
    Call c;
    c.op = QStringLiteral("DrawImage");
    c.rectF = QRectF(QPointF(x, y), QSizeF(size.isValid() ? size : QSize(0, 0)));
    c.rect = QRect(QPoint(qRound(x), qRound(y)), size.isValid() ? size : QSize(0, 0));
    c.image = image;
    record(c, m_state);
    return size.isValid() && !size.isEmpty() && paintImage(c.rectF, image);
}

bool CDCBase::StretchImage(const DcImage &image, qreal x, qreal y, qreal width, qreal height)
{
    Call c;
    c.op = QStringLiteral("StretchImage");
    c.rectF = QRectF(x, y, width, height);
    c.rect = QRect(qRound(x), qRound(y), qRound(width), qRound(height));
    c.image = image;
    record(c, m_state);
    const QSize size = image.size();
    return width > 0 && height > 0 && size.isValid() && !size.isEmpty() && paintImage(c.rectF, image);
}

void CDCBase::DrawStateImage(int x, int y, const QImage &image, bool disabled)
{
    Call c;
    c.op = QStringLiteral("DrawStateImage");
    c.rect = QRect(QPoint(x, y), image.size());
    c.rectF = c.rect;
    c.flags = disabled ? 1 : 0;
    c.image = image;
    record(c, m_state);
    if (!disabled) {
        paintImage(c.rectF, image);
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
    paintImage(c.rectF.translated(1, 1), white);
    paintImage(c.rectF, grey);
}

// ---------------------------------------------------------------------------
// Painter

CPainterDC::CPainterDC(QPainter *painter, int dpiX, int dpiY, bool printer)
    : CDCBase(dpiX, dpiY, printer), m_painter(painter)
{
}

QSizeF CPainterDC::pageSize() const
{
    const QPaintDevice *device = m_painter ? m_painter->device() : nullptr;
    return device ? QSizeF(device->width(), device->height()) : QSizeF();
}

namespace {
// Pixel devices draw whole pixels: a pen is at least one pixel wide.
int pixelWidth(const DcPen &p)
{
    return std::max(1, qRound(p.width));
}

QPen qpenOf(const DcPen &p)
{
    if (p.style == PS_NULL)
        return QPen(Qt::NoPen);
    QPen pen(p.colour);
    pen.setWidth(pixelWidth(p));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Styled lines exist only one pixel wide; wider pens draw solid.
    if (pixelWidth(p) <= 1) {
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

namespace {
// The line under the character a prefix mark underlines, from the run's
// top-left.
QRectF prefixUnderline(const QFontMetricsF &fm, const QString &text, int underlineAt, qreal baseline)
{
    const qreal x0 = fm.horizontalAdvance(text.left(underlineAt));
    const qreal x1 = fm.horizontalAdvance(text.left(underlineAt + 1));
    const qreal y = baseline + std::max<qreal>(1.0, fm.underlinePos());
    return QRectF(x0, y, x1 - x0, std::max<qreal>(1.0, fm.lineWidth()));
}
} // namespace

bool CPainterDC::shapesOnce(const DcFont &font, const QString &text) const
{
    if (m_shapes < 0) {
        // Layouts are made as QFontMetricsF measures: for the screen's
        // resolution. Other engines (a printer's) draw text their own way.
        const QPaintDevice *device = m_painter ? m_painter->device() : nullptr;
        const QPaintEngine *engine = m_painter ? m_painter->paintEngine() : nullptr;
        m_shapes = device && engine && engine->type() == QPaintEngine::Raster
                   && device->logicalDpiX() == platform::screenDpiY() && device->logicalDpiY() == platform::screenDpiY();
    }
    // A layout runs left to right as the painter's own direction, told or
    // found, does for a text of no right-to-left characters. The painter
    // must move by whole pixels, so that the glyphs' boxes bound their ink.
    if (m_shapes != 1 || m_painter->layoutDirection() == Qt::RightToLeft || !plainStyle(font))
        return false;
    const QTransform &device = m_painter->deviceTransform();
    return device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx())
           && device.dy() == std::floor(device.dy()) && shapesAsPlainLine(text);
}

qreal CPainterDC::measureWidth(const QString &text, const DcFont &font) const
{
    if (!shapesOnce(font, text))
        return CDCBase::measureWidth(text, font);
    MappedFont &mapped = mappedFontOf(font);
    const auto known = mapped.widths.constFind(text);
    if (known != mapped.widths.constEnd())
        return *known;
    return rememberWidth(mapped, text, wholeUnits(shapedText(mapped, text)->lineAt(0).horizontalAdvance()));
}

// Draws the run from its measured layout, and clips it only where its ink
// can reach beyond the clip: a clip makes the raster engine build clip
// lines for the whole device and blit glyphs near its edges one span at a
// time. The ink is bounded by each glyph's box as the font gives it (whole
// pixels), one pixel more to the right for the glyph's subpixel position.
// False: not drawn (the run needs QPainter::drawText).
bool CPainterDC::paintShapedRun(const QPointF &topLeft, const QString &text, int underlineAt, const QRect &clip,
                                const State &s)
{
    if (!shapesOnce(s.font, text) || topLeft.x() != std::floor(topLeft.x()) || topLeft.y() != std::floor(topLeft.y()))
        return false;
    QPainter &p = *m_painter;
    MappedFont &mapped = mappedFontOf(s.font);
    const std::shared_ptr<QTextLayout> layout = shapedText(mapped, text);
    const QTextLine line = layout->lineAt(0);
    if (!line.isValid() || line.x() != 0 || line.textLength() != text.size())
        return false;
    const int dpi = p.device()->logicalDpiY();
    if (mapped.deviceDpi != dpi) {
        const QFontMetricsF fm(mapped.font, p.device());
        mapped.deviceAscent = fm.ascent();
        mapped.deviceDescent = fm.descent();
        mapped.deviceDpi = dpi;
    }
    const qreal baseline = std::round(mapped.deviceAscent);
    const qreal advance = line.horizontalAdvance();
    // line.draw puts the line's own ascent above the baseline.
    const QPointF origin(topLeft.x(), topLeft.y() + baseline - line.ascent());
    QRectF underline;
    if (underlineAt >= 0 && underlineAt < text.size())
        underline = prefixUnderline(QFontMetricsF(mapped.font, p.device()), text, underlineAt, baseline)
                        .translated(topLeft);
    const QRectF background(topLeft, QSizeF(advance, baseline + std::round(mapped.deviceDescent)));

    bool clipped = false;
    if (!clip.isNull()) {
        // Every pixel the run can change, on the painter's own coordinates
        // (they differ from the device's by whole pixels).
        auto ink = mapped.inks.constFind(text);
        if (ink == mapped.inks.constEnd()) {
            const std::optional<QRect> glyphs = glyphInk(*layout, baseline - line.ascent());
            if (!glyphs)
                return false;
            if (mapped.inks.size() >= 4096)
                mapped.inks.clear();
            ink = mapped.inks.insert(text, *glyphs);
        }
        const QRect inside = clip.normalized();
        auto within = [&](const QRectF &r) {
            return r.isEmpty() || (std::floor(r.left()) >= inside.left() && std::floor(r.top()) >= inside.top()
                                   && std::ceil(r.right()) <= inside.right() + 1
                                   && std::ceil(r.bottom()) <= inside.bottom() + 1);
        };
        clipped = !within(QRectF(ink->translated(topLeft.toPoint())))
                  || (s.bkMode == OPAQUE && !within(background)) || !within(underline);
    }

    if (clipped) {
        p.save();
        p.setClipRect(clip, Qt::IntersectClip);
    }
    if (s.bkMode == OPAQUE)
        p.fillRect(background, s.bkColour);
    const QPen pen = p.pen();
    p.setPen(s.textColour);
    line.draw(&p, origin);
    p.setPen(pen);
    if (!underline.isNull())
        p.fillRect(underline, s.textColour);
    if (clipped)
        p.restore();
    return true;
}

void CPainterDC::paintTextRun(const QPointF &topLeft, const QString &text, int underlineAt, const QRect &clip,
                              const State &s)
{
    if (text.isEmpty() || paintShapedRun(topLeft, text, underlineAt, clip, s))
        return;
    paintTextRunShapedAgain(topLeft, text, underlineAt, clip, s);
}

void CPainterDC::paintTextRunShapedAgain(const QPointF &topLeft, const QString &text, int underlineAt,
                                         const QRect &clip, const State &s)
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
    if (underlineAt >= 0 && underlineAt < text.size())
        p.fillRect(prefixUnderline(fm, text, underlineAt, baseline), s.textColour);
    p.restore();
}

void CPainterDC::paintLine(const QPointF &from, const QPointF &to, const State &s)
{
    if (s.pen.style == PS_NULL)
        return;
    QPainter &p = *m_painter;
    p.save();
    p.setPen(qpenOf(s.pen));
    // Odd widths centre on the pixels' centres.
    const qreal off = (pixelWidth(s.pen) % 2) ? 0.5 : 0.0;
    p.drawLine(from + QPointF(off, off), to + QPointF(off, off));
    p.restore();
}

void CPainterDC::paintShape(const DcShapeCall &shape, const State &s)
{
    QPainter &p = *m_painter;
    p.save();
    const bool straight = shape.shape == DcShape::Rectangle || shape.shape == DcShape::Polyline;
    p.setRenderHint(QPainter::Antialiasing, !straight);
    const bool outlined = s.pen.style != PS_NULL;
    const bool open = shape.shape == DcShape::Arc || shape.shape == DcShape::Polyline;
    // Without a pen the interior covers the whole box.
    const bool centres = outlined || shape.shape == DcShape::Polygon || shape.shape == DcShape::Polyline;
    p.setPen(qpenOf(s.pen));
    p.setBrush(open ? QBrush(Qt::NoBrush) : qbrushOf(s.brush));
    p.drawPath(dcShapePath(shape, centres));
    p.restore();
}

void CPainterDC::paintFill(const QRectF &rect, const QColor &colour)
{
    m_painter->fillRect(rect, colour);
}

bool CPainterDC::paintImage(const QRectF &target, const DcImage &image)
{
    const QImage picture = image.decoded();
    if (picture.isNull())
        return false;
    QPainter &p = *m_painter;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(target, picture);
    p.restore();
    return true;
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
