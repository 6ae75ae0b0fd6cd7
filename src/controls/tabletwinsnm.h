#pragma once
// The document line-item table: the shared table layers (celltwin.h,
// tabletwin.h) with the line items' own commands, menus and keys.
//
// An editor page puts it in the place of its list view IDC_ITEM_TABLE, with
// the pickers its cells open (cellpickers.h):
//
//   m_table = replaceItem<CTableTwinSNM>(IDC_ITEM_TABLE, tablePickers());
//   m_table->setHowClass('S');
//   m_table->setUpRows(getPrintDirection('S'));
//   m_table->setTotalsBinding({&m_nLineRound, &m_nTaxRound, &m_strTaxRate, ...});
//
// and answers the table's questions as a CTableTwinOwner.

#include "controls/celltwinsnm.h"

class CTableTwinSNM : public CCellTwinSNM
{
    Q_OBJECT
public:
    // The line items' commands beside the shared ones (their menus and keys).
    enum CommandSNM {
        ID_RANGE_CALC = 1129,
        ID_INSERT_ITEM = 1135,
        ID_REGISTER_ITEM = 1136,
        ID_INSERT_SUBTOTAL = 1137,
    };

    explicit CTableTwinSNM(const CellPickers &pickers, QWidget *parent = nullptr);

    // The table font "ＭＳ ゴシック" 11 pt for the table, its edit and its header.
    void SetTableFont();
    // The amount column's heading ("金額(税別)", "金額(税込)", "金額(税抜)").
    void SetAmountHeader(const QString &caption);

    QList<PopupMenuItem> menuItems() const override;
    void OnCommand(int id) override;

    void OnRangeCalc();
    void OnInsertItem();
    void OnRegisterItem();
    void OnInsertSubtotal();

protected:
    bool OnCtrlKey(int key) override;
    void OnLButtonDblClk(unsigned flags, const QPoint &point) override;
};
