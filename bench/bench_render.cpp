// Document rendering figures (run by hand, not pass/fail):
//  - the PDF of a one-page invoice against a bare libharu program that
//    writes one page with the same texts, lines and fonts;
//  - a ten-page invoice, per page;
//  - one preview page painted offscreen at zoom 1.0;
//  - the same for a statement: one page against bare libharu, and the
//    45-page statement (720 items, Yoko) per page.
#include "benchtiming.h"
#include "render/pdfwriter.h"
#include "render/printd.h"
#include "render/printsnm.h"

#include "../tests/render/helper_render.h"

#include "platform/core/cp932.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>

#include <hpdf.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The tests' sample invoice in layout Yoko with `items` items and their details.
PrintDocData invoice(int items)
{
    return sample::document(u'S', PrintDirection::Yoko, sample::items(items, QStringLiteral("125,000"), true));
}

// What a page of the document holds, taken from the painter's calls: its
// texts and its line count (the PDF page draws the same texts and about as
// many rules).
struct PageContent {
    QList<QByteArray> texts;
    int lines = 0;
};

// A statement of the tests' sample rows in layout Yoko with `items` items and their details.
PrintDocData statement(int items)
{
    const QStringList row{QStringLiteral("2026"), QStringLiteral("D26-031501"), QStringLiteral("見積M26-031501"),
                          QStringLiteral("株式会社テスト商会"), QStringLiteral("事務所改装工事 明細"),
                          QStringLiteral("17,000"), QStringLiteral("1"), QStringLiteral("まだ"), QStringLiteral("9,000"),
                          QStringLiteral("47.1"), QString(), QString(), QStringLiteral("佐藤"), QStringLiteral("0"),
                          QStringLiteral(" ")};
    return sample::printData(u'D', row, sample::items(items, QStringLiteral("125,000"), true),
                             sample::baseSettings(PrintDirection::Yoko));
}

PageContent pageContent(const PrintDocData &data)
{
    CRecordingDC dc(600, true);
    if (data.letter() == u'D')
        CPrintD::drawD(dc, data, paperView(600));
    else
        CPrintSNM::drawSNM(dc, data, paperView(600));
    PageContent c;
    for (const auto &call : dc.calls()) {
        if (call.op == QLatin1String("TextOut"))
            c.texts << sjis::encode(QString(call.text).replace(QChar(0x00A5), u'\\'));
        else if (call.op == QLatin1String("LineTo") || call.op == QLatin1String("Arc"))
            ++c.lines;
    }
    return c;
}

// The bare program: libharu straight, one page, three fonts, the texts and lines.
void bareLibharu(const PageContent &content, const QByteArray &path, bool safe = false)
{
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    HPDF_UseJPFonts(pdf);
    HPDF_UseJPEncodings(pdf);
    HPDF_Font fonts[] = {HPDF_GetFont(pdf, "MS-Gothic", "90ms-RKSJ-H"),
                         HPDF_GetFont(pdf, "MS-Gothic,Bold", "90ms-RKSJ-H"),
                         HPDF_GetFont(pdf, "MS-Mincho,Bold", "90ms-RKSJ-H")};
    HPDF_Page page = HPDF_AddPage(pdf);
    HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A4, HPDF_PAGE_LANDSCAPE);
    HPDF_Page_BeginText(page);
    int i = 0;
    for (const QByteArray &t : content.texts) {
        HPDF_Page_SetFontAndSize(page, fonts[i % 3], 10.5);
        HPDF_Page_SetRGBFill(page, 0, 0.2f, 0);
        HPDF_Page_TextWidth(page, t.constData());
        HPDF_Page_TextOut(page, 50 + (i * 37) % 700, 550 - (i * 13) % 500, t.constData());
        ++i;
    }
    HPDF_Page_EndText(page);
    for (int k = 0; k < content.lines; ++k) {
        HPDF_Page_SetLineWidth(page, 0.5);
        HPDF_Page_SetRGBStroke(page, 0, 0.2f, 0);
        HPDF_Page_MoveTo(page, 50, 40 + k * 3);
        HPDF_Page_LineTo(page, 750, 40 + k * 3);
        HPDF_Page_Stroke(page);
    }
    if (safe) {
        // As the writer saves: to memory, then a temporary file flushed to
        // disk and renamed over the target.
        HPDF_SaveToStream(pdf);
        QByteArray bytes(qsizetype(HPDF_GetStreamSize(pdf)), '\0');
        HPDF_UINT32 size = HPDF_UINT32(bytes.size());
        HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE *>(bytes.data()), &size);
        QSaveFile file(QFile::decodeName(path));
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            file.commit();
    } else {
        HPDF_SaveToFile(pdf, path.constData());
    }
    HPDF_Free(pdf);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const int runs = 41;

    const PrintDocData one = invoice(8);
    const PageContent content = pageContent(one);
    const QString path = dir.filePath(QStringLiteral("one.pdf"));
    QString error;
    const double writer = medianMs(runs, [&] {
        if (!CPdfWriter::writeSNM(one, path, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
    });
    const QByteArray barePath = QFile::encodeName(dir.filePath(QStringLiteral("bare.pdf")));
    const double bare = medianMs(runs, [&] { bareLibharu(content, barePath); });
    std::printf("one-page invoice PDF: writer %.2f ms, bare libharu %.2f ms (%d texts, %d lines): %.2fx\n", writer,
                bare, int(content.texts.size()), content.lines, writer / bare);
    // The writer's safe save (flush to disk and rename) is most of the gap.
    const double bareSafe = medianMs(runs, [&] { bareLibharu(content, barePath, true); });
    std::printf("  bare libharu saved as the writer saves (flushed, renamed): %.2f ms: writer %.2fx\n", bareSafe,
                writer / bareSafe);

    const PrintDocData ten = invoice(8 + 15 * 9);
    const double tenPages = medianMs(11, [&] { CPdfWriter::writeSNM(ten, dir.filePath(QStringLiteral("ten.pdf")), &error); });
    std::printf("ten-page invoice PDF (%d pages): %.2f ms, %.2f ms per page\n", ten.pageCount, tenPages,
                tenPages / ten.pageCount);

    const PrintDocData screen = invoice(8);
    PrintView view;
    view.deviceScale = 6.0;
    view.fontScale = 10.4;
    view.pageToDraw = 1;
    QImage image(1140, 860, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    const double paint = medianMs(runs, [&] {
        CImageDC dc(&image);
        CPrintSNM::drawSNM(dc, screen, view);
    });
    std::printf("preview page painted offscreen at zoom 1.0: %.2f ms\n", paint);

    const PrintDocData oneStatement = statement(16);
    const PageContent statementContent = pageContent(oneStatement);
    const double statementWriter = medianMs(runs, [&] {
        if (!CPdfWriter::writeD(oneStatement, path, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
    });
    const double statementBare = medianMs(runs, [&] { bareLibharu(statementContent, barePath); });
    const double statementBareSafe = medianMs(runs, [&] { bareLibharu(statementContent, barePath, true); });
    std::printf("one-page statement PDF: writer %.2f ms, bare libharu %.2f ms (%d texts, %d lines): %.2fx; "
                "bare saved as the writer saves %.2f ms: %.2fx\n",
                statementWriter, statementBare, int(statementContent.texts.size()), statementContent.lines,
                statementWriter / statementBare, statementBareSafe, statementWriter / statementBareSafe);
    const PrintDocData long45 = statement(720);
    const double longStatement =
        medianMs(5, [&] { CPdfWriter::writeD(long45, dir.filePath(QStringLiteral("long.pdf")), &error); });
    std::printf("720-item statement PDF (%d pages): %.2f ms, %.2f ms per page\n", long45.pageCount, longStatement,
                longStatement / long45.pageCount);
    return 0;
}
