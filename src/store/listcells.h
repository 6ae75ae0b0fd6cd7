#pragma once
// What a cell of a document list shows of its index row, and a list column
// named by it. The lists make their cells by it (lists/listkinds.h); the list
// print's slots name the column they show by it (render/printmg.h), as the
// lists' own look-ups do, never by the column's number.

#include "store/document.h"

// What a list cell shows of its index row: the fields of the kind's column
// table (doccolumns.h). Most cells are one field as it is; an amount cell
// shows the field with its commas and reads without them; the others derive
// a word or a value from one or more fields.
enum class CellFrom {
    Number,      // the row number
    Field,       // the field as it is
    Amount,      // the field; read without commas
    IssueDate,   // year "/" month and day: "2024/05月12日"
    Reference,   // the statement's reference: its kind and number
    Booked,      // "計上" for "1", else "-"; reads the field
    Billed,      // "請求済" for "1", else ""; reads the field
    Taxable,     // the invoice's 課税売上 (taxableSales)
    OrderType,   // "注文" or "請書" by the order's OrderForm
};

// A list column by what it shows: how its cell is made and the field it
// reads (left as it is for a cell of none or of several fields).
struct ListCellKey {
    CellFrom from = CellFrom::Field;
    DocFieldRef field = {};

    friend bool operator==(const ListCellKey &a, const ListCellKey &b)
    {
        return a.from == b.from && a.field.field == b.field.field && a.field.index == b.field.index;
    }
};
