// One running copy per user: two objects in one process, and a second
// process that asks the running copy to come to the front.
#include "platform/win/singleinstance.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSysInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QWidget>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const char *const kChildKey = "SOLBECK_SINGLE_INSTANCE_CHILD";
}

class TstSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void secondObjectFindsTheFirst();
    void secondProcessActivatesTheRunningOne();
    void lockOfACrashedCopyIsTakenOver();
    void callerOfAnotherUserIsNotServed();
    void bringToFrontRestoresAMinimisedWindow();

private:
    QString m_key = QStringLiteral("solbeck-test-") + QUuid::createUuid().toString(QUuid::Id128);
};

void TstSingleInstance::initTestCase()
{
    // Started again by secondProcessActivatesTheRunningOne as the second copy.
    const QString key = qEnvironmentVariable(kChildKey);
    if (key.isEmpty())
        return;
    CSingleInstance second(key);
    const bool other = second.isAnotherRunning();
    std::printf("%s\n", other ? "another" : "first");
    std::fflush(stdout);
    std::exit(0);
}

void TstSingleInstance::secondObjectFindsTheFirst()
{
    {
        CSingleInstance first(m_key);
        QVERIFY(!first.isAnotherRunning());
        QVERIFY(first.isPrimary());
        QVERIFY(!first.isAnotherRunning());   // asking again changes nothing
        CSingleInstance second(m_key);
        QVERIFY(second.isAnotherRunning());
        QVERIFY(!second.isPrimary());
        // Another user's copy, or another program, is not in the way.
        CSingleInstance otherProgram(m_key + QStringLiteral("-other"));
        QVERIFY(!otherProgram.isAnotherRunning());
    }
    // The first copy is gone: the next one starts.
    CSingleInstance next(m_key);
    QVERIFY(!next.isAnotherRunning());
}

void TstSingleInstance::secondProcessActivatesTheRunningOne()
{
    CSingleInstance running(m_key);
    QVERIFY(!running.isAnotherRunning());
    QSignalSpy activated(&running, &CSingleInstance::activationRequested);

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildKey), m_key);
    second.setProcessEnvironment(env);
    second.start(QCoreApplication::applicationFilePath(), {});
    // Its request waits in our socket until we serve events.
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(second.readAllStandardOutput()).split(QLatin1Char('\n'));
    QVERIFY(lines.contains(QStringLiteral("another")));
    if (activated.isEmpty())
        QVERIFY(activated.wait(30000));
    QCOMPARE(activated.size(), 1);
}

void TstSingleInstance::lockOfACrashedCopyIsTakenOver()
{
    // A copy that died left its lock (naming a process that is gone) and
    // its socket file behind: the next copy starts all the same.
    const QString key = m_key + QStringLiteral("-crashed");
    CSingleInstance probe(key);
    QProcess gone;
    gone.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    QVERIFY(gone.waitForFinished(30000));
    const QByteArray deadPid = gone.readAllStandardOutput().trimmed();
    QVERIFY(!deadPid.isEmpty());
    QFile lock(probe.lockPath());
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(deadPid + "\nsolbeck\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    QFile socketLeft(probe.serverName());
    QVERIFY(socketLeft.open(QIODevice::WriteOnly));
    socketLeft.close();

    CSingleInstance next(key);
    QVERIFY(!next.isAnotherRunning());
    QVERIFY(next.isPrimary());
    // It listens where the dead copy's socket was: a later start reaches it.
    QSignalSpy activated(&next, &CSingleInstance::activationRequested);
    CSingleInstance after(key);
    QVERIFY(after.isAnotherRunning());
    QVERIFY(activated.wait(30000));
}

void TstSingleInstance::callerOfAnotherUserIsNotServed()
{
    if (::getuid() != 0)
        QSKIP("only root can start a caller of another user here");
    // The socket is opened to everyone: the running copy itself must turn
    // the other user away.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0755) == 0);
    const QByteArray previous = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", previous); });

    CSingleInstance running(m_key);
    QVERIFY(!running.isAnotherRunning());
    QSignalSpy activated(&running, &CSingleInstance::activationRequested);
    const QByteArray path = QFile::encodeName(running.serverName());
    QVERIFY(::chmod(path.constData(), 0666) == 0);

    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // As nobody: asks the same way a copy of ours asks.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const bool asked = ::setgid(65534) == 0 && ::setuid(65534) == 0
                           && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
                           && ::send(fd, "activate\n", 9, MSG_NOSIGNAL) == 9;
        ::_exit(asked ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);   // its request reached the socket

    // A copy of this user's, calling after it, is served; the other user's
    // call, taken first, was not.
    CSingleInstance second(m_key);
    QVERIFY(second.isAnotherRunning());
    QVERIFY(activated.wait(30000));
    QCoreApplication::processEvents();
    QCOMPARE(activated.size(), 1);
}

void TstSingleInstance::bringToFrontRestoresAMinimisedWindow()
{
    QWidget w;
    w.showMinimized();
    QVERIFY(w.isMinimized());
    CSingleInstance::bringToFront(&w);
    QVERIFY(!w.isMinimized());
    QVERIFY(w.isVisible());
}

QTEST_MAIN(TstSingleInstance)
#include "tst_singleinstance.moc"
