// Windows face names map to the installed IPA fonts, at the sizes the
// system's rules give.
#include "platform/draw/fonts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QtTest>

// Exercises the font helpers by comparing what they return with fixed expectations and with what
// Qt really finds and draws. Qt Test runs the private slots in turn, and a slot with a matching
// _data function runs once for each row of that table. The slots share no state, so they can be
// reordered freely. The checks need the IPA fonts installed, since several of them look at the
// matched font or its glyphs and not just at the requested name.
class TstFonts : public QObject
{
    Q_OBJECT
private slots:
    void facesMapToInstalledIpaFonts_data();
    void facesMapToInstalledIpaFonts();
    void pointSizesFollowTheDevice_data();
    void pointSizesFollowTheDevice();
    void cellHeightFillsTheCell();
    void mappedFacesNeedNoFallback();
    void mulDivRoundsAsTheSystem();
};

void TstFonts::facesMapToInstalledIpaFonts_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("family");
    QTest::newRow("ＭＳ ゴシック") << "ＭＳ ゴシック" << "IPAGothic";
    QTest::newRow("MS Gothic") << "MS Gothic" << "IPAGothic";
    QTest::newRow("ＭＳ 明朝") << "ＭＳ 明朝" << "IPAMincho";
    QTest::newRow("MS Mincho") << "MS Mincho" << "IPAMincho";
    QTest::newRow("ＭＳ Ｐゴシック") << "ＭＳ Ｐゴシック" << "IPAPGothic";
    QTest::newRow("ＭＳＰ ゴシック") << "ＭＳＰ ゴシック" << "IPAPGothic";
    QTest::newRow("ＭＳ Ｐ明朝") << "ＭＳ Ｐ明朝" << "IPAPMincho";
    QTest::newRow("MS UI Gothic") << "MS UI Gothic" << "IPAPGothic";
    QTest::newRow("MS Shell Dlg") << "MS Shell Dlg" << "IPAPGothic";
}

void TstFonts::facesMapToInstalledIpaFonts()
{
    QFETCH(QString, face);
    QFETCH(QString, family);
    // The name mapping is checked before the font is looked up, so a wrong table entry and a font
    // that is not installed fail at different lines.
    QCOMPARE(platform::mappedFamily(face), family);
    // The font really found is that family (fc-list has it).
    const QFont f = platform::pointFont(face, 100, 96);
    QCOMPARE(QFontInfo(f).family(), family);
}

void TstFonts::pointSizesFollowTheDevice_data()
{
    QTest::addColumn<int>("tenths");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixels");
    // Pixels are tenths × dpi / 720, rounded: 90 × 96 / 720 = 12 and 105 × 96 / 720 = 14 exactly,
    // while 110 × 600 / 720 = 91.67 gives 92 and 100 × 300 / 720 = 41.67 gives 42.
    QTest::newRow("9 pt on the screen") << 90 << 96 << 12;
    QTest::newRow("10.5 pt on the screen") << 105 << 96 << 14;
    QTest::newRow("11 pt on a 600 dpi printer") << 110 << 600 << 92;
    QTest::newRow("10 pt at 300 dpi") << 100 << 300 << 42;
}

void TstFonts::pointSizesFollowTheDevice()
{
    QFETCH(int, tenths);
    QFETCH(int, dpi);
    QFETCH(int, pixels);
    const QFont f = platform::pointFont(QStringLiteral("ＭＳ 明朝"), tenths, dpi, 700, true);
    QCOMPARE(f.pixelSize(), pixels);
    QCOMPARE(f.weight(), QFont::Bold);
    QVERIFY(f.italic());
}

void TstFonts::cellHeightFillsTheCell()
{
    // A positive height is the cell: ascent + descent come out at it.
    for (int h : {20, 48, 200}) {
        const QFont f = platform::pixelFont(QStringLiteral("ＭＳ ゴシック"), h);
        const QFontMetricsF fm(f);
        // One pixel of slack is needed because QFont holds a whole pixel size, which cannot hit
        // each cell height exactly.
        QVERIFY2(std::abs(fm.ascent() + fm.descent() - h) <= 1.0, qPrintable(QString::number(h)));
        QVERIFY(f.pixelSize() < h);
    }
    // A negative height is the character size itself, so -20 gives 20 pixels with no deduction for
    // the cell.
    QCOMPARE(platform::pixelFont(QStringLiteral("ＭＳ ゴシック"), -20).pixelSize(), 20);
    // An unknown face keeps its name and falls back to Japanese glyphs.
    const QFont other = platform::pixelFont(QStringLiteral("Arial"), -12);
    QCOMPARE(other.families(), (QStringList{"Arial", "IPAPGothic"}));
}

void TstFonts::mappedFacesNeedNoFallback()
{
    // The mapped faces are asked for without the Japanese fallback: each
    // must hold every character the fallback holds, or text would change.
    const QRawFont fallback = QRawFont::fromFont(platform::pixelFont(QStringLiteral("IPAPGothic"), -16));
    QVERIFY(fallback.isValid());
    for (const QString &face : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("ＭＳ 明朝"),
                               QStringLiteral("ＭＳ Ｐ明朝")}) {
        const QFont f = platform::pixelFont(face, -16);
        QCOMPARE(f.families().size(), 1);
        const QRawFont raw = QRawFont::fromFont(f);
        QVERIFY(raw.isValid());
        int held = 0;
        for (char32_t c = 0x20; c < 0x30000; ++c) {
            if (!fallback.supportsCharacter(c))
                continue;
            ++held;
            QVERIFY2(raw.supportsCharacter(c), qPrintable(face + QStringLiteral(" lacks U+%1").arg(uint(c), 4, 16)));
        }
        // Keeps the loop from passing on nothing: a fallback that supported few characters would
        // leave little to compare.
        QVERIFY(held > 10000);
    }

    // An unknown face still draws Japanese with the fallback's glyphs.
    auto draw = [](const QFont &f) {
        QImage img(120, 30, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPointF(2, 22), QStringLiteral("見積書"));
        return img;
    };
    const QImage unknown = draw(platform::pixelFont(QStringLiteral("Arial"), -16));
    QCOMPARE(unknown, draw(platform::pixelFont(QStringLiteral("ＭＳ Ｐゴシック"), -16)));
    // A different face must give a different picture; otherwise the equality above could come from
    // two blank images.
    QVERIFY(unknown != draw(platform::pixelFont(QStringLiteral("ＭＳ 明朝"), -16)));
}

void TstFonts::mulDivRoundsAsTheSystem()
{
    QCOMPARE(platform::mulDiv(90, 96, 720), 12);
    QCOMPARE(platform::mulDiv(5, 3, 2), 8);     // 7.5 up
    QCOMPARE(platform::mulDiv(-5, 3, 2), -8);   // away from zero
    QCOMPARE(platform::mulDiv(7, 1, 4), 2);     // 1.75
    // A zero divisor yields -1 and no division takes place, as with the Windows MulDiv.
    QCOMPARE(platform::mulDiv(1, 1, 0), -1);
}

QTEST_MAIN(TstFonts)
#include "tst_fonts.moc"
