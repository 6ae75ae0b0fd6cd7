// The printer device: pages at 600 dpi, its sheet and printable offset.
#include "platform/win/dc.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TstPrinterDc : public QObject
{
    Q_OBJECT
private slots:
    void writesPagesAt600Dpi();
};

void TstPrinterDc::writesPagesAt600Dpi()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(300);   // whatever the device says, the context works at 600
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 20, 10, 20), QPageLayout::Millimeter);
    {
        CPrinterDC dc(&printer);
        QCOMPARE(dc.logPixelsX(), 600);
        // The sheet (210 x 297 mm) and where the printable area starts on
        // it, at 600 dpi (the PDF printer rounds its sheet to whole points).
        QVERIFY(std::abs(dc.pageSize().width() - 4961) < 4 && std::abs(dc.pageSize().height() - 7016) < 4);
        QVERIFY(std::abs(dc.printableOffset().x() - 236) < 4 && std::abs(dc.printableOffset().y() - 472) < 4);
        QVERIFY(dc.StartDoc(QStringLiteral("請求書")) > 0);
        QCOMPARE(printer.resolution(), 600);
        for (int page = 1; page <= 2; ++page) {
            QVERIFY(dc.StartPage() > 0);
            dc.SelectPointFont(QStringLiteral("ＭＳ 明朝"), 200);
            dc.SetBkMode(TRANSPARENT);
            dc.TextOut(600, 600, QStringLiteral("請求書 %1").arg(page));
            dc.Rectangle(600, 1000, 4000, 1400);
            QVERIFY(dc.EndPage() > 0);
        }
        QVERIFY(dc.EndDoc() > 0);
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    QVERIFY(info.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+2")));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(out.contains(QStringLiteral("請求書 1")) && out.contains(QStringLiteral("請求書 2")), qPrintable(out));
}

QTEST_MAIN(TstPrinterDc)
#include "tst_printerdc.moc"
