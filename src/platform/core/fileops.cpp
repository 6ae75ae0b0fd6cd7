#include "fileops.h"

#include "env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {
QByteArray nativePath(const QString &path) { return QFile::encodeName(path); }

// Copies the bytes of one file into a new file, with the source's
// permission bits and times (as the system's file copy keeps them). The kernel copies where it can (copy_file_range, which
// shares blocks on file systems that can); a file system that cannot
// (a user-space mount, across devices) gets a plain read and write. No
// flush to disk per file: a caller that copies a whole tree makes it
// durable once at the end.
bool copyBytes(const QByteArray &from, const QByteArray &to)
{
    const QString toPath = QFile::decodeName(to);
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
    int out = ::open(to.constData(), flags, st.st_mode & 07777);
    if (out < 0 && errno == EACCES && ::unlink(to.constData()) == 0)
        out = ::open(to.constData(), flags, st.st_mode & 07777);   // a read-only leftover
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    bool kernel = true;
    char buffer[1 << 16];
    for (;;) {
        if (writeFaultAt(WriteStep::Write, toPath)) {
            ok = false;
            break;
        }
        if (kernel) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t(1) << 30, 0);
            if (n > 0)
                continue;
            if (n == 0)
                break;
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EIO) {
                ok = false;
                break;
            }
            // Not here: the rest by reading and writing.
            kernel = false;
        }
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, std::size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    if (ok) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
    }
    const int error = errno;
    ::close(in);
    // A share's client may report its write-back only here. A test fails
    // the close's own result, so the check below is the one it reaches.
    int closed = ::close(out);
    if (writeFaultAt(WriteStep::Close, toPath))
        closed = -1;
    if (closed != 0)
        return false;
    errno = error;
    return ok;
}

// The status as the file system holds it now. A share's client (FUSE, the
// kernel's SMB and NFS clients) otherwise answers from attributes it keeps
// for up to a second or more, and serves reads only up to the size kept
// there: after another computer replaced a file, a read would hand out the
// new content cut at the old size. On a local disk this is a plain stat.
bool freshStatus(const QByteArray &path, struct statx &sx)
{
    if (path.isEmpty())
        return false;
    if (::statx(AT_FDCWD, path.constData(), AT_STATX_FORCE_SYNC, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0)
        return true;
    if (errno != ENOSYS)
        return false;
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return false;
    sx = {};
    sx.stx_mask = STATX_BASIC_STATS;
    sx.stx_mode = st.st_mode;
    sx.stx_dev_major = major(st.st_dev);
    sx.stx_dev_minor = minor(st.st_dev);
    sx.stx_ino = st.st_ino;
    sx.stx_size = st.st_size;
    sx.stx_mtime = {st.st_mtim.tv_sec, quint32(st.st_mtim.tv_nsec), 0};
    sx.stx_ctime = {st.st_ctim.tv_sec, quint32(st.st_ctim.tv_nsec), 0};
    return true;
}

QDateTime timeOf(const struct statx_timestamp &t)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}
} // namespace

bool retryWhileShareBusy(const std::function<bool()> &step)
{
    constexpr int kPauseMs = 100;
    const WaitLimit limit(2000);
    for (;;) {
        if (step())
            return true;
        if (errno != EBUSY || !limit.allows(kPauseMs))
            return false;
        pause(kPauseMs);
    }
}

namespace {

// Whether a test has the share leave this look unanswered (errno set).
bool lookLeftUnanswered(const QString &path)
{
    if (const auto &hook = FileStatusSeam::current()) {
        if (const int error = hook(path)) {
            errno = error;
            return true;
        }
    }
    return false;
}

} // namespace

int checkFileExist(const QString &path)
{
    if (path.isEmpty())
        return 0;
    if (lookLeftUnanswered(path))
        return 0;
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) != 0)
        return 0;
    return S_ISDIR(st.st_mode) ? 2 : 1;
}

bool isShareNotAnswering(int error)
{
    switch (error) {
    case EIO:
    case ETIMEDOUT:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case ENETUNREACH:
    case ENETDOWN:
    case ENETRESET:
    case ESTALE:
    case EAGAIN:
    case EBUSY:
    case EINTR:
    case ECONNRESET:
    case ECONNABORTED:
    case ECONNREFUSED:
    case ENOTCONN:
    case ESHUTDOWN:
    case ENOLINK:
    case ECOMM:
    case EREMOTEIO:
        return true;
    default:
        return false;
    }
}

bool isNoSuchFile(int error) { return error == ENOENT || error == ENOTDIR; }

bool isOutcomeNotKnown(int error)
{
    return error != EBUSY && isShareNotAnswering(error);
}

int checkFileExistNow(const QString &path)
{
    if (lookLeftUnanswered(path))
        return 0;
    struct statx sx;
    if (!freshStatus(nativePath(path), sx))
        return 0;
    return S_ISDIR(sx.stx_mode) ? 2 : 1;
}

bool createFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    return ::mkdir(nativePath(path).constData(), 0777) == 0;
}

bool ensureFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (::mkdir(nativePath(path).constData(), 0777) == 0 || errno == EEXIST)
        return checkFileExist(path) != 1;
    return false;
}

bool removeFolder(const QString &path)
{
    return !path.isEmpty() && ::rmdir(nativePath(path).constData()) == 0;
}

bool deleteFile(const QString &path)
{
    if (checkFileExist(path) != 1)
        return false;
    return ::unlink(nativePath(path).constData()) == 0;
}

bool setNormalAttributes(const QString &path)
{
    struct stat st;
    const QByteArray p = nativePath(path);
    // A link has no attributes of its own; its target is never touched.
    if (::lstat(p.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return false;
    return ::chmod(p.constData(), st.st_mode | S_IWUSR | S_IRUSR) == 0;
}

bool renameFile(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty() || checkFileExist(from) == 0 || checkFileExist(to) != 0)
        return false;
    const QByteArray f = nativePath(from), t = nativePath(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Network and user-space file systems often cannot promise it; the test
    // above is then the best there is.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    return ::rename(f.constData(), t.constData()) == 0;
}

bool replaceFile(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty() || checkFileExist(from) != 1 || checkFileExist(to) == 2)
        return false;
    return ::rename(nativePath(from).constData(), nativePath(to).constData()) == 0;
}

bool copyFile(const QString &from, const QString &to, bool overwrite)
{
    if (const int source = checkFileExist(from); source != 1) {
        if (source == 2)
            errno = EISDIR;
        return false;
    }
    const int target = checkFileExist(to);
    if (target == 2 || (target == 1 && !overwrite)) {
        errno = EEXIST;
        return false;
    }
    if (target == 1)
        QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
    // Copy through a temporary sibling so that a failed copy never leaves a
    // truncated target behind. One left by a copy that stopped is reused.
    const QString tmp = to + QStringLiteral(".copy_tmp");
    const auto dropTmp = [&tmp] {
        const int error = errno;
        // A share may refuse it while it still holds the copy just closed.
        retryWhileShareBusy([&] { return ::unlink(nativePath(tmp).constData()) == 0 || isNoSuchFile(errno); });
        errno = error;
        return false;
    };
    if (!copyBytes(nativePath(from), nativePath(tmp)))
        return dropTmp();
    if (!overwrite)
        return moveNoReplace(tmp, to) || dropTmp();
    // A share may refuse the rename while it still holds the copy just closed.
    if (!retryWhileShareBusy([&] { return ::rename(nativePath(tmp).constData(), nativePath(to).constData()) == 0; }))
        return dropTmp();
    return true;
}

bool moveNoReplace(const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    const QByteArray f = nativePath(from), t = nativePath(to);
    const auto renamed = [&] {
        // A share may refuse it while it still holds a file just closed.
        return retryWhileShareBusy([&] { return ::rename(f.constData(), t.constData()) == 0; });
    };
    if (retryWhileShareBusy([&] {
            return ::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0;
        }))
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    struct stat st;
    if (::lstat(f.constData(), &st) != 0)
        return false;
    if (S_ISDIR(st.st_mode)) {
        // The name is this move's once its mkdir made it; the rename then
        // replaces only that empty folder.
        if (::mkdir(t.constData(), 0777) != 0)
            return false;
        if (renamed())
            return true;
        const int error = errno;
        if (!isOutcomeNotKnown(error))
            ::rmdir(t.constData());
        errno = error;
        return false;
    }
    if (::link(f.constData(), t.constData()) == 0) {
        if (::unlink(f.constData()) == 0)
            return true;
        const int error = errno;
        // The second name goes again, unless the first may be gone already.
        if (!isOutcomeNotKnown(error))
            ::unlink(t.constData());
        errno = error;
        return false;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS && errno != EMLINK)
        return false;
    if (checkFileExistNow(to) != 0) {
        errno = EEXIST;
        return false;
    }
    if (!isNoSuchFile(errno))
        return false;
    return renamed();
}

bool writeFaultAt(WriteStep step, const QString &path)
{
    const auto &fault = WriteFaultSeam::current();
    if (!fault)
        return false;
    const int error = fault(step, path);
    if (error == 0)
        return false;
    errno = error;
    return true;
}

bool listingBrokenOffAt(const QString &folder, int named)
{
    const auto &hook = ListingSeam::current();
    if (!hook)
        return false;
    const int error = hook(folder, named);
    if (error == 0)
        return false;
    errno = error;
    return true;
}

bool isDiskFull(int error) { return error == ENOSPC || error == EDQUOT; }

QString writeFailureText(int error)
{
    if (isDiskFull(error))
        return QStringLiteral("ディスクの空き容量が不足しています。");
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeSyncedAndClose(int fd, const QString &path, QByteArrayView bytes)
{
    int error = 0;
    const char *at = bytes.data();
    qsizetype left = bytes.size();
    while (error == 0 && left > 0) {
        if (writeFaultAt(WriteStep::Write, path)) {
            error = errno;
            break;
        }
        const ssize_t n = ::write(fd, at, size_t(std::min<qsizetype>(left, qsizetype(1) << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        at += n;
        left -= n;
    }
    // A share's client may report a write-back error only at the flush...
    if (error == 0 && (writeFaultAt(WriteStep::Fsync, path) || ::fsync(fd) != 0))
        error = errno;
    // ... or at the close. The file is closed whatever a test says.
    const bool closeFault = writeFaultAt(WriteStep::Close, path);
    const int closeFaultError = errno;
    const bool closed = ::close(fd) == 0;
    if (error == 0 && (closeFault || !closed))
        error = closeFault ? closeFaultError : errno;
    errno = error;
    return error == 0;
}

bool writeFileReplacing(const QString &chosen, QByteArrayView bytes)
{
    // A link chosen stays a link: its target is what is written.
    QString path = chosen;
    for (int hops = 0; hops < 40 && QFileInfo(path).isSymLink(); ++hops)
        path = QFileInfo(path).symLinkTarget();
    // A name no other writer takes: a random part, and made only where
    // nothing stands (O_EXCL).
    QString tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = path + u'.' + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
        fd = ::open(nativePath(tmp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd, st.st_mode & 07777);
    if (writeSyncedAndClose(fd, tmp, bytes) && ::rename(nativePath(tmp).constData(), nativePath(path).constData()) == 0)
        return true;
    const int error = errno;
    ::unlink(nativePath(tmp).constData());
    errno = error;
    return false;
}

bool syncFolder(const QString &path)
{
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QList<DirEntry> listFolder(const QString &path, bool *ok)
{
    QList<DirEntry> out;
    DIR *dir = path.isEmpty() ? nullptr : ::opendir(nativePath(path).constData());
    if (!dir) {
        if (ok) *ok = false;
        return out;
    }
    // One status per entry, asked by its directory: a tree walk (the backup's
    // mirror) lists every file of the store this way.
    const int fd = ::dirfd(dir);
    struct Sorted {
        QString key;   // the name upper-cased once, not in every comparison
        DirEntry entry;
    };
    QList<Sorted> entries;
    int broken = 0;
    for (;;) {
        // A listing the share broke off is no listing: what it did not name
        // would count as not there.
        errno = 0;
        const dirent *d = listingBrokenOffAt(path, int(entries.size())) ? nullptr : ::readdir(dir);
        if (!d) {
            broken = errno;
            break;
        }
        if (qstrcmp(d->d_name, ".") == 0 || qstrcmp(d->d_name, "..") == 0)
            continue;
        Sorted s;
        s.entry.name = QFile::decodeName(d->d_name);
        struct statx sx;
        // A link counts as what it points at; one to nowhere as itself.
        if (::statx(fd, d->d_name, 0, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0 ||
            ::statx(fd, d->d_name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) {
            s.entry.isDir = S_ISDIR(sx.stx_mode);
            s.entry.size = qint64(sx.stx_size);
            // In UTC: a time in local time costs a time-zone look-up each.
            const auto utc = [](const struct statx_timestamp &t) {
                return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000, Qt::UTC);
            };
            s.entry.created = utc((sx.stx_mask & STATX_BTIME) && sx.stx_btime.tv_sec != 0 ? sx.stx_btime : sx.stx_ctime);
            s.entry.modified = utc(sx.stx_mtime);
        }
        s.key = s.entry.name.toUpper();
        entries.push_back(std::move(s));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Sorted &a, const Sorted &b) {
        const int c = QString::compare(a.key, b.key, Qt::CaseSensitive);
        return c != 0 ? c < 0 : a.entry.name < b.entry.name;
    });
    out.reserve(entries.size());
    for (Sorted &s : entries)
        out.push_back(std::move(s.entry));
    if (ok) *ok = broken == 0;
    if (broken)
        errno = broken;
    return out;
}

QDateTime creationTime(const QString &path)
{
    struct statx sx;
    if (!freshStatus(nativePath(path), sx))
        return {};
    return timeOf((sx.stx_mask & STATX_BTIME) && sx.stx_btime.tv_sec != 0 ? sx.stx_btime : sx.stx_ctime);
}

bool setModificationTime(const QString &path, const QDateTime &when)
{
    if (path.isEmpty() || !when.isValid())
        return false;
    const qint64 ms = when.toMSecsSinceEpoch();
    const qint64 seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    const qint64 millis = ms - seconds * 1000;
    struct timespec ts[2];
    ts[0].tv_sec = ts[1].tv_sec = time_t(seconds);
    ts[0].tv_nsec = ts[1].tv_nsec = long(millis * 1000000);
    const QByteArray p = nativePath(path);
    if (::utimensat(AT_FDCWD, p.constData(), ts, 0) != 0)
        return false;
    struct stat st;
    if (::stat(p.constData(), &st) != 0)
        return false;
    const qint64 keptMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return keptMs == ms || (st.st_mtim.tv_nsec == 0 && qint64(st.st_mtim.tv_sec) == seconds);
}

FileIdentity fileIdentity(const QString &path)
{
    FileIdentity id;
    if (lookLeftUnanswered(path))
        return id;
    struct statx sx;
    if (!freshStatus(nativePath(path), sx))
        return id;
    id.exists = true;
    id.folder = S_ISDIR(sx.stx_mode);
    id.device = (quint64(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    id.inode = quint64(sx.stx_ino);
    id.size = qint64(sx.stx_size);
    id.modifiedNs = qint64(sx.stx_mtime.tv_sec) * 1000000000 + sx.stx_mtime.tv_nsec;
    return id;
}

QString userSpaceFileSystem(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return QString();
    // /proc/self/mountinfo: "... <mount point> <options> [optional...] - <type> <source> ..."
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return QString();
    QString bestPoint, bestType;
    const auto unescape = [](QByteArray s) {
        s.replace("\\040", " ").replace("\\011", "\t").replace("\\012", "\n").replace("\\134", "\\");
        return QFile::decodeName(s);
    };
    for (const QByteArray &line : info.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        const qsizetype dash = f.indexOf("-");
        if (f.size() < 5 || dash < 0 || dash + 1 >= f.size())
            continue;
        const QString point = unescape(f[4]);
        const bool covers = canonical == point || point == QLatin1String("/") ||
                            canonical.startsWith(point + u'/');
        // The last mount of the longest matching point is the one in force.
        if (covers && point.size() >= bestPoint.size()) {
            bestPoint = point;
            bestType = QString::fromLatin1(f[dash + 1]);
        }
    }
    if (bestType.startsWith(QLatin1String("fuse.")) || bestType == QLatin1String("fuse"))
        return bestType;
    return QString();
}

bool isSymLink(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::lstat(nativePath(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

bool isSafePathComponent(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

} // namespace platform
