/*
 * Watches the focus of the reference's number and kind controls, each only if the kind's fields
 * give it a control. Both handlers hold the page's checking flag while a message box is up,
 * because the box takes the focus and could set off another check.
 */
#include "editors/detail/statementreference.h"

#include "editors/common/editorpage.h"
#include "editors/common/fieldbindings.h"

#include "platform/core/messagebox.h"

CStatementReferencePart::CStatementReferencePart(CEditorPage &page)
    : CPagePart(page), m_numberControl(fieldControl(page.doc(), {DocField::ReferenceNumber}))
{
    if (m_numberControl)
        page.onNotify(m_numberControl, Notify::KillFocus, [this] { OnEnKillfocusReference(); });
    if (const int kind = fieldControl(page.doc(), {DocField::ReferenceKind}))
        page.onNotify(kind, Notify::SetFocus, [this] { OnSetfocusKind(); });
}

void CStatementReferencePart::OnEnKillfocusReference()
{
    if (m_page.isCheckingField() || !m_page.updateData(true))
        return;
    Document &d = m_page.working();
    const QString typed = d.referenceNumber;
    // With "12" in the baseline, leaving "12" is silent, while "7" is refused; an empty number
    // passes.
    if (typed == m_page.baseline().referenceNumber || typed.isEmpty() || typed.size() > 2)
        return;
    m_page.setCheckingField(true);
    MessageBoxEx(QStringLiteral("3桁以上の数値で入力をお願い致します。"), QStringLiteral("書類No"),
                 MB_OK | MB_ICONINFORMATION);
    // The document gets its old number first, since updateData(false) fills the controls from the
    // document.
    d.referenceNumber = m_page.baseline().referenceNumber;
    m_page.setFocusItem(m_numberControl);
    (void)m_page.updateData(false);
    m_page.setCheckingField(false);
}

void CStatementReferencePart::OnSetfocusKind()
{
    // The control stays usable; the save refuses what it changed.
    if (m_page.isCheckingField())
        return;
    m_page.setCheckingField(true);
    if (m_page.isSubmitted())
        MessageBoxEx(QStringLiteral("提出済み書類は、消費税の書き換えが出来ません。 "), QString(), MB_OK);
    else if (m_page.isHeldElsewhere())
        m_page.showHeldBox();
    m_page.setCheckingField(false);
}
