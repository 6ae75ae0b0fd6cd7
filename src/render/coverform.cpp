/*
 * Draws a document's cover from a layout table: the frame first, then the blocks in the table's
 * order. The totals block is drawn here and the others go to m_blocks. Table offsets are converted
 * by the surface and added to the left, top or right edge. coverData prepares the data with the
 * cover's own seal and stamp settings.
 */
#include "coverform.h"

#include "store/basesettings.h"
#include "store/dockind.h"
#include "store/workfolders.h"

CoverForm::CoverForm(FormSurface &surface, const CoverFormTable &table, const PrintDocData &data, qreal left,
                     qreal top, qreal right)
    : s(surface), t(table), m_data(data), m_blocks(surface, table.head, data, data.direction, left, top, right),
      L(left), T(top), R(right)
{
}

// A block that fails makes the result false, but the remaining blocks are still drawn.
bool CoverForm::draw()
{
    frame();
    bool sealDrawn = true;
    for (DocBlock block : t.head.blocks) {
        if (block == DocBlock::Totals)
            total();
        else if (!m_blocks.drawBlock(block, 1))
            sealDrawn = false;
    }
    s.black();
    return sealDrawn;
}

// The height counts from the frame's own top edge, not from T.
void CoverForm::frame()
{
    const auto &b = t.frame;
    s.pen(b.pen);
    const qreal top = T + s.dy(b.top);
    s.box(L + s.dx(b.left), top, R + s.dx(b.right), top + s.dy(b.height));
}

void CoverForm::total()
{
    const auto &b = t.total;
    const Document &doc = m_data.doc;
    const int taxMode = doc.taxMode;
    s.black();
    s.font(b.captionFont);
    const QString caption = docTexts(m_data.letter(), doc.orderForm)->amountCaption;
    s.text(L + s.dx(b.captionX), T + s.dy(b.captionY), caption);
    const qreal below = b.ruleBelowCaption ? s.height(caption) : 0;
    s.pen(b.rulePen);
    s.line(L, T + s.dy(b.ruleTop), R, T + s.dy(b.ruleTop));
    s.line(L, T + below + s.dy(b.ruleBottom), R, T + below + s.dy(b.ruleBottom));

    s.font(b.bigFont);
    const QString big = bigAmountText(doc.amount);
    s.text(L + s.dx(b.bigX), T + s.dy(b.bigY), big);
    // Measured while the big font is still set; the note is shifted by this width to follow the
    // amount.
    const qreal wa = s.width(big), ha = b.taxBelowAmount ? s.height(big) : 0;
    s.font(b.noteFont);
    s.text(L + s.dx(b.noteX) + wa, T + s.dy(b.noteY), taxNote(taxMode));
    if (taxMode != 2) {
        s.font(b.taxFont);
        s.text(L + s.dx(b.taxX), T + s.dy(b.taxY) + ha, QStringLiteral("※内消費税額(%1%) ¥%2-").arg(doc.rate, doc.tax));
    }
}

PrintDocData coverData(const PrintDocData &document, QString *error)
{
    // Works on a copy, so the caller's document keeps its own settings.
    PrintDocData d = document;
    readSealFrameSetting(d.letter(), d.seal, error, PrintPurpose::Cover);
    d.stampFlags = readStampFlags(d.letter(), PrintPurpose::Cover);
    return d;
}

// Gives 0 for an unknown letter and for a kind without a cover key.
int coverSetting(QChar letter)
{
    const DocKind *kind = findDocKind(letter);
    return kind && !kind->coverKey.isEmpty() ? GetProfileInt(kSecKenin, kind->coverKey, 0) : 0;
}
