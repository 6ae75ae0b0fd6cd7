#pragma once
// CEditCtrlSNM: the one edit of a paired-row table that moves over the cell
// being edited. It filters what is typed into number cells, moves to the
// next cell with Tab, Enter and the arrows, opens the cell's picker, and has
// its own right-button menu with cut, copy, paste and select-all.

#include "model/lineitemtable.h"
#include "platform/win/controls.h"

#include <QColor>

// What the edit asks of the table it belongs to.
class CellEditHost
{
public:
    virtual ~CellEditHost() = default;
    // The cell in edit (-1 while none).
    virtual int editRow() const = 0;
    virtual int editColumn() const = 0;
    // Whether the cell in edit takes numbers (the typing filter).
    virtual bool isNumberEditCell() const = 0;
    // Ends the edit (the wheel scrolls the table after it).
    virtual bool endCellEditFromEdit() = 0;
    // Moves the edit to another cell.
    virtual void moveEditCell(CellMove move) = 0;
    // Opens the picker of the cell in edit (catalogue, keypad or units).
    virtual void openPickerFromEdit() = 0;
    // Whether the table inserts catalogue items from its item cells (the
    // edit's menu then offers it), and whether that picker can be opened now.
    virtual bool offersCatalogueInsert() const = 0;
    virtual bool canInsertCatalogueItems() const = 0;
    // The edit's text changed by typing (an item cell widens to its text).
    virtual void editTextTyped() = 0;
    // Characters typed into a number cell that are no part of a number: the
    // cell's message names them.
    virtual void numberTypingRefused(const QString &typed) = 0;
};

class CEditCtrlSNM : public CEdit
{
    Q_OBJECT
public:
    // The edit's own commands (its right-button menu).
    enum Command {
        ID_EDIT_COPY = 32880,
        ID_EDIT_CUT = 32881,
        ID_EDIT_PASTE = 32882,
        ID_EDIT_SELECT_ALL = 32883,
        ID_EDIT_INSERT_ITEM = 32884,
    };

    explicit CEditCtrlSNM(QWidget *parent = nullptr);

    void setHost(CellEditHost *host) { m_host = host; }
    CellEditHost *host() const { return m_host; }

    // The frame colours: the second frames a lower-row cell of columns other
    // than 1, the first every other cell.
    QColor m_crFrame = QColor(0, 100, 0);
    QColor m_crFrameLower = QColor(240, 100, 240);

    // The right-button menu of an item cell, as it would open now (the
    // catalogue's cells have no "項目の挿入(F)").
    QList<struct PopupMenuItem> editMenuItems() const;
    void OnEditCommand(int id);
    // The edit's paste: the clipboard text on one line, at most 60 bytes, in
    // place of the selection.
    void OnEditPaste();

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    bool handleKey(QKeyEvent *e);
    bool typeNumber(QChar c);
    // Types a text into a number cell character by character (full-width
    // digits and signs as half-width ones); the characters that are no part
    // of a number are refused with the cell's message.
    void typeNumberText(const QString &typed);
    void showEditMenu(const QPoint &screenPos);

    CellEditHost *m_host = nullptr;
};
