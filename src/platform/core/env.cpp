#include "env.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>

#include <atomic>

namespace platform {

QString normaliseComputerName(const QString &hostName)
{
    constexpr int kMax = 15;
    const QString name = hostName.section(u'.', 0, 0).trimmed().toUpper();
    // Keep the name usable in file names: no separators or wildcards.
    QString clean;
    for (QChar c : name) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            clean += c;
    }
    if (clean.isEmpty())
        return QStringLiteral("LOCALHOST");
    if (clean.size() <= kMax)
        return clean;
    // Cutting alone would give "accounting-desk-01" and "-02" one name, and
    // each would take the other's blocks for its own: a long name keeps its
    // head and ends in a stable hash of the whole name.
    constexpr int kHash = 5;
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    static constexpr char kDigits[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";   // 32, no I L O U
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = (bits << 8) | quint8(digest.at(i));
    QString hash;
    for (int i = 0; i < kHash; ++i, bits >>= 5)
        hash += QLatin1Char(kDigits[bits & 31]);
    return clean.left(kMax - kHash - 1) + u'-' + hash;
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

void noticeWait()
{
    if (const auto &notice = WaitNoticeSeam::current())
        notice();
}

namespace {
// The pauses that a test's pause stood in for.
std::atomic<qint64> g_pausedMs{0};
} // namespace

void pause(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    if (milliseconds >= kNoticedPauseMs)
        noticeWait();
    if (const auto &handler = PauseSeam::current()) {
        g_pausedMs += milliseconds;
        handler(milliseconds);
        return;
    }
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

qint64 steadyMs()
{
    if (PauseSeam::current())
        return g_pausedMs;
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

} // namespace platform
