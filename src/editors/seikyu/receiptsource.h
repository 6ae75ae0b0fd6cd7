#pragma once
// The invoice page's own part: 領収書作成 (1288), a new receipt on the
// receipt page from the invoice's payment (its ManageInfo), once the
// invoice is saved and when no receipt was made from that payment yet.

#include "editors/common/pagepart.h"

class CReceiptSourcePart : public CPagePart
{
public:
    explicit CReceiptSourcePart(CEditorPage &page) : CPagePart(page) {}

    bool runCommand(const CommandButton &c) override;

private:
    void OnBnClickedButtonReceipt();
};
