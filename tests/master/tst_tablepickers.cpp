// The keypad and the unit picker opened from the cells of a line-item table
// on an editor page: where they open and what they hand back.

#include "controls/helper_tableowner.h"
#include "controls/displaysettings.h"
#include "master/dlgnum.h"
#include "master/dlgunit.h"
#include "master/tablepickers.h"
#include "platform/win/dialogseam.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgnum.h"
#include "resources/ids/dlgunit.h"
#include "store/helper_store.h"
#include "store/workfolders.h"

#include <QLineEdit>
#include <QTest>

class TablePickersTest : public QObject
{
    Q_OBJECT

    const CellPickersSeam::Installer m_pickers = installTablePickers();
    const platform::PauseSeam::Installer m_noPauses{[](int) {}};

private slots:
    void keypadAtTheQuantityCell();
    void unitPickerAtTheUnitCell();
};

namespace {

QPoint cellCentre(CTableTwinSNM &t, int row, int column)
{
    QRect r;
    t.GetSubItemRect(row, column, LVIR_BOUNDS, &r);
    return r.center();
}

} // namespace

void TablePickersTest::keypadAtTheQuantityCell()
{
    TestStore store;
    displaySettings() = DisplaySettings{};
    TableOwnerPage page;
    page.showPage();
    CTableTwinSNM &t = *page.table;
    t.model().SetCellText(0, 4, QStringLiteral("1,000"));
    t.model().SetCellText(0, 2, QStringLiteral("3"));
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, cellCentre(t, 0, 2));
    QCOMPARE(t.editColumn(), 2);

    platform::ScriptedDialogs dialogs;
    QPoint opened;
    QString shown;
    dialogs.expect<CDlgNum>([&](CDlgNum &d) {
        opened = d.geometry().topLeft();
        shown = d.itemAs<QLineEdit>(IDC_NUM_EDIT)->text();
        d.pressButton(IDC_NUM_2);
        d.pressButton(IDC_NUM_5);
        d.pressButton(IDOK);
    });
    const QPoint anchor = t.editCtrl()->mapToGlobal(QPoint(0, 0));
    QTest::keyClick(t.editCtrl(), Qt::Key_F4);
    QCOMPARE(shown, QStringLiteral("3"));
    CDlgNum probe;
    QCOMPARE(opened, platform::placePicker(platform::desktopRect(), probe.size(), anchor.x(), anchor.y(), 0,
                                           platform::PickerPlacement::pushedUp()));
    QCOMPARE(t.editCtrl()->text(), QStringLiteral("25"));
    QCOMPARE(t.model().GetCellText(0, 2), QStringLiteral("3"));   // not committed yet
    QTest::keyClick(t.editCtrl(), Qt::Key_Tab);
    QCOMPARE(t.model().GetCellText(0, 2), QStringLiteral("25"));
    QCOMPARE(t.model().GetCellText(0, 5), QStringLiteral("25,000"));
    QCOMPARE(page.itemText(TableOwnerPage::kSubtotal), QStringLiteral("25,000"));

    // "閉じる" leaves the cell's text alone.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, cellCentre(t, 0, 4));
    dialogs.expect<CDlgNum>([](CDlgNum &d) {
        d.pressButton(IDC_NUM_0);
        d.pressButton(IDCANCEL);
    });
    QTest::keyClick(t.editCtrl(), Qt::Key_F4);
    QCOMPARE(t.editCtrl()->text(), QStringLiteral("1,000"));
    QCOMPARE(dialogs.mismatches, QStringList());
}

void TablePickersTest::unitPickerAtTheUnitCell()
{
    TestStore store;
    displaySettings() = DisplaySettings{};
    TestStore::writeBytes(getUnitDst(), TestStore::windowsLines({"式", "セット", "箱"}));
    TableOwnerPage page;
    page.showPage();
    CTableTwinSNM &t = *page.table;
    t.model().SetCellText(0, 3, QStringLiteral("セ"));
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, cellCentre(t, 1, 3));
    QCOMPARE(t.editRow(), 0);
    QCOMPARE(t.editColumn(), 3);

    platform::ScriptedDialogs dialogs;
    QPoint opened;
    dialogs.expect<CDlgUnit>([&](CDlgUnit &d) {
        opened = d.geometry().topLeft();
        QTest::keyClick(d.item(IDC_UNIT_LIST), Qt::Key_Return);   // the entry that "セ" selected
    });
    const QPoint anchor = t.editCtrl()->mapToGlobal(QPoint(0, 0));
    QTest::mouseDClick(t.editCtrl(), Qt::LeftButton, {}, QPoint(3, 3));
    CDlgUnit probe;
    QCOMPARE(opened, platform::placePicker(platform::desktopRect(), probe.size(), anchor.x(), anchor.y(), -1,
                                           platform::PickerPlacement::pushedUp()));
    QCOMPARE(t.editCtrl()->text(), QStringLiteral("セット"));
    QTest::keyClick(t.editCtrl(), Qt::Key_Tab);
    QCOMPARE(t.model().GetCellText(0, 3), QStringLiteral("セット"));

    // The clearing button empties the cell once committed.
    QTest::mouseClick(t.viewport(), Qt::LeftButton, {}, cellCentre(t, 0, 3));
    dialogs.expect<CDlgUnit>([](CDlgUnit &d) { d.pressButton(IDC_UNIT_CLEAR_CELL); });
    QTest::keyClick(t.editCtrl(), Qt::Key_F4);
    QCOMPARE(t.editCtrl()->text(), QString());
    QTest::keyClick(t.editCtrl(), Qt::Key_Tab);
    QCOMPARE(t.model().GetCellText(0, 3), QString());
    QCOMPARE(dialogs.mismatches, QStringList());
}

QTEST_MAIN(TablePickersTest)
#include "tst_tablepickers.moc"
