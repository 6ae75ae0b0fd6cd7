#pragma once
// The list of the document list pages and its header:
//
//   CColorHeader  captions in a 10-point face on a coloured ground; the
//                 header takes its height from an 11-point face.
//   CMyListCtrl   paints every cell itself in its own colours and marks
//                 the rows whose key cell is one of the entries of a
//                 comma-separated key list (the documents held open).

#include "platform/win/listctrl.h"

#include <QColor>
#include <QString>

class CColorHeader : public CHeaderCtrl
{
    Q_OBJECT
public:
    explicit CColorHeader(QWidget *parent = nullptr);

    // Takes the place of the list's header with the 11-point font and makes
    // every header item that exists now owner-drawn (so the columns must
    // exist before).
    void AttachHeader(CListCtrl *list);

    // Black (COLORREF 0) means no fill / the device context's own colour.
    QColor m_crText = QColor(0, 30, 0);
    QColor m_crFace = QColor(235, 235, 220);

    const DcFont &windowFont() const { return m_font11; }
    const DcFont &captionFont() const { return m_font10; }

    void DrawItem(CDCBase &dc, const DrawItemInfo &info) override;

private:
    DcFont m_font11;
    DcFont m_font10;
};

class CMyListCtrl : public CListCtrl
{
    Q_OBJECT
public:
    explicit CMyListCtrl(QWidget *parent = nullptr);

    QColor m_crText;                          // system window text
    QColor m_crBack;                          // system window colour
    QColor m_crSelectedText;                  // system highlight text
    QColor m_crSelectedBack = QColor(70, 130, 70);
    int m_nKeyColumn = -1;                    // -1: no marking
    QString m_strKeyList;                     // keys separated by ","
    QColor m_crHighlight = QColor(255, 255, 0);

    // Whether the row's key cell is one of the key list's entries (every
    // entry counts, an empty one too; the comparison is exact).
    bool isKeyRow(int item) const;

    // Paints one cell in the list's colours; the list's own drawing of the
    // cell is skipped.
    bool OnCustomDraw(CDCBase &dc, const CustomDrawInfo &info) override;

    // Column 0 holds the row numbers 1 to `rows`: it widens so that the
    // largest shows whole, and is never narrower than `minimum` pixels. A
    // width the user has given it stays while the numbers fit.
    void FitRowNumberColumn(int rows, int minimum);

private:
    int m_nFittedWidth = -1;                  // the width FitRowNumberColumn gave
};
