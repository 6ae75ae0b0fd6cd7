// Figures of the cover page and the list print (run by hand, not pass/fail):
//  - the PDF of a one-page invoice with its cover against the same without
//    it: what the cover costs beside a document page;
//  - one list print page painted offscreen at zoom 1;
//  - a list of 1,000 rows (77 pages) printed to a PDF file through QPrinter
//    at 600 dpi, per page.
#include "benchtiming.h"
#include "platform/win/dc.h"
#include "render/pdfwriter.h"
#include "render/printmg.h"

#include "../tests/render/helper_render.h"

#include <QApplication>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const int runs = 101;
    QString error;

    const PrintDocData invoice =
        sample::document(u'S', PrintDirection::Yoko, sample::items(8, QStringLiteral("125,000"), true));
    const QString path = dir.filePath(QStringLiteral("invoice.pdf"));
    const CPdfWriter::CoverWriter cover = CPdfWriter::coverWriter(invoice);
    // A document page: what a second page adds to the file.
    const PrintDocData twoPages =
        sample::document(u'S', PrintDirection::Yoko, sample::items(8 + 15, QStringLiteral("125,000"), true));
    // The three files in turn, so that a busy machine weighs on each alike.
    std::vector<double> alone, withCover, two;
    for (int i = 0; i < runs; ++i) {
        alone.push_back(medianCpuMs(1, [&] { CPdfWriter::writeSNM(invoice, path, &error); }));
        withCover.push_back(medianCpuMs(1, [&] { CPdfWriter::writeSNM(invoice, path, &error, cover); }));
        two.push_back(medianCpuMs(1, [&] { CPdfWriter::writeSNM(twoPages, path, &error); }));
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double a = median(alone), c = median(withCover), t = median(two);
    std::printf("one-page invoice PDF (CPU): %.2f ms alone, %.2f ms with its cover, %.2f ms with a second page:\n"
                "  the cover %.2f ms against a document page %.2f ms: %.2fx\n",
                a, c, t, c - a, t - a, (c - a) / (t - a));

    const ListPrintRequest list = sample::listRequest(u'S', 1000);
    const ListPainterTable &table = listPrintLayouts().invoices.table(false);
    PrintView view;
    view.deviceScale = 6.5;
    view.fontScale = 10.0;
    view.pageToDraw = 2;
    QImage image(1120, 750, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    const double paint = medianCpuMs(runs, [&] {
        CImageDC dc(&image);
        drawMg(dc, table, list, view);
    });
    std::printf("list print page painted offscreen at zoom 1 (CPU): %.2f ms\n", paint);

    const int pages = listPageCount(int(list.rows.size()));
    const double printed = medianMs(5, [&] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("list.pdf")));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setPageSize(QPageSize(QPageSize::A4));
        CPrinterDC dc(&printer);
        dc.StartDoc(QStringLiteral("請求書リスト印刷"));
        PrintView paper;
        paper.deviceScale = 600.0 / dc.logPixelsX();
        drawMg(dc, table, list, paper);
        dc.EndDoc();
    });
    std::printf("list of %d rows printed to a PDF at 600 dpi (%d pages): %.1f ms, %.2f ms per page\n",
                int(list.rows.size()), pages, printed, printed / pages);
    return 0;
}
