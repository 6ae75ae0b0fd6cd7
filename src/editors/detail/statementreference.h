#pragma once
// The statement page's own part: the document the statement refers to, its
// kind in the combo 1246 ("見積" "納品" "請求" "注文") and its number in
// 1007 (fields ReferenceKind and ReferenceNumber of the page's working
// document). A number of one or two characters is refused when it is left;
// the kind says why it cannot change when it is entered on a locked page.

#include "editors/common/pagepart.h"

class CStatementReferencePart : public CPagePart
{
public:
    explicit CStatementReferencePart(CEditorPage &page);

private:
    void OnEnKillfocusReference();
    void OnSetfocusKind();

    int m_numberControl = 0;
};
