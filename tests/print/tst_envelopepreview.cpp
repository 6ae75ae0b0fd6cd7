// The envelope preview: the choices it opens with, the page of the upright
// envelope, and printing on a portrait sheet of the envelope's own size
// through a real QPrinter writing a PDF at 600 dpi.
#include "print/dlgprintviewpost.h"

#include "helper_preview.h"

#include "resources/ids/printviewbarpost.h"
#include "store/basesettings.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPrinter>

namespace {

// Builds the request the tests share: five address fields, the last one empty, and the enclosure
// mark the preview opens with. screenshots() fills EnvelopeAddress2 afterwards to get a longer
// address.
EnvelopeRequest request(int mark)
{
    return {{QStringLiteral("150-0001"), QStringLiteral("東京都渋谷区神宮前1-2-3"), QStringLiteral("株式会社テスト商会"),
             QStringLiteral("御中"), QString()},
            mark};
}

// Opens the envelope preview on r and hands it to script. The return value is the one the dialog
// ended with, which enterKeepsEscCloses() compares with IDCANCEL.
int runEnvelope(platform::ScriptedDialogs &dialogs, const EnvelopeRequest &r, const std::function<void(CDlgPrintViewPost &)> &script)
{
    return runFrame<CDlgPrintViewPost>(dialogs, r, script);
}

QComboBox *combo(CDlgPrintViewPost &d, int id)
{
    return d.bar()->itemAs<QComboBox>(id);
}

void choose(CDlgPrintViewPost &d, int id, int index)
{
    // As the user picks it.
    combo(d, id)->setCurrentIndex(index);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex(), so it is
    // emitted by hand. Without it a handler connected to activated would not run and the page
    // would keep its old choice.
    emit combo(d, id)->activated(index);
}

// Makes the scripted answer to the print dialog. The path is captured by value because the lambda
// runs later, from inside the preview, when this function has long returned.
std::function<bool(QPrinter &)> printToFile(const QString &path)
{
    return [path](QPrinter &p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(path);
        // A4 landscape is deliberately not the envelope's sheet: printsOnTheEnvelopesSheet() can
        // then tell the preview's own page setup from what the dialog left in the printer.
        p.setPageOrientation(QPageLayout::Landscape);
        p.setPageSize(QPageSize(QPageSize::A4));
        return true;
    };
}

// The company's lines as the envelope's sender.
void writeBaseSettingsForShots()
{
    QStringList base = sample::baseSettings();
    TestStore::writeBytes(getMyCompanyDst(), TestStore::windowsLines(base));
    // Loaded after the write, so that the sender's block is drawn from the lines just stored.
    loadBaseSettings();
}

} // namespace

class TestEnvelopePreview : public QObject
{
    Q_OBJECT
private slots:
    void opensWithTheKindsMark_data();
    void opensWithTheKindsMark();
    void choicesRepaintTheEnvelope();
    void storedSizeOutsideTheList();
    void enterKeepsEscCloses();
    void printsOnTheEnvelopesSheet_data();
    void printsOnTheEnvelopesSheet();
    void screenshots();
};

// Pairs each enclosure mark with the text the kind list must show. The test compares the text and
// not the index, so a mark that points at the wrong entry is noticed.
void TestEnvelopePreview::opensWithTheKindsMark_data()
{
    QTest::addColumn<int>("mark");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an invoice's") << kEnclosureInvoice << "請求書在中";
    QTest::newRow("a delivery slip's") << kEnclosureDelivery << "納品書在中";
    QTest::newRow("an estimate's") << kEnclosureEstimate << "見積書在中";
    QTest::newRow("no kind's") << kEnclosureDocuments << "書類在中";
}

void TestEnvelopePreview::opensWithTheKindsMark()
{
    QFETCH(int, mark);
    QFETCH(QString, shown);
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    // A QCOMPARE or QVERIFY that fails in here returns from the lambda only. The failure is
    // recorded, but the preview still closes and the checks after runEnvelope() still run.
    runEnvelope(dialogs, request(mark), [&](CDlgPrintViewPost &d) {
        QCOMPARE(combo(d, IDC_POST_KIND)->currentText(), shown);
        // Nine entries make 8 the last index, the one choicesRepaintTheEnvelope() picks.
        QCOMPARE(combo(d, IDC_POST_KIND)->count(), 9);
        // With no PostSize stored the list opens on its first entry. The radio pair starts on
        // index 0, which is the company's block shown.
        QCOMPARE(combo(d, IDC_POST_SIZE)->currentText(), QStringLiteral("長形４号"));
        QCOMPARE(d.bar()->checkedRadio(IDC_POST_OWN_YES), 0);
        QVERIFY(!d.bar()->isItemShown(IDC_PREVIEW_ZOOM));
        QCOMPARE(d.bar()->itemText(IDC_PREVIEW_PRINT), QStringLiteral("印刷実行（長形４号）"));
    });
    QVERIFY(boxes.boxes.isEmpty());
}

// The page is the envelope upright, as drawn (so all of it can be scrolled
// into view); 無し leaves the company's block out and the mark with it.
void TestEnvelopePreview::choicesRepaintTheEnvelope()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    runEnvelope(dialogs, request(kEnclosureInvoice), [&](CDlgPrintViewPost &d) {
        CChildPost *page = d.page();
        QCOMPARE(page->pageSize(), QSize(250, 562));
        // Index 3 is 角型３号. The page must change from 250 x 562 to 612 x 750 at once, and the print
        // button must name the new size.
        choose(d, IDC_POST_SIZE, 3);
        QCOMPARE(page->pageSize(), QSize(612, 750));
        QCOMPARE(d.bar()->itemText(IDC_PREVIEW_PRINT), QStringLiteral("印刷実行（角型３号）"));
        d.show();
        // A window 400 high cannot hold a page of 750, so the vertical bar has to appear. Scrolled
        // to the bottom, the offset is the page height less the visible height: 350 visible pixels
        // would give 400.
        d.resize(900, 400);
        QVERIFY(page->verticalBarShown());
        page->vScroll(CPreviewPageWnd::Bottom);
        QCOMPARE(page->scrollY(), 750 - page->clientSize().height());

        // The choice is kept as the radio's index, so 無し makes ownCompany() 1. The mark list is
        // disabled with it, and has to be enabled again by the other button before a mark is
        // chosen below.
        QVERIFY(d.bar()->pressButton(IDC_POST_OWN_NO));
        QCOMPARE(page->ownCompany(), 1);
        QVERIFY(!d.bar()->isItemEnabled(IDC_POST_KIND));
        QVERIFY(d.bar()->pressButton(IDC_POST_OWN_YES));
        QVERIFY(d.bar()->isItemEnabled(IDC_POST_KIND));
        choose(d, IDC_POST_KIND, 8);
        QCOMPARE(page->mark(), 8);
    });
    QVERIFY(boxes.boxes.isEmpty());
}

// A size the list does not hold, as another program left it: 長形４号, painted.
void TestEnvelopePreview::storedSizeOutsideTheList()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    // Both values are stored before the preview opens, since it takes its first choices from them.
    // The size 7 falls back to index 0, while the valid own-company choice 1 is still honoured.
    WriteProfileInt(kSecPersonal, QStringLiteral("PostSize"), 7);
    WriteProfileInt(kSecPersonal, QStringLiteral("PostCmp"), 1);
    runEnvelope(dialogs, request(kEnclosureDelivery), [&](CDlgPrintViewPost &d) {
        QCOMPARE(combo(d, IDC_POST_SIZE)->currentIndex(), 0);
        QCOMPARE(d.page()->envelopeSizeIndex(), 0);
        QCOMPARE(d.bar()->checkedRadio(IDC_POST_OWN_YES), 1);
        QVERIFY(!d.bar()->isItemEnabled(IDC_POST_KIND));
        d.show();
        d.resize(600, 700);
        const QImage shown = d.pageWindow()->grabPage();
        // The point (100, 300) lies inside the 250 x 562 page of 長形４号, so white there means that
        // the envelope was painted at the size fallen back to.
        QCOMPARE(shown.pixelColor(100, 300), QColor(Qt::white));
    });
    QVERIFY(boxes.boxes.isEmpty());
}

// Enter on the size list prints nothing and closes nothing; Esc closes.
void TestEnvelopePreview::enterKeepsEscCloses()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const int result = runEnvelope(dialogs, request(kEnclosureInvoice), [&](CDlgPrintViewPost &d) {
        // sendEvent() delivers at once and does not take ownership, so the events can live on the
        // stack. Enter goes to the list and to the page window, as either may have the focus.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(combo(d, IDC_POST_SIZE), &enter);
        QCoreApplication::sendEvent(d.pageWindow(), &enter);
        QVERIFY(!d.isEnded());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sent to a list and not to the dialog: Esc has to close the preview also when a control
        // in the bar has the focus.
        QCoreApplication::sendEvent(combo(d, IDC_POST_KIND), &esc);
        QVERIFY(d.isEnded());
    });
    QCOMPARE(result, int(IDCANCEL));
    // An empty request list shows that Enter did not set off the print button.
    QVERIFY(dialogs.printRequests.isEmpty());
    QVERIFY(boxes.boxes.isEmpty());
}

void TestEnvelopePreview::printsOnTheEnvelopesSheet_data()
{
    QTest::addColumn<int>("mark");
    QTest::addColumn<bool>("kept");
    QTest::newRow("an invoice's mark: kept") << kEnclosureInvoice << true;
    QTest::newRow("書類在中: not kept") << kEnclosureDocuments << false;
}

// 角型３号 goes out as one portrait sheet of 216 x 277 mm, whatever the print
// dialog said; the size and the own-company choice are kept for the next
// envelope only after printing with a kind's own mark (an estimate's,
// delivery slip's or invoice's).
void TestEnvelopePreview::printsOnTheEnvelopesSheet()
{
    QFETCH(int, mark);
    QFETCH(bool, kept);
    // The second data row expects -1 although the first one stored 3 and 1, so each row needs a
    // store of its own that starts without these settings.
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("envelope.pdf"));
    dialogs.printAnswers << printToFile(path);
    runEnvelope(dialogs, request(mark), [&](CDlgPrintViewPost &d) {
        // Both choices are changed from their defaults before printing, so the values kept, 3 and
        // 1, can only come from this preview.
        choose(d, IDC_POST_SIZE, 3);
        QVERIFY(d.bar()->pressButton(IDC_POST_OWN_NO));
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_PRINT));
    });
    QVERIFY(boxes.boxes.isEmpty());
    const QString info = sample::run(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    // 216 mm / 25.4 x 72 is 612.3 points and 277 mm is 785.2, hence the optional decimals. The A4
    // landscape picked in the dialog would read 842 x 595.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612(\\.\\d+)? x 785(\\.\\d+)? pts"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("封筒印刷")), qPrintable(info));
    // The turned texts, read back.
    const QString text = sample::pdfText(path);
    QVERIFY2(text.contains(QStringLiteral("株式会社テスト商会")), qPrintable(text));
    // The company's block was switched off, so the sender must be missing from the paper as well
    // as from the preview.
    QVERIFY2(!text.contains(QStringLiteral("差出人")), qPrintable(text));
    // -1 is the default handed to GetProfileInt(), so it means that nothing was stored, as opposed
    // to a stored index 0.
    QCOMPARE(GetProfileInt(kSecPersonal, QStringLiteral("PostSize"), -1), kept ? 3 : -1);
    QCOMPARE(GetProfileInt(kSecPersonal, QStringLiteral("PostCmp"), -1), kept ? 1 : -1);
}

// SOLBECK_SCREENSHOTS=<folder>: the envelope preview in 長形４号 and 角型３号
// with the company's block, each beside its printed PDF as PNG.
void TestEnvelopePreview::screenshots()
{
    const QString folder = qEnvironmentVariable("SOLBECK_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("SOLBECK_SCREENSHOTS not set");
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    writeBaseSettingsForShots();
    EnvelopeRequest r = request(kEnclosureInvoice);
    r.address[EnvelopeAddress2] = QStringLiteral("サンプルビル５階");
    for (int size : {0, 3}) {
        const QString name = QStringLiteral("envelope-%1").arg(size);
        const QString pdf = folder + u'/' + name + QStringLiteral("-printed.pdf");
        // Each pass queues its own answer, because each preview opens one print dialog.
        dialogs.printAnswers << printToFile(pdf);
        runEnvelope(dialogs, r, [&](CDlgPrintViewPost &d) {
            choose(d, IDC_POST_SIZE, size);
            d.show();
            d.resize(1000, 820);
            // Lets the event loop run, so that the resized window is laid out and painted before
            // it is grabbed.
            QTest::qWait(100);
            d.grab().save(folder + u'/' + name + QStringLiteral("-preview.png"));
            d.bar()->pressButton(IDC_PREVIEW_PRINT);
        });
        // pdftoppm takes a file name root as its last argument and adds the page number and .png
        // itself.
        sample::run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf,
                                                 folder + u'/' + name + QStringLiteral("-printed")});
    }
}

QTEST_MAIN(TestEnvelopePreview)
#include "tst_envelopepreview.moc"
