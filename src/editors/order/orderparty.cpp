// The order page's own part of the document page: its form (注文書 or
// 注文請書) named in the input block's caption and the two party labels, the
// own-info switch, and the other party's block with its picker.

#include "editors/common/editorpage.h"

#include "resources/ids/dlgorderex.h"

#include "platform/core/messagebox.h"

#include <QPlainTextEdit>

namespace {

const QString kOrdered = QStringLiteral("注文者");
const QString kSupplier = QStringLiteral("受注者");

} // namespace

void CEditorPage::connectOrderControls()
{
    if (!item(IDC_FORM_ORDER))
        return;
    onCommand(IDC_FORM_ORDER, [this] { OnBnClickedRadioOrderForm(); });
    onCommand(IDC_FORM_ACKNOWLEDGE, [this] { OnBnClickedRadioOrderForm(); });
    onCommand(IDC_OWN_INFO, [this] { OnBnClickedCheckOwnInfo(); });
    // A TAB or a "<>" of one's own would come back as a column or a line
    // break: refused where it was typed, and taken out.
    onNotify(IDC_PARTY_BLOCK, Notify::KillFocus, [this] {
        const QString typed = itemText(IDC_PARTY_BLOCK);
        if (m_bCheckingField || isStorableBlockText(typed))
            return;
        m_bCheckingField = true;
        QString kept = typed;
        kept.remove(kBlockBreak);
        kept.remove(u'\t');
        setItemText(IDC_PARTY_BLOCK, kept);
        const DocColumnField *f = docField(m_kind.doc, {DocField::PartyBlock});
        MessageBoxEx(unstorableFieldMessage({f->ref(), f->name, true, {}}), m_kind.doc.saveCaption,
                     MB_OK | MB_ICONWARNING);
        m_bCheckingField = false;
    });
}

void CEditorPage::showOrderForm(bool editing)
{
    const bool acknowledgement = m_nOrderForm == 1;
    setItemText(IDC_INPUT_GROUP, (acknowledgement ? QStringLiteral("注文請書 ") : QStringLiteral("注文書 ")) +
                                     (editing ? QStringLiteral("編集") : QStringLiteral("新規作成")));
    setItemText(IDC_CUSTOMER_CAPTION, acknowledgement ? kOrdered : kSupplier);
    setItemText(IDC_PARTY_CAPTION, acknowledgement ? kSupplier : kOrdered);
    enableItem(IDC_PARTY_BLOCK, m_nOwnInfo == 0);
}

void CEditorPage::OnBnClickedRadioOrderForm()
{
    if (isLocked()) {
        m_nOrderForm = snapshotText(DocField::OrderForm).toInt();
        checkRadio(IDC_FORM_ORDER, m_nOrderForm);
        return;
    }
    m_nOrderForm = isChecked(IDC_FORM_ACKNOWLEDGE) != 0 ? 1 : 0;
    showOrderForm(itemText(IDC_INPUT_GROUP).endsWith(u'集'));
}

void CEditorPage::OnBnClickedCheckOwnInfo()
{
    if (isLocked()) {
        m_nOwnInfo = snapshotText(DocField::OwnInfo).toInt();
        setCheck(IDC_OWN_INFO, m_nOwnInfo);
        return;
    }
    m_nOwnInfo = isChecked(IDC_OWN_INFO) != 0 ? 1 : 0;
    enableItem(IDC_PARTY_BLOCK, m_nOwnInfo == 0);
}

void CEditorPage::pickPartyBlock()
{
    if (isLocked())
        return;
    if (!updateData(true))
        return;
    if (m_nOwnInfo) {
        AfxMessageBox(QStringLiteral("「自社情報を印刷」 が優先されています。　"), MB_OK);
        return;
    }
    QWidget *field = item(IDC_PARTY_BLOCK);
    const FieldPickerRequest r{this, field->mapToGlobal(QPoint(0, 0)) - QPoint(3, 3), 0, m_strPartyBlock};
    if (const std::optional<QString> picked = pickParty(r))
        m_strPartyBlock = *picked;
    (void)updateData(false);
    setFocusItem(IDC_PARTY_BLOCK);
}
