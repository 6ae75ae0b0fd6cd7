#pragma once
// The cover page painter: the cover form (coverform.h) on a device through
// a DcSurface, with the painter's table of each orientation. On a printing
// device the cover is one page framed by StartPage/EndPage (the caller
// starts and ends the document, and prints the document's pages after it);
// elsewhere the page area is filled white and the cover moved by the
// scroll offsets.
//
//   PrintDocData cover = coverData(documentData);      // the cover's seal, frames and stamps, read now
//   CPrintTITLE::drawTITLE(dc, cover, view);           // landscape for Yoko and Yoko1, portrait for Tate

#include "render/coverform.h"
#include "render/printdocdata.h"

class CPrintTITLE
{
public:
    // False when nothing was drawn: a letter other than M, N, O, S, or a
    // page the device refused.
    static bool drawTITLE(CDCBase &dc, const PrintDocData &data, const PrintView &view);

    // The painter's table: landscape or portrait.
    static const CoverFormTable &table(bool landscape);
};
