#include "master/tablepickers.h"

#include "controls/cellpickers.h"
#include "master/dlgnum.h"
#include "master/dlgunit.h"

CellPickersSeam::Installer installTablePickers()
{
    CellPickers pickers = cellPickers();
    pickers.keypad = [](const CellPickerRequest &r) {
        CDlgNum dlg(r.parent);
        dlg.m_strTitle.clear();
        dlg.m_nPosX = r.anchor.x();
        dlg.m_nPosY = r.anchor.y();
        dlg.m_nPosDy = r.dy;
        dlg.m_strNum = r.current;
        CellPickerAnswer a;
        a.result = dlg.DoModal();
        if (a.result != IDCANCEL) {
            a.text = dlg.getNumber(&a.isNumber);
            a.keyed = dlg.m_strNum;
        }
        return a;
    };
    pickers.unit = [](const CellPickerRequest &r) {
        CDlgUnit dlg(r.parent);
        dlg.m_nPosX = r.anchor.x();
        dlg.m_nPosY = r.anchor.y();
        dlg.m_nPosDy = r.dy;
        dlg.m_strCurrent = r.current;
        CellPickerAnswer a;
        a.result = dlg.DoModal();
        a.text = dlg.m_strUnit;
        return a;
    };
    return CellPickersSeam::Installer(std::move(pickers));
}
