#pragma once
// Messages a paired-row table posts to its dialog (wParam and lParam 0).

constexpr unsigned UM_UNDO_SAVED = 0x46A;      // an undo step was recorded: enable "戻"
constexpr unsigned UM_REDO_CLEARED = 0x46B;    // the redo steps were dropped: disable "進"
constexpr unsigned UM_KEY_UNDO = 0x46C;        // Ctrl+Z on the table
constexpr unsigned UM_KEY_REDO = 0x46D;        // Ctrl+Y on the table
constexpr unsigned UM_ITEM_INSERT = 0x46E;     // catalogue picker: insert the selected records
constexpr unsigned UM_ITEM_SELECTALL = 0x472;  // catalogue picker: select every record
