#pragma once
// The estimate editor page (page 4 of the page view).

#include "editors/common/editorpage.h"

class CDlgMitumoriEX : public CEditorPage
{
public:
    explicit CDlgMitumoriEX(QWidget *parent = nullptr) : CEditorPage(editorKind(u'M'), parent) {}
};
