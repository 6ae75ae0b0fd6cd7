/*
 * Draws a bar graph of the booked taxable sales by month, with the costs beside them when asked.
 * On each paint the dialog has monthSums add up its list rows and passes the result to
 * drawSalesGraph, which takes the grid from graphScale and the bar lengths from barHeight. All
 * positions are fixed pixels, so OnInitDialog enlarges the window where the template gives too
 * little room.
 */
#include "lists/dlggraph.h"

#include "controls/buttons.h"
#include "controls/graphbar.h"
#include "model/numbertext.h"
#include "platform/win/dc.h"
#include "resources/ids/dlggraph.h"
#include "store/textroutines.h"

#include <QPaintEvent>

#include <algorithm>
#include <limits>

namespace {

// The y of the horizontal axis. In both layouts gridTop + gridHeight must equal it (40 + 330 and
// 30 + 340), or bars and grid lines no longer agree.
constexpr int kBase = 370;

// The escapement counts tenths of a degree, as in a Windows LOGFONT: 900 makes the value labels
// run upward.
DcFont gothic(int height, int escapement = 0)
{
    DcFont f;
    f.face = QStringLiteral("ＭＳ ゴシック");
    f.height = height;
    f.escapement = escapement;
    return f;
}

// What the two windows differ by.
struct GraphLayout {
    int axisRight, axisTop, monthX, monthStep, legendX, unitY, gridTop, gridHeight, barX, barStep, labelBase;
};
const GraphLayout kWithCost{760, 34, 54, 60, 282, 18, 40, 330, 36, 60, 434};
const GraphLayout kSalesOnly{678, 26, 50, 54, 332, 12, 30, 340, 36, 54, 423};

} // namespace

// Adds up sales and cost per month, index 0 being January. A row counts only when it is booked and
// has both a date and a sales text, so the cost of a row without sales is left out too.
MonthSums monthSums(const QList<ListRow> &rows)
{
    // The invoice list's columns the graph adds: 計上, 課税売上 and 原価.
    const ListKindSpec &spec = listSpec(u'S');
    const int booked = listColumn(spec, CellFrom::Booked);
    const int taxable = listColumn(spec, CellFrom::Taxable);
    const int costs = listColumn(spec, CellFrom::Amount, DocField::CostTotal);
    const DocColumnField &issueDate = *docField(spec.doc, {DocField::Date});
    MonthSums s;
    for (const ListRow &r : rows) {
        if (r.text(booked) != QLatin1String("1"))
            continue;   // not 計上
        const QString date = fieldText(r.indexRow(), issueDate);   // "05月12日"
        const QString sales = r.text(taxable);
        if (date.isEmpty() || sales.isEmpty())
            continue;
        // The month is the first two characters of the date text: "05月12日" gives 5 and goes to
        // index 4.
        const int month = leadingInt(date.left(2));
        if (month < 1 || month > 12)
            continue;
        s.sales[month - 1] += WholeAmountValue(sales);
        const QString cost = r.text(costs);
        if (!cost.isEmpty())
            s.cost[month - 1] += WholeAmountValue(cost);
    }
    return s;
}

// Picks a power of ten, at least 10, as the grid step, and enough lines to reach above the largest
// sum. For 3,456,789 the step grows to 1,000,000, which gives 4 lines, a top of 4,000,000 and the
// unit 百万円.
GraphScale graphScale(qint64 largest)
{
    GraphScale g;
    g.step = 10;
    while (largest / g.step >= 10 && g.step <= std::numeric_limits<qint64>::max() / 100)
        g.step *= 10;
    g.lines = int(largest / g.step + 1);
    g.top = g.lines * g.step;
    // The unit the grid numbers count in: the step itself.
    static const QString digits[] = {QString(), QStringLiteral("十"), QStringLiteral("百"), QStringLiteral("千")};
    static const QString myriads[] = {QString(), QStringLiteral("万"), QStringLiteral("億"), QStringLiteral("兆"),
                                      QStringLiteral("京")};
    // The zeros of the step name the unit: 6 of them give digits[2] (百) and myriads[1] (万).
    int power = 0;
    for (qint64 v = g.step; v >= 10; v /= 10)
        ++power;
    g.unit = digits[power % 4] + myriads[std::min(power / 4, 4)] + QStringLiteral("円");
    return g;
}

// Scales a sum to pixels, rounding down: 1,500,000 under a top of 4,000,000 with 330 pixels gives
// 123. Zero and negative sums have no height, and a sum above the top is cut to the full height.
int barHeight(qint64 sum, qint64 top, int full)
{
    if (sum <= 0 || top <= 0)
        return 0;
    if (sum >= top)
        return full;
    return int(double(sum) / double(top) * full);
}

void drawSalesGraph(CDCBase &dc, const MonthSums &sums, bool withCost, const QString &caption, int clientWidth)
{
    const GraphLayout &g = withCost ? kWithCost : kSalesOnly;

    // Title.
    dc.SetBkMode(TRANSPARENT);
    const DcFont oldFont = dc.SelectPointFont(withCost ? QStringLiteral("ＭＳＰ ゴシック") : QStringLiteral("ＭＳ ゴシック"), 100);
    dc.SetTextColor(QColor(0, 50, 50));
    const QString title = caption + QStringLiteral("　　月別課税売上グラフ");
    dc.TextOut(clientWidth / 2 - dc.textWidth(title) / 2, withCost ? 14 : 10, title);

    // Axes, months, legend.
    dc.SelectFont(gothic(12));
    const DcPen oldPen = dc.SelectPen(PS_SOLID, 1, QColor(50, 50, 50));
    dc.MoveTo(22, kBase);
    dc.LineTo(g.axisRight, kBase);
    dc.MoveTo(26, g.axisTop);
    dc.LineTo(26, kBase);
    dc.SetTextColor(QColor(0, 50, 0));
    for (int m = 1; m <= 12; ++m)
        dc.TextOut(g.monthX + g.monthStep * (m - 1), 374, QStringLiteral("%1月").arg(m));
    const DcBrush oldBrush = dc.SelectBrush(DcBrush::solid(QColor(0, 200, 200)));
    dc.Rectangle(g.legendX, 400, g.legendX + 12, 412);
    dc.TextOut(g.legendX + 13, 400, QStringLiteral("課税売上"));
    if (withCost) {
        dc.SelectBrush(DcBrush::solid(QColor(250, 255, 0)));
        dc.Rectangle(382, 400, 394, 412);
        dc.TextOut(395, 400, QStringLiteral("原価"));
    }
    dc.SelectBrush(oldBrush);

    // Sales alone set the scale, so a cost above its top is drawn at full height while its label
    // still shows the true value. Without positive sales only title, axes, months and legend
    // appear.
    qint64 largest = 0;
    for (qint64 v : sums.sales)
        largest = std::max(largest, v);
    if (largest > 0) {
        const GraphScale scale = graphScale(largest);
        dc.SelectFont(gothic(10));
        dc.TextOut(22, g.unitY, scale.unit);
        dc.SelectFont(gothic(12));
        const int d = g.gridHeight / scale.lines;
        int y = g.gridTop;
        // Goes from the top line down; the numbers count steps, to be read with the unit above the
        // axis.
        for (int k = scale.lines; k >= 1; --k, y += d) {
            dc.MoveTo(26, y);
            dc.LineTo(g.axisRight, y);
            dc.TextOut(9, y - 5, QStringLiteral("%1").arg(k, 2));
        }
        dc.TextOut(9, 365, QStringLiteral(" 0"));

        CGraphBar3D sales{QColor(0, 200, 200), QColor(0, 180, 180), QColor(150, 200, 200), QColor(0, 150, 0)};
        CGraphBar3D cost{QColor(255, 255, 0), QColor(230, 230, 0), QColor(255, 255, 150), QColor(150, 150, 0)};
        dc.SelectFont(gothic(12, 900));
        // The labels paint their own background, which keeps them readable across grid lines and
        // bars.
        dc.SetBkMode(OPAQUE);
        for (int i = 0; i < 12; ++i) {
            const int x = g.barX + g.barStep * i;
            const int h = barHeight(sums.sales[i], scale.top, g.gridHeight);
            if (sums.sales[i] <= 0)
                continue;   // no booked sales: neither bar
            sales.DrawBar(dc, x + 14, 0, h);
            dc.SetTextColor(QColor(0, 100, 50));
            // The label moves up with its bar, but starts no lower than y 410: with cost that
            // limit applies to bars under 24 pixels, without cost under 13.
            dc.TextOut(x, std::min(g.labelBase - h, 410), formatComma(sums.sales[i]));
            if (withCost) {
                const int hc = barHeight(sums.cost[i], scale.top, g.gridHeight);
                cost.DrawBar(dc, x + 34, 0, hc);
                dc.SetTextColor(QColor(150, 150, 0));
                dc.TextOut(x + 28, std::min(g.labelBase - hc, 410), formatComma(sums.cost[i]));
            }
        }
    }
    // The pen and font selected at the start go back, so the caller's device context keeps its
    // own.
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
}

CDlgGraph::CDlgGraph(QWidget *parent, const QList<ListRow> &rows, const QString &caption, bool withCost)
    : CDialogBase(IDD_GRAPH, parent), m_rows(rows), m_strCaption(caption), m_bCost(withCost)
{
    replaceItem<CSXButton>(IDOK)->SetBitmap(270, 12, 14, QColor(0, 255, 255), true);
}

bool CDlgGraph::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(255, 255, 230));
    setIcon(128);
    // The graph is laid out in pixels down to its legend (y 412) and the
    // lowest value labels: the window keeps room for them whatever the
    // font makes of the template's units, with 閉じる in its corner.
    const QSize need(std::max(width(), 790), std::max(height(), 452));
    if (need != size()) {
        // The button's place must be read before the window is resized, as its distances to the
        // right and bottom edges are what is kept.
        const QRect close = itemRect(IDOK);
        // QRect::right() and bottom() name the last pixel inside, so both distances are one too
        // large; the + 1 in the move makes up for it.
        const int right = width() - close.right(), bottom = height() - close.bottom();
        MoveWindow(QRect(pos(), need));
        moveItem(IDOK, QRect(QPoint(need.width() - right - close.width() + 1, need.height() - bottom - close.height() + 1),
                             close.size()));
    }
    return true;
}

// The base class paints first, so that the graph lies on top of the dialog's background.
void CDlgGraph::paintEvent(QPaintEvent *event)
{
    CDialogBase::paintEvent(event);
    CPaintDC dc(this);
    drawSalesGraph(dc, monthSums(m_rows), m_bCost, m_strCaption, width());
}
