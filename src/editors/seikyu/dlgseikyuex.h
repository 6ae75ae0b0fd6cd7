#pragma once
// The invoice editor page (page 0 of the page view).

#include "editors/common/editorpage.h"

class CDlgSeikyuEX : public CEditorPage
{
public:
    explicit CDlgSeikyuEX(QWidget *parent = nullptr) : CEditorPage(editorKind(u'S'), parent) {}
};
