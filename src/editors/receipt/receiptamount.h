#pragma once
// The receipt page's own part: its amount (the keypad edit 1079) and its
// four breakdown lines 内訳1-4 (1273-1276, each with its phrase picker),
// fields Amount and Breakdown of the page's working document; 計算挿入,
// which writes the amount's net and tax into the first two lines; and the
// fill from an invoice payment (請求書 入金額コピー, and the invoice page's
// 領収書作成), whose receipt the page's save stores only while none of that
// payment stands in the index, looked at under its lock.

#include "editors/common/pagepart.h"
#include "model/docconversion.h"

#include <optional>

class CReceiptAmountPart : public CPagePart
{
public:
    explicit CReceiptAmountPart(CEditorPage &page);
    // The amount's keypad edit and the breakdown edits.
    static CDialogBase::ControlClasses controlClasses(const DocKind &doc);

    bool runCommand(const CommandButton &c) override;
    void documentShown(PageShown) override { m_payment.reset(); }
    SaveIndexCheck saveCheck(const Document &doc) const override;

    // Fills the page from an invoice payment; false (said) when the amount
    // is not a number, and then nothing changed. The control characters it
    // left out are named in `taken`, or said here after the fill without it.
    bool insertSeikyuData(const ReceiptSource &source, sjis::ControlsTakenOut *taken = nullptr);
    // The phrase picker of breakdown line 0-3.
    void selectKenSub(int line);

private:
    void OnBnClickedButtonCopySeikyu();
    void OnBnClickedButtonCalc();
    int breakdownControl(int line) const;

    // The payment the page was filled from since it last showed a document.
    std::optional<ReceiptSource> m_payment;
};
