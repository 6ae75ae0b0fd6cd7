// The keypad, the unit picker and the item catalogue opened from the cells
// of a line-item table on an editor page: where they open and what they hand
// back; and the registration of the table's lines into the catalogue.

#include "controls/helper_tableowner.h"
#include "controls/displaysettings.h"
#include "controls/tabletwinitm.h"
#include "master/dlgnum.h"
#include "master/dlgedittreeitem.h"
#include "master/dlgtreeitem.h"
#include "master/dlgunit.h"
#include "master/tablepickers.h"
#include "platform/win/dialogseam.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgnum.h"
#include "resources/ids/dlgtreeitem.h"
#include "resources/ids/dlgunit.h"
#include "store/catalogstore.h"
#include "store/lan.h"
#include "store/helper_store.h"
#include "store/workfolders.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <QTest>

// The tests queue a script in ScriptedDialogs before the key press or click that opens the dialog,
// since the picker has run and closed by the time that event returns. Each test builds its own
// TestStore first and resets the shared display settings, so nothing carries over from one to the
// next. The pause installer is a member, so it stays in force as long as the test object does.
class TablePickersTest : public QObject
{
    Q_OBJECT

    const platform::PauseSeam::Installer m_noPauses{[](int) {}};

private slots:
    void keypadAtTheQuantityCell();
    void unitPickerAtTheUnitCell();
    void catalogueAtTheItemCell();
    void registerLinesIntoTheCatalogue_data();
    void registerLinesIntoTheCatalogue();
    void catalogueEditorCellsOpenKeypadAndUnits();
};

namespace {

// The result is in the coordinates of the table's viewport, so clicks made with it must be sent to
// viewport(), not to the table or the page.
QPoint cellCentre(CTableTwinSNM &t, int row, int column)
{
    QRect r;
    t.GetSubItemRect(row, column, LVIR_BOUNDS, &r);
    return r.center();
}

} // namespace

// Follows a value in two stages: the keypad hands its text to the cell's edit control, and a later
// Tab commits it to the model and recalculates the line.
void TablePickersTest::keypadAtTheQuantityCell()
{
    TestStore store;
    displaySettings() = DisplaySettings{};
    TableOwnerPage page(tablePickers());
    page.showPage();
    CTableTwinSNM &t = *page.table;
    // The price makes the commit visible in other cells: a quantity of 25 at 1,000 must give
    // 25,000 in column 5 and in the subtotal.
    t.model().SetCellText(0, 4, QStringLiteral("1,000"));
    t.model().SetCellText(0, 2, QStringLiteral("3"));
    // F4 is sent to the cell's edit control, so the cell has to be in edit mode before the keypad
    // can be asked for.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, cellCentre(t, 0, 2));
    QCOMPARE(t.editColumn(), 2);

    platform::ScriptedDialogs dialogs;
    QPoint opened;
    QString shown;
    // Position and shown text are copied out while the dialog is alive and compared later. The
    // first digit replaces what the keypad shows: 2 and 5 on top of "3" give "25", not "325".
    dialogs.expect<CDlgNum>([&](CDlgNum &d) {
        opened = d.geometry().topLeft();
        shown = d.itemAs<QLineEdit>(IDC_NUM_EDIT)->text();
        d.pressButton(IDC_NUM_2);
        d.pressButton(IDC_NUM_5);
        d.pressButton(IDOK);
    });
    // The keypad is placed relative to the upper left corner of the edit control, taken in screen
    // coordinates.
    const QPoint anchor = t.editCtrl()->mapToGlobal(QPoint(0, 0));
    QTest::keyClick(t.editCtrl(), Qt::Key_F4);
    QCOMPARE(shown, QStringLiteral("3"));
    // This keypad is never shown. It only lends its size, so the expected position can be computed
    // with the same placement function.
    CDlgNum probe;
    QCOMPARE(opened, platform::placePicker(platform::desktopRect(), probe.size(), anchor.x(), anchor.y(), 0,
                                           platform::PickerPlacement::pushedUp()));
    QCOMPARE(t.editCtrl()->text(), QStringLiteral("25"));
    QCOMPARE(t.model().GetCellText(0, 2), QStringLiteral("3"));   // not committed yet
    // Tab ends the edit. Until then the model keeps "3" while the edit control already holds "25".
    QTest::keyClick(t.editCtrl(), Qt::Key_Tab);
    QCOMPARE(t.model().GetCellText(0, 2), QStringLiteral("25"));
    QCOMPARE(t.model().GetCellText(0, 5), QStringLiteral("25,000"));
    QCOMPARE(page.itemText(TableOwnerPage::kSubtotal), QStringLiteral("25,000"));

    // "閉じる" leaves the cell's text alone.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, cellCentre(t, 0, 4));
    dialogs.expect<CDlgNum>([](CDlgNum &d) {
        // The 0 changes the keypad's own entry first, so the cancel has something to throw away.
        d.pressButton(IDC_NUM_0);
        d.pressButton(IDCANCEL);
    });
    QTest::keyClick(t.editCtrl(), Qt::Key_F4);
    QCOMPARE(t.editCtrl()->text(), QStringLiteral("1,000"));
    QCOMPARE(dialogs.mismatches, QStringList());
}

// The unit picker is opened once by a double click and once by F4. Both times it fills the edit
// control, and the model follows at Tab.
void TablePickersTest::unitPickerAtTheUnitCell()
{
    TestStore store;
    displaySettings() = DisplaySettings{};
    // The picker's entries come from this file, so it has to be written before the picker opens.
    TestStore::writeBytes(getUnitDst(), TestStore::windowsLines({"式", "セット", "箱"}));
    TableOwnerPage page(tablePickers());
    page.showPage();
    CTableTwinSNM &t = *page.table;
    // The cell holds just the beginning of the second entry. No other entry starts with it, so
    // Return without moving the selection must yield "セット".
    t.model().SetCellText(0, 3, QStringLiteral("セ"));
    // The click lands on the lower row of the pair, yet the edit opens in row 0: a line has one
    // unit cell, and it belongs to the upper row.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, cellCentre(t, 1, 3));
    QCOMPARE(t.editRow(), 0);
    QCOMPARE(t.editColumn(), 3);

    platform::ScriptedDialogs dialogs;
    QPoint opened;
    dialogs.expect<CDlgUnit>([&](CDlgUnit &d) {
        opened = d.geometry().topLeft();
        QTest::keyClick(d.item(IDC_UNIT_LIST), Qt::Key_Return);   // the entry that "セ" selected
    });
    const QPoint anchor = t.editCtrl()->mapToGlobal(QPoint(0, 0));
    QTest::mouseDClick(t.editCtrl(), Qt::LeftButton, {}, QPoint(3, 3));
    CDlgUnit probe;
    // The argument after the anchor is -1 here, where the keypad has 0, so the two pickers don't
    // share one expected position.
    QCOMPARE(opened, platform::placePicker(platform::desktopRect(), probe.size(), anchor.x(), anchor.y(), -1,
                                           platform::PickerPlacement::pushedUp()));
    QCOMPARE(t.editCtrl()->text(), QStringLiteral("セット"));
    QTest::keyClick(t.editCtrl(), Qt::Key_Tab);
    QCOMPARE(t.model().GetCellText(0, 3), QStringLiteral("セット"));

    // The clearing button empties the cell once committed.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, cellCentre(t, 0, 3));
    dialogs.expect<CDlgUnit>([](CDlgUnit &d) { d.pressButton(IDC_UNIT_CLEAR_CELL); });
    QTest::keyClick(t.editCtrl(), Qt::Key_F4);
    QCOMPARE(t.editCtrl()->text(), QString());
    QTest::keyClick(t.editCtrl(), Qt::Key_Tab);
    QCOMPARE(t.model().GetCellText(0, 3), QString());
    QCOMPARE(dialogs.mismatches, QStringList());
}

namespace {

// The path must begin with a slash, as it is appended straight to the catalogue root. Folder and
// file name become the two levels of the tree: "/木材/杉.itm" shows as 杉 under 木材. Each line holds
// row number, item, unit and price, separated by tabs.
void makeItemFile(const QString &relative, const QStringList &lines)
{
    const QString path = catalogRoot() + relative;
    QDir().mkpath(QFileInfo(path).path());
    TestStore::writeBytes(path, TestStore::windowsLines(lines));
}

// Looks at two levels only, category and item. If nothing matches, the current entry stays as it
// was and no failure is reported, so a misspelt name shows up later in the calling test.
void selectEntry(QTreeWidget *tree, const QString &category, const QString &item)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree->topLevelItem(i);
        if (top->text(0) != category)
            continue;
        for (int c = 0; c < top->childCount(); ++c)
            if (top->child(c)->text(0) == item)
                tree->setCurrentItem(top->child(c));
    }
}

} // namespace

// Unlike the other two pickers, the catalogue writes its rows into the table's model itself, so
// the values are checked without a Tab in between.
void TablePickersTest::catalogueAtTheItemCell()
{
    TestStore store;
    displaySettings() = DisplaySettings{};
    makeItemFile(QStringLiteral("/木材/杉.itm"), {"0\t杉板\t枚\t1,200", "1\t厚さ 15mm\t\t700"});
    TableOwnerPage page(tablePickers());
    page.showPage();
    CTableTwinSNM &t = *page.table;
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, cellCentre(t, 0, 1));
    QCOMPARE(t.editColumn(), 1);

    platform::ScriptedDialogs dialogs;
    int left = 0;
    dialogs.expect<CDlgTreeItemB>([&](CDlgTreeItemB &d) {
        left = d.geometry().left();
        selectEntry(d.tree(), QStringLiteral("木材"), QStringLiteral("杉"));
        // Both rows of the catalogue pair are selected, so the item goes to row 0 and its detail
        // to row 1. Unit and price move one column to the right, 2 to 3 and 3 to 4, because the
        // line-item table has a quantity column that the catalogue lacks.
        d.table()->catalogue().model().setSelected(0, true);
        d.table()->catalogue().model().setSelected(1, true);
        d.pressButton(IDC_TREEITEM_INSERT);
    });
    const QPoint anchor = t.editCtrl()->mapToGlobal(QPoint(0, 0));
    QTest::keyClick(t.editCtrl(), Qt::Key_F4);
    // The dialog opens 30 to the right of the cell, or 86 when the cell starts left of the
    // screen's zero. An anchor of 100 gives 130; an anchor of -10 would give 20, which is below
    // 30, so 76 is used.
    QCOMPARE(left, anchor.x() + 30 >= 30 ? anchor.x() + 30 : anchor.x() + 86);
    QCOMPARE(t.model().GetCellText(0, 1), QStringLiteral("杉板"));
    QCOMPARE(t.model().GetCellText(0, 3), QStringLiteral("枚"));
    QCOMPARE(t.model().GetCellText(0, 4), QStringLiteral("1,200"));
    QCOMPARE(t.model().GetCellText(1, 1), QStringLiteral("厚さ 15mm"));

    // The next pick opens that branch again; a cancelled one closes it.
    bool open = false;
    dialogs.expect<CDlgTreeItemB>([&](CDlgTreeItemB &d) {
        open = d.tree()->topLevelItem(0)->isExpanded();
        d.pressButton(IDCANCEL);
    });
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, cellCentre(t, 2, 1));
    QTest::keyClick(t.editCtrl(), Qt::Key_F4);
    QVERIFY(open);
    QCOMPARE(t.model().GetCellText(2, 1), QString());
    dialogs.expect<CDlgTreeItemB>([&](CDlgTreeItemB &d) {
        // The flag is still true from the pick before, so the check fails unless this script ran
        // and found the branch closed.
        open = d.tree()->topLevelItem(0)->isExpanded();
        d.pressButton(IDCANCEL);
    });
    // No click is needed here: cancelling left the edit control open in the same cell.
    QTest::keyClick(t.editCtrl(), Qt::Key_F4);
    QVERIFY(!open);
    QCOMPARE(dialogs.mismatches, QStringList());
}

void TablePickersTest::registerLinesIntoTheCatalogue_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("takenOut");   // the box before the editor opens, if any
    QTest::newRow("plain") << u"檜"_qs << u"節なし"_qs << QString();
    // Another computer stored control characters in the line: one box
    // names the line of the document, the catalogue gets the text without.
    QTest::newRow("control characters")
        << u"檜\x0B"_qs << u"節\x1Aなし"_qs
        << u"次の箇所に、保存できない制御文字がありました（目に見えない文字です）。\n"
           "明細 2行目　0x0B 0x1A\n\nこの文字は保存できないため、取り除きました。"_qs;
}

// Sends two selected rows through the register command into an existing catalogue file, then reads
// the file back from disk.
void TablePickersTest::registerLinesIntoTheCatalogue()
{
    QFETCH(QString, item);
    QFETCH(QString, detail);
    QFETCH(QString, takenOut);
    TestStore store;
    displaySettings() = DisplaySettings{};
    makeItemFile(QStringLiteral("/木材/杉.itm"), {"0\t杉板\t枚\t1,200"});
    TableOwnerPage page(tablePickers());
    page.showPage();
    CTableTwinSNM &t = *page.table;
    t.model().SetCellText(0, 1, QStringLiteral("松"));   // not selected
    t.model().SetCellText(2, 1, item);
    // The catalogue has no column for a quantity, so this 2 must not turn up in the file.
    t.model().SetCellText(2, 2, QStringLiteral("2"));
    t.model().SetCellText(2, 3, QStringLiteral("本"));
    t.model().SetCellText(2, 4, QStringLiteral("3,000"));
    t.model().SetCellText(3, 1, detail);
    t.model().setSelected(2, true);
    t.model().setSelected(3, true);
    // A known text on the clipboard lets the end of the test prove that registering leaves the
    // user's clipboard alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's own"));

    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    // Answers are queued in the order the boxes appear, so the one for the control characters has
    // to come before the others.
    if (!takenOut.isEmpty())
        boxes.answer(IDOK);
    boxes.answer(IDYES);                          // "2 行目から、選択値を挿入します"
    boxes.answer(IDYES).answer(IDOK);             // saved when closing
    // The script just picks the item and closes the editor. Inserting and saving are decided by
    // the answers queued above.
    dialogs.expect<CDlgEditTreeItemB>([&](CDlgEditTreeItemB &d) {
        selectEntry(d.tree(), QStringLiteral("木材"), QStringLiteral("杉"));
        d.pressButton(IDCANCEL);
    });
    t.OnCommand(CTableTwinSNM::ID_REGISTER_ITEM);
    // When the control character box came up it is the first text. Taking it off leaves the
    // insertion question in front for both data rows.
    QStringList said = boxes.texts().mid(0, 2);
    if (!takenOut.isEmpty()) {
        QCOMPARE(boxes.captions().first(), QStringLiteral("選択項目の登録"));
        QCOMPARE(said.takeFirst(), takenOut);
    }
    // value(0) gives an empty string if no box appeared, so the comparison fails instead of the
    // test aborting.
    QCOMPARE(said.value(0), QStringLiteral("2 行目から、選択値を挿入します"));
    // The file is Shift-JIS with CRLF line ends. Skipping empty parts drops the piece after the
    // last line end.
    QStringList lines = sjis::decode(TestStore::readBytes(catalogRoot() + QStringLiteral("/木材/杉.itm")))
                            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Row 1 is empty and gets no record, so the numbers go from 0 to 2. The detail has no unit or
    // price but keeps its tabs.
    QCOMPARE(lines, QStringList({"0\t杉板\t枚\t1,200", "2\t檜\t本\t3,000", "3\t節なし\t\t"}));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the user's own"));
    QVERIFY(LAN_BlockIn(QStringLiteral("_CLASS_"), nullptr));   // given back
    // The check took the block itself, so it has to be released again.
    LAN_BlockOut(QStringLiteral("_CLASS_"), true);
    QCOMPARE(dialogs.mismatches, QStringList());
}

// The catalogue editor's own table: F4 opens the keypad in a price cell and
// the units in a unit cell.
void TablePickersTest::catalogueEditorCellsOpenKeypadAndUnits()
{
    TestStore store;
    displaySettings() = DisplaySettings{};
    makeItemFile(QStringLiteral("/木材/杉.itm"), {"0\t杉板\t枚\t1,200", "1\t厚さ 15mm\t\t700"});
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgEditTreeItemB>([&](CDlgEditTreeItemB &d) {
        selectEntry(d.tree(), QStringLiteral("木材"), QStringLiteral("杉"));
        CTableTwinITM &t = *d.table();
        // Price first, then unit. This order decides the class names expected at the end.
        for (int column : {3, 2}) {
            t.BeginCellEdit(0, column, true);
            QCOMPARE(t.editColumn(), column);
            QTest::keyClick(t.editCtrl(), Qt::Key_F4);   // the picker is cancelled
            // Each edit must end cleanly before the next cell can be opened.
            QVERIFY(t.EndCellEdit());
        }
        d.pressButton(IDCANCEL);
    });
    CDlgEditTreeItemB editor;
    editor.DoModal();
    QStringList opened;
    for (const auto &seen : std::as_const(dialogs.dialogs))
        opened << seen.className;
    // The editor opened first but stands last: dialogs are recorded as they close, and the two
    // pickers closed inside it.
    QCOMPARE(opened, QStringList({"CDlgNum", "CDlgUnit", "CDlgEditTreeItemB"}));
    QCOMPARE(dialogs.mismatches, QStringList());
}

// Real widgets and the clipboard need a full application object.
QTEST_MAIN(TablePickersTest)
#include "tst_tablepickers.moc"
