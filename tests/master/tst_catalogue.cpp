// The item catalogue editor and its picker on a data store of their own:
// the tree they show, what the editor saves and asks, the tree operations,
// the registration of line-item rows and what the picker hands back.

#include "controls/tabletwinitm.h"
#include "master/dlgedittreeitem.h"
#include "master/dlgtreeitem.h"
#include "platform/win/dialogseam.h"
#include "resources/ids/dlgbunriname.h"
#include "resources/ids/dlgedittreeitem.h"
#include "resources/ids/dlgname.h"
#include "resources/ids/dlgtreeitem.h"
#include "store/catalogstore.h"
#include "store/helper_store.h"
#include "store/lan.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

const QString kBlock = QStringLiteral("_CLASS_");

void makeFile(const QString &relative, const QStringList &lines = {})
{
    const QString path = catalogRoot() + relative;
    QDir().mkpath(QFileInfo(path).path());
    TestStore::writeBytes(path, TestStore::windowsLines(lines));
}

QByteArray stored(const QString &relative)
{
    return TestStore::readBytes(catalogRoot() + relative);
}

// The catalogue of most tests: A holds x and the category S with y; B is
// empty. Files lying in the root or of another ending are never shown.
void makeCatalogue()
{
    makeFile(QStringLiteral("/A/x.itm"), {"0\tx item\t本\t1,000", "1\tx detail\t\t600", "7\tlast\t\t"});
    makeFile(QStringLiteral("/A/S/y.itm"), {"0\ty item\t\t5"});
    makeFile(QStringLiteral("/A/b.txt"));
    makeFile(QStringLiteral("/A/C.ITM"));
    makeFile(QStringLiteral("/a.itm"));
    QDir().mkpath(catalogRoot() + QStringLiteral("/B"));
}

// The tree as "name" lines, children indented, "+" before open entries.
QStringList treeLines(QTreeWidget *tree)
{
    QStringList lines;
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
        lines << QString(depth * 2, u' ') + (item->isExpanded() && item->childCount() > 0 ? u"+"_qs : QString()) + item->text(0);
        QList<QTreeWidgetItem *> children;
        for (int i = 0; i < item->childCount(); ++i)
            children << item->child(i);
        std::sort(children.begin(), children.end(),
                  [](QTreeWidgetItem *a, QTreeWidgetItem *b) { return a->text(0) < b->text(0); });
        for (QTreeWidgetItem *c : children)
            walk(c, depth + 1);
    };
    QList<QTreeWidgetItem *> top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top << tree->topLevelItem(i);
    // The listing order is the file system's; the root entry stays first.
    std::stable_sort(top.begin(), top.end(), [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        const bool ra = CatalogTree::kindOf(a) == CatalogTree::RootEntry;
        const bool rb = CatalogTree::kindOf(b) == CatalogTree::RootEntry;
        return ra != rb ? ra : a->text(0) < b->text(0);
    });
    for (QTreeWidgetItem *t : top)
        walk(t, 0);
    return lines;
}

// Saves a picture of the dialog when SOLBECK_GRAB_DIR names a folder.
void grabTo(QWidget *dialog, const char *name)
{
    if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
        dialog->grab().save(QString::fromLocal8Bit(dir) + u'/' + QString::fromLatin1(name));
}

// Selects the entry of a TreePath given top first ("A", "S", "y").
QTreeWidgetItem *select(CatalogTree &tree, QStringList topFirst)
{
    std::reverse(topFirst.begin(), topFirst.end());
    QTreeWidgetItem *entry = tree.findEntry(topFirst);
    if (!entry)
        return nullptr;
    tree.widget()->setCurrentItem(entry);
    return entry;
}

// Runs the editor (the block taken first, as its openers do) with a script.
int runEditor(platform::ScriptedDialogs &dialogs, const std::function<void(CDlgEditTreeItemB &)> &script,
              const QString &registration = {})
{
    if (!LAN_BlockIn(kBlock, nullptr))
        return -2;
    dialogs.expect<CDlgEditTreeItemB>(script);
    CDlgEditTreeItemB editor;
    editor.m_hReturnItem = nullptr;
    editor.m_strRegister = registration;
    return editor.DoModal();
}

// Types into a cell of the editor's table as a user does and commits it.
void typeInto(CTableTwinITM *table, int row, int column, const QString &text)
{
    table->BeginCellEdit(row, column, true);
    table->editCtrl()->setText(text);
    QVERIFY(table->EndCellEdit());
}

void nameDialog(platform::ScriptedDialogs &dialogs, const QString &name, bool atSelection = false)
{
    dialogs.add([name, atSelection](CDialogBase &d) {
        d.setItemText(1133, name);
        if (auto *b = dynamic_cast<CDlgBunriName *>(&d)) {
            b->checkRadio(atSelection ? IDC_BUNRINAME_AT_SELECTION : IDC_BUNRINAME_AT_ROOT, 0);
            b->pressButton(IDC_BUNRINAME_SAVE);
        } else {
            d.pressButton(IDOK);
        }
    });
}

struct PickRun {
    int result = -1;
    QString text;
};

PickRun runPicker(platform::ScriptedDialogs &dialogs, QStringList &path,
                  const std::function<void(CDlgTreeItemB &)> &script, int posX = 230)
{
    PickRun run;
    dialogs.expect<CDlgTreeItemB>(script);
    CDlgTreeItemB picker;
    picker.m_nPosX = posX;
    picker.m_nPosY = 100;
    picker.m_nPosDy = -4;
    picker.m_pPathArray = &path;
    picker.m_pResult = &run.text;
    run.result = picker.DoModal();
    return run;
}

} // namespace

class CatalogueTest : public QObject
{
    Q_OBJECT

    const platform::PauseSeam::Installer m_noPauses{[](int) {}};

private slots:
    void treesShowTheCatalogue();
    void editorSavesAndAsks();
    void editorKeepsRowsWhenAWriteFails();
    void selectionMoveAsksFirst();
    void treeOperations();
    void pasteAndNamesAreChecked();
    void pasteTheShareDoesNotAnswerSaysSo_data();
    void pasteTheShareDoesNotAnswerSaysSo();
    void renameTheShareDoesNotAnswerSaysSo_data();
    void renameTheShareDoesNotAnswerSaysSo();
    void namesWindowsCannotOpenAreRefused_data();
    void namesWindowsCannotOpenAreRefused();
    void aCategoryIsNeverTakenForTheItemFileBesideIt();
    void registration_data();
    void registration();
    void pickerInsertsAndRemembers();
    void pickerKeysAndBusyEditor();
    void controlCharactersAnotherProgramStored();
};

void CatalogueTest::treesShowTheCatalogue()
{
    TestStore store;
    makeCatalogue();
    platform::ScriptedDialogs dialogs;
    QStringList editorTree, afterCycle, afterCollapse, afterDeep;
    runEditor(dialogs, [&](CDlgEditTreeItemB &d) {
        editorTree = treeLines(d.tree());
        // Everything open, then once more: a selected top-level category
        // stays closed for that rebuild, a deeper branch opens again.
        d.pressButton(IDC_CATALOG_TREE_OPEN);
        d.pressButton(IDC_CATALOG_TREE_OPEN_LOW);
        afterCycle = treeLines(d.tree());
        select(d.catalogTree(), {"A"});
        d.pressButton(IDC_CATALOG_TREE_OPEN);
        afterCollapse = treeLines(d.tree());
        d.pressButton(IDC_CATALOG_TREE_OPEN);
        d.pressButton(IDC_CATALOG_TREE_OPEN);
        select(d.catalogTree(), {"A", "S", "y"});
        d.pressButton(IDC_CATALOG_TREE_OPEN);
        afterDeep = treeLines(d.tree());
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(editorTree, QStringList({"ルート", "A", "  S", "    y", "  x", "B"}));
    QCOMPARE(afterCycle, QStringList({"ルート", "+A", "  +S", "    y", "  x", "B"}));
    QCOMPARE(afterCollapse, QStringList({"ルート", "A", "  S", "    y", "  x", "B"}));
    QCOMPARE(afterDeep, QStringList({"ルート", "+A", "  +S", "    y", "  x", "B"}));

    // The picker has no root entry.
    QStringList path;
    QStringList pickerTree;
    runPicker(dialogs, path, [&](CDlgTreeItemB &d) {
        pickerTree = treeLines(d.tree());
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(pickerTree, QStringList({"A", "  S", "    y", "  x", "B"}));
    QVERIFY(LAN_BlockIn(kBlock, nullptr));   // the editor gave the block back
    LAN_BlockOut(kBlock, true);
}

void CatalogueTest::editorSavesAndAsks()
{
    TestStore store;
    makeCatalogue();
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    const QByteArray before = stored(QStringLiteral("/A/x.itm"));
    QStringList captions;
    const int result = runEditor(dialogs, [&](CDlgEditTreeItemB &d) {
        select(d.catalogTree(), {"A", "x"});
        CTableTwinITM *table = d.table();
        QVERIFY(table->isVisible() || d.isItemShown(IDC_CATALOG_TABLE));
        captions << d.itemText(IDC_CATALOG_CATEGORY_CAPTION) << d.itemText(IDC_CATALOG_ITEM_CAPTION);
        QCOMPARE(table->catalogue().model().GetCellText(1, 1), QStringLiteral("x detail"));
        typeInto(table, 2, 1, QStringLiteral("new item"));
        QCoreApplication::sendPostedEvents();
        // The name edit's own menu (nothing chosen).
        table->BeginCellEdit(2, 1, false);
        table->editCtrl()->selectAll();
        QTest::mousePress(table->editCtrl(), Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(table->EndCellEdit());
        QCOMPARE(dialogs.menuRequests.size(), 1);
        QStringList menu;
        for (const PopupMenuItem &item : dialogs.menuRequests.first().items)
            menu << item.text;
        QCOMPARE(menu, QStringList({"切り取り(&X)", "コピー(&C)", "貼り付け(&V)", "", "すべて選択(&A)"}));
        d.tree()->expandAll();
        table->BeginCellEdit(2, 2, false);
        grabTo(&d, "catalogueeditor.png");
        QVERIFY(table->EndCellEdit());
        QVERIFY(d.isItemEnabled(IDC_EDITTREEITEM_UNDO));

        // Esc: Cancel keeps the editor and the rows.
        boxes.answer(IDCANCEL);
        QTest::keyClick(d.tree(), Qt::Key_Escape);
        QVERIFY(!d.isEnded());
        QCOMPARE(stored(QStringLiteral("/A/x.itm")), before);
        // Enter in the tree asks too; Yes saves and closes.
        boxes.answer(IDYES).answer(IDOK);
        QTest::keyClick(d.tree(), Qt::Key_Return);
        QVERIFY(d.isEnded());
    });
    QCOMPARE(result, int(IDCANCEL));
    QCOMPARE(captions, QStringList({"[ A ]", "x"}));
    QCOMPARE(boxes.texts(), QStringList({"項目は更新されてます、保存しますか？", "項目は更新されてます、保存しますか？",
                                         "保存しました。"}));
    QCOMPARE(stored(QStringLiteral("/A/x.itm")),
             TestStore::windowsLines({"0\tx item\t本\t1,000", "1\tx detail\t\t600", "2\tnew item\t\t", "7\tlast\t\t"}));

    // "保存" writes, and undo, redo and the closing without a question.
    boxes.clear();
    runEditor(dialogs, [&](CDlgEditTreeItemB &d) {
        select(d.catalogTree(), {"A", "S", "y"});
        typeInto(d.table(), 0, 3, QStringLiteral("7"));
        QCoreApplication::sendPostedEvents();
        QVERIFY(d.pressButton(IDC_EDITTREEITEM_UNDO));
        QCOMPARE(d.table()->catalogue().model().GetCellText(0, 3), QStringLiteral("5"));
        QVERIFY(d.isItemEnabled(IDC_EDITTREEITEM_REDO));
        QVERIFY(d.pressButton(IDC_EDITTREEITEM_REDO));
        QVERIFY(d.pressButton(IDC_EDITTREEITEM_SAVE));
        QVERIFY(!d.isItemEnabled(IDC_EDITTREEITEM_REDO));
        d.pressButton(IDCANCEL);   // nothing left to ask
        QVERIFY(d.isEnded());
    });
    QVERIFY(boxes.texts().isEmpty());
    QCOMPARE(stored(QStringLiteral("/A/S/y.itm")), TestStore::windowsLines({"0\ty item\t\t7"}));
}

void CatalogueTest::editorKeepsRowsWhenAWriteFails()
{
    TestStore store;
    makeCatalogue();
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    runEditor(dialogs, [&](CDlgEditTreeItemB &d) {
        select(d.catalogTree(), {"A", "x"});
        typeInto(d.table(), 2, 1, QStringLiteral("precious"));
        // The file's place turns into a folder: the write fails.
        QFile::remove(catalogRoot() + QStringLiteral("/A/x.itm"));
        QDir().mkpath(catalogRoot() + QStringLiteral("/A/x.itm"));
        boxes.answer(IDOK);
        QVERIFY(d.pressButton(IDC_EDITTREEITEM_SAVE));
        QVERIFY(d.table()->isModified());
        QCOMPARE(d.table()->catalogue().model().GetCellText(2, 1), QStringLiteral("precious"));
        // Closing asks again; a failed Yes keeps the editor open.
        boxes.answer(IDYES).answer(IDOK);
        d.pressButton(IDCANCEL);
        QVERIFY(!d.isEnded());
        QVERIFY(d.table()->isModified());
        boxes.answer(IDNO);
        d.pressButton(IDCANCEL);
        QVERIFY(d.isEnded());
    });
    QCOMPARE(boxes.captions(), QStringList({"項目の保存", "項目の保存", "項目の保存", "項目の保存"}));
}

void CatalogueTest::selectionMoveAsksFirst()
{
    TestStore store;
    makeCatalogue();
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    runEditor(dialogs, [&](CDlgEditTreeItemB &d) {
        QTreeWidgetItem *x = select(d.catalogTree(), {"A", "x"});
        typeInto(d.table(), 2, 1, QStringLiteral("unsaved"));
        boxes.answer(IDCANCEL);
        select(d.catalogTree(), {"B"});
        QCOMPARE(d.catalogTree().selectedEntry(), x);
        QCOMPARE(d.table()->catalogue().model().GetCellText(2, 1), QStringLiteral("unsaved"));
        QVERIFY(d.table()->isModified());
        // No: the rows go, and the root shows its caption without a table.
        boxes.answer(IDNO);
        select(d.catalogTree(), {"ルート"});
        QCOMPARE(d.itemText(IDC_CATALOG_CATEGORY_CAPTION), QStringLiteral("[ ルート ]"));
        QVERIFY(!d.table()->isVisibleTo(&d));
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(boxes.texts().size(), 2);
    QVERIFY(!stored(QStringLiteral("/A/x.itm")).contains("unsaved"));
}

void CatalogueTest::treeOperations()
{
    TestStore store;
    makeCatalogue();
    makeFile(QStringLiteral("/A/abc.itm"), {"0\tkeep\t\t"});
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    runEditor(dialogs, [&](CDlgEditTreeItemB &d) {
        // Menus: what each kind of entry offers.
        const auto enabled = [&d] {
            QList<int> ids;
            for (const PopupMenuItem &i : d.treeMenuItems())
                if (!i.isSeparator() && i.enabled)
                    ids << i.id;
            return ids;
        };
        select(d.catalogTree(), {"ルート"});
        QCOMPARE(enabled(), QList<int>{CDlgEditTreeItem::ID_TREE_NEW_CATEGORY});
        select(d.catalogTree(), {"A", "x"});
        QCOMPARE(enabled().size(), 5);   // no new item file, no paste

        // A new category at the selected place while the root entry is
        // selected lands in the root.
        select(d.catalogTree(), {"ルート"});
        nameDialog(dialogs, QStringLiteral("木材"), true);
        d.createBunriFolder(0);
        QVERIFY(QFileInfo(catalogRoot() + QStringLiteral("/木材")).isDir());
        // An item file named as one there keeps its records, silently.
        select(d.catalogTree(), {"A"});
        nameDialog(dialogs, QStringLiteral("abc"));
        d.createItemFile(0);
        QCOMPARE(stored(QStringLiteral("/A/abc.itm")), TestStore::windowsLines({"0\tkeep\t\t"}));
        // Renames: "xyz.itm" and "xyz" both give xyz.itm.
        select(d.catalogTree(), {"A", "abc"});
        nameDialog(dialogs, QStringLiteral("xyz.itm"));
        d.renameTreeItem();
        QCOMPARE(stored(QStringLiteral("/A/xyz.itm")), TestStore::windowsLines({"0\tkeep\t\t"}));

        // Cut an item file, then a new category: the clipboard is emptied.
        select(d.catalogTree(), {"A", "xyz"});
        d.cutTreeItem();
        QCOMPARE(d.m_nClipMode, 2);
        nameDialog(dialogs, QStringLiteral("C"));
        d.createBunriFolder(0);
        QCOMPARE(d.m_nClipMode, 0);
        // Cut again and paste into B: moved.
        select(d.catalogTree(), {"A", "xyz"});
        d.cutTreeItem();
        select(d.catalogTree(), {"B"});
        d.pasteTreeItem();
        QVERIFY(!QFileInfo::exists(catalogRoot() + QStringLiteral("/A/xyz.itm")));
        QCOMPARE(stored(QStringLiteral("/B/xyz.itm")), TestStore::windowsLines({"0\tkeep\t\t"}));
        // The target and the branch the item file was cut from are open.
        QVERIFY(d.catalogTree().findEntry({"B"})->isExpanded());
        QVERIFY(d.catalogTree().findEntry({"A"})->isExpanded());

        // A category with something in it is not deleted.
        select(d.catalogTree(), {"A"});
        boxes.answer(IDYES).answer(IDOK);
        d.deleteTreeItem();
        QVERIFY(QFileInfo(catalogRoot() + QStringLiteral("/A/x.itm")).exists());
        // Cutting a category and saying No: nothing to paste.
        select(d.catalogTree(), {"A", "S"});
        boxes.answer(IDNO);
        d.cutTreeItem();
        QCOMPARE(d.m_nClipMode, 0);
        // An item file is deleted after Yes.
        select(d.catalogTree(), {"B", "xyz"});
        boxes.answer(IDYES);
        d.deleteTreeItem();
        QVERIFY(!QFileInfo::exists(catalogRoot() + QStringLiteral("/B/xyz.itm")));
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(boxes.captions(), QStringList({"分類フォルダの削除", "削除", "警告", "項目ファイルの削除"}));
    QCOMPARE(dialogs.pendingScripts(), 0);
    QVERIFY(dialogs.mismatches.isEmpty());
}

void CatalogueTest::pasteAndNamesAreChecked()
{
    TestStore store;
    makeCatalogue();
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    runEditor(dialogs, [&](CDlgEditTreeItemB &d) {
        // Names that would leave the catalogue, and the reserved one.
        for (const QString &bad : {QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("ルート"), QString()}) {
            nameDialog(dialogs, bad);
            boxes.answer(IDOK);
            d.createBunriFolder(0);
        }
        QCOMPARE(QDir(catalogRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
        QVERIFY(!QFileInfo::exists(QFileInfo(catalogRoot()).path() + QStringLiteral("/b")));

        // A category pasted into its own sub-category: refused, nothing moves.
        select(d.catalogTree(), {"A"});
        boxes.answer(IDYES);
        d.cutTreeItem();
        select(d.catalogTree(), {"A", "S"});
        boxes.answer(IDOK);
        d.pasteTreeItem();
        QVERIFY(QFileInfo::exists(catalogRoot() + QStringLiteral("/A/S/y.itm")));
        QVERIFY(!QFileInfo::exists(catalogRoot() + QStringLiteral("/A/S/A")));
        QCOMPARE(d.m_nClipMode, 2);   // the clipboard stays filled
        // Into B it moves with everything in it.
        select(d.catalogTree(), {"B"});
        d.pasteTreeItem();
        QCOMPARE(stored(QStringLiteral("/B/A/S/y.itm")), TestStore::windowsLines({"0\ty item\t\t5"}));
        QVERIFY(!QFileInfo::exists(catalogRoot() + QStringLiteral("/A")));
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(boxes.captions(),
             QStringList({"分類の作成", "分類の作成", "分類の作成", "分類の作成", "警告", "失敗"}));
    QCOMPARE(boxes.texts().at(2), QStringLiteral("ルート という名前は使えません！"));
}

void CatalogueTest::pasteTheShareDoesNotAnswerSaysSo_data()
{
    QTest::addColumn<QString>("silent");   // the entry whose looks go unanswered
    QTest::addColumn<bool>("standing");    // an item file of the name stands in B
    QTest::addColumn<bool>("move");        // cut, else copied
    QTest::newRow("what is pasted, cut") << "/A/x.itm" << false << true;
    QTest::newRow("the destination, where the name stands, copied") << "/B/x.itm" << true << false;
}

// A paste whose look at what it pastes, or at the name it takes, goes
// unanswered does nothing and says that the share did not
// answer, not that the name may be taken.
void CatalogueTest::pasteTheShareDoesNotAnswerSaysSo()
{
    QFETCH(QString, silent);
    QFETCH(bool, standing);
    QFETCH(bool, move);
    TestStore store;
    makeCatalogue();
    if (standing)
        makeFile(QStringLiteral("/B/x.itm"), {"0\ttheirs\t\t"});
    const QString source = catalogRoot() + QStringLiteral("/A/x.itm");
    const QByteArray before = stored(QStringLiteral("/A/x.itm"));
    const QByteArray there = standing ? stored(QStringLiteral("/B/x.itm")) : QByteArray();
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    runEditor(dialogs, [&](CDlgEditTreeItemB &d) {
        select(d.catalogTree(), {"A", "x"});
        if (move)
            d.cutTreeItem();
        else
            d.copyTreeItem();
        select(d.catalogTree(), {"B"});
        const platform::FileStatusSeam::Installer unanswered(
            [&](const QString &path) { return path == catalogRoot() + silent ? EIO : 0; });
        boxes.answer(IDOK);
        d.pasteTreeItem();
        QCOMPARE(d.m_nClipMode, move ? 2 : 1);   // still there to paste again
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("共有フォルダが応答しませんでした。\nもう一度やり直して下さい。")});
    QCOMPARE(TestStore::errorLogs().size(), 1);
    QCOMPARE(stored(QStringLiteral("/A/x.itm")), before);
    if (standing)
        QCOMPARE(stored(QStringLiteral("/B/x.itm")), there);
    else
        QVERIFY(!QFileInfo::exists(catalogRoot() + QStringLiteral("/B/x.itm")));
    QCOMPARE(QDir(catalogRoot() + QStringLiteral("/B")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             standing ? QStringList{QStringLiteral("x.itm")} : QStringList());
}

void CatalogueTest::renameTheShareDoesNotAnswerSaysSo_data()
{
    QTest::addColumn<QString>("silent");   // the entry whose looks go unanswered
    QTest::newRow("the item file renamed") << "/A/x.itm";
    QTest::newRow("the category renamed") << "/A/S";
}

// A rename whose look at what it renames goes unanswered says that the
// share did not answer, not that the name may be taken.
void CatalogueTest::renameTheShareDoesNotAnswerSaysSo()
{
    QFETCH(QString, silent);
    TestStore store;
    makeCatalogue();
    const bool itemFile = silent.endsWith(u".itm");
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    runEditor(dialogs, [&](CDlgEditTreeItemB &d) {
        select(d.catalogTree(), itemFile ? QStringList{"A", "x"} : QStringList{"A", "S"});
        nameDialog(dialogs, QStringLiteral("新しい名前"));
        const platform::FileStatusSeam::Installer unanswered(
            [&](const QString &path) { return path == catalogRoot() + silent ? EIO : 0; });
        boxes.answer(IDOK);
        d.renameTreeItem();
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("共有フォルダが応答しませんでした。\nもう一度やり直して下さい。")});
    QCOMPARE(TestStore::errorLogs().size(), 1);
    QVERIFY(QFileInfo::exists(catalogRoot() + silent));
    QStringList inA = QDir(catalogRoot() + QStringLiteral("/A")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    inA.sort();
    QCOMPARE(inA, (QStringList{"C.ITM", "S", "b.txt", "x.itm"}));
}

void CatalogueTest::namesWindowsCannotOpenAreRefused_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("name");
    const char *const commands[] = {"分類の作成", "項目の作成", "名前の変更 of an item file", "名前の変更 of a category"};
    for (int c = 0; c < 4; ++c) {
        for (const QString &name : {u"分類😀"_qs, u"木:材"_qs, u"木材."_qs, u"木材 "_qs, u"CON"_qs})
            QTest::addRow("%s: %s", commands[c], qPrintable(name)) << c << name;
    }
}

// A name the Windows computers of the office could not open (a character
// without a CP932 form, a character Windows keeps out of names, a blank or
// dot at the end, a device name) is refused by each command that names an
// entry, and nothing is made or renamed.
void CatalogueTest::namesWindowsCannotOpenAreRefused()
{
    QFETCH(int, command);
    QFETCH(QString, name);
    TestStore store;
    makeCatalogue();
    const auto entries = [] {
        QStringList all;
        QDirIterator it(catalogRoot(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next().mid(catalogRoot().size());
        all.sort();
        return all;
    };
    const QStringList before = entries();
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    runEditor(dialogs, [&](CDlgEditTreeItemB &d) {
        nameDialog(dialogs, name);
        boxes.answer(IDOK);
        switch (command) {
        case 0: select(d.catalogTree(), {"ルート"}); d.createBunriFolder(0); break;
        case 1: select(d.catalogTree(), {"A"}); d.createItemFile(0); break;
        case 2: select(d.catalogTree(), {"A", "x"}); d.renameTreeItem(); break;
        case 3: select(d.catalogTree(), {"A", "S"}); d.renameTreeItem(); break;
        }
        d.pressButton(IDCANCEL);
    });
    const QString caption = command == 0 ? u"分類の作成"_qs : command == 1 ? u"項目の作成"_qs : u"名前の変更"_qs;
    QCOMPARE(boxes.captions(), QStringList{caption});
    QCOMPARE(entries(), before);
    QCOMPARE(dialogs.pendingScripts(), 0);
}

// A category and an item file of the same name side by side: where the
// share leaves the looks at the category unanswered, 名前の変更 and 切り取り of
// the category never act on the item file.
void CatalogueTest::aCategoryIsNeverTakenForTheItemFileBesideIt()
{
    TestStore store;
    makeCatalogue();
    makeFile(QStringLiteral("/A/X/q.itm"), {"0\tq\t\t"});
    makeFile(QStringLiteral("/A/X.itm"), {"0\tx\t\t"});
    const QString category = catalogRoot() + QStringLiteral("/A/X");
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();   // whatever the share's silence makes it say
    runEditor(dialogs, [&](CDlgEditTreeItemB &d) {
        const auto selectCategory = [&d] {
            QTreeWidgetItem *a = select(d.catalogTree(), {"A"});
            QVERIFY(a);
            for (int i = 0; i < a->childCount(); ++i) {
                if (a->child(i)->text(0) == QStringLiteral("X")
                    && CatalogTree::kindOf(a->child(i)) == CatalogTree::CategoryEntry)
                    d.catalogTree().widget()->setCurrentItem(a->child(i));
            }
        };
        const platform::FileStatusSeam::Installer silent([&](const QString &path) { return path == category ? EIO : 0; });
        selectCategory();
        nameDialog(dialogs, QStringLiteral("Y"));
        d.renameTreeItem();
        selectCategory();
        boxes.answer(IDYES);   // 分類を操作しようとしています
        d.cutTreeItem();
        select(d.catalogTree(), {"B"});
        d.pasteTreeItem();
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(stored(QStringLiteral("/A/X.itm")), TestStore::windowsLines({"0\tx\t\t"}));
    QCOMPARE(stored(QStringLiteral("/A/X/q.itm")), TestStore::windowsLines({"0\tq\t\t"}));
    QVERIFY(!QFileInfo::exists(catalogRoot() + QStringLiteral("/A/Y.itm")));
    QVERIFY(!QFileInfo::exists(catalogRoot() + QStringLiteral("/B/X.itm")));
}

void CatalogueTest::registration_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("question");
    QTest::addColumn<int>("firstRow");

    QTest::newRow("after row 7") << QStringList{"7\tlast\t\t"} << 4 << "5 行目から、選択値を挿入します" << 8;
    QTest::newRow("empty file") << QStringList{} << 2 << "1 行目から、選択値を挿入します" << 0;
    QTest::newRow("only row 0") << QStringList{"0\tfirst\t\t"} << 2 << "2 行目から、選択値を挿入します" << 2;
    QTest::newRow("last row 196") << QStringList{"196\tfull\t\t"} << 2
                                  << "最終 99 行目まで値が存在する為、追加出来ません！" << -1;
    // Rows past the last record would be lost: nothing goes in.
    QTest::newRow("too many for the end") << QStringList{"195\tx\t\t"} << 4 << "" << -1;
}

void CatalogueTest::registration()
{
    QFETCH(QStringList, file);
    QFETCH(int, lines);
    QFETCH(QString, question);
    QFETCH(int, firstRow);
    TestStore store;
    makeFile(QStringLiteral("/A/x.itm"), file);
    QString text;
    for (int i = 0; i < lines; i += 2)
        text += QStringLiteral("item %1\t2\t個\t1,500\t3,000\t\r\ndetail %1\t\t\t900\t1,800\t\r\n").arg(i / 2);
    text += QStringLiteral("short\tline\r\n");   // takes its row, changes nothing
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();
    boxes.answer(firstRow >= 0 ? IDYES : IDOK);
    boxes.answer(IDYES).answer(IDOK);   // the save question when closing
    QString left;
    runEditor(
        dialogs,
        [&](CDlgEditTreeItemB &d) {
            select(d.catalogTree(), {"A", "x"});
            left = d.m_strRegister;
            d.pressButton(IDCANCEL);
            left = d.m_strRegister;
        },
        text);
    if (!question.isEmpty())
        QCOMPARE(boxes.texts().first(), question);
    QCOMPARE(boxes.captions().first(), QStringLiteral("選択項目の登録"));
    QStringList after;
    if (QFile f(catalogRoot() + QStringLiteral("/A/x.itm")); f.open(QIODevice::ReadOnly))
        after = sjis::decode(f.readAll()).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    if (firstRow < 0) {
        QCOMPARE(TestStore::readBytes(catalogRoot() + QStringLiteral("/A/x.itm")), TestStore::windowsLines(file));
        QCOMPARE(left, text);   // offered again next time
        return;
    }
    QVERIFY(after.contains(QStringLiteral("%1\titem 0\t個\t1,500").arg(firstRow)));
    QVERIFY(after.contains(QStringLiteral("%1\tdetail 0\t\t900").arg(firstRow + 1)));
    QCOMPARE(after.size(), file.size() + lines);
    QVERIFY(left.isEmpty());   // written into the file they went into
}

void CatalogueTest::pickerInsertsAndRemembers()
{
    TestStore store;
    makeCatalogue();
    platform::ScriptedDialogs dialogs;
    QStringList path;
    QStringList tree2;
    int lastRow = -2;
    QList<int> all;
    PickRun run = runPicker(dialogs, path, [&](CDlgTreeItemB &d) {
        select(d.catalogTree(), {"A", "x"});
        lastRow = d.lastRow();
        d.pressButton(IDC_TREEITEM_SELECT_ALL);
        all = d.table()->catalogue().model().selectedRows();
        d.tree()->expandAll();
        grabTo(&d, "cataloguepicker.png");
        d.table()->catalogue().model().DeselectAll();
        d.table()->catalogue().model().setSelected(0, true);
        d.table()->catalogue().model().setSelected(7, true);
        QVERIFY(d.pressButton(IDC_TREEITEM_INSERT));
    });
    QCOMPARE(run.result, int(IDOK));
    QCOMPARE(lastRow, 7);
    QCOMPARE(all, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(run.text, QStringLiteral("x item\t\t本\t1,000\t\r\nlast\t\t\t\t\r\n"));
    QCOMPARE(path, QStringList({"x", "A"}));

    // The next picker opens that branch; one closed without a selection
    // leaves the third closed.
    run = runPicker(dialogs, path, [&](CDlgTreeItemB &d) {
        tree2 = treeLines(d.tree());
        d.pressButton(IDC_TREEITEM_INSERT);   // nothing selected: stays open
        QVERIFY(!d.isEnded());
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(run.result, int(IDCANCEL));
    QCOMPARE(tree2, QStringList({"+A", "  S", "    y", "  x", "B"}));
    QVERIFY(path.isEmpty());
    runPicker(dialogs, path, [&](CDlgTreeItemB &d) {
        tree2 = treeLines(d.tree());
        // "全選択" with an even last row takes its lower row too.
        select(d.catalogTree(), {"A", "S", "y"});
        d.pressButton(IDC_TREEITEM_SELECT_ALL);
        all = d.table()->catalogue().model().selectedRows();
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(tree2, QStringList({"A", "  S", "    y", "  x", "B"}));
    QCOMPARE(all, (QList<int>{0, 1}));
}

void CatalogueTest::pickerKeysAndBusyEditor()
{
    TestStore store;
    makeCatalogue();
    platform::ScriptedDialogs dialogs;
    QStringList path;
    // Backspace in the tree closes without inserting.
    PickRun run = runPicker(dialogs, path, [&](CDlgTreeItemB &d) {
        select(d.catalogTree(), {"A", "x"});
        d.table()->catalogue().model().setSelected(0, true);
        QTest::keyClick(d.tree(), Qt::Key_Backspace);
    });
    QCOMPARE(run.result, int(IDCANCEL));
    QVERIFY(run.text.isEmpty());
    // The table's own ways: Ctrl+A selects every record, a double click
    // inserts the selected pairs.
    QList<int> selected;
    run = runPicker(dialogs, path, [&](CDlgTreeItemB &d) {
        select(d.catalogTree(), {"A", "x"});
        QTest::keyClick(d.table(), Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents();
        selected = d.table()->catalogue().model().selectedRows();
        d.table()->catalogue().model().DeselectAll();
        d.table()->catalogue().model().setSelected(0, true);
        d.table()->catalogue().model().setSelected(1, true);
        QRect r;
        d.table()->GetSubItemRect(0, 1, LVIR_BOUNDS, &r);
        QTest::mouseDClick(d.table()->viewport(), Qt::LeftButton, {}, r.center());
        QCoreApplication::sendPostedEvents();
    });
    QCOMPARE(selected, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(run.result, int(IDOK));
    QCOMPARE(run.text, QStringLiteral("x item\t\t本\t1,000\t\r\nx detail\t\t\t600\t\r\n"));

    // Enter closes with nothing chosen.
    run = runPicker(dialogs, path, [&](CDlgTreeItemB &d) { QTest::keyClick(d.tree(), Qt::Key_Return); });
    QVERIFY(run.text.isEmpty());

    // Placement: left of the primary screen the picker moves right.
    QPoint at;
    runPicker(
        dialogs, path,
        [&](CDlgTreeItemB &d) {
            at = d.pos();
            d.pressButton(IDCANCEL);
        },
        10);
    QCOMPARE(at.x(), 66);

    // The editor is busy on another computer: its name, and the picker stays.
    store.becomeComputer(QStringLiteral("PC2"));
    QVERIFY(LAN_BlockIn(kBlock, nullptr));
    store.becomeComputer(QStringLiteral("PC1"));
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    runPicker(dialogs, path, [&](CDlgTreeItemB &d) {
        d.pressButton(IDC_TREEITEM_EDIT);
        QVERIFY(!d.isEnded());
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("設定中")});
    QVERIFY(boxes.texts().first().contains(QStringLiteral("[ PC2 ]")));
    QVERIFY(dialogs.mismatches.isEmpty());
}

// An item file holding 「x de<0x0B>tail」 and 「<0x1A>item」 (another program
// wrote them): the picker offers the items without, saying nothing; the
// editor says which records held one and shows them without; 保存, nothing
// typed, writes them so.
void CatalogueTest::controlCharactersAnotherProgramStored()
{
    TestStore store;
    makeFile(QStringLiteral("/A/x.itm"), {u"0\tx item\t本\t1,000"_qs, u"1\tx de\x0Btail\t\t600"_qs,
                                          u"4\t\x1Aitem\t\x1A\t"_qs});
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    QStringList path;
    const PickRun run = runPicker(dialogs, path, [&](CDlgTreeItemB &d) {
        select(d.catalogTree(), {"A", "x"});
        d.table()->catalogue().model().setSelected(1, true);
        d.table()->catalogue().model().setSelected(4, true);
        QVERIFY(d.pressButton(IDC_TREEITEM_INSERT));
    });
    QCOMPARE(run.text, u"x detail\t\t\t600\t\r\nitem\t\t\t\t\r\n"_qs);
    QVERIFY(boxes.boxes.isEmpty());

    boxes.answer(IDOK);
    QString shown;
    bool modified = false;
    runEditor(dialogs, [&](CDlgEditTreeItemB &d) {
        select(d.catalogTree(), {"A", "x"});
        shown = d.table()->catalogue().model().GetCellText(1, 1) + u'|' + d.table()->catalogue().model().GetCellText(4, 1);
        modified = d.table()->isModified();
        QVERIFY(d.pressButton(IDC_EDITTREEITEM_SAVE));
        d.pressButton(IDCANCEL);   // saved: nothing to ask
    });
    QCOMPARE(boxes.texts(), QStringList{u"次の行に、保存できない制御文字がありました（目に見えない文字です）。\n"
                                        "1行目　0x0B\n3行目　0x1A\n\n"
                                        "この文字を取り除いて表示しています。保存すると、取り除いた内容で保存します。"_qs});
    QCOMPARE(shown, u"x detail|item"_qs);
    QVERIFY(modified);
    QCOMPARE(stored(QStringLiteral("/A/x.itm")),
             TestStore::windowsLines({"0\tx item\t本\t1,000", "1\tx detail\t\t600", "4\titem\t\t"}));
    QVERIFY(dialogs.mismatches.isEmpty());
}

QTEST_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
