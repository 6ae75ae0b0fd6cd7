// The document painter through the recording device: a printer at 600 dpi
// (one pixel per page unit, so the places are the layout's own numbers), and
// the screen; then each layout painted into an image.
#include "render/printsnm.h"
#include "render/printts.h"

#include "helper_render.h"
#include "store/helper_store.h"

#include <QImage>
#include <QMap>
#include <QPainter>

namespace {

using Call = CRecordingDC::DrawCall;

// Yoko on paper, no offsets: the page frame in page units.
constexpr int kTop = 200, kLeft = 650, kRight = 650 + 5660;

// The defaults are a 600 dpi printer with an untouched view, where a place in the calls equals the
// layout's number. Screen tests pass false together with a scaled view; the expected places then
// have to be divided by that scale.
QList<Call> record(const PrintDocData &data, bool printer = true, int dpi = 600, const PrintView &view = {})
{
    CRecordingDC dc(dpi, printer);
    CPrintSNM::drawSNM(dc, data, view);
    return dc.calls();
}

using sample::findText;
using sample::pageCalls;

// Takes only two-point lines whose ends both lie exactly at y, so vertical rules passing through
// that height do not count. The lines come in drawing order, and comparing the whole list
// therefore also proves that no further line was drawn there.
QList<QPoint> linesAt(const QList<Call> &calls, int y)
{
    QList<QPoint> out;   // (from x, to x) of the horizontal lines at y
    for (const Call &c : calls)
        if (c.op == QLatin1String("LineTo") && c.points.size() == 2 && c.points[0].y() == y && c.points[1].y() == y)
            out << QPoint(c.points[0].x(), c.points[1].x());
    return out;
}

// Keeps drawing order and repeated texts, which lets the tests count how often a caption appears.
QStringList textsOf(const QList<Call> &calls)
{
    QStringList out;
    for (const Call &c : calls)
        if (c.op == QLatin1String("TextOut"))
            out << c.text;
    return out;
}

// Amounts in digit columns: the characters drawn from the right at x.
QString digitsEndingAt(const QList<Call> &calls, int rightX, int y0, int y1)
{
    // The map sorts the characters by x, so the number reads from left to right although its
    // digits are drawn from the right. Only one-character texts in a window 840 units wide are
    // taken: with the right edge at 6310 that is x from 5401 to 6240. The lower y bound is
    // included and the upper one is not, so adjoining bands do not share a digit.
    QMap<int, QString> byX;
    for (const Call &c : calls)
        if (c.op == QLatin1String("TextOut") && c.pos.y() >= y0 && c.pos.y() < y1 && c.pos.x() <= rightX - 70
            && c.pos.x() > rightX - 70 - 9 * 90 - 30 && c.text.size() == 1)
            byX[c.pos.x()] += c.text;
    QString s;
    for (const QString &t : byX)
        s += t;
    return s;
}

} // namespace

// The tests read the recorded calls for exact places, pens and colours; the image tests at the end
// only look for ink in the right areas. Slots ending in _data feed the test whose name they
// extend.
class TestPrintSNM : public QObject
{
    Q_OBJECT
private slots:
    void headerBlocksAtTheirPlaces();
    void addresseeRuleAndSubjectLines_data();
    void addresseeRuleAndSubjectLines();
    void ninthItemOnPage2NumberedFromOne();
    void subtotalsNegativesAndPageSum();
    void discountVariantOfTheTotals();
    void orderWithPartyLines();
    void sealAndStampImages();
    void screenDrawsOnlyTheAskedPage();
    void lowResolutionPrinterIsPaper();
    void unknownKindOrNoPagesDrawNothing();
    void eachLayoutPaintsAnImage_data();
    void eachLayoutPaintsAnImage();
    void samplePage();
};

void TestPrintSNM::headerBlocksAtTheirPlaces()
{
    const PrintDocData data = sample::document(u'S', PrintDirection::Yoko, sample::items(3));
    const QList<Call> calls = record(data);
    // On paper the recording starts with the page start and closes with the page end; a drawing
    // call outside that pair would belong to no page.
    QCOMPARE(calls.first().op, QStringLiteral("StartPage"));
    QCOMPARE(calls.last().op, QStringLiteral("EndPage"));

    // Title centred between left and right at the top, in the invoice's ink.
    const Call *title = findText(calls, QStringLiteral("請　　求　　書"));
    QVERIFY(title);
    QCOMPARE(title->pos.y(), kTop);
    // The title's middle is compared with the frame's middle, (650 + 6310) / 2 = 3480. One unit of
    // play allows for the halves lost in integer division.
    QVERIFY(qAbs(title->pos.x() + title->rect.width() / 2 - (kLeft + kRight) / 2) <= 1);
    QCOMPARE(title->colour, QColor(0, 60, 0));
    QCOMPARE(title->font.weight, 700);
    QCOMPARE(title->font.face, QStringLiteral("ＭＳ ゴシック"));

    // Page text right-aligned above the frame; number and its rule.
    const Call *pageText = findText(calls, QStringLiteral("1/1"));
    QVERIFY(pageText);
    QCOMPARE(pageText->pos.y(), kTop - 90);
    // Right alignment is checked through position plus recorded width, so the test does not depend
    // on how wide the font measures the text.
    QCOMPARE(pageText->pos.x() + pageText->rect.width(), kRight);
    const Call *number = findText(calls, QStringLiteral("S26-031501"));
    QVERIFY(number && number->pos.y() == kTop + 42 && number->colour == QColor(Qt::black));
    QCOMPARE(number->pos.x() + number->rect.width(), kRight);

    // Date (Western notation) right-aligned with its rule, pen 3 = 7 pixels on paper.
    const Call *date = findText(calls, QStringLiteral("2026年 3 月 15 日"));
    QVERIFY(date);
    QCOMPARE(date->pos, QPoint(kRight - date->rect.width(), kTop + 166));
    // The rule starts where the date starts, so its length follows the width of the date. Both
    // ends must match before the pen is looked at.
    bool dateRule = false;
    for (const Call &c : calls)
        if (c.op == QLatin1String("LineTo") && c.points == QPolygon({QPoint(date->pos.x(), kTop + 272),
                                                                     QPoint(kRight, kTop + 272)}))
            dateRule = c.pen.width == 7;
    QVERIFY(dateRule);

    // Pay-due line and remarks of an invoice; the company block, first line bold.
    const Call *due = findText(calls, QStringLiteral("お支払期限(振込み期限)："));
    QVERIFY(due && due->pos == QPoint(kLeft + 40, kTop + 1190));
    QVERIFY(findText(calls, QStringLiteral("備考一行目"))->pos == QPoint(kLeft + 40, kTop + 1340));
    QCOMPARE(findText(calls, QStringLiteral("備考二行目"))->pos.y(), kTop + 1440);
    const Call *company = findText(calls, QStringLiteral("株式会社サンプル商事"));
    QVERIFY(company);
    QCOMPARE(company->pos, QPoint(kRight - 1600, kTop + 458));
    QCOMPARE(company->font.face, QStringLiteral("ＭＳ Ｐゴシック"));
    QCOMPARE(company->font.weight, 700);
    // Line 1 follows at the pitch plus the push of the bold line above it.
    QCOMPARE(findText(calls, QStringLiteral("〒150-0001 東京都渋谷区神宮前1-2-3"))->pos.y(), kTop + 458 + 86 + 10);
    QVERIFY(!findText(calls, QStringLiteral("印刷しない行")));
    QVERIFY(findText(calls, QStringLiteral("担当")));

    // Total box, the big amount in Mincho bold with the yen sign, captions.
    bool box = false;
    for (const Call &c : calls)
        if (c.op == QLatin1String("RoundRect") && c.rectF == QRectF(QPointF(kLeft, kTop + 1740), QPointF(kRight, kTop + 1970)))
            box = c.pen.width == 8 && c.brush.colour == QColor(245, 250, 245);
    QVERIFY(box);
    const Call *big = findText(calls, QStringLiteral("¥11,000-"));
    QVERIFY(big);
    QCOMPARE(big->pos, QPoint(kLeft + 840, kTop + 1786));
    QCOMPARE(big->font.face, QStringLiteral("ＭＳ 明朝"));
    QCOMPARE(findText(calls, QStringLiteral("税別合計"))->pos, QPoint(kRight - 1570, kTop + 1770));
    QCOMPARE(findText(calls, QStringLiteral("消費税額(10%)"))->pos, QPoint(kRight - 1570, kTop + 1860));
    const Call *sum = findText(calls, QStringLiteral("10,000-"));
    QVERIFY(sum);
    // The figures end 330 units inside the right edge, at 5980, whatever their width.
    QCOMPARE(sum->pos.x() + sum->rect.width(), kRight - 300 - 30);

    // Item head and the first item's amount in the digit columns.
    const Call *quantityHead = findText(calls, QStringLiteral("数量"));
    QVERIFY(quantityHead && quantityHead->pos.y() == kTop + 2040);
    QVERIFY(qAbs(quantityHead->pos.x() + quantityHead->rect.width() / 2 - (kRight - 1860)) <= 1);
    QVERIFY(findText(calls, QStringLiteral("金 額(税別)")));
    // An item takes two rows of 120 units, so the band from 2360 to 2600 covers the first item and
    // leaves out the amounts of the other two.
    QCOMPARE(digitsEndingAt(calls, kRight, kTop + 2160, kTop + 2400), QStringLiteral("1000"));
    QCOMPARE(textsOf(calls).count(QStringLiteral("End")), 1);
}

void TestPrintSNM::addresseeRuleAndSubjectLines_data()
{
    QTest::addColumn<QString>("honorific");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<int>("ruleExtra");
    QTest::addColumn<int>("captionY");
    // The subject is measured in Shift-JIS bytes, two for each kanji: 22 kanji are 44 bytes and
    // stay on one line, and the added "A" makes 45 and forces a second. The two rows also differ
    // in the honorific, where the second character lengthens the rule by 100 units.
    QTest::newRow("御中, 44 bytes") << QStringLiteral("御中") << QString(22, QChar(0x5DE5)) << 260 << 924 + 2;
    QTest::newRow("様, 45 bytes") << QStringLiteral("様") << QString(22, QChar(0x5DE5)) + u'A' << 160 << 924 - 60;
}

void TestPrintSNM::addresseeRuleAndSubjectLines()
{
    QFETCH(QString, honorific);
    QFETCH(QString, subject);
    QFETCH(int, ruleExtra);
    QFETCH(int, captionY);
    // The item list is empty because only the head is examined; a page is drawn all the same.
    PrintDocData data = sample::document(u'S', PrintDirection::Yoko, {});
    data.doc.honorific = honorific;
    data.doc.subject = subject;
    const QList<Call> calls = record(data);
    const Call *h = findText(calls, honorific);
    QVERIFY(h);
    // Exactly one line may lie at this height. It runs from the left edge past the start of the
    // honorific by the expected extra, so it grows with the addressee's name.
    QCOMPARE(linesAt(calls, kTop + 454), (QList<QPoint>{QPoint(kLeft, h->pos.x() + ruleExtra)}));
    QCOMPARE(findText(calls, QStringLiteral("件名."))->pos.y(), kTop + captionY);
    if (subject.endsWith(u'A')) {
        // When the subject is split, its first 22 kanji move up 100 units and the remainder takes
        // the place of the single line. The caption moves up 60 units to stand between the two.
        QCOMPARE(findText(calls, QString(22, QChar(0x5DE5)))->pos.y(), kTop + 924 - 100);
        QCOMPARE(findText(calls, QStringLiteral("A"))->pos, QPoint(kLeft + 324, kTop + 924));
    } else {
        QCOMPARE(findText(calls, subject)->pos, QPoint(kLeft + 324, kTop + 924));
    }
}

void TestPrintSNM::ninthItemOnPage2NumberedFromOne()
{
    // Page 1 of Yoko holds eight items, so nine is the smallest list with a second page.
    PrintDocData data = sample::document(u'S', PrintDirection::Yoko, sample::items(9, QStringLiteral("2,000")));
    data.baseSettings[15] = QStringLiteral("1");
    QCOMPARE(data.pageCount, 2);
    const QList<Call> calls = record(data);
    const QList<Call> page1 = pageCalls(calls, 1), page2 = pageCalls(calls, 2);
    QVERIFY(findText(page1, QStringLiteral("品目8")));
    QVERIFY(!findText(page1, QStringLiteral("品目9")));
    QVERIFY(findText(page1, QStringLiteral("Next")) && findText(page2, QStringLiteral("End")));

    // Page 2: the table starts 1680 units higher, the ninth item is its
    // number 1 and its name moves right for the numbers.
    const int tableTop = kTop - 1680, h = 120;
    // On page 2 the table's origin is 200 - 1680 = -1480, which puts the first row at 680 units.
    // The ninth item must lie within the two rows below that.
    const Call *ninth = findText(page2, QStringLiteral("品目9"));
    QVERIFY(ninth);
    QCOMPARE(ninth->pos.x(), kLeft + 80);
    QVERIFY(ninth->pos.y() > tableTop + 2160 && ninth->pos.y() < tableTop + 2160 + 2 * h);
    const Call *one = findText(page2, QStringLiteral("1"));
    QVERIFY(one && one->pos == QPoint(kLeft + 18, tableTop + 2160 + 18));
    // Every slot is numbered, the empty ones too: 1-15 on page 2.
    QVERIFY(findText(page2, QStringLiteral("15")));
    QVERIFY(!findText(page2, QStringLiteral("16")));
    QVERIFY(findText(page1, QStringLiteral("8")));
    // Page sums per page: 8 x 2,000 and 2,000.
    const int yE1 = kTop + 2160 + 16 * h, yE2 = tableTop + 2160 + 30 * h;
    // The sum line falls at 4280 units on both pages: 200 + 2160 + 16 x 120 on the first and -1480
    // + 2160 + 30 x 120 on the second. The band of 190 units starts just below the last item row,
    // so item amounts stay out of it.
    QCOMPARE(digitsEndingAt(page1, kRight, yE1, yE1 + 190), QStringLiteral("16000"));
    QCOMPARE(digitsEndingAt(page2, kRight, yE2, yE2 + 190), QStringLiteral("2000"));
    QCOMPARE(findText(page1, QStringLiteral("2ページ税別合計"))->pos.y(), kTop + 1770);
    // The addressee stands on page 1 only; the room its block took is what moves the table up.
    QVERIFY(!findText(page2, QStringLiteral("株式会社テスト商会")));
}

void TestPrintSNM::subtotalsNegativesAndPageSum()
{
    const QList<DocItemRow> rows = sample::subtotalAndNegativeItems();
    PrintDocData data = sample::document(u'N', PrintDirection::Tate, rows);
    const QList<Call> calls = record(data);
    // The Tate frame on paper: the right edge is 236 + 4360 = 4596.
    const int top = 270, left = 236, right = left + 4360, h = 120;

    // The subtotal: a thick rule above it (pen 4 = 8 pixels), its name in ink.
    const Call *subtotal = findText(calls, QStringLiteral(" 　 【 小 計 】 "));
    QVERIFY(subtotal);
    QCOMPARE(subtotal->colour, QColor(110, 0, 110));
    // The subtotal is the second item, so its rule lies one item, two rows of 120, below the
    // table's first row: 270 + 2160 + 240 = 2670.
    bool thickRule = false;
    for (const Call &c : calls)
        if (c.op == QLatin1String("LineTo") && c.points.value(0).y() == top + 2160 + 2 * h && c.pen.width == 8)
            thickRule = true;
    QVERIFY(thickRule);

    // The negative amount: "▲" and its digits red; the page sum leaves the
    // subtotal out and does not overflow 32 bits.
    const Call *mark = findText(calls, QStringLiteral("▲"));
    QVERIFY(mark);
    QCOMPARE(mark->colour, QColor(250, 0, 0));
    // The mark stands to the left of the four digit columns of "1200", each 90 wide: 4596 - 70 -
    // 360 - 26 = 4140. An amount with more digits pushes it further left.
    QCOMPARE(mark->pos.x(), right - 70 - 4 * 90 - 26);
    const Call *quantity = findText(calls, QStringLiteral("-1"));
    QVERIFY(quantity && quantity->colour == QColor(250, 0, 0));
    // Tate has 16 item slots of two rows on page 1, so the sum line starts at 270 + 2160 + 3840 =
    // 6270 units.
    const int yE = top + 2160 + 32 * h;
    QCOMPARE(digitsEndingAt(calls, right, yE, yE + 190), QStringLiteral("2999998800"));

    // Negatives stay black when line 17 says so.
    data.baseSettings[17] = QStringLiteral("1");
    const QList<Call> black = record(data);
    QCOMPARE(findText(black, QStringLiteral("▲"))->colour, QColor(Qt::black));
    QCOMPARE(findText(black, QStringLiteral("-1"))->colour, QColor(Qt::black));
}

void TestPrintSNM::discountVariantOfTheTotals()
{
    PrintDocData data = sample::document(u'M', PrintDirection::Yoko, sample::items(1));
    data.doc.amount = QStringLiteral("10,000");
    // The discount is a negative number, and the total before it is the amount less the discount:
    // 10,000 + 50 = 10,050. A discount also changes the places of the captions in the total box.
    data.doc.discount = QStringLiteral("-50");
    data.doc.subject = QStringLiteral("単価\\100の件");   // stored as the byte the Windows fonts show as yen
    const QList<Call> calls = record(data);
    QVERIFY(findText(calls, QStringLiteral("単価¥100の件")));
    const Call *before = findText(calls, QStringLiteral("10,050-"));
    QVERIFY(before);
    // The total before the discount ends at 6310 - 1420 - 30 = 4860, well to the left of the
    // column that holds the sums, so both fit side by side.
    QCOMPARE(before->pos.x() + before->rect.width(), kRight - 1420 - 30);
    QCOMPARE(before->pos.y(), kTop + 1760);
    const Call *discount = findText(calls, QStringLiteral("▲50-"));
    QVERIFY(discount);
    QCOMPARE(discount->colour, QColor(250, 0, 0));
    QCOMPARE(findText(calls, QStringLiteral("税込合計金額"))->pos, QPoint(kRight - 2480, kTop + 1770));
    QCOMPARE(findText(calls, QStringLiteral("端数値引"))->pos, QPoint(kRight - 2310, kTop + 1860));
    // The captions move 250 units right; no tax note beside the big amount.
    QCOMPARE(findText(calls, QStringLiteral("税別合計"))->pos.x(), kRight - 1320);
    QCOMPARE(findText(calls, QStringLiteral("消費税額(10%)"))->pos.x(), kRight - 1320);
    QVERIFY(!findText(calls, QStringLiteral("（消費税込）")));
    QVERIFY(findText(calls, QStringLiteral("¥10,000-")));
}

void TestPrintSNM::orderWithPartyLines()
{
    // The order as its stored row has it: 税別, 注文書, the party block in
    // place of the company's lines.
    QStringList row = sample::indexRow(u'O');
    // The first field holds three flags. The first is 1 for tax excluded and 0 for tax included;
    // the second is 0 for the order and 1 for its acceptance; the third being filled in selects
    // the party block of field 13.
    row[0] = QStringLiteral("1,0,0");
    row[13] = QStringLiteral("40.0`発注先株式会社<>〒100-0001 東京都千代田区<><>TEL 03-0000-0000<>");
    const QStringList base = sample::baseSettings(PrintDirection::Yoko);
    PrintDocData data = sample::printData(u'O', row, sample::items(1), base);
    const QList<Call> calls = record(data);
    QVERIFY(findText(calls, QStringLiteral("注　　文　　書")));
    const Call *heading = findText(calls, QStringLiteral("=== 注文者 ==========="));
    // The heading stands 100 units above the first party line and names the side the block
    // describes: 注文者 on an order, 受注者 on an acceptance.
    QVERIFY(heading && heading->pos == QPoint(kRight - 1600, kTop + 358));
    const Call *party = findText(calls, QStringLiteral("発注先株式会社"));
    QVERIFY(party && party->pos == QPoint(kRight - 1600, kTop + 458) && party->colour == QColor(Qt::black));
    QCOMPARE(findText(calls, QStringLiteral("TEL 03-0000-0000"))->pos.y(), kTop + 458 + 330);
    // The company's lines and the staff line occupy the same area, so they must be gone when the
    // party block is printed.
    QVERIFY(!findText(calls, QStringLiteral("株式会社サンプル商事")));
    QVERIFY(!findText(calls, QStringLiteral("担当")));
    QVERIFY(findText(calls, QStringLiteral("納 期 日.")));
    QVERIFY(findText(calls, QStringLiteral("※備考")));

    // An empty own-info part prints the company's lines.
    row[0] = QStringLiteral("1,1,");
    const QList<Call> own = record(sample::printData(u'O', row, sample::items(1), base));
    QVERIFY(findText(own, QStringLiteral("注　文　請　書")));
    QVERIFY(findText(own, QStringLiteral("=== 受注者 ===========")));
    QVERIFY(findText(own, QStringLiteral("株式会社サンプル商事")));
}

void TestPrintSNM::sealAndStampImages()
{
    TestStore store;
    const QString jpeg = QStringLiteral(SOLBECK_TEST_DATA "/seal.jpg");   // 120 x 120
    QVERIFY(QFile::copy(jpeg, sealImagePath(1)));
    QVERIFY(QFile::copy(jpeg, stampImagePath(3)));
    // A PNG under a seal's name is no seal.
    QImage png(80, 80, QImage::Format_RGB32);
    png.fill(Qt::red);
    // Naming the format writes PNG data whatever the path's extension is, so the painter has to
    // judge the content and not the name.
    QVERIFY(png.save(sealImagePath(2), "PNG"));

    PrintDocData data = sample::document(u'S', PrintDirection::Yoko, {});
    // The first number chooses the seal image, the second controls the stamp frames; with 0 no
    // frame is drawn, yet the stamp image still is.
    data.seal = {1, 0};
    data.stampFlags = QStringLiteral("0\t0\t1");
    data.baseSettings[21] = QStringLiteral("10");
    // The images are kept in drawing order: the seal first, then the stamp. The stamp's rectangle
    // is centred on a point, hence half of its 120 pixels is taken off in both directions, giving
    // (6040, 1642).
    QList<Call> images;
    for (const Call &c : record(data))
        if (c.op == QLatin1String("StretchImage"))
            images << c;
    QCOMPARE(images.size(), 2);
    // The seal 100 units in from the right, 45/60 inch below the top.
    QCOMPARE(images[0].rect, QRect(kRight - 100 - 120, kTop + 450, 120, 120));
    QVERIFY(images[0].imageJpeg);
    // Stamp image 3 in the rightmost frame cell, drawn without frames.
    QCOMPARE(images[1].rect, QRect(kRight - 210 - 60, kTop + 1502 - 60, 120, 120));

    // Seal 2 is the PNG and has to be passed over, and without flags no stamp is due, so no image
    // may be drawn. The value 3 brings the frames, two of them headed 検印.
    data.seal = {2, 3};
    data.stampFlags.clear();
    const QList<Call> calls = record(data);
    QVERIFY(std::none_of(calls.begin(), calls.end(), [](const Call &c) { return c.op == "StretchImage"; }));
    QCOMPARE(textsOf(calls).count(QStringLiteral("検印")), 2);
    QCOMPARE(findText(calls, QStringLiteral("検印"))->colour, QColor(0, 60, 0));
}

void TestPrintSNM::screenDrawsOnlyTheAskedPage()
{
    PrintDocData data = sample::document(u'S', PrintDirection::Yoko, sample::items(9));
    PrintView view;
    // Six page units make one pixel. The scroll offsets below are already pixels and are
    // subtracted after the division.
    view.deviceScale = 6.0;
    view.fontScale = 10.4;
    view.pageToDraw = 2;
    view.scrollY = 10;
    view.scrollX = 20;
    const QList<Call> calls = record(data, false, 96, view);
    QCOMPARE(calls.first().op, QStringLiteral("FillSolidRect"));
    // The page is cleared first, and its size is built from parts that are cut to whole pixels one
    // by one: 73 - 20 + 943 + 66 = 1062 wide and 808 - 10 = 798 high. Dividing the sum of 6500
    // units at once would give one pixel more.
    QCOMPARE(calls.first().rect, QRect(0, 0, (int(440 / 6.0) - 20 + int(5660 / 6.0)) + int(400 / 6.0),
                                        int(4850 / 6.0) - 10));
    // The screen gets no page starts, because only one page is painted into the window.
    QVERIFY(std::none_of(calls.begin(), calls.end(), [](const Call &c) { return c.op == "StartPage"; }));
    QVERIFY(findText(calls, QStringLiteral("2/2")));
    QVERIFY(findText(calls, QStringLiteral("品目9")));
    QVERIFY(!findText(calls, QStringLiteral("品目1")));
    // The screen has its own top margin, 190 units against 200 on paper: 31 - 10 = 21 pixels.
    QCOMPARE(findText(calls, QStringLiteral("請　　求　　書"))->pos.y(), int(190 / 6.0) - 10);
    // Screen pens are thin: the grid's thousands marks are pen 3 (2 pixels).
    int thick = 0;
    for (const Call &c : calls)
        thick += c.op == QLatin1String("LineTo") && c.pen.width == 2;
    QVERIFY(thick > 0);
}

void TestPrintSNM::lowResolutionPrinterIsPaper()
{
    // 150 dpi: the scale says screen, the device says printer; it is paper.
    PrintDocData data = sample::document(u'S', PrintDirection::Tate, sample::items(17));
    PrintView view;
    // 600 / 150 = 4 page units to a pixel. A painter that judged by the scale alone would take
    // this printer for a screen.
    view.deviceScale = 4.0;
    const QList<Call> calls = record(data, true, 150, view);
    int pages = 0, fills = 0;
    for (const Call &c : calls) {
        pages += c.op == QLatin1String("StartPage");
        fills += c.op == QLatin1String("FillSolidRect");
    }
    // Tate holds 16 items on page 1, so 17 items make two pages. Paper prints both and has no
    // background filled, while a screen would show one page on a white rectangle.
    QCOMPARE(pages, 2);
    QCOMPARE(fills, 0);
    // The top margin is that of paper, 270 units, cut to 67 pixels.
    QCOMPARE(findText(calls, QStringLiteral("請　　求　　書"))->pos.y(), int(270 / 4.0));
}

void TestPrintSNM::unknownKindOrNoPagesDrawNothing()
{
    PrintDocData data = sample::document(u'D', PrintDirection::Yoko, {});
    // One device serves both refusals. It must stay empty throughout, without even a page start,
    // since a printer would feed a blank sheet for that.
    CRecordingDC dc;
    QVERIFY(!CPrintSNM::drawSNM(dc, data, {}));
    QVERIFY(dc.calls().isEmpty());
    data = sample::document(u'S', PrintDirection::Yoko, {});
    data.pageCount = 0;
    QVERIFY(!CPrintSNM::drawSNM(dc, data, {}));
    QVERIFY(dc.calls().isEmpty());
}

void TestPrintSNM::eachLayoutPaintsAnImage_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QSize>("size");
    // The image has to be larger than the scaled page, because the test reads a pixel to the right
    // of the frame. At six units to the pixel the Yoko page is 1082 by 808.
    QTest::newRow("Yoko") << int(PrintDirection::Yoko) << QSize(1140, 860);
    QTest::newRow("Yoko1") << int(PrintDirection::Yoko1) << QSize(1140, 860);
    QTest::newRow("Tate") << int(PrintDirection::Tate) << QSize(840, 1200);
}

void TestPrintSNM::eachLayoutPaintsAnImage()
{
    QFETCH(int, direction);
    QFETCH(QSize, size);
    const auto d = PrintDirection(direction);
    PrintDocData data = sample::document(u'S', d, sample::items(30, QStringLiteral("12,500"), true));
    PrintView view;
    view.deviceScale = 6.0;
    view.fontScale = 10.4;
    view.pageToDraw = 1;
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    // The resolution is set before the device is created on the image, so that text is sized for
    // 96 dpi from the first call.
    image.setDotsPerMeterX(3780);   // 96 dpi, as the screen
    image.setDotsPerMeterY(3780);
    {
        // The inner block destroys the device before the image is saved and read below.
        CImageDC dc(&image);
        QVERIFY(CPrintSNM::drawSNM(dc, data, view));
    }
    // Saved ahead of the pixel checks, so the picture is there to look at when one of them fails.
    image.save(QStringLiteral(SOLBECK_BINARY_DIR "/render_%1.png").arg(QTest::currentDataTag()));

    // The white page, the title's ink in the middle of the top, the black
    // item texts inside the table.
    const CPrintSNM::Layout &l = CPrintSNM::layout(d);
    const int top = int(l.topScreen / 6.0), left = int(l.leftScreen / 6.0), right = left + int(l.width / 6.0);
    // The image was filled with grey, so a white pixel just outside the frame shows that the
    // painter laid down the page itself.
    QCOMPARE(image.pixelColor(right + 2, top + 5), QColor(Qt::white));
    // The title is looked for in a box of 160 by 40 pixels around the middle and counts only
    // pixels of exactly its colour; smoothed glyph edges do not count. The item band begins 380
    // pixels below the top, which is 2280 page units.
    int ink = 0, dark = 0;
    for (int y = top; y < top + 40; ++y)
        for (int x = (left + right) / 2 - 80; x < (left + right) / 2 + 80; ++x)
            ink += image.pixelColor(x, y) == QColor(0, 60, 0) ? 1 : 0;
    for (int y = top + 380; y < top + 480; ++y)
        for (int x = left; x < left + 150; ++x)
            dark += qGray(image.pixel(x, y)) < 80 ? 1 : 0;
    QVERIFY2(ink > 100, qPrintable(QString::number(ink)));
    QVERIFY2(dark > 100, qPrintable(QString::number(dark)));
}

void TestPrintSNM::samplePage()
{
    TestStore store;
    QVERIFY(QFile::copy(QStringLiteral(SOLBECK_TEST_DATA "/seal.jpg"), sealImagePath(2)));
    SampleViewRequest request;
    request.lines = {"会社名", "住所", "電話", "代表", "メール", "銀行", "口座", "第八行"};
    // The settings are found by position. The fourth holds one bold flag for each line, here set
    // for the third line; the sixth is the number of the seal copied above; the tenth switches the
    // stamp frames on.
    request.setting = {"1", "0", "0", "0,0,1,0,0,0,0,0", "", "2", "10", "0", "0", "1"};
    CRecordingDC dc(600, false);
    // At a scale of 1.0 the screen device also gives places in page units, so they can be compared
    // directly with the layout's numbers.
    drawTs(dc, request, 0, 0, 1.0, 10.0);
    const QList<Call> calls = dc.calls();
    const int top = 210, left = 310, right = left + 4360;
    QCOMPARE(findText(calls, QStringLiteral("会社名"))->pos, QPoint(right - 1600, top + 458));
    // The bold line 2 pushes the lines below it and the staff line down.
    QCOMPARE(findText(calls, QStringLiteral("電話"))->pos.y(), top + 458 + 2 * 86);
    QCOMPARE(findText(calls, QStringLiteral("代表"))->pos.y(), top + 458 + 3 * 86 + 10);
    // The staff line comes after seven lines: 210 + 458 + 602 + 10 + 16 = 1296. The request has
    // eight lines, and the last one must not be drawn.
    QCOMPARE(findText(calls, QStringLiteral("担当"))->pos.y(), top + 458 + 7 * 86 + 10 + 16);
    QVERIFY(!findText(calls, QStringLiteral("第八行")));
    // The page number above the frame, clear of the number line below it.
    const Call *pageText = findText(calls, QStringLiteral("1/1")), *pageWord = findText(calls, QStringLiteral("Page"));
    const Call *number = findText(calls, QStringLiteral("御見積番号：****-0001"));
    QVERIFY(pageText && pageWord && number);
    QCOMPARE(pageText->pos, QPoint(right - pageText->rect.width(), top - 90));
    QCOMPARE(pageWord->pos, QPoint(right - 180 - pageText->rect.width(), top - 70));
    // The recorded sizes are used to compare whole text boxes, since two texts with different
    // starting points can still overlap.
    for (const Call *c : {pageText, pageWord})
        QVERIFY2(!QRect(c->pos, c->rect.size()).intersects(QRect(number->pos, number->rect.size())),
                 qPrintable(c->text));
    QCOMPARE(textsOf(calls).count(QStringLiteral("検印")), 2);
    bool seal = false;
    for (const Call &c : calls)
        if (c.op == QLatin1String("StretchImage"))
            seal = c.rect == QRect(right - 100 - 120, top + 450, 120, 120);
    QVERIFY(seal);

    request.setting[9] = QStringLiteral("0");
    request.setting[5] = QStringLiteral("0");
    request.setting[1] = QStringLiteral("3");   // 30 units right
    // A second device keeps these calls apart from the first drawing, whose frames and seal would
    // otherwise still be found.
    CRecordingDC plain(600, false);
    drawTs(plain, request, 0, 0, 1.0, 10.0);
    QVERIFY(!findText(plain.calls(), QStringLiteral("検印")));
    QVERIFY(std::none_of(plain.calls().begin(), plain.calls().end(),
                         [](const Call &c) { return c.op == "StretchImage"; }));
    // The sideways setting counts in steps of ten units: 3 moves the addressee's honorific to 310
    // + 30 + 1880 = 2220.
    QCOMPARE(findText(plain.calls(), QStringLiteral("様"))->pos, QPoint(left + 30 + 1880, top + 308));

    // On the screen, kept beside the build for a look.
    request.setting[9] = QStringLiteral("1");
    request.setting[5] = QStringLiteral("2");
    // The sideways shift of 30 units is still set here, so the frame ends at 310 + 30 + 4360 =
    // 4700 units. The pixel tested at the end lies at that edge, column 783, above the frame, and
    // must be page white instead of the grey fill.
    QImage image(840, 1200, QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    {
        CImageDC screen(&image);
        drawTs(screen, request, 0, 0, 6.0, 10.4);
    }
    image.save(QStringLiteral(SOLBECK_BINARY_DIR "/render_sample.png"));
    QCOMPARE(image.pixelColor(int(4700 / 6.0), 20), QColor(Qt::white));
}

// The generated .moc must follow the class definition above, because the class with Q_OBJECT has
// no header of its own.
QTEST_MAIN(TestPrintSNM)
#include "tst_printsnm.moc"
