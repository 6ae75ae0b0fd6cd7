#include "app/editorhookinstall.h"

#include "print/dlgprintviewsnmd.h"

EditorHooks appEditorHooks()
{
    EditorHooks h;
    h.preview = [](QWidget *parent, const EditorPreviewRequest &r) {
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
