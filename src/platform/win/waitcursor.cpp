#include "platform/win/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

bool g_busy = false;

void restoreCursor()
{
    if (!g_busy)
        return;
    g_busy = false;
    QGuiApplication::restoreOverrideCursor();
}

// A cursor shows only over a window of the program. Before the first one
// is shown (the list load at start-up) the busy cursor would show nowhere,
// and the window shown next would come up busy, loading the theme's busy
// and arrow cursors for a moment's wait nobody sees.
bool anyWindowShown()
{
    const auto windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [](const QWindow *w) { return w->isVisible(); });
}

void showBusyCursor()
{
    if (g_busy || !QGuiApplication::instance() || !anyWindowShown())
        return;
    g_busy = true;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Queued: it runs as soon as any event loop turns, which is when the
    // program listens to the user again.
    QTimer::singleShot(0, QGuiApplication::instance(), &restoreCursor);
}

} // namespace

WaitNoticeSeam::Installer installBusyCursor()
{
    return WaitNoticeSeam::Installer(&showBusyCursor);
}

} // namespace platform
