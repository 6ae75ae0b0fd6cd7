#include "lan.h"

#include "store/filelock.h"
#include "store/workfolders.h"

#include "platform/core/env.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

using namespace platform;

namespace {

const QString kFlagSuffix = QStringLiteral("FLAG");

struct Marker {
    QString computer;
    QString key;
};

// A marker folder's name split at its first full stop; computer names never
// hold one. False for names without a full stop (block folders).
bool parseMarker(const QString &name, Marker &m)
{
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return false;
    m.computer = name.left(dot);
    m.key = name.mid(dot + 1);
    return true;
}

// An entry of LOCK read as a marker. A block key may hold a full stop too
// (a customer's name), and then its block folder reads like a marker:
// 「㈱ソ表.商会1本店」 like computer 「㈱ソ表」's marker of 「商会1本店」. LOCK
// tells it apart where a marker names that folder as its block and no
// computer of that name is present (no presence file of it; this computer
// always is): then it is a block folder only.
bool readMarker(const QList<DirEntry> &entries, const QString &name, Marker &m)
{
    if (!parseMarker(name, m))
        return false;
    if (m.computer == workPaths().computerName)
        return true;
    const QString presence = m.computer + u'.' + kFlagSuffix;
    bool named = false;
    for (const DirEntry &e : entries) {
        if (!e.isDir && e.name == presence)
            return true;
        const qsizetype dot = e.name.indexOf(u'.');
        named = named || (dot >= 0 && QStringView(e.name).mid(dot + 1) == name);
    }
    return !named;
}

// Refuses, with a message, a key that would leave the LOCK folder, and
// "FLAG", whose marker would be this computer's presence file and so could
// never be released.
bool checkKey(const QString &key)
{
    if (isSafePathComponent(key) && key.compare(kFlagSuffix, Qt::CaseInsensitive) != 0)
        return true;
    MessageBoxEx(QStringLiteral("「%1」\nこの名前では、作業中の登録が出来ません。").arg(key),
                 QStringLiteral("作業中の登録"), MB_OK | MB_ICONWARNING);
    return false;
}

void checkDocumentArguments(const QString &year, const QString &id)
{
    if (year.size() < 4 || id.size() < 3)
        AfxMessageBox(QStringLiteral("LAN_LogIn(year, id)の引数がありません。　"), MB_OK);
}

// The entries of LOCK; *found tells whether it was listed, and why not.
// Tests have the share fail the listing (FolderStatusSeam).
QList<DirEntry> lockEntries(LockListing *found = nullptr)
{
    if (found)
        *found = LockListing::Listed;
    const QString lock = workPaths().lock;
    if (lock.isEmpty())
        return {};
    int error = 0;
    if (const auto &hook = FolderStatusSeam::current())
        error = hook(lock);
    bool listed = false;
    QList<DirEntry> entries;
    if (error == 0) {
        errno = 0;
        entries = listFolder(lock, &listed);
        error = errno;
    }
    // They fail an entry's status as they fail the folder itself: its kind
    // is then not told, as where the share refuses it.
    if (listed) {
        if (const auto &hook = FolderStatusSeam::current()) {
            for (DirEntry &e : entries) {
                if (hook(joinPath(lock, e.name)) != 0)
                    e.isDir = false;
            }
        }
    }
    if (!listed && found) {
        if (isNoSuchFile(error))
            *found = LockListing::Missing;
        else if (error == 0 || isShareNotAnswering(error))
            *found = LockListing::Unanswered;
        else
            *found = LockListing::Refused;
    }
    return entries;
}

// The look at a document's block folder LOCK/<key>: 2 while it stands; 0
// with errno telling whether the share answered (ENOENT) or not
// (isShareNotAnswering). Tests have the share fail it as one of the store's
// folders (FolderStatusSeam), as they fail the listing of LOCK; the
// platform's FileStatusSeam reaches it too, as any look at a path.
int lookAtBlock(const QString &block)
{
    int error = 0;
    if (const auto &hook = FolderStatusSeam::current())
        error = hook(block);
    if (error != 0) {
        errno = error;
        return 0;
    }
    errno = 0;
    return checkFileExist(block);
}

// Who the markers of a block name: this computer, and the first other
// computer (in the listing's order). Another computer's marker always wins
// over a lone marker of this computer (a take-back the share did not answer
// may leave one), so a holder is that other computer where there is one. A
// marker is known by its name: its kind may not be told (the share refused
// its status), and a presence file never names a block ("FLAG" is no key).
struct Markers {
    bool mine = false;
    QString other;
    QString holder(const QString &me) const { return !other.isEmpty() ? other : mine ? me : QString(); }
};

Markers markersOf(const QList<DirEntry> &entries, const QString &key)
{
    const QString me = workPaths().computerName;
    Markers found;
    for (const DirEntry &e : entries) {
        Marker m;
        // Only a name of this key is looked at further.
        if (!parseMarker(e.name, m) || m.key != key || !readMarker(entries, e.name, m))
            continue;
        if (m.computer == me)
            found.mine = true;
        else if (found.other.isEmpty())
            found.other = m.computer;
    }
    return found;
}

// What a release could not give back: this computer's markers that stay,
// each with its block folder whole (this computer's to give back at its next
// release), and block folders whose marker went (held by nobody); or LOCK
// could not be listed, and nothing was given back.
struct ReleaseLeft {
    QStringList kept;
    QStringList alone;
    LockListing listing = LockListing::Listed;
    int error = 0;   // the first failed rmdir's
    bool saysNothing() const { return kept.isEmpty() && alone.isEmpty() && listing == LockListing::Listed; }
};

// One rmdir of a block or marker folder; tests have the share fail it
// (LockRemovalSeam). TRUE when it is gone: removed, or the share says it is
// not there, also after an rmdir whose reply was lost. FALSE: errno tells why.
bool removeLockEntry(const QString &path)
{
    const bool removed = retryWhileShareBusy([&] {
        if (const auto &hook = LockRemovalSeam::current()) {
            if (const int error = hook(path)) {
                errno = error;
                return false;
            }
        }
        return removeFolder(path);
    });
    // ENOTDIR would name a file of that name: it stands.
    if (removed || errno == ENOENT)
        return true;
    const int error = errno;
    // Sent once only: the name may be another computer's block by now.
    if (isOutcomeNotKnown(error) && lookAtBlock(path) == 0 && isNoSuchFile(errno))
        return true;
    errno = error;
    return false;
}

// Gives back this computer's block of `key` as LOCK listed it: its marker,
// then the block folder unless another computer's marker names it. The block
// folder goes only once the marker has: a marker left alone would keep the
// other computers out of a block nobody holds whole.
void releaseOwn(const QString &key, const QList<DirEntry> &entries, ReleaseLeft &left)
{
    const QString lock = workPaths().lock;
    const Markers markers = markersOf(entries, key);
    if (!markers.mine)
        return;
    const QString marker = joinPath(lock, workPaths().computerName + u'.' + key);
    const QString block = joinPath(lock, key);
    if (!removeLockEntry(marker)) {
        if (!left.error)
            left.error = errno;
        left.kept << marker;
        if (std::any_of(entries.cbegin(), entries.cend(), [&](const DirEntry &e) { return e.name == key; }))
            left.kept << block;
        return;
    }
    if (markers.other.isEmpty() && !removeLockEntry(block)) {
        if (!left.error)
            left.error = errno;
        left.alone << block;
    }
}

// What a release left in LOCK, said once: the store's box and an error-log
// record (as the program ends, the record alone) naming what stays and how it
// goes. `caller` ends the record.
void reportReleaseLeft(const ReleaseLeft &left, const QString &caller, bool ending)
{
    if (left.saysNothing())
        return;
    const QString lock = workPaths().lock;
    const QString nextRelease = QStringLiteral("次に作業中の登録を解除する時に取り除きます"
                                               "（デッドロックのクリアーでも取り除けます）。");
    QString text, log;
    if (left.listing != LockListing::Listed) {
        const bool silent = left.listing == LockListing::Unanswered;
        text = silent ? QStringLiteral("共有フォルダが応答しないため、作業中フォルダ（LOCK）の一覧を取得出来ず、"
                                       "作業中の登録を解除出来ませんでした。\n")
                      : QStringLiteral("作業中フォルダ（LOCK）の一覧を取得出来ないため、作業中の登録を解除出来ませんでした。\n");
        text += QStringLiteral("->%1\n").arg(lock);
        if (!silent)
            text += QStringLiteral("共有フォルダのアクセス権を確認して下さい。\n");
        text += QStringLiteral("このコンピュータの作業中フォルダは、") + nextRelease;
        log = (silent ? QStringLiteral("共有フォルダが応答せず、作業中フォルダ（LOCK）の一覧を取得出来ませんでした")
                      : QStringLiteral("作業中フォルダ（LOCK）の一覧を取得出来ませんでした")) +
              QStringLiteral(" [ List(LOCK) ]\n") + lock +
              QStringLiteral("\n作業中の登録を解除出来ませんでした（次の解除、またはデッドロックのクリアーで取り除けます）");
    } else {
        const bool silent = isShareNotAnswering(left.error);
        text = silent ? QStringLiteral("共有フォルダが応答しないため、作業中の登録を解除出来ませんでした。\n")
                      : QStringLiteral("作業中の登録を解除出来ませんでした。\n") + writeFailureText(left.error) + u'\n';
        log = (silent ? QStringLiteral("共有フォルダが応答せず、作業中フォルダを削除出来ませんでした")
                      : QStringLiteral("作業中フォルダを削除出来ませんでした")) +
              QStringLiteral(" [ Rmdir(LOCK) ]");
        if (!silent)
            log += u'\n' + writeFailureText(left.error);
        if (!left.kept.isEmpty()) {
            text += QStringLiteral("次の作業中フォルダが残りました。このコンピュータが") + nextRelease +
                    QStringLiteral("\n->") +
                    left.kept.join(QStringLiteral("\n->")) + u'\n';
            for (const QString &path : left.kept)
                log += QStringLiteral("\n残った作業中フォルダ（次の解除、またはデッドロックのクリアーで取り除けます）: ") + path;
        }
        if (!left.alone.isEmpty()) {
            text += QStringLiteral("次の作業中フォルダが残りました（デッドロックのクリアーで取り除けます）。\n->") +
                    left.alone.join(QStringLiteral("\n->")) + u'\n';
            for (const QString &path : left.alone)
                log += QStringLiteral("\n残った作業中フォルダ（デッドロックのクリアーで取り除けます）: ") + path;
        }
        text.chop(1);
    }
    log += u'\n' + caller;
    reportStoreMessage({ending ? QString() : text, QStringLiteral("システム障害回避"), MB_OK | MB_ICONWARNING, log});
}

void lookUpOrRelease(const QString &key, bool release, QString *holder)
{
    const QString me = workPaths().computerName;
    ReleaseLeft left;
    const QList<DirEntry> entries = lockEntries(&left.listing);
    if (!release) {
        if (const QString named = markersOf(entries, key).holder(me); holder && !named.isEmpty())
            *holder = named;
        return;
    }
    // Only this computer's own marker goes, and the block folder with it
    // unless another computer's marker names the block: that block is
    // another computer's. Where LOCK was not listed, nothing is known of
    // either: nothing goes, and that is said. Without LOCK nothing stands.
    if (left.listing == LockListing::Missing)
        return;
    if (left.listing == LockListing::Listed)
        releaseOwn(key, entries, left);
    reportReleaseLeft(left, QStringLiteral("LAN_BlockOut"), false);
}

// One mkdir of a block or marker folder; tests have the disk or the share
// fail it (WriteFaultSeam). FALSE: errno tells why.
bool makeLockFolder(const QString &path)
{
    return !writeFaultAt(WriteStep::MakeFolder, path) && createFolder(path);
}

// How a take of a block ended.
enum class Take {
    Taken,
    Held,    // its folder stands: a computer holds it (the holder looked up)
    Failed,  // said: its key was refused, or its folders could not be made
};

// What a block that could not be taken says, once, for the caller: `folder`
// is the one whose mkdir failed with `error` (with `listed` FALSE: LOCK,
// which could not be listed after the block folder was made), `left` a
// folder the take-back could not remove ("" none). The document page shows
// its document read-only with 同期.
StoreMessage takeFailedMessage(int error, const QString &folder, const QString &left, bool document,
                               const QString &mayBeLeft = QString(), bool listed = true)
{
    const bool full = isDiskFull(error);
    const bool silent = !full && isShareNotAnswering(error);
    QString text, log;
    if (!listed) {
        text = silent ? QStringLiteral("共有フォルダが応答しないため、作業中フォルダ（LOCK）の一覧を取得出来ず、"
                                       "作業中の登録が出来ませんでした。\n")
                      : QStringLiteral("作業中フォルダ（LOCK）の一覧を取得出来ないため、作業中の登録が出来ませんでした。\n");
        log = silent ? QStringLiteral("共有フォルダが応答せず、作業中フォルダ（LOCK）の一覧を取得出来ませんでした")
                     : QStringLiteral("作業中フォルダ（LOCK）の一覧を取得出来ませんでした");
        log += QStringLiteral(" [ List(LOCK) ]\n") + folder;
    } else {
        text = full     ? QStringLiteral("ディスクの空き容量が不足しているため、作業中の登録が出来ませんでした。\n")
               : silent ? QStringLiteral("共有フォルダが応答しないため、作業中の登録が出来ませんでした。\n")
                        : QStringLiteral("作業中の登録が出来ませんでした。\n");
        log = full     ? QStringLiteral("ディスクの空き容量が不足し、作業中フォルダを作成出来ませんでした")
              : silent ? QStringLiteral("共有フォルダが応答せず、作業中フォルダを作成出来ませんでした")
                       : QStringLiteral("作業中フォルダを作成出来ませんでした");
        log += QStringLiteral(" [ Mkdir(LOCK) ]\n") + folder;
    }
    text += QStringLiteral("->%1\n").arg(folder);
    if (!full && !silent) {
        text += writeFailureText(error) + u'\n';
        log += u'\n' + writeFailureText(error);
    }
    if (!left.isEmpty()) {
        text += QStringLiteral("次の作業中フォルダが残りました（デッドロックのクリアーで取り除けます）。\n->%1\n").arg(left);
        log += QStringLiteral("\n残った作業中フォルダ: ") + left;
    }
    if (!mayBeLeft.isEmpty()) {
        text += QStringLiteral("次の作業中フォルダが残ったかもしれません"
                               "（他のコンピュータで作業中でなければ、デッドロックのクリアーで取り除けます）。\n->%1\n")
                    .arg(mayBeLeft);
        log += QStringLiteral("\n残ったかもしれない作業中フォルダ: ") + mayBeLeft;
    }
    if (document)
        text += QStringLiteral("書類は、読み取り専用で表示します。\n");
    if (full)
        text += QStringLiteral("空き容量を確保してから、");
    text += document ? QStringLiteral("[ 同期 ] ボタンで、もう一度やり直して下さい。")
                     : QStringLiteral("もう一度やり直して下さい。");
    log += document ? QStringLiteral("\nLAN_LogIn") : QStringLiteral("\nLAN_BlockIn");
    return {text, full ? QStringLiteral("ディスク容量不足") : QStringLiteral("システム障害回避"), MB_OK | MB_ICONWARNING,
            log};
}

// Takes the block whole or not at all: its folder, then this computer's
// marker. Only a block folder that stands already (EEXIST) is held; any other
// refusal of either mkdir is said, and a marker that could not be made takes
// the block folder away again, so that no block is left that nobody can
// release. A block that another computer's marker names (a lone one its
// take-back left) is that computer's: it is not taken.
Take takeBlock(const QString &key, QString *holder, bool document)
{
    const QString lock = workPaths().lock;
    if (lock.isEmpty())
        return Take::Held;
    const QString block = joinPath(lock, key);
    if (!makeLockFolder(block)) {
        const int error = errno;
        if (error == EEXIST) {
            lookUpOrRelease(key, false, holder);
            return Take::Held;
        }
        // A mkdir the share may have carried out, the reply lost, may leave
        // its folder. Nothing tells it from another computer's block made in
        // that moment, so it is never taken away here: it is named, unless
        // the share says it is not there.
        QString mayBeLeft;
        if (isOutcomeNotKnown(error) && !(lookAtBlock(block) == 0 && isNoSuchFile(errno)))
            mayBeLeft = block;
        reportStoreMessage(takeFailedMessage(error, block, QString(), document, mayBeLeft));
        return Take::Failed;
    }
    // The block folder is this call's now: nobody else can make it. One
    // another computer's marker names goes back; so does one where LOCK
    // could not be listed, which says nothing of the other computers' markers.
    LockListing listing = LockListing::Listed;
    const Markers markers = markersOf(lockEntries(&listing), key);
    if (listing != LockListing::Listed || !markers.other.isEmpty()) {
        const bool gone = removeLockEntry(block);
        if (listing == LockListing::Listed) {
            // Left standing, it is still that computer's block with its marker.
            if (holder)
                *holder = markers.other;
            return Take::Held;
        }
        const int error = listing == LockListing::Unanswered ? EIO : listing == LockListing::Missing ? ENOENT : EACCES;
        reportStoreMessage(takeFailedMessage(error, lock, gone ? QString() : block, document, QString(), false));
        return Take::Failed;
    }
    // A marker of this computer's name that stands already is its own (a
    // take-back the share did not answer): nobody else makes it.
    const QString marker = joinPath(lock, workPaths().computerName + u'.' + key);
    if (makeLockFolder(marker) || errno == EEXIST)
        return Take::Taken;
    const int error = errno;
    QString left;
    // Made perhaps, though the share answered an error: it goes too.
    if (isOutcomeNotKnown(error) && !removeLockEntry(marker))
        left = marker;
    if (!removeLockEntry(block))
        left = left.isEmpty() ? block : left + QStringLiteral("\n->") + block;
    reportStoreMessage(takeFailedMessage(error, marker, left, document));
    return Take::Failed;
}

void setSwitch(const LanSwitch &s, bool on)
{
    if (s)
        s(on);
}

} // namespace

QString documentBlockKey(QChar letter, const QString &year, const QString &id)
{
    return QString(letter) + year + id;
}

StoreMessage lockListingMessage(LockListing listing, const QString &log)
{
    const QString notKnown = QStringLiteral("他のコンピュータの作業状況が確認出来ないため、処理を中止しました。\n");
    const QString head = QStringLiteral("[ %1 ]\n").arg(workPaths().lock);
    switch (listing) {
    case LockListing::Listed:
        break;
    case LockListing::Unanswered:
        return unansweredReadMessage(log);
    case LockListing::Missing:
        return {head + QStringLiteral("作業中フォルダ（LOCK）がありません。\n") + notKnown +
                    QStringLiteral("ソフトを一旦閉じて、再度起動して下さい。"),
                QStringLiteral("システム障害回避"), MB_OK | MB_ICONWARNING, log};
    case LockListing::Refused:
        return {head + QStringLiteral("作業中フォルダ（LOCK）を読み取れません。\n") + notKnown +
                    QStringLiteral("共有フォルダのアクセス権を確認して下さい。"),
                QStringLiteral("システム障害回避"), MB_OK | MB_ICONWARNING, log};
    }
    return {};
}

bool LAN_LogIn(QChar letter, const QString &year, const QString &id, const LanSwitch &syncButton,
               const LanSwitch &indicator, QString *holder, bool *failed)
{
    checkDocumentArguments(year, id);
    const QString key = documentBlockKey(letter, year, id);
    // A key that cannot be blocked, or a block that could not be made,
    // leaves the document read-only, with nobody at work.
    const Take took = checkKey(key) ? takeBlock(key, holder, true) : Take::Failed;
    if (failed)
        *failed = took == Take::Failed;
    setSwitch(syncButton, took != Take::Taken);
    setSwitch(indicator, took == Take::Held);
    return took != Take::Taken;
}

bool LAN_IsBlock(QChar letter, const QString &year, const QString &id, bool *silent, LockListing *listing)
{
    if (silent)
        *silent = false;
    if (listing)
        *listing = LockListing::Listed;
    checkDocumentArguments(year, id);
    const QString key = documentBlockKey(letter, year, id);
    if (!checkKey(key))
        return true; // never let a delete go on for what cannot be checked
    // The block folder alone counts too: its marker follows a moment later.
    const int block = lookAtBlock(joinPath(workPaths().lock, key));
    if (block == 2)
        return true;
    // A look the share did not answer says nothing: nor would the listing.
    // One it refused leaves it to the listing, which names the folder too.
    const bool blockUnanswered = block == 0 && isShareNotAnswering(errno);
    LockListing found = blockUnanswered ? LockListing::Unanswered : LockListing::Listed;
    // An entry counts by its name: where the share refused its status, its
    // kind is not told.
    const QList<DirEntry> entries = found == LockListing::Listed ? lockEntries(&found) : QList<DirEntry>();
    for (const DirEntry &e : entries) {
        Marker m;
        if (e.name == key || (parseMarker(e.name, m) && m.key == key && readMarker(entries, e.name, m)))
            return true;
    }
    if (found == LockListing::Listed)
        return false;
    if (found == LockListing::Unanswered && silent) {
        *silent = true;
        if (listing && !blockUnanswered)
            *listing = found;
        return false;
    }
    if (found != LockListing::Unanswered && listing) {
        *listing = found;
        return false;
    }
    return true;
}

bool LAN_IsBlockElsewhere(QChar letter, const QString &year, const QString &id, QString *holder, bool *silent,
                          LockListing *listing)
{
    if (holder)
        holder->clear();
    if (silent)
        *silent = false;
    if (listing)
        *listing = LockListing::Listed;
    const QString key = documentBlockKey(letter, year, id);
    if (!isSafePathComponent(key))
        return false;
    const QString block = joinPath(workPaths().lock, key);
    const qint64 began = platform::steadyMs();
    bool blocked = lookAtBlock(block) == 2;
    // Its listing would only block again.
    if (silent && !blocked && shareStoppedAnswering(began, errno)) {
        *silent = true;
        return false;
    }
    // A listing that failed says nothing of another computer's block; one
    // that names the block folder tells it as the look would (its kind may
    // not be told), and a marker names its holder.
    LockListing found = LockListing::Listed;
    const QList<DirEntry> entries = lockEntries(&found);
    if (found == LockListing::Unanswered || found == LockListing::Refused) {
        if (listing)
            *listing = found;
        if (!silent)
            return true;
        *silent = true;
        return false;
    }
    blocked = blocked || std::any_of(entries.cbegin(), entries.cend(), [&](const DirEntry &e) { return e.name == key; });
    // Another computer's marker wins over this computer's own: its own
    // counts only where no other names the block.
    const Markers markers = markersOf(entries, key);
    if (holder)
        *holder = markers.other;
    return !markers.other.isEmpty() || (blocked && !markers.mine);
}

bool LAN_BlockHow(QStringList &lines, QString &ids, QChar letter, const QString &year,
                  const LanSwitch &indicator)
{
    if (year.size() < 4)
        AfxMessageBox(QStringLiteral("LAN_BlockHow(cHow, year)の引数がありません。　"), MB_OK);
    lines.clear();
    ids.clear();
    const QString prefix = QString(letter) + year;
    bool found = false;
    const QList<DirEntry> entries = lockEntries();
    for (const DirEntry &e : entries) {
        Marker m;
        if (!e.isDir || !parseMarker(e.name, m))
            continue;
        // A four-digit year makes a five-character prefix; another year text
        // matches nothing.
        if (m.key.size() < 8 || m.key.left(5) != prefix || !readMarker(entries, e.name, m))
            continue;
        const QString id = m.key.mid(5);
        if (found)
            ids += u',';
        ids += id;
        lines << QStringLiteral("No.%1   %2").arg(id, m.computer);
        found = true;
    }
    setSwitch(indicator, found);
    return found;
}

bool LAN_BlockIn(const QString &key, QString *holder, bool *failed)
{
    const Take took = checkKey(key) ? takeBlock(key, holder, false) : Take::Failed;
    if (failed)
        *failed = took == Take::Failed;
    return took == Take::Taken;
}

void LAN_BlockOut(const QString &key, bool release, QString *holder)
{
    if (!checkKey(key))
        return;
    lookUpOrRelease(key, release, holder);
}

void LAN_ClearBlock(bool all, bool ending)
{
    const QString lock = workPaths().lock;
    const QString me = workPaths().computerName;
    if (lock.isEmpty())
        return;
    ReleaseLeft left;
    const QList<DirEntry> entries = lockEntries(&left.listing);
    if (!all) {
        if (left.listing == LockListing::Missing)
            return;
        for (const DirEntry &e : entries) {
            Marker m;
            if (e.isDir && parseMarker(e.name, m) && m.computer == me && isSafePathComponent(m.key))
                releaseOwn(m.key, entries, left);
        }
        reportReleaseLeft(left, QStringLiteral("LAN_ClearBlock"), ending);
        return;
    }
    for (const DirEntry &e : entries) {
        const QString path = joinPath(lock, e.name);
        Marker m;
        const bool marker = parseMarker(e.name, m);
        if (e.isDir) {
            removeFolder(path);
        } else {
            const QString owner = marker ? m.computer : e.name;
            if (owner != me)
                deleteFileForce(path);
        }
    }
}

bool LAN_GetComputers(QStringList *names, LockListing *listing)
{
    if (names)
        names->clear();
    const QString me = workPaths().computerName;
    LockListing found = LockListing::Listed;
    const QList<DirEntry> entries = lockEntries(&found);
    if (listing)
        *listing = found;
    if (found != LockListing::Listed)
        return false;
    int others = 0;
    for (const DirEntry &e : entries) {
        if (e.isDir || !e.name.endsWith(kFlagSuffix))
            continue;
        const QString computer = e.name.section(u'.', 0, 0);
        if (names)
            names->push_back(computer);
        if (computer != me)
            ++others;
    }
    return others == 0;
}

bool createPresenceFile()
{
    const QString prefix = workPaths().lockPrefix;
    if (prefix.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    const QString path = prefix + QStringLiteral(".FLAG");
    if (writeFaultAt(WriteStep::Write, path))
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    return ::close(fd) == 0;
}

StoreMessage presenceFileMessage(int error, const QString &caller)
{
    const QString path = workPaths().lockPrefix + QStringLiteral(".FLAG");
    const QString reason = isShareNotAnswering(error) ? QStringLiteral("共有フォルダが応答しませんでした。")
                                                      : writeFailureText(error);
    return {QStringLiteral("作業中フォルダ（LOCK）に、このコンピュータの作業中の記録を作成出来ませんでした。\n->%1\n%2\n"
                           "他のコンピュータからは、このコンピュータが作業中に見えません"
                           "（バックアップやデータの復元が、このコンピュータを待ちません）。\n"
                           "ソフトを一旦閉じて、%3再度起動して下さい。")
                .arg(path, reason,
                     isDiskFull(error) ? QStringLiteral("ディスクの空き容量を確保してから、") : QString()),
            QStringLiteral("作業中の記録"), MB_OK | MB_ICONWARNING,
            QStringLiteral("作業中の記録を作成出来ませんでした [ Create(FLAG) ]\n") + path + u'\n' + reason + u'\n' +
                caller};
}

bool deletePresenceFile()
{
    const QString prefix = workPaths().lockPrefix;
    return !prefix.isEmpty() && deleteFileForce(prefix + QStringLiteral(".FLAG"));
}
