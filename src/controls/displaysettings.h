#pragma once
// The per-computer display settings, read from the profile once when the
// page view is created and kept for the rest of the run. The tables, field
// edits, editors, lists and previews read them here.

struct DisplaySettings {
    int genka = 0;        // [Personal] Genka: 0 cost columns shown, 1 hidden
    int direct = 0;       // [Personal] Direct: horizontal cell moves, 0 TYPE1, 1 TYPE2
    int cellDirect = 0;   // [Set] CellDirect: after a commit 0 to the right, otherwise down
};

DisplaySettings &displaySettings();

// Reads the three keys from the profile into displaySettings().
void readDisplaySettings();
// Reads Direct again (after the personal settings were saved).
void rereadDirect();
