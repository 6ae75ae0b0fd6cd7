#pragma once
// The statement editor page (page 6 of the page view).

#include "editors/common/editorpage.h"

class CDlgDetailEX : public CEditorPage
{
public:
    explicit CDlgDetailEX(QWidget *parent = nullptr) : CEditorPage(editorKind(u'D'), parent) {}
};
