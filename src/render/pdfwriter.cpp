#include "pdfwriter.h"

#include "render/pdfcanvas.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"
#include "platform/draw/pdfdc.h"
#include "store/basesettings.h"
#include "store/workfolders.h"

#include <algorithm>

namespace {
const QColor kPdfBlue = QColor::fromRgbF(0, 0, 1);
const QColor kPdfRed = QColor::fromRgbF(1, 0, 0);
} // namespace

const CPdfWriter::Layout &CPdfWriter::layout(PrintDirection direction)
{
    // Yoko and Tate centre an item's numbers over its two rows; Yoko1 has
    // one line per item, the detail in a column of its own.
    static const RowDrops twoRows{10.6, 19.9, 13.4, 19.9, 19.65, 19.65, -7};
    static const RowDrops oneLine{4.7, 15.8, 15.8, 16, 16, 16.5, 7};
    static const Layout yoko{PrintDirection::Yoko, QPageLayout::Landscape, 92, 46, 660, 14.6, 199.4, false,
                             10.6 + 19.6, 46.2, 51.2, twoRows};
    static const Layout yoko1{PrintDirection::Yoko1, QPageLayout::Landscape, 66, 44, 712, 11, 215, true,
                              9.8 + 16, 42, 44, oneLine};
    static const Layout tate{PrintDirection::Tate, QPageLayout::Portrait, 43, 60, 512, 14.6, 194.4, false,
                             10.6 + 19.6, 46.2, 51.2, twoRows};
    switch (direction) {
    case PrintDirection::Yoko: return yoko;
    case PrintDirection::Yoko1: return yoko1;
    case PrintDirection::Tate: break;
    }
    return tate;
}

namespace {

bool write(const PrintDocData &data, const QString &path, QString *errorText, const CPdfWriter::CoverWriter &cover,
           const CPdfWriter::Layout &layout,
           const std::function<bool(PdfCanvas &, int, int &, QString *)> &writePage)
{
    const auto fail = [&](const QString &message) {
        if (errorText)
            *errorText = message;
        return false;
    };
    if (!isDocumentRenderKind(data.letter))
        return fail(QStringLiteral("書類の種類「%1」は PDF に出力できません。").arg(data.letter));
    if (data.pageCount < 1)
        return fail(QStringLiteral("ページのない書類は PDF に出力できません。"));

    CPdfDC pdf(path);
    if (pdf.failed())
        return fail(pdf.errorText());
    if (cover && !cover(pdf, errorText))
        return false;
    PdfCanvas page(pdf, minchoTypeface(data.baseSettings), printThemeOf(data.baseSettings, data.letter));
    int row = 0;
    for (int p = 1; p <= data.pageCount; ++p) {
        if (!page.startPage(layout.orientation))
            return fail(pdf.errorText());
        if (!writePage(page, p, row, errorText))
            return false;
        if (!page.endPage())
            return fail(pdf.errorText());
    }
    if (pdf.EndDoc() <= 0)
        return fail(pdf.errorText());
    return true;
}

} // namespace

bool CPdfWriter::writeSNM(const PrintDocData &data, const QString &path, QString *errorText, const CoverWriter &cover)
{
    const Layout &l = layout(data.direction);
    return write(data, path, errorText, cover, l, [&](PdfCanvas &page, int p, int &row, QString *error) {
        return CPdfWriter(page, data, l).writePage(p, row, error);
    });
}

bool CPdfWriter::writeSNMYoko(const PrintDocData &data, const QString &path, QString *errorText,
                              const CoverWriter &cover)
{
    PrintDocData d = data;
    d.direction = PrintDirection::Yoko;
    return writeSNM(d, path, errorText, cover);
}

bool CPdfWriter::writeSNMYoko1(const PrintDocData &data, const QString &path, QString *errorText,
                               const CoverWriter &cover)
{
    PrintDocData d = data;
    d.direction = PrintDirection::Yoko1;
    return writeSNM(d, path, errorText, cover);
}

bool CPdfWriter::writeSNMTate(const PrintDocData &data, const QString &path, QString *errorText,
                              const CoverWriter &cover)
{
    PrintDocData d = data;
    d.direction = PrintDirection::Tate;
    return writeSNM(d, path, errorText, cover);
}

CPdfWriter::CPdfWriter(PdfCanvas &page, const PrintDocData &data, const Layout &layout)
    : m_page(page), m_data(data), m_layout(layout)
{
    const QStringList &base = data.baseSettings;
    m_flags = docFlagsOf(data.letter, data.field(0));
    m_texts = docTexts(data.letter, m_flags.orderForm);
    m_background = backgroundOf(base, data.letter);
    m_noRed = noRedFlag(base);
    m_left = layout.left + 1.2 * baseInt(base, BasePrintOffsetX);
    m_top = page.pageHeight() - (layout.topMargin + 1.2 * baseInt(base, BasePrintOffsetY));
    m_right = m_left + layout.width;
}

bool CPdfWriter::writePage(int page, int &row, QString *errorText)
{
    m_page.themeStroke();
    const qreal L = m_left, T = m_top, R = m_right;

    // Title and copy mark.
    m_page.font(PdfFont::Bold, 19.5);
    const qreal w = m_page.width(m_texts->title), c = (L + R) / 2, x1 = c - w / 2, x2 = c + w / 2;
    if (m_background)
        m_page.themeBand(x1 - 20, T + 20, x2 + 20, T - 5, 2);
    m_page.themeFill();
    m_page.text(x1, T, m_texts->title);
    m_page.black();
    if (m_data.copyFlag != 0) {
        m_page.font(PdfFont::Regular, 19);
        m_page.fill(kPdfBlue);
        m_page.text(c - 120, T, QStringLiteral("(控)"));
        m_page.black();
    }

    if (page == 1) {
        if (!drawSealImage(errorText))
            return false;
        drawStampImages();
        drawDate();
    }
    drawTopRight(page);
    if (page == 1) {
        drawClient();
        drawKenmei();
        const qreal u = T - 150;
        if (m_texts->payDue)
            drawPayDue(L + 5, u + 16, m_data.field(14), m_data.field(30));
        if (m_texts->conditions)
            drawConditions();
        else
            drawRemarks(L + 5, u, m_data.field(14));
        drawIssuerBlock();
        drawStampFrames();
        drawTotalBox();
    }
    drawItemTable(page, row);
    return true;
}

// --- Page 1 head blocks ----------------------------------------------------------------------

bool CPdfWriter::drawSealImage(QString *errorText)
{
    const int choice = m_data.seal.sealChoice;
    if (choice < 1)
        return true;
    const QString path = sealImagePath(choice);
    if (platform::checkFileExist(path) == 0)
        return true;
    // A seal that is there but cannot be placed stops the file: a document
    // must not go out without the seal its settings ask for.
    const DcImage picture = DcImage::fromFile(path);
    const QSize pixels = picture.size();
    const qreal xo = 1.1 * baseInt(m_data.baseSettings, BaseSealOffsetX);
    const qreal yo = 34 + 1.1 * baseInt(m_data.baseSettings, BaseSealOffsetY);
    const qreal w = 0.12 * pixels.width(), h = 0.12 * pixels.height();
    if (!picture.isJpeg() || !m_page.image(picture, m_right - xo - w, m_top - yo - h, w, h)) {
        if (errorText)
            *errorText = QStringLiteral("HPDF_Page_DrawImage 関数で失敗しました。\n%1").arg(path);
        return false;
    }
    return true;
}

void CPdfWriter::drawStampImages()
{
    const QList<int> flags = stampFlagValues(m_data.stampFlags);
    for (int k = 3; k >= 1; --k)
        if (flags.at(k - 1) != 0)
            m_page.drawJpeg(m_right - 26 - 52 * (3 - k), stampImagePath(k), m_top - 160);
}

void CPdfWriter::drawDate()
{
    m_page.font(PdfFont::Regular, 11.1);
    m_page.black();
    const QString date = issueDateText(m_data.indexRow, m_data.baseSettings);
    const qreal w = m_page.width(date);
    m_page.text(m_right - w, m_top - 14, date);
    m_page.lineWidth(1.0);
    m_page.line(m_right - w, m_top - 17, m_right, m_top - 17);
}

void CPdfWriter::drawTopRight(int page)
{
    const qreal R = m_right, T = m_top;
    m_page.font(PdfFont::Regular, 6);
    m_page.themeFill();
    m_page.text(R - m_page.width(QStringLiteral("PDF")), T + 30, QStringLiteral("PDF"));

    const QString pageText = QStringLiteral("%1/%2").arg(page).arg(m_data.pageCount);
    m_page.font(PdfFont::Regular, 11.5);
    const qreal w = m_page.width(pageText);
    m_page.font(PdfFont::Regular, 9);
    m_page.text(R - w - 20, T + 16, QStringLiteral("Page"));
    m_page.font(PdfFont::Regular, 11.5);
    m_page.text(R - w, T + 16, pageText);

    m_page.font(PdfFont::Regular, 10);
    const QString number = m_data.field(1);
    const qreal w1 = m_page.width(number), w2 = m_page.width(m_texts->numberCaption);
    m_page.text(R - w1 - w2 - 2, T + 2.2, m_texts->numberCaption);
    m_page.black();
    m_page.text(R - w1, T + 2.2, number);
    m_page.lineWidth(0.5);
    m_page.line(R - w1 - w2 - 2, T, R, T);
}

void CPdfWriter::drawClient()
{
    const qreal L = m_left, T = m_top;
    m_page.font(PdfFont::Bold, 11.4);
    const QString customer = m_data.field(5), honorific = m_data.field(6);
    m_page.text(L + 5, T - 30, customer);
    const qreal w = m_page.width(customer);
    m_page.themeFill();
    m_page.font(PdfFont::Bold, 14.6);
    m_page.text(std::max(L + 17 + w, L + 220), T - 31, honorific);
    m_page.font(PdfFont::Bold, 11.5);
    m_page.text(L + 5, T - 54, m_texts->greeting);
    const qreal e = honorific == QStringLiteral("御中") ? 32 : 18;
    m_page.lineWidth(1.0);
    m_page.line(L, T - 36, std::max(L + 17 + w + e, L + 220 + e), T - 36);
}

void CPdfWriter::drawKenmei()
{
    const qreal L = m_left, T = m_top, d = m_texts->pdfSubjectDrop, r = m_texts->pdfSubjectRuleDrop;
    const QString subject = m_data.field(7);
    const bool oneLine = sjis::byteLength(subject) <= 44;
    m_page.font(PdfFont::Bold, 11.2);
    m_page.text(L + 5, oneLine ? T - d : T - d + 6, QStringLiteral("件名."));
    m_page.black();
    m_page.font(PdfFont::Regular, 11);
    qreal w = 0;
    if (oneLine) {
        m_page.text(L + 38, T - d, subject);
        w = m_page.width(subject);
    } else {
        QString line1, line2;
        splitTwoLines(subject, 44, line1, line2, false);
        m_page.text(L + 38, T - d + 12, line1);
        m_page.text(L + 38, T - d, line2);
        w = m_page.width(line1);
    }
    m_page.lineWidth(1.0);
    m_page.line(L + 1, T - r, std::max(L + 38 + w + 6, L + 250), T - r);
}

void CPdfWriter::drawPayDue(qreal x, qreal y, const QString &remarks, const QString &due)
{
    m_page.font(PdfFont::Regular, 9.6);
    m_page.themeFill();
    const QString caption = QStringLiteral("お支払期限(振込み期限)：");
    m_page.text(x, y, caption);
    if (remarksParts(remarks).at(3) != QLatin1String("1"))
        m_page.black();
    m_page.text(x + m_page.width(caption), y, due);
}

void CPdfWriter::drawRemarks(qreal x, qreal y, const QString &remarks)
{
    const QStringList parts = remarksParts(remarks);
    if (parts.at(3) == QLatin1String("1"))
        m_page.themeFill();
    else
        m_page.black();
    m_page.font(PdfFont::Regular, 9.6);
    for (int i = 0; i < 3; ++i)
        m_page.text(x, y - 12 * i, parts.at(i));
}

void CPdfWriter::drawConditions()
{
    const qreal L = m_left, y0 = m_top - 22;
    static const struct { const char *label; qreal drop; int field; qreal ruleDrop; } rows[] = {
        {"納 期 日.", 90, 15, 94},
        {"納入場所.", 110, 17, 114},
        {"支払条件.", 129, 18, 133},
        {"有効期限.", 148, 19, 152},
    };
    m_page.themeFill();
    m_page.font(PdfFont::Bold, 11);
    for (const auto &r : rows)
        m_page.text(L + 7, y0 - r.drop, QString::fromUtf8(r.label));
    m_page.black();
    m_page.font(PdfFont::Regular, 10);
    for (const auto &r : rows)
        m_page.text(L + 62, y0 - r.drop, m_data.field(r.field));
    m_page.lineWidth(0.5);
    for (const auto &r : rows)
        m_page.line(L + 5, y0 - r.ruleDrop, L + 250, y0 - r.ruleDrop);
}

void CPdfWriter::drawIssuerBlock()
{
    const QStringList &base = m_data.baseSettings;
    const qreal x = m_right - (194 - baseInt(base, BaseCompanyOffsetX));
    const qreal T = m_top;
    if (m_data.letter == u'O') {
        m_page.themeFill();
        m_page.font(PdfFont::Regular, 8.8);
        m_page.text(x, T - 32, m_flags.orderForm != 0 ? QStringLiteral("=== 受注者 ===========")
                                                      : QStringLiteral("=== 注文者 ==========="));
        if (m_flags.ownCompany == 0) {
            m_page.black();
            m_page.font(PdfFont::Regular, 10.2);
            const QStringList lines = partyLines(m_data.field(13));
            for (int i = 0; i < 6; ++i)
                m_page.text(x, T - 46 - 12.4 * i, lines.at(i));
            return;
        }
    }
    const QStringList flags = boldFlags(base), lines = issuerLines(base);
    const auto selectFont = [&](int flag) {
        if (flags.at(flag) == QLatin1String("1"))
            m_page.font(PdfFont::Bold, 10);
        else
            m_page.font(PdfFont::Regular, 9.6);
    };
    m_page.themeFill();
    const qreal y0 = T - 44;
    qreal g = 0;
    for (int c = 0; c < 7; ++c) {
        selectFont(c);
        m_page.text(x, y0 - (10.6 * c + g), lines.at(c));
        if (flags.at(c) == QLatin1String("1"))
            g += 0.4;
    }
    const QString staff = m_data.field(4);
    if (!staff.isEmpty()) {
        selectFont(7);
        const qreal y = y0 - (10.6 * 7 + g);
        m_page.text(x, y, QStringLiteral("担当"));
        m_page.black();
        m_page.text(x + 28, y, staff);
    }
}

void CPdfWriter::drawStampFrames()
{
    const int n = m_data.seal.frameCount;
    if (n < 1 || n > 3)
        return;
    const qreal R = m_right, a = m_top - 126, h = a - 9, b = a - 59;
    m_page.lineWidth(0.5);
    for (qreal y : {a, h, b})
        m_page.line(R - 52 * n, y, R, y);
    for (int k = 1; k <= n; ++k)
        m_page.line(R - 52 * k, a, R - 52 * k, b);
    m_page.line(R, a, R, b);
    m_page.font(PdfFont::Regular, 7);
    m_page.themeFill();
    m_page.textCenter(QStringLiteral("担当"), R - 52, R, a - 6.8);
    if (n >= 2)
        m_page.textCenter(QStringLiteral("検印"), R - 104, R - 52, a - 6.8);
    if (n == 3)
        m_page.textCenter(QStringLiteral("検印"), R - 156, R - 104, a - 6.8);
}

void CPdfWriter::drawTotalBox()
{
    const qreal L = m_left, T = m_top, R = m_right;
    const int tm = m_flags.taxMode;
    if (m_background)
        m_page.themeBand(L, T - 189, R, T - 216, 3);
    m_page.lineWidth(1.0);
    m_page.roundFrame(L, T - 189, R, T - 216, 3);

    m_page.themeFill();
    m_page.font(PdfFont::Bold, 14.5);
    m_page.text(L + 10, T - 208, m_texts->amountCaption);
    m_page.black();
    m_page.font(PdfFont::MinchoBold, 16);
    const QString big = bigAmountText(m_data.field(8));
    m_page.text(L + 96, T - 208, big);
    const qreal wA = m_page.width(big);

    const double discount = roundingDiscountOf(m_data.field(12));
    qreal g = 0, k = 0;
    if (discount >= 0) {
        m_page.font(PdfFont::Regular, 10.4);
        m_page.text(L + 98 + wA, T - 207, taxNote(tm));
        g = 46;
        k = 26;
    } else {
        m_page.themeFill();
        m_page.font(PdfFont::Regular, 9);
        m_page.text(R - 296, T - 201, tm == 2 ? QStringLiteral("税別合計金額") : QStringLiteral("税込合計金額"));
        m_page.text(R - 279, T - 212, QStringLiteral("端数値引"));
        m_page.black();
        m_page.font(PdfFont::Regular, 10.5);
        m_page.textRight(totalBeforeDiscountText(m_data.field(8), discount), R - 178, T - 201, m_noRed);
        if (m_noRed == 0)
            m_page.fill(kPdfRed);
        m_page.textRight(discountText(m_data.field(12)), R - 178, T - 212, m_noRed);
        m_page.black();
    }
    m_page.lineWidth(1.0);
    m_page.line(R - 168 - g, T - 189, R - 168 - g, T - 216);

    m_page.themeFill();
    m_page.font(PdfFont::Regular, 9);
    m_page.text(R - 160 - k, T - 201, totalCaption(tm, m_data.pageCount));
    m_page.text(R - 160 - k, T - 212, taxCaption(tm, m_data.field(11)));
    m_page.black();
    m_page.font(PdfFont::Regular, 10.5);
    m_page.textRight(m_data.field(10) + u'-', R - 11 - k, T - 201, m_noRed);
    if (tm == 2) {
        m_page.font(PdfFont::Regular, 9);
        m_page.textRight(QStringLiteral("別途必要-"), R - 11 - k, T - 212, m_noRed);
    } else {
        m_page.textRight(m_data.field(9) + u'-', R - 11 - k, T - 212, m_noRed);
    }
}

// --- Item table ---------------------------------------------------------------------------------

bool CPdfWriter::rowHasText(int i) const
{
    return m_data.lastRowIndex >= 1 && i <= m_data.lastRowIndex && m_data.hasItemRow(i);
}

void CPdfWriter::drawItemTable(int page, int &row)
{
    const qreal L = m_left, R = m_right;
    const LayoutRows rows = layoutRows(m_layout.direction);
    const int count = page == 1 ? rows.first : rows.later;
    const qreal y0 = page == 1 ? m_top : m_top + m_layout.laterTableRise;
    const qreal h = m_layout.rowHeight;

    m_page.greyBand(L, y0 - 221, R, y0 - 239);
    drawItemHead(y0);
    int counter = 0;
    qint64 total = 0;
    for (int r = 0; r < count; ++r) {
        const qreal t = y0 - 239 - h * r;
        drawRow(r, t, row++, counter, total);
    }
    const qreal lastTop = y0 - 239 - h * (count - 1);
    drawItemGrid(y0, lastTop, h);

    m_page.font(PdfFont::Regular, 9);
    m_page.themeFill();
    m_page.text(R - 156, lastTop - m_layout.totalDrop, QStringLiteral("ページ 計"));
    m_page.black();
    m_page.digitText(QString::number(total), R - 8, lastTop - m_layout.totalDrop, m_noRed);

    m_page.themeFill();
    m_page.font(PdfFont::Regular, 9.2);
    m_page.text(R - 16, lastTop - m_layout.markDrop,
                page < m_data.pageCount ? QStringLiteral("Next") : QStringLiteral("End"));
    if (page == 1 && m_texts->conditions) {
        m_page.font(PdfFont::Regular, 9);
        m_page.text(L + 4, lastTop - m_layout.markDrop, QStringLiteral("※備考"));
        drawRemarks(L + 34, lastTop - m_layout.remarksDrop, m_data.field(14));
    }
}

void CPdfWriter::drawItemHead(qreal y0)
{
    const qreal L = m_left, R = m_right, y = y0 - 234;
    m_page.themeFill();
    m_page.font(PdfFont::Regular, 9.8);
    if (m_layout.detailColumn) {
        m_page.textCenter(QStringLiteral("項　　　　　　　目"), L, R - 482, y);
        m_page.textCenter(QStringLiteral("詳　細 / 規　格"), R - 482, R - 252, y);
    } else {
        m_page.textCenter(QStringLiteral("項　　　　　　　　目"), L, R - 252, y);
    }
    m_page.textCenter(QStringLiteral("数量"), R - 252, R - 195, y);
    m_page.textCenter(QStringLiteral("単位"), R - 195, R - 160, y);
    m_page.textCenter(QStringLiteral("単価"), R - 160, R - 99, y);
    const int tm = m_flags.taxMode;
    m_page.text(R - 71, y, QStringLiteral("金 額") + (tm == 1   ? QStringLiteral("(税別)")
                                                   : tm == 2 ? QStringLiteral("(税抜)")
                                                             : QStringLiteral("(税込)")));
    m_page.black();
}

void CPdfWriter::drawItemGrid(qreal y0, qreal lastTop, qreal h)
{
    const qreal L = m_left, R = m_right;
    const qreal c = y0 - 221, hr = y0 - 239, d = lastTop - h, b = d - 19.6;
    m_page.lineWidth(1.0);
    m_page.line(L, hr, R, hr);
    m_page.lineWidth(0.5);
    if (m_layout.detailColumn)
        m_page.line(R - 482, c, R - 482, d);
    for (qreal x : {252.0, 195.0, 160.0})
        m_page.line(R - x, c, R - x, d);
    for (int k = 1; k <= 8; ++k) {
        m_page.lineWidth((k == 3 || k == 6) ? 0.5 : 0.1);
        m_page.line(R - 11 * k, hr, R - 11 * k, b);
    }
    m_page.lineWidth(0.5);
    m_page.line(R - 99, c, R - 99, b);
    m_page.lineWidth(1.0);
    m_page.line(L, d, R, d);
    m_page.roundFrame(L, c, R, b, 3);
}

void CPdfWriter::drawRow(int r, qreal t, int i, int &counter, qint64 &total)
{
    const qreal L = m_left, R = m_right;
    const RowDrops &drop = m_layout.row;
    const bool odd = r % 2 != 0, column = m_layout.detailColumn;
    const bool numbers = rowNumbersOn(m_data.baseSettings);
    m_page.lineWidth(r == 0 ? 0.5 : 0.2);
    if (!odd && r > 0)
        m_page.line(L, t, R, t);
    // Every item slot is numbered, also an empty one: Yoko and Tate between
    // the item's two rows, Yoko1 on its line.
    if (numbers && odd != column) {
        m_page.font(PdfFont::Regular, 7);
        m_page.text(L + 2, t - drop.number, QString::number(++counter));
        m_page.black();
    }
    if (!rowHasText(i))
        return;
    const QString name = m_data.itemField(i, ItemName);
    if (odd && column && name.isEmpty())
        return;
    const bool subtotal = (column || !odd) && name.contains(kSubtotalMarker);
    if (subtotal) {
        m_page.lineWidth(1.1);
        m_page.line(L, t - 0.5, R, t - 0.5);
        m_page.themeFill();
    }
    const qreal indent = numbers ? 10 : 5;
    m_page.font(PdfFont::Regular, 11);
    if (odd) {
        m_page.text(column ? R - 482 + indent : L + indent, t - drop.detail, name);
    } else {
        const bool withDetail = m_data.hasItemRow(i + 1) && !m_data.itemField(i + 1, ItemName).isEmpty();
        m_page.text(L + indent, t - (withDetail ? drop.nameWithDetail : drop.name), name);
        m_page.textCenterAmount(m_data.itemField(i, ItemQuantity), R - 252, R - 195, t - drop.quantity, m_noRed);
        m_page.font(PdfFont::Regular, 10.6);
        m_page.textCenter(m_data.itemField(i, ItemUnit), R - 195, R - 160, t - drop.unit);
        m_page.textRight(m_data.itemField(i, ItemPrice), R - 104, t - drop.price, m_noRed);
        const QString amount = withoutCommas(m_data.itemField(i, ItemAmount));
        if (!subtotal)
            total += amountValue(amount);
        m_page.digitText(amount, R - 8, t - drop.price, m_noRed);
    }
    // The rows after a subtotal are black again, as on paper.
    if (subtotal)
        m_page.black();
}
