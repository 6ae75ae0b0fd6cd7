// Device contexts: the recording one for tests and painting on an image.
#include "platform/draw/dc.h"
#include "platform/draw/fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

class TstDc : public QObject
{
    Q_OBJECT
private slots:
    void recordsCallsWithTheirState();
    void drawTextPlacesTheText_data();
    void drawTextPlacesTheText();
    void prefixEllipsisAndWordBreak();
    void measuresEachFontApart();
    void saveAndRestore();
    void paintsPixelsAsTheSystem();
    void shapesFollowTheSystemGeometry();
    void textSitsAtTheTopLeftOfItsCell_data();
    void textSitsAtTheTopLeftOfItsCell();
    void stretchesAJpegImage();
};

void TstDc::recordsCallsWithTheirState()
{
    CRecordingDC dc(600);
    QCOMPARE(dc.logPixelsY(), 600);
    QVERIFY(dc.isPrinter());
    dc.SelectPointFont(QStringLiteral("ＭＳ 明朝"), 110, 700);
    dc.SetTextColor(QColor(250, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(100, 200, QStringLiteral("-1,200"));
    dc.SelectPen(PS_DASH, 3, QColor(110, 0, 0));
    dc.MoveTo(10, 20);
    dc.LineTo(300, 20);
    dc.SelectBrush(DcBrush::solid(QColor(245, 250, 245)));
    dc.RoundRect(0, 0, 100, 50, 20, 20);
    dc.FillSolidRect(5, 6, 15, 26, QColor(240, 240, 240));
    dc.Arc(0, 0, 40, 40, 20, 0, 0, 20);
    dc.StretchImage(QImage(30, 20, QImage::Format_RGB32), 10, 10, 300, 200);

    const auto calls = dc.calls();
    QCOMPARE(calls.size(), 6);
    const auto &t = calls.at(0);
    QCOMPARE(t.op, QStringLiteral("TextOut"));
    QCOMPARE(t.text, QStringLiteral("-1,200"));
    QCOMPARE(t.pos, QPoint(100, 200));
    QCOMPARE(t.colour, QColor(250, 0, 0));
    QCOMPARE(t.font.face, QStringLiteral("ＭＳ 明朝"));
    QCOMPARE(t.font.height, qreal(-92));   // 11 pt at 600 dpi
    QCOMPARE(t.font.weight, 700);
    QCOMPARE(t.bkMode, int(TRANSPARENT));
    QCOMPARE(t.rect.size(), dc.GetTextExtent(QStringLiteral("-1,200")));
    QCOMPARE(calls.at(1).op, QStringLiteral("LineTo"));
    QCOMPARE(calls.at(1).points, QPolygon({QPoint(10, 20), QPoint(300, 20)}));
    QCOMPARE(calls.at(1).colour, QColor(110, 0, 0));
    QCOMPARE(calls.at(1).pen.width, qreal(3));
    QCOMPARE(calls.at(2).op, QStringLiteral("RoundRect"));
    QCOMPARE(calls.at(2).rect, QRect(0, 0, 100, 50));   // right and bottom excluded
    QCOMPARE(calls.at(2).colour, QColor(245, 250, 245));
    QCOMPARE(calls.at(3).rect, QRect(5, 6, 10, 20));
    QCOMPARE(calls.at(3).colour, QColor(240, 240, 240));
    QCOMPARE(calls.at(4).points, QPolygon({QPoint(20, 0), QPoint(0, 20)}));
    QCOMPARE(calls.at(5).rect, QRect(10, 10, 300, 200));
    QCOMPARE(calls.at(5).imageSize, QSize(30, 20));
    QCOMPARE(dc.currentPosition(), QPoint(300, 20));
    QCOMPARE(dc.texts(), QStringList{QStringLiteral("-1,200")});
}

void TstDc::drawTextPlacesTheText_data()
{
    QTest::addColumn<unsigned>("format");
    QTest::addColumn<QString>("where");
    QTest::newRow("left, top") << unsigned(DT_LEFT) << "left top";
    QTest::newRow("centre, single line, vcentre") << unsigned(DT_CENTER | DT_SINGLELINE | DT_VCENTER)
                                                  << "centre middle";
    QTest::newRow("right, single line, bottom") << unsigned(DT_RIGHT | DT_SINGLELINE | DT_BOTTOM) << "right bottom";
    QTest::newRow("vcentre without single line stays on top") << unsigned(DT_RIGHT | DT_VCENTER) << "right top";
}

void TstDc::drawTextPlacesTheText()
{
    QFETCH(unsigned, format);
    QFETCH(QString, where);
    CRecordingDC dc(96, false);
    dc.SelectFont(DcFont{QStringLiteral("MS UI Gothic"), -12});
    const QString text = QStringLiteral("請求書");
    const QSize ext = dc.GetTextExtent(text);
    QRect rect(10, 20, 200, 40);
    QCOMPARE(dc.DrawText(text, rect, format), ext.height());
    const QPoint pos = dc.calls().first().pos;
    const int x = where.startsWith(QLatin1String("left")) ? 10
                  : where.startsWith(QLatin1String("centre")) ? 10 + (200 - ext.width()) / 2
                                                              : 10 + 200 - ext.width();
    const int y = where.endsWith(QLatin1String("top")) ? 20
                  : where.endsWith(QLatin1String("middle")) ? 20 + (40 - ext.height()) / 2
                                                            : 20 + 40 - ext.height();
    QCOMPARE(pos, QPoint(x, y));
    QCOMPARE(dc.calls().first().flags, format);
}

void TstDc::prefixEllipsisAndWordBreak()
{
    CRecordingDC dc(96, false);
    dc.SelectFont(DcFont{QStringLiteral("MS UI Gothic"), -12});
    QRect r(0, 0, 300, 20);
    dc.DrawText(QStringLiteral("保存(&S) && 閉じる"), r, DT_SINGLELINE);
    dc.DrawText(QStringLiteral("保存(&S)"), r, DT_SINGLELINE | DT_NOPREFIX);
    QCOMPARE(dc.texts(), (QStringList{QStringLiteral("保存(S) & 閉じる"), QStringLiteral("保存(&S)")}));

    // A long cell is cut with an ellipsis inside its width.
    dc.clear();
    const QString longText = QStringLiteral("株式会社ソルベック商事 東京本社 営業部 第一課");
    QRect narrow(0, 0, 80, 20);
    dc.DrawText(longText, narrow, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    const QString shown = dc.calls().first().shown.first();
    QVERIFY(shown.endsWith(QChar(0x2026)));
    QVERIFY(dc.GetTextExtent(shown).width() <= 80);
    // ... the longest start of the text that fits with it.
    const qsizetype kept = shown.size() - 1;
    QVERIFY(longText.startsWith(shown.left(kept)));
    QVERIFY(dc.GetTextExtent(longText.left(kept + 1) + QChar(0x2026)).width() > 80);

    // Word break wraps Japanese text inside the width; line breaks count.
    dc.clear();
    QRect box(0, 0, 80, 200);
    const int h = dc.DrawText(longText + QStringLiteral("\n次"), box, DT_WORDBREAK | DT_NOPREFIX);
    const QStringList lines = dc.calls().first().shown;
    QVERIFY(lines.size() >= 4);
    QCOMPARE(lines.last(), QStringLiteral("次"));
    QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')),
             QString(longText + QStringLiteral("次")).remove(QLatin1Char(' ')));
    for (const QString &l : lines)
        QVERIFY(dc.GetTextExtent(l).width() <= 80);

    // A byte carried from a stored file shows as the replacement mark.
    dc.clear();
    QRect cell(0, 0, 300, 20);
    dc.DrawText(u"能登商\uF793"_qs, cell, DT_SINGLELINE | DT_NOPREFIX);
    dc.TextOut(0, 0, u"\uF7FF"_qs);
    QCOMPARE(dc.texts(), (QStringList{u"能登商\uFFFD"_qs, u"\uFFFD"_qs}));
    QCOMPARE(dc.GetTextExtent(u"\uF793"_qs), dc.GetTextExtent(u"\uFFFD"_qs));
    // A control character another program stored is neither drawn nor
    // measured; the call keeps the text as given.
    dc.clear();
    dc.DrawText(u"能登\x0B商店\x1A"_qs, cell, DT_SINGLELINE | DT_NOPREFIX);
    dc.TextOut(0, 0, u"\x7F締\x01"_qs);
    QCOMPARE(dc.texts(), (QStringList{u"能登商店"_qs, u"締"_qs}));
    QCOMPARE(dc.calls().first().text, u"能登\x0B商店\x1A"_qs);
    QCOMPARE(dc.calls().last().rect.size(), dc.GetTextExtent(u"締"_qs));
    QCOMPARE(dc.textWidth(u"能登\x0B商店"_qs), dc.textWidth(u"能登商店"_qs));
    QCOMPARE(h, int(lines.size()) * dc.GetTextMetrics().height);

    // DT_CALCRECT measures and draws nothing.
    dc.clear();
    QRect calc(0, 0, 0, 0);
    dc.DrawText(QStringLiteral("一\n二行目"), calc, DT_CALCRECT | DT_NOPREFIX);
    QVERIFY(dc.calls().isEmpty());
    QCOMPARE(calc.height(), 2 * dc.GetTextMetrics().height);
    QCOMPARE(calc.width(), dc.GetTextExtent(QStringLiteral("二行目")).width());
}

void TstDc::measuresEachFontApart()
{
    // Widths are kept per font and text: the same text measured in turn in
    // fonts that differ in one respect each gives each font's own width.
    const DcFont base{QStringLiteral("MS UI Gothic"), -12};
    DcFont bigger = base, bold = base, gothic = base, mincho = base;
    bigger.height = -20;
    bold.weight = 700;
    gothic.face = QStringLiteral("ＭＳ ゴシック");
    mincho.face = QStringLiteral("ＭＳ 明朝");
    const QString text = QStringLiteral("Wide 見積書 1,234");
    CRecordingDC dc(96, false);
    for (int round = 0; round < 2; ++round) {
        for (const DcFont &f : {base, bigger, bold, gothic, mincho}) {
            dc.SelectFont(f);
            const QFontMetricsF fm(platform::pixelFont(f.face, qRound(f.height), f.weight, f.italic));
            QCOMPARE(dc.GetTextExtent(text).width(), int(std::ceil(fm.horizontalAdvance(text) - 0.01)));
            QCOMPARE(dc.GetTextMetrics().height, int(std::ceil(std::round(fm.ascent()) + std::round(fm.descent()) - 0.01)));
        }
    }
}

void TstDc::saveAndRestore()
{
    CRecordingDC dc;
    dc.SetTextColor(QColor(1, 2, 3));
    dc.SelectPen(PS_SOLID, 2, QColor(4, 5, 6));
    const int level = dc.SaveDC();
    dc.SetTextColor(QColor(9, 9, 9));
    dc.SelectPen(PS_NULL, 1, QColor());
    dc.SelectPointFont(QStringLiteral("ＭＳ ゴシック"), 200);
    dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    QVERIFY(dc.RestoreDC(level));   // back past the inner save
    QCOMPARE(dc.GetTextColor(), QColor(1, 2, 3));
    QCOMPARE(dc.currentPen().width, qreal(2));
    QCOMPARE(dc.currentFont().face, QStringLiteral("MS UI Gothic"));
    QVERIFY(!dc.RestoreDC());   // nothing saved any more
    QCOMPARE(dc.SetBkMode(TRANSPARENT), int(OPAQUE));   // the system's default mode
}

void TstDc::paintsPixelsAsTheSystem()
{
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        CImageDC dc(&img);
        QCOMPARE(dc.logPixelsX(), 96);
        dc.FillSolidRect(2, 2, 5, 4, QColor(255, 0, 0));   // 3 x 2 pixels
        dc.SelectPen(PS_SOLID, 1, QColor(0, 0, 255));
        dc.SelectBrush(DcBrush::solid(QColor(0, 255, 0)));
        dc.Rectangle(10, 10, 20, 15);                       // outline on 10..19 x 10..14
        dc.MoveTo(30, 30);
        dc.LineTo(40, 30);
        dc.DrawEdge(QRect(45, 5, 10, 10), EDGE_SUNKEN, BF_RECT);
    }
    QCOMPARE(QColor(img.pixel(2, 2)), QColor(255, 0, 0));
    QCOMPARE(QColor(img.pixel(4, 3)), QColor(255, 0, 0));
    QCOMPARE(QColor(img.pixel(5, 3)), QColor(Qt::white));
    QCOMPARE(QColor(img.pixel(4, 4)), QColor(Qt::white));
    QCOMPARE(QColor(img.pixel(10, 10)), QColor(0, 0, 255));
    QCOMPARE(QColor(img.pixel(19, 14)), QColor(0, 0, 255));
    QCOMPARE(QColor(img.pixel(20, 14)), QColor(Qt::white));   // the right edge is excluded
    QCOMPARE(QColor(img.pixel(19, 15)), QColor(Qt::white));
    QCOMPARE(QColor(img.pixel(15, 12)), QColor(0, 255, 0));
    QCOMPARE(QColor(img.pixel(35, 30)), QColor(0, 0, 255));
    QCOMPARE(QColor(img.pixel(35, 31)), QColor(Qt::white));
    QCOMPARE(QColor(img.pixel(45, 5)), QColor(160, 160, 160));   // sunken: dark top-left
    QCOMPARE(QColor(img.pixel(54, 14)), QColor(255, 255, 255));  // light bottom-right
}

void TstDc::shapesFollowTheSystemGeometry()
{
    QImage img(220, 340, QImage::Format_RGB32);
    img.fill(Qt::white);
    const auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    {
        CImageDC dc(&img);
        // A wide pen is centred on the outermost pixels, not pushed inside.
        dc.SelectPen(PS_SOLID, 5, QColor(0, 0, 0));
        dc.SelectBrush(DcBrush::hollow());
        dc.Rectangle(10, 10, 40, 40);
        // An arc of a wide ellipse starts where the radial through its
        // point crosses the ellipse (45 degrees here), not at the ellipse's
        // 45-degree parameter.
        dc.SelectPen(PS_SOLID, 3, QColor(0, 0, 0));
        dc.Arc(0, 60, 200, 160, 210, 0, -10, 0);
        // A pie and a chord of the same quarter.
        dc.SelectPen(PS_NULL, 0, QColor());
        dc.SelectBrush(DcBrush::solid(QColor(0, 0, 0)));
        dc.Pie(0, 180, 100, 280, 100, 230, 50, 180);
        dc.Chord(110, 180, 210, 280, 210, 230, 160, 180);
    }
    QVERIFY(dark(8, 25) && dark(12, 25) && !dark(7, 25) && !dark(13, 25));
    QVERIFY(dark(41, 25) && !dark(43, 25));
    QVERIFY(dark(100, 61));               // the top of the ellipse
    QVERIFY(dark(134, 64));               // past the 45-degree radial
    QVERIFY(!dark(157, 69));              // before it
    QVERIFY(!dark(100, 158));             // the lower half is not drawn
    QVERIFY(dark(75, 205) && !dark(25, 205) && !dark(75, 255));
    QVERIFY(dark(195, 195) && !dark(170, 220) && !dark(135, 205));
}

void TstDc::textSitsAtTheTopLeftOfItsCell_data()
{
    QTest::addColumn<int>("escapement");
    QTest::newRow("upright") << 0;
    // The envelope's quarter turn, asked for as 450 degrees.
    QTest::newRow("a quarter turn") << 4500;
}

// The cell starts at the point given; a turned text turns its cell about
// that corner, counter-clockwise: it runs upwards from the point.
void TstDc::textSitsAtTheTopLeftOfItsCell()
{
    QFETCH(int, escapement);
    const DcFont font{QStringLiteral("ＭＳ ゴシック"), -24, 400, false, false, escapement};
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QSize ext;
    {
        CImageDC dc(&img);
        dc.SelectFont(font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(QColor(0, 0, 0));
        dc.TextOut(20, 150, QStringLiteral("見積"));
        ext = dc.GetTextExtent(QStringLiteral("見積"));
    }
    const QRect cell = escapement == 0 ? QRect(QPoint(20, 150), ext)
                                       : QRect(QPoint(20, 150 - ext.width()), QSize(ext.height(), ext.width()));
    // All ink lies inside the cell, and some is there.
    int ink = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                ++ink;
                QVERIFY2(cell.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
    QVERIFY(ink > 20);

    // The recording device keeps the turn with the call.
    CRecordingDC rec(96, false);
    rec.SelectFont(font);
    rec.TextOut(20, 150, QStringLiteral("見積"));
    QCOMPARE(rec.calls().at(0).font.escapement, escapement);
    QCOMPARE(rec.calls().at(0).pos, QPoint(20, 150));
}

void TstDc::stretchesAJpegImage()
{
    // A seal image as the store keeps it: a JPEG file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("imgA.JPG"));
    QImage seal(10, 10, QImage::Format_RGB32);
    seal.fill(QColor(200, 0, 0));
    QVERIFY(seal.save(path, "JPG"));
    const QImage loaded(path);
    QVERIFY(!loaded.isNull());

    QImage page(100, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        CImageDC dc(&page);
        dc.StretchImage(loaded, 20, 30, 40, 20);
    }
    const QColor inside(page.pixel(40, 40));
    QVERIFY(inside.red() > 150 && inside.green() < 60);
    QCOMPARE(QColor(page.pixel(19, 40)), QColor(Qt::white));
    QCOMPARE(QColor(page.pixel(40, 50)), QColor(Qt::white));
    QVERIFY(QColor(page.pixel(59, 49)).red() > 150);
}

QTEST_MAIN(TstDc)
#include "tst_dc.moc"
