#pragma once
// The picker edits of the editor pages and of the conditions dialog: the
// rows of the one picker edit (controls/pickeredit.h) that make each field
// what the system has it do, and the owners they ask.
//
//   FieldEditClass::Number    the document number
//   FieldEditClass::Year      the year (takes no clicks)
//   FieldEditClass::Date      the issue date (the date picker on a click;
//                             the year goes into its companion)
//   FieldEditClass::DueDate   the invoice's due date (the date picker on a
//                             double click)
//   FieldEditClass::Customer  the customer (its picker; the honorific where
//                             the page has its list)
//   FieldEditClass::Subject   the subject (the phrase list of the page's
//                             kind; registration into it)
//   FieldEditClass::Staff     the staff (its picker)
//   FieldEditClass::ItemText  the statement item (its page's picker;
//                             registration into the statement-item list)
//   makeConditionEdit         a condition of the conditions sub-dialog or a
//                             receipt's breakdown line (its owner's picker
//                             of its line; registration into the phrase
//                             list of its line)
//
// A header field asks the page it sits on (CFieldEditOwner) whether its
// document may change, a condition field the dialog it sits on
// (CKenSubOwner); the kind and the line a field belongs to are its row's.
//
// What a person types or pastes into a header or condition field is made
// storable as it comes: look-alikes become their Shift-JIS characters, and
// TAB, CR, LF, "<>", control characters and characters Shift-JIS lacks are
// taken out again with a message. A control character the field held before
// the edit (another program stored it) goes with the edit, and the one box
// names the field rather than speaking of a paste.

#include "controls/celltwinsnm.h"
#include "controls/pickeredit.h"
#include "editors/common/editorkind.h"
#include "editors/common/editorpickers.h"

// What a header field asks the page it sits on, besides the table's
// questions (submitted, held by another computer).
class CFieldEditOwner : public CTableTwinOwner
{
public:
    // The computer that holds the open document.
    virtual QString workingComputer() const = 0;
    // Read-only as while held, because the page's own block could not be
    // taken: nobody else is at work.
    virtual bool isBlockNotTaken() const { return false; }
    // Selects the first honorific that begins with `prefix` (the first
    // entry for an empty one).
    virtual void selectHonorific(const QString &prefix) = 0;
    // Opens the page's picker of a field (the statement item's); nothing
    // where the page has none.
    virtual void openFieldPicker(int control) { Q_UNUSED(control); }
};

// What a condition field asks the dialog it sits on: the conditions
// sub-dialog, the receipt editor.
class CKenSubOwner
{
public:
    virtual ~CKenSubOwner() = default;
    // The owner's submitted test and its held-elsewhere flag.
    virtual bool isKenSubSubmitted() const = 0;
    virtual bool isKenSubHeldElsewhere() const = 0;
    // The owner's picker of item 0-3 (A-D): the conditions' 納期日, 納入場所,
    // 支払方法 and 有効期限 buttons, the receipt's 内訳1-4.
    virtual void OnKenSubPicker(int item) = 0;
};

// The row of a header field's class on a page of the kind.
const PickerEditRow &fieldEditRow(FieldEditClass edit, const DocKind &kind);
// Makes `edit` the header field `field` of a page of the kind: its row, the
// companion and label of its picker, and its typing made storable.
void makeFieldEdit(CPickerEdit &edit, const FieldEdit &field, const DocKind &kind, CEdit *companion);

// The phrase lists of the condition fields: the conditions sub-dialog's
// (納期日, 納入場所, 支払方法, 有効期限) and the receipt's breakdown lines
// (内訳1-4).
enum class ConditionLists { Conditions, Breakdown };
inline constexpr int kConditionLines = 4;
// Makes `edit` the condition field of line 0-3 of those lists: its
// owner's picker of that line, registration into that line's list, and its
// typing made storable.
void makeConditionEdit(CPickerEdit &edit, ConditionLists lists, int line);
// The text a field keeps of what was typed: look-alikes mapped, TAB, CR, LF
// and "<>" taken out, control characters and characters Shift-JIS lacks
// taken out. `message` gets the box to show, empty when nothing was taken
// out.
QString storableFieldText(const QString &typed, QString *message);

// The date text a date picker opens on ("YYYY年MM月DD日"), built from a year
// text and a month-day text ("MM月DD日"); empty when the year is not
// within [minYear, maxYear] or the month not 1-12 (the day is not looked at).
QString pickerDateText(const QString &year, const QString &monthDay, int minYear, int maxYear);
// A whole date text "YYYY年MM月DD日" split into its year and month-day parts.
void splitPickerDate(const QString &date, QString *year, QString *monthDay);
// The date text the invoice's due date opens its picker on, from its button
// and from the field alike: the field's first 14 bytes (the picker's form)
// when they begin with a four-digit year and a month 1-12, else empty. The
// picker itself judges the year and the day, and shows a date it does not
// offer as it is, marked.
QString dueDatePickerText(const QString &dueDate);

// Appends `text` of the field `place` ("件名"), cut to `limitBytes`, as a new
// line to a phrase list under the list's lock, with the registration's
// messages: the question under `caption`, `doneText` when it was written. A
// control character the field showed as another program stored it is left
// out of the phrase, with one box naming the field. FALSE when it was
// refused or failed (one message shown).
bool registerPhrase(const QString &listPath, const QString &place, const QString &text, int limitBytes,
                    const QString &caption, const QString &doneText = QStringLiteral("件名フィールドに登録しました。"),
                    const QString &question = QStringLiteral("文字列を登録しますか？　　"));
