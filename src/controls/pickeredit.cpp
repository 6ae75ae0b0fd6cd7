#include "controls/pickeredit.h"

#include "platform/win/ime.h"
#include "platform/win/menus.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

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
    m_row = &row;
    if (row.press == PickerPress::Ignore)
        setFocusPolicy(Qt::TabFocus);
}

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
    return m_row->registerPhrase && m_row->registerPhrase(*this);
}

void CPickerEdit::OnCommand(int id)
{
    if (id == ID_KENM_SELECT)
        openPicker();
    else if (id == ID_KENM_REGIST)
        registerText();
}

void CPickerEdit::mousePressEvent(QMouseEvent *e)
{
    const PickerPress press = m_row->press;
    if (press == PickerPress::Ignore || (press == PickerPress::Pick && isLeftOrRight(e))) {
        if (press == PickerPress::Pick)
            openPicker();
        e->accept();
        return;
    }
    if (press == PickerPress::EditWhenFree && isLeftOrRight(e) && isLocked()) {
        e->accept();   // no focus, no caret
        return;
    }
    if (m_row->imeOnClick && e->button() == Qt::LeftButton)
        platform::setImeMode(this, platform::ImeMode::On);
    CEdit::mousePressEvent(e);
}

void CPickerEdit::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_row->press == PickerPress::Ignore) {
        e->accept();
        return;
    }
    CEdit::mouseReleaseEvent(e);
}

void CPickerEdit::mouseDoubleClickEvent(QMouseEvent *e)
{
    const PickerDoubleClick click = m_row->doubleClick;
    if (click == PickerDoubleClick::Pick || (click == PickerDoubleClick::EditWhenFree && isLocked())) {
        if (click == PickerDoubleClick::Pick)
            openPicker();
        e->accept();
        return;
    }
    CEdit::mouseDoubleClickEvent(e);
}

void CPickerEdit::keyPressEvent(QKeyEvent *e)
{
    if (m_row->keysPick && isPickerKey(e->key())) {
        openPicker();
        e->accept();
        return;
    }
    CEdit::keyPressEvent(e);
}

void CPickerEdit::contextMenuEvent(QContextMenuEvent *e)
{
    const bool rightClick = e->reason() == QContextMenuEvent::Mouse;
    // A right press that opened the picker took the menu's place.
    const bool none = m_row->menu == PickerMenu::None || (rightClick && m_row->press == PickerPress::Pick);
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
    const QPoint at = e->reason() == QContextMenuEvent::Mouse ? e->globalPos() : mapToGlobal(rect().center());
    const int id = TrackPopupMenu(items, at, this);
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
