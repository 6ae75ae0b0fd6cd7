#pragma once
// A second computer in a process of its own, started from the test program
// itself: DocumentHolder holds one document's block until told to let go
// (the program answers "--hold" in its main with holdDocumentMain); other
// tests give SecondProcess arguments of their own.

#include "store/lan.h"
#include "store/workfolders.h"

#include "platform/core/env.h"
#include "store/filelock.h"
#include "platform/core/profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>

inline constexpr char kHoldArgument[] = "--hold";

// This process as a second computer on the data folder of the first: a
// documents folder of its own whose profile points at the same store.
class SecondComputer
{
public:
    explicit SecondComputer(const QString &dataFolder)
    {
        QDir().mkpath(m_docs.filePath(QStringLiteral("ソルベック")));
        IniProfile(m_docs.filePath(QStringLiteral("ソルベック/CommonPath.ini")))
            .writeString(kSecSet, QStringLiteral("ReceptF"), getParentPath(dataFolder));
        setupWorkFolders();
        createDataFolders();
    }

    // Says "HELD" and waits until the stop file appears (30 s at most).
    static void holdUntil(const QString &stop)
    {
        std::printf("HELD\n");
        std::fflush(stdout);
        for (int i = 0; i < 600 && !QFile::exists(stop); ++i)
            QThread::msleep(50);
    }

private:
    QTemporaryDir m_docs;
    const platform::DocumentsFolderSeam::Installer m_documents{m_docs.path()};
};

// The second computer: "--hold" letter year number dataFolder stopFile.
// Takes the document's block and keeps it until the stop file appears.
inline int holdDocumentMain(const QStringList &args)
{
    const QString letterText = args.value(2);
    const QChar letter = letterText.isEmpty() ? QChar() : letterText.at(0);
    const QString year = args.value(3), number = args.value(4);
    const SecondComputer computer(args.value(5));
    QString holder;
    if (LAN_LogIn(letter, year, number, {}, {}, &holder))
        return 2;   // somebody else holds it already
    SecondComputer::holdUntil(args.value(6));
    LAN_ClearBlock(false);
    return 0;
}

// Runs this test program again as another computer with the arguments and
// a stop file as the last one; waitUntilHeld() waits for its "HELD".
class SecondProcess
{
public:
    SecondProcess(const QString &computer, QStringList args) : m_stop(m_dir.filePath(QStringLiteral("STOP")))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SOLBECK_COMPUTERNAME"), computer);
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(), args << m_stop);
    }
    ~SecondProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            release();
            if (m_process.state() != QProcess::NotRunning)
                m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    SecondProcess(const SecondProcess &) = delete;
    SecondProcess &operator=(const SecondProcess &) = delete;

    bool started() { return m_process.waitForStarted(); }
    // TRUE once the other process says it holds what it was told to.
    bool waitUntilHeld() { return waitUntilSaid("HELD"); }
    // TRUE once the other process has said `tag`; FALSE when it ends (or
    // stays silent for 30 s) without saying it.
    bool waitUntilSaid(const QByteArray &tag)
    {
        if (!started())
            return false;
        for (int i = 0; i < 300 && !m_out.contains(tag); ++i) {
            if (m_process.state() == QProcess::NotRunning)
                break;
            m_process.waitForReadyRead(100);
            m_out += m_process.readAllStandardOutput();
        }
        m_out += m_process.readAllStandardOutput();
        return m_out.contains(tag);
    }
    QByteArray output() { return m_out + m_process.readAllStandardOutput() + m_process.readAllStandardError(); }

    // TRUE when the process ends cleanly (exit code 0) within 60 s, or has.
    bool finished()
    {
        const bool ended = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(60000);
        return ended && m_process.error() != QProcess::FailedToStart &&
               m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // Kills the other process where it stands (SIGKILL), as a computer that
    // is switched off.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Lets go and waits until the other process has ended cleanly.
    bool release()
    {
        QFile f(m_stop);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.close();
        return finished();
    }

private:
    QTemporaryDir m_dir;
    QString m_stop;
    QProcess m_process;
    QByteArray m_out;
};

// The second computer holding a document until released.
class DocumentHolder : public SecondProcess
{
public:
    DocumentHolder(const QString &computer, QChar letter, const QString &year, const QString &number)
        : SecondProcess(computer, {QString::fromLatin1(kHoldArgument), QString(letter), year, number,
                                   workPaths().dataFolder})
    {
    }
};
