/*
 * Draws one page of the statement: copy mark, title, head texts, item table and the closing Next
 * or End. Distances come from the table in its own unit and go through s.dx and s.dy, so the same
 * code serves tables with different units. Pages are drawn in order, the caller's row carrying the
 * place in the list from one draw to the next.
 */
#include "render/statementform.h"

#include "store/workfolders.h"

// The first page's row count serves every page, since a statement has no extra rows on later ones.
StatementFormPage::StatementFormPage(FormSurface &surface, const StatementFormTable &table, const PrintDocData &data,
                                     PrintDirection direction, qreal left, qreal top, qreal right)
    : s(surface), t(table), m_data(data), m_doc(data.doc), m_rows(layoutRows(direction, u'D').first), L(left),
      T(top), R(right)
{
}

void StatementFormPage::draw(int page, int &row)
{
    if (m_data.copyFlag != 0)
        copyMark();
    title();
    headTexts(page);
    ItemTable items(s, t.items, m_data, L, R);
    // The rows and the columns are placed from the caption's line, so changing captionY moves them
    // and the closing word along.
    const qreal top = T + s.dy(t.head.top), captionY = top + s.dy(t.head.captionY);
    items.head(top, top + s.dy(t.head.height), captionY, statementTaxMark(m_doc));
    const qreal first = captionY + s.dy(t.rowsFromCaption), h = s.dy(t.pitch);
    // In the one-line layout row moves on by m_rows even over empty lines, so the next page starts
    // at its own first row.
    if (t.oneLine)
        for (int k = 0; k < m_rows; ++k, ++row)
            lineRow(items, k, first + k * h, h, row);
    else
        items.rows(first, h, m_rows, row);
    const qreal lastTop = first + (m_rows - 1) * h;
    const qreal columnsTop = captionY + s.dy(t.grid.columnsFrom);
    items.grid(columnsTop, columnsTop + s.dy(t.grid.edgesFrom), lastTop + h);
    mark(page, lastTop, h);
}

void StatementFormPage::copyMark()
{
    s.font(t.copy.font);
    s.colour(t.copy.colour);
    s.text(s.half(L + R) - s.dx(t.copy.fromCentre), T, QStringLiteral("(控)"));
    s.black();
}

void StatementFormPage::title()
{
    s.font(t.titleFont);
    s.ink();
    s.textCenter(QStringLiteral("明   細   書"), L, R, T, false);
}

void StatementFormPage::headTexts(int page)
{
    const auto &b = t.headTexts;
    s.ink();
    if (b.pdfMarkFont.isSet()) {
        s.font(b.pdfMarkFont);
        const QString pdf = QStringLiteral("PDF");
        s.text(R - s.width(pdf), T + s.dy(b.pdfMarkY), pdf);
    }
    s.font(b.pageTextFont);
    const QString pageText = QStringLiteral("%1/%2").arg(page).arg(m_data.pageCount);
    // The width is taken before the font changes below, because the word is placed to the left of
    // the number by it.
    const qreal w1 = s.width(pageText);
    s.text(R - w1, T + s.dy(b.pageTextY), pageText);
    s.font(b.wordFont);
    const QString word = QStringLiteral("Page");
    // With R 1000, gap 10, number 50 and word 80 wide, a measured word starts at 860 and an
    // unmeasured one at 940, so there the gap itself has to hold the word.
    s.text(R - s.dx(b.wordGap) - (b.wordMeasured ? s.width(word) : 0) - w1, T + s.dy(b.wordY), word);

    s.font(b.font);
    const QString reference = statementReferenceText(m_doc);
    const qreal w = s.width(reference);
    s.text(R - w, T + s.dy(b.referenceY), reference);
    s.pen(b.rulePen);
    s.line(R - w, T + s.dy(b.ruleY), R, T + s.dy(b.ruleY));
    const QString number = statementNumberText(m_doc);
    s.text(R - s.width(number), T + s.dy(b.numberY), number);
    const QString staff = statementStaffText(m_doc);
    if (page == 1 && !staff.isEmpty())
        s.text(R - s.width(staff), T + s.dy(b.staffY) + (b.staffBelowItsHeight ? s.height(staff) : 0), staff);
}

// Yoko1: an item on one line of two slots, its detail in a column of its
// own. Unlike the document page's Yoko1 rows, a subtotal's label stands in
// the detail column and the detail is drawn with its item, so the row's
// texts are placed here; its parts are the item table's.
void StatementFormPage::lineRow(ItemTable &items, int k, qreal y, qreal h, int r)
{
    // A line spans two list rows and is drawn at the even one, which reads r + 1 for the detail.
    if (k % 2 != 0)
        return;
    // Rule and number come before the test for an item, so empty lines get them too.
    items.rule(k, y);
    items.number(k, y);
    if (!(m_data.lastRowIndex >= 1 && r <= m_data.lastRowIndex && (m_data.hasItemRow(r) || m_data.hasItemRow(r + 1))))
        return;
    QString name = m_data.itemField(r, ItemName), detail = m_data.itemField(r + 1, ItemName);
    const bool subtotal = name.contains(kSubtotalMarker);
    if (subtotal) {
        items.subtotalMark(y);
        // The label replaces the item's own detail text, which is not drawn.
        detail = name;
        name.clear();
    } else {
        s.black();
    }
    const auto &b = t.items.row;
    s.font(b.nameFont);
    const qreal indent = s.dx(items.indent());
    s.text(L + indent, s.placeY(b.nameAlone, y, h, name), name);
    s.text(R - s.dx(b.detailX) + indent, s.placeY(b.detail, y, h, detail), detail);
    items.figures(r, y, h, subtotal);
    if (subtotal)
        s.black();
}

void StatementFormPage::mark(int page, qreal lastTop, qreal h)
{
    s.ink();
    s.font(t.mark.font);
    // The last page gets End, and so does the only page of a one-page statement.
    s.text(R - s.dx(t.mark.x), lastTop + t.mark.rowsBelow * h + s.dy(t.mark.y),
           page < m_data.pageCount ? QStringLiteral("Next") : QStringLiteral("End"));
}
