/*
 * Runs the receipt's amount and breakdown: phrase picking, the net and tax insertion, and the fill
 * from an invoice payment. Values pass between the controls and the page's working document,
 * updateData(true) reading the controls and updateData(false) showing the document. A fill also
 * keeps its payment in m_payment, from which saveCheck makes the test that refuses a second
 * receipt for it. Showing a document clears m_payment, so a fill must come after the page shows
 * its new receipt.
 */
#include "editors/receipt/receiptamount.h"

#include "editors/common/editorpage.h"
#include "editors/common/fieldbindings.h"
#include "master/dlgcalllistre.h"
#include "master/fieldpickers.h"
#include "master/myeditcalcunum.h"
#include "resources/ids/dlgreceiptex.h"
#include "store/doccolumns.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"

#include <QLineEdit>

CDialogBase::ControlClasses CReceiptAmountPart::controlClasses(const DocKind &doc)
{
    CDialogBase::ControlClasses classes;
    for (int i = 0; i < kBreakdownLines; ++i)
        classes << CDialogBase::controlClass<CPickerEdit>(fieldControl(doc, {DocField::Breakdown, i}));
    classes << CDialogBase::controlClass<CMyEditCalcuNum>(fieldControl(doc, {DocField::Amount}));
    return classes;
}

CReceiptAmountPart::CReceiptAmountPart(CEditorPage &page) : CPagePart(page)
{
    for (int i = 0; i < kBreakdownLines; ++i)
        if (auto *edit = page.replaceItem<CPickerEdit>(breakdownControl(i)))
            makeConditionEdit(*edit, ConditionLists::Breakdown, i);
    if (auto *amount = page.replaceItem<CMyEditCalcuNum>(fieldControl(page.doc(), {DocField::Amount}))) {
        amount->m_strDigitsLimitedName = docField(page.doc(), {DocField::Amount})->name;
        amount->m_strKeypadTitle = QStringLiteral("金額");
        // Evaluated when called, so the edit gets the page's submitted and held state of that
        // moment, not of construction.
        amount->m_ownerState = [&page] {
            return FieldOwnerState{page.isSubmitted(), page.isHeldElsewhere(), page.workingComputer(),
                                   page.isBlockNotTaken()};
        };
    }
}

int CReceiptAmountPart::breakdownControl(int line) const
{
    return fieldControl(m_page.doc(), {DocField::Breakdown, line});
}

bool CReceiptAmountPart::runCommand(const CommandButton &c)
{
    if (c.command != PageCommand::Own)
        return false;
    // The breakdown picker ids must be consecutive: the offset from the first one is the line, 0
    // to 3.
    if (c.id == IDC_RECEIPT_FROM_INVOICE)
        OnBnClickedButtonCopySeikyu();
    else if (c.id == IDC_RECEIPT_CALC)
        OnBnClickedButtonCalc();
    else if (c.id >= IDC_RECEIPT_BREAKDOWN_PICKER1 && c.id < IDC_RECEIPT_BREAKDOWN_PICKER1 + kBreakdownLines)
        selectKenSub(c.id - IDC_RECEIPT_BREAKDOWN_PICKER1);
    else
        return false;
    return true;
}

void CReceiptAmountPart::selectKenSub(int line)
{
    // The range is checked here because the page's OnKenSubPicker passes its item number on
    // unchecked.
    if (m_page.isLocked() || line < 0 || line >= kBreakdownLines)
        return;
    QWidget *edit = m_page.item(breakdownControl(line));
    const FieldPick pick = pickCondition(edit, QChar(u'F' + line), QStringLiteral("内訳%1").arg(line + 1),
                                         m_page.itemText(breakdownControl(line)));
    pick.applyTo(qobject_cast<QLineEdit *>(edit));
}

void CReceiptAmountPart::OnBnClickedButtonCopySeikyu()
{
    if (m_page.isLocked())
        return;
    if (const std::optional<ReceiptSource> source = recallInvoicePayment(&m_page))
        insertSeikyuData(*source);
}

bool CReceiptAmountPart::insertSeikyuData(const ReceiptSource &source, sjis::ControlsTakenOut *taken)
{
    if (!m_page.updateData(true))
        return false;
    // The payment fills the addressee, proviso, date, amount and breakdown
    // of a copy: a refusal leaves the page as it was.
    Document filled = m_page.working();
    // Used only when the caller gave no list of its own; otherwise it stays empty and telling the
    // user is left to the caller.
    sjis::ControlsTakenOut here;
    if (!fillReceipt(filled, source, taken ? taken : &here)) {
        MessageBoxEx(receiptAmountRefusal(withoutControls(source).payAmount), QStringLiteral("領収書作成"),
                     MB_OK | MB_ICONWARNING);
        return false;
    }
    m_page.working() = filled;
    // The save looks for the payment's receipt as it is stored.
    m_payment = withoutControls(source);
    (void)m_page.updateData(false);
    // Reads the filled controls back, so that the working document holds the values as the
    // controls took them; the result says whether that read succeeded.
    const bool ok = m_page.updateData(true);
    if (!here.isEmpty())
        MessageBoxEx(here.message(), QStringLiteral("領収書作成"), MB_OK | MB_ICONWARNING);
    return ok;
}

// The payment's year is the part of payDate before the first slash: 2024 for 2024/05/12.
SaveIndexCheck CReceiptAmountPart::saveCheck(const Document &doc) const
{
    // Two computers making the receipt of one payment at once both pass the
    // look before the fill: the save looks again where only one can write.
    // A receipt moved out of the payment's year is no longer found as its
    // receipt there.
    if (!m_payment || doc.year != m_payment->payDate.section(u'/', 0, 0))
        return {};
    // The check holds its own copy of the payment, so clearing m_payment later does not affect it.
    // An empty message lets the save go on, receiptMadeMessage refuses it.
    return [payment = *m_payment](QByteArrayView index, QByteArrayView replaced) {
        if (!holdsReceiptOf(index, payment, replaced))
            return StoreMessage{QString(), QString(), MB_OK, QString()};
        return receiptMadeMessage(payment);
    };
}

void CReceiptAmountPart::OnBnClickedButtonCalc()
{
    if (m_page.isLocked())
        return;
    if (!m_page.updateData(true))
        return;
    const Document &w = m_page.working();
    if (w.amount.isEmpty()) {
        MessageBoxEx(QStringLiteral("領収金額がありません！"), QStringLiteral("計算挿入"), MB_OK | MB_ICONWARNING);
        return;
    }
    // No value means the amount cannot be split into net and tax, and the breakdown stays as it
    // is.
    const std::optional<TaxBreakdown> lines = makeTaxBreakdown(w.amount, w.rate, w.taxRounding);
    if (!lines) {
        MessageBoxEx(receiptAmountRefusal(w.amount), QStringLiteral("計算挿入"), MB_OK | MB_ICONWARNING);
        return;
    }
    // The box shows the yen sign of the lines (the byte 0x5C they keep) as "¥".
    if (MessageBoxEx(QStringLiteral("%1\n%2\n内訳に挿入しますか？")
                         .arg(sjis::withYenSign(lines->net), sjis::withYenSign(lines->tax)),
                     QStringLiteral("計算挿入"), MB_YESNO | MB_ICONINFORMATION) == IDNO)
        return;
    // Only the first two lines are overwritten; 内訳3 and 内訳4 keep their text. The texts go into the
    // controls, and the read after them carries them into the working document.
    m_page.setItemText(breakdownControl(0), lines->net);
    m_page.setItemText(breakdownControl(1), lines->tax);
    (void)m_page.updateData(true);
}
