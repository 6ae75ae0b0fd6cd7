#pragma once
// The editors' binding table: for each layout of a year index row, the
// control of the editor page that shows each field of the layout's column
// table (store/doccolumns.h). The store knows where a field stands in its
// row; which control shows it is the editors' business alone.
//
// Adding a field that a page shows is one row here (and one row of its
// layout's column table, and the control in the page's template).

#include "store/doccolumns.h"

// A field of a layout and the control that shows it.
struct FieldBinding {
    DocField field;
    int index = -1;   // Breakdown: the line; -1 every entry of the field
    int control = 0;
};

// The bindings of a layout.
const QList<FieldBinding> &fieldBindings(IndexLayout layout);

// The control that shows a field of a kind's rows on its editor page; 0
// when none does or the kind's rows do not hold the field.
int fieldControl(const DocKind &kind, DocFieldRef ref);
// The same for a field of the kind's column table.
int controlOf(const DocKind &kind, const DocColumnField &field);
