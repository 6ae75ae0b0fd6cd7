// Text runs on the painter devices: drawn from the layout that measured
// them and clipped only where their ink can leave the clip, they show the
// very pixels of a run shaped again and drawn through a clip every time.
#include "platform/draw/dc.h"
#include "platform/draw/fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtTest>

#include <cmath>
#include <functional>

Q_DECLARE_METATYPE(DcFont)

namespace {

QFont qfont(const DcFont &f)
{
    QFont q = platform::pixelFont(f.face, qRound(f.height), f.weight, f.italic);
    q.setUnderline(f.underline);
    return q;
}

// The painter device as it drew every run before: measured by
// QFontMetricsF, drawn by QPainter::drawText, a clip set for every run
// that has one.
class ClipEveryRunDC : public CPainterDC
{
public:
    using CPainterDC::CPainterDC;

protected:
    qreal measureWidth(const QString &text, const DcFont &font) const override
    {
        return CDCBase::measureWidth(text, font);
    }

    void paintTextRun(const QPointF &topLeft, const QString &text, int underlineAt, const QRect &clip,
                      const State &s) override
    {
        paintTextRunShapedAgain(topLeft, text, underlineAt, clip, s);
    }
};

// How a case's painter is set up before the device draws: as a widget's
// paint (moved by whole pixels, a clip of its own) or a plain image.
struct Setup {
    QPointF offset;
    QRect clip;
    int dpi = 96;
    qreal scale = 1;
};

using Drawing = std::function<void(CPainterDC &)>;

void drawIn(CDCBase &dc, const QString &text, QRect rect, unsigned format)
{
    dc.DrawText(text, rect, format);
}

// The same drawing on both devices; the images byte for byte.
void compareBothWays(const QString &name, const Setup &setup, const Drawing &draw)
{
    auto paint = [&](bool reference) {
        QImage img(240, 60, QImage::Format_RGB32);
        img.fill(QColor(250, 248, 240));
        const int dotsPerMeter = qRound(setup.dpi / 0.0254);
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        QPainter p(&img);
        p.translate(setup.offset);
        p.scale(setup.scale, setup.scale);
        if (!setup.clip.isNull())
            p.setClipRect(setup.clip);
        if (reference) {
            ClipEveryRunDC dc(&p, setup.dpi, setup.dpi);
            draw(dc);
        } else {
            CPainterDC dc(&p, setup.dpi, setup.dpi);
            draw(dc);
        }
        p.end();
        return img;
    };
    const QImage now = paint(false), before = paint(true);
    if (now != before) {
        int x = 0, y = 0;
        for (y = 0; y < now.height(); ++y) {
            for (x = 0; x < now.width() && now.pixel(x, y) == before.pixel(x, y); ++x) {}
            if (x < now.width())
                break;
        }
        QFAIL(qPrintable(QStringLiteral("%1: first differing pixel at %2,%3").arg(name).arg(x).arg(y)));
    }
}

} // namespace

class TstTextRuns : public QObject
{
    Q_OBJECT
private slots:
    void drawTheSamePixels_data();
    void drawTheSamePixels();
    void measureAsBefore();
};

void TstTextRuns::drawTheSamePixels_data()
{
    QTest::addColumn<DcFont>("font");
    auto font = [](const char *face, int height, int weight = 400, bool italic = false, bool underline = false,
                   int escapement = 0) {
        return DcFont{QString::fromUtf8(face), qreal(height), weight, italic, underline, escapement};
    };
    // The lists' fonts, their headers' and the other faces the forms map.
    QTest::newRow("MS UI Gothic 9pt") << font("MS UI Gothic", -12);
    QTest::newRow("MS UI Gothic 10pt") << font("MS UI Gothic", -13);
    QTest::newRow("MS UI Gothic 11pt") << font("MS UI Gothic", -15);
    QTest::newRow("MS Gothic") << font("ＭＳ ゴシック", -12);
    QTest::newRow("MS Gothic 16") << font("ＭＳ ゴシック", -16);
    QTest::newRow("MS PGothic") << font("ＭＳ Ｐゴシック", -13);
    QTest::newRow("MS Mincho") << font("ＭＳ 明朝", -14);
    QTest::newRow("MS PMincho cell height") << font("ＭＳ Ｐ明朝", 16);
    QTest::newRow("medium") << font("MS UI Gothic", -12, 500);
    QTest::newRow("bold") << font("MS UI Gothic", -12, 700);
    QTest::newRow("bold mincho") << font("ＭＳ 明朝", -15, 700);
    QTest::newRow("italic") << font("ＭＳ Ｐゴシック", -13, 400, true);
    QTest::newRow("underlined") << font("MS UI Gothic", -12, 400, false, true);
    QTest::newRow("escapement") << font("ＭＳ ゴシック", -12, 400, false, false, 900);
    QTest::newRow("unknown face") << font("Arial", -12);
}

void TstTextRuns::drawTheSamePixels()
{
    QFETCH(DcFont, font);
    const QStringList texts{
        QStringLiteral("請求書"),
        QStringLiteral("株式会社ソルベック商事 東京本社"),
        QStringLiteral("1,234,567"),
        QStringLiteral("-98,765"),
        QStringLiteral("S2025-00123"),
        QStringLiteral("2025/04/07"),
        QStringLiteral("ｿﾙﾍﾞｯｸ ｶﾌﾞｼｷｶﾞｲｼｬ"),
        QStringLiteral("Wj|gy_ÅÉ"),
        QStringLiteral("（株）①Ⅱ～〒￥"),
        QStringLiteral(" 前後に空白 "),
        QStringLiteral("e\u0301 ae"),           // a combining mark
        QStringLiteral("A\tB"),                  // a tab: drawn as before
        QStringLiteral("能登\uFFFD"),            // the replacement mark: drawn as before
        QStringLiteral("\u2603\u263A"),          // symbols from another font
        QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064A\u0629"),   // right to left
    };
    const QList<Setup> setups{
        {},
        {QPoint(3, 7), QRect(-3, -7, 240, 60)},   // a widget's paint: moved, with its own clip
        {QPoint(0, 0), QRect(12, 8, 150, 11)},    // its own clip cuts the runs
        {QPoint(0, 0), QRect(), 600},             // a fine image: drawn as before
        {QPointF(0.5, 0.25), QRect()},            // moved by parts of a pixel: drawn as before
        {QPoint(0, 0), QRect(), 96, 1.5},         // a zoomed preview: drawn as before
    };
    for (const Setup &setup : setups) {
        for (const QString &text : texts) {
            const QString name = QStringLiteral("%1 at %2,%3 dpi %4").arg(text).arg(setup.offset.x())
                                     .arg(setup.offset.y()).arg(setup.dpi);
            auto begin = [&](CPainterDC &dc) {
                dc.SelectFont(font);
                dc.SetTextColor(QColor(20, 30, 140));
                dc.SetBkColor(QColor(255, 255, 200));
                dc.SetBkMode(TRANSPARENT);
                return QSize(int(dc.textWidth(text)), dc.GetTextMetrics().height);
            };
            // Aligned in a roomy cell, in one that fits the text exactly
            // (its glyphs touch the edges) and overflowing a narrow one.
            for (unsigned align : {unsigned(DT_LEFT), unsigned(DT_CENTER), unsigned(DT_RIGHT)}) {
                compareBothWays(name + QStringLiteral(" roomy %1").arg(align), setup, [&](CPainterDC &dc) {
                    const QSize size = begin(dc);
                    drawIn(dc, text, QRect(10, 4, size.width() + 30, size.height() + 8),
                                align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
                });
                compareBothWays(name + QStringLiteral(" exact %1").arg(align), setup, [&](CPainterDC &dc) {
                    const QSize size = begin(dc);
                    QRect cell(12, 9, size.width(), size.height());
                    drawIn(dc, text, cell, align | DT_SINGLELINE | DT_NOPREFIX);
                    // One pixel less on each side in turn.
                    cell.translate(0, size.height() + 4);
                    drawIn(dc, text, cell.adjusted(1, 0, 0, 0), align | DT_SINGLELINE | DT_NOPREFIX);
                    drawIn(dc, text, cell.adjusted(0, 0, -1, 0).translated(110, 0), align | DT_SINGLELINE | DT_NOPREFIX);
                });
                compareBothWays(name + QStringLiteral(" cut %1").arg(align), setup, [&](CPainterDC &dc) {
                    const QSize size = begin(dc);
                    QRect cell(12, 9, size.width(), size.height());
                    drawIn(dc, text, cell.adjusted(0, 1, 0, 0), align | DT_SINGLELINE | DT_NOPREFIX);
                    drawIn(dc, text, cell.adjusted(0, 0, 0, -1).translated(0, 20), align | DT_SINGLELINE | DT_NOPREFIX);
                    drawIn(dc, text, QRect(130, 9, size.width() / 2, size.height()), align | DT_SINGLELINE | DT_NOPREFIX);
                    drawIn(dc, text, QRect(130, 30, size.width() / 2 + 8, size.height()),
                                align | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
                });
            }
            compareBothWays(name + QStringLiteral(" opaque, prefix, unclipped"), setup, [&](CPainterDC &dc) {
                const QSize size = begin(dc);
                dc.SetBkMode(OPAQUE);
                drawIn(dc, text, QRect(12, 6, size.width() + 20, size.height()), DT_SINGLELINE | DT_RIGHT);
                drawIn(dc, QStringLiteral("&F ") + text, QRect(12, 24, size.width() + 2, size.height()), DT_SINGLELINE);
                drawIn(dc, QStringLiteral("&X") + text, QRect(130, 24, size.width() / 2, size.height()),
                            DT_SINGLELINE | DT_CENTER);
                dc.SetBkMode(TRANSPARENT);
                drawIn(dc, text, QRect(150, 5, 10, 5), DT_SINGLELINE | DT_NOCLIP);
                dc.TextOut(170.5, 30.25, text);
                dc.SetTextAlign(TA_BASELINE);
                dc.TextOut(200, 50, text);
            });
        }
    }
}

// Widths measured from the layout that draws a text are those QFontMetricsF
// measures, blanks at either end included.
void TstTextRuns::measureAsBefore()
{
    const QStringList faces{QStringLiteral("MS UI Gothic"), QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ 明朝")};
    const QStringList texts{QStringLiteral("請求書 "), QStringLiteral("  1,234,567"), QStringLiteral("ｿﾙﾍﾞｯｸ"),
                            QStringLiteral("AVAWAY ff fi"), QStringLiteral("全角　空白　"), QStringLiteral("x")};
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    CPainterDC dc(&p, 96, 96);
    for (const QString &face : faces)
        for (int height : {-11, -12, -13, -16, -21}) {
            const DcFont font{face, qreal(height)};
            dc.SelectFont(font);
            for (const QString &text : texts)
                QCOMPARE(dc.textWidth(text), std::ceil(QFontMetricsF(qfont(font)).horizontalAdvance(text) - 0.01));
        }
}

QTEST_MAIN(TstTextRuns)
#include "tst_textruns.moc"
