#include "env.h"

#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

namespace platform {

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
    if (const QString &name = ComputerNameSeam::current(); !name.isEmpty())
        return normaliseComputerName(name);
    const QByteArray env = qgetenv("SOLBECK_COMPUTERNAME");
    if (!env.isEmpty())
        return normaliseComputerName(QString::fromLocal8Bit(env));
    return normaliseComputerName(QSysInfo::machineHostName());
}

QDateTime currentDateTimeUtc()
{
    if (const auto &clock = ClockSeam::current())
        return clock().toUTC();
    return QDateTime::currentDateTimeUtc();
}

QString documentsFolder()
{
    if (const QString &folder = DocumentsFolderSeam::current(); !folder.isEmpty())
        return folder;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/Documents");
    // Windows always has a documents folder; a fresh Linux account may not.
    QDir().mkpath(dir);
    return QDir::cleanPath(dir);
}

void pause(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    if (const auto &handler = PauseSeam::current()) {
        handler(milliseconds);
        return;
    }
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

} // namespace platform
