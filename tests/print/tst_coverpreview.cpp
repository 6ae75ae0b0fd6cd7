// The cover-page preview: the stored document's cover at its zoom, the copy
// mark of a submitted document, the cover's own seal settings, and a cover
// it cannot show refused with a message.
#include "print/dlgprintsetsnm.h"
#include "print/dlgprintviewtitle.h"

#include "helper_preview.h"

#include "resources/ids/dlgprintset.h"
#include "resources/ids/printviewbartitle.h"

#include <QPrinter>

namespace {

int runCover(platform::ScriptedDialogs &dialogs, const PreviewRequest &r, const std::function<void(CDlgPrintViewTITLE &)> &script)
{
    return runFrame<CDlgPrintViewTITLE>(dialogs, r, script);
}

// Pixels of the copy mark's blue in the page as the window shows it.
int blueMarkPixels(CDlgPrintViewTITLE &d)
{
    d.show();
    d.resize(1300, 1000);
    const QImage page = d.pageWindow()->grabPage();
    int blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            blue += c.blue() > 180 && c.red() < 90 && c.green() < 90;
        }
    return blue;
}

} // namespace

class TestCoverPreview : public QObject
{
    Q_OBJECT
private slots:
    void landscapeCoverAtItsZoom();
    void submittedDocumentShowsTheCopyMark();
    void coverSealSettingsWriteTheCoversFile();
    void coverThatCannotBeShownIsRefused_data();
    void coverThatCannotBeShownIsRefused();
    void screenshots();
};

// An invoice in layout Yoko1 shows the landscape cover at 1140 x 860 at
// zoom 1.0; the zoom is the cover preview's own (PrintViewT).
void TestCoverPreview::landscapeCoverAtItsZoom()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString no = store.store(u'S', PrintDirection::Yoko1, sample::items(3));
    runCover(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewTITLE &d) {
        QCOMPARE(d.page()->pageSize(), QSize(1140, 860));
        QVERIFY(d.page()->atBaseZoom());
        // Close, zoom and the cover's seal settings; print, PDF and copy mark are not offered.
        QVERIFY(d.bar()->isItemShown(IDC_PREVIEW_COVER_SEALS));
        QCOMPARE(d.bar()->itemText(IDC_PREVIEW_COVER_SEALS), QStringLiteral("表紙用印設定"));
        for (int id : {IDC_PREVIEW_PRINT, IDC_PREVIEW_PDF, IDC_PREVIEW_ORIGINAL, IDC_PREVIEW_COPY})
            QVERIFY(!d.bar()->isItemShown(id));
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_ZOOM));
        QCOMPARE(d.page()->pageSize(), QSize(855, 645));
    });
    QCOMPARE(GetProfileString(kSecSet, QStringLiteral("PrintViewT")), QStringLiteral("0.750000"));
    QCOMPARE(GetProfileString(kSecSet, QStringLiteral("PrintView")), QString());
    // Portrait for Tate, at the stored zoom.
    const QString tate = store.store(u'M', PrintDirection::Tate, sample::items(3));
    runCover(dialogs, PreviewStore::request(u'M', tate),
             [&](CDlgPrintViewTITLE &d) { QCOMPARE(d.page()->pageSize(), QSize(630, 900)); });
    QVERIFY(boxes.boxes.isEmpty());
}

void TestCoverPreview::submittedDocumentShowsTheCopyMark()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString submitted = store.store(u'S', PrintDirection::Yoko, sample::items(3),
                                          [](QStringList &row) { row[16] = QStringLiteral("提出済 /紙"); });
    int marked = 0, plain = 0;
    runCover(dialogs, PreviewStore::request(u'S', submitted), [&](CDlgPrintViewTITLE &d) {
        QCOMPARE(d.page()->copyFlag(), 1);
        QCOMPARE(d.bar()->checkedRadio(IDC_PREVIEW_ORIGINAL), 1);   // 控, though hidden
        marked = blueMarkPixels(d);
    });
    const QString open = store.store(u'S', PrintDirection::Yoko, sample::items(3),
                                     [](QStringList &row) { row[1] = QStringLiteral("S26-031502"); });
    runCover(dialogs, PreviewStore::request(u'S', open), [&](CDlgPrintViewTITLE &d) { plain = blueMarkPixels(d); });
    QVERIFY2(marked > 30, qPrintable(QString::number(marked)));
    QCOMPARE(plain, 0);
    QVERIFY(boxes.boxes.isEmpty());
}

// 表紙用印設定 runs the cover's settings dialog: a frame count changed there
// is written to printTS.pos; the document's printS.pos stays as it was.
void TestCoverPreview::coverSealSettingsWriteTheCoversFile()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString no = store.store(u'S', PrintDirection::Yoko, sample::items(3));
    const QString documentFile = sealFrameSettingPath(u'S', PrintPurpose::Document);
    TestStore::writeBytes(documentFile, "1\n1\n");
    runCover(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewTITLE &d) {
        QCOMPARE(d.page()->sealFrame().frameCount, 0);   // no cover file yet
        dialogs.expect<CDlgPrintSetTITLE>([](CDlgPrintSetTITLE &set) {
            QCOMPARE(set.m_nFrame, 0);
            QVERIFY(set.pressButton(IDC_PRINTSET_FRAMES_2));
            QVERIFY(set.pressButton(IDOK));
        });
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_COVER_SEALS));
        QCOMPARE(d.page()->sealFrame().frameCount, 2);
    });
    QVERIFY(dialogs.mismatches.isEmpty());
    QCOMPARE(TestStore::readBytes(sealFrameSettingPath(u'S', PrintPurpose::Cover)), QByteArray("0\r\n2\r\n"));
    QCOMPARE(TestStore::readBytes(documentFile), QByteArray("1\n1\n"));

    // Another computer's frames, stored while this cover preview was open,
    // stay where this user changes only the seal.
    runCover(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewTITLE &d) {
        TestStore::writeBytes(sealFrameSettingPath(u'S', PrintPurpose::Cover), "0\r\n3\r\n");
        dialogs.expect<CDlgPrintSetTITLE>([](CDlgPrintSetTITLE &set) {
            QCOMPARE(set.m_nFrame, 2);
            QVERIFY(set.pressButton(IDC_PRINTSET_SEAL_A));
            QVERIFY(set.pressButton(IDOK));
        });
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_COVER_SEALS));
        QCOMPARE(d.page()->sealFrame().sealChoice, 1);
        QCOMPARE(d.page()->sealFrame().frameCount, 3);
    });
    QCOMPARE(TestStore::readBytes(sealFrameSettingPath(u'S', PrintPurpose::Cover)), QByteArray("1\r\n3\r\n"));
    QVERIFY(dialogs.mismatches.isEmpty());
    QVERIFY(boxes.boxes.isEmpty());
}

void TestCoverPreview::coverThatCannotBeShownIsRefused_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("text");
    QTest::newRow("row missing") << "S26-999999" << false
                                 << "請求書 No S26-999999 は、保存されていません。\nプレビュー出来ません。";
    QTest::newRow("index lock not taken")
        << "S26-031501" << true
        << "他のコンピュータが請求書の年度データを処理中です。\nしばらくしてから、もう一度プレビューして下さい。";
}

// Never a blank cover that could be printed: the message, and the preview closes.
void TestCoverPreview::coverThatCannotBeShownIsRefused()
{
    QFETCH(QString, number);
    QFETCH(bool, busy);
    QFETCH(QString, text);
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    store.store(u'S', PrintDirection::Yoko, sample::items(2));
    if (busy)
        store.holdIndex(u'S');
    boxes.answer(IDOK);
    bool ran = false;
    const int result = runCover(dialogs, PreviewStore::request(u'S', number), [&](CDlgPrintViewTITLE &) { ran = true; });
    QVERIFY(!ran);
    QCOMPARE(result, int(IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList{text});
}

// SOLBECK_SCREENSHOTS=<folder>: the cover preview of an invoice in each
// orientation (seal, three frames, stamp images, submitted), and the same
// invoice printed with its cover to a PDF at 600 dpi, its first page as PNG.
void TestCoverPreview::screenshots()
{
    const QString folder = qEnvironmentVariable("SOLBECK_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("SOLBECK_SCREENSHOTS not set");
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();
    platform::ScriptedDialogs dialogs;
    const QString jpeg = QStringLiteral(SOLBECK_TEST_DATA "/seal.jpg");
    for (const QString &target : {sealImagePath(1), stampImagePath(1), stampImagePath(2), stampImagePath(3)})
        QFile::copy(jpeg, target);
    TestStore::writeBytes(sealFrameSettingPath(u'S', PrintPurpose::Cover), "1\r\n3\r\n");
    WriteProfileString(kSecKenin, QStringLiteral("Skt"), QStringLiteral("1\t1\t1"));
    WriteProfileInt(kSecKenin, QStringLiteral("TchkS"), 1);
    for (PrintDirection d : {PrintDirection::Yoko, PrintDirection::Tate}) {
        const QString name = d == PrintDirection::Tate ? QStringLiteral("cover-tate") : QStringLiteral("cover-yoko");
        const QString no = store.store(u'S', d, sample::items(12), [](QStringList &row) { row[16] = QStringLiteral("提出済"); });
        runCover(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewTITLE &dlg) {
            dlg.show();
            dlg.resize(1280, 1000);
            QTest::qWait(100);
            dlg.grab().save(folder + u'/' + name + QStringLiteral("-preview.png"));
        });
        const QString pdf = folder + u'/' + name + QStringLiteral("-printed.pdf");
        dialogs.printAnswers << [pdf](QPrinter &p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        };
        runPreview(dialogs, PreviewStore::request(u'S', no),
                   [](CDlgPrintViewSNMD &dlg) { dlg.bar()->pressButton(IDC_PREVIEW_PRINT); });
        // And exported: the PDF writer's cover.
        const QString exported = folder + u'/' + name + QStringLiteral("-exported.pdf");
        dialogs.fileAnswers << exported;
        runPreview(dialogs, PreviewStore::request(u'S', no),
                   [](CDlgPrintViewSNMD &dlg) { dlg.bar()->pressButton(IDC_PREVIEW_PDF); });
        for (const QString &file : {pdf, exported})
            sample::run(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
                         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), file,
                         file.chopped(4)});
    }
}

QTEST_MAIN(TestCoverPreview)
#include "tst_coverpreview.moc"
