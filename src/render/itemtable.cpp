/*
 * Draws the item table of one page on a FormSurface: the head band, the rows and the ruled grid,
 * all placed by the twin's table as distances from L and R. Row slots work in pairs, an even slot
 * holding an item with its figures and the odd one below it the item's detail. The list index
 * passes through rows() by reference, so the list runs on over the pages, while the amounts gather
 * in m_sum. A subtotal row switches the colour to ink, and m_inkLeft carries that to the next
 * number drawn.
 */
#include "render/itemtable.h"

#include "model/numbertext.h"
#include "render/rendercommon.h"
#include "store/workfolders.h"

ItemTable::ItemTable(FormSurface &surface, const ItemTableBlock &table, const PrintDocData &data, qreal left,
                     qreal right)
    : s(surface), t(table), m_data(data), m_noRed(noRedFlag(data.baseSettings)),
      m_numbers(rowNumbersOn(data.baseSettings)), L(left), R(right)
{
}

void ItemTable::head(qreal top, qreal bottom, qreal captionY, const QString &taxMark)
{
    const auto &b = t.head;
    const qreal r = s.dx(b.radius);
    s.headBand(L, top, R, bottom, r);
    // A negative pen means no frame; pen 0 still draws one.
    if (b.framePen >= 0) {
        s.pen(b.framePen);
        s.headFrame(L, top, R, bottom, r);
    }
    s.font(b.font);
    s.ink();
    // Captions are centred between neighbouring edges, so three columns give five edges and room
    // for four captions; further captions are dropped.
    QList<qreal> edges{L};
    for (qreal c : t.columns)
        edges << R - s.dx(c);
    edges << R - s.dx(b.priceTo);
    for (qsizetype i = 0; i < b.captions.size() && i + 1 < edges.size(); ++i)
        s.textCenter(QString::fromUtf16(b.captions.at(i)), edges.at(i), edges.at(i + 1), captionY, false);
    s.text(R - s.dx(b.amountX), captionY, QStringLiteral("金 額") + taxMark);
    s.black();
}

// `row` advances for empty slots too. An even count keeps the details in odd slots on the next
// page, because k restarts at 0 there.
void ItemTable::rows(qreal firstTop, qreal h, int count, int &row)
{
    for (int k = 0; k < count; ++k)
        this->row(k, firstTop + k * h, h, row++);
}

bool ItemTable::hasItem(int r) const
{
    return m_data.lastRowIndex >= 1 && r <= m_data.lastRowIndex && m_data.hasItemRow(r);
}

qreal ItemTable::indent() const
{
    return m_numbers ? t.row.indentNumbered : t.row.indent;
}

// Rules only the boundary between two pairs (k = 2, 4, ...); the line above the first row is left
// to the head or grid.
void ItemTable::rule(int k, qreal y)
{
    if (k % 2 != 0 || k == 0)
        return;
    s.pen(t.row.rulePen);
    s.line(L, y, R, y);
}

// Every item slot is numbered, also an empty one; numbers restart on each page.
void ItemTable::number(int k, qreal y)
{
    const auto &b = t.row;
    if (!m_numbers || (k % 2 != 0) != b.numberOnOddRow)
        return;
    s.font(b.numberFont);
    if (b.numberColour == ItemTableBlock::NumberColour::Ink || m_inkLeft)
        s.ink();
    else
        s.black();
    // Both slots of a pair give the same number: k = 4 and k = 5 print 3.
    s.text(L + s.dx(b.numberX), y + s.dy(b.numberY), QString::number(k / 2 + 1));
    s.black();
    m_inkLeft = false;
}

void ItemTable::subtotalMark(qreal y)
{
    s.pen(t.row.subtotalPen);
    s.line(L, y + s.dy(t.row.subtotalDrop), R, y + s.dy(t.row.subtotalDrop));
    s.ink();
}

void ItemTable::row(int k, qreal y, qreal h, int r)
{
    const auto &b = t.row;
    const bool odd = k % 2 != 0;
    rule(k, y);
    number(k, y);
    if (!hasItem(r))
        return;
    const QString name = m_data.itemField(r, ItemName);
    // Yoko1 prints a detail on its item's line, and nothing for a row without one.
    if (odd && b.detailColumn && name.isEmpty())
        return;
    // An untested detail keeps the colour the row above left, so it can follow its subtotal in
    // ink.
    const bool tested = !odd || b.subtotalEachRow;
    const bool subtotal = tested && name.contains(kSubtotalMarker);
    if (subtotal)
        subtotalMark(y);
    else if (tested)
        s.black();
    s.font(b.nameFont);
    if (odd) {
        const qreal x = b.detailColumn ? R + s.dx(indent() - b.detailX) : L + s.dx(indent());
        s.text(x, s.placeY(b.detail, y, h, name), name);
    } else {
        // The next list row decides the place: a name with a detail below it is set differently
        // from one standing alone.
        const bool detail = !m_data.itemField(r + 1, ItemName).isEmpty();
        s.text(L + s.dx(indent()), s.placeY(detail ? b.nameWithDetail : b.nameAlone, y, h, name), name);
        figures(r, y, h, subtotal);
    }
    // Set even when black is restored below, so the next number is still drawn in ink.
    m_inkLeft = subtotal;
    if (subtotal && b.blackAfterSubtotal)
        s.black();
}

// Needs at least three columns: the last three offsets bound the quantity and unit cells.
void ItemTable::figures(int r, qreal y, qreal h, bool subtotal)
{
    const auto &b = t.row;
    const qsizetype n = t.columns.size();
    const qreal from = R - s.dx(t.columns.at(n - 3)), unitFrom = R - s.dx(t.columns.at(n - 2)),
                unitTo = R - s.dx(t.columns.at(n - 1));
    const QString quantity = m_data.itemField(r, ItemQuantity), unit = m_data.itemField(r, ItemUnit),
                  price = m_data.itemField(r, ItemPrice), amount = withoutCommas(m_data.itemField(r, ItemAmount));
    s.font(b.quantityFont);
    s.textCenterAmount(quantity, from, unitFrom, s.placeY(b.quantity, y, h, quantity), m_noRed);
    s.font(b.unitFont);
    s.textCenter(unit, unitFrom, unitTo, s.placeY(b.unit, y, h, unit), false);
    s.font(b.priceFont);
    s.textRight(price, R - s.dx(b.priceRight), s.placeY(b.price, y, h, price), m_noRed);
    // Subtotals stay out of the sum: items of 100 and 200 with a subtotal of 300 add up to 300,
    // not 600.
    if (!subtotal)
        m_sum += WholeAmountValue(amount);
    s.font(b.amountFont);
    s.digitText(amount, R - s.dx(b.amountRight), s.placeY(b.amount, y, h, amount), m_noRed);
}

void ItemTable::grid(qreal columnsTop, qreal digitsTop, qreal rowsBottom)
{
    const auto &b = t.grid;
    const qreal digitsBottom = rowsBottom + s.dy(b.digitsBelow);
    const qreal c = s.dx(t.digit);
    const auto rule = [&](qreal pen, qreal x1, qreal y1, qreal x2, qreal y2) {
        s.pen(pen);
        s.line(x1, y1, x2, y2);
    };
    // The table's step order decides which line lies on top where they cross.
    for (GridStep step : b.steps) {
        switch (step) {
        case GridStep::HeadRule: rule(b.headRulePen, L, digitsTop, R, digitsTop); break;
        case GridStep::LeftEdge: rule(b.edgePen, L, digitsTop, L, rowsBottom); break;
        case GridStep::RightEdge: rule(b.edgePen, R, digitsTop, R, rowsBottom); break;
        case GridStep::Columns:
            for (qreal x : t.columns)
                rule(b.columnPen, R - s.dx(x), columnsTop, R - s.dx(x), rowsBottom);
            break;
        case GridStep::Digits:
            for (int i = 1; i <= 8; ++i)
                rule((i == 3 || i == 6) ? b.thousandsPen : b.digitPen, R - i * c, digitsTop, R - i * c, digitsBottom);
            break;
        case GridStep::Ninth: rule(b.ninthPen, R - 9 * c, columnsTop, R - 9 * c, digitsBottom); break;
        case GridStep::Bottom: rule(b.bottomPen, L, rowsBottom, R, rowsBottom); break;
        case GridStep::Frame:
            s.pen(b.framePen);
            s.tableFrame(L, b.frameFromColumns ? columnsTop : digitsTop, R, digitsBottom, s.dx(b.frameRadius));
            break;
        }
    }
}
