// Screenshots for comparing two builds pixel for pixel: the main window with
// each of its twelve pages shown in turn, and every dialog template built
// bare. Run it under Xvfb with HOME set to a store made by startup_store:
//
//   pageshots FOLDER        writes FOLDER/page-NN.png and FOLDER/dialog-ID.png
//
// With PAGESHOTS_CHAIN=1 it also prints each page's focus chain (class, id,
// focus policy) to stderr, to compare the tab order of two builds.
#include "app/childview.h"
#include "app/mainframe.h"
#include "app/solbeckapp.h"
#include "platform/win/dialogbase.h"
#include "platform/win/dialogseam.h"
#include "platform/win/dialogtemplate.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    // No splash, as in the start-up bench.
    qputenv("SOLBECK_BENCH_STARTUP", "1");
    QApplication qapp(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pageshots FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    QApplication::setApplicationName(QStringLiteral("ソルベック"));
    // A blinking caret would differ from one grab to the next.
    QApplication::setCursorFlashTime(0);
    const auto realBoxes = platform::installWindowUi();
    CSolbeckApp app;
    if (!app.InitInstance())
        return 1;
    CMainFrame *frame = app.mainFrame();
    // As the program's event loop does when it starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    for (int p = 0; p < CChildView::kPageCount; ++p) {
        frame->view()->showPage(p, false);
        QApplication::processEvents();
        frame->grab().save(out.filePath(QStringLiteral("page-%1.png").arg(p, 2, 10, QLatin1Char('0'))));
        if (qEnvironmentVariableIsSet("PAGESHOTS_CHAIN")) {
            QWidget *f = frame->focusWidget();
            std::fprintf(stderr, "page %d focus %s %d\n", p, f ? f->metaObject()->className() : "-", CDialogBase::controlId(f));
            CDialogBase *d = frame->view()->page(p);
            QWidget *w = d;
            do {
                std::fprintf(stderr, "  %s %d %d\n", w->metaObject()->className(), CDialogBase::controlId(w), int(w->focusPolicy()));
                w = w->nextInFocusChain();
            } while (w != d && d->isAncestorOf(w));
        }
    }
    for (int id : resources::dialogTemplateIds()) {
        CDialogBase d(id);
        d.grab().save(out.filePath(QStringLiteral("dialog-%1.png").arg(id)));
    }
    app.ExitInstance();
    return 0;
}
