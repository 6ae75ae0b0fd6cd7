/*
 * Lets the user choose one of three submission states in a combo box and hands the choice back in
 * m_strState. OnInitDialog first copies m_strCurrent there, so that closing without a chosen entry
 * returns the state that came in. OnOK overwrites it when an entry is selected.
 */
#include "master/dlgcheckcombo.h"

#include "master/pickerbuttons.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgcheckcombo.h"

#include <QComboBox>

CDlgCheckCombo::CDlgCheckCombo(QWidget *parent) : CDialogBase(IDD_CHECKCOMBO, parent)
{
    makePickerButton(*this, IDOK, 270);
}

QStringList CDlgCheckCombo::states()
{
    return {QStringLiteral("まだ"), QStringLiteral("提出済/紙"), QStringLiteral("提出済/PDF")};
}

bool CDlgCheckCombo::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(230, 250, 220));
    setStaticTextColor(QColor(0, 50, 20));

    // A negative coordinate means no anchor, and the dialog is then not moved.
    if (m_nPosX >= 0 && m_nPosY >= 0) {
        platform::PickerPlacement rule;
        rule.xShift = m_nPosDy;
        MoveWindow(QRect(platform::placePicker(platform::desktopRect(), size(), m_nPosX, m_nPosY, m_nPosDy, rule),
                         size()));
    }
    // The entries are there with or without an anchor.
    m_strState = m_strCurrent;
    if (auto *combo = itemAs<QComboBox>(IDC_CHECKCOMBO_STATE)) {
        combo->clear();
        combo->addItems(states());
        // The first entry that begins with the state wins: "提出済" alone selects "提出済/紙". An empty
        // state would be a prefix of all entries, so it is kept from matching and the index stays
        // -1.
        int found = -1;
        for (int i = 0; i < combo->count() && found < 0; ++i)
            if (!m_strState.isEmpty() && combo->itemText(i).startsWith(m_strState, Qt::CaseInsensitive))
                found = i;
        combo->setCurrentIndex(found);
    }
    return true;
}

void CDlgCheckCombo::OnOK()
{
    auto *combo = itemAs<QComboBox>(IDC_CHECKCOMBO_STATE);
    // No entry chosen (the state matched none): the state stays as it was.
    if (combo && combo->currentIndex() >= 0)
        m_strState = combo->currentText();
    EndDialog(IDOK);
}
