/*
 * Draws coloured headers and lists whose cell texts are held here and fetched on demand. DrawItem
 * and OnGetItemText both ask GetCellText, which has rowCells split a record line the first time
 * its row is needed. The header columns must exist before SetMaxRows, which reads their number,
 * and SetMaxRows must come before setRowSources, because it drops the sources and sets the column
 * count that GetCellText checks against.
 */
#include "controls/mylistctrls.h"

#include "platform/core/messagebox.h"
#include "platform/win/syscolors.h"

#include <cstdlib>

namespace {

// The alpha is left out of the comparison, and a default-constructed QColor has the RGB value 0,
// 0, 0, so it counts as "none" too.
bool isNone(const QColor &c)
{
    return c.rgb() == QColor(0, 0, 0).rgb();
}

} // namespace

void DrawColourHeaderItem(CDCBase &dc, const QRect &rect, const QString &caption, const QColor &face,
                          const QColor &text)
{
    if (!isNone(face))
        dc.FillSolidRect(rect, face);
    QColor old;
    if (!isNone(text))
        old = dc.SetTextColor(text);
    // Without the transparent mode the text's own background could cover the face just painted.
    const int mode = dc.SetBkMode(TRANSPARENT);
    QRect r = rect;
    dc.DrawText(caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetBkMode(mode);
    if (!isNone(text))
        dc.SetTextColor(old);
}

// ===========================================================================
// CMyHeaderSingle

CMyHeaderSingle::CMyHeaderSingle(QWidget *parent) : CHeaderCtrl(parent)
{
    m_crText = GetSysColor(COLOR_WINDOWTEXT);
    m_crFace = GetSysColor(COLOR_BTNFACE);
}

int CMyHeaderSingle::LayoutHeight() const
{
    // A font height may be negative, as Windows uses the sign to say how it is measured. A height
    // of -12 with a margin of 6 gives 18.
    return std::abs(GetFont().height) + m_nHeightMargin;
}

void CMyHeaderSingle::DrawItem(CDCBase &dc, const DrawItemInfo &info)
{
    DrawColourHeaderItem(dc, info.rect, GetItemText(info.item, 256), m_crFace, m_crText);
}

void CMyHeaderSingle::OnLButtonDown(unsigned flags, const QPoint &point)
{
    // Item -1 addresses all rows. Deselecting and m_onPress come before the click test, so they
    // also run on a header that refuses clicks.
    if (CListCtrl *list = parentList())
        list->SetItemState(-1, 0, LVIS_SELECTED);
    if (m_onPress)
        m_onPress();
    if (!m_bClicksAllowed)
        return;
    CHeaderCtrl::OnLButtonDown(flags, point);
}

bool CMyHeaderSingle::OnSetCursor(const QPoint &point)
{
    // Returning true here keeps the base class from choosing its resize cursor.
    if (!m_bClicksAllowed) {
        setCursor(Qt::ArrowCursor);
        return true;
    }
    return CHeaderCtrl::OnSetCursor(point);
}

// ===========================================================================
// CMyListCtrlBaseS

CMyListCtrlBaseS::CMyListCtrlBaseS(QWidget *parent) : CListCtrl(parent)
{
    m_crRowNumberBack = GetSysColor(COLOR_WINDOW);
    SetOwnerData(true);
}

void CMyListCtrlBaseS::SetMaxRows(int nRows, int, int)
{
    nRows = std::max(0, nRows);
    SetItemCount(nRows);
    m_nColumns = GetColumnCount();
    m_bRowNumber = true;
    // The item count is already nRows at this point. With no columns, GetCellText answers "" for
    // every cell, so the rows show no text.
    if (m_nColumns <= 0) {
        AfxMessageBox(QStringLiteral("ヘッダー項目が、設定されていません！。"));
        return;
    }
    // The window colour set in the constructor doubles as the mark for "not chosen yet". Another
    // colour set by the owner before this call is kept.
    if (m_crRowNumberBack == GetSysColor(COLOR_WINDOW))
        m_crRowNumberBack = GetSysColor(COLOR_BTNFACE);
    m_rows = QList<QStringList>(nRows, QStringList(m_nColumns, QString()));
    m_sources.clear();
    Invalidate();
}

void CMyListCtrlBaseS::setRowSources(const QStringList &sources, std::function<QStringList(const QString &)> makeCells)
{
    m_makeCells = std::move(makeCells);
    m_sources = sources;
    // Empty placeholders keep the row indexes in step with the sources. Rows and sources are in
    // place before the item count is set, so a request for text that follows finds them.
    m_rows = QList<QStringList>(sources.size());
    SetItemCount(int(sources.size()));
}

// Const for its callers, yet it fills the mutable caches. The caller checks nRow first. The
// reference points into m_rows, so it must not be kept across an insertion or removal of rows.
const QStringList &CMyListCtrlBaseS::rowCells(int nRow) const
{
    if (nRow < m_sources.size() && !m_sources.at(nRow).isNull()) {
        QStringList cells = m_makeCells ? m_makeCells(m_sources.at(nRow)) : QStringList();
        // Short records are padded: with 5 columns and 3 cells, two empty ones are added. Surplus
        // cells stay.
        while (cells.size() < m_nColumns)
            cells << QString();
        m_rows[nRow] = std::move(cells);
        // The null source marks the row as made, so later calls neither split it again nor lose
        // edits to its cells.
        m_sources[nRow] = QString();
    }
    return m_rows.at(nRow);
}

// Lowering the count only hides rows. With 10 rows held, a count of 4 and then 7 brings rows 4 to
// 6 back with their old texts.
void CMyListCtrlBaseS::SetRowCount(int n)
{
    n = std::max(0, n);
    if (GetItemCount() == n)
        return;
    SetItemCount(n);
    while (m_rows.size() < n) {
        m_rows.append(QStringList(m_nColumns, QString()));
        if (!m_sources.isEmpty())
            m_sources.append(QString());
    }
}

QString CMyListCtrlBaseS::GetCellText(int nRow, int nCol) const
{
    if (nRow < 0 || nRow >= m_rows.size() || nCol < 0 || nCol >= m_nColumns)
        return QString();
    return rowCells(nRow).value(nCol);
}

void CMyListCtrlBaseS::SetCellText(int nRow, int nCol, const QString &text)
{
    if (nRow < 0 || nRow >= GetItemCount() || nRow >= m_rows.size() || nCol < 0 || nCol >= m_nColumns)
        return;
    // The cells must be made before the write. A pending row is only an empty placeholder, and
    // making it later would replace the new text with the source's.
    rowCells(nRow);
    m_rows[nRow][nCol] = text;
    RedrawItems(nRow, nRow);
}

void CMyListCtrlBaseS::InsertRow(int nRow)
{
    if (nRow < 0)
        return;
    // An index past the end appends: with 3 rows held, 9 becomes 3.
    const qsizetype at = std::min<qsizetype>(nRow, m_rows.size());
    m_rows.insert(at, QStringList(m_nColumns, QString()));
    // A null source tells rowCells that the new blank row is already made.
    if (!m_sources.isEmpty())
        m_sources.insert(at, QString());
    SetItemCount(GetItemCount() + 1);
}

void CMyListCtrlBaseS::DeleteRow(int nRow)
{
    // A row that is not held is not there to delete.
    if (nRow < 0 || nRow >= m_rows.size())
        return;
    m_rows.removeAt(nRow);
    if (nRow < m_sources.size())
        m_sources.removeAt(nRow);
    SetItemCount(std::max(0, GetItemCount() - 1));
}

void CMyListCtrlBaseS::AddColumn(int nCol, const QString &heading, int nWidth)
{
    InsertColumn(nCol, heading, LVCFMT_LEFT, nWidth);
}

void CMyListCtrlBaseS::RedrawAll()
{
    SetItemState(-1, 0, LVIS_SELECTED);
    const int top = GetTopIndex();
    // The extra row covers one that is only partly visible at the bottom.
    RedrawItems(top, top + GetCountPerPage() + 1);
}

QString CMyListCtrlBaseS::OnGetItemText(int item, int subItem) const
{
    return GetCellText(item, subItem);
}

// ===========================================================================
// CMyListCtrlDrawS

CMyListCtrlDrawS::CMyListCtrlDrawS(QWidget *parent) : CMyListCtrlBaseS(parent)
{
    m_crRowBack = GetSysColor(COLOR_WINDOW);
    m_crRowText = GetSysColor(COLOR_WINDOWTEXT);
    m_crSelectedBack = GetSysColor(COLOR_HIGHLIGHT);
    m_crSelectedText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_crRowNumberText = GetSysColor(COLOR_WINDOWTEXT);
    SetOwnerDrawFixed(true);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_GRIDLINES);
}

void CMyListCtrlDrawS::MeasureItem(int &height)
{
    height = std::abs(GetFont().height) + m_nRowMargin;
}

void CMyListCtrlDrawS::DrawItem(CDCBase &dc, const DrawItemInfo &info)
{
    const int level = dc.SaveDC();
    const QColor back = info.selected ? m_crSelectedBack : m_crRowBack;
    const QColor text = info.selected ? m_crSelectedText : m_crRowText;
    const int top = info.rect.top();
    // One past the last pixel row, unlike QRect::bottom(): top 20 and height 16 give 36.
    const int bottom = top + info.rect.height();
    for (int c = 0; c < GetColumnCount(); ++c) {
        // With row numbers on, column 0 shows the index plus one, and any text stored in that cell
        // is not drawn.
        const QString s = (c == 0 && m_bRowNumber) ? QString::number(info.item + 1) : GetCellText(info.item, c);
        // The horizontal positions come from the header, so cells follow a resized column. A
        // column at 100 with width 80 has its right edge at 179.
        const QRect hr = GetHeaderCtrl()->GetItemRect(c);
        const int left = info.rect.left() + hr.left();
        const int right = info.rect.left() + hr.left() + hr.width() - 1;
        // Selection colours the background of column 0 too, but its text keeps the row-number
        // colour.
        if (c == 0 && !info.selected)
            dc.FillSolidRect(left, top, right, bottom, m_crRowNumberBack);
        else
            dc.FillSolidRect(left, top, right, bottom, back);
        dc.SetTextColor(c == 0 ? m_crRowNumberText : text);

        unsigned align = DT_LEFT;
        int textLeft = left;
        int textRight = right;
        const int format = GetColumnFormat(c);
        if (format == LVCFMT_RIGHT) {
            align = DT_RIGHT;
            textRight -= 2;
        } else if (format == LVCFMT_CENTER) {
            align = DT_CENTER;
        } else {
            textLeft += 3;
        }
        // Half the row margin goes above the text, rounded down: a margin of 5 moves it 2 pixels.
        dc.DrawText(s, textLeft, top + m_nRowMargin / 2, textRight, bottom, DT_SINGLELINE | align);
    }
    dc.RestoreDC(level);
}

// ===========================================================================
// CMyListCtrlHeadS

CMyListCtrlHeadS::CMyListCtrlHeadS(QWidget *parent) : CMyListCtrlDrawS(parent)
{
    SubclassHeader(&m_header);
}

QColor CMyHeaderSingle::EmptyAreaColor() const
{
    // Black means "no fill" for the items; the strip then keeps the face of
    // an ordinary header.
    if (!m_crFace.isValid() || m_crFace == QColor(0, 0, 0))
        return CHeaderCtrl::EmptyAreaColor();
    return m_crFace;
}
