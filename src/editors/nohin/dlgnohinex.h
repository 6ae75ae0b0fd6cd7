#pragma once
// The delivery-slip editor page (page 2 of the page view).

#include "editors/common/editorpage.h"

class CDlgNohinEX : public CEditorPage
{
public:
    explicit CDlgNohinEX(QWidget *parent = nullptr) : CEditorPage(editorKind(u'N'), parent) {}
};
