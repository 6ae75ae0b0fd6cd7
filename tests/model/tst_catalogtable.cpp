/*
 * Checks the catalogue's table, whose rows come in pairs and hold item, unit and price. Pasted
 * text and typed text go in by different calls but meet the same limits on length and number, and
 * a refused value brings up a message box. Moving between cells is checked through a free function
 * that needs no table. The last test turns editor mode off and shows that copying still works
 * while changes are refused.
 */
#include "helper_tables.h"
#include "model/catalogitemtable.h"
#include "testsupport.h"

#include <QTest>

class CatalogTableTest : public QObject
{
    Q_OBJECT

private slots:
    void pasteAndCopy();
    void commitRules_data();
    void commitRules();
    void cellMoves_data();
    void cellMoves();
    void pickerChangesNothing();

private:
    // Being a member, it keeps the pause between rows off for every test of the class.
    NoPauses m_noPauses;
};

// One table serves the whole test, and the steps depend on their order: the rows pasted first are
// copied later, and only then is the table filled up.
void CatalogTableTest::pasteAndCopy()
{
    ScriptedMessageBoxes boxes;
    CatalogItemTable t;
    PairedRowModel &m = t.model();
    // Column 0 is not part of the cells under test, so rowCells returns three texts for each row.
    QCOMPARE(m.columnCount(), 4);
    t.setEditorMode(true);
    t.undo().SaveUndoTable(false);
    // The selected pair tells the paste where to start.
    m.setSelected(2, true);
    m.setSelected(3, true);
    // Three lines on an empty pair: that pair and the upper row of the next.
    // Pasted cells meet the limits of typed ones: the unit is cut at 20
    // bytes, never inside a character; a price that is no number is refused.
    const QString longUnit = u"u"_qs + QString(10, u'個');
    // 個 takes two bytes, so u and nine of them make 19. A tenth would end at byte 21, past the
    // limit of 20, and is dropped whole.
    const QString cutUnit = u"u"_qs + QString(9, u'個');
    // Two boxes are expected, in the order of the pasted cells: the shortened unit, then the
    // refused price.
    boxes.answer(IDOK, 2);
    QVERIFY(t.SelectPaste(QStringLiteral("item\t%1\t1234.5\t\r\ndetail\t\t800\t\r\nnext\t個\tabc\t\r\n")
                              .arg(longUnit),
                          0));
    QCOMPARE(rowCells(m, 2), (QStringList{"item", cutUnit, "1,234.5"}));
    QCOMPARE(rowCells(m, 3), (QStringList{"detail", "", "800"}));
    QCOMPARE(rowCells(m, 4), (QStringList{"next", "個", ""}));   // no number: refused
    QCOMPARE(rowCells(m, 5), QStringList(3));
    // Three lines were pasted but four rows end up selected, since the selection covers whole
    // pairs.
    QCOMPARE(m.selectedRows(), (QList<int>{2, 3, 4, 5}));
    QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("文字数 20バイトで適当に切り捨てます、\nご了解下さい。"),
                                         QStringLiteral("無効な値：abc\n[単価]欄には、半角の数字で入力して下さい。")}));

    // Ten digits are refused as typed ones are.
    boxes.clear();
    // The selection moves to an empty pair, so the rows of the first paste stay intact for the
    // copy below.
    m.DeselectAll();
    m.setSelected(6, true);
    m.setSelected(7, true);
    boxes.answer(IDOK);
    // The paste still succeeds: the item is stored and just the price cell is left empty.
    QVERIFY(t.SelectPaste(QStringLiteral("big\t\t1234567890\t\r\n"), 0));
    QCOMPARE(rowCells(m, 6), (QStringList{"big", "", ""}));
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("桁数制限")});
    m.DeselectAll();
    for (int r = 2; r <= 5; ++r)
        m.setSelected(r, true);

    // Each cell ends in a tab and each row in CRLF, empty ones included. This is the same form
    // that SelectPaste reads.
    QCOMPARE(t.OnCopy(), QStringLiteral("item\t%1\t1,234.5\t\r\ndetail\t\t800\t\r\nnext\t個\t\t\r\n\t\t\t\r\n")
                             .arg(cutUnit));

    // 99 records full: refused instead of losing the last record.
    boxes.clear();
    // There are 99 pairs, so the last one starts at row 196 and is named "item 98". It must still
    // be there after the refusal.
    fillAllPairs(m);
    m.DeselectAll();
    m.setSelected(0, true);
    boxes.answer(IDOK);
    QVERIFY(!t.SelectPaste(QStringLiteral("x\t\r\n"), 0));
    QCOMPARE(boxes.texts(), QStringList{tableFullMessage()});
    QCOMPARE(m.GetCellText(196, 1), QStringLiteral("item 98"));
}

// The cell holds "old" before each commit, so "old" as the stored text means the value was
// refused. An empty message means that no box may appear.
void CatalogTableTest::commitRules_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("item cut at 80") << 0 << 1 << QString(85, u'x') << true << QString(80, u'x')
        << "文字数 80バイトで適当に切り捨てます、\nご了解下さい。";
    QTest::newRow("unit cut at 20") << 0 << 2 << QString(21, u'u') << true << QString(20, u'u')
        << "文字数 20バイトで適当に切り捨てます、\nご了解下さい。";
    // Digits are counted without the separators: this text has eleven characters but nine digits.
    QTest::newRow("price of nine digits") << 0 << 3 << "123,456,789" << true << "123,456,789" << "";
    QTest::newRow("price of ten digits refused") << 0 << 3 << "1,234,567,890" << false << "old"
        << "無効な値：1,234,567,890\nこのソフトの単価記入は、9桁以内に制限されています。";
    // The lower row's price takes the same path, and an unfinished decimal is completed with a 0.
    QTest::newRow("12. becomes 12.0") << 1 << 3 << "12." << true << "12.0" << "";
    QTest::newRow("a lone minus empties") << 1 << 3 << "-" << true << "" << "";
    QTest::newRow("no number refused") << 0 << 3 << "1a" << false << "old"
        << "無効な値：1a\n[単価]欄には、半角の数字で入力して下さい。";
}

void CatalogTableTest::commitRules()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    ScriptedMessageBoxes boxes;
    CatalogItemTable t;
    t.setEditorMode(true);
    QList<unsigned> posted;
    // The notifier has to be in place before the commit, as it collects what is posted during that
    // call.
    t.undo().setNotifier([&](unsigned m) { posted << m; });
    t.model().SetCellText(row, column, QStringLiteral("old"));
    boxes.answer(IDOK, message.isEmpty() ? 0 : 1);
    const CellCommit c = t.commitCell(row, column, QStringLiteral("old"), typed);
    QCOMPARE(c.accepted, accepted);
    QCOMPARE(t.model().GetCellText(row, column), stored);
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // A refused value must leave no trace: the table does not count as modified and the message is
    // not posted.
    QCOMPARE(t.undo().isModified(), accepted);
    QCOMPARE(posted.contains(0x46A), accepted);
    // The caller gets the earlier text back to put into the edit control.
    if (!accepted)
        QCOMPARE(c.editText, QStringLiteral("old"));
}

// Next goes through a pair as item, detail, unit, price and cost price, then on to the item of the
// next pair. With the cost hidden, the lower price cell is passed over in both directions.
void CatalogTableTest::cellMoves_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("move");
    QTest::addColumn<bool>("costHidden");
    QTest::addColumn<QString>("target");
    const int next = int(CellMove::Next), prev = int(CellMove::Previous);
    const int up = int(CellMove::Above), down = int(CellMove::Below);
    QTest::newRow("item to detail") << 0 << 1 << next << false << "1,1";
    QTest::newRow("detail to unit") << 1 << 1 << next << false << "0,2";
    QTest::newRow("unit to price") << 0 << 2 << next << false << "0,3";
    QTest::newRow("price to cost") << 0 << 3 << next << false << "1,3";
    QTest::newRow("cost to next item") << 1 << 3 << next << false << "2,1";
    QTest::newRow("price to next item, cost hidden") << 0 << 3 << next << true << "2,1";
    // Row 197 is the last of 99 pairs. Going forward from its last cell does nothing, while moving
    // back or up from the first row, or down from the last, begins the same edit again.
    QTest::newRow("last cost: nothing") << 197 << 3 << next << false << "stay";
    QTest::newRow("item back to previous cost") << 2 << 1 << prev << false << "1,3";
    QTest::newRow("item back to previous price, cost hidden") << 2 << 1 << prev << true << "0,3";
    QTest::newRow("first item back reloads") << 0 << 1 << prev << false << "reload";
    // The unit exists in the upper row only, so moving down or up skips two rows, while a visible
    // cost price lets the price move by one.
    QTest::newRow("unit down a pair") << 0 << 2 << down << false << "2,2";
    QTest::newRow("price down a row") << 0 << 3 << down << false << "1,3";
    QTest::newRow("price down a pair, cost hidden") << 0 << 3 << down << true << "2,3";
    QTest::newRow("unit up a pair") << 2 << 2 << up << false << "0,2";
    QTest::newRow("row 0 up reloads") << 0 << 3 << up << false << "reload";
    QTest::newRow("last row down reloads") << 197 << 1 << down << false << "reload";
}

void CatalogTableTest::cellMoves()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, move);
    QFETCH(bool, costHidden);
    QFETCH(QString, target);
    // The last argument is the number of pairs, from which the end of the table follows.
    const CellTarget t = CatalogNextCellPosition(row, column, CellMove(move), costHidden, 99);
    QCOMPARE(describeTarget(t), target);
}

// The mode limits what the user can do, not the model: SetCellText still fills the cell, while
// insert, delete, paste and drop return false.
void CatalogTableTest::pickerChangesNothing()
{
    CatalogItemTable t;
    t.setEditorMode(false);
    t.model().SetCellText(0, 1, QStringLiteral("item"));
    t.model().selectRange(0, 1);
    // Both rows of the pair are copied, the empty one as three bare tabs.
    QCOMPARE(t.OnCopy(), QStringLiteral("item\t\t\t\r\n\t\t\t\r\n"));
    QVERIFY(!t.OnInsertBlank());
    QVERIFY(!t.OnDeleteRows());
    QVERIFY(!t.SelectPaste(QStringLiteral("x\r\n"), 0));
    QVERIFY(!t.canDropOn(4));
    QCOMPARE(t.model().GetCellText(0, 1), QStringLiteral("item"));
}

QTEST_GUILESS_MAIN(CatalogTableTest)
#include "tst_catalogtable.moc"
