#pragma once
// File lock folders beside shared files, and the file routines the rest of
// the program uses (existence, parent path, copy, forced delete, tree delete,
// the mirror copy and clean-up of the backup, attributes).
//
// A shared file F is guarded by the folder F + "_lock" while one computer
// reads or replaces it. Creating a folder is atomic on every file system the
// store may live on, so of several computers only one gets it. The folder
// stays EMPTY, as the Windows program makes it: a Windows computer takes it
// with CreateDirectory and breaks one older than 60 s with RemoveDirectory,
// which fails on a folder that holds anything.
//
// So nothing inside tells whose a lock is. Its holder here records the lock
// folder's stamp as the server reports it right after the mkdir (its creation
// time where the file system gives one, else its modification time: an empty
// folder's mtime is its creation, and a rename keeps both) and proves it
// unchanged, within a 30 s lease of its own clock, before and after its last
// step; it removes the lock only so proven, else leaves it to go stale. A
// breaker judges a lock's age by the SERVER's time (a probe folder it makes
// beside it). Breakers take turns through the empty folder F + "_breaking_lock"
// (a mkdir; one left by a killed breaker is broken once a minute old). In its
// turn a breaker judges the lock again, takes the holder's temporaries of F
// away (a stalled holder's last rename then fails), renames the stale lock to
// a name of its own, checks that what moved carries the stamp it judged, and
// else puts it back by a rename that never replaces.

#include "platform/core/fileops.h"
#include "platform/core/seam.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>

// 0 nothing there, 1 a file, 2 a folder.
using platform::checkFileExist;

// TRUE when this call created the lock folder of `path`; a token naming this
// hold (and the writer's temporary files) goes to *token. Breaks a lock older
// than 60 s by the server's time once (*brokeStale tells), then tries again
// 500 ms apart for up to 9.5 s of the clock (an attempt that a share makes
// block is let finish; none starts later). Shows nothing: the caller reports
// a busy file.
bool lockFile(const QString &path, QString *token = nullptr, bool *brokeStale = nullptr);
// What one attempt at a lock folder found.
enum class LockTry {
    Taken,   // this call created it, after breaking a stale one
    Held,    // it stands, another's
    Unseen,  // the share could not tell (EIO, as just after a holder was
             // killed), or the folder can be neither made nor found: whether
             // it is held is not known
    OwnLeft, // it stands, this computer's own: an earlier hold left it (the
             // share was too slow to let it go) and its lease has run out
             // (or its stamp cannot prove it), so it is left until it is
             // stale (leftLockStaleAt)
    DiskFull, // the disk refused the folder for want of room (ENOSPC,
              // EDQUOT: platform::isDiskFull): nobody's lock, and no wait
              // makes room
    NotALock, // a folder of the lock's name (or the breakers' turn) is stale
              // and holds something: no writer's lock, never broken, so
              // nobody is at work and none is taken until it is emptied
};
// One attempt, without waiting. For a lock that guards a choice the caller
// can make otherwise (a number whose item file another computer is placing).
// Taken, Held (a stale folder holding something too: the number is not to
// be had), Unseen (the number is not known to be taken) or DiskFull (no
// number would fare better: the caller stops).
LockTry tryLockFile(const QString &path, QString *token = nullptr);
// A lock folder that this process left standing (unlockFile gave FALSE) is
// known by its stamp. Found again still carrying it, it is no colleague's:
// while its lease leaves time for a write it is this computer's to hold again
// at once (the lease still counted from when it was taken); past it, the call ends at once,
// OwnLeft, instead of waiting for it, and it is broken as any other once it
// is stale. No rmdir is ever sent to it past its lease. A stamp whose time
// has no part below the second (a share that keeps whole seconds) is also
// that of a folder another computer made anew in the same second, after an
// rmdir the share carried out and answered with an error: such a lock is
// never held again, but told OwnLeft within its lease too.
// lockFile, telling why it failed: Unseen when the share did not answer at
// the last attempt (the mkdir, the proof of the folder made, or the judging
// or breaking of the lock that stands: platform::isShareNotAnswering); at
// once, without waiting, DiskFull where the disk refused a folder of the
// attempt for want of room (the lock, the breakers' turn, the time probe),
// and NotALock where a stale folder that holds something stands in the way
// (*strayIn names it); else Held, as lockFile has always reported every
// other failure (a folder that cannot be made there at all included). A lock folder or breakers' turn that this call
// made is proven by a look asked again for up to 2 s while the share is
// silent; one it cannot prove so is taken back (as unlockFile takes a lock
// back), and one that still stands is written to the error log and ends the
// call at once, Unseen: it is no colleague's.
LockTry lockFileOutcome(const QString &path, QString *token = nullptr, bool *brokeStale = nullptr,
                        QString *strayIn = nullptr);
// Removes the lock folder when it is proven this hold's (the token, or the
// one this process last took for the path) and its lease has not run out.
// Another computer's lock, or none, is left as it is: TRUE. Ours past its
// lease is left to go stale (others break it then): logged, FALSE, unless
// one look the share answers finds it gone or another's. A share may carry an rmdir
// out and still answer an error, and another computer may then take the name
// at once: an rmdir is tried again only on the folder proven this hold's
// again, within its lease. A stamp of whole seconds cannot prove it then (a
// folder made anew in that second carries it too): the lock is left, logged,
// FALSE, and told OwnLeft until it is stale. A lock of ours that cannot be
// proven because the share does not answer for 2 s, or cannot be removed
// within 2 s (a share may refuse for a moment), or whose lease runs out
// meanwhile, is written to the error log and gives FALSE: it stays until it
// is stale. Every wait here is of the clock (platform::WaitLimit).
bool unlockFile(const QString &path, const QString &token = QString());
// When (by this computer's clock) the lock folder of `path` that this
// process left standing will be stale to every computer; invalid when it left
// none there.
QDateTime leftLockStaleAt(const QString &path);
// What a holder's look at its lock folder found.
enum class LockProof {
    Proven,      // the folder carries the stamp recorded when this hold took it
    Lost,        // it does not (another's, or gone), or the hold is past its lease
    Unanswered,  // the share did not answer the look for 2 s: not known
};
// Whether the lock folder of `path` still carries the stamp recorded when
// this hold took it (by default the one this process last took for the
// path), as the share itself says. A look the share does not answer is
// asked again for up to 2 s (a short silence of the share). A stamp of
// whole seconds proves a hold too: no rmdir of this process goes to its name
// while it is held (unlockFile forgets the hold first, and a left lock of
// whole seconds is never held again).
LockProof lockProof(const QString &path, const QString &token = QString());
// lockProof, and the hold younger than 30 s by this computer's clock: half
// the age at which other computers may break it (Lost past it). A writer
// proves this right before and right after its last step.
LockProof lockProofSafely(const QString &path, const QString &token = QString());
// The worse of two proofs: Lost before Unanswered before Proven.
inline LockProof worseProof(LockProof a, LockProof b)
{
    if (a == LockProof::Lost || b == LockProof::Lost)
        return LockProof::Lost;
    return a == LockProof::Unanswered ? a : b;
}
inline bool holdsLock(const QString &path, const QString &token = QString())
{
    return lockProof(path, token) == LockProof::Proven;
}
inline bool holdsLockSafely(const QString &path, const QString &token = QString())
{
    return lockProofSafely(path, token) == LockProof::Proven;
}
// The token of this process's last lock on `path`, "" when it holds none.
QString lockToken(const QString &path);
// A fresh token: this computer's name, the process and a random part.
QString newWriterToken();
// The most bytes a token takes as the disk counts them (UTF-8): a computer
// name of 15 characters of up to 3 bytes each, the process (at most 7
// digits), the random part (8) and the counter (at most 10), joined by "-".
inline constexpr int kMaxWriterTokenBytes = 15 * 3 + 1 + 7 + 1 + 8 + 1 + 10;
// The most bytes a writer adds to a guarded file's name: its lock moved
// aside, "_lock_broken.<token>", is longer than "_tmp.<token>",
// "_bak_tmp.<token>" and the breakers' turn "_breaking_lock" (which goes
// aside under its lock's name).
inline constexpr int kMaxWriterSuffixBytes = 13 + kMaxWriterTokenBytes;
// The lock folder of a guarded file.
QString getLockPath(const QString &path);

// The server's present time as a folder it has just made in `folder` carries
// it; invalid when nothing can be made there. Ages in the data store (stale
// locks, temporaries left behind) are judged against it, never against this
// computer's own clock, which may run ahead or behind.
QDateTime serverTimeIn(const QString &folder);
// Tests let time pass on the server here: the hook gets the time the probe
// carried and gives the time to use. Empty: the probe's own.
using ServerClockSeam = platform::Seam<struct ServerClockTag, std::function<QDateTime(const QDateTime &probe)>>;
// Tests make a share's client fail to tell a lock folder's status here (a
// lock, a breakers' turn, a lock moved aside, the time probe): the hook gets
// the folder's path and gives the error to fail with, 0 to ask.
using LockStatusSeam = platform::Seam<struct LockStatusTag, std::function<int(const QString &path)>>;
// ... and fail to remove a lock folder (a lock, a breakers' turn) that its
// maker or holder takes back, or a block or marker folder of LOCK that a
// release gives back.
using LockRemovalSeam = platform::Seam<struct LockRemovalTag, std::function<int(const QString &path)>>;
// Tests have the share keep a lock folder's stamp (a lock, a breakers' turn,
// a lock moved aside) as it would here, to whole seconds say: the hook gets
// the folder's path and its time in ns and gives the time the share reports.
// Empty: as read.
using LockTimeSeam = platform::Seam<struct LockTimeTag, std::function<qint64(const QString &path, qint64 ns)>>;

// Whether a name in the data store is one of this program's writers'
// temporaries: a file's "_tmp.<token>" and "_bak_tmp.<token>", a broken lock
// moved aside "_lock_broken.<token>", a time probe "_lock_probe.<token>".
// By the name alone: isWriterLeftover says whether the entry is one.
bool isWriterTemporary(const QString &name);
// Whether the entry `name` of `folder` is what a writer leaves there, by its
// exact form, and nothing of a person's: a catalogue category or item may
// carry any of these endings, and a Windows computer of the office may have
// made such names too. A writer's is
// - a temporary named as isWriterTemporary says: a file, or a folder that
//   holds nothing (a lock moved aside, a time probe);
// - a lock folder "<F>_lock", or a breakers' turn "<F>_breaking_lock",
//   holding nothing, beside the file F (or, in a year folder of a kind,
//   where F is named as its document's item file, locked before it is
//   placed).
// An older build's lock folder held its holder's empty folder
// "holder.<token>": it counts as holding nothing. Where a look at the entry,
// its file or what it holds fails, it is no leftover. The sweep of
// temporaries and the backup (what it leaves out) go by this alone.
bool isWriterLeftover(const QString &folder, const QString &name);
// Removes the writer leftovers (isWriterLeftover) of a folder that are older
// than a stale lock by the server's time: a live writer's are never that old
// (its lease is half of it). Lock folders that old are broken as a locker
// would break them, but for an item file's lock left while its file was
// placed (isLockLeftWhilePlacing): that one is the next save's to judge, with
// the index read (docstore.cpp). A folder is only ever removed empty: one
// that holds anything once it is set aside goes back to its name. Looked at
// once a minute per folder and process at most, unless `always`. The number
// removed.
int sweepWriterTemporaries(const QString &folder, bool always = false);
// Whether the lock folder of the document's item file `file` is what a save
// left that was killed (or gave up) while it placed that file: the lock's
// exact form (isWriterLeftover), stale at `serverNow` by its stamp, and the
// file last touched at or after the lock was made and within a stale lock's
// age of it (a live holder places its file within its lease). A lock made
// after the file (a save that only looked whether the number was free) tells
// nothing. FALSE where a look fails.
bool isLockLeftWhilePlacing(const QString &file, const QDateTime &serverNow);
// Forgets this process's hold of the lock folder of `path` without removing
// it: a save that knows it left its item file without a row (its undo could
// not remove it) leaves its lock as a killed save would, an empty folder
// that goes stale.
void leaveLockStanding(const QString &path, const QString &token = QString());

// Whether a file was last made, written or renamed more than a stale lock's
// age before `serverNow` (serverTimeIn of its folder): what no live writer
// leaves untouched that long. FALSE when its status cannot be had.
bool isOlderThanStaleAt(const QString &path, const QDateTime &serverNow);

// Whether the share says that nothing stands at `path` (ENOENT), not merely
// that it cannot tell (EIO, for a while after a computer was killed), asked
// of the server itself. Tests fail it as a file's status
// (platform::FileStatusSeam).
bool isToldAbsent(const QString &path);

// The text before the last separator, "" when there is none.
QString getParentPath(const QString &path);

// A look at the source that stopped mirrorDelete, or the first copy that
// failed in copyByShell or mirrorCopy (a file, or a folder that could not be
// made or listed): its path in the source and its error.
struct FailedLook {
    QString path;
    int error = 0;
};

// Copies a file, or a folder with everything in it, into the target folder
// (made when missing), replacing what is there without asking. Modification
// times are kept, so the backup's mirror copy sees the copies as unchanged.
// The first copy that failed goes to *failed.
bool copyByShell(const QString &source, const QString &targetFolder, FailedLook *failed = nullptr);

// Deletes a file; when that fails, makes it writable and tries once more.
bool deleteFileForce(const QString &path);

// Deletes everything in the folder and then the folder; the result is that of
// removing the folder. FALSE at once, deleting nothing, when it cannot be
// listed. Symbolic links are removed, never followed: a link given for the
// folder is removed itself, and TRUE when it went.
bool deleteFolderTree(const QString &folder);

// Brings new and changed files of the source tree into the target tree. A
// folder missing in the target is copied whole. Counts are added to. FALSE
// when a file it was to copy could not be copied, or a folder of the source
// could not be listed to its end: the target may keep an older copy of what
// it did not copy. The first failure goes to *failed.
bool mirrorCopy(const QString &sourceRoot, const QString &sourceFolder, const QString &targetRoot,
                int &folderCount, int &fileCount, FailedLook *failed = nullptr);
// Removes from the target tree what the source tree no longer has. An entry
// that `listed` holds (paths relative to the root: the source's files and
// folders as a listing found them) stays without a look; any other goes only
// where a look at the source answers that there is no such file (ENOENT,
// ENOTDIR). A look that the share does not answer, or refuses, tells
// nothing: FALSE at once, nothing more deleted, the look in *failed. Counts
// are added to.
bool mirrorDelete(const QString &targetRoot, const QString &targetFolder, const QString &sourceRoot,
                  int &folderCount, int &fileCount, const QSet<QString> *listed = nullptr,
                  FailedLook *failed = nullptr);

// Makes the file writable, keeping its times. FALSE when its status cannot be
// read.
bool clearReadOnly(const QString &path);

// Linux has no archive attribute. "Changed since the last backup" is decided
// against the backup copy instead: a file is changed (1) when the copy is
// missing or differs in size, or when their modification times differ and so
// does their content (a share may not keep the time set on the copy); 0 when
// it matches or the share says that the file is not there. A look at the
// file that the share did not answer or refused counts as changed: the copy
// that follows tells.
int isArchive(const QString &path, const QString &backupCopy);
// Marks the file as backed up: the copy takes the file's modification time.
// FALSE when either status cannot be read or the time does not stick.
bool clearArchive(const QString &path, const QString &backupCopy);
