#include "app/solbeckapp.h"

#include "app/dlglogin.h"
#include "app/dlgstart.h"
#include "app/mainframe.h"
#include "store/backup.h"
#include "store/lan.h"
#include "store/workfolders.h"

#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "platform/win/clickthrough.h"
#include "platform/win/dialogseam.h"
#include "platform/win/singleinstance.h"
#include "platform/win/startupbench.h"
#include "platform/win/waitcursor.h"
#include "resources/bitmaps.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QSocketNotifier>
#include <QTranslator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <unistd.h>
#include <utility>

namespace {
CSolbeckApp *g_app = nullptr;

// The signals by which the system ends a program: a logout, a shutdown or a
// service stop (SIGTERM), its terminal closing (SIGHUP), Ctrl+C (SIGINT).
constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int kEndSignalCount = int(std::size(kEndSignals));

// The write end of the pipe that the handler tells the event loop through.
int g_endSignalPipe = -1;

// Only what a signal handler may do: the signal's number into the pipe
// (non-blocking; one byte waiting is enough).
void noteEndSignal(int signo)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] const ssize_t written = ::write(g_endSignalPipe, &byte, 1);
    errno = saved;
}
} // namespace

// The handlers of the ending signals for as long as it lives; the event loop,
// whichever loop runs, reads what they noted and calls `ended` once.
class CSolbeckApp::EndSignals
{
public:
    explicit EndSignals(std::function<void(int)> ended)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
            qWarning("The ending signals cannot be watched: %s", qPrintable(qt_error_string(errno)));
            return;
        }
        m_read = fds[0];
        g_endSignalPipe = fds[1];
        m_notifier = std::make_unique<QSocketNotifier>(m_read, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this, ended = std::move(ended)] {
            unsigned char byte = 0;
            int first = 0;
            while (::read(m_read, &byte, 1) == 1)
                if (!first)
                    first = byte;
            if (first && !m_told) {
                m_told = true;
                ended(first);
            }
        });
        struct sigaction action = {};
        action.sa_handler = noteEndSignal;
        sigemptyset(&action.sa_mask);
        for (int signo : kEndSignals)
            sigaddset(&action.sa_mask, signo);
        // A call that the signal interrupts goes on: a look at the share is
        // never cut short by it (EINTR would read as a silent share).
        action.sa_flags = SA_RESTART;
        for (int i = 0; i < kEndSignalCount; ++i) {
            // A signal the program was started to ignore (nohup) stays ignored.
            if (::sigaction(kEndSignals[i], nullptr, &m_previous[i]) != 0 || m_previous[i].sa_handler == SIG_IGN)
                continue;
            m_installed[i] = ::sigaction(kEndSignals[i], &action, nullptr) == 0;
        }
    }
    ~EndSignals()
    {
        for (int i = 0; i < kEndSignalCount; ++i)
            if (m_installed[i])
                ::sigaction(kEndSignals[i], &m_previous[i], nullptr);
        m_notifier.reset();
        if (m_read >= 0) {
            ::close(std::exchange(g_endSignalPipe, -1));
            ::close(m_read);
        }
    }
    EndSignals(const EndSignals &) = delete;
    EndSignals &operator=(const EndSignals &) = delete;

private:
    int m_read = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previous[kEndSignalCount] = {};
    bool m_installed[kEndSignalCount] = {};
    bool m_told = false;
};

CSolbeckApp::CSolbeckApp() : m_instanceKey(kAppTitle)
{
    g_app = this;
}

CSolbeckApp::~CSolbeckApp()
{
    m_pMainFrame.reset();
    m_pInstance.reset();
    if (g_app == this)
        g_app = nullptr;
}

CSolbeckApp *CSolbeckApp::instance()
{
    return g_app;
}

bool CSolbeckApp::installQtTranslations()
{
    // Japanese whatever the desktop's language: the program speaks nothing else.
    auto *qt = new QTranslator(QCoreApplication::instance());
    if (!qt->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    return QCoreApplication::installTranslator(qt);
}

int CSolbeckApp::run(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(kAppTitle);
    QApplication::setWindowIcon(resources::loadIcon(128));
    // Qt's own print and file dialogs in Japanese (Debian's Qt translations).
    installQtTranslations();
    const auto realBoxes = platform::installWindowUi();
    const auto busyCursor = platform::installBusyCursor();
    const auto clickGuard = platform::installClickThroughGuard();
    CSolbeckApp app;
    return app.exec();
}

int CSolbeckApp::exec()
{
    m_pEndSignals = std::make_unique<EndSignals>([this](int signo) { endBySignal(signo); });
    if (InitInstance() && !m_endSignal)
        QApplication::exec();
    // Asked by the system: the window goes as its close does, without the
    // editors' questions.
    if (m_endSignal && m_pMainFrame)
        m_pMainFrame->closeWithoutQuestions();
    const int status = ExitInstance();
    m_pEndSignals.reset();
    return status;
}

void CSolbeckApp::endBySignal(int signo)
{
    m_endSignal = signo;
    // Every loop ends: the main one and a modal dialog's or a box's inside
    // it, whose caller takes the box's escape answer (キャンセル, いいえ) and
    // saves nothing; a box opened on the way out ends at once. The clean-up
    // follows in exec(), once they all have.
    QCoreApplication::exit(0);
}

bool CSolbeckApp::InitInstance()
{
    // One running copy: a second start brings the first to the front and ends.
    m_pInstance = std::make_unique<CSingleInstance>(m_instanceKey);
    if (m_pInstance->isAnotherRunning())
        return false;
    QObject::connect(m_pInstance.get(), &CSingleInstance::activationRequested,
                     [this] { bringMainWindowToFront(); });

    // A profile that could not be read or written has been reported; the
    // program runs on with what it could read (the personal folder at worst).
    // The system may end the program while a box of the start-up is open
    // (m_endSignal): the start goes no further than that box.
    setupWorkFolders();
    if (m_endSignal || !recoverInterruptedImport() || m_endSignal)
        return false;

    if (GetProfileInt(kSecSet, QStringLiteral("LoginCh"), 0) != 0) {
        CDlgLogin login(nullptr, GetProfileString(kSecSet, QStringLiteral("Login")));
        if (login.DoModal() != IDOK)
            return false;
    }

    m_pMainFrame = std::make_unique<CMainFrame>();
    if (!m_pMainFrame->LoadFrame()) {
        // A data folder could not be made; its message has been shown.
        m_pMainFrame.reset();
        return false;
    }
    if (m_endSignal)
        return false;
    // The other computers would not see this one at work: said, and the
    // work goes on.
    if (!createPresenceFile())
        reportStoreMessage(presenceFileMessage(errno, QStringLiteral("CSolbeckApp::InitInstance")));

    const bool bench = platform::startupBenchRequested();
    if (!bench) {
        CDlgStart splash;
        splash.DoModal();
    }

    showFolderStatus();
    warnAboutUserSpaceShare();
    if (m_endSignal)
        return false;
    // The desktop's size first, for a desktop without a window manager
    // that would maximise it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        m_pMainFrame->setGeometry(screen->availableGeometry());
    m_pMainFrame->showMaximized();
    if (bench)
        platform::quitWhenShownAndIdle(m_pMainFrame.get());
    return true;
}

int CSolbeckApp::ExitInstance()
{
    m_pInstance.reset();
    return 0;
}

QString CSolbeckApp::userSpaceShareWarning(const QString &folder)
{
    // A desktop's or sshfs's user-space mount replaces a file in two steps and
    // caches what other computers changed: the work goes on, but the user is
    // told how to mount the share safely.
    const QString kind = platform::userSpaceFileSystem(folder);
    if (kind.isEmpty())
        return QString();
    return folder + QStringLiteral("\n上記のデータ収納フォルダは、ユーザー空間のマウント（%1）上にあります。\n"
                                   "この方法では、他のコンピュータと共有するファイルを安全に置き換えられず、"
                                   "保存が失われるおそれがあります。\n"
                                   "共有フォルダは、カーネルのSMBクライアント（mount -t cifs）でマウントして下さい。")
                        .arg(kind);
}

void CSolbeckApp::warnAboutUserSpaceShare()
{
    const QString warning = userSpaceShareWarning(workPaths().dataFolder);
    if (!warning.isEmpty())
        MessageBoxEx(warning, QStringLiteral("データ収納フォルダの確認"), MB_OK | MB_ICONWARNING);
}

bool CSolbeckApp::recoverInterruptedImport()
{
    const QString caption = QStringLiteral("データの復元");
    const QString dataFolder = workPaths().dataFolder;
    RecoveryDetail detail;
    RecoveryOutcome outcome = finishInterruptedImport(dataFolder, &detail);
    if (outcome == RecoveryOutcome::OtherComputer) {
        // That computer may still be at it: only the user can tell.
        const QString text =
            QStringLiteral("コンピュータ [ %1 ] で行われたデータの復元が、途中で止まっています。\n\n"
                           "[ %1 ] のソルベックが終了していることを確かめてから、OK を押して下さい。\n%2\n\n"
                           "キャンセルを押すと、起動を中止します。")
                .arg(detail.computer, detail.decided ? QStringLiteral("この復元を、最後まで完了させます。")
                                                     : QStringLiteral("この復元を取り消し、元のデータに戻します。"));
        if (MessageBoxEx(text, caption, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return false;
        outcome = finishInterruptedImport(dataFolder, &detail, true);
    }
    switch (outcome) {
    case RecoveryOutcome::Nothing:
    case RecoveryOutcome::OtherComputer:
        return true;
    case RecoveryOutcome::Finished:
        MessageBoxEx(QStringLiteral("前回中断されたデータの復元を、完了させました。"), caption, MB_OK | MB_ICONINFORMATION);
        return true;
    case RecoveryOutcome::Undone:
        MessageBoxEx(QStringLiteral("前回中断されたデータの復元を取り消し、元のデータに戻しました。"), caption,
                     MB_OK | MB_ICONINFORMATION);
        return true;
    case RecoveryOutcome::LeftAlone:
        MessageBoxEx(QStringLiteral("データ収納フォルダの隣に、データの復元の作業に使う名前で、次のものがあります。\n%1\n\n"
                                    "ソルベックの復元が残したものではないため、何もせずにそのままにしました。\n"
                                    "中身を確認して、移動するか名前を変えて下さい。")
                         .arg(detail.folders),
                     caption, MB_OK | MB_ICONWARNING);
        return true;
    case RecoveryOutcome::Failed:
        break;
    }
    MessageBoxEx(QStringLiteral("前回中断されたデータの復元を整理できませんでした。\n"
                                "次のフォルダを確認してから、起動して下さい。\n") + detail.folders,
                 caption, MB_OK | MB_ICONERROR);
    return false;
}

bool CSolbeckApp::showFolderStatus()
{
    CMainFrame *frame = g_app ? g_app->mainFrame() : nullptr;
    if (!frame || !frame->hasStatusBar())
        return false;
    const QString personal = platform::joinPath(getPersonalFolder(), kDataFolderName);
    // Compared exactly: a path that differs only in letter case is another folder.
    const bool shared = workPaths().dataFolder != personal;
    frame->setPaneText(0, shared ? QStringLiteral("共有フォルダを参照") : QStringLiteral("個人フォルダを参照"));
    return shared;
}

void CSolbeckApp::OnAppAbout()
{
    CAboutDlg(g_app ? g_app->mainFrame() : nullptr).DoModal();
}

void CSolbeckApp::bringMainWindowToFront()
{
    QWidget *w = m_pMainFrame.get();
    // Not before start-up has shown it (a second start during the splash).
    if (!w || !w->isVisible())
        return;
    // Restored as it was before it was minimised (maximised, as a rule).
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}
