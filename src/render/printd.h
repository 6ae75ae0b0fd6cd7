#pragma once
// The page painter of statements (明細書) on a device: the preview's screen
// (or an image) and the printer. The page is the statement form's
// (statementform.h), drawn through a DcSurface with the painter's table of
// each layout; this side adds the page frame and the pages of a device.
//
// On a printing device every page is framed by StartPage/EndPage (the caller
// starts and ends the document); elsewhere the page area is filled white and
// only PrintView::pageToDraw is drawn, moved by the scroll offsets.

#include "render/dcsurface.h"
#include "render/printdocdata.h"
#include "render/statementform.h"

class CPrintD
{
public:
    // Draws by the data's PrintDirection. False when nothing could be drawn:
    // a letter other than D, no page, or a page the device refused.
    static bool drawD(CDCBase &dc, const PrintDocData &data, const PrintView &view);

    // The layout's page frame, in page units (1/600 inch).
    static const DcPageFrame &layout(PrintDirection direction);
    static const StatementFormTable &table(PrintDirection direction);
};
