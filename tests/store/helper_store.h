#pragma once
// A data store of its own for each test: a temporary documents folder, the
// profile and the data folders built as at start-up, and the seams put back
// when the test ends.

#include "store/workfolders.h"

#include "testsupport.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestStore
{
public:
    explicit TestStore(const QString &computer = QStringLiteral("PC1"))
    {
        platform::setDocumentsFolder(m_dir.path());
        ScriptedMessageBoxes quiet;
        becomeComputer(computer, true);
    }
    ~TestStore()
    {
        platform::setClock({});
        platform::setPauseHandler({});
        platform::setComputerName(QString());
        platform::setDocumentsFolder(QString());
        resetWorkPaths();
    }
    TestStore(const TestStore &) = delete;
    TestStore &operator=(const TestStore &) = delete;

    // Another computer on the same data store. With `restart` it starts up
    // (which releases the blocks it left and sets its presence-file prefix),
    // else it only takes the name.
    void becomeComputer(const QString &name, bool restart = false)
    {
        platform::setComputerName(name);
        setupWorkFolders();
        if (restart)
            createDataFolders();
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // The texts of the error-log records, oldest first.
    static QStringList errorLogs()
    {
        QStringList texts;
        const QDir dir(workPaths().error);
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
            texts << sjis::decode(readBytes(dir.filePath(name))).replace(u"\r\n"_qs, u"\n"_qs);
        return texts;
    }

    static QByteArray readBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    // CP932 lines, each ended by CR LF, as a Windows computer writes them.
    static QByteArray windowsLines(const QStringList &lines)
    {
        QByteArray out;
        for (const QString &l : lines)
            out += sjis::encode(l) + "\r\n";
        return out;
    }

private:
    QTemporaryDir m_dir;
};
