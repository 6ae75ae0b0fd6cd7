// The paired-row list base: drawing of the rows (colours, own-row and pair
// columns, labels, alignment, grid lines), row height, pair selection by
// click, the set-up rules and the undo messages to the dialog.
#include "controls/displaysettings.h"
#include "controls/listctrlbase.h"
#include "model/helper_tables.h"
#include "model/lineitemtable.h"
#include "model/tablemessages.h"
#include "platform/win/dialogbase.h"
#include "platform/win/syscolors.h"
#include "testsupport.h"

#include <QtTest>

namespace {

// A model row pair makes one line of the table: pair p is drawn as the list rows 2p and 2p + 1.
// makeTable fills the first three pairs, drawRow paints one list row into a recording context, and
// DrawnRow finds the text or fill of a column in the recorded calls. Other tests send real clicks,
// watch the messages that reach a dialog, or grab the shown widget. Whether costs are shown is a
// global setting, which CostDisplay switches for the length of a test.
const QColor kEven(255, 255, 250), kOdd(250, 250, 255), kBack(210, 220, 210), kSelected(220, 250, 220);
const QColor kText(0, 0, 0), kRowNumber(50, 50, 70), kCost(50, 100, 250);
const QColor kNegative(250, 0, 0), kNegativeCost(250, 100, 100);
const QColor kSubtotalUpper(150, 0, 100), kSubtotalLower(150, 150, 0);

// A line-item shaped table: six columns, 11-point rows (15 + 4 pixels).
std::unique_ptr<CListCtrlUndoBaseT> makeTable(int pairs = 20, int h = 8, int l = 7)
{
    auto t = std::make_unique<CListCtrlUndoBaseT>();
    const QList<TableColumn> columns = lineItemColumns(false);
    for (int c = 0; c < columns.size(); ++c) {
        const TableColumn &col = columns.at(c);
        const int format = col.align == TableColumn::Right ? LVCFMT_RIGHT
                           : col.align == TableColumn::Centre ? LVCFMT_CENTER : LVCFMT_LEFT;
        t->AddColumn(c, col.heading, format, col.width, col.isNumber);
    }
    t->m_nRowMargin = 4;
    t->SetFont(DcFont{QStringLiteral("ＭＳ ゴシック"), 15});
    // SetMaxRows further down leaves a colour set here in place; setUpWithoutColumns shows the
    // button face colour for a list that sets none.
    t->SetBkColor(kBack);
    t->m_crSelectedBack = kSelected;
    t->m_crRowNumberText = kRowNumber;
    // The columns must exist before this call: without them SetMaxRows reports an error and the
    // model stays empty.
    t->SetMaxRows(pairs, h, l);
    PairedRowModel &m = t->model();
    // Pair 0 is a plain item, pair 1 a subtotal marked by its item text, and pair 2 has negative
    // amounts; they fill the rows 0 to 5 that the colour tests address. The later pairs stay
    // empty.
    setLine(m, 0, QStringLiteral("りんご"), QStringLiteral("10"), QStringLiteral("個"), QStringLiteral("1,200"),
            QStringLiteral("12,000"), QStringLiteral("青森産"), QStringLiteral("800"), QStringLiteral("8,000"));
    setLine(m, 1, kSubtotalItemText, QString(), QString(), QString(), QStringLiteral("12,000"), QString(),
            QString(), QStringLiteral("8,000"));
    setLine(m, 2, QStringLiteral("値引"), QStringLiteral("1"), QStringLiteral("式"), QStringLiteral("-1,200"),
            QStringLiteral("-1,200"), QString(), QStringLiteral("-500"), QStringLiteral("-500"));
    return t;
}

// The recorded calls carry no column number, so both lookups go by position. textIn returns a
// pointer into calls, so the DrawnRow must outlive it; the tests keep it in a local variable for
// that reason.
struct DrawnRow {
    QList<CRecordingDC::DrawCall> calls;
    // The text drawn in a column, found by the left edge of its cell.
    const CRecordingDC::DrawCall *textIn(const CListCtrl &list, int column) const
    {
        // Text is inset from its cell, so a range is needed: column 1 starts at 46 and its text at
        // 49. The right edge is excluded because it belongs to the next column.
        const QRect hr = list.GetHeaderCtrl()->GetItemRect(column);
        for (const auto &c : calls)
            if (c.op == QLatin1String("DrawText") && c.rect.left() >= hr.left() && c.rect.left() < hr.left() + hr.width())
                return &c;
        return nullptr;
    }
    // A fill starts exactly on the column's left edge, so equality is enough here. Without such a
    // fill the result is an invalid colour, which equals none of the expected ones.
    QColor fillOf(const CListCtrl &list, int column) const
    {
        const int left = list.GetHeaderCtrl()->GetItemRect(column).left();
        for (const auto &c : calls)
            if (c.op == QLatin1String("FillSolidRect") && c.rect.left() == left)
                return c.brush.colour;
        return QColor();
    }
};

DrawnRow drawRow(CListCtrlDrawBaseTTS &t, int row, bool selected = false)
{
    CRecordingDC dc(96, false);
    dc.SelectFont(t.GetFont());   // as the list hands its rows over
    CListCtrl::DrawItemInfo info;
    info.item = row;
    // The rectangle has the row's true height and position in the list, since the tests compare
    // absolute y values; 744 is the sum of the column widths, 634 + 110.
    info.rect = QRect(0, row * t.rowHeight(), 744, t.rowHeight());
    info.selected = selected;
    t.DrawItem(dc, info);
    return {dc.calls()};
}

// In the setting 0 means shown and 1 hidden. The destructor puts the old value back even when a
// failing check returns early, so a failure does not change the display of the tests that follow.
struct CostDisplay {
    explicit CostDisplay(bool shown) : m_old(displaySettings().genka) { displaySettings().genka = shown ? 0 : 1; }
    ~CostDisplay() { displaySettings().genka = m_old; }
    int m_old;
};

} // namespace

// Each test builds its own table; the display settings are the one state they share, and
// CostDisplay restores those.
class TstListCtrlBase : public QObject
{
    Q_OBJECT
private slots:
    void cellColours_data();
    void cellColours();
    void placesTextInItsCell();
    void fillsAndGridLines();
    void rowHeightFollowsTheFont();
    void clickSelectsPairs();
    void setUpWithoutColumns();
    void undoMessagesReachTheDialog();
    void grabShowsTheTable();
};

// row is a list row, not a pair: row 4 is the upper and row 5 the lower row of pair 2.
void TstListCtrlBase::cellColours_data()
{
    QTest::addColumn<bool>("costShown");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");   // "-": nothing drawn in that cell
    QTest::addColumn<QColor>("colour");

    QTest::newRow("item, upper") << true << 0 << 1 << "りんご" << kText;
    QTest::newRow("detail, lower") << true << 1 << 1 << "青森産" << kText;
    QTest::newRow("pair label") << true << 1 << 0 << "1-1" << kRowNumber;
    QTest::newRow("label not in upper row") << true << 0 << 0 << "-" << QColor();
    // Columns with one value per pair are drawn by the lower row alone; the upper row must record
    // no text there, or the value would appear twice.
    QTest::newRow("quantity across the pair") << true << 1 << 2 << "10" << kText;
    QTest::newRow("quantity not in upper row") << true << 0 << 2 << "-" << QColor();
    QTest::newRow("unit price") << true << 0 << 4 << "1,200" << kText;
    QTest::newRow("cost price") << true << 1 << 4 << "800" << kCost;
    QTest::newRow("cost amount") << true << 1 << 5 << "8,000" << kCost;
    // The subtotal pair has its own colours, one for each row, and these replace the cost colour
    // that the lower amount has in a plain item.
    QTest::newRow("subtotal upper") << true << 2 << 5 << "12,000" << kSubtotalUpper;
    QTest::newRow("subtotal lower") << true << 3 << 5 << "8,000" << kSubtotalLower;
    QTest::newRow("subtotal caption") << true << 2 << 1 << kSubtotalItemText << kSubtotalUpper;
    QTest::newRow("negative amount") << true << 4 << 5 << "-1,200" << kNegative;
    QTest::newRow("negative cost") << true << 5 << 4 << "-500" << kNegativeCost;
    // Row 17 is the lower row of pair 8, the ninth. makeTable gives the first page 8 pairs, so
    // this one opens page 2.
    QTest::newRow("second page label") << true << 17 << 0 << "2-1" << kRowNumber;

    // With costs hidden the amount column turns into a pair column: row 1 now draws the 12,000 of
    // the upper row instead of the cost amount 8,000.
    QTest::newRow("hidden: amount across the pair") << false << 1 << 5 << "12,000" << kText;
    QTest::newRow("hidden: amount not in upper row") << false << 0 << 5 << "-" << QColor();
    QTest::newRow("hidden: negative across the pair") << false << 5 << 5 << "-1,200" << kNegative;
    // Row 3 shows the upper amount here, and therefore in the upper row's colour.
    QTest::newRow("hidden: subtotal one colour") << false << 3 << 5 << "12,000" << kSubtotalUpper;
}

void TstListCtrlBase::cellColours()
{
    QFETCH(bool, costShown);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    // Declared before the table, so the setting holds while the table is built and drawn.
    const CostDisplay cost(costShown);
    auto t = makeTable();
    const DrawnRow drawn = drawRow(*t, row);
    const auto *call = drawn.textIn(*t, column);
    if (text == QLatin1String("-")) {
        // The failure message names the stray text. The null test inside it matters because a
        // passing check has no call to read from.
        QVERIFY2(!call, qPrintable(call ? call->text : QString()));
        return;
    }
    QVERIFY(call);
    QCOMPARE(call->text, text);
    QCOMPARE(call->colour, colour);
}

void TstListCtrlBase::placesTextInItsCell()
{
    const CostDisplay cost(true);
    auto t = makeTable();
    const int h = t->rowHeight();
    QCOMPARE(h, 19);

    // Upper row: own-row text below the row margin; left text 3 pixels in.
    const DrawnRow upper = drawRow(*t, 0);
    const auto *item = upper.textIn(*t, 1);
    // Column 1 starts at 46, and row 0 has its text 4 pixels down, which is the row margin set in
    // makeTable.
    QCOMPARE(item->rect.topLeft(), QPoint(46 + 3, 4));
    QCOMPARE(item->flags, unsigned(DT_LEFT));
    // Right-aligned amounts end 2 pixels before the cell's edge (the cell
    // ends one pixel before the column's, on its grid line).
    const auto *amount = upper.textIn(*t, 5);
    const int columnRight = 634 + 110;
    QCOMPARE(amount->flags, unsigned(DT_RIGHT));
    // The column ends at 744, the cell at 743 and the text at 741.
    QCOMPARE(amount->rect.right() + 1, columnRight - 1 - 2);
    CRecordingDC measure(96, false);
    measure.SelectFont(t->GetFont());
    // The rectangle alone does not prove the alignment, so the start of the text plus its measured
    // width must reach the same edge.
    QCOMPARE(amount->pos.x() + measure.GetTextExtent(QStringLiteral("12,000")).width(), columnRight - 3);

    // Lower row: a pair column's text sits across the pair.
    const DrawnRow lower = drawRow(*t, 1);
    const auto *quantity = lower.textIn(*t, 2);
    QCOMPARE(quantity->flags, unsigned(DT_CENTER));
    // With h = 19 the text runs from 19 - 8 = 11 to 38 - 9 = 29, so it straddles the border of the
    // two rows at 19.
    QCOMPARE(quantity->rect.top(), h - (h / 2 - 1));
    QCOMPARE(quantity->rect.bottom() + 1, 2 * h - h / 2);
    const auto *detail = lower.textIn(*t, 1);
    // The detail text starts right at the top of the lower row, without the margin that the upper
    // row has.
    QCOMPARE(detail->rect.top(), h);
}

void TstListCtrlBase::fillsAndGridLines()
{
    const CostDisplay cost(true);
    auto t = makeTable();
    const QColor grid(140, 140, 160);

    // Row 1 still belongs to pair 0: the ground alternates by pair, not by list row, and column 0
    // keeps the list's own back colour.
    const DrawnRow even = drawRow(*t, 1);
    QCOMPARE(even.fillOf(*t, 0), kBack);
    QCOMPARE(even.fillOf(*t, 1), kEven);
    const DrawnRow odd = drawRow(*t, 2);
    QCOMPARE(odd.fillOf(*t, 3), kOdd);
    // The selection colour also covers column 0, which the alternating colours leave out.
    const DrawnRow selected = drawRow(*t, 2, true);
    QCOMPARE(selected.fillOf(*t, 0), kSelected);
    QCOMPARE(selected.fillOf(*t, 5), kSelected);

    // Collects the y of each horizontal line in one row's drawing. QCOMPARE cannot be used in a
    // lambda that returns a value, so a wrong colour adds a -1, which makes the list comparison
    // fail.
    auto horizontalLines = [](const DrawnRow &r) {
        QList<int> ys;
        for (const auto &c : r.calls)
            if (c.op == QLatin1String("LineTo") && c.rect.height() == 1 && c.rect.width() > 1) {
                ys << c.rect.top();
                if (c.colour != QColor(140, 140, 160))
                    ys << -1;
            }
        return ys;
    };
    QCOMPARE(horizontalLines(drawRow(*t, 0)), QList<int>{});          // no line above the first pair
    QCOMPARE(horizontalLines(drawRow(*t, 1)), QList<int>{});          // none inside a pair
    // The line between pairs belongs to the lower pair and lies on its first pixel row, 38. It
    // must be recorded once, or the list would have two entries.
    QCOMPARE(horizontalLines(drawRow(*t, 2)), QList<int>{2 * 19});    // between pairs
    QCOMPARE(horizontalLines(drawRow(*t, 39)), QList<int>{40 * 19 - 1});   // under the last row

    // A vertical line on the last pixel of every column.
    QList<int> xs;
    // The loop binds to a member of the temporary DrawnRow, which keeps the whole object alive
    // until the loop ends.
    for (const auto &c : drawRow(*t, 1).calls)
        if (c.op == QLatin1String("LineTo") && c.rect.width() == 1) {
            xs << c.rect.left();
            QCOMPARE(c.colour, grid);
        }
    // Each value is one less than the start of the next column: 46 gives 45, 634 gives 633, and
    // the table's end at 744 gives 743.
    QCOMPARE(xs, (QList<int>{45, 413, 483, 543, 633, 743}));
}

void TstListCtrlBase::rowHeightFollowsTheFont()
{
    CListCtrlDrawBaseTTS t;
    t.AddColumn(0, QString(), LVCFMT_LEFT, 40, false);
    t.m_nRowMargin = 10;
    t.SetFont(DcFont{QStringLiteral("ＭＳ ゴシック"), 15});
    QCOMPARE(t.rowHeight(), 25);
    // Only the size of the font height counts, not its sign: 20 + 10 gives 30, just as 15 + 10
    // gave 25.
    t.SetFont(DcFont{QStringLiteral("ＭＳ ゴシック"), -20});
    QCOMPARE(t.rowHeight(), 30);
}

void TstListCtrlBase::clickSelectsPairs()
{
    auto t = makeTable();
    t->resize(800, 400);
    t->show();
    QWidget *vp = t->viewport();
    const int h = t->rowHeight();
    // Aims at the middle of a list row, by default in column 0: row 5 gives y = 5 * 19 + 9 = 104.
    auto at = [h](int row, int x = 20) { return QPoint(x, row * h + h / 2); };

    // The hit test works on single rows and does not round to the pair. x 450 lies in column 2,
    // which runs from 414 to 483.
    QCOMPARE(t->SubItemHitTest(at(5, 450)).item, 5);
    QCOMPARE(t->SubItemHitTest(at(5, 450)).subItem, 2);

    QTest::mouseClick(vp, Qt::LeftButton, {}, at(5));          // lower row of pair 2
    QCOMPARE(t->model().selectedRows(), (QList<int>{4, 5}));
    // The focus goes to the upper row of the pair even though the lower one was clicked.
    QCOMPARE(t->GetNextItem(-1, LVNI_FOCUSED), 4);
    // Row 8 is the upper row of pair 4, so the range runs from the anchor at 4 to that pair's
    // lower row, 9.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, at(8, 300));
    QCOMPARE(t->model().selectedRows(), (QList<int>{4, 5, 6, 7, 8, 9}));
    // Above the anchor: from the clicked pair to the row before the anchor.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, at(1));
    QCOMPARE(t->model().selectedRows(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(t->model().anchorRow(), 4);
    // The count is in list rows, so five selected pairs give 10.
    QCOMPARE(t->GetSelectedCount(), 10);

    QTest::mouseClick(vp, Qt::LeftButton, {}, at(2));
    QCOMPARE(t->model().selectedRows(), (QList<int>{2, 3}));
    // The header's click deselects (through the item state, that is the model).
    t->SetItemState(-1, 0, LVIS_SELECTED);
    QCOMPARE(t->model().selectedCount(), 0);
}

void TstListCtrlBase::setUpWithoutColumns()
{
    ScriptedMessageBoxes boxes;
    // SetMaxRows without columns opens a message box, and the scripted answer closes it.
    boxes.answer(IDOK);
    CListCtrlBaseT t;
    t.SetMaxRows(5, 0, 0);
    QCOMPARE(boxes.texts(), QStringList{"ヘッダー項目が、設定されていません！。\nCListCtrlBaseT::SetMaxRows"});
    // The call leaves the two counts apart: the list shows 10 items for 5 pairs while the model
    // has no rows, so reading a cell must cope with a missing row and give an empty text.
    QCOMPARE(t.model().rowCount(), 0);
    QCOMPARE(t.GetItemCount(), 10);
    QCOMPARE(t.GetCellText(3, 0), QString());
    QCOMPARE(t.GetBkColor(), GetSysColor(COLOR_WINDOW));

    CListCtrlBaseT u;
    u.AddColumn(0, QString(), LVCFMT_LEFT, 20, false);
    u.SetMaxRows(2, 0, 0);
    // Only a successful SetMaxRows gives a list without a colour of its own the button face; the
    // failed one above left the window colour.
    QCOMPARE(u.GetBkColor(), GetSysColor(COLOR_BTNFACE));
    QCOMPARE(u.model().rowCount(), 4);
}

void TstListCtrlBase::undoMessagesReachTheDialog()
{
    constexpr int kList = 1172;   // the template's list view
    resources::DialogTemplate tpl;
    QString error;
    QVERIFY(resources::DialogTemplate::parse(QStringLiteral("dialog 902 \"\"\nsize 200 100\n"
                                                            "1172 listview \"\" 0 0 200 100\n"),
                                             &tpl, &error));
    CDialogBase dlg(tpl);
    // The undo list takes the place of the template's list view under the same id, so its messages
    // go to this dialog.
    auto *t = dlg.replaceItem<CListCtrlUndoBaseT>(kList);
    t->AddColumn(0, QString(), LVCFMT_LEFT, 20, false);
    t->AddColumn(1, QString(), LVCFMT_LEFT, 100, false);
    t->SetMaxRows(4, 0, 0);
    QList<unsigned> messages;
    dlg.onMessage(UM_UNDO_SAVED, [&](quintptr, qintptr) { messages << UM_UNDO_SAVED; });
    dlg.onMessage(UM_REDO_CLEARED, [&](quintptr, qintptr) { messages << UM_REDO_CLEARED; });

    t->RefreshSaveUndo(false);
    t->SetCellText(0, 1, QStringLiteral("a"));
    // The step is recorded by a separate call that gets the old and the new text.
    t->undo().SaveUndoCell(0, 1, QString(), QStringLiteral("a"));
    // false does not mean that the undo failed: the next line finds the old, empty text restored.
    // This was the only step recorded.
    QVERIFY(!t->Undo());
    QCOMPARE(t->GetCellText(0, 1), QString());
    t->SetCellText(0, 1, QStringLiteral("b"));
    t->undo().SaveUndoCell(0, 1, QString(), QStringLiteral("b"));   // drops the undone step
    // The messages are posted and no event loop runs here, so they must be delivered by hand
    // before the comparison.
    QCoreApplication::sendPostedEvents(&dlg);
    // Two steps were recorded and two rounds are expected, each with the redo message before the
    // undo message.
    QCOMPARE(messages, (QList<unsigned>{UM_REDO_CLEARED, UM_UNDO_SAVED, UM_REDO_CLEARED, UM_UNDO_SAVED}));
    QVERIFY(t->isModified());
}

void TstListCtrlBase::grabShowsTheTable()
{
    const CostDisplay cost(true);
    auto t = makeTable();
    t->GetHeaderCtrl()->SetFont(t->GetFont());
    t->resize(780, 180);
    // The argument is a list row: 6 selects pair 3, that is rows 6 and 7.
    t->model().ClickPair(6, false, false);
    t->show();
    const QImage image = t->grab().toImage();
    if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
        image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/pairedtable.png"));

    const QPoint origin = t->viewport()->mapTo(t.get(), QPoint(0, 0));
    const int h = t->rowHeight();
    auto pixel = [&](int x, int y) { return image.pixelColor(origin + QPoint(x, y)); };
    // y 2 lies above the text, which starts at 4. The + 5 in the next checks steps past the grid
    // line on a pair's first pixel row.
    QCOMPARE(pixel(300, 2), kEven);                 // pair 0
    QCOMPARE(pixel(300, 2 * h + 5), kOdd);          // pair 1
    QCOMPARE(pixel(300, 6 * h + 5), kSelected);     // pair 3, selected
    QCOMPARE(pixel(2, 2), kBack);                   // column 0
    QCOMPARE(pixel(45, 5), QColor(140, 140, 160));  // grid line
    // The negative amount is painted in red somewhere in its cell.
    bool red = false;
    // Where the strokes of the digits fall depends on the font, so the whole cell of row 4 is
    // searched until one pixel has the pure colour.
    for (int x = 634; x < 744 && !red; ++x)
        for (int y = 4 * h; y < 5 * h && !red; ++y)
            red = pixel(x, y) == kNegative;
    QVERIFY(red);
}

QTEST_MAIN(TstListCtrlBase)
#include "tst_listctrlbase.moc"
