/*
 * Keeps a list of table states and cell edits, and walks a position through it to take changes
 * back or apply them again. Recording first drops the entries after the position, then appends and
 * moves the position to the new last entry. Undo and Redo write through the model, move the
 * position and finish in afterStep, which scrolls, deselects and repaints. The first entry is the
 * starting state, so Undo needs a position of at least 1.
 */
#include "model/undohistory.h"

#include "model/numbertext.h"
#include "model/tablemessages.h"

void UndoHistory::post(unsigned message)
{
    if (m_notify)
        m_notify(message);
}

void UndoHistory::SaveUndoTable(bool notify)
{
    // Set before the enabled check, so a change counts as modified even while undo is switched
    // off.
    if (notify)
        m_modified = true;
    if (!m_enabled)
        return;
    ClearRedo();
    UndoEntry e;
    const int first = m_model.firstSelectedRow();
    // Undo and Redo later scroll to this row, so a snapshot needs one even with nothing selected.
    e.row = first >= 0 ? first : m_model.view()->topRow();
    e.column = -1;
    e.rows = m_model.rows();
    m_entries.append(e);
    m_position = int(m_entries.size()) - 1;
    if (notify)
        post(UM_UNDO_SAVED);
}

void UndoHistory::RefreshSaveUndo(bool notify)
{
    m_model.view()->redrawVisible();
    SaveUndoTable(notify);
}

void UndoHistory::SaveUndoBase()
{
    if (m_enabled && m_position >= 0 && m_position < m_entries.size()
        && !m_entries.at(m_position).isSnapshot())
        SaveUndoTable(true);
}

void UndoHistory::SaveUndoCell(int row, int column, const QString &before, const QString &after)
{
    m_modified = true;
    if (!m_enabled)
        return;
    ClearRedo();
    UndoEntry e;
    e.row = row;
    e.column = column;
    // writeCell takes the two texts apart again: part 0 for undo, part 1 for redo.
    e.cellText = before + u'\t' + after;
    m_entries.append(e);
    m_position = int(m_entries.size()) - 1;
    post(UM_UNDO_SAVED);
}

void UndoHistory::ClearRedo()
{
    // With four entries and position 1, entries 0 and 1 stay and two go.
    const int keep = m_position + 1;
    if (m_entries.isEmpty() || keep < m_entries.size()) {
        if (keep < m_entries.size())
            m_entries.resize(keep);
        post(UM_REDO_CLEARED);
    }
}

void UndoHistory::ClearUndo()
{
    m_entries.clear();
    m_position = -1;
}

void UndoHistory::writeCell(const UndoEntry &e, bool after)
{
    QStringList parts;
    SplitFirstTab(parts, e.cellText);
    m_model.SetCellText(e.row, e.column, parts.at(after ? 1 : 0));
}

void UndoHistory::restore(const UndoEntry &e)
{
    m_model.setRows(e.rows);
}

int UndoHistory::afterStep(const UndoEntry &applied)
{
    PairedRowView *view = m_model.view();
    const int top = view->topRow();
    const int page = view->rowsPerPage();
    int scrollTo = -1;
    if (applied.row < top || applied.row > top + page) {
        // Aims two rows above the changed one, then at the end of a page starting there: row 30
        // with 10 rows per page gives 28, then 37, capped at the last row.
        int t = qMax(0, applied.row - 2);
        if (t > 1)
            t += page - 1;
        scrollTo = qMin(t, qMax(0, m_model.fixedRowCount() - 1));
        view->ensureVisible(scrollTo);
    }
    m_model.DeselectAll();
    if (applied.isSnapshot())
        view->redrawVisible();
    else
        view->redrawRow(applied.row);
    // Stepping back is a change too, even when it returns to the first state.
    m_modified = true;
    return scrollTo;
}

bool UndoHistory::Undo(int *scrollTo)
{
    if (scrollTo)
        *scrollTo = -1;
    if (m_entries.isEmpty() || m_position <= 0 || m_position >= m_entries.size()) {
        if (m_position == 0)
            m_model.view()->redrawVisible();
        return false;
    }
    const UndoEntry &current = m_entries.at(m_position);
    const UndoEntry *applied = nullptr;
    if (!current.isSnapshot()) {
        writeCell(current, false);
        applied = &current;
        m_position -= 1;
    } else {
        // With snapshot, cell step, base, snapshot (0 to 3), Undo from 3 restores 2; from 2 it
        // writes the cell's old text and lands on 0.
        const UndoEntry &previous = m_entries.at(m_position - 1);
        if (previous.isSnapshot()) {
            restore(previous);
            m_position -= 1;
        } else {
            // A base snapshot goes back together with the cell step before it.
            writeCell(previous, false);
            m_position -= 2;
        }
        applied = &previous;
    }
    const int target = afterStep(*applied);
    if (scrollTo)
        *scrollTo = target;
    return m_position >= 1;
}

int UndoHistory::redoEntry() const
{
    // In that same list, Redo goes from 0 to 1, then from 1 straight to 3, as base 2 equals what
    // is already shown.
    int next = m_position + 1;
    if (m_position >= 0 && next < m_entries.size() && !m_entries.at(m_position).isSnapshot()
        && m_entries.at(next).isSnapshot())
        next += 1;   // step over the base of the following many-row change
    return next;
}

bool UndoHistory::Redo(int *scrollTo)
{
    if (scrollTo)
        *scrollTo = -1;
    const int next = redoEntry();
    if (next >= m_entries.size())
        return false;
    const UndoEntry &e = m_entries.at(next);
    if (e.isSnapshot())
        restore(e);
    else
        writeCell(e, true);
    m_position = next;
    const int target = afterStep(e);
    if (scrollTo)
        *scrollTo = target;
    return m_position < m_entries.size() - 1;
}
