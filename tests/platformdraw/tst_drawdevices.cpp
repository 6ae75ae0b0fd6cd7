// One page of drawing calls on the recording device, the image device and
// the PDF device. The PDF is read back with poppler: its texts with
// pdftotext, its pixels with pdftoppm at the image device's resolution (so
// both rasters are checked at the same places), its JPEG with pdfimages.
#include "platform/core/cp932.h"
#include "platform/core/fileops.h"
#include "platform/draw/dc.h"
#include "platform/draw/fonts.h"
#include "platform/draw/pdfdc.h"
#include "testsupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <hpdf.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace {

const QString kSeal = QStringLiteral(SOLBECK_TEST_DATA "/seal.jpg");
const QString kTitle = QStringLiteral("請求書ABC123");
const QString kTotal = QStringLiteral("合計金額");
constexpr int kDpi = 144;   // the image device and pdftoppm: two pixels per point

// The page, in points, drawn on a device of any resolution.
struct Scene {
    QRectF titleCell;          // where the device says the title's cell is (device units)
    qreal totalBaseline = 0;   // device units
    bool sealDrawn = false;
    QSize titleExtent;
};

Scene drawScene(CDCBase &dc)
{
    const qreal k = dc.logPixelsX() / 72.0;
    auto P = [k](qreal points) { return points * k; };
    Scene s;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(QColor(0, 0, 0));
    dc.SelectPointFont(QStringLiteral("ＭＳ ゴシック"), 200);
    dc.TextOut(P(40), P(30), kTitle);
    s.titleExtent = dc.GetTextExtent(kTitle);
    s.titleCell = QRectF(P(40), P(30), dc.textWidth(kTitle), s.titleExtent.height());

    dc.SelectPointFont(QStringLiteral("ＭＳ 明朝"), 200, 700);
    dc.SetTextAlign(TA_BASELINE);
    dc.TextOut(P(40), P(100), kTotal);
    dc.SetTextAlign(TA_TOP);
    s.totalBaseline = P(100);

    dc.SelectPen(PS_SOLID, P(2), QColor(0, 0, 0));
    dc.MoveTo(P(40), P(120));
    dc.LineTo(P(300), P(120));

    dc.SelectPen(PS_SOLID, P(2), QColor(0, 0, 255));
    dc.SelectBrush(DcBrush::solid(QColor(255, 255, 160)));
    dc.Rectangle(P(40), P(140), P(140), P(200));

    dc.SelectPen(PS_SOLID, P(2), QColor(255, 0, 0));
    dc.SelectBrush(DcBrush::solid(QColor(0, 200, 0)));
    dc.RoundRect(P(160), P(140), P(260), P(200), P(40), P(40));

    dc.SelectPen(PS_NULL, 0, QColor());
    dc.SelectBrush(DcBrush::solid(QColor(0, 0, 255)));
    dc.Ellipse(P(280), P(140), P(380), P(200));

    // The upper half: counter-clockwise from three o'clock to nine.
    dc.SelectPen(PS_SOLID, P(3), QColor(0, 0, 0));
    dc.Arc(P(400), P(140), P(500), P(200), P(500), P(170), P(400), P(170));

    dc.SelectPen(PS_NULL, 0, QColor());
    dc.SelectBrush(DcBrush::solid(QColor(255, 0, 255)));
    dc.Polygon(QPolygonF({QPointF(P(40), P(220)), QPointF(P(140), P(220)), QPointF(P(90), P(280))}));

    // The seal: one image pixel per point.
    s.sealDrawn = dc.StretchImage(DcImage::fromFile(kSeal), P(400), P(220), P(120), P(120));
    return s;
}

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF's page rendered by poppler at the image device's resolution, as
// RGB32; null when poppler cannot render it.
QImage rendered(const QString &pdf, const QString &stem)
{
    if (!run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-png"),
                                          QStringLiteral("-singlefile"), pdf, stem})
             .isEmpty())
        return QImage();
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

bool near(QRgb pixel, const QColor &want, int tolerance = 70)
{
    return std::abs(qRed(pixel) - want.red()) <= tolerance && std::abs(qGreen(pixel) - want.green()) <= tolerance
           && std::abs(qBlue(pixel) - want.blue()) <= tolerance;
}

// The box of the dark pixels inside a region.
QRect inkIn(const QImage &img, const QRect &region)
{
    QRect ink;
    const QRect r = region.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 110)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

class TstDrawDevices : public QObject
{
    Q_OBJECT
private slots:
    void sameCallsOnThreeDevices();
    void pdfExtentsAreLibharuWidths_data();
    void pdfExtentsAreLibharuWidths();
    void pdfFailuresWriteNothing();
    void pdfWriteTheDiskFailsLeavesTheOldFile_data();
    void pdfWriteTheDiskFailsLeavesTheOldFile();
    void pdfKeepsTheModeOfTheFileItReplaces();
    void missingImagesDrawNothingAndThePageGoesOn();
    void pdfShowsACarriedByteAsTheGetaMark();
    void pdfHalfWidthSignsStayInTheirCells();

private:
    static void checkRaster(const QImage &img, const Scene &s, const QString &device);
};

void TstDrawDevices::checkRaster(const QImage &img, const Scene &s, const QString &device)
{
    const auto at = [&](qreal x, qreal y) { return img.pixel(qRound(x * 2), qRound(y * 2)); };
    const auto where = [&](const char *what) {
        return QString(device + QStringLiteral(": ") + QLatin1String(what)).toUtf8();
    };

    // The title sits in its cell: ink starts at its top-left corner and
    // stays inside the measured extent.
    const QRect cell = s.titleCell.toAlignedRect();
    const QRect ink = inkIn(img, cell.adjusted(-30, -30, 30, 30));
    QVERIFY2(!ink.isEmpty(), where("title ink").constData());
    QVERIFY2(cell.adjusted(-2, -2, 2, 2).contains(ink), where("title inside its cell").constData());
    QVERIFY2(ink.left() - cell.left() < 8 && ink.top() - cell.top() < 16,
             where("title at the top-left").constData());
    QVERIFY2(cell.right() - ink.right() < 12, where("title ends where measured").constData());

    // The baseline text stands on its baseline.
    const QRect total = inkIn(img, QRect(70, int(s.totalBaseline) - 60, 300, 80));
    QVERIFY2(!total.isEmpty(), where("baseline text").constData());
    QVERIFY2(total.bottom() <= s.totalBaseline + 8 && total.bottom() >= s.totalBaseline - 6,
             where("on the baseline").constData());
    QVERIFY2(total.top() >= s.totalBaseline - 40, where("above the baseline").constData());

    // The shapes, at places in points, each with the colour it must have.
    const QColor white(255, 255, 255), black(0, 0, 0);
    const struct { qreal x, y; QColor colour; int tolerance; const char *what; } places[] = {
        {170, 120, black, 70, "line"},
        {170, 124, white, 70, "line is thin"},
        {40, 170, QColor(0, 0, 255), 70, "rectangle outline"},
        {90, 170, QColor(255, 255, 160), 30, "rectangle interior"},
        {37, 170, white, 70, "outside the rectangle"},
        {210, 170, QColor(0, 200, 0), 30, "round rectangle interior"},
        {210, 140, QColor(255, 0, 0), 70, "round rectangle outline"},
        {162, 142, white, 70, "round corner"},
        {330, 170, QColor(0, 0, 255), 30, "ellipse"},
        {283, 143, white, 70, "outside the ellipse"},
        {450, 140, black, 70, "arc, upper half"},
        {450, 200, white, 70, "no arc below"},
        {450, 170, white, 70, "an arc is not filled"},
        {90, 240, QColor(255, 0, 255), 30, "polygon"},
        {50, 270, white, 70, "outside the polygon"},
        {460, 226, QColor(200, 30, 30), 80, "seal ring"},   // the seal's red ring at its top
        {402, 222, white, 30, "seal corner"},
    };
    for (const auto &p : places)
        QVERIFY2(near(at(p.x, p.y), p.colour, p.tolerance), where(p.what).constData());
}

void TstDrawDevices::sameCallsOnThreeDevices()
{
    // Recording: the calls in order, with the exact values given.
    CRecordingDC rec(kDpi, true);
    const Scene r = drawScene(rec);
    QVERIFY(r.sealDrawn);
    QStringList ops;
    for (const auto &c : rec.calls())
        ops << c.op;
    QCOMPARE(ops, (QStringList{"TextOut", "TextOut", "LineTo", "Rectangle", "RoundRect", "Ellipse", "Arc", "Polygon",
                               "StretchImage"}));
    QCOMPARE(rec.texts(), (QStringList{kTitle, kTotal}));
    const auto baseline = rec.calls().at(1);
    QCOMPARE(baseline.flags, unsigned(TA_BASELINE));
    QCOMPARE(baseline.posF, QPointF(80, 200));
    QCOMPARE(baseline.font.weight, 700);
    QCOMPARE(rec.calls().at(4).rectF, QRectF(QPointF(320, 280), QPointF(520, 400)));
    QCOMPARE(rec.calls().at(6).pointsF, QPolygonF({QPointF(1000, 340), QPointF(800, 340)}));
    const auto seal = rec.calls().at(8);
    QCOMPARE(seal.imageFile, kSeal);
    QVERIFY(seal.imageJpeg);
    QCOMPARE(seal.imageSize, QSize(120, 120));

    // The image device at the same resolution measures as the recording.
    QImage img(1191, 840, QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(kDpi / 0.0254));
    img.setDotsPerMeterY(qRound(kDpi / 0.0254));
    img.fill(Qt::white);
    Scene i;
    {
        CImageDC dc(&img);
        QCOMPARE(dc.logPixelsX(), kDpi);
        QCOMPARE(dc.pageSize(), QSizeF(1191, 840));
        i = drawScene(dc);
    }
    QVERIFY(i.sealDrawn);
    QCOMPARE(i.titleExtent, r.titleExtent);
    checkRaster(img, i, QStringLiteral("image"));

    // The PDF device, in points on an A5 landscape sheet.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("三つの装置.pdf"));
    Scene p;
    {
        CPdfDC pdf(path);
        pdf.setPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape);
        QCOMPARE(pdf.logPixelsX(), 72);
        QVERIFY(pdf.StartPage() > 0);
        QCOMPARE(pdf.pageSize(), QSizeF(qreal(HPDF_REAL(595.276)), qreal(HPDF_REAL(419.528))));
        QCOMPARE(pdf.printableOffset(), QPointF());
        p = drawScene(pdf);
        QVERIFY(pdf.EndPage() > 0);
        QVERIFY2(pdf.EndDoc() > 0, qPrintable(pdf.errorText()));
        QVERIFY(!pdf.failed());
    }
    QVERIFY(p.sealDrawn);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("三つの装置.pdf")});

    const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QVERIFY2(text.contains(kTitle) && text.contains(kTotal), qPrintable(text));
    const QString fonts = run(QStringLiteral("pdffonts"), {path});
    QVERIFY2(fonts.contains(QRegularExpression("MS-Gothic\\s.*90ms-RKSJ-H")), qPrintable(fonts));
    QVERIFY2(fonts.contains(QRegularExpression("MS-Mincho,Bold\\s.*90ms-RKSJ-H")), qPrintable(fonts));
    // The seal went in as the JPEG it is: DCT, 120 x 120, byte for byte.
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    QVERIFY2(images.contains(QRegularExpression("\\s120\\s+120\\s+rgb\\s+3\\s+8\\s+jpeg\\s")), qPrintable(images));
    QVERIFY(run(QStringLiteral("pdfimages"), {QStringLiteral("-j"), path, dir.filePath(QStringLiteral("img"))})
                .isEmpty());
    QFile extracted(dir.filePath(QStringLiteral("img-000.jpg"))), original(kSeal);
    QVERIFY(extracted.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    QCOMPARE(extracted.readAll(), original.readAll());

    const QImage page = rendered(path, dir.filePath(QStringLiteral("page")));
    QVERIFY(!page.isNull());
    QCOMPARE(page.size(), img.size());
    // The PDF device measured in points: its cell, in the raster's pixels.
    p.titleCell = QRectF(p.titleCell.topLeft() * 2, p.titleCell.size() * 2);
    p.totalBaseline *= 2;
    checkRaster(page, p, QStringLiteral("pdf"));
}

void TstDrawDevices::pdfExtentsAreLibharuWidths_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("tenths");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("pdfFont");
    QTest::newRow("ゴシック, half- and full-width") << "ＭＳ ゴシック" << 400 << 111 << "請求書 No.12 ｱｲｳ"
                                                     << QByteArray("MS-Gothic");
    QTest::newRow("明朝 bold, yen") << "ＭＳ 明朝" << 700 << 160 << "\\12,000-" << QByteArray("MS-Mincho,Bold");
    QTest::newRow("Ｐゴシック, proportional") << "ＭＳ Ｐゴシック" << 400 << 106 << "Wiiiii 見積" << QByteArray("MS-PGothic");
    QTest::newRow("Ｐ明朝") << "ＭＳ Ｐ明朝" << 400 << 97 << "納品書" << QByteArray("MS-PMincho");
    QTest::newRow("libharu's old name") << "MS-Mincyo" << 400 << 100 << "注文書" << QByteArray("MS-Mincho");
    QTest::newRow("MS UI Gothic") << "MS UI Gothic" << 400 << 90 << "担当" << QByteArray("MS-PGothic");
}

void TstDrawDevices::pdfExtentsAreLibharuWidths()
{
    QFETCH(QString, face);
    QFETCH(int, weight);
    QFETCH(int, tenths);
    QFETCH(QString, text);
    QFETCH(QByteArray, pdfFont);
    QCOMPARE(platform::pdfFontName(face, weight), pdfFont);

    // libharu's own width of the Shift-JIS bytes, as the PDF writers take it.
    HPDF_Doc doc = HPDF_New(nullptr, nullptr);
    QVERIFY(doc);
    HPDF_UseJPFonts(doc);
    HPDF_UseJPEncodings(doc);
    HPDF_Page page = HPDF_AddPage(doc);
    HPDF_Font font = HPDF_GetFont(doc, pdfFont.constData(), "90ms-RKSJ-H");
    QVERIFY(font);
    HPDF_Page_SetFontAndSize(page, font, HPDF_REAL(tenths / 10.0));
    const QByteArray bytes = sjis::encode(text);
    const qreal expected = HPDF_Page_TextWidth(page, bytes.constData());
    const int ascent = HPDF_Font_GetAscent(font), descent = HPDF_Font_GetDescent(font);
    HPDF_Free(doc);

    CPdfDC dc(QStringLiteral("/nonexistent/never-written.pdf"));
    dc.SelectPointFont(face, tenths, weight);
    QCOMPARE(dc.currentFont().height, -tenths / 10.0);
    QVERIFY(std::abs(dc.textWidth(text) - expected) < 0.01);
    QCOMPARE(dc.GetTextExtent(text).width(), int(std::ceil(expected - 0.01)));
    QCOMPARE(dc.GetTextExtent(text).height(), int(std::ceil((ascent - descent) * tenths / 10000.0 - 0.01)));
    QVERIFY(expected > 0);
    QVERIFY(!dc.failed());
}

void TstDrawDevices::pdfFailuresWriteNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the previous file") > 0);
    old.close();

    struct Case {
        const char *name;
        std::function<void(CPdfDC &)> draw;
        QString error;
    };
    const QList<Case> cases = {
        {"drawing before a page", [](CPdfDC &dc) { dc.TextOut(10, 10, QStringLiteral("見積")); },
         QStringLiteral("ページを始める前")},
        {"a character Shift-JIS lacks",
         [](CPdfDC &dc) {
             dc.StartPage();
             dc.TextOut(10, 10, QStringLiteral("御見積\u00e9"));
         },
         QStringLiteral("Shift-JIS")},
        {"a call libharu refuses",
         [](CPdfDC &dc) {
             dc.StartPage();
             dc.SelectPointFont(QStringLiteral("ＭＳ 明朝"), 7000);   // larger than libharu's fonts go
             dc.TextOut(10, 10, QStringLiteral("見積"));
         },
         QStringLiteral("HPDF_Page_SetFontAndSize")},
    };
    for (const Case &c : cases) {
        CPdfDC dc(path);
        c.draw(dc);
        QVERIFY2(dc.failed(), c.name);
        QVERIFY2(dc.errorText().contains(c.error), qPrintable(dc.errorText()));
        // Everything after the failure is skipped; the file is not written.
        dc.StartPage();
        dc.Rectangle(0, 0, 100, 100);
        QVERIFY2(dc.EndDoc() <= 0, c.name);
        QVERIFY2(old.open(QIODevice::ReadOnly), c.name);
        QCOMPARE(old.readAll(), QByteArray("the previous file"));
        old.close();
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("doc.pdf")});

    // A target that cannot be written is reported, not taken for success.
    CPdfDC dc(dir.filePath(QStringLiteral("missing/doc.pdf")));
    QVERIFY(dc.StartPage() > 0);
    QVERIFY(dc.EndDoc() <= 0);
    QVERIFY(dc.errorText().contains(QStringLiteral("missing/doc.pdf")));
}

void TstDrawDevices::pdfWriteTheDiskFailsLeavesTheOldFile_data()
{
    QTest::addColumn<int>("step");   // platform::WriteStep
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("said");
    const QString full = QStringLiteral("ディスクの空き容量が不足しています。");
    QTest::newRow("write: disk full") << int(platform::WriteStep::Write) << ENOSPC << full;
    QTest::newRow("fsync: write-back error") << int(platform::WriteStep::Fsync) << EIO << QString::fromLocal8Bit(strerror(EIO));
    QTest::newRow("close: write-back error") << int(platform::WriteStep::Close) << EIO << QString::fromLocal8Bit(strerror(EIO));
}

// A one-page PDF (well under any write buffer) written onto a file that
// stands, the disk failing a step of the write: the old file stays byte for
// byte, nothing is left beside it, and EndDoc says what failed.
void TstDrawDevices::pdfWriteTheDiskFailsLeavesTheOldFile()
{
    QFETCH(int, step);
    QFETCH(int, error);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the previous file") > 0);
    old.close();
    const FailingWrites disk(platform::WriteStep(step), error, dir.path());
    CPdfDC dc(path);
    QVERIFY(dc.StartPage() > 0);
    dc.TextOut(10, 10, QStringLiteral("御見積"));
    QVERIFY(dc.EndDoc() <= 0);
    QCOMPARE(disk.failed, 1);
    QVERIFY(dc.failed());
    QVERIFY2(dc.errorText().contains(path) && dc.errorText().contains(said), qPrintable(dc.errorText()));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the previous file"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("doc.pdf")});
}

// A PDF written over a file that stands takes its content, not who may read
// it: one kept private stays private, one the group may write stays so,
// whatever the umask gives a new file.
void TstDrawDevices::pdfKeepsTheModeOfTheFileItReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    for (const mode_t mode : {mode_t(0600), mode_t(0664)}) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the previous file") > 0);
        old.close();
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
        CPdfDC pdf(path);
        QVERIFY(pdf.StartPage() > 0);
        pdf.TextOut(10, 10, QStringLiteral("御見積"));
        QVERIFY2(pdf.EndDoc() > 0, qPrintable(pdf.errorText()));
        QVERIFY(old.open(QIODevice::ReadOnly) && old.read(5) == "%PDF-");
        old.close();
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
        QCOMPARE(QString::number(st.st_mode & 07777, 8), QString::number(mode, 8));
    }
}

void TstDrawDevices::missingImagesDrawNothingAndThePageGoesOn()
{
    QTemporaryDir dir;
    QFile notJpeg(dir.filePath(QStringLiteral("imgB.JPG")));
    QVERIFY(notJpeg.open(QIODevice::WriteOnly) && notJpeg.write("not a picture") > 0);
    notJpeg.close();
    QFile jpeg(kSeal);
    QVERIFY(jpeg.open(QIODevice::ReadOnly));
    const QByteArray sealBytes = jpeg.readAll();

    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    CPdfDC pdf(path);
    CRecordingDC rec(600);
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    CImageDC image(&img);
    QVERIFY(pdf.StartPage() > 0);
    for (CDCBase *dc : QList<CDCBase *>{&pdf, &rec, &image}) {
        QVERIFY(!dc->StretchImage(DcImage::fromFile(dir.filePath(QStringLiteral("imgA.JPG"))), 0, 0, 50, 50));
        QVERIFY(!dc->StretchImage(DcImage::fromFile(dir.path()), 0, 0, 50, 50));
        QVERIFY(!dc->StretchImage(DcImage::fromFile(notJpeg.fileName()), 0, 0, 50, 50));
        QVERIFY(!dc->StretchImage(DcImage::fromFile(QString()), 0, 0, 50, 50));
        QVERIFY(!dc->StretchImage(DcImage::fromJpegData("\xff\xd8 broken"), 0, 0, 50, 50));
        // JPEG bytes draw as well as a file, 1:1 with DrawImage.
        QVERIFY(dc->DrawImage(60, 60, DcImage::fromJpegData(sealBytes)));
    }
    QVERIFY(near(img.pixel(60 + 60, 60 + 6), QColor(200, 30, 30), 80));
    QVERIFY2(pdf.EndDoc() > 0, qPrintable(pdf.errorText()));
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    QVERIFY2(images.contains(QRegularExpression("\\s120\\s+120\\s+rgb\\s+3\\s+8\\s+jpeg\\s")), qPrintable(images));
}

void TstDrawDevices::pdfShowsACarriedByteAsTheGetaMark()
{
    // A customer name cut after the lead byte of 店 on a Windows computer.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    CPdfDC pdf(path);
    QVERIFY(pdf.StartPage() > 0);
    pdf.SelectPointFont(QStringLiteral("ＭＳ ゴシック"), 120, 400);
    pdf.TextOut(72, 72, u"能登商\uF793 様"_qs);
    QCOMPARE(pdf.GetTextExtent(u"\uF793"_qs), pdf.GetTextExtent(u"〓"_qs));
    QVERIFY2(pdf.EndDoc() > 0, qPrintable(pdf.errorText()));
    QVERIFY(run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).contains(u"能登商〓 様"_qs));
}

void TstDrawDevices::pdfHalfWidthSignsStayInTheirCells()
{
    // Readers substitute the Japanese fonts: the blank, yen sign and bar of
    // a half-width cell once showed as a box or a full-width yen over the
    // next digit. Each in its own row at 40 pt, then a whole amount.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("signs.pdf"));
    const QStringList cells = {u"ab cd"_qs, u"\\"_qs, u"|"_qs, u"\\11,000-"_qs};
    for (const QString &face : {u"ＭＳ ゴシック"_qs, u"ＭＳ 明朝"_qs}) {
        CPdfDC pdf(path);
        QVERIFY(pdf.StartPage() > 0);
        pdf.SelectPointFont(face, 400, 700);
        for (int i = 0; i < cells.size(); ++i)
            pdf.TextOut(40, 40 + 100 * i, cells.at(i));
        QCOMPARE(pdf.textWidth(u"\\"_qs), 20.0);
        QVERIFY2(pdf.EndDoc() > 0, qPrintable(pdf.errorText()));

        const QString fonts = run(QStringLiteral("pdffonts"), {path});
        QVERIFY2(fonts.contains(QRegularExpression(",Bold\\s.*CID.*90ms-RKSJ-H")), qPrintable(fonts));
        // (poppler reads the half-width hyphen as U+2011.)
        const QString text = run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).replace(QChar(0x2011), u'-');
        QVERIFY2(text.contains(u"ab cd"_qs) && text.contains(u"¥11,000-"_qs) && text.contains(u"|"_qs),
                 qPrintable(text));

        const QImage page = rendered(path, dir.filePath(QStringLiteral("signs")));
        QVERIFY(!page.isNull());
        page.save(QStringLiteral(SOLBECK_BINARY_DIR "/pdf_signs_%1.png").arg(face.endsWith(u"明朝") ? "mincho" : "gothic"));
        const auto row = [](int i, int from, int to) { return QRect(2 * from, 2 * (40 + 100 * i) - 10, 2 * (to - from), 110); };
        // The blank draws nothing between "ab" and "cd" (cells of 20 pt).
        QVERIFY2(inkIn(page, row(0, 82, 98)).isEmpty(), qPrintable(face));
        // Yen and bar: ink inside their own half-width cell (the serifs of
        // Times' yen reach 0.06 em beyond it), none further.
        for (int i : {1, 2}) {
            QVERIFY2(!inkIn(page, row(i, 40, 60)).isEmpty(), qPrintable(face));
            QVERIFY2(inkIn(page, row(i, 0, 37)).isEmpty() && inkIn(page, row(i, 63, 200)).isEmpty(),
                     qPrintable(face + QString::number(i)));
        }
        // "¥11,000-": the yen as drawn alone, then the first "1" in its own cell.
        const QRect alone = inkIn(page, row(1, 30, 60)), inAmount = inkIn(page, row(3, 30, 60));
        QCOMPARE(inAmount.left(), alone.left());
        QCOMPARE(inAmount.width(), alone.width());
        QVERIFY2(!inkIn(page, row(3, 62, 78)).isEmpty(), qPrintable(face));
    }
}

QTEST_MAIN(TstDrawDevices)
#include "tst_drawdevices.moc"
