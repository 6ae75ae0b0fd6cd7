// The buttons, radios and messages of the editor pages.

#include "editors/common/editorpage.h"

#include "controls/blockbusy.h"
#include "controls/displaysettings.h"
#include "controls/tabletwinsnm.h"
#include "resources/ids/documenteditor.h"
#include "store/workfolders.h"

#include "platform/core/messagebox.h"

#include <QComboBox>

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
    const QString question = m_kind.numberWord() +
                             QStringLiteral(" %1 を、保存してから次の処理に進みます。\nよろしいですか？").arg(m_strNo);
    if (MessageBoxEx(question, m_kind.doc.saveCaption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    if (!saveDocument()) {
        MessageBoxEx(QStringLiteral("保存出来ませんでした。"), QStringLiteral("保存"), MB_OKCANCEL | MB_ICONWARNING);
        return false;
    }
    if (clearRedo && m_table)
        m_table->ClearRedo();
    return true;
}

void CEditorPage::OnBnClickedButtonSave()
{
    tableFocus();
    if (isModified() && saveDocument() && m_table)
        m_table->ClearRedo();
}

void CEditorPage::OnBnClickedButtonNew()
{
    if (!askSave())
        return;
    newDocument(true, true);
    if (CEditorHost *view = host())
        view->showPage(m_kind.doc.editorPage, true);
}

void CEditorPage::OnBnClickedButtonList()
{
    if (!askSave())
        return;
    if (!updateData(true))
        return;
    if (CEditorHost *view = host()) {
        view->setListYear(m_kind.doc, m_strYear);
        view->showPage(m_kind.doc.listPage, false);
    }
}

void CEditorPage::OnBnClickedButtonManage()
{
    const auto &dialog = editorPickers().management;
    if (!dialog)
        return;
    if (m_bWorking) {
        // Nothing opens on a document another computer holds: say why.
        showHeldBox();
        return;
    }
    if (saveFirst(false)) {
        if (!updateData(true))
            return;
        ManageRequest r;
        r.parent = this;
        r.letter = m_kind.doc.letter;
        r.manage = m_arManage;
        r.stored = m_bStored != 0;
        r.year = m_snap.year;
        r.number = m_snap.number;
        r.customer = m_strClient;
        r.honorific = m_strHonorific;
        if (const std::optional<QStringList> written = dialog(r)) {
            m_arManage = *written;
            while (m_arManage.size() < kManageCount)
                m_arManage.append(QString());
            showManageLabels(true);
            enableConversions();
            (void)updateData(false);
            setEditState(false);
        }
    }
    tableFocus();
}

void CEditorPage::OnBnClickedButtonPreview()
{
    const auto &dialog = editorPickers().preview;
    if (dialog && saveFirst(true))
        dialog(this, EditorPreviewRequest{m_kind.doc.letter, m_strYear, m_strNo, m_bWorking != 0, m_strWorkingPC});
    tableFocus();
}

void CEditorPage::OnBnClickedButtonCover()
{
    const auto &dialog = editorPickers().cover;
    if (dialog && saveFirst(true))
        dialog(this, EditorPreviewRequest{m_kind.doc.letter, m_strYear, m_strNo, m_bWorking != 0, m_strWorkingPC});
    tableFocus();
}

void CEditorPage::OnBnClickedButtonConditions()
{
    const auto &dialog = editorPickers().conditions;
    if (!dialog)
        return;
    if (!updateData(true))
        return;
    if (m_strClient.isEmpty()) {
        MessageBoxEx(QStringLiteral("得意先を記入してからにして下さい。"), QStringLiteral("得意先未記入"),
                     MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The conditions are saved with the page: its other changes are asked
    // about first, not saved unasked.
    if (!saveFirst(false)) {
        tableFocus();
        return;
    }
    if (const std::optional<QStringList> changed = dialog(this, m_arConditions, isSubmitted(), m_bWorking != 0)) {
        m_arConditions = *changed;
        // The save says what went wrong; what was not stored is still a
        // change of the page.
        if (!saveDocument())
            m_bUnsavedExtras = true;
    }
    tableFocus();
}

void CEditorPage::OnBnClickedButtonRemarks()
{
    const auto &box = editorPickers().remarks;
    if (!box)
        return;
    if (!m_bStored) {
        MessageBoxEx(QStringLiteral("書類を保存してから、備考の編集が出来ます。　"), QStringLiteral("備考欄の編集"),
                     MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!saveFirst(false)) {
        tableFocus();
        return;
    }
    const QString before = m_strRemarks;
    const QString after = box(this, m_kind.doc.letter, m_strRemarks, isSubmitted(), m_bWorking != 0);
    if (after != before) {
        m_strRemarks = after;
        if (!saveDocument())
            m_bUnsavedExtras = true;
    }
    tableFocus();
}

void CEditorPage::OnBnClickedButtonSync()
{
    const QString year = m_snap.year;
    const QString number = m_snap.number;
    newDocument(false, false);
    if (!readDocument(year, number)) {
        MessageBoxEx(QStringLiteral("No.%1  の読み出しが出来ませんでした。").arg(number), QStringLiteral("RELOAD"),
                     MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!m_bWorking) {
        showBlockBusyBox(this, QStringLiteral("編集可能"),
                         QStringLiteral("作業者は、退出しました！ 　編集が可能になりました。"), QStringLiteral("なし"));
        tableFocus();
    }
}

void CEditorPage::OnStnClickedJob()
{
    if (m_bWorking)
        showHeldBox();
    tableFocus();
}

void CEditorPage::OnCbnSelchangeComboHonorific()
{
    if (!isLocked())
        return;
    // The choice is undone.
    m_strHonorific = m_snap.honorific;
    if (auto *combo = itemAs<QComboBox>(IDC_HONORIFIC))
        combo->setCurrentIndex(combo->findText(m_strHonorific));
}

void CEditorPage::OnBnClickedRadioTax(int id)
{
    if (isLocked()) {
        // The click is undone.
        m_nTaxMode = m_snap.taxMode;
        checkRadio(IDC_TAX_INCLUDED, m_nTaxMode);
        return;
    }
    // The totals read the new mode from the radios.
    m_table->CalcTotals();
    setTaxLabels();
    (void)updateData(false);
    setFocusItem(id);
}

void CEditorPage::OnBnClickedButtonUndo()
{
    stepHistory(false);
}

void CEditorPage::OnBnClickedButtonRedo()
{
    stepHistory(true);
}

void CEditorPage::stepHistory(bool redo)
{
    // An open cell edit is committed first and becomes a step of its own.
    m_table->EndCellEdit();
    const bool more = redo ? m_table->Redo() : m_table->Undo();
    m_table->CalcTotals();
    enableItem(redo ? IDC_REDO : IDC_UNDO, more);
    enableItem(redo ? IDC_UNDO : IDC_REDO, true);
    m_table->SetTableFocus();
}

void CEditorPage::OnBnClickedButtonSubtotal()
{
    if (isLocked())
        return;
    m_table->OnInsertSubtotal();
}

void CEditorPage::OnBnClickedButtonArrow()
{
    if (isLocked())
        return;
    DisplaySettings &s = displaySettings();
    s.cellDirect = s.cellDirect == 0 ? 1 : 0;
    setItemText(IDC_CELL_DIRECTION, s.cellDirect == 0 ? QStringLiteral("→") : QStringLiteral("↓"));
    tableFocus();
    WriteProfileInt(kSecSet, QStringLiteral("CellDirect"), s.cellDirect);
}
