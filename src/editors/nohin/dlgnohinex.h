#pragma once
// The delivery-slip editor page (page 2 of the page view).

#include "editors/common/editorpage.h"

class CDlgNohinEX : public CEditorPage
{
public:
    explicit CDlgNohinEX(QWidget *parent = nullptr) : CEditorPage(editorKind(u'N'), parent) {}

    int askSaveNohin() { return askSave(); }
    void newNohinMDB(bool setDefaults, bool scrollTop) { newDocument(setDefaults, scrollTop); }
};
