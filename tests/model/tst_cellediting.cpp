/*
 * Checks how a value typed into a line item cell is validated, committed and recorded for undo,
 * and where the cursor goes next. A line item takes two table rows: the even upper row holds item,
 * quantity, unit, price and amount in columns 1 to 5, the odd lower row holds detail, cost and
 * cost amount. The validation and cursor tests are table-driven, with each _data slot feeding the
 * slot of the same name. The commit tests build a fresh table, call commitCell and then look at
 * the cells, the undo history and the message boxes.
 */
#include "helper_tables.h"
#include "model/lineitemtable.h"
#include "testsupport.h"

#include "platform/core/apptitle.h"

#include <QTest>

class CellEditingTest : public QObject
{
    Q_OBJECT

private slots:
    void checkCellValue_data();
    void checkCellValue();
    void quantityAndPriceCommits();
    void subtotalPairRules();
    void unchangedAndUnstorableText();
    void nextCellOrders_data();
    void nextCellOrders();
    void cellMoves_data();
    void cellMoves();
    void enterFollowsCellDirect();
    void editPaste();

private:
    // Kept as a member rather than a local so that it lasts across all the test slots.
    NoPauses m_noPauses;
};

void CellEditingTest::checkCellValue_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    // The text CheckCellValue leaves behind in its argument; a refused value is left empty.
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("message");   // "caption: text", or "" for none

    const QString a81 = QString(81, u'a');
    QTest::newRow("item 81 bytes cut") << 0 << 1 << a81 << true << QString(80, u'a')
        << "文字数制限: [項目]字数 80バイトで適当に切り捨てます、\nご了解下さい。";
    // Lengths count bytes as stored, two for a kana: 1 + 40 * 2 = 81. A cut at exactly 80 would
    // halve the last kana, so it goes whole and 1 + 39 * 2 = 79 bytes stay.
    const QString kana = u"a"_qs + QString(40, QChar(0x3042));   // 81 bytes
    QTest::newRow("no character split at the cut") << 1 << 1 << kana
        << true << u"a"_qs + QString(39, QChar(0x3042))
        << "文字数制限: [項目]字数 80バイトで適当に切り捨てます、\nご了解下さい。";
    QTest::newRow("item 80 bytes kept") << 0 << 1 << QString(80, u'a') << true << QString(80, u'a') << "";
    // Commas do not count toward the limit: nine characters, seven digits.
    QTest::newRow("quantity 7 digits") << 0 << 2 << "1,234,567" << true << "1,234,567" << "";
    QTest::newRow("quantity 8 digits refused") << 0 << 2 << "12,345,678" << false << ""
        << "桁数制限: 無効な値：12,345,678\nこのソフトの[数量]記入は、7桁以内に制限されています。";
    // Six digits before the point and two after make 8, one over the limit of 7.
    QTest::newRow("quantity with decimals counts them") << 0 << 2 << "123,456.78" << false << ""
        << "桁数制限: 無効な値：123,456.78\nこのソフトの[数量]記入は、7桁以内に制限されています。";
    // Accepted yet emptied, without a message: the caller must use the rewritten value, not the
    // one it passed in.
    QTest::newRow("lower row has no quantity") << 1 << 2 << "5" << true << "" << "";
    QTest::newRow("unit 11 bytes cut") << 0 << 3 << "12345678901" << true << "1234567890"
        << "文字数制限: [単位]字数 10バイトで適当に切り捨てます、\nご了解下さい。";
    // Unlike the upper unit, which is cut to 10 bytes with a message, the lower one is dropped
    // whole and silently.
    QTest::newRow("lower unit over 10 bytes emptied") << 1 << 3 << "12345678901" << true << "" << "";
    QTest::newRow("price 10 digits refused") << 0 << 4 << "1234567890" << false << ""
        << "桁数制限: 無効な値：1234567890\nこのソフトの[単価]記入は、9桁以内に制限されています。";
    QTest::newRow("cost 9 digits") << 1 << 4 << "123,456,789" << true << "123,456,789" << "";
    // Here acceptance also normalises the text: an unfinished decimal is completed, and the next
    // row turns a sign without digits into an empty cell.
    QTest::newRow("trailing point gets a 0") << 0 << 4 << "12." << true << "12.0" << "";
    QTest::newRow("lone minus emptied") << 0 << 4 << "-" << true << "" << "";
    QTest::newRow("leading zero") << 0 << 2 << "05" << true << "0" << "";
    QTest::newRow("zero value") << 0 << 2 << "0.00" << true << "0" << "";
    QTest::newRow("amount with decimals refused") << 0 << 5 << "1,000.5" << false << ""
        << "ソルベック: [金額]欄に、小数点以下の入力は無効です。";
    QTest::newRow("amount 11 digits refused") << 0 << 5 << "12345678901" << false << ""
        << "桁数制限: 無効な値：12345678901\nこのソフトの[金額]欄記入は、10桁以内に制限されています。";
    QTest::newRow("no number refused, not made 0") << 0 << 2 << "abc" << false << ""
        << "数値入力: 無効な値：abc\n[数量]欄には、半角の数字で入力して下さい。";
    QTest::newRow("full-width digits refused") << 0 << 4 << u"１２"_qs << false << ""
        << u"数値入力: 無効な値：１２\n[単価]欄には、半角の数字で入力して下さい。"_qs;
}

void CellEditingTest::checkCellValue()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    QFETCH(QString, result);
    QFETCH(QString, message);
    ScriptedMessageBoxes boxes;
    // The number of scripted answers matches the expected boxes: none for a silent case, one
    // otherwise.
    boxes.answer(IDOK, message.isEmpty() ? 0 : 1);
    auto table = makeLineItems();
    // The value is rewritten in place, so the fetched local is both the input here and the result
    // compared on the next line.
    QCOMPARE(table->CheckCellValue(row, column, value), accepted);
    QCOMPARE(value, result);
    QStringList shown;
    for (const auto &b : boxes.boxes)
        shown << (b.caption.isEmpty() ? kAppTitle : b.caption) + QStringLiteral(": ") + b.text;
    // Comparing the whole list fails on a missing box, an extra box or a wrong text alike.
    QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
}

void CellEditingTest::quantityAndPriceCommits()
{
    auto table = makeLineItems();
    PairedRowModel &m = table->model();
    UndoHistory &undo = table->undo();
    // Gives the history its base entry, so the counts below start from 1.
    undo.SaveUndoTable(false);

    // Price with no quantity: a plain cell step, the amounts stay.
    CellCommit c = table->commitCell(0, 4, QString(), QStringLiteral("1,000"));
    QVERIFY(c.accepted);
    QCOMPARE(undo.count(), 2);
    QVERIFY(!undo.entry(1).isSnapshot());
    QCOMPARE(m.GetCellText(0, 5), QString());

    // Quantity: the totals run (base snapshot, change, snapshot).
    QVERIFY(table->commitCell(0, 2, QString(), QStringLiteral("3")).accepted);
    // 3 * 1,000 = 3,000, and the 3,300 on the next line adds 10% tax.
    QCOMPARE(m.GetCellText(0, 5), QStringLiteral("3,000"));
    QCOMPARE(table->binding().totalWithTax, QStringLiteral("3,300"));
    // Entries 0 and 1 are the base and the price step; this one commit added entries 2 and 3.
    QCOMPARE(undo.count(), 4);
    QVERIFY(undo.entry(2).isSnapshot() && undo.entry(3).isSnapshot());

    // A refused value keeps the edit open with the old text.
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    // Nine digits break the quantity limit of 7. The old text is passed in because a refusal hands
    // it back as editText, and the cell itself must stay at 3.
    c = table->commitCell(0, 2, QStringLiteral("3"), QStringLiteral("123,456,789"));
    QVERIFY(!c.accepted);
    QCOMPARE(c.editText, QStringLiteral("3"));
    QCOMPARE(m.GetCellText(0, 2), QStringLiteral("3"));
    QCOMPARE(boxes.boxes.size(), 1);

    // A lump-sum line keeps its typed amounts from 1 to 2, and goes to 0 with 0.
    setLine(m, 1, QStringLiteral("工事"), QStringLiteral("1"), QStringLiteral("式"), QString(),
            QStringLiteral("50,000"), QString(), QString(), QStringLiteral("30,000"));
    // Row 2 is the upper row of pair 1, filled just above. With no unit price there is nothing to
    // multiply, so doubling the quantity must not touch the 50,000.
    QVERIFY(table->commitCell(2, 2, QStringLiteral("1"), QStringLiteral("2")).accepted);
    QCOMPARE(m.GetCellText(2, 5), QStringLiteral("50,000"));
    // The newest entry is a plain cell step, which shows that the totals did not run for this
    // change.
    QVERIFY(!undo.entry(undo.position()).isSnapshot());
    QVERIFY(table->commitCell(2, 2, QStringLiteral("2"), QStringLiteral("0")).accepted);
    QCOMPARE(m.GetCellText(2, 5), QStringLiteral("0"));
    // The lower row's 30,000 is cleared to 0 together with the upper amount.
    QCOMPARE(m.GetCellText(3, 5), QStringLiteral("0"));
}

void CellEditingTest::subtotalPairRules()
{
    // No answer is scripted, because the refusals in this test are silent; the last check confirms
    // that no box appeared.
    ScriptedMessageBoxes boxes;
    auto table = makeLineItems();
    PairedRowModel &m = table->model();
    setLine(m, 0, QStringLiteral("A"), QStringLiteral("1"), QString(), QStringLiteral("700"));
    m.SetCellText(2, 1, kSubtotalItemText);
    // Writing through the model bypasses commitCell, so the totals must be run by hand before the
    // subtotal row shows 1 * 700 = 700.
    table->CalcTotals();
    QCOMPARE(m.GetCellText(2, 5), QStringLiteral("700"));

    CellCommit c = table->commitCell(2, 5, QStringLiteral("700"), QStringLiteral("800"));
    QVERIFY(!c.accepted);                                  // the subtotal cannot be edited
    QCOMPARE(c.editText, QStringLiteral("700"));
    c = table->commitCell(3, 2, QString(), QStringLiteral("5"));
    QVERIFY(!c.accepted);                                  // only empty, and it was empty
    QCOMPARE(c.editText, QString());
    // Placed directly in the model, since a commit to the subtotal's lower row would not let the
    // text in.
    m.SetCellText(3, 1, QStringLiteral("note"));
    QVERIFY(table->commitCell(3, 1, QStringLiteral("note"), QStringLiteral("other")).accepted);
    QCOMPARE(m.GetCellText(3, 1), QString());             // emptied instead

    // Renaming the subtotal item makes it a plain line: its amounts go.
    QVERIFY(table->commitCell(2, 1, kSubtotalItemText, QStringLiteral("plain")).accepted);
    QCOMPARE(m.GetCellText(2, 5), QString());
    QCOMPARE(m.GetCellText(3, 5), QString());
    QVERIFY(boxes.boxes.isEmpty());
}

void CellEditingTest::unchangedAndUnstorableText()
{
    ScriptedMessageBoxes boxes;
    auto table = makeLineItems();
    table->undo().SaveUndoTable(false);
    table->model().SetCellText(0, 1, QStringLiteral("same"));
    QVERIFY(table->commitCell(0, 1, QStringLiteral("same"), QStringLiteral("same")).accepted);
    // Committing the same text is accepted but adds no undo entry and does not mark the table as
    // modified.
    QCOMPARE(table->undo().count(), 1);
    QVERIFY(!table->undo().isModified());

    boxes.answer(IDOK);
    // The emoji has no place in the storage encoding, so the whole text is refused rather than
    // stored without it.
    const CellCommit c = table->commitCell(0, 1, QStringLiteral("same"), u"smile \U0001F600"_qs);
    QVERIFY(!c.accepted);
    QCOMPARE(c.editText, QStringLiteral("same"));
    QCOMPARE(boxes.boxes.size(), 1);
    // The message must show the offending character so that the user can find it.
    QVERIFY(boxes.boxes.first().text.contains(u"\U0001F600"_qs));

    // Look-alikes are mapped, line breaks and TABs never reach a cell.
    QVERIFY(table->commitCell(0, 1, QStringLiteral("same"), u"a\u301Cb\tc\nd"_qs).accepted);
    QCOMPARE(table->model().GetCellText(0, 1), u"a\uFF5Ebcd"_qs);
}

void CellEditingTest::nextCellOrders_data()
{
    QTest::addColumn<int>("direct");
    QTest::addColumn<bool>("costHidden");
    QTest::addColumn<QStringList>("order");   // "row,column" from the first item on
    // All stops of one pair, then the first of the next. TYPE2 leaves out the amount column, and a
    // hidden cost leaves out columns 4 and 5 of the lower row.
    QTest::newRow("TYPE1, cost shown")
        << 0 << false << QStringList{"0,1", "1,1", "0,2", "0,3", "0,4", "1,4", "0,5", "1,5", "2,1"};
    QTest::newRow("TYPE2, cost shown")
        << 1 << false << QStringList{"0,1", "1,1", "0,2", "0,3", "0,4", "1,4", "2,1"};
    QTest::newRow("TYPE1, cost hidden")
        << 0 << true << QStringList{"0,1", "1,1", "0,2", "0,3", "0,4", "0,5", "2,1"};
    QTest::newRow("TYPE2, cost hidden")
        << 1 << true << QStringList{"0,1", "1,1", "0,2", "0,3", "0,4", "2,1"};
}

void CellEditingTest::nextCellOrders()
{
    QFETCH(int, direct);
    QFETCH(bool, costHidden);
    QFETCH(QStringList, order);
    CellMoveSettings s;
    s.direct = direct;
    s.costHidden = costHidden;
    // Forward with Next, then back again with Previous.
    for (int i = 0; i + 1 < order.size(); ++i) {
        const int row = order.at(i).section(u',', 0, 0).toInt();
        const int col = order.at(i).section(u',', 1).toInt();
        // With 200 pairs the table's end is far away, so only the order within a pair and the step
        // into the next one are tested.
        const CellTarget t = NextCellPosition(row, col, CellMove::Next, s, 200);
        QCOMPARE(describeTarget(t), order.at(i + 1));
        // Starts from the cell just reached, so Previous has to be the exact reverse of Next at
        // each step.
        const CellTarget back = NextCellPosition(t.row, t.column, CellMove::Previous, s, 200);
        QCOMPARE(describeTarget(back), order.at(i));
    }
}

void CellEditingTest::cellMoves_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("move");
    QTest::addColumn<bool>("costHidden");
    QTest::addColumn<QString>("target");   // "row,column", "stay" (nothing) or "reload"

    // The moves travel through the data table as int and are cast back to CellMove in the test.
    const int next = int(CellMove::Next), prev = int(CellMove::Previous);
    const int up = int(CellMove::Above), down = int(CellMove::Below);
    // 200 pairs give rows 0 to 399, so row 399 is the lower row of the last pair.
    QTest::newRow("last pair, last column: next does nothing") << 399 << 5 << next << false << "stay";
    QTest::newRow("first item: previous does nothing") << 0 << 1 << prev << false << "stay";
    // At an edge Above and Below ask for a reload, whereas Next and Previous do nothing.
    QTest::newRow("first row: above reloads") << 0 << 2 << up << false << "reload";
    QTest::newRow("last pair: below reloads") << 398 << 2 << down << false << "reload";
    QTest::newRow("last lower row: below reloads") << 399 << 1 << down << false << "reload";
    QTest::newRow("item down to detail") << 4 << 1 << down << false << "5,1";
    // The lower row has no quantity, so the move skips row 5; item and price do stop there, at
    // detail and cost.
    QTest::newRow("quantity down to next pair") << 4 << 2 << down << false << "6,2";
    QTest::newRow("price down to cost") << 4 << 4 << down << false << "5,4";
    QTest::newRow("price down, cost hidden") << 4 << 4 << down << true << "6,4";
    QTest::newRow("detail down to next item") << 5 << 1 << down << false << "6,1";
    QTest::newRow("item up to previous detail") << 4 << 1 << up << false << "3,1";
    QTest::newRow("unit up to previous unit") << 4 << 3 << up << false << "2,3";
    QTest::newRow("cost up to price") << 5 << 4 << up << false << "4,4";
    // Cost amount 3,5 would come first going backwards, but it is hidden, so the upper amount 2,5
    // is the target.
    QTest::newRow("item back, cost hidden: previous amount") << 4 << 1 << prev << true << "2,5";
}

void CellEditingTest::cellMoves()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, move);
    QFETCH(bool, costHidden);
    QFETCH(QString, target);
    CellMoveSettings s;
    s.costHidden = costHidden;
    const CellTarget t = NextCellPosition(row, column, CellMove(move), s, 200);
    QCOMPARE(describeTarget(t), target);
    // A reload must name the cell the move started from, so the cursor does not wander.
    if (t.reload)
        QVERIFY(t.row == row && t.column == column);
}

void CellEditingTest::enterFollowsCellDirect()
{
    // The second setting picks the axis, 0 for Next and Previous, 1 for Below and Above; the bool
    // argument reverses the direction.
    QCOMPARE(enterMove(CellMoveSettings{0, 0, false}, false), CellMove::Next);
    QCOMPARE(enterMove(CellMoveSettings{0, 0, false}, true), CellMove::Previous);
    QCOMPARE(enterMove(CellMoveSettings{0, 1, false}, false), CellMove::Below);
    QCOMPARE(enterMove(CellMoveSettings{0, 1, false}, true), CellMove::Above);
}

void CellEditingTest::editPaste()
{
    // A CR LF pair counts as one break: it gives two spaces, just as a lone line feed or a TAB
    // does.
    QCOMPARE(EditPasteText(QStringLiteral("a\r\nb\tc\nd")), QStringLiteral("a  b  c  d"));
    // 59 + 2 = 61 bytes. The kana is dropped whole, leaving 59 bytes and no half character.
    const QString long61 = QString(59, u'x') + QChar(0x3042);   // 61 bytes
    QCOMPARE(EditPasteText(long61), QString(59, u'x'));
}

// Runs without a GUI application. The moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(CellEditingTest)
#include "tst_cellediting.moc"
