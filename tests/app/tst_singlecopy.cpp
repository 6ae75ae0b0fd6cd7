// One running copy: a second start of the program ends at once, sets up
// nothing, and brings the running copy's window to the front.
#include "helper_app.h"

#include <QProcess>

namespace {
const char *const kSecondKey = "SOLBECK_SECOND_COPY_KEY";
const char *const kSecondHome = "SOLBECK_SECOND_COPY_HOME";
} // namespace

class TstSingleCopy : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void secondStartEndsAndRaisesTheFirst();
};

void TstSingleCopy::initTestCase()
{
    // Started again by the test below as the second copy of the program.
    const QString key = qEnvironmentVariable(kSecondKey);
    if (key.isEmpty())
        return;
    const platform::DocumentsFolderSeam::Installer documents(qEnvironmentVariable(kSecondHome));
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();   // counted below
    platform::ScriptedDialogs dialogs;
    bool started = false;
    {
        CSolbeckApp app;
        app.setInstanceKey(key);
        started = app.InitInstance();
        app.ExitInstance();
    }
    std::printf("%s %lld %lld\n", started ? "started" : "ended", qint64(boxes.boxes.size()),
                qint64(dialogs.dialogs.size()));
    std::fflush(stdout);
    std::exit(0);
}

void TstSingleCopy::secondStartEndsAndRaisesTheFirst()
{
    AppFixture f;
    const QString key = AppFixture::uniqueInstanceKey();
    f.app->setInstanceKey(key);
    QVERIFY(f.start());
    CMainFrame *frame = f.frame();
    frame->setWindowState(frame->windowState() | Qt::WindowMinimized);
    QVERIFY(frame->isMinimized());

    QTemporaryDir secondHome;
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSecondKey), key);
    env.insert(QString::fromLatin1(kSecondHome), secondHome.path());
    second.setProcessEnvironment(env);
    second.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitCode(), 0);
    // It ended silently: no box, no dialog, not even a personal folder.
    const QStringList out = QString::fromUtf8(second.readAllStandardOutput()).trimmed().split(u'\n');
    QCOMPARE(out.last(), QStringLiteral("ended 0 0"));
    QVERIFY(QDir(secondHome.path()).isEmpty());

    // Its request waits in our socket until our events are served.
    QTRY_VERIFY_WITH_TIMEOUT(!frame->isMinimized(), 60000);
    QVERIFY(frame->isVisible());
    QVERIFY(frame->isMaximized());
}

QTEST_MAIN(TstSingleCopy)
#include "tst_singlecopy.moc"
