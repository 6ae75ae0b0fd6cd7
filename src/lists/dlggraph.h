#pragma once
// The monthly sales graph of the invoice list: the month sums of 課税売上
// (and 原価) over the rows shown, the scale, and the window that draws them
// (CDlgGraphP with the costs, CDlgGraphS without).

#include "lists/listkinds.h"
#include "platform/win/dialogbase.h"

#include <array>

class CDCBase;

struct MonthSums {
    std::array<qint64, 12> sales{};
    std::array<qint64, 12> cost{};
};

// Rows booked (計上) with a month 1-12 in their issue date add their
// 課税売上 and 原価 to their month, whatever their year.
MonthSums monthSums(const QList<ListRow> &rows);

struct GraphScale {
    qint64 step = 0;    // the value of one grid step: 10, 100, 1000 ...
    int lines = 0;      // grid lines
    qint64 top = 0;     // the value of the top line
    QString unit;       // the unit the grid numbers count: "十円", "百円", "千円" ...
};

// The scale for the largest month sum (> 0).
GraphScale graphScale(qint64 largest);

// A bar's height in pixels for a full height of `full`: never below the
// base line nor above the top line.
int barHeight(qint64 sum, qint64 top, int full);

// Draws the whole graph (title, axes, labels, legend, scale, bars).
void drawSalesGraph(CDCBase &dc, const MonthSums &sums, bool withCost, const QString &caption, int clientWidth);

class CDlgGraph : public CDialogBase
{
    Q_OBJECT
public:
    CDlgGraph(QWidget *parent, const QList<ListRow> &rows, const QString &caption, bool withCost);

protected:
    bool OnInitDialog() override;
    void paintEvent(QPaintEvent *event) override;

private:
    const QList<ListRow> &m_rows;   // the page's rows, read at every paint
    QString m_strCaption;
    bool m_bCost;
};

class CDlgGraphP : public CDlgGraph
{
public:
    CDlgGraphP(QWidget *parent, const QList<ListRow> &rows, const QString &caption)
        : CDlgGraph(parent, rows, caption, true)
    {
    }
};

class CDlgGraphS : public CDlgGraph
{
public:
    CDlgGraphS(QWidget *parent, const QList<ListRow> &rows, const QString &caption)
        : CDlgGraph(parent, rows, caption, false)
    {
    }
};
