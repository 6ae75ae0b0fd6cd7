// The list print preview: what a list page handed over, paged thirteen rows
// at a time, zoomed 1 / 0.7, and printed on A4 landscape through a real
// QPrinter writing a PDF at 600 dpi; a busy list asks first.
#include "print/dlgprintviewmg.h"

#include "helper_preview.h"

#include "platform/core/env.h"
#include "platform/win/controls.h"
#include "resources/ids/printviewbarre.h"

#include <QPrinter>

namespace {

// Makes a list of count invoices whose row i can be recognised by its number, customer and staff
// name. The shown numbering runs downwards: with 27 rows, row 0 is numbered 27 and row 26 is
// numbered 1.
ListPrintRequest invoices(int count)
{
    ListPrintRequest r;
    r.layout = &listPrintLayouts().invoices;
    r.printName = QStringLiteral("請求書リスト印刷");
    r.columns = sample::listColumns(u'S');
    // Eight titles have to exist even where they are empty; only the first two are filled here.
    r.titles = QStringList(8);
    r.titles[0] = QStringLiteral("請求書  2026(令和8)年度  全データ %1件").arg(count);
    r.titles[1] = QStringLiteral("110,000円");
    // Seventeen heads, matched by seventeen cells in each row below. A column added to one needs
    // its place in the other, or the cells shift under the wrong heads.
    r.heads = {QString(),       u"発行日"_qs, u"No"_qs,     u"得意先名"_qs, u"件　名"_qs, u"提出"_qs,
               u"請求金額"_qs,  u"入金予定"_qs, u"回収"_qs, u"入金日"_qs,   u"入金額"_qs, u"値引額"_qs,
               u"計上"_qs,      u"課税売上"_qs, u"原価"_qs, u"売益率"_qs,   u"担当"_qs};
    // The index is padded to two digits in the document number, so row 5 is S26-031505.
    // printsEveryPageOnA4Landscape() relies on this to work out which row starts a page.
    for (int i = 0; i < count; ++i)
        r.rows << QStringList{QString::number(count - i), u"2026/03月15日"_qs, u"S26-0315%1"_qs.arg(i, 2, 10, QChar(u'0')),
                              u"得意先%1"_qs.arg(i), u"件名"_qs, u"まだ"_qs, u"11,000"_qs, {}, {}, {}, {}, {}, u"計上"_qs,
                              u"10,000"_qs, u"6,000"_qs, u"40.0"_qs, u"担当者%1"_qs.arg(i)};
    return r;
}

// Opens the list preview on r and runs script on it while it is open.
int runList(platform::ScriptedDialogs &dialogs, const ListPrintRequest &r, const std::function<void(CDlgPrintViewMgSNMD &)> &script)
{
    return runFrame<CDlgPrintViewMgSNMD>(dialogs, r, script);
}

} // namespace

class TestListPreview : public QObject
{
    Q_OBJECT
private slots:
    void pagingZoomAndToolbar();
    void whitePageFollowsTheZoom();
    void busyListAsksBeforePrinting_data();
    void busyListAsksBeforePrinting();
    void printsEveryPageOnA4Landscape();
    void screenshots();
};

// 27 rows: three pages; the spin control stops at 1 and 3. The zoom goes
// 1120 x 750 -> 784 x 525 -> back, and is not kept. The toolbar is the
// document preview's (no control 1198) with its copy mark, PDF and seal
// controls hidden.
void TestListPreview::pagingZoomAndToolbar()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    // Thirteen rows a page split 27 into 13, 13 and 1, so the last page holds a single row.
    runList(dialogs, invoices(27), [&](CDlgPrintViewMgSNMD &d) {
        CDialogBase *tb = d.bar();
        QVERIFY(!tb->item(IDC_PREVIEW_BAR_BLANK));
        for (int id : {IDC_PREVIEW_ORIGINAL, IDC_PREVIEW_COPY, IDC_PREVIEW_PDF, IDC_PREVIEW_SEALS})
            QVERIFY(!tb->isItemShown(id));
        QVERIFY(tb->isItemShown(IDC_PREVIEW_COVER));
        QCOMPARE(tb->itemText(IDC_PREVIEW_PRINT), QStringLiteral("印刷実行（A4サイズ）"));
        auto *spin = tb->itemAs<CSpinButtonCtrl>(IDC_PREVIEW_PAGE_SPIN);
        QCOMPARE(tb->itemText(IDC_PREVIEW_PAGE_LABEL), QStringLiteral("1/3"));
        // step(true) goes back a page and step(false) forward. On page 1 the step back must leave
        // the page alone.
        spin->step(true);
        QCOMPARE(d.page()->currentPage(), 1);
        // Two steps reach page 3 from page 1; the other two must be held there.
        for (int i = 0; i < 4; ++i)
            spin->step(false);
        QCOMPARE(d.page()->currentPage(), 3);
        QCOMPARE(tb->itemText(IDC_PREVIEW_PAGE_LABEL), QStringLiteral("3/3"));

        QCOMPARE(d.page()->pageSize(), QSize(1120, 750));
        // Page units per pixel at full size. The font scale shrinks with the page: 10 x 0.7 is 7,
        // just as 1120 x 0.7 is 784 and 750 x 0.7 is 525.
        QCOMPARE(d.page()->deviceScale(), 6.5);
        QCOMPARE(d.page()->fontScale(), 10.0);
        QVERIFY(tb->pressButton(IDC_PREVIEW_ZOOM));
        QCOMPARE(d.page()->pageSize(), QSize(784, 525));
        QCOMPARE(d.page()->fontScale(), 7.0);
        QVERIFY(tb->pressButton(IDC_PREVIEW_ZOOM));
        QCOMPARE(d.page()->pageSize(), QSize(1120, 750));
        // Closes the preview while it is zoomed out. The next one has to open at 1120 x 750 all
        // the same, which is what shows that the zoom is not kept.
        QVERIFY(tb->pressButton(IDC_PREVIEW_ZOOM));
    });
    // An empty list still has one page to show and print, labelled 1/1 and not 0/0.
    runList(dialogs, invoices(0), [&](CDlgPrintViewMgSNMD &d) {
        QCOMPARE(d.page()->pageSize(), QSize(1120, 750));
        QCOMPARE(d.bar()->itemText(IDC_PREVIEW_PAGE_LABEL), QStringLiteral("1/1"));
    });
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(dialogs.printRequests.isEmpty());
}

// The white page the window shows is the one of its zoom: at zoom 1 the
// invoices' reaches 22 pixels right of R (6.5 page units a pixel) and 726
// down; at 0.7 it is the smaller one.
void TestListPreview::whitePageFollowsTheZoom()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    runList(dialogs, invoices(3), [&](CDlgPrintViewMgSNMD &d) {
        d.show();
        QTest::qWait(50);
        CChildMgSNMD &page = *d.page();
        // Grabs the page anew on each call, so that a probe sees the state after the latest scroll
        // or zoom.
        const auto white = [&page](int x, int y) { return page.grabPage().pixelColor(x, y) == QColor(Qt::white); };
        // QImage gives an invalid colour outside its bounds, which also counts as not white. The
        // window must therefore reach below row 726, or the check for the lower edge would pass
        // without seeing it.
        QVERIFY(page.clientSize().height() > 726);
        // Scrolled to the right, the white page's right edge comes into view.
        page.hScroll(CPreviewPageWnd::Bottom);
        // Each term is cut to whole pixels by itself: 28 + 1015 + 22 is 1065, less the scroll
        // offset. Adding before cutting could miss the edge by a pixel.
        const int right = int(182 / 6.5) + int(6600 / 6.5) + 22 - page.scrollX();
        QVERIFY(right < page.clientSize().width());
        // Probing the last white pixel and the one after it pins the edge exactly; a page too wide
        // or too narrow by one pixel fails.
        QVERIFY(white(right - 1, 100) && !white(right, 100));
        QVERIFY(white(5, 725) && !white(5, 726));
        page.hScroll(CPreviewPageWnd::Top);
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_ZOOM));
        QCOMPARE(page.scrollX(), 0);
        // Zooming out puts more page units into a pixel, 6.5 / 0.7 or about 9.29. The right edge
        // is then 19 + 710 + 15 = 744, and the lower one 726 x 0.7, cut to 508.
        const double scale = 6.5 / 0.7;
        const int smaller = int(182 / scale) + int(6600 / scale) + 15;
        QVERIFY(white(smaller - 1, 100) && !white(smaller, 100));
        QVERIFY(white(5, 507) && !white(5, 508));
    });
    QVERIFY(boxes.boxes.isEmpty());
}

// The answer 0 in the first row is not used: a list that is not busy asks nothing, so no answer is
// queued for it.
void TestListPreview::busyListAsksBeforePrinting_data()
{
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("printDialogs");
    QTest::newRow("not busy: prints at once") << false << 0 << 1;
    QTest::newRow("busy, 実行") << true << int(IDOK) << 1;
    QTest::newRow("busy, 中止") << true << int(IDCANCEL) << 0;
}

void TestListPreview::busyListAsksBeforePrinting()
{
    QFETCH(bool, busy);
    QFETCH(int, answer);
    QFETCH(int, printDialogs);
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    if (busy)
        boxes.answer(answer);
    ListPrintRequest r = invoices(3);
    r.busy = busy;
    runList(dialogs, r, [&](CDlgPrintViewMgSNMD &d) { QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT)); });
    // 中止 in the question must end the command before the print dialog; the other two rows reach it
    // once.
    QCOMPARE(dialogs.printRequests.size(), printDialogs);
    QCOMPARE(boxes.texts(),
             busy ? QStringList{QStringLiteral("集計データは変更されるかもしれません！\n印刷する場合は、確認のうえ実行して下さい。　\n"
                                               "印刷しますか？")}
                  : QStringList());
}

// 27 rows: three A4 landscape pages in one job named for the list, each with
// its rows, the staff names, the page number and the time stamp.
void TestListPreview::printsEveryPageOnA4Landscape()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    // The time is given as local time and converted to UTC, so the stamp reads 14:30 in whichever
    // time zone the test runs. The installer is a named object so that it lasts through the
    // printing.
    platform::ClockSeam::Installer clock([] { return QDateTime(QDate(2026, 3, 16), QTime(14, 30)).toUTC(); });
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("list.pdf"));
    dialogs.printAnswers << [path](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path);
        // Portrait on purpose: the pages must come out landscape, 842 x 595, because the list's
        // print sets its own orientation.
        p.setPageOrientation(QPageLayout::Portrait);
        return true;
    };
    runList(dialogs, invoices(27), [&](CDlgPrintViewMgSNMD &d) { QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT)); });
    QVERIFY(boxes.boxes.isEmpty());
    const QString info = sample::run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("842 x 595")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("請求書リスト印刷")), qPrintable(info));
    for (int page = 1; page <= 3; ++page) {
        const QString text = sample::pdfText(path, page);
        QVERIFY2(text.contains(QStringLiteral("Page%1/3").arg(page)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("2026年03月16日(月)14時30分時点")), qPrintable(text));
        // The first row of the page, counted from 0: pages 1 to 3 begin with rows 0, 13 and 26.
        // Page 3 must therefore carry S26-031526 and 担当者26.
        const int first = 13 * (page - 1);
        QVERIFY2(text.contains(QStringLiteral("担当者%1").arg(first)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("S26-0315%1").arg(first, 2, 10, QChar(u'0'))), qPrintable(text));
    }
}

// SOLBECK_SCREENSHOTS=<folder>: the list print preview of 27 invoices, page
// 1, beside the printed PDF's first page as PNG.
void TestListPreview::screenshots()
{
    const QString folder = qEnvironmentVariable("SOLBECK_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("SOLBECK_SCREENSHOTS not set");
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString pdf = folder + QStringLiteral("/list-printed.pdf");
    // The path is copied into the lambda, which runs when the print button is pressed below.
    dialogs.printAnswers << [pdf](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    };
    runList(dialogs, invoices(27), [&](CDlgPrintViewMgSNMD &d) {
        d.show();
        d.resize(1280, 860);
        QTest::qWait(100);
        d.grab().save(folder + QStringLiteral("/list-preview.png"));
        d.bar()->pressButton(IDC_PREVIEW_PRINT);
    });
    // -f 1 and -l 1 limit the picture to the first page of the three.
    sample::run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                             QStringLiteral("1"), pdf, folder + QStringLiteral("/list-printed")});
}

QTEST_MAIN(TestListPreview)
#include "tst_listpreview.moc"
