// The envelope painter on the recording device: the preview's screen (8
// page units a pixel, fonts by cell height at 0.126) and a 600 dpi printer
// (one pixel per page unit).
#include "render/printpost.h"

#include "helper_render.h"

#include "store/basesettings.h"

namespace {

using Call = CRecordingDC::DrawCall;

// One addressee in the painter's field order: postal code, address, name, honorific, second
// address line. The last is empty here, so the name takes its nearer position; a test that needs
// the second line fills EnvelopeAddress2 in a copy.
const QStringList kAddress = {QStringLiteral("150-0001"), QStringLiteral("東京都渋谷区神宮前1-2-3"),
                              QStringLiteral("株式会社テスト商会"), QStringLiteral("御中"), QString()};

// What one drawPost run returned and recorded. The calls are a copy held here, because the
// recording device is gone once screen() or paper() returns.
struct Envelope {
    bool ok = false;
    QList<Call> calls;
    // Finds the first TextOut whose whole text equals t, or nullptr. The pointer goes into calls,
    // so it holds only while this Envelope lives and calls is unchanged.
    const Call *text(const QString &t) const
    {
        for (const Call &c : calls)
            if (c.op == QLatin1String("TextOut") && c.text == t)
                return &c;
        return nullptr;
    }
    // Texts in drawing order. Empty strings sent to the device are skipped, so a comparison with
    // this list is about what can be seen.
    QStringList texts() const
    {
        QStringList out;
        for (const Call &c : calls)
            if (c.op == QLatin1String("TextOut") && !c.text.isEmpty())
                out << c.text;
        return out;
    }
};

// own is 0 to draw the sender block and mark, 1 for the address alone. The vertical scroll comes
// before the horizontal one, as in drawPost.
Envelope screen(int size, int own, int mark = 0, const QStringList &address = kAddress, int scrollY = 0,
                int scrollX = 0)
{
    CRecordingDC dc(96, false);
    Envelope e;
    e.ok = drawPost(dc, address, sample::baseSettings(), mark, size, own, scrollY, scrollX, 8.0, 0.126);
    e.calls = dc.calls();
    return e;
}

// With a scale of 1 and no scroll, the expected positions are plain page units, free of the
// rounding that the screen brings.
Envelope paper(int size, int own, int mark = 0, const QStringList &address = kAddress,
               const QStringList &base = sample::baseSettings())
{
    CRecordingDC dc(600, true);
    Envelope e;
    e.ok = drawPost(dc, address, base, mark, size, own, 0, 0, 1.0, 1.0);
    e.calls = dc.calls();
    return e;
}

} // namespace

// Each case draws afresh through screen() or paper() and checks the recorded calls; nothing is
// kept between cases, so their order does not matter.
class TestEnvelope : public QObject
{
    Q_OBJECT
private slots:
    void longEnvelopeOnTheScreen();
    void scrollingMovesAllButTheNotice();
    void eachSizeOnPaper_data();
    void eachSizeOnPaper();
    void secondAddressLineMovesTheName();
    void senderBlockAndMark_data();
    void senderBlockAndMark();
    void boldCompanyLinePushesTheNext();
    void sizeOutsideTheListDrawsNothing();
};

// 長形４号 at zoom 1: a white area of 250 x 562 pixels, the notice in
// magenta, the postal code turned a quarter at (37, 437) in a cell 13
// pixels high.
void TestEnvelope::longEnvelopeOnTheScreen()
{
    const Envelope e = screen(0, 0);
    QVERIFY(e.ok);
    QCOMPARE(e.calls.first().op, QStringLiteral("FillSolidRect"));
    QCOMPARE(e.calls.first().rect, QRect(0, 0, 250, 562));
    QCOMPARE(e.calls.first().colour, QColor(Qt::white));
    const Call *notice = e.text(u"封筒をおしり側からセットして下さい。"_qs);
    QVERIFY(notice);
    QCOMPARE(notice->pos, QPoint(40, 20));
    QCOMPARE(notice->colour, QColor(255, 0, 255));
    QCOMPARE(notice->font.escapement, 0);
    const Call *code = e.text(u"〒150-0001"_qs);
    QVERIFY(code);
    // Pixels are cut, not rounded: the origin 300, 3500 divided by 8 is 37.5, 437.5 and becomes
    // 37, 437.
    QCOMPARE(code->pos, QPoint(37, 437));
    QCOMPARE(code->colour, QColor(Qt::black));
    QCOMPARE(code->font.face, u"ＭＳ Ｐ明朝"_qs);
    // Font heights are cut too: 110 x 0.126 = 13.86 gives 13, and the name's 120 x 0.126 = 15.12
    // gives 15.
    QCOMPARE(code->font.height, qreal(13));
    // In tenths of a degree, 4500 is one full turn and a quarter. The text runs up the sheet, so a
    // following line steps in x, and a smaller y starts further along the line.
    QCOMPARE(code->font.escapement, 4500);
    QCOMPARE(e.text(u"東京都渋谷区神宮前1-2-3"_qs)->pos, QPoint(37 + 17, 437));
    const Call *name = e.text(u"株式会社テスト商会    御中"_qs);
    QVERIFY(name);
    // The offset is scaled apart from the origin: 420 / 8 is cut to 52 and added to 37, giving 89,
    // whereas (300 + 420) / 8 would be 90.
    QCOMPARE(name->pos, QPoint(37 + 52, 437 - 5));
    QCOMPARE(name->font.height, qreal(15));
    for (const Call &c : e.calls)
        QVERIFY(c.op != QLatin1String("StartPage"));
}

void TestEnvelope::scrollingMovesAllButTheNotice()
{
    // Scrolled 30 down and 10 right: the white area shrinks from 250 x 562 to 240 x 532, and the
    // texts move by the same pixels.
    const Envelope e = screen(0, 0, 0, kAddress, 30, 10);
    QCOMPARE(e.calls.first().rect, QRect(0, 0, 240, 532));
    QCOMPARE(e.text(u"封筒をおしり側からセットして下さい。"_qs)->pos, QPoint(40, 20));
    QCOMPARE(e.text(u"〒150-0001"_qs)->pos, QPoint(27, 407));
    // The sender: the mark at X1 - 450, Y1 (1560, 2000 on 長形４号).
    QCOMPARE(e.text(u"請求書在中"_qs)->pos, QPoint(1560 / 8 - 56 - 10, 2000 / 8 - 30));
}

void TestEnvelope::eachSizeOnPaper_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QPoint>("address");
    QTest::addColumn<QPoint>("sender");
    QTest::newRow("長形４号") << 0 << QPoint(300, 3500) << QPoint(1560, 2000);
    QTest::newRow("長形３号") << 1 << QPoint(600, 4000) << QPoint(2140, 2300);
    QTest::newRow("角型６号") << 2 << QPoint(800, 3800) << QPoint(3000, 2300);
    QTest::newRow("角型３号") << 3 << QPoint(1300, 3900) << QPoint(3800, 1900);
}

// On paper one page framed by the printer, the address and the sender from
// the size's own origins; fonts by cell height in page units.
void TestEnvelope::eachSizeOnPaper()
{
    QFETCH(int, size);
    QFETCH(QPoint, address);
    QFETCH(QPoint, sender);
    const Envelope e = paper(size, 0);
    QVERIFY(e.ok);
    QCOMPARE(e.calls.first().op, QStringLiteral("StartPage"));
    QCOMPARE(e.calls.last().op, QStringLiteral("EndPage"));
    QVERIFY(!e.text(u"封筒をおしり側からセットして下さい。"_qs));
    QCOMPARE(e.text(u"〒150-0001"_qs)->pos, address);
    QCOMPARE(e.text(u"〒150-0001"_qs)->font.height, qreal(110));
    QCOMPARE(e.text(u"株式会社テスト商会    御中"_qs)->font.height, qreal(120));
    QCOMPARE(e.text(u"請求書在中"_qs)->pos, sender - QPoint(450, 0));
    QCOMPARE(e.text(u"--- 差出人 ---------------------"_qs)->pos, sender - QPoint(350, 0));
    QCOMPARE(e.text(u"請求書在中"_qs)->colour, QColor(0, 100, 0));
    QCOMPARE(e.text(u"請求書在中"_qs)->font.height, qreal(80));
}

void TestEnvelope::secondAddressLineMovesTheName()
{
    QStringList two = kAddress;
    two[EnvelopeAddress2] = u"サンプルビル5階"_qs;
    const Envelope one = paper(0, 1), both = paper(0, 1, 0, two);
    QCOMPARE(both.text(u"サンプルビル5階"_qs)->pos, QPoint(300 + 280, 3500 - 140));
    const QString name = u"株式会社テスト商会    御中"_qs;
    QCOMPARE(one.text(name)->pos, QPoint(300 + 420, 3500 - 40));
    // The second line takes room across the sheet, so the name goes from 420 to 500 units past the
    // origin; its y is not compared here.
    QCOMPARE(both.text(name)->pos.x() - one.text(name)->pos.x(), 80);
    // Without a postal code or a name those texts are left out.
    const Envelope bare = paper(0, 1, 0, {QString(), u"住所だけ"_qs, QString(), u"様"_qs, QString()});
    // The honorific was given, yet it is not drawn: it shares one text with the name and goes when
    // the name is empty.
    QCOMPARE(bare.texts(), QStringList{u"住所だけ"_qs});
}

void TestEnvelope::senderBlockAndMark_data()
{
    QTest::addColumn<int>("own");
    QTest::addColumn<int>("mark");
    QTest::addColumn<QStringList>("sender");
    const QStringList company = {u"--- 差出人 ---------------------"_qs, u"株式会社サンプル商事"_qs,
                                 u"〒150-0001 東京都渋谷区神宮前1-2-3"_qs};
    QTest::newRow("有り, 書類在中") << 0 << 7 << (QStringList{u"書類在中"_qs} + company);
    QTest::newRow("有り, なし: no mark") << 0 << 8 << company;
    QTest::newRow("無し: the address only") << 1 << 0 << QStringList();
}

void TestEnvelope::senderBlockAndMark()
{
    QFETCH(int, own);
    QFETCH(int, mark);
    QFETCH(QStringList, sender);
    const Envelope e = paper(0, own, mark);
    QStringList green;
    for (const Call &c : e.calls)
        if (c.op == QLatin1String("TextOut") && !c.text.isEmpty() && c.colour == QColor(0, 100, 0))
            green << c.text;
    // Only the start of the green texts is compared, since further company lines follow the listed
    // ones.
    QCOMPARE(green.mid(0, sender.size()), sender);
    QVERIFY(!green.join(u'|').contains(u"在中"_qs) || mark < 8);
    // An empty sender list matches any start, so the address-only row is settled by the complete
    // list of texts.
    if (own != 0)
        QCOMPARE(e.texts(), (QStringList{u"〒150-0001"_qs, u"東京都渋谷区神宮前1-2-3"_qs, u"株式会社テスト商会    御中"_qs}));
}

// A bold company line is set in the 86-unit bold font and pushes the lines
// after it 10 page units further across the sheet.
void TestEnvelope::boldCompanyLinePushesTheNext()
{
    QStringList base = sample::baseSettings();
    // All eight flags are set for both sheets, so the comparison does not depend on the sample's
    // own flags.
    base[BaseBoldFlags] = u"0,0,0,0,0,0,0,0"_qs;
    const Envelope plain = paper(0, 0, 0, kAddress, base);
    base[BaseBoldFlags] = u"0,1,0,0,0,0,0,0"_qs;
    const Envelope bold = paper(0, 0, 0, kAddress, base);
    const QString line1 = u"〒150-0001 東京都渋谷区神宮前1-2-3"_qs, line2 = u"TEL 03-1234-5678　FAX 03-1234-5679"_qs;
    QCOMPARE(plain.text(line1)->pos, QPoint(1560 - 240 + 86, 2000));
    // The bold line itself stays put; flag 1 belongs to this line, and only what follows moves, by
    // 10.
    QCOMPARE(bold.text(line1)->pos, plain.text(line1)->pos);
    QCOMPARE(bold.text(line1)->font.height, qreal(86));
    QCOMPARE(bold.text(line1)->font.weight, 700);
    QCOMPARE(bold.text(line2)->pos.x() - plain.text(line2)->pos.x(), 10);
    QCOMPARE(plain.text(line2)->font.height, qreal(80));
}

void TestEnvelope::sizeOutsideTheListDrawsNothing()
{
    // Valid sizes are 0 to 3; these are the neighbours on both sides and a distant value. The
    // refusal comes before StartPage, so no blank sheet is fed.
    for (int size : {-1, 4, 99}) {
        QVERIFY(!envelopeSize(size));
        const Envelope e = paper(size, 0);
        QVERIFY(!e.ok);
        QVERIFY(e.calls.isEmpty());
    }
}

QTEST_MAIN(TestEnvelope)
#include "tst_envelope.moc"
