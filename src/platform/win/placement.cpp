/*
 * Works out where a picker window opens and which screen rectangle it is measured against. The
 * position functions are plain arithmetic on the rectangle they are given; the desktop functions
 * ask Qt for one and fall back step by step when there is no screen to ask.
 */
#include "placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

QPoint placePicker(const QRect &d, const QSize &size, int x, int y, int dy, const PickerPlacement &rule)
{
    const int w = size.width(), h = size.height();
    // The system's rectangles exclude their right and bottom edges.
    const int right = d.x() + d.width();
    const int bottom = d.y() + d.height();

    int left = x + rule.xShift;
    if (rule.centreOnX)
        left -= w / 2;
    // On a desktop 1024 wide with margin 50, a picker 300 wide at 800 would end at 1100, past 974,
    // so it moves to 674.
    if (rule.keepInsideX) {
        if (left < d.x() + rule.margin)
            left = d.x() + rule.margin;
        else if (left + w > right - rule.margin)
            left = right - rule.margin - w;
    }

    int top = y + dy;
    switch (rule.vertical) {
    // With bottom 768, y 700, dy 20 and h 200, the end at 920 passes 718, so top becomes 700 - 200
    // - 10 = 490.
    case PickerPlacement::Vertical::FlipAbove:
        if (top + h > bottom - rule.margin)
            top = y - h - rule.flipGap;
        break;
    case PickerPlacement::Vertical::PushUp:
        if (top + h > bottom - rule.margin)
            top = bottom - rule.margin - h;
        break;
    case PickerPlacement::Vertical::Centre:
        top = (bottom - h) / 2;
        break;
    }
    return QPoint(left, top);
}

QPoint keepOnDesktop(const QRect &d, const QSize &size, QPoint p)
{
    // The outer qMax makes the left edge win for an oversized window.
    p.setX(qMax(d.x(), qMin(p.x(), d.x() + d.width() - size.width())));
    p.setY(qMax(d.y(), qMin(p.y(), d.y() + d.height() - size.height())));
    return p;
}

QRect desktopRect()
{
    if (qGuiApp)
        if (const QScreen *s = QGuiApplication::primaryScreen())
            return s->geometry();
    return QRect(0, 0, 1024, 768);
}

QRect desktopRectAt(const QWidget *near)
{
    if (!near || !qGuiApp)
        return desktopRect();
    const QWidget *window = near->window();
    // The centre of the caller's whole window decides, so a window across two screens counts for
    // the one holding its middle.
    if (const QScreen *s = QGuiApplication::screenAt(window->mapToGlobal(window->rect().center())))
        return s->geometry();
    if (const QScreen *s = window->screen())
        return s->geometry();
    return desktopRect();
}

} // namespace platform
