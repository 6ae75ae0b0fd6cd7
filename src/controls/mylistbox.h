#pragma once
// The list box of the pick-list pop-ups: one click on an entry hands its
// text to the dialog and closes the dialog with IDOK. A release whose press
// happened elsewhere (the second click of the double click that opened the
// pop-up) chooses nothing.

#include "platform/win/controls.h"

#include <QString>

class CMyListBox : public CListBox
{
    Q_OBJECT
public:
    explicit CMyListBox(QWidget *parent = nullptr);

    int m_bPressed = 0;
    // The owner dialog's result text; set in its initialisation.
    QString *m_pResult = nullptr;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
};
