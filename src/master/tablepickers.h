#pragma once
// Connects the cells of the tables to the pickers of the master data: the
// numeric keypad CDlgNum and the unit picker CDlgUnit, for the installer's
// lifetime. The application holds it while it runs (the catalogue picker
// and editor join it when they exist).

#include "controls/cellpickers.h"

CellPickersSeam::Installer installTablePickers();
