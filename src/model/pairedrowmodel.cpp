/*
 * Holds the cells of a table whose rows come in pairs, an even upper row and the odd lower row
 * after it, with a selection flag for each row in a parallel list. AddColumn must declare the
 * columns before SetMaxRows builds the empty table. InsertRow and RemoveRow may then change the
 * row count, and LoadNumber brings it back to the fixed one. Clicks and keyboard moves select
 * whole pairs, steered by a shared anchor and two flags that remember the direction of the last
 * extension.
 */
#include "model/pairedrowmodel.h"

#include "platform/core/messagebox.h"

PairedRowView PairedRowModel::s_noView;

void PairedRowModel::AddColumn(int column, bool isNumber)
{
    if (column < 0)
        return;
    // Columns may be declared in any order; skipped ones count as text columns. m_columns follows
    // only in SetMaxRows.
    if (m_numberColumns.size() <= column)
        m_numberColumns.resize(column + 1, false);
    m_numberColumns[column] = isNumber;
}

bool PairedRowModel::isNumberColumn(int column) const
{
    return column >= 0 && column < m_numberColumns.size() && m_numberColumns.at(column);
}

bool PairedRowModel::SetMaxRows(int pairs, int firstPageRows, int laterPageExtraRows)
{
    m_fixedRows = 2 * qMax(0, pairs);
    m_columns = int(m_numberColumns.size());
    m_firstPageRows = firstPageRows;
    m_laterPageExtraRows = laterPageExtraRows;
    if (m_columns <= 0) {
        AfxMessageBox(QStringLiteral("ヘッダー項目が、設定されていません！。\nCListCtrlBaseT::SetMaxRows"));
        return false;
    }
    // Existing cells and selection are thrown away, so texts must be set after this call.
    m_rows = QList<QStringList>(m_fixedRows, emptyRow());
    m_selected = QList<bool>(m_fixedRows, false);
    m_anchor = 0;
    m_focused = -1;
    return true;
}

QStringList PairedRowModel::emptyRow() const
{
    return QStringList(m_columns, QString());
}

QString PairedRowModel::GetCellText(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns)
        return QString();
    // value() returns an empty text for a row with fewer cells than m_columns, where at() would be
    // out of bounds.
    return m_rows.at(row).value(column);
}

void PairedRowModel::SetCellText(int row, int column, const QString &text)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns)
        return;
    QStringList &cells = m_rows[row];
    if (cells.size() < m_columns)
        cells.resize(m_columns);
    cells[column] = text;
}

bool PairedRowModel::IsCellData(int row) const
{
    if (row < 0) {
        AfxMessageBox(QStringLiteral("引数nRowが、0以下です！\nCListCtrlBaseT::IsCellData(int nRow)"));
        return false;
    }
    if (row >= m_rows.size())
        return false;
    const QStringList &cells = m_rows.at(row);
    // Starts at 1: text in column 0 does not make a row count as filled, and ClearRow leaves that
    // column alone as well.
    for (qsizetype c = 1; c < cells.size() && c < m_columns; ++c) {
        if (!cells.at(c).isEmpty())
            return true;
    }
    return false;
}

bool PairedRowModel::isPairData(int row) const
{
    if (row < 0)
        return false;
    // Rounds down to the even row, so rows 4 and 5 both test the pair 4 and 5.
    const int upper = row - row % 2;
    return IsCellData(upper) || IsCellData(upper + 1);
}

void PairedRowModel::InsertRow(int row)
{
    if (row < 0)
        return;
    const qsizetype at = qMin<qsizetype>(row, m_rows.size());
    // A row past the end is appended. The table may exceed its fixed count until LoadNumber runs,
    // and the flag inserted below keeps the selection aligned with the rows.
    m_rows.insert(at, emptyRow());
    m_selected.insert(qMin(at, m_selected.size()), false);
}

void PairedRowModel::RemoveRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows.removeAt(row);
    if (row < m_selected.size())
        m_selected.removeAt(row);
}

void PairedRowModel::ClearRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    QStringList &cells = m_rows[row];
    for (qsizetype c = 1; c < cells.size(); ++c)
        cells[c].clear();
}

void PairedRowModel::LoadNumber(int keepFrom, int keepTo)
{
    const int size = int(m_rows.size());
    if (size % 2 != 0)
        AfxMessageBox(QStringLiteral("データが対になっていません！。\nCListCtrlBaseT::LoadNumber()"));

    if (size > m_fixedRows) {
        const int excess = size - m_fixedRows;
        if (excess % 2 != 0)
            AfxMessageBox(QStringLiteral("過剰データが対になっていません！。\nCListCtrlBaseT::LoadNumber()"));
        // With 6 fixed rows and 10 present, two pairs must go. The first pass looks for empty ones
        // from the bottom up, which keeps the indexes still to be visited valid after a removal.
        const int toDrop = excess / 2;
        int dropped = 0;
        // Empty pairs nearest the end go first.
        for (int lower = size - 1; lower > 0 && dropped < toDrop; lower -= 2) {
            const int upper = lower - 1;
            // A pair touching keepFrom to keepTo is spared even when empty. This protects it in
            // the first pass only.
            if (keepFrom >= 0 && lower >= keepFrom && upper <= keepTo)
                continue;
            if (!IsCellData(upper) && !IsCellData(lower)) {
                // The same index twice: once the upper row is gone, the lower one has moved into
                // its place.
                RemoveRow(upper);
                RemoveRow(upper);
                ++dropped;
            }
        }
        // Too few empty pairs were found, so the last pairs are dropped whatever they contain.
        for (; dropped < toDrop && m_rows.size() >= 2; ++dropped) {
            RemoveRow(int(m_rows.size()) - 1);
            RemoveRow(int(m_rows.size()) - 1);
        }
        // An odd excess leaves one row over: the table holds the fixed count.
        if (m_rows.size() > m_fixedRows)
            m_rows.resize(m_fixedRows);
    }
    while (m_rows.size() < m_fixedRows)
        m_rows.append(emptyRow());
    // The selection stays on the rows it marked, wherever they moved.
    m_selected.resize(m_rows.size(), false);
}

int PairedRowModel::emptyPairCount() const
{
    int n = 0;
    for (int upper = 0; upper + 1 < m_rows.size(); upper += 2) {
        if (!IsCellData(upper) && !IsCellData(upper + 1))
            ++n;
    }
    return n;
}

PairPageLine PairedRowModel::pairPageLine(int pair) const
{
    const int h = m_firstPageRows;
    const int l = m_laterPageExtraRows;
    if (h <= 0 || pair < 0)
        return {1, pair + 1};
    if (l > 0) {
        if (pair < h)
            return {1, pair + 1};
        return {2 + (pair - h) / (h + l), (pair - h) % (h + l) + 1};
    }
    return {pair / h + 1, pair % h + 1};
}

QString PairedRowModel::PairLabel(int pair) const
{
    if (m_firstPageRows <= 0)
        return QString::number(pair + 1);
    const PairPageLine pl = pairPageLine(pair);
    return QStringLiteral("%1-%2").arg(pl.page).arg(pl.line);
}

bool PairedRowModel::isSelected(int row) const
{
    return row >= 0 && row < m_selected.size() && m_selected.at(row);
}

void PairedRowModel::setSelected(int row, bool selected)
{
    if (row >= 0 && row < m_selected.size())
        m_selected[row] = selected;
}

void PairedRowModel::selectRange(int from, int to)
{
    // Adds to the selection without clearing it; callers wanting a fresh one call DeselectAll
    // first.
    for (int r = qMax(0, from); r <= to && r < m_selected.size(); ++r)
        m_selected[r] = true;
}

void PairedRowModel::DeselectAll()
{
    m_selected.fill(false);
    m_focused = -1;
}

int PairedRowModel::selectedCount() const
{
    return int(m_selected.count(true));
}

int PairedRowModel::firstSelectedRow() const
{
    return int(m_selected.indexOf(true));
}

int PairedRowModel::lastSelectedRow() const
{
    return int(m_selected.lastIndexOf(true));
}

QList<int> PairedRowModel::selectedRows() const
{
    QList<int> rows;
    for (int r = 0; r < m_selected.size(); ++r) {
        if (m_selected.at(r))
            rows.append(r);
    }
    return rows;
}

void PairedRowModel::ClickPair(int row, bool shift, bool ctrl)
{
    if (row < 0 || row >= m_fixedRows)
        return;
    const int upper = row - row % 2;
    // Shift leaves the anchor where it is, so repeated shift clicks measure from the same pair:
    // with anchor 4, a click on row 9 marks rows 4 to 9.
    if (shift) {
        if (upper < m_anchor)
            selectRange(upper, m_anchor - 1);
        else
            selectRange(m_anchor, upper + 1);
    } else if (!ctrl) {
        // Only a plain click starts over and moves the anchor. With Ctrl the pair is added, and
        // one already selected stays selected.
        DeselectAll();
        m_anchor = upper;
    }
    selectRange(upper, upper + 1);
    m_focused = upper;
}

int PairedRowModel::MovePairSelection(int direction)
{
    const int first = firstSelectedRow();
    if (first < 0)
        return -1;
    int upper = first - first % 2 + (direction < 0 ? -2 : direction > 0 ? 2 : 0);
    // Stops at the first and last pair: with 10 rows, moving down from row 8 stays at 8. The inner
    // qMax keeps the upper bound from going negative in an empty table.
    upper = qBound(0, upper, qMax(0, m_fixedRows - 2));
    // Must come before m_focused is set, since DeselectAll resets it to -1.
    DeselectAll();
    selectRange(upper, upper + 1);
    m_focused = upper;
    m_extendedDown = m_extendedUp = false;
    return upper;
}

void PairedRowModel::ExtendSelectionDown()
{
    const int first = firstSelectedRow();
    const int last = lastSelectedRow();
    if (first < 0)
        return;
    // After an upward extension, moving down first gives back the top pair: rows 2 to 5 shrink to
    // 4 and 5. Once a single pair is left, the next step grows downward.
    if (m_extendedUp && selectedCount() > 2) {
        const int upper = first - first % 2;
        setSelected(upper, false);
        setSelected(upper + 1, false);
        return;
    }
    const int next = last - last % 2 + 2;   // upper row of the pair after the selection
    if (next + 1 < m_fixedRows)
        selectRange(next, next + 1);
    m_extendedDown = true;
    m_extendedUp = false;
}

void PairedRowModel::ExtendSelectionUp()
{
    const int first = firstSelectedRow();
    const int last = lastSelectedRow();
    if (first <= 0)
        return;
    // The mirror case: rows 4 to 7, reached by extending down from 4, lose 6 and 7 again. The flag
    // stays set, so further steps keep shrinking until one pair remains.
    if (m_extendedDown && selectedCount() > 2) {
        const int upper = last - last % 2;
        setSelected(upper, false);
        setSelected(upper + 1, false);
        return;
    }
    const int upper = first - first % 2 - 2;
    if (upper >= 0)
        selectRange(upper, upper + 1);
    m_extendedUp = true;
    m_extendedDown = false;
}
