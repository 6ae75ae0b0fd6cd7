#include "filelock.h"

#include "store/dockind.h"
#include "store/errorlog.h"

#include "platform/core/env.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <optional>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

constexpr int kStaleSeconds = 60;
// A holder trusts its lock for half that time only: one that has grown
// slower than this (a machine under heavy load, a share that stalls) gives
// its write up rather than race a computer that may break the lock while
// the write is under way.
constexpr int kLeaseSeconds = kStaleSeconds / 2;
// A lock held by another computer is waited for this long, tried again
// 500 ms apart.
constexpr int kWaitMs = 9500;
constexpr int kRetryPauseMs = 500;
// A share may refuse to remove a folder for a moment (another computer is
// looking into it), or not answer a look or a removal for a moment: each is
// tried again 100 ms apart for 2 s of the clock, however long a share makes
// one attempt block.
constexpr int kAgainMs = 2000;
constexpr int kAgainPauseMs = 100;

// Whether `inner` is `outer` or lies inside it (after resolving both).
bool isInside(const QString &inner, const QString &outer)
{
    const QString a = QFileInfo(inner).absoluteFilePath();
    const QString b = QFileInfo(outer).absoluteFilePath();
    return a == b || a.startsWith(b + u'/');
}

// copyFile keeps the file's times itself, as the system's file copy does.
bool copyFileKeepingTime(const QString &from, const QString &to)
{
    return copyFile(from, to, true);
}

// Keeps the first failure of a copy, with the error it failed with.
bool copyFailed(FailedLook *failed, const QString &path)
{
    if (failed && failed->path.isEmpty())
        *failed = {path, errno};
    return false;
}

bool copyTree(const QString &source, const QString &target, FailedLook *failed)
{
    if (checkFileExist(target) != 2 && !createFolder(target))
        return copyFailed(failed, source);
    bool ok = true;
    bool listed = false;
    const auto entries = listFolder(source, &listed);
    if (!listed)
        return copyFailed(failed, source);
    for (const DirEntry &e : entries) {
        const QString from = joinPath(source, e.name);
        const QString to = joinPath(target, e.name);
        if (e.isDir && !isSymLink(from))
            ok = copyTree(from, to, failed) && ok;
        else if (!copyFileKeepingTime(from, to))
            ok = copyFailed(failed, from);
    }
    return ok;
}

bool sameContent(const QString &a, const QString &b)
{
    QFile x(a), y(b);
    if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly) || x.size() != y.size())
        return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!x.atEnd()) {
        const QByteArray p = x.read(kChunk), q = y.read(kChunk);
        if (p.isEmpty() || p != q)
            return false;
    }
    return y.atEnd();
}

// The path of an entry relative to the root of its tree.
QString relativeTo(const QString &root, const QString &path)
{
    return path.mid(root.size() + 1);
}

} // namespace

QString getLockPath(const QString &path) { return path + QStringLiteral("_lock"); }

QString newWriterToken()
{
    static std::atomic<quint32> counter{0};
    const QString computer = computerName();
    return QStringLiteral("%1-%2-%3-%4")
        .arg(computer.isEmpty() ? QStringLiteral("PC") : computer)
        .arg(::getpid())
        .arg(QRandomGenerator::system()->generate(), 8, 16, QChar(u'0'))
        .arg(++counter);
}

namespace {

const QString kBrokenInfix = QStringLiteral("_broken.");
const QString kProbeInfix = QStringLiteral("_probe.");
const QString kLockSuffix = QStringLiteral("_lock");
// Breakers of a lock "<file>_lock" take turns through "<file>_breaking_lock".
const QString kTurnSuffix = QStringLiteral("_breaking_lock");
// What today's lock folders of an older build of this program held.
const QString kOldHolderPrefix = QStringLiteral("holder.");

// A lock folder's (or file's) stamp as the server keeps it: its creation
// time where the file system reports one, else its modification time. Not
// its change time (a rename changes that) nor its inode number (a share's
// client may hand the same one to a folder made again, and ext4 gives the
// same one back after a rmdir and mkdir).
struct Stamp {
    bool exists = false;
    bool folder = false;
    qint64 ns = 0;
    bool operator==(const Stamp &) const = default;
    // No part below the second (a share that keeps no finer time): a folder
    // made anew at the name within that second carries it too.
    bool wholeSecond() const { return ns % 1000000000 == 0; }
};

qint64 nsOf(const struct statx_timestamp &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

// Asked of the server itself, past the attributes a share's client keeps.
bool freshStatx(const QString &path, struct statx &sx)
{
    const QByteArray p = QFile::encodeName(path);
    return !p.isEmpty() &&
           ::statx(AT_FDCWD, p.constData(), AT_STATX_FORCE_SYNC | AT_SYMLINK_NOFOLLOW,
                   STATX_BASIC_STATS | STATX_BTIME, &sx) == 0;
}

qint64 creationNs(const struct statx &sx)
{
    return (sx.stx_mask & STATX_BTIME) && sx.stx_btime.tv_sec != 0 ? nsOf(sx.stx_btime) : nsOf(sx.stx_mtime);
}

// The latest of a file's times: a hard link made a moment ago keeps the
// modification time of the file it links to, a rename changes only the
// change time.
qint64 lastTouchedNs(const struct statx &sx)
{
    return std::max({nsOf(sx.stx_mtime), nsOf(sx.stx_ctime), creationNs(sx)});
}

// freshStatx of a lock folder (a lock, a breakers' turn, a lock moved aside,
// a time probe), unless a test has the share fail to tell it.
bool lockFolderStatx(const QString &path, struct statx &sx)
{
    if (const auto &hook = LockStatusSeam::current()) {
        if (const int error = hook(path)) {
            errno = error;
            return false;
        }
    }
    return freshStatx(path, sx);
}

// When (steadyMs) a look at a lock folder last went unanswered in this
// thread: a share that has just failed one is not asked again for a lock
// past its lease, which is left all the same.
thread_local qint64 t_lookUnansweredAt = -1;

Stamp stampOf(const QString &path)
{
    struct statx sx;
    if (!lockFolderStatx(path, sx)) {
        if (platform::isShareNotAnswering(errno)) {
            const int error = errno;
            t_lookUnansweredAt = steadyMs();
            errno = error;
        }
        return {};
    }
    const qint64 ns = creationNs(sx);
    const auto &shareTime = LockTimeSeam::current();
    return {true, S_ISDIR(sx.stx_mode), shareTime ? shareTime(path, ns) : ns};
}

// stampOf, asked again for 2 s while the share does not answer; errno tells
// why none was had.
Stamp answeredStampOf(const QString &path)
{
    const WaitLimit limit(kAgainMs);
    Stamp stamp = stampOf(path);
    while (!stamp.exists && platform::isShareNotAnswering(errno) && limit.allows(kAgainPauseMs)) {
        pause(kAgainPauseMs);
        stamp = stampOf(path);
    }
    return stamp;
}

// Removes a lock folder (a lock, a breakers' turn), unless a test has the
// share refuse it.
bool removeLockFolder(const QString &path)
{
    if (const auto &hook = LockRemovalSeam::current()) {
        if (const int error = hook(path)) {
            errno = error;
            return false;
        }
    }
    return removeFolder(path) || errno == ENOENT;
}

// A hold within its lease: younger than 30 s by this computer's clock, half
// the age at which other computers may break it. `takenAt` was read before
// the mkdir, so the lease never outlasts the lock.
bool withinLease(const QDateTime &takenAt)
{
    return takenAt.isValid() && currentDateTimeUtc() < takenAt.addSecs(kLeaseSeconds);
}

// What stands at the name of a lock folder this computer made, as far as it
// can prove. A share may carry a removal out and still answer an error, and
// the name may then hold another computer's lock: only the stamp tells.
enum class Standing {
    Ours,        // the folder this computer made
    Gone,        // the share says nothing stands there
    Another,     // a folder that carries another stamp
    Unprovable,  // after a removal that the share may have carried out, a
                 // folder whose stamp was never known or is of whole seconds
    Unanswered,  // the share did not answer the look
};

// `stamp`, when not known, is taken from what stands: the folder was made a
// moment ago and nobody breaks a lock that young, so what stands at its name
// is this computer's, unless `askedAway` (an rmdir of it went out). After
// such an rmdir a stamp of whole seconds proves nothing either: another
// computer may have made the folder anew in that second.
Standing standingOf(const QString &path, Stamp &stamp, bool askedAway)
{
    const Stamp now = stampOf(path);
    if (!now.exists)
        return platform::isShareNotAnswering(errno) ? Standing::Unanswered : Standing::Gone;
    if (stamp.exists && now != stamp)
        return Standing::Another;
    if (stamp.exists)
        return askedAway && stamp.wholeSecond() ? Standing::Unprovable : Standing::Ours;
    if (askedAway)
        return Standing::Unprovable;
    stamp = now;
    return Standing::Ours;
}

// Until when (steadyMs) a take-back makes one attempt only: the one before
// it met a share that answered none of its attempts for its whole wait. A
// save that gives up releases its locks one after the other, and a share that
// has stopped answering is waited for once, not once per lock folder.
thread_local qint64 t_unansweredUntil = -1;

// Takes back a lock folder this computer made or holds (a lock, a breakers'
// turn), made within the lease counted from `madeAt`. `stamp` proves it this
// computer's (one of whole seconds only until an rmdir may have been carried
// out); none: its maker's look was not answered (standingOf). Each
// rmdir goes only to the folder so proven and within the lease: the look is
// asked again for 2 s while the share does not answer, the rmdir tried again
// for 2 s while the share refuses or does not answer it, each retry proven
// again first. TRUE when no folder of this computer's stands there (one that
// carries another stamp is another computer's and stays). One that stays
// holds every other computer up for a minute, until one of them breaks it:
// written to the error log.
bool takeBackLockFolder(const QString &path, Stamp stamp, const QDateTime &madeAt)
{
    bool askedAway = false;  // an rmdir went out that the share may have carried out
    bool removing = false;
    bool answered = false;   // the share answered a look or the rmdir
    const bool hurried = steadyMs() < t_unansweredUntil;
    WaitLimit limit(hurried ? 0 : kAgainMs);
    const auto look = [&] {
        const Standing found = standingOf(path, stamp, askedAway);
        answered = answered || found != Standing::Unanswered;
        return found;
    };
    Standing standing = stamp.exists ? look() : Standing::Ours;
    for (;;) {
        if (standing == Standing::Gone || standing == Standing::Another)
            return true;
        if (standing == Standing::Ours) {
            // Past the lease it is left to go stale: another computer may
            // break it as stale and take the name anew before this rmdir.
            if (!withinLease(madeAt))
                break;
            if (!removing) {
                removing = true;
                limit = WaitLimit(hurried && !answered ? 0 : kAgainMs);
            }
            if (removeLockFolder(path))
                return true;
            // Refused (EBUSY), it was not carried out and is tried again: the
            // share answered.
            const bool notKnown = platform::isOutcomeNotKnown(errno);
            askedAway = askedAway || notKnown;
            answered = answered || !notKnown;
        }
        if (standing == Standing::Unprovable || !limit.allows(kAgainPauseMs))
            break;
        pause(kAgainPauseMs);
        standing = look();
    }
    if (!answered)
        t_unansweredUntil = steadyMs() + kAgainMs;
    writeErrorLog((removing ? QStringLiteral("ロックフォルダの削除に失敗しました [ Remove(lock) ]\n")
                            : QStringLiteral("ロックフォルダの状態が確認出来ないため、削除しませんでした [ Stat(lock) ]\n")) +
                  path);
    return false;
}

// Lock folders this thread made and could neither prove nor take back: the
// lock call that left one ends there (its next mkdir would only meet it).
thread_local int t_foldersLeft = 0;
// Folders (a lock, a breakers' turn, a time probe) that the disk refused
// this thread for want of room (platform::isDiskFull): the lock call ends
// there, as no wait makes room and nobody else holds what was not made.
thread_local int t_diskFullRefusals = 0;

// Whether the mkdir that just failed was refused for want of room; counted.
bool countDiskFull()
{
    if (!platform::isDiskFull(errno))
        return false;
    ++t_diskFullRefusals;
    return true;
}

// Whether `path` still carries the stamp `expected`; *unanswered, when
// given, is set when the share did not answer the look.
bool carriesStamp(const QString &path, const Stamp &expected, bool *unanswered)
{
    const Stamp now = stampOf(path);
    if (now == expected)
        return true;
    if (unanswered && !now.exists && platform::isShareNotAnswering(errno))
        *unanswered = true;
    return false;
}

QDateTime timeOfNs(qint64 ns) { return QDateTime::fromMSecsSinceEpoch(ns / 1000000, Qt::UTC); }

// Strictly more than the stale age, in whole seconds: a share's client may
// keep a folder's time to the second only, and the probe's to the
// nanosecond; a lock is never judged stale early for that.
bool isOlderThanStale(const QDateTime &made, const QDateTime &now)
{
    return now.toSecsSinceEpoch() > made.toSecsSinceEpoch() + kStaleSeconds;
}

// This process's holds: the token of each lock folder it holds, and per
// token the stamp recorded at the mkdir and when it was taken by this
// computer's clock (read before the mkdir, so the lease never outlasts it).
struct Hold {
    QString lock;
    Stamp stamp;
    QDateTime takenAt;
};
QMutex g_holdsMutex;
QHash<QString, QString> g_tokens;
QHash<QString, Hold> g_holds;

// Lock folders this process held and left standing (unlockFile gave FALSE),
// by lock path, with the computer that held each (tests play several in one
// process): what proves one still this computer's when it is met again.
struct LeftHold {
    Hold hold;
    QString computer;
};
QHash<QString, LeftHold> g_left;

Hold holdOf(const QString &token)
{
    QMutexLocker guard(&g_holdsMutex);
    return g_holds.value(token);
}

// A hold whose lock folder stays: known again by its stamp.
bool leftStanding(const Hold &hold)
{
    const QString computer = computerName();
    QMutexLocker guard(&g_holdsMutex);
    g_left.insert(hold.lock, LeftHold{hold, computer});
    return false;
}

std::optional<Hold> leftHoldOf(const QString &lock)
{
    const QString computer = computerName();
    QMutexLocker guard(&g_holdsMutex);
    const auto it = g_left.constFind(lock);
    if (it == g_left.cend() || it->computer != computer)
        return std::nullopt;
    return it->hold;
}

void forgetLeft(const QString &lock)
{
    QMutexLocker guard(&g_holdsMutex);
    g_left.remove(lock);
}

// Makes the folder `path` with mkdir, the one step a share does exclusively,
// and proves it made: its stamp, asked again for 2 s while the share does not
// answer, else none, with *unanswered telling a failure where the share did
// not answer (the mkdir or the look at the folder made). `madeAt` is this
// computer's time before the mkdir.
Stamp makeLockFolder(const QString &path, const QDateTime &madeAt, bool *unanswered)
{
    *unanswered = false;
    if (writeFaultAt(WriteStep::MakeFolder, path) || !createFolder(path)) {
        countDiskFull();
        *unanswered = platform::isShareNotAnswering(errno);
        return {};
    }
    const Stamp stamp = answeredStampOf(path);
    if (stamp.exists && stamp.folder)
        return stamp;
    *unanswered = !stamp.exists && platform::isShareNotAnswering(errno);
    // A lock that cannot be proven is no lock. Nobody else can have taken
    // this one in the moment since the mkdir; left standing, it would hold
    // every computer up for a minute, this one too.
    if (!takeBackLockFolder(path, {}, madeAt))
        ++t_foldersLeft;
    return {};
}

bool takeLock(const QString &lock, QString *tokenOut, bool *unanswered)
{
    const QDateTime takenAt = currentDateTimeUtc();
    const Stamp stamp = makeLockFolder(lock, takenAt, unanswered);
    if (!stamp.exists)
        return false;
    const QString token = newWriterToken();
    if (tokenOut)
        *tokenOut = token;
    QMutexLocker guard(&g_holdsMutex);
    g_left.remove(lock);  // made anew: what this process left there is gone
    g_tokens.insert(lock, token);
    g_holds.insert(token, Hold{lock, stamp, takenAt});
    return true;
}

bool renameNoReplace(const QString &from, const QString &to)
{
    return renameFile(from, to);  // never over an existing target (RENAME_NOREPLACE)
}

// Whether a folder holds nothing of anyone's: nothing at all, or only the
// empty holder folders "holder.<token>" an older build of this program made
// in its locks. FALSE when that cannot be told (*told, when given, says
// whether it was).
bool holdsNothingOfAnyone(const QString &folder, bool *told = nullptr)
{
    if (told)
        *told = false;
    bool listed = false;
    const QList<DirEntry> entries = listFolder(folder, &listed);
    if (!listed)
        return false;
    for (const DirEntry &e : entries) {
        if (!e.isDir || !e.name.startsWith(kOldHolderPrefix)) {
            if (told)
                *told = true;
            return false;
        }
        const QList<DirEntry> inside = listFolder(joinPath(folder, e.name), &listed);
        if (!listed)
            return false;
        if (!inside.isEmpty()) {
            if (told)
                *told = true;
            return false;
        }
    }
    if (told)
        *told = true;
    return true;
}

// A stale lock moved aside by its breaker goes: an empty folder, or one of
// an older build with its holder's folder inside, or a file of the lock's
// name. A folder that holds anything else is no writer's lock (a person may
// name a category so): it goes back to `lock` by a rename that never
// replaces, and is never deleted. TRUE when it went.
bool removeMovedLock(const QString &aside, const Stamp &stamp, const QString &lock)
{
    if (!stamp.folder)
        return deleteFileForce(aside);
    if (removeFolder(aside))
        return true;
    if (holdsNothingOfAnyone(aside)) {
        for (const DirEntry &e : listFolder(aside))
            removeFolder(joinPath(aside, e.name));
        if (removeFolder(aside))
            return true;
    }
    if (lock.isEmpty() || renameNoReplace(aside, lock))
        return false;
    writeErrorLog(QStringLiteral("ロックフォルダの名前のフォルダを、元の名前に戻せませんでした [ Rename(aside->lock) ]\n") + aside +
                  u'\n' + lock);
    return false;
}

bool isTurnFolder(const QString &path) { return path.endsWith(kTurnSuffix); }

// Moves the lock judged stale to a name of this breaker's own and removes it;
// what moved must carry the stamp judged, else it is a lock taken afresh in
// between and goes back by a rename that never replaces. TRUE when the stale
// lock went; *unseen is set when the share did not answer the move or the
// look at what moved.
bool moveAsideAndRemove(const QString &lock, const Stamp &judged, bool *unseen)
{
    // A breakers' turn goes aside under its lock's name: "<file>_lock_broken."
    // is the longest a writer adds to a file's name (kMaxWriterSuffixBytes).
    const QString base = isTurnFolder(lock) ? lock.chopped(kTurnSuffix.size()) + kLockSuffix : lock;
    const QString aside = base + kBrokenInfix + newWriterToken();
    if (!renameNoReplace(lock, aside)) {
        // Another computer broke it first, or its holder let go.
        if (platform::isShareNotAnswering(errno))
            *unseen = true;
        return false;
    }
    const Stamp moved = stampOf(aside);
    if (moved != judged) {
        if (!moved.exists && platform::isShareNotAnswering(errno))
            *unseen = true;
        // A fresh lock (a Windows computer's, which takes no turn). When
        // another computer has taken the name meanwhile, the moved one's
        // holder finds its stamp gone at its proof and gives its write up:
        // the folder is of no use to anyone then.
        if (!renameNoReplace(aside, lock) && moved.folder)
            removeFolder(aside);
        return false;
    }
    return removeMovedLock(aside, moved, lock);
}

// Takes away what writers of `file` left beside it: the lock is judged stale
// and not yet moved, so none of them holds it, and a stalled one's rename
// then fails harmlessly instead of landing over what the next holder saves.
void removeTemporariesOf(const QString &file)
{
    const QString folder = getParentPath(file);
    const QString name = file.mid(folder.size() + 1);
    const QString tmp = name + QStringLiteral("_tmp."), bakTmp = name + QStringLiteral("_bak_tmp.");
    for (const DirEntry &e : listFolder(folder)) {
        if (!e.isDir && (e.name.startsWith(tmp) || e.name.startsWith(bakTmp)) && isWriterTemporary(e.name))
            deleteFileForce(joinPath(folder, e.name));
    }
}

bool breakStaleLock(const QString &lock, bool *unseen, const QDateTime &serverNow = QDateTime(),
                    QString *strayIn = nullptr);

// One breaker's turn at a lock: the empty folder "<file>_breaking_lock"
// beside it, made with mkdir, the one step a share does exclusively. Of
// breakers that judged the same stale lock, the one in its turn judges it
// again, so none moves a lock that another computer has taken afresh since
// a breaker before it broke the stale one. A turn left by a killed breaker is
// broken as a lock is once a minute old. Windows computers leave the name
// alone (they lock only "<file>_lock"), and the backup leaves it out as every
// "_lock" name.
class BreakerTurn
{
public:
    BreakerTurn(const QString &lock, const QDateTime &now)
        : m_path(lock.chopped(kLockSuffix.size()) + kTurnSuffix)
    {
        bool unseen = false;
        m_taken = take() || (breakStaleLock(m_path, &unseen, now, &m_strayIn) && take());
        m_unanswered = !m_taken && (m_takeUnanswered || unseen);
    }
    ~BreakerTurn()
    {
        if (m_taken)
            takeBackLockFolder(m_path, m_stamp, m_madeAt);
    }
    BreakerTurn(const BreakerTurn &) = delete;
    BreakerTurn &operator=(const BreakerTurn &) = delete;

    bool taken() const { return m_taken; }
    // Not taken because the share did not answer.
    bool unanswered() const { return m_unanswered; }
    // Not taken because a stale turn holds something: that folder.
    const QString &strayIn() const { return m_strayIn; }
    // Still this breaker's: nobody broke it while this breaker stalled
    // (*unanswered, when given, tells a share that did not answer the look).
    bool isOurs(bool *unanswered = nullptr) const { return carriesStamp(m_path, m_stamp, unanswered); }

private:
    bool take()
    {
        m_madeAt = currentDateTimeUtc();
        m_stamp = makeLockFolder(m_path, m_madeAt, &m_takeUnanswered);
        return m_stamp.exists;
    }

    QString m_path;
    Stamp m_stamp;
    QDateTime m_madeAt;
    bool m_taken = false;
    bool m_takeUnanswered = false;
    bool m_unanswered = false;
    QString m_strayIn;
};

// Breaks a lock older than the stale limit by the server's time, in this
// breaker's turn, which another breaker may hold (FALSE then: that one is at
// it). Judged again in the turn, the holder's temporaries of the guarded file
// go first, then the lock (moveAsideAndRemove). A turn left behind is broken
// as it stands. TRUE when a stale lock was broken; *unseen tells a lock that
// could not be judged or broken because the share did not answer for the
// moment (platform::isShareNotAnswering: its status, the server's time, the turn,
// the move), to be judged again.
// `serverNow`, when valid, is the server's time read a moment ago for the
// folder (the sweep's); else it is read here. *strayIn, when given, names a
// folder that kept the lock from being broken because it is stale and holds
// something (the lock, or the breakers' turn): no writer's, and never broken.
bool breakStaleLock(const QString &lock, bool *unseen, const QDateTime &serverNow, QString *strayIn)
{
    const Stamp judged = stampOf(lock);
    *unseen = !judged.exists && platform::isShareNotAnswering(errno);
    if (!judged.exists || isSymLink(lock))
        return false;
    const QDateTime now = serverNow.isValid() ? serverNow : serverTimeIn(getParentPath(lock));
    if (!now.isValid()) {
        *unseen = platform::isShareNotAnswering(errno);
        return false;
    }
    if (!isOlderThanStale(timeOfNs(judged.ns), now))
        return false;
    // A folder that holds anything is no writer's lock (a Windows computer's
    // RemoveDirectory fails on it too): it is not even moved.
    bool told = false;
    if (judged.folder && !holdsNothingOfAnyone(lock, &told)) {
        if (told && strayIn)
            *strayIn = lock;
        return false;
    }
    if (isTurnFolder(lock))
        return moveAsideAndRemove(lock, judged, unseen);
    const BreakerTurn turn(lock, now);
    if (!turn.taken()) {
        *unseen = turn.unanswered();
        if (strayIn && !turn.strayIn().isEmpty())
            *strayIn = turn.strayIn();
        return false;
    }
    if (!carriesStamp(lock, judged, unseen))
        return false;
    removeTemporariesOf(lock.chopped(kLockSuffix.size()));
    // Once more right before the move: a breaker that stalled in its turn
    // for a minute may have lost it.
    if (!turn.isOurs(unseen) || !carriesStamp(lock, judged, unseen))
        return false;
    return moveAsideAndRemove(lock, judged, unseen);
}

} // namespace

QDateTime serverTimeIn(const QString &folder)
{
    // An empty folder made and removed at once, as a lock is: its creation
    // time is the server's and of the same kind as the locks it is compared
    // with. A file would do as well but for its removal, which a FUSE share
    // failed with EIO for seconds while its client still held the new file.
    const QString probe = joinPath(folder, QStringLiteral("solbeck_lock") + kProbeInfix + newWriterToken());
    const QByteArray p = QFile::encodeName(probe);
    if (writeFaultAt(WriteStep::MakeFolder, probe) || ::mkdir(p.constData(), 0777) != 0) {
        countDiskFull();
        return {};
    }
    struct statx sx;
    const bool read = lockFolderStatx(probe, sx);
    const int readError = errno;
    // A share may refuse the removal for a moment; the probe is not left
    // behind for that.
    retryWhileShareBusy([&] { return ::rmdir(p.constData()) == 0 || errno == ENOENT; });
    if (!read) {
        errno = readError;  // what the caller judges the share by
        return {};
    }
    // The same time of the probe as of the locks it is compared with.
    const QDateTime time = timeOfNs(creationNs(sx));
    if (const auto &hook = ServerClockSeam::current())
        return hook(time);
    return time;
}

namespace {

constexpr int kLeftLeaseMarginSeconds = 10;

// What a lock folder this process left (`left`) is now.
enum class LeftLock { Taken, Kept, Silent, Gone };

// Held again within its lease (its stamp proves it this computer's, and no
// other computer breaks it before the lease ends): a token of its own, the
// lease still counted from when it was taken. Past it, or where its stamp is
// of whole seconds, it is broken once stale as any lock; until then it is
// this computer's, left, and nobody's to wait for.
LeftLock meetLeftLock(const QString &lock, const Hold &left, QString *tokenOut, bool *brokeStale)
{
    const Stamp now = stampOf(lock);
    if (now != left.stamp) {
        if (!now.exists && platform::isShareNotAnswering(errno))
            return LeftLock::Silent;
        forgetLeft(lock);  // gone, or another computer's since
        return LeftLock::Gone;
    }
    // Held again only with time left for a write: one that would run out
    // of lease at once is waited out as left. A stamp of whole seconds (a
    // share that keeps no finer time) is also that of a folder another
    // computer made anew in the same second, after an rmdir that the share
    // carried out and answered with an error: it proves nothing.
    if (!left.stamp.wholeSecond() && withinLease(left.takenAt.addSecs(-kLeftLeaseMarginSeconds))) {
        const QString token = newWriterToken();
        if (tokenOut)
            *tokenOut = token;
        QMutexLocker guard(&g_holdsMutex);
        g_left.remove(lock);
        g_tokens.insert(lock, token);
        g_holds.insert(token, left);
        return LeftLock::Taken;
    }
    bool unseen = false;
    if (!breakStaleLock(lock, &unseen))
        return LeftLock::Kept;
    forgetLeft(lock);
    if (brokeStale)
        *brokeStale = true;
    return LeftLock::Gone;
}

// Takes the lock folder, breaking a stale one first, with more attempts
// 500 ms apart for `waitMs` of the clock. Unseen when the share did not
// answer at the last attempt, Held after any other failure; at once
// DiskFull where the disk refused a folder for want of room, NotALock where
// a stale folder that holds something stands in the way (*strayIn names it).
LockTry takeOrBreak(const QString &path, QString *token, bool *brokeStale, int waitMs, QString *strayIn)
{
    const WaitLimit limit(waitMs);
    if (brokeStale)
        *brokeStale = false;
    if (path.isEmpty())
        return LockTry::Held;
    const QString lock = getLockPath(path);
    bool unanswered = false;
    const int foldersLeft = t_foldersLeft;
    const auto leftOne = [&] { return t_foldersLeft != foldersLeft; };
    const int diskFullBefore = t_diskFullRefusals;
    const auto diskFull = [&] { return t_diskFullRefusals != diskFullBefore; };
    if (takeLock(lock, token, &unanswered))
        return LockTry::Taken;
    if (diskFull())
        return LockTry::DiskFull;
    // A share that let the mkdir block past the whole wait before it failed
    // is not asked again.
    if (leftOne() || (unanswered && !limit.allows(0)))
        return LockTry::Unseen;
    if (const std::optional<Hold> left = leftHoldOf(lock)) {
        switch (meetLeftLock(lock, *left, token, brokeStale)) {
        case LeftLock::Taken: return LockTry::Taken;
        case LeftLock::Kept: return LockTry::OwnLeft;
        case LeftLock::Silent: return LockTry::Unseen;
        case LeftLock::Gone: break;
        }
    }

    // Checked once per call, before the waiting starts: a lock that was taken
    // more than a minute ago belongs to a computer that stopped in the middle.
    // A share's client may fail to tell a lock's status for a few seconds
    // (seen just after a computer that held it was killed): such a lock is
    // judged again while waiting. A stale one that holds something is never
    // broken: nobody is waited for then.
    bool unseen = false;
    QString stray;
    const auto noColleague = [&]() -> std::optional<LockTry> {
        if (diskFull())
            return LockTry::DiskFull;
        if (stray.isEmpty())
            return std::nullopt;
        if (strayIn)
            *strayIn = stray;
        return LockTry::NotALock;
    };
    if (breakStaleLock(lock, &unseen, QDateTime(), &stray) && brokeStale)
        *brokeStale = true;
    if (takeLock(lock, token, &unanswered))
        return LockTry::Taken;
    if (const auto said = noColleague())
        return *said;
    while (!leftOne() && limit.allows(kRetryPauseMs)) {
        pause(kRetryPauseMs);
        if (unseen && breakStaleLock(lock, &unseen, QDateTime(), &stray) && brokeStale)
            *brokeStale = true;
        if (takeLock(lock, token, &unanswered))
            return LockTry::Taken;
        if (const auto said = noColleague())
            return *said;
    }
    if (leftOne())
        return LockTry::Unseen;
    // A lock judged young when the share still answered counts as held.
    return unanswered || unseen ? LockTry::Unseen : LockTry::Held;
}

} // namespace

bool lockFile(const QString &path, QString *token, bool *brokeStale)
{
    return lockFileOutcome(path, token, brokeStale) == LockTry::Taken;
}

LockTry lockFileOutcome(const QString &path, QString *token, bool *brokeStale, QString *strayIn)
{
    return takeOrBreak(path, token, brokeStale, kWaitMs, strayIn);
}

LockTry tryLockFile(const QString &path, QString *token)
{
    // A folder that is not there once the attempt failed was let go
    // meanwhile: tried once more. One this attempt made and left (the share
    // fell silent) is nobody's number at work.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int foldersLeft = t_foldersLeft;
        const LockTry tried = takeOrBreak(path, token, nullptr, 0, nullptr);
        if (tried == LockTry::Taken)
            return LockTry::Taken;
        if (tried == LockTry::OwnLeft || tried == LockTry::NotALock)
            return LockTry::Held;  // the number's, until it is stale (or emptied)
        // Not the number's: its caller stops rather than take another
        // number for each folder the disk refuses.
        if (tried == LockTry::DiskFull)
            return LockTry::DiskFull;
        if (t_foldersLeft != foldersLeft)
            return LockTry::Unseen;
        if (stampOf(getLockPath(path)).exists)
            return LockTry::Held;
        if (errno != ENOENT)
            return LockTry::Unseen;
    }
    return LockTry::Unseen;
}

QString lockToken(const QString &path)
{
    QMutexLocker guard(&g_holdsMutex);
    return g_tokens.value(getLockPath(path));
}

LockProof lockProof(const QString &path, const QString &token)
{
    const Hold hold = holdOf(token.isEmpty() ? lockToken(path) : token);
    if (hold.lock != getLockPath(path) || !hold.stamp.exists)
        return LockProof::Lost;
    const Stamp now = answeredStampOf(hold.lock);
    if (now == hold.stamp)
        return LockProof::Proven;
    return !now.exists && platform::isShareNotAnswering(errno) ? LockProof::Unanswered : LockProof::Lost;
}

LockProof lockProofSafely(const QString &path, const QString &token)
{
    const QString mine = token.isEmpty() ? lockToken(path) : token;
    const Hold hold = holdOf(mine);
    if (!withinLease(hold.takenAt))
        return LockProof::Lost;
    // The look may have waited for the share: the lease counts to its end.
    const LockProof proof = lockProof(path, mine);
    return proof == LockProof::Proven && !withinLease(hold.takenAt) ? LockProof::Lost : proof;
}

bool unlockFile(const QString &path, const QString &holder)
{
    if (path.isEmpty())
        return true;
    const QString lock = getLockPath(path);
    const QString token = holder.isEmpty() ? lockToken(path) : holder;
    const Hold hold = holdOf(token);
    {
        QMutexLocker guard(&g_holdsMutex);
        if (g_tokens.value(lock) == token)
            g_tokens.remove(lock);
        g_holds.remove(token);
    }
    // Proven before anything goes: with empty folders, rmdir would remove
    // anyone's lock.
    if (token.isEmpty() || hold.lock != lock || !hold.stamp.exists)
        return true;
    if (withinLease(hold.takenAt))
        return takeBackLockFolder(lock, hold.stamp, hold.takenAt) || leftStanding(hold);
    // Past its lease it is left to go stale: another computer may break it
    // and take the name anew before an rmdir. Unless one look that the share
    // answers finds it gone or another's, it still holds every computer up
    // until then, this one too.
    const qint64 sinceSilent = t_lookUnansweredAt < 0 ? -1 : steadyMs() - t_lookUnansweredAt;
    const bool silentJustNow = sinceSilent >= 0 && sinceSilent < kAgainMs;
    if (!silentJustNow) {
        const Stamp now = stampOf(lock);
        if (now != hold.stamp && (now.exists || !platform::isShareNotAnswering(errno)))
            return true;
    }
    writeErrorLog(QStringLiteral("ロックフォルダの保持期限が過ぎたため、削除しませんでした [ Lease(lock) ]\n") + lock);
    return leftStanding(hold);
}

QDateTime leftLockStaleAt(const QString &path)
{
    const std::optional<Hold> left = leftHoldOf(getLockPath(path));
    // Stale to the server strictly past the stale age in whole seconds, and
    // made after takenAt.
    return left ? left->takenAt.addSecs(kStaleSeconds + 1) : QDateTime();
}

bool isWriterTemporary(const QString &name)
{
    // The computer's name leads the token and may be any name the office
    // gave it (kanji, dots): only the tail is ours to recognise.
    static const QRegularExpression pattern(QStringLiteral(
        "(_tmp|_lock_broken|_lock_probe)\\.[^/]+-\\d+-[0-9a-f]{8}-\\d+$"));
    return pattern.match(name).hasMatch();
}

namespace {

// The files whose lock (or breakers' turn) a folder of this name would be:
// none for another name.
QStringList lockedFilesOf(const QString &name)
{
    QStringList files;
    if (name.endsWith(kLockSuffix) && name.size() > kLockSuffix.size())
        files << name.chopped(kLockSuffix.size());
    if (name.endsWith(kTurnSuffix) && name.size() > kTurnSuffix.size())
        files << name.chopped(kTurnSuffix.size());
    return files;
}

bool isRegularFile(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether `file` is named as a document's item file in `folder`, a year
// folder of its kind: its lock is made before the file is placed, and no
// person names anything there.
bool isItemFileName(const QString &folder, const QString &file)
{
    const QString year = folder.section(u'/', -1);
    const QString kindFolder = folder.section(u'/', -2, -2);
    if (year.size() != 4 || !std::all_of(year.cbegin(), year.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    for (const DocKind &kind : docKinds()) {
        if (kind.folder == kindFolder && kind.hasYearFolders() && kind.numberNamesFile() &&
            file.size() > kind.itemExt.size() && file.endsWith(kind.itemExt))
            return true;
    }
    return false;
}

} // namespace

bool isWriterLeftover(const QString &folder, const QString &name)
{
    // By the name first: a store's folders hold thousands of entries.
    const bool temporary = isWriterTemporary(name);
    const QStringList files = temporary ? QStringList() : lockedFilesOf(name);
    if (!temporary && files.isEmpty())
        return false;
    const QString path = joinPath(folder, name);
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    if (temporary && S_ISREG(st.st_mode))
        return true;
    if (!S_ISDIR(st.st_mode))
        return false;
    if (!temporary && std::none_of(files.cbegin(), files.cend(), [&](const QString &file) {
            return isRegularFile(joinPath(folder, file)) || isItemFileName(folder, file);
        }))
        return false;
    return holdsNothingOfAnyone(path);
}

int sweepWriterTemporaries(const QString &folder, bool always)
{
    {
        // Looking costs a listing and a probe on the share: once a minute of
        // this process's running time is plenty for leftovers that take a
        // minute to become sweepable.
        static QMutex mutex;
        static QHash<QString, QDeadlineTimer> nextSweep;
        QMutexLocker guard(&mutex);
        const auto next = nextSweep.constFind(folder);
        if (!always && next != nextSweep.cend() && !next->hasExpired())
            return 0;
        nextSweep.insert(folder, QDeadlineTimer(std::chrono::seconds(kStaleSeconds)));
    }
    // Names only: a year folder may hold thousands of item files, each a
    // round trip on a share if its status were asked.
    QStringList candidates;
    const QStringList names = QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    {
        // Lock folders this process holds are never swept, nor worth the
        // probe of the server's time that judging them costs.
        QMutexLocker guard(&g_holdsMutex);
        for (const QString &name : names) {
            if (isWriterTemporary(name) ||
                (!lockedFilesOf(name).isEmpty() && !g_tokens.contains(joinPath(folder, name))))
                candidates << name;
        }
    }
    // Only a writer's exact form: what a person named so is no leftover.
    candidates.removeIf([&](const QString &name) { return !isWriterLeftover(folder, name); });
    if (candidates.isEmpty())
        return 0;
    const QDateTime now = serverTimeIn(folder);
    if (!now.isValid())
        return 0;
    int removed = 0;
    for (const QString &name : std::as_const(candidates)) {
        const QString path = joinPath(folder, name);
        if (!isWriterTemporary(name)) {
            // An item file's lock left as its file was placed is the one
            // evidence that the file may be a killed save's: kept for the
            // save's sweep, which knows whether a row names the file.
            if (const QString file = name.chopped(kLockSuffix.size());
                !name.endsWith(kTurnSuffix) && isItemFileName(folder, file) &&
                isLockLeftWhilePlacing(joinPath(folder, file), now))
                continue;
            // A lock folder: broken only as any locker breaks a stale one.
            bool unseen = false;
            removed += breakStaleLock(path, &unseen, now);
            continue;
        }
        struct statx sx;
        if (!freshStatx(path, sx))
            continue;
        if (!isOlderThanStale(timeOfNs(lastTouchedNs(sx)), now))
            continue;
        if (S_ISDIR(sx.stx_mode))
            removeMovedLock(path, Stamp{true, true, 0}, QString());
        else
            deleteFileForce(path);
        removed += checkFileExistNow(path) == 0;
    }
    return removed;
}

bool isLockLeftWhilePlacing(const QString &file, const QDateTime &serverNow)
{
    const QString folder = getParentPath(file);
    const QString lock = getLockPath(file);
    if (!serverNow.isValid() || folder.isEmpty() || !isWriterLeftover(folder, lock.mid(folder.size() + 1)))
        return false;
    const Stamp made = stampOf(lock);
    struct statx sx;
    if (!made.exists || !made.folder || !freshStatx(file, sx) || !S_ISREG(sx.stx_mode))
        return false;
    // In whole seconds: a share may keep one of the two times no finer.
    const QDateTime madeAt = timeOfNs(made.ns);
    const qint64 placed = timeOfNs(lastTouchedNs(sx)).toSecsSinceEpoch();
    return isOlderThanStale(madeAt, serverNow) && placed >= madeAt.toSecsSinceEpoch() &&
           placed <= madeAt.toSecsSinceEpoch() + kStaleSeconds;
}

void leaveLockStanding(const QString &path, const QString &token)
{
    const QString lock = getLockPath(path);
    QMutexLocker guard(&g_holdsMutex);
    const QString held = token.isEmpty() ? g_tokens.value(lock) : token;
    if (g_tokens.value(lock) == held)
        g_tokens.remove(lock);
    g_holds.remove(held);
}

bool isOlderThanStaleAt(const QString &path, const QDateTime &serverNow)
{
    struct statx sx;
    if (!serverNow.isValid() || !freshStatx(path, sx))
        return false;
    // As the sweep above judges a temporary.
    return isOlderThanStale(timeOfNs(lastTouchedNs(sx)), serverNow);
}

bool isToldAbsent(const QString &path)
{
    if (checkFileExistNow(path) != 0)
        return false;
    const int error = errno;
    return isNoSuchFile(error) && !isSymLink(path);
}

QString getParentPath(const QString &path)
{
    // Text is held as characters, so the second byte of a double-byte
    // character can never be taken for a separator here.
    const qsizetype i = path.lastIndexOf(u'/');
    return i < 0 ? QString() : path.left(i);
}

bool copyByShell(const QString &source, const QString &targetFolder, FailedLook *failed)
{
    const int kind = checkFileExist(source);
    if (kind == 0 || targetFolder.isEmpty())
        return copyFailed(failed, source);
    if (checkFileExist(targetFolder) != 2 && !QDir().mkpath(targetFolder))
        return copyFailed(failed, source);
    const QString target = joinPath(targetFolder, QFileInfo(source).fileName());
    if (kind == 1)
        return copyFileKeepingTime(source, target) || copyFailed(failed, source);
    // A folder copied into itself would never end.
    if (isInside(targetFolder, source))
        return false;
    return copyTree(source, target, failed);
}

bool deleteFileForce(const QString &path)
{
    // A link goes itself; nothing is ever done to what it points at.
    if (isSymLink(path))
        return ::unlink(QFile::encodeName(path).constData()) == 0;
    if (deleteFile(path))
        return true;
    setNormalAttributes(path);
    return deleteFile(path);
}

bool deleteFolderTree(const QString &folder)
{
    // A link given for the folder goes itself: nothing is listed or deleted
    // through it.
    if (isSymLink(folder))
        return ::unlink(QFile::encodeName(folder).constData()) == 0;
    bool listed = false;
    const auto entries = listFolder(folder, &listed);
    if (!listed)
        return false;
    for (const DirEntry &e : entries) {
        const QString path = joinPath(folder, e.name);
        if (isSymLink(path))
            QFile::remove(path);
        else if (e.isDir)
            deleteFolderTree(path);
        else
            deleteFileForce(path);
    }
    return removeFolder(folder);
}

bool mirrorCopy(const QString &sourceRoot, const QString &sourceFolder, const QString &targetRoot,
                int &folderCount, int &fileCount, FailedLook *failed)
{
    // A listing the share broke off leaves the files it did not name
    // uncopied: a changed one of the same size would pass the backup's check.
    bool listed = false;
    const auto entries = listFolder(sourceFolder, &listed);
    bool ok = listed || copyFailed(failed, sourceFolder);
    for (const DirEntry &e : entries) {
        const QString path = joinPath(sourceFolder, e.name);
        const QString target = joinPath(targetRoot, relativeTo(sourceRoot, path));
        if (e.isDir) {
            if (checkFileExist(target) != 0)
                ok = mirrorCopy(sourceRoot, path, targetRoot, folderCount, fileCount, failed) && ok;
            else if (copyByShell(path, getParentPath(target), failed))
                ++folderCount;
            else
                ok = false;
        } else if (checkFileExist(target) == 0 || isArchive(path, target) == 1) {
            if (copyFile(path, target, true)) {
                clearArchive(path, target);
                ++fileCount;
            } else {
                ok = copyFailed(failed, path);
            }
        }
    }
    return ok;
}

bool mirrorDelete(const QString &targetRoot, const QString &targetFolder, const QString &sourceRoot,
                  int &folderCount, int &fileCount, const QSet<QString> *listed, FailedLook *failed)
{
    const auto entries = listFolder(targetFolder);
    for (const DirEntry &e : entries) {
        const QString path = joinPath(targetFolder, e.name);
        const QString relative = relativeTo(targetRoot, path);
        const QString counterpart = joinPath(sourceRoot, relative);
        bool exists = listed && listed->contains(relative);
        // Only "no such file" says that the source no longer has it.
        if (!exists && checkFileExistNow(counterpart) != 0) {
            exists = true;
        } else if (!exists) {
            const int error = errno;
            if (!isNoSuchFile(error)) {
                if (failed)
                    *failed = {counterpart, error};
                return false;
            }
            exists = isSymLink(counterpart);  // a link to nowhere is there
        }
        if (e.isDir && !isSymLink(path)) {
            if (exists) {
                if (!mirrorDelete(targetRoot, path, sourceRoot, folderCount, fileCount, listed, failed))
                    return false;
            } else {
                deleteFolderTree(path);
                ++folderCount;
            }
        } else if (!exists) {
            if (!deleteFileForce(path))
                QFile::remove(path); // a link to a folder
            ++fileCount;
        }
    }
    return true;
}

bool clearReadOnly(const QString &path)
{
    if (checkFileExist(path) == 0)
        return false;
    setNormalAttributes(path);
    return true;
}

int isArchive(const QString &path, const QString &backupCopy)
{
    errno = 0;
    if (checkFileExist(path) == 0)
        return isNoSuchFile(errno) ? 0 : 1;
    const QFileInfo source(path);
    if (!source.exists())
        return 1;
    const QFileInfo copy(backupCopy);
    if (!copy.exists() || copy.isDir())
        return 1;
    if (source.size() != copy.size())
        return 1;
    if (source.lastModified() == copy.lastModified())
        return 0;
    // Times that differ prove nothing where the backup's file system does
    // not keep the time given to it (or keeps whole seconds): the content
    // decides.
    return sameContent(path, backupCopy) ? 0 : 1;
}

bool clearArchive(const QString &path, const QString &backupCopy)
{
    const QFileInfo source(path);
    if (!source.exists() || checkFileExist(backupCopy) != 1)
        return false;
    return setModificationTime(backupCopy, source.lastModified());
}
