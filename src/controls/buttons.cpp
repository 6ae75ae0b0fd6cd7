#include "controls/buttons.h"

#include "resources/bitmaps.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace {

// The caption as it shows: "&x" is x underlined, "&&" a plain ampersand.
QString shownCaption(const QString &caption)
{
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u'&' && i + 1 < caption.size())
            ++i;
        out += caption.at(i);
    }
    return out;
}

} // namespace

CSXButton::CSXButton(QWidget *parent) : CButton(parent)
{
    setOwnerDraw(true);
}

bool CSXButton::SetBitmap(int id, int cx, int cy, const QColor &key, bool map)
{
    if (!resources::hasBitmap(id) || cx <= 0 || cy <= 0)
        return false;
    const QImage normal = resources::bitmapImage(id, QSize(cx, cy));
    const QImage disabled = resources::bitmapImage(id, QSize(cx, cy));
    if (normal.isNull() || disabled.isNull())
        return false;
    if (map) {
        const QColor face = palette().color(QPalette::Button);
        // The pages made at start-up show the same few pictures on the same
        // face some hundred times: each is keyed once and shared (QImage
        // copies share their pixels until one is changed).
        using Key = std::tuple<int, int, int, bool, QRgb, QRgb>;
        static std::map<Key, std::pair<QImage, QImage>> keyed;
        const Key k{id, cx, cy, key.isValid(), key.rgba(), face.rgba()};
        auto it = keyed.find(k);
        if (it == keyed.end())
            it = keyed.emplace(k, std::pair(resources::replaceKeyColour(normal, key, face),
                                            resources::replaceKeyColour(disabled, key, QColor(255, 255, 255))))
                     .first;
        m_normal = it->second.first;
        m_disabled = it->second.second;
    } else {
        m_normal = normal;
        m_disabled = disabled;
    }
    m_imageSize = QSize(cx, cy);
    setOwnerDraw(true);
    return true;
}

void CSXButton::showEvent(QShowEvent *e)
{
    if (!isOwnerDraw())
        setOwnerDraw(true);
    CButton::showEvent(e);
}

void CSXButton::DrawItem(CDCBase &dc, const DrawItemInfo &info)
{
    const QRect r = info.rect;
    // Qt repaints the whole face every time, so the frame is always drawn,
    // also when only the focus changed.
    dc.FillSolidRect(r, palette().color(QPalette::Button));
    dc.DrawEdge(r, info.selected ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    QString caption = text();
    const int shift = info.selected ? 1 : 0;
    const bool hasImage = !m_normal.isNull();
    // A button too narrow for its picture and caption shows the picture
    // alone (its tooltip names it) rather than a caption cut in half.
    if (hasImage && !caption.isEmpty() &&
        m_nImageMargin + m_imageSize.width() + m_nImageTextGap + dc.GetTextExtent(shownCaption(caption)).width() >
            r.width() - 2)
        caption.clear();
    if (hasImage) {
        const int x = caption.isEmpty() ? (r.width() - m_imageSize.width()) / 2 : m_nImageMargin;
        const int y = (r.height() - m_imageSize.height()) / 2;
        dc.DrawStateImage(r.left() + x + shift, r.top() + y + shift, info.disabled ? m_disabled : m_normal,
                          info.disabled);
    }
    if (!caption.isEmpty()) {
        const QSize extent = dc.GetTextExtent(shownCaption(caption));
        const int x = hasImage ? m_imageSize.width() + m_nImageTextGap + m_nImageMargin
                               : (r.width() - extent.width()) / 2;
        const int y = (r.height() - extent.height()) / 2 - 1;
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(palette().color(QPalette::ButtonText));
        dc.DrawStateText(r.left() + x + shift, r.top() + y + shift, caption, info.disabled, true);
    }
    // The system draws the focus rectangle by inverting, so that drawing it
    // again after a focus change takes it away; a full repaint only needs it
    // while the button has the focus.
    if (!info.disabled && info.focus) {
        const int inset = std::min(3, std::min(r.width(), r.height()) / 4);
        dc.DrawFocusRect(r.adjusted(inset, inset, -inset, -inset));
    }
}

CColorButton::CColorButton(QWidget *parent) : CButton(parent)
{
    setOwnerDraw(true);
}

void CColorButton::DrawItem(CDCBase &dc, const DrawItemInfo &info)
{
    const QRect r = info.rect;
    dc.FillSolidRect(r, m_crFace);
    // A disabled caption is drawn once, in the disabled colour: drawing the
    // grey over the black one would leave the black edges showing.
    const bool greyCaption = info.disabled && !info.focus;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(greyCaption ? m_crDisabledText : m_crText);
    QRect textRect = r.adjusted(0, -1, 0, 0);
    dc.DrawText(text(), textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.DrawEdge(r, EDGE_RAISED, BF_RECT);
    if (info.focus) {
        if (info.selected)
            dc.DrawEdge(r, EDGE_SUNKEN, BF_RECT);
        dc.DrawFocusRect(r.adjusted(4, 4, -4, -4));
    }
}
