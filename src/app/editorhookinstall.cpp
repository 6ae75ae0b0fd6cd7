#include "app/editorhookinstall.h"

#include "print/dlgprintviewre.h"
#include "print/dlgprintviewsnmd.h"

EditorHooks appEditorHooks()
{
    EditorHooks h;
    h.preview = [](QWidget *parent, const EditorPreviewRequest &r) {
        if (r.how == u'R') {
            runReceiptPreview(parent, {r.year, r.number, r.working ? 1 : 0, r.workingPC});
            return;
        }
        PreviewRequest request;
        request.m_cHow = r.how;
        request.m_strYear = r.year;
        request.m_strNo = r.number;
        request.m_bWorking = r.working ? 1 : 0;
        request.m_strWorkingPC = r.workingPC;
        runDocumentPreview(parent, request);
    };
    // No cover page dialog has been built yet: its button stays disabled.
    return h;
}
