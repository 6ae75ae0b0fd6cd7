/*
 * Fills two dialog templates, on one shared yellow background, with the caller's texts as each
 * opens, and chooses between the holder box and a plain warning for a read-only page.
 */
#include "controls/blockbusy.h"

#include "resources/ids/dlgmsg.h"
#include "resources/ids/dlgmsgw.h"

#include "platform/core/messagebox.h"

namespace {
const QColor kBusyColour(255, 240, 100);
} // namespace

// Only keeps copies of the texts; OnInitDialog puts them into the controls.
CDlgMsg::CDlgMsg(QWidget *parent, const QString &caption, const QString &text, const QString &holder)
    : CDialogBase(IDD_MSG, parent), m_strCaption(caption), m_strText(text), m_strHolder(holder)
{
}

bool CDlgMsg::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(kBusyColour);
    setCaption(m_strCaption);
    setItemText(IDC_MSG_TEXT, m_strText);
    // The holder goes on a second line in brackets, so "PC1" shows as [ PC1 ]; an empty name
    // leaves the brackets empty.
    setItemText(IDC_MSG_HOLDER, QStringLiteral("作業中コンピュータ\n[ %1 ]").arg(m_strHolder));
    return true;
}

void showHeldElsewhereBox(QWidget *parent, const QString &holder, bool blockNotTaken)
{
    // Here holder is not used, and the return keeps the busy box from following.
    if (blockNotTaken) {
        MessageBoxEx(QStringLiteral("作業中の登録が出来なかったため、書類を読み取り専用で表示しています。\n"
                                    "[ 同期 ] ボタンで、もう一度やり直して下さい。"),
                     QStringLiteral("読み取り専用"), MB_OK | MB_ICONWARNING);
        return;
    }
    showBlockBusyBox(parent, QStringLiteral("作業中"), QStringLiteral("[ 同期 ] ボタンで、作業状況を確認出来ます。"),
                     holder);
}

CDlgMsgW::CDlgMsgW(QWidget *parent, const QString &text) : CDialogBase(IDD_MSGW, parent), m_strText(text) {}

bool CDlgMsgW::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(kBusyColour);
    setCaption(QStringLiteral("作業中"));
    setItemText(IDC_MSGW_TEXT, m_strText);
    return true;
}

void showBlockBusyBox(QWidget *parent, const QString &caption, const QString &text, const QString &holder)
{
    // The temporary dialog lives until DoModal returns, and its result is dropped.
    CDlgMsg(parent, caption, text, holder).DoModal();
}
