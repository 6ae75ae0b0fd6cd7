#include "lists/listdelete.h"

#include "store/doccolumns.h"

#include "platform/core/apptitle.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "store/docstore.h"
#include "store/document.h"
#include "store/lan.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include <cerrno>

namespace {

bool isSubmitted(const ListKindSpec &spec, const QString &state)
{
    if (state == kNotSubmitted)
        return false;
    return spec.emptySubmitRefused || !state.isEmpty();
}

QString fill(const QString &format, const ListKindSpec &spec, const ListRowRef &row)
{
    // Statements name number, 書類, 得意先名, 件名; the others date, number, ...
    if (spec.yearWhole)
        return format.arg(row.number, row.details[0], row.details[1], row.details[2]);
    return format.arg(row.details[0], row.number, row.details[1], row.details[2]);
}

StoreMessage heldMessage(const QString &number)
{
    return {QStringLiteral("No. %1  は、現在編集中です、削除することは出来ません！").arg(number), kAppTitle,
            MB_OK | MB_ICONWARNING, QString()};
}

// The delete's words in its boxes: its window has no 保存.
const StepWords kDeleteWords{QStringLiteral("削除は行われていません、"), QStringLiteral("削除されたかどうか")};

StoreMessage submittedMessage(const ListKindSpec &spec, const ListRowRef &row)
{
    return {fill(spec.refusalText, spec, row), QStringLiteral("提出済データの確保"), MB_OK | MB_ICONSTOP, QString()};
}

// What refuses the delete for the document's block, nothing when it is
// free: a computer holds it, or the share did not answer the look at it or
// the listing of LOCK (so that another computer may have the document
// open). A number whose block key is no folder name ("../x") cannot be held
// by any: no block of it can be made.
StoreMessage blockRefusal(const ListKindSpec &spec, const QString &year, const QString &number)
{
    const QChar letter = spec.doc.letter;
    if (!platform::isSafePathComponent(documentBlockKey(letter, year, number)))
        return {};
    bool silent = false;
    LockListing listing = LockListing::Listed;
    if (LAN_IsBlock(letter, year, number, &silent, &listing))
        return heldMessage(number);
    // The record names the step the share left unanswered: the look at the
    // block, or the listing of LOCK.
    const QString step = listing == LockListing::Listed ? QStringLiteral("Stat(LOCK)") : QStringLiteral("List(LOCK)");
    const QString log = spec.doc.name + QStringLiteral("作業中フォルダの状態が確認出来ませんでした [ %1 ]\n").arg(step) +
                        spec.pageClass + QStringLiteral("::deleteSkIndexIDFile");
    if (silent)
        return unansweredStepMessage(kDeleteWords, log);
    if (listing != LockListing::Listed)
        return lockListingMessage(listing, log);
    return {};
}

// The stored row is the one the list showed: its date (statements: their
// document reference) is still the row's.
bool sameDocument(const ListKindSpec &spec, const IndexRow &stored, const ListRowRef &row)
{
    auto field = [&](DocField f) { return fieldText(stored, *docField(spec.doc, {f})); };
    if (spec.yearWhole)
        return field(DocField::Year) == row.year &&
               field(DocField::ReferenceKind) + field(DocField::ReferenceNumber) == row.details[0];
    return field(DocField::Year) + u'/' + field(DocField::Date) == row.date;
}

} // namespace

bool listYearExists(const ListKindSpec &spec, const QString &year)
{
    const QString folder = docKindFolder(spec.doc);
    const bool yearFolders = spec.doc.hasYearFolders();
    const int kind = platform::checkFileExist(
        platform::joinPath(folder, yearFolders ? year : spec.doc.indexFileName(year)));
    // A look the share did not answer says nothing: the year stays.
    if (kind == 0 && platform::isShareNotAnswering(errno))
        return true;
    return kind == (yearFolders ? 2 : 1);
}

ListDelete deleteListRow(const ListKindSpec &spec, const ListRowRef &row, const QString &currentYear)
{
    // The year and number come from a row another computer may have written:
    // they name files only when they have the form of a year and a number.
    const int y = leadingInt(row.year);
    if (!isValidYearText(row.year) || y < 2000 || y > 9000) {
        MessageBoxEx(QStringLiteral("No.%1  は、年度またはNoが正しくないため削除出来ません。").arg(row.number),
                     QStringLiteral("削除"), MB_OK | MB_ICONWARNING);
        return ListDelete::Refused;
    }
    // A number no file can carry (written by hand or by another program)
    // loses its row alone: no path is made of it.
    const bool rowOnly = !isStorableDocumentNumber(spec.doc, row.number);
    if (const StoreMessage m = blockRefusal(spec, row.year, row.number); !m.saysNothing()) {
        reportStoreMessage(m);
        return ListDelete::Refused;
    }
    if (isSubmitted(spec, row.submit)) {
        const StoreMessage m = submittedMessage(spec, row);
        MessageBoxEx(m.text, m.caption, m.flags);
        return ListDelete::Refused;
    }
    if (MessageBoxEx(fill(spec.confirmText, spec, row), QStringLiteral("削除"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return ListDelete::Cancelled;

    const bool current = row.year == currentYear;
    EmptiedYear emptied;
    if (spec.doc.hasYearFolders())
        emptied = current ? EmptiedYear::DeleteIndex : EmptiedYear::DeleteFolder;
    else
        emptied = current ? EmptiedYear::KeepIndex : EmptiedYear::DeleteIndex;

    // Under the index lock, after the question: the document is looked at
    // again as it is stored now.
    const auto check = [&](const IndexRow *stored) -> StoreMessage {
        if (!stored)
            return {};
        if (!sameDocument(spec, *stored, row))
            return {QStringLiteral("No.%1  は、リストを表示した後に変更されています。\n同期してから、もう一度お試し下さい。")
                        .arg(row.number),
                    QStringLiteral("削除"), MB_OK | MB_ICONWARNING, QString()};
        if (StoreMessage m = blockRefusal(spec, row.year, row.number); !m.saysNothing())
            return m;
        if (isSubmitted(spec, stored->column(docColumn(spec.doc, {DocField::Manage, kManageSubmit}))))
            return submittedMessage(spec, row);
        return {};
    };
    SharedFileTexts texts = docIndexTexts(spec.doc, spec.pageClass + QStringLiteral("::deleteSkIndexIDFile"));
    sayInTermsOfStep(texts, kDeleteWords);
    const auto remove = rowOnly ? removeIndexRowOnly : removeDocument;
    switch (remove(spec.doc, row.year, row.number, emptied, texts, check)) {
    case RowChange::Done:
        if (rowOnly)
            MessageBoxEx(QStringLiteral("No.%1  は、ファイル名に使えない番号のため、リストの行だけを削除しました。\n"
                                        "書類のファイルは、削除も変更もしていません。")
                             .arg(row.number),
                         QStringLiteral("削除"), MB_OK | MB_ICONINFORMATION);
        return ListDelete::Removed;
    case RowChange::NotFound:
        return ListDelete::Removed;
    case RowChange::Cancelled:
        return ListDelete::Refused;
    case RowChange::Failed:
    case RowChange::Taken:  // asked by a page of its own row only
        break;
    }
    return ListDelete::Failed;
}
