// The cover, the envelope and the list print through a real CUPS queue: a
// private cupsd with the cups-pdf printer (helper_cups.h), the job read back
// from the PDF cups-pdf writes. Skips, saying why, where CUPS cannot run.
#include "print/dlgprintviewmg.h"
#include "print/dlgprintviewpost.h"

#include "helper_cups.h"
#include "helper_preview.h"

#include "resources/ids/printviewbarpost.h"

#include <QComboBox>
#include <QPrinter>

#include <cups/cups.h>

namespace {

std::function<bool(QPrinter &)> toQueue(const QString &queue = QLatin1String(CupsPdfQueue::kQueue))
{
    return [queue](QPrinter &p) {
        p.setPrinterName(queue);
        return p.isValid() && p.outputFormat() == QPrinter::NativeFormat;
    };
}

QString pdfInfo(const QString &path)
{
    return sample::run(QStringLiteral("pdfinfo"), {path});
}

// The PDF cups-pdf wrote for the job, kept beside the build as `name` for a
// look; "" when none came.
QString jobOutput(CupsPdfQueue &queue, const QString &name)
{
    const QString path = queue.outputFile();
    if (!path.isEmpty()) {
        const QString kept = QStringLiteral(SOLBECK_BINARY_DIR "/") + name;
        QFile::remove(kept);
        QFile::copy(path, kept);
    }
    return path;
}

// Prints an envelope of `size` from an invoice's management dialog.
void printEnvelope(platform::ScriptedDialogs &dialogs, int size)
{
    dialogs.expect<CDlgPrintViewPost>([size](CDlgPrintViewPost &d) {
        auto *sizes = d.bar()->itemAs<QComboBox>(IDC_POST_SIZE);
        sizes->setCurrentIndex(size);
        emit sizes->activated(size);
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT));
        d.bar()->pressButton(IDCANCEL);
    });
    runEnvelopePreview(nullptr, {{QStringLiteral("150-0001"), QStringLiteral("東京都渋谷区神宮前1-2-3"),
                                  QStringLiteral("株式会社テスト商会"), QStringLiteral("御中"), QString()},
                                 u'S'});
}

} // namespace

class TestCupsForms : public QObject
{
    Q_OBJECT
private slots:
    void documentWithItsCoverIsOneJob();
    void envelopeOnAPortraitSheetOfItsSize();
    void printerWithoutTheEnvelopesSheetIsReported();
    void listOfTwentySevenRows();
};

// The cover first, then every page of the document, in one job.
void TestCupsForms::documentWithItsCoverIsOneJob()
{
    CupsPdfQueue queue;
    if (!queue.isUp())
        QSKIP(qPrintable(queue.reason()));
    // Each test starts a server of its own: the print system's client asks it.
    cupsSetServer(nullptr);
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString no = store.store(u'S', PrintDirection::Yoko, sample::items(12, QStringLiteral("12,500"), true));
    WriteProfileInt(kSecKenin, QStringLiteral("TchkS"), 1);
    boxes.answer(IDYES);
    dialogs.printAnswers << toQueue();
    int pages = 0;
    runPreview(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewSNMD &d) {
        pages = d.page()->pageCount();
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT));
    });
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("表紙を含んで印刷します。")});
    const QString path = jobOutput(queue, QStringLiteral("print_cover_cups.pdf"));
    QVERIFY2(!path.isEmpty(), "cups-pdf wrote no file");
    const QString info = pdfInfo(path);
    QCOMPARE(pages, 2);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
    QVERIFY(inkOfFirstPage(path) > 500);
}

// 角型３号: one portrait sheet of 216 x 277 mm.
void TestCupsForms::envelopeOnAPortraitSheetOfItsSize()
{
    CupsPdfQueue queue;
    if (!queue.isUp())
        QSKIP(qPrintable(queue.reason()));
    // Each test starts a server of its own: the print system's client asks it.
    cupsSetServer(nullptr);
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    dialogs.printAnswers << toQueue();
    printEnvelope(dialogs, 3);
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    const QString path = jobOutput(queue, QStringLiteral("print_envelope_cups.pdf"));
    QVERIFY2(!path.isEmpty(), "cups-pdf wrote no file");
    const QString info = pdfInfo(path);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    // 216 x 277 mm in points, portrait.
    QVERIFY2(qAbs(size.captured(1).toDouble() - 612.28) < 1.5 && qAbs(size.captured(2).toDouble() - 785.2) < 1.5,
             qPrintable(info));
    QVERIFY(inkOfFirstPage(path) > 50);
}

// A queue whose printer takes no sheet but its own sizes: the envelope's is
// refused and told, nothing is printed on another sheet.
void TestCupsForms::printerWithoutTheEnvelopesSheetIsReported()
{
    CupsPdfQueue queue;
    if (!queue.isUp())
        QSKIP(qPrintable(queue.reason()));
    // Each test starts a server of its own: the print system's client asks it.
    cupsSetServer(nullptr);
    // The same printer described without custom sheets.
    QTemporaryDir dir;
    QFile in(QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    // Without the lines from "*VariablePaperSize" to the last custom size parameter.
    QByteArray ppd;
    bool custom = false;
    for (const QByteArray &line : in.readAll().split('\n')) {
        if (line.startsWith("*VariablePaperSize"))
            custom = true;
        if (!custom)
            ppd += line + '\n';
        if (line.startsWith("*ParamCustomPageSize HeightOffset"))
            custom = false;
    }
    const QString ppdPath = dir.filePath(QStringLiteral("nocustom.ppd"));
    TestStore::writeBytes(ppdPath, ppd);
    QProcess admin;
    admin.start(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-p"), QStringLiteral("SolbeckNoCustom"),
                                                      QStringLiteral("-E"), QStringLiteral("-v"),
                                                      QStringLiteral("cups-pdf:/solbeck-test"), QStringLiteral("-P"),
                                                      ppdPath});
    QVERIFY(admin.waitForFinished(30000) && admin.exitCode() == 0);

    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    boxes.answer(IDOK);
    dialogs.printAnswers << toQueue(QStringLiteral("SolbeckNoCustom"));
    printEnvelope(dialogs, 3);
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes[0].text.startsWith(QStringLiteral("印刷出来ませんでした。\n用紙（216 × 277 mm）")),
             qPrintable(boxes.boxes[0].text));
    QCOMPARE(TestStore::errorLogs().size(), 1);
    QCOMPARE(GetProfileInt(kSecPersonal, QStringLiteral("PostSize"), -1), -1);
}

// 27 rows: three pages, each with its rows, the time stamp and the staff.
void TestCupsForms::listOfTwentySevenRows()
{
    CupsPdfQueue queue;
    if (!queue.isUp())
        QSKIP(qPrintable(queue.reason()));
    // Each test starts a server of its own: the print system's client asks it.
    cupsSetServer(nullptr);
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    dialogs.printAnswers << toQueue();
    ListPrintRequest list = sample::listRequest(u'S', 27);
    dialogs.expect<CDlgPrintViewMgSNMD>([](CDlgPrintViewMgSNMD &d) {
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT));
        d.bar()->pressButton(IDCANCEL);
    });
    runListPrintPreview(nullptr, list);
    QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join(u'\n')));
    const QString path = jobOutput(queue, QStringLiteral("print_list_cups.pdf"));
    QVERIFY2(!path.isEmpty(), "cups-pdf wrote no file");
    const QString info = pdfInfo(path);
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+(842 x 595|595 x 842)"))), qPrintable(info));
    QVERIFY(inkOfFirstPage(path) > 500);
}

QTEST_MAIN(TestCupsForms)
#include "tst_cupsforms.moc"
