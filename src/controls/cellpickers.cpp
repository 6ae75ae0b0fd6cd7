/*
 * Keeps one program-wide set of picker functions; installing another hands back the previous set,
 * so a caller can restore it.
 */
#include "controls/cellpickers.h"

namespace {

CellPickers &installed()
{
    static CellPickers pickers;
    return pickers;
}

} // namespace

CellPickers setCellPickers(CellPickers pickers)
{
    CellPickers previous = std::move(installed());
    installed() = std::move(pickers);
    return previous;
}

const CellPickers &cellPickers()
{
    return installed();
}
