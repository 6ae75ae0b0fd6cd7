// The keys of CDialogBase: Esc, Enter and the close box as commands, and
// every key of the dialog's controls seen first by PreTranslateKey.
#include "dialogbase.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

void CDialogBase::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        QWidget *cancel = item(IDCANCEL);
        if (!cancel || cancel->isEnabled())
            dispatchCommand(IDCANCEL);
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        int id = m_defaultId ? m_defaultId : int(IDOK);
        // A push button with the focus is the default while it has it.
        if (auto *b = qobject_cast<QPushButton *>(focusWidget()))
            if (isAncestorOf(b) && controlId(b) != -1)
                id = controlId(b);
        QWidget *w = item(id);
        if (!w || (w->isEnabled() && !w->isHidden()))
            dispatchCommand(id);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CDialogBase::closeEvent(QCloseEvent *event)
{
    // The title bar's close button is the cancel command.
    event->ignore();
    if (!m_ended)
        dispatchCommand(IDCANCEL);
}

bool CDialogBase::isDialogKeyTarget(QObject *watched) const
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || !(w == this || isAncestorOf(w)))
        return false;
    // A key meant for a nested dialog belongs to that dialog.
    for (QWidget *p = w; p && p != this; p = p->parentWidget())
        if (qobject_cast<CDialogBase *>(p))
            return false;
    return true;
}

bool CDialogBase::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::KeyPress || t == QEvent::KeyRelease) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == this || isAncestorOf(w))) {
            if (t == QEvent::KeyRelease) {
                m_keyAt = nullptr;   // the press has ended
                return QDialog::eventFilter(watched, event);
            }
            // A key a widget leaves goes on to its parent as the same event,
            // one step up at a time: that is the press already looked at.
            // Anything else is a new press, even at the same address and
            // time (as tests send them).
            const bool goingUp = event == m_keyEvent && m_keyAt && m_keyAt->parentWidget() == w;
            if (!goingUp)
                m_keyTranslated = false;
            m_keyEvent = event;
            m_keyAt = w;
            if (!m_keyTranslated && isDialogKeyTarget(w)) {
                m_keyTranslated = true;
                if (PreTranslateKey(static_cast<QKeyEvent *>(event)))
                    return true;
            }
            return false;
        }
    }
    if ((t == QEvent::FocusIn || t == QEvent::FocusOut) && watched != this) {
        auto *w = qobject_cast<QWidget *>(watched);
        const int id = controlId(w);
        if (id != -1 && m_items.value(id) == w) {
            const auto *f = static_cast<QFocusEvent *>(event);
            if (f->reason() != Qt::PopupFocusReason)
                dispatchNotify(id, t == QEvent::FocusIn ? Notify::SetFocus : Notify::KillFocus);
        }
    }
    return QDialog::eventFilter(watched, event);
}
