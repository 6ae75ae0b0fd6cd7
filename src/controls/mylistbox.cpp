/*
 * Pairs a left press with its release through m_bPressed, so only a click begun on this list can
 * choose an entry.
 */
#include "controls/mylistbox.h"

#include "platform/win/dialogbase.h"

#include <QMouseEvent>

CMyListBox::CMyListBox(QWidget *parent) : CListBox(parent) {}

void CMyListBox::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_bPressed = 1;
    CListBox::mousePressEvent(e);
}

void CMyListBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton) {
        CListBox::mouseReleaseEvent(e);
        return;
    }
    if (!m_bPressed)
        return;
    m_bPressed = 0;
    const int sel = GetCurSel();
    if (sel < 0)
        return;
    // Stored before EndDialog, so the text is in place when the dialog ends; with no selection the
    // dialog stays open.
    if (m_pResult)
        *m_pResult = GetText(sel);
    if (CDialogBase *dlg = CDialogBase::ownerOf(this))
        dlg->EndDialog(IDOK);
}
