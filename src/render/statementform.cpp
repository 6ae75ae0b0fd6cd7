#include "render/statementform.h"

#include "store/workfolders.h"

StatementFormPage::StatementFormPage(FormSurface &surface, const StatementFormTable &table, const PrintDocData &data,
                                     PrintDirection direction, qreal left, qreal top, qreal right)
    : s(surface), t(table), m_data(data), m_doc(data.doc), m_rows(layoutRows(direction, u'D').first),
      m_noRed(noRedFlag(data.baseSettings)), m_numbers(rowNumbersOn(data.baseSettings)), L(left), T(top), R(right)
{
}

void StatementFormPage::draw(int page, int &row)
{
    if (m_data.copyFlag != 0)
        copyMark();
    title();
    headTexts(page);
    const qreal captionY = head();
    const qreal first = captionY + s.dy(t.rowsFromCaption), h = s.dy(t.pitch);
    for (int k = 0; k < m_rows; ++k, ++row) {
        if (t.oneLine)
            lineRow(k, first + k * h, h, row);
        else
            pairRow(k, first + k * h, h, row);
    }
    const qreal lastTop = first + (m_rows - 1) * h;
    grid(captionY, lastTop + h);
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
    const qreal w1 = s.width(pageText);
    s.text(R - w1, T + s.dy(b.pageTextY), pageText);
    s.font(b.wordFont);
    const QString word = QStringLiteral("Page");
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

qreal StatementFormPage::head()
{
    const auto &b = t.head;
    const qreal top = T + s.dy(b.top), bottom = top + s.dy(b.height), r = s.dx(b.radius);
    s.headBand(L, top, R, bottom, r);
    s.pen(b.framePen);
    s.headFrame(L, top, R, bottom, r);
    s.font(b.font);
    s.ink();
    const qreal y = top + s.dy(b.captionY);
    QList<qreal> edges{L};
    for (qreal c : t.columns)
        edges << R - s.dx(c);
    edges << R - s.dx(b.priceTo);
    for (qsizetype i = 0; i < b.captions.size() && i + 1 < edges.size(); ++i)
        s.textCenter(QString::fromUtf16(b.captions.at(i)), edges.at(i), edges.at(i + 1), y, false);
    s.text(R - s.dx(b.amountX), y, QStringLiteral("金 額") + statementTaxMark(m_doc));
    s.black();
    return y;
}

void StatementFormPage::rowNumber(int k, qreal y)
{
    if (!m_numbers || (k % 2 != 0) != t.numberOnOddRow)
        return;
    s.font(t.numberFont);
    s.ink();
    s.text(L + s.dx(t.numberX), y + s.dy(t.numberY), QString::number(k / 2 + 1));
    s.black();
}

// Yoko and Tate: an item on two rows, its detail text in the lower one.
void StatementFormPage::pairRow(int k, qreal y, qreal h, int r)
{
    const bool odd = k % 2 != 0;
    if (!odd && k > 0) {
        s.pen(t.rulePen);
        s.line(L, y, R, y);
    }
    rowNumber(k, y);
    if (!(m_data.lastRowIndex >= 1 && r <= m_data.lastRowIndex && m_data.hasItemRow(r)))
        return;
    const QString name = m_data.itemField(r, ItemName);
    if (!odd || t.subtotalEachRow) {
        if (name.contains(kSubtotalMarker)) {
            s.pen(t.subtotalPen);
            s.line(L, y + s.dy(t.subtotalDrop), R, y + s.dy(t.subtotalDrop));
            s.ink();
        } else {
            s.black();
        }
    }
    s.font(t.nameFont);
    const qreal x = L + s.dx(m_numbers ? t.indentNumbered : t.indent);
    if (odd) {
        s.text(x, s.placeY(t.detail, y, h, name), name);
        return;
    }
    const bool detail = !m_data.itemField(r + 1, ItemName).isEmpty();
    s.text(x, s.placeY(detail ? t.nameWithDetail : t.nameAlone, y, h, name), name);
    figures(r, y, h);
}

// Yoko1: an item on one line of two slots, its detail in a column of its
// own; a subtotal's label stands in the detail column.
void StatementFormPage::lineRow(int k, qreal y, qreal h, int r)
{
    if (k % 2 != 0)
        return;
    if (k > 0) {
        s.pen(t.rulePen);
        s.line(L, y, R, y);
    }
    rowNumber(k, y);
    if (!(m_data.lastRowIndex >= 1 && r <= m_data.lastRowIndex && (m_data.hasItemRow(r) || m_data.hasItemRow(r + 1))))
        return;
    QString name = m_data.itemField(r, ItemName), detail = m_data.itemField(r + 1, ItemName);
    const bool subtotal = name.contains(kSubtotalMarker);
    if (subtotal) {
        s.pen(t.subtotalPen);
        s.line(L, y + s.dy(t.subtotalDrop), R, y + s.dy(t.subtotalDrop));
        s.ink();
        detail = name;
        name.clear();
    } else {
        s.black();
    }
    s.font(t.nameFont);
    const qreal indent = s.dx(m_numbers ? t.indentNumbered : t.indent);
    s.text(L + indent, s.placeY(t.nameAlone, y, h, name), name);
    s.text(R - s.dx(t.detailX) + indent, s.placeY(t.detail, y, h, detail), detail);
    figures(r, y, h);
    if (subtotal)
        s.black();
}

void StatementFormPage::figures(int r, qreal y, qreal h)
{
    const qsizetype n = t.columns.size();
    const qreal from = R - s.dx(t.columns.at(n - 3)), unitFrom = R - s.dx(t.columns.at(n - 2)),
                unitTo = R - s.dx(t.columns.at(n - 1));
    const QString quantity = m_data.itemField(r, ItemQuantity), unit = m_data.itemField(r, ItemUnit),
                  price = m_data.itemField(r, ItemPrice), amount = withoutCommas(m_data.itemField(r, ItemAmount));
    s.font(t.quantityFont);
    s.textCenterAmount(quantity, from, unitFrom, s.placeY(t.quantity, y, h, quantity), m_noRed);
    s.font(t.unitFont);
    s.textCenter(unit, unitFrom, unitTo, s.placeY(t.unit, y, h, unit), false);
    s.font(t.priceFont);
    s.textRight(price, R - s.dx(t.priceRight), s.placeY(t.price, y, h, price), m_noRed);
    s.font(t.amountFont);
    s.digitText(amount, R - s.dx(t.amountRight), s.placeY(t.amount, y, h, amount), m_noRed);
}

void StatementFormPage::grid(qreal captionY, qreal bottom)
{
    const auto &b = t.grid;
    const qreal columnsTop = captionY + s.dy(b.columnsFrom), edgesTop = columnsTop + s.dy(b.edgesFrom);
    s.pen(b.framePen);
    s.line(L, edgesTop, L, bottom);
    s.pen(b.columnPen);
    for (qreal c : t.columns)
        s.line(R - s.dx(c), columnsTop, R - s.dx(c), bottom);
    s.pen(b.framePen);
    s.line(R, edgesTop, R, bottom);
    const qreal d = s.dx(t.digit);
    for (int i = 1; i <= 8; ++i) {
        s.pen(i == 3 || i == 6 ? b.thousandsPen : b.digitPen);
        s.line(R - i * d, edgesTop, R - i * d, bottom);
    }
    s.pen(b.columnPen);
    s.line(R - 9 * d, columnsTop, R - 9 * d, bottom);
    s.pen(b.framePen);
    s.line(L, bottom, R, bottom);
}

void StatementFormPage::mark(int page, qreal lastTop, qreal h)
{
    s.ink();
    s.font(t.mark.font);
    s.text(R - s.dx(t.mark.x), lastTop + t.mark.rowsBelow * h + s.dy(t.mark.y),
           page < m_data.pageCount ? QStringLiteral("Next") : QStringLiteral("End"));
}
