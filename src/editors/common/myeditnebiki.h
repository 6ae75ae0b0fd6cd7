#pragma once
// CMyEditNebiki: the rounding-discount field (端数値引, IDC_DISCOUNT) of the
// editor pages with items. It holds nothing or a whole amount typed as a
// negative number with thousands commas, and the page's totals follow every
// change of it. A document that is submitted or held by another computer
// keeps the field closed.

#include "platform/win/controls.h"

#include <QFont>

class CCellTwinSNM;

// The text the field shows after a typed character went in: everything
// before the first "-" dropped, the commas dropped, a "-" put in front of
// a text that lacks it, then thousands commas and no decimals.
QString cleanDiscountText(const QString &text);

class CMyEditNebiki : public CEdit
{
    Q_OBJECT
public:
    explicit CMyEditNebiki(QWidget *parent = nullptr);

    // The owner's item table, whose totals the field recomputes.
    void setTable(CCellTwinSNM *table) { m_table = table; }
    // Whether the owner's document is submitted or held by another
    // computer.
    bool isLocked();

    // The font the figure is shown in now: the field's own, or smaller
    // (down to four fifths) while the figure is wider than the field.
    void fitFont();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void typeCharacter(QChar c);
    void recalculate();
    void afterOtherEdit();

    CCellTwinSNM *m_table = nullptr;
    bool m_bTyping = false;
    QFont m_designFont;
    bool m_hasDesignFont = false;
};
