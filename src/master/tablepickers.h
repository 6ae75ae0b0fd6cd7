#pragma once
// The row that connects the cells of the tables to the pickers of the
// master data: the numeric keypad CDlgNum, the unit picker CDlgUnit, the
// catalogue picker CDlgTreeItemB and the catalogue editor CDlgEditTreeItemB
// that registers a table's lines. Whoever makes a table gives it this row
// (the editor pages' item tables, the catalogue editor's and picker's).

#include "controls/cellpickers.h"

const CellPickers &tablePickers();
