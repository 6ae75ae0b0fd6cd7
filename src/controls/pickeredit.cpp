/*
 * Lets a table row of settings decide what mouse, key and menu events do in an edit field. event()
 * offers each event to the row first and passes it to CEdit only when it was not taken;
 * contextMenuEvent decides about menus separately. Keys, double clicks and the menu command reach
 * the picker through openPicker, which tests the lock, while a press tests it in takePress and
 * then calls the picker directly.
 */
#include "controls/pickeredit.h"

#include "platform/win/ime.h"
#include "platform/win/menus.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Used until setRow is called, so m_row is never null and needs no test.
const PickerEditRow kPlainEdit{};

bool isLeftOrRight(const QMouseEvent *e)
{
    return e->button() == Qt::LeftButton || e->button() == Qt::RightButton;
}

} // namespace

bool isPickerKey(int key)
{
    return key == Qt::Key_F4 || key == Qt::Key_F11 || key == Qt::Key_F12;
}

CPickerEdit::CPickerEdit(QWidget *parent) : CEdit(parent), m_row(&kPlainEdit) {}

void CPickerEdit::setRow(const PickerEditRow &row)
{
    // Only the address is kept, so a temporary must not be passed.
    m_row = &row;
    if (row.press == PickerPress::Ignore)
        setFocusPolicy(Qt::TabFocus);
    // Qt gives a click the focus before the press is looked at: a press the
    // lock may swallow gives it itself, once the press goes on (takePress).
    if (row.press == PickerPress::EditWhenFree || row.press == PickerPress::Pick) {
        // The original policy is remembered before the click bit is removed: StrongFocus would
        // leave 9 of its 11. Set such a row once, since a second call would find the bit gone and
        // clear m_clickFocus.
        m_clickFocus = focusPolicy() & Qt::ClickFocus;
        setFocusPolicy(Qt::FocusPolicy(focusPolicy() & ~Qt::ClickFocus));
    }
}

// More than a query: the row's function may tell the user why the field is locked, so one user
// action should ask it only once.
bool CPickerEdit::isLocked()
{
    return m_row->isLocked && m_row->isLocked(*this);
}

void CPickerEdit::openPicker()
{
    if (isLocked())
        return;
    if (m_row->pick)
        m_row->pick(*this);
}

bool CPickerEdit::registerText()
{
    if (isLocked())
        return false;
    // False also when the row has no registration function.
    return m_row->registerPhrase && m_row->registerPhrase(*this);
}

void CPickerEdit::OnCommand(int id)
{
    if (id == ID_KENM_SELECT)
        openPicker();
    else if (id == ID_KENM_REGIST)
        registerText();
}

bool CPickerEdit::event(QEvent *e)
{
    bool taken = false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: taken = takePress(static_cast<QMouseEvent *>(e)); break;
    case QEvent::MouseButtonRelease: taken = m_row->press == PickerPress::Ignore; break;
    case QEvent::MouseButtonDblClick: taken = takeDoubleClick(); break;
    case QEvent::KeyPress:
        // The picker keys go no further, locked or not.
        taken = m_row->keysPick && isPickerKey(static_cast<QKeyEvent *>(e)->key());
        if (taken)
            openPicker();
        break;
    default: break;
    }
    if (!taken)
        return CEdit::event(e);
    // Accepting the event and returning true keeps it from travelling on to the parent widget.
    e->accept();
    return true;
}

bool CPickerEdit::takePress(QMouseEvent *e)
{
    const PickerPress press = m_row->press;
    if (press == PickerPress::Ignore)
        return true;
    // Plain Edit presses are not tested here, and neither is a middle button, which goes on to the
    // edit even in a Pick field.
    const bool lockTested = press == PickerPress::EditWhenFree || press == PickerPress::Pick;
    if (lockTested && isLeftOrRight(e) && isLocked())
        return true;   // no focus, no caret, no picker
    // Stands after the lock test, so a refused press moves no focus, and before the picker, so the
    // field already has the focus when it opens.
    if (m_clickFocus && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (press == PickerPress::Pick && isLeftOrRight(e)) {
        // Calls the row's function instead of openPicker, which would test the lock a second time.
        if (m_row->pick)
            m_row->pick(*this);
        return true;
    }
    if (m_row->imeOnClick && e->button() == Qt::LeftButton)
        platform::setImeMode(this, platform::ImeMode::On);
    return false;
}

bool CPickerEdit::takeDoubleClick()
{
    const PickerDoubleClick click = m_row->doubleClick;
    if (click == PickerDoubleClick::Pick) {
        openPicker();
        return true;
    }
    // True swallows the double click while locked; a free field returns false and selects a word
    // as usual.
    return click == PickerDoubleClick::EditWhenFree && isLocked();
}

void CPickerEdit::contextMenuEvent(QContextMenuEvent *e)
{
    const bool rightClick = e->reason() == QContextMenuEvent::Mouse;
    // A right press that opened the picker took the menu's place.
    const bool none = m_row->menu == PickerMenu::None || (rightClick && m_row->press == PickerPress::Pick);
    // The lock is not asked when no menu would open, nor for a right click whose press already
    // tested it. The menu key has had no press, so it is tested here.
    if (none || (!(rightClick && m_row->menuAfterPressTest) && isLocked())) {
        e->accept();
        return;
    }
    if (m_row->menu == PickerMenu::Standard) {
        CEdit::contextMenuEvent(e);
        return;
    }
    e->accept();
    runPhraseMenu(e);
}

void CPickerEdit::runPhraseMenu(QContextMenuEvent *e)
{
    enum { kCut = 1, kCopy, kPaste, kSelectAll };
    const bool selection = hasSelectedText();
    const bool clipboard = !QApplication::clipboard()->text().isEmpty();
    // A row without this function counts as having a phrase list.
    const bool hasList = !m_row->hasPhraseList || m_row->hasPhraseList(*this);
    const QList<PopupMenuItem> items{
        {kCut, QStringLiteral("切り取り(&T)"), selection},
        {kCopy, QStringLiteral("コピー(&C)"), selection},
        {kPaste, QStringLiteral("貼り付け(&P)"), clipboard},
        PopupMenuItem::separator(),
        {kSelectAll, QStringLiteral("すべて選択(&A)"), !text().isEmpty()},
        PopupMenuItem::separator(),
        {ID_KENM_SELECT, m_row->pickText, true},
        {ID_KENM_REGIST, m_row->registerText, !text().isEmpty() && hasList},
    };
    // The menu key has no click position, so the menu opens at the middle of the field.
    const QPoint at = e->reason() == QContextMenuEvent::Mouse ? e->globalPos() : mapToGlobal(rect().center());
    const int id = TrackPopupMenu(items, at, this);
    // The returned id counts only if it belongs to an enabled item. The test for 0 is needed
    // because separators carry that id and are enabled by default.
    for (const PopupMenuItem &item : items) {
        if (item.id != id || !item.enabled || id == 0)
            continue;
        switch (id) {
        case kCut: cut(); return;
        case kCopy: copy(); return;
        case kPaste: paste(); return;
        case kSelectAll: selectAll(); return;
        default: OnCommand(id); return;
        }
    }
}
