#pragma once
// The single-row owner-drawn lists (customer pickers and the customer
// register) and the fixed header that the paired-row tables use too:
//
//   CListCtrl > CMyListCtrlBaseS > CMyListCtrlDrawS > CMyListCtrlHeadS
//   CHeaderCtrl > CMyHeaderSingle
//
// The list holds its records as rows of text cells; the list view itself
// asks for them (owner data) and the rows are drawn by DrawItem.

#include "platform/win/listctrl.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <functional>

// The header of the single-row lists and of both paired-row tables (their
// headers are this class, configured by the tables): its
// height follows its font, it paints its items itself, and while clicks are
// not allowed it neither resizes nor clicks a column (nor shows the resize
// cursor). A press first deselects every row of its list.
// Paints one header item as the program's coloured headers do: the face
// (unless black, COLORREF 0: no fill), the caption centred on one line,
// transparent, in the text colour (unless black: the device context's own);
// the device context's colours come back as they were.
void DrawColourHeaderItem(CDCBase &dc, const QRect &rect, const QString &caption, const QColor &face,
                          const QColor &text);

class CMyHeaderSingle : public CHeaderCtrl
{
    Q_OBJECT
public:
    explicit CMyHeaderSingle(QWidget *parent = nullptr);

    // Colours: black (COLORREF 0) means no fill / the device context's
    // own text colour.
    QColor m_crText;          // system window text
    QColor m_crFace;          // system button face
    int m_nHeightMargin = 0;  // pixels added to the font's height
    int m_bClicksAllowed = 1;
    // What the owning table also does on a press, after the rows were
    // deselected (the paired-row tables end their cell edit and take the
    // focus back).
    std::function<void()> m_onPress;

    int LayoutHeight() const override;
    void DrawItem(CDCBase &dc, const DrawItemInfo &info) override;
    QColor EmptyAreaColor() const override;

protected:
    void OnLButtonDown(unsigned flags, const QPoint &point) override;
    bool OnSetCursor(const QPoint &point) override;
};

class CMyListCtrlBaseS : public CListCtrl
{
    Q_OBJECT
public:
    explicit CMyListCtrlBaseS(QWidget *parent = nullptr);

    // Sets the item count to nRows, takes the column count from the header,
    // turns the row-number column on and creates nRows empty rows. Without
    // header columns it shows the system's message and creates no rows.
    void SetMaxRows(int nRows, int firstPageRows = 0, int laterPageExtraRows = 0);
    // Shows n items; rows are appended when fewer are held, never removed.
    void SetRowCount(int n);
    // "" outside the held rows or the columns.
    QString GetCellText(int nRow, int nCol) const;
    // Ignored unless the row is shown and the column exists.
    void SetCellText(int nRow, int nCol, const QString &text);
    void InsertRow(int nRow);
    void DeleteRow(int nRow);
    // A left-aligned column.
    void AddColumn(int nCol, const QString &heading, int nWidth);
    // Deselects every row and redraws the visible ones.
    void RedrawAll();

    int rowsHeld() const { return int(m_rows.size()); }
    int columnCount() const { return m_nColumns; }
    bool isRowNumberColumn() const { return m_bRowNumber; }

    QColor m_crRowNumberBack;   // system window colour until SetMaxRows

protected:
    QString OnGetItemText(int item, int subItem) const override;

    // Holds one source text per row (a record line); a row's cells are made
    // from it by `makeCells` only when one of them is first asked for, so a
    // list of ten thousand records shows without splitting them all.
    void setRowSources(const QStringList &sources, std::function<QStringList(const QString &)> makeCells);
    // The cells of a held row (made from its source first when pending).
    const QStringList &rowCells(int nRow) const;

    // m_rows and m_sources go in step while sources are held; a row whose
    // source is not null has not been made yet.
    mutable QList<QStringList> m_rows;
    mutable QStringList m_sources;
    std::function<QStringList(const QString &)> m_makeCells;
    int m_nColumns = 0;
    bool m_bRowNumber = false;
};

class CMyListCtrlDrawS : public CMyListCtrlBaseS
{
    Q_OBJECT
public:
    explicit CMyListCtrlDrawS(QWidget *parent = nullptr);

    QColor m_crRowBack;          // system window colour
    QColor m_crRowText;          // system window text
    QColor m_crSelectedBack;     // system highlight
    QColor m_crSelectedText;     // system highlight text
    QColor m_crRowNumberText;    // system window text
    int m_nRowMargin = 0;

    void DrawItem(CDCBase &dc, const DrawItemInfo &info) override;
    // The font's height value as a positive number, with the row margin.
    void MeasureItem(int &height) override;
};

class CMyListCtrlHeadS : public CMyListCtrlDrawS
{
    Q_OBJECT
public:
    explicit CMyListCtrlHeadS(QWidget *parent = nullptr);

    CMyHeaderSingle m_header;
};
