/*
 * Edits two display choices that this computer keeps in its own profile section. The values read
 * at opening are kept beside the bound ones, and saving writes just those that differ.
 */
#include "app/dlgpersonalset.h"

#include "store/workfolders.h"

#include "resources/ids/dlgpersonalset.h"

namespace {
const QString kGenka = QStringLiteral("Genka");
const QString kDirect = QStringLiteral("Direct");
} // namespace

CDlgPersonalSet::CDlgPersonalSet(QWidget *parent) : CDialogBase(IDD_PERSONALSET, parent)
{
    bindRadio(IDC_PERSONAL_GENKA_SHOW, &m_nGenka);
    bindRadio(IDC_PERSONAL_TYPE1, &m_nDirect);
    onCommand(IDC_PERSONAL_SAVE, [this] { OnSave(); });
}

bool CDlgPersonalSet::OnInitDialog()
{
    setBackgroundColor(QColor(200, 251, 230));
    // Set before the base call, which selects the radio buttons from the bound members.
    m_nGenka = m_nGenkaAtOpening = GetProfileInt(kSecPersonal, kGenka, 0);
    m_nDirect = m_nDirectAtOpening = GetProfileInt(kSecPersonal, kDirect, 0);
    CDialogBase::OnInitDialog();
    return true;
}

void CDlgPersonalSet::OnSave()
{
    if (!updateData(true))
        return;
    const bool genkaChanged = m_nGenka != m_nGenkaAtOpening;
    const bool directChanged = m_nDirect != m_nDirectAtOpening;
    // With nothing changed the dialog stays open and no message appears.
    if (!genkaChanged && !directChanged)
        return;
    // A write that fails has been reported; the dialog stays open. The cost
    // columns count only from the next start; the cell moves at once.
    if (genkaChanged && !WriteProfileIntForNextStart(kSecPersonal, kGenka, m_nGenka))
        return;
    // If this write fails, a changed Genka is already stored; the opening values stay as they
    // were, so the next press writes it again.
    if (directChanged && !WriteProfileInt(kSecPersonal, kDirect, m_nDirect))
        return;
    MessageBoxEx(genkaChanged ? QStringLiteral("設定を、このPCに対して有効にしました、\n一度ソフトを閉じる必要があります。")
                              : QStringLiteral("設定を、このPCに対して有効にしました。"),
                 QStringLiteral("単独設定 [単独]"), MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
}
