#pragma once
// Connects the cells of the tables to the pickers of the master data: the
// numeric keypad CDlgNum, the unit picker CDlgUnit, the catalogue picker
// CDlgTreeItemB and the catalogue editor CDlgEditTreeItemB that registers a
// table's lines, for the installer's lifetime. The application holds it
// while it runs.

#include "controls/cellpickers.h"

CellPickersSeam::Installer installTablePickers();
