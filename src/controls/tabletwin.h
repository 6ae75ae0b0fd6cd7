#pragma once
// The upper shared layers of both paired-row tables (see celltwin.h):
//
//   CLButtonTwinT  the left button, scrolling, the wheel, dragging pairs
//   CTableTwinT    keys, the right-button menu, the clipboard commands
//
// What differs between the line items and the catalogue is a flag here or
// an override in the table's own class.

#include "controls/celltwin.h"
#include "platform/core/seam.h"
#include "platform/win/menus.h"

#include <QMimeData>
#include <functional>
#include <memory>

class CLButtonTwinT;

// Runs the drag of a table's pairs: shows the drag and returns what the
// drop did. Tests replace it by one that drags over and drops on a table.
using TableDragRunner = std::function<Qt::DropAction(CLButtonTwinT &source, std::unique_ptr<QMimeData> data)>;
using TableDragSeam = platform::Seam<struct TableDragTag, TableDragRunner>;

class CLButtonTwinT : public CCellTwinT
{
    Q_OBJECT
public:
    CLButtonTwinT(std::unique_ptr<PairedRowTable> table, const CellPickers &pickers, QWidget *parent = nullptr);

    // Drags the selected pairs (nothing while dragging is not allowed).
    void BeginDrag();
    bool isDragging() const { return m_dragging; }
    // Inserts dropped pairs at the target pair (a move takes the dragged
    // pairs out first).
    bool dropExec(int targetRow, const QString &text, DropEffect effect);

protected:
    void OnLButtonDown(unsigned flags, const QPoint &point) override;
    void OnLButtonUp(unsigned flags, const QPoint &point) override;
    void OnMouseMove(unsigned flags, const QPoint &point) override;
    void OnVScroll(int code, int position) override;
    void OnHScroll(int code, int position) override;
    bool OnMouseWheel(unsigned flags, int delta, const QPoint &point) override;

    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

    // A read-only table selects the clicked pair on any cell (the catalogue
    // picker); else clicks beside the row numbers only end the edit.
    bool m_bReadOnlyClickSelects = false;
    // Drops are taken over the row-number column only (the line items);
    // else anywhere over the rows.
    bool m_bDropOnRowNumbersOnly = false;

private:
    bool isDropPoint(const QPoint &p) const;

    bool m_dragArmed = false;
    QPoint m_dragStart;
    bool m_dragging = false;
};

class CTableTwinT : public CLButtonTwinT
{
    Q_OBJECT
public:
    // The commands both tables have (their menus and keys).
    enum Command {
        ID_CUT = 1124,
        ID_COPY = 1125,
        ID_PASTE = 1126,
        ID_INSERT_BLANK = 1127,
        ID_DELETE = 1128,
    };

    CTableTwinT(std::unique_ptr<PairedRowTable> table, const CellPickers &pickers, QWidget *parent = nullptr);

    // The right-button menu as it would open now.
    virtual QList<PopupMenuItem> menuItems() const = 0;
    // Runs a command of the table as its menu item or key does.
    virtual void OnCommand(int id);

    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnInsertBlank();
    void OnDeleteRows();

protected:
    bool event(QEvent *e) override;
    void OnKeyDown(QKeyEvent *e) override;
    void OnRButtonDown(unsigned flags, const QPoint &point) override;
    void OnRButtonUp(unsigned flags, const QPoint &point) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

    // Ctrl with a key on the table (no cell in edit, whole pairs selected).
    // The shared ones: C copy, I blank insert, V paste, X cut, D delete, Z
    // and Y post the undo and redo keys, all only while editable. TRUE when
    // the key was a command of the table.
    virtual bool OnCtrlKey(int key);

    // Keys that act on a read-only table too: the pair moves, the selection
    // and its Ctrl keys (the catalogue picker); else a read-only table
    // swallows every key.
    bool m_bReadOnlyKeys = false;
    // Escape goes on to the dialog (the catalogue dialogs close with it).
    bool m_bEscapeToDialog = false;

    void refreshSelection();
    bool endEditForCommand();
    void afterChange();

    int m_nSelCount = 0;
    int m_nFirstSelected = 0;
};
