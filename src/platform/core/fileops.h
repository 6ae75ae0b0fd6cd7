#pragma once
// File and folder routines with the semantics the system expects of its
// platform (existence as 0/1/2, one-level folder creation, rename that does
// not replace, forced delete, listing in name order as NTFS gives it).

#include "platform/core/seam.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace platform {

// Runs a step on a file again while a share refuses it for a moment (EBUSY:
// its client still hands a file just closed back to the server), 100 ms
// apart for up to 2 s. TRUE once the step succeeds; any other error fails at
// once. The step sets errno when it fails.
bool retryWhileShareBusy(const std::function<bool()> &step);

// Whether an error of a file-system call says that a network share does not
// answer for now (an I/O error, a time-out, its host or network out of reach,
// a stale handle, a connection lost or refused, "try again"): the same call
// may succeed later. Any other error (ENOENT, ENAMETOOLONG, ELOOP, ENOTDIR,
// EACCES, EPERM, EINVAL ...) is the system's own answer about the path.
bool isShareNotAnswering(int error);

// Whether the error of a look that found nothing says that nothing stands
// there: only "no such file" (ENOENT, ENOTDIR) does. A look the share
// refused (EACCES, EPERM) would not say, and one it did not answer
// (isShareNotAnswering) cannot.
bool isNoSuchFile(int error);

// Whether an rmdir that failed with this error may still have been carried
// out: the share did not answer it (isShareNotAnswering) rather than refuse
// it. The one user is the removal of a lock folder by its holder
// (store/filelock.cpp), which tries a refused rmdir again and, after one
// that may have landed, looks whether the folder is gone. EBUSY is an answer
// (a sharing violation: nothing was done), as is every error that is not
// isShareNotAnswering's. EINTR is not known: a signal cut the wait after the
// request may have reached the server (FUSE then sends an interrupt that its
// daemon may ignore once it has done the work; cifs may have sent it). Nor
// is EAGAIN: cifs gives it for a request that was in flight when it lost its
// connection to the server, and a FUSE daemon (smbnetfs) passes on whatever
// its SMB library said. Counting a refusal as maybe done only leaves a lock
// folder to go stale; counting a step done as refused may send it again to
// what another computer made meanwhile.
bool isOutcomeNotKnown(int error);

// Tests have the share leave a look at a file's status unanswered here
// (checkFileExist, checkFileExistNow, fileIdentity, and the backup's look at
// an entry itself): the hook gets the path as the caller gave it and the
// error the look fails with, 0 to look.
using FileStatusSeam = Seam<struct FileStatusTag, std::function<int(const QString &path)>>;

// Tests have the disk or the share fail one step of a write here (a full
// disk, a write-back error the client reports at the flush or the close, a
// folder the disk refuses to make): the hook gets the step and the path (the
// file written; the folder made; for SyncFileSystem any path on that file
// system) and gives the error to fail with, 0 to go on.
enum class WriteStep { Write, Fsync, Close, SyncFileSystem, MakeFolder };
using WriteFaultSeam = Seam<struct WriteFaultTag, std::function<int(WriteStep step, const QString &path)>>;
// TRUE, with errno set, where a test fails this step (WriteFaultSeam); the
// caller then fails as the call itself would have.
bool writeFaultAt(WriteStep step, const QString &path);

// Tests have the share break a folder's listing off part-way here
// (listFolder, and the backup's own walk of a tree): before each step of the
// listing the hook gets the folder and how many entries the listing named
// so far, and gives the error the listing breaks off with, 0 to go on.
using ListingSeam = Seam<struct ListingTag, std::function<int(const QString &folder, int named)>>;
// TRUE, with errno set, where a test breaks the listing off here.
bool listingBrokenOffAt(const QString &folder, int named);

// Whether a write failed because the disk (or the user's quota on it) is
// full: ENOSPC, EDQUOT. No wait makes room, and nobody else is at work.
bool isDiskFull(int error);
// The reason a write failed, as a user reads it: a full disk as a full disk,
// any other error as the system names it.
QString writeFailureText(int error);

// Writes all of `bytes` into the open file `fd`, flushes it to disk and
// closes it, each step's result checked (a short write goes on from where it
// stopped; a close that reports a write-back error fails too). `path` names
// the file for the WriteFaultSeam. The file is closed either way. FALSE:
// errno is the first failed step's.
bool writeSyncedAndClose(int fd, const QString &path, QByteArrayView bytes);
// Puts `bytes` at `path` whole or not at all, for a file a user chose (an
// export): a temporary of this writer's own beside it, written, flushed to
// disk and closed (writeSyncedAndClose), then renamed over `path`; it keeps
// the permissions of the file it replaces, and a symbolic link at `path`
// stays, its target written. On any failure the temporary goes and what
// stood at `path` stays as it was. FALSE: errno tells why.
bool writeFileReplacing(const QString &path, QByteArrayView bytes);

// 0 nothing there (or an empty path), 1 a file, 2 a folder; 0 also where
// the look failed: errno tells whether the share answered (ENOENT) or not
// (isShareNotAnswering).
int checkFileExist(const QString &path);
// The same, asked of the file system itself: a network client answers a
// plain look from what it saw a moment ago, before another computer changed
// it (a lock folder broken meanwhile still shows there).
int checkFileExistNow(const QString &path);

// Creates one folder level; FALSE when it exists already or cannot be made.
bool createFolder(const QString &path);
// Makes one folder level unless something of that name is there already.
// TRUE when it was made or already stood; on a share the server's answer to
// the mkdir decides, not a look beforehand that another computer may beat.
bool ensureFolder(const QString &path);
// Removes an empty folder.
bool removeFolder(const QString &path);
// Deletes a file (not a folder).
bool deleteFile(const QString &path);
// Makes a file writable again (the "normal attributes" of the system). FALSE
// for a symbolic link, whose target is never changed.
bool setNormalAttributes(const QString &path);
// Renames; FALSE when the target exists (the system's rename never replaces).
// Where the file system can say so in the same step, a target that appears
// meanwhile is never replaced either.
bool renameFile(const QString &from, const QString &to);
// Renames over an existing target in one atomic step.
bool replaceFile(const QString &from, const QString &to);
// Copies a file with its times (as the system's file copy does); with
// overwrite an existing target is replaced, without it the copy is put in
// place by moveNoReplace, so that what stands there (a look beforehand may
// have gone unanswered) is never replaced. The copy is not flushed to disk.
// FALSE: errno EEXIST where the target stands, else the failed step's.
bool copyFile(const QString &from, const QString &to, bool overwrite);
// Moves a file or folder to a name that nothing holds, never over what
// stands there: the file system refuses a name that stands itself where it
// can (a rename that does not replace; else for a file a hard link, for a
// folder a mkdir of the name, over which the rename then goes). Where a
// file can be neither (a FUSE share: only a mkdir is exclusive there), it is
// renamed only once a fresh look answered that nothing is there; the caller
// keeps this program's other computers from making the name meanwhile (the
// catalogue's block). FALSE: errno EEXIST where the name is taken, else the
// failed step's.
bool moveNoReplace(const QString &from, const QString &to);
// Flushes a folder's entries to disk (after renames in it).
bool syncFolder(const QString &path);

struct DirEntry {
    QString name;
    bool isDir = false;
    qint64 size = 0;
    QDateTime created;   // birth time where the file system keeps it, else change time
    QDateTime modified;
};

// The entries of a folder without "." and "..", in name order as NTFS lists
// them (code units compared after upper-casing). *ok is false when the
// folder cannot be listed, or its listing broke off (errno says why).
QList<DirEntry> listFolder(const QString &path, bool *ok = nullptr);

// Creation time of a file or folder (birth time where the file system keeps
// it, else change time), asked of the file system itself; invalid when it
// cannot be read.
QDateTime creationTime(const QString &path);

// Sets the access and modification times together (some network file systems
// ignore a modification time set alone), then reads back what the file system
// keeps: FALSE unless it reports the time asked for, to the millisecond or,
// on a file system that keeps whole seconds, to the second.
bool setModificationTime(const QString &path, const QDateTime &when);

// What tells one state of a file from another: the same file (device and
// inode) with the same size and modification time. A missing file has
// exists false and compares equal to any other missing file.
//
// Always asked of the file system itself, past the attributes a network
// client keeps for a while: such a client also ends every read at the size
// it last knew, so the call refreshes that size for the reads that follow.
struct FileIdentity {
    bool exists = false;
    bool folder = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileIdentity &) const = default;
};
FileIdentity fileIdentity(const QString &path);

// The type of a user-space file system (FUSE: "fuse.sshfs", "fuse.smbnetfs",
// a desktop's "fuse.gvfsd-fuse", ...) that the path lies on, "" for any other
// (a local disk, the kernel's SMB or NFS client). Such clients cannot
// replace a file in one step nor keep caches coherent between computers.
QString userSpaceFileSystem(const QString &path);

// Whether the path itself is a symbolic link (never followed).
bool isSymLink(const QString &path);

// Joins a folder and a name with the separator.
QString joinPath(const QString &folder, const QString &name);

// Whether a text can be one component of a path inside the data store: not
// empty, no separator (/ or \), not "." or "..", no NUL or control character.
bool isSafePathComponent(const QString &name);

} // namespace platform
