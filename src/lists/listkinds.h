#pragma once
// What the six list pages differ by, as data: the columns, how an index row
// becomes a list row, the totals, the captions and texts, the search fields
// and the columns a deletion reads. One table, in docKinds() order; the page
// (listpage.h), the search (listsearch.h), the sort and the CSV export all
// read it. No window code here: tests call every routine directly.

#include "store/doccolumns.h"
#include "store/dockind.h"
#include "store/indexrow.h"
#include "store/listcells.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct ListKindSpec;

// One row of a list page: the index row as it was read and its number. The
// texts of its cells are made from the index row when first asked for (the
// rows painted, exported or sorted), not for every row at loading; what a
// cell shows is made once and kept.
class ListRow
{
public:
    ListRow() = default;
    ListRow(const ListKindSpec &spec, IndexRow row, int number);

    // The text shown in list column `column` ("" beyond the columns).
    QString cell(int column) const;
    // The row's text of the column (ListRowTexts): an amount without its
    // commas, the stored value where the cell shows a word.
    QString text(int column) const;
    // The value of the column's text (listAmount) without making the text.
    double value(int column) const;

    const IndexRow &indexRow() const { return m_row; }
    // The kind's amount as read when the row was made (0 when the kind has
    // no amount column) and whether its field holds anything.
    double amount() const { return m_amount; }
    bool hasAmount() const { return m_hasAmount; }
    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }

private:
    struct Cells : QSharedData {
        QStringList texts;   // member 0 unused
    };

    const ListKindSpec *m_spec = nullptr;
    IndexRow m_row;
    // The value of the kind's amount column, read when the row is made (the
    // load reads that column of every row for its totals anyway): a sort by
    // the amount reads it here, in the rows' own order, not from each line.
    double m_amount = 0;
    int m_number = 0;
    bool m_hasAmount = false;
    mutable QExplicitlySharedDataPointer<Cells> m_cells;   // the shown texts, once asked for
};
Q_DECLARE_TYPEINFO(ListRow, Q_RELOCATABLE_TYPE);

struct ListColumn {
    ListColumn(QString caption, int format, int width, bool numeric, CellFrom from,
               DocField field = DocField::Number, int index = -1)
        : caption(std::move(caption)), format(format), width(width), numeric(numeric), from(from), field(field),
          index(index)
    {
    }

    QString caption;
    int format;     // 0 left, 1 right, 2 centre (LVCFMT_*)
    int width;      // pixels; kCostWidth / kRatioWidth follow the Genka setting
    bool numeric;   // sorts by its value
    CellFrom from;  // what the cell shows
    DocField field = DocField::Number;  // the field it reads
    int index = -1;                     // ... its slot
    // What it shows, as the list print names it.
    ListCellKey key() const { return {from, {field, index}}; }
    // Where the field stands in the kind's rows (IssueDate and Reference:
    // the year and the date, the kind and the number), from its column table.
    ColumnPlace place;
    ColumnPlace second;
};

inline constexpr int kCostWidth = -1;
inline constexpr int kRatioWidth = -2;

enum class ListTotalsKind { Invoice, Estimate, Single, Receipt, None };

struct SearchField {
    int column;        // index column compared (from the column table); -2 every document of the period
    QString caption;
};

// Where the fields the totals add stand in the kind's rows.
struct ListSumFields {
    ColumnPlace amount, sales, received, rebate, contract;
};

struct ListKindSpec {
    const DocKind &doc;
    QList<ListColumn> columns;        // column 0 (the row number) included
    int dateColumn;                   // the issue date (statements: the year): first sort column
    int noColumn;                     // the document number
    bool yearWhole;                   // the date column is the year itself (statements)
    int costColumns[2];               // left out of the CSV when costs are hidden; -1 none
    ListTotalsKind totals;
    QString singleTotalFormat;        // Single: "納品総額 %1円"
    ListSumFields sums;

    // Captions and texts.
    QString listTitle;                // group box 1078
    QString emptyText;                // no year when showing
    QString syncEmptyText;            // no year at 同期
    QString resetTip;                 // tool tip of リセット
    QString csvPrefix;                // default CSV name of the whole list
    QString logSubject;               // "請求書" in "請求書リスト読み出し表示->..."
    QString listClass;                // "CDlgMgSeikyu"
    QString pageClass;                // "CDlgMgSeikyuE"

    // Search: CDlgSearch's kind (-1: the statement dialog), the column of the
    // amount (-1 none) and the field table.
    int searchKind;
    int amountColumn;
    QList<SearchField> fields;

    // Deletion: the list columns of the second and third detail texts and of
    // 提出, the texts of the refusal and the confirmation (%1 first detail,
    // %2 number, %3 second, %4 third detail; statements: number, 書類,
    // 得意先名, 件名), and whether an empty 提出 counts as submitted.
    int detailColumns[2];
    int submitListColumn;
    QString refusalText;
    QString confirmText;
    bool emptySubmitRefused;

    // The search offers the payment dates 入金日 and 入金予定 (invoices):
    // their picker starts at the list's year, and a whole month of them
    // ("2024/04/全") or of the issue date ("04月全日") is found by the date's
    // first bytes; else a whole month of the issue date is found anywhere
    // in the date.
    bool searchesPaymentDates = false;

    // The list column that shows the amount (from the columns); -1 none.
    int amountListColumn = -1;
};

// The spec of a kind letter (S N M D R O).
const ListKindSpec &listSpec(QChar letter);

// The width a column is inserted with: the cost and ratio columns are 0 when
// costs are hidden.
int columnWidth(const ListColumn &column, bool costHidden);

// The list column that shows `from` (of `field`, where given); -1 none.
int listColumn(const ListKindSpec &spec, CellFrom from, std::optional<DocField> field = std::nullopt);

// --- rows and totals --------------------------------------------------------

// The decimal value at the start of a text after its commas are removed, as
// C's strtod reads a plain decimal (blanks, sign, digits, one point); 0 when
// it begins with no number. Doubles hold every amount up to 2^53 exactly.
double listAmount(QStringView text);

// The row of an index line, numbered `number` (member 0 of cells and texts).
ListRow makeListRow(const ListKindSpec &spec, IndexRow row, int number);

// The invoice's 課税売上 of an index row: the amount less its tax.
double taxableSales(const IndexRow &row);

struct ListSums {
    double billed = 0, received = 0, discount = 0;   // invoices, counted rows only
    double total = 0, contracted = 0;                // other kinds
    int rows = 0, contracts = 0;
    void add(const ListKindSpec &spec, const IndexRow &row);
    // The same for a list row of the kind: its amount as the row read it.
    void add(const ListKindSpec &spec, const ListRow &row);

private:
    void add(const ListKindSpec &spec, const IndexRow &row, bool counted, double amount);
};

// The totals texts of a kind: four for invoices (請求, 入金, 値引, 売掛 with
// "円"), one for estimates, delivery slips, orders and receipts, none for
// statements.
QStringList totalsTexts(const ListKindSpec &spec, const ListSums &sums);

// "2024(令和6)年度  全データ 3件".
QString yearCaption(const QString &year, int count);

// --- sorting ------------------------------------------------------------------

// Sorts the rows by list column `column` (numeric columns by their whole
// value, others by the locale's collation), descending when asked, keeping
// rows of equal keys in their order; then renumbers member 0 from n down to 1.
void sortListRows(const ListKindSpec &spec, QList<ListRow> &rows, int column, bool descending);
// Member 0 of the rows: n at the top down to 1.
void renumberRows(QList<ListRow> &rows);

// --- the row a deletion reads -----------------------------------------------

struct ListRowRef {
    QString year;      // of the row's own document
    QString number;
    QString details[3];
    QString submit;
    QString date;      // the date cell as shown ("2024/05月12日"; statements the year)
};
ListRowRef rowRef(const ListKindSpec &spec, const ListRow &row);
