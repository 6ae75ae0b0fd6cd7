#pragma once
// The order page's own part: its form (注文書 or 注文請書) named in the
// input block's caption and the two party labels, the own-info switch, and
// the other party's block with its picker. The form, the switch and the
// block are fields of the page's working document (OrderForm, OwnInfo,
// PartyBlock); a save writes the order's column 0 and 13 from them.

#include "editors/common/pagepart.h"

class COrderPartyPart : public CPagePart
{
public:
    explicit COrderPartyPart(CEditorPage &page);

    void documentShown(PageShown shown) override;
    bool runCommand(const CommandButton &c) override;

private:
    // The caption of the input block and the two party labels by OrderForm;
    // `editing`: "編集" (a stored order), else "新規作成".
    void showOrderForm(bool editing);
    void OnBnClickedRadioOrderForm();
    void OnBnClickedCheckOwnInfo();
    void OnEnKillfocusPartyBlock();
    void pickPartyBlock();

    // The block as the page last showed or checked it: what an edit of it
    // started from.
    QString m_shown;
};
