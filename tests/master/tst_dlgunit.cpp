// The unit picker and the unit editor on a data store of their own: what the
// picker offers, how it is chosen from, and what the editor writes.

#include "controls/blockbusy.h"
#include "master/dlgunit.h"
#include "platform/win/dialogseam.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgeditunit.h"
#include "resources/ids/dlgmsg.h"
#include "resources/ids/dlgunit.h"
#include "store/helper_store.h"
#include "store/lan.h"
#include "store/workfolders.h"

#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>

#include <cerrno>

namespace {

struct PickerRun {
    int result = -1;
    QString unit;
    QStringList entries;
    QString selected;
};

// Opens the picker on `current` and lets `act` do what the user does.
PickerRun runPicker(const QString &current, const std::function<void(CDlgUnit &, CListBox &)> &act)
{
    PickerRun run;
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgUnit>([&](CDlgUnit &d) {
        auto *list = d.itemAs<CListBox>(IDC_UNIT_LIST);
        for (int i = 0; i < list->GetCount(); ++i)
            run.entries << list->GetText(i);
        run.selected = list->GetCurSel() >= 0 ? list->GetText(list->GetCurSel()) : QStringLiteral("<none>");
        if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
            d.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/unitpicker.png"));
        act(d, *list);
    });
    CDlgUnit dlg;
    dlg.m_strCurrent = current;
    dlg.m_nPosX = 100;
    dlg.m_nPosY = 100;
    dlg.m_nPosDy = -1;
    run.result = dlg.DoModal();
    run.unit = dlg.m_strUnit;
    return run;
}

void press(QWidget *target, Qt::Key key)
{
    QTest::keyClick(target, key);
}

QPoint entryCentre(CListBox &list, int index)
{
    list.doItemsLayout();
    return list.visualItemRect(list.item(index)).center();
}

} // namespace

class DlgUnitTest : public QObject
{
    Q_OBJECT

    const platform::PauseSeam::Installer m_noPauses{[](int) {}};

private slots:
    void pickerOffersFileOrDefaults();
    void pickerChoices();
    void pickerShowsAUnitWithABrokenByte();
    void editorSavesAndReleasesBlock();
    void editorFailuresAndPlacement();
    void editorNeverSavesOverAListItCouldNotRead_data();
    void editorNeverSavesOverAListItCouldNotRead();
    void onlyTheBackupStanding();
    void aUnitHoldingAControlCharacter();
};

void DlgUnitTest::pickerOffersFileOrDefaults()
{
    TestStore store;
    // No Unit.dst: the four defaults, and nothing is written.
    PickerRun run = runPicker(QStringLiteral("ヶ"), [](CDlgUnit &d, CListBox &) { d.pressButton(IDCANCEL); });
    QCOMPARE(run.entries, QStringList({"本", "ヶ所", "ｍ", "個"}));
    QCOMPARE(run.selected, QStringLiteral("ヶ所"));
    QVERIFY(!QFile::exists(getUnitDst()));

    // The file as a Windows computer wrote it: every line, a blank one too.
    TestStore::writeBytes(getUnitDst(), TestStore::windowsLines({"式", "", "セット"}));
    run = runPicker(QStringLiteral("箱"), [](CDlgUnit &d, CListBox &) { d.pressButton(IDCANCEL); });
    QCOMPARE(run.entries, QStringList({"式", "", "セット"}));
    QCOMPARE(run.selected, QStringLiteral("<none>"));
}

void DlgUnitTest::pickerChoices()
{
    TestStore store;
    TestStore::writeBytes(getUnitDst(), TestStore::windowsLines({"式", "セット", "箱"}));

    // A click (press and release) on an entry chooses it.
    PickerRun run = runPicker(QString(), [](CDlgUnit &, CListBox &list) {
        const QPoint p = entryCentre(list, 1);
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, p);
    });
    QCOMPARE(run.result, int(IDOK));
    QCOMPARE(run.unit, QStringLiteral("セット"));

    // A release without its press (the double click that opened the picker)
    // chooses nothing.
    run = runPicker(QStringLiteral("箱"), [](CDlgUnit &d, CListBox &list) {
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, entryCentre(list, 0));
        QVERIFY(!d.isEnded());
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(run.result, int(IDCANCEL));

    // Enter takes the selected entry, or closes without one.
    run = runPicker(QStringLiteral("セ"), [](CDlgUnit &, CListBox &list) { press(&list, Qt::Key_Return); });
    QCOMPARE(run.result, int(IDOK));
    QCOMPARE(run.unit, QStringLiteral("セット"));
    run = runPicker(QString(), [](CDlgUnit &, CListBox &list) { press(&list, Qt::Key_Return); });
    QCOMPARE(run.result, int(IDCANCEL));

    // Typing a letter or a digit, Backspace or Delete steps aside for the cell.
    for (Qt::Key key : {Qt::Key_K, Qt::Key_5, Qt::Key_Backspace, Qt::Key_Delete}) {
        run = runPicker(QStringLiteral("セ"), [key](CDlgUnit &, CListBox &list) { press(&list, key); });
        QCOMPARE(run.result, int(IDCANCEL));
        QCOMPARE(run.unit, QString());
    }
    // The clearing button hands back an empty unit with IDOK.
    run = runPicker(QStringLiteral("セ"), [](CDlgUnit &d, CListBox &) { d.pressButton(IDC_UNIT_CLEAR_CELL); });
    QCOMPARE(run.result, int(IDOK));
    QCOMPARE(run.unit, QString());
}

void DlgUnitTest::pickerShowsAUnitWithABrokenByte()
{
    // "式", then セット cut inside ト on a Windows computer.
    TestStore store;
    const QByteArray cut("\x83\x5a\x83\x62\x83");
    TestStore::writeBytes(getUnitDst(), "\x8e\xae\r\n" + cut + "\r\n");
    QString shown;
    PickerRun run = runPicker(QString(), [&](CDlgUnit &, CListBox &list) {
        shown = list.item(1)->text();
        const QPoint p = entryCentre(list, 1);
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, p);
    });
    QCOMPARE(run.entries.size(), 2);
    QCOMPARE(shown, u"セッ\uFFFD"_qs);
    QCOMPARE(run.result, int(IDOK));
    QCOMPARE(sjis::encode(run.unit), cut);
}

void DlgUnitTest::editorSavesAndReleasesBlock()
{
    TestStore store;
    TestStore::writeBytes(getUnitDst(), TestStore::windowsLines({"式", "", "セット"}));

    // The register button takes "_UNIT_", runs the editor and shows the new
    // list; the editor releases the block when it goes.
    platform::ScriptedDialogs dialogs;
    QString editorText;
    QStringList after;
    dialogs.expect<CDlgUnit>([&](CDlgUnit &d) {
        d.pressButton(IDC_UNIT_REGISTER);
        auto *list = d.itemAs<CListBox>(IDC_UNIT_LIST);
        for (int i = 0; i < list->GetCount(); ++i)
            after << list->GetText(i);
        d.pressButton(IDCANCEL);
    });
    dialogs.expect<CDlgEditUnit>([&](CDlgEditUnit &e) {
        auto *edit = e.itemAs<CMultiLineEdit>(IDC_EDITUNIT_TEXT);
        editorText = edit->text();
        if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
            e.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/uniteditor.png"));
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        edit->insertPlainText(QStringLiteral("\r\n\r\n箱"));
        e.pressButton(IDC_EDITUNIT_SAVE);
    });
    CDlgUnit picker;
    QCOMPARE(picker.DoModal(), int(IDCANCEL));
    QCOMPARE(editorText, QStringLiteral("式\r\nセット\r\n"));   // blank lines dropped
    QCOMPARE(after, QStringList({"式", "セット", "箱"}));
    QCOMPARE(TestStore::readBytes(getUnitDst()), TestStore::windowsLines({"式", "セット", "箱"}));
    QVERIFY(LAN_BlockIn(QStringLiteral("_UNIT_"), nullptr));
    LAN_BlockOut(QStringLiteral("_UNIT_"), true);

    // "保存" without a change closes without touching the file.
    const QByteArray before = TestStore::readBytes(getUnitDst());
    QFile::remove(getUnitDst() + QStringLiteral("_bak"));
    dialogs.expect<CDlgEditUnit>([](CDlgEditUnit &e) { e.pressButton(IDC_EDITUNIT_SAVE); });
    CDlgEditUnit unchanged;
    QCOMPARE(unchanged.DoModal(), int(IDCANCEL));
    QCOMPARE(TestStore::readBytes(getUnitDst()), before);
    QVERIFY(!QFile::exists(getUnitDst() + QStringLiteral("_bak")));

    // Held by another computer: the busy box names it and no editor opens.
    store.becomeComputer(QStringLiteral("PC2"));
    QVERIFY(LAN_BlockIn(QStringLiteral("_UNIT_"), nullptr));
    store.becomeComputer(QStringLiteral("PC1"));
    QString busyText, busyHolder;
    dialogs.expect<CDlgUnit>([&](CDlgUnit &d) {
        dialogs.expect<CDlgMsg>([&](CDlgMsg &m) {
            busyText = m.itemText(IDC_MSG_TEXT);
            busyHolder = m.itemText(IDC_MSG_HOLDER);
            m.pressButton(IDOK);
        });
        d.pressButton(IDC_UNIT_REGISTER);
        d.pressButton(IDCANCEL);
    });
    CDlgUnit busy;
    busy.DoModal();
    QCOMPARE(busyText, QStringLiteral("現在、設定中です、しばらくお待ち下さい。・・・"));
    QCOMPARE(busyHolder, QStringLiteral("作業中コンピュータ\n[ PC2 ]"));
    QCOMPARE(dialogs.pendingScripts(), 0);
    QCOMPARE(dialogs.dialogs.size(), 5);
    QCOMPARE(dialogs.dialogs.at(3).caption, QStringLiteral("単位の設定中"));
    QCOMPARE(dialogs.dialogs.last().templateId, IDD_UNIT);   // no editor after the busy picker
    QCOMPARE(dialogs.mismatches, QStringList());
}

void DlgUnitTest::editorFailuresAndPlacement()
{
    TestStore store;
    TestStore::writeBytes(getUnitDst(), TestStore::windowsLines({"式"}));
    const QByteArray before = TestStore::readBytes(getUnitDst());
    // Another computer holds the file's lock: told, nothing written, closed.
    QVERIFY(QDir().mkdir(getUnitDst() + QStringLiteral("_lock")));
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    platform::ScriptedDialogs dialogs;
    QPoint position;
    dialogs.expect<CDlgEditUnit>([&](CDlgEditUnit &e) {
        position = e.geometry().topLeft();
        e.itemAs<CMultiLineEdit>(IDC_EDITUNIT_TEXT)->insertPlainText(QStringLiteral("箱\r\n"));
        e.pressButton(IDC_EDITUNIT_SAVE);
    });
    const QRect d = platform::desktopRect();
    CDlgEditUnit editor;
    editor.m_bPlace = 1;
    editor.m_nPosX = 0;
    editor.m_nPosY = d.bottom() - 30;
    editor.m_nPosDy = -10;
    QCOMPARE(editor.DoModal(), int(IDOK));
    QCOMPARE(boxes.texts(), QStringList({"他の人が処理中につき、排他制御が働きました。"}));
    QCOMPARE(boxes.captions(), QStringList({"排他制御作動"}));
    QCOMPARE(TestStore::readBytes(getUnitDst()), before);
    // Near the bottom the editor ends at the anchor's top edge; near the
    // left it starts 50 pixels in.
    QCOMPARE(position, QPoint(d.left() + 50, editor.m_nPosY - editor.height()));
}

void DlgUnitTest::editorNeverSavesOverAListItCouldNotRead_data()
{
    QTest::addColumn<int>("error");   // what the looks at Unit.dst answer; ENOENT: there is no file
    QTest::addColumn<int>("looks");   // how many looks fail from the first; -1: every one
    QTest::addColumn<QString>("told");  // the box at the opening, "" none
    const QString silent = u"共有フォルダが応答しませんでした。\nもう一度やり直して下さい。"_qs;
    const QString unread = u"単位リストファイルをオープン出来ませんでした。"_qs;
    QTest::newRow("every look unanswered") << int(EIO) << -1 << silent;
    QTest::newRow("the first look unanswered") << int(EIO) << 1 << silent;
    QTest::newRow("the first two looks unanswered") << int(EIO) << 2 << silent;
    QTest::newRow("every look timed out") << int(ETIMEDOUT) << -1 << silent;
    QTest::newRow("every look refused") << int(EACCES) << -1 << unread;
    QTest::newRow("the first look refused") << int(EPERM) << 1 << unread;
    QTest::newRow("no such file") << int(ENOENT) << -1 << QString();
}

// The editor opened while the share does not answer (or refuses) the looks
// at Unit.dst: it says so, and its 保存 after the share answers again writes
// nothing over the list. Only a list the share says is not there starts
// empty and is saved.
void DlgUnitTest::editorNeverSavesOverAListItCouldNotRead()
{
    QFETCH(int, error);
    QFETCH(int, looks);
    QFETCH(QString, told);
    TestStore store;
    const QByteArray before = TestStore::windowsLines({"式", "セット"});
    if (error != ENOENT)
        TestStore::writeBytes(getUnitDst(), before);
    bool silent = true;
    int seen = 0;
    const platform::FileStatusSeam::Installer share([&](const QString &path) {
        return silent && path.startsWith(getUnitDst()) && (looks < 0 || seen++ < looks) ? error : 0;
    });
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, 2);
    platform::ScriptedDialogs dialogs;
    QString shown;
    bool ended = true;
    dialogs.expect<CDlgEditUnit>([&](CDlgEditUnit &e) {
        auto *edit = e.itemAs<CMultiLineEdit>(IDC_EDITUNIT_TEXT);
        shown = edit->text();
        QCOMPARE(boxes.texts(), told.isEmpty() ? QStringList() : QStringList{told});
        silent = false;
        edit->moveCursor(QTextCursor::End);
        edit->insertPlainText(QStringLiteral("箱\r\n"));
        e.pressButton(IDC_EDITUNIT_SAVE);
        ended = e.isEnded();
        if (!ended)
            e.EndDialog(IDCANCEL);
    });
    CDlgEditUnit editor;
    editor.DoModal();
    QCOMPARE(dialogs.pendingScripts(), 0);
    QCOMPARE(shown, QString());
    if (told.isEmpty()) {
        QVERIFY(ended);
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(TestStore::readBytes(getUnitDst()), TestStore::windowsLines({"箱"}));
        return;
    }
    QVERIFY(!ended);   // what was typed stays on show
    QCOMPARE(boxes.texts(), QStringList({told, u"単位リストファイルを読み込めなかったため、保存出来ません。"_qs}));
    QCOMPARE(TestStore::readBytes(getUnitDst()), before);
    QVERIFY(!QFileInfo::exists(getUnitDst() + u"_bak"_qs));
}

// Unit.dst gone and its _bak left (a writer stopped between its two
// renames): the picker and the editor show the _bak's lines as they stand
// and put nothing back; the editor's 保存 puts the _bak back under the
// file's lock, as every writer does, and writes what was typed over it.
void DlgUnitTest::onlyTheBackupStanding()
{
    TestStore store;
    const QString bak = getUnitDst() + u"_bak"_qs;
    TestStore::writeBytes(bak, TestStore::windowsLines({"式", "セット"}));
    PickerRun run = runPicker(QString(), [](CDlgUnit &d, CListBox &) { d.pressButton(IDCANCEL); });
    QCOMPARE(run.entries, QStringList({"式", "セット"}));
    QVERIFY(!QFileInfo::exists(getUnitDst()));

    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();
    platform::ScriptedDialogs dialogs;
    QString shown;
    bool ended = false;
    dialogs.expect<CDlgEditUnit>([&](CDlgEditUnit &e) {
        auto *edit = e.itemAs<CMultiLineEdit>(IDC_EDITUNIT_TEXT);
        shown = edit->text();
        QVERIFY(!QFileInfo::exists(getUnitDst()));
        edit->moveCursor(QTextCursor::End);
        edit->insertPlainText(QStringLiteral("箱\r\n"));
        e.pressButton(IDC_EDITUNIT_SAVE);
        ended = e.isEnded();
        if (!ended)
            e.EndDialog(IDCANCEL);
    });
    CDlgEditUnit editor;
    editor.DoModal();
    QCOMPARE(shown, QStringLiteral("式\r\nセット\r\n"));
    QVERIFY(ended);
    QCOMPARE(TestStore::readBytes(getUnitDst()), TestStore::windowsLines({"式", "セット", "箱"}));
    QCOMPARE(boxes.texts(), QStringList{u"バックアップファイルを復元しました。"_qs});
}

// A unit list holding 「ケ<0x1A>所」 (an older program wrote it): the picker
// offers ケ所; the editor says which line held the character and shows it
// without; 保存, nothing typed, writes the line so.
void DlgUnitTest::aUnitHoldingAControlCharacter()
{
    TestStore store;
    TestStore::writeBytes(getUnitDst(), TestStore::windowsLines({u"式"_qs, u"ケ\x1A所"_qs}));
    PickerRun run = runPicker(QString(), [](CDlgUnit &d, CListBox &) { d.pressButton(IDCANCEL); });
    QCOMPARE(run.entries, QStringList({"式", "ケ所"}));

    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    platform::ScriptedDialogs dialogs;
    QString shown;
    dialogs.expect<CDlgEditUnit>([&](CDlgEditUnit &e) {
        shown = e.itemAs<CMultiLineEdit>(IDC_EDITUNIT_TEXT)->text();
        e.pressButton(IDC_EDITUNIT_SAVE);
    });
    CDlgEditUnit editor;
    QCOMPARE(editor.DoModal(), int(IDOK));
    QCOMPARE(shown, QStringLiteral("式\r\nケ所\r\n"));
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().at(0).contains(u"2行目　0x1A"_qs), qPrintable(boxes.texts().at(0)));
    QCOMPARE(TestStore::readBytes(getUnitDst()), TestStore::windowsLines({"式", "ケ所"}));
}

QTEST_MAIN(DlgUnitTest)
#include "tst_dlgunit.moc"
