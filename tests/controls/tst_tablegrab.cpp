// The line-item table as it shows on the screen: a grab of a page with a few
// lines, a subtotal and a negative amount, checked where the colours must
// be. With SOLBECK_GRAB_DIR set the grab is also written there as a PNG.

#include "controls/displaysettings.h"
#include "helper_tableowner.h"
#include "model/helper_tables.h"

#include <QDir>
#include <QImage>
#include <QTest>

namespace {

// Pixels of the rectangle whose colour is near `c` (text is smoothed).
QList<QPoint> pixelsNear(const QImage &image, const QRect &rect, const QColor &c, int tolerance = 40)
{
    QList<QPoint> found;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (qAbs(p.red() - c.red()) + qAbs(p.green() - c.green()) + qAbs(p.blue() - c.blue()) <= tolerance)
                found << QPoint(x, y);
        }
    return found;
}

} // namespace

class TableGrabTest : public QObject
{
    Q_OBJECT

private slots:
    void linesSubtotalAndNegativeAmount();
};

void TableGrabTest::linesSubtotalAndNegativeAmount()
{
    const NoPauses noPauses;
    displaySettings() = DisplaySettings{};
    TableOwnerPage page(kNoCellPickers, 'S', 1);
    page.showPage();
    CTableTwinSNM &t = *page.table;
    PairedRowModel &m = t.model();
    setLine(m, 0, QStringLiteral("事務机"), QStringLiteral("2"), QStringLiteral("台"), QStringLiteral("45,000"),
            QString(), QStringLiteral("スチール 幅1200"), QStringLiteral("30,000"));
    setLine(m, 1, QStringLiteral("椅子"), QStringLiteral("4"), QStringLiteral("脚"), QStringLiteral("12,500"),
            QString(), QStringLiteral("肘掛付"), QStringLiteral("8,000"));
    setLine(m, 2, QStringLiteral("値引き"), QStringLiteral("1"), QStringLiteral("式"), QStringLiteral("-5,000"));
    m.SetCellText(6, 1, kSubtotalItemText);
    setLine(m, 4, QStringLiteral("搬入設置費"), QStringLiteral("1"), QStringLiteral("式"), QStringLiteral("15,000"),
            QString(), QString(), QStringLiteral("10,000"));
    t.CalcTotals();
    t.SetAmountHeader(QStringLiteral("金額(税別)"));
    t.model().ClickPair(8, false, false);

    const QImage image = page.grab().toImage();
    if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("tablegrab.png")));
    QCOMPARE(m.GetCellText(6, 5), QStringLiteral("135,000"));
    QCOMPARE(m.GetCellText(4, 5), QStringLiteral("-5,000"));

    const QPoint origin = t.viewport()->mapTo(&page, QPoint(0, 0));
    const auto cellRect = [&](int row, int column) {
        QRect r;
        t.GetSubItemRect(row, column, LVIR_BOUNDS, &r);
        return r.translated(origin).adjusted(1, 1, -2, -1);
    };
    // Column 0 of an unselected pair on the table's ground; the selected
    // pair in the selection colour.
    QCOMPARE(image.pixelColor(cellRect(0, 0).topLeft() + QPoint(1, 1)), QColor(210, 220, 210));
    QCOMPARE(image.pixelColor(cellRect(8, 0).topLeft() + QPoint(1, 1)), QColor(220, 250, 220));
    QCOMPARE(image.pixelColor(cellRect(9, 3).topLeft() + QPoint(1, 1)), QColor(220, 250, 220));
    // Pair grounds alternate.
    QCOMPARE(image.pixelColor(cellRect(0, 1).topLeft() + QPoint(1, 1)), QColor(255, 255, 250));
    QCOMPARE(image.pixelColor(cellRect(2, 1).topLeft() + QPoint(1, 1)), QColor(250, 250, 255));

    // The negative amount is red and ends near the cell's right edge.
    const QRect negative = cellRect(4, 5);
    const QList<QPoint> red = pixelsNear(image, negative, QColor(250, 0, 0));
    QVERIFY(!red.isEmpty());
    int rightmost = 0;
    for (const QPoint &p : red)
        rightmost = qMax(rightmost, p.x());
    QVERIFY2(negative.right() - rightmost <= 6, "amounts are right-aligned");
    // Costs are blue; the subtotal line in its own colour.
    QVERIFY(!pixelsNear(image, cellRect(1, 4), QColor(50, 100, 250)).isEmpty());
    QVERIFY(!pixelsNear(image, cellRect(6, 5), QColor(150, 0, 100)).isEmpty());
    QVERIFY(!pixelsNear(image, cellRect(7, 5), QColor(150, 150, 0)).isEmpty());

    // A cost cell in edit: its own ground; an item cell in edit: the other.
    t.BeginCellEdit(3, 4, true);
    t.editCtrl()->deselect();   // the number is selected as the edit begins
    QImage editing = page.grab().toImage();
    if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
        editing.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("tablegrab-edit.png")));
    QCOMPARE(editing.pixelColor(cellRect(3, 4).topLeft() + QPoint(3, 3)), QColor(255, 250, 255));
    QVERIFY(!pixelsNear(editing, cellRect(3, 4), QColor(50, 100, 250)).isEmpty());
    t.BeginCellEdit(0, 1, true);
    editing = page.grab().toImage();
    QCOMPARE(editing.pixelColor(cellRect(0, 1).topRight() + QPoint(-3, 3)), QColor(255, 255, 240));
}

QTEST_MAIN(TableGrabTest)
#include "tst_tablegrab.moc"
