/*
 * Checks a table model in which one record takes two rows: pair p occupies rows 2p and 2p + 1. The
 * cases cover the page-line labels, cell access past the edges, the repair of the row count after
 * inserting or removing rows, and selection by whole pairs. Most get a fresh table from
 * makeLineItems and work on its model directly. Where the model reports a problem through a
 * message box, the reply is queued before the call and the recorded text is compared afterwards.
 */
#include "helper_tables.h"
#include "model/catalogitemtable.h"
#include "model/lineitemtable.h"
#include "model/pairedrowmodel.h"
#include "testsupport.h"

#include <QTest>

class PairedRowModelTest : public QObject
{
    Q_OBJECT

private slots:
    void pairLabels_data();
    void pairLabels();
    void cellAccessOutOfRange();
    void setMaxRowsWithoutColumns();
    void loadNumberAfterInsertion();
    void loadNumberKeepsTheGivenRows();
    void isCellDataIgnoresTheNumberColumn();
    void clickAndKeySelection();
};

// Labels read page-line, both from 1. In names such as 203/8/7 the first number is the pair count,
// the second the lines on page 1, and the third how many more fit on later pages. With 8 and 7,
// page 2 holds 15 lines, so pair 22 is 2-15 and pair 23 is 3-1. Pair 202 lies 194 past page 1; 194
// / 15 is 12 remainder 14, hence 14-15.
void PairedRowModelTest::pairLabels_data()
{
    QTest::addColumn<char>("kind");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<QStringList>("labels");   // pair index=label, ...
    QTest::newRow("estimate Yoko 203/8/7")
        << 'M' << 1 << 203 << QStringList{"0=1-1", "7=1-8", "8=2-1", "22=2-15", "23=3-1", "202=14-15"};
    QTest::newRow("estimate Yoko1 200/11/10")
        << 'M' << 2 << 200 << QStringList{"10=1-11", "11=2-1", "31=2-21", "32=3-1"};
    QTest::newRow("invoice Tate 200/16/7") << 'S' << 0 << 200 << QStringList{"15=1-16", "16=2-1", "39=3-1"};
    // Direction 7 gives the same labels as 0, so a direction other than 1 or 2 falls back to the
    // Tate layout.
    QTest::newRow("invoice, another direction: Tate") << 'S' << 7 << 200 << QStringList{"15=1-16", "16=2-1"};
    QTest::newRow("delivery slip Yoko") << 'N' << 1 << 203 << QStringList{"7=1-8", "8=2-1", "23=3-1"};
    QTest::newRow("order Yoko1") << 'O' << 2 << 200 << QStringList{"10=1-11", "11=2-1", "32=3-1"};
    QTest::newRow("no kind of line items: a document's") << 'X' << 1 << 203 << QStringList{"7=1-8", "8=2-1"};
    QTest::newRow("receipt: a document's") << 'R' << 0 << 200 << QStringList{"15=1-16", "16=2-1"};
    // Statements have no shorter first page: at 16 lines each, 720 pairs fill 45 pages, which
    // makes the last pair 45-16.
    QTest::newRow("statement Yoko 16 per page")
        << 'D' << 1 << 720 << QStringList{"15=1-16", "16=2-1", "719=45-16"};
    QTest::newRow("statement Yoko1") << 'D' << 2 << 714 << QStringList{"20=1-21", "21=2-1"};
    QTest::newRow("statement Tate") << 'D' << 7 << 720 << QStringList{"23=1-24", "24=2-1"};
}

void PairedRowModelTest::pairLabels()
{
    QFETCH(char, kind);
    QFETCH(int, direction);
    QFETCH(int, pairs);
    QFETCH(QStringList, labels);
    auto table = makeLineItems(kind, direction);
    QCOMPARE(table->model().pairCount(), pairs);
    QCOMPARE(table->model().rowCount(), 2 * pairs);
    for (const QString &l : labels) {
        // Splits an entry such as "719=45-16" at the equals sign into the pair index and the label
        // expected for it.
        const int pair = l.section(u'=', 0, 0).toInt();
        QCOMPARE(table->model().PairLabel(pair), l.section(u'=', 1));
    }

    // The catalogue numbers its 99 records plainly.
    CatalogItemTable catalogue;
    QCOMPARE(catalogue.model().pairCount(), 99);
    QCOMPARE(catalogue.model().PairLabel(0), QStringLiteral("1"));
    QCOMPARE(catalogue.model().PairLabel(98), QStringLiteral("99"));
}

void PairedRowModelTest::cellAccessOutOfRange()
{
    auto table = makeLineItems();
    PairedRowModel &m = table->model();
    m.SetCellText(0, 1, QStringLiteral("A"));
    QCOMPARE(m.GetCellText(0, 1), QStringLiteral("A"));
    QCOMPARE(m.GetCellText(-1, 1), QString());
    QCOMPARE(m.GetCellText(0, m.columnCount()), QString());
    QCOMPARE(m.GetCellText(m.fixedRowCount(), 1), QString());
    // Writes outside the table must be dropped silently: they neither add rows nor alter the cell
    // set above, as the last two checks confirm.
    m.SetCellText(-1, 1, QStringLiteral("X"));
    m.SetCellText(0, 6, QStringLiteral("X"));
    m.SetCellText(m.fixedRowCount(), 1, QStringLiteral("X"));
    QCOMPARE(m.rowCount(), m.fixedRowCount());
    QCOMPARE(m.GetCellText(0, 1), QStringLiteral("A"));
}

void PairedRowModelTest::setMaxRowsWithoutColumns()
{
    ScriptedMessageBoxes boxes;
    // The reply has to be queued before the call that opens the box.
    boxes.answer(IDOK);
    PairedRowModel m;
    QVERIFY(!m.SetMaxRows(10, 0, 0));
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("ヘッダー項目が、設定されていません！。\nCListCtrlBaseT::SetMaxRows")});
    QCOMPARE(m.rowCount(), 0);

    // IsCellData of a negative row reports and answers FALSE instead of failing.
    boxes.clear();
    auto table = makeLineItems();
    boxes.answer(IDOK);
    QVERIFY(!table->model().IsCellData(-1));
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("引数nRowが、0以下です！\nCListCtrlBaseT::IsCellData(int nRow)")});
}

void PairedRowModelTest::loadNumberAfterInsertion()
{
    ScriptedMessageBoxes boxes;
    auto table = makeLineItems();
    PairedRowModel &m = table->model();
    const int pairs = m.pairCount();

    // Full table but for an empty last pair: that pair goes, no data is lost.
    for (int p = 0; p < pairs - 1; ++p)
        m.SetCellText(2 * p, 1, QStringLiteral("item %1").arg(p));
    // InsertRow adds a single row, so a pair takes two calls at the same index. Old pair 2 moves
    // from row 4 to row 6.
    m.InsertRow(4);
    m.InsertRow(4);
    // Two pairs are empty now, the inserted one and the last. LoadNumber drops the one nearest the
    // end, which brings the count back to the fixed size and leaves the new blank pair in place.
    m.LoadNumber();
    QCOMPARE(m.rowCount(), m.fixedRowCount());
    QCOMPARE(m.GetCellText(4, 1), QString());
    QCOMPARE(m.GetCellText(6, 1), QStringLiteral("item 2"));
    QCOMPARE(m.GetCellText(2 * (pairs - 1), 1), QStringLiteral("item %1").arg(pairs - 2));

    // No empty pair left: the last pair goes with its data (the commands
    // check for room before they insert, see the command tests).
    m.SetCellText(4, 1, QStringLiteral("new"));
    m.InsertRow(0);
    m.InsertRow(0);
    m.SetCellText(0, 1, QStringLiteral("first"));
    m.LoadNumber();
    QCOMPARE(m.rowCount(), m.fixedRowCount());
    QCOMPARE(m.GetCellText(0, 1), QStringLiteral("first"));
    // The last pair held item pairs - 2. The insertion at the top moved it past the end, where it
    // was cut off, leaving its predecessor in the last place.
    QCOMPARE(m.GetCellText(2 * (pairs - 1), 1), QStringLiteral("item %1").arg(pairs - 3));

    // Removing rows appends empty ones; an odd count is reported.
    QVERIFY(boxes.texts().isEmpty());
    // Taking away one row leaves half a pair behind. LoadNumber reports this and still fills the
    // table up to its fixed size.
    m.RemoveRow(0);
    boxes.answer(IDOK);
    m.LoadNumber();
    QCOMPARE(m.rowCount(), m.fixedRowCount());
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("データが対になっていません！。\nCListCtrlBaseT::LoadNumber()")});
}

void PairedRowModelTest::loadNumberKeepsTheGivenRows()
{
    auto table = makeLineItems();
    PairedRowModel &m = table->model();
    fillAllPairs(m);
    m.SetCellText(10, 1, QString());   // pair 5 empty
    // A blank pair inserted below the only empty pair stays when it is kept.
    m.InsertRow(20);
    m.InsertRow(20);
    // The arguments are the first and last row to spare. Without them the blank pair at rows 20
    // and 21 would go, being nearer the end than pair 5. With them pair 5 is removed instead, and
    // everything below moves up two rows, so the new pair lands on rows 18 and 19.
    m.LoadNumber(20, 21);
    QCOMPARE(m.GetCellText(10, 1), QStringLiteral("item 6"));   // pair 5 went
    QCOMPARE(m.GetCellText(18, 1), QString());                  // the new pair, now pair 9
    // The one empty pair left is the inserted one, since pair 5 was removed.
    QCOMPARE(m.emptyPairCount(), 1);
}

void PairedRowModelTest::isCellDataIgnoresTheNumberColumn()
{
    auto table = makeLineItems();
    PairedRowModel &m = table->model();
    // Column 0 carries the label, so text there doesn't make a row count as used. Otherwise a
    // numbered but blank pair could not be recognised as empty.
    m.SetCellText(2, 0, QStringLiteral("label"));
    QVERIFY(!m.IsCellData(2));
    // A "0" is data like any other text. It sits in the lower row, yet isPairData finds it when
    // given the upper one, because it looks at both rows of the pair.
    m.SetCellText(3, 5, QStringLiteral("0"));
    QVERIFY(m.IsCellData(3));
    QVERIFY(m.isPairData(2));
    m.ClearRow(3);
    QVERIFY(!m.isPairData(2));
}

void PairedRowModelTest::clickAndKeySelection()
{
    auto table = makeLineItems();
    PairedRowModel &m = table->model();
    // The arguments are the row, then Shift, then Ctrl. A click on either row selects both rows of
    // its pair, so row 5 gives 4 and 5.
    m.ClickPair(5, false, false);   // lower row of pair 2
    QCOMPARE(m.selectedRows(), (QList<int>{4, 5}));
    m.ClickPair(9, true, false);    // Shift: anchor pair 2 to pair 4
    QCOMPARE(m.selectedRows(), (QList<int>{4, 5, 6, 7, 8, 9}));
    // The anchor is still pair 2 from the plain click, not the pair reached by the previous Shift
    // click.
    m.ClickPair(0, true, false);    // Shift above the anchor
    QCOMPARE(m.firstSelectedRow(), 0);
    m.ClickPair(12, false, true);   // Ctrl adds a pair
    QVERIFY(m.isSelected(12) && m.isSelected(13) && m.isSelected(0));
    m.ClickPair(2, false, false);   // plain click: only that pair
    QCOMPARE(m.selectedRows(), (QList<int>{2, 3}));

    // Moves by whole pairs and returns the upper row of the newly selected pair. At the top it
    // stays put and returns 0 again.
    QCOMPARE(m.MovePairSelection(-1), 0);
    QCOMPARE(m.MovePairSelection(-1), 0);   // not above the first pair
    QCOMPARE(m.selectedRows(), (QList<int>{0, 1}));

    m.ExtendSelectionUp();          // at the first row: nothing
    QCOMPARE(m.selectedRows(), (QList<int>{0, 1}));
    QCOMPARE(m.MovePairSelection(1), 2);
    m.ExtendSelectionDown();
    m.ExtendSelectionDown();
    QCOMPARE(m.selectedRows(), (QList<int>{2, 3, 4, 5, 6, 7}));
    // Pairs 1 to 3 are selected and the lower end moved last, so going up gives back pair 3
    // instead of adding pair 0.
    m.ExtendSelectionUp();          // shrinks from the end extended last
    QCOMPARE(m.selectedRows(), (QList<int>{2, 3, 4, 5}));

    // Mirror case: from pair 5, two steps up reach pair 3. The step down then takes pair 3 off
    // again rather than adding pair 6, so the model must remember which end moved last.
    m.ClickPair(10, false, false);
    m.ExtendSelectionUp();
    m.ExtendSelectionUp();
    QCOMPARE(m.selectedRows(), (QList<int>{6, 7, 8, 9, 10, 11}));
    m.ExtendSelectionDown();        // extended upwards last: drops the first pair
    QCOMPARE(m.selectedRows(), (QList<int>{8, 9, 10, 11}));
}

QTEST_GUILESS_MAIN(PairedRowModelTest)
#include "tst_pairedrowmodel.moc"
