// Document rendering figures (run by hand, not pass/fail):
//  - the PDF of a one-page invoice against a bare libharu program that
//    writes one page with the same texts, lines and fonts;
//  - a ten-page invoice, per page;
//  - one preview page painted offscreen at zoom 1.0.
#include "render/pdfwriter.h"
#include "render/printsnm.h"

#include "platform/core/cp932.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <hpdf.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QStringList baseSettings()
{
    QStringList b(41);
    b[0] = QStringLiteral("株式会社サンプル商事");
    b[1] = QStringLiteral("〒150-0001 東京都渋谷区神宮前1-2-3");
    b[2] = QStringLiteral("TEL 03-1234-5678　FAX 03-1234-5679");
    b[3] = QStringLiteral("代表取締役　山田太郎");
    b[4] = QStringLiteral("info@example.co.jp");
    b[5] = QStringLiteral("三井住友銀行 渋谷支店<>普通 1234567<>");
    b[6] = b[7] = b[8] = b[17] = b[18] = b[21] = b[22] = QStringLiteral("0");
    b[6] = QStringLiteral("1");
    b[9] = QStringLiteral("1");
    b[10] = QStringLiteral("10");
    b[28] = QStringLiteral("1,0,0,0,0,0,0,0");
    b[29] = QStringLiteral("0,1,2,3,4");
    b[30] = QStringLiteral("1,1,1,1,1");
    b[31] = QStringLiteral("1,1,1,1,1");
    return b;
}

PrintDocData invoice(int items)
{
    QStringList r(31);
    r[0] = QStringLiteral("1");
    r[1] = QStringLiteral("S26-031501");
    r[2] = QStringLiteral("2026");
    r[3] = QStringLiteral("03月15日");
    r[4] = QStringLiteral("佐藤");
    r[5] = QStringLiteral("株式会社テスト商会");
    r[6] = QStringLiteral("御中");
    r[7] = QStringLiteral("事務所改装工事");
    r[8] = QStringLiteral("1,100,000");
    r[9] = QStringLiteral("100,000");
    r[10] = QStringLiteral("1,000,000");
    r[11] = QStringLiteral("10");
    r[12] = QStringLiteral("600,000#0#0#0");
    r[14] = QStringLiteral("備考一行目<>備考二行目<>備考三行目<>0");
    r[30] = QStringLiteral("2026年4月30日");
    QList<ItemRow> rows;
    for (int k = 0; k < items; ++k) {
        rows << ItemRow{2 * k, {QStringLiteral("品目%1 内装工事").arg(k + 1), QStringLiteral("2"), QStringLiteral("式"),
                                QStringLiteral("62,500"), QStringLiteral("125,000")}};
        rows << ItemRow{2 * k + 1, {QStringLiteral("詳細 %1").arg(k + 1)}};
    }
    return makePrintDocData(u'S', r, rows, baseSettings());
}

template <typename F>
double medianMs(int runs, F f)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// What a page of the document holds, taken from the painter's calls: its
// texts and its line count (the PDF page draws the same texts and about as
// many rules).
struct PageContent {
    QList<QByteArray> texts;
    int lines = 0;
};

PageContent pageContent(const PrintDocData &data)
{
    CRecordingDC dc(600, true);
    CPrintSNM::drawSNM(dc, data);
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
void bareLibharu(const PageContent &content, const QByteArray &path)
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
    HPDF_SaveToFile(pdf, path.constData());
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

    const PrintDocData ten = invoice(8 + 15 * 9);
    const double tenPages = medianMs(11, [&] { CPdfWriter::writeSNM(ten, dir.filePath(QStringLiteral("ten.pdf")), &error); });
    std::printf("ten-page invoice PDF (%d pages): %.2f ms, %.2f ms per page\n", ten.pageCount, tenPages,
                tenPages / ten.pageCount);

    PrintDocData screen = invoice(8);
    screen.deviceScale = 6.0;
    screen.fontScale = 10.4;
    screen.pageToDraw = 1;
    QImage image(1140, 860, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    const double paint = medianMs(runs, [&] {
        CImageDC dc(&image);
        CPrintSNM::drawSNM(dc, screen);
    });
    std::printf("preview page painted offscreen at zoom 1.0: %.2f ms\n", paint);
    return 0;
}
