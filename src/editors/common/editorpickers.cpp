/*
 * Runs the pickers modally and hands their results back as plain values, so callers touch no
 * dialog class. The functions build their dialog on the stack, set its inputs before DoModal and
 * read its members afterwards, while it still exists. Nothing is kept between calls.
 */
#include "editors/common/editorpickers.h"

#include "master/dlgcalllist.h"
#include "master/dlgcontact.h"
#include "master/dlgselectclient.h"
#include "master/dlgselectdate.h"
#include "master/picklistdialogs.h"
#include "resources/ids/dlgselectdate.h"
#include "resources/ids/listpicker.h"

// The pickers' clearing buttons end them with the clearing result.
static_assert(IDC_PICK_CLEAR == ID_FIELD_PICKER_CLEARED && IDC_DATE_CLEAR == ID_FIELD_PICKER_CLEARED);

namespace {

// A template because it relies only on the three position members, not on a common base class.
template <class Dialog>
void placeAt(Dialog &dlg, const FieldPickerRequest &r)
{
    dlg.m_nPosX = r.pos.x();
    dlg.m_nPosY = r.pos.y();
    dlg.m_nPosDy = r.dy;
}

// The text is copied whatever the result, so callers must look at the result first;
// ID_FIELD_PICKER_CLEARED passes through unchanged.
FieldPickerAnswer runListPicker(CListPicker &picker, const FieldPickerRequest &r)
{
    placeAt(picker, r);
    picker.m_strCurrent = r.current;
    FieldPickerAnswer answer;
    answer.result = picker.DoModal();
    answer.text = picker.m_strResult;
    return answer;
}

} // namespace

FieldPickerAnswer pickSubject(const FieldPickerRequest &r, QChar letter)
{
    CDlgSelectKenm picker(letter, r.parent);
    return runListPicker(picker, r);
}

FieldPickerAnswer pickStatementItem(const FieldPickerRequest &r)
{
    CDlgSelectKenSub picker(u'E', r.parent);
    return runListPicker(picker, r);
}

FieldPickerAnswer pickStaff(const FieldPickerRequest &r)
{
    CDlgSelectSign picker(r.parent);
    return runListPicker(picker, r);
}

FieldPickerAnswer pickDate(const FieldPickerRequest &r, const QString &label)
{
    CDlgSelectDateD picker(r.parent);
    placeAt(picker, r);
    picker.setDateText(r.current, label);
    FieldPickerAnswer answer;
    answer.result = picker.DoModal();
    // Cleared and cancelled both leave the text null; only the result tells them apart.
    if (answer.result == IDOK)
        answer.text = picker.m_strDate;
    return answer;
}

// The dialog's result is not passed on: the answer is whatever its members hold at the end, the
// name having started as r.current.
CustomerPickerAnswer pickCustomer(const FieldPickerRequest &r)
{
    CDlgSelectClient picker(r.parent);
    placeAt(picker, r);
    picker.m_strClient = r.current;
    picker.DoModal();
    return CustomerPickerAnswer{picker.m_strClient, picker.m_strHonor};
}

// An empty string chosen with OK is still a value, unlike nullopt.
std::optional<QString> pickParty(const FieldPickerRequest &r)
{
    CDlgSelectClientB picker(r.parent);
    placeAt(picker, r);
    if (picker.DoModal() != IDOK)
        return std::nullopt;
    return picker.m_strResult;
}

QString editRemarks(QWidget *parent, QChar letter, const QString &remarks, bool submitted, bool held)
{
    // The box writes the block only when it saves.
    QString block = remarks;
    // The box gets a pointer to the local block, which must therefore outlive it.
    CDlgContact box(parent);
    box.setDocument(letter, &block, submitted, held);
    box.DoModal();
    return block;
}

std::optional<RecalledDocument> recallDocument(QWidget *parent, QChar letter)
{
    CDlgCallList list(parent);
    list.m_nSource = CDlgCallList::sourceOf(letter);
    // A negative source returns before the list is shown, and looks like a cancel to the caller.
    if (list.m_nSource < 0 || list.DoModal() != IDOK)
        return std::nullopt;
    return RecalledDocument{letter, list.chosenRow(), list.itemFilePath()};
}
