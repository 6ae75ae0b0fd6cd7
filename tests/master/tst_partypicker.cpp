// The order page's party picker over a customer register as a Windows
// computer writes it: the rows it lists, the block a click hands back, the
// search, and where it opens; and the customer picker it is made from,
// closed with the name it was given.

#include "master/dlgselectclient.h"
#include "platform/win/dialogseam.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgselectclient.h"
#include "resources/ids/dlgselectclientb.h"
#include "store/clientfile.h"
#include "store/helper_store.h"

#include <QApplication>
#include <QTest>

namespace {

// Builds one register line through ClientRecord, so the test data follows the store's own field
// order. The honorific is the same for each customer, and fields not named here keep the record's
// defaults.
QString line(const QString &reading, const QString &name, const QString &postcode, const QString &address,
             const QString &tel, const QString &address2)
{
    ClientRecord r;
    r.field(ClientReading) = reading;
    r.field(ClientName) = name;
    r.field(ClientPostcode) = postcode;
    r.field(ClientAddress) = address;
    r.field(ClientTel) = tel;
    r.field(ClientAddress2) = address2;
    r.field(ClientHonor) = QStringLiteral("様");
    return r.toLine();
}

// A register of `count` customers, Shift-JIS with CR LF: the first three
// are the ones the tests look at, the rest fill it up.
void writeRegister(int count)
{
    QStringList lines{
        line(QStringLiteral("ｱｲｳｴｵｶｷｸｹｺ"), QStringLiteral("青木商店"), QStringLiteral("100-0001"),
             QStringLiteral("東京都千代田区"), QStringLiteral("03-1111-2222"), QString()),
        line(QStringLiteral("ｲイウエ"), QStringLiteral("伊藤工業"), QStringLiteral("530-0001"),
             QStringLiteral("大阪市北区"), QStringLiteral("06-3333-4444"), QStringLiteral("梅田ビル3F")),
        line(QStringLiteral("ｳｴﾉ"), QStringLiteral("上野本店"), QStringLiteral("530-0002"),
             QStringLiteral("大阪市北区梅田"), QStringLiteral("06-5555-6666"), QString()),
    };
    // Counting starts at lines.size(), 3 here, so the number in a filler name equals its
    // zero-based row: row 4999 is 得意先4999. A count of 3 or less adds no filler and still writes
    // the three fixed customers.
    for (int i = lines.size(); i < count; ++i)
        lines << line(QStringLiteral("ﾜ%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("得意先%1").arg(i),
                      QStringLiteral("999-0000"), QStringLiteral("北海道札幌市%1").arg(i), QStringLiteral("011"),
                      QString());
    // The path is the store's own, so a TestStore has to exist before this is called.
    TestStore::writeBytes(getTokuisakiDst(), TestStore::windowsLines(lines));
}

// Selects one row and then clicks it with the left button, as a user would. The picker takes the
// click as the choice, so the dialog may be over when this returns.
void clickRow(CListCtrl &list, int row)
{
    // Index -1 addresses all rows, so no earlier selection remains beside the new one.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    QRect r;
    QVERIFY(list.GetItemRect(row, &r));
    // GetItemRect gives the row in viewport coordinates, so the click goes to the viewport and not
    // to the list widget. 40 pixels in from the left edge lands on the row itself.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(r.left() + 40, r.center().y()));
}

// What one showing of the picker left behind. The result starts at -1, which is neither IDOK nor
// IDCANCEL, so a dialog that never ran can't pass for a closed one.
struct Run {
    int result = -1;
    QString block;
    QRect placed;
};

// Shows the party picker once with its anchor at the given point and runs act on it while it is
// open. DoModal returns only when the dialog has ended, so act has to end it, by a choice or by
// IDCANCEL.
Run runPicker(const std::function<void(CDlgSelectClientB &)> &act, QPoint at = QPoint(100, 100))
{
    Run run;
    platform::ScriptedDialogs dialogs;
    // Registered before DoModal, which blocks. Capturing run by reference is sound because DoModal
    // returns before run goes out of scope.
    dialogs.expect<CDlgSelectClientB>([&](CDlgSelectClientB &d) {
        // The geometry is taken before act, while the picker still stands where it opened.
        run.placed = d.geometry();
        if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
            d.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/partypicker.png"));
        act(d);
    });
    CDlgSelectClientB dlg;
    dlg.m_nPosX = at.x();
    dlg.m_nPosY = at.y();
    run.result = dlg.DoModal();
    run.block = dlg.m_strResult;
    return run;
}

} // namespace

// Qt Test runs each slot once per row of its _data partner. Each test makes its own TestStore and
// register, so none depends on what another left.
class PartyPickerTest : public QObject
{
    Q_OBJECT

private slots:
    void listsTheRegisterAndHandsBackTheBlock();
    void searchOnTheAddress_data();
    void searchOnTheAddress();
    void closedWithoutAChoiceHandsBackNothing_data();
    void closedWithoutAChoiceHandsBackNothing();
    void opensInsideTheScreen_data();
    void opensInsideTheScreen();
    void customerPickerClosedHandsBackTheNameItGot_data();
    void customerPickerClosedHandsBackTheNameItGot();
};

void PartyPickerTest::listsTheRegisterAndHandsBackTheBlock()
{
    TestStore store;
    writeRegister(5000);
    ScriptedMessageBoxes boxes;
    const Run r = runPicker([](CDlgSelectClientB &d) {
        CClientListDrawS &list = *d.list();
        QCOMPARE(list.GetItemCount(), 5000);
        // 全表示 is disabled while the whole register is listed; a search enables it.
        QVERIFY(!d.isItemEnabled(IDC_SELCLIENTB_ALL));
        // The reading column: six bytes, never half a character.
        QCOMPARE(list.GetItemText(0, 1), QStringLiteral("ｱｲｳｴｵｶ"));
        // ｲ takes one byte and イ and ウ two each, five in all. エ would make seven, over the limit
        // of six, so the text stops at five bytes.
        QCOMPARE(list.GetItemText(1, 1), QStringLiteral("ｲイウ"));
        QCOMPARE(list.GetItemText(1, 2), QStringLiteral("伊藤工業"));
        QCOMPARE(list.GetItemText(4999, 2), QStringLiteral("得意先4999"));
        // The click alone ends the picker with IDOK; no button is pressed.
        clickRow(list, 0);
    });
    QCOMPARE(r.result, IDOK);
    // Four lines, each ended by CR LF; the empty address line 2 stays a line.
    QCOMPARE(r.block, QStringLiteral("青木商店\r\n〒100-0001 東京都千代田区\r\n\r\nTEL 03-1111-2222\r\n"));
    QVERIFY(boxes.boxes.isEmpty());
}

void PartyPickerTest::searchOnTheAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QStringList>("found");
    // Both Osaka addresses begin with this text, so a search that isn't exact finds two customers.
    QTest::newRow("start of the address") << QStringLiteral("大阪市北区") << false
                                          << QStringList{QStringLiteral("伊藤工業"), QStringLiteral("上野本店")};
    QTest::newRow("exact: address and line 2 together")
        << QStringLiteral("大阪市北区梅田ビル3F") << true << QStringList{QStringLiteral("伊藤工業")};
    QTest::newRow("exact: the address alone is not all of it")
        << QStringLiteral("大阪市北区") << true << QStringList{};
}

void PartyPickerTest::searchOnTheAddress()
{
    QFETCH(QString, text);
    QFETCH(bool, exact);
    QFETCH(QStringList, found);
    TestStore store;
    writeRegister(3);
    const Run r = runPicker([&](CDlgSelectClientB &d) {
        QCOMPARE(d.searchClient(ClientAddress, text, exact), found.size());
        // Enabled even when the search found nothing, or the user could not get back to the full
        // list.
        QVERIFY(d.isItemEnabled(IDC_SELCLIENTB_ALL));
        QStringList names;
        for (int row = 0; row < d.list()->GetItemCount(); ++row)
            names << d.list()->GetItemText(row, 2);
        QCOMPARE(names, found);
        // 全表示 lists everyone again.
        QVERIFY(d.pressButton(IDC_SELCLIENTB_ALL));
        QCOMPARE(d.list()->GetItemCount(), 3);
        // Neither the search nor 全表示 ends the picker, so it has to be closed here.
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(r.result, IDCANCEL);
}

void PartyPickerTest::closedWithoutAChoiceHandsBackNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("閉じる") << "close";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("the window's close box") << "frame";
    QTest::newRow("click beside the rows") << "beside";
}

void PartyPickerTest::closedWithoutAChoiceHandsBackNothing()
{
    QFETCH(QString, how);
    TestStore store;
    writeRegister(3);
    const Run r = runPicker([&](CDlgSelectClientB &d) {
        if (how == u"close") {
            QVERIFY(d.pressButton(IDCANCEL));
        } else if (how == u"esc") {
            QTest::keyClick(d.list(), Qt::Key_Escape);
        } else if (how == u"frame") {
            d.close();
        } else {
            // With three customers the rows end well above this point, five pixels from the bottom
            // of the viewport. A longer register could put a row under it.
            QTest::mouseClick(d.list()->viewport(), Qt::LeftButton, {},
                              QPoint(10, d.list()->viewport()->height() - 5));
            // A click on no row must leave the picker open; IDCANCEL then ends it so that DoModal
            // can return.
            QVERIFY(!d.isEnded());
            d.pressButton(IDCANCEL);
        }
    });
    QCOMPARE(r.result, IDCANCEL);
    QVERIFY(r.block.isEmpty());
}

void PartyPickerTest::customerPickerClosedHandsBackTheNameItGot_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("閉じる") << "close";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("Enter without a row") << "enter";
}

// A document's customer longer than a typed name may be (80 bytes, as a
// Windows computer stored it) comes back as it was given, without a word;
// only a name typed in the picker is cut.
void PartyPickerTest::customerPickerClosedHandsBackTheNameItGot()
{
    QFETCH(QString, how);
    TestStore store;
    writeRegister(3);
    ScriptedMessageBoxes boxes;
    // 40 characters of two Shift-JIS bytes each make the 80 bytes.
    const QString given(40, QChar(u'長'));
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgSelectClient>([&](CDlgSelectClient &d) {
        QCOMPARE(d.itemText(IDC_SELCLIENT_NAME), given);
        if (how == u"close") {
            QVERIFY(d.pressButton(IDCANCEL));
        } else {
            QWidget *name = d.item(IDC_SELCLIENT_NAME);
            name->setFocus();
            // The key goes to the name field, where the focus is. Enter with no row chosen ends in
            // IDCANCEL, as Esc does.
            QTest::keyClick(name, how == u"esc" ? Qt::Key_Escape : Qt::Key_Return);
        }
    });
    CDlgSelectClient dlg;
    dlg.m_nPosX = 100;
    dlg.m_nPosY = 100;
    dlg.m_strClient = given;
    QCOMPARE(dlg.DoModal(), IDCANCEL);
    QVERIFY(dialogs.mismatches.isEmpty());
    QCOMPARE(dlg.m_strClient, given);
    QVERIFY(boxes.boxes.isEmpty());
}

void PartyPickerTest::opensInsideTheScreen_data()
{
    const QRect screen = platform::desktopRect();
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("above");
    QTest::newRow("near the left edge") << QPoint(screen.left() + 5, screen.top() + 60) << false;
    QTest::newRow("near the right edge") << QPoint(screen.right() - 5, screen.top() + 60) << false;
    // 20 pixels above the bottom edge leaves no room below, so the picker has to open upwards.
    QTest::newRow("near the bottom: above the field") << QPoint(screen.left() + 200, screen.bottom() - 20) << true;
}

void PartyPickerTest::opensInsideTheScreen()
{
    QFETCH(QPoint, at);
    QFETCH(bool, above);
    TestStore store;
    writeRegister(3);
    const QRect screen = platform::desktopRect();
    const Run r = runPicker([](CDlgSelectClientB &d) { d.pressButton(IDCANCEL); }, at);
    // The picker keeps 50 pixels from the screen's side edges, so an anchor 5 pixels from the left
    // is moved inwards.
    QVERIFY2(r.placed.left() >= screen.left() + 50, qPrintable(QString::number(r.placed.left())));
    // Edges are computed as left plus width because QRect::right() is one less than that.
    QVERIFY(r.placed.left() + r.placed.width() <= screen.left() + screen.width() - 50);
    // The picker ends 10 pixels above the anchor: with y at 1000 and a height of 400 its top is
    // 590. Otherwise its top is the anchor's y.
    if (above)
        QCOMPARE(r.placed.top(), at.y() - r.placed.height() - 10);
    else
        QCOMPARE(r.placed.top(), at.y());
}

// Supplies main with a QApplication, which the dialogs need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PartyPickerTest)
#include "tst_partypicker.moc"
