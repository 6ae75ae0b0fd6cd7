#include "filelock.h"

#include "platform/core/env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace platform;

namespace {

constexpr int kStaleSeconds = 60;
constexpr int kRetries = 19;
constexpr int kRetryPauseMs = 500;

bool isSymLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Whether `inner` is `outer` or lies inside it (after resolving both).
bool isInside(const QString &inner, const QString &outer)
{
    const QString a = QFileInfo(inner).absoluteFilePath();
    const QString b = QFileInfo(outer).absoluteFilePath();
    return a == b || a.startsWith(b + u'/');
}

bool copyFileKeepingTime(const QString &from, const QString &to)
{
    if (!copyFile(from, to, true))
        return false;
    const QDateTime when = QFileInfo(from).lastModified();
    return !when.isValid() || setModificationTime(to, when);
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

// The path of an entry relative to the root of its tree.
QString relativeTo(const QString &root, const QString &path)
{
    return path.mid(root.size() + 1);
}

} // namespace

QString getLockPath(const QString &path) { return path + QStringLiteral("_lock"); }

bool lockFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString lock = getLockPath(path);
    if (createFolder(lock))
        return true;

    // Checked once per call, before the waiting starts: a lock that was taken
    // more than a minute ago belongs to a computer that stopped in the middle.
    const QDateTime taken = creationTime(lock);
    if (taken.isValid() && currentDateTimeUtc() > taken.toUTC().addSecs(kStaleSeconds)) {
        if (!removeFolder(lock))
            deleteFileForce(lock);
    }
    if (createFolder(lock))
        return true;
    for (int i = 0; i < kRetries; ++i) {
        pause(kRetryPauseMs);
        if (createFolder(lock))
            return true;
    }
    return false;
}

bool unlockFile(const QString &path)
{
    if (path.isEmpty())
        return true;
    const QString lock = getLockPath(path);
    if (!removeFolder(lock))
        deleteFileForce(lock);
    return true;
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
    return (source.size() != copy.size() || source.lastModified() != copy.lastModified()) ? 1 : 0;
}

bool clearArchive(const QString &path, const QString &backupCopy)
{
    const QFileInfo source(path);
    if (!source.exists() || checkFileExist(backupCopy) != 1)
        return false;
    return setModificationTime(backupCopy, source.lastModified());
}
