/*
 * Records a control's rectangle together with the dialog's size and later shifts or stretches it
 * by the change since then, starting from the recorded values each time, so that repeated resizing
 * adds up no error.
 */
#include "master/controlmargins.h"

#include "platform/win/dialogbase.h"

ControlMargins takeMargins(const CDialogBase &dlg, int id, bool stretch, bool right, bool bottom)
{
    ControlMargins m;
    m.id = id;
    m.start = dlg.itemRect(id);
    m.client = dlg.size();
    m.stretchX = m.stretchY = stretch;
    m.anchorRight = right;
    m.anchorBottom = bottom;
    return m;
}

void applyMargins(CDialogBase &dlg, const QList<ControlMargins> &margins, int cx, int cy)
{
    for (const ControlMargins &m : margins) {
        QRect r = m.start;
        const int dx = cx - m.client.width();
        const int dy = cy - m.client.height();
        // Stretching wins over anchoring. A width of 100 with dx = -120 stops at 0.
        if (m.stretchX)
            r.setWidth(qMax(0, r.width() + dx));
        else if (m.anchorRight)
            r.moveLeft(r.left() + dx);
        if (m.stretchY)
            r.setHeight(qMax(0, r.height() + dy));
        else if (m.anchorBottom)
            r.moveTop(r.top() + dy);
        dlg.moveItem(m.id, r);
    }
}
