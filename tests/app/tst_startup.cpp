// Start-up and shut-down of the program against a fresh home folder: the
// personal folder, the profile, the data store, this computer's presence in
// LOCK, the password, the start page, the status pane, and a clean LOCK
// folder after the window closes.
#include "helper_app.h"
#include "store/helper_store.h"

#include "app/dlglogin.h"
#include "app/dlgstart.h"
#include "app/loginpassword.h"
#include "master/dlgbase.h"
#include "platform/core/fileops.h"
#include "store/lan.h"

#include "resources/ids/dlgbase.h"
#include "resources/ids/dlglogin.h"
#include "resources/ids/dlgstart.h"
#include "resources/ids/menu128.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program that endsOnTheSystemsSignal starts: this test program again,
// run as the program runs (CSolbeckApp::exec, real boxes) on its own home.
const char *const kEndingHome = "SOLBECK_ENDING_HOME";
const char *const kEndingKey = "SOLBECK_ENDING_KEY";
const char *const kEndingAsk = "SOLBECK_ENDING_ASK";   // "1": the window's close asks about a changed invoice

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// What the program said on its standard output, line by line, until `line`
// (FALSE when it never came, or the program ended first).
bool waitForLine(QProcess &p, const QString &line, QByteArray &out)
{
    QElapsedTimer waited;
    waited.start();
    while (!QString::fromUtf8(out).split(u'\n').contains(line)) {
        if (p.state() == QProcess::NotRunning || waited.elapsed() > 60000)
            return false;
        p.waitForReadyRead(200);
        out += p.readAllStandardOutput();
    }
    return true;
}

} // namespace

class TstStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void startsOnAnEmptyHome();
    void startPageFollowsBaseSettings_data();
    void startPageFollowsBaseSettings();
    void editorsTakeTheirDefaultsFromBaseSettings();
    void statusPaneNamesTheDataStore_data();
    void statusPaneNamesTheDataStore();
    void password_data();
    void password();
    void dataFolderThatCannotBeMadeEndsStartUp();
    void aPresenceFileThatCannotBeMadeIsSaid_data();
    void aPresenceFileThatCannotBeMadeIsSaid();
    void profileLooksUnansweredNeverRewriteIt_data();
    void profileLooksUnansweredNeverRewriteIt();
    void baseSettingsUnansweredAtTheStartAreNeverSavedOver();
    void closingLeavesLockClean();
    void endsOnTheSystemsSignal_data();
    void endsOnTheSystemsSignal();
    void splashSitsAThirdOfTheWayDownForASecond();
    void anEditorThatRefusesKeepsTheWindowOpen();
    void qtDialogsSpeakJapanese();
};

void TstStartup::initTestCase()
{
    // Started again by endsOnTheSystemsSignal as the program it signals.
    const QString home = qEnvironmentVariable(kEndingHome);
    if (home.isEmpty())
        return;
    const platform::DocumentsFolderSeam::Installer documents(home);
    const platform::ComputerNameSeam::Installer computer(QStringLiteral("PC1"));
    const auto realBoxes = platform::installWindowUi();
    const bool ask = qEnvironmentVariableIntValue(kEndingAsk) == 1;
    int status = -1;
    {
        CSolbeckApp app;
        app.setInstanceKey(qEnvironmentVariable(kEndingKey));
        // Once the window is up: this computer holds a document and a named
        // block, and with `ask` a changed invoice has the window's close ask
        // whether to save it, its box open when the signal comes.
        std::function<void()> whenUp = [&] {
            CMainFrame *frame = app.mainFrame();
            if (!frame || !frame->isVisible()) {
                QTimer::singleShot(50, whenUp);
                return;
            }
            if (ask) {
                frame->runCommand(ID_SEIKYU_NEW);
                frame->view()->m_dlgSeikyu.setModified(true);
            }
            QString holder;
            if (LAN_LogIn(u'S', QStringLiteral("2025"), QStringLiteral("S25-0101-01"), {}, {}, &holder) ||
                !LAN_BlockIn(QStringLiteral("_CLASS_"), &holder))
                return say("no block");
            if (!ask)
                return say("up");
            QTimer::singleShot(0, [] {
                say(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) ? "asked" : "no question");
            });
            frame->runCommand(ID_APP_EXIT);
        };
        QTimer::singleShot(0, whenUp);
        status = app.exec();
    }
    say("ended");
    std::exit(status);
}

void TstStartup::startsOnAnEmptyHome()
{
    AppFixture f;
    QVERIFY(f.start());

    QCOMPARE(IniProfile(f.profilePath()).getString(QStringLiteral("Set"), QStringLiteral("ReceptF")), f.personal());
    const QStringList folders = QDir(f.dataFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QCOMPARE(folders, (QStringList{"Detail", "ERROR", "INF", "ITM", "LOCK", "Mitumori", "Nohin", "Order", "Receipt",
                                   "Seikyu"}));
    // This computer announces itself with an empty presence file.
    QCOMPARE(f.lockEntries(), QStringList{"PC1.FLAG"});
    QCOMPARE(QFileInfo(f.lock() + QStringLiteral("/PC1.FLAG")).size(), 0);

    // The splash ran (the modal seam closed it) before the window showed.
    QCOMPARE(f.dialogs.dialogs.size(), 1);
    QCOMPARE(f.dialogs.dialogs.first().templateId, IDD_START);
    QVERIFY(f.boxes.boxes.isEmpty());

    CMainFrame *frame = f.frame();
    QVERIFY(frame && frame->isVisible());
    QVERIFY(frame->isMaximized());
    QCOMPARE(frame->windowTitle(), QStringLiteral("ソルベック"));
    QCOMPARE(frame->paneText(0), QStringLiteral("個人フォルダを参照"));
    QCOMPARE(frame->paneText(1), QStringLiteral("CAP"));
    QCOMPARE(frame->paneText(2), QStringLiteral("NUM"));
    QCOMPARE(frame->paneText(3), QStringLiteral("SCRL"));
    // Without MyCompany.dst the estimate list is the start page, alone on show.
    QCOMPARE(f.view()->currentPage(), 5);
    for (int p = 0; p < CChildView::kPageCount; ++p)
        QCOMPARE(f.view()->page(p)->isVisible(), p == 5);
    QCOMPARE(f.view()->page(5)->size(), f.view()->size());
}

void TstStartup::startPageFollowsBaseSettings_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("page");
    QTest::newRow("invoice list") << "0" << 1;
    QTest::newRow("delivery-slip list") << "1" << 3;
    QTest::newRow("estimate list") << "2" << 5;
    QTest::newRow("statement list") << "3" << 7;
    QTest::newRow("4") << "4" << 1;
    QTest::newRow("not a number") << "x" << 1;
    QTest::newRow("empty") << "" << 1;
}

void TstStartup::startPageFollowsBaseSettings()
{
    QFETCH(QString, line);
    QFETCH(int, page);
    AppFixture f;
    f.writeBaseSettings({{BaseStartPage, line}});
    QVERIFY(f.start());
    QCOMPARE(f.view()->currentPage(), page);
    QVERIFY(f.view()->page(page)->isVisible());
}

void TstStartup::editorsTakeTheirDefaultsFromBaseSettings()
{
    AppFixture f;
    f.writeBaseSettings({{BaseDateNotation, "1"},
                         {BaseTaxRate, "8"},
                         {BaseTaxModeMNO, "2"},
                         {BaseTaxModeSD, "0"},
                         {BaseTaxRounding, "1"},
                         {BaseLineRounding, "x"}});
    QVERIFY(f.start());
    CChildView *v = f.view();
    struct Expected {
        CEditorPage *page;
        QString rate;
        int taxRound, lineRound, taxMode, dateNotation;
    };
    // Statements take no tax rate; receipts no line rounding or tax mode.
    const Expected expected[] = {
        {&v->m_dlgSeikyu, "8", 1, 0, 0, 0}, {&v->m_dlgNohin, "8", 1, 0, 2, 0}, {&v->m_dlgMitumori, "8", 1, 0, 2, 0},
        {&v->m_dlgDetail, "", 0, 0, 0, 0},  {&v->m_dlgOrder, "8", 1, 0, 2, 0}, {&v->m_dlgReceipt, "8", 1, 0, 0, 1},
    };
    for (const Expected &e : expected) {
        const QByteArray kind = e.page->doc().name.toUtf8();
        QVERIFY2(e.page->defaults().taxRate == e.rate, kind.constData());
        QVERIFY2(e.page->defaults().taxRounding == e.taxRound, kind.constData());
        QVERIFY2(e.page->defaults().lineRounding == e.lineRound, kind.constData());
        QVERIFY2(e.page->defaults().taxMode == e.taxMode, kind.constData());
        QVERIFY2(e.page->defaults().dateNotation == e.dateNotation, kind.constData());
        // ... and a new document starts with them.
        QCOMPARE(e.page->working().rate, e.rate);
        QCOMPARE(e.page->working().taxMode, e.taxMode);
    }
}

void TstStartup::statusPaneNamesTheDataStore_data()
{
    QTest::addColumn<QString>("receptF");   // relative to the home folder; "-" not set
    QTest::addColumn<QString>("pane");
    QTest::addColumn<bool>("shared");
    QTest::newRow("not set") << "-" << "個人フォルダを参照" << false;
    QTest::newRow("empty") << "" << "個人フォルダを参照" << false;
    QTest::newRow("the personal folder") << "ソルベック" << "個人フォルダを参照" << false;
    QTest::newRow("another folder") << "shared" << "共有フォルダを参照" << true;
    QTest::newRow("differs in letter case only") << "ソルベック-CASE" << "共有フォルダを参照" << true;
}

void TstStartup::statusPaneNamesTheDataStore()
{
    QFETCH(QString, receptF);
    QFETCH(QString, pane);
    QFETCH(bool, shared);
    AppFixture f;
    if (receptF == QLatin1String("ソルベック-CASE")) {
        // The personal folder's path in another letter case.
        QString p = f.personal();
        p.replace(QStringLiteral("/Docs/"), QStringLiteral("/DocS/"));
        QVERIFY(QDir().mkpath(p));
        f.writeProfile(QStringLiteral("Set"), QStringLiteral("ReceptF"), p);
    } else if (receptF != QLatin1String("-")) {
        f.writeProfile(QStringLiteral("Set"), QStringLiteral("ReceptF"),
                       receptF.isEmpty() ? QString() : f.home() + u'/' + receptF);
    }
    // A shared root without a data store asks; the personal folder never.
    if (shared)
        f.boxes.answer(IDYES);
    QVERIFY(f.start());
    QCOMPARE(f.boxes.boxes.size(), shared ? 1 : 0);
    QCOMPARE(f.frame()->paneText(0), pane);
    QCOMPARE(CSolbeckApp::showFolderStatus(), shared);
    QVERIFY(QFileInfo::exists(workPaths().lock + QStringLiteral("/PC1.FLAG")));
}

void TstStartup::password_data()
{
    QTest::addColumn<QString>("loginCh");
    QTest::addColumn<QString>("stored");     // "hash:<password>" stores the hash of the password
    QTest::addColumn<QString>("entered");    // "-": the dialog is cancelled
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("message");
    QTest::newRow("off, even with a password") << "0" << "hash:secret" << "" << false << true << "";
    QTest::newRow("not set") << "-" << "hash:secret" << "" << false << true << "";
    QTest::newRow("right") << "1" << "hash:秘密のpass" << "秘密のpass" << true << true << "";
    QTest::newRow("wrong ends silently") << "1" << "hash:secret" << "Secret" << true << false << "";
    QTest::newRow("cancelled") << "1" << "hash:secret" << "-" << true << false << "";
    QTest::newRow("no password: empty entry") << "1" << "" << "" << true << true << "";
    QTest::newRow("no password: anything else") << "1" << "" << "x" << true << false << "";
    QTest::newRow("unreadable stored text") << "1" << "xK3#pq" << "xK3#pq" << true << false
                                            << "保存されているログインパスワードが読み取れません。\n起動出来ません。";
}

void TstStartup::password()
{
    QFETCH(QString, loginCh);
    QFETCH(QString, stored);
    QFETCH(QString, entered);
    QFETCH(bool, asked);
    QFETCH(bool, starts);
    QFETCH(QString, message);
    AppFixture f;
    if (loginCh != QLatin1String("-"))
        f.writeProfile(QStringLiteral("Set"), QStringLiteral("LoginCh"), loginCh);
    f.writeProfile(QStringLiteral("Set"), QStringLiteral("Login"),
                   stored.startsWith(QLatin1String("hash:")) ? hashLoginPassword(stored.mid(5)) : stored);
    if (asked)
        f.dialogs.add([&](CDialogBase &d) {
        QCOMPARE(d.templateId(), IDD_LOGIN);
        QCOMPARE(d.caption(), QStringLiteral("ソルベック(VELD)"));
        if (entered == QLatin1String("-")) {
            d.pressButton(IDCANCEL);
            return;
        }
        d.setItemText(IDC_LOGIN_PASSWORD, entered);
        d.pressButton(IDOK);
    });

    f.boxes.answer(IDOK, message.isEmpty() ? 0 : 1);
    QCOMPARE(f.start(), starts);
    QCOMPARE(!f.dialogs.dialogs.isEmpty() && f.dialogs.dialogs.first().templateId == IDD_LOGIN, asked);
    QCOMPARE(f.boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.frame() != nullptr, starts);
    // Nothing is set up for a program that does not start.
    QCOMPARE(QFileInfo::exists(f.lock() + QStringLiteral("/PC1.FLAG")), starts);
}

void TstStartup::dataFolderThatCannotBeMadeEndsStartUp()
{
    AppFixture f;
    QDir().mkpath(f.personal());
    f.touch(f.dataFolder());   // a file where the data folder belongs
    f.boxes.answer(IDOK);
    QVERIFY(!f.start());
    QCOMPARE(f.boxes.captions(), QStringList{"データ収納フォルダ生成エラー"});
    QVERIFY(f.frame() == nullptr);
    QVERIFY(baseSettings() == nullptr);
    QVERIFY(f.dialogs.dialogs.isEmpty());   // no splash either
}

void TstStartup::aPresenceFileThatCannotBeMadeIsSaid_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("says");
    QTest::newRow("a full disk") << ENOSPC << QStringLiteral("ディスクの空き容量が不足しています。");
    QTest::newRow("the share's error") << EIO << QStringLiteral("共有フォルダが応答しませんでした。");
}

// LOCK has no room for this computer's presence file: the start says once
// that the other computers will not see this one at work, and records it;
// the program runs on.
void TstStartup::aPresenceFileThatCannotBeMadeIsSaid()
{
    QFETCH(int, error);
    QFETCH(QString, says);
    AppFixture f;
    {
        const FailingWrites disk(platform::WriteStep::Write, error, f.lock());
        f.boxes.answer(IDOK);
        QVERIFY(f.start());
    }
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("作業中の記録")});
    const QString text = f.boxes.texts().first();
    QVERIFY2(text.contains(says) && text.contains(QStringLiteral("他のコンピュータからは")), qPrintable(text));
    QCOMPARE(f.lockEntries(), QStringList());
    const QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), 1);
    QVERIFY2(logs.first().contains(f.lock() + QStringLiteral("/PC1.FLAG")), qPrintable(logs.first()));
    QVERIFY(f.frame() && f.frame()->isVisible());
}

void TstStartup::profileLooksUnansweredNeverRewriteIt_data()
{
    QTest::addColumn<int>("from");    // the first look at the profile left unanswered (1: the start's first)
    QTest::addColumn<int>("count");   // how many; -1: every look from there on
    QTest::addColumn<QList<int>>("answers");   // to the boxes that come
    // Each read of the profile looks at it twice: whether it is there, and
    // its size right before the open.
    QTest::newRow("the first look") << 1 << 1 << QList<int>();
    QTest::newRow("the first two looks") << 1 << 2 << QList<int>();
    QTest::newRow("the data root's look") << 3 << 1 << QList<int>();
    QTest::newRow("the look whether it names one") << 5 << 1 << QList<int>();
    QTest::newRow("the third to sixth looks") << 3 << 4 << QList<int>();
    QTest::newRow("none at the start") << 0 << 0 << QList<int>();
    QTest::newRow("every look: tried again, then the personal folder") << 1 << -1 << QList<int>{IDRETRY, IDCANCEL};
}

// A profile that names the office's shared folder, whose looks the share
// (Documents on a network drive) leaves unanswered at the start: the start
// asks again and reaches the office's store once the share answers, without
// a store of its own in the personal folder; only the user's キャンセル
// starts the run in the personal folder. It never takes the profile for
// missing, never writes the personal folder into it and never replaces it,
// and neither does a setting written later while its looks go unanswered.
void TstStartup::profileLooksUnansweredNeverRewriteIt()
{
    QFETCH(int, from);
    QFETCH(int, count);
    QFETCH(QList<int>, answers);
    AppFixture f;
    const QString share = f.home() + QStringLiteral("/office");
    QVERIFY(QDir().mkpath(share + QStringLiteral("/VeldornData")));
    f.writeProfile(kSecSet, QStringLiteral("ReceptF"), share);
    f.writeProfile(kSecSet, QStringLiteral("Sign"), QStringLiteral("山田"));
    const QByteArray before = fileBytes(f.profilePath());

    int looks = 0;
    bool silent = false;
    const platform::FileStatusSeam::Installer documents([&](const QString &path) {
        if (path != f.profilePath())
            return 0;
        ++looks;
        return silent || (looks >= from && (count < 0 || looks < from + count) && from > 0) ? EIO : 0;
    });
    const platform::PauseSeam::Installer noWaits([](int) {});
    f.boxes.answers = answers;
    f.boxes.allowUnscripted();
    QVERIFY(f.start());
    QCOMPARE(fileBytes(f.profilePath()), before);
    const QStringList profileBoxes = f.boxes.texts().filter(f.profilePath());
    QCOMPARE(profileBoxes.size(), answers.size());
    for (const auto &box : std::as_const(f.boxes.boxes))
        QCOMPARE(box.buttons(), unsigned(MB_RETRYCANCEL));
    const bool personal = !answers.isEmpty();
    QCOMPARE(workPaths().dataFolder, personal ? f.dataFolder() : share + QStringLiteral("/VeldornData"));
    if (!personal)
        QVERIFY(!QFileInfo::exists(f.dataFolder()));

    // A setting written while the share does not answer.
    silent = true;
    f.boxes.clear();
    WriteProfileInt(kSecSet, QStringLiteral("CellDirect"), 1);
    QCOMPARE(fileBytes(f.profilePath()), before);
    QVERIFY(!QFileInfo::exists(f.profilePath() + QStringLiteral("_tmp")));
    QCOMPARE(f.boxes.captions(), personal ? QStringList() : QStringList{"設定ファイルの書き込みエラー"});
}

// MyCompany.dst whose looks go unanswered through the start and the opening
// of 基本設定: said once at each read, and the dialog's 保存 after the share
// answers again writes nothing over the company's lines.
void TstStartup::baseSettingsUnansweredAtTheStartAreNeverSavedOver()
{
    AppFixture f;
    f.writeBaseSettings({{BaseCompanyLine1, "株式会社山田商店"}, {BaseCompanyLines678, "振込先：みずほ銀行<>普通 1234567<>"},
                         {BaseStartPage, "0"}});
    const QString dst = f.dataFolder() + QStringLiteral("/INF/MyCompany.dst");
    const QByteArray before = fileBytes(dst);
    bool silent = true;
    const platform::FileStatusSeam::Installer share(
        [&](const QString &path) { return silent && path.startsWith(dst) ? EIO : 0; });
    f.boxes.allowUnscripted();
    QVERIFY(f.start());
    const QStringList unread = f.boxes.texts().filter(QStringLiteral("基本設定ファイルが読み込めません"));
    QCOMPARE(unread.size(), 1);
    QVERIFY2(unread.first().contains(QStringLiteral("共有フォルダが応答しませんでした。")), qPrintable(unread.first()));

    f.boxes.clear();
    bool ended = true;
    f.dialogs.expect<CDlgBase>([&](CDlgBase &d) {
        silent = false;
        d.pressButton(IDC_BASE_SAVE);
        ended = d.isEnded();
        d.EndDialog(IDCANCEL);
    });
    f.frame()->runCommand(ID_BASE_SETTING);
    QCOMPARE(f.dialogs.pendingScripts(), 0);
    QVERIFY(!ended);
    QCOMPARE(fileBytes(dst), before);
    QVERIFY(!f.boxes.texts().contains(QStringLiteral("現在の設定を、保存しました。　　　　")));
    QVERIFY2(f.boxes.texts().last().contains(QStringLiteral("保存")), qPrintable(f.boxes.texts().join(u'|')));
}

void TstStartup::closingLeavesLockClean()
{
    AppFixture f;
    QVERIFY(f.start());
    // This computer holds a document and a named block; PC2 runs too and
    // holds a block of its own.
    QString holder;
    QVERIFY(!LAN_LogIn(u'S', QStringLiteral("2025"), QStringLiteral("S25-0101-01"), {}, {}, &holder));
    QVERIFY(LAN_BlockIn(QStringLiteral("_CLASS_"), &holder));
    f.touch(f.lock() + QStringLiteral("/PC2.FLAG"));
    f.holdBlockElsewhere(QStringLiteral("_UNIT_"), QStringLiteral("PC2"));

    QVERIFY(f.frame()->close());
    QCOMPARE(f.lockEntries(), (QStringList{"PC2.FLAG", "PC2._UNIT_", "_UNIT_"}));
    QVERIFY(baseSettings() == nullptr);
    QVERIFY(f.boxes.boxes.isEmpty());
}

void TstStartup::endsOnTheSystemsSignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ask");       // the save question's box is open
    QTest::addColumn<bool>("ignored");   // started to ignore the signal (nohup): SIGTERM follows
    QTest::newRow("SIGTERM (a logout, a shutdown, a service stop)") << int(SIGTERM) << false << false;
    QTest::newRow("SIGHUP (its terminal closed)") << int(SIGHUP) << false << false;
    QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT) << false << false;
    QTest::newRow("SIGTERM while the save question is open") << int(SIGTERM) << true << false;
    QTest::newRow("SIGHUP under nohup, then SIGTERM") << int(SIGHUP) << false << true;
}

// The system ends the program (a logout, a shutdown, a service stop, its
// terminal closing) as its user's close does, without the questions: it ends
// at once with status 0, nothing unsaved is written, and this computer's
// presence and blocks leave LOCK while another computer's stay.
void TstStartup::endsOnTheSystemsSignal()
{
    QFETCH(int, signal);
    QFETCH(bool, ask);
    QFETCH(bool, ignored);
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/ソルベック/VeldornData");
    const QString lock = data + QStringLiteral("/LOCK");
    QVERIFY(QDir().mkpath(lock + QStringLiteral("/_UNIT_")));
    QVERIFY(QDir().mkpath(lock + QStringLiteral("/PC2._UNIT_")));
    QFile(lock + QStringLiteral("/PC2.FLAG")).open(QIODevice::WriteOnly);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kEndingHome), home.path());
    env.insert(QString::fromLatin1(kEndingKey), AppFixture::uniqueInstanceKey());
    env.insert(QString::fromLatin1(kEndingAsk), ask ? QStringLiteral("1") : QStringLiteral("0"));
    program.setProcessEnvironment(env);
    // As a desktop or a terminal starts it, whatever the shell running the
    // tests left ignored.
    program.setChildProcessModifier([ignored, signal] {
        for (int s : {SIGTERM, SIGHUP, SIGINT})
            ::signal(s, ignored && s == signal ? SIG_IGN : SIG_DFL);
    });
    // QTest's own handler of fatal signals would stand in for what the
    // program was started with.
    program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-nocrashhandler")});
    QByteArray out;
    QVERIFY2(waitForLine(program, ask ? QStringLiteral("asked") : QStringLiteral("up"), out), out.constData());
    const auto lockNow = [&] {
        return QDir(lock).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    };
    QCOMPARE(lockNow(), (QStringList{"PC1.FLAG", "PC1.S2025S25-0101-01", "PC1._CLASS_", "PC2.FLAG", "PC2._UNIT_",
                                     "S2025S25-0101-01", "_CLASS_", "_UNIT_"}));

    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    if (ignored) {
        // It goes on, in LOCK, until it is ended otherwise.
        QVERIFY(!program.waitForFinished(1000));
        QVERIFY(QFileInfo::exists(lock + QStringLiteral("/PC1.FLAG")));
        QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    }
    QVERIFY(program.waitForFinished(20000));
    out += program.readAllStandardOutput();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(QString::fromUtf8(out).split(u'\n').contains(QStringLiteral("ended")), out.constData());
    QCOMPARE(lockNow(), (QStringList{"PC2.FLAG", "PC2._UNIT_", "_UNIT_"}));
    // The changed invoice was not saved: nothing but folders in its store.
    QDirIterator files(data + QStringLiteral("/Seikyu"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
}

void TstStartup::splashSitsAThirdOfTheWayDownForASecond()
{
    platform::ScriptedDialogs dialogs;
    QRect placed;
    QList<QAbstractEventDispatcher::TimerInfo> timers;
    dialogs.add([&](CDialogBase &d) {
        placed = d.geometry();
        d.grab();   // a repaint starts its second anew
        timers = QAbstractEventDispatcher::instance()->registeredTimers(&d);
        d.pressButton(IDCANCEL);
    });
    CDlgStart().DoModal();
    // A full second: a timer that may fire early (Qt's coarse one) would not do.
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().interval, 1000);
    QCOMPARE(timers.first().timerType, Qt::PreciseTimer);
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(placed.size(), QSize(480, 160));   // the picture's own size
    QCOMPARE(placed.topLeft(), desktop.topLeft() + QPoint((desktop.width() - 480) / 2, (desktop.height() - 160) / 3));
}

void TstStartup::anEditorThatRefusesKeepsTheWindowOpen()
{
    AppFixture f;
    QVERIFY(f.start());
    f.frame()->runCommand(ID_SEIKYU_NEW);
    f.view()->m_dlgSeikyu.setModified(true);
    f.boxes.answers << IDCANCEL;
    f.frame()->runCommand(ID_APP_EXIT);
    QVERIFY(f.frame()->isVisible());
    QCOMPARE(f.boxes.captions(), QStringList{"請求書の保存"});
    QVERIFY(QFileInfo::exists(f.lock() + QStringLiteral("/PC1.FLAG")));
    QVERIFY(baseSettings() != nullptr);

    // Not saving lets it close.
    f.boxes.answers << IDNO;
    QVERIFY(f.frame()->close());
    QVERIFY(!QFileInfo::exists(f.lock() + QStringLiteral("/PC1.FLAG")));
}

// Qt's own print and file dialogs take their texts from Qt's Japanese
// translations, whatever the desktop's language.
void TstStartup::qtDialogsSpeakJapanese()
{
    QVERIFY(CSolbeckApp::installQtTranslations());
    const struct {
        const char *context;
        const char *text;
    } texts[] = {{"QPrintDialog", "Print"}, {"QFileDialog", "Look in:"}, {"QPlatformTheme", "Cancel"}};
    for (const auto &t : texts) {
        const QString shown = QCoreApplication::translate(t.context, t.text);
        const bool japanese = std::any_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() >= 0x3000; });
        QVERIFY2(japanese, qPrintable(shown));
    }
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
