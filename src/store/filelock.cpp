#include "filelock.h"

#include "store/errorlog.h"

#include "platform/core/env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace platform;

namespace {

constexpr int kStaleSeconds = 60;
// A holder trusts its lock for half that time only: one that has grown
// slower than this (a machine under heavy load, a share that stalls) gives
// its write up rather than race a computer that may break the lock while
// the write is under way.
constexpr int kLeaseSeconds = kStaleSeconds / 2;
constexpr int kRetries = 19;
constexpr int kRetryPauseMs = 500;
// A share may refuse to remove a folder for a moment (another computer is
// looking into it, or the token inside is still being deleted there).
constexpr int kRemoveTries = 20;
constexpr int kRemovePauseMs = 100;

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

bool copyTree(const QString &source, const QString &target)
{
    if (checkFileExist(target) != 2 && !createFolder(target))
        return false;
    bool ok = true;
    bool listed = false;
    const auto entries = listFolder(source, &listed);
    if (!listed)
        return false;
    for (const DirEntry &e : entries) {
        const QString from = joinPath(source, e.name);
        const QString to = joinPath(target, e.name);
        if (e.isDir && !isSymLink(from))
            ok = copyTree(from, to) && ok;
        else
            ok = copyFileKeepingTime(from, to) && ok;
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

const QString kHolderPrefix = QStringLiteral("holder.");
const QString kBrokenInfix = QStringLiteral("_broken.");

// The token of every lock this process holds, by lock folder, and when
// each token's lock was taken.
QMutex g_tokensMutex;
QHash<QString, QString> g_tokens;
QHash<QString, QDateTime> g_takenAt;

QString holderFolder(const QString &lock, const QString &token) { return joinPath(lock, kHolderPrefix + token); }

// Creates the lock folder and puts this writer's token in it (as a folder:
// on a share that costs less than a file). A lock folder that cannot take
// the token is given up again: a lock nobody can prove is no lock.
bool takeLock(const QString &lock, QString *tokenOut)
{
    if (!createFolder(lock))
        return false;
    const QString token = newWriterToken();
    if (!createFolder(holderFolder(lock, token))) {
        removeFolder(lock);
        return false;
    }
    if (tokenOut)
        *tokenOut = token;
    QMutexLocker guard(&g_tokensMutex);
    g_tokens.insert(lock, token);
    g_takenAt.insert(token, currentDateTimeUtc());
    return true;
}

QStringList entryNames(const QString &folder)
{
    QStringList names;
    for (const DirEntry &e : listFolder(folder))
        names << e.name;
    return names;
}

// Breaks a lock older than the stale limit. It is first renamed to a name of
// this writer's own, so of several computers breaking it at once only one
// can; then what was moved is checked to be the stale lock itself (a fresh
// lock taken in between holds another token) and removed. TRUE when a stale
// lock was broken.
bool breakStaleLock(const QString &lock)
{
    // The tokens are looked at before the age: a lock taken afresh after
    // this look is either young or holds other tokens when it is moved.
    const bool folder = checkFileExist(lock) == 2 && !isSymLink(lock);
    const QStringList before = folder ? entryNames(lock) : QStringList();
    const QDateTime taken = creationTime(lock);
    if (!taken.isValid() || !(currentDateTimeUtc() > taken.toUTC().addSecs(kStaleSeconds)))
        return false;
    const QString aside = lock + kBrokenInfix + newWriterToken();
    if (!renameFile(lock, aside))
        return false;  // another computer broke it first, or its holder let go
    if (folder && entryNames(aside) != before) {
        // A fresh lock, taken by another computer between our look and our
        // rename: it goes back where the file system can promise not to
        // replace anything. Else it is removed, and its holder, finding its
        // token gone, fails its write, which changes nothing.
        const QByteArray from = QFile::encodeName(aside), to = QFile::encodeName(lock);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return false;
        deleteFolderTree(aside);
        return false;
    }
    if (folder)
        deleteFolderTree(aside);
    else
        deleteFileForce(aside);
    return true;
}

} // namespace

bool lockFile(const QString &path, QString *token, bool *brokeStale)
{
    if (brokeStale)
        *brokeStale = false;
    if (path.isEmpty())
        return false;
    const QString lock = getLockPath(path);
    if (takeLock(lock, token))
        return true;

    // Checked once per call, before the waiting starts: a lock that was taken
    // more than a minute ago belongs to a computer that stopped in the middle.
    if (breakStaleLock(lock) && brokeStale)
        *brokeStale = true;
    if (takeLock(lock, token))
        return true;
    for (int i = 0; i < kRetries; ++i) {
        pause(kRetryPauseMs);
        if (takeLock(lock, token))
            return true;
    }
    return false;
}

QString lockToken(const QString &path)
{
    QMutexLocker guard(&g_tokensMutex);
    return g_tokens.value(getLockPath(path));
}

bool holdsLock(const QString &path, const QString &token)
{
    const QString mine = token.isEmpty() ? lockToken(path) : token;
    // Asked of the share itself: its client may still show the token of a
    // lock that another computer has broken meanwhile.
    return !mine.isEmpty() && checkFileExistNow(holderFolder(getLockPath(path), mine)) == 2;
}

bool holdsLockSafely(const QString &path, const QString &token)
{
    const QString mine = token.isEmpty() ? lockToken(path) : token;
    QDateTime takenAt;
    {
        QMutexLocker guard(&g_tokensMutex);
        takenAt = g_takenAt.value(mine);
    }
    if (takenAt.isValid() && !(currentDateTimeUtc() < takenAt.addSecs(kLeaseSeconds)))
        return false;
    return holdsLock(path, mine);
}

bool unlockFile(const QString &path, const QString &holder)
{
    if (path.isEmpty())
        return true;
    const QString lock = getLockPath(path);
    QString token = holder;
    {
        QMutexLocker guard(&g_tokensMutex);
        if (token.isEmpty())
            token = g_tokens.value(lock);
        if (g_tokens.value(lock) == token)
            g_tokens.remove(lock);
        g_takenAt.remove(token);
    }
    const QString mine = token.isEmpty() ? QString() : holderFolder(lock, token);
    // Without our token the folder is another computer's lock by now.
    if (!mine.isEmpty() && checkFileExistNow(mine) != 2)
        return true;
    for (int attempt = 0;; ++attempt) {
        if (!mine.isEmpty() && (attempt == 0 || checkFileExistNow(mine) == 2))
            removeFolder(mine);
        if (!isSymLink(lock) && checkFileExistNow(lock) == 0)
            return true;
        if (removeFolder(lock) || deleteFileForce(lock) || checkFileExistNow(lock) == 0)
            return true;
        // A lock left behind here holds every other computer up for a
        // minute, until one of them breaks it. One that holds another
        // writer's token is that writer's by now.
        const QStringList inside = entryNames(lock);
        if (std::any_of(inside.begin(), inside.end(), [&](const QString &name) {
                return name.startsWith(kHolderPrefix) && name != kHolderPrefix + token;
            }))
            return true;
        if (attempt >= kRemoveTries)
            break;
        pause(kRemovePauseMs);
    }
    writeErrorLog(QStringLiteral("ロックフォルダの削除に失敗しました [ Remove(lock) ]\n") + lock);
    return false;
}

QString getParentPath(const QString &path)
{
    // Text is held as characters, so the second byte of a double-byte
    // character can never be taken for a separator here.
    const qsizetype i = path.lastIndexOf(u'/');
    return i < 0 ? QString() : path.left(i);
}

bool copyByShell(const QString &source, const QString &targetFolder)
{
    const int kind = checkFileExist(source);
    if (kind == 0 || targetFolder.isEmpty())
        return false;
    if (checkFileExist(targetFolder) != 2 && !QDir().mkpath(targetFolder))
        return false;
    const QString target = joinPath(targetFolder, QFileInfo(source).fileName());
    if (kind == 1)
        return copyFileKeepingTime(source, target);
    // A folder copied into itself would never end.
    if (isInside(targetFolder, source))
        return false;
    return copyTree(source, target);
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

void mirrorCopy(const QString &sourceRoot, const QString &sourceFolder, const QString &targetRoot,
                int &folderCount, int &fileCount)
{
    const auto entries = listFolder(sourceFolder);
    for (const DirEntry &e : entries) {
        const QString path = joinPath(sourceFolder, e.name);
        const QString target = joinPath(targetRoot, relativeTo(sourceRoot, path));
        if (e.isDir) {
            if (checkFileExist(target) != 0)
                mirrorCopy(sourceRoot, path, targetRoot, folderCount, fileCount);
            else if (copyByShell(path, getParentPath(target)))
                ++folderCount;
        } else if (checkFileExist(target) == 0 || isArchive(path, target) == 1) {
            if (copyFile(path, target, true)) {
                clearArchive(path, target);
                ++fileCount;
            }
        }
    }
}

void mirrorDelete(const QString &targetRoot, const QString &targetFolder, const QString &sourceRoot,
                  int &folderCount, int &fileCount)
{
    const auto entries = listFolder(targetFolder);
    for (const DirEntry &e : entries) {
        const QString path = joinPath(targetFolder, e.name);
        const QString counterpart = joinPath(sourceRoot, relativeTo(targetRoot, path));
        const bool exists = checkFileExist(counterpart) != 0;
        if (e.isDir && !isSymLink(path)) {
            if (exists) {
                mirrorDelete(targetRoot, path, sourceRoot, folderCount, fileCount);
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
    const QFileInfo source(path);
    if (!source.exists())
        return 0;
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
