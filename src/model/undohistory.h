#pragma once
// The undo history of a paired-row table: whole-table snapshots for changes
// that touch many rows, single-cell steps for plain cell edits, and the
// modified flag with which the editors know that the lines changed.
//
// Entries E[0..N-1] and a position p, the entry whose state the table shows.
// A snapshot that directly follows a cell step is the base of a many-row
// change (SaveUndoBase): undo and redo step over it together with its cell
// step.

#include "model/pairedrowmodel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

struct UndoEntry {
    int row = 0;
    int column = -1;              // -1: a snapshot of every row
    QList<QStringList> rows;      // snapshot
    QString cellText;             // cell step: "%s\t%s", before and after

    bool isSnapshot() const { return column == -1; }
};

class UndoHistory
{
public:
    explicit UndoHistory(PairedRowModel &model) : m_model(model) {}

    // Receives UM_UNDO_SAVED and UM_REDO_CLEARED; the widget posts them to
    // its dialog.
    void setNotifier(std::function<void(unsigned message)> notifier) { m_notify = std::move(notifier); }

    // Records a snapshot of every row at the first selected row (or the top
    // visible row). With notify: the modified flag is set and UM_UNDO_SAVED
    // sent. Nothing is recorded while undo is disabled.
    void SaveUndoTable(bool notify);
    // Repaints the visible rows, then SaveUndoTable.
    void RefreshSaveUndo(bool notify);
    // Before a many-row change: a base snapshot when the entry shown is a cell step.
    void SaveUndoBase();
    // A committed plain cell edit.
    void SaveUndoCell(int row, int column, const QString &before, const QString &after);

    // One step back / forward. TRUE when a further step remains in that
    // direction. `scrollTo` receives the row the widget should scroll to so
    // that the changed row shows, or -1 when it is in view already. All rows
    // are deselected and the visible rows repainted.
    bool Undo(int *scrollTo = nullptr);
    bool Redo(int *scrollTo = nullptr);
    // Whether Undo and Redo have a step to take: what "戻" and "進" show
    // when their page becomes editable again.
    bool canUndo() const { return m_position >= 1 && m_position < m_entries.size(); }
    bool canRedo() const { return redoEntry() < m_entries.size(); }

    // Drops every entry after the position (UM_REDO_CLEARED when something
    // was dropped or the history is empty).
    void ClearRedo();
    // Empties the history; sends nothing.
    void ClearUndo();

    bool isUndoEnabled() const { return m_enabled; }
    void setUndoEnabled(bool enabled) { m_enabled = enabled; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    int count() const { return int(m_entries.size()); }
    int position() const { return m_position; }
    const UndoEntry &entry(int index) const { return m_entries.at(index); }

private:
    // The entry Redo applies.
    int redoEntry() const;
    void post(unsigned message);
    void writeCell(const UndoEntry &e, bool after);
    void restore(const UndoEntry &e);
    int afterStep(const UndoEntry &applied);

    PairedRowModel &m_model;
    std::function<void(unsigned)> m_notify;
    QList<UndoEntry> m_entries;
    int m_position = -1;
    bool m_enabled = true;
    bool m_modified = false;
};
