#include "master/myeditcalcunum.h"

#include "controls/blockbusy.h"
#include "master/dlgnum.h"
#include "platform/core/messagebox.h"

#include <QMouseEvent>

CMyEditCalcuNum::CMyEditCalcuNum(QWidget *parent) : CEdit(parent) {}

void CMyEditCalcuNum::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
        openKeypad();
}

void CMyEditCalcuNum::openKeypad()
{
    if (m_cHow == 'R' && m_ownerState) {
        const FieldOwnerState owner = m_ownerState();
        if (owner.submitted) {
            MessageBoxEx(QStringLiteral("提出済み書類は、書き換えは出来ません。　"),
                         QStringLiteral("提出済み内容の確保"), MB_OK | MB_ICONWARNING);
            return;
        }
        if (owner.heldElsewhere) {
            showBlockBusyBox(window(), QStringLiteral("作業中"),
                             QStringLiteral("[ 同期 ] ボタンで、作業状況を確認出来ます。"), owner.holder);
            return;
        }
    }
    CDlgCalcuNum keypad(this);
    keypad.m_strTitle = m_strKeypadTitle;
    const QPoint at = mapToGlobal(QPoint(0, 0));
    keypad.m_nPosX = at.x() - 2;
    keypad.m_nPosY = at.y();
    keypad.m_nPosDy = -2;
    keypad.m_strNum = text();
    if (keypad.DoModal() == IDOK)
        setText(keypad.m_strNum);
}
