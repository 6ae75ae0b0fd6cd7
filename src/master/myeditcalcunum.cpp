#include "master/myeditcalcunum.h"

#include "controls/blockbusy.h"
#include "master/dlgnum.h"
#include "platform/core/messagebox.h"
#include "store/document.h"

#include <QMouseEvent>

#include <algorithm>

CMyEditCalcuNum::CMyEditCalcuNum(QWidget *parent) : CEdit(parent)
{
    // textEdited comes before textChanged: the text shown before a typed
    // change is still here for its refusal. A refusal puts it back inside
    // textEdited, so the field's own text is taken, not the signal's.
    connect(this, &QLineEdit::textChanged, this, [this] { m_strShown = text(); });
    connect(this, &QLineEdit::textEdited, this, &CMyEditCalcuNum::afterUserEdit);
}

bool CMyEditCalcuNum::acceptAmount(const QString &amount)
{
    if (m_strDigitsLimitedName.isEmpty() || fitsAmountDigits(amount))
        return true;
    MessageBoxEx(amountDigitsRefusal(), m_strDigitsLimitedName, MB_OK | MB_ICONWARNING);
    return false;
}

void CMyEditCalcuNum::afterUserEdit(const QString &typed)
{
    // Only a change that adds digits is refused: a long amount read from
    // the store can still be shortened a digit at a time.
    if (m_bRefusing || amountDigits(typed) <= amountDigits(m_strShown))
        return;
    m_bRefusing = true;
    if (!acceptAmount(typed)) {
        const QString before = m_strShown;
        const int cursor = std::max(0, int(cursorPosition() - (typed.size() - before.size())));
        setText(before);
        setCursorPosition(std::min(cursor, int(before.size())));
    }
    m_bRefusing = false;
}

void CMyEditCalcuNum::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
        openKeypad();
}

void CMyEditCalcuNum::openKeypad()
{
    if (m_ownerState) {
        const FieldOwnerState owner = m_ownerState();
        if (owner.submitted) {
            MessageBoxEx(QStringLiteral("提出済み書類は、書き換えは出来ません。　"),
                         QStringLiteral("提出済み内容の確保"), MB_OK | MB_ICONWARNING);
            return;
        }
        if (owner.heldElsewhere) {
            showHeldElsewhereBox(window(), owner.holder, owner.blockNotTaken);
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
    keypad.m_accept = [this](const QString &amount) { return acceptAmount(amount); };
    if (keypad.DoModal() == IDOK)
        setText(keypad.m_strNum);
}
