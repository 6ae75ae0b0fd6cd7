#pragma once
// A document of any kind outside its window: the fields of its index row by
// meaning, its item rows and the row as it was read. Editors fill it from
// their fields and get it back from a load; the save, the renderers and the
// conversions take it as it is. Where each field stands in a kind's row is
// told by the column tables (doccolumns.h).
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

namespace sjis {
class ControlsTakenOut;
}

// Columns of the document row.
inline constexpr int kIndexManageColumn = 15;   // ManageInfo slot i is column 15 + i
inline constexpr int kManageCount = 15;
// ManageInfo slots the store knows by meaning.
inline constexpr int kManageSubmit = 1;         // SubmitState 提出 (statements and receipts too)
inline constexpr int kManageMemo = 6;           // memo メモ, a "<>" block
// The receipt's breakdown lines 内訳1-4.
inline constexpr int kBreakdownLines = 4;

// The stored form of a line break inside a block.
inline const QString kBlockBreak = QStringLiteral("<>");
// The SubmitState of a document not yet submitted.
inline const QString kNotSubmitted = QStringLiteral("まだ");

// The fields of a document, as the column tables (doccolumns.h) place them
// in the rows of each layout.
enum class DocField {
    TaxMode, Number, Year, Date, Staff, Customer, Honorific, Subject, Amount, Tax, LineTotal, Rate,
    CostTotal, Discount, TaxRounding, LineRounding, Margin, Remarks, Manage, DueDate,
    OrderForm, OwnInfo, PartyBlock,         // orders: parts of columns 0 and 13
    ReferenceKind, ReferenceNumber, ItemText,  // statements
    DateNotation, Breakdown,                // receipts
    Item,                                   // a line of the item file
};
struct DocFieldRef {
    DocField field = DocField::Number;
    int index = -1;            // Manage: the slot; Breakdown: the line; Item: the place in items
};

// A document outside its window. The members are the fields of every layout;
// a kind's rows hold those its column table names (doccolumns.h), the rest
// stay as a new document has them.
struct Document {
    QChar letter;              // S N M D R O

    int taxMode = 0;           // TaxMode (statements: 0 税込, 1 税別, -1 when the row lacks it)
    QString number;            // DocumentNumber
    QString year;              // four digits
    QString date;              // issue date "%m月%d日"
    QString staff;             // 担当
    QString customer;          // 得意先 (receipts: the addressee 宛名)
    QString honorific;         // 様 / 御中 / 宛
    QString subject;           // 件名 (receipts: the proviso 但書)
    QString amount;            // amount after tax handling and the rounding discount (receipts: 領収金額)
    QString tax;               // consumption tax
    QString lineTotal;         // sum of the line amounts (statements: their total)
    QString rate;              // tax rate in percent
    QString costTotal;         // CostRoundField: cost total
    QString discount;          //    rounding discount
    int taxRounding = 0;       //    tax RoundingMode
    int lineRounding = 0;      //    line RoundingMode
    QString margin;            // profit ratio
    QString remarks;           // RemarksBlock "line<>line<>line<>colour"
    QStringList manage = QStringList(kManageCount, QString());  // ManageInfo (statements and receipts: 提出 only)
    QString dueDate;           // invoices: 支払期限

    // Orders hold their columns 0 and 13 as their parts only, and a save
    // writes each column from them: the OrderFlagsField "%d,%d,%d" of
    // `taxMode`, the OrderForm (0 注文書, 1 注文請書) and the own-info flag
    // (1: the company's own lines are printed; 0: the PartyBlock in their
    // place); `margin`, a grave accent and the PartyBlock ("<>" block).
    int orderForm = 0;
    int ownInfo = 1;
    QString partyBlock;

    // Statements: the referenced document's kind ("見積", "納品", "請求",
    // "注文") and number, and the statement item text.
    QString referenceKind;
    QString referenceNumber;
    QString itemText;

    // Receipts: DateNotation (0 和暦, 1 西暦) and the breakdown lines 内訳1-4.
    int dateNotation = 0;
    QStringList breakdown = QStringList(kBreakdownLines, QString());

    QList<DocItemRow> items;   // the item file's lines, in file order
    // The item file's lines as they stand stored, as whoever read them hands
    // them (the page: its baseline's); empty for a new document. The save
    // checks only a cell that is none of theirs: what was read goes back as
    // it stands.
    QList<DocItemRow> storedItems;

    // The row as it was read (empty for a new document). A save writes each
    // column whose meaning the fields above have not changed as this text,
    // and every column they do not describe too, so a document read and
    // saved again keeps its row byte for byte.
    IndexRow stored;

    const DocKind &kind() const { return docKind(letter); }
    // 提出 counts as submitted (DocKind::isSubmittedState).
    bool isSubmitted() const;

    // Read-only views for those that show or print the document; nothing
    // writes them back: a save writes each whole field as it stands.
    //
    // The remarks block's three lines, and whether they print in the
    // theme's ink (splitRemarks).
    QStringList remarksLines() const;
    bool remarksInInk() const;
    // Whether the company's own lines are printed: other kinds always; an
    // order by its own-info flag, where an own-info part that the row a
    // save writes leaves empty (another writer's "1,0,") prints them too,
    // though the page reads it as 0 (`ownInfo`).
    bool printsOwnInfo() const;
    // The order's six party lines, from `partyBlock`; other kinds: six
    // empty lines.
    QStringList partyLines() const;
};

// The remarks block "line<>line<>line<>flag" taken apart: split at "<>" into
// exactly four parts (missing parts empty, the fourth takes the rest), its
// three lines and whether they print in the theme's ink: the fourth part is
// exactly "1"; anything else prints black. The remarks box ticks "印刷色" by
// this reading too, so the tick shows what prints.
struct RemarksParts {
    QStringList lines = QStringList(3, QString());
    bool ink = false;
};
RemarksParts splitRemarks(const QString &block);
// "%s<>%s<>%s<>%d": the three lines and "1" or "0".
QString joinRemarks(const RemarksParts &remarks);

// A cleared document of the kind: every text empty, fifteen ManageInfo slots.
Document newDocument(const DocKind &kind);

// The fields from a row of the kind's index, as its column table places
// them; `stored` keeps the row. Missing columns and parts read as empty,
// numbers by their leading integer (no digits: 0).
Document documentFromRow(const DocKind &kind, const IndexRow &row);

// The row a save writes: the kind's columns from the fields (see `stored`),
// every further stored column after them. A new document gets exactly the
// kind's count of columns, the fixed ones of its table included.
IndexRow rowFromDocument(const Document &doc);

// Why a field cannot be stored.
struct DocFieldProblem {
    DocFieldRef where;
    QString name;              // the field's name in the message: "件名"
    bool separator = false;    // a TAB, CR, LF, or "<>" outside a block
    QString rejected;          // the characters CP932 lacks and the control characters (each once)
};

// The first field whose text would break its row, cannot be written in
// CP932 or holds a control character (sjis::isRefusedControl); none when
// every field can be stored. Fields whose meaning equals the stored row's,
// and item cells that are among `storedItems`, are not looked at (they are
// written back as read). Blocks (the remarks, the memo, the order's party
// block) may hold "<>", their line break.
std::optional<DocFieldProblem> unstorableField(const Document &doc);
// The message for it, to show where the user typed it.
QString unstorableFieldMessage(const DocFieldProblem &problem);

// A new document made of stored text (a copy, a conversion, a receipt from
// a payment) without the refused control characters another computer
// stored (sjis::isRefusedControl): every text field the kind's column table
// names and every item cell, the rest of each text kept. `taken` names each
// field that held one by its name ("件名") and each item line as
// "明細 n行目" (itemLineName), where given.
void takeOutControls(Document &doc, sjis::ControlsTakenOut *taken);

// An amount as a page writes it: ASCII digits with thousands commas, a
// leading "-" and decimals allowed ("10,000", "10000", "-1,234.5").
bool isAmountText(const QString &text);
// The most digits a receipt's amount has before its point: as many as a
// double holds exactly and its breakdown writes out in full.
inline constexpr int kMaxAmountDigits = 15;
// The digits of a text before its point (commas and a sign not counted),
// and whether they are at most that many.
int amountDigits(const QString &text);
inline bool fitsAmountDigits(const QString &text) { return amountDigits(text) <= kMaxAmountDigits; }
// The refusal of an amount with more.
QString amountDigitsRefusal();

// Typed text as a single-line field may hold it: no TAB, CR, LF or "<>".
bool isStorableLine(const QString &text);
// A typed multi-line text as a block: CR LF, CR and LF become "<>". The text
// must not hold a TAB or "<>" of its own (isStorableBlockText).
QString textToBlock(const QString &text);
bool isStorableBlockText(const QString &text);
// A block back to lines: each "<>" becomes CR LF.
QString blockToText(const QString &block);
