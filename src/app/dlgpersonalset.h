#pragma once
// This computer's own display settings: cost columns shown or hidden
// (Genka, from the next start) and the pattern of horizontal cell moves
// (Direct, at once).

#include "platform/win/dialogbase.h"

class CDlgPersonalSet : public CDialogBase
{
    Q_OBJECT
public:
    explicit CDlgPersonalSet(QWidget *parent = nullptr);

protected:
    bool OnInitDialog() override;

private:
    void OnSave();

    int m_nGenka = 0;    // index in the group of 1184
    int m_nDirect = 0;   // index in the group of 1182
    int m_nGenkaAtOpening = 0;
    int m_nDirectAtOpening = 0;
};
