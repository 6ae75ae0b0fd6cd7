#pragma once
// The page painter of estimates, delivery slips, orders and invoices on a
// device: the preview's screen (or an image), and the printer. One page
// routine serves the three layouts; a table per layout gives the frame and
// the item table.
//
// On a printing device every page is framed by StartPage/EndPage (the caller
// starts and ends the document); elsewhere the page area is filled white and
// only PrintDocData::pageToDraw is drawn, moved by the scroll offsets.

#include "render/painterkit.h"
#include "render/printdocdata.h"

class CPrintSNM
{
public:
    // Draws by the data's PrintDirection. False when nothing could be drawn:
    // a letter other than M, N, O, S, or a page the device refused.
    static bool drawSNM(CDCBase &dc, const PrintDocData &data);
    // The same in a given layout.
    static bool drawSNMYoko(CDCBase &dc, const PrintDocData &data);
    static bool drawSNMYoko1(CDCBase &dc, const PrintDocData &data);
    static bool drawSNMTate(CDCBase &dc, const PrintDocData &data);

    // The layout's frame and table, in page units (1/600 inch).
    struct Layout {
        PrintDirection direction;
        int topPrinter, topScreen;         // + 10 x BaseSettings line 8
        int leftPrinter, leftScreen;       // + 10 x BaseSettings line 7
        int width;                         // right = left + width
        int fillRightExtra, fillHeight;    // the white page on the screen
        int rowHeight;
        int laterTopShift, laterTopRise;   // later pages: T = top + shift - rise
        bool detailColumn;                 // Yoko1: the detail in a column of its own
    };
    static const Layout &layout(PrintDirection direction);

private:
    CPrintSNM(CDCBase &dc, const PrintDocData &data, const Layout &layout);
    bool run();

    // Header blocks.
    void drawPageNo(int page);
    void drawTitle();
    void drawDate();
    void drawClient();
    void drawKenmei();
    void drawPayDue(int x, int y, const QString &remarks, const QString &due);
    void drawRemarks(int x, int y, const QString &remarks);
    void drawConditions();
    void drawStampImages();
    void drawIssuerBlock();
    void drawTotal();

    // Item table and page bottom; returns nothing, the list row runs on.
    void drawItemTable(int page, int &row);
    void drawItemHead(int tableTop);
    void drawItemGrid(int tableTop, int lastRowTop, int h);
    bool startRow(int k, int y, int r);
    void drawRow(int k, int y, int h, int r, qint64 &sum);
    void drawPageBottom(int page, int yE, qint64 sum);

    void font(PageFont f) const { m_fonts.select(m_dc, f); }
    void pen(int i);
    void text(int x, int y, const QString &t) const;
    int width(const QString &t) const;
    void line(int x1, int y1, int x2, int y2);

    CDCBase &m_dc;
    const PrintDocData &m_data;
    const Layout &m_layout;
    const DocTexts *m_texts = nullptr;
    DocFlags m_flags;
    PageScale u;
    PageFonts m_fonts;
    bool m_screen;
    QColor m_ink, m_pale;
    bool m_background = false;
    int m_noRed = 0;
    int m_top = 0, m_left = 0, m_right = 0;
};
