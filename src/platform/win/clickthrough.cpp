/*
 * An application-wide event filter compares each mouse press with the one before it and decides
 * whether to swallow it. The verdict stays in one flag, which the double click and the release
 * that follow obey; the release clears it. The application object must exist before the guard is
 * made, as the constructor installs the filter on it.
 */
#include "platform/win/clickthrough.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWidget>

namespace platform {

namespace {

class ClickThroughGuard : public QObject
{
public:
    ClickThroughGuard() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return onPress(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event));
        case QEvent::MouseButtonDblClick:
            return m_swallowing;
        case QEvent::MouseButtonRelease:
            if (!m_swallowing)
                return false;
            m_swallowing = false;
            return true;
        default:
            return false;
        }
    }

private:
    bool onPress(QWidget *target, QMouseEvent *press)
    {
        // A press travels up through the parents that ignore it: it is
        // judged once.
        if (press->timestamp() == m_lastTime && press->button() == m_lastButton && m_lastTime != 0)
            return m_swallowing;
        const QStyleHints *hints = QGuiApplication::styleHints();
        const QPoint at = press->globalPosition().toPoint();
        // A destroyed window reads as null here and counts as closed, just like a hidden one.
        const bool closedSince = m_lastWindow.isNull() || !m_lastWindow->isVisible();
        const bool secondOfDouble = m_lastTime != 0 && press->button() == m_lastButton &&
                                    press->timestamp() - m_lastTime < ulong(hints->mouseDoubleClickInterval()) &&
                                    (at - m_lastAt).manhattanLength() <= hints->mouseDoubleClickDistance() * 2;
        QWidget *window = target->window();
        m_swallowing = secondOfDouble && closedSince && window != m_lastWindow;
        m_lastTime = press->timestamp();
        m_lastButton = press->button();
        m_lastAt = at;
        // A swallowed press keeps the closed window as the reference while its time and place move
        // on. Presses at 0, 200 and 400 ms, with an interval of 500 and the first closing its
        // window, lose both the second and the third.
        if (!m_swallowing)
            m_lastWindow = window;
        return m_swallowing;
    }

    ulong m_lastTime = 0;
    Qt::MouseButton m_lastButton = Qt::NoButton;
    QPoint m_lastAt;
    QPointer<QWidget> m_lastWindow;
    bool m_swallowing = false;
};

} // namespace

std::unique_ptr<QObject> installClickThroughGuard()
{
    return std::make_unique<ClickThroughGuard>();
}

} // namespace platform
