/*
 * Keeps the order page's captions and party block in step with two fields of the working document:
 * the form and the own-information flag. The radios and the check box write their field first,
 * then the captions or the block's enabled state are derived from it. The block's text is checked
 * when the focus leaves it, against both the baseline and the text last shown, which is why each
 * path that fills the block also records it in m_shown.
 */
#include "editors/order/orderparty.h"

#include "editors/common/editorpage.h"
#include "resources/ids/dlgorderex.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"

#include <utility>

namespace {

const QString kOrdered = QStringLiteral("注文者");
const QString kSupplier = QStringLiteral("受注者");

} // namespace

COrderPartyPart::COrderPartyPart(CEditorPage &page) : CPagePart(page)
{
    if (!page.item(IDC_FORM_ORDER))
        return;
    page.onCommand(IDC_FORM_ORDER, [this] { OnBnClickedRadioOrderForm(); });
    // Both radios share one handler, which reads the choice from the acknowledgement radio alone.
    page.onCommand(IDC_FORM_ACKNOWLEDGE, [this] { OnBnClickedRadioOrderForm(); });
    page.onCommand(IDC_OWN_INFO, [this] { OnBnClickedCheckOwnInfo(); });
    page.onNotify(IDC_PARTY_BLOCK, Notify::KillFocus, [this] { OnEnKillfocusPartyBlock(); });
}

void COrderPartyPart::documentShown(PageShown shown)
{
    m_shown = m_page.itemText(IDC_PARTY_BLOCK);
    switch (shown) {
    // A new order goes on to the line that greys the block, overriding what showOrderForm made of
    // ownInfo; a read one returns and keeps that result.
    case PageShown::New: showOrderForm(false); break;
    case PageShown::Read: showOrderForm(true); return;
    case PageShown::Cleared: break;
    case PageShown::Saved: return;
    }
    // A reset order prints the company's own lines: the block waits.
    m_page.enableItem(IDC_PARTY_BLOCK, false);
}

bool COrderPartyPart::runCommand(const CommandButton &c)
{
    if (c.command != PageCommand::PartyPicker)
        return false;
    pickPartyBlock();
    // True even when the pick was refused or cancelled: the command was this part's.
    return true;
}

void COrderPartyPart::showOrderForm(bool editing)
{
    const bool acknowledgement = m_page.working().orderForm == 1;
    m_page.setItemText(IDC_INPUT_GROUP, (acknowledgement ? QStringLiteral("注文請書 ") : QStringLiteral("注文書 ")) +
                                            (editing ? QStringLiteral("編集") : QStringLiteral("新規作成")));
    // The two captions trade places: on an acknowledgement the customer is the ordering side,
    // otherwise the supplier.
    m_page.setItemText(IDC_CUSTOMER_CAPTION, acknowledgement ? kOrdered : kSupplier);
    m_page.setItemText(IDC_PARTY_CAPTION, acknowledgement ? kSupplier : kOrdered);
    m_page.enableItem(IDC_PARTY_BLOCK, m_page.working().ownInfo == 0);
}

void COrderPartyPart::OnBnClickedRadioOrderForm()
{
    Document &d = m_page.working();
    d.orderForm = m_page.isChecked(IDC_FORM_ACKNOWLEDGE) != 0 ? 1 : 0;
    // The caption itself remembers the mode: "編集" ends in "集" and "新規作成" does not, so switching
    // the form keeps the second half of the caption.
    showOrderForm(m_page.itemText(IDC_INPUT_GROUP).endsWith(u'集'));
}

void COrderPartyPart::OnBnClickedCheckOwnInfo()
{
    Document &d = m_page.working();
    d.ownInfo = m_page.isChecked(IDC_OWN_INFO) != 0 ? 1 : 0;
    m_page.enableItem(IDC_PARTY_BLOCK, d.ownInfo == 0);
}

void COrderPartyPart::OnEnKillfocusPartyBlock()
{
    // A TAB or a "<>" of one's own would come back as a column or a line
    // break, a control character cuts the row (0x1A ends the file for the
    // Windows computers): refused where it was typed, and taken out. The
    // block as the page showed it stays as it stands; a control character
    // it held before the edit (another program stored it) goes with the
    // edit, said as taken out, not as typed.
    if (m_page.isCheckingField())
        return;
    const QString typed = m_page.itemText(IDC_PARTY_BLOCK);
    // Recorded before the early returns, so that the next check starts from this text even when
    // nothing is refused now.
    const QString before = std::exchange(m_shown, typed);
    const DocColumnField *f = docField(m_page.doc(), {DocField::PartyBlock});
    if (typed == docText(m_page.baseline(), *f))
        return;
    sjis::ControlsTakenOut taken;
    const QString edited = taken.takeHeld(f->name, before, typed);
    QString controls = sjis::makeStorable(edited).rejected;
    // Only control characters are dealt with here; other characters that cannot be stored raise no
    // message at this point.
    controls.removeIf([](QChar c) { return !sjis::isRefusedControl(c); });
    const bool separators = !isStorableBlockText(edited);
    if (!separators && controls.isEmpty() && taken.isEmpty())
        return;
    m_page.setCheckingField(true);
    QString kept = sjis::withoutRefusedControls(edited);
    kept.remove(kBlockBreak);
    kept.remove(u'\t');
    m_page.setItemText(IDC_PARTY_BLOCK, kept);
    // Read back from the control, so that later checks compare with what it really holds.
    m_shown = m_page.itemText(IDC_PARTY_BLOCK);
    QStringList said;
    if (separators || !controls.isEmpty())
        said << unstorableFieldMessage({f->ref(), f->name, separators, controls});
    if (!taken.isEmpty())
        said << taken.message();
    MessageBoxEx(said.join(QStringLiteral("\n\n")), m_page.doc().saveCaption, MB_OK | MB_ICONWARNING);
    m_page.setCheckingField(false);
}

void COrderPartyPart::pickPartyBlock()
{
    if (m_page.isLocked())
        return;
    // Takes in what is on the page, so that the flag tested next is current and the later
    // updateData(false) does not overwrite unsaved typing with older values.
    if (!m_page.updateData(true))
        return;
    if (m_page.working().ownInfo) {
        AfxMessageBox(QStringLiteral("「自社情報を印刷」 が優先されています。　"), MB_OK);
        return;
    }
    QWidget *field = m_page.item(IDC_PARTY_BLOCK);
    const FieldPickerRequest r{&m_page, field->mapToGlobal(QPoint(0, 0)) - QPoint(3, 3), 0,
                               m_page.working().partyBlock};
    // Without a choice the block's text stays as it was.
    if (const std::optional<QString> picked = pickParty(r))
        m_page.working().partyBlock = *picked;
    (void)m_page.updateData(false);
    m_shown = m_page.itemText(IDC_PARTY_BLOCK);
    m_page.setFocusItem(IDC_PARTY_BLOCK);
}
