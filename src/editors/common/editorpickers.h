#pragma once
// The pickers of the master data as the editor pages and their field edits
// open them: each placed at its field by the placement rule, run modally and
// read back. The pickers themselves are src/master's.

#include "store/indexrow.h"

#include "platform/core/messagebox.h"

#include <QChar>
#include <QPoint>
#include <QString>

#include <optional>

class QWidget;

// A picker that opens at a field: the field's screen left and top and the
// vertical offset of the placement rule, and the field's text.
struct FieldPickerRequest {
    QWidget *parent = nullptr;
    QPoint pos;
    int dy = 0;
    QString current;
};

// A picker's clearing button ends it with this result.
inline constexpr int ID_FIELD_PICKER_CLEARED = 1010;

struct FieldPickerAnswer {
    int result = IDCANCEL;   // IDOK, IDCANCEL or ID_FIELD_PICKER_CLEARED
    QString text;            // IDOK: the picked text
};

// The customer picker hands back a name however it closed: the picked
// customer's with its honorific, or the name its own field holds with an
// empty honorific.
struct CustomerPickerAnswer {
    QString name;
    QString honorific;
};

// A stored document picked in the recall list for the page's copy command.
struct RecalledDocument {
    QChar letter;            // its kind
    IndexRow row;            // its index row as listed
    QString itemFile;        // its item file
};

// The subject phrases of a kind letter (CDlgSelectKenm).
FieldPickerAnswer pickSubject(const FieldPickerRequest &r, QChar letter);
// The statement items (CDlgSelectKenSub of list E, "明細項目").
FieldPickerAnswer pickStatementItem(const FieldPickerRequest &r);
// The staff names (CDlgSelectSign).
FieldPickerAnswer pickStaff(const FieldPickerRequest &r);
// A date (CDlgSelectDateD); `current` is the date text "%d年%02d月%02d日" or
// empty, the answer the picked date in that form.
FieldPickerAnswer pickDate(const FieldPickerRequest &r, const QString &label);
// The customers (CDlgSelectClient); `current` is the field's name.
CustomerPickerAnswer pickCustomer(const FieldPickerRequest &r);
// The party picker of the order page (CDlgSelectClientB): the PartyBlock
// of the clicked customer; none when it closed any other way.
std::optional<QString> pickParty(const FieldPickerRequest &r);
// The remarks box of a kind letter (CDlgContact): the block as the box
// leaves it (unchanged when nothing was saved there).
QString editRemarks(QWidget *parent, QChar letter, const QString &remarks, bool submitted, bool held);
// The recall list (CDlgCallList) of a kind letter's stored documents: the
// document taken; none when it was closed or the kind is not offered.
std::optional<RecalledDocument> recallDocument(QWidget *parent, QChar letter);
