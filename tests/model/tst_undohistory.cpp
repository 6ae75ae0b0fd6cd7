/*
 * Checks the undo history of the line item table: which steps an edit or a paste records, what
 * each undo and redo restores, and when the history stays empty. A cell edit is stored as its
 * texts before and after, a larger change as snapshots of the whole table. Undo and Redo return
 * whether a further step remains in their direction, so the last step returns false although it
 * changed the table. The tests therefore check the cells next to the return value. Notifications
 * and scroll requests are collected in lists.
 */
#include "helper_tables.h"
#include "model/lineitemtable.h"
#include "model/tablemessages.h"

#include <QTest>

namespace {

// A view of 20 visible rows that records where it was asked to scroll.
struct FakeView : PairedRowView {
    int top = 0;
    int page = 20;
    // Collects the rows in the order asked for; the top row does not move by itself, so a test
    // sets it by hand.
    QList<int> ensured;
    int topRow() const override { return top; }
    int rowsPerPage() const override { return page; }
    void ensureVisible(int row) override { ensured << row; }
};

QString pairText(const PairedRowModel &m, int row) { return m.GetCellText(row, 1); }

} // namespace

class UndoHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    // No snapshot is taken here, so each test decides when its history begins.
    void init() { m_table = makeLineItems(); m_messages.clear(); }

    void cellEditThenPaste();
    void newEditDropsTheRedoSteps();
    void endsOfTheHistory();
    void readOnlyTableRecordsNothing();
    void undoScrollsToAFarRow();
    void clearTableEmptiesTheHistory();

private:
    // Collects the notifications in the order they are sent. Tests that do not call it run without
    // a notifier.
    void listen()
    {
        m_table->undo().setNotifier([this](unsigned m) { m_messages << m; });
    }
    std::unique_ptr<LineItemTable> m_table;
    QList<unsigned> m_messages;
    NoPauses m_noPauses;
};

void UndoHistoryTest::cellEditThenPaste()
{
    UndoHistory &undo = m_table->undo();
    PairedRowModel &m = m_table->model();
    // Records the first snapshot, which the edit below brings to two entries.
    undo.RefreshSaveUndo(false);          // the page is shown
    QVERIFY(!undo.isModified());

    QVERIFY(m_table->commitCell(0, 1, QString(), QStringLiteral("edited")).accepted);
    QCOMPARE(undo.count(), 2);
    m.setSelected(2, true);
    // The entries are now the first table, the edit, the table before the paste and the table
    // after it.
    QVERIFY(m_table->SelectPaste(QStringLiteral("pasted\t\t\t\t\t\r\n\t\t\t\t\t\r\n"), 2));
    QCOMPARE(pairText(m, 2), QStringLiteral("pasted"));
    QCOMPARE(undo.count(), 4);            // base snapshot and the pasted table
    QVERIFY(undo.canUndo() && !undo.canRedo());

    QVERIFY(undo.Undo());                 // the table before the paste
    QCOMPARE(pairText(m, 2), QString());
    QCOMPARE(pairText(m, 0), QStringLiteral("edited"));
    QVERIFY(undo.canUndo() && undo.canRedo());
    // False means that no further step back is left, not that this one failed: the edited text is
    // gone.
    QVERIFY(!undo.Undo());                // the edit and its base together: nothing left
    QCOMPARE(pairText(m, 0), QString());
    QVERIFY(!undo.canUndo() && undo.canRedo());

    // Redo applies the edit and stops there, so the pasted table is still ahead.
    QVERIFY(undo.Redo());                 // the new cell text
    QCOMPARE(pairText(m, 0), QStringLiteral("edited"));
    QCOMPARE(pairText(m, 2), QString());
    QVERIFY(undo.canUndo() && undo.canRedo());   // the pasted table, past its base
    QVERIFY(!undo.Redo());                // the pasted table in one step
    QCOMPARE(pairText(m, 2), QStringLiteral("pasted"));
    QVERIFY(undo.canUndo() && !undo.canRedo());
    QVERIFY(undo.isModified());
}

void UndoHistoryTest::newEditDropsTheRedoSteps()
{
    listen();
    UndoHistory &undo = m_table->undo();
    undo.SaveUndoTable(false);
    // Each commit passes the current text as the one before, so undo can go back from c to b to a.
    for (const QString &t : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        m_table->commitCell(0, 1, m_table->model().GetCellText(0, 1), t);
    QVERIFY(undo.Undo());
    QVERIFY(undo.Undo());
    QCOMPARE(m_table->model().GetCellText(0, 1), QStringLiteral("a"));

    m_messages.clear();
    m_table->commitCell(0, 1, QStringLiteral("a"), QStringLiteral("d"));
    // The redo steps b and c are dropped before the new one is saved, and the two messages come in
    // that order.
    QCOMPARE(m_messages, (QList<unsigned>{UM_REDO_CLEARED, UM_UNDO_SAVED}));
    QVERIFY(!undo.Redo());
    QCOMPARE(m_table->model().GetCellText(0, 1), QStringLiteral("d"));
    QCOMPARE(undo.count(), 3);            // snapshot, a, d
}

void UndoHistoryTest::endsOfTheHistory()
{
    UndoHistory &undo = m_table->undo();
    QVERIFY(!undo.Undo());                // empty history
    QVERIFY(!undo.Redo());
    QVERIFY(!undo.canUndo() && !undo.canRedo());
    undo.SaveUndoTable(false);
    QVERIFY(!undo.canUndo() && !undo.canRedo());   // the page as shown: no step yet
    m_table->commitCell(0, 1, QString(), QStringLiteral("x"));
    m_table->commitCell(1, 1, QString(), QStringLiteral("y"));
    QVERIFY(undo.Undo());                 // one more remains: "戻" stays enabled
    QVERIFY(!undo.Undo());                // the last: "戻" is disabled
    // A further call at the start of the history changes nothing and returns false again.
    QVERIFY(!undo.Undo());
    QCOMPARE(m_table->model().GetCellText(0, 1), QString());
    QVERIFY(undo.Redo());
    QVERIFY(!undo.Redo());                // the last: "進" is disabled
    QCOMPARE(m_table->model().GetCellText(1, 1), QStringLiteral("y"));

    // A cell step without its before-text part restores an empty text.
    UndoHistory other(m_table->model());
    other.SaveUndoTable(false);
    other.SaveUndoCell(0, 1, QString(), QString());
    QVERIFY(!other.Undo());
    QCOMPARE(m_table->model().GetCellText(0, 1), QString());
}

void UndoHistoryTest::readOnlyTableRecordsNothing()
{
    listen();
    // Either flag alone makes the table read-only, as the second table below shows with the other
    // one.
    m_table->CheckEditable(true, false);  // submitted
    UndoHistory &undo = m_table->undo();
    undo.SaveUndoTable(true);
    undo.SaveUndoCell(0, 1, QString(), QStringLiteral("x"));
    QCOMPARE(undo.count(), 0);
    QVERIFY(m_messages.isEmpty());
    QVERIFY(undo.isModified());           // the flag still follows
    QVERIFY(!m_table->SelectPaste(QStringLiteral("x\r\n"), 0));
    QCOMPARE(m_table->model().GetCellText(0, 1), QString());

    auto held = makeLineItems('M');
    held->CheckEditable(false, true);
    QVERIFY(!held->isEditable() && !held->isDragEnabled() && !held->undo().isUndoEnabled());
    // With both flags false, the kind X is still not editable, whereas D is.
    auto noKind = makeLineItems('X');
    noKind->CheckEditable(false, false);
    QVERIFY(!noKind->isEditable());
    auto open = makeLineItems('D');
    open->CheckEditable(false, false);
    QVERIFY(open->isEditable() && open->isDragEnabled() && open->undo().isUndoEnabled());
}

void UndoHistoryTest::undoScrollsToAFarRow()
{
    FakeView view;
    m_table->model().setView(&view);
    UndoHistory &undo = m_table->undo();
    undo.SaveUndoTable(false);
    m_table->commitCell(100, 1, QString(), QStringLiteral("far"));
    // A start value that is neither -1 nor a row shows that Undo really sets it.
    int scrollTo = -2;
    undo.Undo(&scrollTo);
    // The row shows two rows below the top: 100 - 2 + (20 - 1).
    QCOMPARE(scrollTo, 117);
    // With 20 rows on the page, bringing row 117 in at the bottom puts row 98 at the top, so that
    // row 100 has two rows above it.
    QCOMPARE(view.ensured, QList<int>{117});

    // Rows 90 to 109 are showing now, so row 100 needs no scrolling and Redo reports -1.
    view.top = 90;                        // in view: no scrolling
    undo.Redo(&scrollTo);
    QCOMPARE(scrollTo, -1);
    // The view is local to this test but the model lives on, so it is detached before the view
    // goes away.
    m_table->model().setView(nullptr);
}

void UndoHistoryTest::clearTableEmptiesTheHistory()
{
    UndoHistory &undo = m_table->undo();
    undo.SaveUndoTable(false);
    m_table->commitCell(0, 1, QString(), QStringLiteral("x"));
    m_table->model().setSelected(0, true);
    // Clearing cannot be undone: the texts, the selection, all steps and the modified flag go
    // together.
    m_table->ClearTable();
    QCOMPARE(undo.count(), 0);
    QVERIFY(!undo.canUndo() && !undo.canRedo());
    QVERIFY(!undo.isModified());
    QCOMPARE(m_table->model().GetCellText(0, 1), QString());
    QCOMPARE(m_table->model().selectedCount(), 0);
}

QTEST_GUILESS_MAIN(UndoHistoryTest)
#include "tst_undohistory.moc"
