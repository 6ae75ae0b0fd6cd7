// The statement's pages, each twin on its own: the painter through the
// recording device (a printer at 600 dpi: one pixel per page unit, so the
// places are the layout's own numbers, and the screen), the PDF writer read
// back by poppler (pdftotext, pdfinfo, pdffonts).
#include "render/pdfwriter.h"
#include "render/printd.h"

#include "helper_render.h"
#include "store/helper_store.h"

#include <QTemporaryDir>

namespace {

using Call = CRecordingDC::DrawCall;

// A statement of an estimate, tax excluded, staff 佐藤.
QStringList statementRow(const QString &reference = QStringLiteral("見積M26-031501"))
{
    // The fields are found by position, so their order and number matter. The third holds the kind
    // of the referenced document directly followed by its number, the thirteenth the staff name.
    // The money fields agree with each other: (17,000 - 9,000) / 17,000 is 47.1 percent.
    return {QStringLiteral("2026"), QStringLiteral("D26-031501"), reference, QStringLiteral("株式会社テスト商会"),
            QStringLiteral("事務所改装工事 明細"), QStringLiteral("17,000"), QStringLiteral("1"), QStringLiteral("まだ"),
            QStringLiteral("9,000"), QStringLiteral("47.1"), QString(), QString(), QStringLiteral("佐藤"),
            QStringLiteral("0"), QStringLiteral(" ")};
}

// Goes through printData with a stored row, so the page count and the last row index come from the
// same preparation for the painter and the PDF tests. Tests that need another setting change
// baseSettings in the result afterwards.
PrintDocData statement(PrintDirection direction, const QList<DocItemRow> &items,
                       const QStringList &row = statementRow())
{
    return sample::printData(u'D', row, items, sample::baseSettings(direction));
}

// The resolution stays at 600 dpi even when the device acts as the screen; only the printer flag
// and the view change. The calls are returned as a list, so the device itself need not outlive the
// function.
QList<Call> record(const PrintDocData &data, bool printer = true, const PrintView &view = {})
{
    CRecordingDC dc(600, printer);
    CPrintD::drawD(dc, data, view);
    return dc.calls();
}

using sample::findText;
using sample::pageCalls;

// Counts page starts, which the painter issues on paper. It is compared with the prepared
// pageCount to show that the two agree.
int pageCount(const QList<Call> &calls)
{
    int pages = 0;
    for (const Call &c : calls)
        pages += c.op == QLatin1String("StartPage") ? 1 : 0;
    return pages;
}

// The error text is taken from a fresh string and copied out on success too, so a caller's
// variable reflects the latest call only.
bool writePdf(const PrintDocData &data, const QString &path, QString *error = nullptr)
{
    QString e;
    const bool ok = CPdfWriter::writeD(data, path, &e);
    if (error)
        *error = e;
    return ok;
}

// Yoko on paper, no offsets.
constexpr int kTop = 220, kLeft = 650;

} // namespace

// The painter and the PDF writer lay out the statement separately, so rules such as the page break
// are checked on both. The slots ending in _data supply the rows for the test whose name they
// extend.
class TestPrintD : public QObject
{
    Q_OBJECT
private slots:
    void pageBreakAfterSixteenItems_data();
    void pageBreakAfterSixteenItems();
    void headTextsAndStaffOnPageOne();
    void subtotalInTheDetailColumn();
    void negativeAmountsRedUnlessLine17();
    void emptyStatementIsOnePageWithEnd();
    void screenShowsTheLastPageBeyondTheCount();
    void pdfReadsBack_data();
    void pdfReadsBack();
    void pdfFailuresLeaveNoFile();
};

// 16 items fill page 1 of Yoko ("End"); the 17th opens page 2 as its item
// number 1, also in the PDF.
void TestPrintD::pageBreakAfterSixteenItems_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("pages");
    // The two rows stand on either side of the limit: 16 items fill the page exactly and must not
    // open an empty second one, 17 must.
    QTest::newRow("16 items") << 16 << 1;
    QTest::newRow("17 items") << 17 << 2;
}

void TestPrintD::pageBreakAfterSixteenItems()
{
    QFETCH(int, items);
    QFETCH(int, pages);
    PrintDocData data = statement(PrintDirection::Yoko, sample::items(items));
    data.baseSettings[15] = QStringLiteral("1");
    QCOMPARE(data.pageCount, pages);
    const QList<Call> calls = record(data);
    QCOMPARE(pageCount(calls), pages);
    const QList<Call> page1 = pageCalls(calls, 1);
    QVERIFY(findText(page1, QStringLiteral("品目16")));
    // The foot of a page says "Next" when another page follows and "End" on the last one, so this
    // text must agree with the page count.
    QVERIFY(findText(page1, pages == 1 ? QStringLiteral("End") : QStringLiteral("Next")));
    // Every item slot is numbered, empty or not.
    QVERIFY(findText(page1, QStringLiteral("16")) && !findText(page1, QStringLiteral("17")));
    // The top of the first item row: 220 + 340 + 36 + 120 = 716 units.
    const int rowsTop = kTop + 340 + 36 + 120;
    const Call *first = findText(page1, QStringLiteral("品目1"));
    // With slot numbers the item name starts 80 units from the left edge, at 730, leaving room for
    // the number at 668.
    QVERIFY(first && first->pos.x() == kLeft + 80);
    if (pages == 2) {
        const QList<Call> page2 = pageCalls(calls, 2);
        const Call *seventeenth = findText(page2, QStringLiteral("品目17"));
        QVERIFY(seventeenth);
        // The 17th item must lie between 716 and 956 units, in the first slot of its page. Its
        // number is checked separately: the figure 1 stands 18 units in from the corner of that
        // slot, at (668, 734).
        QVERIFY(seventeenth->pos.y() >= rowsTop && seventeenth->pos.y() < rowsTop + 2 * 120);
        const Call *one = findText(page2, QStringLiteral("1"));
        QVERIFY(one && one->pos == QPoint(kLeft + 18, rowsTop + 18));
        QVERIFY(findText(page2, QStringLiteral("End")) && findText(page2, QStringLiteral("2/2")));
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("明細書.pdf"));
    QString error;
    QVERIFY2(writePdf(data, path, &error), qPrintable(error));
    const QString pdf1 = sample::pdfText(path, 1);
    QVERIFY(pdf1.contains(QStringLiteral("品目16")));
    // The PDF must break at the same item as the painted pages; text from page 2 on page 1 would
    // mean that the two have drifted apart.
    QVERIFY(!pdf1.contains(QStringLiteral("品目17")));
    QVERIFY(pdf1.contains(pages == 1 ? QStringLiteral("End") : QStringLiteral("Next")));
    if (pages == 2)
        QVERIFY(sample::pdfText(path, 2).contains(QStringLiteral("品目17")));
}

// The page head: the reference with "御" for an estimate, the number, the
// staff on page 1 only; 納品 without "御".
void TestPrintD::headTextsAndStaffOnPageOne()
{
    // Seventeen items give a second page, which is needed to show that the staff line is not
    // repeated while the statement's number is.
    const PrintDocData data = statement(PrintDirection::Yoko, sample::items(17));
    const QList<Call> calls = record(data);
    const QList<Call> page1 = pageCalls(calls, 1), page2 = pageCalls(calls, 2);
    // The reference "見積M26-031501" is taken apart into kind and number, and the caption is put
    // between them: "御", "見積", "番号：", "M26-031501".
    const Call *reference = findText(page1, QStringLiteral("御見積番号：M26-031501"));
    QVERIFY(reference);
    QCOMPARE(reference->pos.y(), kTop + 36);
    QCOMPARE(reference->colour, QColor(0, 0, 80));   // the statement's theme: line 29's fourth value, 3
    QVERIFY(findText(page1, QStringLiteral("明細書番号：D26-031501")));
    QVERIFY(findText(page1, QStringLiteral("担当 　 佐藤")));
    QVERIFY(!findText(page2, QStringLiteral("担当 　 佐藤")));
    QVERIFY(findText(page2, QStringLiteral("明細書番号：D26-031501")));
    QVERIFY(findText(page1, QStringLiteral("金 額(税別)")));
    QVERIFY(findText(page1, QStringLiteral("明   細   書")));

    // The other two cases of the reference: "納品N26-1" gives its caption without "御", and an empty
    // reference leaves the bare "番号：". The item list is empty because only the head matters, and a
    // page is still drawn.
    const QList<Call> delivery = record(statement(PrintDirection::Yoko, {}, statementRow(QStringLiteral("納品N26-1"))));
    QVERIFY(findText(delivery, QStringLiteral("納品番号：N26-1")));
    const QList<Call> none = record(statement(PrintDirection::Yoko, {}, statementRow(QString())));
    QVERIFY(findText(none, QStringLiteral("番号：")));
}

// Yoko1: a subtotal's label stands in the 詳細 / 規格 column under a heavy
// ink rule; its item column stays empty.
void TestPrintD::subtotalInTheDetailColumn()
{
    const PrintDocData data = statement(PrintDirection::Yoko1, sample::subtotalAndNegativeItems());
    const QList<Call> calls = record(data);
    // Yoko1 has its own left edge and width: the right edge is 410 + 6100 = 6510 and the first row
    // starts at 716.
    const int left = 410, right = left + 6100, slotsTop = kTop + 340 + 36 + 120;
    const Call *label = findText(calls, QStringLiteral(" 　 【 小 計 】 "));
    QVERIFY(label);
    // The detail column begins 4100 units in from the right edge and its text 40 further on: 6510
    // - 4100 + 40 = 2450.
    QCOMPARE(label->pos.x(), right - 4100 + 40);
    QCOMPARE(label->colour, QColor(0, 0, 80));
    // The rule belongs above the subtotal, two rows of 88 units below the first one: 716 + 176 =
    // 892. Position and pen width must hold for the same line, since thinner rules are not what is
    // asked for.
    bool heavy = false;
    for (const Call &c : calls)
        if (c.op == QLatin1String("LineTo") && c.points.value(0).y() == slotsTop + 2 * 88 && c.pen.width == 8)
            heavy = true;
    QVERIFY(heavy);
    QVERIFY(findText(calls, QStringLiteral("詳　細 / 規　格")));
    const Call *item = findText(calls, QStringLiteral("工事"));
    // An ordinary item keeps its place in the item column, 40 units from the left edge, so only
    // the subtotal's label moves to the detail column.
    QVERIFY(item && item->pos.x() == left + 40);
}

void TestPrintD::negativeAmountsRedUnlessLine17()
{
    PrintDocData data = statement(PrintDirection::Tate, sample::subtotalAndNegativeItems());
    const int right = 236 + 4360;
    const Call *mark = findText(record(data), QStringLiteral("▲"));
    QVERIFY(mark);
    QCOMPARE(mark->colour, QColor(250, 0, 0));
    QVERIFY(mark->pos.x() < right - 3 * 90);   // "-1200": the mark before four digit columns
    const QList<Call> calls = record(data);
    // The amount is drawn one digit per call. The same digits may also occur in black in other
    // amounts, so it is enough that one red call is found for each.
    for (const char *digit : {"1", "2", "0"}) {
        bool red = false;
        for (const Call &c : calls)
            red = red || (c.op == QLatin1String("TextOut") && c.text == QLatin1String(digit) && c.colour == QColor(250, 0, 0));
        QVERIFY2(red, digit);
    }
    data.baseSettings[17] = QStringLiteral("1");
    QCOMPARE(findText(record(data), QStringLiteral("▲"))->colour, QColor(Qt::black));
}

void TestPrintD::emptyStatementIsOnePageWithEnd()
{
    for (PrintDirection d : {PrintDirection::Yoko, PrintDirection::Yoko1, PrintDirection::Tate}) {
        PrintDocData data = statement(d, {});
        // No items still means one page: the preparation must not yield a count of zero, and the
        // page must be closed with "End".
        QCOMPARE(data.lastRowIndex, 0);
        QCOMPARE(data.pageCount, 1);
        data.baseSettings[15] = QStringLiteral("1");
        const QList<Call> calls = record(data);
        QCOMPARE(pageCount(calls), 1);
        QVERIFY(findText(calls, QStringLiteral("End")));
        // The highest slot number of the layout, 16, 21 or 24, must be drawn although no slot has
        // an item, so the numbering follows the slots and not the items.
        QVERIFY(findText(calls, QString::number(perLayout(d, 16, 21, 24))));
    }
}

void TestPrintD::screenShowsTheLastPageBeyondTheCount()
{
    // Tate holds 24 items on a page, so 30 items give two pages, with items 25 to 30 on the
    // second.
    const PrintDocData data = statement(PrintDirection::Tate, sample::items(30));
    QCOMPARE(data.pageCount, 2);
    PrintView view;
    view.deviceScale = 6.0;
    view.fontScale = 10.4;
    // Page 5 does not exist; the painter falls back to the last page instead of drawing nothing.
    // Item 30 and "2/2" prove page 2, and the absence of item 24, the last of page 1, proves that
    // page 1 was not drawn as well.
    view.pageToDraw = 5;
    const QList<Call> calls = record(data, false, view);
    QVERIFY(findText(calls, QStringLiteral("品目30")));
    QVERIFY(!findText(calls, QStringLiteral("品目24")));
    QVERIFY(findText(calls, QStringLiteral("2/2")));
}

void TestPrintD::pdfReadsBack_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("perPage");
    QTest::newRow("Yoko") << int(PrintDirection::Yoko) << QStringLiteral("841.89 x 595.276") << 16;
    QTest::newRow("Yoko1") << int(PrintDirection::Yoko1) << QStringLiteral("841.89 x 595.276") << 21;
    QTest::newRow("Tate") << int(PrintDirection::Tate) << QStringLiteral("595.276 x 841.89") << 24;
}

// Each layout: its page size and count, the texts of both pages, the "PDF"
// mark on every page, the Japanese CID fonts.
void TestPrintD::pdfReadsBack()
{
    QFETCH(int, direction);
    QFETCH(QString, size);
    QFETCH(int, perPage);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("明細書.pdf"));
    // One item more than a page holds is the smallest list that opens page 2. That item, number
    // 17, 22 or 25 by layout, is the one looked for on the second page below.
    const PrintDocData data =
        statement(PrintDirection(direction), sample::items(perPage + 1, QStringLiteral("12,500"), true));
    QCOMPARE(data.pageCount, 2);
    QString error;
    QVERIFY2(writePdf(data, path, &error), qPrintable(error));
    const QString meta = sample::run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(meta.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(meta));
    QVERIFY2(meta.contains(QRegularExpression(QStringLiteral("Page size:\\s+") + QRegularExpression::escape(size))),
             qPrintable(meta));
    const QString page1 = sample::pdfText(path, 1), page2 = sample::pdfText(path, 2);
    QVERIFY(sample::containsSpread(page1, QStringLiteral("明細書")));
    for (const QString &t : {QStringLiteral("PDF"), QStringLiteral("1/2"), QStringLiteral("御見積番号：M26-031501"),
                             QStringLiteral("明細書番号：D26-031501"), QStringLiteral("担当佐藤"),
                             QStringLiteral("金額(税別)"), QStringLiteral("品目1"), QStringLiteral("詳細1"),
                             QStringLiteral("12,500"), QStringLiteral("Next")})
        QVERIFY2(page1.contains(t), qPrintable(t + u'\n' + page1));
    const QString next = QStringLiteral("品目%1").arg(perPage + 1);
    QVERIFY(!page1.contains(next));
    for (const QString &t : {QStringLiteral("PDF"), QStringLiteral("2/2"), next, QStringLiteral("End")})
        QVERIFY2(page2.contains(t), qPrintable(t + u'\n' + page2));
    QVERIFY(!page2.contains(QStringLiteral("担当")));
    const QString fonts = sample::run(QStringLiteral("pdffonts"), {path});
    for (const char *name : {"MS-Gothic", "MS-Gothic,Bold"}) {
        // The white space demanded after the name keeps the plain face from being satisfied by the
        // row of the bold one.
        const QRegularExpression row(QStringLiteral("^%1\\s+CID Type 0\\s+90ms-RKSJ-H").arg(QLatin1String(name)),
                                     QRegularExpression::MultilineOption);
        QVERIFY2(fonts.contains(row), qPrintable(fonts));
    }
    // Kept beside the build for a look at the pages.
    const QString kept = QStringLiteral(SOLBECK_BINARY_DIR "/render_statement_%1.pdf").arg(QTest::currentDataTag());
    // An older copy has to go first, since QFile::copy refuses to replace a file.
    QFile::remove(kept);
    QFile::copy(path, kept);
}

// Every libharu and disk failure is reported and leaves no file: the
// target folder missing, a text that Shift-JIS cannot hold, a kind that
// is not a statement.
void TestPrintD::pdfFailuresLeaveNoFile()
{
    QTemporaryDir dir;
    QString error;
    PrintDocData data = statement(PrintDirection::Yoko, sample::items(1));
    QVERIFY(!writePdf(data, dir.filePath(QStringLiteral("missing/x.pdf")), &error));
    QVERIFY2(error.contains(QStringLiteral("missing/x.pdf")), qPrintable(error));
    data.doc.staff = QStringLiteral("担当😀");
    QVERIFY(!writePdf(data, dir.filePath(QStringLiteral("emoji.pdf")), &error));
    QVERIFY(!error.isEmpty());
    // An invoice is otherwise valid data, so this write can fail only over the kind.
    QVERIFY(!writePdf(sample::document(u'S', PrintDirection::Yoko, sample::items(1)), dir.filePath(QStringLiteral("s.pdf")),
                      &error));
    // The three failed writes share one folder, and hidden or system files are listed too, so an
    // unfinished temporary file would be noticed.
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
}

QTEST_MAIN(TestPrintD)
#include "tst_printd.moc"
