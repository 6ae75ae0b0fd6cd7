// The receipt on paper, on the screen and in its PDF file: the PDF is an A5
// landscape page that poppler reads back (pdfinfo, pdftotext, pdffonts);
// paper carries the revenue-stamp box and the PDF the "P D F / 発行" box;
// the date follows DateNotation; bold issuer lines push the rest down; the
// yen sign is the byte 0x5C in the file and "¥" on the screen.

#include "render/receiptform.h"

#include "helper_render.h"
#include "store/helper_store.h"

#include "platform/draw/dc.h"

#include <QTemporaryDir>

namespace {

// The sample without seal and with plain issuer lines.
ReceiptPrintData sampleReceipt()
{
    ReceiptPrintData d = sample::receipt();
    d.sealChoice = 0;
    d.issuer.bold = QList<int>(kIssuerLines, 0);
    return d;
}

QStringList texts(const CRecordingDC &dc)
{
    QStringList t;
    for (const CRecordingDC::DrawCall &c : dc.calls())
        if (!c.text.isEmpty())
            t << c.text;
    return t;
}

const CRecordingDC::DrawCall *textCall(const CRecordingDC &dc, const QString &text)
{
    for (const CRecordingDC::DrawCall &c : dc.calls())
        if (c.text == text)
            return &c;
    return nullptr;
}

} // namespace

class TestReceiptForm : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_store = std::make_unique<TestStore>(); }
    void cleanup() { m_store.reset(); }
    void pdfReadsBackAsA5Landscape();
    void paperAndPdfDifferInOneBlock();
    void dateByNotation_data();
    void dateByNotation();
    void boldIssuerLinesPushTheRestDown();
    void screenScrollsEveryBlock();
    void whitePageFollowsTheZoom_data();
    void whitePageFollowsTheZoom();
    void issuerLineHoldingAControlCharacter();

private:
    std::unique_ptr<TestStore> m_store;
};

void TestReceiptForm::pdfReadsBackAsA5Landscape()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"領収証.pdf"_qs);
    ReceiptPrintData d = sampleReceipt();
    d.copyMark = 1;
    QString error;
    QVERIFY2(writeRe(d, path, &error), qPrintable(error));

    const QString info = sample::run(u"pdfinfo"_qs, {path});
    const QRegularExpressionMatch size =
        QRegularExpression(u"Page size:\\s+([0-9.]+) x ([0-9.]+) pts"_qs).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    QVERIFY(qAbs(size.captured(1).toDouble() - 595.28) < 0.5);
    QVERIFY(qAbs(size.captured(2).toDouble() - 419.53) < 0.5);
    QVERIFY(info.contains(QRegularExpression(u"Pages:\\s+1\\n"_qs)));

    const QString text = sample::pdfText(path);
    QVERIFY(sample::containsSpread(text, u"領収証"_qs));
    for (const QString &t : {u"（控）"_qs, u"No.R25-010501"_qs, u"株式会社テスト商会"_qs, u"様"_qs, u"金額"_qs,
                             u"¥11,000※"_qs, u"但"_qs, u"事務所改装工事代として"_qs, u"2025年1月5日上記正に領収いたしました。"_qs, u"PDF"_qs,
                             u"発行"_qs, u"内訳"_qs, u"税抜金額¥10,000-"_qs, u"請求No.S25-010501"_qs,
                             u"株式会社サンプル商事"_qs, u"登録番号T1234567890123"_qs})
        QVERIFY2(text.contains(t), qPrintable(t + u'\n' + text));
    QVERIFY(!text.contains(u"収入"_qs));

    // The yen sign is the byte 0x5C in the file's strings.
    const QString fonts = sample::run(u"pdffonts"_qs, {path});
    for (const char *name : {"MS-Mincho", "MS-Mincho,Bold"}) {
        const QRegularExpression row(QStringLiteral("^%1\\s+CID Type 0\\s+90ms-RKSJ-H").arg(QLatin1String(name)),
                                     QRegularExpression::MultilineOption);
        QVERIFY2(fonts.contains(row), qPrintable(fonts));
    }
    // Kept beside the build for a look.
    const QString kept = QStringLiteral(SOLBECK_BINARY_DIR "/render_receipt.pdf");
    QFile::remove(kept);
    QFile::copy(path, kept);
}

void TestReceiptForm::paperAndPdfDifferInOneBlock()
{
    const ReceiptPrintData d = sampleReceipt();
    CRecordingDC paper(600, true);
    QVERIFY(drawRe(paper, d, paperView(600)));
    const QStringList drawn = texts(paper);
    QVERIFY(drawn.contains(u"収　入"_qs));
    QVERIFY(drawn.contains(u"印　紙"_qs));
    QVERIFY(!drawn.contains(u"P D F"_qs));
    QVERIFY(!drawn.contains(u"（控）"_qs));    // the original
    QCOMPARE(paper.callsOf(u"StartPage"_qs).size(), 1);
    QCOMPARE(paper.callsOf(u"EndPage"_qs).size(), 1);
    // The amount band is filled, not framed.
    QCOMPARE(paper.callsOf(u"FillSolidRect"_qs).size(), 1);

    ReceiptPrintData copy = d;
    copy.copyMark = 1;
    CRecordingDC marked(600, true);
    QVERIFY(drawRe(marked, copy, paperView(600)));
    const CRecordingDC::DrawCall *mark = textCall(marked, u"（控）"_qs);
    QVERIFY(mark);
    QCOMPARE(mark->colour, QColor(0, 0, 250));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"r.pdf"_qs);
    QVERIFY(writeRe(d, path, nullptr));
    const QString text = sample::pdfText(path);
    QVERIFY(text.contains(u"PDF"_qs));
    QVERIFY(!text.contains(u"印紙"_qs));
}

void TestReceiptForm::dateByNotation_data()
{
    QTest::addColumn<int>("notation");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("Western") << 1 << u"01月05日"_qs << u"2025年　 1 月　5 日　　 上記正に領収いたしました。"_qs;
    QTest::newRow("era") << 0 << u"01月05日"_qs << u"令和 7年　 1 月　5 日　　 上記正に領収いたしました。"_qs;
    QTest::newRow("no date: the blank form")
        << 1 << QString() << u" 　 年 　 　 　 月 　 　　 日　　 上記正に領収いたしました。"_qs;
}

void TestReceiptForm::dateByNotation()
{
    QFETCH(int, notation);
    QFETCH(QString, date);
    QFETCH(QString, sentence);
    ReceiptPrintData d = sampleReceipt();
    d.receipt.dateNotation = notation;
    d.receipt.date = date;
    CRecordingDC paper(600, true);
    QVERIFY(drawRe(paper, d, paperView(600)));
    QVERIFY2(texts(paper).contains(sentence), qPrintable(texts(paper).join(u'\n')));
}

// Flags "1,0,0,0,0,0,0,": line 1 bold, lines 2-7 16 units (paper) lower.
void TestReceiptForm::boldIssuerLinesPushTheRestDown()
{
    ReceiptPrintData d = sampleReceipt();
    CRecordingDC plain(600, true);
    QVERIFY(drawRe(plain, d, paperView(600)));
    d.issuer = issuerFromLines({u"1,0,0,0,0,0,0,"_qs, d.issuer.lines.at(0), d.issuer.lines.at(1)});
    CRecordingDC bold(600, true);
    QVERIFY(drawRe(bold, d, paperView(600)));
    const auto *first = textCall(bold, u"株式会社サンプル商事"_qs);
    const auto *second = textCall(bold, u"〒100-0001"_qs);
    const auto *secondBefore = textCall(plain, u"〒100-0001"_qs);
    QVERIFY(first && second && secondBefore);
    QCOMPARE(first->font.weight, 700);
    QCOMPARE(second->font.weight, 400);
    QCOMPARE(second->posF.y() - secondBefore->posF.y(), 16.0);
}

// Scrolled sideways on the screen, every block moves with the page, the
// right-aligned number too; the screen shows the byte 0x5C as "¥".
void TestReceiptForm::screenScrollsEveryBlock()
{
    const ReceiptPrintData d = sampleReceipt();
    PrintView screen;
    screen.deviceScale = 6.0;
    screen.fontScale = 10.4;
    CRecordingDC still(96, false), moved(96, false);
    QVERIFY(drawRe(still, d, screen));
    screen.scrollX = 40;
    QVERIFY(drawRe(moved, d, screen));
    for (const QString &t : {u"No. R25-010501"_qs, u"金額"_qs, u"株式会社サンプル商事"_qs}) {
        const auto *a = textCall(still, t), *b = textCall(moved, t);
        QVERIFY2(a && b, qPrintable(t));
        QCOMPARE(a->posF.x() - b->posF.x(), 40.0);
    }
    bool yen = false;
    for (const CRecordingDC::DrawCall &c : still.calls())
        yen = yen || c.shown.join(QString()).contains(u"¥11,000※"_qs) || c.text == u"¥11,000※"_qs;
    QVERIFY(yen);
    // The white page of the A5 form: 807 x 570 at zoom 1.0.
    const auto fills = still.callsOf(u"FillSolidRect"_qs);
    QVERIFY(!fills.isEmpty());
    QCOMPARE(fills.first().rectF.toRect().size(), QSize(807, 570));
}

void TestReceiptForm::whitePageFollowsTheZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSize>("page");
    QTest::newRow("1.0") << 1.0 << QSize(807, 570);
    QTest::newRow("0.6") << 0.6 << QSize(494, 342);
    // Any other zoom draws the A5 form at its size, not at one of those two.
    QTest::newRow("0.75") << 0.75 << QSize(611, 427);
    QTest::newRow("1.5") << 1.5 << QSize(1199, 855);
}

// The white page under the form, scrolled up with it.
void TestReceiptForm::whitePageFollowsTheZoom()
{
    QFETCH(double, zoom);
    QFETCH(QSize, page);
    PrintView screen;
    screen.deviceScale = 6.0 / zoom;
    screen.fontScale = 10.4 * zoom;
    screen.scrollY = 20;
    CRecordingDC dc(96, false);
    QVERIFY(drawRe(dc, sampleReceipt(), screen));
    const auto fills = dc.callsOf(u"FillSolidRect"_qs);
    QVERIFY(!fills.isEmpty());
    QCOMPARE(fills.first().rectF.toRect().size(), page - QSize(0, 20));
    QCOMPARE(receiptScreenPage(screen.deviceScale), page);
}

// MyCompanyR.dst with an issuer line another program stored with 0x1A: the
// preview and the PDF draw the line without it, as the issuer dialog shows it.
void TestReceiptForm::issuerLineHoldingAControlCharacter()
{
    ReceiptPrintData d = sampleReceipt();
    ReceiptIssuerInfo stored = d.issuer;
    stored.lines[0] = u"株式会社サン\x1Aプル商事"_qs;
    TestStore::writeBytes(getMyCompanyRDst(), TestStore::windowsLines(stored.fileLines()));
    QCOMPARE(readReceiptIssuer(d.issuer), IssuerRead::Read);

    PrintView screen;
    screen.deviceScale = 6.0;
    screen.fontScale = 10.4;
    CRecordingDC preview(96, false);
    QVERIFY(drawRe(preview, d, screen));
    QVERIFY2(preview.texts().contains(u"株式会社サンプル商事"_qs), qPrintable(preview.texts().join(u'\n')));
    for (const QString &t : preview.texts())
        QVERIFY2(!t.contains(QChar(0x1A)), qPrintable(t));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"r.pdf"_qs);
    QString error;
    QVERIFY2(writeRe(d, path, &error), qPrintable(error));
    const QString text = sample::run(u"pdftotext"_qs, {u"-enc"_qs, u"UTF-8"_qs, path, u"-"_qs});
    QVERIFY2(text.contains(u"株式会社サンプル商事"_qs), qPrintable(text));
}

QTEST_MAIN(TestReceiptForm)
#include "tst_receiptform.moc"
