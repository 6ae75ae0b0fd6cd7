// The painting of CListCtrl: font, colours, rows drawn by the list, the
// owner or cell by cell, and the layout of header and scroll bars.
#include "listctrl.h"

#include "listctrlhelpers.h"
#include "platform/draw/fonts.h"
#include "syscolors.h"

#include <QPainter>
#include <QScrollBar>
#include <QTransform>

#include <algorithm>
#include <cmath>

using namespace listctrl_helpers;

// Marks the font as given, which keeps a dialog the list is placed in from replacing it with its
// own. The header has the new font before OnFontChanged measures the rows again.
void CListCtrl::SetFont(const DcFont &font)
{
    m_fontGiven = true;
    m_font = font;
    if (m_header)
        m_header->SetFont(font);
    OnFontChanged();
}

void CListCtrl::OnFontChanged()
{
    remeasure();
}

void CListCtrl::SetBkColor(const QColor &colour)
{
    m_bkColour = colour;
    viewport()->update();
}

// Turns the rows into a strip of the viewport, counted from the top row and cut off above it. With
// top row 10 and 16-pixel rows, items 8 to 12 give y 0 to 48. A range wholly out of view still
// returns true. The strip is only marked, and painted with the next paint event.
bool CListCtrl::RedrawItems(int first, int last)
{
    if (first > last)
        std::swap(first, last);
    const int top = GetTopIndex();
    const int y0 = (std::max(first, top) - top) * m_rowHeight;
    const int y1 = (last - top + 1) * m_rowHeight;
    if (y1 <= 0 || y0 >= viewport()->height())
        return true;
    viewport()->update(QRect(0, y0, viewport()->width(), y1 - y0));
    return true;
}

// Same strip as RedrawItems, but repaint() runs paintEvent before this returns, so a hidden
// viewport is left out.
void CListCtrl::RedrawItemsNow(int first, int last)
{
    if (first > last)
        std::swap(first, last);
    const int top = GetTopIndex();
    const int y0 = (std::max(first, top) - top) * m_rowHeight;
    const int y1 = (last - top + 1) * m_rowHeight;
    if (y1 <= 0 || y0 >= viewport()->height() || !viewport()->isVisible())
        return;
    viewport()->repaint(QRect(0, y0, viewport()->width(), y1 - y0));
}

TextMetrics CListCtrl::textMetrics() const
{
    return metricsOf(m_font);
}

// Measures on a recording context at the screen's resolution, so it can be called outside
// painting.
int CListCtrl::GetStringWidth(const QString &text) const
{
    CRecordingDC dc(platform::screenDpiY(), false);
    dc.SelectFont(m_font);
    return dc.GetTextExtent(text).width();
}

// The default for an owner-drawn list without an override: cells in the list's own look.
// OnCustomDraw is not asked on this path.
void CListCtrl::DrawItem(CDCBase &dc, const DrawItemInfo &info)
{
    for (int c = 0; c < GetColumnCount(); ++c) {
        CustomDrawInfo ci;
        ci.item = info.item;
        ci.subItem = c;
        ci.selected = info.selected;
        ci.focused = info.focused;
        GetSubItemRect(info.item, c, LVIR_BOUNDS, &ci.rect);
        drawDefaultSubItem(dc, ci);
    }
}

bool CListCtrl::OnCustomDraw(CDCBase &, const CustomDrawInfo &)
{
    return false;
}

void CListCtrl::drawDefaultSubItem(CDCBase &dc, const CustomDrawInfo &info)
{
    // Without LVS_EX_FULLROWSELECT only column 0 shows the selection.
    const bool rowWide = (m_exStyle & LVS_EX_FULLROWSELECT) || info.subItem == 0;
    const bool shown = info.selected && rowWide && (hasFocus() || m_showSelAlways);
    QColor back = m_bkColour;
    QColor text = m_textColour;
    if (shown && hasFocus()) {
        back = GetSysColor(COLOR_HIGHLIGHT);
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (shown) {
        // A selection shown without the focus changes only the background; the text keeps the
        // list's colour.
        back = GetSysColor(COLOR_BTNFACE);
    }
    dc.FillSolidRect(info.rect, back);
    dc.SetTextColor(text);
    QRect r = info.rect.adjusted(kTextInset, 0, -kTextInset, 0);
    dc.DrawText(GetItemText(info.item, info.subItem), r,
                alignmentOf(GetColumnFormat(info.subItem)) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX
                    | DT_END_ELLIPSIS);
}

void CListCtrl::paintEvent(QPaintEvent *)
{
    CPaintDC dc(viewport());
    const QRect client = viewport()->rect();
    dc.FillSolidRect(client, m_bkColour);
    const int top = GetTopIndex();
    // One row more than the whole rows that fit, so a row cut off at the bottom is painted too:
    // height 100 and 16-pixel rows from top 5 give 5 + 6 + 1 = 12. An empty list gives -1 and
    // paints no row.
    const int last = std::min(m_itemCount - 1, top + client.height() / std::max(1, m_rowHeight) + 1);
    const int focusedItem = GetNextItem(-1, LVNI_FOCUSED);
    for (int item = top; item <= last; ++item) {
        DrawItemInfo info;
        info.item = item;
        GetItemRect(item, &info.rect, LVIR_BOUNDS);
        info.selected = GetItemState(item, LVIS_SELECTED) != 0;
        info.focused = (item == focusedItem);
        // Whatever DrawItem or a cell changes in the context is undone before the next row.
        const int level = dc.SaveDC();
        dc.SelectFont(m_font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_textColour);
        if (m_ownerDraw) {
            DrawItem(dc, info);
        } else {
            for (int c = 0; c < GetColumnCount(); ++c) {
                CustomDrawInfo ci;
                ci.item = item;
                ci.subItem = c;
                ci.selected = info.selected;
                ci.focused = info.focused;
                GetSubItemRect(item, c, LVIR_BOUNDS, &ci.rect);
                const int cellLevel = dc.SaveDC();
                // After a false return the cell is drawn in the state the hook left: a font it
                // selected still counts, but the text colour is set anew.
                if (!OnCustomDraw(dc, ci))
                    drawDefaultSubItem(dc, ci);
                dc.RestoreDC(cellLevel);
            }
            // Drawn after the cells, whose backgrounds would cover it. Owner-drawn rows get no
            // focus rectangle here; DrawItem has info.focused for that.
            if (info.focused && hasFocus())
                dc.DrawFocusRect(info.rect);
        }
        dc.RestoreDC(level);
    }
    if ((m_exStyle & LVS_EX_GRIDLINES) && m_header)
        paintGridLines(dc, client);
}

void CListCtrl::paintGridLines(CPainterDC &dc, const QRect &client)
{
    const QColor colour = GetSysColor(COLOR_BTNFACE);
    // The lines are those a one-pixel pen draws from (x, 0) to (x, height)
    // and from (0, y) to (width, y): the first pixel of each left out, the
    // last kept. Where the painter maps one unit to one pixel they are
    // filled as the rectangles of those pixels: Qt's stroker spends some
    // 160,000 instructions on each line of a list page.
    const QTransform device = dc.painter()->deviceTransform();
    // A scaled or rotated painter, or one shifted by part of a pixel, takes the pen path instead.
    const bool pixelExact = device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx())
                            && device.dy() == std::floor(device.dy());
    auto line = [&](int x0, int y0, int x1, int y1) {
        if (pixelExact && x0 == x1 && y1 > y0) {
            // From (49, 0) to (49, 100) this fills y 1 to 100.
            dc.FillSolidRect(QRect(x0, y0 + 1, 1, y1 - y0), colour);
        } else if (pixelExact && y0 == y1 && x1 > x0) {
            dc.FillSolidRect(QRect(x0 + 1, y0, x1 - x0, 1), colour);
        } else {
            dc.MoveTo(x0, y0);
            dc.LineTo(x1, y1);
        }
    };
    dc.SelectPen(PS_SOLID, 1, colour);
    int x = -GetScrollPosX();
    for (int c = 0; c < GetColumnCount(); ++c) {
        x += GetColumnWidth(c);
        // The last pixel column of each cell: scrolled by 30, widths 80 and 50 put lines at x 49
        // and 99.
        line(x - 1, 0, x - 1, client.height());
    }
    // Runs on below the last item to the bottom of the viewport. The step of at least 1 ends the
    // loop even with a row height of 0.
    for (int y = m_rowHeight - 1; y < client.height(); y += std::max(1, m_rowHeight))
        line(0, y, client.width(), y);
}

// Lays out from the outside in: the margin for the header comes first, because the header's width,
// the page size and both scroll ranges are read from the viewport it leaves.
void CListCtrl::updateGeometries()
{
    // Changing margins or scroll ranges can resize the viewport and come back here through
    // resizeEvent; the nesting stops after three levels.
    static thread_local int depth = 0;
    if (depth > 2)
        return;
    ++depth;
    const int hh = (m_header && m_headerVisible) ? m_header->LayoutHeight() : 0;
    // Each inserted column comes here: the viewport is laid out again only
    // when the header's height changes.
    if (viewportMargins() != QMargins(0, hh, 0, 0))
        setViewportMargins(0, hh, 0, 0);
    if (m_header) {
        const QRect cr = contentsRect();
        m_header->setGeometry(cr.left(), cr.top(), viewport()->width(), hh);
    }
    const int per = GetCountPerPage();
    QScrollBar *v = verticalScrollBar();
    // The vertical bar counts rows, not pixels: 100 items with 20 to a page give 0 to 80.
    v->setRange(0, std::max(0, m_itemCount - per));
    v->setPageStep(std::max(1, per));
    v->setSingleStep(1);
    QScrollBar *h = horizontalScrollBar();
    const int total = m_header ? m_header->totalWidth() : 0;
    h->setRange(0, std::max(0, total - viewport()->width()));
    h->setPageStep(std::max(1, viewport()->width()));
    h->setSingleStep(std::max(1, metricsOf(m_font).aveCharWidth));
    // Read after setRange, which may have pulled the position back into a smaller range.
    if (m_header)
        m_header->setOffset(h->value());
    --depth;
}

void CListCtrl::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    updateGeometries();
}

// The distances are ignored because the vertical one is in rows; the whole viewport is repainted
// from the bars' positions. The header is a separate widget and has to be shifted itself.
void CListCtrl::scrollContentsBy(int, int)
{
    if (m_header)
        m_header->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}
