// The shared pick lists (phrase lists, staff names, remark lines) through
// their pickers and editors on a data store of their own: files as a
// Windows computer writes them, what the pickers offer and hand back, what
// the editors write, and how they refuse.

#include "controls/blockbusy.h"
#include "master/picklistdialogs.h"
#include "platform/core/cp932.h"
#include "platform/win/dialogseam.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgmsg.h"
#include "resources/ids/listeditor.h"
#include "resources/ids/listpicker.h"
#include "store/filelock.h"
#include "store/helper_holder.h"
#include "store/helper_store.h"
#include "store/lan.h"
#include "store/sharedfile.h"
#include "store/workfolders.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QThread>

namespace {

QByteArray fixture(const QString &name)
{
    return TestStore::readBytes(QStringLiteral(SOLBECK_TEST_DATA "/picklists/") + name);
}

// The Windows-written file that fits a list's limits.
QString fixtureOf(const PickList &list)
{
    switch (list.role) {
    case PickListRole::Subject:
        return QStringLiteral("subjects.dst");
    case PickListRole::Condition:
        return list.letter == u'E' ? QStringLiteral("itemnames.dst") : QStringLiteral("conditions.dst");
    case PickListRole::Staff:
        return QStringLiteral("staff.dst");
    case PickListRole::RemarkLine:
        break;
    }
    return QStringLiteral("remarklines.dst");
}

QList<const PickList *> everyList()
{
    QList<const PickList *> all = phraseLists();
    all << &staffList() << remarkLineList(1) << remarkLineList(2) << remarkLineList(3);
    return all;
}

QString rowName(const PickList &l)
{
    return l.fileName;
}

// With SOLBECK_GRAB_DIR set, the dialog as it shows is saved there.
void grabTo(QWidget &w, const QString &name)
{
    if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
        w.grab().save(QString::fromLocal8Bit(dir) + u'/' + name);
}

// A double click as the window system delivers it: press, release, then
// the second press, its double-click event and its release. (QTest's
// mouseDClick on a widget sends the double-click event alone, with no
// release after it, which no user can do.)
void doubleClick(QWidget *w, QPoint p)
{
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &dbl);
    QTest::mouseRelease(w, Qt::LeftButton, {}, p);
}

QStringList entries(CDialogBase &d)
{
    QStringList out;
    auto *list = d.itemAs<CListBox>(IDC_PICK_LIST);
    for (int i = 0; i < list->GetCount(); ++i)
        out << list->GetText(i);
    return out;
}

QString selected(CDialogBase &d)
{
    auto *list = d.itemAs<CListBox>(IDC_PICK_LIST);
    return list->GetCurSel() >= 0 ? list->GetText(list->GetCurSel()) : QStringLiteral("<none>");
}

// The picker of a list as the fields open it.
std::unique_ptr<CListPicker> pickerFor(const PickList &l)
{
    switch (l.role) {
    case PickListRole::Subject:
        return std::make_unique<CDlgSelectKenm>(l.letter);
    case PickListRole::Condition:
        return std::make_unique<CDlgSelectKenSub>(l.letter);
    case PickListRole::Staff:
        return std::make_unique<CDlgSelectSign>();
    case PickListRole::RemarkLine:
        break;
    }
    return std::make_unique<CDlgList>(l.letter.unicode() - u'A' + 1);
}

QPoint entryCentre(CListBox &list, int index)
{
    list.doItemsLayout();
    return list.visualItemRect(list.item(index)).center();
}

// Types into an editor's text as a user does (the edit is then modified).
void typeInto(CListEditor &e, const QString &text, bool atEnd = true)
{
    auto *edit = e.itemAs<CMultiLineEdit>(IDC_LISTEDIT_TEXT);
    edit->setFocus();
    edit->moveCursor(atEnd ? QTextCursor::End : QTextCursor::Start);
    edit->insertPlainText(text);
}

void replaceText(CListEditor &e, const QString &text)
{
    auto *edit = e.itemAs<CMultiLineEdit>(IDC_LISTEDIT_TEXT);
    edit->selectAll();
    edit->insertPlainText(text);
}

} // namespace

class PickListsTest : public QObject
{
    Q_OBJECT

    const platform::PauseSeam::Installer m_noPauses{[](int) {}};

private slots:
    void tableOfLists();
    void windowsFileRoundTrips_data();
    void windowsFileRoundTrips();
    void emptiedListIsAnEmptyFile();
    void editorCutsAndRefuses_data();
    void editorCutsAndRefuses();
    void staffNamesWarnBeforeTheFileIsTouched();
    void editorFailureKeepsWhatWasTyped();
    void editorKeepsWhatOthersRegistered_data();
    void editorKeepsWhatOthersRegistered();
    void readerLeavesTheBackupToTheLockHolder();
    void cutBytesFromAnotherComputer();
    void aLineHoldingAControlCharacter_data();
    void aLineHoldingAControlCharacter();
    void pickerKeys_data();
    void pickerKeys();
    void statementSubjectsAndBlankEntries();
    void registerUnderTheListsBlock();
    void aListsBlockTheDiskRefusesIsSaidOnce();
    void placement();
    void registrationAppends();
    void registrationKeepsAWindowsFile();
    void registrationRefusesWhatCannotBeStored_data();
    void registrationRefusesWhatCannotBeStored();
    void twoProcessesShareOneList();
};

void PickListsTest::tableOfLists()
{
    TestStore store;
    // The fourteen phrase lists: five subject lists from the kind table, A-I.
    const QList<const PickList *> phrases = phraseLists();
    QCOMPARE(phrases.size(), 14);
    QStringList files, blocks;
    for (const PickList *l : phrases)
    {
        files << l->fileName;
        blocks << l->blockKey;
    }
    QCOMPARE(files, QStringList({"Kenmei.dst", "KenmeiN.dst", "KenmeiM.dst", "KenmeiR.dst", "KenmeiO.dst", "Kennk.dst",
                                 "Kennn.dst", "Kensi.dst", "Kenkg.dst", "KenDe.dst", "KenU1.dst", "KenU2.dst",
                                 "KenU3.dst", "KenU4.dst"}));
    QCOMPARE(blocks, QStringList({"FKIS", "FKIN", "FKIM", "FKIR", "FKIO", "FNKNK", "FNKNN", "FNKSI", "FNKKG", "FNKDE",
                                  "FNKU1", "FNKU2", "FNKU3", "FNKU4"}));
    // The paths are the store's own.
    QCOMPARE(pickListPath(*subjectList(u'S')), getKenmeiDst());
    QCOMPARE(pickListPath(*conditionList(u'E')), getKenDeDst());
    QCOMPARE(pickListPath(*conditionList(u'I')), getKenU4Dst());
    QCOMPARE(pickListPath(staffList()), getSignDst());
    QCOMPARE(conditionList(u'E')->lineLimit, 120);
    QCOMPARE(conditionList(u'E')->registerLimit, 90);
    QVERIFY(!subjectList(u'D') && !conditionList(u'J') && !remarkLineList(4));
    QCOMPARE(remarkLineList(2)->fileName, QStringLiteral("ContB.dst"));
    QVERIFY(remarkLineList(2)->blockKey.isEmpty());
}

void PickListsTest::windowsFileRoundTrips_data()
{
    QTest::addColumn<int>("index");
    const QList<const PickList *> all = everyList();
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(qPrintable(rowName(*all[i]))) << i;
}

void PickListsTest::windowsFileRoundTrips()
{
    QFETCH(int, index);
    const PickList &list = *everyList().at(index);
    TestStore store;
    const QByteArray windows = fixture(fixtureOf(list));
    QVERIFY(!windows.isEmpty());
    TestStore::writeBytes(pickListPath(list), windows);
    QStringList lines;
    for (const QByteArray &l : windows.split('\n'))
        if (!l.isEmpty())
            lines << sjis::decode(l.chopped(1));

    // The picker offers every line in file order.
    platform::ScriptedDialogs dialogs;
    QStringList offered;
    dialogs.add([&](CDialogBase &d) {
        offered = entries(d);
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(pickerFor(list)->DoModal(), int(IDCANCEL));
    QCOMPARE(offered, lines);

    // The editor shows the lines and, saved, writes the same bytes under the
    // file's lock; the file before stays as the backup.
    ScriptedMessageBoxes boxes;
    QString shown;
    dialogs.add([&](CDialogBase &d) {
        auto &e = dynamic_cast<CListEditor &>(d);
        shown = e.itemAs<CMultiLineEdit>(IDC_LISTEDIT_TEXT)->text();
        typeInto(e, QStringLiteral("x"));
        e.itemAs<CMultiLineEdit>(IDC_LISTEDIT_TEXT)->undo();   // typed and taken back: modified all the same
        e.pressButton(IDC_LISTEDIT_SAVE);
    });
    CListEditor editor(list);
    // Nothing changed in the end: nothing is written (the staff editor says so with IDCANCEL).
    QCOMPARE(editor.DoModal(), list.role == PickListRole::Staff ? int(IDCANCEL) : int(IDOK));
    QCOMPARE(shown, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QCOMPARE(TestStore::readBytes(pickListPath(list)), windows);
    QVERIFY(!QFileInfo::exists(getLockPath(pickListPath(list))));
    QVERIFY(TestStore::temporariesOf(pickListPath(list)).isEmpty());
    QVERIFY(boxes.boxes.isEmpty());
}

void PickListsTest::emptiedListIsAnEmptyFile()
{
    TestStore store;
    for (const PickList *list : {subjectList(u'M'), conditionList(u'B'), &staffList(), remarkLineList(3)}) {
        TestStore::writeBytes(pickListPath(*list), fixture(fixtureOf(*list)));
        platform::ScriptedDialogs dialogs;
        dialogs.add([](CDialogBase &d) {
            auto &e = dynamic_cast<CListEditor &>(d);
            replaceText(e, QStringLiteral("\r\n\r\n"));
            e.pressButton(IDC_LISTEDIT_SAVE);
        });
        CListEditor editor(*list);
        QCOMPARE(editor.DoModal(), int(IDOK));
        QCOMPARE(QFileInfo(pickListPath(*list)).isFile(), true);
        QCOMPARE(QFileInfo(pickListPath(*list)).size(), 0);
        // ... and the picker then offers nothing.
        dialogs.add([](CDialogBase &d) {
            QCOMPARE(entries(d), QStringList());
            d.pressButton(IDCANCEL);
        });
        pickerFor(*list)->DoModal();
    }
    // A list that never existed: the editor starts empty, saving creates it.
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgEditKenSub>([](CDlgEditKenSub &e) {
        QCOMPARE(e.readSignFile(), -1);
        typeInto(e, QStringLiteral("受注後３日"));
        e.pressButton(IDC_LISTEDIT_SAVE);
    });
    CDlgEditKenSub created(u'A');
    QCOMPARE(created.DoModal(), int(IDOK));
    QCOMPARE(TestStore::readBytes(getKennkDst()), TestStore::windowsLines({"受注後３日"}));
}

void PickListsTest::editorCutsAndRefuses_data()
{
    QTest::addColumn<QChar>("letter");   // subject letter, or condition letter prefixed by '+'
    QTest::addColumn<bool>("condition");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("stored");
    const QString a104 = QString(104, u'a');
    QTest::newRow("subject 105 bytes keeps 104") << QChar(u'S') << false << a104 + u'b' << QStringList{a104};
    QTest::newRow("no lone lead byte") << QChar(u'O') << false << QString(103, u'a') + QStringLiteral("あい")
                                       << QStringList{QString(103, u'a')};
    QTest::newRow("item names keep 120") << QChar(u'E') << true << QString(60, u'表') + u'x'
                                         << QStringList{QString(60, u'表')};
    QTest::newRow("list A keeps 60") << QChar(u'A') << true << QString(31, u'ソ') << QStringList{QString(30, u'ソ')};
    QTest::newRow("blank lines and TAB go") << QChar(u'N') << false << u"納品\t一式\r\n\r\n \r\n次"_qs
                                            << QStringList{u"納品一式"_qs, u" "_qs, u"次"_qs};
    QTest::newRow("look-alikes made storable") << QChar(u'C') << true << u"振込〜翌月−１"_qs
                                               << QStringList{u"振込～翌月－１"_qs};
}

void PickListsTest::editorCutsAndRefuses()
{
    QFETCH(QChar, letter);
    QFETCH(bool, condition);
    QFETCH(QString, typed);
    QFETCH(QStringList, stored);
    TestStore store;
    const PickList &list = condition ? *conditionList(letter) : *subjectList(letter);
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    dialogs.add([&](CDialogBase &d) {
        typeInto(dynamic_cast<CListEditor &>(d), typed);
        d.pressButton(IDC_LISTEDIT_SAVE);
    });
    CListEditor editor(list);
    QCOMPARE(editor.DoModal(), int(IDOK));
    QCOMPARE(TestStore::readBytes(pickListPath(list)), TestStore::windowsLines(stored));
    QVERIFY(boxes.boxes.isEmpty());   // phrase lists cut without a word
}

void PickListsTest::staffNamesWarnBeforeTheFileIsTouched()
{
    TestStore store;
    TestStore::writeBytes(getSignDst(), TestStore::windowsLines({"山田"}));
    ScriptedMessageBoxes boxes;
    // Each warning is answered while nothing is locked and the file is whole.
    QStringList seenWhileWarned;
    const platform::MessageBoxSeam::Installer watch([&](const platform::MessageBoxRequest &r) {
        boxes.boxes << r;
        seenWhileWarned << QString::fromLatin1(QFileInfo::exists(getLockPath(getSignDst())) ? "locked" : "free") +
                               u' ' + QString::number(QFileInfo(getSignDst()).size());
        return int(IDOK);
    });
    platform::ScriptedDialogs dialogs;
    const QString forty = QString(20, u'髙');
    dialogs.expect<CDlgEditSign>([&](CDlgEditSign &e) {
        replaceText(e, forty + QStringLiteral("\r\n") + forty + u'x' + QStringLiteral("\r\n佐藤\r\n") + QString(45, u'a'));
        e.pressButton(IDC_LISTEDIT_SAVE);
    });
    CDlgEditSign editor;
    QCOMPARE(editor.DoModal(), int(IDOK));
    QCOMPARE(boxes.captions(), QStringList({"文字数制限", "文字数制限", "文字数制限"}));
    QCOMPARE(boxes.texts().first(), QStringLiteral("文字数 40バイトで適当に切り捨てます、\nご了解下さい。"));
    QCOMPARE(seenWhileWarned, QStringList({"free 6", "free 6", "free 6"}));
    QCOMPARE(TestStore::readBytes(getSignDst()),
             TestStore::windowsLines({forty, forty, "佐藤", QString(40, u'a')}));

    // Unchanged: IDCANCEL, nothing written.
    QFile::remove(getSignDst() + QStringLiteral("_bak"));
    dialogs.expect<CDlgEditSign>([](CDlgEditSign &e) { e.pressButton(IDC_LISTEDIT_SAVE); });
    CDlgEditSign unchanged;
    QCOMPARE(unchanged.DoModal(), int(IDCANCEL));
    QVERIFY(!QFileInfo::exists(getSignDst() + QStringLiteral("_bak")));
}

void PickListsTest::editorFailureKeepsWhatWasTyped()
{
    TestStore store;
    TestStore::writeBytes(getKenmeiDst(), TestStore::windowsLines({"保守"}));
    const QByteArray before = TestStore::readBytes(getKenmeiDst());
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();
    platform::ScriptedDialogs dialogs;

    // Another computer holds the file's lock: said, nothing written, the
    // editor stays open with the text; once the lock is free it saves.
    QVERIFY(QDir().mkdir(getLockPath(getKenmeiDst())));
    QString kept;
    dialogs.expect<CDlgEditKenmei>([&](CDlgEditKenmei &e) {
        typeInto(e, QStringLiteral("点検\r\n"));
        e.pressButton(IDC_LISTEDIT_SAVE);
        QVERIFY(!e.isEnded());
        kept = e.itemAs<CMultiLineEdit>(IDC_LISTEDIT_TEXT)->text();
        QDir().rmdir(getLockPath(getKenmeiDst()));
        e.pressButton(IDC_LISTEDIT_SAVE);
    });
    CDlgEditKenmei editor(u'S');
    QCOMPARE(editor.DoModal(), int(IDOK));
    QCOMPARE(boxes.captions(), QStringList({"排他制御作動"}));
    QCOMPARE(kept, QStringLiteral("保守\r\n点検\r\n"));
    QCOMPARE(TestStore::readBytes(getKenmeiDst()), TestStore::windowsLines({"保守", "点検"}));

    // A character CP932 lacks: said, nothing written, still open.
    boxes.clear();
    dialogs.expect<CDlgEditKenmei>([&](CDlgEditKenmei &e) {
        typeInto(e, QStringLiteral("😀"));
        e.pressButton(IDC_LISTEDIT_SAVE);
        QVERIFY(!e.isEnded());
        e.pressButton(IDCANCEL);
    });
    CDlgEditKenmei refused(u'S');
    QCOMPARE(refused.DoModal(), int(IDCANCEL));
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY(boxes.texts().first().contains(QStringLiteral("😀")));
    QCOMPARE(TestStore::readBytes(getKenmeiDst()), TestStore::windowsLines({"保守", "点検"}));

    // The file is there but cannot be read: the editor never writes over it.
    boxes.clear();
    QVERIFY(QDir().mkdir(getKenmeiNDst()));
    dialogs.expect<CDlgEditKenmei>([&](CDlgEditKenmei &e) {
        typeInto(e, QStringLiteral("新しい件名"));
        e.pressButton(IDC_LISTEDIT_SAVE);
        QVERIFY(!e.isEnded());
        e.pressButton(IDCANCEL);
    });
    CDlgEditKenmei unreadable(u'N');
    QCOMPARE(unreadable.DoModal(), int(IDCANCEL));
    QCOMPARE(boxes.captions(), QStringList({"ファイルオープンエラー"}));
    QVERIFY(QFileInfo(getKenmeiNDst()).isDir());

    // Esc and "閉じる" discard the typing without a question.
    boxes.clear();
    for (int close : std::initializer_list<int>{IDCANCEL, -27}) {
        dialogs.expect<CDlgEditKenmei>([close](CDlgEditKenmei &e) {
            typeInto(e, QStringLiteral("捨てる"));
            if (close == IDCANCEL)
                e.pressButton(IDCANCEL);
            else
                QTest::keyClick(e.item(IDC_LISTEDIT_TEXT), Qt::Key_Escape);
        });
        CDlgEditKenmei discarded(u'S');
        QCOMPARE(discarded.DoModal(), int(IDCANCEL));
    }
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(TestStore::readBytes(getKenmeiDst()), TestStore::windowsLines({"保守", "点検"}));

    // The share does not answer the save's read of the list as it stands
    // now: said, nothing written over it, still open with the text.
    dialogs.expect<CDlgEditKenmei>([&](CDlgEditKenmei &e) {
        typeInto(e, QStringLiteral("清掃"));
        {
            const FileReadSeam::Installer silent([](const QString &p) { return p == getKenmeiDst() ? EIO : 0; });
            e.pressButton(IDC_LISTEDIT_SAVE);
        }
        QVERIFY(!e.isEnded());
        QCOMPARE(TestStore::readBytes(getKenmeiDst()), TestStore::windowsLines({"保守", "点検"}));
        e.pressButton(IDCANCEL);
    });
    CDlgEditKenmei silent(u'S');
    QCOMPARE(silent.DoModal(), int(IDCANCEL));
    QCOMPARE(boxes.texts(), QStringList({"共有フォルダが応答しませんでした。\n書込みは行われていません、もう一度保存して下さい。"}));
    Q_UNUSED(before);
}

// Another computer registers phrases from a document's field (the file's
// lock only, not the editor's block) while the editor is open: its save
// keeps them beside what the user kept and added.
void PickListsTest::editorKeepsWhatOthersRegistered_data()
{
    QTest::addColumn<QStringList>("opened");       // the list as the editor opened it; empty: no file
    QTest::addColumn<QStringList>("registered");   // by the other computer meanwhile
    QTest::addColumn<QString>("typed");            // appended; "=..." replaces the whole text
    QTest::addColumn<QStringList>("stored");
    const QStringList hoshu{u"保守"_qs};
    QTest::newRow("the issue's steps") << hoshu << QStringList{u"点検"_qs} << u"清掃"_qs
                                       << QStringList{u"保守"_qs, u"清掃"_qs, u"点検"_qs};
    QTest::newRow("a line the user removed stays removed")
        << hoshu << QStringList{u"点検"_qs} << u"=清掃"_qs << QStringList{u"清掃"_qs, u"点検"_qs};
    QTest::newRow("emptied by the user") << hoshu << QStringList{u"点検"_qs} << u"="_qs << QStringList{u"点検"_qs};
    QTest::newRow("typed and registered: once") << hoshu << QStringList{u"点検"_qs} << u"点検"_qs
                                                << QStringList{u"保守"_qs, u"点検"_qs};
    QTest::newRow("registered twice, typed once")
        << hoshu << QStringList{u"点検"_qs, u"点検"_qs} << u"点検"_qs
        << QStringList{u"保守"_qs, u"点検"_qs, u"点検"_qs};
    QTest::newRow("no list when it opened") << QStringList() << QStringList{u"点検"_qs, u"修理"_qs} << u"清掃"_qs
                                            << QStringList{u"清掃"_qs, u"点検"_qs, u"修理"_qs};
}

void PickListsTest::editorKeepsWhatOthersRegistered()
{
    QFETCH(QStringList, opened);
    QFETCH(QStringList, registered);
    QFETCH(QString, typed);
    QFETCH(QStringList, stored);
    TestStore store;
    const QString path = getKenmeiMDst();
    if (!opened.isEmpty())
        TestStore::writeBytes(path, TestStore::windowsLines(opened));
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgEditKenmei>([&](CDlgEditKenmei &e) {
        store.becomeComputer(QStringLiteral("PC2"));
        for (const QString &entry : std::as_const(registered))
            QVERIFY(registerPickListEntry(path, entry, subjectList(u'M')->registerLimit));
        store.becomeComputer(QStringLiteral("PC1"));
        if (typed.startsWith(u'='))
            replaceText(e, typed.mid(1));
        else
            typeInto(e, typed);
        e.pressButton(IDC_LISTEDIT_SAVE);
    });
    CDlgEditKenmei editor(u'M');
    QCOMPARE(editor.DoModal(), int(IDOK));
    QCOMPARE(TestStore::readBytes(path), TestStore::windowsLines(stored));
    QVERIFY(boxes.boxes.isEmpty());
}

// A reader takes no lock: where it finds the list missing beside its
// backup (a writer between its two renames, as the Windows program
// replaces), it shows the backup and writes nothing, so the writer's last
// rename is never refused. The backup is put back under the file's lock.
void PickListsTest::readerLeavesTheBackupToTheLockHolder()
{
    TestStore store;
    const QString path = getKenmeiDst();
    const QString bak = path + QStringLiteral("_bak");
    const QByteArray before = TestStore::windowsLines({"保守", "点検"});
    TestStore::writeBytes(bak, before);
    QVERIFY(QDir().mkdir(getLockPath(path)));   // the other computer's replace
    platform::ScriptedDialogs dialogs;
    QStringList offered;
    dialogs.expect<CDlgSelectKenm>([&](CDlgSelectKenm &d) {
        offered = entries(d);
        d.pressButton(IDCANCEL);
    });
    CDlgSelectKenm picker(u'S');
    picker.DoModal();
    QCOMPARE(offered, QStringList({"保守", "点検"}));
    QStringList lines;
    QCOMPARE(readPickList(path, lines), PickListRead::Read);
    QCOMPARE(lines, QStringList({"保守", "点検"}));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(TestStore::readBytes(bak), before);
    // The writer's last step: its temporary renamed to the file, never over one.
    const QByteArray written = TestStore::windowsLines({"保守", "点検", "清掃"});
    TestStore::writeBytes(path + QStringLiteral("_tmp"), written);
    QVERIFY(QFile::rename(path + QStringLiteral("_tmp"), path));
    QVERIFY(QDir().rmdir(getLockPath(path)));
    QCOMPARE(TestStore::readBytes(path), written);

    // Left so, with nobody's lock: the editor shows the backup; its save
    // puts it back under the lock, says so and writes nothing; saved
    // again, it writes.
    QVERIFY(QFile::remove(path));
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    dialogs.expect<CDlgEditKenmei>([&](CDlgEditKenmei &e) {
        QCOMPARE(e.itemAs<CMultiLineEdit>(IDC_LISTEDIT_TEXT)->text(), QStringLiteral("保守\r\n点検\r\n"));
        QVERIFY(!QFileInfo::exists(path));
        typeInto(e, QStringLiteral("清掃"));
        e.pressButton(IDC_LISTEDIT_SAVE);
        QVERIFY(!e.isEnded());
        QCOMPARE(TestStore::readBytes(path), before);
        e.pressButton(IDC_LISTEDIT_SAVE);
    });
    CDlgEditKenmei editor(u'S');
    QCOMPARE(editor.DoModal(), int(IDOK));
    QCOMPARE(boxes.texts(), QStringList({"バックアップファイルを復元しました。"}));
    QCOMPARE(TestStore::readBytes(path), written);
}

void PickListsTest::cutBytesFromAnotherComputer()
{
    TestStore store;
    // Another computer cut an entry in the middle of a character: it shows
    // with the mark, is handed back with its byte, and an editor's save of
    // another line writes it back byte for byte.
    const QByteArray cut("\x8e\x77\x92\xe8\x8f\xea\x8f\x8a\x83\r\n");
    TestStore::writeBytes(getKennnDst(), cut + TestStore::windowsLines({"本社"}));
    platform::ScriptedDialogs dialogs;
    QStringList offered;
    dialogs.add([&](CDialogBase &d) {
        offered = entries(d);
        d.itemAs<CListBox>(IDC_PICK_LIST)->SetCurSel(0);
        QTest::keyClick(&d, Qt::Key_Return);
    });
    CDlgSelectKenSub picker(u'B');
    QCOMPARE(picker.DoModal(), int(IDOK));
    QCOMPARE(offered.size(), 2);
    QCOMPARE(sjis::encode(picker.m_strResult) + "\r\n", cut);
    dialogs.expect<CDlgEditKenSub>([](CDlgEditKenSub &e) {
        typeInto(e, QStringLiteral("支店"));
        e.pressButton(IDC_LISTEDIT_SAVE);
    });
    CDlgEditKenSub editor(u'B');
    QCOMPARE(editor.DoModal(), int(IDOK));
    QCOMPARE(TestStore::readBytes(getKennnDst()), cut + TestStore::windowsLines({"本社", "支店"}));
}

void PickListsTest::aLineHoldingAControlCharacter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("saved");
    QTest::newRow("a phrase added") << u"清掃"_qs << QStringList{u"保守"_qs, u"点検作業"_qs, u"清掃"_qs};
    QTest::newRow("nothing typed") << QString() << QStringList{u"保守"_qs, u"点検作業"_qs};
}

// A list that holds 「点検<0x1A>作業」 (an older program registered it):
// the picker offers and hands back 点検作業; the editor says which line
// held the character and shows the line without it; its 保存 writes that
// line so, the rest of it kept, whether or not anything was typed.
void PickListsTest::aLineHoldingAControlCharacter()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, saved);
    TestStore store;
    const QString path = getKenU1Dst();
    TestStore::writeBytes(path, TestStore::windowsLines({u"保守"_qs, u"点検\x1A作業"_qs}));
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QStringList offered;
    dialogs.add([&](CDialogBase &d) {
        offered = entries(d);
        d.itemAs<CListBox>(IDC_PICK_LIST)->SetCurSel(1);
        QTest::keyClick(&d, Qt::Key_Return);
    });
    CDlgSelectKenSub picker(u'F');
    QCOMPARE(picker.DoModal(), int(IDOK));
    QCOMPARE(offered, QStringList({u"保守"_qs, u"点検作業"_qs}));
    QCOMPARE(picker.m_strResult, u"点検作業"_qs);
    QVERIFY(boxes.boxes.isEmpty());

    boxes.answer(IDOK);
    QString shown;
    dialogs.expect<CDlgEditKenSub>([&](CDlgEditKenSub &e) {
        shown = e.itemAs<CMultiLineEdit>(IDC_LISTEDIT_TEXT)->text();
        if (!typed.isEmpty())
            typeInto(e, typed);
        e.pressButton(IDC_LISTEDIT_SAVE);
    });
    CDlgEditKenSub editor(u'F');
    QCOMPARE(editor.DoModal(), int(IDOK));
    QCOMPARE(shown, u"保守\r\n点検作業\r\n"_qs);
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY2(boxes.texts().at(0).contains(u"2行目　0x1A"_qs), qPrintable(boxes.texts().at(0)));
    QCOMPARE(TestStore::readBytes(path), TestStore::windowsLines(saved));
}

void PickListsTest::pickerKeys_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("staff");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("picked");
    QTest::newRow("Enter takes the selected") << "enter" << "月末" << false << int(IDOK) << "月末締め";
    QTest::newRow("Enter without selection") << "enter" << "翌日" << false << int(IDCANCEL) << "";
    QTest::newRow("Esc") << "esc" << "月末" << false << int(IDCANCEL) << "";
    QTest::newRow("Delete") << "delete" << "月末" << false << int(IDCANCEL) << "";
    QTest::newRow("click") << "click" << "" << false << int(IDOK) << "現金";
    QTest::newRow("double click") << "double" << "" << false << int(IDOK) << "現金";
    QTest::newRow("release without press") << "release" << "" << false << int(IDCANCEL) << "";
    QTest::newRow("clear") << "clear" << "月末" << false << 1010 << "";
    QTest::newRow("staff clear") << "clear" << "" << true << int(IDOK) << "";
    QTest::newRow("staff Enter") << "enter" << "佐" << true << int(IDOK) << "佐藤";
}

void PickListsTest::pickerKeys()
{
    QFETCH(QString, action);
    QFETCH(QString, current);
    QFETCH(bool, staff);
    QFETCH(int, result);
    QFETCH(QString, picked);
    TestStore store;
    TestStore::writeBytes(getKensiDst(), TestStore::windowsLines({"振込", "月末締め", "現金"}));
    TestStore::writeBytes(getSignDst(), TestStore::windowsLines({"山田", "佐藤"}));
    platform::ScriptedDialogs dialogs;
    dialogs.add([&](CDialogBase &d) {
        auto &list = *d.itemAs<CListBox>(IDC_PICK_LIST);
        const QPoint p = entryCentre(list, 2);
        if (action == u"enter")
            QTest::keyClick(&list, Qt::Key_Return);
        else if (action == u"esc")
            QTest::keyClick(&list, Qt::Key_Escape);
        else if (action == u"delete")
            QTest::keyClick(&list, Qt::Key_Delete);
        else if (action == u"click")
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, p);
        else if (action == u"double")
            doubleClick(list.viewport(), p);
        else if (action == u"release")
            QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, p);
        else if (action == u"clear")
            d.pressButton(IDC_PICK_CLEAR);
        if (!d.isEnded())
            d.pressButton(IDCANCEL);
    });
    std::unique_ptr<CListPicker> picker;
    if (staff)
        picker = std::make_unique<CDlgSelectSign>();
    else
        picker = std::make_unique<CDlgSelectKenSub>(u'C');
    picker->m_strCurrent = current;
    QCOMPARE(picker->DoModal(), result);
    if (result == IDOK)
        QCOMPARE(picker->m_strResult, picked);
}

void PickListsTest::statementSubjectsAndBlankEntries()
{
    TestStore store;
    TestStore::writeBytes(getKenmeiDst(), TestStore::windowsLines({"請求A", "", "共通"}));
    TestStore::writeBytes(getKenmeiMDst(), TestStore::windowsLines({"見積A", "共通"}));
    // No delivery-slip list: it adds nothing.
    platform::ScriptedDialogs dialogs;
    QStringList offered;
    bool registerShown = true;
    dialogs.expect<CDlgSelectKenm>([&](CDlgSelectKenm &d) {
        offered = entries(d);
        registerShown = d.isItemShown(IDC_PICK_REGISTER);
        auto &list = *d.itemAs<CListBox>(IDC_PICK_LIST);
        list.SetCurSel(1);
        QTest::keyClick(&list, Qt::Key_Return);
    });
    CDlgSelectKenm picker(u'D');
    picker.m_strCurrent = QStringLiteral("請求");
    QCOMPARE(picker.DoModal(), int(IDOK));
    QCOMPARE(offered, QStringList({"請求A", "", "共通", "見積A", "共通"}));
    QVERIFY(!registerShown);
    QCOMPARE(picker.m_strResult, QString());   // the blank entry empties the field
}

void PickListsTest::registerUnderTheListsBlock()
{
    TestStore store;
    TestStore::writeBytes(getKenU2Dst(), TestStore::windowsLines({"内訳A", "内訳B"}));
    platform::ScriptedDialogs dialogs;
    QStringList after;
    QString selectedAfter, label, caption;
    bool blockHeldInEditor = false;
    dialogs.expect<CDlgSelectKenSub>([&](CDlgSelectKenSub &d) {
        label = d.itemText(IDC_PICK_LABEL);
        QCOMPARE(selected(d), QStringLiteral("内訳B"));
        grabTo(d, QStringLiteral("phrasepicker.png"));
        d.pressButton(IDC_PICK_REGISTER);
        after = entries(d);
        selectedAfter = selected(d);
        d.pressButton(IDCANCEL);
    });
    dialogs.expect<CListEditor>([&](CListEditor &e) {
        grabTo(e, QStringLiteral("phraseeditor.png"));
        caption = e.windowTitle();
        QString holder;
        LAN_BlockOut(QStringLiteral("FNKU2"), false, &holder);
        blockHeldInEditor = holder == QStringLiteral("PC1");
        typeInto(e, QStringLiteral("内訳C"));
        e.pressButton(IDC_LISTEDIT_SAVE);
    });
    CDlgSelectKenSub picker(u'G');
    picker.m_strLabel = QStringLiteral("内訳2");
    picker.m_strCurrent = QStringLiteral("内訳B");
    QCOMPARE(picker.DoModal(), int(IDCANCEL));
    QCOMPARE(label, QStringLiteral("内訳2"));
    QCOMPARE(caption, QStringLiteral("内訳2の登録（共有）"));
    QVERIFY(blockHeldInEditor);
    QCOMPARE(after, QStringList({"内訳A", "内訳B", "内訳C"}));
    QCOMPARE(selectedAfter, QStringLiteral("<none>"));
    // The editor gave the block back.
    QVERIFY(LAN_BlockIn(QStringLiteral("FNKU2"), nullptr));
    LAN_BlockOut(QStringLiteral("FNKU2"), true);

    // Another computer edits the list: the busy box names it, no editor opens.
    store.becomeComputer(QStringLiteral("PC2"));
    QVERIFY(LAN_BlockIn(QStringLiteral("FKIS"), nullptr));
    store.becomeComputer(QStringLiteral("PC1"));
    dialogs.dialogs.clear();
    QString busyCaption, busyText, busyHolder;
    dialogs.expect<CDlgSelectKenm>([&](CDlgSelectKenm &d) {
        dialogs.expect<CDlgMsg>([&](CDlgMsg &m) {
            busyCaption = m.caption();
            busyText = m.itemText(IDC_MSG_TEXT);
            busyHolder = m.itemText(IDC_MSG_HOLDER);
            m.pressButton(IDOK);
        });
        d.pressButton(IDC_PICK_REGISTER);
        QVERIFY(!d.isEnded());
        d.pressButton(IDCANCEL);
    });
    CDlgSelectKenm subjects(u'S');
    subjects.DoModal();
    QCOMPARE(busyCaption, QStringLiteral("件名の設定中"));
    QCOMPARE(busyText, QStringLiteral("現在、設定中です、しばらくお待ち下さい。・・・"));
    QCOMPARE(busyHolder, QStringLiteral("作業中コンピュータ\n[ PC2 ]"));
    QCOMPARE(dialogs.dialogs.size(), 2);   // the busy box and the picker
    QCOMPARE(dialogs.mismatches, QStringList());
    // ... and the picker's editor never frees the other computer's block.
    {
        dialogs.expect<CDlgEditKenmei>([](CDlgEditKenmei &e) { e.pressButton(IDCANCEL); });
        CDlgEditKenmei stray(u'S');
        stray.DoModal();
    }
    QString holder;
    LAN_BlockOut(QStringLiteral("FKIS"), false, &holder);
    QCOMPARE(holder, QStringLiteral("PC2"));

    // The remark-line lists take no block; the staff list takes "_SIGN_".
    dialogs.dialogs.clear();
    QVERIFY(LAN_BlockIn(QStringLiteral("_SIGN_"), nullptr));   // this computer's own menu editor
    dialogs.expect<CDlgSelectSign>([](CDlgSelectSign &d) {
        d.pressButton(IDC_PICK_REGISTER);
        d.pressButton(IDCANCEL);
    });
    CDlgSelectSign staff;
    staff.DoModal();
    QCOMPARE(dialogs.dialogs.size(), 2);
    QCOMPARE(dialogs.dialogs.first().className, QStringLiteral("CDlgMsg"));
    QCOMPARE(dialogs.dialogs.first().caption, QStringLiteral("担当者の設定中"));
}

// The list's block refused for want of room: the store's one box says so,
// no colleague's busy box naming nobody follows, no editor opens, and the
// picker stays.
void PickListsTest::aListsBlockTheDiskRefusesIsSaidOnce()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    const FailingWrites disk(platform::WriteStep::MakeFolder, ENOSPC, workPaths().lock + QStringLiteral("/FKIS"));
    dialogs.expect<CDlgSelectKenm>([&](CDlgSelectKenm &d) {
        boxes.answer(IDOK);
        d.pressButton(IDC_PICK_REGISTER);
        QVERIFY(!d.isEnded());
        d.pressButton(IDCANCEL);
    });
    CDlgSelectKenm subjects(u'S');
    subjects.DoModal();
    QCOMPARE(disk.failed, 1);
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("ディスク容量不足")});
    QCOMPARE(dialogs.dialogs.size(), 1);   // the picker alone
    QCOMPARE(dialogs.mismatches, QStringList());
    QCOMPARE(QDir(workPaths().lock).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void PickListsTest::placement()
{
    TestStore store;
    const QRect d = platform::desktopRect();
    struct Case {
        std::function<std::unique_ptr<CListPicker>()> make;
        QPoint anchor;
        int dy;
        bool pushedUp;
    };
    const QList<Case> cases = {
        {[] { return std::make_unique<CDlgSelectKenm>(u'S'); }, QPoint(10, 100), -2, false},
        {[] { return std::make_unique<CDlgSelectKenSub>(u'A'); }, QPoint(300, d.bottom() - 40), -2, false},
        {[] { return std::make_unique<CDlgList>(1); }, QPoint(d.right() - 20, 200), -2, false},
        {[] { return std::make_unique<CDlgSelectSign>(); }, QPoint(400, d.bottom() - 40), -2, true},
    };
    for (const Case &c : cases) {
        platform::ScriptedDialogs dialogs;
        QRect at;
        QRect editorAt;
        dialogs.add([&](CDialogBase &p) {
            at = p.geometry();
            p.pressButton(IDC_PICK_REGISTER);
            p.pressButton(IDCANCEL);
        });
        dialogs.add([&](CDialogBase &e) {
            editorAt = e.geometry();
            e.pressButton(IDCANCEL);
        });
        std::unique_ptr<CListPicker> picker = c.make();
        picker->m_nPosX = c.anchor.x();
        picker->m_nPosY = c.anchor.y();
        picker->m_nPosDy = c.dy;
        picker->DoModal();
        const QPoint expected = platform::placePicker(
            d, at.size(), c.anchor.x(), c.anchor.y(), c.dy,
            c.pushedUp ? platform::PickerPlacement::pushedUp() : platform::PickerPlacement::common());
        QCOMPARE(at.topLeft(), expected);
        // By the rule: 50 pixels inside left and right, above the field when low.
        QVERIFY(at.left() >= d.left() + 50 && at.right() < d.right() - 49);
        if (c.anchor.y() > d.bottom() - 100)
            QCOMPARE(at.bottom() + 1, c.pushedUp ? d.bottom() + 1 - 50 : c.anchor.y() - 10);
        // The editor opens from the picker's left edge - 10, its top, -10.
        QVERIFY(editorAt.isValid());
        QVERIFY(editorAt.left() >= d.left() + 50);
    }
    // Without an anchor a picker stays where it opens.
    platform::ScriptedDialogs dialogs;
    QPoint unmoved(-1, -1);
    dialogs.add([&](CDialogBase &p) {
        unmoved = p.geometry().topLeft();
        p.pressButton(IDCANCEL);
    });
    CDlgSelectKenm free(u'S');
    const QPoint before = free.geometry().topLeft();
    free.DoModal();
    QCOMPARE(unmoved, before);
}

void PickListsTest::registrationAppends()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();
    // Created when missing, cut on a character boundary, under the lock.
    QVERIFY(registerPickListEntry(getKenDeDst(), QString(46, u'表'), conditionList(u'E')->registerLimit));
    QVERIFY(registerPickListEntry(getKenDeDst(), QStringLiteral("保守\t作業"), 90));
    QCOMPARE(TestStore::readBytes(getKenDeDst()), TestStore::windowsLines({QString(45, u'表'), "保守作業"}));
    // A Windows file without a line end at its end keeps all its lines.
    TestStore::writeBytes(getKennkDst(), "\x91\xa6\x93\xfa");   // 即日
    QVERIFY(registerPickListEntry(getKennkDst(), QStringLiteral("翌日"), 60));
    QCOMPARE(TestStore::readBytes(getKennkDst()), TestStore::windowsLines({"即日", "翌日"}));
    // Locked by another computer: said, nothing written.
    QVERIFY(QDir().mkdir(getLockPath(getKennkDst())));
    QVERIFY(!registerPickListEntry(getKennkDst(), QStringLiteral("翌々日"), 60));
    QCOMPARE(boxes.captions(), QStringList({"処理中"}));
    QCOMPARE(TestStore::readBytes(getKennkDst()), TestStore::windowsLines({"即日", "翌日"}));
}

void PickListsTest::registrationKeepsAWindowsFile()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    // A cut lead byte, an empty line and a last line without its line end:
    // every byte stays, the entry follows on a line of its own.
    const QByteArray windows = fixture(QStringLiteral("registered.dst"));
    TestStore::writeBytes(getKenmeiDst(), windows);
    QVERIFY(registerPickListEntry(getKenmeiDst(), QStringLiteral("倉庫棚～入替工事"), subjectList(u'S')->registerLimit));
    const QByteArray entry = sjis::encode(QStringLiteral("倉庫棚～入替工事"));
    QCOMPARE(TestStore::readBytes(getKenmeiDst()), windows + "\r\n" + entry + "\r\n");
    // A second one after a file that ends properly adds only its own line.
    QVERIFY(registerPickListEntry(getKenmeiDst(), QStringLiteral("点検"), 104));
    QCOMPARE(TestStore::readBytes(getKenmeiDst()),
             windows + "\r\n" + entry + "\r\n" + sjis::encode(QStringLiteral("点検")) + "\r\n");
    QVERIFY(boxes.boxes.isEmpty());
}

void PickListsTest::registrationRefusesWhatCannotBeStored_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rejected");
    QTest::newRow("0x1A") << u"点検\x1A"_qs << u"\x1A"_qs;
    QTest::newRow("0x0B and NUL") << u"税抜\x0B金額\x00"_qs << u"\x0B\x00"_qs;
    QTest::newRow("a character Shift-JIS lacks") << u"€払い"_qs << u"€"_qs;
}

// 文字列の登録 of a field whose text holds what no list may hold (0x1A
// would end the list for the Windows computers): refused with the box the
// fields give, and nothing is written.
void PickListsTest::registrationRefusesWhatCannotBeStored()
{
    QFETCH(QString, text);
    QFETCH(QString, rejected);
    TestStore store;
    const QByteArray before = TestStore::windowsLines({u"保守"_qs});
    TestStore::writeBytes(getKenU1Dst(), before);
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    QVERIFY(!registerPickListEntry(getKenU1Dst(), text, 60));
    QCOMPARE(boxes.texts(), QStringList{sjis::rejectedMessage(rejected)});
    QCOMPARE(TestStore::readBytes(getKenU1Dst()), before);
    QVERIFY(!QFileInfo::exists(getKenU1Dst() + u"_bak"_qs));
}

// Two computers, each a process of its own, on one list: registrations at
// the same moment wait for each other at the file lock and all are kept;
// while one computer edits the list under its block, the other's 登録 is
// refused with the holder's name, and opens once the block is given back.
void PickListsTest::twoProcessesShareOneList()
{
    TestStore store;
    const QString path = getKensiDst();
    const QByteArray windows = fixture(QStringLiteral("conditions.dst"));
    TestStore::writeBytes(path, windows);
    constexpr int kEach = 15;
    {
        // Waiting at the lock is what is tested here: the pauses are real,
        // or under load the other computer outlasts twenty tries at once.
        const platform::PauseSeam::Installer realPauses([](int ms) { QThread::msleep(ms); });
        SecondProcess other(QStringLiteral("PC2"), {QStringLiteral("--list"), QStringLiteral("register"),
                                                    workPaths().dataFolder, path, QString::number(kEach)});
        QVERIFY(other.started());
        ScriptedMessageBoxes boxes;
        for (int i = 0; i < kEach; ++i)
            QVERIFY(registerPickListEntry(path, QStringLiteral("PC1の%1").arg(i), 60));
        QVERIFY2(other.finished(), other.output().constData());
        QVERIFY(boxes.boxes.isEmpty());
    }
    const QByteArray bytes = TestStore::readBytes(path);
    QVERIFY(bytes.startsWith(windows));
    QVERIFY(bytes.endsWith("\r\n"));
    QStringList added = sjis::decode(bytes.mid(windows.size())).split(QStringLiteral("\r\n"));
    added.removeLast();
    QCOMPARE(added.size(), 2 * kEach);
    QStringList mine, theirs;
    for (const QString &e : std::as_const(added))
        (e.startsWith(QStringLiteral("PC1")) ? mine : theirs) << e;
    for (int i = 0; i < kEach; ++i) {
        QCOMPARE(mine.value(i), QStringLiteral("PC1の%1").arg(i));
        QCOMPARE(theirs.value(i), QStringLiteral("PC2の%1").arg(i));
    }
    QVERIFY(TestStore::temporariesOf(path).isEmpty());

    // PC2 edits the list under its block.
    const QString key = conditionList(u'C')->blockKey;
    SecondProcess editing(QStringLiteral("PC2"), {QStringLiteral("--list"), QStringLiteral("block"),
                                                  workPaths().dataFolder, key});
    QVERIFY2(editing.waitUntilHeld(), editing.output().constData());
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QString busyHolder;
    dialogs.expect<CDlgSelectKenSub>([&](CDlgSelectKenSub &d) {
        dialogs.expect<CDlgMsg>([&](CDlgMsg &m) {
            busyHolder = m.itemText(IDC_MSG_HOLDER);
            m.pressButton(IDOK);
        });
        d.pressButton(IDC_PICK_REGISTER);
        QVERIFY(!d.isEnded());
        d.pressButton(IDCANCEL);
    });
    CDlgSelectKenSub refused(u'C');
    refused.DoModal();
    QCOMPARE(dialogs.dialogs.size(), 2);   // the busy box and the picker
    QCOMPARE(dialogs.dialogs.first().caption, QStringLiteral("設定中"));
    QCOMPARE(busyHolder, QStringLiteral("作業中コンピュータ\n[ PC2 ]"));
    QVERIFY(boxes.boxes.isEmpty());
    // A registration from a field needs the file lock only, not the block.
    QVERIFY(registerPickListEntry(path, QStringLiteral("月末締め翌月払い"), 60));
    QVERIFY(TestStore::readBytes(path).endsWith(sjis::encode(QStringLiteral("月末締め翌月払い")) + "\r\n"));

    QVERIFY2(editing.release(), editing.output().constData());
    boxes.clear();
    bool opened = false;
    dialogs.expect<CDlgSelectKenSub>([](CDlgSelectKenSub &d) {
        d.pressButton(IDC_PICK_REGISTER);
        d.pressButton(IDCANCEL);
    });
    dialogs.expect<CListEditor>([&](CListEditor &e) {
        opened = &e.list() == conditionList(u'C');
        e.pressButton(IDCANCEL);
    });
    CDlgSelectKenSub free(u'C');
    free.DoModal();
    QVERIFY(opened);
    QVERIFY(boxes.boxes.isEmpty());
}

// The second computer of twoProcessesShareOneList:
//   --list register dataFolder path count stop: registers "PC2のi", i < count;
//   --list block dataFolder key stop: holds the list's block until stopped.
static int listComputer(const QStringList &args)
{
    const SecondComputer computer(args.value(3));
    int failed = 0;
    const platform::MessageBoxSeam::Installer boxes([&](const platform::MessageBoxRequest &r) {
        std::fprintf(stderr, "box: %s\n", qPrintable(r.text));
        ++failed;
        return int(IDOK);
    });
    if (args.value(2) == u"register") {
        for (int i = 0; i < args.value(5).toInt(); ++i)
            if (!registerPickListEntry(args.value(4), QStringLiteral("PC2の%1").arg(i), 60))
                return 3;
        return failed ? 4 : 0;
    }
    if (args.value(2) == u"block") {
        if (!LAN_BlockIn(args.value(4), nullptr))
            return 2;
        SecondComputer::holdUntil(args.value(5));
        LAN_BlockOut(args.value(4), true);
        return 0;
    }
    return 1;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--list") == 0)
        return listComputer(app.arguments());
    PickListsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_picklists.moc"
