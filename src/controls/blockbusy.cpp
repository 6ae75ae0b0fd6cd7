#include "controls/blockbusy.h"

#include "resources/ids/dlgmsg.h"
#include "resources/ids/dlgmsgw.h"

namespace {
const QColor kBusyColour(255, 240, 100);
} // namespace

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
    setItemText(IDC_MSG_HOLDER, QStringLiteral("作業中コンピュータ\n[ %1 ]").arg(m_strHolder));
    return true;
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
    CDlgMsg(parent, caption, text, holder).DoModal();
}
