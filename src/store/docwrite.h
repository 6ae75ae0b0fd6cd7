#pragma once
// The writes of a document's save beside its index row (docstore.cpp): the
// item file replaced under the index lock, the item file's own lock folder,
// and the settlement of a save whose index lock another computer took over
// while it placed its files. Only the store's save uses these.

#include "store/docstore.h"
#include "store/filelock.h"
#include "store/itemfile.h"
#include "store/sharedfile.h"

#include "platform/core/fileops.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Whether the test seam lets a document write go ahead (DocWriteSeam).
bool docWriteAllowed(DocWrite write, const QString &path);

// An item file replaced while the index lock is held, with what it held
// before kept beside it as its "_bak" until the index row is placed, so a
// failed index write puts it back. A failed save never deletes that "_bak".
class ItemFileWrite
{
public:
    // `proof`: what must hold right before and after the file is put in
    // place (the index lock, and the item file's own where it has one);
    // `look`: what those lock folders are now, their leases aside.
    ItemFileWrite(QString path, std::function<LockProof()> proof, std::function<LockProof()> look)
        : m_path(std::move(path)), m_proof(std::move(proof)), m_look(std::move(look))
    {
    }

    // FALSE: the failure is to be reported (by the caller, once the index
    // lock is released: isLink(), silentStep(), else the file could not
    // be saved); one that found the lock lost (lockLoss()) is the caller's to
    // find out about.
    bool write(const QList<DocItemRow> &items);
    SharedFile::LockLoss lockLoss() const { return m_lockLoss; }
    // What the look at the locks found when the write failed for them
    // (SharedFile::lockFound).
    LockProof lockFound() const { return m_lockFound; }
    // ... and whether only a lease ran out (SharedFile::leaseRanOut).
    bool leaseRanOut() const { return m_leaseRanOut; }
    // Whether the file went in place cannot be told (SharedFile::placingUnknown):
    // nothing of it may be undone.
    bool placingUnknown() const { return m_placingUnknown; }
    const QString &path() const { return m_path; }
    // The file was put in place (and is not undone or committed yet).
    bool placedItsFile() const { return m_written; }
    // What a look at the item file finds: exactly the bytes this save meant
    // for it, or other bytes (none, a folder), or nothing known (a read the
    // share did not answer says nothing).
    enum class Holds { Yes, No, Unknown };
    Holds holds() const;
    bool holdsItsBytes() const { return holds() == Holds::Yes; }
    // Whether the share says that this write's file no longer stands: gone,
    // or holding other bytes (its predecessor back).
    bool isAnsweredGone() const { return holds() == Holds::No; }
    // Whether it is still the very file this write made.
    bool isStillItsFile() const;
    // Puts the previous item file back (or removes a new one), only while
    // the file is still the one this write made: a computer that broke our
    // lock meanwhile may have saved the same number since, and its item file
    // is never touched. The caller runs it only with the index lock proven
    // (SharedFile::setUndo, or taken anew). A new one that a row of another
    // save names (`namedByRow`: a Windows computer knows no item locks)
    // stays: removed, it would leave that row with no items at all.
    void undo(bool namedByRow = false);
    // The last undo failed because the share refused its look at the file or
    // its step (EACCES, EPERM), rather than not answering.
    bool undoRefused() const { return m_undoRefused; }
    // Keeps the new item file: its kept predecessor goes. Only once the index
    // row is placed and the lock proven.
    void commit();
    // The file is a symbolic link: not written.
    bool isLink() const { return m_link; }
    // The step the share did not answer before anything was placed
    // (SharedFile::silentStep): nothing written.
    SharedFile::SilentStep silentStep() const { return m_silentStep; }

private:
    QString m_path;
    std::function<LockProof()> m_proof;
    std::function<LockProof()> m_look;
    bool m_keptPredecessor = false;  // what the file held before is its "_bak"
    LockProof m_lockFound = LockProof::Proven;
    bool m_leaseRanOut = false;
    bool m_placingUnknown = false;
    bool m_link = false;
    SharedFile::SilentStep m_silentStep = SharedFile::SilentStep::None;
    bool m_written = false;
    bool m_identityRefused = false;  // the look at the file as written was refused
    bool m_undoRefused = false;
    SharedFile::LockLoss m_lockLoss = SharedFile::LockLoss::None;
    platform::FileIdentity m_identity;
    QByteArray m_bytes;
};

// The lock folder "<number>.<ext>_lock" of an item file placed under a number
// whose row the index did not hold: of computers that each believe they hold
// the index lock (one whose lock was broken while it stalled, and the one
// that took it), only one places an item file under a number. Held until the
// row is placed or the save undone.
class ItemLock
{
public:
    ItemLock() = default;
    ~ItemLock() { release(); }
    ItemLock(const ItemLock &) = delete;
    ItemLock &operator=(const ItemLock &) = delete;

    // One attempt: a number that another computer is placing is Held.
    LockTry tryTake(const QString &item);
    // With the waits of any lock.
    bool take(const QString &item);
    bool held() const { return !m_item.isEmpty(); }
    // Held and proven, or none was needed.
    LockProof proof() const { return m_item.isEmpty() ? LockProof::Proven : lockProofSafely(m_item, m_token); }
    // The folder as the share says now, its lease aside.
    LockProof folderProof() const { return m_item.isEmpty() ? LockProof::Proven : lockProof(m_item, m_token); }
    bool proven() const { return proof() == LockProof::Proven; }
    void release();
    // Lets the hold go and leaves the folder standing (leaveLockStanding): the
    // one mark of an item file its save placed and could not take away again.
    void leave();

private:
    QString m_item;
    QString m_token;
};

// Whether an item file of the number is there (or its kept predecessor):
// the number is taken, whatever the index says. Unknown where the share did
// not answer a look or refused it (only "no such file" says none): nothing
// may be placed there then.
enum class ItemThere { No, Yes, Unknown };
ItemThere itemFileThere(const QString &item);

// A save that found its index lock lost after it began to place its files,
// or could not tell whether its rename landed with the lock then found
// another's: another computer took the index over meanwhile (it broke the
// lock while this one stalled, or moved it aside in a race of breakers). What
// stands is found out only under the index lock, and the item file's, taken
// anew: a look at the locks tells who holds them, a look at the data whether
// this save landed.
class Takeover
{
public:
    // What the save meant to store.
    struct Save {
        QString number;
        QByteArray row;           // its index line, without CR LF
        QString replaced;         // the number of the row it replaced ("" none) ...
        QByteArray replacedLine;  // ... that row's line as it was read
        QString replacedItem;     // ... and that number's item file, when the number changed ("" none)
    };

    enum class Found { Stored, NotStored, Unknown };

    Takeover(const QString &index, const SharedFileTexts &texts, ItemLock &itemLock)
        : m_index(index, SharedFileTexts()), m_texts(texts), m_itemLock(itemLock)
    {
    }

    // Stored when the save is stored after all: its row with its number and
    // its item file with exactly its bytes; its item file's kept predecessor
    // then goes, and an item file of a number it replaced. Else what it
    // placed and still stands exactly as placed is put back; NotStored (the
    // user is told that nothing was stored) when then nothing of the save
    // stands and the row it replaced stands as it was read. Else, or without
    // the locks, Unknown: every "_bak" is kept, and the user is told that the
    // save may be stored.
    //
    // A save that had placed nothing is not stored: it says so at once, as
    // one whose lock merely outlived its lease says the rename failed.
    // `found`: what the look at the locks found (Lost: another computer
    // took over; Proven: only the lease ran out). A share that did not
    // answer is said as such: it names no computer that took over.
    Found settle(const Save &save, const PlacedFile &index, ItemFileWrite *items, LockProof found);

private:
    Found find(const Save &save, const PlacedFile &index, ItemFileWrite *items);
    // Logged, the locks released, then shown.
    void report(const StoreMessage &message);

    SharedFile m_index;
    const SharedFileTexts m_texts;
    ItemLock &m_itemLock;
};
