#pragma once
// The editors' binding table: for each layout of a year index row, the
// control of the editor page that shows each field of the layout's column
// table (store/doccolumns.h). The store knows where a field stands in its
// row; which control shows it is the editors' business alone.
//
// Adding a field that a page shows is one row here (and one row of its
// layout's column table, and the control in the page's template).
//
// The Document member that holds a field decides the controls it may bind
// (bindAs): a text shows in an edit, a label or a combo box's text, an entry
// of a list in an edit or a label, a number in a radio group (the index of
// its radio) or a check box. A row that binds a field where it cannot show
// is refused by name (bindingProblems): the tests check every kind, a debug
// build checks at start-up, and the page binds no such row.

#include "store/doccolumns.h"

#include "platform/win/dialogtemplate.h"

#include <QStringList>

// A field of a layout and the control that shows it.
struct FieldBinding {
    DocField field;
    int index = -1;   // Breakdown: the line; -1 every entry of the field
    int control = 0;
    // Stays usable on a locked page: its part says why it cannot change when
    // it is entered, and the save refuses what changed (the statement's
    // reference kind). Every other control is locked with its page.
    bool usableWhenLocked = false;
};

// The bindings of a layout.
const QList<FieldBinding> &fieldBindings(IndexLayout layout);

// How a field binds to a control of that kind; None where it cannot show
// there (ManageInfo shows through the management labels, not a binding).
enum class BindAs {
    None,
    Text,        // a text in an edit or a label
    ListText,    // an entry of a list in an edit or a label
    ComboText,   // a text as a combo box's text
    Radio,       // a number as the index of the radio checked in a group
    Check,       // a number as a check box's state
};
BindAs bindAs(const DocColumnField &field, resources::ControlKind control);

// The binding row that gives a field of the kind's rows its control; null
// when none does.
const FieldBinding *fieldBinding(const DocKind &kind, const DocColumnField &field);

// What is wrong with a binding row for a field of the kind's rows on a page
// of that template, naming the row: the template has no such control, or
// the field cannot show in it. Empty when it binds.
QString bindingProblem(const DocKind &kind, const DocColumnField &field, const FieldBinding &binding,
                       const resources::DialogTemplate &page);
// Every problem of the rows for the fields of the kind's rows; the second
// form checks the kind's own rows against its editor's template.
QStringList bindingProblems(const DocKind &kind, const QList<FieldBinding> &bindings,
                            const resources::DialogTemplate &page);
QStringList bindingProblems(const DocKind &kind);

// The control that shows a field of a kind's rows on its editor page; 0
// when none does or the kind's rows do not hold the field.
int fieldControl(const DocKind &kind, DocFieldRef ref);
// The same for a field of the kind's column table.
int controlOf(const DocKind &kind, const DocColumnField &field);
