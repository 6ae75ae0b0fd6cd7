#include "store/backup.h"

#include "store/errorlog.h"
#include "store/filelock.h"
#include "store/lan.h"
#include "store/sharedfile.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"

#include "platform/core/env.h"
#include "platform/core/fileops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

const QString kLockFolder = QStringLiteral("LOCK");

bool isLeftOutName(const QString &name)
{
    // Lock folders (and one renamed aside while it is broken, and a writer's
    // probe of the server's time), the writers' temporaries of the shared
    // files, and a file copy under way.
    return name.endsWith(QStringLiteral("_lock")) || name.contains(QStringLiteral("_lock_broken.")) ||
           name.contains(QStringLiteral("_lock_probe.")) ||
           name.endsWith(QStringLiteral("_tmp")) || name.contains(QStringLiteral("_tmp.")) ||
           name.endsWith(QStringLiteral(".copy_tmp"));
}

struct TreeFile {
    QString path;    // relative to the tree's root
    qint64 size = 0;
};

// The files of a tree (relative paths and sizes), less what is left out.
// Left-out entries are removed on the way when `removeLeftOut` is set. FALSE
// when a folder cannot be listed. A plain walk of the directory entries: it
// runs over every file of the store twice per backup, and needs no order.
bool collectTree(const QString &root, const QString &relative, bool removeLeftOut, QHash<QString, qint64> &files)
{
    const QString folder = relative.isEmpty() ? root : joinPath(root, relative);
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    const int fd = ::dirfd(dir);
    bool ok = true;
    QStringList folders;
    while (const dirent *d = ::readdir(dir)) {
        const QString name = QFile::decodeName(d->d_name);
        if (name == u"." || name == u"..")
            continue;
        const QString rel = relative.isEmpty() ? name : relative + u'/' + name;
        struct stat st;
        const bool known = ::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0;
        const bool isDir = known && S_ISDIR(st.st_mode);
        if (isLeftOutOfBackup(rel)) {
            if (removeLeftOut) {
                const QString path = joinPath(root, rel);
                if (isDir)
                    deleteFolderTree(path);
                else
                    deleteFileForce(path);
            }
            continue;
        }
        // A link counts as what it points at (the copy holds that); one to
        // nowhere cannot be copied and never matches.
        if (known && S_ISLNK(st.st_mode) && ::fstatat(fd, d->d_name, &st, 0) != 0)
            st.st_mode = 0;
        if (isDir)
            folders << rel;
        else
            files.insert(rel, known && S_ISREG(st.st_mode) ? qint64(st.st_size) : -1);
    }
    ::closedir(dir);
    for (const QString &rel : folders)
        ok = collectTree(root, rel, removeLeftOut, files) && ok;
    return ok;
}

// Every file of the source is in the copy with its size, and the copy has
// nothing else. Left-out entries are first removed from the copy.
bool copyMatches(const QHash<QString, qint64> &source, const QString &copy)
{
    QHash<QString, qint64> copied;
    if (!collectTree(copy, QString(), true, copied))
        return false;
    if (copied.size() != source.size())
        return false;
    for (auto it = source.cbegin(); it != source.cend(); ++it) {
        const auto c = copied.constFind(it.key());
        if (c == copied.cend() || c.value() != it.value())
            return false;
    }
    return true;
}

// The copied files are made durable once, at the end, rather than one by one.
void syncFileSystemOf(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::syncfs(fd);
    ::close(fd);
}

// Copies `source` (less what is left out) into the folder `target`, which is
// made or refreshed, and checks the result.
bool mirrorInto(const QString &source, const QString &target, MirrorCounts &counts)
{
    QHash<QString, qint64> files;
    if (!collectTree(source, QString(), false, files))
        return false;
    if (checkFileExist(target) != 2 && !QDir().mkpath(target))
        return false;
    mirrorDelete(target, target, source, counts.deletedFolders, counts.deletedFiles);
    // The top level by hand, so that LOCK is never copied at all; below it
    // the mirror copy, whose strays (a lock folder, a temporary) the check
    // removes again.
    for (const DirEntry &e : listFolder(source)) {
        if (isLeftOutOfBackup(e.name))
            continue;
        const QString from = joinPath(source, e.name);
        const QString to = joinPath(target, e.name);
        if (e.isDir && checkFileExist(to) == 2) {
            mirrorCopy(source, from, target, counts.copiedFolders, counts.copiedFiles);
        } else if (checkFileExist(to) == 0 || (!e.isDir && isArchive(from, to) == 1)) {
            if (copyByShell(from, target))
                ++(e.isDir ? counts.copiedFolders : counts.copiedFiles);
        }
    }
    if (!copyMatches(files, target))
        return false;
    syncFileSystemOf(target);
    return true;
}

bool removeAny(const QString &path)
{
    switch (checkFileExist(path)) {
    case 0:
        return true;
    case 2:
        return !isSymLink(path) ? deleteFolderTree(path) : deleteFileForce(path);
    default:
        return deleteFileForce(path);
    }
}

QString canonicalOrEmpty(const QString &path)
{
    return path.isEmpty() ? QString() : canonicalFolderPath(path);
}

bool isSameOrInside(const QString &inner, const QString &outer)
{
    return inner == outer || inner.startsWith(outer.endsWith(u'/') ? outer : outer + u'/');
}

Overlap overlapOf(const QString &dataFolder, const QString &other)
{
    const QString store = canonicalOrEmpty(dataFolder);
    const QString path = canonicalOrEmpty(other);
    if (store.isEmpty() || path.isEmpty())
        return Overlap::Same;   // nothing to judge: refused
    if (path == store)
        return Overlap::Same;
    if (isSameOrInside(path, store))
        return Overlap::Inside;
    if (isSameOrInside(store, path))
        return Overlap::Contains;
    return Overlap::None;
}

// Other computers' presence files in a LOCK folder.
QStringList otherComputers(const QString &lockFolder, const QString &me)
{
    QStringList names;
    for (const DirEntry &e : listFolder(lockFolder)) {
        if (e.isDir || !e.name.endsWith(QStringLiteral("FLAG")))
            continue;
        const QString computer = e.name.section(u'.', 0, 0);
        if (computer != me)
            names << computer;
    }
    return names;
}

bool stepGoesOn(ImportStep step)
{
    const auto &seam = ImportStepSeam::current();
    return !seam || seam(step);
}

} // namespace

bool isLeftOutOfBackup(const QString &relativePath)
{
    if (relativePath == kLockFolder)
        return true;
    const qsizetype slash = relativePath.lastIndexOf(u'/');
    return isLeftOutName(slash < 0 ? relativePath : relativePath.mid(slash + 1));
}

QString canonicalFolderPath(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return QString();
    QString existing = QDir::cleanPath(path);
    QStringList rest;
    // The nearest part that exists is resolved; what does not exist yet
    // cannot be a link.
    while (!QFileInfo::exists(existing)) {
        const QFileInfo fi(existing);
        rest.prepend(fi.fileName());
        const QString parent = fi.path();
        if (parent == existing)
            return QString();
        existing = parent;
    }
    QString out = QFileInfo(existing).canonicalFilePath();
    if (out.isEmpty())
        return QString();
    for (const QString &part : rest)
        out = out.endsWith(u'/') ? out + part : out + u'/' + part;
    return out;
}

Overlap backupTargetOverlap(const QString &dataFolder, const QString &target)
{
    return overlapOf(dataFolder, target);
}

Overlap importSourceOverlap(const QString &dataFolder, const QString &source)
{
    const Overlap o = overlapOf(dataFolder, source);
    if (o != Overlap::None)
        return o;
    // Beside the store lie its import copy and the set-aside store.
    const QString root = canonicalOrEmpty(getParentPath(QDir::cleanPath(dataFolder)));
    const QString parent = canonicalOrEmpty(getParentPath(canonicalOrEmpty(source)));
    return !root.isEmpty() && parent == root ? Overlap::InRoot : Overlap::None;
}

// --- Backup -----------------------------------------------------------------

QString newBackupTempPath(const QString &target)
{
    return target + QStringLiteral(".partial");
}

BackupOutcome backUpDataFolder(const QString &dataFolder, const QString &target, MirrorCounts *counts)
{
    MirrorCounts local;
    MirrorCounts &c = counts ? *counts : local;
    const int existing = checkFileExist(target);
    if (existing == 1)
        return BackupOutcome::CopyFailed;   // a file stands there
    if (existing == 2)
        return mirrorInto(dataFolder, target, c) ? BackupOutcome::Refreshed : BackupOutcome::CopyFailed;

    // A new backup takes its name only when it is complete; a copy left by
    // an earlier attempt that stopped is ours to replace.
    const QString work = newBackupTempPath(target);
    if (!removeAny(work))
        return BackupOutcome::CopyFailed;
    if (!mirrorInto(dataFolder, work, c)) {
        removeAny(work);
        return BackupOutcome::CopyFailed;
    }
    if (!renameFile(work, target))
        return BackupOutcome::RenameFailed;
    syncFolder(getParentPath(target));
    return BackupOutcome::Created;
}

namespace {

SharedFileTexts backUpPathTexts()
{
    const auto box = [](const QString &log) {
        return StoreMessage{QStringLiteral("バックアップ先の記録（BackUpPath.dst）に失敗しました。"),
                            QStringLiteral("バックアップ保存"), MB_OK | MB_ICONWARNING,
                            log + QStringLiteral("\nCMainFrame::backUpData")};
    };
    SharedFileTexts t;
    t.busy = box(QString());
    t.busy.log.clear();
    t.unreadable = box(QStringLiteral("BackUpPath.dstが読めません [ !Open(dst) ]"));
    t.restored = t.restoreFailed = t.unreadable;
    t.tmpFailed = box(QStringLiteral("BackUpPath.dstのTEMPファイルが書けません [ !Open(tmp) ]"));
    t.removeBakFailed = t.backupFailed = t.renameFailed =
        box(QStringLiteral("BackUpPath.dstの置き換えに失敗 [ Rename(tmp->dst) ]"));
    return t;
}

} // namespace

QString readBackUpPath()
{
    // Only a preselection: a file that cannot be read gives none, quietly.
    QStringList lines;
    if (readSharedFile(getBackUpPathDst(), lines, SharedFileTexts()) != SharedRead::Read || lines.isEmpty())
        return QString();
    return lines.first();
}

bool writeBackUpPath(const QString &folder)
{
    const SharedFileTexts texts = backUpPathTexts();
    bool encodable = true;
    const QByteArray bytes = sjis::encode(folder, &encodable);
    if (!encodable) {
        MessageBoxEx(folder + QStringLiteral("\nこのフォルダ名は、BackUpPath.dstに記録できない文字を含むため、記録しません。"),
                     texts.tmpFailed.caption, MB_OK | MB_ICONWARNING);
        return false;
    }
    SharedFile file(getBackUpPathDst(), texts);
    // One line of no lasting worth: no F_bak beside it.
    file.setKeepBackup(false);
    if (!file.lock() || !file.replaceBytes(bytes))
        return false;
    file.unlock();
    return true;
}

// --- Import -----------------------------------------------------------------

QString importCopyPath(const QString &dataFolder) { return dataFolder + QStringLiteral("_import"); }
QString importOldPath(const QString &dataFolder) { return dataFolder + QStringLiteral("_old"); }

namespace {

QString lockIn(const QString &folder) { return joinPath(folder, kLockFolder); }

// Puts the store back after a failed rename of the swap.
ImportOutcome undoSwap(const QString &dataFolder, bool storeAside, QString *detail)
{
    const QString copy = importCopyPath(dataFolder);
    const QString old = importOldPath(dataFolder);
    if (storeAside && !renameFile(old, dataFolder)) {
        if (detail)
            *detail = old + u'\n' + copy;
        writeErrorLog(QStringLiteral("データの復元：元のデータフォルダを戻せません [ Rename(old->data) ]\n") + old);
        return ImportOutcome::SwapStuck;
    }
    // The live LOCK goes back; the copy, its work undone, goes.
    if (checkFileExist(lockIn(dataFolder)) == 0)
        renameFile(lockIn(copy), lockIn(dataFolder));
    removeAny(copy);
    syncFolder(getParentPath(dataFolder));
    return ImportOutcome::SwapFailed;
}

} // namespace

ImportOutcome importDataFolder(const QString &source, const QString &dataFolder, QString *detail)
{
    const QString copy = importCopyPath(dataFolder);
    const QString old = importOldPath(dataFolder);
    // What an earlier import left beside the store is its own (a copy that
    // never went in, an old store that could not be deleted).
    if (!removeAny(copy) || !removeAny(old)) {
        if (detail)
            *detail = checkFileExist(copy) ? copy : old;
        return ImportOutcome::CopyFailed;
    }

    MirrorCounts counts;
    if (!mirrorInto(source, copy, counts)) {
        removeAny(copy);
        return ImportOutcome::CopyFailed;
    }
    if (!stepGoesOn(ImportStep::Copied))
        return ImportOutcome::Interrupted;

    // The copy took time: nobody else may have come in meanwhile.
    if (!LAN_GetComputers()) {
        removeAny(copy);
        return ImportOutcome::OthersWorking;
    }
    // From here on the import is decided: a start-up that finds the copy
    // with the LOCK finishes it.
    if (checkFileExist(lockIn(dataFolder)) == 2 && !renameFile(lockIn(dataFolder), lockIn(copy))) {
        removeAny(copy);
        return ImportOutcome::SwapFailed;
    }
    syncFolder(copy);
    if (!stepGoesOn(ImportStep::LockMoved))
        return ImportOutcome::Interrupted;
    if (!renameFile(dataFolder, old))
        return undoSwap(dataFolder, false, detail);
    if (!stepGoesOn(ImportStep::StoreAside))
        return ImportOutcome::Interrupted;
    if (!renameFile(copy, dataFolder))
        return undoSwap(dataFolder, true, detail);
    syncFolder(getParentPath(dataFolder));
    if (!stepGoesOn(ImportStep::CopyInPlace))
        return ImportOutcome::Interrupted;
    if (!deleteFolderTree(old)) {
        if (detail)
            *detail = old;
        return ImportOutcome::DoneOldLeft;
    }
    return ImportOutcome::Done;
}

RecoveryOutcome finishInterruptedImport(const QString &dataFolder, QString *detail)
{
    const QString copy = importCopyPath(dataFolder);
    const QString old = importOldPath(dataFolder);
    const bool hasCopy = checkFileExist(copy) == 2;
    const bool hasOld = checkFileExist(old) == 2;
    if (!hasCopy && !hasOld)
        return RecoveryOutcome::Nothing;
    bool hasStore = checkFileExist(dataFolder) == 2;

    const auto failed = [&](const QString &step) {
        if (detail)
            *detail = QStringList({dataFolder, copy, old}).join(u'\n');
        writeErrorLog(QStringLiteral("中断されたデータの復元を整理できません [ %1 ]\n").arg(step) + dataFolder);
        return RecoveryOutcome::Failed;
    };

    // Decided: the copy holds the live LOCK (or the store is already aside).
    const bool decided = hasCopy && (checkFileExist(lockIn(copy)) == 2 || !hasStore);
    if (decided) {
        // Another computer's presence file moved with the LOCK: that
        // computer may be importing right now.
        const QStringList others = otherComputers(lockIn(copy), computerName());
        if (!others.isEmpty()) {
            if (detail)
                *detail = others.first();
            return RecoveryOutcome::OtherComputer;
        }
    }
    if (hasCopy && !decided) {
        if (!removeAny(copy))
            return failed(QStringLiteral("Remove(import)"));
        if (hasOld && hasStore && !deleteFolderTree(old))
            return failed(QStringLiteral("Remove(old)"));
        return RecoveryOutcome::Undone;
    }
    if (hasCopy) {
        if (hasStore) {
            if (hasOld && !deleteFolderTree(old))
                return failed(QStringLiteral("Remove(old)"));
            if (!renameFile(dataFolder, old))
                return failed(QStringLiteral("Rename(data->old)"));
        }
        if (!renameFile(copy, dataFolder))
            return failed(QStringLiteral("Rename(import->data)"));
        syncFolder(getParentPath(dataFolder));
        hasStore = true;
    }
    if (!hasStore) {
        // Only the set-aside store is left: it goes back.
        if (!renameFile(old, dataFolder))
            return failed(QStringLiteral("Rename(old->data)"));
        return RecoveryOutcome::Undone;
    }
    if (checkFileExist(old) == 2 && !deleteFolderTree(old))
        return failed(QStringLiteral("Remove(old)"));
    return RecoveryOutcome::Finished;
}

// --- Settings into the personal store -----------------------------------------

bool copySettingsToPersonal(const QString &dataFolder, const QString &personalDataFolder, QStringList *failed)
{
    bool ok = true;
    const auto fail = [&](const QString &relative) {
        ok = false;
        if (failed)
            *failed << relative;
    };
    for (const QString &folder : {QStringLiteral("ITM"), QStringLiteral("INF")}) {
        QHash<QString, qint64> files;
        if (!collectTree(dataFolder, folder, false, files)) {
            fail(folder);
            continue;
        }
        QStringList names = files.keys();
        names.sort();
        for (const QString &relative : names) {
            if (relative.endsWith(QStringLiteral("_bak")))
                continue;
            const QString from = joinPath(dataFolder, relative);
            const QString to = joinPath(personalDataFolder, relative);
            // Read under its lock, as every reader of a shared file; the
            // boxes are left to the list of failures.
            SharedFile in(from, SharedFileTexts());
            if (!in.lock()) {
                fail(relative);
                continue;
            }
            QFile f(from);
            const bool read = f.open(QIODevice::ReadOnly);
            const QByteArray bytes = read ? f.readAll() : QByteArray();
            const bool whole = read && f.error() == QFileDevice::NoError;
            f.close();
            in.unlock();
            if (!whole || !QDir().mkpath(getParentPath(to))) {
                fail(relative);
                continue;
            }
            SharedFile out(to, SharedFileTexts());
            if (!out.lock() || !out.replaceBytes(bytes)) {
                fail(relative);
                continue;
            }
            out.unlock();
        }
    }
    return ok;
}
