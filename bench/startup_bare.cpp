// The baseline of the start-up bench: a bare QMainWindow with a menu bar of
// the program's size (eight pop-ups of ten items) and a status bar, shown
// maximised, ending as the program does under SOLBECK_BENCH_STARTUP=1.
#include "platform/win/startupbench.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ソルベック"));
    for (int m = 0; m < 8; ++m) {
        QMenu *menu = window.menuBar()->addMenu(QStringLiteral("メニュー%1(&%2)").arg(m + 1).arg(m + 1));
        for (int i = 0; i < 10; ++i)
            menu->addAction(QStringLiteral("項目 %1-%2").arg(m + 1).arg(i + 1));
    }
    window.statusBar()->addWidget(new QLabel(QStringLiteral("個人フォルダを参照")), 1);
    window.setCentralWidget(new QWidget);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    platform::quitWhenShownAndIdle(&window);
    return QApplication::exec();
}
