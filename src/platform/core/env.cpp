#include "env.h"

#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

namespace platform {

namespace {
QString g_computerName;
std::function<QDateTime()> g_clock;
QString g_documents;
std::function<void(int)> g_pause;
} // namespace

QString normaliseComputerName(const QString &hostName)
{
    QString name = hostName.section(u'.', 0, 0).trimmed().toUpper();
    // Keep the name usable in file names: no separators or wildcards.
    QString clean;
    for (QChar c : name) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            clean += c;
    }
    clean = clean.left(15);
    return clean.isEmpty() ? QStringLiteral("LOCALHOST") : clean;
}

QString computerName()
{
    if (!g_computerName.isEmpty())
        return g_computerName;
    const QByteArray env = qgetenv("SOLBECK_COMPUTERNAME");
    if (!env.isEmpty())
        return normaliseComputerName(QString::fromLocal8Bit(env));
    return normaliseComputerName(QSysInfo::machineHostName());
}

void setComputerName(const QString &name)
{
    g_computerName = name.isEmpty() ? QString() : normaliseComputerName(name);
}

QDateTime currentDateTimeUtc()
{
    if (g_clock)
        return g_clock().toUTC();
    return QDateTime::currentDateTimeUtc();
}

void setClock(std::function<QDateTime()> clock) { g_clock = std::move(clock); }

QString documentsFolder()
{
    if (!g_documents.isEmpty())
        return g_documents;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/Documents");
    // Windows always has a documents folder; a fresh Linux account may not.
    QDir().mkpath(dir);
    return QDir::cleanPath(dir);
}

void setDocumentsFolder(const QString &path) { g_documents = path; }

void pause(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    if (g_pause) {
        g_pause(milliseconds);
        return;
    }
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void setPauseHandler(std::function<void(int)> handler) { g_pause = std::move(handler); }

} // namespace platform
