#include "editors/seikyu/receiptsource.h"

#include "editors/common/editorpage.h"

#include "store/docstore.h"

#include "platform/core/messagebox.h"

bool CReceiptSourcePart::runCommand(const CommandButton &c)
{
    if (c.command != PageCommand::MakeReceipt)
        return false;
    OnBnClickedButtonReceipt();
    return true;
}

void CReceiptSourcePart::OnBnClickedButtonReceipt()
{
    CEditorHost *view = m_page.host();
    CEditorPage *receipt = view ? view->editorOf(u'R') : nullptr;
    if (!receipt)
        return;
    if (m_page.isHeldElsewhere()) {
        // Held by another computer: say why nothing happens.
        m_page.showHeldBox();
        return;
    }
    const DocKind &kind = m_page.doc();
    if (m_page.isModified()) {
        if (!m_page.updateData(true))
            return;
        if (MessageBoxEx(kind.askPrefix + m_page.working().number + QStringLiteral(" は更新されてます、保存しますか？"),
                         kind.saveCaption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK ||
            !m_page.saveDocument()) {
            m_page.items().focus();
            return;
        }
    }
    // Only the page's own stored invoice is named as the receipt's source:
    // one that another computer stored since under its number (a save of the
    // page not known freed it) is not, compared under the index's lock as a
    // conversion compares it.
    if (m_page.isStored()) {
        const DocStoredState owner = m_page.storedState();
        DocLoadTexts texts = docLoadTexts(kind);
        texts.rowOnly = true;
        Document stored;
        switch (loadDocument(kind, m_page.baselineYear(), m_page.baselineNumber(), stored, texts, &owner)) {
        case DocLoadStatus::Taken: {
            const StoreMessage m = rowTakenMessage(m_page.baselineNumber(), QStringLiteral("領収書は作成していません。"),
                                                   QStringLiteral("領収書作成"));
            MessageBoxEx(m.text, m.caption, m.flags);
            return;
        }
        case DocLoadStatus::Busy: {
            const StoreMessage &busy = texts.index.busy;
            MessageBoxEx(busy.text, busy.caption, busy.flags);
            return;
        }
        case DocLoadStatus::Failed:
            return;  // said
        case DocLoadStatus::Loaded:
        case DocLoadStatus::RowMissing:
            break;
        }
    }
    Document invoice;
    m_page.fillDocument(invoice);
    const ReceiptSource paid = receiptSourceOf(invoice);
    // Asked and looked for as the receipt will hold it: without the control
    // characters another computer stored in the invoice.
    const ReceiptSource source = withoutControls(paid);
    if (const QString missing = receiptSourceMissing(source); !missing.isEmpty()) {
        MessageBoxEx(missing, QStringLiteral("管理 記入不足"), MB_OK | MB_ICONWARNING);
        return;
    }
    // Refused as the receipt page would refuse it, before that page is cleared.
    if (!makeTaxBreakdown(source.payAmount, source.taxRate, 0)) {
        MessageBoxEx(receiptAmountRefusal(source.payAmount), QStringLiteral("領収書作成"), MB_OK | MB_ICONWARNING);
        return;
    }
    if (!noReceiptMade(source))
        return;
    const QString question = QStringLiteral("領収日：%1\n領収金額：¥%2-\n宛名： %3\n但書：%4\nよろしいですか？")
                                 .arg(source.payDate, source.payAmount, source.customer, source.subject);
    if (MessageBoxEx(question, QStringLiteral("領収書作成"), MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return;
    // What the receipt page holds unsaved is asked about, not dropped. Saved
    // there, it may be this payment's receipt (領収書作成 pressed again before
    // the first was saved): the look is taken again.
    const bool unsaved = receipt->isModified();
    if (!receipt->askSave())
        return;
    if (unsaved && !noReceiptMade(source))
        return;
    receipt->newDocument(true, true);
    sjis::ControlsTakenOut taken;
    receipt->insertSeikyuData(paid, &taken);
    view->showPage(receipt->kind().editorPage, true);
    if (!taken.isEmpty())
        MessageBoxEx(taken.message(), QStringLiteral("領収書作成"), MB_OK | MB_ICONWARNING);
}
