// What the painters and the PDF writers share: page counts, the data of a
// document, the item file, the seal settings, the split of long subjects and
// the number texts of the totals.
#include "render/printdocdata.h"
#include "render/rendercommon.h"

#include "helper_render.h"
#include "store/helper_store.h"

#include "platform/core/cp932.h"

class TestRenderData : public QObject
{
    Q_OBJECT
private slots:
    void pageCounts_data();
    void pageCounts();
    void pagesConsumeRowsInOrder();
    void documentDataFromIndexRowAndItems();
    void itemFileLinesAreReadWhole();
    void sealFrameSettingAndStampFlags();
    void splitTwoLines_data();
    void splitTwoLines();
    void totalsTexts();
};

void TestRenderData::pageCounts_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("pages");
    const int yoko = int(PrintDirection::Yoko), yoko1 = int(PrintDirection::Yoko1), tate = int(PrintDirection::Tate);
    QTest::newRow("Yoko empty") << yoko << 0 << 1;
    QTest::newRow("Yoko 8") << yoko << 8 << 1;
    QTest::newRow("Yoko 9") << yoko << 9 << 2;
    QTest::newRow("Yoko 23") << yoko << 23 << 2;
    QTest::newRow("Yoko 24") << yoko << 24 << 3;
    QTest::newRow("Yoko1 11") << yoko1 << 11 << 1;
    QTest::newRow("Yoko1 12") << yoko1 << 12 << 2;
    QTest::newRow("Yoko1 32") << yoko1 << 32 << 2;
    QTest::newRow("Yoko1 33") << yoko1 << 33 << 3;
    QTest::newRow("Tate 16") << tate << 16 << 1;
    QTest::newRow("Tate 17") << tate << 17 << 2;
    QTest::newRow("Tate 39") << tate << 39 << 2;
    QTest::newRow("Tate 40") << tate << 40 << 3;
}

void TestRenderData::pageCounts()
{
    QFETCH(int, direction);
    QFETCH(int, items);
    QFETCH(int, pages);
    const auto d = PrintDirection(direction);
    // An item file ends with the item's detail row, or with its name row
    // (raised to the next odd index): both count the same.
    QCOMPARE(pageCountFor(items == 0 ? 0 : 2 * items - 1, d, u'S'), pages);
    QCOMPARE(sample::document(u'S', d, sample::items(items)).pageCount, pages);
    if (items == 0)
        QCOMPARE(pageCountFor(-1, d, u'S'), 1);   // no item file
}

void TestRenderData::pagesConsumeRowsInOrder()
{
    QCOMPARE(firstRowOfPage(1, PrintDirection::Yoko, u'S'), 0);
    QCOMPARE(firstRowOfPage(2, PrintDirection::Yoko, u'S'), 16);   // the 9th item opens page 2
    QCOMPARE(firstRowOfPage(3, PrintDirection::Yoko, u'S'), 46);
    QCOMPARE(firstRowOfPage(2, PrintDirection::Yoko1, u'S'), 22);
    QCOMPARE(firstRowOfPage(3, PrintDirection::Tate, u'S'), 32 + 46);
}

void TestRenderData::documentDataFromIndexRowAndItems()
{
    QStringList row = sample::indexRow(u'S');
    row.resize(20);   // a short row as an older file may hold
    row[16] = QStringLiteral("提出済 /紙 /表紙なし");
    const QList<DocItemRow> items{{0, {QStringLiteral("品目"), QStringLiteral("2")}}, {6, {QStringLiteral("最後")}}};
    const PrintDocData d = sample::printData(u'S', row, items, sample::baseSettings(PrintDirection::Yoko1));

    QCOMPARE(d.doc.customer, row.at(5));
    QCOMPARE(d.lastRowIndex, 7);            // row 6 raised to the next odd index
    QCOMPARE(d.itemRows.size(), 8);
    QCOMPARE(d.itemRows.at(0), (QStringList{"0", "品目", "2", "", "", ""}));
    QVERIFY(!d.hasItemRow(1));
    QCOMPARE(d.itemField(6, ItemName), QStringLiteral("最後"));
    QCOMPARE(d.itemField(99, ItemName), QString());
    QCOMPARE(d.direction, PrintDirection::Yoko1);
    QCOMPARE(d.copyFlag, 1);                // submitted: printed as the copy

    const PrintDocData empty = sample::printData(u'M', sample::indexRow(u'M'), {}, sample::baseSettings());
    QCOMPARE(empty.lastRowIndex, 0);
    QCOMPARE(empty.pageCount, 1);
    QCOMPARE(empty.copyFlag, 0);            // "まだ"
}

void TestRenderData::itemFileLinesAreReadWhole()
{
    QList<DocItemRow> rows;
    QCOMPARE(readItemFile(QStringLiteral(SOLBECK_TEST_DATA "/render_items.sk"), rows), ItemFileRead::Read);
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows.at(1).row, 1);
    // A detail of 300 bytes and more arrives whole.
    QVERIFY(sjis::byteLength(rows.at(1).cells.at(0)) > 300);
    QVERIFY(rows.at(1).cells.at(0).endsWith(QStringLiteral("を含む）")));
    // The empty line does not end the file; the line without a row index is
    // read but draws nothing.
    QCOMPARE(rows.at(3).row, -1);
    QCOMPARE(rows.at(4).row, 6);
    QCOMPARE(rows.at(4).cells.at(3), QStringLiteral("-3,000"));
    const PrintDocData d = sample::printData(u'S', sample::indexRow(u'S'), rows, sample::baseSettings());
    QCOMPARE(d.lastRowIndex, 7);
    QCOMPARE(d.itemField(0, ItemName), rows.at(0).cells.at(0));

    QCOMPARE(readItemFile(QStringLiteral(SOLBECK_TEST_DATA "/no-such.sk"), rows), ItemFileRead::Missing);
}

void TestRenderData::sealFrameSettingAndStampFlags()
{
    TestStore store;
    SealFrameSetting s{9, 9};
    QVERIFY(readSealFrameSetting(u'S', s));
    QCOMPARE(s.sealChoice, 0);              // no file: no seal, no frames
    QCOMPARE(s.frameCount, 0);

    TestStore::writeBytes(sealFrameSettingPath(u'S'), "2\r\n3\r\n");
    QVERIFY(readSealFrameSetting(u'S', s));
    QCOMPARE(s.sealChoice, 2);
    QCOMPARE(s.frameCount, 3);
    QVERIFY(sealFrameSettingPath(u'O').endsWith(QStringLiteral("/INF/printO.pos")));

    // A settings file that is there but cannot be read is reported.
    QDir().mkpath(sealFrameSettingPath(u'M'));
    QString error;
    QVERIFY(!readSealFrameSetting(u'M', s, &error));
    QVERIFY(error.contains(QStringLiteral("printM.pos")));

    QCOMPARE(readStampFlags(u'S'), QString());
    QVERIFY(WriteProfileString(kSecKenin, QStringLiteral("Sk"), QStringLiteral("0\t1\t1")));
    QVERIFY(WriteProfileString(kSecKenin, QStringLiteral("Mtt"), QStringLiteral("1\t1\t1")));
    QCOMPARE(readStampFlags(u'S'), QStringLiteral("0\t1\t1"));
    QCOMPARE(readStampFlags(u'M'), QString());   // the cover's flags are not the document's
    QCOMPARE(stampFlagValues(QStringLiteral("0\t1\t1")), (QList<int>{0, 1, 1}));
    QCOMPARE(stampFlagValues(QString()), (QList<int>{0, 0, 0}));
}

void TestRenderData::splitTwoLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    const QString kanji23 = QString(23, QChar(0x5DE5));   // 工 x 23: 46 bytes
    QTest::newRow("46 bytes of double-byte characters")
        << kanji23 << 44 << false << QString(22, QChar(0x5DE5)) << QStringLiteral("工");
    QTest::newRow("a pair at byte 43 goes to line 2")
        << QStringLiteral("A") + kanji23 << 44 << false << QStringLiteral("A") + QString(21, QChar(0x5DE5))
        << QString(2, QChar(0x5DE5));
    QTest::newRow("short text stays on line 1") << QStringLiteral("事務所改装") << 44 << false
                                               << QStringLiteral("事務所改装") << QString();
    // Width 4 = two units: "ABC" is one and a half units, unless wide
    // letters count: then every third closes a unit by itself.
    QTest::newRow("ABC narrow") << QStringLiteral("ABCD") << 4 << false << QStringLiteral("ABCD") << QString();
    QTest::newRow("ABC wide") << QStringLiteral("ABCD") << 4 << true << QStringLiteral("ABC") << QStringLiteral("D");
    QTest::newRow("half-width kana count half") << QStringLiteral("ｱｲｳｴｵ") << 4 << false << QStringLiteral("ｱｲｳｴ")
                                                << QStringLiteral("ｵ");
}

void TestRenderData::splitTwoLines()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, wide);
    QString line1, line2;
    ::splitTwoLines(text, width, line1, line2, wide);
    QTEST(line1, "line1");
    QTEST(line2, "line2");
}

void TestRenderData::totalsTexts()
{
    // A document of a kind whose row has these columns.
    const auto withColumns = [](QChar letter, const QStringList &columns) {
        return documentFromRow(docKind(letter), IndexRow(columns));
    };
    // The cost and rounding field of an invoice.
    const auto withCostRound = [&](const QString &field12) {
        QStringList row(13);
        row[12] = field12;
        return withColumns(u'S', row);
    };
    // The total before a rounding discount of -50 on 10,000: the commas of
    // the amount must not end the number.
    QCOMPARE(roundingDiscountOf(withCostRound(QStringLiteral("6,000#-50#1#0"))), -50.0);
    QCOMPARE(totalBeforeDiscountText(QStringLiteral("10,000"), -50), QStringLiteral("10,050-"));
    QCOMPARE(discountText(withCostRound(QStringLiteral("6,000#-1,250#1#0"))), QStringLiteral("▲1,250-"));
    QCOMPARE(roundingDiscountOf(withCostRound(QStringLiteral("6,000#-1,250#1#0"))), -1250.0);
    QCOMPARE(roundingDiscountOf(withCostRound(QStringLiteral(""))), 0.0);
    // Amounts are decimal texts, read in the C locale: nothing else reads as a number.
    QCOMPARE(roundingDiscountOf(withCostRound(QStringLiteral("6,000#-12.5#1#0"))), -12.5);
    QCOMPARE(roundingDiscountOf(withCostRound(QStringLiteral("6,000#nan#1#0"))), 0.0);
    QCOMPARE(roundingDiscountOf(withCostRound(QStringLiteral("6,000#0x10#1#0"))), 0.0);
    QCOMPARE(totalBeforeDiscountText(QStringLiteral("inf"), 0), QStringLiteral("0-"));

    QCOMPARE(totalCaption(1, 1), QStringLiteral("税別合計"));
    QCOMPARE(totalCaption(0, 3), QStringLiteral("3ページ税込合計"));
    QCOMPARE(taxCaption(0, QStringLiteral("10")), QStringLiteral("内消費税額(10%)"));
    QCOMPARE(taxCaption(2, QStringLiteral("10")), QStringLiteral("消費税額"));

    // An order's flags; an empty own-company flag counts as 1.
    const Document order = withColumns(u'O', {QStringLiteral("2,1,")});
    QCOMPARE(order.taxMode, 2);
    QCOMPARE(order.orderForm, 1);
    QCOMPARE(order.printsOwnInfo(), true);
    QCOMPARE(withColumns(u'O', {QStringLiteral("0,0,0")}).printsOwnInfo(), false);
    QCOMPARE(withColumns(u'S', {QStringLiteral("1,0,0")}).printsOwnInfo(), true);
    QCOMPARE(docTexts(u'O', 1)->title, QStringLiteral("注　文　請　書"));
    QVERIFY(!docTexts(u'D', 0));

    // Themes: an element past 3, empty or not a number.
    QCOMPARE(themeColours(4).ink, QColor(Qt::black));
    QCOMPARE(themeColours(7).pale, QColor(240, 240, 240));
    QStringList base = sample::baseSettings();
    base[29] = QStringLiteral(",x,2");
    QCOMPARE(printThemeOf(base, u'M'), 0);
    QCOMPARE(printThemeOf(base, u'N'), 0);
    QCOMPARE(printThemeOf(base, u'S'), 2);
    QCOMPARE(printThemeOf(base, u'O'), 0);

    // The issue date: month before "月", day after it, also unpadded.
    base[9] = QStringLiteral("1");
    QCOMPARE(issueDateText(withColumns(u'S', sample::indexRow(u'S')), base), QStringLiteral("2026年 3 月 15 日"));
    QStringList row = sample::indexRow(u'S');
    row[3] = QStringLiteral("3月5日");
    QCOMPARE(issueDateText(withColumns(u'S', row), base), QStringLiteral("2026年 3 月 5 日"));
}

QTEST_MAIN(TestRenderData)
#include "tst_renderdata.moc"
