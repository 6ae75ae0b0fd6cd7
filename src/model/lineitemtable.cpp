/*
 * Runs the line-item table of a document page: it checks cell edits, computes amounts, subtotals,
 * tax and margin, moves between cells, and keeps undo in step. An item is a pair of rows, the even
 * upper one with the selling figures and the odd lower one with the detail text and cost. An edit
 * enters through commitCell, which passes it to CheckCellValue, asks needsTotals whether other
 * figures depend on it, and then either recalculates or records a single-cell undo. setHowClass
 * has to come before setUpRows, CheckEditable and CalcTotals, because the document kind decides
 * the layout, editability and tax.
 */
#include "model/lineitemtable.h"

#include "store/itemfile.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"

namespace {

// A figure of the totals: FormatAmount, but a zero is "0", never "-0".
QString amountText(double value)
{
    const QString t = FormatAmount(value);
    return t == u"-0" ? QStringLiteral("0") : t;
}

bool isNumberColumnOfLineItems(int column)
{
    return column == 2 || column == 4 || column == 5;
}

void warn(const QString &text, const QString &caption)
{
    MessageBoxEx(text, caption, MB_OK | MB_ICONWARNING);
}

} // namespace

// Null both for a letter with no document kind and for a kind that keeps no line items, so callers
// need one test for either case.
const DocKind *lineItemKind(char howClass)
{
    const DocKind *kind = findDocKind(QChar::fromLatin1(howClass));
    return kind && kind->hasLineItems ? kind : nullptr;
}

void showNotNumber(const QString &value, int column)
{
    const QString name = column == 2   ? QStringLiteral("数量")
                         : column == 4 ? QStringLiteral("単価")
                                       : QStringLiteral("金額");
    warn(notNumberMessage(value, name), QStringLiteral("数値入力"));
}

// Rewrites both amount cells of each pair from quantity and price, then the totals in `b`. A pair
// with no quantity and no subtotal caption gets both amounts emptied, even if an amount was typed
// there. For lines of 100 and 200, a subtotal, a line of 50 and a second subtotal, the subtotals
// read 300 and 50 and the total 350.
bool CalcTotals(PairedRowModel &rows, char howClass, TotalsBinding &b)
{
    const DocKind *kind = lineItemKind(howClass);
    if (!kind) {
        AfxMessageBox(QStringLiteral(
            "クラス名の設定がありません!\n初期設定メソッド：CCellTwinSNM::setHowClass(char class)"));
        return false;
    }
    double total = 0;
    double costTotal = 0;
    double running = 0;
    double runningCost = 0;
    for (int u = 0; u + 1 < rows.fixedRowCount(); u += 2) {
        const QString quantity = withoutCommas(rows.GetCellText(u, 2));
        const QString price = withoutCommas(rows.GetCellText(u, 4));
        const QString costPrice = withoutCommas(rows.GetCellText(u + 1, 4));
        const QString amount = withoutCommas(rows.GetCellText(u, 5));
        const QString costAmount = withoutCommas(rows.GetCellText(u + 1, 5));
        QString lineText;
        QString costText;
        if (quantity == u"0") {
            lineText = costText = QStringLiteral("0");
        } else if (!quantity.isEmpty()) {
            const double q = AmountValue(quantity);
            const double line = price.isEmpty() ? AmountValue(amount)
                                                : RoundAmount(b.lineRounding, AmountValue(price) * q);
            const double cost = costPrice.isEmpty()
                                    ? AmountValue(costAmount)
                                    : RoundAmount(b.lineRounding, AmountValue(costPrice) * q);
            lineText = line == 0 ? QStringLiteral("0") : amountText(line);
            costText = cost == 0 ? QStringLiteral("0") : amountText(cost);
            total += line;
            running += line;
            costTotal += cost;
            runningCost += cost;
        } else if (rows.GetCellText(u, 1).contains(kSubtotalCaption)) {
            // A subtotal shows the sums since the previous one and then restarts them; it adds
            // nothing to `total`, which would otherwise count its lines twice. This branch is
            // reached only with an empty quantity: a captioned pair that has a quantity is
            // calculated as an ordinary line.
            lineText = amountText(running);
            costText = amountText(runningCost);
            running = runningCost = 0;
        }
        rows.SetCellText(u, 5, lineText);
        rows.SetCellText(u + 1, 5, costText);
    }

    b.subtotal = amountText(total);
    b.costTotal = amountText(costTotal);
    if (kind->hasTax) {
        const double r = AmountValue(b.taxRate) / 100;
        double tax = 0;
        if (b.taxMode == TaxIncluded) {
            // Takes out the tax already contained in the total, which itself stays unchanged: 1100
            // at 10% gives 1100 / 1.1 * 0.1 = 100.
            tax = RoundAmount(b.taxRounding, total / (1 + r) * r);
        } else if (b.taxMode == TaxAdded) {
            tax = RoundAmount(b.taxRounding, r * total);
            total += tax;
            // The cost is taxed as well so that the margin compares two figures with tax: 1000
            // against a cost of 600 becomes 1100 against 660, still 40%. b.costTotal was written
            // earlier and keeps the cost before tax.
            costTotal += RoundAmount(b.taxRounding, r * costTotal);
        }
        // Without tax (mode 2) nothing is computed and the figure keeps the
        // text its page gave it; a mode below 0 writes "0".
        if (b.taxMode == TaxIncluded || b.taxMode == TaxAdded)
            b.tax = amountText(tax);
        else if (b.taxMode < 0)
            b.tax = QStringLiteral("0");
        b.totalWithTax = amountText(total);
        // The discount is added, so it has to be negative to lower the total: 1100 with "-100"
        // gives 1000. The margin below is worked out from this discounted total.
        total += AmountValue(b.discount);
        b.afterDiscount = amountText(total);
    }
    const double margin = total == 0 ? 0 : (total - costTotal) / total * 100;
    b.margin = FormatRate(margin);
    return true;
}

// The position in this list is the column number used throughout the code: 1 item text, 2
// quantity, 3 unit, 4 price, 5 amount. Changing the order would break those numbers. Hiding costs
// changes only the price heading.
QList<TableColumn> lineItemColumns(bool costHidden)
{
    return {
        {QString(), TableColumn::Left, 46, false},
        {QStringLiteral("項 目 / 詳 細"), TableColumn::Left, 368, false},
        {QStringLiteral("数量"), TableColumn::Centre, 70, true},
        {QStringLiteral("単位"), TableColumn::Centre, 60, false},
        {costHidden ? QStringLiteral("単価") : QStringLiteral("単価/原価"), TableColumn::Right, 90, true},
        {QStringLiteral("金額"), TableColumn::Right, 110, true},
    };
}

// A print direction other than 1 or 2 takes the first layout, and an unknown kind takes the
// general document layouts, so the index stays within the three entries.
LineItemLayout lineItemLayout(char howClass, int printDirection)
{
    const DocKind *kind = lineItemKind(howClass);
    const std::array<LineItemLayout, 3> &layouts = kind ? kind->itemLayouts : kDocumentItemLayouts;
    return layouts[printDirection == 1 || printDirection == 2 ? printDirection : 0];
}

// Works out where the cursor goes from a cell. With costs shown and `last` at 5, Next visits a
// pair as upper 1, lower 1, upper 2, upper 3, upper 4, lower 4, upper 5, lower 5, then upper 1 of
// the next pair. With costs hidden, the lower rows of columns 4 and 5 are passed over. When
// `direct` is 1 the amount column is left out and the pair ends at the price.
CellTarget NextCellPosition(int row, int column, CellMove move, const CellMoveSettings &s,
                            int pairCount)
{
    const int last = s.direct == 1 ? 4 : 5;
    const bool costOn = !s.costHidden;
    const bool lower = row % 2 != 0;
    const int upper = row - row % 2;
    const int lastRow = 2 * pairCount - 1;
    const auto at = [pairCount](int r, int c) { return cellTargetAt(r, c, pairCount); };
    const CellTarget self{row, column, true, true};
    // Columns whose lower row holds its own value while costs are shown.
    const bool ownLower = column == 1 || (costOn && (column == 4 || column == 5));

    switch (move) {
    case CellMove::Next:
        if (lower)
            return column + 1 > last ? at(upper + 2, 1) : at(upper, column + 1);
        if (ownLower)
            return at(row + 1, column);
        return column + 1 > last ? at(row + 2, 1) : at(row, column + 1);
    case CellMove::Previous:
        if (lower)
            return at(upper, column);
        if (column == 2)
            return at(row + 1, 1);
        if (costOn && column == 5)
            return at(row + 1, 4);
        // Stepping back from the item column enters the previous pair at its last column: on the
        // lower row when costs are shown, since Next leaves from there, otherwise on the upper
        // row. The first row has nothing before it and gives an empty target.
        if (column == 1)
            return row == 0 ? CellTarget{} : at(costOn ? row - 1 : row - 2, last);
        return at(row, column - 1);
    case CellMove::Above:
        if (lower)
            return at(upper, column);
        if (row == 0)
            return self;
        return at(ownLower ? row - 1 : row - 2, column);
    case CellMove::Below: {
        // Where the lower row has no value of its own, the move skips it: from the quantity in row
        // 0 it goes to row 2, but from the item text to row 1. A target beyond the last row leaves
        // the cursor where it is.
        const int target = lower ? row + 1 : (ownLower ? row + 1 : row + 2);
        if (target > lastRow)
            return self;
        return at(target, column);
    }
    }
    return CellTarget{};
}

QString EditPasteText(const QString &clipboardText)
{
    QString t = clipboardText;
    // The CR LF pair has to be replaced first; taken singly, its two characters would leave four
    // spaces instead of two. The cut to 60 bytes comes last because these replacements lengthen
    // the text.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    // Line ends of other programs, and a stray CR, go the same way: the cell holds one line.
    t.replace(u'\n', QStringLiteral("  "));
    t.replace(u'\r', QStringLiteral("  "));
    t.replace(u'\t', QStringLiteral("  "));
    return sjis::cutToBytes(t, 60);
}

LineItemTable::LineItemTable()
{
    const QList<TableColumn> columns = lineItemColumns(false);
    for (int c = 0; c < columns.size(); ++c)
        m_model.AddColumn(c, columns.at(c).isNumber);
}

void LineItemTable::setHowClass(char howClass)
{
    m_howClass = howClass;
}

// Reads the layout from m_howClass, so a kind set afterwards does not change the rows until this
// is called again.
bool LineItemTable::setUpRows(int printDirection)
{
    const LineItemLayout layout = lineItemLayout(m_howClass, printDirection);
    return m_model.SetMaxRows(layout.pairs, layout.firstPageRows, layout.laterPageExtraRows);
}

// Editing, dragging and undo are switched together, so a submitted document, or one held
// elsewhere, cannot be changed through undo either. A kind without line items is never editable.
void LineItemTable::CheckEditable(bool submitted, bool heldElsewhere)
{
    const bool editable = lineItemKind(m_howClass) && !submitted && !heldElsewhere;
    m_editable = editable;
    m_dragEnabled = editable;
    m_undo.setUndoEnabled(editable);
}

// Surrounds the calculation with the page's exchange callback: true before it, so the binding is
// current, and false after it, to hand the results over. After a failed calculation the second
// call is left out. The leading `::` is needed to reach the free function instead of this method.
bool LineItemTable::CalcTotals()
{
    if (m_exchange && lineItemKind(m_howClass))
        m_exchange(m_binding, true);
    const bool ok = ::CalcTotals(m_model, m_howClass, m_binding);
    if (ok && m_exchange)
        m_exchange(m_binding, false);
    return ok;
}

// Checks `value` and may change it in place. True means it can be stored, perhaps normalised,
// shortened or emptied; false means a box has been shown and the value cleared. Number cells are
// normalised before the digit limits are applied, so the limits see the rewritten text.
bool LineItemTable::CheckCellValue(int row, int column, QString &value)
{
    const bool lower = row % 2 != 0;
    if (column == 2 && lower) {
        value.clear();   // the lower row has no quantity
        return true;
    }
    if (value.isEmpty() || value == u"0")
        return true;

    if (isNumberColumnOfLineItems(column) && !NormaliseNumberCell(value)) {
        showNotNumber(value, column);
        value.clear();
        return false;
    }

    switch (column) {
    case 1:
        // The limit counts bytes, not characters: 80 bytes hold 40 double-byte characters. Text
        // that is too long is cut and accepted, whereas a number with too many digits is refused.
        if (sjis::byteLength(value) > 80) {
            warn(QStringLiteral("[項目]字数 %1バイトで適当に切り捨てます、\nご了解下さい。").arg(80),
                 QStringLiteral("文字数制限"));
            value = sjis::cutToBytes(value, 80);
        }
        return true;
    case 2:
        if (CountDigits(value) > 7) {
            warn(QStringLiteral("無効な値：%1\nこのソフトの[数量]記入は、%2桁以内に制限されています。")
                     .arg(value, QString::number(7)),
                 QStringLiteral("桁数制限"));
            value.clear();
            return false;
        }
        return true;
    case 3:
        if (sjis::byteLength(value) > 10) {
            // An overlong unit in the lower row is dropped without a box; only the upper row's
            // unit is cut with a warning.
            if (lower) {
                value.clear();
                return true;
            }
            warn(QStringLiteral("[単位]字数 %1バイトで適当に切り捨てます、\nご了解下さい。").arg(10),
                 QStringLiteral("文字数制限"));
            value = sjis::cutToBytes(value, 10);
        }
        return true;
    case 4:
        if (CountDigits(value) > 9) {
            warn(QStringLiteral("無効な値：%1\nこのソフトの[単価]記入は、%2桁以内に制限されています。")
                     .arg(value, QString::number(9)),
                 QStringLiteral("桁数制限"));
            value.clear();
            return false;
        }
        return true;
    case 5:
        if (value.contains(u'.')) {
            AfxMessageBox(QStringLiteral("[金額]欄に、小数点以下の入力は無効です。"));
            value.clear();
            return false;
        }
        if (CountDigits(value) > 10) {
            warn(QStringLiteral("無効な値：%1\nこのソフトの[金額]欄記入は、%2桁以内に制限されています。")
                     .arg(value, QString::number(10)),
                 QStringLiteral("桁数制限"));
            value.clear();
            return false;
        }
        return true;
    default:
        return true;
    }
}

// Looks at the upper row's item text only, and for the caption anywhere in it, so text added
// around the caption keeps the pair a subtotal.
bool LineItemTable::isSubtotalPair(int row) const
{
    const int upper = row - row % 2;
    return m_model.GetCellText(upper, 1).contains(kSubtotalCaption);
}

// Tells whether an edit affects figures beyond its own cell. Clearing a price does not, because
// CalcTotals would then take the amount already in the cell. `before` decides for the item text,
// so only editing an existing subtotal caption counts here.
bool LineItemTable::needsTotals(int row, int column, const QString &before, const QString &value) const
{
    const int upper = row - row % 2;
    if (column == 1)
        return row == upper && before.contains(kSubtotalCaption);
    if (column == 5)
        return true;
    if (column == 4)
        return AmountValue(m_model.GetCellText(upper, 2)) != 0 && !value.isEmpty();
    if (column == 2 && row == upper) {
        // A lump-sum line (no prices, both amounts typed) keeps its amounts
        // when its quantity stays one or more.
        const bool noPrices = AmountValue(m_model.GetCellText(upper, 4)) == 0
                              && AmountValue(m_model.GetCellText(upper + 1, 4)) == 0;
        const bool amountsTyped = !m_model.GetCellText(upper, 5).isEmpty()
                                  && !m_model.GetCellText(upper + 1, 5).isEmpty();
        // Without this exception, a lump-sum line whose price cell holds "0" would have its typed
        // amount replaced by 0 times the quantity. A new quantity below 1 does recalculate.
        const bool lumpSum = noPrices && amountsTyped && int(AmountValue(value)) >= 1;
        return !lumpSum;
    }
    return false;
}

// Stores a finished edit and returns whether it was accepted, with the text the cell should show.
// Refusals return before the model or undo is touched.
CellCommit LineItemTable::commitCell(int row, int column, const QString &before, const QString &typed)
{
    QString value = sjis::stripLineBreaksAndTabs(typed);
    if (value == before) {
        m_model.SetCellText(row, column, before);
        return {true, before};
    }
    // A control character another program stored in the cell goes with the
    // edit, said once with its line (item k fills rows 2k and 2k+1); one the
    // edit brought in is refused as typing is everywhere.
    sjis::ControlsTakenOut taken;
    value = taken.takeHeld(itemLineName(row), before, value);
    const sjis::Storable storable = sjis::makeStorable(value);
    if (!storable.ok()) {
        AfxMessageBox(sjis::rejectedMessage(storable.rejected), MB_OK | MB_ICONWARNING);
        return {false, before};
    }
    value = storable.text;

    // A subtotal's amounts are calculated, so typing over them is refused. Its quantity, unit,
    // price and detail cells can only be emptied: whatever is typed over an old value clears it,
    // and typing into an empty cell is refused.
    if (isSubtotalPair(row)) {
        const bool lower = row % 2 != 0;
        if (column == 5)
            return {false, before};
        if (column == 2 || column == 3 || column == 4 || (column == 1 && lower)) {
            if (before.isEmpty())
                return {false, QString()};
            value.clear();
        }
    }
    if (!CheckCellValue(row, column, value))
        return {false, before};
    // Compared a second time because normalising or cutting may have brought the text back to what
    // was there; such an edit must not add an undo step.
    if (value == before) {
        m_model.SetCellText(row, column, before);
        return {true, before};
    }

    if (needsTotals(row, column, before, value)) {
        // A recalculation can change many cells, so the state is saved before the first write and
        // completed after CalcTotals. The other branch changes one cell and records just that.
        m_undo.SaveUndoBase();
        if (column == 1 && before.contains(kSubtotalCaption)) {
            // Empties the old subtotal amounts before recalculating; left in place, they would
            // count as typed amounts in a pair with a quantity and no price. needsTotals has
            // ensured that `row` is the upper row, so `row + 1` is its partner.
            m_model.SetCellText(row, 5, QString());
            m_model.SetCellText(row + 1, 5, QString());
        }
        m_model.SetCellText(row, column, value);
        CalcTotals();
        m_undo.RefreshSaveUndo(true);
    } else {
        m_model.SetCellText(row, column, value);
        m_undo.SaveUndoCell(row, column, before, value);
    }
    if (!taken.isEmpty())
        AfxMessageBox(taken.message(), MB_OK | MB_ICONWARNING);
    return {true, value};
}

// True where the two rows act as one cell. Price and amount join only while costs are hidden,
// since the lower row otherwise shows the cost.
bool LineItemTable::spansPair(int column) const
{
    return column == 2 || column == 3 || ((column == 4 || column == 5) && isCostHidden());
}

CellTarget LineItemTable::cellTarget(int row, int column, CellMove move, const CellMoveSettings &settings) const
{
    CellMoveSettings s = settings;
    // The table's own cost setting replaces the caller's, so movement agrees with spansPair.
    s.costHidden = isCostHidden();
    return NextCellPosition(row, column, move, s, m_model.pairCount());
}

CellPicker LineItemTable::cellPicker(int column) const
{
    switch (column) {
    case 1: return CellPicker::Catalogue;
    case 3: return CellPicker::Unit;
    case 2:
    case 4:
    case 5: return CellPicker::Keypad;
    default: return CellPicker::None;
    }
}

// A refused value comes back as an empty string, after CheckCellValue has shown its box, so the
// caller cannot tell it from an empty paste.
QString LineItemTable::pasteCellValue(int row, int column, const QString &value)
{
    QString v = value;
    if (!CheckCellValue(row, column, v))
        return QString();
    if (isNumberColumnOfLineItems(column) && !v.isEmpty())
        v = FormatNumber(v, 2);
    return v;
}

// Puts a subtotal pair at the selection. An empty pair is used where it stands; a filled one is
// pushed down by two inserted rows, which takes one free pair. The selection must start on an
// upper row, or the insertion would split a pair.
bool LineItemTable::OnInsertSubtotal()
{
    if (!m_editable)
        return false;
    const int first = m_model.firstSelectedRow();
    if (first < 0) {
        MessageBoxEx(QStringLiteral("小計を挿入する、行を選択して下さい。　"), QStringLiteral("小計挿入"));
        return false;
    }
    if (first % 2 != 0 || first >= m_model.fixedRowCount()) {
        AfxMessageBox(QStringLiteral("小計を挿入出来ません！"));
        return false;
    }
    const bool data = m_model.isPairData(first);
    // Checked before SaveUndoBase so that a refusal for lack of room leaves neither a changed
    // table nor a started undo step.
    if (data && !ensureRoom(1, m_model.emptyPairCount()))
        return false;
    m_undo.SaveUndoBase();
    if (data) {
        m_model.InsertRow(first);
        m_model.InsertRow(first);
    }
    // The caption goes in before the table is brought back to its size: an
    // empty pair dropped above moves the new pair up, and the caption and
    // the selection go with it.
    m_model.SetCellText(first, 1, kSubtotalItemText);
    m_model.DeselectAll();
    m_model.selectRange(first, first + 1);
    if (data)
        m_model.LoadNumber(first, first + 1);
    CalcTotals();
    m_undo.RefreshSaveUndo(true);
    return true;
}

// Adds up the selected amounts, even rows as sales and odd rows as costs. It counts rows, not
// pairs, so both rows of one item are enough; below two it returns false without a box.
bool LineItemTable::OnRangeCalc()
{
    QString range;
    double sum = 0;
    double costSum = 0;
    int counted = 0;
    int skip = -1;
    for (int r : m_model.selectedRows()) {
        if (r == skip)
            continue;
        if (r % 2 == 0) {
            // Subtotal pairs are left out, lower row included, because their amounts repeat lines
            // that may also be selected. The test matches CalcTotals: a captioned pair with a
            // quantity is still added.
            if (m_model.GetCellText(r, 2).isEmpty() && m_model.GetCellText(r, 1).contains(kSubtotalCaption)) {
                skip = r + 1;
                continue;
            }
            const PairPageLine pl = m_model.pairPageLine(r / 2);
            range += QStringLiteral("%1-%2  ").arg(pl.page).arg(pl.line);
            sum += AmountValue(m_model.GetCellText(r, 5));
        } else {
            costSum += AmountValue(m_model.GetCellText(r, 5));
        }
        ++counted;
    }
    if (counted < 2)
        return false;
    // The sums with the yen sign as the screen shows it ("¥"): the byte 0x5C
    // of the Windows text is a backslash in Qt's fonts.
    const QString text =
        m_costHidden
            ? QStringLiteral("計算範囲 %1\n金額合計： ¥%2-\n").arg(range, FormatAmount(sum))
            : QStringLiteral("計算範囲 %1\n金額合計： ¥%2-\n原価合計： ¥%3-")
                  .arg(range, FormatAmount(sum), FormatAmount(costSum));
    MessageBoxEx(text, QStringLiteral("計算結果"), MB_OK);
    return true;
}

bool LineItemTable::canRegisterItem() const
{
    const int first = m_model.firstSelectedRow();
    if (first < 0)
        return false;
    return !m_model.GetCellText(first, 1).isEmpty() || !m_model.GetCellText(first + 1, 1).isEmpty();
}
