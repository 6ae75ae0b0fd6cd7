/*
 * Turns keys, input method text, mouse and wheel input in the cell edit into either a text change
 * here or a request to the CellEditHost. A key press reaches keyPressEvent, which tries handleKey
 * first, then the number filter in a number cell, and last the plain CEdit. Text changes in a text
 * cell are reported through editTextTyped. The host may be null, so it is checked before use, and
 * a negative editColumn means that no cell is in edit.
 */
#include "controls/editctrlsnm.h"

#include "controls/displaysettings.h"
#include "controls/tableclipboard.h"
#include "model/numbertext.h"
#include "platform/core/cp932.h"
#include "platform/win/menus.h"

#include <QKeyEvent>
#include <QPainter>

CEditCtrlSNM::CEditCtrlSNM(QWidget *parent) : CEdit(parent)
{
    // The base frame is off because paintEvent draws the cell frame itself.
    setFrame(false);
    hide();
}

bool CEditCtrlSNM::event(QEvent *e)
{
    // Tab and Shift+Tab move between cells, not between controls.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            // QWidget::event would spend Tab on a focus change, so the key is passed on directly
            // and reported as handled.
            keyPressEvent(k);
            return true;
        }
    }
    return CEdit::event(e);
}

// Returns true when the key is used up; false lets keyPressEvent go on with the number filter or
// the plain edit.
bool CEditCtrlSNM::handleKey(QKeyEvent *e)
{
    if (!m_host || m_host->editColumn() < 0)
        return false;
    // The keypad flag is dropped so that Enter and the arrows of the keypad count as plain keys.
    // The comparisons are exact: Ctrl+Shift matches none of the three.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const bool shift = mods == Qt::ShiftModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const bool plain = mods == Qt::NoModifier;
    CellMoveSettings settings;
    settings.cellDirect = displaySettings().cellDirect;
    const int key = e->key();

    // Must come before the plain test below, which would turn away a key held with Shift.
    if (key == Qt::Key_Backtab || (shift && key == Qt::Key_Tab)) {
        m_host->moveEditCell(CellMove::Previous);
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (plain || shift)) {
        m_host->moveEditCell(enterMove(settings, shift));
        return true;
    }
    if (ctrl) {
        switch (key) {
        case Qt::Key_Left:
            m_host->moveEditCell(CellMove::Previous);
            return true;
        case Qt::Key_Right:
            m_host->moveEditCell(CellMove::Next);
            return true;
        case Qt::Key_A:
            selectAll();
            return true;
        case Qt::Key_F:
            // Where no catalogue is offered the key is left to the plain edit.
            if (!m_host->offersCatalogueInsert())
                return false;
            m_host->openPickerFromEdit();
            return true;
        case Qt::Key_V:
            OnEditPaste();
            return true;
        default:
            break;
        }
    }
    // Catches the platform's other paste keys, such as Shift+Insert on Windows, so that they also
    // go through OnEditPaste.
    if (e->matches(QKeySequence::Paste)) {
        OnEditPaste();
        return true;
    }
    // Other combinations, Ctrl+C for example, keep the meaning the plain edit gives them.
    if (!plain)
        return false;
    switch (key) {
    case Qt::Key_Tab:
        m_host->moveEditCell(CellMove::Next);
        return true;
    case Qt::Key_Down:
        m_host->moveEditCell(CellMove::Below);
        return true;
    case Qt::Key_Up:
        m_host->moveEditCell(CellMove::Above);
        return true;
    case Qt::Key_F4:
    case Qt::Key_F11:
    case Qt::Key_F12:
        m_host->openPickerFromEdit();
        return true;
    default:
        return false;
    }
}

void CEditCtrlSNM::keyPressEvent(QKeyEvent *e)
{
    if (handleKey(e)) {
        e->accept();
        return;
    }
    if (m_host && m_host->isNumberEditCell()) {
        // Characters of a number cell go through the number filter; keys
        // that type nothing (caret moves, Delete) keep the edit's meaning.
        const QString typed = e->text();
        const bool control = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Backspace is tested by key because its text is no printable character; TypeNumberKey
        // takes it as a character and works out the remaining number.
        if (e->key() == Qt::Key_Backspace) {
            typeNumber(u'\b');
            e->accept();
            return;
        }
        if (!control && !typed.isEmpty() && typed.at(0).isPrint()) {
            typeNumberText(typed);
            e->accept();
            return;
        }
        CEdit::keyPressEvent(e);
        return;
    }
    // Comparing the text before and after keeps caret moves and other keys that change nothing
    // from being reported.
    const QString before = text();
    CEdit::keyPressEvent(e);
    if (m_host && text() != before)
        m_host->editTextTyped();
}

void CEditCtrlSNM::inputMethodEvent(QInputMethodEvent *e)
{
    if (m_host && m_host->isNumberEditCell()) {
        // An input method that still sends text to a number cell goes
        // through the same filter, character by character.
        const QString commit = e->commitString();
        // The base gets an event without text, which ends any composition it shows but inserts
        // nothing; the committed text is typed by the filter afterwards.
        QInputMethodEvent empty;
        CEdit::inputMethodEvent(&empty);
        typeNumberText(commit);
        return;
    }
    const QString before = text();
    CEdit::inputMethodEvent(e);
    if (m_host && text() != before)
        m_host->editTextTyped();
}

void CEditCtrlSNM::typeNumberText(const QString &typed)
{
    // Refused characters are collected in the form they were typed and reported once after the
    // loop, so a long text gives one message, not one per character.
    QString refused;
    for (QChar c : typed) {
        const QChar half = halfWidthNumberChar(c);
        if (isNumberCharacter(half))
            typeNumber(half);
        else
            refused += c;
    }
    if (!refused.isEmpty() && m_host)
        m_host->numberTypingRefused(refused);
}

bool CEditCtrlSNM::typeNumber(QChar c)
{
    int start = cursorPosition();
    int end = start;
    // The caret may stand at either end of a selection, so the range comes from the selection
    // itself: with 34 selected in 12345, start is 2 and end is 4.
    if (hasSelectedText()) {
        start = selectionStart();
        end = start + int(selectedText().size());
    }
    const NumberEditText r = TypeNumberKey(text(), start, end, c);
    if (!r.accepted)
        return false;
    setText(r.text);
    // Has to follow setText, which moves the caret to the end of the text.
    setCursorPosition(r.caret);
    return true;
}

void CEditCtrlSNM::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::RightButton && m_host && m_host->editColumn() >= 0) {
        if (m_host->editColumn() == 1)
            showEditMenu(e->globalPosition().toPoint());
        else
            m_host->openPickerFromEdit();
        e->accept();
        return;
    }
    CEdit::mousePressEvent(e);
}

void CEditCtrlSNM::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && m_host && m_host->editColumn() >= 0) {
        // The detail has no picker.
        if (!(m_host->editColumn() == 1 && m_host->editRow() % 2 != 0))
            m_host->openPickerFromEdit();
        e->accept();
        return;
    }
    CEdit::mouseDoubleClickEvent(e);
}

void CEditCtrlSNM::wheelEvent(QWheelEvent *e)
{
    // The edit ends, then the table scrolls; a refused value keeps the
    // edit on its cell and nothing scrolls.
    if (m_host && m_host->editColumn() >= 0 && !m_host->endCellEditFromEdit()) {
        e->accept();
        return;
    }
    // An ignored wheel event goes on to the parent widget, which lets the table scroll.
    e->ignore();
}

void CEditCtrlSNM::contextMenuEvent(QContextMenuEvent *e)
{
    // The right button is handled when it is pressed.
    e->accept();
}

QList<PopupMenuItem> CEditCtrlSNM::editMenuItems() const
{
    const bool lower = m_host && m_host->editRow() % 2 != 0;
    const bool catalogue = m_host && m_host->canInsertCatalogueItems();
    const bool selection = hasSelectedText();
    // Paste needs 2 bytes of clipboard text: one full-width character is enough, a single
    // half-width digit is not.
    const bool clipboard = sjis::byteLength(GetClipboardText()) >= 2;
    if (!m_host || !m_host->offersCatalogueInsert()) {
        // The item catalogue's menu.
        return {
            {ID_EDIT_CUT, QStringLiteral("切り取り(&X)"), selection},
            {ID_EDIT_COPY, QStringLiteral("コピー(&C)"), selection},
            {ID_EDIT_PASTE, QStringLiteral("貼り付け(&V)"), clipboard},
            PopupMenuItem::separator(),
            {ID_EDIT_SELECT_ALL, QStringLiteral("すべて選択(&A)"), !text().isEmpty() && !selection},
        };
    }
    return {
        {ID_EDIT_INSERT_ITEM, QStringLiteral("項目の挿入(F)"), catalogue && !lower},
        PopupMenuItem::separator(),
        {ID_EDIT_CUT, QStringLiteral("切り取り(X)"), selection},
        {ID_EDIT_COPY, QStringLiteral("コピー(C)"), selection},
        {ID_EDIT_PASTE, QStringLiteral("貼り付け(V)"), clipboard},
        PopupMenuItem::separator(),
        {ID_EDIT_SELECT_ALL, QStringLiteral("全て選択(A)"), !text().isEmpty() && !selection},
    };
}

void CEditCtrlSNM::showEditMenu(const QPoint &screenPos)
{
    const QList<PopupMenuItem> items = editMenuItems();
    const int id = TrackPopupMenu(items, screenPos, this);
    for (const PopupMenuItem &item : items) {
        // Only an enabled item of this menu runs a command; an id of 0 runs none.
        if (item.id == id && item.enabled && id != 0) {
            OnEditCommand(id);
            return;
        }
    }
}

void CEditCtrlSNM::OnEditCommand(int id)
{
    switch (id) {
    case ID_EDIT_COPY:
        if (hasSelectedText())
            SetClipboardText(selectedText());
        break;
    case ID_EDIT_CUT:
        if (hasSelectedText()) {
            SetClipboardText(selectedText());
            // The clipboard is filled first because del removes the selection. The change does not
            // pass through the comparison in keyPressEvent, so it is reported here.
            del();
            if (m_host)
                m_host->editTextTyped();
        }
        break;
    case ID_EDIT_PASTE:
        OnEditPaste();
        break;
    case ID_EDIT_SELECT_ALL:
        selectAll();
        break;
    case ID_EDIT_INSERT_ITEM:
        if (m_host)
            m_host->openPickerFromEdit();
        break;
    default:
        break;
    }
}

void CEditCtrlSNM::OnEditPaste()
{
    const QString pasted = EditPasteText(GetClipboardText());
    insert(pasted);
    // Ctrl+V is used up in handleKey before keyPressEvent compares texts, so the paste reports its
    // own change.
    if (m_host)
        m_host->editTextTyped();
}

void CEditCtrlSNM::paintEvent(QPaintEvent *e)
{
    CEdit::paintEvent(e);
    // The one-pixel frame of the cell in edit.
    QPainter p(this);
    const bool lowerOther = m_host && m_host->editRow() % 2 != 0 && m_host->editColumn() != 1;
    p.setPen(lowerOther ? m_crFrameLower : m_crFrame);
    // A one-pixel pen draws the right and bottom lines at x + width and y + height. Without the
    // adjustment they would fall outside the widget: for 80 by 20 pixels the lines lie at 79 and
    // 19.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
