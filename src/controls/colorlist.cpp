/*
 * Paints a list and its header in settable colours. AttachHeader puts the header in place of the
 * list's own and makes its items owner-drawn, which brings their painting to DrawItem. The list
 * fills and letters its cells in OnCustomDraw, where selection goes before the key-row highlight.
 * FitRowNumberColumn counts on the text inset used there, so the two must change together.
 */
#include "controls/colorlist.h"

#include "controls/mylistctrls.h"
#include "platform/draw/fonts.h"
#include "platform/win/syscolors.h"

#include <algorithm>

namespace {

DcFont uiGothic(int tenthsOfPoint)
{
    DcFont f;
    f.face = QStringLiteral("MS UI Gothic");
    // A negative height asks for the character height without the internal leading: 90 tenths at
    // 96 dpi would give -12.
    f.height = -platform::mulDiv(tenthsOfPoint, platform::screenDpiY(), 720);
    return f;
}

} // namespace

// ===========================================================================
// CColorHeader

CColorHeader::CColorHeader(QWidget *parent) : CHeaderCtrl(parent) {}

void CColorHeader::AttachHeader(CListCtrl *list)
{
    m_font11 = uiGothic(110);
    m_font10 = uiGothic(100);
    if (!list)
        return;
    // The header must be attached before its font and owner-drawn items are set.
    list->SubclassHeader(this);
    SetFont(m_font11);
    SetItemsOwnerDraw();
}

void CColorHeader::DrawItem(CDCBase &dc, const DrawItemInfo &info)
{
    // The header itself holds the larger font, but its captions are drawn in this one; the device
    // gets its former font back afterwards.
    const DcFont oldFont = dc.SelectFont(m_font10);
    DrawColourHeaderItem(dc, info.rect, GetItemText(info.item, 256), m_crFace, m_crText);
    dc.SelectFont(oldFont);
}

// ===========================================================================
// CMyListCtrl

CMyListCtrl::CMyListCtrl(QWidget *parent) : CListCtrl(parent)
{
    m_crText = GetSysColor(COLOR_WINDOWTEXT);
    m_crBack = GetSysColor(COLOR_WINDOW);
    m_crSelectedText = GetSysColor(COLOR_HIGHLIGHTTEXT);
}

bool CMyListCtrl::isKeyRow(int item) const
{
    if (m_nKeyColumn < 0)
        return false;
    const QString key = GetItemText(item, m_nKeyColumn);
    // Whole entries must match exactly, spaces and case included: "A,B" matches "B" but not "b".
    // An empty list splits into one empty entry, so it matches rows whose key cell is empty.
    const QStringList keys = m_strKeyList.split(QLatin1Char(','), Qt::KeepEmptyParts);
    return keys.contains(key);
}

bool CMyListCtrl::OnCustomDraw(CDCBase &dc, const CustomDrawInfo &info)
{
    QRect cell = info.rect;
    // The item's bounds cover the whole row, so column 0 is cut off just before column 1;
    // otherwise its fill would paint over the other cells.
    if (info.subItem == 0) {
        QRect bounds;
        GetItemRect(info.item, &bounds, LVIR_BOUNDS);
        QRect next;
        if (GetColumnCount() > 1 && GetSubItemRect(info.item, 1, LVIR_BOUNDS, &next))
            bounds.setRight(next.left() - 1);
        cell = bounds;
    }

    QColor back = m_crBack;
    QColor text = m_crText;
    if (info.selected) {
        back = m_crSelectedBack;
        text = m_crSelectedText;
    } else if (isKeyRow(info.item)) {
        back = m_crHighlight;
    }
    dc.FillSolidRect(cell, back);
    dc.SetTextColor(text);
    dc.SetBkMode(TRANSPARENT);

    // One text line, centred in the cell; an odd pixel left over goes above.
    // The device holds the list's font (CListCtrl::paintEvent): its metrics are known.
    const int lineHeight = textMetrics().height;
    // A cell 19 high with a line of 12 leaves 7: (7 + 1) / 2 = 4 above and 3 below.
    const int spare = cell.height() - lineHeight;
    QRect r(cell.left() + 4, cell.top() + (spare + 1) / 2, cell.width() - 8, lineHeight);
    unsigned align = DT_LEFT;
    const int format = GetColumnFormat(info.subItem);
    if (format == LVCFMT_RIGHT)
        align = DT_RIGHT;
    else if (format == LVCFMT_CENTER)
        align = DT_CENTER;
    dc.DrawText(GetItemText(info.item, info.subItem), r, align | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    return true;
}

void CMyListCtrl::FitRowNumberColumn(int rows, int minimum)
{
    // The widest digit as many times as the largest number has digits: no
    // number of that many digits is wider. The text is inset 4 pixels on
    // either side (OnCustomDraw).
    int digitWidth = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d)
        digitWidth = std::max(digitWidth, GetStringWidth(QString(QChar(d))));
    const int digits = int(QString::number(std::max(rows, 1)).size());
    // For 250 rows and digits 7 wide: 3 * 7 + 8 + 2 = 31.
    const int needed = digits * digitWidth + 2 * 4 + 2;
    const int fitted = std::max(minimum, needed);
    const int now = GetColumnWidth(0);
    // A column that is too narrow is always widened. It is narrowed only while it still has the
    // width set here, so a wider one set by other means stays.
    if (now < needed || (now == m_nFittedWidth && now != fitted)) {
        SetColumnWidth(0, fitted);
        m_nFittedWidth = fitted;
    }
}
