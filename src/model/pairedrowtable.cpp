/*
 * Runs the editing commands on a table of paired rows: builds and parses the clipboard text, and
 * pastes, inserts, deletes and drops rows in the model. A command first checks whatever could
 * refuse it, then calls beginChange for the undo base, changes the rows, and calls endChange,
 * which restores the row count, recalculates and saves the undo step. Between those two calls the
 * row count may be off, so the commands correct their row indexes themselves. Cell edits take a
 * shorter way through commitCell, and the virtual functions let a derived table alter values,
 * moves and totals.
 */
#include "model/pairedrowtable.h"

#include "model/numbertext.h"
#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/messagebox.h"

#include <algorithm>

int RowPauseMilliseconds(int n)
{
    if (n <= 2)
        return 70;
    if (n <= 4)
        return 50;
    if (n <= 8)
        return 20;
    return 4;
}

void PauseAfterRow(int n)
{
    platform::pause(RowPauseMilliseconds(n));
}

QString BuildTableClipText(const PairedRowModel &model, const QList<int> &rows)
{
    QString text;
    for (int row : rows) {
        for (int c = 1; c < model.columnCount(); ++c) {
            text += model.GetCellText(row, c);
            text += u'\t';
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

QList<QStringList> ParseTableClipText(const QString &text)
{
    QList<QStringList> lines;
    // Splitting an empty string would yield one empty piece, and so a line that was never copied.
    if (text.isEmpty())
        return lines;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList pieces = normalised.split(u'\n');
    // The closing line end leaves an empty last piece: "a\r\nb\r\n" splits into a, b and "", and
    // two lines remain. Only that one piece goes, so a blank line before it is kept.
    if (pieces.size() > 1 && pieces.last().isEmpty())
        pieces.removeLast();
    for (const QString &piece : pieces) {
        QStringList cells;
        SplitTab(cells, piece);
        lines.append(cells);
    }
    return lines;
}

QString notNumberMessage(const QString &value, const QString &columnName)
{
    // Both values go in with one arg call, so a typed "%2" is shown as it is; chained calls would
    // replace it with the column name.
    return QStringLiteral("無効な値：%1\n[%2]欄には、半角の数字で入力して下さい。").arg(value, columnName);
}

CellMove enterMove(const CellMoveSettings &settings, bool shift)
{
    if (settings.cellDirect == 0)
        return shift ? CellMove::Previous : CellMove::Next;
    return shift ? CellMove::Above : CellMove::Below;
}

// Only the row is tested; the column is passed on unchecked. With 10 pairs, row 19 is a target and
// row 20 is none.
CellTarget cellTargetAt(int row, int column, int pairCount)
{
    if (row < 0 || row > 2 * pairCount - 1)
        return CellTarget{};
    return CellTarget{row, column, true, false};
}

QString tableFullMessage()
{
    return QStringLiteral("空いている行がないため、挿入できません。\n"
                          "不要な行を削除してから、もう一度実行して下さい。");
}

// m_undo is built on m_model, so m_model must stay declared before it in the class: members are
// constructed in declaration order.
PairedRowTable::PairedRowTable() : m_undo(m_model) {}

// Works outside beginChange and endChange, so no undo step is saved here. The rows are emptied
// where they stand, which keeps the row count.
void PairedRowTable::ClearTable()
{
    m_undo.ClearUndo();
    for (int r = 0; r < m_model.rowCount(); ++r)
        m_model.ClearRow(r);
    m_model.DeselectAll();
    m_model.view()->redrawVisible();
    m_undo.setModified(false);
}

QString PairedRowTable::OnCopy() const
{
    const QList<int> rows = m_model.selectedRows();
    bool any = false;
    for (int r : rows) {
        if (m_model.IsCellData(r)) {
            any = true;
            break;
        }
    }
    return any ? BuildTableClipText(m_model, rows) : QString();
}

QString PairedRowTable::dragText() const
{
    return BuildTableClipText(m_model, m_model.selectedRows());
}

QString PairedRowTable::OnCut()
{
    if (!m_editable || m_model.firstSelectedRow() < 0)
        return QString();
    // The text is taken first because the deletion removes the rows it is read from. When the
    // selected rows are all empty the text is "", yet the rows are still deleted.
    const QString text = OnCopy();
    OnDeleteRows();
    return text;
}

QString PairedRowTable::pasteCellValue(int, int, const QString &value)
{
    return value;
}

bool PairedRowTable::spansPair(int) const
{
    return false;
}

// Here every move stays in its column and changes the row by one. The edges differ: with 20 rows,
// Next from row 19 goes nowhere, while Below from there reloads the same cell. Previous and Above
// differ in the same way at row 0.
CellTarget PairedRowTable::cellTarget(int row, int column, CellMove move, const CellMoveSettings &) const
{
    const int pairs = m_model.pairCount();
    switch (move) {
    case CellMove::Next:
        return cellTargetAt(row + 1, column, pairs);
    case CellMove::Previous:
        return cellTargetAt(row - 1, column, pairs);
    case CellMove::Above:
        return row == 0 ? CellTarget{row, column, true, true} : cellTargetAt(row - 1, column, pairs);
    case CellMove::Below:
        return row + 1 >= m_model.fixedRowCount() ? CellTarget{row, column, true, true}
                                                  : cellTargetAt(row + 1, column, pairs);
    }
    return CellTarget{};
}

CellCommit PairedRowTable::commitCell(int row, int column, const QString &before, const QString &typed)
{
    // Tabs and line breaks separate cells and rows in the clipboard text, so one kept inside a
    // cell would split it at the next paste. The comparison below uses the stripped value.
    const QString value = sjis::stripLineBreaksAndTabs(typed);
    m_model.SetCellText(row, column, value);
    if (value != before)
        m_undo.SaveUndoCell(row, column, before, value);
    return {true, value};
}

CellPicker PairedRowTable::cellPicker(int) const
{
    return CellPicker::None;
}

void PairedRowTable::showNotNumber(const QString &value, int) const
{
    MessageBoxEx(notNumberMessage(value, QString()), QStringLiteral("数値入力"), MB_OK | MB_ICONWARNING);
}

void PairedRowTable::beginChange()
{
    m_undo.SaveUndoBase();
}

void PairedRowTable::endChange(int keepFrom, int keepTo, bool refresh)
{
    // The row count is restored before the totals and the snapshot, so both see the final rows.
    // The kept range stops new pairs that are still empty from being the first ones dropped.
    m_model.LoadNumber(keepFrom, keepTo);
    recalculate();
    if (refresh)
        m_undo.RefreshSaveUndo(true);
    else {
        m_model.view()->redrawVisible();
        m_undo.SaveUndoTable(true);
    }
}

// The number asked for may be zero or negative, as when a move puts back what it took out; that
// passes even with nothing available. Callers ask before beginChange, so a refusal leaves the rows
// and the history as they were.
bool PairedRowTable::ensureRoom(int pairs, int available) const
{
    if (pairs <= available)
        return true;
    MessageBoxEx(tableFullMessage(), QStringLiteral("行数制限"), MB_OK | MB_ICONWARNING);
    return false;
}

bool PairedRowTable::SelectPaste(const QString &text, int row)
{
    if (!m_editable || text.isEmpty())
        return false;
    int target = m_model.firstSelectedRow();
    if (target < 0)
        target = row;
    if (target < 0) {
        AfxMessageBox(QStringLiteral("値の取得に失敗しました\nCCellTwinSNM::SelectPaste"));
        return false;
    }
    // Row 3 becomes row 4. From the last lower row this gives the fixed row count, one past the
    // end, and the paste then appends a pair.
    if (target % 2 != 0)
        ++target;   // a lower row: the next pair

    QList<QStringList> lines = ParseTableClipText(text);
    if (lines.isEmpty())
        return false;
    const int cells = m_model.columnCount() - 1;

    // Text that cannot be stored is refused before anything changes.
    QString rejected;
    // Cells are cleaned in place, so what is written later is the checked text. Each refused
    // character is gathered once over all lines, for a single message.
    for (QStringList &line : lines) {
        for (QString &cell : line) {
            const sjis::Storable s = sjis::makeStorable(sjis::stripLineBreaksAndTabs(cell));
            for (QChar c : s.rejected) {
                if (!rejected.contains(c))
                    rejected += c;
            }
            cell = s.text;
        }
    }
    if (!rejected.isEmpty()) {
        AfxMessageBox(sjis::rejectedMessage(rejected), MB_OK | MB_ICONWARNING);
        return false;
    }

    // Walk the paste on the pairs alone: a full table refuses it rather than
    // push pairs with data off its end.
    struct Pair {
        bool data;
        bool touched;
    };
    QList<Pair> pairs;
    for (int u = 0; u + 1 < m_model.rowCount(); u += 2)
        pairs.append({m_model.isPairData(u), false});
    for (int i = 0; i < lines.size(); ++i) {
        const int r = target + i;
        bool lineData = false;
        for (int j = 0; j < cells && j < lines.at(i).size(); ++j)
            lineData = lineData || !lines.at(i).at(j).isEmpty();
        const qsizetype q = qMin<qsizetype>(r / 2, pairs.size());
        // An upper line decides for its pair: data there, or no pair at all, means a new pair; an
        // empty pair is filled. The writing loop below makes the same choice, and the two must
        // agree or the room is miscounted.
        if (r % 2 == 0) {
            if (r >= m_model.fixedRowCount() || q >= pairs.size() || pairs.at(q).data)
                pairs.insert(q, {lineData, true});
            else
                pairs[q] = {lineData, true};
        } else if (q < pairs.size()) {
            pairs[q].data = pairs.at(q).data || lineData;
        }
    }
    // Only empty pairs the paste does not use can be given up. With 10 pairs, 9 of them full, two
    // lines pasted onto a full pair make 11: one too many, one available, so the paste goes ahead.
    int available = 0;
    for (const Pair &p : pairs)
        available += (!p.data && !p.touched) ? 1 : 0;
    if (!ensureRoom(int(pairs.size()) - m_model.pairCount(), available))
        return false;

    m_model.DeselectAll();
    beginChange();
    PairedRowView *view = m_model.view();
    int r = target;
    for (int i = 0; i < lines.size(); ++i, ++r) {
        // Two rows go in together, so the rows below stay upper or lower as they were.
        if (r % 2 == 0 && (r >= m_model.fixedRowCount() || m_model.isPairData(r))) {
            m_model.InsertRow(r);
            m_model.InsertRow(r);
        }
        const QStringList &line = lines.at(i);
        // Column 0 is the row number, so text cell j goes to column j + 1; cells beyond the last
        // column are dropped.
        for (int j = 0; j < cells && j < line.size(); ++j)
            m_model.SetCellText(r, j + 1, pasteCellValue(r, j + 1, line.at(j)));
        m_model.setSelected(r, true);
        view->redrawRow(r);
        if (view->rowsPerPage() > 0 && r >= view->topRow() + view->rowsPerPage())
            view->scrollRows(1);
        PauseAfterRow(i);
    }
    // An odd number of lines ends on an upper row. Its lower row is then selected too, and last |
    // 1 extends the kept range to it: 6 gives 7, and 7 stays 7.
    const int last = r - 1;
    if (last % 2 == 0)
        m_model.setSelected(last + 1, true);
    endChange(target, last | 1);
    return true;
}

bool PairedRowTable::OnInsertBlank()
{
    const int count = m_model.selectedCount();
    if (!m_editable || count == 0)
        return false;
    const int first = m_model.firstSelectedRow();
    // Half a pair counts as a whole one: 3 selected rows ask for 2 empty pairs.
    if (!ensureRoom((count + 1) / 2, m_model.emptyPairCount()))
        return false;
    m_model.DeselectAll();
    beginChange();
    for (int i = 0; i < count; ++i)
        m_model.InsertRow(first);
    m_model.selectRange(first, first + count - 1);
    endChange(first, first + count - 1);
    return true;
}

bool PairedRowTable::OnDeleteRows()
{
    // A copy of the indexes, since RemoveRow shifts the model's own selection while the loop runs.
    const QList<int> rows = m_model.selectedRows();
    if (!m_editable || rows.isEmpty())
        return false;
    beginChange();
    PairedRowView *view = m_model.view();
    const int page = view->rowsPerPage();
    const bool scroll = rows.first() < view->topRow();
    for (int i = 0; i < rows.size(); ++i) {
        const int w = rows.at(i);
        if (scroll)
            view->ensureVisible(qMin(w > 1 ? w + page - 1 : w, m_model.fixedRowCount() - 1));
        // By now i rows above have gone, so the old index w stands at w - i: rows 4, 5 and 8 are
        // removed at 4, 4 and 6.
        m_model.RemoveRow(w - i);
        if (w < m_model.rowCount() - 2 * page) {
            view->redrawRow(w - i);
            PauseAfterRow(i);
        }
    }
    m_model.DeselectAll();
    endChange();
    return true;
}

bool PairedRowTable::DeleteSelectedPairs()
{
    if (!m_editable || m_model.selectedCount() < 2)
        return false;
    // One entry for each pair, whether one or both of its rows are selected: rows 4, 5 and 7 give
    // 4 and 6. Comparing with the last entry alone relies on ascending rows.
    QList<int> uppers;
    for (int r : m_model.selectedRows()) {
        const int u = r - r % 2;
        if (uppers.isEmpty() || uppers.last() != u)
            uppers.append(u);
    }
    beginChange();
    int removed = 0;
    for (int upper : uppers) {
        // Only removed pairs shift the rest; emptied ones keep their place. Once the pair at 4 is
        // removed, the one listed as 6 stands at 4.
        const int u = upper - 2 * removed;
        if (m_model.isPairData(u)) {
            m_model.ClearRow(u);
            m_model.ClearRow(u + 1);
        } else {
            m_model.RemoveRow(u);
            m_model.RemoveRow(u);
            ++removed;
        }
    }
    endChange();
    m_model.DeselectAll();
    return true;
}

bool PairedRowTable::canDropOn(int row) const
{
    return m_editable && m_dragEnabled && row >= 0 && row < m_model.fixedRowCount()
           && !m_model.isSelected(row);
}

bool PairedRowTable::dropExec(int targetRow, const QString &text, DropEffect effect)
{
    if (!m_editable || targetRow < 0)
        return false;
    QList<QStringList> lines = ParseTableClipText(text);
    if (lines.size() % 2 != 0) {
        AfxMessageBox(QStringLiteral("データが対になっていません！。\n#dropExec()"));
        lines.removeLast();   // never read as half of a pair
    }
    const int pairsIn = int(lines.size()) / 2;
    if (pairsIn == 0)
        return false;
    int target = targetRow - targetRow % 2;

    QList<int> dragged;   // upper rows of the dragged pairs
    if (effect == DropEffect::Move) {
        for (int r : m_model.selectedRows()) {
            const int u = r - r % 2;
            if (dragged.isEmpty() || dragged.last() != u)
                dragged.append(u);
        }
    }
    // Dragged empty pairs leave with the drag, so they cannot also make room for it. Only pairs
    // dropped beyond the number taken out need space.
    int available = m_model.emptyPairCount();
    for (int u : dragged)
        available -= m_model.isPairData(u) ? 0 : 1;
    if (!ensureRoom(pairsIn - int(dragged.size()), available))
        return false;

    beginChange();
    // Pairs are removed from the last to the first, so the indexes still to come stay valid.
    // Example: the pair at 2 dragged onto 6 gives above = 1 and at = 6 - 2 + 2 = 6, just behind
    // the target, which has slid to 4. From 8 onto 4, above is 0 and at is 4.
    int above = 0;
    for (int i = int(dragged.size()) - 1; i >= 0; --i) {
        m_model.RemoveRow(dragged.at(i));
        m_model.RemoveRow(dragged.at(i));
        if (dragged.at(i) < target)
            ++above;
    }
    // The target counts rows before the move: dragged downwards, the pairs
    // land after the target pair; upwards, before it.
    int at = target - 2 * above + (above > 0 ? 2 : 0);
    m_model.DeselectAll();
    const int first = at;
    PairedRowView *view = m_model.view();
    for (int k = 0; k < pairsIn; ++k, at += 2) {
        const QStringList &upper = lines.at(2 * k);
        const QStringList &lower = lines.at(2 * k + 1);
        m_model.InsertRow(at);
        m_model.InsertRow(at);
        m_model.setSelected(at, true);
        m_model.setSelected(at + 1, true);
        // The longer line sets the width; value() gives an empty string past the end of the
        // shorter one.
        const int width = int(qMax(upper.size(), lower.size()));
        for (int c = 1; c <= width && c < m_model.columnCount(); ++c) {
            m_model.SetCellText(at, c, upper.value(c - 1));
            view->redrawRow(at);
            PauseAfterRow(2 * k);
            m_model.SetCellText(at + 1, c, lower.value(c - 1));
        }
    }
    // After the loop at is one past the last new pair, so at - 1 is its lower row.
    endChange(first, at - 1);
    return true;
}
