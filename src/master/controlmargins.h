#pragma once
// Keeps controls at fixed distances from their dialog's edges while the
// dialog is resized: the list or edit of a picker or list editor follows
// with its size, its buttons with their position.

#include <QList>
#include <QRect>
#include <QSize>

class CDialogBase;

struct ControlMargins {
    int id = 0;
    QRect start;        // the control's rectangle when the margins were taken
    QSize client;       // the dialog's client size then
    bool stretchX = false, stretchY = false;   // follow the right / bottom edge with its size
    bool anchorRight = false, anchorBottom = false;   // follow with its position
};

// The margins of a control as it stands now. `stretch`: it grows with the
// dialog; `right` / `bottom`: it keeps its distance to that edge.
ControlMargins takeMargins(const CDialogBase &dlg, int id, bool stretch, bool right, bool bottom);

// Moves the controls for the client size cx x cy.
void applyMargins(CDialogBase &dlg, const QList<ControlMargins> &margins, int cx, int cy);
