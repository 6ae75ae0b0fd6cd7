// What the document pages draw, kept as golden files in tests/data/golden/render:
// every call the painter makes on the recording device (a 600 dpi printer,
// and the preview's screen), and the content streams of the PDF writer's
// pages (texts with their positions, colours, fonts and every path). A
// difference fails with the first lines that differ.
//
// SOLBECK_WRITE_GOLDENS=1 writes the files instead of comparing. A changed
// golden file is a reviewed change of the printed page: write it only for a
// change meant to move what the page shows, and review its diff.
#include "render/pdfwriter.h"
#include "render/printd.h"
#include "render/printmg.h"
#include "render/printpost.h"
#include "render/printsnm.h"
#include "render/printtitle.h"
#include "render/printts.h"
#include "render/receiptform.h"
#include "store/basesettings.h"

#include "helper_render.h"
#include "store/helper_store.h"

#include "platform/core/env.h"
#include "platform/draw/pdfdc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

namespace {

const QString kGoldenFolder = QStringLiteral(SOLBECK_TEST_DATA "/golden/render");

bool writingGoldens()
{
    return qEnvironmentVariableIntValue("SOLBECK_WRITE_GOLDENS") == 1;
}

QString num(qreal v)
{
    return QString::number(v, 'g', 12);
}

QString colourText(const QColor &c)
{
    return c.isValid() ? c.name(QColor::HexArgb) : QStringLiteral("none");
}

// One line per call, with the state that the call draws in.
QString callLine(const CRecordingDC::DrawCall &c)
{
    QStringList f{c.op};
    if (!c.text.isEmpty() || c.op.contains(QLatin1String("Text")))
        f << QStringLiteral("text=%1").arg(c.text);
    if (c.shown.size() > 1 || (c.shown.size() == 1 && c.shown.first() != c.text))
        f << QStringLiteral("shown=%1").arg(c.shown.join(u'|'));
    f << QStringLiteral("rect=%1,%2,%3,%4").arg(num(c.rectF.left()), num(c.rectF.top()), num(c.rectF.right()),
                                                 num(c.rectF.bottom()));
    f << QStringLiteral("pos=%1,%2").arg(num(c.posF.x()), num(c.posF.y()));
    if (!c.pointsF.isEmpty()) {
        QStringList points;
        for (const QPointF &p : c.pointsF)
            points << num(p.x()) + u',' + num(p.y());
        f << QStringLiteral("points=%1").arg(points.join(u' '));
    }
    if (c.flags != 0)
        f << QStringLiteral("flags=%1").arg(c.flags);
    f << QStringLiteral("colour=%1").arg(colourText(c.colour));
    f << QStringLiteral("font=%1/%2/%3%4%5/%6")
             .arg(c.font.face, num(c.font.height))
             .arg(c.font.weight)
             .arg(c.font.italic ? QStringLiteral("/i") : QString(), c.font.underline ? QStringLiteral("/u") : QString())
             .arg(c.font.escapement);
    f << QStringLiteral("pen=%1/%2/%3").arg(c.pen.style).arg(num(c.pen.width), colourText(c.pen.colour));
    f << QStringLiteral("brush=%1").arg(c.brush.null ? QStringLiteral("hollow") : colourText(c.brush.colour));
    f << QStringLiteral("bk=%1").arg(c.bkMode);
    if (!c.imageFile.isEmpty() || c.imageSize.isValid())
        f << QStringLiteral("image=%1/%2x%3/%4")
                 .arg(QFileInfo(c.imageFile).fileName())
                 .arg(c.imageSize.width())
                 .arg(c.imageSize.height())
                 .arg(c.imageJpeg ? 1 : 0);
    return f.join(u'\t');
}

QString recordingText(const CRecordingDC &dc)
{
    QStringList lines;
    for (const CRecordingDC::DrawCall &c : dc.calls())
        lines << callLine(c);
    return lines.join(u'\n') + u'\n';
}

// A PDF string operand, its Shift-JIS bytes shown as text.
QString shownString(const QByteArray &raw)
{
    return QStringLiteral("«%1»").arg(sjis::decode(raw));
}

// The content stream with its string operands decoded: "(...)" with the
// PDF escapes, and "<hex>".
QString readableStream(const QByteArray &stream)
{
    QString out;
    QByteArray plain;
    const auto flushPlain = [&] {
        out += QString::fromLatin1(plain);
        plain.clear();
    };
    for (qsizetype i = 0; i < stream.size(); ++i) {
        const char ch = stream.at(i);
        if (ch == '(') {
            flushPlain();
            QByteArray raw;
            int depth = 1;
            for (++i; i < stream.size(); ++i) {
                char b = stream.at(i);
                if (b == '\\' && i + 1 < stream.size()) {
                    b = stream.at(++i);
                    if (b >= '0' && b <= '7') {
                        int v = 0;
                        for (int n = 0; n < 3 && i < stream.size() && stream.at(i) >= '0' && stream.at(i) <= '7';
                             ++n, ++i)
                            v = v * 8 + (stream.at(i) - '0');
                        --i;
                        raw += char(v);
                        continue;
                    }
                    static const QByteArray from = "nrtbf", to = "\n\r\t\b\f";
                    const qsizetype k = from.indexOf(b);
                    raw += k >= 0 ? to.at(k) : b;
                    continue;
                }
                if (b == '(')
                    ++depth;
                if (b == ')' && --depth == 0)
                    break;
                raw += b;
            }
            out += shownString(raw);
        } else if (ch == '<' && i + 1 < stream.size() && stream.at(i + 1) != '<') {
            flushPlain();
            const qsizetype end = stream.indexOf('>', i);
            out += shownString(QByteArray::fromHex(stream.mid(i + 1, end - i - 1)));
            i = end;
        } else {
            plain += ch;
        }
    }
    flushPlain();
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

// The page content streams of a PDF file in file order; image and other
// streams (their dictionary names a filter or a subtype) are left out.
QString pdfContent(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<cannot read %1>").arg(path);
    const QByteArray pdf = file.readAll();
    QString out;
    int page = 0;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream", at)) >= 0) {
        if (at >= 3 && pdf.mid(at - 3, 3) == "end") {
            at += 6;
            continue;
        }
        const qsizetype dictStart = pdf.lastIndexOf("<<", at);
        const QByteArray dict = pdf.mid(dictStart, at - dictStart);
        qsizetype start = at + 6;
        if (pdf.mid(start, 2) == "\r\n")
            start += 2;
        else if (pdf.at(start) == '\n')
            start += 1;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        if (!dict.contains("/Filter") && !dict.contains("/Subtype"))
            out += QStringLiteral("--- content %1\n").arg(++page) + readableStream(pdf.mid(start, end - start));
        at = end + 9;
    }
    return out;
}

// Compares with the golden file (or writes it); the first differing lines
// are the message.
void compareGolden(const QString &actual, const QString &relative)
{
    const QString path = kGoldenFolder + u'/' + relative;
    if (writingGoldens()) {
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        QVERIFY2(out.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
        out.write(actual.toUtf8());
        return;
    }
    QFile in(path);
    QVERIFY2(in.open(QIODevice::ReadOnly),
             qPrintable(QStringLiteral("no golden file %1 (SOLBECK_WRITE_GOLDENS=1 writes it)").arg(path)));
    const QString expected = QString::fromUtf8(in.readAll());
    if (expected == actual)
        return;
    const QStringList want = expected.split(u'\n'), got = actual.split(u'\n');
    int line = 0;
    while (line < want.size() && line < got.size() && want.at(line) == got.at(line))
        ++line;
    QString message = QStringLiteral("%1 differs from line %2:\n").arg(relative).arg(line + 1);
    for (int k = line; k < line + 3; ++k) {
        message += QStringLiteral("  golden: %1\n").arg(want.value(k, QStringLiteral("<end>")));
        message += QStringLiteral("  now:    %1\n").arg(got.value(k, QStringLiteral("<end>")));
    }
    QFAIL(qPrintable(message));
}

// --- The documents ------------------------------------------------------------------

// Twenty items over two pages in every layout: details under some, a
// negative one, a subtotal.
QList<DocItemRow> twentyItems()
{
    QList<DocItemRow> rows;
    for (int k = 0; k < 20; ++k) {
        const int amount = 1000 * (k + 1);
        QStringList cells{QStringLiteral("品目%1 規格%2").arg(k + 1).arg(k * 7), QString::number(k + 1),
                          QStringLiteral("個"), QStringLiteral("1,000"), QLocale::c().toString(amount)};
        if (k == 5)
            cells = {QStringLiteral("値引"), QStringLiteral("-1"), QStringLiteral("式"), QStringLiteral("1,200"),
                     QStringLiteral("-1,200")};
        if (k == 9)
            cells = {QStringLiteral(" 　 【 小 計 】 "), {}, {}, {}, QStringLiteral("44,800")};
        rows << DocItemRow{2 * k, cells};
        if (k % 3 == 0)
            rows << DocItemRow{2 * k + 1, {QStringLiteral("詳細 %1 の説明").arg(k + 1)}};
    }
    return rows;
}

// Variant "a": tax added, Western dates, no row numbers. Variant "b": row
// numbers, era dates, the copy mark (submitted), a two-line subject of 50
// bytes, a rounding discount of -50, coloured remarks, other tax modes, an
// order acknowledgement with its party lines.
PrintDocData goldenDocument(QChar letter, PrintDirection direction, bool variantB)
{
    QStringList base = sample::baseSettings(direction);
    QStringList row = sample::indexRow(letter);
    row[12] = QStringLiteral("6,000#0#0#0");
    if (variantB) {
        base[15] = QStringLiteral("1");
        base[9] = QStringLiteral("0");
        base[28] = QStringLiteral("1,0,1,0,0,0,0,1");
        row[16] = QStringLiteral("提出済");
        row[7] = QStringLiteral("本社ビル三階事務所改装工事及び電気設備更新工事一式");   // 50 bytes
        row[8] = QStringLiteral("10,950");
        row[12] = QStringLiteral("6,000#-50#0#0");
        row[14] = QStringLiteral("備考一行目<>備考二行目<>備考三行目<>1");
        row[0] = letter == u'N' ? QStringLiteral("2") : QStringLiteral("0");
        if (letter == u'O') {
            row[0] = QStringLiteral("0,1,0");
            row[13] = QStringLiteral("40.0`株式会社発注元<>〒100-0001<>東京都千代田区1-1<>TEL 03-0000-0000<>"
                                     "購買部<>鈴木");
        }
    }
    PrintDocData data = sample::printData(letter, row, twentyItems(), base);
    data.seal = variantB ? SealFrameSetting{2, 2} : SealFrameSetting{1, 3};
    data.stampFlags = QStringLiteral("1\t1\t1");
    return data;
}

// A statement of an estimate over two pages in every layout, with the
// twenty items; variant "b": row numbers, tax included, the copy mark, a
// delivery slip's reference (no "御").
PrintDocData goldenStatement(PrintDirection direction, bool variantB)
{
    QStringList base = sample::baseSettings(direction);
    QStringList row{QStringLiteral("2026"), QStringLiteral("D26-031501"), QStringLiteral("見積M26-031501"),
                    QStringLiteral("株式会社テスト商会"), QStringLiteral("事務所改装工事 明細"), QStringLiteral("254,800"),
                    QStringLiteral("1"), QStringLiteral("まだ"), QStringLiteral("150,000"), QStringLiteral("41.1"),
                    QString(), QString(), QStringLiteral("佐藤"), QStringLiteral("0"), QStringLiteral(" ")};
    if (variantB) {
        base[15] = QStringLiteral("1");
        row[2] = QStringLiteral("納品N26-030101");
        row[6] = QStringLiteral("0");
        row[7] = QStringLiteral("提出済/紙");
    }
    QList<DocItemRow> items = twentyItems();
    // Enough items for two pages of any layout.
    for (int k = 20; k < 26; ++k)
        items << DocItemRow{2 * k, {QStringLiteral("追加%1").arg(k + 1), QStringLiteral("1"), QStringLiteral("式"),
                                    QStringLiteral("500"), QStringLiteral("500")}};
    return sample::printData(u'D', row, items, base);
}

const char *layoutName(PrintDirection d)
{
    switch (d) {
    case PrintDirection::Yoko: return "Yoko";
    case PrintDirection::Yoko1: return "Yoko1";
    case PrintDirection::Tate: break;
    }
    return "Tate";
}

} // namespace

class TestGolden : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void documentPages_data();
    void documentPages();
    void itemNumberAfterSubtotalInInk();
    void receiptPages_data();
    void receiptPages();
    void coverPages_data();
    void coverPages();
    void envelopePages_data();
    void envelopePages();
    void listPages_data();
    void listPages();
    void samplePages_data();
    void samplePages();

private:
    std::unique_ptr<TestStore> m_store;
};

void TestGolden::init()
{
    m_store = std::make_unique<TestStore>();
    const QString jpeg = QStringLiteral(SOLBECK_TEST_DATA "/seal.jpg");
    for (const QString &target : {sealImagePath(1), sealImagePath(2), stampImagePath(1), stampImagePath(2),
                                  stampImagePath(3)})
        QVERIFY(QFile::copy(jpeg, target));
}

void TestGolden::cleanup()
{
    m_store.reset();
}

void TestGolden::documentPages_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("variantB");
    for (QChar letter : {u'M', u'N', u'S', u'O', u'D'})
        for (PrintDirection d : {PrintDirection::Yoko, PrintDirection::Yoko1, PrintDirection::Tate})
            for (bool b : {false, true})
                QTest::addRow("%c-%s-%s", letter.toLatin1(), layoutName(d), b ? "b" : "a")
                    << letter << int(d) << b;
}

void TestGolden::documentPages()
{
    QFETCH(QChar, letter);
    QFETCH(int, direction);
    QFETCH(bool, variantB);
    const PrintDirection d = PrintDirection(direction);
    const QString name =
        QStringLiteral("%1-%2-%3").arg(letter).arg(QLatin1String(layoutName(d)), variantB ? u"b"_qs : u"a"_qs);
    PrintDocData data = letter == u'D' ? goldenStatement(d, variantB) : goldenDocument(letter, d, variantB);
    QCOMPARE(data.pageCount, 2);
    const auto paint = [&](CDCBase &dc, const PrintView &view) {
        return letter == u'D' ? CPrintD::drawD(dc, data, view) : CPrintSNM::drawSNM(dc, data, view);
    };

    // Paper: every page at 600 dpi.
    {
        CRecordingDC dc(600, true);
        QVERIFY(paint(dc, paperView(600)));
        compareGolden(recordingText(dc), QStringLiteral("painter/%1.txt").arg(name));
    }
    // The screen: page 2 at 1.5 times, scrolled.
    if (variantB) {
        PrintView screen;
        screen.deviceScale = 6.0 / 1.5;
        screen.fontScale = 10.4 * 1.5;
        screen.pageToDraw = 2;
        screen.scrollX = 30;
        screen.scrollY = 20;
        CRecordingDC dc(96, false);
        QVERIFY(paint(dc, screen));
        compareGolden(recordingText(dc), QStringLiteral("screen/%1.txt").arg(name));
    }
    // The PDF file's page contents.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("golden.pdf"));
    QString error;
    QVERIFY2(letter == u'D' ? CPdfWriter::writeD(data, pdf, &error) : CPdfWriter::writeSNM(data, pdf, &error),
             qPrintable(error));
    compareGolden(pdfContent(pdf), QStringLiteral("pdf/%1.txt").arg(name));
}

// The number between a subtotal's two rows stands in the fill the subtotal
// left, the theme's ink; the numbers of other items in black.
void TestGolden::itemNumberAfterSubtotalInInk()
{
    QStringList base = sample::baseSettings(PrintDirection::Yoko);
    base[15] = QStringLiteral("1");
    const PrintDocData data =
        sample::printData(u'S', sample::indexRow(u'S'), sample::subtotalAndNegativeItems(), base);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("numbers.pdf"));
    QVERIFY(CPdfWriter::writeSNM(data, pdf, nullptr));
    // Each number: its 7 pt font, its fill, its move, its text.
    const QStringList lines = pdfContent(pdf).split(u'\n');
    QMap<QString, QString> fillOf;
    for (qsizetype i = 3; i < lines.size(); ++i)
        if (lines.at(i - 3).endsWith(QLatin1String(" 7 Tf")) && lines.at(i).endsWith(QStringLiteral("» Tj")))
            fillOf[lines.at(i)] = lines.at(i - 2);
    QCOMPARE(fillOf.value(QStringLiteral("«1» Tj")), QStringLiteral("0 0 0 rg"));
    QCOMPARE(fillOf.value(QStringLiteral("«2» Tj")), QStringLiteral("0 0.2 0 rg"));   // after the subtotal
    QCOMPARE(fillOf.value(QStringLiteral("«3» Tj")), QStringLiteral("0 0 0 rg"));
}

void TestGolden::receiptPages_data()
{
    QTest::addColumn<bool>("variantB");
    QTest::newRow("a") << false;
    QTest::newRow("b") << true;
}

// The receipt. Variant "a": Western date, seal A, the original, one bold
// issuer line. Variant "b": era date, seal B moved by the settings' offsets,
// the copy mark, no date and no amount (the blank form).
void TestGolden::receiptPages()
{
    QFETCH(bool, variantB);
    const QString name = variantB ? u"R-b"_qs : u"R-a"_qs;
    ReceiptPrintData data = sample::receipt();
    Document &r = data.receipt;
    if (variantB) {
        r.dateNotation = 0;
        r.date.clear();
        r.amount.clear();
        data.copyMark = 1;
        data.sealChoice = 2;
        data.baseSettings[BaseSealOffsetX] = u"5"_qs;
        data.baseSettings[BaseSealOffsetY] = u"-3"_qs;
        data.issuer.bold = {0, 1, 1, 0, 0, 0, 0};
    }
    {
        CRecordingDC dc(600, true);
        QVERIFY(drawRe(dc, data, paperView(600)));
        compareGolden(recordingText(dc), QStringLiteral("painter/%1.txt").arg(name));
    }
    if (variantB) {
        PrintView screen;
        screen.deviceScale = 6.0 / 0.6;
        screen.fontScale = 10.4 * 0.6;
        screen.scrollX = 30;
        screen.scrollY = 20;
        CRecordingDC dc(96, false);
        QVERIFY(drawRe(dc, data, screen));
        compareGolden(recordingText(dc), QStringLiteral("screen/%1.txt").arg(name));
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
    QString error;
    QVERIFY2(writeRe(data, pdf, &error), qPrintable(error));
    compareGolden(pdfContent(pdf), QStringLiteral("pdf/%1.txt").arg(name));
}

void TestGolden::coverPages_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("variantB");
    for (QChar letter : {u'M', u'N', u'S', u'O'}) {
        QTest::addRow("%c-Yoko-a", letter.toLatin1()) << letter << int(PrintDirection::Yoko) << false;
        QTest::addRow("%c-Tate-b", letter.toLatin1()) << letter << int(PrintDirection::Tate) << true;
    }
}

// The cover of the golden documents: landscape in variant a, portrait in
// variant b; on paper, in the PDF file, and one on the screen.
void TestGolden::coverPages()
{
    QFETCH(QChar, letter);
    QFETCH(int, direction);
    QFETCH(bool, variantB);
    const PrintDirection d = PrintDirection(direction);
    const QString name = QStringLiteral("cover-%1-%2-%3")
                             .arg(letter)
                             .arg(QLatin1String(layoutName(d)), variantB ? u"b"_qs : u"a"_qs);
    const PrintDocData data = goldenDocument(letter, d, variantB);
    {
        CRecordingDC dc(600, true);
        QVERIFY(CPrintTITLE::drawTITLE(dc, data, paperView(600)));
        compareGolden(recordingText(dc), QStringLiteral("painter/%1.txt").arg(name));
    }
    if (letter == u'S') {
        PrintView screen;
        screen.deviceScale = 6.0 / 0.75;
        screen.fontScale = 10.4 * 0.75;
        screen.scrollX = 10;
        screen.scrollY = 40;
        CRecordingDC dc(96, false);
        QVERIFY(CPrintTITLE::drawTITLE(dc, data, screen));
        compareGolden(recordingText(dc), QStringLiteral("screen/%1.txt").arg(name));
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cover.pdf"));
    {
        CPdfDC device(pdf);
        QString error;
        QVERIFY2(CPdfWriter::writeTITLE(device, data, &error), qPrintable(error));
        QVERIFY(device.EndDoc() > 0);
    }
    compareGolden(pdfContent(pdf), QStringLiteral("pdf/%1.txt").arg(name));
}

void TestGolden::envelopePages_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("screen");
    QTest::newRow("envelope-0-screen") << 0 << true;
    QTest::newRow("envelope-3-paper") << 3 << false;
}

// An envelope with a second address line, the company's block with a bold
// line and the mark: 長形４号 on the screen, 角型３号 on paper.
void TestGolden::envelopePages()
{
    QFETCH(int, size);
    QFETCH(bool, screen);
    const QStringList address = {QStringLiteral("150-0001"), QStringLiteral("東京都渋谷区神宮前1-2-3"),
                                 QStringLiteral("株式会社テスト商会"), QStringLiteral("御中"),
                                 QStringLiteral("サンプルビル5階")};
    CRecordingDC dc(screen ? 96 : 600, !screen);
    QVERIFY(drawPost(dc, address, sample::baseSettings(), 0, size, 0, 0, 0, screen ? 8.0 : 1.0,
                     screen ? 0.126 : 1.0));
    compareGolden(recordingText(dc), QStringLiteral("%1/%2.txt")
                                         .arg(screen ? u"screen"_qs : u"painter"_qs, QLatin1String(QTest::currentDataTag())));
}

void TestGolden::listPages_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<bool>("costHidden");
    for (QChar letter : {u'R', u'D', u'M', u'O', u'S'})
        for (bool hidden : {false, true})
            if (letter != u'R' || !hidden)
                QTest::addRow("list-%c%s", letter.toLatin1(), hidden ? "-nocost" : "") << letter << hidden;
}

// Each of the nine list pages with 14 rows: both pages on paper.
void TestGolden::listPages()
{
    QFETCH(QChar, letter);
    QFETCH(bool, costHidden);
    platform::ClockSeam::Installer clock([] { return QDateTime(QDate(2025, 4, 7), QTime(9, 5)).toUTC(); });
    CRecordingDC dc(600, true);
    QVERIFY(drawMg(dc, sample::listLayout(letter).table(costHidden), sample::listRequest(letter, 14), paperView(600)));
    compareGolden(recordingText(dc), QStringLiteral("painter/%1.txt").arg(QLatin1String(QTest::currentDataTag())));
}

void TestGolden::samplePages_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("setting");
    QTest::addColumn<double>("zoom");   // 0: one page unit per pixel
    QTest::addColumn<QPoint>("scroll");
    const QStringList lines{QStringLiteral("株式会社サンプル商事"), QStringLiteral("〒150-0001 東京都渋谷区神宮前1-2-3"),
                            QStringLiteral("TEL 03-1234-5678　FAX 03-1234-5679"), QStringLiteral("代表取締役　山田太郎"),
                            QStringLiteral("info@example.co.jp"), QStringLiteral("三井住友銀行 渋谷支店 普通 1234567"),
                            QStringLiteral("登録番号 T1234567890123"), QStringLiteral("第八行")};
    // Gothic, no offsets, lines 0 and 2 and the staff line bold, seal A,
    // the stamp frames; at zoom 1.
    QTest::newRow("sample-a") << lines
                              << QStringList{"1", "0", "0", "1,0,1,0,0,0,0,1", "", "1", "0", "0", "0", "1"} << 1.0
                              << QPoint(0, 0);
    // Mincho, the page 30 units right and 20 up, lines 1 and 6 bold and
    // line 4 empty, seal B moved by its offsets, the block 200 units left,
    // no stamp frames; at zoom 0.75, scrolled.
    QStringList shorter = lines;
    shorter[4].clear();
    const QStringList moved{"0", "3", "-2", "0,1,0,0,0,0,1,0", "", "2", "10", "-5", "20", "0"};
    QTest::newRow("sample-b") << shorter << moved << 0.75 << QPoint(30, 40);
    // The screen's pixels hide a move of a few page units: the same, and
    // seal A with the stamp frames, one page unit per pixel.
    QStringList framed = moved;
    framed[5] = QStringLiteral("1");
    framed[9] = QStringLiteral("1");
    QTest::newRow("sample-units") << shorter << framed << 0.0 << QPoint(0, 0);
}

// The sample page of the basic settings (目安表示), drawn on the screen only.
void TestGolden::samplePages()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, setting);
    QFETCH(double, zoom);
    QFETCH(QPoint, scroll);
    SampleViewRequest request;
    request.lines = lines;
    request.setting = setting;
    CRecordingDC dc(zoom > 0 ? 96 : 600, false);
    if (zoom > 0)
        drawTs(dc, request, scroll.y(), scroll.x(), 6.0 / zoom, 10.4 * zoom);
    else
        drawTs(dc, request, scroll.y(), scroll.x(), 1.0, 10.0);
    compareGolden(recordingText(dc), QStringLiteral("screen/%1.txt").arg(QLatin1String(QTest::currentDataTag())));
}

QTEST_MAIN(TestGolden)
#include "tst_golden.moc"
