#include "app/editorhookinstall.h"

#include "editors/common/dlginformation.h"
#include "editors/common/dlgmitumorisub.h"
#include "master/dlgcalllist.h"
#include "master/dlgcontact.h"
#include "master/dlgselectclient.h"
#include "master/dlgselectdate.h"
#include "master/picklistdialogs.h"
#include "print/dlgprintviewmg.h"
#include "print/dlgprintviewpost.h"
#include "print/dlgprintviewsnmd.h"
#include "print/dlgprintviewtitle.h"
#include "resources/ids/dlgselectdate.h"
#include "resources/ids/listpicker.h"

// The pickers' clearing buttons end them with the hooks' clearing result.
static_assert(IDC_PICK_CLEAR == ID_FIELD_PICKER_CLEARED && IDC_DATE_CLEAR == ID_FIELD_PICKER_CLEARED);

namespace {

template <class Dialog>
void placeAt(Dialog &dlg, const FieldPickerRequest &r)
{
    dlg.m_nPosX = r.pos.x();
    dlg.m_nPosY = r.pos.y();
    dlg.m_nPosDy = r.dy;
}

PreviewRequest previewRequestOf(const EditorPreviewRequest &r)
{
    PreviewRequest request;
    request.m_cHow = r.how;
    request.m_strYear = r.year;
    request.m_strNo = r.number;
    request.m_bWorking = r.working ? 1 : 0;
    request.m_strWorkingPC = r.workingPC;
    return request;
}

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

EditorPickers appEditorPickers()
{
    EditorPickers p;
    p.subject = [](const FieldPickerRequest &r, QChar letter) {
        CDlgSelectKenm picker(letter, r.parent);
        return runListPicker(picker, r);
    };
    p.staff = [](const FieldPickerRequest &r) {
        CDlgSelectSign picker(r.parent);
        return runListPicker(picker, r);
    };
    p.date = [](const FieldPickerRequest &r, const QString &label) {
        CDlgSelectDateD picker(r.parent);
        placeAt(picker, r);
        picker.setDateText(r.current, label);
        FieldPickerAnswer answer;
        answer.result = picker.DoModal();
        if (answer.result == IDOK)
            answer.text = picker.m_strDate;
        return answer;
    };
    p.customer = [](const FieldPickerRequest &r) {
        CDlgSelectClient picker(r.parent);
        placeAt(picker, r);
        picker.m_strClient = r.current;
        picker.DoModal();
        return CustomerPickerAnswer{picker.m_strClient, picker.m_strHonor};
    };
    p.remarks = [](QWidget *parent, QChar letter, const QString &remarks, bool submitted, bool held) {
        // The box writes the block only when it saves.
        QString block = remarks;
        CDlgContact box(parent);
        box.setDocument(letter, &block, submitted, held);
        box.DoModal();
        return block;
    };
    p.management = [](const ManageRequest &r) {
        return runManagementDialog(r.parent, r.letter, r.manage, r.stored, r.year, r.number, r.customer,
                                   r.honorific);
    };
    p.conditions = runConditionsDialog;
    p.recall = [](QWidget *parent, QChar letter) -> std::optional<RecalledDocument> {
        CDlgCallList list(parent);
        list.m_nSource = CDlgCallList::sourceOf(letter);
        if (list.m_nSource < 0 || list.DoModal() != IDOK)
            return std::nullopt;
        return RecalledDocument{letter, list.chosenRow(), list.itemFilePath()};
    };
    p.preview = [](QWidget *parent, const EditorPreviewRequest &r) { runDocumentPreview(parent, previewRequestOf(r)); };
    p.cover = [](QWidget *parent, const EditorPreviewRequest &r) { runCoverPreview(parent, previewRequestOf(r)); };
    return p;
}

std::unique_ptr<PrintViewHooks> installPrintViewHooks()
{
    return std::unique_ptr<PrintViewHooks>(
        new PrintViewHooks{EnvelopeViewSeam::Installer(&runEnvelopePreview),
                           ListPrintViewSeam::Installer(&runListPrintPreview)});
}
