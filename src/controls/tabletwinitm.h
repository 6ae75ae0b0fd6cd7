#pragma once
// The item-catalogue table: the shared table layers (celltwin.h, tabletwin.h)
// over a CatalogItemTable of 99 records. The catalogue editor uses it
// editable (cell editing, undo, clipboard, dragging pairs); the catalogue
// picker read-only, where it only selects pairs and asks its dialog to
// insert them (UM_ITEM_INSERT) or to select them all (UM_ITEM_SELECTALL).
//
//   m_table = replaceItem<CTableTwinITM>(1172, tablePickers());   // the pickers its cells open
//   m_table->setUpCatalogue(true);   // the editor
//   m_table->loadItemFile(lines);

#include "controls/tabletwin.h"
#include "model/catalogitemtable.h"

// The header of the catalogue table is the one owner-drawn header of the
// lists and tables, as for the line items.
using CHeaderTwinITM = CMyHeaderSingle;

class CTableTwinITM : public CTableTwinT
{
    Q_OBJECT
public:
    // The picker's commands.
    enum CommandITM {
        ID_ITEM_INSERT = 1134,
        ID_ITEM_SELECT_ALL = 1138,
    };

    explicit CTableTwinITM(const CellPickers &pickers, QWidget *parent = nullptr);

    CatalogItemTable &catalogue() { return static_cast<CatalogItemTable &>(table()); }
    const CatalogItemTable &catalogue() const { return static_cast<const CatalogItemTable &>(table()); }

    // The set-up of both owners, in the system's order: the four columns
    // (the price headed "単価" while costs are hidden), the font, 99 records,
    // the flags (editor: editable, undo, drag; picker: none of them), then
    // an empty table. Header clicks are off for both.
    void setUpCatalogue(bool editor);
    // The table font "ＭＳ ゴシック" 10 pt for the table, its edit and its header.
    void SetTableFont();

    // Clears the table and fills it from an item file's lines; the loaded
    // rows become the base of the history (without notice). Returns the row
    // of the file's last line (-1 when none).
    int loadItemFile(const QStringList &lines);

    QList<PopupMenuItem> menuItems() const override;
    void OnCommand(int id) override;

protected:
    bool OnCtrlKey(int key) override;
    void OnLButtonDblClk(unsigned flags, const QPoint &point) override;
};
