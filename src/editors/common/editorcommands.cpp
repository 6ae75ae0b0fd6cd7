// The buttons, radios and messages of the editor pages.

#include "editors/common/editorpage.h"

#include "controls/blockbusy.h"
#include "editors/common/dlginformation.h"
#include "editors/common/dlgmitumorisub.h"
#include "resources/ids/documenteditor.h"
#include "master/fieldpickers.h"
#include "print/dlgprintviewsnmd.h"
#include "print/dlgprintviewtitle.h"
#include "resources/ids/dlgdetailex.h"
#include "store/docstore.h"
#include "store/manageinfo.h"
#include "store/workfolders.h"

#include "platform/core/messagebox.h"

#include <QComboBox>

namespace {

// The year-index texts of 提出, named after the kind's own index writer. Its
// dialog has no 保存: its boxes say that 提出 was not written and to do it
// again, or that whether it was is not known and to reopen the list.
SharedFileTexts submitIndexTexts(const DocKind &kind)
{
    SharedFileTexts texts = docIndexTexts(kind, docIndexWriter(kind));
    sayInTermsOfStep(texts, {QStringLiteral("提出状況は書き込んでいません、"), QStringLiteral("提出状況が書き込まれたかどうか")});
    return texts;
}

} // namespace

CEditorHost *CEditorPage::host() const
{
    return dynamic_cast<CEditorHost *>(parentWidget());
}

bool CEditorPage::saveFirst(bool clearRedo)
{
    if (!isModified())
        return true;
    if (!updateData(true))
        return false;
    const QString question = m_kind.questionNumberName() +
                             QStringLiteral(" %1 を、保存してから次の処理に進みます。\nよろしいですか？").arg(m_working.number);
    if (MessageBoxEx(question, m_kind.doc.saveCaption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    if (!saveDocument()) {
        MessageBoxEx(QStringLiteral("保存出来ませんでした。"), QStringLiteral("保存"), MB_OKCANCEL | MB_ICONWARNING);
        return false;
    }
    if (clearRedo)
        m_items->clearRedo();
    return true;
}

void CEditorPage::OnBnClickedButtonSave()
{
    m_items->focus();
    if (isModified() && saveDocument())
        m_items->clearRedo();
}

void CEditorPage::OnBnClickedButtonNew()
{
    if (!askSave())
        return;
    newDocument(true, true);
    if (CEditorHost *view = host())
        view->showPage(m_kind.editorPage, true);
}

void CEditorPage::OnBnClickedButtonList()
{
    if (!askSave())
        return;
    if (!updateData(true))
        return;
    if (CEditorHost *view = host()) {
        view->setListYear(m_kind.doc, m_working.year);
        view->showPage(m_kind.listPage, false);
    }
}

void CEditorPage::OnBnClickedButtonManage()
{
    if (m_bWorking) {
        // Nothing opens on a document another computer holds: say why.
        showHeldBox();
        return;
    }
    if (saveFirst(false)) {
        if (!updateData(true))
            return;
        // Written only into the page's own row; the page then holds the row
        // as written.
        const DocStoredState owner = storedState();
        IndexRow row;
        if (const std::optional<QStringList> written =
                runManagementDialog(this, m_kind.doc.letter, m_working.manage, m_bStored != 0, baselineYear(),
                                    baselineNumber(), m_working.customer, m_working.honorific, &owner, &row)) {
            m_working.manage = *written;
            while (m_working.manage.size() < kManageCount)
                m_working.manage.append(QString());
            if (m_bStored && !row.isEmpty())
                m_baseline.stored = row;
            m_manageLabels.show(true);
            enableConversions();
            (void)updateData(false);
            setEditState(false);
        }
    }
    m_items->focus();
}

void CEditorPage::OnBnClickedButtonPreview()
{
    if (saveFirst(true))
        runDocumentPreview(this, {m_kind.doc.letter, m_working.year, m_working.number, m_bWorking, m_strWorkingPC,
                                  readingOwner()});
    m_items->focus();
}

void CEditorPage::OnBnClickedButtonCover()
{
    if (saveFirst(true))
        runCoverPreview(this, {m_kind.doc.letter, m_working.year, m_working.number, m_bWorking, m_strWorkingPC,
                               readingOwner()});
    m_items->focus();
}

void CEditorPage::OnBnClickedButtonConditions()
{
    if (!updateData(true))
        return;
    if (m_working.customer.isEmpty()) {
        MessageBoxEx(QStringLiteral("得意先を記入してからにして下さい。"), QStringLiteral("得意先未記入"),
                     MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The conditions are saved with the page: its other changes are asked
    // about first, not saved unasked.
    if (!saveFirst(false)) {
        m_items->focus();
        return;
    }
    // The four conditions are ManageInfo slots 0, 2, 3 and 4.
    QStringList conditions;
    for (int slot : kConditionSlots)
        conditions << m_working.manage.value(slot);
    if (const std::optional<QStringList> changed =
            runConditionsDialog(this, conditions, isSubmitted(), m_bWorking != 0)) {
        for (int i = 0; i < 4; ++i)
            m_working.manage[kConditionSlots[i]] = changed->value(i);
        // The save says what went wrong; what was not stored is still a
        // change of the page.
        if (!saveDocument())
            m_bUnsavedExtras = true;
    }
    m_items->focus();
}

void CEditorPage::OnBnClickedButtonRemarks()
{
    if (!m_bStored) {
        MessageBoxEx(QStringLiteral("書類を保存してから、備考の編集が出来ます。　"), QStringLiteral("備考欄の編集"),
                     MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!saveFirst(false)) {
        m_items->focus();
        return;
    }
    const QString before = m_working.remarks;
    const QString after = editRemarks(this, m_kind.doc.letter, before, isSubmitted(), m_bWorking != 0);
    if (after != before) {
        m_working.remarks = after;
        if (!saveDocument())
            m_bUnsavedExtras = true;
    }
    m_items->focus();
}

void CEditorPage::OnBnClickedButtonSync()
{
    // What was typed before the save found the document held is asked
    // about before the read replaces it.
    if (!askSave())
        return;
    const QString year = baselineYear();
    const QString number = baselineNumber();
    // Read-only only because its block could not be taken: no colleague left.
    const bool blockFailed = isBlockNotTaken();
    newDocument(false, false);
    DocLoadStatus status = DocLoadStatus::RowMissing;
    if (!readDocument(year, number, &status)) {
        // A failure the store said (the share's silence, an unreadable
        // index) is said once.
        if (status != DocLoadStatus::Failed)
            MessageBoxEx(QStringLiteral("No.%1  の読み出しが出来ませんでした。").arg(number), QStringLiteral("RELOAD"),
                         MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!m_bWorking) {
        if (!blockFailed)
            showBlockBusyBox(this, QStringLiteral("編集可能"),
                             QStringLiteral("作業者は、退出しました！ 　編集が可能になりました。"), QStringLiteral("なし"));
        m_items->focus();
    }
}

void CEditorPage::OnStnClickedJob()
{
    if (m_bWorking)
        showHeldBox();
    m_items->focus();
}

void CEditorPage::OnBnClickedButtonSubmit()
{
    if (m_bWorking || !updateData(true))
        return;
    const DocKind &kind = m_kind.doc;
    const DocStoredState state{m_bStored != 0, baselineYear(), baselineNumber()};
    Document d;
    fillDocument(d);
    DocSaveResult check;
    check.number = d.number;
    check.status = documentFieldCheck(d, &check.problem);
    if (check.status != DocSaveStatus::Saved) {
        const StoreMessage m = docSaveMessage(kind, check, state);
        MessageBoxEx(m.text, m.caption, m.flags);
        return;
    }
    const QString shown = m_manageLabels.submitState();
    const QString current = shown.isEmpty() ? kNotSubmitted : shown;
    const FieldPick pick = pickSubmission(item(m_kind.commandButton(PageCommand::Submit)), current);
    if (pick.text.isEmpty() || pick.text == current)
        return;
    // What the page holds unsaved is saved first, by the one save; a
    // submitted statement holds nothing unsaved (it takes no change).
    if (!isSubmitted() && (!m_bStored || isModified())) {
        if (!saveDocument())
            return;
        m_items->clearRedo();
    }
    // Then the state alone goes into the stored row, under the index's lock:
    // also "まだ" into a submitted row, which the save refuses to touch. Only
    // into the page's own row; the page then holds the row as written.
    const int column = docColumn(kind, {DocField::Manage, kManageSubmit});
    const DocStoredState owner = storedState();
    IndexRow written;
    const RowChange done = rewriteIndexRow(
        kind, baselineYear(), baselineNumber(),
        [&](IndexRow &row) {
            row.setColumn(column, pick.text);
            return true;
        },
        submitIndexTexts(kind), &owner, &written);
    if (done == RowChange::NotFound)
        MessageBoxEx(QStringLiteral("No.%1  の読み出しが出来ませんでした。").arg(baselineNumber()),
                     QStringLiteral("RELOAD"), MB_OK | MB_ICONINFORMATION);
    if (done == RowChange::Taken) {
        const StoreMessage m = rowTakenMessage(baselineNumber(), QStringLiteral("提出状況は書き込んでいません。"),
                                               QStringLiteral("提出状況の更新"));
        MessageBoxEx(m.text, m.caption, m.flags);
    }
    if (done != RowChange::Done)
        return;
    m_working.manage[kManageSubmit] = pick.text;
    m_baseline.stored = written;
    m_manageLabels.show(false);
    (void)updateData(false);
    takeBaseline();
    setEditState(false);
    m_items->focus();
}
