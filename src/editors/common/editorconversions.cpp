// The conversions between the editor pages (an estimate into an invoice
// or a delivery slip, a delivery slip into an invoice) and the copy of a
// stored document picked in the recall list. Nothing here writes a file:
// the target page shows a new, unsaved document, without the control
// characters another computer stored in its source; one box after it shows
// says where they were taken out.

#include "editors/common/editorpage.h"

#include "controls/blockbusy.h"
#include "controls/tabletwinsnm.h"
#include "resources/ids/documenteditor.h"
#include "store/docstore.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"

ConversionTarget CEditorPage::conversionTarget() const
{
    return ConversionTarget{m_items->pairs(), m_kind.hasNoTaxMode()};
}

void CEditorPage::showFilled(const Document &d)
{
    showDocument(d);
    (void)updateData(false);
    m_items->clear(true);
    m_items->show(d.items);
    m_items->markUnchanged();
    m_items->recalc();
    m_items->setTaxLabels();
    (void)updateData(false);
    // Nothing of it is stored yet.
    m_bModified = true;
}

void CEditorPage::showHeldBox()
{
    showHeldElsewhereBox(this, m_strWorkingPC, isBlockNotTaken());
}

StoredConversion CEditorPage::convertFrom(const DocKind &source, const QString &year, const QString &number,
                                          const DocStoredState *owner, sjis::ControlsTakenOut &taken)
{
    newDocument(true, true);
    Document d;
    fillDocument(d);
    const StoredConversion converted =
        convertStoredDocument(source, year, number, d, conversionTarget(), owner, &taken);
    switch (converted) {
    case StoredConversion::Done:
        break;
    case StoredConversion::NoFreePair: {
        const std::optional<IndexRow> row = findIndexRow(source, year, number);
        const QString discount = row ? documentFromRow(source, *row).discount : QString();
        MessageBoxEx(noFreePairMessage(discount), m_kind.doc.name + QStringLiteral("作成"), MB_OK | MB_ICONWARNING);
        return converted;
    }
    case StoredConversion::Taken: {
        const StoreMessage m =
            rowTakenMessage(number, m_kind.doc.name + QStringLiteral("は作成していません。"), m_kind.doc.name + QStringLiteral("作成"));
        MessageBoxEx(m.text, m.caption, m.flags);
        return converted;
    }
    case StoredConversion::Busy:
    case StoredConversion::Failed:
        return converted;
    }
    showFilled(d);
    // A converted document takes no copy until it is reset again.
    if (!m_kind.copySources.isEmpty()) {
        enableItem(IDC_COPY, false);
        for (int id : m_kind.copyRadios())
            enableItem(id, false);
    }
    return converted;
}

void CEditorPage::OnBnClickedButtonConvert(QChar target)
{
    const ConversionCommand *command = conversionCommand(m_kind.doc.letter, target);
    CEditorHost *view = host();
    CEditorPage *page = view ? view->editorOf(target) : nullptr;
    if (!command || !page || !m_bStored)
        return;
    if (m_bWorking) {
        // Held by another computer: say so rather than do nothing.
        showHeldBox();
        return;
    }
    // The stored document is converted: changes the page shows are saved
    // first, and its key is the baseline's.
    if (!saveFirst(true)) {
        m_items->focus();
        return;
    }
    const QString year = baselineYear();
    const QString number = baselineNumber();
    if (MessageBoxEx(command->question.arg(sjis::displayText(number)), command->title,
                     MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
        m_items->focus();
        return;
    }
    // The target's unsaved changes are not dropped without a question.
    if (!page->askSave()) {
        m_items->focus();
        return;
    }
    // Only this page's own stored document is converted.
    const DocStoredState owner = storedState();
    sjis::ControlsTakenOut taken;
    switch (page->convertFrom(m_kind.doc, year, number, &owner, taken)) {
    case StoredConversion::Done:
        view->showPage(page->kind().editorPage, true);
        if (!taken.isEmpty())
            MessageBoxEx(taken.message(), command->title, MB_OK | MB_ICONWARNING);
        break;
    case StoredConversion::Taken:
        break;  // said
    default:
        AfxMessageBox(command->failure, MB_OK | MB_ICONWARNING);
        break;
    }
}

void CEditorPage::OnBnClickedButtonCopy()
{
    // What is typed and not taken yet stays: the copy keeps the number, the
    // date and the other fields it does not fill.
    if (!updateData(true))
        return;
    if (isSubmitted()) {
        MessageBoxEx(QStringLiteral("提出済み書類は、書き換えが出来ません。 "), QStringLiteral("提出済みデータの確保"),
                     MB_OK | MB_ICONWARNING);
        return;
    }
    QChar source;
    for (const CopySource &c : m_kind.copySources)
        if (isChecked(c.radio))
            source = c.letter;
    const DocKind *kind = findDocKind(source);
    if (!kind)
        return;
    const std::optional<RecalledDocument> picked = recallDocument(this, source);
    if (!picked || picked->letter != source) {
        m_items->focus();
        return;
    }
    Document from = documentFromRow(*kind, picked->row);
    if (const ItemFileRead read = readItemFile(picked->itemFile, from.items); read != ItemFileRead::Read) {
        // The share did not answer: the lines may well be there, so nothing
        // is copied and the user tries again.
        if (read == ItemFileRead::Unanswered) {
            reportStoreMessage(unansweredItemsRead(*kind, picked->itemFile));
            m_items->focus();
            return;
        }
        // The header is copied all the same, with an empty table.
        from.items.clear();
        if (read == ItemFileRead::Link) {
            reportLinkedFile(picked->itemFile);
        } else {
            MessageBoxEx(QStringLiteral("IDファイルの読み出しが出来ませんでした。\n->") + picked->itemFile,
                         QStringLiteral("insertIdFile"), MB_OK | MB_ICONWARNING);
        }
    }
    Document d;
    fillDocument(d);
    sjis::ControlsTakenOut taken;
    if (m_kind.ownCopy) {
        m_kind.ownCopy(from, d, &taken);
    } else if (copyDocumentInto(from, d, conversionTarget(), &taken) == ConversionResult::NoFreePair) {
        MessageBoxEx(noFreePairMessage(from.discount), QStringLiteral("コピー"), MB_OK | MB_ICONWARNING);
        m_items->focus();
        return;
    }
    showFilled(d);
    if (!taken.isEmpty())
        MessageBoxEx(taken.message(), QStringLiteral("コピー"), MB_OK | MB_ICONWARNING);
    m_items->focus();
}
