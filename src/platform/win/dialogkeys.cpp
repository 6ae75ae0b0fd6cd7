// The keys of CDialogBase: Esc, Enter and the close box as commands, and
// every key of the dialog's controls seen first by PreTranslateKey.
#include "dialogbase.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QApplication>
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
        // A push button with the focus is the default while it has it.
        int id = focusedPushButton();
        if (!id)
            id = m_defaultId ? m_defaultId : int(IDOK);
        QWidget *w = item(id);
        if (!w || (w->isEnabled() && !w->isHidden()))
            dispatchCommand(id);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

int CDialogBase::focusedPushButton() const
{
    auto *b = qobject_cast<QPushButton *>(focusWidget());
    const int id = b && isAncestorOf(b) ? controlId(b) : -1;
    return id == -1 ? 0 : id;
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

// One application-wide filter for all dialogs: each event passes one filter,
// not one per dialog, and only key presses and focus changes go further.
class DialogEventWatcher : public QObject
{
public:
    using QObject::QObject;
    ~DialogEventWatcher() override { s_watcher = nullptr; }

    // A plain pointer, so that a dialog that outlives the application (a
    // static one) finds none at the very end.
    static DialogEventWatcher *instance(bool create)
    {
        if (!s_watcher && create && qApp) {
            s_watcher = new DialogEventWatcher(qApp);
            qApp->installEventFilter(s_watcher);
        }
        return s_watcher;
    }

    QList<CDialogBase *> dialogs;   // in the order they were made

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            break;
        default:
            return false;
        }
        // The newest dialog first, as application filters are called; one
        // that a handler has closed meanwhile is passed over.
        const QList<CDialogBase *> now = dialogs;
        for (qsizetype i = now.size() - 1; i >= 0; --i) {
            CDialogBase *d = now.at(i);
            if (dialogs.contains(d) && d->filterKeyOrFocus(watched, event))
                return true;
        }
        return false;
    }

private:
    static inline DialogEventWatcher *s_watcher = nullptr;
};

void CDialogBase::watchKeysAndFocus()
{
    if (DialogEventWatcher *w = DialogEventWatcher::instance(true))
        w->dialogs.append(this);
}

void CDialogBase::unwatchKeysAndFocus()
{
    if (DialogEventWatcher *w = DialogEventWatcher::instance(false))
        w->dialogs.removeOne(this);
}

bool CDialogBase::filterKeyOrFocus(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::KeyPress || t == QEvent::KeyRelease) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == this || isAncestorOf(w))) {
            if (t == QEvent::KeyRelease) {
                m_keyAt = nullptr;   // the press has ended
                return false;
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
    return false;
}
