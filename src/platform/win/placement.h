#pragma once
// Where a picker opens: next to the field that calls it, kept inside the
// desktop. The caller hands over the field's screen position (x, y) and a
// vertical shift dy; the picker's own size is w x h; the desktop is the
// primary screen's rectangle.
//
// The common rule: left = x kept 50 pixels inside the desktop's left and
// right edges; top = y + dy, but when the picker would reach within 50
// pixels of the desktop's bottom it opens above the field, 10 pixels clear
// of it (top = y - h - 10), with no further correction. The variants:
//   pushed up          top = desktop bottom - 50 - h instead of opening above
//                      (numeric keypad, unit picker, staff picker)
//   centred vertically top = (desktop bottom - h) / 2 (catalogue picker)
// and the horizontal and flip details of single pickers as parameters.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

struct PickerPlacement {
    enum class Vertical {
        FlipAbove,     // the common rule: above the anchor, flipGap pixels clear
        PushUp,        // kept 50 pixels above the desktop's bottom
        Centre,        // centred vertically on the desktop
    };
    Vertical vertical = Vertical::FlipAbove;
    int flipGap = 10;              // FlipAbove: pixels between picker and anchor
    int xShift = 0;                // added to x first (e.g. +10, or dy)
    bool centreOnX = false;        // left = x - w / 2 before the edge rule
    bool keepInsideX = true;       // the 50-pixel rule for left and right
    int margin = 50;

    static PickerPlacement common() { return {}; }
    static PickerPlacement pushedUp() { PickerPlacement p; p.vertical = Vertical::PushUp; return p; }
    static PickerPlacement centredVertically()
    {
        PickerPlacement p;
        p.vertical = Vertical::Centre;
        p.keepInsideX = false;
        return p;
    }
};

// The top-left corner of the picker.
QPoint placePicker(const QRect &desktop, const QSize &size, int x, int y, int dy,
                   const PickerPlacement &rule = PickerPlacement::common());

// The top-left corner moved so that the whole window lies on the desktop
// (the left and top edges win when it is larger).
QPoint keepOnDesktop(const QRect &desktop, const QSize &size, QPoint topLeft);

// The rectangle of the desktop (the primary screen).
QRect desktopRect();
// The rectangle of the screen that shows `near` (a picker's caller); the
// primary screen's without one.
QRect desktopRectAt(const QWidget *near);

} // namespace platform
