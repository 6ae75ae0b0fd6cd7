#include "editors/receipt/dlgreceiptsub.h"

#include "master/pickerbuttons.h"
#include "resources/ids/dlgreceiptsub.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"
#include "platform/win/ime.h"

CDlgReceiptSub::CDlgReceiptSub(QWidget *parent) : CDialogBase(IDD_RECEIPT_SUB, parent)
{
    makePickerButton(*this, IDC_ISSUER_SAVE, 244);
    makePickerButton(*this, IDCANCEL, 270);
    for (int i = 0; i < kIssuerLines; ++i) {
        bindText(IDC_ISSUER_LINE1 + i, &m_strLine[i]);
        bindCheck(IDC_ISSUER_BOLD1 + i, &m_nBold[i]);
    }
    onCommand(IDC_ISSUER_SAVE, [this] { OnBnClickedButtonSave(); });
    onNotify(IDC_ISSUER_LINE1, Notify::SetFocus,
             [this] { platform::setImeMode(item(IDC_ISSUER_LINE1), platform::ImeMode::On); });
    // Enter moves on: the dialog closes by 保存 or 閉じる.
    onCommand(IDOK, [this] { NextDlgCtrl(); });
}

bool CDlgReceiptSub::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(230, 230, 200));
    setStaticTextColor(QColor(0, 50, 20));
    loadReceiptInfo();
    return true;
}

ReceiptIssuerInfo CDlgReceiptSub::current() const
{
    ReceiptIssuerInfo info;
    for (int i = 0; i < kIssuerLines; ++i) {
        info.lines[i] = m_strLine[i];
        info.bold[i] = m_nBold[i] == 1 ? 1 : 0;
    }
    return info;
}

void CDlgReceiptSub::takeSnapshot()
{
    m_snapshot = current();
}

bool CDlgReceiptSub::loadReceiptInfo()
{
    ReceiptIssuerInfo info;
    const IssuerRead read = readReceiptIssuer(info);
    m_bUnreadable = read == IssuerRead::Failed;
    // A line holding a control character (another program wrote it) is
    // shown without it and said. The snapshot keeps the line as read, so
    // the line counts as changed and 保存 writes it as shown.
    const sjis::ShownLines shown = sjis::linesWithoutControls(info.lines);
    for (int i = 0; i < kIssuerLines; ++i) {
        m_strLine[i] = sjis::displayText(shown.lines.at(i));
        m_nBold[i] = info.bold.at(i) == 1 ? 1 : 0;
    }
    (void)updateData(false);
    takeSnapshot();
    for (int i = 0; i < kIssuerLines; ++i)
        m_snapshot.lines[i] = sjis::displayText(info.lines.at(i));
    if (!shown.message.isEmpty())
        MessageBoxEx(shown.message, windowTitle(), MB_OK | MB_ICONWARNING);
    return read == IssuerRead::Read;
}

bool CDlgReceiptSub::takeValues()
{
    if (!updateData(true))
        return false;
    for (int i = 0; i < kIssuerLines; ++i) {
        // A line as the file holds it goes back as it stands (changedOver).
        if (m_strLine[i] == m_snapshot.lines.at(i))
            continue;
        const sjis::Storable s = sjis::makeStorable(sjis::stripLineBreaksAndTabs(m_strLine[i]));
        if (!s.ok()) {
            MessageBoxEx(sjis::rejectedMessage(s.rejected), windowTitle(), MB_OK | MB_ICONWARNING);
            setFocusItem(IDC_ISSUER_LINE1 + i);
            return false;
        }
        m_strLine[i] = s.text;
    }
    (void)updateData(false);
    return true;
}

bool CDlgReceiptSub::isChanged()
{
    if (!updateData(true))
        return true;
    return !(current() == m_snapshot);
}

int CDlgReceiptSub::writeReceiptInfoFile()
{
    if (!takeValues())
        return 0;
    if (m_bUnreadable) {
        // The file is there but could not be read: it is not written over.
        MessageBoxEx(QStringLiteral("自社情報設定ファイルを読み込めないため、保存出来ません。"),
                     QStringLiteral("ファイルオープンエラー"), MB_OK | MB_ICONWARNING);
        return 0;
    }
    switch (writeReceiptIssuer(current(), m_snapshot)) {
    case IssuerWrite::Busy: return -1;
    case IssuerWrite::Failed: return 0;
    case IssuerWrite::Written: break;
    }
    takeSnapshot();
    MessageBoxEx(QStringLiteral("自社情報を更新しました。"), QStringLiteral("更新"), MB_OK | MB_ICONINFORMATION);
    return 1;
}

void CDlgReceiptSub::OnBnClickedButtonSave()
{
    if (isChanged() && writeReceiptInfoFile() == 1)
        EndDialog(IDOK);
}

void CDlgReceiptSub::OnCancel()
{
    if (!isChanged()) {
        EndDialog(IDCANCEL);
        return;
    }
    switch (MessageBoxEx(QStringLiteral("内容は更新されてます、保存しますか？"), QStringLiteral("保　存"),
                         MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // Closes only when the lines are stored: a failed write keeps them here.
        if (writeReceiptInfoFile() == 1)
            EndDialog(IDOK);
        return;
    case IDNO: EndDialog(IDCANCEL); return;
    default: return;
    }
}
