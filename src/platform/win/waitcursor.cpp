#include "platform/win/waitcursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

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

void showBusyCursor()
{
    if (g_busy || !QGuiApplication::instance())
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
