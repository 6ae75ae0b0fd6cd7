/*
 * Draws the front, the top and then the side of a bar that grows upwards from a fixed row.
 */
#include "controls/graphbar.h"

namespace {
constexpr int kBaseLine = 370;
}

void CGraphBar3D::DrawBar(CDCBase &dc, int x, int, int nHeight)
{
    // A height of 100 gives t = 270: the front starts at row 276 and the top face reaches up to
    // 270.
    const int t = kBaseLine - nHeight;
    const DcPen oldPen = dc.SelectPen(PS_SOLID, 1, m_crPen);
    const DcBrush oldBrush = dc.SelectBrush(DcBrush::solid(m_crFront));
    dc.Rectangle(x, t + 6, x + 10, kBaseLine);
    dc.SelectBrush(DcBrush::solid(m_crTop));
    dc.Polygon(QPolygon({QPoint(x, t + 6), QPoint(x + 6, t), QPoint(x + 16, t), QPoint(x + 10, t + 6)}));
    dc.SelectBrush(DcBrush::solid(m_crSide));
    dc.Polygon(QPolygon({QPoint(x + 9, t + 7), QPoint(x + 16, t), QPoint(x + 16, 362), QPoint(x + 9, 369)}));
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}
