// The basic-settings dialog and its seal page on a data store of their own:
// what reaches MyCompany.dst, what is refused, the keys, and the seal files.

#include "master/dlgbase.h"
#include "platform/core/fileops.h"
#include "platform/win/controls.h"
#include "platform/win/dialogseam.h"
#include "print/dlgprintviewts.h"
#include "resources/ids/dlgbase.h"
#include "resources/ids/dlgsub1.h"
#include "resources/ids/dlgsub2.h"
#include "resources/ids/dlgsub3.h"
#include "resources/ids/dlgsub4.h"
#include "resources/ids/dlgsub5.h"
#include "resources/ids/printviewbarre.h"
#include "store/basesettings.h"
#include "store/helper_store.h"
#include "store/lan.h"
#include "store/sealimages.h"
#include "store/workfolders.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <cerrno>

namespace {

// Reads the file afresh on each call. Tests copy these bytes into the store and compare against a
// second read, so the fixture itself is not touched by a save.
QByteArray windowsFixture() { return TestStore::readBytes(QStringLiteral(SOLBECK_TEST_DATA "/MyCompany.dst")); }

// The file ends with CR LF, so the split leaves one empty string after the last line. Index n is
// line n + 1 of the file: s[5] is the sixth line.
QStringList storedLines()
{
    return sjis::decode(TestStore::readBytes(getMyCompanyDst())).split(QStringLiteral("\r\n"));
}

// Opens the dialog, lets `act` do what the user does, and returns DoModal's result.
int runDialog(const std::function<void(CDlgBase &)> &act, const QStringList &fileAnswers = {})
{
    // Must stand before DoModal(): the function given to expect() runs from inside that call, once
    // the dialog is up. The file answers are used up in order, one for each file the dialog asks
    // for.
    platform::ScriptedDialogs dialogs;
    dialogs.fileAnswers = fileAnswers;
    dialogs.expect<CDlgBase>([&](CDlgBase &d) {
        // Runs before `act`, so the picture shows the dialog as it was loaded, without the test's
        // edits.
        if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
            d.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/dlgbase.png"));
        act(d);
    });
    CDlgBase dlg;
    const int result = dlg.DoModal();
    // Some tests open the dialog several times with a different file in the store each time. The
    // settings are given up after each run so that the next one starts from the file.
    freeBaseSettings();
    return result;
}

// The format is passed apart from the name, so the content can differ from what the extension
// promises; sealRefusals() writes a PNG into fake.jpg this way. The path is returned so that a
// call can initialise a constant.
QString writeImage(const QString &path, int w, int h, const char *format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    image.save(path, format);
    return path;
}

// The full-width spaces at the end are part of the text. Boxes are compared as whole strings, so
// trimming them fails every test that expects a successful save.
const QString kSavedText = QStringLiteral("現在の設定を、保存しました。　　　　");

} // namespace

// Each test makes its own TestStore first, since the paths it then asks for lie in that store. The
// pauses are replaced by an empty function for the life of the object, so waits between attempts
// cost no time.
class DlgBaseTest : public QObject
{
    Q_OBJECT

    const platform::PauseSeam::Installer m_noPauses{[](int) {}};

private slots:
    // QTest calls this after every test function and every data row, also after a failed one, so
    // settings left by one cannot reach the next.
    void cleanup() { freeBaseSettings(); }
    void windowsFileWrittenBackByteForByte();
    void firstSaveAfterAMissingFile();
    void editsReachTheirLines();
    void fieldsRefused_data();
    void fieldsRefused();
    void editedLineLosesAStoredControlCharacter();
    void leavingAFieldPutsTheLastNumberBack();
    void failedWriteKeepsTheDialogOpen();
    void settingsNotReadAreNeverSaved_data();
    void settingsNotReadAreNeverSaved();
    void loneBackupIsShownAndNeverSavedOver();
    void keysAndClosing();
    void tabPositionAndBlock();
    void sampleViewsGetThePagesValues();
    void sealImportReplaceAndDelete();
    void aSealDeleteThatCannotLookDeletesNothing_data();
    void aSealDeleteThatCannotLookDeletesNothing();
    void sealRefusals_data();
    void sealRefusals();
};

void DlgBaseTest::windowsFileWrittenBackByteForByte()
{
    TestStore store;
    // The Windows file, and one whose groups hold values no radio has.
    QByteArray odd = windowsFixture();
    // The CR LF at both ends ties the pattern to whole lines, so the leading 3 cannot match the
    // end of a longer number such as 13.
    odd.replace("\r\n3\r\n0\r\n1\r\n0\r\n1\r\n", "\r\n7\r\n0\r\n1\r\n0\r\n1\r\n");   // start page 7
    odd.replace("0,1,2,3,4\r\n", "0,9,2,3,4\r\n");                                     // a theme of 9
    // Had neither pattern matched, the second pass would only repeat the first one with the same
    // bytes.
    QVERIFY(odd != windowsFixture());
    for (const QByteArray &bytes : {windowsFixture(), odd}) {
        TestStore::writeBytes(getMyCompanyDst(), bytes);
        ScriptedMessageBoxes boxes;
        // One answer for 適用 and one for 保存; both end in the same box.
        boxes.answer(IDOK, 2);
        const int result = runDialog([&](CDlgBase &d) {
            // The hidden company line 8 and the stored flags are shown as loaded.
            QCOMPARE(d.sub1().itemText(IDC_SUB1_LINE8), u"ｶ)ｿﾌﾄﾋｮｳｹｲｻﾝ"_qs);
            QVERIFY(!d.sub1().isItemShown(IDC_SUB1_LINE8));
            QCOMPARE(d.sub2().itemText(IDC_SUB2_LEFT), u"1.5"_qs);
            QCOMPARE(d.sub3().itemText(IDC_SUB3_RATE), u"8"_qs);
            QCOMPARE(d.sub2().checkedRadio(IDC_SUB2_RED), 1);   // line 17 "1": 黒色
            QVERIFY(d.pressButton(IDC_BASE_APPLY));
            // Checked while the dialog is still open: 適用 has written the file by now, and the odd
            // values 7 and 9 must have come through although no radio stands for them.
            QCOMPARE(TestStore::readBytes(getMyCompanyDst()), bytes);
            QVERIFY(d.pressButton(IDC_BASE_SAVE));   // twice: the same bytes, the box again
        });
        QCOMPARE(result, IDOK);
        QCOMPARE(boxes.texts(), QStringList({kSavedText, kSavedText}));
        QCOMPARE(TestStore::readBytes(getMyCompanyDst()), bytes);
    }
}

void DlgBaseTest::firstSaveAfterAMissingFile()
{
    TestStore store;
    // 0 means that nothing is at the path. failedWriteKeepsTheDialogOpen() expects 2 for a folder.
    QCOMPARE(platform::checkFileExist(getMyCompanyDst()), 0);
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    QCOMPARE(runDialog([](CDlgBase &d) { QVERIFY(d.pressButton(IDC_BASE_SAVE)); }), IDOK);
    QStringList expected = {"", "", "", "", "", "<><>", "1", "0", "0", "0", "10", "1", "0", "2", "0", "0", "1", "0",
                            "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1,0,0,0,0,0,0,0", "0,0,0,0,0",
                            "0,0,0,0,0", "0,0,0,0,0"};
    // Fills up to 41 lines with "0"; with the empty string added below, the list has the 42
    // elements that storedLines() returns.
    while (expected.size() < 41)
        expected << u"0"_qs;
    expected << QString();   // the last line's CR LF
    QCOMPARE(storedLines(), expected);
}

void DlgBaseTest::editsReachTheirLines()
{
    TestStore store;
    TestStore::writeBytes(getMyCompanyDst(), windowsFixture());
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    // All five pages are changed before the single 保存, so the one write has to gather every page,
    // also those never brought to the front. checkRadio() takes the first button of a group and a
    // position counted from 0, and that position is what the file holds: 1 at IDC_SUB2_MINCHO
    // becomes "1".
    runDialog([](CDlgBase &d) {
        d.sub1().setItemText(IDC_SUB1_LINE1, u"株式会社　新名前〜"_qs);   // WAVE DASH, stored as FULLWIDTH TILDE
        d.sub1().setItemText(IDC_SUB1_LINE7, u"当座 7654321"_qs);
        d.sub1().setCheck(IDC_SUB1_BOLD3, 1);
        d.sub1().setItemText(IDC_SUB1_OFFSET, u"-1.5"_qs);
        d.sub2().checkRadio(IDC_SUB2_MINCHO, 1);
        d.sub2().checkRadio(IDC_SUB2_DIR_O, 2);
        d.sub2().setCheck(IDC_SUB2_BACK_N, 1);
        d.sub2().checkRadio(IDC_SUB2_THEME_D, 4);
        d.sub3().setItemText(IDC_SUB3_RATE, u"8.5"_qs);
        d.sub3().checkRadio(IDC_SUB3_LINE_DOWN, 0);
        d.sub4().checkRadio(IDC_SUB4_START_S, 0);
        d.sub4().checkRadio(IDC_SUB4_MNO_INCL, 2);
        d.sub5().setItemText(IDC_SUB5_TOP, u"2"_qs);
        QVERIFY(d.pressButton(IDC_BASE_SAVE));
    });
    const QStringList s = storedLines();
    // The tilde expected here is U+FF5E, while the one typed above is U+301C. They look alike in
    // most fonts; making them the same character would break the test.
    QCOMPARE(s[0], u"株式会社　新名前～"_qs);
    QCOMPARE(s[5], u"振込先：みずほ銀行 渋谷支店<>当座 7654321<>ｶ)ｿﾌﾄﾋｮｳｹｲｻﾝ"_qs);
    QCOMPARE(s[BaseTypeface], u"1"_qs);
    QCOMPARE(s[BaseTaxRate], u"8.5"_qs);
    QCOMPARE(s[BaseTaxModeMNO], u"2"_qs);
    QCOMPARE(s[BaseStartPage], u"0"_qs);
    QCOMPARE(s[BaseCompanyOffsetX], u"-1.5"_qs);
    QCOMPARE(s[BaseLineRounding], u"0"_qs);
    QCOMPARE(s[BaseSealOffsetY], u"2"_qs);
    QCOMPARE(s[BaseBoldFlags], u"1,1,1,0,0,0,0,0"_qs);
    // Each choice has its own place in the comma list. The fixture holds 0,1,2,3,4, so the 4
    // chosen at IDC_SUB2_THEME_D changes the fourth number alone. The bold flags above work the
    // same way: IDC_SUB1_BOLD3 sets the third.
    QCOMPARE(s[BasePrintTheme], u"0,1,2,4,4"_qs);
    QCOMPARE(s[BaseBackground], u"1,1,1,0,1"_qs);
    QCOMPARE(s[BasePrintDirection], u"0,1,2,0,2"_qs);
}

void DlgBaseTest::fieldsRefused_data()
{
    // The page column is the tab position, which is also the index into the pages array of
    // fieldsRefused(). The message column needs to hold only the start of the box's text.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString notNumber = u"数値として判断出来ません。"_qs;
    QTest::newRow("company offset") << 0 << IDC_SUB1_OFFSET << u"abc"_qs << notNumber;
    QTest::newRow("line 6 with <>") << 0 << IDC_SUB1_LINE6 << u"a<>b"_qs << u"「項目6」\n\"<>\" は使えません。"_qs;
    QTest::newRow("no CP932") << 0 << IDC_SUB1_LINE2 << u"Ĉ社"_qs << u"「項目2」\n"_qs;
    QTest::newRow("seal left") << 1 << IDC_SUB5_LEFT << u"x"_qs << notNumber;
    // A digit one and a letter O: reading that stopped at the first wrong character would accept
    // it as 1.
    QTest::newRow("print top") << 2 << IDC_SUB2_TOP << u"1O"_qs << notNumber;
    QTest::newRow("rate letter O") << 3 << IDC_SUB3_RATE << u"1O"_qs << notNumber;
    // A minus is refused for the rate only as a rule of that field; editsReachTheirLines() stores
    // -1.5 as the company offset.
    QTest::newRow("rate negative") << 3 << IDC_SUB3_RATE << u"-1"_qs << u"マイナスの値は設定出来ません。"_qs;
}

void DlgBaseTest::fieldsRefused()
{
    QFETCH(int, page);
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TestStore store;
    TestStore::writeBytes(getMyCompanyDst(), windowsFixture());
    ScriptedMessageBoxes boxes;
    // The first OK closes the refusal, the second answers the question about unsaved changes when
    // the dialog is cancelled.
    boxes.answer(IDOK, 2);
    const int result = runDialog([&](CDlgBase &d) {
        // In tab order, which is not the order of the numbers: the seal page, sub5, comes second.
        CDialogBase *pages[] = {&d.sub1(), &d.sub5(), &d.sub2(), &d.sub3(), &d.sub4()};
        // No row uses page 4, so in every row the refusal has to change the page itself for the
        // GetCurSel() check to pass.
        d.selectPage(4);
        pages[page]->setItemText(id, typed);
        d.pressButton(IDC_BASE_SAVE);
        QVERIFY(!d.isEnded());
        // The page with the field comes to the front, the field has the focus
        // and still holds what was typed.
        QCOMPARE(d.tab()->GetCurSel(), page);
        QVERIFY(pages[page]->isVisibleTo(&d));
        QCOMPARE(d.focusWidget(), pages[page]->item(id));
        QCOMPARE(pages[page]->itemText(id), typed);
        d.pressButton(IDCANCEL);   // changed: asks; OK closes
    });
    QCOMPARE(result, IDCANCEL);
    QVERIFY2(boxes.texts().value(0).startsWith(message), qPrintable(boxes.texts().value(0)));
    QCOMPARE(TestStore::readBytes(getMyCompanyDst()), windowsFixture());
}

// A company line another computer stored with a control character: edited,
// it loses the character with one box naming it that speaks of no paste; a
// line nobody touched goes back as it stands.
void DlgBaseTest::editedLineLosesAStoredControlCharacter()
{
    TestStore store;
    QStringList lines = sjis::decode(windowsFixture()).split(u"\r\n"_qs);
    // The escape ends at the "-". A hex digit right after \x0B would be read as part of it and
    // give a different character.
    lines[1] = u"〒150\x0B-0002"_qs;
    lines[2] = u"東京都\x1A渋谷区"_qs;
    TestStore::writeBytes(getMyCompanyDst(), sjis::encode(lines.join(u"\r\n"_qs)));
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, 2);
    runDialog([](CDlgBase &d) {
        d.sub1().setItemText(IDC_SUB1_LINE2, d.sub1().itemText(IDC_SUB1_LINE2) + u"1"_qs);
        QVERIFY(d.pressButton(IDC_BASE_SAVE));
    });
    QCOMPARE(boxes.texts().size(), 2);
    QVERIFY2(boxes.texts().value(0).contains(u"項目2　0x0B"_qs) && !boxes.texts().value(0).contains(u"貼り付け"_qs),
             qPrintable(boxes.texts().value(0)));
    QCOMPARE(boxes.texts().value(1), kSavedText);
    const QStringList s = storedLines();
    QCOMPARE(s[1], u"〒150-00021"_qs);
    QCOMPARE(s[2], u"東京都\x1A渋谷区"_qs);
}

void DlgBaseTest::leavingAFieldPutsTheLastNumberBack()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, 2);
    runDialog([&](CDlgBase &d) {
        // Leaving a field is what triggers the check here, and focus moves between fields only in
        // an active window, so the dialog has to be shown and waited for.
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.selectPage(3);
        CDlgSub3 &p = d.sub3();
        p.setFocusItem(IDC_SUB3_RATE);
        p.setItemText(IDC_SUB3_RATE, u"8"_qs);
        p.setFocusItem(IDC_SUB3_TAX_DOWN);   // accepted: becomes the last valid rate
        p.setFocusItem(IDC_SUB3_RATE);
        p.setItemText(IDC_SUB3_RATE, u"1O"_qs);
        // Leaving the field with "1O" in it shows the box, puts back the "8" accepted before and
        // returns the focus to the rate, as the checks below expect.
        p.setFocusItem(IDC_SUB3_TAX_DOWN);
        QCOMPARE(boxes.texts(), QStringList({u"数値として判断出来ません。"_qs}));
        QCOMPARE(boxes.boxes.at(0).caption, u"無効な入力値"_qs);
        QCOMPARE(p.itemText(IDC_SUB3_RATE), u"8"_qs);
        QCOMPARE(d.focusWidget(), p.item(IDC_SUB3_RATE));
        // Uses the second OK. The stored rate must be the restored 8, not the refused text.
        d.pressButton(IDC_BASE_SAVE);
    });
    QCOMPARE(storedLines().value(BaseTaxRate), u"8"_qs);
}

void DlgBaseTest::failedWriteKeepsTheDialogOpen()
{
    TestStore store;
    // A file that is there but cannot be read at the save is never written
    // over (one not read at the load never reaches the write).
    TestStore::writeBytes(getMyCompanyDst(), windowsFixture());
    ScriptedMessageBoxes boxes;
    // Which boxes come up is checked by their text below, not by their number, so no answers are
    // lined up.
    boxes.allowUnscripted();
    runDialog([&](CDlgBase &d) {
        // The load has succeeded by now; only the save meets the obstacle. The folder holds a
        // subfolder, so it is not empty and can be neither removed like a file nor replaced by
        // one.
        QVERIFY(QFile::remove(getMyCompanyDst()));
        QVERIFY(QDir().mkpath(getMyCompanyDst() + u"/x"_qs));
        d.sub1().setItemText(IDC_SUB1_LINE1, u"新しい社名"_qs);
        // True although the save fails: the result tells only that the button was pressed. Whether
        // the dialog accepted the save shows in isEnded().
        QVERIFY(d.pressButton(IDC_BASE_SAVE));
        QVERIFY(!d.isEnded());
        QCOMPARE(d.sub1().itemText(IDC_SUB1_LINE1), u"新しい社名"_qs);
        // Already 1 although nothing was written. In settingsNotReadAreNeverSaved(), where the
        // load itself failed, it stays 0.
        QCOMPARE(d.m_bSaved, 1);
        // Ends the dialog directly, without the question about unsaved changes that IDCANCEL as a
        // button press brings up.
        d.EndDialog(IDCANCEL);
    });
    QVERIFY(!boxes.texts().contains(kSavedText));
    QVERIFY(boxes.texts().contains(u"基本設定ファイルが読み込めません。\n保存を中止しました。"_qs));
    // Still the folder made above: the save has not put a file in its place.
    QCOMPARE(platform::checkFileExist(getMyCompanyDst()), 2);
}

void DlgBaseTest::settingsNotReadAreNeverSaved_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("looks");   // how many looks fail from the first; -1: every one
    QTest::addColumn<int>("button");
    for (const auto &[name, button] : {std::pair{"保存", IDC_BASE_SAVE}, {"適用", IDC_BASE_APPLY}}) {
        const QString b = QString::fromUtf8(name);
        QTest::newRow(qPrintable(b + u", every look unanswered"_qs)) << int(EIO) << -1 << button;
        // Here and in the next rows the share answers again after one or two looks. The outcome
        // must be the same as with no answer at all: one box at the load and no saving afterwards.
        QTest::newRow(qPrintable(b + u", the first look unanswered"_qs)) << int(EIO) << 1 << button;
        QTest::newRow(qPrintable(b + u", the first two looks unanswered"_qs)) << int(EIO) << 2 << button;
        QTest::newRow(qPrintable(b + u", every look refused"_qs)) << int(EACCES) << -1 << button;
    }
}

// MyCompany.dst whose looks the share leaves unanswered (or refuses) while
// the dialog loads it: said once, and a save after the share answers again
// writes nothing over the company's lines.
void DlgBaseTest::settingsNotReadAreNeverSaved()
{
    QFETCH(int, error);
    QFETCH(int, looks);
    QFETCH(int, button);
    TestStore store;
    TestStore::writeBytes(getMyCompanyDst(), windowsFixture());
    bool silent = true;
    int seen = 0;
    // The prefix match also covers MyCompany.dst_bak, so the backup cannot stand in for the file.
    // `seen` counts matching looks only while the share is silent and `looks` is not negative.
    // With looks = 2 the first two (seen 0 and 1) fail and the third gets 0, the normal answer.
    const platform::FileStatusSeam::Installer share([&](const QString &path) {
        return silent && path.startsWith(getMyCompanyDst()) && (looks < 0 || seen++ < looks) ? error : 0;
    });
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, 2);
    runDialog([&](CDlgBase &d) {
        // The load is over before this function runs, so its box is already in the list.
        QCOMPARE(boxes.boxes.size(), 1);   // the load's
        QCOMPARE(boxes.captions(), QStringList{u"基本設定の読み込みエラー"_qs});
        // From here on every look succeeds. The refusal below therefore comes from the failed
        // load, which the dialog has to remember.
        silent = false;
        d.sub1().setItemText(IDC_SUB1_LINE1, u"新しい社名"_qs);
        QVERIFY(d.pressButton(button));
        QVERIFY(!d.isEnded());
        QCOMPARE(d.sub1().itemText(IDC_SUB1_LINE1), u"新しい社名"_qs);
        QCOMPARE(d.m_bSaved, 0);   // nothing for the main frame to reload
        d.EndDialog(IDCANCEL);
    });
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(boxes.texts().last(), u"基本設定ファイルが読み込めません。\n保存を中止しました。"_qs);
    QCOMPARE(TestStore::readBytes(getMyCompanyDst()), windowsFixture());
    // The save stopped before it set the old file aside.
    QVERIFY(!QFileInfo::exists(getMyCompanyDst() + u"_bak"_qs));
}

// Only MyCompany.dst_bak left (a Windows computer stopped between its two
// renames): the dialog shows the company's lines, the first 保存 puts the
// file back and stops, the second writes what is shown: the lines as stored.
void DlgBaseTest::loneBackupIsShownAndNeverSavedOver()
{
    TestStore store;
    TestStore::writeBytes(getMyCompanyDst() + u"_bak"_qs, windowsFixture());
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, 2);
    QStringList shown;
    const int result = runDialog([&](CDlgBase &d) {
        // Showing the lines from the backup is silent; it is only the first 保存 that speaks of it.
        QVERIFY(boxes.boxes.isEmpty());
        shown << d.sub1().itemText(IDC_SUB1_LINE1) << d.sub3().itemText(IDC_SUB3_RATE);
        QVERIFY(d.pressButton(IDC_BASE_SAVE));
        QVERIFY(!d.isEnded());
        QCOMPARE(boxes.texts(), QStringList{u"バックアップファイルを復元しました。"_qs});
        QCOMPARE(TestStore::readBytes(getMyCompanyDst()), windowsFixture());
        QVERIFY(d.pressButton(IDC_BASE_SAVE));
    });
    QCOMPARE(result, IDOK);
    QCOMPARE(boxes.texts(), QStringList({u"バックアップファイルを復元しました。"_qs, kSavedText}));
    QCOMPARE(TestStore::readBytes(getMyCompanyDst()), windowsFixture());
    QCOMPARE(shown, QStringList({u"㈱ソフト表計算サービス"_qs, u"8"_qs}));
}

void DlgBaseTest::keysAndClosing()
{
    TestStore store;
    TestStore::writeBytes(getMyCompanyDst(), windowsFixture());
    const QString ask = u"変更した設定は保存されていません。\n保存せずに閉じますか？"_qs;
    {
        // Nothing changed: Esc closes at once.
        ScriptedMessageBoxes boxes;
        // No answer is lined up, since a close without changes must bring up no box.
        QCOMPARE(runDialog([](CDlgBase &d) { QTest::keyClick(d.sub1().item(IDC_SUB1_LINE1), Qt::Key_Escape); }),
                 IDCANCEL);
    }
    {
        ScriptedMessageBoxes boxes;
        // Given out in order: Cancel for the Esc key, OK for the close box.
        boxes.answer(IDCANCEL).answer(IDOK);
        const int result = runDialog([&](CDlgBase &d) {
            // The keys below move the focus, which needs an active window.
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            CDlgSub1 &p = d.sub1();
            p.setFocusItem(IDC_SUB1_LINE1);
            QTest::keyClicks(p.item(IDC_SUB1_LINE1), u"X"_qs);
            // Enter in a field goes on to the next field, Tab too; nothing closes.
            QTest::keyClick(p.item(IDC_SUB1_LINE1), Qt::Key_Return);
            QVERIFY(!d.isEnded());
            // The bold box of a line comes between that line's field and the next one.
            QCOMPARE(d.focusWidget(), p.item(IDC_SUB1_BOLD1));
            QTest::keyClick(p.item(IDC_SUB1_BOLD1), Qt::Key_Tab);
            QCOMPARE(d.focusWidget(), p.item(IDC_SUB1_LINE2));
            // Esc on a changed page asks; Cancel keeps everything typed.
            QTest::keyClick(p.item(IDC_SUB1_LINE2), Qt::Key_Escape);
            QVERIFY(!d.isEnded());
            QVERIFY(p.itemText(IDC_SUB1_LINE1).endsWith(u'X'));
            d.close();   // the title bar's close box asks too: OK closes unsaved
            QVERIFY(d.isEnded());
        });
        QCOMPARE(result, IDCANCEL);
        QCOMPARE(boxes.texts(), QStringList({ask, ask}));
    }
    QCOMPARE(TestStore::readBytes(getMyCompanyDst()), windowsFixture());
}

void DlgBaseTest::tabPositionAndBlock()
{
    TestStore store;
    // The test takes the block before the dialog opens; releasing it is left to the dialog.
    QVERIFY(LAN_BlockIn(u"_INIT_BASE_"_qs, nullptr));
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    runDialog([](CDlgBase &d) {
        QCOMPARE(d.tab()->GetCurSel(), 0);
        QCOMPARE(d.tab()->GetItemCount(), 5);
        d.selectPage(3);
        QVERIFY(d.sub3().isVisibleTo(&d) && !d.sub1().isVisibleTo(&d));
        QVERIFY(d.pressButton(IDC_BASE_APPLY));
        d.EndDialog(IDCANCEL);
    });
    // The dialog gave the block back when it went.
    QString holder;
    QVERIFY(LAN_BlockIn(u"_INIT_BASE_"_qs, &holder));
    // Gives back the block taken by the check just above, so the test leaves none behind.
    LAN_BlockOut(u"_INIT_BASE_"_qs, true);
    const QString pos = platform::joinPath(workPaths().itm, u"base_tab.pos"_qs);
    // Page 3 is remembered although the dialog ended with IDCANCEL, in a file apart from the
    // company settings.
    QCOMPARE(TestStore::readBytes(pos), QByteArray("3\r\n"));
    runDialog([](CDlgBase &d) { QCOMPARE(d.tab()->GetCurSel(), 3); });
    // There are five pages, 0 to 4. A number beyond them opens page 0, not the nearest valid page.
    TestStore::writeBytes(pos, "9\r\n");
    runDialog([](CDlgBase &d) { QCOMPARE(d.tab()->GetCurSel(), 0); });
}

void DlgBaseTest::sampleViewsGetThePagesValues()
{
    TestStore store;
    TestStore::writeBytes(getMyCompanyDst(), windowsFixture());
    // Filled with copies, because the views hold pointers and are gone by the time the values are
    // compared.
    QList<QStringList> lines, settings;
    runDialog([&](CDlgBase &d) {
        // A second script inside the running dialog, for the views it opens: the first expectation
        // serves the sample of the seal page, the second that of the company page.
        platform::ScriptedDialogs views;
        const auto view = [&](CDlgPrintViewTs &v) {
            lines << *v.m_pLines;
            settings << *v.m_pSetting;
            QVERIFY(v.bar()->pressButton(IDC_PREVIEW_SEAL_NONE));   // the view's seal radios change the page's value
            QVERIFY(v.bar()->pressButton(IDCANCEL));
        };
        views.expect<CDlgPrintViewTs>(view);
        views.expect<CDlgPrintViewTs>(view);
        d.selectPage(2);
        // Changed but not saved, to show that a sample takes what the other pages show at the
        // moment and not what the file holds.
        d.sub2().checkRadio(IDC_SUB2_MINCHO, 1);
        d.sub2().setItemText(IDC_SUB2_LEFT, u"3"_qs);
        d.selectPage(1);
        // Choosing a seal takes two calls in these tests: the command that the page reacts to, and
        // the mark on the radio itself, where position 1 is seal B.
        d.sub5().sendCommand(IDC_SUB5_SEAL_B);
        d.sub5().checkRadio(IDC_SUB5_SEAL_A, 1);
        QVERIFY(d.sub5().pressButton(IDC_SUB5_SAMPLE));
        d.selectPage(0);
        d.sub1().setItemText(IDC_SUB1_LINE1, u"目安の社名"_qs);
        d.sub1().setCheck(IDC_SUB1_BOLD2, 0);
        QVERIFY(d.sub1().pressButton(IDC_SUB1_SAMPLE));
        QVERIFY(views.mismatches.isEmpty());
        d.EndDialog(IDCANCEL);
    });
    QCOMPARE(settings.size(), 2);
    // Page 2: the lines as loaded, seal B, the printing page's choices.
    QCOMPARE(lines[0].value(0), u"㈱ソフト表計算サービス"_qs);
    // Typeface 1 and left 3 were set a moment ago on the printing page; the -2 was not edited
    // here.
    QCOMPARE(settings[0].mid(0, 3), QStringList({u"1"_qs, u"3"_qs, u"-2"_qs}));
    QCOMPARE(settings[0][5], u"2"_qs);
    QCOMPARE(settings[0][6], u"4"_qs);
    // Page 1: its own edits, its bold flags, the seal as page 2 left it.
    QCOMPARE(lines[1].size(), 8);
    QCOMPARE(lines[1].value(0), u"目安の社名"_qs);
    QCOMPARE(settings[1][0], u"1"_qs);
    // The fixture has the first two flags set; clearing IDC_SUB1_BOLD2 leaves only the first.
    QCOMPARE(settings[1][3], u"1,0,0,0,0,0,0,0"_qs);
    // It was "2", seal B, in the first view. Pressing IDC_PREVIEW_SEAL_NONE there set the page's
    // own value to 0, and the second view starts from that.
    QCOMPARE(settings[1][5], u"0"_qs);
    QCOMPARE(settings[1][8], u"3"_qs);
}

void DlgBaseTest::sealImportReplaceAndDelete()
{
    TestStore store;
    QTemporaryDir pictures;
    // The mixed-case extension has to be accepted. The two sides differ so that a swapped width
    // and height would show in the size text. The second picture is 100 by 100, exactly the
    // smallest size allowed.
    const QString big = writeImage(pictures.filePath(u"seal.Jpg"_qs), 600, 300, "JPG");
    const QString square = writeImage(pictures.filePath(u"other.jpg"_qs), 100, 100, "JPG");
    const QString sealA = getSealImagePath(1), sealB = getSealImagePath(2);
    // Seal A exists but is no picture: it shows as not registered and can still be deleted.
    TestStore::writeBytes(sealA, "not a picture");

    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, 3);
    runDialog([&](CDlgBase &d) {
        CDlgSub5 &p = d.sub5();
        d.selectPage(1);
        QCOMPARE(p.itemText(IDC_SUB5_SIZE), u"未登録"_qs);
        // The button goes by whether a file is there, not by whether it can be shown; otherwise a
        // damaged image could not be removed.
        QVERIFY(p.isItemEnabled(IDC_SUB5_DELETE));

        // Import for B leaves A alone; the size is shown.
        p.sendCommand(IDC_SUB5_SEAL_B);
        p.checkRadio(IDC_SUB5_SEAL_A, 1);
        QVERIFY(!p.isItemEnabled(IDC_SUB5_DELETE));
        // Takes the first file answer, `big`; the next press takes `square`.
        QVERIFY(p.pressButton(IDC_SUB5_REGIST));
        // The same bytes, so the picture is copied as it is and not encoded again.
        QCOMPARE(TestStore::readBytes(sealB), TestStore::readBytes(big));
        QCOMPARE(TestStore::readBytes(sealA), QByteArray("not a picture"));
        QCOMPARE(p.itemText(IDC_SUB5_SIZE), u"W 600px    H 300px"_qs);
        QVERIFY(p.isItemEnabled(IDC_SUB5_DELETE));
        // Replaced whole, no leftovers beside it.
        QVERIFY(p.pressButton(IDC_SUB5_REGIST));
        QCOMPARE(TestStore::readBytes(sealB), TestStore::readBytes(square));
        QCOMPARE(p.itemText(IDC_SUB5_SIZE), u"W 100px    H 100px"_qs);

        // Delete asks, deletes, says so.
        p.sendCommand(IDC_SUB5_SEAL_A);
        p.checkRadio(IDC_SUB5_SEAL_A, 0);
        QVERIFY(p.pressButton(IDC_SUB5_DELETE));
        QCOMPARE(platform::checkFileExist(sealA), 0);
        QCOMPARE(p.itemText(IDC_SUB5_SIZE), u"未登録"_qs);
        QVERIFY(!p.isItemEnabled(IDC_SUB5_DELETE));
        d.EndDialog(IDCANCEL);
    }, {big, square});
    QCOMPARE(boxes.texts(), QStringList({u"社印画像を削除しますか？"_qs, u"社印画像を削除致しました。！　"_qs}));
    // A temporary or backup file with the same beginning of the name would show up here as a
    // second entry.
    QStringList names = QDir(workPaths().inf).entryList({u"img*"_qs});
    QCOMPARE(names, QStringList({u"imgB.JPG"_qs}));

    // A delete that fails is reported.
    QVERIFY(QDir().mkpath(sealA + u"/x"_qs));
    ScriptedMessageBoxes failing;
    failing.answer(IDOK);
    // Called directly, it asks nothing and reports only the failure; the question belongs to the
    // page. A folder with something in it stands at the path, so the delete cannot succeed.
    QVERIFY(!deleteSealImage(1));
    QCOMPARE(failing.texts(), QStringList({u"社印画像を削除出来ませんでした。"_qs}));
}

void DlgBaseTest::aSealDeleteThatCannotLookDeletesNothing_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    QTest::newRow("unanswered") << EIO << u"共有フォルダが応答しませんでした。\n削除は行われていません、もう一度やり直して下さい。"_qs;
    QTest::newRow("refused") << EACCES << u"社印画像を削除出来ませんでした。"_qs;
}

// The delete of a seal image whose look at it the share leaves unanswered
// or refuses (after the page's own look found it): the image stays, and the
// page never says that it was deleted.
void DlgBaseTest::aSealDeleteThatCannotLookDeletesNothing()
{
    QFETCH(int, error);
    QFETCH(QString, text);
    TestStore store;
    const QString sealA = getSealImagePath(1);
    TestStore::writeBytes(sealA, "not a picture");
    bool armed = false;
    int looks = 0;  // the page's own look first
    // Counts only looks at seal A made while armed. The first gives 1 > 1, false, and passes; the
    // second and later ones return the error. So the page still finds the image, and the failure
    // falls on the delete itself.
    const platform::FileStatusSeam::Installer share(
        [&](const QString &path) { return armed && path == sealA && ++looks > 1 ? error : 0; });
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, 2);
    runDialog([&](CDlgBase &d) {
        CDlgSub5 &p = d.sub5();
        d.selectPage(1);
        p.sendCommand(IDC_SUB5_SEAL_A);
        p.checkRadio(IDC_SUB5_SEAL_A, 0);
        // Shows that the page has found the image before the trouble starts; without this the
        // press might do nothing.
        QVERIFY(p.isItemEnabled(IDC_SUB5_DELETE));
        // Set for the press alone, so neither loading nor closing the dialog meets the error.
        armed = true;
        QVERIFY(p.pressButton(IDC_SUB5_DELETE));
        armed = false;
        d.EndDialog(IDCANCEL);
    });
    QCOMPARE(boxes.texts(), QStringList({u"社印画像を削除しますか？"_qs, text}));
    QCOMPARE(TestStore::readBytes(sealA), QByteArray("not a picture"));
}

void DlgBaseTest::sealRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("message");
    const QString notJpeg = u"JPG  以外のファイル形式以外には対応していません。"_qs;
    // This row and the next give the same message from opposite sides: a right name with wrong
    // content, and right content with a wrong name. Both have to fit.
    QTest::newRow("a PNG named .jpg") << u"fake.jpg"_qs << 300 << 300 << QByteArray("PNG") << notJpeg;
    QTest::newRow("a JPEG named .jpeg") << u"seal.jpeg"_qs << 300 << 300 << QByteArray("JPG") << notJpeg;
    // One pixel below the limit in width with plenty of height: a single short side is enough for
    // a refusal.
    QTest::newRow("too narrow") << u"narrow.JPG"_qs << 99 << 500 << QByteArray("JPG")
                                << u"横：99px  -  縦：500px\n社印画像のサイズが小さすぎます!　　\n100px 以上必要です。"_qs;
    // The empty format marks this row for sealRefusals(), which then ignores the two sizes.
    QTest::newRow("cut short") << u"cut.jpg"_qs << 0 << 0 << QByteArray() << u"社印画像の読み出しに失敗しました。"_qs;
}

void DlgBaseTest::sealRefusals()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, format);
    QFETCH(QString, message);
    TestStore store;
    QTemporaryDir pictures;
    QString path = pictures.filePath(name);
    if (format.isEmpty()) {
        // The start of a real JPEG only.
        writeImage(path, 300, 300, "JPG");
        // The first 200 bytes still begin like a JPEG, so the file gets past the check of its type
        // and fails only when the picture is read, with a message of its own.
        TestStore::writeBytes(path, TestStore::readBytes(path).left(200));
    } else {
        writeImage(path, width, height, format.constData());
    }
    // Need not be a picture; it is only compared byte by byte, to show that a refused import
    // leaves the registered seal as it was.
    const QByteArray before = "the old seal";
    TestStore::writeBytes(getSealImagePath(1), before);
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    runDialog([](CDlgBase &d) {
        QVERIFY(d.sub5().pressButton(IDC_SUB5_REGIST));
        d.EndDialog(IDCANCEL);
    }, {path});
    QCOMPARE(boxes.texts(), QStringList({message}));
    QCOMPARE(TestStore::readBytes(getSealImagePath(1)), before);
}

// Supplies main() with the application object that widgets need. The include after it is required
// because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(DlgBaseTest)
#include "tst_dlgbase.moc"
