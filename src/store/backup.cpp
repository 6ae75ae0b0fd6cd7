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
#include <QSet>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

const QString kLockFolder = QStringLiteral("LOCK");

// The marks say what state the folder holding them is in: a clean-up of
// what is left out spares them.
bool isMark(const QString &relativePath)
{
    return relativePath == kBackupIncompleteMark || relativePath == kImportMark;
}

// The files of a tree (relative paths and sizes), less what is left out.
// Left-out entries (but the marks) are removed on the way when
// `removeLeftOut` is set. With `links`, a link is listed there and not
// followed; without, it counts as what it points at. FALSE when a folder
// cannot be listed. A plain walk of the directory entries: it runs over
// every file of the store twice per backup, and needs no order.
bool collectTree(const QString &root, const QString &relative, bool removeLeftOut, QHash<QString, qint64> &files,
                 QStringList *links = nullptr)
{
    const QString folder = relative.isEmpty() ? root : joinPath(root, relative);
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    const int fd = ::dirfd(dir);
    bool ok = true;
    QStringList folders;
    int named = 0;
    for (;;) {
        // A listing the share broke off is no listing: what it did not name
        // would count as gone.
        errno = 0;
        const dirent *d = listingBrokenOffAt(folder, named) ? nullptr : ::readdir(dir);
        if (!d) {
            ok = errno == 0;
            break;
        }
        const QString name = QFile::decodeName(d->d_name);
        if (name == u"." || name == u"..")
            continue;
        ++named;
        const QString rel = relative.isEmpty() ? name : relative + u'/' + name;
        struct stat st;
        const bool known = ::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0;
        const bool isDir = known && S_ISDIR(st.st_mode);
        if (isLeftOutOfBackup(root, rel)) {
            if (removeLeftOut && !isMark(rel)) {
                const QString path = joinPath(root, rel);
                if (isDir)
                    deleteFolderTree(path);
                else
                    deleteFileForce(path);
            }
            continue;
        }
        if (known && S_ISLNK(st.st_mode) && links) {
            *links << rel;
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
        ok = collectTree(root, rel, removeLeftOut, files, links) && ok;
    return ok;
}

enum class TreeWalk { Listed, Unlisted, LinkFound };

// The files of a tree that must hold no link (what is left out aside).
// With LinkFound, `link` receives the first link's full path.
TreeWalk collectFilesWithoutLinks(const QString &root, QHash<QString, qint64> &files, QString *link)
{
    QStringList links;
    if (!collectTree(root, QString(), false, files, &links))
        return TreeWalk::Unlisted;
    if (links.isEmpty())
        return TreeWalk::Listed;
    if (link)
        *link = joinPath(root, links.first());
    return TreeWalk::LinkFound;
}

// The first link in a tree (its path relative to the root), "" when there
// is none. Only the entries' types are read; everything counts, left out
// or not.
QString firstLinkIn(const QString &root, const QString &relative = QString())
{
    const QString folder = relative.isEmpty() ? root : joinPath(root, relative);
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return QString();
    QStringList folders;
    QString found;
    while (const dirent *d = ::readdir(dir)) {
        if (qstrcmp(d->d_name, ".") == 0 || qstrcmp(d->d_name, "..") == 0)
            continue;
        const QString name = QFile::decodeName(d->d_name);
        const QString rel = relative.isEmpty() ? name : relative + u'/' + name;
        unsigned char type = d->d_type;
        struct stat st;
        if (type == DT_UNKNOWN && ::fstatat(::dirfd(dir), d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
        if (type == DT_LNK) {
            found = rel;
            break;
        }
        if (type == DT_DIR)
            folders << rel;
    }
    ::closedir(dir);
    for (qsizetype i = 0; found.isEmpty() && i < folders.size(); ++i)
        found = firstLinkIn(root, folders.at(i));
    return found;
}

// 0 nothing there, 1 a file, 2 a folder, 3 a link: the path itself, never
// followed. With 0, errno tells whether the share said so (isNoSuchFile).
// Tests fail it as any look at a path (platform::FileStatusSeam).
int entryKind(const QString &path)
{
    if (path.isEmpty()) {
        errno = ENOENT;
        return 0;
    }
    if (const auto &hook = FileStatusSeam::current()) {
        if (const int error = hook(path)) {
            errno = error;
            return 0;
        }
    }
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return S_ISLNK(st.st_mode) ? 3 : S_ISDIR(st.st_mode) ? 2 : 1;
}

// A mark is written and made durable before the work it guards begins: a
// write, flush or close that fails (a full disk, a share's write-back
// error) gives FALSE, errno telling why.
bool writeMark(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = joinPath(folder, name);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          0666);
    if (fd < 0)
        return false;
    const bool ok = writeSyncedAndClose(fd, path, bytes);
    const int error = errno;
    syncFolder(folder);
    errno = error;
    return ok;
}

// TRUE once the mark is gone: the delete decides, and only "no such file"
// says that there was none; a delete the share did not answer or refused
// leaves it standing, for all that is known.
bool removeMark(const QString &folder, const QString &name)
{
    const QString path = joinPath(folder, name);
    errno = 0;
    if (!deleteFileForce(path))
        return isNoSuchFile(errno);
    syncFolder(folder);
    return true;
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

// The copied files are made durable once, at the end, rather than one by
// one: by a sync of the whole file system, which reports the write-back
// errors met since its folder was opened (Linux 5.8 on), and so is opened
// before the first copy.
class FileSystemSync
{
public:
    explicit FileSystemSync(const QString &folder)
        : m_folder(folder),
          m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        m_error = m_fd < 0 ? errno : 0;
    }
    ~FileSystemSync()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileSystemSync(const FileSystemSync &) = delete;
    FileSystemSync &operator=(const FileSystemSync &) = delete;
    // FALSE, errno telling why, where what was written did not reach the disk.
    bool sync() const
    {
        if (m_fd < 0) {
            errno = m_error;
            return false;
        }
        return !writeFaultAt(WriteStep::SyncFileSystem, m_folder) && ::syncfs(m_fd) == 0;
    }

private:
    QString m_folder;
    int m_fd;
    int m_error;
};

// Copies `source` (less what is left out), whose files are `files`, into
// the existing folder `target`, which is refreshed, and checks the result.
// The marks at the target's top stay. What the target holds goes only where
// the listing `files` lacks it and a look at the source answers that it is
// not there; a look that the share does not answer or refuses stops it all
// before anything more is deleted (FALSE, the look in *failed). A file that
// could not be copied fails it too: the check compares sizes only, and an
// older copy of the same size would pass it. So does a copy that did not
// reach the disk. Where the copy failed, *why says so.
bool mirrorInto(const QString &source, const QHash<QString, qint64> &files, const QString &target,
                MirrorCounts &counts, FailedLook *failed, CopyFailure &why)
{
    const FileSystemSync disk(target);
    // The files and folders the listing found, and the marks, stay without a
    // look.
    QSet<QString> listed = {kBackupIncompleteMark, kImportMark};
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString &file = it.key();
        listed.insert(file);
        for (qsizetype slash = file.lastIndexOf(u'/'); slash > 0; slash = file.lastIndexOf(u'/', slash - 1))
            listed.insert(file.left(slash));
    }
    if (!mirrorDelete(target, target, source, counts.deletedFolders, counts.deletedFiles, &listed, failed))
        return false;
    // The top level by hand, so that LOCK is never copied at all; below it
    // the mirror routines, whose strays (a lock folder, a temporary) the
    // check removes again.
    FailedLook copy;
    bool topListed = false;
    const QList<DirEntry> top = listFolder(source, &topListed);
    if (!topListed)
        copy = {source, errno};
    bool copied = topListed;
    for (const DirEntry &e : top) {
        if (isLeftOutOfBackup(source, e.name))
            continue;
        const QString from = joinPath(source, e.name);
        const QString to = joinPath(target, e.name);
        if (e.isDir && checkFileExist(to) == 2) {
            copied = mirrorCopy(source, from, target, counts.copiedFolders, counts.copiedFiles, &copy) && copied;
        } else if (checkFileExist(to) == 0 || (!e.isDir && isArchive(from, to) == 1)) {
            if (copyByShell(from, target, &copy))
                ++(e.isDir ? counts.copiedFolders : counts.copiedFiles);
            else
                copied = false;
        }
    }
    if (!copied) {
        why = {CopyFailure::Step::Copy, copy.path, copy.error};
        return false;
    }
    if (!copyMatches(files, target)) {
        why = {};
        return false;
    }
    if (!disk.sync()) {
        why = {CopyFailure::Step::WriteBack, target, errno};
        return false;
    }
    return true;
}

// TRUE once nothing stands at the path; a look that says nothing is no
// "gone".
bool removeAny(const QString &path)
{
    errno = 0;
    switch (entryKind(path)) {
    case 0:
        return isNoSuchFile(errno);
    case 2:
        return deleteFolderTree(path);
    default:
        return deleteFileForce(path);   // a file, or a link itself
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

bool stepGoesOn(ImportStep step)
{
    const auto &seam = ImportStepSeam::current();
    return !seam || seam(step);
}

} // namespace

bool isLeftOutOfBackup(const QString &root, const QString &relativePath)
{
    if (relativePath == kLockFolder || isMark(relativePath))
        return true;
    const qsizetype slash = relativePath.lastIndexOf(u'/');
    return slash < 0 ? isWriterLeftover(root, relativePath)
                     : isWriterLeftover(joinPath(root, relativePath.left(slash)), relativePath.mid(slash + 1));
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

namespace {

// Beside the store lie its import copy and the set-aside store: an import
// from there is refused, and so a backup there.
Overlap overlapBeside(const QString &dataFolder, const QString &path)
{
    const Overlap o = overlapOf(dataFolder, path);
    if (o != Overlap::None)
        return o;
    const QString root = canonicalOrEmpty(getParentPath(QDir::cleanPath(dataFolder)));
    const QString parent = canonicalOrEmpty(getParentPath(canonicalOrEmpty(path)));
    return !root.isEmpty() && parent == root ? Overlap::InRoot : Overlap::None;
}

} // namespace

Overlap backupTargetOverlap(const QString &dataFolder, const QString &target)
{
    return overlapBeside(dataFolder, target);
}

Overlap importSourceOverlap(const QString &dataFolder, const QString &source)
{
    return overlapBeside(dataFolder, source);
}

// --- Backup -----------------------------------------------------------------

QString newBackupTempPath(const QString &target)
{
    return target + QStringLiteral(".partial");
}

namespace {

bool backupGoesOn(BackupStep step)
{
    const auto &seam = BackupStepSeam::current();
    return !seam || seam(step);
}

// Writes the backup into the existing folder `target` under the incomplete
// mark, which goes only once every file is checked and on disk.
BackupOutcome writeBackup(const QString &dataFolder, const QHash<QString, qint64> &files, const QString &target,
                          MirrorCounts &counts, BackupOutcome done, QString *detail, CopyFailure &why)
{
    // A complete backup that a refresh stopped before it changed anything
    // stays one to restore from.
    const QString mark = joinPath(target, kBackupIncompleteMark);
    errno = 0;
    const bool wasComplete = entryKind(mark) == 0 && isNoSuchFile(errno);
    // A refresh that stops keeps its mark, unless the share says it is not
    // there (a mark whose write failed may stand all the same).
    const auto copyFailed = [&] {
        if (done == BackupOutcome::Refreshed) {
            const int error = errno;
            errno = 0;
            why.markLeft = entryKind(mark) != 0 || !isNoSuchFile(errno);
            errno = error;
        }
        return BackupOutcome::CopyFailed;
    };
    if (!writeMark(target, kBackupIncompleteMark, QByteArray())) {
        why = {CopyFailure::Step::WriteBack, mark, errno};
        return copyFailed();
    }
    if (!backupGoesOn(BackupStep::Marked))
        return BackupOutcome::Interrupted;
    const MirrorCounts before = counts;
    FailedLook failed;
    if (!mirrorInto(dataFolder, files, target, counts, &failed, why)) {
        if (failed.error == 0)
            return copyFailed();
        const bool untouched =
            counts.deletedFiles == before.deletedFiles && counts.deletedFolders == before.deletedFolders;
        if (wasComplete && untouched)
            removeMark(target, kBackupIncompleteMark);
        if (detail)
            *detail = failed.path;
        return isShareNotAnswering(failed.error) ? BackupOutcome::LookUnanswered : BackupOutcome::LookRefused;
    }
    if (!backupGoesOn(BackupStep::Copied))
        return BackupOutcome::Interrupted;
    if (removeMark(target, kBackupIncompleteMark))
        return done;
    why = {CopyFailure::Step::Unknown, mark, errno};
    return copyFailed();
}

} // namespace

BackupOutcome backUpDataFolder(const QString &dataFolder, const QString &target, MirrorCounts *counts,
                               QString *detail, CopyFailure *failure)
{
    MirrorCounts local;
    MirrorCounts &c = counts ? *counts : local;
    CopyFailure localFailure;
    CopyFailure &why = failure ? *failure : localFailure;
    why = {};
    // Never onto the store, into it or around it (a refresh deletes from its
    // target what the store does not hold), nor beside it, where no import
    // would take it from.
    if (backupTargetOverlap(dataFolder, target) != Overlap::None)
        return BackupOutcome::Refused;
    // A link would be copied as what it points at, or written through: the
    // backup stops before anything is written.
    QHash<QString, qint64> files;
    switch (collectFilesWithoutLinks(dataFolder, files, detail)) {
    case TreeWalk::Unlisted:
        return BackupOutcome::CopyFailed;
    case TreeWalk::LinkFound:
        return BackupOutcome::LinkFound;
    case TreeWalk::Listed:
        break;
    }
    const int existing = checkFileExist(target);
    if (existing == 1)
        return BackupOutcome::CopyFailed;   // a file stands there
    if (existing == 2) {
        const QString link = firstLinkIn(target);
        if (!link.isEmpty()) {
            if (detail)
                *detail = joinPath(target, link);
            return BackupOutcome::LinkFound;
        }
        return writeBackup(dataFolder, files, target, c, BackupOutcome::Refreshed, detail, why);
    }

    // A new backup takes its name only when it is complete; a copy left by
    // an earlier attempt that stopped is ours to replace.
    const QString work = newBackupTempPath(target);
    if (!removeAny(work) || !QDir().mkpath(work)) {
        why = {CopyFailure::Step::Unknown, work, errno};
        return BackupOutcome::CopyFailed;
    }
    const BackupOutcome written = writeBackup(dataFolder, files, work, c, BackupOutcome::Created, detail, why);
    if (written == BackupOutcome::Interrupted)
        return written;
    if (written != BackupOutcome::Created) {
        removeAny(work);
        return written;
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

// importRefusal, keeping the files the walk found for the copy.
ImportSourceProblem refusalOf(const QString &source, const QString &dataFolder, QHash<QString, qint64> &files,
                              QString *detail)
{
    if (importSourceOverlap(dataFolder, source) != Overlap::None)
        return ImportSourceProblem::Overlaps;
    if (checkFileExist(source) != 2)
        return ImportSourceProblem::Unreadable;
    // The mark is left out of the listing: only a look tells, and one the
    // share did not answer or refused does not.
    errno = 0;
    if (entryKind(joinPath(source, kBackupIncompleteMark)) != 0)
        return ImportSourceProblem::Incomplete;
    if (!isNoSuchFile(errno))
        return ImportSourceProblem::Unreadable;
    switch (collectFilesWithoutLinks(source, files, detail)) {
    case TreeWalk::Unlisted:
        return ImportSourceProblem::Unreadable;
    case TreeWalk::LinkFound:
        return ImportSourceProblem::Link;
    case TreeWalk::Listed:
        break;
    }
    if (files.isEmpty())
        return ImportSourceProblem::Empty;
    if (entryKind(joinPath(source, QStringLiteral("INF"))) != 2)
        return ImportSourceProblem::NoInf;
    if (entryKind(joinPath(source, QStringLiteral("ITM"))) != 2)
        return ImportSourceProblem::NoItm;
    return ImportSourceProblem::None;
}

} // namespace

ImportSourceProblem importRefusal(const QString &source, const QString &dataFolder, QString *detail)
{
    QHash<QString, qint64> files;
    return refusalOf(source, dataFolder, files, detail);
}

namespace {

const QString kRoleCopy = QStringLiteral("import");   // the import's working copy
const QString kRoleOld = QStringLiteral("old");       // the store being set aside

QString lockIn(const QString &folder) { return joinPath(folder, kLockFolder); }

// The import's mark: the computer that imports, a token of this import, and
// what the folder is to it. One CP932 line.
struct ImportMark {
    QString computer;
    QString token;
    QString role;
    QByteArray bytes() const { return sjis::encode(computer + u'\t' + token + u'\t' + role) + "\r\n"; }
};

// What lies under one of the import's names.
struct Found {
    int kind = 0;             // as entryKind
    bool ours = false;        // a real folder carrying a readable mark
    bool known = true;        // FALSE: a look at it or a read of its mark said nothing
    ImportMark mark;
};

Found inspect(const QString &path)
{
    Found f;
    errno = 0;
    f.kind = entryKind(path);
    if (f.kind == 0)
        f.known = isNoSuchFile(errno);
    if (f.kind != 2)
        return f;
    // A folder without the mark is not ours, nor one with a link or a
    // folder in its place; a mark that stands but could not be read may be
    // ours.
    const QString markPath = joinPath(path, kImportMark);
    int error = 0;
    if (const auto &hook = FileReadSeam::current())
        error = hook(markPath);
    const int fd = error ? -1 : ::open(QFile::encodeName(markPath).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (error == 0)
            error = errno;
        f.known = isNoSuchFile(error) || error == ELOOP;
        return f;
    }
    char buffer[512];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    const int readError = errno;
    ::close(fd);
    if (n < 0)
        f.known = readError == EISDIR;
    if (n <= 0)
        return f;
    QString line = sjis::decode(buffer, qsizetype(n));
    if (line.endsWith(QStringLiteral("\r\n")))
        line.chop(2);
    const QStringList fields = line.split(u'\t');
    if (fields.size() != 3 || fields.at(0).isEmpty() || fields.at(1).isEmpty() ||
        (fields.at(2) != kRoleCopy && fields.at(2) != kRoleOld))
        return f;
    f.ours = true;
    f.mark = {fields.at(0), fields.at(1), fields.at(2)};
    return f;
}

QString describe(const QString &path, const Found &f)
{
    const QString what = f.kind == 3 ? QStringLiteral("リンク")
                         : f.kind == 1 ? QStringLiteral("ファイル")
                                       : QStringLiteral("復元の目印のないフォルダ");
    return QStringLiteral("%1 （%2）").arg(path, what);
}

// Puts the store back after a failed step of the swap (the live LOCK may
// be in the copy already).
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
    // The work goes on in the store only once no start can finish the
    // import over it: the copy loses its mark first, and only an answer says
    // so. Else the program ends, and the next start settles the import.
    if (!removeMark(copy, kImportMark)) {
        if (detail)
            *detail = copy;
        writeErrorLog(QStringLiteral("データの復元：目印を削除できません [ Remove(import mark) ]\n") +
                      joinPath(copy, kImportMark));
        return ImportOutcome::CopyMarkLeft;
    }
    removeMark(dataFolder, kImportMark);
    // The live LOCK goes back (the rename never replaces one that stands);
    // the copy, its work undone, goes only once it holds no LOCK.
    renameFile(lockIn(copy), lockIn(dataFolder));
    errno = 0;
    if (entryKind(lockIn(copy)) == 0 && isNoSuchFile(errno))
        removeAny(copy);
    else
        writeErrorLog(QStringLiteral("データの復元：作業中フォルダを戻せません [ Rename(LOCK) ]\n") + lockIn(copy));
    syncFolder(getParentPath(dataFolder));
    return ImportOutcome::SwapFailed;
}

} // namespace

ImportOutcome importDataFolder(const QString &source, const QString &dataFolder, QString *detail,
                               ImportSourceProblem *refusal, LockListing *lockListing, CopyFailure *failure)
{
    CopyFailure localFailure;
    CopyFailure &why = failure ? *failure : localFailure;
    why = {};
    // The store goes once the copy is in: only a complete backup from
    // outside it may replace it. Refused before anything is touched.
    QHash<QString, qint64> files;
    if (const ImportSourceProblem problem = refusalOf(source, dataFolder, files, detail);
        problem != ImportSourceProblem::None) {
        if (refusal)
            *refusal = problem;
        return ImportOutcome::Refused;
    }

    const QString copy = importCopyPath(dataFolder);
    const QString old = importOldPath(dataFolder);
    // What an earlier import left beside the store (a copy that never went
    // in, an old store that could not be deleted) carries its mark and is
    // ours to remove; anything else there is not touched.
    for (const QString &path : {copy, old}) {
        const Found f = inspect(path);
        if (!f.known) {
            if (detail)
                *detail = path;
            return ImportOutcome::CopyFailed;
        }
        if (f.kind != 0 && !f.ours) {
            if (detail)
                *detail = describe(path, f);
            return ImportOutcome::InTheWay;
        }
        if (f.kind != 0 && !deleteFolderTree(path)) {
            if (detail)
                *detail = path;
            return ImportOutcome::CopyFailed;
        }
    }

    // The copy is ours from its first moment: made here, marked at once.
    const ImportMark mark{computerName(), newWriterToken(), kRoleCopy};
    if (!createFolder(copy)) {
        why = {CopyFailure::Step::Unknown, copy, errno};
        return ImportOutcome::CopyFailed;
    }
    // A copy that did not reach the disk never replaces the store.
    MirrorCounts counts;
    bool copied = writeMark(copy, kImportMark, mark.bytes());
    if (!copied)
        why = {CopyFailure::Step::WriteBack, joinPath(copy, kImportMark), errno};
    copied = copied && mirrorInto(source, files, copy, counts, nullptr, why);
    if (!copied) {
        removeAny(copy);
        return ImportOutcome::CopyFailed;
    }
    if (!stepGoesOn(ImportStep::Copied))
        return ImportOutcome::Interrupted;

    // The copy took time: nobody else may have come in meanwhile. A LOCK
    // that cannot be listed says nothing of them.
    LockListing listing = LockListing::Listed;
    if (!LAN_GetComputers(nullptr, &listing)) {
        removeAny(copy);
        if (lockListing)
            *lockListing = listing;
        return listing == LockListing::Listed ? ImportOutcome::OthersWorking : ImportOutcome::WorkNotKnown;
    }
    // From here on the import is decided: a start-up that finds the copy
    // with the LOCK finishes it. The live LOCK goes with the copy; only "no
    // such folder" lets the swap go on without it, as it would go with the
    // old store.
    const int liveLock = checkFileExist(lockIn(dataFolder));
    const int lockError = errno;
    if (liveLock == 0 && !isNoSuchFile(lockError)) {
        removeAny(copy);
        if (lockListing)
            *lockListing = isShareNotAnswering(lockError) ? LockListing::Unanswered : LockListing::Refused;
        return ImportOutcome::WorkNotKnown;
    }
    // A move whose reply was lost may have landed: undone as any step of
    // the swap.
    if (liveLock == 2 && !renameFile(lockIn(dataFolder), lockIn(copy)))
        return undoSwap(dataFolder, false, detail);
    syncFolder(copy);
    if (!stepGoesOn(ImportStep::LockMoved))
        return ImportOutcome::Interrupted;
    // The store goes aside marked, so that a start-up knows it for ours.
    if (!writeMark(dataFolder, kImportMark, ImportMark{mark.computer, mark.token, kRoleOld}.bytes()))
        return undoSwap(dataFolder, false, detail);
    if (!stepGoesOn(ImportStep::StoreMarked))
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
    // The store never keeps the mark; one that resists is removed by the
    // next start.
    if (!removeMark(dataFolder, kImportMark))
        writeErrorLog(QStringLiteral("データの復元：目印を削除できません [ Remove(mark) ]\n") +
                      joinPath(dataFolder, kImportMark));
    if (!stepGoesOn(ImportStep::MarkRemoved))
        return ImportOutcome::Interrupted;
    if (!deleteFolderTree(old)) {
        if (detail)
            *detail = old;
        return ImportOutcome::DoneOldLeft;
    }
    return ImportOutcome::Done;
}

RecoveryOutcome finishInterruptedImport(const QString &dataFolder, RecoveryDetail *detail, bool otherComputerStopped)
{
    RecoveryDetail local;
    RecoveryDetail &out = detail ? *detail : local;
    const QString copyPath = importCopyPath(dataFolder);
    const QString oldPath = importOldPath(dataFolder);
    const Found copy = inspect(copyPath);
    Found old = inspect(oldPath);
    Found store = inspect(dataFolder);
    errno = 0;
    const int storeKind = checkFileExist(dataFolder);
    bool hasStore = storeKind == 2;
    const bool storeKnown = storeKind != 0 || isNoSuchFile(errno);

    const auto failed = [&](const QString &step) {
        out.folders = QStringList({dataFolder, copyPath, oldPath}).join(u'\n');
        writeErrorLog(QStringLiteral("中断されたデータの復元を整理できません [ %1 ]\n").arg(step) + dataFolder);
        return RecoveryOutcome::Failed;
    };
    // A look the share did not answer or refused says nothing of what lies
    // there: nothing is done on it, and the next start looks again.
    if (!copy.known || !old.known || !store.known || !storeKnown)
        return failed(QStringLiteral("Stat"));

    // Only what carries the import's mark is acted on; anything else under
    // its names is named and left, and then nothing at all is done.
    QStringList foreign;
    if (copy.kind != 0 && !copy.ours)
        foreign << describe(copyPath, copy);
    if (old.kind != 0 && !old.ours)
        foreign << describe(oldPath, old);
    if (!foreign.isEmpty()) {
        out.folders = foreign.join(u'\n');
        return hasStore ? RecoveryOutcome::LeftAlone : RecoveryOutcome::Failed;
    }
    if (!copy.ours && !old.ours && !store.ours)
        return RecoveryOutcome::Nothing;

    // Decided: the copy holds the live LOCK, or the store went (or was
    // about to go) aside.
    const bool storeGoingAside = store.ours && store.mark.role == kRoleOld;
    bool lockInCopy = false;
    if (copy.ours) {
        errno = 0;
        const int lock = checkFileExist(lockIn(copyPath));
        if (lock == 0 && !isNoSuchFile(errno))
            return failed(QStringLiteral("Stat(import/LOCK)"));
        lockInCopy = lock == 2;
    }
    const bool decided = copy.ours && (lockInCopy || !hasStore || storeGoingAside);

    // Another computer's import may still be running: only the user can say
    // it has stopped.
    const QString me = computerName();
    const Found *const marked[] = {&copy, &old, &store};
    for (const Found *f : marked) {
        if (f->ours && f->mark.computer != me && !otherComputerStopped) {
            out.computer = f->mark.computer;
            out.decided = decided;
            return RecoveryOutcome::OtherComputer;
        }
    }

    if (copy.ours && !decided) {
        if (!deleteFolderTree(copyPath))
            return failed(QStringLiteral("Remove(import)"));
        if (old.ours && !deleteFolderTree(oldPath))
            return failed(QStringLiteral("Remove(old)"));
        if (store.ours && !removeMark(dataFolder, kImportMark))
            return failed(QStringLiteral("Remove(mark)"));
        return RecoveryOutcome::Undone;
    }
    // The store holds the backup's data once the copy is in place (now, or
    // before: its mark, or only the old store left beside it).
    bool finished = (store.ours && store.mark.role == kRoleCopy) || (!store.ours && hasStore && old.ours);
    if (copy.ours) {
        if (hasStore) {
            // The store goes aside as the import sets it aside: marked.
            if (old.ours && !deleteFolderTree(oldPath))
                return failed(QStringLiteral("Remove(old)"));
            if (!storeGoingAside &&
                !writeMark(dataFolder, kImportMark, ImportMark{copy.mark.computer, copy.mark.token, kRoleOld}.bytes()))
                return failed(QStringLiteral("Mark(data)"));
            if (!renameFile(dataFolder, oldPath))
                return failed(QStringLiteral("Rename(data->old)"));
            old.ours = true;
        }
        if (!renameFile(copyPath, dataFolder))
            return failed(QStringLiteral("Rename(import->data)"));
        syncFolder(getParentPath(dataFolder));
        hasStore = true;
        store = copy;   // the rename never replaces: the copy is the store now
        finished = true;
    }
    if (!hasStore) {
        // Only the set-aside store is left: it goes back.
        if (!renameFile(oldPath, dataFolder))
            return failed(QStringLiteral("Rename(old->data)"));
        syncFolder(getParentPath(dataFolder));
        if (!removeMark(dataFolder, kImportMark))
            return failed(QStringLiteral("Remove(mark)"));
        return RecoveryOutcome::Undone;
    }
    if (store.ours && !removeMark(dataFolder, kImportMark))
        return failed(QStringLiteral("Remove(mark)"));
    if (old.ours && !deleteFolderTree(oldPath))
        return failed(QStringLiteral("Remove(old)"));
    return finished ? RecoveryOutcome::Finished : RecoveryOutcome::Undone;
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
            // Nor the copies kept or written beside a file: its F_bak, and
            // the F_tmp of a Windows computer's write (this program's carry a
            // token and are left out already).
            if (relative.endsWith(QStringLiteral("_bak")) ||
                (relative.endsWith(QStringLiteral("_tmp")) && files.contains(relative.chopped(4))))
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
