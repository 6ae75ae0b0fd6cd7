#pragma once
// The end of a start-up bench run. With SOLBECK_BENCH_STARTUP=1 in its
// environment (benches only; never set by the program or its scripts) the
// program skips its splash and ends as soon as its main window has been
// shown and painted and the event loop has nothing left to do. bench/startup
// times that against a bare window that ends the same way. With
// SOLBECK_BENCH_SHOT=FILE.png as well, the window is grabbed to that file just
// before it ends, so that two builds can be compared pixel for pixel. Header
// only: the bare window includes it without linking the program's libraries.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

namespace platform {

inline bool startupBenchRequested()
{
    return qEnvironmentVariableIntValue("SOLBECK_BENCH_STARTUP") == 1;
}

// Call after showing `window`: its first exposure paints it; the next time
// the event loop would wait, the application quits.
inline void quitWhenShownAndIdle(QWidget *window)
{
    class Watcher : public QObject
    {
    public:
        using QObject::QObject;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (!m_armed && event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
                m_armed = true;
                connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                    const QString shot = qEnvironmentVariable("SOLBECK_BENCH_SHOT");
                    if (!shot.isEmpty())
                        static_cast<QWidget *>(parent())->grab().save(shot);
                    QCoreApplication::quit();
                });
            }
            return false;
        }

    private:
        bool m_armed = false;
    };
    if (QWindow *handle = window->windowHandle())
        handle->installEventFilter(new Watcher(window));
}

} // namespace platform
