#pragma once
// Storing documents in their year index and item file: the one save routine
// (number, lock, check again, item file, index row, unlock) with the year
// move, the load, the reading of a year's index, the rewrite of one row and
// the removal of a document. The editors, the lists, the management dialog,
// the renderers and the multi-process tests all call these; nobody else
// writes an index or an item file.
//
// Messages. A failing file step (index busy, unreadable, restored from its
// "_bak", a replace that failed) is reported here, where it happens, through
// the message-box seam with the system's texts, exactly as every shared file
// of the store is (sharedfile.h). Everything the page words itself (refusals
// of its fields, the held-elsewhere box, the saved, renumbered and moved
// texts) comes back as a result; docSaveMessage() gives its exact text, so
// the page only shows it. Statuses that say "reported" have shown their box.
//
// Safety. A year is four ASCII digits and a number what a Windows computer
// can store as a file name, checked before any path is built (rows written by other
// computers included); every path stays inside its kind folder; looking at a
// year creates no folder. The item file is replaced safely before the index
// row points at it, and put back when the index cannot be written (tried
// again for a few seconds when the share does not answer). An item
// file that no row names (a save killed between the two) is cleared by a
// later save in its folder once it is a minute old by the server's time. An
// index that exists but cannot be read is never written over; an empty line
// inside it hides and drops no row (the writer leaves the empty line out).

#include "store/document.h"
#include "store/sharedfile.h"

#include "platform/core/seam.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// --- numbers and paths -----------------------------------------------------------

// A number as stored rows and file names may hold it: what a Windows computer
// can store as a file name (isValidDocumentId), not "00-000000" (the number
// a Windows computer gives when it could not read the index).
bool isStorableDocumentNumber(const QString &number);
// The same for a kind: a kind whose numbers name no file (receipts) takes
// whatever a row can hold (no TAB, CR, LF or "<>"; no path is built from it).
bool isStorableDocumentNumber(const DocKind &kind, const QString &number);
inline const QString kNoNumber = QStringLiteral("00-000000");

// The year index of a kind without making its year folder; "" (message shown)
// when the year is not four digits.
QString docIndexFile(const DocKind &kind, const QString &year);

// The number a new document of the year is offered: today's first free
// serial. Makes no folder. None (message shown) when the index exists but
// cannot be read or the day has no serial left; the page then offers no
// number and the save refuses until it can draw one.
std::optional<QString> proposeDocumentNumber(const DocKind &kind, const QString &year);

// --- saving ----------------------------------------------------------------------

// A row of a year's index as a save wrote it, or may have.
struct DocRowAt {
    QString year;
    QString number;
    QString line;   // the row's line (IndexRow::line)
};

// What the page knows of the document it holds as stored.
struct DocStoredState {
    DocStoredState() = default;
    DocStoredState(bool stored, QString year, QString number, IndexRow row = {}, QList<DocRowAt> unsure = {})
        : stored(stored), year(std::move(year)), number(std::move(number)), row(std::move(row)),
          unsure(std::move(unsure))
    {
    }

    bool stored = false;   // loaded or saved (m_bStored)
    QString year;          // year and number of the last load, save or reset (the snapshot)
    QString number;
    // The row the page last loaded or saved there. A save replaces or removes
    // the row at that number only while it is still this row (or one of
    // `unsure`), its management columns aside (a management write changes
    // them without a save): a row another computer wrote since under the
    // number (one a save of this page freed) stays as it stands, with its
    // item file, and the document is stored under a number of its own.
    IndexRow row;
    // Rows that saves of the page since then may have written (they ended
    // "not known": DocSaveResult::unsure): this page's own too, wherever
    // they stand exactly so.
    QList<DocRowAt> unsure;
};

enum class DocSaveStatus {
    Saved,
    // Refused before anything was written (the page shows docSaveMessage):
    Submitted,        // 提出 submits (DocKind::isSubmittedState; also in the stored row)
    HeldElsewhere,    // another computer holds the document (holder in the result)
    NumberShort,      // fewer than 3 bytes
    NumberInvalid,    // cannot name a file (isValidDocumentId), or "00-000000"
    NumberZero,       // statements: "0000"
    YearInvalid,      // not four ASCII digits
    YearOutOfRange,   // a year no document takes (isDocumentYear)
    CustomerShort,    // fewer than 2 bytes (receipts: the addressee)
    HonorificEmpty,
    DateInvalid,      // receipts: a date that is neither empty nor 8 bytes ("01月05日")
    AmountInvalid,    // receipts: an amount that is neither empty nor a number (commas allowed)
    AmountTooLong,    // receipts: more than kMaxAmountDigits digits before the point
    Unstorable,       // a field cannot be stored (problem in the result)
    Cancelled,        // the year question was answered Cancel
    Refused,          // the caller's check under the index's lock (SaveIndexCheck): its message in `refusal`
    // Nothing changed; the failure has been reported:
    Failed,
};

struct DocSaveResult {
    DocSaveStatus status = DocSaveStatus::Failed;
    QString holder;                    // HeldElsewhere: the computer
    DocFieldProblem problem;           // Unstorable
    StoreMessage refusal;              // Refused
    QString number;                    // the number stored under
    QString year;                      // ... and its year
    bool renumbered = false;           // the number was taken meanwhile: the next free one was drawn
    QString inUse;                     // ... the number found taken (the one in the page's field)
    bool numberChanged = false;        // stored under another number than state.number
    bool yearMoved = false;            // moved from state.year into doc.year (new number drawn)
    // ... but whether the old year's index still holds the row cannot be
    // told (its write may or may not have gone in place): the document is
    // the new year's, and the old year is left for the user to look at.
    bool oldYearUnsure = false;
    // The row at state.number was another document's (another computer drew
    // the number after a save of this page freed it): it was left as it
    // stands, and the document stored under a number of its own.
    bool storedRowTaken = false;
    // Rows of the page's saves not known (DocStoredState::unsure) beside the
    // one this save wrote, in any year, that could not be taken out (left),
    // or whose removal is not known (unsure). The box names them.
    QList<DocRowAt> rowsLeft;
    QList<DocRowAt> rowsUnsure;
    // Failed, but the row may stand all the same (whether the save landed is
    // not known): the page keeps it among its own (DocStoredState::unsure).
    std::optional<DocRowAt> unsure;
    bool ok() const { return status == DocSaveStatus::Saved; }
};

// Saves the document: checks it (the fields, submitted, held by another
// computer), then under the year index's lock checks again (which row is the
// page's own to replace: the one at the number in its field, else at its
// stored number, else one its "not known" saves wrote; the stored row's
// 提出; the number: one taken meanwhile is replaced by the next free one; one
// whose item lock folder the share cannot tell stops the save, reported),
// writes the item file, then the index row (the stored row of the same
// number replaced, placed by date), and releases the lock. A document whose
// year differs from state.year (the page has asked the year question) moves:
// it gets the next free number of the new year (or that of its own row
// there), its row goes into the new year and, while it is the page's own,
// out of the old one; when a step fails it is taken out of the new
// year again only where the old year's index is known still to hold it, and
// the box says what stands where (a step that may have gone in place is
// never undone; when that is the old year's, the save counts as done in the
// new year, oldYearUnsure); an old year folder left with no row is deleted, under its
// index's lock, when it holds nothing else. A changed number leaves no item
// file of the old number behind. A save that stands takes along the rows that
// the page's saves not known may have written (state.unsure) beside the one it
// wrote or replaced, in every year, each under its year's lock while it is
// still the page's own; one that cannot be taken out, or whose removal is not
// known, is named in the box (rowsLeft, rowsUnsure).
//
// Before it writes, the save sets in `doc` what it stores: the number drawn,
// "0" for an empty rounding discount, the kind's ManageInfo defaults ("まだ";
// invoices also "0" sales and "未収"), and `stored` to the row written. The
// remarks default and the page's blocks are the page's: it fills them first.
//
// `confirmYearMove`, when given, is asked once every check that needs no
// file has passed and the year differs from state.year (the page's year
// question, docYearChangeQuestion); FALSE stores nothing (Cancelled).
//
// `check`, when given, looks at the index the document goes into as it
// stands under that index's lock, before anything is written: its bytes and
// the line of the row the save replaces (empty: none). A message that says
// something refuses the save (Refused): what two computers saving at once
// must not both store.
using YearMoveQuestion = std::function<bool()>;
using SaveIndexCheck = std::function<StoreMessage(QByteArrayView index, QByteArrayView replaced)>;
DocSaveResult saveDocument(Document &doc, const DocStoredState &state,
                           const YearMoveQuestion &confirmYearMove = {}, const SaveIndexCheck &check = {});

// The text, caption and icon the page shows for a save's result: the
// refusal of a field check, the submitted box, the held-elsewhere text
// (caption "作業中"; the page shows it in its 作業中 box with the holder),
// and after a save the year-move (a warning when the old year is not
// known), renumbered and changed-number texts; a check's refusal. An
// empty text for a save that says nothing (same number again), for
// Cancelled and for Failed (already reported).
StoreMessage docSaveMessage(const DocKind &kind, const DocSaveResult &result, const DocStoredState &state);

// The checks of a save that look at the document's fields only (its number,
// year, the kind's own checks, what a row can hold), in the order the page
// reports them: what the statement's 提出 asks before its chooser opens.
// Saved when they pass.
DocSaveStatus documentFieldCheck(const Document &doc, DocFieldProblem *problem = nullptr);

// The year question the page asks (OK / Cancel) before a save whose year
// differs from the stored one (the receipt's names the new year).
StoreMessage docYearChangeQuestion(const DocKind &kind, const QString &newYear);

// --- loading and reading -----------------------------------------------------

enum class DocLoadStatus {
    Loaded,       // row and item file read
    RowMissing,   // no row of that number; the items of an item file of that
                  // number are read all the same (its absence reported)
    Busy,         // the index is locked by another computer (nothing shown)
    Failed,       // reported: the year or number cannot name a file, the
                  // index or the item file cannot be read
    Taken,        // the row of the number is not the page's own (`owner`):
                  // another computer stored another document under it since
                  // a save of the page freed the number. Nothing read, nothing
                  // shown: the page says so (rowTakenMessage).
};

// Loads a document under its index's lock: the row of the number and the
// item file. `doc` is cleared first.
DocLoadStatus loadDocument(const DocKind &kind, const QString &year, const QString &number, Document &doc);

// What a load shows, for a reader with texts of its own (the preview). An
// empty text shows nothing.
struct DocLoadTexts {
    SharedFileTexts index;        // reading the index (its busy text is never shown: Busy comes back)
    StoreMessage noIndex;         // neither the index nor its "_bak": shown and Failed;
                                  // without a text the load is RowMissing
    StoreMessage itemsUnreadable; // the item file cannot be read: its text, then "\n->" and the path
    bool missingItemsShown = true;  // an item file that is not there is shown as unreadable
    bool itemsWithoutRow = true;    // the item file is read when the row is missing
    bool rowOnly = false;           // the row alone: no item file is read
};
// The editor's texts of a kind (what loadDocument above shows).
DocLoadTexts docLoadTexts(const DocKind &kind);
// A page that reads its own stored document (its preview, a conversion of
// it, the receipt made from an invoice) gives its state as `owner`: the row
// found is taken only while it is the page's own (DocStoredState), compared
// under the lock; else Taken. 同期 gives none: it shows whatever the number
// holds.
DocLoadStatus loadDocument(const DocKind &kind, const QString &year, const QString &number, Document &doc,
                           const DocLoadTexts &texts, const DocStoredState *owner = nullptr);

// What a page's step on its stored row says when the row at its number is
// another computer's document (DocLoadStatus::Taken, RowChange::Taken): the
// number, what was not done (`notDone`, one line), and that the list shows
// where the page's document stands.
StoreMessage rowTakenMessage(const QString &number, const QString &notDone, const QString &caption);

enum class IndexRead { Read, Missing, Busy, Failed };

// Whether the share said that neither the year index at `indexPath` nor its
// "_bak" is there (nor, then, its year folder): nothing to lock or read, and
// a delete may take the document's item file without its row. Only "no such
// file" says so (isNoSuchFile): a look it did not answer or refused says
// nothing (FALSE), and the read that follows says that the share did not
// answer or that the index cannot be read. Every reader that skips a year
// without an index before its lock asks this.
bool isIndexToldAbsent(const QString &indexPath);

// Every row of a year's index, in file order, under its lock; empty lines
// are skipped. Makes no folder. Busy shows the busy box; Failed has been
// reported. Missing: the year has no index.
IndexRead readYearIndex(const DocKind &kind, const QString &year, QList<IndexRow> &rows);
// The same with the reader's own texts (a list page's busy box, its restore
// note in the error log). With `keep`, only the lines it passes become rows:
// a search looks at a few columns of a line before taking it apart.
IndexRead readYearIndex(const DocKind &kind, const QString &year, QList<IndexRow> &rows,
                        const SharedFileTexts &texts, const std::function<bool(const QString &line)> &keep = {});
// The same from a kind folder of the caller's (the personal folder's copy
// of the kind's documents).
IndexRead readYearIndexIn(const QString &kindFolder, const DocKind &kind, const QString &year,
                          QList<IndexRow> &rows, const SharedFileTexts &texts,
                          const std::function<bool(const QString &line)> &keep = {});
// The same as the index's bytes, read as readYearIndex reads them (`index`
// is empty unless Read): a list makes its own rows of the lines
// (StoredIndex::rowsAs) with no list of index rows between.
IndexRead readYearIndexBytes(const DocKind &kind, const QString &year, std::optional<StoredIndex> &index,
                             const SharedFileTexts &texts);

// A year's index as it stands, without its lock and restoring nothing (a
// look that changes nothing: the invoice's test whether its receipt was
// made), as its stored bytes. Failed: it exists but cannot be read
// (reported); Missing: none.
IndexRead lookAtYearIndex(const DocKind &kind, const QString &year, QByteArray &bytes, const SharedFileTexts &texts);

// The row of a number in a year's index (under its lock); none when it is
// not there or cannot be read (reported as above).
std::optional<IndexRow> findIndexRow(const DocKind &kind, const QString &year, const QString &number);

// --- changing one row ---------------------------------------------------------

// The index texts of a kind's reader or writer: the store's standard ones
// with the kind's name and `where` ("CDlgMgSeikyuE::deleteSkIndexIDFile") in
// the log records.
SharedFileTexts docIndexTexts(const DocKind &kind, const QString &where);
// The Class::method of a kind's year-index writer that the store's records
// name ("CDlgReceipt::writeReIndexFile").
QString docIndexWriter(const DocKind &kind);

// What a reader of a document's lines says where the share did not answer
// the read of its item file: the share's silence (try again), never "no
// lines"; the log record names the file.
StoreMessage unansweredItemsRead(const DocKind &kind, const QString &itemPath);

enum class RowChange {
    Done,        // the index was rewritten
    NotFound,    // no row of that number (nothing shown)
    Cancelled,   // the edit said no; nothing written
    Failed,      // reported
    Taken,       // the row is not the page's own (`owner`): nothing written,
                 // nothing shown (the page says so: rowTakenMessage)
};

// Rewrites the row of a number under the index's lock: `edit` changes it
// (FALSE cancels) and may change any column but the number; the row keeps its
// place and every other line its text. The management dialog sets ManageInfo
// through here (IndexRow::setColumns). A column left holding a TAB, CR or LF
// is refused with a message.
//
// A page that writes into its own stored row (管理, 提出) gives its state as
// `owner`: the row is rewritten only while it is the page's own
// (DocStoredState), compared under the lock, else Taken; `written` then
// receives the row as written, which the page holds from then on.
RowChange rewriteIndexRow(const DocKind &kind, const QString &year, const QString &number,
                          const std::function<bool(IndexRow &row)> &edit, const SharedFileTexts &texts,
                          const DocStoredState *owner = nullptr, IndexRow *written = nullptr);

// What becomes of a year whose last row is removed.
enum class EmptiedYear {
    KeepIndex,     // the empty index stays
    DeleteIndex,   // the index and its "_bak" go; the year folder stays
    DeleteFolder,  // ... and the year folder, when it holds nothing else
                   // (receipts: as DeleteIndex, they have no year folders)
};

// Removes a document: its row, then its item file (also when the row was
// gone already), all under the index's lock. The list asks LAN_IsBlock and
// the submitted state before; the year move calls it for the old year.
//
// `check`, when given, runs under the lock with the row found (null when
// the number is no longer there) before anything changes: a message that
// says anything refuses (logged, lock released, then shown where it has a
// text; the result is Cancelled).
// An item file that cannot be deleted is reported.
using RemoveCheck = std::function<StoreMessage(const IndexRow *row)>;
RowChange removeDocument(const DocKind &kind, const QString &year, const QString &number,
                         EmptiedYear emptied, const SharedFileTexts &texts, const RemoveCheck &check = {});
// The same for a row whose number names no file (isStorableDocumentNumber
// false: "../../x" written by hand or by another program, "00-000000"):
// the row alone goes; no item file is looked for, deleted or made.
RowChange removeIndexRowOnly(const DocKind &kind, const QString &year, const QString &number,
                             EmptiedYear emptied, const SharedFileTexts &texts, const RemoveCheck &check = {});

// --- test seam ------------------------------------------------------------------

// The writes of the store's document routines, for tests that stop one (a
// process killed while it holds the lock) or fail one as a failing disk
// would. The hook runs just before the file is replaced, with its path; FALSE
// makes that replace fail (reported as the disk's failure would be).
enum class DocWrite { ItemFile, IndexFile };
using DocWriteHook = std::function<bool(DocWrite write, const QString &path)>;
using DocWriteSeam = platform::Seam<struct DocWriteTag, DocWriteHook>;
