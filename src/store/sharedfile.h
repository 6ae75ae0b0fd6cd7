#pragma once
// Reading and replacing a shared file of the data store under its lock
// folder. Every reader and writer of a shared file goes through here, each
// with its own texts.
//
// A replace writes the writer's own F_tmp.<token> and flushes it to disk,
// keeps the previous content as F_bak_tmp.<token> (a hard link, or a copy
// where the share has no links; F itself stays in place), proves that it
// still holds the lock and that F is the file it read, then renames the two
// over F_bak and F. F is never half-written and, on a local disk, never
// missing; F_bak holds the content before the last replace. Windows computers
// sharing the folder rename F to F_bak and F_tmp to F instead, and some
// shares replace in two steps, so a file may still be found missing for a
// moment or with only its F_bak left: readers wait a little, then restore it
// as they always have.

#include "store/filelock.h"

#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "platform/core/seam.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <QByteArrayView>

#include <functional>
#include <initializer_list>

// One failure as the user and the error log see it. An empty text shows no
// box; an empty log writes no error-log record.
struct StoreMessage {
    QString text;
    QString caption;
    unsigned flags = MB_OK | MB_ICONWARNING;
    QString log;
    bool saysNothing() const { return text.isEmpty() && log.isEmpty(); }
};

// `message`, unless it says nothing: then `otherwise`.
inline const StoreMessage &saidOr(const StoreMessage &message, const StoreMessage &otherwise)
{
    return message.saysNothing() ? otherwise : message;
}

class SharedFile;

// The texts of one reader or writer. Each caller supplies its own (its
// subject and its Class::method in the log records).
struct SharedFileTexts {
    StoreMessage busy;            // the lock could not be taken
    // ... because the share did not answer at the lock folder (EIO and the
    // like, platform::isShareNotAnswering); empty: busy, as every other failure.
    StoreMessage unanswered;
    StoreMessage restored;        // only F_bak was there and it was renamed back
                                  // (a writer stops after it; a reader only logs and reads on)
    StoreMessage restoreFailed;   // F_bak could not be renamed back
    StoreMessage unreadable;      // F exists but cannot be read: nothing is written over it
    // ... because the share did not answer a read of it (the open, the read,
    // a look at it or at its F_bak: platform::isShareNotAnswering): a reader
    // is told so and to try again; empty: unreadable.
    StoreMessage unansweredRead;
    // ... a writer's read of it (readForWrite): nothing was written; empty:
    // unansweredRead.
    StoreMessage unansweredWrite;
    StoreMessage tmpFailed;       // F_tmp could not be written
    // ... because the share did not answer its open or a write into it:
    // nothing was written; empty: tmpFailed.
    StoreMessage unansweredTmp;
    StoreMessage removeBakFailed; // the old F_bak could not be replaced (a folder stands there)
    StoreMessage backupFailed;    // the previous content could not be kept as F_bak
    // ... because the share did not answer a step of that (the look at F or
    // F_bak, the link or copy, the rename onto F_bak): F is untouched and
    // nothing was written; empty: backupFailed.
    StoreMessage unansweredBackup;
    StoreMessage renameFailed;    // F_tmp could not be renamed over F
    // The lock was found no longer this writer's (another computer took the
    // file over while the write ran); empty: renameFailed.
    StoreMessage takenOver;       // ... before anything was put in place: nothing written
    StoreMessage takenOverUnsure; // ... after: whether the write stands cannot be told
    // The lock could not be proven right after the file was put in place
    // because the share did not answer: whether the write stands cannot be
    // told (before placing: unanswered); empty: renameFailed.
    StoreMessage unansweredUnsure;
    // The rename that puts the file in place answered an error, but the
    // temporary is gone and the file does not hold what was written (or
    // cannot be read): the share may have carried the rename out. Whether the
    // write stands cannot be told, and nothing beside the file is undone;
    // empty: unansweredUnsure, then renameFailed.
    StoreMessage placedUnsure;
    // The writer's lease ran out while its lock folder was still its own (or
    // could not be seen): the share was too slow. Before anything was put in
    // place: nothing written; after: whether the write stands cannot be told.
    // Empty: renameFailed.
    StoreMessage leaseRunOut;
    StoreMessage leaseRunOutUnsure;
    // Shows a failure's box in its place (a caller that tells the user once
    // it knows more: the file tells what it left, lockLoss()); empty: the box.
    std::function<void(const SharedFile &file, const StoreMessage &message)> show;

    // What a writer says that stopped for its locks: `found` is what the
    // look at them found (Lost: another computer took over; Unanswered: the
    // share did not answer; Proven: only the lease ran out), `placed`
    // whether its file may stand.
    const StoreMessage &lockLossMessage(LockProof found, bool placed) const;
};

// What a reader or writer says for a lock folder this computer left standing
// (LockTry::OwnLeft): that an earlier step of its own left it because the
// share was slow, and in how many seconds to try again. A caller whose busy
// text says nothing says nothing here either.
StoreMessage ownLockLeftMessage(const StoreMessage &busy, const QString &path);
// ... for a lock folder the disk refused for want of room
// (LockTry::DiskFull): that the disk is full and nothing was done, naming
// the lock folder.
StoreMessage diskFullLockMessage(const StoreMessage &busy, const QString &path);
// ... for a stale folder of the lock's name that holds something
// (LockTry::NotALock), `folder`: that it is no colleague at work, naming the
// folder, and to look at what it holds and take that out.
StoreMessage strayLockMessage(const StoreMessage &busy, const QString &folder);

// Said where no lock is held: logged (unless it has no log), then shown
// (unless it has no text).
void reportStoreMessage(const StoreMessage &message);

// The refusal of a file that is a symbolic link, naming it: the store's
// files are never links (a year folder may be one).
StoreMessage linkedFileMessage(const QString &path);
// Logs it and shows it.
void reportLinkedFile(const QString &path);

// What a reader or writer says when the share did not answer its read or
// its temporary (platform::isShareNotAnswering): a reader, that the share did
// not answer and to try again; a writer, that nothing was written and to save
// again. `log` is the error log's record.
StoreMessage unansweredReadMessage(const QString &log);
StoreMessage unansweredWriteMessage(const QString &log);

// The words of a writer whose window has no 保存 (a list's delete, 提出).
struct StepWords {
    QString notDone;   // "削除は行われていません、": nothing was done
    QString notKnown;  // "削除されたかどうか": whether it was done is not known
};
// Its boxes say each case in those words, never "保存": where nothing was
// written (the share did not answer first, another computer took the file
// over, the share was too slow), what was not done and to do it again;
// where the write may stand, that whether it was done is not known and to
// reopen the list to see. Each box keeps its first line, the cause.
void sayInTermsOfStep(SharedFileTexts &texts, const StepWords &step);
// Such a writer's box where the share did not answer a look of its own
// before anything was done (the delete's look at the document's block).
StoreMessage unansweredStepMessage(const StepWords &step, const QString &log);

// The standard texts of the year-index readers and writers. `subject` starts
// every log record (for example "請求書"), `where` ends it
// ("CDlgSeikyuE::writeSkIndexFile").
SharedFileTexts yearIndexTexts(const QString &subject, const QString &where);

// Waits, counted since the program started: a reader finding a file missing
// or cut short, a writer whose rename the share refused for a moment.
struct SharedFileCounts {
    int readWaits = 0;
    int renameRetries = 0;
};
SharedFileCounts sharedFileCounts();

// A file as a writer put it in place: what tells later whether it is still
// exactly that file (the same file, size and time, and the same bytes).
struct PlacedFile {
    QString path;
    platform::FileIdentity identity;
    QByteArray bytes;
    bool keptPredecessor = false;  // what it replaced went to F_bak
    bool isValid() const { return identity.exists; }
    bool isStillThere() const;
};

using platform::isNoSuchFile;

// checkFileExistNow, except that a file found missing beside its F_bak is
// looked for again for up to 2 s: a writer may be between its two steps.
// 0: errno tells why, as the last look at the file itself had it.
int settledFileKind(const QString &path);

// Memory to read a file whole into, kept from one such read to the next in
// this thread once it is large: touching memory for the first time costs far
// more than reading a file into it (a page fault for every 4 KB), and a save
// or a number look-up reads a year index whole every time. Small memory is
// left to the allocator, which hands it out again by itself. Only the memory
// is kept, never what it held: every read fills it from the file afresh.
class ReadBuffer
{
public:
    static constexpr qsizetype kKeptFrom = 4 * 1024 * 1024;
    ReadBuffer();   // takes the memory kept, if any
    ~ReadBuffer();  // keeps the larger memory for the next read, if large
    ReadBuffer(const ReadBuffer &) = delete;
    ReadBuffer &operator=(const ReadBuffer &) = delete;
    QByteArray bytes;
};

// Reads the file whole into `bytes`, reusing the memory it holds, once its
// status is asked of the server (a share's client then reads up to the size
// the server holds). Missing: its status cannot be had. Link: it is a
// symbolic link, not followed. A look that takes no lock and proves nothing
// more: a number look-up.
enum class WholeFile { Read, Missing, Folder, Link, Failed };
WholeFile readWholeFileFresh(const QString &path, QByteArray &bytes);

// One read or replace of a shared file. Every failure is logged, the lock is
// released and only then the box is shown, so other computers are never kept
// waiting behind a message. A lock still held is released by the destructor.
// The lines, each followed by CR LF, as one text or one run of bytes.
template <typename Out, typename Line>
Out joinedLines(const QList<Line> &lines)
{
    qsizetype size = 0;
    for (const Line &l : lines)
        size += l.size() + 2;
    Out out;
    out.reserve(size);
    for (const Line &l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

class SharedFile
{
public:
    SharedFile(const QString &path, SharedFileTexts texts);
    ~SharedFile();
    SharedFile(const SharedFile &) = delete;
    SharedFile &operator=(const SharedFile &) = delete;

    const QString &path() const { return m_path; }
    const SharedFileTexts &texts() const { return m_texts; }

    // Takes the lock folder; shows the busy box when it cannot (the
    // unanswered one where the share did not answer and the texts have it).
    bool lock();
    void unlock();
    // The last unlock left this writer's lock folder standing (unlockFile:
    // the share would not let it go); it holds the file until it is stale.
    bool lockLeft() const { return m_lockLeft; }
    bool isLocked() const { return m_locked; }
    // Locked, and the lock folder still the one this writer made (its lease
    // aside).
    bool holdsItsLockFolder() const;

    enum ReadResult {
        Read,     // lines hold the file
        Missing,  // neither the file nor its backup exists; lines are empty
        Failed,   // reported, lock released; nothing may be written
    };

    // Reads the file for display. A file found missing with its backup left
    // is restored (logged) and read.
    ReadResult readForRead(QStringList &lines);
    // ... with each line as its stored bytes (see readForWrite).
    ReadResult readForRead(QList<QByteArray> &lines);
    // Reads the file as it stands, for a look that must change nothing (a
    // search): a file found missing beside its backup is Missing, never
    // restored, and nothing is logged but what the texts say.
    ReadResult readAsItIs(QStringList &lines);
    // Reads the old content before a replace. A file found missing with its
    // backup left is restored and reported, and the write stops there so the
    // user saves again over what is really stored. A file that cannot be read
    // completely is never replaced.
    ReadResult readForWrite(QStringList &lines);
    // The same with each line as the file's own bytes, nothing decoded: a
    // writer that changes a line or two of a large index keeps every other
    // line as it was read and spares decoding and encoding them all.
    ReadResult readForWrite(QList<QByteArray> &lines);
    // The same with the file's bytes whole, read into the memory `bytes`
    // holds (a ReadBuffer's; a replace then goes through replacePieces): a
    // writer or a look-up that finds a line or two of a large index by
    // scanning its bytes.
    ReadResult readForRead(QByteArray &bytes);
    ReadResult readAsItIs(QByteArray &bytes);
    ReadResult readForWrite(QByteArray &bytes);

    // Replaces the file with the lines (each ended by CR LF, CP932); a line
    // whose text is that of a stored line goes back as its stored bytes
    // (encodeLinesKeepingStored). The lock
    // stays held on success; on failure it is released and the failure shown.
    // Text that CP932 cannot hold fails the write and changes nothing. So does
    // a file that changed since it was read, or a lock held past its lease
    // (the rename message), or a lock that another computer has taken over
    // (takenOver; found so only after the file was put in place:
    // takenOverUnsure, the file left as it is). A rename the share refuses is
    // tried again for up to 4 s. A rename that answered an error while its
    // temporary went counts as done when the file holds exactly the bytes
    // written; else whether the write stands is not known (placingUnknown()).
    // `written`, when given, receives the bytes to be put in place.
    bool replace(const QStringList &lines, QByteArray *written = nullptr);
    // The same with lines of stored bytes (each ended by CR LF here).
    bool replace(const QList<QByteArray> &lines);
    // The same with the bytes as they are (a picture).
    bool replaceBytes(const QByteArray &bytes);
    // The same with the bytes as pieces written one after the other (views
    // into what was read, a row of the writer's own): a change of one row
    // never copies a large index whole.
    bool replacePieces(std::initializer_list<QByteArrayView> pieces);

    // Without a backup sibling (lists that never had one).
    void setKeepBackup(bool keep) { m_keepBackup = keep; }

    // Reports a failure of the caller's own while the lock is held: logs,
    // releases the lock, then shows the box.
    void fail(const StoreMessage &message);

    // Runs on a failure while the lock is still held and proven this
    // writer's, before it is released: a writer puts back what it changed
    // beside the file. Never once the lock is gone.
    void setUndo(std::function<void()> undo) { m_undo = std::move(undo); }

    // What else must hold right before this writer puts a file in place and
    // right after (the index lock, for an item file written under it);
    // anything but Proven counts as a lock lost. `look` tells what those
    // locks' folders are now, their leases aside: what a lost proof found
    // (a lease run out names no other computer).
    void setProof(std::function<LockProof()> proof, std::function<LockProof()> look)
    {
        m_proof = std::move(proof);
        m_look = std::move(look);
    }
    // This writer's lock (if it took one) held within its lease, and the
    // proof above.
    LockProof proof() const;
    bool proven() const { return proof() == LockProof::Proven; }
    // The lock folder as the share says now, its lease aside (Lost when not
    // locked).
    LockProof folderProof() const;

    // A replace that failed because another computer took the lock over (or
    // the proof above failed) before it put the file in place, or because the
    // lock could no longer be proven right after. A lock only held past its
    // lease before anything was placed is an ordinary failure.
    enum class LockLoss { None, BeforePlacing, AfterPlacing };
    LockLoss lockLoss() const { return m_lockLoss; }
    // What the look at the locks found then: Lost, taken over (a look the
    // share answered found the folder gone or another's); Unanswered, the
    // share did not answer a proof (nobody is known to have taken over;
    // before placing this is an ordinary failure, LockLoss None); Proven,
    // only this writer's lease ran out.
    LockProof lockFound() const { return m_lockFound; }
    // The last replace stopped because a lease ran out while the lock folders
    // were still this writer's: the share was too slow, nobody took over.
    bool leaseRanOut() const { return m_leaseRanOut; }
    // A replace whose last rename answered an error while its temporary went
    // and the file could not be found holding what was written: the file may
    // or may not be in place. Reported (placedUnsure), with nothing beside
    // the file undone; placed() as after a loss past placing. Where the look
    // after it finds the lock another's, that computer may have built on
    // this file: still not known (lockFound() Lost, the take-over's unsure
    // text), never "nothing written"; a caller that settles lock losses
    // itself (leaveLockLossToCaller) gets it as a loss past placing, and
    // tells by the data under the locks taken anew.
    bool placingUnknown() const { return m_placingUnknown; }
    // The step of the last replace that the share did not answer before
    // anything was put in place, so that nothing was written: a look at or
    // read of the file itself (said with unansweredWrite where the texts have
    // it), the write of its temporary (unansweredTmp), the keeping of its
    // previous content as F_bak (unansweredBackup). None: no such step.
    enum class SilentStep { None, Read, Temporary, Backup };
    SilentStep silentStep() const { return m_silentStep; }
    // Whether the last replace kept what the file held before as F_bak
    // (none when there was no file): what puts it back is F_bak.
    bool keptPredecessor() const { return m_keptPredecessor; }
    // After a loss past placing: the file as this writer placed it.
    const PlacedFile &placed() const { return m_placed; }
    // A caller that finds out itself what a lost lock left stored (a
    // document's save: its row and its item file) has such a replace only
    // release the lock and report nothing.
    void leaveLockLossToCaller() { m_callerHandlesLockLoss = true; }

private:
    enum class ReadUse { Read, LookOnly, Write };
    template <typename Lines>
    ReadResult read(Lines &lines, ReadUse use);
    StoreMessage linkMessage(const QString &path) const;
    // What became of a rename that puts a file in place. Done also when the
    // share answered an error but `landed` finds the file placed; Unknown
    // when the temporary went and it does not.
    enum class Renamed { Done, Failed, Unknown };
    // *error: the last attempt's error, where it did not end Done.
    Renamed renameWithRetries(const QString &from, const QString &to, const std::function<bool()> &landed,
                              int *error = nullptr);
    // What a replace tells afterwards, reset once as it starts.
    void startReplace();
    // replacePieces once started.
    bool placePieces(std::initializer_list<QByteArrayView> pieces);
    // Fails a replace whose `step` the share did not answer before anything
    // was placed (its temporaries already discarded): `said`, else
    // `otherwise`, is told.
    bool failSilent(SilentStep step, const StoreMessage &said, const StoreMessage &otherwise);
    // What the locks say after a proof that found `failed` (a fresh look).
    LockProof foundAfter(LockProof failed) const;
    // `found`: what foundAfter judged.
    bool lockLost(LockLoss loss, LockProof found, std::initializer_list<QByteArrayView> pieces = {},
                  bool keptPredecessor = false);
    // placed() as the file now stands, holding `pieces`.
    void placedAs(std::initializer_list<QByteArrayView> pieces, bool keptPredecessor);
    bool placingNotKnown(std::initializer_list<QByteArrayView> pieces, bool keptPredecessor, LockProof found);

    QString m_path;
    SharedFileTexts m_texts;
    bool m_locked = false;
    QString m_token;                       // put in the lock folder by lock()
    bool m_keepBackup = true;
    std::function<void()> m_undo;
    std::function<LockProof()> m_proof;
    std::function<LockProof()> m_look;
    LockLoss m_lockLoss = LockLoss::None;
    LockProof m_lockFound = LockProof::Proven;
    bool m_leaseRanOut = false;
    bool m_placingUnknown = false;
    SilentStep m_silentStep = SilentStep::None;
    bool m_keptPredecessor = false;
    bool m_lockLeft = false;
    PlacedFile m_placed;
    bool m_callerHandlesLockLoss = false;
    bool m_read = false;                   // the file was read (or found missing)
    QList<QByteArray> m_stored;            // the lines read as text, as their bytes
    platform::FileIdentity m_readIdentity;  // as it was then
};

// Tests stall a writer here, inside its last step: its lock and its proof
// hold, and its temporary is about to be renamed over the file (the hook
// gets the file's path).
using PlacingSeam = platform::Seam<struct PlacingTag, std::function<void(const QString &path)>>;

// Tests have the share answer a rename that puts a file in place (the
// temporary over the file, the kept content over its "_bak") here: the hook
// gets both paths and gives the error to fail with, 0 to rename. It may carry
// the rename out itself first, as a share that lost its reply does.
using PlacingRenameSeam =
    platform::Seam<struct PlacingRenameTag, std::function<int(const QString &from, const QString &to)>>;

// Tests have the share leave a read of a file unanswered here (SharedFile's
// and readWholeFileFresh's, an item file's, the import's mark): the hook gets
// the file's path and gives the error its open fails with, 0 to read.
using FileReadSeam = platform::Seam<struct FileReadTag, std::function<int(const QString &path)>>;
// ... and a writer's writes beside the file: its temporary (the hook gets
// F, the file it is to replace) and the previous content kept for F_bak (the
// link or copy: the hook gets F_bak). It gives the error, 0 to write.
using FileWriteSeam = platform::Seam<struct FileWriteTag, std::function<int(const QString &path)>>;

// Lock, read (restoring from the backup), unlock. The busy case shows
// texts.busy and gives Busy.
enum class SharedRead { Read, Missing, Busy, Failed };
SharedRead readSharedFile(const QString &path, QStringList &lines, const SharedFileTexts &texts);

// Lock, read the old lines, let `edit` change them (FALSE cancels: nothing is
// written, nothing shown), replace, unlock. TRUE when the new content is in
// place. A missing file starts from no lines.
bool replaceSharedFile(const QString &path, const SharedFileTexts &texts,
                       const std::function<bool(QStringList &lines)> &edit);
