#pragma once
// The document line-item table, upper twin layers (see celltwinsnm.h):
//
//   CLButtonTwinSNM  the left button, scrolling, the wheel, dragging pairs
//   CRButtonTwinSNM  (nothing of its own)
//   CTableTwinSNM    window set-up, keys, right-button menus, commands,
//                    clipboard
//
// An editor page puts it in the place of its list view IDC_ITEM_TABLE:
//
//   m_table = replaceItem<CTableTwinSNM>(IDC_ITEM_TABLE);
//   m_table->setHowClass('S');
//   m_table->setUpRows(getPrintDirection('S'));
//   m_table->setTotalsBinding({&m_nLineRound, &m_nTaxRound, &m_strTaxRate, ...});
//
// and answers the table's questions as a CTableTwinOwner.

#include "controls/celltwinsnm.h"
#include "platform/core/seam.h"
#include "platform/win/menus.h"

#include <QMimeData>
#include <functional>
#include <memory>

class CLButtonTwinSNM;

// Runs the drag of a table's pairs: shows the drag and returns what the
// drop did. Tests replace it by one that drags over and drops on a table.
using TableDragRunner = std::function<Qt::DropAction(CLButtonTwinSNM &source, std::unique_ptr<QMimeData> data)>;
using TableDragSeam = platform::Seam<struct TableDragTag, TableDragRunner>;

class CLButtonTwinSNM : public CCellTwinSNM
{
    Q_OBJECT
public:
    explicit CLButtonTwinSNM(QWidget *parent = nullptr);

    // Drags the selected pairs (nothing while the table is read-only).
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

private:
    bool m_dragArmed = false;
    QPoint m_dragStart;
    bool m_dragging = false;
};

class CRButtonTwinSNM : public CLButtonTwinSNM
{
    Q_OBJECT
public:
    explicit CRButtonTwinSNM(QWidget *parent = nullptr) : CLButtonTwinSNM(parent) {}
};

class CTableTwinSNM : public CRButtonTwinSNM
{
    Q_OBJECT
public:
    // The table's commands (its menus and keys).
    enum Command {
        ID_CUT = 1124,
        ID_COPY = 1125,
        ID_PASTE = 1126,
        ID_INSERT_BLANK = 1127,
        ID_DELETE = 1128,
        ID_RANGE_CALC = 1129,
        ID_INSERT_ITEM = 1135,
        ID_REGISTER_ITEM = 1136,
        ID_INSERT_SUBTOTAL = 1137,
    };

    explicit CTableTwinSNM(QWidget *parent = nullptr);

    // The table font "ＭＳ ゴシック" 11 pt for the table, its edit and its header.
    void SetTableFont();
    // The amount column's heading ("金額(税別)", "金額(税込)", "金額(税抜)").
    void SetAmountHeader(const QString &caption);

    // The right-button menu as it would open now.
    QList<PopupMenuItem> menuItems() const;
    // Runs a command of the table as its menu item or key does.
    void OnCommand(int id);

    void OnCut();
    void OnCopy();
    void OnPaste();
    void OnInsertBlank();
    void OnDeleteRows();
    void OnRangeCalc();
    void OnInsertItem();
    void OnRegisterItem();
    void OnInsertSubtotal();

protected:
    bool event(QEvent *e) override;
    void OnKeyDown(QKeyEvent *e) override;
    void OnLButtonDblClk(unsigned flags, const QPoint &point) override;
    void OnRButtonDown(unsigned flags, const QPoint &point) override;
    void OnRButtonUp(unsigned flags, const QPoint &point) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void refreshSelection();
    bool endEditForCommand();
    void afterChange();

    int m_nSelCount = 0;
    int m_nFirstSelected = 0;
};
