// The line-item table as a user meets it on an editor page: clicks, typing,
// the moves between cells, the limits, undo and redo through the page's
// buttons, the clipboard, the menus, the pickers and dragging pairs.

#include "controls/cellpickers.h"
#include "controls/displaysettings.h"
#include "controls/tableclipboard.h"
#include "helper_tableowner.h"
#include "model/helper_tables.h"
#include "platform/core/cp932.h"
#include "platform/draw/fonts.h"
#include "testsupport.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

#include <memory>

namespace {

// The display settings of one test, put back afterwards.
struct Settings {
    explicit Settings(int genka = 0, int direct = 0, int cellDirect = 0)
    {
        saved = displaySettings();
        displaySettings().genka = genka;
        displaySettings().direct = direct;
        displaySettings().cellDirect = cellDirect;
    }
    ~Settings() { displaySettings() = saved; }
    DisplaySettings saved;
};

// A right-button menu as "text" for an item, "-" for a separator, "(text)"
// when greyed.
QStringList describeMenu(const platform::PopupMenuRequest &menu)
{
    QStringList out;
    for (const PopupMenuItem &i : menu.items)
        out << (i.isSeparator() ? QStringLiteral("-") : i.enabled ? i.text : u'(' + i.text + u')');
    return out;
}

// The pickers of its cells are `pickers`, empty until a test fills them.
struct Page {
    explicit Page(char kind = 'S') : page(std::make_unique<TableOwnerPage>(pickers, kind)) { page->showPage(); }
    CTableTwinSNM &t() const { return *page->table; }
    PairedRowModel &m() const { return page->table->model(); }
    CEditCtrlSNM &edit() const { return *page->table->editCtrl(); }

    QPoint cell(int row, int column) const
    {
        QRect r;
        page->table->GetSubItemRect(row, column, LVIR_BOUNDS, &r);
        return r.center();
    }
    void click(int row, int column, Qt::KeyboardModifiers mods = {}) const
    {
        QTest::mouseClick(t().viewport(), Qt::LeftButton, mods, cell(row, column));
    }
    void rightClick(int row, int column) const
    {
        QTest::mousePress(t().viewport(), Qt::RightButton, {}, cell(row, column));
        QTest::mouseRelease(t().viewport(), Qt::RightButton, {}, cell(row, column));
    }
    // Types into the edit as the keyboard does.
    void type(const QString &text) const
    {
        // Characters beyond ASCII arrive as the text of a key without a key code.
        for (QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(&edit(), char(c.unicode()));
            } else {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(&edit(), &press);
            }
        }
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) const { QTest::keyClick(&edit(), k, mods); }
    void tableKey(Qt::Key k, Qt::KeyboardModifiers mods = {}) const { QTest::keyClick(&t(), k, mods); }
    QString at() const
    {
        return t().isEditing() ? QStringLiteral("%1,%2").arg(t().editRow()).arg(t().editColumn())
                               : QStringLiteral("none");
    }

    CellPickers pickers;
    std::unique_ptr<TableOwnerPage> page;
};

} // namespace

class TableTwinSnmTest : public QObject
{
    Q_OBJECT

    const NoPauses m_noPauses;

private slots:

    void setUpLooks();
    void cellMoves_data();
    void cellMoves();
    void typingCommitsAndTotals();
    void fullWidthNumbers_data();
    void fullWidthNumbers();
    void limitsRefuseOrCut_data();
    void limitsRefuseOrCut();
    void subtotalPairCells();
    void scrollingEndsTheEdit();
    void undoRedoThroughTheOwner();
    void copyPasteRoundTrip();
    void readOnlyTable();
    void fullTableRefusesInsertion();
    void deleteAndCutSeveralPairs();
    void dragMovesAllPairs();
    void editMenuAndPaste();
    void rangeSumShowsTheYenSign();
    void pickersOpenAtTheCell();
    void carriedBytesShowAsAMarkAndStayUntilEdited();
    void storedControlCharacterLeavesWithAnEditOfItsCell_data();
    void storedControlCharacterLeavesWithAnEditOfItsCell();
};

void TableTwinSnmTest::setUpLooks()
{
    Settings costOff(1);
    Page p('M');
    CTableTwinSNM &t = p.t();
    // "ＭＳ ゴシック" 11 pt: rows of the font's height plus 4, a header 8 taller.
    const int fontHeight = platform::mulDiv(11, platform::screenDpiY(), 72);
    QCOMPARE(t.rowHeight(), fontHeight + 4);
    QCOMPARE(t.header().LayoutHeight(), fontHeight + 8);
    QStringList titles;
    t.GetColumnTitles(titles);
    QCOMPARE(titles, QStringList({"", "項 目 / 詳 細", "数量", "単位", "単価", "金額"}));
    t.SetAmountHeader(QStringLiteral("金額(税込)"));
    t.GetColumnTitles(titles);
    QCOMPARE(titles.last(), QStringLiteral("金額(税込)"));
    // An estimate laid out for portrait pages: 16 pairs on page 1, 23 after.
    QCOMPARE(p.m().pairCount(), 200);
    QCOMPARE(p.m().PairLabel(15), QStringLiteral("1-16"));
    QCOMPARE(p.m().PairLabel(16), QStringLiteral("2-1"));
}

// Each row: settings, the cell clicked first, the keys, and the cells in
// edit after each key.
void TableTwinSnmTest::cellMoves_data()
{
    QTest::addColumn<int>("genka");
    QTest::addColumn<int>("direct");
    QTest::addColumn<int>("cellDirect");
    QTest::addColumn<QString>("keys");   // T Tab, S Shift+Tab, E Enter, F Shift+Enter, D Down, U Up
    QTest::addColumn<QStringList>("path");

    QTest::newRow("TYPE1, cost shown: through column 5")
        << 0 << 0 << 0 << "TTTTTTTT"
        << QStringList{"1,1", "0,2", "0,3", "0,4", "1,4", "0,5", "1,5", "2,1"};
    QTest::newRow("TYPE2, cost shown: stops at column 4")
        << 0 << 1 << 0 << "TTTTTT" << QStringList{"1,1", "0,2", "0,3", "0,4", "1,4", "2,1"};
    QTest::newRow("TYPE1, cost hidden") << 1 << 0 << 0 << "TTTTTT"
                                        << QStringList{"1,1", "0,2", "0,3", "0,4", "0,5", "2,1"};
    QTest::newRow("TYPE2, cost hidden: unit price to the next item")
        << 1 << 1 << 0 << "TTTTT" << QStringList{"1,1", "0,2", "0,3", "0,4", "2,1"};
    QTest::newRow("Enter goes on like Tab") << 0 << 0 << 0 << "EES" << QStringList{"1,1", "0,2", "1,1"};
    QTest::newRow("CellDirect: Enter goes down, Shift+Enter up")
        << 0 << 0 << 1 << "EEFF" << QStringList{"1,1", "2,1", "1,1", "0,1"};
    QTest::newRow("arrows; above the first row the cell reloads")
        << 0 << 0 << 0 << "DDUUU" << QStringList{"1,1", "2,1", "1,1", "0,1", "0,1"};
}

void TableTwinSnmTest::cellMoves()
{
    QFETCH(int, genka);
    QFETCH(int, direct);
    QFETCH(int, cellDirect);
    QFETCH(QString, keys);
    QFETCH(QStringList, path);
    Settings settings(genka, direct, cellDirect);
    Page p;
    p.click(0, 1);
    QCOMPARE(p.at(), QStringLiteral("0,1"));
    QStringList seen;
    for (QChar k : keys) {
        switch (k.unicode()) {
        case 'T': p.key(Qt::Key_Tab); break;
        case 'S': p.key(Qt::Key_Backtab, Qt::ShiftModifier); break;
        case 'E': p.key(Qt::Key_Return); break;
        case 'F': p.key(Qt::Key_Return, Qt::ShiftModifier); break;
        case 'D': p.key(Qt::Key_Down); break;
        case 'U': p.key(Qt::Key_Up); break;
        }
        seen << p.at();
    }
    QCOMPARE(seen, path);
}

void TableTwinSnmTest::typingCommitsAndTotals()
{
    Settings settings;
    Page p;
    ScriptedMessageBoxes boxes;
    // A click on the lower row of the quantity edits the pair's quantity.
    p.click(1, 2);
    QCOMPARE(p.at(), QStringLiteral("0,2"));
    boxes.answer(IDOK);
    p.type(QStringLiteral("12a34"));   // the letter is refused while typing, with a word
    QCOMPARE(p.edit().text(), QStringLiteral("1,234"));
    QCOMPARE(boxes.texts(), QStringList{notNumberMessage(QStringLiteral("a"), QStringLiteral("数量"))});
    boxes.clear();
    p.key(Qt::Key_Tab);
    QCOMPARE(p.m().GetCellText(0, 2), QStringLiteral("1,234"));
    p.type(QStringLiteral("個"));
    p.key(Qt::Key_Tab);
    p.type(QStringLiteral("1000"));
    p.key(Qt::Key_Tab);   // to the cost price
    p.type(QStringLiteral("700"));
    p.key(Qt::Key_Tab);
    QCOMPARE(rowCells(p.m(), 0), QStringList({"", "1,234", "個", "1,000", "1,234,000"}));
    QCOMPARE(rowCells(p.m(), 1), QStringList({"", "", "", "700", "863,800"}));
    // The editor's fields show the totals (tax added, 10 %).
    TableOwnerPage &page = *p.page;
    QCOMPARE(page.itemText(TableOwnerPage::kSubtotal), QStringLiteral("1,234,000"));
    QCOMPARE(page.itemText(TableOwnerPage::kTax), QStringLiteral("123,400"));
    QCOMPARE(page.itemText(TableOwnerPage::kTotal), QStringLiteral("1,357,400"));
    QCOMPARE(page.itemText(TableOwnerPage::kCostTotal), QStringLiteral("863,800"));
    // The margin weighs the total with tax against the cost with its tax.
    QCOMPARE(page.itemText(TableOwnerPage::kMargin), QStringLiteral("30.0"));
    // A discount typed in the editor counts at the next computation.
    page.setItemText(TableOwnerPage::kDiscount, QStringLiteral("-400"));
    p.t().CalcTotals();
    QCOMPARE(page.itemText(TableOwnerPage::kAfterDiscount), QStringLiteral("1,357,000"));
    QCOMPARE(boxes.texts(), QStringList());
}

void TableTwinSnmTest::fullWidthNumbers_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("inputMethod");   // committed by the input method, else typed as keys
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("refused");   // each named in a message of the cell

    QTest::newRow("full-width digits as keys") << 2 << false << "１２３４" << "1,234" << QStringList();
    QTest::newRow("full-width digits and point") << 4 << true << "１２３４．５" << "1,234.5" << QStringList();
    QTest::newRow("kana-mode minus and point") << 4 << true << "ー１２。５" << "-12.5" << QStringList();
    QTest::newRow("full-width minus, comma") << 5 << true << "－１，０００" << "-1,000" << QStringList();
    QTest::newRow("kana refused in one word") << 5 << true << "１あ２い" << "12" << QStringList{"あい"};
    QTest::newRow("letters refused key by key") << 2 << false << "3ｘy" << "3" << QStringList{"ｘ", "y"};
}

// The input method cannot be switched off here: what it sends for digits
// reaches the number cell as digits, anything else is refused with a word.
void TableTwinSnmTest::fullWidthNumbers()
{
    QFETCH(int, column);
    QFETCH(bool, inputMethod);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QStringList, refused);
    Settings settings;
    Page p;
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, int(refused.size()));
    p.m().SetCellText(0, 2, QStringLiteral("1"));   // an amount of a line with its quantity
    p.click(0, column);
    QCOMPARE(p.at(), QStringLiteral("0,%1").arg(column));
    if (inputMethod) {
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QCoreApplication::sendEvent(&p.edit(), &commit);
    } else {
        p.type(typed);
    }
    QCOMPARE(p.edit().text(), shown);
    const QString name = column == 2 ? QStringLiteral("数量") : column == 4 ? QStringLiteral("単価") : QStringLiteral("金額");
    QStringList expected;
    for (const QString &r : refused)
        expected << notNumberMessage(r, name);
    QCOMPARE(boxes.texts(), expected);
    p.key(Qt::Key_Tab);
    QCOMPARE(p.m().GetCellText(0, column), shown);
}

void TableTwinSnmTest::limitsRefuseOrCut_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored");   // the cell afterwards
    QTest::addColumn<bool>("stays");       // the edit stays on the cell

    const QString item81 = QString(40, QChar(0x3042)) + u'x';   // 81 bytes
    QTest::newRow("eight-digit quantity")
        << 0 << 2 << "12345678" << "無効な値：12,345,678\nこのソフトの[数量]記入は、7桁以内に制限されています。"
        << "" << true;
    QTest::newRow("seven-digit quantity") << 0 << 2 << "1234567" << "" << "1,234,567" << false;
    QTest::newRow("ten-digit price")
        << 0 << 4 << "1234567890" << "無効な値：1,234,567,890\nこのソフトの[単価]記入は、9桁以内に制限されています。"
        << "" << true;
    QTest::newRow("amount with decimals") << 0 << 5 << "1000.5" << "[金額]欄に、小数点以下の入力は無効です。"
                                          << "" << true;
    QTest::newRow("item of 81 bytes is cut")
        << 0 << 1 << item81 << "[項目]字数 80バイトで適当に切り捨てます、\nご了解下さい。" << QString(40, QChar(0x3042))
        << false;
    QTest::newRow("unit of 11 bytes is cut")
        << 0 << 3 << "ケースABCDE" << "[単位]字数 10バイトで適当に切り捨てます、\nご了解下さい。" << "ケースABCD" << false;
    QTest::newRow("a character Shift-JIS lacks is refused")
        << 0 << 1 << "A\u00E9" << sjis::rejectedMessage(QStringLiteral("\u00E9")) << "" << true;
}

void TableTwinSnmTest::limitsRefuseOrCut()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    QFETCH(bool, stays);
    Settings settings;
    Page p;
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, message.isEmpty() ? 0 : 1);
    p.click(row, column);
    QCOMPARE(p.at(), QStringLiteral("%1,%2").arg(row).arg(column));
    p.edit().selectAll();
    p.type(typed);
    p.key(Qt::Key_Tab);
    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(p.m().GetCellText(row, column), stored);
    if (stays) {
        // The refused value is gone from the edit, which shows the old text.
        QCOMPARE(p.at(), QStringLiteral("%1,%2").arg(row).arg(column));
        QCOMPARE(p.edit().text(), QString());
    } else {
        QVERIFY(p.at() != QStringLiteral("%1,%2").arg(row).arg(column));
    }
}

void TableTwinSnmTest::subtotalPairCells()
{
    Settings settings;
    Page p;
    setLine(p.m(), 0, "A", "1", "", "1,000");
    setLine(p.m(), 1, "B", "2", "", "1,000");
    p.t().CalcTotals();
    p.click(4, 0);
    p.t().OnInsertSubtotal();
    QCOMPARE(p.m().GetCellText(4, 5), QStringLiteral("3,000"));
    // Its amount cannot be changed; its quantity takes nothing.
    p.click(4, 5);
    p.edit().selectAll();
    p.type(QStringLiteral("5"));
    p.key(Qt::Key_Tab);
    QCOMPARE(p.at(), QStringLiteral("4,5"));
    QCOMPARE(p.edit().text(), QStringLiteral("3,000"));
    p.click(5, 2);
    p.type(QStringLiteral("7"));
    p.key(Qt::Key_Tab);
    QCOMPARE(p.m().GetCellText(4, 2), QString());
    QCOMPARE(p.page->itemText(TableOwnerPage::kSubtotal), QStringLiteral("3,000"));
}

void TableTwinSnmTest::scrollingEndsTheEdit()
{
    Settings settings;
    Page p;
    ScriptedMessageBoxes boxes;
    QScrollBar *bar = p.t().verticalScrollBar();
    // The scroll bar's line steps move by a pair, and end the edit first.
    p.click(0, 1);
    p.type(QStringLiteral("x"));
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(p.at(), QStringLiteral("none"));
    QCOMPARE(p.m().GetCellText(0, 1), QStringLiteral("x"));
    QCOMPARE(p.t().GetTopIndex(), 2);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(p.t().GetTopIndex(), 0);

    // The wheel over the edit commits it and scrolls the table.
    p.click(2, 1);
    p.type(QStringLiteral("y"));
    QWheelEvent wheel(QPointF(5, 5), p.edit().mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&p.edit(), &wheel);
    QCOMPARE(p.at(), QStringLiteral("none"));
    QCOMPARE(p.m().GetCellText(2, 1), QStringLiteral("y"));
    // The edit let it pass on to the table (a user's wheel travels up by itself).
    QVERIFY(!wheel.isAccepted());
    QCoreApplication::sendEvent(p.t().viewport(), &wheel);
    QCOMPARE(p.t().GetTopIndex(), 3);

    // A refused value keeps the edit on its cell with its old text: told, nothing scrolls.
    p.t().EnsureVisible(0, false);
    p.click(0, 2);
    p.type(QStringLiteral("12345678"));
    const int top = p.t().GetTopIndex();
    boxes.answer(IDOK);
    QCoreApplication::sendEvent(&p.edit(), &wheel);
    QVERIFY(wheel.isAccepted());
    QCOMPARE(p.at(), QStringLiteral("0,2"));
    QCOMPARE(p.edit().text(), QString());
    QCOMPARE(p.t().GetTopIndex(), top);
    QCOMPARE(boxes.texts().size(), 1);
}

void TableTwinSnmTest::undoRedoThroughTheOwner()
{
    Settings settings;
    Page p;
    TableOwnerPage &page = *p.page;
    // A cell step: "戻" becomes usable.
    p.click(0, 1);
    p.type(QStringLiteral("old"));
    p.key(Qt::Key_Tab);
    page.deliver();
    QCOMPARE(page.messages, QList<unsigned>({UM_UNDO_SAVED}));
    QVERIFY(page.isItemEnabled(IDC_UNDO));
    p.t().EndCellEdit();

    // A paste after it: the base snapshot, the change, the snapshot.
    SetClipboardText(QStringLiteral("P\t1\t\t500\t\t\r\n"));
    p.click(2, 0);
    p.tableKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(p.m().GetCellText(2, 5), QStringLiteral("500"));

    // Ctrl+Z on the table asks the page, which runs "戻": the paste goes
    // in one step, then the edited cell.
    p.tableKey(Qt::Key_Z, Qt::ControlModifier);
    page.deliver();
    QCOMPARE(p.m().GetCellText(2, 1), QString());
    QCOMPARE(p.m().GetCellText(0, 1), QStringLiteral("old"));
    QCOMPARE(page.itemText(TableOwnerPage::kSubtotal), QStringLiteral("0"));
    page.pressButton(IDC_UNDO);
    QCOMPARE(p.m().GetCellText(0, 1), QString());
    QVERIFY(!page.isItemEnabled(IDC_UNDO));
    QVERIFY(page.isItemEnabled(IDC_REDO));

    // Redo: the cell, then the pasted table in one step.
    page.pressButton(IDC_REDO);
    QCOMPARE(p.m().GetCellText(0, 1), QStringLiteral("old"));
    page.pressButton(IDC_REDO);
    QCOMPARE(p.m().GetCellText(2, 1), QStringLiteral("P"));
    QCOMPARE(page.itemText(TableOwnerPage::kSubtotal), QStringLiteral("500"));
    QVERIFY(!page.isItemEnabled(IDC_REDO));

    // Two undos, then a new edit: nothing is left to redo.
    page.pressButton(IDC_UNDO);
    page.pressButton(IDC_UNDO);
    page.deliver();
    page.messages.clear();
    p.click(0, 1);
    p.edit().selectAll();
    p.type(QStringLiteral("new"));
    p.key(Qt::Key_Tab);
    page.deliver();
    QCOMPARE(page.messages, QList<unsigned>({UM_REDO_CLEARED, UM_UNDO_SAVED}));
    QVERIFY(!page.isItemEnabled(IDC_REDO));
}

void TableTwinSnmTest::copyPasteRoundTrip()
{
    Settings settings;
    Page first;
    setLine(first.m(), 0, "A", "2", "個", "1,000", "", "B", "700");
    first.t().CalcTotals();
    first.click(0, 0);
    first.tableKey(Qt::Key_C, Qt::ControlModifier);
    const QString expected = QStringLiteral("A\t2\t個\t1,000\t2,000\t\r\nB\t\t\t700\t1,400\t\r\n");
    QCOMPARE(GetClipboardText(), expected);
    // Other programs read plain text; the tables read the Shift-JIS bytes.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), expected);
    QCOMPARE(data->data(QString::fromLatin1(kCp932TextMime)), sjis::encode(expected));

    // Into the same table, on an empty pair: the same two rows.
    first.click(6, 0);
    first.tableKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(rowCells(first.m(), 6), rowCells(first.m(), 0));
    QCOMPARE(rowCells(first.m(), 7), rowCells(first.m(), 1));
    QCOMPARE(first.page->itemText(TableOwnerPage::kSubtotal), QStringLiteral("4,000"));

    // Into a second table, before a pair with data: a new pair, the last
    // empty one dropped.
    Page second('N');
    setLine(second.m(), 1, "X", "1", "", "10");
    second.click(2, 0);
    second.tableKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(rowCells(second.m(), 2), rowCells(first.m(), 0));
    QCOMPARE(rowCells(second.m(), 3), rowCells(first.m(), 1));
    QCOMPARE(second.m().GetCellText(4, 1), QStringLiteral("X"));
    QCOMPARE(second.m().rowCount(), second.m().fixedRowCount());
    QCOMPARE(second.page->itemText(TableOwnerPage::kSubtotal), QStringLiteral("2,010"));

    // Text another program put there (plain text, LF line ends) pastes too;
    // a value that is no number is refused with its message.
    ScriptedMessageBoxes boxes;
    QGuiApplication::clipboard()->setText(QStringLiteral("C\tabc\t\t5\t\n"));
    second.click(8, 0);
    boxes.answer(IDOK);
    second.tableKey(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(rowCells(second.m(), 8), QStringList({"C", "", "", "5", ""}));
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY(boxes.texts().first().startsWith(QStringLiteral("無効な値：abc")));
}

void TableTwinSnmTest::readOnlyTable()
{
    Settings settings;
    Page p;
    setLine(p.m(), 0, "A", "2", "個", "1,000");
    p.t().CalcTotals();
    platform::ScriptedDialogs menus;
    // A value typed while the document was open goes when it turns read-only.
    p.click(2, 1);
    p.type(QStringLiteral("late"));
    p.page->submitted = true;
    p.click(0, 0);
    QCOMPARE(p.at(), QStringLiteral("none"));
    QCOMPARE(p.m().GetCellText(2, 1), QString());

    // No cell edit, no key, no drag.
    p.click(0, 1);
    QCOMPARE(p.at(), QStringLiteral("none"));
    p.click(0, 0);
    QVERIFY(p.m().isSelected(0) && p.m().isSelected(1));
    p.tableKey(Qt::Key_Delete);
    p.tableKey(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(p.m().GetCellText(0, 1), QStringLiteral("A"));
    QVERIFY(!p.t().lineItems().isDragEnabled());

    // The menu offers the read-only commands only; copy still works.
    menus.menuAnswers << CTableTwinSNM::ID_COPY;
    p.rightClick(0, 0);
    QCOMPARE(menus.menuRequests.size(), 1);
    QCOMPARE(describeMenu(menus.menuRequests.first()),
             QStringList({"(選択項目の登録(M))", "-", "コピー(C)", "範囲計算(S)"}));
    QVERIFY(GetClipboardText().startsWith(QStringLiteral("A\t2\t個\t1,000\t2,000\t\r\n")));

    // A held document is read-only too, and records no undo step.
    p.page->submitted = false;
    p.page->held = true;
    const int before = p.t().undo().count();
    p.t().CheckEditable();
    p.t().lineItems().SelectPaste(GetClipboardText(), 4);
    QCOMPARE(p.m().GetCellText(4, 1), QString());
    QCOMPARE(p.t().undo().count(), before);

    // Editable again: the full menu.
    p.page->held = false;
    p.rightClick(0, 0);
    QCOMPARE(describeMenu(menus.menuRequests.last()),
             QStringList({"(項目の挿入(F))", "-", "空白の挿入(I)", "切り取り(X)", "コピー(C)", "貼り付け(V)", "削除(D)",
                          "-", "(選択項目の登録(M))", "-", "範囲計算(S)", "小計の挿入(W)"}));
}

void TableTwinSnmTest::fullTableRefusesInsertion()
{
    Settings settings;
    Page p;
    fillAllPairs(p.m());
    const QList<QStringList> before = p.m().rows();
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, 2);
    SetClipboardText(QStringLiteral("new\t\t\t\t\t\r\n\t\t\t\t\t\r\n"));
    p.click(2, 0);
    p.tableKey(Qt::Key_V, Qt::ControlModifier);
    p.tableKey(Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(boxes.texts(), QStringList(2, tableFullMessage()));
    QCOMPARE(p.m().rows(), before);
}

void TableTwinSnmTest::deleteAndCutSeveralPairs()
{
    Settings settings;
    Page p;
    for (int i = 0; i < 4; ++i)
        setLine(p.m(), i, QStringLiteral("L%1").arg(i), "1", "", "100");
    p.t().CalcTotals();
    // Delete over two pairs with data empties both in place.
    p.click(0, 0);
    p.click(2, 0, Qt::ShiftModifier);
    p.tableKey(Qt::Key_Delete);
    QCOMPARE(p.m().GetCellText(0, 1), QString());
    QCOMPARE(p.m().GetCellText(2, 1), QString());
    QCOMPARE(p.m().GetCellText(4, 1), QStringLiteral("L2"));
    QCOMPARE(p.page->itemText(TableOwnerPage::kSubtotal), QStringLiteral("200"));
    // Delete again over the two empty pairs closes both gaps.
    p.click(0, 0);
    p.click(2, 0, Qt::ShiftModifier);
    p.tableKey(Qt::Key_Delete);
    QCOMPARE(p.m().GetCellText(0, 1), QStringLiteral("L2"));
    QCOMPARE(p.m().GetCellText(2, 1), QStringLiteral("L3"));
    // Cut of both: on the clipboard and gone; the fixed row count is kept.
    p.click(0, 0);
    p.click(2, 0, Qt::ShiftModifier);
    p.tableKey(Qt::Key_X, Qt::ControlModifier);
    QVERIFY(GetClipboardText().startsWith(QStringLiteral("L2\t1\t\t100\t100\t\r\n")));
    QCOMPARE(p.m().emptyPairCount(), p.m().pairCount());
    QCOMPARE(p.m().rowCount(), p.m().fixedRowCount());
    // A single selected row (half a pair) makes every key do nothing.
    setLine(p.m(), 0, "Z", "", "", "");
    p.m().DeselectAll();
    p.m().setSelected(0, true);
    p.tableKey(Qt::Key_Delete);
    p.tableKey(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(p.m().GetCellText(0, 1), QStringLiteral("Z"));
}

void TableTwinSnmTest::dragMovesAllPairs()
{
    Settings settings;
    Page p;
    for (int i = 0; i < 5; ++i)
        setLine(p.m(), i, QStringLiteral("L%1").arg(i), "1", "", "100");
    p.t().CalcTotals();
    // The drag: over the row-number column of pair 4, then dropped there
    // (Ctrl held: a copy), or onto the dragged lines.
    Qt::KeyboardModifiers dropMods;
    int dropRow = 8;
    Qt::DropAction result = Qt::IgnoreAction;
    QString dragged;
    const TableDragSeam::Installer runner([&](CLButtonTwinT &source, std::unique_ptr<QMimeData> data) {
        dragged = tableMimeText(data.get());
        QWidget *target = source.viewport();
        QRect r;
        source.GetSubItemRect(dropRow, 0, LVIR_BOUNDS, &r);
        const QPointF at = r.center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, dropMods);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, dropMods);
        QCoreApplication::sendEvent(target, &move);
        if (!move.isAccepted())
            return Qt::IgnoreAction;
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, dropMods);
        QCoreApplication::sendEvent(target, &drop);
        result = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        return result;
    });
    // The pairs from `from` to `to` are selected by a click and a press
    // with Shift, which then drags them.
    const auto drag = [&](int from, int to) {
        p.click(from, 0);
        QTest::mousePress(p.t().viewport(), Qt::LeftButton, Qt::ShiftModifier, p.cell(to, 0));
        QMouseEvent move(QEvent::MouseMove, p.cell(to, 0) + QPoint(0, 30), p.t().viewport()->mapToGlobal(p.cell(to, 0) + QPoint(0, 30)),
                         Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(p.t().viewport(), &move);
        QTest::mouseRelease(p.t().viewport(), Qt::LeftButton, {}, p.cell(to, 0) + QPoint(0, 30));
    };
    const auto items = [&p] {
        QStringList out;
        for (int i = 0; i < 6; ++i)
            out << p.m().GetCellText(2 * i, 1);
        return out;
    };

    // Both dragged pairs move, below the target pair.
    drag(0, 2);
    QCOMPARE(dragged.count(QStringLiteral("\r\n")), 4);
    QCOMPARE(result, Qt::MoveAction);
    QCOMPARE(items(), QStringList({"L2", "L3", "L4", "L0", "L1", ""}));
    QCOMPARE(p.page->itemText(TableOwnerPage::kSubtotal), QStringLiteral("500"));

    // A drop onto the dragged lines is refused.
    dropRow = 0;
    drag(0, 0);
    QCOMPARE(result, Qt::IgnoreAction);
    QCOMPARE(items(), QStringList({"L2", "L3", "L4", "L0", "L1", ""}));

    // With Ctrl the pair is copied before the target pair.
    dropRow = 2;
    dropMods = Qt::ControlModifier;
    drag(8, 8);
    QCOMPARE(result, Qt::CopyAction);
    QCOMPARE(items(), QStringList({"L2", "L1", "L3", "L4", "L0", "L1"}));
}

void TableTwinSnmTest::editMenuAndPaste()
{
    Settings settings;
    Page p;
    platform::ScriptedDialogs menus;
    p.click(0, 1);
    p.type(QStringLiteral("abc"));
    p.edit().selectAll();
    SetClipboardText(QStringLiteral("x\ty\r\nz"));
    menus.menuAnswers << CEditCtrlSNM::ID_EDIT_PASTE;
    QTest::mousePress(&p.edit(), Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(describeMenu(menus.menuRequests.first()),
             QStringList({"(項目の挿入(F))", "-", "切り取り(X)", "コピー(C)", "貼り付け(V)", "-", "(全て選択(A))"}));
    QCOMPARE(p.edit().text(), QStringLiteral("x  y  z"));

    // Ctrl+V pastes the same way, cut to 60 bytes.
    p.edit().clear();
    SetClipboardText(QString(70, u'9'));
    p.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(p.edit().text(), QString(60, u'9'));

    // In the lower row "項目の挿入(F)" is greyed even with a catalogue.
    p.pickers.catalogue = [](const CellPickerRequest &, QStringList &) { return CellPickerAnswer{}; };
    p.key(Qt::Key_Tab);
    QCOMPARE(p.at(), QStringLiteral("1,1"));
    QTest::mousePress(&p.edit(), Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(describeMenu(menus.menuRequests.last()).first(), QStringLiteral("(項目の挿入(F))"));
    p.key(Qt::Key_Up);
    QTest::mousePress(&p.edit(), Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(describeMenu(menus.menuRequests.last()).first(), QStringLiteral("項目の挿入(F)"));
}

// 範囲計算 by its key and by the right-button menu: the sums with the yen
// sign as the screen shows it ("¥", never the backslash of the byte 0x5C).
void TableTwinSnmTest::rangeSumShowsTheYenSign()
{
    Settings settings;   // Genka 0: costs shown, both sums
    Page p;
    setLine(p.m(), 0, "A", "1", "", "1,000", "", "", "600");
    setLine(p.m(), 1, "B", "2", "", "1,250", "", "", "500");
    p.t().CalcTotals();
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs menus;
    const QString shown = u"計算範囲 1-1  1-2  \n金額合計： ¥3,500-\n原価合計： ¥1,600-"_qs;

    p.click(0, 0);
    p.click(2, 0, Qt::ShiftModifier);
    boxes.answer(IDOK);
    p.tableKey(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(boxes.captions(), QStringList{u"計算結果"_qs});
    QCOMPARE(boxes.texts(), QStringList{shown});

    boxes.clear();
    boxes.answer(IDOK);
    menus.menuAnswers << CTableTwinSNM::ID_RANGE_CALC;
    p.rightClick(2, 0);
    QCOMPARE(boxes.texts(), QStringList{shown});
}

void TableTwinSnmTest::pickersOpenAtTheCell()
{
    Settings settings;
    Page p;
    ScriptedMessageBoxes boxes;
    QList<CellPickerRequest> requests;
    const auto answer = [](int result, const QString &text, bool isNumber = true, const QString &keyed = {}) {
        CellPickerAnswer a;
        a.result = result;
        a.text = text;
        a.isNumber = isNumber;
        a.keyed = keyed;
        return a;
    };
    CellPickerAnswer keypadAnswer = answer(IDOK, QStringLiteral("1,500"));
    CellPickerAnswer unitAnswer = answer(IDOK, QStringLiteral("箱"));
    p.pickers.keypad = [&](const CellPickerRequest &r) {
        requests << r;
        return keypadAnswer;
    };
    p.pickers.unit = [&](const CellPickerRequest &r) {
        requests << r;
        return unitAnswer;
    };

    // F4 in a quantity cell: the keypad at the edit's top-left corner with
    // the cell's text; its number goes into the edit, committed by Tab.
    p.click(0, 2);
    p.type(QStringLiteral("3"));
    p.key(Qt::Key_F4);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.last().anchor, p.edit().mapToGlobal(QPoint(0, 0)));
    QCOMPARE(requests.last().dy, 0);
    QCOMPARE(requests.last().current, QStringLiteral("3"));
    QCOMPARE(p.edit().text(), QStringLiteral("1,500"));
    QCOMPARE(p.m().GetCellText(0, 2), QString());
    p.key(Qt::Key_Tab);
    QCOMPARE(p.m().GetCellText(0, 2), QStringLiteral("1,500"));

    // The right button in the unit cell opens the units, shifted up a pixel.
    QTest::mousePress(&p.edit(), Qt::RightButton, {}, QPoint(3, 3));
    QCOMPARE(requests.last().dy, -1);
    QCOMPARE(p.edit().text(), QStringLiteral("箱"));
    unitAnswer = answer(ID_PICKER_CLEARED, QString());
    QTest::mouseDClick(&p.edit(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(p.edit().text(), QString());

    // Keyed text that is no number is refused with a message; the edit keeps its text.
    p.key(Qt::Key_Tab);
    p.type(QStringLiteral("12"));
    keypadAnswer = answer(IDOK, QString(), false, QStringLiteral("--5"));
    boxes.answer(IDOK);
    p.key(Qt::Key_F12);
    QCOMPARE(boxes.texts().size(), 1);
    QVERIFY(boxes.texts().first().startsWith(QStringLiteral("無効な値：--5")));
    QCOMPARE(p.edit().text(), QStringLiteral("12"));

    // Without a catalogue the item cell's picker does nothing.
    p.key(Qt::Key_Tab);
    p.click(2, 1);
    const int count = int(requests.size());
    QTest::mouseDClick(&p.edit(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(requests.size(), count);
    QCOMPARE(p.at(), QStringLiteral("2,1"));
}

void TableTwinSnmTest::carriedBytesShowAsAMarkAndStayUntilEdited()
{
    // An item cut after the lead byte of 店 on a Windows computer.
    const QString stored = u"能登商\uF793"_qs;
    Settings settings;
    Page p;
    ScriptedMessageBoxes boxes;
    p.m().SetCellText(0, 1, stored);
    p.click(0, 1);
    QCOMPARE(p.at(), QStringLiteral("0,1"));
    QCOMPARE(p.edit().text(), u"能登商\uFFFD"_qs);
    p.key(Qt::Key_Tab);   // left as it was: the byte stays
    QCOMPARE(p.m().GetCellText(0, 1), stored);
    QVERIFY(boxes.boxes.isEmpty());

    // Edited, the mark is no character a file can hold: refused, kept.
    boxes.answer(IDOK);
    p.click(0, 1);
    p.type(QStringLiteral("x"));
    p.key(Qt::Key_Tab);
    QCOMPARE(boxes.texts(), QStringList{sjis::rejectedMessage(u"\uFFFD"_qs)});
    QCOMPARE(p.m().GetCellText(0, 1), stored);

    // Copied, other programs see the mark; the CP932 form keeps the byte.
    const std::unique_ptr<QMimeData> data(makeTableMimeData(stored));
    QCOMPARE(data->text(), u"能登商\uFFFD"_qs);
    QCOMPARE(data->data(QString::fromLatin1(kCp932TextMime)), QByteArray("\x94\x5c\x93\x6f\x8f\xa4\x93"));
}

void TableTwinSnmTest::storedControlCharacterLeavesWithAnEditOfItsCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("pasted");    // empty: "x" typed at the end
    QTest::addColumn<QString>("cell");      // the cell afterwards
    QTest::addColumn<QString>("message");
    const auto taken = [](const QString &place, const QString &codes) {
        sjis::ControlsTakenOut t;
        t.take(place, codes);
        return t.message();
    };
    QTest::newRow("an item, typed") << 2 << u"机\x0B脚"_qs << QString() << u"机脚x"_qs
                                    << taken(u"明細 2行目"_qs, u"\x0B"_qs);
    QTest::newRow("a detail, typed") << 5 << u"仕様\x1A\x0B"_qs << QString() << u"仕様x"_qs
                                     << taken(u"明細 3行目"_qs, u"\x1A\x0B"_qs);
    QTest::newRow("text pasted beside it") << 0 << u"机\x0B"_qs << u"脚"_qs << u"机脚"_qs
                                           << taken(u"明細 1行目"_qs, u"\x0B"_qs);
    QTest::newRow("a paste brings one in") << 0 << u"机"_qs << u"a\x0B" "b"_qs << u"机"_qs
                                           << sjis::rejectedMessage(u"\x0B"_qs);
    QTest::newRow("a paste brings in one more") << 0 << u"机\x0B"_qs << u"\x0B"_qs << u"机\x0B"_qs
                                                << sjis::rejectedMessage(u"\x0B"_qs);
    QTest::newRow("a paste brings in another") << 0 << u"机\x0B"_qs << u"\x1A"_qs << u"机\x0B"_qs
                                               << sjis::rejectedMessage(u"\x1A"_qs);
}

// A cell another program stored with a control character (Word's soft line
// break, 0x0B) is edited: the character goes, with one box that names the
// line and speaks of no paste, and the rest of the edit is taken. One that a
// paste brings in is refused as before, and the cell keeps what it held.
void TableTwinSnmTest::storedControlCharacterLeavesWithAnEditOfItsCell()
{
    QFETCH(int, row);
    QFETCH(QString, stored);
    QFETCH(QString, pasted);
    QFETCH(QString, cell);
    QFETCH(QString, message);
    Settings settings;
    Page p;
    ScriptedMessageBoxes boxes;
    p.m().SetCellText(row, 1, stored);
    p.click(row, 1);
    QCOMPARE(p.at(), QStringLiteral("%1,1").arg(row));
    if (pasted.isEmpty()) {
        p.type(QStringLiteral("x"));
    } else {
        SetClipboardText(pasted);
        p.key(Qt::Key_V, Qt::ControlModifier);
    }
    boxes.answer(IDOK);
    p.key(Qt::Key_Tab);
    QCOMPARE(boxes.texts(), QStringList{message});
    QCOMPARE(p.m().GetCellText(row, 1), cell);
    // Refused, the edit stays on the cell.
    QCOMPARE(p.at() == QStringLiteral("%1,1").arg(row), cell == stored);
}

QTEST_MAIN(TableTwinSnmTest)
#include "tst_tabletwinsnm.moc"
