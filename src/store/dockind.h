#pragma once
// The six document kinds and everything that tells them apart: letters,
// folder and files in the data store, names and texts and settings. This
// table is the one place that knows these facts; the path routines, the
// editor and list pages, the page view and the main frame all read it. The
// ids of their pages, templates and menu commands are the windows' own: the
// editors' rows (editorkind.h) and the list pages' rows (listpage.h).

#include <QChar>
#include <QString>

#include <array>
#include <span>

// What the columns of a kind's index row mean.
enum class IndexLayout {
    Document,  // S M N: the document row (header, ManageInfo 15-29, invoices' due date 30)
    Order,     // O: the document row with its own columns 0 (flags) and 13 (margin and party)
    Detail,    // D: the statement row
    Receipt,   // R: the receipt row, no item file
};

// The number is column 1 of every index row.
inline constexpr int kIndexNumberColumn = 1;

// An item table as its page and its printed form lay it out: the pairs it
// holds, the pairs of the first printed page and those each later page adds
// (the pairs are labelled "page-line" by them).
struct LineItemLayout {
    int pairs;
    int firstPageRows;        // h
    int laterPageExtraRows;   // l
};
// The documents' (S N M O), by PrintDirection: Tate, Yoko, Yoko1.
inline constexpr std::array<LineItemLayout, 3> kDocumentItemLayouts{{{200, 16, 7}, {203, 8, 7}, {200, 11, 10}}};

struct DocKind {
    QChar letter;            // DocTypeLetter: S N M D R O
    QChar numberLetter;      // the first letter of its DocumentNumbers (orders: C)
    QChar jobMode;           // its mode of the worker list (statements: E)

    // Data store.
    QString folder;          // kind folder: "Seikyu"
    QString indexName;       // year index: "Sk.inx" in the year folder; receipts:
                             // "Re%1.inx" (%1 the year) directly in the kind folder
    QString itemExt;         // item file extension ".sk"; empty: no item files
    QString yearFolderFail;  // text after a year folder that cannot be made
    QString folderLabel;     // "請求": "請求データ収納フォルダ…", "請求フォルダ生成エラー"

    // Names and texts.
    QString name;            // "請求書"
    QString askPrefix;       // "請求No ": the save question names the number; empty: it does not
    QString saveCaption;     // "請求書の保存"

    // What the document holds.
    bool hasLineItems;       // a line-item table, stored in the item file
    bool hasTax;             // consumption tax (all but statements)
    bool hasConditions;      // the four DocConditions in ManageInfo 0, 2, 3, 4 (estimates, orders)
    // Its item table (hasLineItems) by PrintDirection: Tate, Yoko, Yoko1.
    std::array<LineItemLayout, 3> itemLayouts = {};

    // Its year index rows. Where each field stands is told by the column
    // table of its layout (doccolumns.h); the number is column 1 of every
    // kind (kIndexNumberColumn).
    IndexLayout layout;      // which column table
    int indexColumns;        // columns a save writes: S 31; M N O 30; D R 15
    int orderColumn;         // rows stand newest first by the bytes of this column:
                             // the issue date 3; statements the reference 2

    // Settings.
    int settingsList;        // place in the per-kind lists of BaseSettings (M N S D O); -1 none
    int taxModeLine;         // BaseSettings line of the default TaxMode; -1 none
    bool takesDateNotation;  // the default DateNotation (BaseSettings line 9)
    int startPageChoice;     // the StartPage value that opens its list; -1 none
    QString coverKey;        // profile key "TchkS": the cover page goes with it; empty none
    QString sealKey;         // profile key of the staff-seal frames ("Sk"); empty none
    QString coverSealKey;    // ... of its cover page ("Skt"); empty none
    QString printSettings;   // its print settings in the shared INF folder: seal choice
                             // and stamp frames "printS.pos" (receipts: the seal
                             // choice, "receipt.pos"); empty none
    QString coverPrintSettings;  // ... of its cover page ("printTS.pos"); empty none
    QString subjectList;     // the subject phrase list in INF: "Kenmei.dst"
    QString subjectBlock;    // the named block of its editor: "FKIS"; empty: no editor
                             // (the statement's subject picker shows the lists of S, N, M)
    QString remarksFile;     // the personal default remarks: "ContSk.dst"; empty none

    // A 提出 state that submits: empty, any state but "まだ"; else one
    // that begins with this ("提出済" of receipts: "提出済/紙", "提出済/PDF").
    QString submittedPrefix = {};
    // Its ManageInfo follows the payment (invoices): 売上計上, 回収, 入金日,
    // 入金額, 値引 and 入金予定日; its 提出 states add 差額請求 and 再請求, and
    // a converted document starts booked as sales and uncollected.
    bool tracksPayment = false;
    // Its numbers name a file (the item file): else a number is any text a
    // row can hold.
    bool numberNamesFile() const { return !itemExt.isEmpty(); }
    // Whether a 提出 state counts as submitted.
    bool isSubmittedState(const QString &state) const;

    // The year index of a year: "Sk.inx" or, for receipts, "Re2026.inx".
    QString indexFileName(const QString &year) const;
    // The item file of a document number: "S26-121301.sk"; "" without item files.
    QString itemFileName(const QString &id) const;
    // Receipts keep their indexes directly in the kind folder.
    bool hasYearFolders() const { return !indexName.contains(u'%'); }
    // Its subject edit has a phrase list of its own (the statement's
    // subject picker shows those of S, N and M).
    bool hasOwnSubjectList() const { return !subjectBlock.isEmpty(); }
};

inline constexpr int kDocKindCount = 6;

// Every kind, in page order: invoice, delivery slip, estimate, statement,
// receipt, order. This is also the order in which their folders are made
// and their editors are asked to save.
std::span<const DocKind, kDocKindCount> docKinds();

// The kind of a DocTypeLetter; null for any other character.
const DocKind *findDocKind(QChar letter);
// The kind of a letter the caller knows to be one (S N M D R O).
const DocKind &docKind(QChar letter);
// The kind of a worker-list mode; null for other modes.
const DocKind *docKindOfJobMode(QChar mode);
// The kind that the StartPage value opens; null for any other value.
const DocKind *docKindOfStartPage(const QString &value);
// The place of a kind in docKinds().
int docKindIndex(const DocKind &kind);

// The entry of a kind letter (S N M D R O) in a table of the caller's laid
// out in docKinds() order.
template <typename T>
const T &perKind(const T (&table)[kDocKindCount], QChar letter)
{
    return table[docKindIndex(docKind(letter))];
}
