// The seal and stamp-frame settings: what a stamp image must be, what OK
// stores, what deleting does, and failures that are reported; opened from
// the preview, a change repaints it.
#include "print/dlgprintsetsnm.h"

#include "helper_preview.h"
#include "tinydisk.h"

#include "resources/ids/dlgprintset.h"

#include <QImage>

#include <sys/mount.h>

namespace {

// A picture of the size, saved as `format` under the name.
QString picture(const QTemporaryDir &dir, const QString &name, QSize size, const char *format = "JPG")
{
    // A new QImage holds undefined pixels, so it is filled before saving.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    const QString path = dir.filePath(name);
    // The format passed here decides the encoding and the suffix does not, which is how a test
    // gets PNG data under a .jpg name.
    image.save(path, format);
    return path;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A file that is missing or cannot be opened gives the same empty result as an empty file, so
    // a test that cares about the difference has to check for existence itself.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the dialog for kind `letter` with the given seal and frames.
int runPrintSet(platform::ScriptedDialogs &dialogs, QChar letter, int seal, int frames,
                const std::function<void(CDlgPrintSetSNM &)> &script, CDlgPrintSetSNM **out = nullptr)
{
    // Registered before DoModal, because the script runs while the dialog is open and DoModal
    // returns only when it has ended.
    dialogs.expect<CDlgPrintSetSNM>(script);
    // Static, so the dialog outlives this call and a test can still ask it through `out` what has
    // changed. The next call replaces it, and a pointer from an earlier run is then no longer
    // valid.
    static std::unique_ptr<CDlgPrintSetSNM> kept;
    kept = std::make_unique<CDlgPrintSetSNM>();
    kept->m_cHow = letter;
    kept->m_nSeal = seal;
    kept->m_nFrame = frames;
    const int r = kept->DoModal();
    if (out)
        *out = kept.get();
    return r;
}

} // namespace

// Runs the seal and frame dialog on its own through runPrintSet, and in the last test from within
// a preview. The results live in three places that are checked separately: the stamp images, which
// change at once; the print checks in the profile, stored on OK; and the seal and frame numbers in
// the .pos file, which the dialog leaves to its caller to write.
class TestPrintSet : public QObject
{
    Q_OBJECT
private slots:
    void stampImageMustBeAJpegOfFiftyPixels_data();
    void stampImageMustBeAJpegOfFiftyPixels();
    void okStoresOnlyWhatChanged();
    void deletingAsksAndRemovesTheImage();
    void failedDeleteAndFailedWritesAreReported();
    void previewTakesTheNewSettingAndRepaints();
};

void TestPrintSet::stampImageMustBeAJpegOfFiftyPixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");   // empty: registered
    const QString notJpg = QStringLiteral("JPG  以外のファイル形式以外には対応していません。");
    QTest::newRow("50 x 50") << "stamp.jpg" << QSize(50, 50) << "JPG" << "";
    // The suffix is compared without regard to case, but .jpeg is refused although its content is
    // a JPEG. The next row is the reverse: a proper suffix with PNG content. Both use 80 x 60, so
    // the size cannot be the cause.
    QTest::newRow(".Jpg") << "stamp.Jpg" << QSize(80, 60) << "JPG" << "";
    QTest::newRow(".jpeg is not .JPG") << "stamp.jpeg" << QSize(80, 60) << "JPG" << notJpg;
    QTest::newRow("a PNG named .jpg") << "stamp.jpg" << QSize(80, 60) << "PNG" << notJpg;
    // One side below 50 is enough for a refusal, however long the other one is; the message names
    // the file and both sides.
    QTest::newRow("49 x 200")
        << "small.jpg" << QSize(49, 200) << "JPG"
        << "small.jpg\n横：49px  -  縦：200px\n印画像のサイズが小さすぎます!　　\n50px 以上必要です。";
}

void TestPrintSet::stampImageMustBeAJpegOfFiftyPixels()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, format);
    QFETCH(QString, text);
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir pictures;
    const QString old = picture(pictures, QStringLiteral("old.jpg"), QSize(60, 60));
    // Image 2 is already registered at 60 x 60, so a refused file has something it could wrongly
    // overwrite.
    QVERIFY(QFile::copy(old, stampImagePath(2)));
    // Queued before the dialog opens; the register button takes this path as the user's choice of
    // file. The temporary from toLatin1() lives until the end of the statement, so its pointer is
    // valid during the call.
    dialogs.fileAnswers << picture(pictures, name, size, format.toLatin1().constData());
    if (!text.isEmpty())
        boxes.answer(IDOK);
    // Stays at -1 if the script does not get as far as registering, which neither expected value,
    // 1 or 0, would match.
    int registered = -1;
    runPrintSet(dialogs, u'S', 0, 0, [&](CDlgPrintSetSNM &d) {
        // "枠2登録" is the middle image, imgWak2.JPG.
        QVERIFY(d.pressButton(IDC_PRINTSET_REGISTER_2));
        registered = d.imagesChanged() ? 1 : 0;
        // After a refusal the label must still give the old image's size; after a success it gives
        // the new one, such as 50 * 50.
        QCOMPARE(d.itemText(IDC_PRINTSET_SIZE_2),
                 text.isEmpty() ? QStringLiteral("%1 * %2").arg(size.width()).arg(size.height())
                                : QStringLiteral("60 * 60"));
        // Image 1 was never registered: its delete button is disabled and image 2's is enabled, so
        // the buttons follow the images one by one.
        QCOMPARE(d.itemText(IDC_PRINTSET_SIZE_1), QStringLiteral("未登録"));
        QVERIFY(!d.isItemEnabled(IDC_PRINTSET_DELETE_1));
        QVERIFY(d.isItemEnabled(IDC_PRINTSET_DELETE_2));
    });
    QCOMPARE(dialogs.fileRequests.size(), 1);
    QCOMPARE(dialogs.fileRequests[0].filter, QStringLiteral("担当印/検印画像ファイル(*.jpg;)|*.jpg;||"));
    QCOMPARE(boxes.texts(), text.isEmpty() ? QStringList() : QStringList{text});
    QCOMPARE(registered, text.isEmpty() ? 1 : 0);
    // A refused file leaves the old image in place.
    QCOMPARE(fileBytes(stampImagePath(2)), fileBytes(text.isEmpty() ? pictures.filePath(name) : old));
}

void TestPrintSet::okStoresOnlyWhatChanged()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString pos = sealFrameSettingPath(u'O');
    QVERIFY(pos.endsWith(QStringLiteral("/INF/printO.pos")));

    // A missing printO.pos: 社印なし and 枠なし; OK without a change stores nothing.
    CDlgPrintSetSNM *dlg = nullptr;
    runPrintSet(dialogs, u'O', 0, 0, [&](CDlgPrintSetSNM &d) {
        QCOMPARE(d.checkedRadio(IDC_PRINTSET_SEAL_NONE), 0);
        QCOMPARE(d.checkedRadio(IDC_PRINTSET_FRAMES_NONE), 0);
        QCOMPARE(d.caption(), QStringLiteral("社印/検印/枠表示 設定 "));
        d.pressButton(IDOK);
    }, &dlg);
    QVERIFY(!dlg->settingsChanged());
    // The default "none" tells a key that was never written from one that was written empty.
    QCOMPARE(GetProfileString(kSecKenin, QStringLiteral("Od"), QStringLiteral("none")), QStringLiteral("none"));

    // Only a print check: the profile key, and the caller stores the setting again.
    runPrintSet(dialogs, u'O', 1, 2, [&](CDlgPrintSetSNM &d) {
        // The result is the position of the chosen button within its group, counted from 0, and
        // equals the seal and frame numbers passed in: 1 and 2.
        QCOMPARE(d.checkedRadio(IDC_PRINTSET_SEAL_NONE), 1);
        QCOMPARE(d.checkedRadio(IDC_PRINTSET_FRAMES_NONE), 2);
        d.pressButton(IDC_PRINTSET_PRINT_3);
        d.pressButton(IDOK);
    }, &dlg);
    // Counts as changed although seal and frames are still 1 and 2: a print check alone is enough.
    QVERIFY(dlg->settingsChanged());
    QCOMPARE(GetProfileString(kSecKenin, QStringLiteral("Od")), QStringLiteral("0\t0\t1"));
    // The dialog has stored only the profile key, so the test does the caller's part here. The
    // file has one number per line with CR LF, the seal first: {1, 2} becomes 1 and 2 on two
    // lines.
    QVERIFY(writeSealFrameSetting(u'O', {dlg->m_nSeal, dlg->m_nFrame}));
    QCOMPARE(fileBytes(pos), QByteArray("1\r\n2\r\n"));

    // Radios change the values; closing the window keeps none of it.
    runPrintSet(dialogs, u'O', 1, 2, [&](CDlgPrintSetSNM &d) {
        QCOMPARE(d.isChecked(IDC_PRINTSET_PRINT_3), 1);
        // Seal, frames and one print check are all changed before closing, so none of the three
        // may reach the profile or the caller.
        d.pressButton(IDC_PRINTSET_SEAL_B);
        d.pressButton(IDC_PRINTSET_FRAMES_3);
        d.pressButton(IDC_PRINTSET_PRINT_1);
        d.close();
    }, &dlg);
    QVERIFY(!dlg->settingsChanged());
    QCOMPARE(GetProfileString(kSecKenin, QStringLiteral("Od")), QStringLiteral("0\t0\t1"));

    // The cover pages' dialog has keys of its own.
    dialogs.expect<CDlgPrintSetTITLE>([](CDlgPrintSetTITLE &d) {
        d.pressButton(IDC_PRINTSET_PRINT_1);
        d.pressButton(IDOK);
    });
    CDlgPrintSetTITLE cover;
    cover.m_cHow = u'O';
    cover.DoModal();
    QCOMPARE(GetProfileString(kSecKenin, QStringLiteral("Odt")), QStringLiteral("1\t0\t0"));
    // The key for the documents themselves must not be touched by the cover dialog, whose key
    // differs only by the added t.
    QCOMPARE(GetProfileString(kSecKenin, QStringLiteral("Od")), QStringLiteral("0\t0\t1"));
    QVERIFY(boxes.boxes.isEmpty());
}

void TestPrintSet::deletingAsksAndRemovesTheImage()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir pictures;
    // QFile::copy does not overwrite, so each copy also confirms that the store began without that
    // image.
    for (int n = 1; n <= 3; ++n)
        QVERIFY(QFile::copy(picture(pictures, QStringLiteral("%1.jpg").arg(n), QSize(60, 60)), stampImagePath(n)));
    // Taken in this order: the first press is declined and must leave the file alone, the second
    // is accepted.
    boxes.answers << IDNO << IDYES;
    CDlgPrintSetSNM *dlg = nullptr;
    runPrintSet(dialogs, u'S', 0, 0, [&](CDlgPrintSetSNM &d) {
        d.pressButton(IDC_PRINTSET_DELETE_1);   // the leftmost: no
        QVERIFY(QFile::exists(stampImagePath(1)));
        d.pressButton(IDC_PRINTSET_DELETE_1);   // yes
        QVERIFY(!d.isItemEnabled(IDC_PRINTSET_DELETE_1));
        QCOMPARE(d.itemText(IDC_PRINTSET_SIZE_1), QStringLiteral("未登録"));
        d.close();
    }, &dlg);
    // Image number and wording differ: the button for image 1 asks about 検印3.
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("検印3を削除しますか？"), QStringLiteral("検印3を削除しますか？")}));
    QCOMPARE(boxes.captions().first(), QStringLiteral("削除"));
    QVERIFY(!QFile::exists(stampImagePath(1)));
    QVERIFY(QFile::exists(stampImagePath(2)));
    // Cancelled, but what the preview shows has changed.
    QVERIFY(!dlg->settingsChanged());
    // Deleting takes effect at once and is not undone by closing, so a caller has to look at this
    // flag even when the dialog was cancelled.
    QVERIFY(dlg->imagesChanged());
}

void TestPrintSet::failedDeleteAndFailedWritesAreReported()
{
    if (::geteuid() != 0)
        QSKIP("a read-only file system needs root to mount");
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir pictures;
    const QString personalInf = QFileInfo(stampImagePath(1)).absolutePath();
    const QString inf = workPaths().inf;   // here the same folder: the data store is the personal one
    // The order matters: mounting hides whatever the folder held, so the image is copied in
    // afterwards, and only then can the file system be made read-only. Read-only is needed because
    // root ignores permission bits.
    TinyDisk disk(personalInf);
    QVERIFY(disk.isMounted());
    QVERIFY(QFile::copy(picture(pictures, QStringLiteral("1.jpg"), QSize(60, 60)), stampImagePath(1)));
    const QByteArray folder = QFile::encodeName(personalInf);
    // With MS_REMOUNT the source and file system type are ignored, so null is enough for both.
    QCOMPARE(::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    // Yes to the question, then OK to the report that the image could not be deleted.
    boxes.answers << IDYES << IDOK;
    runPrintSet(dialogs, u'S', 0, 0, [&](CDlgPrintSetSNM &d) {
        d.pressButton(IDC_PRINTSET_DELETE_1);
        QVERIFY(d.isItemEnabled(IDC_PRINTSET_DELETE_1));   // still there, still shown
        d.close();
    });
    QCOMPARE(boxes.texts().size(), 2);
    QCOMPARE(boxes.texts().at(1), stampImagePath(1) + QStringLiteral("\n検印画像を削除出来ませんでした。"));
    QVERIFY(QFile::exists(stampImagePath(1)));
    QCOMPARE(TestStore::errorLogs().size(), 1);
    // Emptied so that the check after the failed write below sees only boxes from that write.
    boxes.clear();

    // A setting that cannot be written: the shared INF folder is read-only.
    TinyDisk sharedDisk(inf);
    QVERIFY(sharedDisk.isMounted());
    QCOMPARE(::mount(nullptr, QFile::encodeName(inf).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    const platform::PauseSeam::Installer noWait([](int) {});
    boxes.answer(IDOK);
    QVERIFY(!writeSealFrameSetting(u'S', {1, 1}));
    QVERIFY(!boxes.boxes.isEmpty());
    // A failed write must leave no partial setting that a later preview would read.
    QVERIFY(!QFile::exists(sealFrameSettingPath(u'S')));
}

void TestPrintSet::previewTakesTheNewSettingAndRepaints()
{
    PreviewStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const QString no = store.store(u'S', PrintDirection::Yoko, sample::items(3));
    runPreview(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewSNMD &d) {
        QCOMPARE(d.page()->sealFrame().frameCount, 0);
        d.show();
        d.resize(1300, 1000);
        const QImage before = d.pageWindow()->grabPage();
        // Registered while the preview is open and before the button is pressed: the press runs
        // the settings dialog to its end, so the preview's new state can be checked on the very
        // next line.
        dialogs.expect<CDlgPrintSetSNM>([](CDlgPrintSetSNM &s) {
            QCOMPARE(s.m_cHow, QChar(u'S'));
            s.pressButton(IDC_PRINTSET_FRAMES_3);
            s.pressButton(IDOK);
        });
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_SEALS));
        QCOMPARE(d.page()->sealFrame().frameCount, 3);
        QVERIFY(d.pageWindow()->grabPage() != before);   // the frames are drawn
    });
    // Here the preview is the caller that writes the file: seal 0 unchanged, frames 3.
    QCOMPARE(fileBytes(sealFrameSettingPath(u'S')), QByteArray("0\r\n3\r\n"));
    // The next preview reads it.
    runPreview(dialogs, PreviewStore::request(u'S', no),
               [&](CDlgPrintViewSNMD &d) { QCOMPARE(d.page()->sealFrame().frameCount, 3); });

    // Another computer chooses seal B while this preview shows the setting
    // it read; this user then changes only the frames: the seal stays B,
    // and the preview shows the setting as stored.
    runPreview(dialogs, PreviewStore::request(u'S', no), [&](CDlgPrintViewSNMD &d) {
        // Written after the preview has read 0 and 3, so its copy is now out of date. The settings
        // dialog therefore still opens with seal 0.
        TestStore::writeBytes(sealFrameSettingPath(u'S'), "2\r\n3\r\n");
        dialogs.expect<CDlgPrintSetSNM>([](CDlgPrintSetSNM &s) {
            QCOMPARE(s.m_nSeal, 0);
            s.pressButton(IDC_PRINTSET_FRAMES_1);
            s.pressButton(IDOK);
        });
        QVERIFY(d.bar()->pressButton(IDC_PREVIEW_SEALS));
        // Only the number the user changed is put into the setting as it now stands in the file: 2
        // and 3 with frames set to 1 gives 2 and 1. Storing both of the dialog's numbers would
        // give 0 and 1 and lose the other computer's seal.
        QCOMPARE(d.page()->sealFrame().sealChoice, 2);
        QCOMPARE(d.page()->sealFrame().frameCount, 1);
    });
    QCOMPARE(fileBytes(sealFrameSettingPath(u'S')), QByteArray("2\r\n1\r\n"));
    QVERIFY(boxes.boxes.isEmpty());
}

// Brings its own main(), so this file has to be built as a test program separate from the preview
// tests.
QTEST_MAIN(TestPrintSet)
#include "tst_printset.moc"
