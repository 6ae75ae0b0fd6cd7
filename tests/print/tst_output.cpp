// Printing and PDF export from the document preview: the questions before
// them, the print job on a real QPrinter at 600 dpi read back by poppler,
// the proposed PDF name and the PDF itself, and the failures reported.
#include "controls/blockbusy.h"
#include "print/previewoutput.h"
#include "resources/ids/dlgmsgw.h"

#include "helper_preview.h"

#include "platform/core/fileops.h"

#include <QPrinter>

namespace {

// The print dialog's answer: the "printer" is a PDF file; portrait is what
// the user picked.
std::function<bool(QPrinter &)> printToFile(const QString &path)
{
    return [path](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path);
        // Portrait and Letter are both wrong for the landscape layouts, and Letter for all of
        // them, so a page of 842 x 595 or 595 x 842 can only come from the preview's own page
        // setup.
        p.setPageOrientation(QPageLayout::Portrait);
        p.setPageSize(QPageSize(QPageSize::Letter));
        return true;
    };
}

// What pdfinfo prints about the file: the tests read the page count, the page size in points and
// the job's name, which a PDF printer stores as the title.
QString pdfInfo(const QString &path)
{
    return sample::run(QStringLiteral("pdfinfo"), {path});
}

} // namespace

// The tests share one pattern: store a document, queue the answers to the boxes and dialogs, press
// a button in the open preview, then compare what was asked and what was written. Answers have to
// be queued before the press, since the dialogs open and close inside it.
class TestOutput : public QObject
{
    Q_OBJECT
private slots:
    void printsEveryPageOnA4InTheLayoutsOrientation_data();
    void printsEveryPageOnA4InTheLayoutsOrientation();
    void printJobRefusedIsReported();
    void noPrinterIsSaidBeforeTheDialog();
    void questionsBeforeOutput_data();
    void questionsBeforeOutput();
    void proposedPdfNames_data();
    void proposedPdfNames();
    void pdfExportWritesTheDocument();
    void pdfThatCannotBeWrittenIsReportedAndLeavesNoFile();
    void pdfOntoAFileTheDiskFailsIsReportedAndKeepsIt();
    void cancelledDialogsOutputNothing();
    void coverGoesFirstOnPaperAndInThePdf_data();
    void coverGoesFirstOnPaperAndInThePdf();
    void statementPrintsAndExports();
};

// The layouts hold different numbers of items on a page, so each gets its own count to reach three
// pages: 24, 33 and 40. With three pages the numbering and the last item can be checked past the
// first page break.
void TestOutput::printsEveryPageOnA4InTheLayoutsOrientation_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("items");   // three pages each
    QTest::newRow("Yoko: landscape though portrait was picked") << int(PrintDirection::Yoko) << "842 x 595" << 24;
    QTest::newRow("Yoko1") << int(PrintDirection::Yoko1) << "842 x 595" << 33;
    QTest::newRow("Tate") << int(PrintDirection::Tate) << "595 x 842" << 40;
}

// Prints each layout into a PDF and reads it back, so that the result is judged by the paper and
// not by the calls made on the way.
void TestOutput::printsEveryPageOnA4InTheLayoutsOrientation()
{
    QFETCH(int, direction);
    QFETCH(QString, size);
    QFETCH(int, items);
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("printed.pdf"));
    const QString no = store.store(u'S', PrintDirection(direction), sample::items(items, QStringLiteral("12,500"), true));
    // The path is in a temporary folder that is removed with out at the end of the test, so
    // everything read from the file has to be read before then.
    dialogs.printAnswers << printToFile(path);
    runPreview(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewSNMD &d) {
        // 控 is pressed before printing. It has to show up twice: as (控) on the page and as 控え印刷 in
        // the job's name.
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_COPY));
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT));
        QCOMPARE(d.page()->pageCount(), 3);
    });
    QCOMPARE(dialogs.printRequests.size(), 1);
    // The document is neither submitted nor held elsewhere and has no cover, so nothing may be
    // asked before the print dialog.
    QVERIFY(boxes.boxes.isEmpty());

    const QString info = pdfInfo(path);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+") + QRegularExpression::escape(size))),
             qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("請求書 控え印刷")), qPrintable(info));   // the job's name
    // Page 1 shows the first item and page 3 the last, 品目24 for Yoko, so items lost at a page
    // break or at the end are noticed.
    const QString page1 = sample::pdfText(path, 1), page3 = sample::pdfText(path, 3);
    for (const QString &t : {QStringLiteral("御請求番号：S26-031501"), QStringLiteral("株式会社テスト商会"),
                             QStringLiteral("品目1"), QStringLiteral("(控)"), QStringLiteral("1/3")})
        QVERIFY2(page1.contains(t), qPrintable(t + u'\n' + page1));
    QVERIFY2(page3.contains(QStringLiteral("品目%1").arg(items)) && page3.contains(QStringLiteral("3/3")),
             qPrintable(page3));

    // Drawn at 600 dpi: an A4 page rendered at 600 dpi holds the whole form.
    const int inked = inkOfFirstPage(path);
    // 500 is only a floor that a blank or almost blank page would not reach; the exact ink depends
    // on fonts and rendering. The count is put in the failure message to help judge a near miss.
    QVERIFY2(inked > 500, qPrintable(QString::number(inked)));
}

// The failure arises after the print dialog was accepted, when the job is started, unlike in
// noPrinterIsSaidBeforeTheDialog(), where the dialog is not reached.
void TestOutput::printJobRefusedIsReported()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString no = store.store(u'M', PrintDirection::Yoko, sample::items(3));
    // A printer that cannot take the job: its output cannot be opened.
    dialogs.printAnswers << printToFile(QStringLiteral("/nonexistent-folder/x/printed.pdf"));
    // The error box is modal and needs its answer queued before the button is pressed.
    boxes.answer(IDOK);
    runPreview(dialogs, PreviewStore::request(u'M', no),
               [&](CDlgPrintViewSNMD &d) { QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT)); });
    QCOMPARE(boxes.boxes.size(), 1);
    // Only the start of the text is compared, with the whole text shown on failure.
    QVERIFY2(boxes.boxes[0].text.startsWith(QStringLiteral("印刷出来ませんでした。")), qPrintable(boxes.texts().join(u'\n')));
    QCOMPARE(boxes.boxes[0].caption, QStringLiteral("印刷エラー"));
    // The failure must be left in the error log too, once, and not only in the box that the user
    // closes.
    QCOMPARE(TestStore::errorLogs().size(), 1);
}

// With no printer set up, 印刷 says so before any print dialog.
void TestOutput::noPrinterIsSaidBeforeTheDialog()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    // Empties the list of printers the scripted platform offers, before the preview asks for one.
    dialogs.printers.clear();
    const QString no = store.store(u'S', PrintDirection::Yoko, sample::items(3));
    boxes.answer(IDOK);
    runPreview(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewSNMD &d) {
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT));
        // Checked inside the script, while the preview is open: a missing printer ends the command
        // but not the preview.
        QVERIFY(!d.isEnded());
    });
    // The check for a printer comes first, so not even a request for the print dialog may be
    // recorded.
    QVERIFY(dialogs.printRequests.isEmpty());
    QCOMPARE(boxes.texts(), QStringList({"印刷出来ませんでした。\nプリンタが設定されていません。\n"
                                         "プリンタを設定してから、印刷して下さい。"}));
    QCOMPARE(boxes.boxes[0].caption, QStringLiteral("印刷エラー"));
    QCOMPARE(TestStore::errorLogs().size(), 1);
}

// Each row turns on one reason to ask, so the expected list has one text at most. The second row
// is the counterpart: a submitted document with 控 chosen is output without a question.
void TestOutput::questionsBeforeOutput_data()
{
    QTest::addColumn<bool>("submitted");
    QTest::addColumn<bool>("copyMark");
    QTest::addColumn<bool>("working");
    QTest::addColumn<bool>("cover");
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QStringList>("asked");
    // The questions before printing and before making a PDF differ in wording (印刷 and 生成), so each
    // has its own text and its own row.
    const QString print = QStringLiteral("「 控 」を選択して、印刷する事をお勧めいたしますが、\nそのまま印刷しますか？");
    const QString pdf = QStringLiteral("「 控 」を選択して、生成する事をお勧めいたしますが、\nそのまま生成しますか？");
    QTest::newRow("submitted, 正: asked") << true << false << false << false << false << QStringList{print};
    QTest::newRow("submitted, 控: not asked") << true << true << false << false << false << QStringList{};
    QTest::newRow("submitted PDF, 正") << true << false << false << false << true << QStringList{pdf};
    QTest::newRow("held elsewhere: print")
        << false << false << true << false << false
        << QStringList{QStringLiteral("作業中です、印刷は、確認のうえ実行して下さい！\n印刷しますか？\n\n作業中コンピュータ\n[ PC2 ]")};
    // The PDF command words the question about a document in use differently from the print
    // command, including how the computer's name is laid out.
    QTest::newRow("held elsewhere: PDF")
        << false << false << true << false << true
        << QStringList{QStringLiteral("作業中です、確認のうえ実行して下さい！\nPDFファイルを生成しますか？\n\n■作業中コンピュータ[ PC2 ]")};
    QTest::newRow("with the cover")
        << false << false << false << true << false << QStringList{QStringLiteral("表紙を含んで印刷します。")};
    QTest::newRow("with the cover: PDF")
        << false << false << false << true << true << QStringList{QStringLiteral("表紙を含んでPDFファイルを作成します。")};
}

// Answers each question with no and checks two things: which questions appeared, and that the
// command stopped there.
void TestOutput::questionsBeforeOutput()
{
    QFETCH(bool, submitted);
    QFETCH(bool, copyMark);
    QFETCH(bool, working);
    QFETCH(bool, cover);
    QFETCH(bool, pdf);
    QFETCH(QStringList, asked);
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    // The lambda edits the row before it is stored. Cell 16 is where the preview finds that the
    // document was submitted; the cell also holds other remarks, separated by slashes.
    const QString no = store.store(u'S', PrintDirection::Yoko, sample::items(2), [&](QStringList &row) {
        if (submitted)
            row[16] = QStringLiteral("提出済 /PDF /表紙なし");
    });
    // The cover setting is written in both cases, so a row does not depend on the default.
    WriteProfileInt(kSecKenin, QStringLiteral("TchkS"), cover ? 1 : 0);
    // Every question is answered no (the 作業中 box 中止): nothing is output.
    QStringList shown;
    // The question about a document in use is a dialog of its own and is answered further down.
    // Queuing a message box answer for it would leave one unused. For a row that asks nothing the
    // count is 0.
    if (!working)
        boxes.answer(IDNO, int(asked.size()));
    PreviewRequest r = PreviewStore::request(u'S', no);
    r.m_bWorking = working ? 1 : 0;
    // The computer's name is set in each row, but only the rows with m_bWorking set may show it,
    // as [ PC2 ].
    r.m_strWorkingPC = QStringLiteral("PC2");
    runPreview(dialogs, r, [&](CDlgPrintViewSNMD &d) {
        // A submitted document opens with 控: the user may choose 正.
        QVERIFY(d.bar()->pressButton(copyMark ? IDC_PREVIEW_COPY : IDC_PREVIEW_ORIGINAL));
        // Has to be registered before the button is pressed, because the dialog runs inside
        // pressButton(). Its text is stored first and then 中止 is pressed, which closes it.
        if (working)
            dialogs.expect<CDlgMsgW>([&](CDlgMsgW &w) {
                shown << w.itemText(IDC_MSGW_TEXT);
                w.pressButton(IDCANCEL);
            });
        QVERIFY(d.bar()->pressButton(pdf ? IDC_PREVIEW_PDF : IDC_PREVIEW_PRINT));
    });
    // Joins the texts from both kinds of box, so that one comparison covers them and an additional
    // question of either kind fails the test.
    QCOMPARE(shown + boxes.texts(), asked);
    // A dialog other than the expected one would be listed here, so the row cannot pass by way of
    // the wrong window.
    QCOMPARE(dialogs.mismatches, QStringList());
    if (asked.isEmpty())   // asked nothing: it went on to the dialog (cancelled by the script)
        QCOMPARE(dialogs.printRequests.size() + dialogs.fileRequests.size(), 1);
    else
        QCOMPARE(dialogs.printRequests.size() + dialogs.fileRequests.size(), 0);
}

// The name is made of date, customer, amount, kind and number, joined by underscores. Blanks in
// the customer's name are dropped, half-width and full-width alike, while a slash or a line break
// becomes an underscore: A/B商事 gives A_B商事.
void TestOutput::proposedPdfNames_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("name");
    QTest::newRow("invoice, half-width blank") << QChar(u'S') << "株式会社 テスト" << "1"
                                               << "2026-03-15_株式会社テスト_11000_請求書_N1.pdf";
    QTest::newRow("delivery slip, full-width blank") << QChar(u'N') << "テスト　商会" << "0"
                                                     << "2026-03-15_テスト商会_11000_納品書_N1.pdf";
    QTest::newRow("estimate") << QChar(u'M') << "山田様" << "0" << "2026-03-15_山田様_11000_見積書_N1.pdf";
    // For the letter O the second number in the flags picks the name: 1 makes an order
    // acknowledgement, while 0 and 2 both make a purchase order.
    QTest::newRow("order acknowledgement") << QChar(u'O') << "A社" << "1,1,1" << "2026-03-15_A社_11000_注文請書_N1.pdf";
    QTest::newRow("purchase order") << QChar(u'O') << "A社" << "1,0,1" << "2026-03-15_A社_11000_注文書_N1.pdf";
    QTest::newRow("order form 2 is an order") << QChar(u'O') << "A社" << "1,2,1" << "2026-03-15_A社_11000_注文書_N1.pdf";
    QTest::newRow("a slash cannot be in a file name") << QChar(u'S') << "A/B商事" << "1"
                                                      << "2026-03-15_A_B商事_11000_請求書_N1.pdf";
    QTest::newRow("nor a line break") << QChar(u'S') << "A\nB" << "1" << "2026-03-15_A_B_11000_請求書_N1.pdf";
}

// Calls documentPdfName() directly on a sample row, without a store or a preview. Only cells 0 and
// 5, the flags and the customer, are replaced; the date and the amount 11000 come from the sample
// row.
void TestOutput::proposedPdfNames()
{
    QFETCH(QChar, letter);
    QFETCH(QString, customer);
    QFETCH(QString, flags);
    QFETCH(QString, name);
    QStringList row = sample::indexRow(letter);
    row[0] = flags;
    row[5] = customer;
    QCOMPARE(documentPdfName(documentFromRow(docKind(letter), IndexRow(row)), QStringLiteral("N1")), name);
}

// Follows an export from the proposed name through the file dialog to the finished file. The
// user's choice, chosen.pdf, differs from the proposal, so the test can tell which of the two was
// written.
void TestOutput::pdfExportWritesTheDocument()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir out;
    // The customer has a full-width and a half-width blank, and the amount has commas. The
    // proposed name must lose all of them, giving 株式会社テスト商会 and 1234567.
    const QString no = store.store(u'O', PrintDirection::Tate, sample::items(20), [](QStringList &row) {
        row[5] = QStringLiteral("株式会社　テスト 商会");
        row[8] = QStringLiteral("1,234,567");
    });
    const QString path = out.filePath(QStringLiteral("chosen.pdf"));
    dialogs.fileAnswers << path;
    // Answers the box that reports completion; the export itself asks nothing here.
    boxes.answer(IDOK);
    runPreview(dialogs, PreviewStore::request(u'O', no),
               [&](CDlgPrintViewSNMD &d) { QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PDF)); });
    QCOMPARE(dialogs.fileRequests.size(), 1);
    const platform::FileDialogRequest &r = dialogs.fileRequests.first();
    QVERIFY(r.save);
    QCOMPARE(r.fileName, QStringLiteral("2026-03-15_株式会社テスト商会_1234567_注文書_C26-031501.pdf"));
    QCOMPARE(r.defaultExtension, QStringLiteral("pdf"));
    QCOMPARE(r.filter, QStringLiteral("PDF File(*.PDF)|*.PDF||"));
    // The file dialog is the one that asks before replacing a file, so the request has to carry
    // this flag.
    QVERIFY(r.overwritePrompt);

    // The box names the file and its folder separately, and both must come from the path chosen in
    // the dialog.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("=====  完了 =====\nchosen.pdf\n%1 へ保存しました。").arg(out.path())});
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("PDF生成完了")});
    const QString info = pdfInfo(path);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    // The exported file has the A4 size in exact points, whereas the printed files in the other
    // tests show it rounded to 595 x 842.
    QVERIFY2(info.contains(QStringLiteral("595.276 x 841.89")), qPrintable(info));
    const QString text = sample::pdfText(path, 1);
    // The addressee is drawn on two lines, split at its full-width blank.
    for (const QString &t : {QStringLiteral("書類番号：C26-031501"), QStringLiteral("株式会社御中テスト商会"),
                             QStringLiteral("注文金額"), QStringLiteral("品目1")})
        QVERIFY2(text.contains(t), qPrintable(t + u'\n' + text));
    QVERIFY(sample::containsSpread(text, QStringLiteral("注文書")));
}

// Neither of the folders in the chosen path exists, so the file cannot be opened at all. This
// differs from the next test, where the disk fails while an existing file is being replaced.
void TestOutput::pdfThatCannotBeWrittenIsReportedAndLeavesNoFile()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir out;
    const QString no = store.store(u'S', PrintDirection::Yoko, sample::items(2));
    const QString path = out.filePath(QStringLiteral("missing/folder/x.pdf"));
    dialogs.fileAnswers << path;
    boxes.answer(IDOK);
    runPreview(dialogs, PreviewStore::request(u'S', no),
               [&](CDlgPrintViewSNMD &d) { QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PDF)); });
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes[0].text.startsWith(QStringLiteral("失敗\nPDFファイルを生成出来ませんでした！")),
             qPrintable(boxes.boxes[0].text));
    // No file may appear at the chosen path, so that a failed export is not taken for a finished
    // one.
    QVERIFY(!QFile::exists(path));
    QCOMPARE(TestStore::errorLogs().size(), 1);
}

// The PDF chosen onto a file that stands, on a disk that is full: the file
// stays as it was, nothing is left beside it, and the box and the error log
// say that the PDF was not made, and why; never PDF生成完了.
void TestOutput::pdfOntoAFileTheDiskFailsIsReportedAndKeepsIt()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir out;
    const QString no = store.store(u'S', PrintDirection::Yoko, sample::items(2));
    const QString path = out.filePath(QStringLiteral("sent.pdf"));
    TestStore::writeBytes(path, "%PDF-1.4 the copy sent last week");
    // Set up only after the old file has been written, as the writing of that file would otherwise
    // fail too. Writes under out's folder then end with ENOSPC until the end of the test.
    const FailingWrites full(platform::WriteStep::Write, ENOSPC, out.path());
    dialogs.fileAnswers << path;
    boxes.answer(IDOK);
    runPreview(dialogs, PreviewStore::request(u'S', no),
               [&](CDlgPrintViewSNMD &d) { QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PDF)); });
    QCOMPARE(boxes.boxes.size(), 1);
    // Checked apart from the text: a box that reports completion must not appear even though the
    // old PDF still stands at the path.
    QVERIFY(boxes.captions() != QStringList{QStringLiteral("PDF生成完了")});
    QVERIFY2(boxes.boxes[0].text.startsWith(QStringLiteral("失敗\nPDFファイルを生成出来ませんでした！")) &&
                 boxes.boxes[0].text.contains(QStringLiteral("ディスクの空き容量が不足しています。")),
             qPrintable(boxes.boxes[0].text));
    // Byte for byte the old file. Writing straight into it would already have cut it short by the
    // time the disk failed.
    QCOMPARE(TestStore::readBytes(path), QByteArray("%PDF-1.4 the copy sent last week"));
    // Hidden entries are listed as well, so that a temporary file with a leading dot would be seen
    // if it were left behind.
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("sent.pdf")});
    const QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), 1);
    // The log begins with the failure and the full path on the next line, so the entry tells which
    // file was meant.
    QVERIFY2(logs[0].startsWith(QStringLiteral("PDF生成失敗\n") + path) &&
                 logs[0].contains(QStringLiteral("ディスクの空き容量が不足しています。")),
             qPrintable(logs[0]));
}

// With no answers queued the scripted dialogs are cancelled. Both commands must get as far as
// their dialog, one request each, and then stop without a box or a log entry, since cancelling is
// not a failure.
void TestOutput::cancelledDialogsOutputNothing()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString no = store.store(u'N', PrintDirection::Yoko1, sample::items(2));
    runPreview(dialogs, PreviewStore::request(u'N', no), [&](CDlgPrintViewSNMD &d) {
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT));
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PDF));
        QVERIFY(!d.isEnded());   // the preview stays open
    });
    QCOMPARE(dialogs.printRequests.size(), 1);
    QCOMPARE(dialogs.fileRequests.size(), 1);
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(TestStore::errorLogs().isEmpty());
}

// The cover follows the document's orientation. The size is given as each route reports it:
// rounded for printed files, in exact points for the exported one.
void TestOutput::coverGoesFirstOnPaperAndInThePdf_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("size");
    QTest::newRow("printed, Yoko1: landscape cover") << false << int(PrintDirection::Yoko1) << "842 x 595";
    QTest::newRow("printed, Tate: portrait cover") << false << int(PrintDirection::Tate) << "595 x 842";
    QTest::newRow("PDF, Yoko") << true << int(PrintDirection::Yoko) << "841.89 x 595.276";
}

// With the cover setting on, the cover is page 1 of the one print job (a
// QPrinter writing a PDF at 600 dpi) and of the exported file, with the
// cover's own seal setting; the question that comes first is captioned
// "表紙を含む" before a PDF and "表紙を含む印刷" before printing.
void TestOutput::coverGoesFirstOnPaperAndInThePdf()
{
    QFETCH(bool, pdf);
    QFETCH(int, direction);
    QFETCH(QString, size);
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("with-cover.pdf"));
    const QString no = store.store(u'S', PrintDirection(direction), sample::items(20, QStringLiteral("12,500")));
    // Turns the cover on for the letter S before the preview opens.
    WriteProfileInt(kSecKenin, QStringLiteral("TchkS"), 1);
    // Written for the purpose Cover, apart from the document's own seal setting. The cover is then
    // checked for 検印 and 担当.
    TestStore::writeBytes(sealFrameSettingPath(u'S', PrintPurpose::Cover), "0\n3\n");
    // Answers are used in the order queued: yes to the question about the cover first, then, for a
    // PDF only, OK to the box that reports completion. That is why two boxes are expected for a
    // PDF and one for printing.
    boxes.answer(IDYES);
    if (pdf) {
        dialogs.fileAnswers << path;
        boxes.answer(IDOK);
    } else {
        dialogs.printAnswers << printToFile(path);
    }
    int documentPages = 0;
    runPreview(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewSNMD &d) {
        // The preview counts the document's pages without the cover. The file must have one more:
        // a document of two pages makes a file of three.
        documentPages = d.page()->pageCount();
        QVERIFY(d.bar()->pressButton(pdf ? IDC_PREVIEW_PDF : IDC_PREVIEW_PRINT));
    });
    QCOMPARE(boxes.captions().first(), pdf ? QStringLiteral("表紙を含む") : QStringLiteral("表紙を含む印刷"));
    QCOMPARE(boxes.boxes.size(), pdf ? 2 : 1);
    const QString info = pdfInfo(path);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(documentPages + 1))),
             qPrintable(info));
    QVERIFY2(info.contains(size), qPrintable(info));
    // Page 2 of the file is the first page of the document. Its numbering still begins at 1 and
    // its total leaves the cover out.
    const QString cover = sample::pdfText(path, 1), first = sample::pdfText(path, 2);
    for (const QString &t : {QStringLiteral("御請求番号：S26-031501"), QStringLiteral("御請求金額"),
                             QStringLiteral("（消費税込）"), QStringLiteral("検印"), QStringLiteral("担当")})
        QVERIFY2(cover.contains(t), qPrintable(t + u'\n' + cover));
    // The text PDF is on the cover of the exported file and must be missing from the printed one.
    QCOMPARE(cover.contains(QStringLiteral("PDF")), pdf);
    QVERIFY(!cover.contains(QStringLiteral("品目1")));
    QVERIFY2(first.contains(QStringLiteral("品目1")) && first.contains(QStringLiteral("1/%1").arg(documentPages)),
             qPrintable(first));

    // "No" ends the command: no dialog, no file.
    QVERIFY(QFile::remove(path));
    boxes.answer(IDNO);
    runPreview(dialogs, PreviewStore::request(u'S', no),
               [&](CDlgPrintViewSNMD &d) { QVERIFY(d.bar()->pressButton(pdf ? IDC_PREVIEW_PDF : IDC_PREVIEW_PRINT)); });
    // The same dialogs object served both runs, so the one request counted is that of the first;
    // the refused run must add none.
    QCOMPARE(dialogs.printRequests.size() + dialogs.fileRequests.size(), 1);
    QVERIFY(!QFile::exists(path));
}

// A statement from its preview: printed through QPrinter at 600 dpi into a
// PDF file (every page, landscape, its job name), and exported under its
// proposed name by the statement's PDF writer.
void TestOutput::statementPrintsAndExports()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir out;
    const QString printed = out.filePath(QStringLiteral("printed.pdf"));
    // Seventeen items take two landscape pages, so the last one, 品目17, shows that the second page
    // was drawn.
    const QString no = store.storeStatement(PrintDirection::Yoko, sample::items(17, QStringLiteral("12,500"), true));
    dialogs.printAnswers << printToFile(printed);
    runPreview(dialogs, PreviewStore::request(u'D', no), [&](CDlgPrintViewSNMD &d) {
        QCOMPARE(d.page()->pageCount(), 2);
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT));
    });
    QVERIFY(dialogs.mismatches.isEmpty());
    // A statement is printed without a question or an error box. The list must also be empty here
    // because the captions are compared as a whole after the export.
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(u'|')));
    const QString info = pdfInfo(printed);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("842 x 595")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("明細書印刷")), qPrintable(info));
    const QString page1 = sample::pdfText(printed, 1);
    for (const QString &t : {QStringLiteral("御見積番号：M26-031501"), QStringLiteral("明細書番号：D26-031501"),
                             QStringLiteral("品目1"), QStringLiteral("1/2")})
        QVERIFY2(page1.contains(t), qPrintable(t + u'\n' + page1));
    QVERIFY(sample::pdfText(printed, 2).contains(QStringLiteral("品目17")));
    // Text can be read from a PDF even when nothing visible is drawn, so the rendered page is
    // checked for ink as well.
    QVERIFY2(inkOfFirstPage(printed) > 500, "the form is not on the page");

    const QString exported = out.filePath(QStringLiteral("chosen.pdf"));
    dialogs.fileAnswers << exported;
    // Queued after the printing, for the box that reports the finished export.
    boxes.answer(IDOK);
    runPreview(dialogs, PreviewStore::request(u'D', no),
               [&](CDlgPrintViewSNMD &d) { QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PDF)); });
    // A statement is named by another pattern than the other documents: the amount comes first and
    // keeps its comma, followed by the estimate's number and the statement's own. There is no date
    // and no customer.
    QCOMPARE(dialogs.fileRequests.last().fileName, QStringLiteral("12,500_見積M26-031501_明細書_D26-031501.pdf"));
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("PDF生成完了")});
    // Read without a page number, so the text covers the whole file: 品目17 and End may stand on a
    // later page than the heading.
    const QString text = sample::pdfText(exported);
    for (const QString &t : {QStringLiteral("PDF"), QStringLiteral("明細書番号：D26-031501"), QStringLiteral("品目17"),
                             QStringLiteral("End")})
        QVERIFY2(text.contains(t), qPrintable(t + u'\n' + text));
}

QTEST_MAIN(TestOutput)
#include "tst_output.moc"
