#pragma once
// The column tables: for each layout of a year index row (document rows of
// invoices, delivery slips and estimates; order rows; statement rows;
// receipt rows) one table that says where each field of a Document stands
// and whether an edit of it counts as a change of the document. Reading and
// writing a row (Document), the field checks of the save, the editor page's
// binding (with the editors' own table of the controls that show the
// fields) and the list cells all go through these tables; nobody reads a
// column by its number.
//
// A field is a whole column or a part of one: the "#" parts of the
// CostRoundField, the order's flags "tax,form,own", the order's margin
// before the grave accent and its party block after it, the statement's
// reference (the kind's four bytes, then the number). A column that splits
// into parts is written by joining them; the last part takes the rest of
// the column when it is read. No field stands for the whole of such a
// column: its parts are its one truth.
//
// Adding a field is one row of its layout's table (and, when it is new to
// Document, its member there).

#include "store/document.h"

#include <QList>
#include <QString>
#include <QStringView>

// Where a field stands in its row.
struct ColumnPlace {
    int column = -1;
    // A part of the column: the column splits at `separator` into `parts`
    // parts (the last takes the rest) and the field is part `part`; or,
    // with `cutBytes`, into the head of at most that many CP932 bytes (part
    // 0) and the rest (part 1), joined without a separator.
    QStringView separator = {};
    int part = 0;
    int parts = 1;
    int cutBytes = 0;

    bool isWhole() const { return parts == 1; }
    bool isLast() const { return part == parts - 1; }
};

// One field of a layout.
struct DocColumnField {
    DocField field = DocField::Number;
    int index = -1;                        // Manage: the slot; Breakdown: the line
    ColumnPlace place;
    // The Document member that holds it: a text, a number (written "%d",
    // read as its leading integer), or entry `index` of a list.
    QString Document::*text = nullptr;
    int Document::*number = nullptr;
    QStringList Document::*list = nullptr;
    int absent = 0;                        // a number whose column (or part) the row lacks reads as this
    bool counts = false;                   // an edit of it counts as a change of the document
    bool block = false;                    // a "<>" block: may hold "<>", its line break
    QString name;                          // its name in messages: "件名"

    DocFieldRef ref() const { return {field, index}; }
    bool isNumber() const { return number != nullptr; }
};

// A column that no field fills: a new row holds this text there.
struct FixedColumn {
    int column;
    QString text;
};

struct DocColumns {
    IndexLayout layout;
    QList<DocColumnField> fields;
    QList<FixedColumn> fixed;
};

// The table of a layout, and the fields a kind's rows hold (those whose
// column lies within the kind's count of columns: the invoice's due date is
// column 30 of the document rows, which estimates and delivery slips end
// before).
const DocColumns &docColumns(IndexLayout layout);
const QList<DocColumnField> &docFields(const DocKind &kind);

// The field of a kind's rows; null when they do not hold it.
const DocColumnField *docField(const DocKind &kind, DocFieldRef ref);
// The column that holds a field (all of it or a part); -1 when none does.
int docColumn(const DocKind &kind, DocFieldRef ref);

// A field of a stored row, without taking the row apart: the column or its
// part ("" where the row ends before it). Valid while the row is.
QStringView fieldView(const IndexRow &row, const ColumnPlace &place);
// The part of a column's text a place names (the whole text for a whole
// column).
QStringView partView(QStringView column, const ColumnPlace &place);
QString fieldText(const IndexRow &row, const DocColumnField &field);
// Whether the row reaches the column (and, for a part, the part) at all: a
// short row of another writer may end before it.
bool rowHolds(const IndexRow &row, const ColumnPlace &place);
// A number field: its leading integer; `absent` when the row lacks the column or the part.
int fieldNumber(const IndexRow &row, const DocColumnField &field);

// A field of a document as text (a number as "%d"), and set from text (a
// number as its leading integer).
QString docText(const Document &doc, const DocColumnField &field);
void setDocText(Document &doc, const DocColumnField &field, const QString &text);
