#pragma once
// CDlgCheckCombo ("提出済設定"): the submission state of a statement or a
// receipt, one of "まだ", "提出済/紙", "提出済/PDF". "閉じる" hands back the
// chosen entry; Esc, or a state that none of the entries begins, hands
// back the state it opened with.

#include "platform/win/dialogbase.h"

class CDlgCheckCombo : public CDialogBase
{
public:
    explicit CDlgCheckCombo(QWidget *parent = nullptr);

    int m_nPosX = -1;          // anchor; the callers pass the field's left edge - 30, its top and -2
    int m_nPosY = -1;
    int m_nPosDy = 0;
    QString m_strCurrent;      // in: the document's state ("まだ" when it has none)
    QString m_strState;        // out: read whatever the chooser returned

    // The entries, in order.
    static QStringList states();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
