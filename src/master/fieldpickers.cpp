/*
 * Runs one modal picker per call beside a header field and turns its outcome into a FieldPick.
 * Each function builds the picker on the stack, anchors it, hands over the current value before
 * DoModal, and copies the result out afterwards. The caller then uses apply or applyTo, which
 * alone decide what the three results mean for the field.
 */
#include "master/fieldpickers.h"

#include "master/dlgcheckcombo.h"
#include "master/dlgselectdate.h"
#include "master/picklistdialogs.h"
#include "resources/ids/dlgselectdate.h"
#include "resources/ids/listpicker.h"

#include <QLineEdit>

namespace {

// The pickers end with their clearing button's id when the field is to be emptied.
static_assert(IDC_PICK_CLEAR == IDC_DATE_CLEAR);

// The field's left and top screen edges, with the shift of the pickers.
template <class Dialog>
void anchorAt(Dialog &dlg, QWidget *field, int dx, int dy)
{
    // With no field both coordinates are -1, which CListPicker::OnInitDialog takes as no anchor.
    const QPoint at = field ? field->mapToGlobal(QPoint(0, 0)) : QPoint(-1, -1);
    dlg.m_nPosX = field ? at.x() + dx : -1;
    dlg.m_nPosY = field ? at.y() : -1;
    dlg.m_nPosDy = dy;
}

// m_strCurrent must be set before DoModal, because OnInitDialog preselects from it. The text is
// copied whatever the result, and apply uses it only for IDOK.
FieldPick runPicker(CListPicker &picker, QWidget *field, const QString &current)
{
    anchorAt(picker, field, 0, -2);
    picker.m_strCurrent = current;
    FieldPick pick;
    pick.result = picker.DoModal();
    pick.text = picker.m_strResult;
    return pick;
}

} // namespace

QString FieldPick::apply(const QString &current) const
{
    if (result == IDOK)
        return text;
    if (result == IDC_PICK_CLEAR)
        return QString();
    return current;
}

// After a cancel setText is not called at all, so the field sends no textChanged and keeps its
// cursor.
void FieldPick::applyTo(QLineEdit *field) const
{
    if (field && (result == IDOK || result == IDC_PICK_CLEAR))
        field->setText(apply(field->text()));
}

FieldPick pickSubject(QWidget *field, QChar docLetter, const QString &current)
{
    CDlgSelectKenm picker(docLetter, field ? field->window() : nullptr);
    return runPicker(picker, field, current);
}

FieldPick pickCondition(QWidget *field, QChar listLetter, const QString &label, const QString &current)
{
    CDlgSelectKenSub picker(listLetter, field ? field->window() : nullptr);
    picker.m_strLabel = label;
    return runPicker(picker, field, current);
}

FieldPick pickStaff(QWidget *field, const QString &current)
{
    CDlgSelectSign picker(field ? field->window() : nullptr);
    return runPicker(picker, field, current);
}

FieldPick pickIssueDate(QWidget *field, const QString &date, const QString &label)
{
    CDlgSelectDateD picker(field ? field->window() : nullptr);
    anchorAt(picker, field, 0, -2);
    picker.setDateText(date, label);
    FieldPick pick;
    pick.result = picker.DoModal();
    // For the clearing button the text stays empty, as it does after a cancel; the result tells
    // the two apart.
    if (pick.result == IDOK)
        pick.text = picker.m_strDate;
    return pick;
}

FieldPick pickSubmission(QWidget *field, const QString &state)
{
    CDlgCheckCombo chooser(field ? field->window() : nullptr);
    anchorAt(chooser, field, -30, -2);
    chooser.m_strCurrent = state.isEmpty() ? QStringLiteral("まだ") : state;
    // The result of DoModal is not looked at: whatever m_strState holds afterwards is the pick.
    chooser.DoModal();
    FieldPick pick;
    pick.result = IDOK;
    pick.text = chooser.m_strState;
    return pick;
}
