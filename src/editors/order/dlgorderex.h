#pragma once
// The order editor page (page 10 of the page view); it names its own form in IDC_INPUT_GROUP.

#include "editors/common/editorpage.h"

class CDlgOrderEX : public CEditorPage
{
public:
    explicit CDlgOrderEX(QWidget *parent = nullptr) : CEditorPage(editorKind(u'O'), parent) {}
};
