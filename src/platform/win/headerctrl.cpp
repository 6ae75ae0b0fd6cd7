// CHeaderCtrl: the column header of the lists, its items, layout,
// drawing and mouse.
#include "listctrl.h"

#include "listctrlhelpers.h"
#include "platform/core/cp932.h"
#include "syscolors.h"

#include <QMouseEvent>

#include <algorithm>

using namespace listctrl_helpers;

CHeaderCtrl::CHeaderCtrl(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

CHeaderCtrl::~CHeaderCtrl() = default;

int CHeaderCtrl::InsertItem(int index, const Item &item)
{
    index = std::clamp(index, 0, GetItemCount());
    Item it = item;
    it.width = std::max(0, it.width);
    m_items.insert(index, it);
    update();
    emit layoutChanged();
    return index;
}

bool CHeaderCtrl::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    m_items.removeAt(index);
    update();
    emit layoutChanged();
    return true;
}

bool CHeaderCtrl::GetItem(int index, Item *item) const
{
    if (index < 0 || index >= GetItemCount() || !item)
        return false;
    *item = m_items.at(index);
    return true;
}

void CHeaderCtrl::SetItemsOwnerDraw()
{
    for (int i = 0; i < GetItemCount(); ++i) {
        Item it;
        GetItem(i, &it);
        it.ownerDraw = true;
        SetItem(i, it);
    }
}

bool CHeaderCtrl::SetItem(int index, const Item &item)
{
    if (index < 0 || index >= GetItemCount())
        return false;
    m_items[index] = item;
    m_items[index].width = std::max(0, item.width);
    update();
    emit layoutChanged();
    return true;
}

QString CHeaderCtrl::GetItemText(int index, int bufferBytes) const
{
    if (index < 0 || index >= GetItemCount())
        return QString();
    return sjis::cutToBytes(m_items.at(index).text, std::max(0, bufferBytes - 1));
}

QRect CHeaderCtrl::GetItemRect(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return QRect();
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += m_items.at(i).width;
    return QRect(left, 0, m_items.at(index).width, height());
}

int CHeaderCtrl::totalWidth() const
{
    int w = 0;
    for (const Item &it : m_items)
        w += it.width;
    return w;
}

void CHeaderCtrl::SetFont(const DcFont &font)
{
    m_font = font;
    update();
    emit layoutChanged();
}

int CHeaderCtrl::LayoutHeight() const
{
    return metricsOf(m_font).height + 6;
}

int CHeaderCtrl::dividerAt(const QPoint &point) const
{
    const int x = point.x() + m_offset;
    int right = 0;
    // The last divider under the point wins, so that a column of width 0
    // can be pulled open again.
    int found = -1;
    for (int i = 0; i < GetItemCount(); ++i) {
        right += m_items.at(i).width;
        if (x >= right - kDividerGrip && x <= right + kDividerGrip)
            found = i;
    }
    return found;
}

int CHeaderCtrl::itemAt(const QPoint &point) const
{
    const int x = point.x() + m_offset;
    int left = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        const int w = m_items.at(i).width;
        if (x >= left && x < left + w)
            return i;
        left += w;
    }
    return -1;
}

void CHeaderCtrl::setOffset(int offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
}

CListCtrl *CHeaderCtrl::parentList() const
{
    return qobject_cast<CListCtrl *>(parentWidget());
}

void CHeaderCtrl::DrawItem(CDCBase &dc, const DrawItemInfo &info)
{
    drawDefaultItem(dc, info);
}

void CHeaderCtrl::drawDefaultItem(CDCBase &dc, const DrawItemInfo &info)
{
    const QRect r = info.rect;
    dc.FillSolidRect(r, info.pressed ? QColor(217, 235, 249) : GetSysColor(COLOR_WINDOW));
    dc.SelectPen(PS_SOLID, 1, QColor(229, 229, 229));
    dc.MoveTo(r.right(), r.top());
    dc.LineTo(r.right(), r.bottom() + 1);
    Item it;
    GetItem(info.item, &it);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    QRect text = r.adjusted(kTextInset, 0, -kTextInset, 0);
    dc.DrawText(it.text, text, alignmentOf(it.format) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

QColor CHeaderCtrl::EmptyAreaColor() const { return GetSysColor(COLOR_BTNFACE); }

void CHeaderCtrl::paintEvent(QPaintEvent *)
{
    CPaintDC dc(this);
    dc.SelectFont(m_font);
    dc.FillSolidRect(rect(), EmptyAreaColor());
    for (int i = 0; i < GetItemCount(); ++i) {
        DrawItemInfo info;
        info.item = i;
        info.rect = GetItemRect(i).translated(-m_offset, 0);
        info.pressed = (i == m_pressed);
        if (info.rect.right() < 0 || info.rect.left() >= width() || info.rect.width() <= 0)
            continue;
        const int level = dc.SaveDC();
        if (m_items.at(i).ownerDraw)
            DrawItem(dc, info);
        else
            drawDefaultItem(dc, info);
        dc.RestoreDC(level);
    }
    dc.SelectPen(PS_SOLID, 1, QColor(229, 229, 229));
    dc.MoveTo(0, height() - 1);
    dc.LineTo(width(), height() - 1);
}

void CHeaderCtrl::OnLButtonDown(unsigned, const QPoint &point)
{
    const int divider = dividerAt(point);
    if (divider >= 0) {
        m_resizing = divider;
        m_resizeStartX = point.x();
        m_resizeStartWidth = m_items.at(divider).width;
        return;
    }
    m_pressed = itemAt(point);
    update();
}

bool CHeaderCtrl::OnSetCursor(const QPoint &point)
{
    if (m_resizing >= 0 || dividerAt(point) >= 0)
        setCursor(Qt::SplitHCursor);
    else
        unsetCursor();
    return true;
}

void CHeaderCtrl::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    unsigned flags = MK_LBUTTON;
    if (e->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    OnLButtonDown(flags, e->position().toPoint());
}

void CHeaderCtrl::mouseDoubleClickEvent(QMouseEvent *e)
{
    mousePressEvent(e);
}

void CHeaderCtrl::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    if (m_resizing >= 0) {
        m_items[m_resizing].width = std::max(0, m_resizeStartWidth + p.x() - m_resizeStartX);
        update();
        emit itemResized(m_resizing);
        emit layoutChanged();
    }
    OnSetCursor(p);
}

void CHeaderCtrl::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    if (m_resizing >= 0) {
        m_resizing = -1;
        OnSetCursor(e->position().toPoint());
        return;
    }
    const int pressed = m_pressed;
    m_pressed = -1;
    update();
    if (pressed >= 0 && itemAt(e->position().toPoint()) == pressed)
        emit itemClicked(pressed);
}
