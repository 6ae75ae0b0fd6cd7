/*
 * Drives the line item table through its commands (copy, cut, paste, delete, insertions, drag and
 * drop, range sum) and checks cells, selection, totals, undo count and message boxes afterwards. A
 * line of the table is a pair of rows, 2p and 2p + 1, and the commands work on whole pairs. The
 * number of rows is fixed, so an insertion has to use up an empty pair somewhere and is refused
 * when too few are left. A test first fills and selects rows, then queues the answers for the
 * boxes it expects, and then runs the command.
 */
#include "helper_tables.h"
#include "model/lineitemtable.h"
#include "testsupport.h"

#include <QTest>

namespace {

// One pair as clipboard text: upper row, then lower row, each with five cells closed by a tab and
// a CR LF. The lower row leaves its second and third cells empty.
const QString kPairText = QStringLiteral("A\t2\t個\t1,000\t2,000\t\r\nB\t\t\t700\t1,400\t\r\n");

// Fills a pair with the cells of kPairText, so that copying it must give exactly that text.
void putExamplePair(PairedRowModel &m, int pair)
{
    setLine(m, pair, QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("個"),
            QStringLiteral("1,000"), QStringLiteral("2,000"), QStringLiteral("B"),
            QStringLiteral("700"), QStringLiteral("1,400"));
}

// Replaces the selection by both rows of one pair; pair 3, for example, is rows 6 and 7.
void selectPair(PairedRowModel &m, int pair)
{
    m.DeselectAll();
    m.selectRange(2 * pair, 2 * pair + 1);
}

// Reads column 1 of the upper rows, which is enough to follow the order of the pairs after an
// insertion or a move.
QStringList items(const PairedRowModel &m, int pairs)
{
    QStringList out;
    for (int p = 0; p < pairs; ++p)
        out << m.GetCellText(2 * p, 1);
    return out;
}

} // namespace

class TableCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so no table is shared. The
    // first snapshot is the state that later undo counts build on, and false leaves the history
    // unmodified.
    void init() { m_table = makeLineItems(); m_table->undo().SaveUndoTable(false); }

    void clipTextFormat();
    void pasteRoundTrip();
    void pasteValidatesCells();
    void pasteRefusesWhatCannotBeStored();
    void fullTableRefusesInsertions_data();
    void fullTableRefusesInsertions();
    void insertBlankKeepsItsPairs();
    void cutAndDeleteRows();
    void deleteKeyOnAllSelectedPairs();
    void dragMovesEveryDraggedPair_data();
    void dragMovesEveryDraggedPair();
    void dropCopyAndRefusals();
    void insertionWithTheOnlyEmptyPairAbove_data();
    void insertionWithTheOnlyEmptyPairAbove();
    void insertSubtotal();
    void rangeSum();
    void rowPacing();

private:
    std::unique_ptr<LineItemTable> m_table;
    NoPauses m_noPauses;
};

void TableCommandsTest::clipTextFormat()
{
    PairedRowModel &m = m_table->model();
    putExamplePair(m, 1);
    selectPair(m, 1);
    QCOMPARE(m_table->OnCopy(), kPairText);

    selectPair(m, 0);   // an empty pair copies as an empty text, but drags as it is
    QCOMPARE(m_table->OnCopy(), QString());
    QCOMPARE(m_table->dragText(), QStringLiteral("\t\t\t\t\t\r\n\t\t\t\t\t\r\n"));
    m.DeselectAll();
    QCOMPARE(m_table->OnCopy(), QString());

    // The tab closes a cell and does not open a further one, so a line with five tabs gives five
    // cells, not six.
    const QList<QStringList> lines = ParseTableClipText(kPairText);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), (QStringList{"A", "2", "個", "1,000", "2,000"}));
    QCOMPARE(lines.at(1), (QStringList{"B", "", "", "700", "1,400"}));
    // Line ends of other Linux programs read the same.
    QCOMPARE(ParseTableClipText(QStringLiteral("x\ty\nz\n")),
             (QList<QStringList>{{"x", "y"}, {"z"}}));
}

void TableCommandsTest::pasteRoundTrip()
{
    PairedRowModel &m = m_table->model();
    // The snapshot from init still matches the table, so the paste adds one entry. After a cell
    // edit it would add two, a base snapshot and the result.
    const int undoBefore = m_table->undo().count();

    // Onto an empty pair: filled, selected, totals and an undo snapshot.
    m_table->model().setSelected(4, true);
    // One selected row is enough to name the pair, and the selection wins over the row argument:
    // the text goes to row 4, not to row 0.
    QVERIFY(m_table->SelectPaste(kPairText, 0));
    QCOMPARE(rowCells(m, 4), (QStringList{"A", "2", "個", "1,000", "2,000"}));
    QCOMPARE(rowCells(m, 5), (QStringList{"B", "", "", "700", "1,400"}));
    QCOMPARE(m.selectedRows(), (QList<int>{4, 5}));
    QCOMPARE(m_table->binding().subtotal, QStringLiteral("2,000"));
    QCOMPARE(m_table->undo().count(), undoBefore + 1);
    QVERIFY(m_table->undo().isModified());
    QCOMPARE(m_table->OnCopy(), kPairText);

    // Onto a pair with data: a new pair before it; an empty pair at the end goes.
    m.SetCellText(2 * (m.pairCount() - 1) - 2, 1, QStringLiteral("second to last"));
    selectPair(m, 2);
    QVERIFY(m_table->SelectPaste(QStringLiteral("new\t1\t\t5\t\t\r\n"), 0));
    QCOMPARE(items(m, 4), (QStringList{"", "", "new", "A"}));
    QCOMPARE(m.GetCellText(4, 5), QStringLiteral("5"));   // computed
    QCOMPARE(m.selectedRows(), (QList<int>{4, 5}));        // one line: its pair
    // The lower amount is computed even though the text had no lower line, which gives the 0.
    QCOMPARE(rowCells(m, 5), (QStringList{"", "", "", "", "0"}));   // only the upper row filled
    QCOMPARE(m.rowCount(), m.fixedRowCount());
    QCOMPARE(m.GetCellText(2 * (m.pairCount() - 1), 1), QStringLiteral("second to last"));

    // No selection: at the given row; a lower row means the next pair.
    m.DeselectAll();
    // Row 1 is the lower row of pair 0, so the text goes to pair 1, whose upper row is row 2.
    QVERIFY(m_table->SelectPaste(QStringLiteral("at row\r\n"), 1));
    QCOMPARE(m.GetCellText(2, 1), QStringLiteral("at row"));
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    m.DeselectAll();
    // With neither a selection nor a valid row there is no target, so the paste reports an error
    // and returns false.
    QVERIFY(!m_table->SelectPaste(QStringLiteral("x\r\n"), -1));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("値の取得に失敗しました\nCCellTwinSNM::SelectPaste")});
}

void TableCommandsTest::pasteValidatesCells()
{
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, 2);
    PairedRowModel &m = m_table->model();
    m.setSelected(0, true);
    // Each cell is checked by itself and the paste still succeeds. The quantity abc is dropped,
    // the unit is cut to 10 bytes, and the price 1234.567 is cut, not rounded, to 1,234.56. The
    // first two raise a box, the price does not.
    QVERIFY(m_table->SelectPaste(QStringLiteral("A\tabc\t1234567890123\t1234.567\t\r\n"), 0));
    QCOMPARE(rowCells(m, 0), (QStringList{"A", "", "1234567890", "1,234.56", ""}));
    QCOMPARE(boxes.texts(),
             (QStringList{QStringLiteral("無効な値：abc\n[数量]欄には、半角の数字で入力して下さい。"),
                          QStringLiteral("[単位]字数 10バイトで適当に切り捨てます、\nご了解下さい。")}));
}

void TableCommandsTest::pasteRefusesWhatCannotBeStored()
{
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    m_table->model().setSelected(0, true);
    const int undoBefore = m_table->undo().count();
    // The first line alone would be fine, but the emoji has no CP932 code. The paste is refused as
    // a whole, so not even "ok" reaches the table and no undo step is added.
    QVERIFY(!m_table->SelectPaste(u"ok\t1\r\nbad \U0001F600\t\r\n"_qs, 0));
    QCOMPARE(m_table->model().GetCellText(0, 1), QString());
    QCOMPARE(m_table->undo().count(), undoBefore);
    QCOMPARE(boxes.boxes.size(), 1);
}

void TableCommandsTest::fullTableRefusesInsertions_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("emptyPairs");   // left empty at the end of the table
    // False means refused: the command returns false, shows the table-full box and leaves the
    // table as it was.
    QTest::addColumn<bool>("done");
    QTest::newRow("paste, full") << "paste" << 0 << false;
    QTest::newRow("paste two pairs, one free") << "paste2" << 1 << false;
    QTest::newRow("paste two pairs, two free") << "paste2" << 2 << true;
    QTest::newRow("blank, full") << "blank" << 0 << false;
    QTest::newRow("blank, one free") << "blank" << 1 << true;
    QTest::newRow("subtotal, full") << "subtotal" << 0 << false;
    QTest::newRow("subtotal, one free") << "subtotal" << 1 << true;
    QTest::newRow("drop copy, full") << "copy" << 0 << false;
    // A move takes its own pair out of the table first, so it needs no empty pair.
    QTest::newRow("drop move, full") << "move" << 0 << true;
}

void TableCommandsTest::fullTableRefusesInsertions()
{
    QFETCH(QString, command);
    QFETCH(int, emptyPairs);
    QFETCH(bool, done);
    ScriptedMessageBoxes boxes;
    PairedRowModel &m = m_table->model();
    fillAllPairs(m);
    for (int p = m.pairCount() - emptyPairs; p < m.pairCount(); ++p)
        m.SetCellText(2 * p, 1, QString());
    // The item of the last pair that still has data; with one pair left empty at the end, this is
    // the pair before it.
    const QString last = QStringLiteral("item %1").arg(m.pairCount() - emptyPairs - 1);
    // Pair 3 has data, so paste, blank and subtotal must insert before it instead of filling it.
    // It is also the pair that the drops carry.
    selectPair(m, 3);

    // No answer is queued for a command that should succeed, since it must not open a box.
    boxes.answer(IDOK, done ? 0 : 1);
    bool result = false;
    if (command == u"paste")
        result = m_table->SelectPaste(kPairText, 0);
    else if (command == u"paste2")
        result = m_table->SelectPaste(kPairText + kPairText, 0);
    else if (command == u"blank")
        result = m_table->OnInsertBlank();
    else if (command == u"subtotal")
        result = m_table->OnInsertSubtotal();
    else
        result = m_table->dropExec(20, m_table->dragText(),
                                   command == u"copy" ? DropEffect::Copy : DropEffect::Move);
    QCOMPARE(result, done);
    QCOMPARE(m.rowCount(), m.fixedRowCount());
    // The last pair with data is never pushed off the end.
    int found = 0;
    // Counting finds both ways to go wrong: 0 if the item fell off the end, 2 if it was doubled.
    for (int p = 0; p < m.pairCount(); ++p)
        found += m.GetCellText(2 * p, 1) == last ? 1 : 0;
    QCOMPARE(found, 1);
    if (done) {
        QVERIFY(boxes.boxes.isEmpty());
    } else {
        QCOMPARE(boxes.texts(), QStringList{tableFullMessage()});
        QCOMPARE(boxes.captions(), QStringList{QStringLiteral("行数制限")});
        QCOMPARE(m.GetCellText(6, 1), QStringLiteral("item 3"));   // unchanged
    }
}

void TableCommandsTest::insertBlankKeepsItsPairs()
{
    PairedRowModel &m = m_table->model();
    fillAllPairs(m);
    m.SetCellText(2, 1, QString());   // the only empty pair lies above
    m.DeselectAll();
    m.selectRange(20, 23);            // pairs 10 and 11
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    // The number of selected pairs sets the number of blank pairs, here two.
    QVERIFY(!m_table->OnInsertBlank());   // one empty pair cannot take two
    QCOMPARE(boxes.texts(), QStringList{tableFullMessage()});

    // With a second empty pair further down both empty pairs make room (the
    // one above goes too, so the new pairs move up by one), and the new
    // blank pairs are never the ones dropped again.
    m.SetCellText(100, 1, QString());
    QVERIFY(m_table->OnInsertBlank());
    // Without the empty pair 1, item 9 sits in pair 8. The new blanks follow as pairs 9 and 10,
    // and item 10 moves to pair 11, row 22.
    QCOMPARE(items(m, 11).mid(8), (QStringList{"item 9", "", ""}));
    QCOMPARE(m.GetCellText(22, 1), QStringLiteral("item 10"));
    // Two pairs came in and two went out above the end, so the last item is back in its place.
    QCOMPARE(m.GetCellText(2 * (m.pairCount() - 1), 1), QStringLiteral("item %1").arg(m.pairCount() - 1));
    QCOMPARE(m.emptyPairCount(), 2);   // the two new ones
}

void TableCommandsTest::cutAndDeleteRows()
{
    PairedRowModel &m = m_table->model();
    for (int p = 0; p < 5; ++p)
        m.SetCellText(2 * p, 1, QStringLiteral("L%1").arg(p));
    m.DeselectAll();
    m.selectRange(2, 5);              // pairs 1 and 2
    const QString text = m_table->OnCut();
    // The cut text carries both rows of each pair, the empty lower ones as five bare tabs, so that
    // it pairs up again when pasted.
    QCOMPARE(text, QStringLiteral("L1\t\t\t\t\t\r\n\t\t\t\t\t\r\nL2\t\t\t\t\t\r\n\t\t\t\t\t\r\n"));
    QCOMPARE(items(m, 4), (QStringList{"L0", "L3", "L4", ""}));
    // The rows taken out are made up by empty ones at the end.
    QCOMPARE(m.rowCount(), m.fixedRowCount());
    QCOMPARE(m.selectedCount(), 0);
    QVERIFY(!m_table->OnDeleteRows());   // nothing selected
}

void TableCommandsTest::deleteKeyOnAllSelectedPairs()
{
    PairedRowModel &m = m_table->model();
    m.SetCellText(0, 1, QStringLiteral("keep"));
    m.SetCellText(2, 1, QStringLiteral("data"));
    m.SetCellText(6, 1, QStringLiteral("between"));
    m.SetCellText(10, 1, QStringLiteral("after"));
    // Pairs 1 (data), 2 (empty), 4 (empty) selected: the data is emptied and
    // both empty pairs go, not only the first.
    m.DeselectAll();
    // selectRange adds to the selection, so the two calls together select pairs 1, 2 and 4.
    m.selectRange(2, 5);
    m.selectRange(8, 9);
    QVERIFY(m_table->DeleteSelectedPairs());
    // Pair 1 stays as an empty pair. Pairs 2 and 4 are gone, so "between" moves from pair 3 to 2
    // and "after" from 5 to 3.
    QCOMPARE(items(m, 5), (QStringList{"keep", "", "between", "after", ""}));
    QCOMPARE(m.selectedCount(), 0);

    m.setSelected(0, true);           // a single row: the key does nothing
    QVERIFY(!m_table->DeleteSelectedPairs());
}

void TableCommandsTest::dragMovesEveryDraggedPair_data()
{
    QTest::addColumn<QList<int>>("dragged");   // pairs
    QTest::addColumn<int>("target");           // pair dropped on
    QTest::addColumn<QStringList>("order");    // the first pairs afterwards
    const QStringList start{"P0", "P1", "P2", "P3", "P4", "P5", "P6"};
    QTest::newRow("one pair down lands after the target")
        << QList<int>{1} << 3 << QStringList{"P0", "P2", "P3", "P1", "P4", "P5", "P6"};
    QTest::newRow("one pair up lands before the target")
        << QList<int>{4} << 1 << QStringList{"P0", "P4", "P1", "P2", "P3", "P5", "P6"};
    QTest::newRow("two pairs down")
        << QList<int>{1, 2} << 5 << QStringList{"P0", "P3", "P4", "P5", "P1", "P2", "P6"};
    QTest::newRow("two pairs up")
        << QList<int>{4, 5} << 0 << QStringList{"P4", "P5", "P0", "P1", "P2", "P3", "P6"};
    // The dragged pairs stay together and in order: both P0 from above and P5 from below land
    // after P3.
    QTest::newRow("pairs on both sides of the target")
        << QList<int>{0, 5} << 3 << QStringList{"P1", "P2", "P3", "P0", "P5", "P4", "P6"};
}

void TableCommandsTest::dragMovesEveryDraggedPair()
{
    QFETCH(QList<int>, dragged);
    QFETCH(int, target);
    QFETCH(QStringList, order);
    PairedRowModel &m = m_table->model();
    for (int p = 0; p < 7; ++p)
        setLine(m, p, QStringLiteral("P%1").arg(p), QString::number(p + 1), QString(), QStringLiteral("10"));
    m_table->CalcTotals();
    m.DeselectAll();
    for (int p : dragged)
        m.selectRange(2 * p, 2 * p + 1);
    // The lower row of the target is used, which must count as its pair just as the upper row
    // does.
    QVERIFY(m_table->canDropOn(2 * target + 1));
    QVERIFY(m_table->dropExec(2 * target + 1, m_table->dragText(), DropEffect::Move));
    QCOMPARE(items(m, 8), order + QStringList{QString()});
    // The amounts are 10, 20 and so on up to 70, together 280. A pair lost or left behind as a
    // copy would change the sum.
    QCOMPARE(m_table->binding().subtotal, QStringLiteral("280"));   // nothing doubled
    // The moved pairs are selected at their new place, two rows each.
    QCOMPARE(m.selectedCount(), 2 * int(dragged.size()));
}

void TableCommandsTest::dropCopyAndRefusals()
{
    ScriptedMessageBoxes boxes;
    PairedRowModel &m = m_table->model();
    putExamplePair(m, 0);
    m.SetCellText(2, 1, QStringLiteral("next"));
    selectPair(m, 0);
    QVERIFY(!m_table->canDropOn(1));  // onto the dragged rows
    QVERIFY(m_table->canDropOn(2));
    // Pair 1 has data, so the copy goes in before it and "next" moves down by one.
    QVERIFY(m_table->dropExec(2, m_table->dragText(), DropEffect::Copy));
    QCOMPARE(items(m, 3), (QStringList{"A", "A", "next"}));
    QCOMPARE(rowCells(m, 3), rowCells(m, 1));
    QVERIFY(boxes.boxes.isEmpty());

    // Lines that do not pair: reported, the complete pairs go in.
    m.DeselectAll();
    boxes.answer(IDOK);
    // X and x make a pair and go in before pair 0. Y has no partner and is left out, yet the drop
    // still returns true.
    QVERIFY(m_table->dropExec(0, QStringLiteral("X\r\nx\r\nY\r\n"), DropEffect::Copy));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("データが対になっていません！。\n#dropExec()")});
    QCOMPARE(items(m, 3), (QStringList{"X", "A", "A"}));

    // Once the table is read-only, canDropOn refuses the row, and dropExec refuses as well when
    // called directly.
    m_table->CheckEditable(true, false);
    QVERIFY(!m_table->canDropOn(10));
    QVERIFY(!m_table->dropExec(10, kPairText, DropEffect::Copy));
}

void TableCommandsTest::insertionWithTheOnlyEmptyPairAbove_data()
{
    QTest::addColumn<bool>("subtotal");
    QTest::newRow("blank pair") << false;
    QTest::newRow("subtotal") << true;
}

// The table is full but for one empty pair above the selected line: that
// pair makes the room and the rows below it move up. The new pair takes the
// caption and the selection, the line keeps its item, and the next Delete
// takes the new pair, not the line.
void TableCommandsTest::insertionWithTheOnlyEmptyPairAbove()
{
    QFETCH(bool, subtotal);
    PairedRowModel &m = m_table->model();
    fillAllPairs(m);
    // Pair 1 is emptied and pair 10 selected. Taking pair 1 out moves the insertion point from row
    // 20 to row 18, and the selection has to follow it.
    m.SetCellText(2, 1, QString());
    selectPair(m, 10);
    QVERIFY(subtotal ? m_table->OnInsertSubtotal() : m_table->OnInsertBlank());

    QCOMPARE(m.rowCount(), m.fixedRowCount());
    QCOMPARE(m.selectedRows(), (QList<int>{18, 19}));
    QCOMPARE(m.GetCellText(18, 1), subtotal ? kSubtotalItemText : QString());
    QCOMPARE(m.GetCellText(16, 1), QStringLiteral("item 9"));
    QCOMPARE(m.GetCellText(20, 1), QStringLiteral("item 10"));
    // Looks for each item text exactly once in the whole table, leaving out item 1, which was
    // emptied above.
    const auto everyItemOnce = [&m] {
        const QStringList all = items(m, m.pairCount());
        for (int p = 0; p < m.pairCount(); ++p)
            if (p != 1 && all.count(QStringLiteral("item %1").arg(p)) != 1)
                return false;
        return true;
    };
    QVERIFY(everyItemOnce());

    QVERIFY(m_table->DeleteSelectedPairs());
    QVERIFY(everyItemOnce());
    // Delete only empties the subtotal pair, as it has a caption, so item 10 stays at row 20. The
    // blank pair is removed and item 10 moves up to row 18.
    QCOMPARE(m.GetCellText(subtotal ? 20 : 18, 1), QStringLiteral("item 10"));
}

void TableCommandsTest::insertSubtotal()
{
    ScriptedMessageBoxes boxes;
    PairedRowModel &m = m_table->model();
    m.DeselectAll();
    boxes.answer(IDOK);
    QVERIFY(!m_table->OnInsertSubtotal());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("小計を挿入する、行を選択して下さい。　")});
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("小計挿入")});
    boxes.clear();
    // A lone lower row is a selection, but not one that can take a subtotal, hence the different
    // message.
    m.setSelected(3, true);
    boxes.answer(IDOK);
    QVERIFY(!m_table->OnInsertSubtotal());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("小計を挿入出来ません！")});

    setLine(m, 0, QStringLiteral("A"), QStringLiteral("1"), QString(), QStringLiteral("1,000"));
    setLine(m, 1, QStringLiteral("B"), QStringLiteral("2"), QString(), QStringLiteral("1,000"));
    selectPair(m, 1);                 // a pair with data: the subtotal goes before it
    const int undoBefore = m_table->undo().count();
    QVERIFY(m_table->OnInsertSubtotal());
    QCOMPARE(items(m, 3), (QStringList{"A", kSubtotalItemText, "B"}));
    // The subtotal adds the lines above it: A alone, 1 x 1,000.
    QCOMPARE(m.GetCellText(2, 5), QStringLiteral("1,000"));
    // Subtotal lines do not count towards the total: 1,000 + 2,000 = 3,000, not 4,000.
    QCOMPARE(m_table->binding().subtotal, QStringLiteral("3,000"));
    QCOMPARE(m_table->undo().count(), undoBefore + 1);

    selectPair(m, 5);                 // an empty pair takes the caption itself
    QVERIFY(m_table->OnInsertSubtotal());
    QCOMPARE(m.GetCellText(10, 1), kSubtotalItemText);
    // A subtotal starts after the previous one, so B's 2 x 1,000 is counted and A is not.
    QCOMPARE(m.GetCellText(10, 5), QStringLiteral("2,000"));
}

void TableCommandsTest::rangeSum()
{
    ScriptedMessageBoxes boxes;
    PairedRowModel &m = m_table->model();
    setLine(m, 0, QStringLiteral("A"), QStringLiteral("1"), QString(), QStringLiteral("1,000"),
            QString(), QString(), QStringLiteral("600"));
    setLine(m, 1, QStringLiteral("B"), QStringLiteral("1"), QString(), QStringLiteral("2,500"),
            QString(), QString(), QStringLiteral("1,000"));
    m.SetCellText(4, 1, kSubtotalItemText);
    m_table->CalcTotals();
    m.DeselectAll();
    // The range takes in the subtotal in pair 2, which is neither listed nor added: the amounts
    // are 1,000 + 2,500 and the costs 600 + 1,000.
    m.selectRange(0, 5);
    boxes.answer(IDOK);
    QVERIFY(m_table->OnRangeCalc());
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("計算結果")});
    // The yen sign as the screen shows it ("¥"), not the byte 0x5C a
    // Windows font draws as yen and Qt's fonts as a backslash.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral(
        "計算範囲 1-1  1-2  \n金額合計： ¥3,500-\n原価合計： ¥1,600-")});

    boxes.clear();
    // With the cost hidden its line is left out of the text, but the line break after the amount
    // stays.
    m_table->setCostHidden(true);
    boxes.answer(IDOK);
    QVERIFY(m_table->OnRangeCalc());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("計算範囲 1-1  1-2  \n金額合計： ¥3,500-\n")});

    boxes.clear();
    m.DeselectAll();
    m.setSelected(0, true);
    QVERIFY(!m_table->OnRangeCalc());  // fewer than two rows count
    QVERIFY(boxes.boxes.isEmpty());
}

void TableCommandsTest::rowPacing()
{
    // The pause shrinks as the paste goes on: 70 ms for three lines, 50 for two, 20 for four, then
    // 4.
    QList<int> expected{70, 70, 70, 50, 50, 20, 20, 20, 20, 4, 4, 4};
    for (int n = 0; n < expected.size(); ++n)
        QCOMPARE(RowPauseMilliseconds(n), expected.at(n));

    // A paste pauses once per line, in that rhythm.
    QList<int> pauses;
    {
        // Records the pauses instead of waiting them out. The braces end the installation before
        // the comparison.
        const platform::PauseSeam::Installer counted([&](int ms) { pauses << ms; });
        QString text;
        // Twelve lines make six pairs, and the pause is expected per line, not per pair.
        for (int i = 0; i < expected.size(); ++i)
            text += QStringLiteral("line %1\t\r\n").arg(i);
        m_table->model().setSelected(0, true);
        QVERIFY(m_table->SelectPaste(text, 0));
    }
    QCOMPARE(pauses, expected);
}

QTEST_GUILESS_MAIN(TableCommandsTest)
#include "tst_tablecommands.moc"
