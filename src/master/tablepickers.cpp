/*
 * Fills one CellPickers record with functions that each set up a master-data dialog from the
 * request and run it modally. The three pickers copy what the dialog left behind into an answer,
 * while the registration returns nothing. Tables work through this record and so need not know the
 * dialog classes.
 */
#include "master/tablepickers.h"

#include "controls/cellpickers.h"
#include "master/dlgedittreeitem.h"
#include "master/dlgnum.h"
#include "master/dlgtreeitem.h"
#include "master/dlgunit.h"

namespace {

CellPickers makeTablePickers()
{
    CellPickers pickers;
    pickers.keypad = [](const CellPickerRequest &r) {
        CDlgNum dlg(r.parent);
        dlg.m_strTitle.clear();
        dlg.m_nPosX = r.anchor.x();
        dlg.m_nPosY = r.anchor.y();
        dlg.m_nPosDy = r.dy;
        dlg.m_strNum = r.current;
        CellPickerAnswer a;
        a.result = dlg.DoModal();
        // After a cancel the text, the keyed string and the number flag keep their initial values,
        // so the result has to be looked at first.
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
    pickers.catalogue = [](const CellPickerRequest &r, QStringList &treePath) {
        CellPickerAnswer a;
        // Declared outside the block because the dialog holds a pointer to it; it is read only
        // once the dialog has been destroyed.
        QString result;
        {
            CDlgTreeItemB dlg(r.parent);
            dlg.m_nPosX = r.anchor.x();
            dlg.m_nPosY = r.anchor.y();
            dlg.m_nPosDy = r.dy;
            dlg.m_pPathArray = &treePath;
            dlg.m_pResult = &result;
            a.result = dlg.DoModal();
        }   // the picker hands its branch back as it goes
        a.text = result;
        return a;
    };
    // The table took the named block "_CLASS_"; the editor gives it back.
    pickers.registerItems = [](QWidget *parent, const QString &lines) {
        CDlgEditTreeItemB editor(parent);
        editor.m_hReturnItem = nullptr;
        editor.m_strRegister = lines;
        editor.DoModal();
    };
    return pickers;
}

} // namespace

const CellPickers &tablePickers()
{
    // Built at the first call and shared by later ones, so the reference stays valid while the
    // program runs.
    static const CellPickers pickers = makeTablePickers();
    return pickers;
}
