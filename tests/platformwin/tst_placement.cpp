// Where pickers open: the common rule and its variants.
#include "platform/win/placement.h"

#include <QtTest>

using platform::PickerPlacement;

// Runs one table of cases through platform::placePicker and compares the top-left point it
// returns. QtTest pairs placement_data() with placement() by name and calls the test once for each
// row, so a row holds the whole input: field position, dy, variant name and expected point. The
// variant word is turned into a PickerPlacement on the test side, and the desktop and picker sizes
// are fixed there too.
class TstPlacement : public QObject
{
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
};

void TstPlacement::placement_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("dy");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QPoint>("expected");
    // Desktop 1280 x 1024, picker 400 x 200 (the keypad and staff picker
    // variants use the same size).
    QTest::newRow("at the field, shifted by dy") << 300 << 400 << -2 << "common" << QPoint(300, 398);
    QTest::newRow("near the left edge") << 20 << 400 << -2 << "common" << QPoint(50, 398);
    QTest::newRow("exactly 50 from the left") << 50 << 400 << 0 << "common" << QPoint(50, 400);
    QTest::newRow("past the right edge") << 1000 << 400 << -2 << "common" << QPoint(830, 398);
    QTest::newRow("ends exactly 50 from the right") << 830 << 400 << 0 << "common" << QPoint(830, 400);
    // 800 - 2 + 200 = 998 passes the limit of 1024 - 50 = 974, so the picker goes above: 800 - 200
    // - 10 = 590. The flip starts from y without dy.
    QTest::newRow("near the bottom opens above") << 300 << 800 << -2 << "common" << QPoint(300, 590);
    QTest::newRow("ends exactly 50 from the bottom") << 300 << 774 << 0 << "common" << QPoint(300, 774);
    QTest::newRow("one pixel more flips") << 300 << 775 << 0 << "common" << QPoint(300, 565);
    QTest::newRow("flipped above may pass the top") << 300 << 100 << 800 << "common" << QPoint(300, -110);
    QTest::newRow("pushed up (keypad, staff)") << 300 << 800 << -2 << "pushed" << QPoint(300, 774);
    QTest::newRow("pushed up keeps the left rule") << 10 << 900 << 0 << "pushed" << QPoint(50, 774);
    QTest::newRow("unit editor: x + 10, flip without gap") << 100 << 900 << -10 << "unitedit" << QPoint(110, 700);
    // Centring gives 600 - 400 / 2 = 400, and with no gap the flip gives 900 - 200 = 700.
    QTest::newRow("date picker: centred on x, flip without gap") << 600 << 900 << 0 << "datepicker"
                                                                << QPoint(400, 700);
    // (1024 - 200) / 2 = 412 whatever y is, and x stays 10: the 50 pixel left margin does not
    // apply here.
    QTest::newRow("catalogue: centred vertically") << 10 << 900 << 0 << "centred" << QPoint(10, 412);
}

void TstPlacement::placement()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, dy);
    QFETCH(QString, variant);
    QFETCH(QPoint, expected);
    PickerPlacement rule = PickerPlacement::common();
    if (variant == QLatin1String("pushed"))
        rule = PickerPlacement::pushedUp();
    else if (variant == QLatin1String("centred"))
        rule = PickerPlacement::centredVertically();
    else if (variant == QLatin1String("unitedit")) {
        rule.xShift = 10;
        rule.flipGap = 0;
    } else if (variant == QLatin1String("datepicker")) {
        rule.centreOnX = true;
        rule.flipGap = 0;
    }
    QCOMPARE(platform::placePicker(QRect(0, 0, 1280, 1024), QSize(400, 200), x, y, dy, rule), expected);
}

QTEST_MAIN(TstPlacement)
#include "tst_placement.moc"
