#include "editors/common/fieldedits.h"

#include "controls/blockbusy.h"
#include "editors/common/fieldbindings.h"
#include "master/picklists.h"
#include "store/datetexts.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"
#include "platform/win/dialogbase.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

const QString kSeparator = QStringLiteral("<>");

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

QString storableFieldText(const QString &typed, QString *message)
{
    QString text = typed;
    bool separators = false;
    // A pasted line break or TAB becomes a blank, the separator of the
    // system's multi-line texts its full-width look.
    for (const QString &s : {QStringLiteral("\r\n"), QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\t")}) {
        if (text.contains(s)) {
            text.replace(s, QStringLiteral(" "));
            separators = true;
        }
    }
    if (text.contains(kSeparator)) {
        text.replace(kSeparator, QStringLiteral("＜＞"));
        separators = true;
    }
    const sjis::Storable storable = sjis::makeStorable(text);
    text = storable.kept();

    QStringList said;
    if (separators)
        said << QStringLiteral("タブ・改行・「<>」は入力出来ません。\n空白と「＜＞」に置き換えました。");
    if (!storable.ok())
        said << sjis::rejectedMessage(storable.rejected);
    if (message)
        *message = said.join(QStringLiteral("\n\n"));
    return text;
}

QString pickerDateText(const QString &year, const QString &monthDay, int minYear, int maxYear)
{
    // The month is the first two characters of "MM月DD日".
    const int y = leadingInt(year);
    const int month = leadingInt(monthDay.left(2));
    if (!inRange(y, minYear, maxYear) || !inRange(month, 1, 12))
        return QString();
    return year + QStringLiteral("年") + monthDay;
}

void splitPickerDate(const QString &date, QString *year, QString *monthDay)
{
    // "YYYY年MM月DD日": four characters of year, 年, then the month and day.
    if (year)
        *year = date.left(4);
    if (monthDay)
        *monthDay = date.mid(5, 6);
}

QString dueDatePickerText(const QString &dueDate)
{
    // "%d年%02d月%02d日" is 14 bytes: ten characters.
    const QString head = sjis::cutToBytes(dueDate, 14);
    QString year, monthDay;
    splitPickerDate(head, &year, &monthDay);
    return isValidYearText(year) && inRange(leadingInt(monthDay.left(2)), 1, 12) ? head : QString();
}

bool registerPhrase(const QString &listPath, const QString &place, const QString &text, int limitBytes,
                    const QString &caption, const QString &doneText, const QString &question)
{
    if (MessageBoxEx(question, caption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    if (listPath.isEmpty()) {
        MessageBoxEx(QStringLiteral("登録に失敗しました。"), QStringLiteral("エラー"), MB_OK | MB_ICONWARNING);
        return false;
    }
    // A field shows a control character another program stored as it
    // stands: the phrase is registered without it, said once. The lists' one
    // appending writer (under the file lock, every line written back with
    // its line end) says itself why it wrote nothing.
    sjis::ControlsTakenOut taken;
    if (!registerPickListEntry(listPath, taken.take(place, text), limitBytes))
        return false;
    if (!taken.isEmpty())
        AfxMessageBox(taken.message(), MB_OK | MB_ICONWARNING);
    MessageBoxEx(doneText, QStringLiteral("登録完了"), MB_OK | MB_ICONINFORMATION);
    return true;
}


// --- The rows -------------------------------------------------------------------

namespace {

CFieldEditOwner *pageOf(CPickerEdit &edit)
{
    return dynamic_cast<CFieldEditOwner *>(CDialogBase::ownerOf(&edit));
}

CKenSubOwner *conditionOwnerOf(CPickerEdit &edit)
{
    return dynamic_cast<CKenSubOwner *>(CDialogBase::ownerOf(&edit));
}

// The lock test of a header field: its page's. `explains`: a refusal is said.
bool pageLocked(CPickerEdit &edit, bool explains)
{
    CFieldEditOwner *page = pageOf(edit);
    if (!page)
        return false;
    const bool held = page->isHeldElsewhere();
    const bool submitted = page->isSubmitted();
    if (explains) {
        if (held)
            showHeldElsewhereBox(edit.window(), page->workingComputer(), page->isBlockNotTaken());
        else if (submitted)
            MessageBoxEx(QStringLiteral("提出済み書類は、書き換えは出来ません。　"),
                         QStringLiteral("提出済み内容の確保"), MB_OK | MB_ICONWARNING);
    }
    return held || submitted;
}

// A picker placed at the field, moved by (dx, dy), with the placement
// rule's vertical offset.
FieldPickerRequest pickerRequestAt(const CPickerEdit &edit, int dx, int dy, int offset)
{
    FieldPickerRequest r;
    r.parent = edit.window();
    r.pos = edit.mapToGlobal(QPoint(0, 0)) + QPoint(dx, dy);
    r.dy = offset;
    r.current = edit.text();
    return r;
}

// A picker's answer into the field: its text, or empty for its clearing button.
void takeAnswer(CPickerEdit &edit, const FieldPickerAnswer &answer)
{
    if (answer.result == IDOK)
        edit.setText(answer.text);
    else if (answer.result == ID_FIELD_PICKER_CLEARED)
        edit.setText(QString());
}

// The date picker: the issue date keeps its year in its companion (the year
// edit) and its month and day in the field; the due date (`whole`) keeps
// the whole date in the field. Clearing empties the field alone.
void pickDateField(CPickerEdit &edit, bool whole)
{
    FieldPickerRequest request = pickerRequestAt(edit, 0, 0, -2);
    if (whole) {
        request.current = dueDatePickerText(edit.text());
    } else {
        const QString year = edit.companion() ? edit.companion()->text() : QString();
        request.current = pickerDateText(year, edit.text(), kIssueDateYears.first, kIssueDateYears.last);
    }
    const FieldPickerAnswer answer = pickDate(request, edit.pickerLabel());
    if (answer.result == IDOK && !whole) {
        QString pickedYear, pickedMonthDay;
        splitPickerDate(answer.text, &pickedYear, &pickedMonthDay);
        if (CEdit *yearEdit = edit.companion())
            yearEdit->setText(pickedYear);
        edit.setText(pickedMonthDay);
        return;
    }
    takeAnswer(edit, answer);
}

void pickCustomerField(CPickerEdit &edit)
{
    const CustomerPickerAnswer answer = pickCustomer(pickerRequestAt(edit, -3, -3, 0));
    if (answer.name.isEmpty())
        return;
    edit.setText(answer.name);
    // A picker closed without a choice gives no honorific: the document
    // keeps its own. A page without an honorific list (the statement, the
    // receipt) takes none.
    if (!answer.honorific.isEmpty())
        if (CFieldEditOwner *page = pageOf(edit))
            page->selectHonorific(answer.honorific);
    edit.setFocus(Qt::OtherFocusReason);
}

// The subject's phrase list of a kind: its own; none for a kind without a
// list of its own (the statement).
QString subjectListPath(const DocKind &kind)
{
    return kind.hasOwnSubjectList() ? docSubjectListPath(kind) : QString();
}

// The name messages give the header field a control shows on a page of the
// kind: its field's ("件名", the receipt's "但書").
QString headerFieldName(const DocKind &kind, int control)
{
    for (const DocColumnField &f : docFields(kind)) {
        if (controlOf(kind, f) == control)
            return f.name;
    }
    return QString();
}

bool conditionLocked(CPickerEdit &edit)
{
    const CKenSubOwner *dialog = conditionOwnerOf(edit);
    return dialog && (dialog->isKenSubSubmitted() || dialog->isKenSubHeldElsewhere());
}

constexpr int kSubjectBytes = 104;
constexpr int kStatementItemBytes = 90;
constexpr int kConditionBytes = 60;

// The document number.
const PickerEditRow kNumber{
    .isLocked = [](CPickerEdit &e) { return pageLocked(e, false); },
    .press = PickerPress::EditWhenFree,
};

// The year: reached with the keyboard only.
const PickerEditRow kYear{
    .press = PickerPress::Ignore,
    .menu = PickerMenu::None,
};

// The issue date: the date picker on a press.
const PickerEditRow kDate{
    .pick = [](CPickerEdit &e) { pickDateField(e, false); },
    .isLocked = [](CPickerEdit &e) { return pageLocked(e, false); },
    .press = PickerPress::Pick,
    .doubleClick = PickerDoubleClick::EditWhenFree,
};

// The invoice's due date: the date picker on a double click.
const PickerEditRow kDueDate{
    .pick = [](CPickerEdit &e) { pickDateField(e, true); },
    .isLocked = [](CPickerEdit &e) { return pageLocked(e, false); },
    .press = PickerPress::EditWhenFree,
    .doubleClick = PickerDoubleClick::Pick,
};

// The customer and its picker.
const PickerEditRow kCustomer{
    .pick = pickCustomerField,
    .isLocked = [](CPickerEdit &e) { return pageLocked(e, true); },
    .press = PickerPress::EditWhenFree,
    .imeOnClick = true,
    .doubleClick = PickerDoubleClick::Pick,
    .keysPick = true,
    .menuAfterPressTest = true,
};

// The subject and the phrase list of the page's kind.
PickerEditRow subjectRow(const DocKind &kind)
{
    return {
        .pick = [&kind](CPickerEdit &e) { takeAnswer(e, pickSubject(pickerRequestAt(e, 0, 0, -2), kind.letter)); },
        .isLocked = [](CPickerEdit &e) { return pageLocked(e, false); },
        .press = PickerPress::EditWhenFree,
        .doubleClick = PickerDoubleClick::Pick,
        .keysPick = true,
        .menu = PickerMenu::Phrase,
        .pickText = QStringLiteral("件名の選択(&L)..."),
        .registerText = QStringLiteral("件名の登録(&R)..."),
        .registerPhrase =
            [&kind](CPickerEdit &e) {
                return registerPhrase(subjectListPath(kind), headerFieldName(kind, CDialogBase::controlId(&e)),
                                      e.text(), kSubjectBytes, QStringLiteral("件名の登録"));
            },
        // As its picker: no 登録 where the kind has no list of its own (the statement).
        .hasPhraseList = [&kind](const CPickerEdit &) { return !subjectListPath(kind).isEmpty(); },
    };
}

// The staff and its picker.
const PickerEditRow kStaff{
    .pick = [](CPickerEdit &e) { takeAnswer(e, pickStaff(pickerRequestAt(e, 0, 0, -2))); },
    .isLocked = [](CPickerEdit &e) { return pageLocked(e, false); },
    .press = PickerPress::Pick,
    .doubleClick = PickerDoubleClick::Pick,
};

// The statement item, whose picker is its page's (the
// page's hidden button 1099 opens it too).
const PickerEditRow kStatementItem{
    .pick =
        [](CPickerEdit &e) {
            if (CFieldEditOwner *page = pageOf(e))
                page->openFieldPicker(CDialogBase::controlId(&e));
        },
    .isLocked = [](CPickerEdit &e) { return pageLocked(e, true); },
    .doubleClick = PickerDoubleClick::Pick,
    .keysPick = true,
    .menu = PickerMenu::Phrase,
    .pickText = QStringLiteral("明細項目の選択(&L)..."),
    .registerText = QStringLiteral("明細項目の登録(&R)..."),
    .registerPhrase =
        [](CPickerEdit &e) {
            return registerPhrase(getKenDeDst(), QStringLiteral("明細項目"), e.text(), kStatementItemBytes,
                                  QStringLiteral("明細項目の登録"),
                                  QStringLiteral("明細項目フィールドに登録しました。"),
                                  QStringLiteral("明細項目フィールドの文字列を登録しますか？　　"));
        },
};

// A condition of the conditions dialog or a receipt's breakdown line:
// line 0-3, whose phrase list is `listPath`, named `name` in messages.
PickerEditRow conditionRow(QString (*listPath)(), int line, const QString &name)
{
    return {
        .pick =
            [line](CPickerEdit &e) {
                if (CKenSubOwner *dialog = conditionOwnerOf(e))
                    dialog->OnKenSubPicker(line);
            },
        .isLocked = conditionLocked,
        .press = PickerPress::EditWhenFree,
        .imeOnClick = true,
        .doubleClick = PickerDoubleClick::Pick,
        .keysPick = true,
        .menu = PickerMenu::Phrase,
        .menuAfterPressTest = true,
        .pickText = QStringLiteral("文字列の選択(&L)..."),
        .registerText = QStringLiteral("文字列の登録(&R)..."),
        .registerPhrase =
            [listPath, name](CPickerEdit &e) {
                return registerPhrase(listPath(), name, e.text(), kConditionBytes, QStringLiteral("文字列の登録"),
                                      QStringLiteral("文字列を登録しました。"));
            },
        .hasPhraseList = [listPath](const CPickerEdit &) { return !listPath().isEmpty(); },
    };
}

// What a person types or pastes into a header or condition field (`name`
// in messages) is made storable as it comes; what was taken out is said, in
// one box. A control character the field held before the edit (another
// program stored it: it shows as a blank) goes with the edit and is said as
// taken out; only one the edit brought in is said as typed or pasted.
void keepTypingStorable(CPickerEdit &edit, const QString &name)
{
    // The field's text after each change: an edit's textEdited comes before
    // its textChanged, and the field's own text is read, as the edit may
    // have been put right meanwhile.
    auto held = std::make_shared<QString>(edit.text());
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, [field = &edit, held] { *held = field->text(); });
    QObject::connect(&edit, &QLineEdit::textEdited, &edit, [field = &edit, held, name] {
        sjis::ControlsTakenOut taken;
        QString message;
        const QString typed = field->text();
        const QString kept = storableFieldText(taken.takeHeld(name, *held, typed), &message);
        if (kept != typed) {
            const int cursor = std::max(0, int(field->cursorPosition() - (typed.size() - kept.size())));
            field->setText(kept);
            field->setCursorPosition(std::min(cursor, int(kept.size())));
        }
        if (!taken.isEmpty())
            message += (message.isEmpty() ? QString() : QStringLiteral("\n\n")) + taken.message();
        if (!message.isEmpty())
            AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    });
}

} // namespace

const PickerEditRow &fieldEditRow(FieldEditClass edit, const DocKind &kind)
{
    // One row per class of header field; the subject's per kind.
    static const std::array<PickerEditRow, kDocKindCount> subjects = [] {
        std::array<PickerEditRow, kDocKindCount> rows;
        for (const DocKind &k : docKinds())
            rows[docKindIndex(k)] = subjectRow(k);
        return rows;
    }();
    switch (edit) {
    case FieldEditClass::Number: return kNumber;
    case FieldEditClass::Year: return kYear;
    case FieldEditClass::Date: return kDate;
    case FieldEditClass::DueDate: return kDueDate;
    case FieldEditClass::Customer: return kCustomer;
    case FieldEditClass::Subject: return subjects[docKindIndex(kind)];
    case FieldEditClass::Staff: return kStaff;
    case FieldEditClass::ItemText: return kStatementItem;
    }
    return kNumber;
}

void makeFieldEdit(CPickerEdit &edit, const FieldEdit &field, const DocKind &kind, CEdit *companion)
{
    edit.setRow(fieldEditRow(field.edit, kind));
    edit.setCompanion(companion);
    edit.setPickerLabel(field.label);
    keepTypingStorable(edit, headerFieldName(kind, field.control));
}

void makeConditionEdit(CPickerEdit &edit, ConditionLists lists, int line)
{
    static const std::array<QString, kConditionLines> conditionNames{
        QStringLiteral("納期日"), QStringLiteral("納入場所"), QStringLiteral("支払方法"), QStringLiteral("有効期限")};
    static const std::array<QString, kConditionLines> breakdownNames{
        QStringLiteral("内訳1"), QStringLiteral("内訳2"), QStringLiteral("内訳3"), QStringLiteral("内訳4")};
    static const std::array<PickerEditRow, kConditionLines> conditions{
        conditionRow(getKennkDst, 0, conditionNames[0]), conditionRow(getKennnDst, 1, conditionNames[1]),
        conditionRow(getKensiDst, 2, conditionNames[2]), conditionRow(getKenkgDst, 3, conditionNames[3])};
    static const std::array<PickerEditRow, kConditionLines> breakdown{
        conditionRow(getKenU1Dst, 0, breakdownNames[0]), conditionRow(getKenU2Dst, 1, breakdownNames[1]),
        conditionRow(getKenU3Dst, 2, breakdownNames[2]), conditionRow(getKenU4Dst, 3, breakdownNames[3])};
    const bool own = lists == ConditionLists::Conditions;
    edit.setRow((own ? conditions : breakdown).at(line));
    keepTypingStorable(edit, (own ? conditionNames : breakdownNames).at(line));
}
