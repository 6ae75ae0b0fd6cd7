#include "listctrl.h"

#include "dialogbase.h"
#include "listctrlhelpers.h"
#include "platform/draw/fonts.h"
#include "sharedstyle.h"
#include "syscolors.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOption>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace listctrl_helpers {

TextMetrics metricsOf(const DcFont &font)
{
    // Every list and header of the program asks for the metrics of a few
    // fonts, again at each column, row and paint: each font is measured once.
    struct Measured {
        DcFont font;
        int dpi;
        TextMetrics metrics;
    };
    static std::vector<Measured> measured;
    const int dpi = platform::screenDpiY();
    for (const Measured &m : measured)
        if (m.dpi == dpi && m.font == font)
            return m.metrics;
    CRecordingDC dc(dpi, false);
    dc.SelectFont(font);
    measured.push_back({font, dpi, dc.GetTextMetrics()});
    return measured.back().metrics;
}

unsigned alignmentOf(int format)
{
    if (format == LVCFMT_RIGHT)
        return DT_RIGHT;
    if (format == LVCFMT_CENTER)
        return DT_CENTER;
    return DT_LEFT;
}

// The application's style, with a tall scroll bar painted in bands. Qt
// fills an area of more than 95 rows with a gradient or a blend on its
// thread pool: the scroll bar of a long list, painted when the main window
// first shows, started eight threads for a few microseconds of work. Each
// band is the whole bar painted into a picture of the band's rows (the
// style clips as it likes within it), set in its place: the same strokes on
// the same pixels, as the groove's opaque fill lies under all of them.
class BandedScrollBars : public QProxyStyle
{
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        constexpr int kBand = 64;
        const QRect r = option->rect;
        if (control != CC_ScrollBar || r.height() <= kBand || !painter->transform().isIdentity()) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        for (int top = r.top(); top <= r.bottom(); top += kBand) {
            const int rows = std::min(kBand, r.bottom() + 1 - top);
            QImage band(QSize(r.width(), rows) * dpr, QImage::Format_ARGB32_Premultiplied);
            band.setDevicePixelRatio(dpr);
            band.fill(Qt::transparent);
            QPainter p(&band);
            p.setRenderHints(painter->renderHints());
            p.setPen(painter->pen());
            p.setBrush(painter->brush());
            p.setFont(painter->font());
            p.setBackground(painter->background());
            p.setLayoutDirection(painter->layoutDirection());
            p.translate(-r.left(), -top);
            QProxyStyle::drawComplexControl(control, option, &p, widget);
            p.end();
            painter->drawImage(QPoint(r.left(), top), band);
        }
    }
};

} // namespace listctrl_helpers

using namespace listctrl_helpers;

// ===========================================================================
// CListCtrl

CListCtrl::CListCtrl(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_bkColour = GetSysColor(COLOR_WINDOW);
    m_textColour = GetSysColor(COLOR_WINDOWTEXT);

    m_ownHeader = new CHeaderCtrl(this);
    m_header = m_ownHeader;
    m_header->SetFont(m_font);
    connect(m_header, &CHeaderCtrl::layoutChanged, this, [this] { updateGeometries(); viewport()->update(); });
    connect(m_header, &CHeaderCtrl::itemClicked, this, [this](int column) { notify(Notify::ColumnClick, -1, column); });

    verticalScrollBar()->setStyle(platform::sharedStyle<BandedScrollBars>());
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { onScrollAction(Qt::Vertical, action); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { onScrollAction(Qt::Horizontal, action); });
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
        const int pos = verticalScrollBar()->value();
        OnVScroll(SB_THUMBPOSITION, pos);
        OnVScroll(SB_ENDSCROLL, pos);
    });
    connect(horizontalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
        const int pos = horizontalScrollBar()->value();
        OnHScroll(SB_THUMBPOSITION, pos);
        OnHScroll(SB_ENDSCROLL, pos);
    });
    remeasure();
}

CListCtrl::~CListCtrl()
{
    // A subclassed header that is a member of a derived object is gone
    // already; the QPointer knows.
}

// --- Styles ------------------------------------------------------------------

void CListCtrl::SetOwnerData(bool on)
{
    if (m_ownerData == on)
        return;
    m_ownerData = on;
    m_texts.clear();
    m_data.clear();
    if (!on) {
        m_texts = QList<QStringList>(m_itemCount);
        m_data = QList<quintptr>(m_itemCount, 0);
    }
    viewport()->update();
}

void CListCtrl::SetOwnerDrawFixed(bool on)
{
    m_ownerDraw = on;
    remeasure();
}

void CListCtrl::SetShowSelAlways(bool on)
{
    m_showSelAlways = on;
    viewport()->update();
}

void CListCtrl::SetExtendedStyle(unsigned style)
{
    m_exStyle = style;
    viewport()->update();
}

void CListCtrl::ApplyTemplateStyles(const QStringList &styles)
{
    auto has = [&styles](const char *w) { return styles.contains(QLatin1String(w)); };
    if (has("singlesel"))
        SetSingleSelection(true);
    if (has("showselalways"))
        SetShowSelAlways(true);
    if (has("ownerdata"))
        SetOwnerData(true);
    if (has("ownerdrawfixed"))
        SetOwnerDrawFixed(true);
    if (has("nocolumnheader"))
        SetHeaderVisible(false);
    unsigned ex = m_exStyle;
    if (has("gridlines"))
        ex |= LVS_EX_GRIDLINES;
    if (has("fullrowselect"))
        ex |= LVS_EX_FULLROWSELECT;
    SetExtendedStyle(ex);
    if (has("nosortheader") && m_header)
        disconnect(m_header, &CHeaderCtrl::itemClicked, this, nullptr);
}

// --- Columns -------------------------------------------------------------------

void CListCtrl::SubclassHeader(CHeaderCtrl *header)
{
    if (header == m_header)
        return;
    QList<CHeaderCtrl::Item> items;
    DcFont font = m_font;
    if (m_header) {
        for (int i = 0; i < m_header->GetItemCount(); ++i) {
            CHeaderCtrl::Item it;
            m_header->GetItem(i, &it);
            items << it;
        }
        font = m_header->GetFont();
        m_header->disconnect(this);
        m_header->hide();
    }
    if (m_ownHeader && m_ownHeader != header) {
        delete m_ownHeader;
        m_ownHeader = nullptr;
    }
    m_header = header;
    if (header) {
        header->setParent(this);
        while (header->GetItemCount() > 0)
            header->DeleteItem(0);
        for (const auto &it : items)
            header->InsertItem(header->GetItemCount(), it);
        header->SetFont(font);
        header->setOffset(horizontalScrollBar()->value());
        header->setVisible(m_headerVisible);
        connect(header, &CHeaderCtrl::layoutChanged, this, [this] { updateGeometries(); viewport()->update(); });
        connect(header, &CHeaderCtrl::itemClicked, this, [this](int column) { notify(Notify::ColumnClick, -1, column); });
    }
    updateGeometries();
    viewport()->update();
}

void CListCtrl::SetHeaderVisible(bool visible)
{
    m_headerVisible = visible;
    if (m_header)
        m_header->setVisible(visible);
    updateGeometries();
}

int CListCtrl::InsertColumn(int column, const QString &heading, int format, int width)
{
    if (!m_header)
        return -1;
    CHeaderCtrl::Item it;
    it.text = heading;
    it.format = format;
    it.width = width >= 0 ? width : GetStringWidth(heading) + 2 * kTextInset;
    return m_header->InsertItem(column, it);
}

bool CListCtrl::DeleteColumn(int column)
{
    if (!m_header || !m_header->DeleteItem(column))
        return false;
    if (!m_ownerData)
        for (QStringList &row : m_texts)
            if (column < row.size())
                row.removeAt(column);
    return true;
}

int CListCtrl::GetColumnCount() const
{
    return m_header ? m_header->GetItemCount() : 0;
}

int CListCtrl::GetColumnWidth(int column) const
{
    CHeaderCtrl::Item it;
    return m_header && m_header->GetItem(column, &it) ? it.width : 0;
}

bool CListCtrl::SetColumnWidth(int column, int width)
{
    CHeaderCtrl::Item it;
    if (!m_header || !m_header->GetItem(column, &it))
        return false;
    it.width = width;
    return m_header->SetItem(column, it);
}

int CListCtrl::GetColumnFormat(int column) const
{
    CHeaderCtrl::Item it;
    return m_header && m_header->GetItem(column, &it) ? it.format : LVCFMT_LEFT;
}

int CListCtrl::GetColumnTitles(QStringList &titles) const
{
    titles.clear();
    if (!m_header)
        return 0;
    for (int i = 0; i < m_header->GetItemCount(); ++i)
        titles << m_header->GetItemText(i, 255);
    return int(titles.size());
}

// --- Items ---------------------------------------------------------------------

void CListCtrl::SetItemCount(int count)
{
    count = std::max(0, count);
    m_itemCount = count;
    m_states.resize(count, 0);
    if (!m_ownerData) {
        m_texts.resize(count);
        m_data.resize(count, 0);
    }
    if (m_selectionMark >= count)
        m_selectionMark = -1;
    updateGeometries();
    viewport()->update();
}

int CListCtrl::InsertItem(int item, const QString &text)
{
    if (m_ownerData)
        return -1;
    item = std::clamp(item, 0, m_itemCount);
    m_texts.insert(item, QStringList{text});
    m_data.insert(item, 0);
    m_states.insert(item, 0);
    ++m_itemCount;
    if (m_selectionMark >= item)
        ++m_selectionMark;
    if (m_focusItem >= item)
        ++m_focusItem;
    updateGeometries();
    viewport()->update();
    return item;
}

bool CListCtrl::DeleteItem(int item)
{
    if (!inRange(item))
        return false;
    if (!m_ownerData) {
        m_texts.removeAt(item);
        m_data.removeAt(item);
    }
    m_states.removeAt(item);
    --m_itemCount;
    if (m_selectionMark == item)
        m_selectionMark = -1;
    else if (m_selectionMark > item)
        --m_selectionMark;
    if (m_focusItem == item)
        m_focusItem = -1;
    else if (m_focusItem > item)
        --m_focusItem;
    updateGeometries();
    viewport()->update();
    return true;
}

bool CListCtrl::DeleteAllItems()
{
    m_texts.clear();
    m_data.clear();
    m_states.clear();
    m_itemCount = 0;
    m_selectionMark = -1;
    m_focusItem = -1;
    verticalScrollBar()->setValue(0);
    updateGeometries();
    viewport()->update();
    return true;
}

bool CListCtrl::SetItemText(int item, int subItem, const QString &text)
{
    if (m_ownerData || !inRange(item) || subItem < 0)
        return false;
    QStringList &row = m_texts[item];
    if (row.size() <= subItem)
        row.resize(subItem + 1);
    row[subItem] = text;
    RedrawItems(item, item);
    return true;
}

QString CListCtrl::GetItemText(int item, int subItem) const
{
    if (!inRange(item) || subItem < 0)
        return QString();
    if (m_ownerData)
        return OnGetItemText(item, subItem);
    return m_texts.at(item).value(subItem);
}

bool CListCtrl::SetItemData(int item, quintptr data)
{
    if (m_ownerData || !inRange(item))
        return false;
    m_data[item] = data;
    return true;
}

quintptr CListCtrl::GetItemData(int item) const
{
    return (!m_ownerData && inRange(item)) ? m_data.at(item) : 0;
}

QString CListCtrl::OnGetItemText(int item, int subItem) const
{
    return m_textProvider ? m_textProvider(item, subItem) : QString();
}

// --- State ---------------------------------------------------------------------

unsigned CListCtrl::GetItemState(int item, unsigned mask) const
{
    if (!inRange(item))
        return 0;
    return m_states.at(item) & mask;
}

bool CListCtrl::SetItemState(int item, unsigned state, unsigned mask)
{
    if (item == -1) {
        for (int i = 0; i < m_itemCount; ++i)
            m_states[i] = quint8((m_states.at(i) & ~mask) | (state & mask));
        viewport()->update();
        return true;
    }
    if (!inRange(item))
        return false;
    // One focused item at most.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) {
        const int old = m_focusItem;
        if (old != item && inRange(old) && (m_states.at(old) & LVIS_FOCUSED)) {
            m_states[old] = quint8(m_states.at(old) & ~LVIS_FOCUSED);
            RedrawItems(old, old);
        }
        m_focusItem = item;
    }
    m_states[item] = quint8((m_states.at(item) & ~mask) | (state & mask));
    RedrawItems(item, item);
    return true;
}

int CListCtrl::GetNextItem(int start, unsigned flags) const
{
    const unsigned want = flags & (LVNI_FOCUSED | LVNI_SELECTED);
    const unsigned mask = ((want & LVNI_FOCUSED) ? LVIS_FOCUSED : 0u) | ((want & LVNI_SELECTED) ? LVIS_SELECTED : 0u);
    const bool up = flags & LVNI_ABOVE;
    const int step = up ? -1 : 1;
    for (int i = start + step; up ? i >= 0 : i < m_itemCount; i += step) {
        if (i < 0)
            continue;
        if (mask == 0 || GetItemState(i, mask) == mask)
            return i;
    }
    return -1;
}

int CListCtrl::GetSelectedCount() const
{
    int n = 0;
    for (int i = 0; i < m_itemCount; ++i)
        if (GetItemState(i, LVIS_SELECTED))
            ++n;
    return n;
}

int CListCtrl::SetSelectionMark(int item)
{
    const int old = m_selectionMark;
    m_selectionMark = item;
    return old;
}

// --- Geometry --------------------------------------------------------------------

int CListCtrl::GetTopIndex() const
{
    return verticalScrollBar()->value();
}

int CListCtrl::GetCountPerPage() const
{
    return std::max(0, viewport()->height() / std::max(1, m_rowHeight));
}

void CListCtrl::setTopIndex(int top)
{
    top = std::clamp(top, 0, std::max(0, verticalScrollBar()->maximum()));
    verticalScrollBar()->setValue(top);
}

bool CListCtrl::EnsureVisible(int item, bool partialOk)
{
    if (!inRange(item))
        return false;
    const int top = GetTopIndex();
    const int per = std::max(1, GetCountPerPage());
    if (item < top) {
        setTopIndex(item);
    } else if (item >= top + per) {
        if (partialOk && (item - top) * m_rowHeight < viewport()->height())
            return true;
        setTopIndex(item - per + 1);
    }
    return true;
}

bool CListCtrl::Scroll(int dx, int dy)
{
    const int h = std::max(1, m_rowHeight);
    const int lines = dy >= 0 ? (dy + h / 2) / h : -((-dy + h / 2) / h);
    if (lines != 0)
        setTopIndex(GetTopIndex() + lines);
    if (dx != 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    return true;
}

int CListCtrl::GetScrollPosX() const
{
    return horizontalScrollBar()->value();
}

bool CListCtrl::GetItemRect(int item, QRect *rect, int code) const
{
    if (!inRange(item) || !rect)
        return false;
    const int top = (item - GetTopIndex()) * m_rowHeight;
    const int left = -GetScrollPosX();
    if (code == LVIR_LABEL) {
        *rect = QRect(left, top, GetColumnWidth(0), m_rowHeight);
        return true;
    }
    const int width = m_header ? m_header->totalWidth() : 0;
    *rect = QRect(left, top, width, m_rowHeight);
    return true;
}

bool CListCtrl::GetSubItemRect(int item, int subItem, int, QRect *rect) const
{
    if (!inRange(item) || !rect || !m_header || subItem < 0 || subItem >= m_header->GetItemCount())
        return false;
    QRect row;
    GetItemRect(item, &row, LVIR_BOUNDS);
    const QRect col = m_header->GetItemRect(subItem);
    *rect = QRect(row.left() + col.left(), row.top(), col.width(), row.height());
    return true;
}

CListCtrl::HitTestInfo CListCtrl::SubItemHitTest(const QPoint &point) const
{
    HitTestInfo hit;
    if (point.y() < 0 || point.x() < 0 || point.y() >= viewport()->height() || m_rowHeight <= 0)
        return hit;
    const int item = GetTopIndex() + point.y() / m_rowHeight;
    if (!inRange(item) || !m_header)
        return hit;
    const int x = point.x() + GetScrollPosX();
    int left = 0;
    for (int c = 0; c < m_header->GetItemCount(); ++c) {
        const int w = GetColumnWidth(c);
        if (x >= left && x < left + w) {
            hit.item = item;
            hit.subItem = c;
            return hit;
        }
        left += w;
    }
    return hit;
}

void CListCtrl::SetItemHeight(int height)
{
    m_fixedItemHeight = std::max(0, height);
    remeasure();
}

void CListCtrl::MeasureItem(int &)
{
}

void CListCtrl::remeasure()
{
    int h = m_fixedItemHeight > 0 ? m_fixedItemHeight : metricsOf(m_font).height + 4;
    if (m_ownerDraw)
        MeasureItem(h);
    m_rowHeight = std::max(1, h);
    updateGeometries();
    viewport()->update();
}

// --- Scroll bars -------------------------------------------------------------------

int CListCtrl::scrollCodeOf(int action) const
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return -1;
    }
}

void CListCtrl::onScrollAction(Qt::Orientation orientation, int action)
{
    if (m_inScrollAction)
        return;
    QScrollBar *bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    const int target = bar->sliderPosition();
    // The bar does not move by itself: the hook decides, as the system's
    // scroll messages let a list do.
    bar->setSliderPosition(bar->value());
    const int code = scrollCodeOf(action);
    if (code < 0)
        return;
    m_inScrollAction = true;
    if (orientation == Qt::Vertical)
        OnVScroll(code, target);
    else
        OnHScroll(code, target);
    m_inScrollAction = false;
}

void CListCtrl::OnVScroll(int code, int position)
{
    const int top = GetTopIndex();
    const int per = std::max(1, GetCountPerPage());
    switch (code) {
    case SB_LINEUP: setTopIndex(top - 1); break;
    case SB_LINEDOWN: setTopIndex(top + 1); break;
    case SB_PAGEUP: setTopIndex(top - per); break;
    case SB_PAGEDOWN: setTopIndex(top + per); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: setTopIndex(position); break;
    case SB_TOP: setTopIndex(0); break;
    case SB_BOTTOM: setTopIndex(m_itemCount); break;
    default: break;
    }
}

void CListCtrl::OnHScroll(int code, int position)
{
    QScrollBar *h = horizontalScrollBar();
    switch (code) {
    case SB_LINELEFT: h->setValue(h->value() - h->singleStep()); break;
    case SB_LINERIGHT: h->setValue(h->value() + h->singleStep()); break;
    case SB_PAGELEFT: h->setValue(h->value() - h->pageStep()); break;
    case SB_PAGERIGHT: h->setValue(h->value() + h->pageStep()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: h->setValue(position); break;
    case SB_LEFT: h->setValue(0); break;
    case SB_RIGHT: h->setValue(h->maximum()); break;
    default: break;
    }
}

// --- Mouse -------------------------------------------------------------------------

unsigned CListCtrl::mouseFlags(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) const
{
    unsigned f = 0;
    if (buttons & Qt::LeftButton)
        f |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        f |= MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier)
        f |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        f |= MK_CONTROL;
    return f;
}

void CListCtrl::selectOnly(int item)
{
    for (int i = 0; i < m_itemCount; ++i)
        if (i != item && GetItemState(i, LVIS_SELECTED))
            SetItemState(i, 0, LVIS_SELECTED);
    if (inRange(item))
        SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CListCtrl::selectRange(int from, int to, bool keepOthers)
{
    if (from > to)
        std::swap(from, to);
    for (int i = 0; i < m_itemCount; ++i) {
        const bool in = i >= from && i <= to;
        if (in && !GetItemState(i, LVIS_SELECTED))
            SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        else if (!in && !keepOthers && GetItemState(i, LVIS_SELECTED))
            SetItemState(i, 0, LVIS_SELECTED);
    }
}

void CListCtrl::OnLButtonDown(unsigned flags, const QPoint &point)
{
    setFocus(Qt::MouseFocusReason);
    const HitTestInfo hit = SubItemHitTest(point);
    m_leftPressed = true;
    m_pressItem = hit.item;
    m_pressSubItem = hit.subItem;
    const int before = GetSelectedCount();
    if (hit.item < 0) {
        if (!(flags & (MK_SHIFT | MK_CONTROL)) && before > 0) {
            SetItemState(-1, 0, LVIS_SELECTED);
            OnItemChanged();
        }
        return;
    }
    if ((flags & MK_CONTROL) && !m_singleSel) {
        const bool sel = GetItemState(hit.item, LVIS_SELECTED);
        SetItemState(hit.item, (sel ? 0u : unsigned(LVIS_SELECTED)) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_selectionMark = hit.item;
    } else if ((flags & MK_SHIFT) && !m_singleSel && m_selectionMark >= 0) {
        selectRange(m_selectionMark, hit.item, false);
        SetItemState(hit.item, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        selectOnly(hit.item);
        m_selectionMark = hit.item;
    }
    EnsureVisible(hit.item, false);
    OnItemChanged();
}

void CListCtrl::OnLButtonUp(unsigned, const QPoint &)
{
    if (!m_leftPressed)
        return;
    m_leftPressed = false;
    notify(Notify::Click, m_pressItem, m_pressSubItem);
}

void CListCtrl::OnLButtonDblClk(unsigned flags, const QPoint &point)
{
    OnLButtonDown(flags, point);
    m_leftPressed = false;
    const HitTestInfo hit = SubItemHitTest(point);
    notify(Notify::DblClk, hit.item, hit.subItem);
}

void CListCtrl::OnRButtonDown(unsigned, const QPoint &point)
{
    setFocus(Qt::MouseFocusReason);
    const HitTestInfo hit = SubItemHitTest(point);
    m_rightPressed = true;
    m_pressItem = hit.item;
    m_pressSubItem = hit.subItem;
    if (hit.item >= 0 && !GetItemState(hit.item, LVIS_SELECTED)) {
        selectOnly(hit.item);
        m_selectionMark = hit.item;
        OnItemChanged();
    }
}

void CListCtrl::OnRButtonUp(unsigned, const QPoint &)
{
    if (!m_rightPressed)
        return;
    m_rightPressed = false;
    notify(Notify::RClick, m_pressItem, m_pressSubItem);
}

void CListCtrl::OnMouseMove(unsigned, const QPoint &) {}

bool CListCtrl::OnMouseWheel(unsigned, int delta, const QPoint &)
{
    // Three rows a notch, as the desktop the system was drawn for scrolls;
    // a fine wheel adds up to notches.
    m_wheelRest += delta;
    const int notches = m_wheelRest / 120;
    m_wheelRest -= notches * 120;
    if (notches != 0)
        setTopIndex(GetTopIndex() - 3 * notches);
    return true;
}

void CListCtrl::OnItemChanged()
{
    notify(Notify::SelChange, GetNextItem(-1, LVNI_FOCUSED), -1);
}

void CListCtrl::notify(Notify code, int item, int subItem)
{
    m_notifyItem = item;
    m_notifySubItem = subItem;
    switch (code) {
    case Notify::Click: emit clicked(item, subItem); break;
    case Notify::DblClk: emit doubleClicked(item, subItem); break;
    case Notify::RClick: emit rightClicked(item, subItem); break;
    case Notify::ColumnClick: emit columnClicked(subItem); break;
    case Notify::SelChange: emit selectionChanged(); break;
    default: break;
    }
    CDialogBase::notifyOwner(this, code);
}

// --- Keys ----------------------------------------------------------------------------

void CListCtrl::moveFocusTo(int item, Qt::KeyboardModifiers modifiers)
{
    item = std::clamp(item, 0, m_itemCount - 1);
    if ((modifiers & Qt::ShiftModifier) && !m_singleSel) {
        if (m_selectionMark < 0)
            m_selectionMark = item;
        selectRange(m_selectionMark, item, false);
        SetItemState(item, LVIS_FOCUSED, LVIS_FOCUSED);
    } else if (modifiers & Qt::ControlModifier) {
        SetItemState(item, LVIS_FOCUSED, LVIS_FOCUSED);
    } else {
        selectOnly(item);
        m_selectionMark = item;
    }
    EnsureVisible(item, false);
    OnItemChanged();
}

void CListCtrl::OnKeyDown(QKeyEvent *e)
{
    const int focused = GetNextItem(-1, LVNI_FOCUSED);
    const int per = std::max(1, GetCountPerPage());
    const int top = GetTopIndex();
    int target = -2;
    switch (e->key()) {
    case Qt::Key_Up: target = focused < 0 ? 0 : focused - 1; break;
    case Qt::Key_Down: target = focused < 0 ? 0 : focused + 1; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = m_itemCount - 1; break;
    case Qt::Key_PageUp: target = (focused > top) ? top : focused - per + 1; break;
    case Qt::Key_PageDown: {
        const int bottom = top + per - 1;
        target = (focused < bottom) ? bottom : focused + per - 1;
        break;
    }
    case Qt::Key_Left: OnHScroll(SB_LINELEFT, 0); return;
    case Qt::Key_Right: OnHScroll(SB_LINERIGHT, 0); return;
    default: e->ignore(); return;
    }
    if (m_itemCount > 0)
        moveFocusTo(target, e->modifiers());
}

void CListCtrl::OnSetFocus()
{
    viewport()->update();
}

void CListCtrl::OnKillFocus()
{
    viewport()->update();
}

// --- Qt events -------------------------------------------------------------------------

void CListCtrl::placedInDialog(const CDialogBase &dialog, int id)
{
    if (m_stylesApplied || id == -1)
        return;
    m_stylesApplied = true;
    if (const resources::DialogControl *c = dialog.controlTemplate(id))
        ApplyTemplateStyles(c->styles);
    if (!m_fontGiven) {
        DcFont f;
        f.face = dialog.dialogTemplate().fontFace;
        f.height = -platform::mulDiv(dialog.dialogTemplate().fontPoints, platform::screenDpiY(), 72);
        SetFont(f);
        m_fontGiven = false;
    }
}

void CListCtrl::mousePressEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    const unsigned f = mouseFlags(e->modifiers(), e->buttons());
    if (e->button() == Qt::LeftButton)
        OnLButtonDown(f, p);
    else if (e->button() == Qt::RightButton)
        OnRButtonDown(f, p);
}

void CListCtrl::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    const unsigned f = mouseFlags(e->modifiers(), e->buttons());
    if (e->button() == Qt::LeftButton)
        OnLButtonUp(f, p);
    else if (e->button() == Qt::RightButton)
        OnRButtonUp(f, p);
}

void CListCtrl::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    const unsigned f = mouseFlags(e->modifiers(), e->buttons());
    if (e->button() == Qt::LeftButton)
        OnLButtonDblClk(f, p);
    else if (e->button() == Qt::RightButton)
        OnRButtonDown(f, p);
}

void CListCtrl::mouseMoveEvent(QMouseEvent *e)
{
    OnMouseMove(mouseFlags(e->modifiers(), e->buttons()), e->position().toPoint());
}

void CListCtrl::wheelEvent(QWheelEvent *e)
{
    const int delta = e->angleDelta().y();
    if (delta == 0 || !OnMouseWheel(mouseFlags(e->modifiers(), e->buttons()), delta, e->position().toPoint()))
        QAbstractScrollArea::wheelEvent(e);
    else
        e->accept();
}

void CListCtrl::keyPressEvent(QKeyEvent *e)
{
    e->accept();
    OnKeyDown(e);
}

void CListCtrl::focusInEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusInEvent(e);
    OnSetFocus();
}

void CListCtrl::focusOutEvent(QFocusEvent *e)
{
    QAbstractScrollArea::focusOutEvent(e);
    OnKillFocus();
}
