#include "editors/receipt/dlgreceiptex.h"

#include "editors/receipt/dlgreceiptsub.h"
#include "master/dlgcalllistre.h"
#include "master/fieldpickers.h"
#include "master/myeditcalcunum.h"
#include "print/dlgprintviewre.h"
#include "controls/buttons.h"
#include "store/textroutines.h"
#include "resources/ids/dlgreceiptex.h"
#include "store/docstore.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"

#include <QLineEdit>

namespace {

// In a message box the byte 0x5C of the breakdown texts shows as the yen sign.
QString shownYen(const QString &text)
{
    QString t = text;
    return t.replace(u'\\', QChar(0x00A5));
}

} // namespace

namespace {

// The breakdown and amount edits and the submit button (see the constructor
// and OnInitDialog), made where the template is read.
CDialogBase::ControlClasses receiptControlClasses()
{
    CDialogBase::ControlClasses classes;
    for (int i = 0; i < kBreakdownLines; ++i)
        classes << CDialogBase::controlClass<CPickerEdit>(IDC_RECEIPT_BREAKDOWN1 + i);
    classes << CDialogBase::controlClass<CMyEditCalcuNum>(IDC_RECEIPT_AMOUNT)
            << CDialogBase::controlClass<CSXButton>(IDC_RECEIPT_SUBMIT);
    return classes;
}

} // namespace

CDlgReceiptEX::CDlgReceiptEX(QWidget *parent) : CEditorPage(editorKind(u'R'), parent, receiptControlClasses())
{
    for (int i = 0; i < kBreakdownLines; ++i)
        if (auto *edit = replaceItem<CPickerEdit>(IDC_RECEIPT_BREAKDOWN1 + i))
            makeConditionEdit(*edit, 'R', char('A' + i));
    if (auto *amount = replaceItem<CMyEditCalcuNum>(IDC_RECEIPT_AMOUNT)) {
        amount->setHowClass('R');
        amount->m_strKeypadTitle = QStringLiteral("金額");
        amount->m_ownerState = [this] { return FieldOwnerState{isSubmitted(), m_bWorking != 0, m_strWorkingPC}; };
    }
}

bool CDlgReceiptEX::OnInitDialog()
{
    CEditorPage::OnInitDialog();
    setItemColors(IDC_RECEIPT_STATE, QColor(150, 0, 150));
    if (auto *button = replaceItem<CSXButton>(IDC_RECEIPT_SUBMIT))
        button->SetBitmap(285, 9, 9, Qt::black, false);
    return true;
}

void CDlgReceiptEX::runOwnCommand(const CommandButton &c)
{
    switch (c.id) {
    case IDC_PREVIEW: OnBnClickedButtonPreview(); break;
    case IDC_RECEIPT_ISSUER: OnBnClickedButtonIssuer(); break;
    case IDC_RECEIPT_FROM_INVOICE: OnBnClickedButtonCopySeikyu(); break;
    case IDC_RECEIPT_CALC: OnBnClickedButtonCalc(); break;
    case IDC_RECEIPT_WAREKI:
    case IDC_RECEIPT_SEIREKI: OnBnClickedRadioNotation(); break;
    default:
        if (c.id >= IDC_RECEIPT_BREAKDOWN_PICKER1 && c.id < IDC_RECEIPT_BREAKDOWN_PICKER1 + kBreakdownLines)
            selectKenSub(c.id - IDC_RECEIPT_BREAKDOWN_PICKER1);
        break;
    }
}

QString CDlgReceiptEX::breakdown(int line) const
{
    return itemText(IDC_RECEIPT_BREAKDOWN1 + line);
}

void CDlgReceiptEX::setBreakdown(int line, const QString &text)
{
    setItemText(IDC_RECEIPT_BREAKDOWN1 + line, text);
}

void CDlgReceiptEX::OnBnClickedButtonPreview()
{
    if (isModified()) {
        if (MessageBoxEx(QStringLiteral("保存してから次の処理に進みます。\nよろしいですか？"), doc().saveCaption,
                         MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        if (!saveDocument()) {
            MessageBoxEx(QStringLiteral("保存出来ませんでした。"), QStringLiteral("保存"), MB_OKCANCEL | MB_ICONWARNING);
            return;
        }
    }
    if (!updateData(true))
        return;
    // The preview shows what is stored: the stored key, not a typed one.
    runReceiptPreview(this, {m_bStored ? snapshotYear() : m_strYear, m_bStored ? snapshotNumber() : m_strNo, m_bWorking,
                             m_strWorkingPC});
}

void CDlgReceiptEX::OnBnClickedButtonIssuer()
{
    if (isLocked())
        return;
    CDlgReceiptSub dlg(this);
    dlg.DoModal();
}

void CDlgReceiptEX::selectKenSub(int line)
{
    if (isLocked() || line < 0 || line >= kBreakdownLines)
        return;
    QWidget *edit = item(IDC_RECEIPT_BREAKDOWN1 + line);
    const FieldPick pick = pickCondition(edit, QChar(u'F' + line), QStringLiteral("内訳%1").arg(line + 1),
                                         breakdown(line));
    pick.applyTo(qobject_cast<QLineEdit *>(edit));
}

void CDlgReceiptEX::OnBnClickedButtonCopySeikyu()
{
    if (isLocked())
        return;
    if (const std::optional<ReceiptSource> source = recallInvoicePayment(this))
        insertSeikyuData(*source);
}

bool CDlgReceiptEX::insertSeikyuData(const ReceiptSource &source)
{
    if (!updateData(true))
        return false;
    Document d = ::newDocument(doc());
    d.year = m_strYear;
    d.date = m_strDate;
    for (int i = 0; i < kBreakdownLines; ++i)
        d.breakdown[i] = breakdown(i);
    if (!fillReceipt(d, source)) {
        MessageBoxEx(receiptAmountRefusal(source.payAmount), QStringLiteral("領収書作成"), MB_OK | MB_ICONWARNING);
        return false;
    }
    m_strClient = d.customer;
    m_strSubject = d.subject;
    m_strYear = d.year;
    m_strDate = d.date;
    m_strAmount = d.amount;
    (void)updateData(false);
    for (int i = 0; i < kBreakdownLines; ++i)
        setBreakdown(i, d.breakdown.at(i));
    return updateData(true);
}

void CDlgReceiptEX::OnBnClickedButtonCalc()
{
    if (isLocked())
        return;
    if (!updateData(true))
        return;
    if (m_strAmount.isEmpty()) {
        MessageBoxEx(QStringLiteral("領収金額がありません！"), QStringLiteral("計算挿入"), MB_OK | MB_ICONWARNING);
        return;
    }
    const std::optional<TaxBreakdown> lines = makeTaxBreakdown(m_strAmount, m_strRate, m_nTaxRound);
    if (!lines) {
        MessageBoxEx(receiptAmountRefusal(m_strAmount), QStringLiteral("計算挿入"), MB_OK | MB_ICONWARNING);
        return;
    }
    if (MessageBoxEx(QStringLiteral("%1\n%2\n内訳に挿入しますか？").arg(shownYen(lines->net), shownYen(lines->tax)),
                     QStringLiteral("計算挿入"), MB_YESNO | MB_ICONINFORMATION) == IDNO)
        return;
    setBreakdown(0, lines->net);
    setBreakdown(1, lines->tax);
    (void)updateData(true);
}

void CDlgReceiptEX::OnBnClickedRadioNotation()
{
    if (!isLocked())
        return;
    // A locked receipt keeps its DateNotation.
    m_nDateNotation = leadingInt(snapshotText(DocField::DateNotation));
    checkRadio(IDC_RECEIPT_WAREKI, m_nDateNotation);
}
