#pragma once
// The page painter of estimates, delivery slips, orders and invoices on a
// device: the preview's screen (or an image), and the printer. The page is
// the document form's (docform.h), drawn through a DcSurface with the
// painter's table of each layout; this side adds the page frame and the
// pages of a device.
//
// On a printing device every page is framed by StartPage/EndPage (the caller
// starts and ends the document); elsewhere the page area is filled white and
// only PrintView::pageToDraw is drawn, moved by the scroll offsets.

#include "render/docform.h"
#include "render/printdocdata.h"

class CPrintSNM
{
public:
    // Draws by the data's PrintDirection. False when nothing could be drawn:
    // a letter other than M, N, O, S, or a page the device refused.
    static bool drawSNM(CDCBase &dc, const PrintDocData &data, const PrintView &view);

    // The layout's page frame, in page units (1/600 inch).
    struct Layout {
        PrintDirection direction;
        int topPrinter, topScreen;         // + 10 x BaseSettings line 8
        int leftPrinter, leftScreen;       // + 10 x BaseSettings line 7
        int width;                         // right = left + width
        int fillRightExtra, fillHeight;    // the white page on the screen
    };
    static const Layout &layout(PrintDirection direction);
    // The painter's table of the layout.
    static const DocFormTable &table(PrintDirection direction);
};
