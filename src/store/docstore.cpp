#include "docstore.h"

#include "store/commonmdb.h"
#include "store/datetexts.h"
#include "store/doccolumns.h"
#include "store/docwrite.h"
#include "store/errorlog.h"
#include "store/filelock.h"
#include "store/indexscan.h"
#include "store/lan.h"
#include "store/ownrow.h"
#include "store/workfolders.h"

#include "platform/core/apptitle.h"
#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/fileops.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <type_traits>
#include <utility>

using namespace platform;

namespace {

const QString kSubmittedText = QStringLiteral("提出済み書類は、提出内容の書き換えが出来ません。");

// What tells the kinds' storage apart besides the kind table, in docKinds()
// order (S N M D R O).
struct StorageTexts {
    QString storageClass;      // the storage layer named in the log records
    QString indexWriter;       // its index writer
    QString loadCaption;       // caption of the load's index failure
    QString itemCaption;       // caption of the item file's read failure
    QString submittedCaption;  // the submitted refusal: "" the application title
    unsigned submittedFlags;
    QStringList manageDefaults;  // ManageInfo a save fills where empty
    // The kind's own checks of what a save stores, after the number and the
    // year (before them with `ownChecksFirst`), in the order its page reports
    // them; Saved when they pass.
    DocSaveStatus (*checks)(const Document &doc);
    QString submittedText = kSubmittedText;
    // The year question, naming the new year where it holds "%1"; empty: the
    // kinds' own ("見積年度が変更されています…").
    QString yearQuestion = {};
    QString yearQuestionCaption = {};
    // The caption of the refused year; empty: the kind's word and "年度".
    QString yearCaption = {};
    bool ownChecksFirst = false;
};

const QString kMada = kNotSubmitted;

DocSaveStatus customerAndHonorific(const Document &doc)
{
    if (sjis::byteLength(doc.customer) < 2)
        return DocSaveStatus::CustomerShort;
    if (doc.honorific.isEmpty())
        return DocSaveStatus::HonorificEmpty;
    return DocSaveStatus::Saved;
}

// The statement, in its page's order: the year, a customer, and a number of
// at least three characters (its page counts characters) other than "0000";
// no honorific.
DocSaveStatus statementChecks(const Document &doc)
{
    if (!isValidYearText(doc.year))
        return DocSaveStatus::YearInvalid;
    if (sjis::byteLength(doc.customer) < 2)
        return DocSaveStatus::CustomerShort;
    if (doc.number.size() < 3)
        return DocSaveStatus::NumberShort;
    if (doc.number == u"0000")
        return DocSaveStatus::NumberZero;
    return DocSaveStatus::Saved;
}

// A receipt: a date of the form "01月05日" or none, an addressee, and an
// amount that is a number or empty (the blank form). An amount that is no
// number would print as "\abc※" and break the tax breakdown, as would one
// of more digits than a double holds.
DocSaveStatus receiptChecks(const Document &doc)
{
    if (!doc.date.isEmpty() && sjis::byteLength(doc.date) != 8)
        return DocSaveStatus::DateInvalid;
    if (sjis::byteLength(doc.customer) < 2)
        return DocSaveStatus::CustomerShort;
    if (!doc.amount.isEmpty() && !isAmountText(doc.amount))
        return DocSaveStatus::AmountInvalid;
    if (!fitsAmountDigits(doc.amount))
        return DocSaveStatus::AmountTooLong;
    return DocSaveStatus::Saved;
}

// clang-format off
const StorageTexts kStorage[kDocKindCount] = {
    {QStringLiteral("CDlgSeikyuE"), QStringLiteral("writeSkIndexFile"), QStringLiteral("readSeikyuMDB"),
     QStringLiteral("エラー"), QStringLiteral("提出済みデータの確保"), MB_OK | MB_ICONWARNING,
     {QStringLiteral("0"), kMada, QStringLiteral("未収")}, customerAndHonorific},
    {QStringLiteral("CDlgNohinE"), QStringLiteral("writeSkIndexFile"), QStringLiteral("readNohinMDB"),
     QStringLiteral("エラー"), QString(), MB_OK, {QString(), kMada}, customerAndHonorific},
    {QStringLiteral("CDlgMitumoriE"), QStringLiteral("writeSkIndexFile"), QStringLiteral("readMitumoriMDB"),
     QStringLiteral("エラー"), QString(), MB_OK, {QString(), kMada}, customerAndHonorific},
    {QStringLiteral("CDlgDetailE"), QStringLiteral("writeSkIndexFile"), QStringLiteral("loadDataFile"),
     QStringLiteral("loadDataFile"), QString(), MB_OK, {QString(), kMada}, statementChecks, kSubmittedText,
     QStringLiteral("年度が変更されています、\nデータは変更された年度のデータとして保存されます、\nよろしいですか？"),
     QStringLiteral("年度変更保存"), QStringLiteral("年度"), true},
    {QStringLiteral("CDlgReceipt"), QStringLiteral("writeReIndexFile"), QStringLiteral("エラー"),
     QStringLiteral("エラー"), QString(), MB_OK, {QString(), kMada}, receiptChecks,
     QStringLiteral("提出済み領収書の、内容書き換えは出来ません。"),
     QStringLiteral("年度が %1 に変更されています、\nデータは変更された年度のデータとして保存されます、\nよろしいですか？"),
     QStringLiteral("年度変更保存")},
    {QStringLiteral("CDlgOrderE"), QStringLiteral("writeSkIndexFile"), QStringLiteral("readOrderMDB"),
     QStringLiteral("readOrderMDB"), QString(), MB_OK, {QString(), kMada}, customerAndHonorific},
};
// clang-format on

const StorageTexts &storage(const DocKind &kind) { return perKind(kStorage, kind.letter); }

// The kind's word before "No" and "年度": 見積, 納品, 請求 ...
QString kindWord(const DocKind &kind) { return kind.name.left(2); }

QString writerWhere(const DocKind &kind)
{
    const StorageTexts &t = storage(kind);
    return t.storageClass + QStringLiteral("::") + t.indexWriter;
}

StoreMessage info(const QString &text, const QString &caption)
{
    return StoreMessage{text, caption, MB_OK | MB_ICONINFORMATION, QString()};
}

QString numberOf(const QString &line) { return indexLineColumn(line, kIndexNumberColumn); }

// The first stored line whose number is `number`; -1 when none.
int findLine(const QStringList &lines, const QString &number)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (numberOf(lines.at(i)) == number)
            return i;
    }
    return -1;
}

// What a save needs of an index's bytes, found in one walk over them: the
// row it replaces, whether its number is taken, and where its row goes.
struct IndexPlace {
    QByteArrayView old;     // the first line of the number replaced; empty: none
    bool taken = false;     // a line holds the number checked
    qsizetype at = -1;      // where the new row goes (a line's start, or the end)
    bool crlfLines = true;  // every line non-empty and ended by CR LF
};

// `replaced` and `checked` are numbers' bytes (empty: not looked for); the
// row goes before the first line other than the one replaced that the order
// rule puts after it. The numbers are searched for and the line ends checked
// over the bytes whole; only the lines above the row's place are walked.
IndexPlace placeInIndex(QByteArrayView bytes, QByteArrayView replaced, QByteArrayView checked, const DocKind &kind,
                        QByteArrayView orderKey)
{
    IndexPlace p;
    if (!replaced.isEmpty())
        p.old = findIndexLine(bytes, replaced);
    p.taken = !checked.isEmpty() && !findIndexLine(bytes, checked).isEmpty();
    p.crlfLines = indexscan::onlyCrLfLines(bytes);
    const QByteArrayView before = scanIndexNumbers(bytes, [&](QByteArrayView line, QByteArrayView) {
        return line.data() != p.old.data() && indexRowGoesBefore(line, kind, orderKey);
    });
    p.at = before.isEmpty() ? bytes.size() : before.data() - bytes.data();
    return p;
}

// An index that is not all "line + CR LF" written line by line with the row
// at its place and the old line left out: each line ended by CR LF, empty
// ones left out, as a read and write of its lines would.
QByteArray indexLineByLine(QByteArrayView bytes, const IndexPlace &p, QByteArrayView row)
{
    QByteArray out;
    out.reserve(bytes.size() + row.size() + 2);
    IndexLineScan scan(bytes);
    QByteArrayView line;
    while (scan.next(line)) {
        if (line.data() - bytes.data() == p.at)
            out.append(row).append("\r\n");
        if (line.data() != p.old.data())
            out.append(line).append("\r\n");
    }
    if (p.at == bytes.size())
        out.append(row).append("\r\n");
    return out;
}


// The share could not tell the status of what a save decides by (whether
// another computer is placing a number's item file, whether the index is
// there): nothing is written, and the user saves again. `what` names it in
// the log record ("IDファイルのロックフォルダ", "inxファイル"), `step` the step.
StoreMessage unansweredShare(const DocKind &kind, const QString &what, const QString &step)
{
    return unansweredWriteMessage(kind.name + what + QStringLiteral("の状態が確認出来ませんでした [ ") + step +
                                  QStringLiteral(" ]\n") + writerWhere(kind));
}

// ... for the look at a document's block (LAN_IsBlockElsewhere, silent):
// at the block folder, or at the listing of LOCK.
StoreMessage blockLookUnanswered(const DocKind &kind, LockListing listing)
{
    return unansweredShare(kind, QStringLiteral("作業中フォルダ"),
                           listing == LockListing::Listed ? QStringLiteral("Stat(LOCK)") : QStringLiteral("List(LOCK)"));
}

// ... said at once, where no lock is held.
void reportUnansweredShare(const DocKind &kind, const QString &what, const QString &step)
{
    reportStoreMessage(unansweredShare(kind, what, step));
}

// The item file's failure before anything of it was placed: logged and
// shown once the index lock is released.
StoreMessage itemWriteFailure(const DocKind &kind, const ItemFileWrite &items)
{
    if (items.isLink())
        return linkedFileMessage(items.path());
    // The share did not answer a step before the file was placed: no fault
    // of the file, and nothing was written.
    switch (items.silentStep()) {
    case SharedFile::SilentStep::Read:
        return unansweredWriteMessage(kind.name + QStringLiteral("IDファイルの状態が確認出来ませんでした [ Stat(id) ]\n") +
                                      items.path());
    case SharedFile::SilentStep::Temporary:
        return unansweredWriteMessage(
            kind.name + QStringLiteral("IDファイルの書込みに共有フォルダが応答しませんでした [ Write(tmp) ]\n") + items.path());
    case SharedFile::SilentStep::Backup:
        return unansweredWriteMessage(
            kind.name + QStringLiteral("IDファイルのbak作成に共有フォルダが応答しませんでした [ Copy(id->bak) ]\n") +
            items.path());
    case SharedFile::SilentStep::None:
        break;
    }
    return StoreMessage{
        kind.name + QStringLiteral("IDファイルが保存出来ませんでした。\n->") + items.path(),
        QStringLiteral("システム障害回避"), MB_OK | MB_ICONWARNING,
        kind.name + QStringLiteral("IDファイルのリネームに失敗しました [ Rename(tmp->id) ]\n") + storage(kind).storageClass +
            QStringLiteral("::writeSkTable")};
}

// An item file whose rename answered an error and which does not hold what
// was written, the lock not found another's: whether it is in place cannot
// be told (nothing is undone).
StoreMessage itemPlacedUnsure(const DocKind &kind, const QString &path)
{
    const StoreMessage said = docIndexTexts(kind, writerWhere(kind)).unansweredUnsure;
    return StoreMessage{said.text, said.caption, said.flags,
                        kind.name + QStringLiteral("IDファイルのリネームに応答がなく、保存の確認が出来ません [ Rename(tmp->id) ]\n") +
                            path};
}

// A stored document's item file placed with its new lines that the save,
// failing at its index, could not put back (the share did not answer in
// time, or `refused` the look or the step): the row as it was names new
// lines. The page stays modified, and its next save makes the two agree.
StoreMessage itemsLeftUnderOldRow(const DocKind &kind, const QString &path, bool refused)
{
    const QString unsure = QStringLiteral("保存は完了していません。明細だけが新しい内容になっている可能性があります。\n");
    if (refused)
        return StoreMessage{
            QStringLiteral("共有フォルダへのアクセスが拒否されました。\n") + unsure +
                QStringLiteral("共有フォルダのアクセス権を確認して、もう一度保存して下さい。"),
            QStringLiteral("システム障害回避"), MB_OK | MB_ICONWARNING,
            kind.name +
                QStringLiteral("IDファイルを元に戻せず（アクセスが拒否されました）、明細だけが保存された可能性があります [ Undo(id) ]\n") +
                path};
    return StoreMessage{
        QStringLiteral("共有フォルダが応答しませんでした。\n") + unsure + QStringLiteral("もう一度保存して下さい。"),
        QStringLiteral("システム障害回避"), MB_OK | MB_ICONWARNING,
        kind.name + QStringLiteral("IDファイルを元に戻せず、明細だけが保存された可能性があります [ Undo(id) ]\n") + path};
}

// The texts of the save's year-index writes: a share that did not answer at
// the index's lock folder is said as such, not as a colleague at work.
SharedFileTexts saveIndexTexts(const DocKind &kind)
{
    SharedFileTexts texts = docIndexTexts(kind, writerWhere(kind));
    texts.unanswered =
        unansweredShare(kind, QStringLiteral("inxファイルのロックフォルダ"), QStringLiteral("Stat(inx_lock)"));
    return texts;
}

// The item files of a year folder that no row of its index names and that a
// save of this program left as it was killed between its item file and its
// row (or gave up there, its undo refused): each would keep its number taken
// for ever and go into every backup. A row missing from the index is no such
// evidence (an index may be lost, put back from a backup, or a save behind,
// and the Windows program keeps no record of its own): only the save's item
// lock, made before it placed the file and left standing, is
// (isLockLeftWhilePlacing). Every other item file stays, its number taken.
// Looked at once a minute per folder and process at most, by a save under the
// index lock with the index read (`indexBytes`). One is cleared only under
// its own lock (so nobody is placing it; taking it breaks the stale one as any
// locker does), with the index lock within its lease, when it was last
// touched more than a minute ago by the server's time and no kept
// predecessor stands beside it. Such a lock beside a file that a row names (a
// save killed after its row) is broken, the file kept. Names only are listed:
// only the files no row names, and the item locks, are asked about.
//
// Only an index read as it stood (`read`), with its "_bak" beside it, is
// looked at: nothing is swept in a save that starts a lost index anew or
// puts it back from its "_bak".
void sweepRowlessItemFiles(const DocKind &kind, const QString &year, QByteArrayView indexBytes,
                           const SharedFile &index, bool read)
{
    const QString folder = getParentPath(index.path());
    if (kind.itemExt.isEmpty() || folder.isEmpty())
        return;
    {
        // By this computer's clock (tests pass the minute with it): a clock
        // set back ends the wait as one set forward does.
        static QMutex mutex;
        static QHash<QString, QDateTime> lastSweep;
        const QDateTime now = currentDateTimeUtc();
        QMutexLocker guard(&mutex);
        const auto last = lastSweep.constFind(folder);
        if (last != lastSweep.cend() && std::abs(last->secsTo(now)) < 60)
            return;
        lastSweep.insert(folder, now);
    }
    if (!read)
        return;
    QSet<QByteArrayView> named;
    scanIndexNumbers(indexBytes, [&](QByteArrayView, QByteArrayView rest) {
        named.insert(columnAtStart(rest));
        return false;
    });
    // The item locks that stand, and whether a row names their file.
    const QString lockExt = kind.itemExt + QStringLiteral("_lock");
    QStringList rowless, rowNamed;
    const QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString &name : names) {
        if (!name.endsWith(lockExt))
            continue;
        const QString number = name.chopped(lockExt.size());
        bool encoded = false;
        const QByteArray bytes = sjis::encode(number, &encoded);
        if (encoded && isStorableDocumentNumber(kind, number))
            (named.contains(bytes) ? rowNamed : rowless) << number;
    }
    if ((rowless.isEmpty() && rowNamed.isEmpty()) || checkFileExistNow(getBakPath(index.path())) != 1)
        return;
    const QDateTime now = serverTimeIn(folder);
    if (!now.isValid())
        return;
    for (const QString &number : std::as_const(rowNamed)) {
        const QString item = docItemPath(kind, year, number);
        ItemLock itemLock;
        if (isLockLeftWhilePlacing(item, now))
            itemLock.tryTake(item);  // breaks it; the release takes the fresh one back
    }
    for (const QString &number : std::as_const(rowless)) {
        const QString item = docItemPath(kind, year, number);
        // The evidence first: taking the lock breaks it.
        const auto leftover = [&] {
            return checkFileExistNow(item) == 1 && isToldAbsent(getBakPath(item)) && isOlderThanStaleAt(item, now);
        };
        if (!isLockLeftWhilePlacing(item, now) || !leftover())
            continue;
        ItemLock itemLock;
        if (itemLock.tryTake(item) != LockTry::Taken || !leftover())
            continue;
        if (!index.proven() || !itemLock.proven())
            return;
        deleteFileForce(item);
    }
}

// A save whose index write failed and whose undo the share did not answer
// (it may fail every look for a while, which is often why the write failed):
// its item file would stay with no row and keep its number taken. Tried again
// a few times, each under the index lock taken anew with the item file's own
// still this save's; a row that names the number keeps the file. TRUE when
// the last attempt found the undo refused (ItemFileWrite::undoRefused).
bool undoUnanswered(const QString &indexPath, const QString &number, ItemFileWrite &items, ItemLock &itemLock)
{
    constexpr int kPauseMs = 1000;
    const WaitLimit limit(4 * kPauseMs);  // of the clock, however long a lock waits
    bool refused = false;
    for (int attempt = 0; items.placedItsFile(); ++attempt) {
        if (attempt > 0) {
            if (!limit.allows(kPauseMs))
                break;
            pause(kPauseMs);
        }
        refused = false;
        SharedFile again(indexPath, SharedFileTexts());
        if (!again.lock())
            continue;
        ReadBuffer buffer;
        if (again.readForRead(buffer.bytes) == SharedFile::Failed)
            continue;
        const bool named = !findIndexLine(buffer.bytes, sjis::encode(number)).isEmpty();
        if (again.proven() && itemLock.proven()) {
            items.undo(named);
            refused = items.undoRefused();
        }
    }
    return refused;
}

// An index that this routine may read or write: year and number checked, the
// path inside the kind folder, no folder made.
QString checkedIndexFile(const DocKind &kind, const QString &year, const QString &number)
{
    if (!isValidYearText(year) || (kind.numberNamesFile() && !isValidDocumentId(number))) {
        docItemPath(kind, year, number);  // says which
        return QString();
    }
    if (!isStorableDocumentNumber(kind, number))
        return QString();
    return docIndexFile(kind, year);
}

} // namespace

bool isIndexToldAbsent(const QString &path)
{
    const auto absent = [](const QString &p) { return checkFileExist(p) == 0 && isNoSuchFile(errno); };
    return absent(path) && absent(getBakPath(path));
}

namespace {

// The rows of a year index, under its lock: as text, or as the stored bytes
// (ReadBuffer: the save, which changes one row of what may be thousands).
template <typename Lines>
struct LockedIndex {
    static constexpr bool kBytes = std::is_same_v<Lines, ReadBuffer>;
    SharedFile file;
    Lines lines;
    SharedFile::ReadResult read = SharedFile::Failed;
    LockedIndex(const QString &path, const SharedFileTexts &texts) : file(path, texts) {}
    // Locks and reads for a write; FALSE when reported.
    bool open()
    {
        if (!file.lock())
            return false;
        if constexpr (kBytes)
            read = file.readForWrite(lines.bytes);
        else
            read = file.readForWrite(lines);
        if (read == SharedFile::Failed)
            return false;
        // An empty line inside the index hides nothing from us and, left
        // out of the new content, no longer from any other reader (the
        // bytes whole leave theirs out as they are written: indexLineByLine).
        if constexpr (!kBytes)
            lines.removeAll(typename Lines::value_type());
        return true;
    }
    bool replace(const Lines &newLines)
    {
        return allowed() && file.replace(newLines);
    }
    bool replace(std::initializer_list<QByteArrayView> pieces)
    {
        return allowed() && file.replacePieces(pieces);
    }

private:
    bool allowed()
    {
        if (docWriteAllowed(DocWrite::IndexFile, file.path()))
            return true;
        file.fail(file.texts().renameFailed);
        return false;
    }
};

// Replaces the index with `row` (its CR LF included) at its place and the
// old line cut out: the bytes before, the row, the bytes after, written from
// where they were read.
bool writeIndexWithRow(LockedIndex<ReadBuffer> &index, const IndexPlace &p, QByteArrayView row)
{
    const QByteArrayView bytes(index.lines.bytes);
    if (!p.crlfLines) {
        const QByteArray lines = indexLineByLine(bytes, p, row.chopped(2));
        return index.replace({QByteArrayView(lines)});
    }
    // The old line and its CR LF, as a range that is empty when there is none.
    const qsizetype oldFrom = p.old.isEmpty() ? p.at : p.old.data() - bytes.data();
    const qsizetype oldTo = p.old.isEmpty() ? p.at : oldFrom + p.old.size() + 2;
    const auto range = [&](qsizetype from, qsizetype to) { return bytes.sliced(from, to - from); };
    if (oldTo <= p.at)
        return index.replace({range(0, oldFrom), range(oldTo, p.at), row, range(p.at, bytes.size())});
    return index.replace({range(0, p.at), row, range(p.at, oldFrom), range(oldTo, bytes.size())});
}

// A year's files once its last row is gone: the index and its "_bak" and,
// for DeleteFolder, the year folder when nothing else is in it. Runs under
// the index lock, which it releases.
void clearEmptiedYear(const DocKind &kind, const QString &year, SharedFile &index, EmptiedYear emptied)
{
    const QString path = index.path();
    const QString folder = getParentPath(path);
    const QString expected = kind.hasYearFolders() ? joinPath(docKindFolder(kind), year) : docKindFolder(kind);
    if (emptied == EmptiedYear::KeepIndex || folder != expected || docKindFolder(kind).isEmpty())
        return;
    const QString name = path.mid(folder.size() + 1);
    bool folderToo = emptied == EmptiedYear::DeleteFolder && kind.hasYearFolders();
    if (folderToo) {
        const QStringList ours = {name, name + QStringLiteral("_bak"), name + QStringLiteral("_lock")};
        for (const DirEntry &e : listFolder(folder))
            folderToo = folderToo && ours.contains(e.name);
    }
    // A "_bak" that may stand would bring the rows back as the index.
    if (!deleteFileForce(getBakPath(path)) && !isToldAbsent(getBakPath(path)))
        return;
    if (!deleteFileForce(path))
        return;
    syncFolder(folder);
    index.unlock();
    // Only an empty folder can be removed: whatever another computer has put
    // into it since (its lock, a new index) keeps it.
    if (folderToo)
        removeFolder(folder);
}

enum class Placed { Saved, Submitted, Held, Refused, Failed };

struct YearWrite {
    QString year;
    QString storedNumber;     // the page's stored number, when it is of this year
    bool drawNumber = false;  // a fresh number of this year (a move)
    QList<OwnRow> own;        // the rows of this year that are the page's own
    QString heldYear;         // the document block looked at again under the lock
    QString heldNumber;
    const SaveIndexCheck *check = nullptr;   // the caller's, under the lock
};

// Whether the row at a number of this year's index, as it stands, is the
// page's own (none there is not).
bool ownRowStandsAt(QByteArrayView bytes, const DocKind &kind, const YearWrite &w, const QString &number)
{
    if (number.isEmpty())
        return false;
    const QByteArrayView line = findIndexLine(bytes, sjis::encode(number));
    return !line.isEmpty() && isOwnRowAt(kind, w.own, number, line);
}

// Writes the document's item file and its row into one year's index, under
// that index's lock. Sets doc.number, doc.stored and r.number/r.renumbered;
// r.storedRowTaken, and r.unsure when the row may stand though the save
// failed; *replaced, the number of the row it replaced ("" none).
Placed writeIntoYear(Document &doc, const YearWrite &w, DocSaveResult &r, QString *replaced)
{
    const DocKind &kind = doc.kind();
    // Makes the year folder when it is missing. A share that let that step
    // block and then failed has stopped answering: no further step is sent
    // to it.
    bool silent = false;
    const QString path = docIndexPath(kind, w.year, &silent);
    if (path.isEmpty()) {
        if (silent)
            reportUnansweredShare(kind, QStringLiteral("年度フォルダ"), QStringLiteral("Stat(year)"));
        return Placed::Failed;
    }
    // The index's box is held back while an item file placed before it may
    // have to be put back: it says what stands once that is known.
    std::optional<StoreMessage> heldBack;
    bool holdBack = false;
    SharedFileTexts indexTexts = saveIndexTexts(kind);
    indexTexts.show = [&](const SharedFile &, const StoreMessage &m) {
        if (holdBack)
            heldBack = m;
        else
            MessageBoxEx(m.text, m.caption, m.flags);
    };
    // The index's bytes, scanned and written around the row where they
    // were read.
    LockedIndex<ReadBuffer> index(path, indexTexts);
    if (!index.open())
        return Placed::Failed;
    const QByteArray &bytes = index.lines.bytes;
    // The year's first document starts a new index only where the share says
    // that none stands: one that cannot tell for a while (EIO, as just after
    // a computer was killed) and answers again at the rename would have the
    // new index replace every row the year holds.
    if (index.read == SharedFile::Missing && !(isToldAbsent(path) && isToldAbsent(getBakPath(path)))) {
        index.file.fail(unansweredShare(kind, QStringLiteral("inxファイル"), QStringLiteral("Stat(inx)")));
        return Placed::Failed;
    }

    // The row this save replaces is one of the page's own: at the number in
    // its field, else at its stored number, else one its saves wrote whose
    // outcome was not known. A row another computer wrote since under such a
    // number (one a save of this page freed) stays as it stands.
    QString replace;
    if (!w.drawNumber && ownRowStandsAt(bytes, kind, w, doc.number)) {
        replace = doc.number;
    } else if (ownRowStandsAt(bytes, kind, w, w.storedNumber)) {
        replace = w.storedNumber;
    } else {
        for (const OwnRow &own : w.own) {
            if (ownRowStandsAt(bytes, kind, w, own.number)) {
                replace = own.number;
                break;
            }
        }
    }
    const bool storedRowTaken = !w.storedNumber.isEmpty() && replace != w.storedNumber &&
                                !findIndexLine(bytes, sjis::encode(w.storedNumber)).isEmpty();
    // A move stores under a fresh number, or under that of its own row here.
    const bool draw = w.drawNumber && replace.isEmpty();
    const bool checkNumber = !w.drawNumber && replace != doc.number;

    // Checked again now that no other computer can write this index. The
    // numbers are checked to be CP932, so their bytes are what a line holds;
    // the row's place is by its order column, which the number is not.
    Document written = doc;
    written.year = w.year;
    const QByteArray orderKey =
        sjis::encode(indexLineColumn(rowFromDocument(written).line(), kind.orderColumn));
    const IndexPlace place = placeInIndex(bytes, sjis::encode(replace),
                                          checkNumber ? sjis::encode(doc.number) : QByteArray(), kind, orderKey);
    const QByteArrayView old = place.old;
    const int submitColumn = docColumn(kind, {DocField::Manage, kManageSubmit});
    if (!old.isEmpty() && kind.isSubmittedState(sjis::decode(indexLineColumn(old, submitColumn).toByteArray()))) {
        index.file.unlock();
        return Placed::Submitted;
    }
    if (!w.heldNumber.isEmpty()) {
        bool silent = false;
        LockListing listing = LockListing::Listed;
        if (LAN_IsBlockElsewhere(kind.letter, w.heldYear, w.heldNumber, &r.holder, &silent, &listing)) {
            index.file.unlock();
            return Placed::Held;
        }
        // A look the share did not answer says nobody is at work: the share's
        // box, as at the first look, and the page stays the user's.
        if (silent) {
            index.file.fail(blockLookUnanswered(kind, listing));
            return Placed::Failed;
        }
    }
    if (w.check && *w.check) {
        if (StoreMessage refusal = (*w.check)(bytes, old); !refusal.saysNothing()) {
            index.file.unlock();
            r.refusal = std::move(refusal);
            return Placed::Refused;
        }
    }
    QString number = w.drawNumber ? replace : doc.number;
    bool taken = checkNumber && place.taken;
    // An item file already there, or one that another computer is placing
    // under its own lock, takes its number as a row would.
    ItemLock itemLock;
    QStringList itemsTaken;
    sweepRowlessItemFiles(kind, w.year, bytes, index.file, index.read == SharedFile::Read);
    for (;;) {
        if (draw || taken) {
            const std::optional<QString> drawn =
                CCommonMdb::originNumberAmong(bytes, kind.numberLetter, itemsTaken);
            if (!drawn) {
                index.file.fail({numbersExhaustedText(CCommonMdb::numberPrefix(kind.numberLetter)),
                                 numbersExhaustedCaption(), MB_OK | MB_ICONWARNING, QString()});
                return Placed::Failed;
            }
            number = *drawn;
        }
        const bool rowHeld = !old.isEmpty() && replace == number;
        if (kind.itemExt.isEmpty() || rowHeld)
            break;
        const QString item = docItemPath(kind, w.year, number);
        // An item file that stands takes its number as it is: its lock is
        // not asked for, and a killed save's left beside it stays for the
        // sweep to judge.
        if (itemFileThere(item) == ItemThere::Yes) {
            itemsTaken << number;
            taken = !draw;
            continue;
        }
        const LockTry tried = itemLock.tryTake(item);
        if (tried == LockTry::DiskFull) {
            index.file.fail(diskFullLockMessage(index.file.texts().busy, item));
            return Placed::Failed;
        }
        if (tried == LockTry::Unseen) {
            index.file.fail(
                unansweredShare(kind, QStringLiteral("IDファイルのロックフォルダ"), QStringLiteral("Stat(id_lock)")));
            return Placed::Failed;
        }
        const ItemThere there = tried == LockTry::Taken ? itemFileThere(item) : ItemThere::Yes;
        if (there == ItemThere::Unknown) {
            itemLock.release();
            index.file.fail(unansweredShare(kind, QStringLiteral("IDファイル"), QStringLiteral("Stat(id)")));
            return Placed::Failed;
        }
        if (there == ItemThere::No)
            break;
        itemLock.release();
        itemsTaken << number;
        taken = !draw;
    }
    const bool rowHeld = !old.isEmpty() && replace == number;

    written.number = number;
    const IndexRow row = rowFromDocument(written);
    bool encoded = true;
    QByteArray rowBytes = sjis::encode(row.line(), &encoded);
    if (!encoded) {
        index.file.fail(index.file.texts().tmpFailed);
        return Placed::Failed;
    }
    // No layout orders by the number; were one to, a drawn number would move
    // the row's place.
    IndexPlace at = place;
    if (const QByteArrayView key = indexLineColumn(QByteArrayView(rowBytes), kind.orderColumn); key != orderKey)
        at = placeInIndex(bytes, sjis::encode(replace), {}, kind, key);
    const bool numberChanged = !old.isEmpty() && replace != number;
    const Takeover::Save save{
        number, rowBytes, old.isEmpty() ? QString() : replace, old.toByteArray(),
        numberChanged && !kind.itemExt.isEmpty() ? docItemPath(kind, w.year, replace) : QString()};
    // What a save that ends not known may have left standing.
    const DocRowAt mayStand{w.year, number, row.line()};
    rowBytes += "\r\n";

    // The item file first: the row never points at items that are not there.
    // Both go in place only while the index lock (and the item file's) is
    // proven this save's.
    std::optional<ItemFileWrite> items;
    bool lost = false;
    if (!kind.itemExt.isEmpty()) {
        // The item lock is looked at only while the index lock holds.
        items.emplace(
            docItemPath(kind, w.year, number),
            [&] {
                const LockProof held = index.file.proof();
                return held == LockProof::Proven ? itemLock.proof() : held;
            },
            [&] { return worseProof(index.file.folderProof(), itemLock.folderProof()); });
        if (items->write(doc.items)) {
            index.file.setUndo([&] { items->undo(); });
        } else if (items->lockLoss() != SharedFile::LockLoss::None) {
            lost = true;
        } else if (items->placingUnknown()) {
            // The item file may hold the new items or the old: nothing is
            // undone, and the user looks (the index still names the old).
            // Both locks go before the box, as every failure's.
            itemLock.release();
            index.file.fail(itemPlacedUnsure(kind, items->path()));
            return Placed::Failed;
        } else {
            itemLock.release();
            const SharedFileTexts &texts = index.file.texts();
            index.file.fail(items->lockFound() == LockProof::Unanswered ? texts.unanswered
                            : items->leaseRanOut()                      ? texts.lockLossMessage(LockProof::Proven, false)
                                                                        : itemWriteFailure(kind, *items));
            return Placed::Failed;
        }
    }
    if (!lost) {
        index.file.leaveLockLossToCaller();
        holdBack = items && items->placedItsFile();
        const bool indexWritten = writeIndexWithRow(index, at, rowBytes);
        holdBack = false;
        if (!indexWritten) {
            // Reported, or held back. An index that may be in place may name
            // the item file: it stays.
            if (index.file.lockLoss() == SharedFile::LockLoss::None) {
                StoreMessage told = heldBack.value_or(StoreMessage());
                if (index.file.placingUnknown()) {
                    r.unsure = mayStand;
                } else if (items && items->placedItsFile()) {
                    // The item file is back as it was once the share answers
                    // (a lock of this save's that it did not let go is held
                    // again within its lease). One that stays under the row
                    // as it was is said so: the lines may be the new ones.
                    const bool refused = undoUnanswered(index.file.path(), number, *items, itemLock);
                    if (items->placedItsFile() && rowHeld) {
                        told = itemsLeftUnderOldRow(kind, items->path(), refused);
                        writeErrorLog(told.log);
                    } else if (items->placedItsFile()) {
                        // A new number's file that no row names: its lock,
                        // left standing, tells the sweep of a later save
                        // that the file is this save's leftover.
                        itemLock.leave();
                    }
                }
                if (!told.text.isEmpty())
                    MessageBoxEx(told.text, told.caption, told.flags);
                return Placed::Failed;
            }
            lost = true;
        }
    }

    if (lost) {
        // Another computer took the index over while this save ran (or may
        // soon: its lease ran out), or the rename's outcome is not known with
        // the lock found another's: settled by what stands.
        const LockProof found =
            index.file.lockLoss() != SharedFile::LockLoss::None ? index.file.lockFound() : items->lockFound();
        index.file.unlock();
        Takeover takeover(index.file.path(), index.file.texts(), itemLock);
        switch (takeover.settle(save, index.file.placed(), items ? &*items : nullptr, found)) {
        case Takeover::Found::Stored:
            break;
        case Takeover::Found::Unknown:
            r.unsure = mayStand;
            return Placed::Failed;  // reported
        case Takeover::Found::NotStored:
            return Placed::Failed;  // reported
        }
    } else {
        index.file.setUndo({});
        if (items)
            items->commit();
        // A number that changed leaves no item file of the old one.
        if (!save.replacedItem.isEmpty())
            deleteFileForce(save.replacedItem);
        itemLock.release();
        index.file.unlock();
    }

    r.renumbered = taken;
    if (taken)
        r.inUse = doc.number;
    *replaced = old.isEmpty() ? QString() : replace;
    r.storedRowTaken = storedRowTaken;
    r.number = number;
    doc.number = number;
    doc.stored = row;
    return Placed::Saved;
}

DocSaveStatus statusOf(Placed p)
{
    switch (p) {
    case Placed::Saved: return DocSaveStatus::Saved;
    case Placed::Submitted: return DocSaveStatus::Submitted;
    case Placed::Held: return DocSaveStatus::HeldElsewhere;
    case Placed::Refused: return DocSaveStatus::Refused;
    case Placed::Failed: break;
    }
    return DocSaveStatus::Failed;
}

// The checks that need no file, in the order the page reports them.
DocSaveStatus checkFields(const Document &doc, const DocStoredState &state, DocSaveResult &r)
{
    const DocKind &kind = doc.kind();
    if (doc.isSubmitted())
        return DocSaveStatus::Submitted;
    bool silent = false;
    LockListing listing = LockListing::Listed;
    if (state.stored && LAN_IsBlockElsewhere(kind.letter, state.year, state.number, &r.holder, &silent, &listing))
        return DocSaveStatus::HeldElsewhere;
    if (silent) {
        // The share stopped answering at the first look, or LOCK could not be
        // listed: no further step is sent to it.
        reportStoreMessage(blockLookUnanswered(kind, listing));
        return DocSaveStatus::Failed;
    }
    if (const DocSaveStatus fields = documentFieldCheck(doc, &r.problem); fields != DocSaveStatus::Saved)
        return fields;
    // The stored identity names the row to replace: it came from a row that
    // another computer may have written.
    if (state.stored && (!isValidYearText(state.year) || !isStorableDocumentNumber(kind, state.number)))
        return DocSaveStatus::NumberInvalid;
    return DocSaveStatus::Saved;
}

void applySaveDefaults(Document &doc)
{
    if (doc.discount.isEmpty() && docField(doc.kind(), {DocField::Discount}))
        doc.discount = QStringLiteral("0");
    doc.manage.resize(kManageCount);
    const QStringList &defaults = storage(doc.kind()).manageDefaults;
    for (int i = 0; i < defaults.size(); ++i) {
        if (doc.manage[i].isEmpty())
            doc.manage[i] = defaults.at(i);
    }
}

} // namespace

// --- numbers and paths -----------------------------------------------------------

DocSaveStatus documentFieldCheck(const Document &doc, DocFieldProblem *problem)
{
    const StorageTexts &t = storage(doc.kind());
    if (t.ownChecksFirst)
        if (const DocSaveStatus own = t.checks(doc); own != DocSaveStatus::Saved)
            return own;
    if (sjis::byteLength(doc.number) < 3)
        return DocSaveStatus::NumberShort;
    if (!isValidYearText(doc.year))
        return DocSaveStatus::YearInvalid;
    if (!isDocumentYear(doc.year))
        return DocSaveStatus::YearOutOfRange;
    if (!isStorableDocumentNumber(doc.kind(), doc.number))
        return DocSaveStatus::NumberInvalid;
    if (!t.ownChecksFirst)
        if (const DocSaveStatus own = t.checks(doc); own != DocSaveStatus::Saved)
            return own;
    if (auto found = unstorableField(doc)) {
        if (problem)
            *problem = *found;
        return DocSaveStatus::Unstorable;
    }
    return DocSaveStatus::Saved;
}

bool isStorableDocumentNumber(const QString &number)
{
    return isValidDocumentId(number) && number != kNoNumber;
}

bool isStorableDocumentNumber(const DocKind &kind, const QString &number)
{
    if (kind.numberNamesFile())
        return isStorableDocumentNumber(number);
    return !number.isEmpty() && number != kNoNumber && isStorableLine(number);
}

namespace {

QString indexFileIn(const QString &kindFolder, const DocKind &kind, const QString &year)
{
    if (!isValidYearText(year)) {
        docIndexPath(kind, year);  // its message
        return QString();
    }
    if (kindFolder.isEmpty())
        return QString();
    const QString folder = kind.hasYearFolders() ? joinPath(kindFolder, year) : kindFolder;
    return joinPath(folder, kind.indexFileName(year));
}

} // namespace

QString docIndexFile(const DocKind &kind, const QString &year)
{
    return indexFileIn(docKindFolder(kind), kind, year);
}

std::optional<QString> proposeDocumentNumber(const DocKind &kind, const QString &year)
{
    const QString path = docIndexFile(kind, year);
    if (path.isEmpty())
        return std::nullopt;
    return CCommonMdb::getOriginNumberM(path, kind.numberLetter);
}

StoreMessage unansweredItemsRead(const DocKind &kind, const QString &itemPath)
{
    return unansweredReadMessage(kind.name + QStringLiteral("IDファイルの状態が確認出来ませんでした [ Read(id) ]\n") +
                                 itemPath);
}

SharedFileTexts docIndexTexts(const DocKind &kind, const QString &where)
{
    return yearIndexTexts(kind.name, where);
}

QString docIndexWriter(const DocKind &kind) { return writerWhere(kind); }

// --- saving ----------------------------------------------------------------------

namespace {

// The first failure of a move's removals, kept back: the user is told once
// what the move left.
struct MoveFailure {
    StoreMessage message;
    bool mayHavePlaced = false;  // the index that failed may be in place
};

// The index texts of a move's removals, whose box `failure` keeps.
SharedFileTexts moveTexts(const DocKind &kind, std::optional<MoveFailure> &failure)
{
    SharedFileTexts texts = saveIndexTexts(kind);
    texts.show = [&failure](const SharedFile &file, const StoreMessage &m) {
        if (!failure)
            failure = MoveFailure{m, file.lockLoss() == SharedFile::LockLoss::AfterPlacing || file.placingUnknown()};
    };
    return texts;
}

QString moveLogOf(const DocKind &kind, const QString &fromYear, const QString &fromNumber, const Document &doc)
{
    return QStringLiteral(" [ ") + fromYear + u'/' + fromNumber + QStringLiteral(" -> ") + doc.year + u'/' +
           doc.number + QStringLiteral(" ]\n") + writerWhere(kind);
}

// A move takes a row out of a year it leaves only while it is the page's
// own: one that another computer stored under the number since stays
// (logged; the page says so where it was its stored row).
RemoveCheck ownRowOnly(const DocKind &kind, const DocStoredState &state, const QString &year, const QString &number,
                       const QString &moveLog)
{
    return [&kind, own = ownRowsIn(state, year), number, moveLog](const IndexRow *found) {
        if (!found || isOwnRowAt(kind, own, number, sjis::encode(found->line())))
            return StoreMessage();
        return StoreMessage{QString(), QString(), MB_OK,
                            kind.name + QStringLiteral("年度の移動元は他の書類のため、削除しませんでした") + moveLog};
    };
}

// A save that stands takes along the rows of the page's saves not known
// beside the one it wrote or replaced (`replaced`), in every year (a move's
// stored row in the year it leaves goes by itself), each while it is still
// the page's own, under its year's lock: the document then stands once. One
// that another computer wrote over since stays (logged); one whose removal
// fails or is not known is logged and named in the box.
void removeRowsNotKnown(const DocKind &kind, const DocStoredState &state, const Document &doc,
                        const QString &replaced, DocSaveResult &r)
{
    QSet<QPair<QString, QString>> done;
    for (const DocRowAt &row : state.unsure) {
        if (row.year == doc.year && (row.number == doc.number || row.number == replaced))
            continue;
        if (row.year != doc.year && state.stored && row.year == state.year && row.number == state.number)
            continue;
        const QPair<QString, QString> at{row.year, row.number};
        if (done.contains(at))
            continue;
        done.insert(at);
        std::optional<MoveFailure> failure;
        const SharedFileTexts texts = moveTexts(kind, failure);
        const QString moveLog = moveLogOf(kind, row.year, row.number, doc);
        if (removeDocument(kind, row.year, row.number, EmptiedYear::DeleteFolder, texts,
                           ownRowOnly(kind, state, row.year, row.number, moveLog)) != RowChange::Failed)
            continue;
        if (failure && failure->mayHavePlaced) {
            writeErrorLog(kind.name + QStringLiteral("年度の移動元の削除が確認出来ません") + moveLog);
            r.rowsUnsure << row;
        } else {
            writeErrorLog(kind.name + QStringLiteral("年度の移動元の削除に失敗") + moveLog);
            r.rowsLeft << row;
        }
    }
}

} // namespace

DocSaveResult saveDocument(Document &doc, const DocStoredState &state, const YearMoveQuestion &confirmYearMove,
                           const SaveIndexCheck &check)
{
    DocSaveResult r;
    r.number = doc.number;
    applySaveDefaults(doc);
    r.status = checkFields(doc, state, r);
    if (r.status != DocSaveStatus::Saved)
        return r;

    const DocKind &kind = doc.kind();
    const bool moving = !state.year.isEmpty() && doc.year != state.year;
    // The question comes once the fields are known to be storable, so a
    // refused field never follows an OK to it.
    if (moving && confirmYearMove && !confirmYearMove()) {
        r.status = DocSaveStatus::Cancelled;
        return r;
    }
    const Document before = doc;
    YearWrite w;
    w.year = doc.year;
    if (state.stored) {
        w.heldYear = state.year;
        w.heldNumber = state.number;
    }
    w.drawNumber = moving;
    if (state.stored && !moving)
        w.storedNumber = state.number;
    w.own = ownRowsIn(state, doc.year);
    w.check = &check;
    QString replaced;
    r.status = statusOf(writeIntoYear(doc, w, r, &replaced));
    if (r.status != DocSaveStatus::Saved)
        return r;
    r.numberChanged = doc.number != state.number;
    r.yearMoved = moving;
    r.year = doc.year;
    // Done: what the page's saves not known left beside it goes too, in
    // this year and in any other.
    const auto storedOnce = [&] {
        removeRowsNotKnown(kind, state, doc, replaced, r);
        return r;
    };
    if (!moving || !state.stored)
        return storedOnce();

    // Out of the old year. When that fails the row leaves the new year
    // again, so it stands in exactly one of them, but only where the old
    // year's index is known still to hold it: one that may have gone in
    // place (unproven, or its rename answered an error) may no longer hold
    // it. The user is told once what the move left, not each step's failure
    // on the way (logged all the same): "nothing written" is untrue while
    // the new year holds the row.
    std::optional<MoveFailure> told;
    const SharedFileTexts texts = moveTexts(kind, told);
    const QString moveLog = moveLogOf(kind, state.year, state.number, doc);
    switch (removeDocument(kind, state.year, state.number, EmptiedYear::DeleteFolder, texts,
                           ownRowOnly(kind, state, state.year, state.number, moveLog))) {
    case RowChange::Cancelled:
        r.storedRowTaken = true;
        return storedOnce();
    case RowChange::Failed:
        break;
    default:
        return storedOnce();
    }
    const std::optional<MoveFailure> first = std::exchange(told, std::nullopt);
    if (first && first->mayHavePlaced) {
        // The row stands in the new year, and the old year's index may no
        // longer hold it: taken back, it might stand nowhere. It stays, and
        // the page holds it from now on under its new number, so that its
        // next save never touches the old year, where another computer may
        // have stored a document under the freed number since.
        writeErrorLog(kind.name + QStringLiteral("年度の移動元の削除が確認出来ません") + moveLog);
        r.oldYearUnsure = true;
        return storedOnce();
    }
    const bool takenBack =
        removeDocument(kind, doc.year, doc.number, EmptiedYear::DeleteFolder, texts) != RowChange::Failed;
    if (takenBack) {
        // Taken back: nothing of the move stands, as the first failure says.
        if (first)
            MessageBoxEx(first->message.text, first->message.caption, first->message.flags);
    } else if (told && told->mayHavePlaced) {
        // The take-back's index may be in place: the old year holds the row,
        // the new one may or may not.
        writeErrorLog(kind.name + QStringLiteral("年度の移動の取り消しが確認出来ません") + moveLog);
        MessageBoxEx(QStringLiteral("No.%1 は、%2年度に保存されています。\n"
                                    "%3年度の No.%4 が取り消されたかどうか確認出来ませんでした。\n"
                                    "%3年度の一覧を開き直して確認して下さい。")
                         .arg(state.number, state.year, doc.year, doc.number),
                     QStringLiteral("システム障害"), MB_OK | MB_ICONWARNING);
    } else {
        writeErrorLog(kind.name + QStringLiteral("年度の移動に失敗") + moveLog);
        MessageBoxEx(QStringLiteral("この書類は、%2年度の No.%3 と%4年度の No.%1 の両方に保存されています。\n"
                                    "%4年度の No.%1 を削除して下さい。")
                         .arg(doc.number, state.year, state.number, doc.year),
                     QStringLiteral("システム障害"), MB_OK | MB_ICONWARNING);
    }
    // Not taken back, the new year's row may stand (or does): the page's
    // own, should it save again.
    const DocRowAt inNewYear{doc.year, doc.number, doc.stored.line()};
    doc = before;
    r = DocSaveResult();
    r.number = doc.number;
    r.status = DocSaveStatus::Failed;
    if (!takenBack)
        r.unsure = inNewYear;
    return r;
}

StoreMessage docSaveMessage(const DocKind &kind, const DocSaveResult &r, const DocStoredState &state)
{
    const QString word = kindWord(kind);
    const QString noCaption = word + QStringLiteral("No");
    switch (r.status) {
    case DocSaveStatus::Submitted: {
        const StorageTexts &t = storage(kind);
        return StoreMessage{t.submittedText,
                            t.submittedCaption.isEmpty() ? kAppTitle : t.submittedCaption, t.submittedFlags, QString()};
    }
    case DocSaveStatus::HeldElsewhere:
        return info(QStringLiteral("[ 同期 ] ボタンで、作業状況を確認出来ます。"), QStringLiteral("作業中"));
    case DocSaveStatus::NumberShort:
        return info(QStringLiteral("３桁以上の数値を入力して下さい。"), noCaption);
    case DocSaveStatus::NumberZero:
        return info(QStringLiteral("0000 以外の数値を入力して下さい。"), noCaption);
    case DocSaveStatus::NumberInvalid:
        if (r.number == kNoNumber || r.number.isEmpty())
            return info(QStringLiteral("番号が割り振られていないため、保存出来ません。\n番号を入力してから保存して下さい。"),
                        noCaption);
        return info(QStringLiteral("「%1」\n%2").arg(r.number, documentIdProblem(r.number)), noCaption);
    case DocSaveStatus::YearInvalid:
    case DocSaveStatus::YearOutOfRange: {
        const QString caption = storage(kind).yearCaption;
        const QString text = r.status == DocSaveStatus::YearInvalid
                                 ? QStringLiteral("西暦 ４桁の数値を入力して下さい。")
                                 : QStringLiteral("西暦 %1 から %2 までの年度を入力して下さい。")
                                       .arg(kIssueDateYears.first)
                                       .arg(kIssueDateYears.last);
        return info(text, caption.isEmpty() ? word + QStringLiteral("年度") : caption);
    }
    case DocSaveStatus::CustomerShort: {
        const DocColumnField *f = docField(kind, {DocField::Customer});
        const QString name = f ? f->name : QStringLiteral("得意先");
        return info(name + QStringLiteral("を入力して下さい。"), name);
    }
    case DocSaveStatus::DateInvalid:
        return info(QStringLiteral("00月00日 の形式を入力してください。"), QStringLiteral("発行日付"));
    case DocSaveStatus::AmountInvalid:
        return info(QStringLiteral("領収金額は、数値で入力して下さい。"), QStringLiteral("領収金額"));
    case DocSaveStatus::AmountTooLong:
        return info(amountDigitsRefusal(), QStringLiteral("領収金額"));
    case DocSaveStatus::HonorificEmpty:
        return info(QStringLiteral("様・御中・宛 どれかを選択して下さい。"), QStringLiteral("敬称"));
    case DocSaveStatus::Unstorable:
        return StoreMessage{unstorableFieldMessage(r.problem), kind.saveCaption, MB_OK | MB_ICONWARNING, QString()};
    case DocSaveStatus::Refused:
        return r.refusal;
    case DocSaveStatus::Cancelled:
    case DocSaveStatus::Failed:
        return StoreMessage{QString(), QString(), MB_OK, QString()};
    case DocSaveStatus::Saved:
        break;
    }
    if (!r.rowsLeft.isEmpty() || !r.rowsUnsure.isEmpty()) {
        // What each year may still hold of the document beside its row.
        QStringList lines{QStringLiteral("%1年度の No.%2 として保存しました。").arg(r.year, r.number)};
        if (r.storedRowTaken)
            lines << QStringLiteral("%1年度の No.%2 には別の書類が保存されているため、削除していません。")
                         .arg(state.year, state.number);
        if (r.oldYearUnsure)
            lines << QStringLiteral("%1年度の No.%2 が削除されたかどうか確認出来ませんでした。").arg(state.year, state.number);
        for (const DocRowAt &row : r.rowsLeft)
            lines << QStringLiteral("%1年度の No.%2 が削除出来ませんでした。").arg(row.year, row.number);
        for (const DocRowAt &row : r.rowsUnsure)
            lines << QStringLiteral("%1年度の No.%2 が削除されたかどうか確認出来ませんでした。").arg(row.year, row.number);
        lines << QStringLiteral("一覧を開き、この書類が二重に保存されていないか確認して下さい。");
        return StoreMessage{lines.join(u'\n'), QStringLiteral("システム障害"), MB_OK | MB_ICONWARNING, QString()};
    }
    if (r.storedRowTaken && r.yearMoved) {
        return StoreMessage{QStringLiteral("%1年度の No.%2 として保存しました。\n"
                                           "%3年度の No.%4 には別の書類が保存されているため、削除していません。\n"
                                           "%3年度の一覧を開き、この書類が二重に保存されていないか確認して下さい。")
                                .arg(r.year, r.number, state.year, state.number),
                            kind.saveCaption, MB_OK | MB_ICONWARNING, QString()};
    }
    if (r.storedRowTaken) {
        return StoreMessage{QStringLiteral("No.%1 には、他のコンピュータで別の書類が保存されています。\n"
                                           "この書類は No.%2 として保存しました。\n"
                                           "一覧を開き、この書類が二重に保存されていないか確認して下さい。")
                                .arg(state.number, r.number),
                            kind.saveCaption, MB_OK | MB_ICONWARNING, QString()};
    }
    if (r.yearMoved && r.oldYearUnsure) {
        return StoreMessage{QStringLiteral("%1年度の No.%2 として保存しました。\n"
                                           "%3年度の No.%4 が削除されたかどうか確認出来ませんでした。\n"
                                           "%3年度の一覧を開き直し、No.%4 がこの書類のまま残っていれば削除して下さい。")
                                .arg(r.year, r.number, state.year, state.number),
                            QStringLiteral("システム障害"), MB_OK | MB_ICONWARNING, QString()};
    }
    if (r.yearMoved) {
        return info(QStringLiteral("%1年度データとして保存しました\n%2Noは、 %3 にシステムが自動に割振りました。")
                        .arg(r.year, word, r.number),
                    QStringLiteral("%1年度  %2No.%3").arg(r.year, kind.name, r.number));
    }
    if (r.number != state.number) {
        const QString text = r.renumbered ? QStringLiteral("No.%1 は、利用されている為\nNo.%2 に変更して保存しました。　　")
                                          : QStringLiteral("No.%1 を、No.%2 に変更して保存しました。");
        return info(text.arg(r.renumbered ? r.inUse : state.number, r.number), kind.saveCaption);
    }
    if (!state.stored)
        return info(QStringLiteral("%1No.%2 を保存しました。").arg(word, r.number), kind.saveCaption);
    return StoreMessage{QString(), QString(), MB_OK, QString()};
}

StoreMessage rowTakenMessage(const QString &number, const QString &notDone, const QString &caption)
{
    return StoreMessage{QStringLiteral("No.%1 には、他のコンピュータで別の書類が保存されています。\n%2\n"
                                       "一覧を開き、この書類がどの番号で保存されているか確認して下さい。")
                            .arg(number, notDone),
                        caption, MB_OK | MB_ICONWARNING, QString()};
}

StoreMessage docYearChangeQuestion(const DocKind &kind, const QString &newYear)
{
    const StorageTexts &t = storage(kind);
    if (!t.yearQuestion.isEmpty()) {
        const QString text = t.yearQuestion.contains(u"%1") ? t.yearQuestion.arg(newYear) : t.yearQuestion;
        return StoreMessage{text, t.yearQuestionCaption, MB_OKCANCEL | MB_ICONQUESTION, QString()};
    }
    const QString word = kindWord(kind);
    return StoreMessage{word + QStringLiteral("年度が変更されています、\nデータは変更された年度のデータとして保存されます、\nよろしいですか？"),
                        word + QStringLiteral("年度変更保存"), MB_OKCANCEL | MB_ICONQUESTION, QString()};
}

// --- loading and reading -----------------------------------------------------

DocLoadTexts docLoadTexts(const DocKind &kind)
{
    const StorageTexts &t = storage(kind);
    DocLoadTexts texts;
    texts.index = docIndexTexts(kind, t.loadCaption);
    texts.index.unreadable = StoreMessage{kind.name + QStringLiteral("ファイルの読み出しが出来ません。"), t.loadCaption,
                                          MB_OK | MB_ICONWARNING, texts.index.unreadable.log};
    texts.noIndex = texts.index.unreadable;
    texts.itemsUnreadable = StoreMessage{kind.name + QStringLiteral("IDファイルの読み出しが出来ません。"), t.itemCaption,
                                         MB_OK | MB_ICONWARNING, QString()};
    return texts;
}

DocLoadStatus loadDocument(const DocKind &kind, const QString &year, const QString &number, Document &doc)
{
    return loadDocument(kind, year, number, doc, docLoadTexts(kind));
}

DocLoadStatus loadDocument(const DocKind &kind, const QString &year, const QString &number, Document &doc,
                           const DocLoadTexts &loadTexts, const DocStoredState *owner)
{
    doc = newDocument(kind);
    const QString path = checkedIndexFile(kind, year, number);
    if (path.isEmpty())
        return DocLoadStatus::Failed;
    SharedFileTexts texts = loadTexts.index;
    texts.busy = StoreMessage();  // a busy index fails the load silently; the caller says so
    const auto noIndex = [&] {
        if (loadTexts.noIndex.text.isEmpty())
            return DocLoadStatus::RowMissing;
        MessageBoxEx(loadTexts.noIndex.text, loadTexts.noIndex.caption, loadTexts.noIndex.flags);
        return DocLoadStatus::Failed;
    };
    if (isIndexToldAbsent(path))
        return noIndex();
    SharedFile index(path, texts);
    if (!index.lock())
        return DocLoadStatus::Busy;
    // Only the document's own line is decoded.
    ReadBuffer buffer;
    const QByteArray &bytes = buffer.bytes;
    switch (index.readForRead(buffer.bytes)) {
    case SharedFile::Failed:
        return DocLoadStatus::Failed;
    case SharedFile::Missing:
        if (loadTexts.noIndex.text.isEmpty()) {
            index.unlock();
            return DocLoadStatus::RowMissing;
        }
        index.fail(loadTexts.noIndex);
        return DocLoadStatus::Failed;
    case SharedFile::Read:
        break;
    }
    const QByteArrayView line = findIndexLine(bytes, sjis::encode(number));  // checked: CP932
    const bool found = !line.isEmpty();
    if (found && owner && !isOwnStoredLine(kind, *owner, year, number, line)) {
        index.unlock();
        return DocLoadStatus::Taken;
    }
    if (found)
        doc = documentFromRow(kind, IndexRow::parse(sjis::decode(line.data(), line.size())));
    ItemFileRead items = ItemFileRead::Read;
    QString itemPath;
    if (!kind.itemExt.isEmpty() && !loadTexts.rowOnly && (found || loadTexts.itemsWithoutRow)) {
        itemPath = docItemPath(kind, year, number);
        items = readItemFile(itemPath, doc.items);
    }
    index.unlock();
    const bool failed =
        items == ItemFileRead::Failed || items == ItemFileRead::Link || items == ItemFileRead::Unanswered;
    const bool shown = failed || (items == ItemFileRead::Missing && loadTexts.missingItemsShown);
    if (shown && !loadTexts.itemsUnreadable.text.isEmpty()) {
        const StoreMessage &silent = loadTexts.index.unansweredRead;
        if (items == ItemFileRead::Unanswered && !silent.text.isEmpty()) {
            // Said as the share's silence: the lines may well be there.
            const StoreMessage said = unansweredItemsRead(kind, itemPath);
            reportStoreMessage({silent.text, silent.caption, silent.flags, said.log});
        } else if (items == ItemFileRead::Link) {
            reportLinkedFile(itemPath);
        } else {
            MessageBoxEx(loadTexts.itemsUnreadable.text + QStringLiteral("\n->") + itemPath,
                         loadTexts.itemsUnreadable.caption, loadTexts.itemsUnreadable.flags);
        }
    }
    if (!found)
        return DocLoadStatus::RowMissing;
    return failed ? DocLoadStatus::Failed : DocLoadStatus::Loaded;
}

IndexRead readYearIndex(const DocKind &kind, const QString &year, QList<IndexRow> &rows)
{
    return readYearIndex(kind, year, rows, docIndexTexts(kind, storage(kind).loadCaption));
}

IndexRead readYearIndex(const DocKind &kind, const QString &year, QList<IndexRow> &rows, const SharedFileTexts &texts,
                        const std::function<bool(const QString &line)> &keep)
{
    return readYearIndexIn(docKindFolder(kind), kind, year, rows, texts, keep);
}

namespace {

IndexRead readIndexBytesIn(const QString &kindFolder, const DocKind &kind, const QString &year,
                           std::optional<StoredIndex> &index, const SharedFileTexts &texts)
{
    index.reset();
    const QString path = indexFileIn(kindFolder, kind, year);
    if (path.isEmpty())
        return IndexRead::Failed;
    if (isIndexToldAbsent(path))
        return IndexRead::Missing;
    // The bytes whole, under the lock: the rows keep their lines as those
    // bytes and decode what is asked of them (a year of thousands of rows).
    QByteArray bytes;
    {
        SharedFile file(path, texts);
        if (!file.lock())
            return IndexRead::Busy;
        switch (file.readForRead(bytes)) {
        case SharedFile::Read: break;
        case SharedFile::Missing: return IndexRead::Missing;
        case SharedFile::Failed: return IndexRead::Failed;
        }
    }
    index.emplace(std::move(bytes));
    return IndexRead::Read;
}

} // namespace

IndexRead readYearIndexBytes(const DocKind &kind, const QString &year, std::optional<StoredIndex> &index,
                             const SharedFileTexts &texts)
{
    return readIndexBytesIn(docKindFolder(kind), kind, year, index, texts);
}

IndexRead readYearIndexIn(const QString &kindFolder, const DocKind &kind, const QString &year,
                          QList<IndexRow> &rows, const SharedFileTexts &texts,
                          const std::function<bool(const QString &line)> &keep)
{
    rows.clear();
    std::optional<StoredIndex> index;
    const IndexRead read = readIndexBytesIn(kindFolder, kind, year, index, texts);
    if (read != IndexRead::Read)
        return read;
    if (!keep) {
        rows = index->rows();
        return IndexRead::Read;
    }
    IndexLineScan scan(index->bytes());
    QByteArrayView line;
    while (scan.next(line)) {
        if (keep(sjis::decode(line.data(), line.size())))
            rows.append(index->row(line));
    }
    return IndexRead::Read;
}

IndexRead lookAtYearIndex(const DocKind &kind, const QString &year, QByteArray &bytes, const SharedFileTexts &texts)
{
    bytes.clear();
    const QString path = docIndexFile(kind, year);
    if (path.isEmpty())
        return IndexRead::Failed;
    if (isIndexToldAbsent(path))
        return IndexRead::Missing;
    SharedFile file(path, texts);
    switch (file.readAsItIs(bytes)) {
    case SharedFile::Read: return IndexRead::Read;
    case SharedFile::Missing: return IndexRead::Missing;
    case SharedFile::Failed: return IndexRead::Failed;
    }
    return IndexRead::Failed;
}

std::optional<IndexRow> findIndexRow(const DocKind &kind, const QString &year, const QString &number)
{
    const QString path = checkedIndexFile(kind, year, number);
    if (path.isEmpty() || isIndexToldAbsent(path))
        return std::nullopt;
    // Only the row found is decoded; the number is checked to be CP932, so
    // its bytes are what a line holds.
    SharedFile file(path, docIndexTexts(kind, storage(kind).loadCaption));
    ReadBuffer buffer;
    if (!file.lock() || file.readForRead(buffer.bytes) != SharedFile::Read)
        return std::nullopt;
    file.unlock();
    const QByteArrayView line = findIndexLine(buffer.bytes, sjis::encode(number));
    if (line.isEmpty())
        return std::nullopt;
    return IndexRow::parse(sjis::decode(line.data(), line.size()));
}

// --- changing one row ---------------------------------------------------------

RowChange rewriteIndexRow(const DocKind &kind, const QString &year, const QString &number,
                          const std::function<bool(IndexRow &row)> &edit, const SharedFileTexts &texts,
                          const DocStoredState *owner, IndexRow *written)
{
    const QString path = checkedIndexFile(kind, year, number);
    if (path.isEmpty())
        return RowChange::Failed;
    if (isIndexToldAbsent(path))
        return RowChange::NotFound;
    LockedIndex<QStringList> index(path, texts);
    if (!index.open())
        return RowChange::Failed;
    const int at = findLine(index.lines, number);
    if (at < 0)
        return RowChange::NotFound;
    if (owner && !isOwnStoredLine(kind, *owner, year, number, sjis::encode(index.lines.at(at)))) {
        index.file.unlock();
        return RowChange::Taken;
    }
    IndexRow row = IndexRow::parse(index.lines.at(at));
    if (edit && !edit(row))
        return RowChange::Cancelled;
    row.setColumn(kIndexNumberColumn, number);
    if (row.unstorableColumn() >= 0) {
        index.file.fail(StoreMessage{QStringLiteral("タブ・改行は保存出来ません。"), kind.saveCaption,
                                     MB_OK | MB_ICONWARNING, QString()});
        return RowChange::Failed;
    }
    QStringList lines = index.lines;
    lines[at] = row.line();
    if (!index.replace(lines))
        return RowChange::Failed;
    if (written)
        *written = row;
    return RowChange::Done;
}

namespace {

RowChange removeRow(const DocKind &kind, const QString &year, const QString &number, EmptiedYear emptied,
                    const SharedFileTexts &texts, const RemoveCheck &check, bool withItemFile)
{
    const QString path = withItemFile ? checkedIndexFile(kind, year, number) : docIndexFile(kind, year);
    if (path.isEmpty())
        return RowChange::Failed;
    if (isIndexToldAbsent(path)) {
        if (withItemFile && !kind.itemExt.isEmpty() && checkFileExist(getParentPath(path)) == 2)
            deleteFileForce(docItemPath(kind, year, number));
        return RowChange::NotFound;
    }
    LockedIndex<QStringList> index(path, texts);
    if (!index.open())
        return RowChange::Failed;
    const int at = findLine(index.lines, number);
    if (check) {
        const IndexRow found = at >= 0 ? IndexRow::parse(index.lines.at(at)) : IndexRow();
        const StoreMessage refusal = check(at >= 0 ? &found : nullptr);
        if (!refusal.saysNothing()) {
            index.file.fail(refusal);
            return RowChange::Cancelled;
        }
    }
    QStringList lines = index.lines;
    if (at >= 0) {
        lines.removeAt(at);
        if (!index.replace(lines))
            return RowChange::Failed;
    }
    // The item file goes after the row: an index row never points at nothing.
    QString itemLeft;
    if (withItemFile && !kind.itemExt.isEmpty()) {
        const QString item = docItemPath(kind, year, number);
        if (!deleteFileForce(item) && !isToldAbsent(item))
            itemLeft = item;
    }
    if (lines.isEmpty() && index.read == SharedFile::Read)
        clearEmptiedYear(kind, year, index.file, emptied);
    if (!itemLeft.isEmpty()) {
        index.file.fail(StoreMessage{
            kind.name + QStringLiteral("IDファイルが削除出来ませんでした。\n->") + itemLeft,
            QStringLiteral("システム障害回避"), MB_OK | MB_ICONWARNING,
            kind.name + QStringLiteral("IDファイルの削除に失敗しました [ Remove(id) ]\n") + itemLeft});
    }
    return at >= 0 ? RowChange::Done : RowChange::NotFound;
}

} // namespace

RowChange removeDocument(const DocKind &kind, const QString &year, const QString &number, EmptiedYear emptied,
                         const SharedFileTexts &texts, const RemoveCheck &check)
{
    return removeRow(kind, year, number, emptied, texts, check, true);
}

RowChange removeIndexRowOnly(const DocKind &kind, const QString &year, const QString &number, EmptiedYear emptied,
                             const SharedFileTexts &texts, const RemoveCheck &check)
{
    return removeRow(kind, year, number, emptied, texts, check, false);
}
