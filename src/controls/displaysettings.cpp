/*
 * Keeps one shared set of display settings for the run and fills it from the profile; until the
 * first read, and for keys the profile lacks, each value is 0.
 */
#include "controls/displaysettings.h"

#include "store/workfolders.h"

DisplaySettings &displaySettings()
{
    static DisplaySettings settings;
    return settings;
}

void readDisplaySettings()
{
    DisplaySettings &s = displaySettings();
    s.genka = GetProfileInt(kSecPersonal, QStringLiteral("Genka"), 0);
    s.direct = GetProfileInt(kSecPersonal, QStringLiteral("Direct"), 0);
    s.cellDirect = GetProfileInt(kSecSet, QStringLiteral("CellDirect"), 0);
}

void rereadDirect()
{
    displaySettings().direct = GetProfileInt(kSecPersonal, QStringLiteral("Direct"), 0);
}
