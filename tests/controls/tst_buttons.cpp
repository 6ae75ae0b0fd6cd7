// The owner-drawn buttons: where CSXButton puts its bitmap, caption and
// focus rectangle, its disabled look, and CColorButton's colours.
#include "controls/buttons.h"

#include "platform/win/dc.h"
#include "resources/bitmaps.h"

#include <QtTest>

namespace {

// Builds the state that is passed straight to DrawItem, so a test can set pressed, focused and
// disabled in combinations without showing a window. The rectangle starts at (0, 0), so recorded
// positions can be compared as the button's own coordinates.
CButton::DrawItemInfo infoFor(const QSize &size, bool selected = false, bool focus = false, bool disabled = false)
{
    CButton::DrawItemInfo info;
    info.rect = QRect(QPoint(0, 0), size);
    info.selected = selected;
    info.focus = focus;
    info.disabled = disabled;
    return info;
}

// Compares the colour channels exactly and ignores alpha: a pixel one shade off is not counted,
// and a transparent one with the same RGB is.
int countColour(const QImage &img, const QColor &c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)).rgb() == c.rgb())
                ++n;
    return n;
}

} // namespace

// Apart from the key colour test, which counts pixels in the prepared images, the tests draw into
// a CRecordingDC and check the arguments of the recorded calls. This pins down places, flags and
// order without depending on how the pixels are rendered.
class TstButtons : public QObject
{
    Q_OBJECT
private slots:
    void bitmapAndCaptionPlaces_data();
    void bitmapAndCaptionPlaces();
    void disabledIsEmbossedWithoutFocus();
    void focusRectangleInset_data();
    void focusRectangleInset();
    void keyColourBecomesTheFace();
    void unknownBitmapLeavesTheCaption();
    void colorButton_data();
    void colorButton();
};

void TstButtons::bitmapAndCaptionPlaces_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("bitmap");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QPoint>("image");   // top-left; (-1,-1): none
    QTest::addColumn<int>("textX");      // -1: centred; -2: none
    // An 80 x 24 button with the 12 x 14 close bitmap.
    QTest::newRow("bitmap and caption") << "閉じる" << true << false << QPoint(6, 5) << 22;
    // Unpressed, the bitmap spans x 6 to 18 and the caption starts 4 further on, at 22; its top is
    // (24 - 14) / 2 = 5. Pressing moves both bitmap and caption by one.
    QTest::newRow("pressed: one pixel right and down") << "閉じる" << true << true << QPoint(7, 6) << 23;
    // With no caption the bitmap is centred across the width: (80 - 12) / 2 = 34.
    QTest::newRow("bitmap only: centred") << "" << true << false << QPoint(34, 5) << -2;
    // The centred x depends on the width of the text in the current font, so the row only holds
    // the marker -1 and the test works out the place.
    QTest::newRow("caption only: centred") << "閉じる" << false << false << QPoint(-1, -1) << -1;
}

void TstButtons::bitmapAndCaptionPlaces()
{
    QFETCH(QString, caption);
    QFETCH(bool, bitmap);
    QFETCH(bool, pressed);
    QFETCH(QPoint, image);
    QFETCH(int, textX);
    CSXButton b;
    b.setText(caption);
    if (bitmap)
        QVERIFY(b.SetBitmap(270, 12, 14, QColor(0, 255, 255), true));
    CRecordingDC dc(96, false);
    b.DrawItem(dc, infoFor(QSize(80, 24), pressed));

    const auto edges = dc.callsOf(QStringLiteral("DrawEdge"));
    QCOMPARE(edges.size(), 1);
    // The recorder packs two values into flags: the sides to draw in the upper 16 bits, the kind
    // of edge in the lower 16.
    QCOMPARE(edges.first().flags >> 16, unsigned(BF_RECT));
    QCOMPARE(edges.first().flags & 0xffff, unsigned(pressed ? EDGE_SUNKEN : EDGE_RAISED));

    const auto images = dc.callsOf(QStringLiteral("DrawStateImage"));
    QCOMPARE(images.size(), bitmap ? 1 : 0);
    if (bitmap)
        QCOMPARE(images.first().rect, QRect(image, QSize(12, 14)));

    const auto texts = dc.callsOf(QStringLiteral("DrawStateText"));
    QCOMPARE(texts.size(), caption.isEmpty() ? 0 : 1);
    if (!caption.isEmpty()) {
        // Measured on the same DC that was drawn on, so the expected place holds for whatever font
        // is in use.
        const QSize extent = dc.GetTextExtent(caption);
        const int x = textX == -1 ? (80 - extent.width()) / 2 : textX;
        QCOMPARE(texts.first().pos.x(), x);
        // The caption sits one pixel above the middle. A text 12 high gives (24 - 12) / 2 - 1 = 5,
        // and 6 when pressed.
        QCOMPARE(texts.first().pos.y(), (24 - extent.height()) / 2 - 1 + (pressed ? 1 : 0));
    }
    QVERIFY(dc.callsOf(QStringLiteral("DrawFocusRect")).isEmpty());
}

void TstButtons::disabledIsEmbossedWithoutFocus()
{
    CSXButton b;
    b.setText(QStringLiteral("保存"));
    QVERIFY(b.SetBitmap(244, 15, 16, QColor(255, 0, 255), true));
    CRecordingDC dc(96, false);
    // Focus is set together with disabled on purpose: disabled must win, so no focus rectangle may
    // be drawn.
    b.DrawItem(dc, infoFor(QSize(70, 24), false, true, true));
    const auto images = dc.callsOf(QStringLiteral("DrawStateImage"));
    QCOMPARE(images.size(), 1);
    QCOMPARE(images.first().flags, 1u);
    QCOMPARE(images.first().imageSize, QSize(15, 16));
    QCOMPARE(dc.callsOf(QStringLiteral("DrawStateText")).first().flags, 1u);
    QVERIFY(dc.callsOf(QStringLiteral("DrawFocusRect")).isEmpty());
}

void TstButtons::focusRectangleInset_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("inset");
    // The inset is the shorter side divided by 4 in whole numbers, capped at 3: 24 / 4 = 6 becomes
    // 3, while 10 / 4 gives 2.
    QTest::newRow("at most 3") << QSize(80, 24) << 3;
    QTest::newRow("a quarter of the shorter side") << QSize(30, 10) << 2;
}

void TstButtons::focusRectangleInset()
{
    QFETCH(QSize, size);
    QFETCH(int, inset);
    CSXButton b;
    b.setText(QStringLiteral("OK"));
    CRecordingDC dc(96, false);
    b.DrawItem(dc, infoFor(size, false, true));
    const auto focus = dc.callsOf(QStringLiteral("DrawFocusRect"));
    QCOMPARE(focus.size(), 1);
    QCOMPARE(focus.first().rect, QRect(QPoint(0, 0), size).adjusted(inset, inset, -inset, -inset));
}

void TstButtons::keyColourBecomesTheFace()
{
    const QColor key(0, 255, 255);
    const int keyPixels = countColour(resources::bitmapImage(270, QSize(12, 14)), key);
    // Without key pixels in the source the counts below would compare zero with zero and prove
    // nothing.
    QVERIFY(keyPixels > 0);
    CSXButton mapped;
    QVERIFY(mapped.SetBitmap(270, 12, 14, key, true));
    QCOMPARE(mapped.normalImage().size(), QSize(12, 14));
    QCOMPARE(countColour(mapped.normalImage(), key), 0);
    // Equal counts mean that every key pixel took the face colour and that no other pixel of the
    // bitmap has it.
    QCOMPARE(countColour(mapped.normalImage(), mapped.palette().color(QPalette::Button)), keyPixels);
    // In the disabled image the same number of pixels is white.
    QCOMPARE(countColour(mapped.disabledImage(), QColor(255, 255, 255)), keyPixels);
    // Without mapping the key colour stays.
    CSXButton plain;
    QVERIFY(plain.SetBitmap(270, 12, 14, key, false));
    QCOMPARE(countColour(plain.normalImage(), key), keyPixels);
}

void TstButtons::unknownBitmapLeavesTheCaption()
{
    CSXButton b;
    b.setText(QStringLiteral("検索"));
    QVERIFY(!b.SetBitmap(4242, 16, 15, QColor(255, 255, 0), true));
    // A known size is needed as well: zero width is refused like an unknown number. After both
    // refusals the button must still draw its caption centred, as if no bitmap had been set.
    QVERIFY(!b.SetBitmap(240, 0, 15, QColor(255, 255, 0), true));
    CRecordingDC dc(96, false);
    b.DrawItem(dc, infoFor(QSize(80, 24)));
    QVERIFY(dc.callsOf(QStringLiteral("DrawStateImage")).isEmpty());
    QCOMPARE(dc.callsOf(QStringLiteral("DrawStateText")).first().pos.x(),
             (80 - dc.GetTextExtent(QStringLiteral("検索")).width()) / 2);
}

void TstButtons::colorButton_data()
{
    QTest::addColumn<bool>("focus");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("disabled");
    // Listed in drawing order, because the test compares the whole list.
    QTest::addColumn<QStringList>("edges");   // raised, sunken
    QTest::addColumn<bool>("focusRect");
    QTest::addColumn<QColor>("text");
    QTest::newRow("plain") << false << false << false << QStringList{"raised"} << false << QColor(0, 0, 0);
    QTest::newRow("focused") << true << false << false << QStringList{"raised"} << true << QColor(0, 0, 0);
    // A pressed button still draws the raised edge first and then adds the sunken one.
    QTest::newRow("pressed") << true << true << false << QStringList{"raised", "sunken"} << true << QColor(0, 0, 0);
    QTest::newRow("disabled") << false << false << true << QStringList{"raised"} << false << QColor(200, 200, 200);
}

void TstButtons::colorButton()
{
    QFETCH(bool, focus);
    QFETCH(bool, pressed);
    QFETCH(bool, disabled);
    QFETCH(QStringList, edges);
    QFETCH(bool, focusRect);
    QFETCH(QColor, text);
    CColorButton b;
    b.setText(QStringLiteral("印刷"));
    CRecordingDC dc(96, false);
    const QSize size(60, 22);
    b.DrawItem(dc, infoFor(size, pressed, focus, disabled));
    const auto fills = dc.callsOf(QStringLiteral("FillSolidRect"));
    QCOMPARE(fills.size(), 1);
    QCOMPARE(fills.first().colour, QColor(240, 236, 222));
    const auto texts = dc.callsOf(QStringLiteral("DrawText"));
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.first().colour, text);
    // The top is one pixel above the button and the bottom stays at 22 (-1 + 23), which lifts the
    // vertically centred text slightly.
    QCOMPARE(texts.first().rect, QRect(0, -1, 60, 23));
    QCOMPARE(texts.first().flags, unsigned(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    QStringList drawn;
    for (const auto &e : dc.callsOf(QStringLiteral("DrawEdge")))
        drawn << ((e.flags & 0xffff) == unsigned(EDGE_SUNKEN) ? "sunken" : "raised");
    QCOMPARE(drawn, edges);
    const auto rects = dc.callsOf(QStringLiteral("DrawFocusRect"));
    QCOMPARE(rects.size(), focusRect ? 1 : 0);
    // Four pixels in on each side of 60 x 22: 60 - 8 = 52 and 22 - 8 = 14.
    if (focusRect)
        QCOMPARE(rects.first().rect, QRect(4, 4, 52, 14));
}

QTEST_MAIN(TstButtons)
#include "tst_buttons.moc"
