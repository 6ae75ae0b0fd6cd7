#pragma once
// The receipt editor page (page 8 of the page view).

#include "editors/common/editorpage.h"

class CDlgReceiptEX : public CEditorPage
{
public:
    explicit CDlgReceiptEX(QWidget *parent = nullptr) : CEditorPage(editorKind(u'R'), parent) {}

    int askSaveReceipt() { return askSave(); }
    void newReceiptMDB(bool setDefaults) { newDocument(setDefaults, false); }
};
