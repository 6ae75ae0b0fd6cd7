#pragma once
// A document of the document-row kinds (invoice S, delivery slip N,
// estimate M, order O) outside its window: the header of its index row by
// meaning, its item rows and the row as it was read. Editors fill it from
// their fields and get it back from a load; the save, the renderers and the
// conversions take it as it is.
//
// Amounts, rates and the margin are the texts the page shows (thousands
// commas); the store never reckons with them. Multi-line texts (the remarks
// block, the memo, the order's party block) are held as stored, line breaks
// as "<>".

#include "store/dockind.h"
#include "store/indexrow.h"
#include "store/itemfile.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Columns of the document row.
inline constexpr int kIndexManageColumn = 15;   // ManageInfo slot i is column 15 + i
inline constexpr int kManageCount = 15;
inline constexpr int kIndexDueDateColumn = 30;  // invoices only
// ManageInfo slots the store knows by meaning.
inline constexpr int kManageSubmit = 1;         // SubmitState 提出
inline constexpr int kManageMemo = 6;           // memo メモ, a "<>" block

// The stored form of a line break inside a block.
inline const QString kBlockBreak = QStringLiteral("<>");
// The SubmitState of a document not yet submitted.
inline const QString kNotSubmitted = QStringLiteral("まだ");

struct Document {
    QChar letter;              // S N M O

    int taxMode = 0;           // 0  TaxMode (orders: the leading number of orderFlags)
    QString number;            // 1  DocumentNumber
    QString year;              // 2  four digits
    QString date;              // 3  issue date "%m月%d日"
    QString staff;             // 4  担当
    QString customer;          // 5  得意先
    QString honorific;         // 6  様 / 御中 / 宛
    QString subject;           // 7  件名
    QString amount;            // 8  amount after tax handling and the rounding discount
    QString tax;               // 9  consumption tax
    QString lineTotal;         // 10 sum of the line amounts
    QString rate;              // 11 tax rate in percent
    QString costTotal;         // 12 CostRoundField: cost total #
    QString discount;          //    rounding discount #
    int taxRounding = 0;       //    tax RoundingMode #
    int lineRounding = 0;      //    line RoundingMode
    QString margin;            // 13 profit ratio (orders: the text before the grave accent)
    QString remarks;           // 14 RemarksBlock "line<>line<>line<>colour"
    QStringList manage = QStringList(kManageCount, QString());  // 15-29 ManageInfo
    QString dueDate;           // 30 invoices: 支払期限

    // Orders keep their own columns 0 and 13 as these texts; a save writes
    // them as they are ("%d,%d,%d" flags; margin, grave accent, party block).
    QString orderFlags;
    QString orderMarginParty;

    QList<DocItemRow> items;   // the item file's lines, in file order

    // The row as it was read (empty for a new document). A save writes each
    // column whose meaning the fields above have not changed as this text,
    // and every column they do not describe too, so a document read and
    // saved again keeps its row byte for byte.
    IndexRow stored;

    const DocKind &kind() const { return docKind(letter); }
    // 提出 is neither empty nor "まだ".
    bool isSubmitted() const;
};

// A cleared document of the kind: every text empty, fifteen ManageInfo slots.
Document newDocument(const DocKind &kind);

// The header from a row of the kind's index; `stored` keeps the row. Missing
// columns read as empty; column 0 and the rounding modes by their leading
// number (no digits: 0); column 12 split at "#" into exactly four parts.
Document documentFromRow(const DocKind &kind, const IndexRow &row);

// The row a save writes: the kind's columns from the fields (see `stored`),
// every further stored column after them. A new document gets exactly the
// kind's count of columns.
IndexRow rowFromDocument(const Document &doc);

// A field of a document, for the page to put the focus on.
enum class DocField {
    TaxMode, Number, Year, Date, Staff, Customer, Honorific, Subject, Amount, Tax, LineTotal, Rate,
    CostTotal, Discount, Margin, Remarks, Manage, DueDate, OrderFlags, OrderMarginParty, Item,
};
struct DocFieldRef {
    DocField field = DocField::Number;
    int index = -1;            // Manage: the slot; Item: the place in items
};

// Why a field cannot be stored.
struct DocFieldProblem {
    DocFieldRef where;
    bool separator = false;    // a TAB, CR, LF, or "<>" outside a block
    QString rejected;          // the characters CP932 lacks (each once)
};

// The first field whose text would break its row or cannot be written in
// CP932; none when every field can be stored. Fields whose meaning equals the
// stored row's are not looked at (they are written back as read). Blocks (the
// remarks, the memo, the order's party block) may hold "<>", their line break.
std::optional<DocFieldProblem> unstorableField(const Document &doc);
// The message for it, to show where the user typed it.
QString unstorableFieldMessage(const DocFieldProblem &problem);

// Typed text as a single-line field may hold it: no TAB, CR, LF or "<>".
bool isStorableLine(const QString &text);
// A typed multi-line text as a block: CR LF, CR and LF become "<>". The text
// must not hold a TAB or "<>" of its own (isStorableBlockText).
QString textToBlock(const QString &text);
bool isStorableBlockText(const QString &text);
// A block back to lines: each "<>" becomes CR LF.
QString blockToText(const QString &block);
