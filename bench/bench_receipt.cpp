// Receipt figures (run by hand, not pass/fail), each run in turn with its
// baseline (wall and CPU time of the process, medians, and the median ratio
// pair by pair):
//  - the receipt PDF (writeRe) against a bare libharu program writing the
//    same texts, lines and seal image on an A5 page: goal at most 2x;
//  - isReceiptExist on a Re<year>.inx of 10,000 rows, the receipt not there
//    (the whole file looked at), against reading the file's bytes: goal at
//    most 2x.
#include "benchpdf.h"
#include "benchstore.h"
#include "benchtiming.h"
#include "model/docconversion.h"
#include "render/receiptform.h"
#include "store/docstore.h"
#include "store/workfolders.h"

#include "../tests/render/helper_render.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <hpdf.h>

#include <cstdio>

namespace {

// libharu straight: an A5 page, two fonts, the receipt's texts, its lines,
// the band and the seal image, saved as the writer saves (flushed, renamed).
void bareLibharu(const QList<QByteArray> &texts, int lines, const QByteArray &jpeg, const QByteArray &path)
{
    HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
    HPDF_UseJPFonts(pdf);
    HPDF_UseJPEncodings(pdf);
    HPDF_Font fonts[] = {HPDF_GetFont(pdf, "MS-Mincho", "90ms-RKSJ-H"),
                         HPDF_GetFont(pdf, "MS-Mincho,Bold", "90ms-RKSJ-H")};
    HPDF_Page page = HPDF_AddPage(pdf);
    HPDF_Page_SetSize(page, HPDF_PAGE_SIZE_A5, HPDF_PAGE_LANDSCAPE);
    HPDF_Page_SetRGBFill(page, 1, 1, 0.6f);
    HPDF_Page_Rectangle(page, 60, 250, 475, 32);
    HPDF_Page_Fill(page);
    HPDF_Image image = HPDF_LoadJpegImageFromFile(pdf, jpeg.constData());
    if (image)
        HPDF_Page_DrawImage(page, image, 400, 150, 60, 60);
    int i = 0;
    for (const QByteArray &t : texts) {
        HPDF_Page_BeginText(page);
        HPDF_Page_SetFontAndSize(page, fonts[i % 2], 11);
        HPDF_Page_SetRGBFill(page, 0, 0, 0);
        HPDF_Page_TextWidth(page, t.constData());
        HPDF_Page_TextOut(page, 60 + (i * 37) % 400, 380 - (i * 13) % 300, t.constData());
        HPDF_Page_EndText(page);
        ++i;
    }
    for (int k = 0; k < lines; ++k) {
        HPDF_Page_SetLineWidth(page, 0.5);
        HPDF_Page_SetRGBStroke(page, 0, 0, 0);
        HPDF_Page_MoveTo(page, 80, 100 + k * 3);
        HPDF_Page_LineTo(page, 290, 100 + k * 3);
        HPDF_Page_Stroke(page);
    }
    saveLikeTheWriters(pdf, path);
    HPDF_Free(pdf);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const platform::DocumentsFolderSeam::Installer documents(dir.filePath(QStringLiteral("Docs")));
    QDir().mkpath(dir.filePath(QStringLiteral("Docs")));
    setupWorkFolders();
    createDataFolders();
    const QString seal = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../tests/data/seal.jpg"));
    QFile::copy(seal, sealImagePath(1));
    const int runs = 41;

    // --- the receipt PDF ---
    const ReceiptPrintData data = sample::receipt();
    QList<QByteArray> texts;
    int lines = 0;
    {
        CRecordingDC dc(600, true);
        drawRe(dc, data, paperView(600));
        for (const auto &call : dc.calls()) {
            if (call.op == QLatin1String("TextOut"))
                texts << sjis::encode(QString(call.text).replace(QChar(0x00A5), u'\\'));
            else if (call.op == QLatin1String("LineTo"))
                ++lines;
        }
    }
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    const QByteArray barePath = QFile::encodeName(dir.filePath(QStringLiteral("bare.pdf")));
    QString error;
    const Paired pdf = paired(runs, [&] {
        if (!writeRe(data, path, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
    }, [&] { bareLibharu(texts, lines, QFile::encodeName(seal), barePath); });
    std::printf("receipt PDF (%d texts, %d lines, seal; goal <= 2x):\n", int(texts.size()), lines);
    reportPaired("writeRe", "bare libharu, saved alike", pdf);

    // --- isReceiptExist on 10,000 rows ---
    const QString index = docIndexFile(docKind(u'R'), QStringLiteral("2025"));
    QByteArray bytes;
    for (int i = 0; i < 10000; ++i) {
        const int month = 12 - (i * 12) / 10000;
        bytes += sjis::encode(QStringLiteral("0\tR25-%1\t2025\t%2月%3日\t宛名ソ表能登%4\t%5\t但書として\t担当\t"
                                             "税抜金額 \\10,000-\t消費税額(10%) \\1,000-\t請求No.S25-%1\t\tまだ\t\t")
                                  .arg(i, 6, 10, QLatin1Char('0'))
                                  .arg(month, 2, 10, QLatin1Char('0'))
                                  .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                  .arg(i)
                                  .arg(QLocale::c().toString(1000 + i))) +
                 "\r\n";
    }
    QFile f(index);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.close();
    // Not there: the whole file is looked at.
    const ReceiptSource missing{QStringLiteral("S25-999999"), QStringLiteral("どこにもない"), QString(),
                                QStringLiteral("2025/01/05"), QStringLiteral("1,000"), QStringLiteral("10"),
                                QStringLiteral("0")};
    std::printf("isReceiptExist on 10,000 rows (goal <= 2x):\n");
    const Paired exist = paired(21, [&] {
        if (isReceiptExist(missing) != ReceiptExists::No)
            std::fprintf(stderr, "the receipt was found\n");
    }, [&] { sink(readKept(index).size()); });
    reportPaired("isReceiptExist (not there)", "read the index's bytes", exist);
    return 0;
}
