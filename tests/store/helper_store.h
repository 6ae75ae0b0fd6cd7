#pragma once
// A data store of its own for each test: a temporary documents folder, the
// profile and the data folders built as at start-up, and the seams put back
// when the test ends.

#include "store/filelock.h"
#include "store/workfolders.h"

#include "helper_share.h"
#include "testsupport.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/profile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

class TestStore
{
public:
    explicit TestStore(const QString &computer = QStringLiteral("PC1"))
    {
        if (s_share) {
            // The data store lies on the share, as the first computer sees it.
            m_shared = std::make_unique<QTemporaryDir>(s_share->mounted(0) + QStringLiteral("/store-XXXXXX"));
            // The office's store, as its first computer made it.
            QDir().mkpath(m_shared->filePath(kDataFolderName));
            QDir().mkpath(m_dir.filePath(u"ソルベック"_qs));
            IniProfile(m_dir.filePath(u"ソルベック/CommonPath.ini"_qs))
                .writeString(kSecSet, u"ReceptF"_qs, m_shared->path());
        }
        becomeComputer(computer, true);
    }
    ~TestStore()
    {
        m_computer.reset();
        resetWorkPaths();
    }
    TestStore(const TestStore &) = delete;
    TestStore &operator=(const TestStore &) = delete;

    // Another computer on the same data store. With `restart` it starts up
    // (which releases the blocks it left and sets its presence-file prefix),
    // else it only takes the name.
    void becomeComputer(const QString &name, bool restart = false)
    {
        // The old name goes first, so that the new one replaces the test's own.
        m_computer.reset();
        m_computer = std::make_unique<platform::ComputerNameSeam::Installer>(name);
        setupWorkFolders();
        if (restart)
            createDataFolders();
    }

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // While set, every TestStore puts its data store on this share.
    static void useShare(const SambaShare *share) { s_share = share; }
    static const SambaShare *share() { return s_share; }
    // A path of the data store as the second computer sees it (the other
    // mount of the share; the same path on a local disk).
    static QString onSecondComputer(const QString &path) { return s_share ? s_share->onComputer(1, path) : path; }
    // A path of the data store as it is stored: on the share, the server's
    // own disk, past any client's caches.
    static QString asStored(const QString &path) { return s_share ? s_share->onServer(path) : path; }

    // The texts of the error-log records, oldest first.
    static QStringList errorLogs()
    {
        QStringList texts;
        const QDir dir(workPaths().error);
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
            texts << sjis::decode(readBytes(dir.filePath(name))).replace(u"\r\n"_qs, u"\n"_qs);
        return texts;
    }

    // Writers' temporary files beside a shared file, as stored.
    static QStringList temporariesOf(const QString &path)
    {
        const QFileInfo fi(asStored(path));
        return QDir(fi.path()).entryList({fi.fileName() + u"_tmp*"_qs, fi.fileName() + u"_bak_tmp*"_qs},
                                         QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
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
    // A file just written through a share's client can be refused removal for
    // a moment while the client still closes it: the set-up tries again.
    static bool removeSoon(const QString &path)
    {
        QElapsedTimer t;
        t.start();
        while (!QFile::remove(path)) {
            if (t.elapsed() > 2000)
                return false;
            QThread::msleep(50);
        }
        return true;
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
    const platform::DocumentsFolderSeam::Installer m_documents{m_dir.path()};
    std::unique_ptr<QTemporaryDir> m_shared;
    // On the heap: GCC takes a std::optional of it as maybe uninitialised.
    std::unique_ptr<platform::ComputerNameSeam::Installer> m_computer;
    static inline const SambaShare *s_share = nullptr;
};

// A silence of the share at the lock folders: from the look that `startsAt`
// picks (or start()), every look at a lock folder (a lock, a breakers' turn,
// a lock moved aside, the time probe) and every removal of one by its maker
// fails with EIO, for `lengthMs` of the time that passes in pauses; then the
// share answers again. Time passes only in the pauses, which count here. A
// slow share (`blockMs`) lets each call it fails block that long first, as a
// share whose server stopped does until its client gives up.
class ShareSilence
{
public:
    using StartsAt = std::function<bool(const QString &path)>;
    explicit ShareSilence(StartsAt startsAt = {}, int lengthMs = 1500, int blockMs = 0)
        : m_startsAt(std::move(startsAt)), m_lengthMs(lengthMs), m_blockMs(blockMs)
    {
    }
    // This computer's clock (a hold's lease) runs from its present time with
    // the time that passes here.
    void clockFollows()
    {
        const QDateTime from = platform::currentDateTimeUtc();
        m_clock.emplace([this, from] { return from.addMSecs(m_elapsedMs); });
    }
    // The silence starts at the n-th look at a path (1: the first).
    static StartsAt atLook(const QString &path, int n = 1)
    {
        auto seen = std::make_shared<int>(0);
        return [=](const QString &p) { return p == path && ++*seen == n; };
    }
    void start()
    {
        if (m_startedAt < 0)
            m_startedAt = m_elapsedMs;
    }
    bool started() const { return m_startedAt >= 0; }
    bool silent() const { return started() && m_elapsedMs < m_startedAt + m_lengthMs; }
    qint64 elapsedMs() const { return m_elapsedMs; }
    int failed() const { return m_failed; }          // looks and removals failed
    int lockWaits() const { return m_lockWaits; }    // the 500 ms waits of a lock held

private:
    int error(const QString &path)
    {
        if (!started() && m_startsAt && m_startsAt(path))
            start();
        if (!silent())
            return 0;
        ++m_failed;
        if (m_blockMs > 0)
            platform::pause(m_blockMs);  // the time passes as in a pause
        return EIO;
    }

    StartsAt m_startsAt;
    int m_lengthMs;
    int m_blockMs;
    qint64 m_startedAt = -1;
    qint64 m_elapsedMs = 0;
    int m_failed = 0;
    int m_lockWaits = 0;
    const platform::PauseSeam::Installer m_pauses{[this](int ms) {
        m_elapsedMs += ms;
        m_lockWaits += ms == 500;
    }};
    const LockStatusSeam::Installer m_looks{[this](const QString &path) { return error(path); }};
    const LockRemovalSeam::Installer m_removals{[this](const QString &path) { return error(path); }};
    std::optional<platform::ClockSeam::Installer> m_clock;  // last: it ends first
};

// For initTestCase of a test that runs on the local disk and, registered a
// second time, on the share: starts the share when this run is the share's,
// or skips the whole run with the reason.
#define SOLBECK_SHARE_INIT(holder)                                                     \
    do {                                                                               \
        if (SambaShare::onShare()) {                                                   \
            holder = std::make_unique<SambaShare>();                                   \
            if (!holder->isUp())                                                       \
                QSKIP(qPrintable(u"no SMB share here: "_qs + holder->reason()));       \
            TestStore::useShare(holder.get());                                         \
            qInfo("on the SMB share %s", qPrintable(holder->mounted(0)));              \
        }                                                                              \
    } while (false)
