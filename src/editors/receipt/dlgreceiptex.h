#pragma once
// The receipt editor page (page 8 of the page view): the document page of
// the 'R' row without an item table (its 提出 is the page's), its amount and
// breakdown part (receiptamount.h), and the receipt's own commands: the
// issuer lines and the preview.

#include "editors/common/editorpage.h"
#include "editors/receipt/receiptamount.h"
#include "model/docconversion.h"

class CDlgReceiptEX : public CEditorPage, public CKenSubOwner
{
    Q_OBJECT
public:
    explicit CDlgReceiptEX(QWidget *parent = nullptr);

    // Fills the page from an invoice payment; false (said) when the amount
    // is not a number, and then nothing changed.
    bool insertSeikyuData(const ReceiptSource &source, sjis::ControlsTakenOut *taken = nullptr) override
    {
        return amount().insertSeikyuData(source, taken);
    }

    void OnBnClickedButtonPreview();
    void OnBnClickedButtonIssuer();

    // CKenSubOwner: the breakdown edits.
    bool isKenSubSubmitted() const override { return isSubmitted(); }
    bool isKenSubHeldElsewhere() const override { return isHeldElsewhere(); }
    void OnKenSubPicker(int item) override { amount().selectKenSub(item); }

protected:
    bool OnInitDialog() override;
    void runOwnCommand(const CommandButton &c) override;

private:
    CReceiptAmountPart &amount() const { return *part<CReceiptAmountPart>(); }
};
