// The cover page, painter and PDF writer each on its own: the painter on the
// recording device as a 600 dpi printer (one pixel per page unit), the PDF
// writer on a PDF device that also records its calls (points, y down from
// the top of the sheet). What moves with the data and the settings.
#include "render/pdfwriter.h"
#include "render/printtitle.h"

#include "helper_render.h"
#include "store/helper_store.h"

#include "platform/draw/pdfdc.h"
#include "store/basesettings.h"

#include <QTemporaryDir>

namespace {

struct Drawn {
    QString op;
    QString text;
    QPointF pos;       // text: its reference point; lines: the end
    QPointF from;      // lines: the start
    QRectF rect;       // images
    QColor colour;
};

// The calls of a cover as text, lines and images, on either twin.
struct CoverCalls {
    QList<Drawn> calls;
    bool ok = false;

    const Drawn *text(const QString &t) const
    {
        for (const Drawn &d : calls)
            if (d.op == QLatin1String("TextOut") && d.text == t)
                return &d;
        return nullptr;
    }
    QStringList texts() const
    {
        QStringList out;
        for (const Drawn &d : calls)
            if (d.op == QLatin1String("TextOut"))
                out << d.text;
        return out;
    }
    QList<Drawn> images() const
    {
        QList<Drawn> out;
        for (const Drawn &d : calls)
            if (d.op == QLatin1String("StretchImage"))
                out << d;
        return out;
    }
    // The horizontal line at y reaching furthest right: its end.
    qreal lineEndAt(qreal y) const
    {
        qreal end = -1;
        for (const Drawn &d : calls)
            if (d.op == QLatin1String("LineTo") && qAbs(d.from.y() - y) < 0.01 && qAbs(d.pos.y() - y) < 0.01)
                end = std::max(end, d.pos.x());
        return end;
    }
};

Drawn drawnOf(const QString &op, const QString &text, const QPointF &pos, const QPolygonF &points,
              const QRectF &rect, const QColor &colour)
{
    Drawn d{op, text, pos, {}, rect, colour};
    if (op == QLatin1String("LineTo") && points.size() == 2) {
        d.from = points.at(0);
        d.pos = points.at(1);
    }
    // The PDF writes the yen sign as the byte its fonts show as yen.
    d.text.replace(u'\\', QChar(0x00A5));
    return d;
}

// The PDF device, recording what the writer draws on it.
class RecordingPdf : public CPdfDC
{
public:
    using CPdfDC::CPdfDC;
    QList<Drawn> calls;

protected:
    void record(const Call &c, const State &s) override
    {
        calls << drawnOf(c.op, c.text, c.posF, c.pointsF, c.rectF,
                         c.op == QLatin1String("LineTo") ? s.pen.colour : s.textColour);
    }
};

CoverCalls paintCover(const PrintDocData &data)
{
    CRecordingDC dc(600, true);
    CoverCalls out;
    out.ok = CPrintTITLE::drawTITLE(dc, data, paperView(600));
    for (const CRecordingDC::DrawCall &c : dc.calls())
        out.calls << drawnOf(c.op, c.text, c.posF, c.pointsF, c.rectF, c.colour);
    return out;
}

CoverCalls writeCover(const PrintDocData &data)
{
    QTemporaryDir dir;
    RecordingPdf pdf(dir.filePath(QStringLiteral("cover.pdf")));
    CoverCalls out;
    QString error;
    out.ok = CPdfWriter::writeTITLE(pdf, data, &error) && pdf.EndDoc() > 0;
    out.calls = pdf.calls;
    return out;
}

CoverCalls drawn(bool pdf, const PrintDocData &data)
{
    return pdf ? writeCover(data) : paintCover(data);
}

PrintDocData cover(QChar letter, PrintDirection direction, const std::function<void(QStringList &)> &edit = {})
{
    QStringList row = sample::indexRow(letter);
    if (edit)
        edit(row);
    return sample::printData(letter, row, sample::items(3), sample::baseSettings(direction));
}

// The inner frame's top: painter (page units on paper), PDF (points from the
// top of the sheet).
qreal coverTop(bool pdf, PrintDirection d)
{
    if (pdf)
        return d == PrintDirection::Tate ? 170 : 150;
    return d == PrintDirection::Tate ? 500 + 360 : 320 + 250;
}

} // namespace

class TestCover : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void addresseeRuleLongerForOnchu_data();
    void addresseeRuleLongerForOnchu();
    void subjectOnOneOrTwoLines_data();
    void subjectOnOneOrTwoLines();
    void taxNoteAndTaxLine_data();
    void taxNoteAndTaxLine();
    void blocksOfEachKind_data();
    void blocksOfEachKind();
    void orderPartyLines_data();
    void orderPartyLines();
    void stampImagesWithoutFrames_data();
    void stampImagesWithoutFrames();
    void portraitBlocksLower_data();
    void portraitBlocksLower();
    void copyMarkInBlueOnTheScreen();
    void coverSettingsOfTheCover();
    void pdfFollowsThePageOffsets();
    void pdfSealRefusedIsToldAndTheCoverGoesOn();
    void otherKindsHaveNoCover();

private:
    std::unique_ptr<TestStore> m_store;
};

void TestCover::init()
{
    m_store = std::make_unique<TestStore>();
    const QString jpeg = QStringLiteral(SOLBECK_TEST_DATA "/seal.jpg");
    for (const QString &target : {sealImagePath(1), stampImagePath(1), stampImagePath(2), stampImagePath(3)})
        QVERIFY(QFile::copy(jpeg, target));
}

void TestCover::cleanup()
{
    m_store.reset();
}

// The twin and the length "御中" adds to the addressee's rule, at the rule's y
// from the inner frame's top.
void TestCover::addresseeRuleLongerForOnchu_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<qreal>("ruleY");
    QTest::addColumn<qreal>("longer");
    QTest::newRow("painter") << false << 946.0 << 100.0;
    QTest::newRow("PDF") << true << 36.0 << 14.0;
}

void TestCover::addresseeRuleLongerForOnchu()
{
    QFETCH(bool, pdf);
    QFETCH(qreal, ruleY);
    QFETCH(qreal, longer);
    const qreal y = coverTop(pdf, PrintDirection::Yoko) + ruleY;
    const CoverCalls onchu = drawn(pdf, cover(u'S', PrintDirection::Yoko));
    const CoverCalls sama = drawn(pdf, cover(u'S', PrintDirection::Yoko, [](QStringList &r) { r[6] = u"様"_qs; }));
    QVERIFY(onchu.ok && sama.ok);
    QVERIFY(onchu.lineEndAt(y) > 0);
    QCOMPARE(onchu.lineEndAt(y) - sama.lineEndAt(y), longer);
}

void TestCover::subjectOnOneOrTwoLines_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<qreal>("labelOneLine");    // "件名." from the inner frame's top
    QTest::addColumn<qreal>("labelTwoLines");
    QTest::newRow("painter") << false << 1202.0 << 1140.0;
    QTest::newRow("PDF, an invoice") << true << 103.0 << 97.0;
}

void TestCover::subjectOnOneOrTwoLines()
{
    QFETCH(bool, pdf);
    QFETCH(qreal, labelOneLine);
    QFETCH(qreal, labelTwoLines);
    const qreal top = coverTop(pdf, PrintDirection::Yoko);
    const QString full22 = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二");   // 44 bytes
    const CoverCalls one = drawn(pdf, cover(u'S', PrintDirection::Yoko, [&](QStringList &r) { r[7] = full22; }));
    const CoverCalls two =
        drawn(pdf, cover(u'S', PrintDirection::Yoko, [&](QStringList &r) { r[7] = full22 + u'A'; }));   // 45
    QCOMPARE(one.text(u"件名."_qs)->pos.y(), top + labelOneLine);
    QVERIFY(one.text(full22));
    QCOMPARE(two.text(u"件名."_qs)->pos.y(), top + labelTwoLines);
    // Split on the width of 44 bytes, never inside a character.
    QVERIFY(two.text(full22));
    QVERIFY(two.text(u"A"_qs));
}

void TestCover::taxNoteAndTaxLine_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("taxMode");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("taxLine");
    for (bool pdf : {false, true}) {
        const char *twin = pdf ? "PDF" : "painter";
        QTest::addRow("%s, tax included", twin) << pdf << "0" << "（消費税込）" << true;
        QTest::addRow("%s, tax added", twin) << pdf << "1" << "（消費税込）" << true;
        QTest::addRow("%s, no tax", twin) << pdf << "2" << "（消費税別）" << false;
    }
}

void TestCover::taxNoteAndTaxLine()
{
    QFETCH(bool, pdf);
    QFETCH(QString, taxMode);
    QFETCH(QString, note);
    QFETCH(bool, taxLine);
    const CoverCalls c = drawn(pdf, cover(u'M', PrintDirection::Yoko, [&](QStringList &r) { r[0] = taxMode; }));
    QVERIFY(c.text(note));
    QVERIFY(c.text(u"¥11,000-"_qs));
    QCOMPARE(bool(c.text(u"※内消費税額(10%) ¥1,000-"_qs)), taxLine);
    QVERIFY(!c.texts().join(u'|').contains(u"※内消費税額"_qs) || taxLine);
    // The whole cover is black.
    for (const Drawn &d : c.calls)
        if (d.op == QLatin1String("TextOut"))
            QCOMPARE(d.colour, QColor(Qt::black));
}

// Invoices: payment due and remarks; delivery slips: remarks; estimates and
// orders: the four conditions and no remarks.
void TestCover::blocksOfEachKind_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("payDue");
    QTest::addColumn<bool>("remarks");
    QTest::addColumn<bool>("conditions");
    for (bool pdf : {false, true}) {
        const char *twin = pdf ? "PDF" : "painter";
        QTest::addRow("%s, invoice", twin) << pdf << QChar(u'S') << "請　　求　　書" << true << true << false;
        QTest::addRow("%s, delivery slip", twin) << pdf << QChar(u'N') << "納　　品　　書" << false << true << false;
        QTest::addRow("%s, estimate", twin) << pdf << QChar(u'M') << "御　見　積　書" << false << false << true;
        QTest::addRow("%s, order", twin) << pdf << QChar(u'O') << "注　　文　　書" << false << false << true;
    }
}

void TestCover::blocksOfEachKind()
{
    QFETCH(bool, pdf);
    QFETCH(QChar, letter);
    QFETCH(QString, title);
    QFETCH(bool, payDue);
    QFETCH(bool, remarks);
    QFETCH(bool, conditions);
    const CoverCalls c = drawn(pdf, cover(letter, PrintDirection::Yoko));
    QVERIFY(c.ok);
    QVERIFY(c.text(title));
    QCOMPARE(bool(c.text(u"お支払期限(振込み期限)："_qs)), payDue);
    QCOMPARE(bool(c.text(u"備考一行目"_qs)), remarks);
    QCOMPARE(bool(c.text(u"納 期 日."_qs)), conditions);
    QCOMPARE(bool(c.text(u"発行後30日"_qs)), conditions);
    // No item of the document is on its cover.
    QVERIFY(!c.text(u"品目1"_qs));
    QCOMPARE(bool(c.text(u"PDF"_qs)), pdf);
}

void TestCover::orderPartyLines_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::newRow("painter") << false;
    QTest::newRow("PDF") << true;
}

// A purchase order written for the other party: "注文者" and its lines, no
// company lines and no staff.
void TestCover::orderPartyLines()
{
    QFETCH(bool, pdf);
    const CoverCalls c = drawn(pdf, cover(u'O', PrintDirection::Yoko, [](QStringList &r) {
                                   r[0] = u"1,0,0"_qs;
                                   r[13] = u"40.0`株式会社発注元<>〒100-0001<>東京都千代田区1-1"_qs;
                               }));
    QVERIFY(c.text(u"=== 注文者 ==========="_qs));
    QVERIFY(c.text(u"株式会社発注元"_qs));
    QVERIFY(c.text(u"東京都千代田区1-1"_qs));
    QVERIFY(!c.text(u"株式会社サンプル商事"_qs));
    QVERIFY(!c.text(u"担当"_qs));
    const CoverCalls ack = drawn(pdf, cover(u'O', PrintDirection::Yoko, [](QStringList &r) { r[0] = u"1,1,1"_qs; }));
    QVERIFY(ack.text(u"注　文　請　書"_qs));
    QVERIFY(ack.text(u"=== 受注者 ==========="_qs));
    QVERIFY(ack.text(u"株式会社サンプル商事"_qs));
    QVERIFY(ack.text(u"佐藤"_qs));
}

void TestCover::stampImagesWithoutFrames_data()
{
    orderPartyLines_data();
}

// The stamp images follow their print flags whatever the frame count; the
// frames only with a count.
void TestCover::stampImagesWithoutFrames()
{
    QFETCH(bool, pdf);
    PrintDocData d = cover(u'S', PrintDirection::Yoko);
    d.stampFlags = u"1\t0\t1"_qs;
    d.seal = {0, 0};
    const CoverCalls none = drawn(pdf, d);
    QCOMPARE(none.images().size(), 2);
    QVERIFY(!none.text(u"検印"_qs));
    d.seal = {1, 3};
    const CoverCalls three = drawn(pdf, d);
    QCOMPARE(three.images().size(), 3);   // the seal too
    QCOMPARE(three.texts().count(u"検印"_qs), 2);
}

// Measured from its inner frame, the portrait cover puts these lower than
// the landscape one.
void TestCover::portraitBlocksLower_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("lower");
    QTest::newRow("painter: title") << false << "請　　求　　書" << 60.0;
    QTest::newRow("painter: payment due") << false << "お支払期限(振込み期限)：" << 250.0;
    QTest::newRow("painter: remarks") << false << "備考一行目" << 300.0;
    QTest::newRow("painter: company lines") << false << "株式会社サンプル商事" << 1540.0;
    QTest::newRow("painter: stamp frames") << false << "検印" << 1540.0;
    QTest::newRow("painter: addressee stays") << false << "株式会社テスト商会" << 0.0;
    QTest::newRow("PDF: title") << true << "請　　求　　書" << 20.0;
    QTest::newRow("PDF: addressee") << true << "株式会社テスト商会" << 20.0;
    QTest::newRow("PDF: payment due") << true << "お支払期限(振込み期限)：" << 60.0;
    QTest::newRow("PDF: remarks") << true << "備考一行目" << 60.0;
    QTest::newRow("PDF: company lines") << true << "株式会社サンプル商事" << 224.0;
    QTest::newRow("PDF: stamp frames") << true << "検印" << 224.0;
}

void TestCover::portraitBlocksLower()
{
    QFETCH(bool, pdf);
    QFETCH(QString, text);
    QFETCH(qreal, lower);
    PrintDocData yoko = cover(u'S', PrintDirection::Yoko), tate = cover(u'S', PrintDirection::Tate);
    yoko.seal = tate.seal = {1, 3};
    const CoverCalls landscape = drawn(pdf, yoko), portrait = drawn(pdf, tate);
    QVERIFY(landscape.text(text) && portrait.text(text));
    const qreal fromTop = landscape.text(text)->pos.y() - coverTop(pdf, PrintDirection::Yoko);
    const qreal fromTopTate = portrait.text(text)->pos.y() - coverTop(pdf, PrintDirection::Tate);
    QCOMPARE(fromTopTate - fromTop, lower);
    // The seal and the stamp images go down with the company lines.
    const qreal seal = pdf ? 224 : 1540;
    QCOMPARE((portrait.images().first().rect.top() - coverTop(pdf, PrintDirection::Tate))
                 - (landscape.images().first().rect.top() - coverTop(pdf, PrintDirection::Yoko)),
             seal);
}

// On the screen the page is white, and a submitted document's cover has the
// copy mark in blue, 430 page units left of its title.
void TestCover::copyMarkInBlueOnTheScreen()
{
    PrintDocData d = cover(u'S', PrintDirection::Yoko1, [](QStringList &r) { r[16] = u"提出済"_qs; });
    QCOMPARE(d.copyFlag, 1);
    PrintView screen;
    screen.deviceScale = 6.0;
    screen.fontScale = 10.4;
    CRecordingDC dc(96, false);
    QVERIFY(CPrintTITLE::drawTITLE(dc, d, screen));
    const QList<CRecordingDC::DrawCall> calls = dc.calls();
    QCOMPARE(calls.first().op, QStringLiteral("FillSolidRect"));
    QCOMPARE(calls.first().colour, QColor(Qt::white));
    const CRecordingDC::DrawCall *title = nullptr, *mark = nullptr;
    for (const auto &c : calls) {
        if (c.text == u"請　　求　　書"_qs)
            title = &c;
        if (c.text == u"(控)"_qs)
            mark = &c;
    }
    QVERIFY(title && mark);
    QCOMPARE(mark->colour, QColor(0, 0, 250));
    QCOMPARE(title->pos.x() - mark->pos.x(), 430 / 6);
    QCOMPARE(mark->pos.y(), title->pos.y());
}

// The cover's own seal and frame file and stamp flags, not the document's.
void TestCover::coverSettingsOfTheCover()
{
    const PrintDocData doc = cover(u'S', PrintDirection::Yoko);
    TestStore::writeBytes(sealFrameSettingPath(u'S', PrintPurpose::Document), "1\n3\n");
    WriteProfileString(kSecKenin, u"Sk"_qs, u"1\t1\t1"_qs);
    WriteProfileString(kSecKenin, u"Skt"_qs, u"0\t1\t0"_qs);
    // No cover file: no seal and no frames, in the PDF as on paper.
    PrintDocData c = coverData(doc);
    QCOMPARE(c.seal.sealChoice, 0);
    QCOMPARE(c.seal.frameCount, 0);
    QCOMPARE(c.stampFlags, u"0\t1\t0"_qs);
    const CoverCalls pdf = writeCover(c);
    QVERIFY(pdf.ok);
    QCOMPARE(pdf.images().size(), 1);
    QVERIFY(!pdf.text(u"検印"_qs));
    QVERIFY(pdf.text(u"株式会社テスト商会"_qs));

    TestStore::writeBytes(sealFrameSettingPath(u'S', PrintPurpose::Cover), "2\n1\n");
    c = coverData(doc);
    QCOMPARE(c.seal.sealChoice, 2);
    QCOMPARE(c.seal.frameCount, 1);
}

// BaseSettings lines 7 and 8 move the PDF cover as they move the paper.
void TestCover::pdfFollowsThePageOffsets()
{
    PrintDocData moved = cover(u'M', PrintDirection::Yoko);
    moved.baseSettings[BasePrintOffsetX] = u"10"_qs;
    moved.baseSettings[BasePrintOffsetY] = u"5"_qs;
    const CoverCalls at = writeCover(cover(u'M', PrintDirection::Yoko)), shifted = writeCover(moved);
    for (const QString &t : {u"御　見　積　書"_qs, u"株式会社テスト商会"_qs, u"納 期 日."_qs, u"株式会社サンプル商事"_qs}) {
        QVERIFY2(at.text(t) && shifted.text(t), qPrintable(t));
        QCOMPARE(shifted.text(t)->pos - at.text(t)->pos, QPointF(12, 6));
    }
    QCOMPARE(shifted.lineEndAt(150 + 6 + 36) - at.lineEndAt(150 + 36), 12.0);
}

// A seal file that is there but cannot be placed: the box, then the rest of
// the cover, and the file is written.
void TestCover::pdfSealRefusedIsToldAndTheCoverGoesOn()
{
    QFile seal(sealImagePath(1));
    QVERIFY(seal.open(QIODevice::WriteOnly | QIODevice::Truncate));
    seal.write("\xFF\xD8\xFF\xE0 not a whole JPEG");
    seal.close();
    PrintDocData d = cover(u'S', PrintDirection::Yoko);
    d.seal = {1, 2};
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    const CoverCalls c = writeCover(d);
    QVERIFY(c.ok);
    QCOMPARE(boxes.texts(), QStringList{u"HPDF_Page_DrawImage 関数で失敗しました。"_qs});
    QVERIFY(c.text(u"株式会社サンプル商事"_qs));
    QCOMPARE(c.texts().count(u"検印"_qs), 1);
    // The painter leaves it out without a word.
    QVERIFY(paintCover(d).ok);
    QCOMPARE(boxes.boxes.size(), 1);
}

void TestCover::otherKindsHaveNoCover()
{
    PrintDocData d = cover(u'S', PrintDirection::Yoko);
    d.doc.letter = u'D';
    CRecordingDC dc(600, true);
    QVERIFY(!CPrintTITLE::drawTITLE(dc, d, paperView(600)));
    QVERIFY(dc.calls().isEmpty());
    QVERIFY(!writeCover(d).ok);
}

QTEST_MAIN(TestCover)
#include "tst_cover.moc"
