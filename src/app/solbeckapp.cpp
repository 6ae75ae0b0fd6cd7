#include "solbeckapp.h"

#include <QApplication>
#include <QMainWindow>

int CSolbeckApp::run(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("ソルベック"));
    w.showMaximized();
    return app.exec();
}
