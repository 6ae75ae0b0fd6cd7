#include "pdfdc.h"

#include "fonts.h"
#include "platform/core/cp932.h"
#include "platform/core/fileops.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <hpdf.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Text reaches the device as shown, a byte carried from a stored file as
// the replacement mark, which Shift-JIS lacks: the page shows the geta mark
// that Japanese printing uses for a character it cannot show.
QString pdfText(const QString &shown)
{
    if (!shown.contains(QChar::ReplacementCharacter))
        return shown;
    QString text = shown;
    text.replace(QChar::ReplacementCharacter, QChar(0x3013));
    return text;
}

// A Japanese PDF font is not embedded: the reader draws it with a font of
// its own, reaching the glyph through the character's Unicode value. The
// half-width blank, yen sign and bar of "90ms-RKSJ-H" map to U+00A0, U+00A5
// and U+FFE8 there, which the usual substitutes (IPAGothic through poppler,
// Ghostscript) show as a box or as the full-width yen over the next digit.
// These three go out in the standard Latin face, in the cell they have in
// the Japanese font; everything else stays in the Japanese font.
bool latinByte(char c)
{
    return c == ' ' || c == '\\' || c == '|';
}

struct TextPiece {
    QByteArray bytes;
    bool latin = false;
};

QList<TextPiece> textPieces(const QByteArray &sjisBytes)
{
    QList<TextPiece> pieces;
    for (qsizetype i = 0; i < sjisBytes.size();) {
        const auto b = static_cast<unsigned char>(sjisBytes.at(i));
        const qsizetype n = sjis::isLeadByte(b) && i + 1 < sjisBytes.size() ? 2 : 1;
        const bool latin = n == 1 && latinByte(sjisBytes.at(i));
        if (latin || pieces.isEmpty() || pieces.last().latin)
            pieces.append(TextPiece{QByteArray(), latin});
        pieces.last().bytes.append(sjisBytes.mid(i, n));
        i += n;
    }
    return pieces;
}

} // namespace

struct CPdfDC::Impl {
    QString path;
    HPDF_Doc pdf = nullptr;
    HPDF_Page page = nullptr;
    bool written = false;
    bool inText = false;
    QPageSize nextSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation nextOrientation = QPageLayout::Portrait;
    QString error;                        // the first failure
    HPDF_STATUS lastCode = 0, lastDetail = 0;
    QHash<QByteArray, HPDF_Image> images;

    // A libharu font with what the device asks of it again and again: its
    // metrics and its glyph widths (libharu looks each width up by a linear
    // walk of the font's width list, and a page measures the same few
    // characters thousands of times).
    struct Font {
        HPDF_Font font = nullptr;
        int ascent = 0, descent = 0;       // 1/1000 em
        HPDF_Box box{};
        HPDF_UINT singleWidths[256];       // by byte; kUnknownWidth until asked
        QHash<quint16, HPDF_UINT> pairWidths;
        explicit Font(HPDF_Font f) : font(f)
        {
            ascent = HPDF_Font_GetAscent(f);
            descent = HPDF_Font_GetDescent(f);
            box = HPDF_Font_GetBBox(f);
            std::fill(std::begin(singleWidths), std::end(singleWidths), kUnknownWidth);
        }
    };
    static constexpr HPDF_UINT kUnknownWidth = ~HPDF_UINT(0);
    // Every font of the document by libharu name, made once.
    QHash<QByteArray, std::shared_ptr<Font>> fonts;
    // A selected font (face and style) with its Japanese font and, once asked
    // for, the Latin one: the face is turned into a font name once per style.
    struct Selected {
        QString face;
        bool bold = false, italic = false;
        Font *cid = nullptr;
        Font *latin = nullptr;
    };
    std::vector<Selected> selected;
    Selected *lastSelected = nullptr;

    // The run's width in 1/1000 em, the sum of its characters' widths (what
    // HPDF_Font_TextWidth gives, without its repeated lookups).
    static HPDF_UINT textWidth(Font &font, const QByteArray &bytes)
    {
        HPDF_UINT sum = 0;
        for (qsizetype i = 0; i < bytes.size();) {
            const auto b = static_cast<unsigned char>(bytes.at(i));
            const auto *raw = reinterpret_cast<const HPDF_BYTE *>(bytes.constData() + i);
            if (sjis::isLeadByte(b) && i + 1 < bytes.size()) {
                const quint16 code = quint16(b << 8 | static_cast<unsigned char>(bytes.at(i + 1)));
                auto it = font.pairWidths.find(code);
                if (it == font.pairWidths.end())
                    it = font.pairWidths.insert(code, HPDF_Font_TextWidth(font.font, raw, 2).width);
                sum += *it;
                i += 2;
                continue;
            }
            HPDF_UINT &w = font.singleWidths[b];
            if (w == kUnknownWidth)
                w = HPDF_Font_TextWidth(font.font, raw, 1).width;
            sum += w;
            ++i;
        }
        return sum;
    }

    // The bytes of the text last encoded: a run is measured and written
    // several times over (its cell, its extent, its pieces).
    QString encodedText;
    QByteArray encodedBytes;
    bool encodedOk = true;
    const QByteArray &encoded(const QString &text, bool *ok = nullptr)
    {
        if (text.size() != encodedText.size() ||
            (text.constData() != encodedText.constData() && text != encodedText)) {
            encodedBytes = sjis::encode(text, &encodedOk);
            encodedText = text;
        }
        if (ok)
            *ok = encodedOk;
        return encodedBytes;
    }

    static void HPDF_STDCALL onError(HPDF_STATUS code, HPDF_STATUS detail, void *self)
    {
        auto *impl = static_cast<Impl *>(self);
        impl->lastCode = code;
        impl->lastDetail = detail;
    }

    bool ok() const { return pdf && error.isEmpty(); }

    void fail(const QString &message)
    {
        if (error.isEmpty())
            error = message;
    }

    QString callFailed(const char *call) const
    {
        return QStringLiteral("%1 関数で失敗しました（エラー 0x%2、詳細 %3）。")
            .arg(QLatin1String(call))
            .arg(qulonglong(lastCode), 4, 16, QLatin1Char('0'))
            .arg(qulonglong(lastDetail));
    }

    bool check(const char *call, HPDF_STATUS status)
    {
        if (status == HPDF_OK)
            return true;
        if (lastCode == 0)
            lastCode = status;
        fail(callFailed(call));
        return false;
    }

    bool onPage()
    {
        if (!ok())
            return false;
        if (!page) {
            fail(QStringLiteral("ページを始める前に描こうとしました。"));
            return false;
        }
        return true;
    }

    qreal height() const { return page ? HPDF_Page_GetHeight(page) : 0; }

    void enterText()
    {
        if (!inText && check("HPDF_Page_BeginText", HPDF_Page_BeginText(page)))
            inText = true;
    }

    void leaveText()
    {
        if (inText) {
            inText = false;
            check("HPDF_Page_EndText", HPDF_Page_EndText(page));
        }
    }

    // The document's font of a libharu name and encoding, made at its first
    // use; nullptr (the failure kept) when libharu refuses it.
    Font *fontNamed(const QByteArray &name, const char *encoding)
    {
        const QByteArray key = name + '|' + encoding;
        const auto it = fonts.constFind(key);
        if (it != fonts.constEnd())
            return it->get();
        if (!ok())
            return nullptr;
        HPDF_Font font = HPDF_GetFont(pdf, name.constData(), encoding);
        if (!font) {
            fail(callFailed("HPDF_GetFont") + QStringLiteral(" (%1)").arg(QString::fromLatin1(name)));
            return nullptr;
        }
        return fonts.insert(key, std::make_shared<Font>(font))->get();
    }

    Selected *select(const DcFont &f)
    {
        const bool bold = f.weight >= 600;
        const auto same = [&](const Selected &s) { return s.bold == bold && s.italic == f.italic && s.face == f.face; };
        if (lastSelected && same(*lastSelected))
            return lastSelected;
        for (Selected &s : selected) {
            if (same(s)) {
                lastSelected = &s;
                return &s;
            }
        }
        Font *cid = fontNamed(platform::pdfFontName(f.face, f.weight, f.italic), platform::kPdfEncoding);
        if (!cid)
            return nullptr;
        selected.push_back(Selected{f.face, bold, f.italic, cid, nullptr});
        lastSelected = &selected.back();
        return lastSelected;
    }

    Font *font(const DcFont &f)
    {
        Selected *s = select(f);
        return s ? s->cid : nullptr;
    }

    // The standard Latin face of the same style, for the few half-width
    // characters that readers substituting the Japanese fonts draw wrongly.
    Font *latinFont(const DcFont &f)
    {
        Selected *s = select(f);
        if (!s)
            return nullptr;
        if (s->latin)
            return s->latin;
        const QByteArray cid = platform::pdfFontName(f.face, f.weight, f.italic);
        const bool serif = cid.contains("Mincho") || cid.contains("Mincyo");
        const bool bold = cid.contains(",Bold"), italic = cid.contains("Italic");
        QByteArray name = serif ? "Times" : "Helvetica";
        if (serif)
            name += bold && italic ? "-BoldItalic" : bold ? "-Bold" : italic ? "-Italic" : "-Roman";
        else if (bold || italic)
            name += bold && italic ? "-BoldOblique" : bold ? "-Bold" : "-Oblique";
        s->latin = fontNamed(name, "WinAnsiEncoding");
        return s->latin;
    }

    // The em size in points: a negative height is the character height, a
    // positive one the cell (ascent + descent).
    static qreal emOf(const DcFont &f, const Font &font)
    {
        if (f.height < 0)
            return -f.height;
        if (f.height > 0) {
            const int cell = font.ascent - font.descent;
            return cell > 0 ? f.height * 1000.0 / cell : f.height;
        }
        return 12;
    }

    void setFill(const QColor &c)
    {
        check("HPDF_Page_SetRGBFill", HPDF_Page_SetRGBFill(page, HPDF_REAL(c.redF()), HPDF_REAL(c.greenF()),
                                                           HPDF_REAL(c.blueF())));
    }

    void setPen(const DcPen &p)
    {
        check("HPDF_Page_SetLineWidth", HPDF_Page_SetLineWidth(page, HPDF_REAL(std::max<qreal>(0, p.width))));
        check("HPDF_Page_SetRGBStroke", HPDF_Page_SetRGBStroke(page, HPDF_REAL(p.colour.redF()),
                                                               HPDF_REAL(p.colour.greenF()),
                                                               HPDF_REAL(p.colour.blueF())));
        // Styled lines exist only one unit wide, as on the other devices.
        static const HPDF_UINT16 dash[] = {6, 2}, dot[] = {1, 1};
        if (p.width <= 1 && p.style == PS_DASH)
            check("HPDF_Page_SetDash", HPDF_Page_SetDash(page, dash, 2, 0));
        else if (p.width <= 1 && p.style == PS_DOT)
            check("HPDF_Page_SetDash", HPDF_Page_SetDash(page, dot, 2, 0));
        else
            check("HPDF_Page_SetDash", HPDF_Page_SetDash(page, nullptr, 0, 0));
    }

    // A path in device space (y downwards) onto the page (y upwards).
    void emitPath(const QPainterPath &p)
    {
        const qreal h = height();
        for (int i = 0; i < p.elementCount(); ++i) {
            const QPainterPath::Element e = p.elementAt(i);
            if (e.type == QPainterPath::MoveToElement) {
                check("HPDF_Page_MoveTo", HPDF_Page_MoveTo(page, HPDF_REAL(e.x), HPDF_REAL(h - e.y)));
            } else if (e.type == QPainterPath::LineToElement) {
                check("HPDF_Page_LineTo", HPDF_Page_LineTo(page, HPDF_REAL(e.x), HPDF_REAL(h - e.y)));
            } else if (e.type == QPainterPath::CurveToElement && i + 2 < p.elementCount()) {
                const QPainterPath::Element c2 = p.elementAt(i + 1), end = p.elementAt(i + 2);
                check("HPDF_Page_CurveTo",
                      HPDF_Page_CurveTo(page, HPDF_REAL(e.x), HPDF_REAL(h - e.y), HPDF_REAL(c2.x),
                                        HPDF_REAL(h - c2.y), HPDF_REAL(end.x), HPDF_REAL(h - end.y)));
                i += 2;
            }
        }
    }

    void fillPolygon(const QPolygonF &polygon, const QColor &colour)
    {
        leaveText();
        setFill(colour);
        QPainterPath p;
        p.addPolygon(polygon);
        p.closeSubpath();
        emitPath(p);
        check("HPDF_Page_Fill", HPDF_Page_Fill(page));
    }

    // The document-wide image of a source, loaded once; nullptr when libharu
    // refuses it (the document goes on without it).
    HPDF_Image image(const DcImage &source)
    {
        QByteArray key;
        if (source.isJpeg() && !source.filePath().isEmpty())
            key = "f:" + QFile::encodeName(source.filePath());
        else if (source.isJpeg())
            key = "j:" + QCryptographicHash::hash(source.jpegData(), QCryptographicHash::Sha1);
        else
            key = "i:" + QByteArray::number(source.decoded().cacheKey());
        const auto it = images.constFind(key);
        if (it != images.constEnd())
            return *it;

        HPDF_Image im = nullptr;
        if (source.isJpeg() && !source.filePath().isEmpty()) {
            im = HPDF_LoadJpegImageFromFile(pdf, QFile::encodeName(source.filePath()).constData());
        } else if (source.isJpeg()) {
            const QByteArray data = source.jpegData();
            im = HPDF_LoadJpegImageFromMem(pdf, reinterpret_cast<const HPDF_BYTE *>(data.constData()),
                                           HPDF_UINT(data.size()));
        } else {
            // Pictures that are not JPEG go in as RGB pixels, over white
            // where they are transparent.
            const QImage picture = source.decoded();
            if (picture.isNull())
                return nullptr;
            QImage rgb(picture.size(), QImage::Format_RGB888);
            rgb.fill(Qt::white);
            {
                QPainter painter(&rgb);
                painter.drawImage(0, 0, picture);
            }
            QByteArray pixels;
            pixels.reserve(qsizetype(rgb.width()) * rgb.height() * 3);
            for (int y = 0; y < rgb.height(); ++y)
                pixels.append(reinterpret_cast<const char *>(rgb.constScanLine(y)), qsizetype(rgb.width()) * 3);
            im = HPDF_LoadRawImageFromMem(pdf, reinterpret_cast<const HPDF_BYTE *>(pixels.constData()),
                                          HPDF_UINT(rgb.width()), HPDF_UINT(rgb.height()), HPDF_CS_DEVICE_RGB, 8);
        }
        if (!im) {
            // Not a failure of the document: libharu keeps nothing of it.
            HPDF_ResetError(pdf);
            lastCode = lastDetail = 0;
            return nullptr;
        }
        images.insert(key, im);
        return im;
    }
};

CPdfDC::CPdfDC(const QString &path)
    : CDCBase(72, 72, true), d(std::make_unique<Impl>())
{
    d->path = path;
    SetBkMode(TRANSPARENT);
    d->pdf = HPDF_New(&Impl::onError, d.get());
    if (!d->pdf) {
        d->fail(QStringLiteral("HPDF_New 関数で失敗しました。"));
        return;
    }
    if (d->check("HPDF_UseJPFonts", HPDF_UseJPFonts(d->pdf)))
        d->check("HPDF_UseJPEncodings", HPDF_UseJPEncodings(d->pdf));
}

CPdfDC::~CPdfDC()
{
    if (d->pdf)
        HPDF_Free(d->pdf);
}

void CPdfDC::setPageLayout(const QPageSize &size, QPageLayout::Orientation orientation)
{
    d->nextSize = size;
    d->nextOrientation = orientation;
}

int CPdfDC::StartPage()
{
    if (d->written)
        d->fail(QStringLiteral("書き終えたPDFにページを加えようとしました。"));
    if (!d->ok())
        return -1;
    if (d->page)
        EndPage();
    d->page = HPDF_AddPage(d->pdf);
    if (!d->page) {
        d->fail(d->callFailed("HPDF_AddPage"));
        return -1;
    }
    // libharu's own sizes where it has them, so that the page is what its
    // writers expect (A4 is 595.276 x 841.89 points).
    const HPDF_PageDirection direction =
        d->nextOrientation == QPageLayout::Landscape ? HPDF_PAGE_LANDSCAPE : HPDF_PAGE_PORTRAIT;
    const struct { QPageSize::PageSizeId id; HPDF_PageSizes size; } known[] = {
        {QPageSize::A3, HPDF_PAGE_SIZE_A3},         {QPageSize::A4, HPDF_PAGE_SIZE_A4},
        {QPageSize::A5, HPDF_PAGE_SIZE_A5},         {QPageSize::B4, HPDF_PAGE_SIZE_B4},
        {QPageSize::B5, HPDF_PAGE_SIZE_B5},         {QPageSize::Letter, HPDF_PAGE_SIZE_LETTER},
        {QPageSize::Legal, HPDF_PAGE_SIZE_LEGAL},   {QPageSize::Executive, HPDF_PAGE_SIZE_EXECUTIVE},
    };
    for (const auto &k : known)
        if (k.id == d->nextSize.id()) {
            d->check("HPDF_Page_SetSize", HPDF_Page_SetSize(d->page, k.size, direction));
            return d->ok() ? 1 : -1;
        }
    QSizeF points = d->nextSize.size(QPageSize::Point);
    if (d->nextOrientation == QPageLayout::Landscape)
        points.transpose();
    d->check("HPDF_Page_SetWidth", HPDF_Page_SetWidth(d->page, HPDF_REAL(points.width())));
    d->check("HPDF_Page_SetHeight", HPDF_Page_SetHeight(d->page, HPDF_REAL(points.height())));
    return d->ok() ? 1 : -1;
}

int CPdfDC::EndPage()
{
    if (!d->page)
        return -1;
    if (d->ok())
        d->leaveText();
    d->inText = false;
    d->page = nullptr;
    return d->ok() ? 1 : -1;
}

int CPdfDC::EndDoc()
{
    if (d->page)
        EndPage();
    if (d->written)
        d->fail(QStringLiteral("PDFは書き終えています。"));
    if (!d->ok())
        return -1;
    d->written = true;
    if (!d->check("HPDF_SaveToStream", HPDF_SaveToStream(d->pdf)))
        return -1;
    const HPDF_UINT32 size = HPDF_GetStreamSize(d->pdf);
    QByteArray bytes(qsizetype(size), '\0');
    HPDF_UINT32 read = size;
    HPDF_STATUS status = HPDF_ReadFromStream(d->pdf, reinterpret_cast<HPDF_BYTE *>(bytes.data()), &read);
    if (status == HPDF_STREAM_EOF && read == size) {
        HPDF_ResetError(d->pdf);
        status = HPDF_OK;
    }
    if (!d->check("HPDF_ReadFromStream", status))
        return -1;
    if (read != size || size == 0) {
        d->fail(QStringLiteral("HPDF_ReadFromStream 関数で失敗しました（%1 / %2 バイト）。").arg(read).arg(size));
        return -1;
    }
    // A temporary file beside the target, flushed to disk and renamed over
    // it only when every step of its write succeeded.
    if (!platform::writeFileReplacing(d->path, bytes)) {
        const int error = errno;
        d->fail(QStringLiteral("PDFファイル「%1」を書き込めませんでした。\n%2")
                    .arg(d->path, platform::writeFailureText(error)));
        return -1;
    }
    return 1;
}

QSizeF CPdfDC::pageSize() const
{
    if (d->page)
        return QSizeF(HPDF_Page_GetWidth(d->page), HPDF_Page_GetHeight(d->page));
    QSizeF points = d->nextSize.size(QPageSize::Point);
    if (d->nextOrientation == QPageLayout::Landscape)
        points.transpose();
    return points;
}

bool CPdfDC::failed() const
{
    return !d->ok();
}

QString CPdfDC::errorText() const
{
    return d->error;
}

// ---------------------------------------------------------------------------
// Measuring with libharu's fonts

qreal CPdfDC::pointHeight(int tenthsOfPoint) const
{
    return tenthsOfPoint / 10.0;
}

qreal CPdfDC::measureWidth(const QString &shown, const DcFont &f) const
{
    Impl::Font *font = d->font(f);
    if (!font || shown.isEmpty())
        return 0;
    return Impl::textWidth(*font, d->encoded(pdfText(shown))) * Impl::emOf(f, *font) / 1000.0;
}

CDCBase::FontMetricsF CPdfDC::measureFont(const DcFont &f) const
{
    FontMetricsF m;
    const Impl::Font *font = d->font(f);
    if (!font)
        return m;
    const qreal em = Impl::emOf(f, *font);
    m.em = em;
    m.ascent = font->ascent * em / 1000.0;
    m.descent = -font->descent * em / 1000.0;
    m.maxWidth = (font->box.right - font->box.left) * em / 1000.0;
    return m;
}

// ---------------------------------------------------------------------------
// Painting

void CPdfDC::paintTextRun(const QPointF &topLeft, const QString &shown, int underlineAt, const QRect &clip,
                          const State &s)
{
    const QString text = pdfText(shown);
    if (text.isEmpty() || !d->onPage())
        return;
    bool encodable = false;
    const QByteArray bytes = d->encoded(text, &encodable);
    if (!encodable) {
        d->fail(QStringLiteral("「%1」にはShift-JISで書けない文字があるため、PDFに書けません。").arg(text));
        return;
    }
    Impl::Font *font = d->font(s.font);
    if (!font)
        return;
    const qreal em = Impl::emOf(s.font, *font);
    const FontMetricsF fm = measureFont(s.font);
    const qreal width = measureWidth(text, s.font);
    const qreal h = d->height();
    // Device space: the cell's top-left corner, turned by the escapement
    // counter-clockwise as seen on the page.
    const qreal turn = s.font.escapement / 10.0;
    const QTransform cell = QTransform().translate(topLeft.x(), topLeft.y()).rotate(-turn);

    const bool clipped = !clip.isNull();
    if (clipped) {
        d->leaveText();
        d->check("HPDF_Page_GSave", HPDF_Page_GSave(d->page));
        d->check("HPDF_Page_Rectangle", HPDF_Page_Rectangle(d->page, HPDF_REAL(clip.left()),
                                                            HPDF_REAL(h - clip.top() - clip.height()),
                                                            HPDF_REAL(clip.width()), HPDF_REAL(clip.height())));
        d->check("HPDF_Page_Clip", HPDF_Page_Clip(d->page));
        d->check("HPDF_Page_EndPath", HPDF_Page_EndPath(d->page));
    }
    if (s.bkMode == OPAQUE)
        d->fillPolygon(cell.map(QPolygonF(QRectF(0, 0, width, fm.ascent + fm.descent))), s.bkColour);

    // Each piece at its place along the run, measured in the Japanese font.
    qreal advance = 0;
    bool turnedText = false;
    for (const TextPiece &piece : textPieces(bytes)) {
        const qreal cidWidth = Impl::textWidth(*font, piece.bytes) * em / 1000.0;
        HPDF_Font pieceFont = font->font;
        QByteArray shown = piece.bytes;
        qreal size = em, dx = 0;
        if (piece.latin) {
            Impl::Font *latin = d->latinFont(s.font);
            if (!latin)
                return;
            pieceFont = latin->font;
            // The yen sign's code in the Latin encoding (0x5C is the
            // backslash there).
            if (shown == "\\")
                shown = "\xA5";
            // Centred in the Japanese cell, made smaller when wider than it.
            const qreal latinWidth = Impl::textWidth(*latin, shown) * em / 1000.0;
            if (latinWidth > cidWidth && latinWidth > 0)
                size = em * cidWidth / latinWidth;
            dx = (cidWidth - latinWidth * size / em) / 2;
        }
        const QPointF origin = cell.map(QPointF(advance + dx, fm.ascent));
        advance += cidWidth;
        if (turn == 0) {
            d->enterText();
            d->check("HPDF_Page_SetFontAndSize", HPDF_Page_SetFontAndSize(d->page, pieceFont, HPDF_REAL(size)));
            d->setFill(s.textColour);
            d->check("HPDF_Page_TextOut", HPDF_Page_TextOut(d->page, HPDF_REAL(origin.x()), HPDF_REAL(h - origin.y()),
                                                            shown.constData()));
            continue;
        }
        // A turned run has its own text object, so that the next run starts
        // from an upright text matrix.
        if (!turnedText) {
            d->leaveText();
            d->enterText();
            turnedText = true;
        }
        d->check("HPDF_Page_SetFontAndSize", HPDF_Page_SetFontAndSize(d->page, pieceFont, HPDF_REAL(size)));
        d->setFill(s.textColour);
        const qreal a = turn * 3.14159265358979323846 / 180.0;
        d->check("HPDF_Page_SetTextMatrix",
                 HPDF_Page_SetTextMatrix(d->page, HPDF_REAL(std::cos(a)), HPDF_REAL(std::sin(a)),
                                         HPDF_REAL(-std::sin(a)), HPDF_REAL(std::cos(a)), HPDF_REAL(origin.x()),
                                         HPDF_REAL(h - origin.y())));
        d->check("HPDF_Page_ShowText", HPDF_Page_ShowText(d->page, shown.constData()));
    }
    if (turnedText)
        d->leaveText();

    // Underline: the whole run for an underlined font, else the prefixed
    // character.
    qreal x0 = -1, x1 = -1;
    if (s.font.underline) {
        x0 = 0;
        x1 = width;
    } else if (underlineAt >= 0 && underlineAt < text.size()) {
        x0 = measureWidth(text.left(underlineAt), s.font);
        x1 = measureWidth(text.left(underlineAt + 1), s.font);
    }
    if (x1 > x0) {
        const qreal y = fm.ascent + em * 0.1, thickness = std::max<qreal>(em * 0.05, 0.5);
        d->fillPolygon(cell.map(QPolygonF(QRectF(x0, y, x1 - x0, thickness))), s.textColour);
    }
    if (clipped) {
        d->leaveText();
        d->check("HPDF_Page_GRestore", HPDF_Page_GRestore(d->page));
    }
}

void CPdfDC::paintLine(const QPointF &from, const QPointF &to, const State &s)
{
    if (s.pen.style == PS_NULL || !d->onPage())
        return;
    d->leaveText();
    d->setPen(s.pen);
    const qreal h = d->height();
    d->check("HPDF_Page_MoveTo", HPDF_Page_MoveTo(d->page, HPDF_REAL(from.x()), HPDF_REAL(h - from.y())));
    d->check("HPDF_Page_LineTo", HPDF_Page_LineTo(d->page, HPDF_REAL(to.x()), HPDF_REAL(h - to.y())));
    d->check("HPDF_Page_Stroke", HPDF_Page_Stroke(d->page));
}

void CPdfDC::paintShape(const DcShapeCall &shape, const State &s)
{
    if (!d->onPage())
        return;
    const bool open = shape.shape == DcShape::Arc || shape.shape == DcShape::Polyline;
    const bool outlined = s.pen.style != PS_NULL;
    const bool filled = !open && !s.brush.null;
    if (!outlined && !filled)
        return;
    d->leaveText();
    if (outlined)
        d->setPen(s.pen);
    if (filled)
        d->setFill(s.brush.colour);
    d->emitPath(dcShapePath(shape, false));
    // Interiors as the system fills them: alternate (even-odd).
    if (open)
        d->check("HPDF_Page_Stroke", HPDF_Page_Stroke(d->page));
    else if (outlined && filled)
        d->check("HPDF_Page_ClosePathEofillStroke", HPDF_Page_ClosePathEofillStroke(d->page));
    else if (outlined)
        d->check("HPDF_Page_ClosePathStroke", HPDF_Page_ClosePathStroke(d->page));
    else
        d->check("HPDF_Page_Eofill", HPDF_Page_Eofill(d->page));
}

void CPdfDC::paintFill(const QRectF &rect, const QColor &colour)
{
    if (!d->onPage())
        return;
    d->fillPolygon(QPolygonF(rect), colour);
}

bool CPdfDC::paintImage(const QRectF &target, const DcImage &source)
{
    if (!d->onPage())
        return false;
    HPDF_Image im = d->image(source);
    if (!im)
        return false;
    d->leaveText();
    return d->check("HPDF_Page_DrawImage",
                    HPDF_Page_DrawImage(d->page, im, HPDF_REAL(target.left()),
                                        HPDF_REAL(d->height() - target.top() - target.height()),
                                        HPDF_REAL(target.width()), HPDF_REAL(target.height())));
}
