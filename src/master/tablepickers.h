#pragma once
// Connects the cells of the tables to the pickers of the master data: the
// numeric keypad CDlgNum and the unit picker CDlgUnit. The application calls
// it once at start-up (the catalogue picker and editor join it when they
// exist).

void installTablePickers();
