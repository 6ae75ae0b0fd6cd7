// Printing from the document preview through a real CUPS queue: a private
// cupsd with the cups-pdf printer, the job picked up as the PDF cups-pdf
// writes and read back by poppler (Ghostscript writes the texts as drawn
// glyphs, so the pages and their ink are read, not the texts). Skips,
// saying why, where CUPS cannot run.
#include "print/previewoutput.h"

#include "helper_cups.h"
#include "helper_preview.h"

#include <QPrinter>

class TestCupsPrint : public QObject
{
    Q_OBJECT
private slots:
    void printsThroughTheQueue();
};

void TestCupsPrint::printsThroughTheQueue()
{
    CupsPdfQueue queue;
    if (!queue.isUp())
        QSKIP(qPrintable(queue.reason()));

    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString no = store.store(u'S', PrintDirection::Yoko, sample::items(12, QStringLiteral("12,500"), true));
    // The user picks the queue in the print dialog, portrait and Letter.
    dialogs.printAnswers << [](QPrinter &p) {
        p.setPrinterName(QLatin1String(CupsPdfQueue::kQueue));
        p.setPageOrientation(QPageLayout::Portrait);
        p.setPageSize(QPageSize(QPageSize::Letter));
        return p.isValid() && p.outputFormat() == QPrinter::NativeFormat;
    };
    runPreview(dialogs, PreviewStore::request(u'S', no),
               [&](CDlgPrintViewSNMD &d) { QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT)); });
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    QCOMPARE(dialogs.printRequests.size(), 1);

    const QString path = queue.outputFile();
    QVERIFY2(!path.isEmpty(), "cups-pdf wrote no file");
    // Kept beside the build for a look.
    const QString kept = QStringLiteral(SOLBECK_BINARY_DIR "/print_cups.pdf");
    QFile::remove(kept);
    QFile::copy(path, kept);
    // Two A4 sheets: the print system turns the landscape form onto the
    // sheet as the printer takes it.
    const QString info = sample::run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+(842 x 595|595 x 842)"))), qPrintable(info));

    // The form is on the paper: the page rendered has the ink of its frames
    // and texts.
    const int inked = inkOfFirstPage(path);
    QVERIFY2(inked > 500, qPrintable(QString::number(inked)));

    // A statement through the same queue: its two landscape pages.
    const QString statement = store.storeStatement(PrintDirection::Yoko, sample::items(17, QStringLiteral("12,500")));
    dialogs.printAnswers << [](QPrinter &p) {
        p.setPrinterName(QLatin1String(CupsPdfQueue::kQueue));
        return p.isValid();
    };
    runPreview(dialogs, PreviewStore::request(u'D', statement),
               [&](CDlgPrintViewSNMD &d) { QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT)); });
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    const QString statementPdf = queue.outputFile();
    QVERIFY2(!statementPdf.isEmpty(), "cups-pdf wrote no file for the statement");
    const QString statementInfo = sample::run(QStringLiteral("pdfinfo"), {statementPdf});
    QVERIFY2(statementInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(statementInfo));
    QVERIFY2(inkOfFirstPage(statementPdf) > 500, "the statement is not on the paper");

    // A queue that refuses the job: reported, in a box and in the error log.
    QVERIFY(queue.rejectJobs());
    dialogs.printAnswers << [](QPrinter &p) {
        p.setPrinterName(QLatin1String(CupsPdfQueue::kQueue));
        return true;
    };
    boxes.answer(IDOK);
    runPreview(dialogs, PreviewStore::request(u'S', no),
               [&](CDlgPrintViewSNMD &d) { QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT)); });
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes[0].text.startsWith(QStringLiteral("印刷出来ませんでした。")), qPrintable(boxes.texts().join(u'\n')));
    QCOMPARE(boxes.boxes[0].caption, QStringLiteral("印刷エラー"));
}

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
