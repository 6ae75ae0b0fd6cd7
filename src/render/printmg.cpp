/*
 * Prints the document lists from tables of slots given in page units of 1/600 inch. drawMg runs
 * the pages: all of them on a printer, the one asked for elsewhere. For each page ListPage draws
 * the heading, the grey band with the column heads, the rows, the rules and the foot. A slot names
 * what it shows by a key, which is matched to the request's columns once, when ListPage is built.
 * Heads and cells all end in slotText, which keeps them between their slot's rules. Font and pen
 * are state of the device, so each step selects its own before drawing.
 */
#include "printmg.h"

#include "render/dcprimitives.h"
#include "render/painterkit.h"
#include "render/rendercommon.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "store/manageinfo.h"
#include "store/textroutines.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// --- The slots, as the tables write them --------------------------------------------------

ListSlot centred(const ListCellKey &cell, qreal from, qreal to, qreal rule)
{
    // `from` and `to` only place the text; `rule` is the slot's right edge. The left edge is not
    // stored, being the rule of the slot before, so the tables must list their slots from left to
    // right.
    return {.kind = ListSlot::Centred, .cell = cell, .from = from, .to = to, .rule = rule};
}
ListSlot leftAt(const ListCellKey &cell, qreal x, qreal rule)
{
    // No `to` is needed: the room for the text runs from x to the slot's rule.
    return {.kind = ListSlot::Left, .cell = cell, .from = x, .rule = rule};
}
ListSlot rightAt(const ListCellKey &cell, qreal x, qreal rule)
{
    // Here `from` is where the text ends, a little before the rule, so that figures line up on
    // their last digit.
    return {.kind = ListSlot::Right, .cell = cell, .from = x, .rule = rule};
}
ListSlot twoLine(const ListCellKey &cell, qreal x, int oneLine, int width, qreal above, qreal below, qreal rule)
{
    // `oneLine` is the longest text, in CP932 bytes, that stays on one line, and `width` is the
    // measure for splitting a longer one. With 36 and 36 a text of 36 bytes is left whole and one
    // of 37 is split, its lines moved up by `above` and down by `below`.
    return {.kind = ListSlot::TwoLine, .cell = cell, .from = x, .rule = rule, .oneLine = oneLine,
            .width = width, .above = above, .below = below};
}
ListSlot dashSplit(const ListCellKey &cell, qreal from, qreal to, qreal rule)
{
    return {.kind = ListSlot::DashSplit, .cell = cell, .from = from, .to = to, .rule = rule};
}
ListSlot date(const ListCellKey &cell, qreal from, qreal to, qreal x, qreal rule)
{
    // Two placings in one slot: a short text is centred between `from` and `to`, a full date is
    // split into two lines that both start at x.
    return {.kind = ListSlot::Date, .cell = cell, .from = from, .to = to, .rule = rule, .dateX = x};
}
ListSlot rowNumber(qreal from, qreal to, qreal rule)
{
    // Without a key, since the number is counted while drawing and not read from a column.
    return {.kind = ListSlot::RowNumber, .from = from, .to = to, .rule = rule};
}
// The last slot: 8 points, its rule is R.
ListSlot last(ListSlot slot, qreal width)
{
    slot.small = true;
    // Overwrites the rule the slot was built with, which is why the tables pass 0 there.
    slot.rule = width;
    return slot;
}
ListSlot headBetween(ListSlot slot, qreal from, qreal to)
{
    // Moves only the head; cells and rules stay as they are. Drawing tests headTo > 0, so a slot
    // that never came through here has its head centred between its own rules.
    slot.headFrom = from;
    slot.headTo = to;
    return slot;
}

// --- What the slots show -----------------------------------------------------------------
//
// The columns of the lists (lists/listkinds), by what they show. The last
// slot, a name in small type, shows the staff; the cost slot is the one the
// tables without cost leave out; the profit ratio is not printed.

using F = CellFrom;
using D = DocField;

// The list's own row numbers (the receipts' first slot counts its rows itself).
const ListCellKey kRowNumber{F::Number};
// The keys are compared with those of the request's columns. One that finds no equal there leaves
// both the head and the cells of its slot blank.
const ListCellKey kIssueDate{F::IssueDate};
const ListCellKey kNumber{F::Field, {D::Number}};
const ListCellKey kCustomer{F::Field, {D::Customer}};
const ListCellKey kSubject{F::Field, {D::Subject}};
// D::Manage covers several values, so its keys need the second part to say which one is meant.
const ListCellKey kSubmit{F::Field, {D::Manage, kManageSubmit}};
const ListCellKey kAmount{F::Amount, {D::Amount}};
const ListCellKey kLineTotal{F::Amount, {D::LineTotal}};
const ListCellKey kCost{F::Amount, {D::CostTotal}};
const ListCellKey kStaff{F::Field, {D::Staff}};
// Statements: the referenced document (書類, "請求S26-031501").
const ListCellKey kReference{F::Reference};
// Estimates and delivery slips: their first column.
const ListCellKey kContract{F::Field, {D::Manage, kManageContract}};
const ListCellKey kBilled{F::Billed, {D::Manage, kManageMade}};
// Orders: 注文 or 請書.
const ListCellKey kOrderForm{F::OrderType, {D::OrderForm}};
// Invoices: the payment.
const ListCellKey kPayDue{F::Field, {D::Manage, kManagePayDue}};
const ListCellKey kCollect{F::Field, {D::Manage, kManageCollect}};
const ListCellKey kPayDate{F::Field, {D::Manage, kManagePayDate}};
const ListCellKey kPaid{F::Amount, {D::Manage, kManagePaid}};
const ListCellKey kGranted{F::Amount, {D::Manage, kManageGranted}};
const ListCellKey kBooked{F::Booked, {D::Manage, kManageSales}};
const ListCellKey kTaxable{F::Taxable};

// --- The nine tables ------------------------------------------------------------------

ListPainterTable receiptTable()
{
    // The first slot begins at -80, which is `inset` to the left of L and thus on the frame's left
    // edge. All the tables keep this pairing, so a new inset needs a new `from` in the first slot.
    constexpr qreal w = 5970;
    return {.topPrinter = 200, .topScreen = 200, .left = 520, .inset = 80, .width = w, .fillExtra = {60, 42},
            .fillHeight = {726, 508}, .titleY = 170, .pageY = 350, .totals = ListPainterTable::Totals::Line,
            .totalsY = 350, .headY = 534, .rowTextY = 100,
            .columnSlots = {rowNumber(-80, 180, 180), centred(kIssueDate, 180, 600, 600),
                            centred(kNumber, 600, 880, 880), twoLine(kCustomer, 930, 36, 36, 45, 50, 2300),
                            twoLine(kSubject, 2350, 54, 54, 45, 50, 4380), centred(kSubmit, 4380, 4890, 4890),
                            rightAt(kAmount, 5430, 5470), last(twoLine(kStaff, 5515, 12, 12, 20, 80, 0), w)}};
}

// Statements: the reference of the document split at its dash, the
// statement's own number where the slot fits it.
ListPainterTable statementTable()
{
    constexpr qreal w = 6600;
    return {.topPrinter = 200, .topScreen = 120, .left = 180, .inset = 40, .width = w, .fillExtra = {22, 15},
            .fillHeight = {732, 512}, .titleY = 280, .pageY = 330, .headY = 540, .rowTextY = 95,
            .columnSlots = {centred(kRowNumber, -40, 260, 260), dashSplit(kReference, 260, 800, 800),
                            twoLine(kCustomer, 850, 36, 36, 30, 60, 2140),
                            twoLine(kSubject, 2190, 46, 46, 30, 60, 4000),
                            centred(kNumber, 4000, 4420, 4420), centred(kSubmit, 4420, 4810, 4810),
                            rightAt(kLineTotal, 5370, 5400), rightAt(kCost, 5900, 5930),
                            last(twoLine(kStaff, 5980, 14, 12, 20, 60, 0), w)}};
}

ListPainterTable statementTableWithoutCost()
{
    // The heads of customer and subject are centred apart from their slots: the customer's between
    // 700 and 2300, at 1500, where its rules 700 and 2400 would give 1550.
    constexpr qreal w = 6300;
    return {.topPrinter = 200, .topScreen = 120, .left = 320, .inset = 40, .width = w, .fillFromLeft = 6450,
            .fillExtra = {16, 11}, .fillHeight = {732, 512}, .titleY = 280, .pageY = 350, .headY = 540,
            .rowTextY = 95,
            .columnSlots = {centred(kRowNumber, -40, 220, 220), dashSplit(kReference, 220, 700, 700),
                            headBetween(twoLine(kCustomer, 760, 46, 46, 30, 60, 2400), 700, 2300),
                            headBetween(twoLine(kSubject, 2460, 52, 52, 30, 60, 4300), 2300, 4300),
                            centred(kNumber, 4300, 4720, 4720), centred(kSubmit, 4720, 5110, 5110),
                            rightAt(kLineTotal, 5570, 5600), last(twoLine(kStaff, 5660, 18, 18, 20, 60, 0), w)}};
}

// Estimates and delivery slips: one page, its first slot the list's first
// column (成約, 請求).
ListPainterTable quoteTable(const ListCellKey &first)
{
    // `first` changes only what the second slot shows; its place and width are the same for both
    // kinds of list.
    constexpr qreal w = 6220;
    return {.topPrinter = 200, .topScreen = 120, .left = 360, .inset = 40, .width = w, .fillFromLeft = 6000,
            .fillExtra = {80, 56}, .fillHeight = {730, 511}, .titleY = 170, .pageY = 350,
            .totals = ListPainterTable::Totals::Line, .totalsY = 350, .headY = 540, .rowTextY = 100,
            .columnSlots = {centred(kRowNumber, -40, 220, 220), centred(first, 220, 500, 500),
                            centred(kIssueDate, 500, 890, 890), centred(kNumber, 890, 1220, 1220),
                            headBetween(twoLine(kCustomer, 1270, 28, 28, 30, 60, 2410), 1220, 2310),
                            headBetween(twoLine(kSubject, 2470, 38, 38, 30, 60, 3930), 2310, 3930),
                            centred(kSubmit, 3930, 4240, 4240), rightAt(kAmount, 4700, 4740),
                            rightAt(kLineTotal, 5180, 5220), rightAt(kCost, 5670, 5720),
                            last(twoLine(kStaff, 5765, 12, 14, 20, 60, 0), w)}};
}

ListPainterTable quoteTableWithoutCost(const ListCellKey &first)
{
    // A left of 400 less an inset of 80 puts the frame's edge at 320, the same as 360 less 40 in
    // the table with cost.
    constexpr qreal w = 6220;
    return {.topPrinter = 200, .topScreen = 120, .left = 400, .inset = 80, .width = w, .fillFromLeft = 6000,
            .fillExtra = {70, 49}, .fillHeight = {730, 511}, .titleY = 170, .pageY = 350,
            .totals = ListPainterTable::Totals::Line, .totalsY = 350, .headY = 540, .rowTextY = 100,
            .columnSlots = {centred(kRowNumber, -80, 180, 180), centred(first, 180, 460, 460),
                            centred(kIssueDate, 460, 850, 850), centred(kNumber, 850, 1220, 1220),
                            twoLine(kCustomer, 1270, 40, 40, 30, 60, 2800),
                            twoLine(kSubject, 2860, 44, 44, 30, 60, 4530),
                            centred(kSubmit, 4530, 4840, 4840), rightAt(kAmount, 5270, 5300),
                            rightAt(kLineTotal, 5730, 5760), last(twoLine(kStaff, 5790, 12, 12, 20, 60, 0), w)}};
}

ListPainterTable orderTable()
{
    constexpr qreal w = 6220;
    return {.topPrinter = 200, .topScreen = 120, .left = 400, .inset = 100, .width = w, .fillFromLeft = 6000,
            .fillExtra = {80, 56}, .fillHeight = {730, 511}, .titleY = 170, .pageY = 350, .headY = 540,
            .rowTextY = 100,
            .columnSlots = {centred(kRowNumber, -100, 140, 140), centred(kIssueDate, 140, 560, 560),
                            centred(kNumber, 560, 940, 940), centred(kOrderForm, 940, 1200, 1200),
                            twoLine(kCustomer, 1250, 38, 38, 30, 60, 2580),
                            twoLine(kSubject, 2630, 40, 40, 30, 60, 4200),
                            centred(kSubmit, 4200, 4510, 4500), rightAt(kAmount, 4910, 4940),
                            rightAt(kLineTotal, 5350, 5380), rightAt(kCost, 5790, 5820),
                            last(twoLine(kStaff, 5850, 10, 10, 20, 60, 0), w)}};
}

// The order list without costs: the same slots but the cost, narrower.
ListPainterTable orderTableWithoutCost()
{
    // A copy of the full table, so changes to the other slots of orderTable() carry over to this
    // one.
    ListPainterTable t = orderTable();
    t.left = 500;
    // Must be set before the last slot is rebuilt below, because that slot takes t.width as its
    // rule.
    t.width = 6000;
    // With the cost gone, the staff slot begins at the rule of the line total, 5380, and its text
    // is moved to 5430 to suit.
    t.columnSlots.removeIf([](const ListSlot &slot) { return slot.cell == kCost; });
    t.columnSlots.last() = last(twoLine(kStaff, 5430, 14, 14, 20, 60, 0), t.width);
    return t;
}

ListPainterTable invoiceTable()
{
    // The date slots are 250 wide and made for split dates, which start 30 units after the rule:
    // 3610 after 3580, 4070 after 4040.
    constexpr qreal w = 6600;
    return {.topPrinter = 260, .topScreen = 120, .left = 182, .inset = 80, .width = w, .fillExtra = {22, 15},
            .fillHeight = {726, 508}, .titleY = 160, .pageY = 350, .totals = ListPainterTable::Totals::Invoice,
            .totalsY = 340, .headY = 540, .rowTextY = 95,
            .columnSlots = {centred(kRowNumber, -80, 180, 180), leftAt(kIssueDate, 208, 520),
                            centred(kNumber, 520, 790, 790), twoLine(kCustomer, 830, 24, 24, 30, 60, 1690),
                            twoLine(kSubject, 1720, 24, 28, 30, 60, 2790), centred(kSubmit, 2790, 3090, 3090),
                            rightAt(kAmount, 3550, 3580), date(kPayDue, 3580, 3830, 3610, 3830),
                            centred(kCollect, 3830, 4040, 4040), date(kPayDate, 4040, 4290, 4070, 4290),
                            rightAt(kPaid, 4750, 4780), rightAt(kGranted, 5090, 5120),
                            centred(kBooked, 5120, 5320, 5320), rightAt(kTaxable, 5750, 5780),
                            rightAt(kCost, 6180, 6210), last(twoLine(kStaff, 6250, 10, 10, 20, 60, 0), w)}};
}

ListPainterTable invoiceTableWithoutCost()
{
    constexpr qreal w = 6400;
    return {.topPrinter = 290, .topScreen = 120, .left = 300, .inset = 80, .width = w, .fillFromLeft = 6440,
            .fillExtra = {22, 15}, .fillHeight = {726, 508}, .titleY = 150, .pageY = 350,
            .totals = ListPainterTable::Totals::Invoice, .totalsY = 330, .headY = 540, .rowTextY = 95,
            .columnSlots = {centred(kRowNumber, -80, 180, 180), centred(kIssueDate, 180, 560, 560),
                            centred(kNumber, 560, 840, 840), twoLine(kCustomer, 880, 30, 30, 30, 60, 1940),
                            headBetween(twoLine(kSubject, 1980, 34, 34, 30, 60, 3240), 1940, 3340),
                            headBetween(centred(kSubmit, 3240, 3540, 3540), 3340, 3540), rightAt(kAmount, 4000, 4030),
                            date(kPayDue, 4030, 4280, 4060, 4280), centred(kCollect, 4280, 4490, 4490),
                            date(kPayDate, 4490, 4740, 4520, 4740), rightAt(kPaid, 5110, 5140),
                            rightAt(kGranted, 5430, 5460), centred(kBooked, 5460, 5660, 5660),
                            rightAt(kTaxable, 6020, 6050), last(twoLine(kStaff, 6080, 10, 10, 20, 60, 0), w)}};
}

// --- Drawing ---------------------------------------------------------------------------

const QColor kBandGrey(220, 220, 220);

// Draws the pages of one request on one device. It keeps references to the device, the table and
// the request, so all three must outlive it; positions are worked out once and serve every page.
class ListPage
{
public:
    ListPage(CDCBase &dc, const ListPainterTable &t, const ListPrintRequest &list, const PrintView &view)
        : m_dc(dc), t(t), m_list(list), m_s(view.deviceScale), m_fontScale(view.fontScale),
          m_screen(!dc.isPrinter()), m_pages(listPageCount(int(list.rows.size())))
    {
        // The scroll offsets are device pixels already, so they are subtracted after the
        // conversion and only off the printer.
        T = u(m_screen ? t.topScreen : t.topPrinter) - (m_screen ? view.scrollY : 0);
        L = u(t.left) - (m_screen ? view.scrollX : 0);
        R = L + u(t.width);
        m_edge = L - u(t.inset);
        // Converted once and then multiplied by the row number, so all rows are equally high in
        // pixels.
        m_rowHeight = u(270);
        // Each slot's list column, found by what it shows; none: empty.
        for (const ListSlot &slot : t.columnSlots)
            m_columns << (slot.kind == ListSlot::RowNumber ? -1 : int(list.columns.indexOf(slot.cell)));
    }

    int pages() const { return m_pages; }
    void fill(const PrintView &view) const;
    void draw(int page);

private:
    // A slot's rules in device pixels.
    struct Span {
        int from, to;
    };
    // Where a text of the given extent stands on its line.
    using Place = std::function<int(QSize extent)>;

    // Page units to device pixels, cut towards zero: at a scale of 4.0 the row height of 270
    // becomes 67.
    int u(qreal n) const { return int(n / m_s); }
    // Sizes are in tenths of a point, 120 being 12 points.
    void font(int tenths) { selectPageFont(m_dc, true, true, tenths, 400, m_fontScale); }
    void slotText(int tenths, const QString &text, int y, const Span &slot, int room, const Place &at);
    // A text centred between x1 and x2 as centerTextOut places it, kept in
    // its slot; a wider one smaller, fitting the span less a margin.
    void centred(int tenths, const QString &text, int y, const Span &slot, int x1, int x2);
    // A text from x, kept in its slot; a wider one smaller, fitting up to the
    // slot's right rule less a margin.
    void leftFrom(int tenths, const QString &text, int y, const Span &slot, int x);
    enum Pen { Thin, Medium, Thick };
    void pen(Pen p);
    void line(int x1, int y1, int x2, int y2);
    Span rulesOf(qsizetype k) const
    {
        const ListSlot &slot = t.columnSlots.at(k);
        // The first slot has no slot before it and starts at the frame's left edge.
        return {k == 0 ? m_edge : L + u(t.columnSlots.at(k - 1).rule), L + u(slot.rule)};
    }
    void heading(int page);
    void band();
    void cell(const ListSlot &slot, int column, const Span &rules, int r, int y);

    CDCBase &m_dc;
    const ListPainterTable &t;
    const ListPrintRequest &m_list;
    double m_s, m_fontScale;
    bool m_screen;
    int m_pages;
    QList<int> m_columns;   // by slot
    // All in device pixels with the scroll taken off. The frame runs from m_edge to R, while the
    // slots' positions count from L.
    int T = 0, L = 0, R = 0, m_edge = 0, m_rowHeight = 0;
};

void ListPage::fill(const PrintView &view) const
{
    // Picks the pair's first number for a zoom of exactly 1.0 and the second for any other.
    const int zoom = view.zoom == 1.0 ? 0 : 1;
    // fillExtra and fillHeight are device pixels and bypass u(). The right end counts from L where
    // the table gives fillFromLeft, otherwise from R.
    const int width = (t.fillFromLeft > 0 ? L + u(t.fillFromLeft) : R) + t.fillExtra[zoom];
    m_dc.FillSolidRect(0, 0, width, t.fillHeight[zoom] - view.scrollY, Qt::white);
}

// The slots were laid out for shorter texts than the lists show (a date with
// its year, a whole number). A text no wider than its slot (the room between
// its rules) keeps its size and its place, moved along the line only as far
// as it must to stay between the rules. A wider one is drawn in a smaller
// type that fits `room` at the place `at` gives it, in the middle of the line
// the full size would take: never over its neighbours, so a text too wide
// even in the smallest type loses its end.
void ListPage::slotText(int tenths, const QString &text, int y, const Span &slot, int room, const Place &at)
{
    // The font has to be selected before measuring, since the extent is taken from the device.
    font(tenths);
    const QSize full = dcExtent(m_dc, text);
    // One pixel less than the distance between the rules, so a text can begin just after the left
    // one. Between rules at 100 and 200 a text 60 wide may start from 101 to 140, and a wish for
    // 150 becomes 140.
    const int inner = slot.to - slot.from - 1;
    if (full.width() <= inner) {
        dcText(m_dc, std::clamp(at(full), slot.from + 1, slot.to - full.width()), y, text);
        return;
    }
    // One point at the device's scale is the smallest type.
    const int smallest = int(std::ceil(100.0 / m_fontScale));
    // When the margin leaves no room at all the loop below is passed over and the text is only
    // shortened.
    room = std::min(room, inner);
    QSize size = full;
    while (room > 0 && size.width() > room && tenths > smallest) {
        // Shrinks in proportion: 90 tenths at 300 pixels for a room of 200 gives 60. Taking off at
        // least one tenth each time makes the loop end even when the font's width does not follow
        // its size exactly.
        tenths = std::max(smallest, std::min(tenths - 1, int(qint64(tenths) * room / size.width())));
        font(tenths);
        size = dcExtent(m_dc, text);
    }
    // Past the smallest type only what fits is drawn.
    QString shown = text;
    // Measured against the whole slot and not `room`, so the margin is given up before any
    // character is.
    while (size.width() > inner && !shown.isEmpty()) {
        // A surrogate pair is taken off as one character, never cut in half.
        shown.chop(shown.size() >= 2 && shown.back().isLowSurrogate() ? 2 : 1);
        size.setWidth(dcExtent(m_dc, shown).width());
    }
    // `at` is asked again with the final size, so centred and right-aligned texts are placed by
    // their reduced width. With min and max, unlike std::clamp, the bounds may cross in a very
    // narrow slot; the left rule then wins.
    const int x = std::max(slot.from + 1, std::min(at(size), slot.to - size.width()));
    // A text 20 high where the full size took 30 is set 5 pixels lower.
    dcText(m_dc, x, y + (full.height() - size.height()) / 2, shown);
}

void ListPage::pen(Pen p)
{
    // Medium and Thick differ only on the printer. The widths are given directly and are not
    // scaled by u().
    const int width = p == Thin ? 1 : (m_screen ? 2 : (p == Medium ? 5 : 6));
    m_dc.SelectPen(PS_SOLID, width, Qt::black);
}

void ListPage::line(int x1, int y1, int x2, int y2)
{
    m_dc.MoveTo(x1, y1);
    m_dc.LineTo(x2, y2);
}

void ListPage::draw(int page)
{
    heading(page);
    // Has to come before the vertical rules, which its grey would otherwise cover.
    band();
    // 640 is the lower edge of the band, and the 500 used further down is its upper one; band()
    // holds the same two numbers and must change with them.
    const int rowsTop = T + u(640), h = m_rowHeight, rows = int(m_list.rows.size());
    for (int i = 0; i < kListRowsPerPage; ++i) {
        const int top = rowsTop + i * h;
        pen(i == 0 ? Thick : Thin);
        line(m_edge, top, R, top);
        // `page` counts from 1, so page 2 begins with row kListRowsPerPage.
        const int r = kListRowsPerPage * (page - 1) + i;
        // Past the last row only the cells are left out; the rule above is already drawn, so a
        // short page still shows its full grid.
        if (r >= rows)
            continue;
        for (qsizetype k = 0; k < t.columnSlots.size(); ++k)
            cell(t.columnSlots.at(k), m_columns.at(k), rulesOf(k), r, top + u(t.rowTextY));
    }
    const int bottom = rowsTop + kListRowsPerPage * h;
    pen(Medium);
    line(m_edge, bottom, R, bottom);
    const int bandTop = T + u(500);
    line(m_edge, bandTop, m_edge, bottom);
    line(R, bandTop, R, bottom);
    pen(Thin);
    // Stops before the last slot, whose rule is R and already drawn as the frame.
    for (qsizetype k = 0; k + 1 < t.columnSlots.size(); ++k) {
        const int x = L + u(t.columnSlots.at(k).rule);
        line(x, bandTop, x, bottom);
    }
    // The foot is placed from the top of the last row. With rows 270 high, 360 puts the time stamp
    // about 90 units below the table and 310 puts the Next or End mark about 40 below.
    const int lastTop = rowsTop + (kListRowsPerPage - 1) * h;
    font(80);
    dcText(m_dc, L, lastTop + u(360), asOfStamp());
    dcText(m_dc, R - u(200), lastTop + u(310), page < m_pages ? QStringLiteral("Next") : QStringLiteral("End"));
}

void ListPage::heading(int page)
{
    font(120);
    // titles holds the list's title first and the totals after it; value() makes a missing one
    // blank.
    dcText(m_dc, L, T + u(t.titleY), m_list.titles.value(0));
    font(100);
    dcText(m_dc, R - u(530), T + u(t.pageY), QStringLiteral("Page%1/%2").arg(page).arg(m_pages));
    // Title and page number stand on every page, the totals on the first alone.
    if (page != 1)
        return;
    font(110);
    const int y = T + u(t.totalsY);
    switch (t.totals) {
    case ListPainterTable::Totals::None: break;
    case ListPainterTable::Totals::Line: dcText(m_dc, L + u(400), y, m_list.titles.value(1)); break;
    case ListPainterTable::Totals::Invoice: {
        const struct {
            const char16_t *caption;
            int captionX, valueX;
        } parts[] = {{u"請求総額（売上）", 200, 960}, {u"入金額", 1760, 2140}, {u"値引額", 2960, 3340},
                     {u"売掛額", 4160, 4540}};
        for (int i = 0; i < 4; ++i) {
            dcText(m_dc, L + u(parts[i].captionX), y, QString::fromUtf16(parts[i].caption));
            // Total i is titles entry i + 1, so the order of `parts` must match the order in which
            // the request gives its totals.
            dcText(m_dc, L + u(parts[i].valueX), y, m_list.titles.value(i + 1));
        }
        break;
    }
    }
}

void ListPage::band()
{
    const int top = T + u(500);
    m_dc.FillSolidRect(m_edge, top, R, T + u(640), kBandGrey);
    pen(Thick);
    line(m_edge, top, R, top);
    const int y = T + u(t.headY);
    // Each head between the rules of its slot; the first slot's is not drawn.
    for (qsizetype k = 1; k < t.columnSlots.size(); ++k) {
        const ListSlot &slot = t.columnSlots.at(k);
        // The head's own span sets its centre, while rulesOf(k) still limits it. For the subject
        // of the invoices without cost, the span 1940 to 3340 centres the head at 2640 and the
        // slot's rule at 3240 bounds it.
        const int from = L + u(slot.headTo > 0 ? slot.headFrom : t.columnSlots.at(k - 1).rule);
        const int to = L + u(slot.headTo > 0 ? slot.headTo : slot.rule);
        centred(90, m_list.heads.value(m_columns.at(k)), y, rulesOf(k), from, to);
    }
}

void ListPage::centred(int tenths, const QString &text, int y, const Span &slot, int x1, int x2)
{
    slotText(tenths, text, y, slot, x2 - x1 - u(20), [x1, x2](QSize e) {
        // A text 40 wide between 100 and 200 starts at 130. One as wide as the span or wider
        // starts a tenth of its height after x1, and slotText then corrects the place if it
        // crosses a rule.
        return x2 - x1 > e.width() ? x1 + (x2 - x1 - e.width()) / 2 : x1 + int(e.height() * 0.1);
    });
}

void ListPage::leftFrom(int tenths, const QString &text, int y, const Span &slot, int x)
{
    // The room is counted from x and not from the left rule, so a reduced text keeps its indent.
    slotText(tenths, text, y, slot, slot.to - x - u(20), [x](QSize) { return x; });
}

void ListPage::cell(const ListSlot &slot, int column, const Span &rules, int r, int y)
{
    const QStringList &cells = m_list.rows.at(r);
    // Numbers run downwards: in a list of 25 rows the first shows 25 and the last shows 1, across
    // all pages.
    const QString text = slot.kind == ListSlot::RowNumber ? QString::number(m_list.rows.size() - r)
                                                          : cells.value(column);
    const int tenths = slot.small ? 80 : 90;
    const int x = L + u(slot.from);
    switch (slot.kind) {
    case ListSlot::Centred:
    case ListSlot::RowNumber:
        centred(tenths, text, y, rules, x, L + u(slot.to));
        break;
    case ListSlot::Left:
        leftFrom(tenths, text, y, rules, x);
        break;
    case ListSlot::Right:
        // The text ends at x, so the room lies between the left rule and x.
        slotText(tenths, text, y, rules, x - rules.from - u(20), [x](QSize e) { return x - e.width(); });
        break;
    case ListSlot::TwoLine:
        // Counted in bytes, where a full-width character takes two: a limit of 36 is 18 such
        // characters.
        if (sjis::byteLength(text) <= slot.oneLine) {
            leftFrom(tenths, text, y, rules, x);
        } else {
            QString first, second;
            splitTwoLines(text, slot.width, first, second, true);
            leftFrom(tenths, first, y - u(slot.above), rules, x);
            leftFrom(tenths, second, y + u(slot.below), rules, x);
        }
        break;
    case ListSlot::DashSplit: {
        QStringList parts;
        splitFixedByChar(u'-', 2, parts, text);
        // Both parts are read without a check, so this relies on splitFixedByChar leaving two
        // entries even for a text without a dash.
        centred(tenths, parts.at(0), y - u(20), rules, x, L + u(slot.to));
        centred(tenths, parts.at(1), y + u(60), rules, x, L + u(slot.to));
        break;
    }
    case ListSlot::Date:
        // A full date such as 2024/03/15 has ten bytes and is split; anything shorter, a blank
        // too, stays on one line.
        if (sjis::byteLength(text) < 10) {
            centred(tenths, text, y, rules, x, L + u(slot.to));
        } else {
            QString upper, lower;
            splitDateCell(text, upper, lower);
            leftFrom(tenths, upper, y - u(20), rules, L + u(slot.dateX));
            leftFrom(tenths, lower, y + u(70), rules, L + u(slot.dateX));
        }
        break;
    }
}

} // namespace

int listPageCount(int rows)
{
    // Rounds up, so one row beyond a full page adds a page. An empty list still gives one page,
    // with heading and grid.
    return std::max(1, (rows + kListRowsPerPage - 1) / kListRowsPerPage);
}

const ListPrintLayouts &listPrintLayouts()
{
    // Each pair holds the table with cost and then the one without; receipts have no cost slot and
    // use the same table twice. Built on the first call and kept, so references to the tables stay
    // valid.
    static const ListPrintLayouts layouts{
        .receipts = {receiptTable(), receiptTable()},
        .statements = {statementTable(), statementTableWithoutCost()},
        .estimates = {quoteTable(kContract), quoteTableWithoutCost(kContract)},
        .deliverySlips = {quoteTable(kBilled), quoteTableWithoutCost(kBilled)},
        .orders = {orderTable(), orderTableWithoutCost()},
        .invoices = {invoiceTable(), invoiceTableWithoutCost()},
    };
    return layouts;
}

bool drawMg(CDCBase &dc, const ListPainterTable &table, const ListPrintRequest &list, const PrintView &view)
{
    // Saved here and restored after the loop, which a failed page also reaches, so the caller gets
    // back its own pen, font and text settings.
    const int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Qt::black);
    ListPage page(dc, table, list, view);
    const bool screen = !dc.isPrinter();
    // A pageToDraw of 0 shows the first page, and one past the end shows the last.
    const int first = screen ? std::clamp(view.pageToDraw, 1, page.pages()) : 1;
    const int last = screen ? first : page.pages();
    bool ok = true;
    for (int p = first; p <= last && ok; ++p) {
        if (screen)
            page.fill(view);
        else if (dc.StartPage() <= 0)
            ok = false;
        if (!ok)
            break;
        page.draw(p);
        // A refused StartPage or EndPage ends the run with false; pages already sent are not taken
        // back.
        if (!screen && dc.EndPage() <= 0)
            ok = false;
    }
    dc.RestoreDC(saved);
    return ok;
}

QString asOfStamp()
{
    static const char16_t *const days[] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
    // The clock is read once, so date, weekday and time belong together. Each page asks for its
    // own stamp, so the pages of one run may differ by a minute.
    const QDateTime now = platform::currentDateTimeUtc().toLocalTime();
    // Qt counts weekdays from 1 for Monday to 7 for Sunday; the remainder by 7 brings Sunday to
    // the front of the table.
    return QStringLiteral("%1(%2) %3")
        .arg(now.toString(QStringLiteral("yyyy年MM月dd日")), QString::fromUtf16(days[now.date().dayOfWeek() % 7]),
             now.toString(QStringLiteral("HH時mm分 時点")));
}

void splitDateCell(const QString &text, QString &upper, QString &lower)
{
    // For 2024/03/15 the upper part is 2024 and the lower 03/15, the slash between them being
    // dropped. Below nine bytes the two parts would overlap; the caller in cell() splits only from
    // ten.
    upper = sjis::cutToBytes(text, 4);
    // The last five bytes, without a character that begins before them.
    qsizetype start = text.size();
    int bytes = 0;
    while (start > 0) {
        const int b = sjis::charByteLength(text.at(start - 1));
        // Walks back from the end: with four bytes taken, a two-byte character would make six, so
        // it is left out and the lower part has only four.
        if (bytes + b > 5)
            break;
        bytes += b;
        --start;
    }
    lower = text.mid(start);
}
