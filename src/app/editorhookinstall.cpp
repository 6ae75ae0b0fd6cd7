/*
 * Connects the editors and the master dialogs to the print library's previews, so that those
 * callers need not know the preview functions. Editor requests are translated field by field into
 * the print library's own request type.
 */
#include "app/editorhookinstall.h"

#include "print/dlgprintviewmg.h"
#include "print/dlgprintviewpost.h"
#include "print/dlgprintviewsnmd.h"
#include "print/dlgprintviewtitle.h"

namespace {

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

} // namespace

EditorHooks appEditorHooks()
{
    EditorHooks h;
    h.preview = [](QWidget *parent, const EditorPreviewRequest &r) { runDocumentPreview(parent, previewRequestOf(r)); };
    h.cover = [](QWidget *parent, const EditorPreviewRequest &r) { runCoverPreview(parent, previewRequestOf(r)); };
    return h;
}

std::unique_ptr<PrintViewHooks> installPrintViewHooks()
{
    // Both installers are built in place, in the order of the struct's members. The caller owns
    // the result, and destroying it destroys both.
    return std::unique_ptr<PrintViewHooks>(
        new PrintViewHooks{EnvelopeViewSeam::Installer(&runEnvelopePreview),
                           ListPrintViewSeam::Installer(&runListPrintPreview)});
}
