// The busy boxes: CDlgMsg names the computer that holds a block, CDlgMsgW
// lets the user go on or stop.
#include "controls/blockbusy.h"

#include "testsupport.h"

#include "platform/win/dialogseam.h"
#include "resources/ids/dlgmsg.h"
#include "resources/ids/dlgmsgw.h"

#include <QtTest>

// Each test hands ScriptedDialogs a handler before it calls DoModal; the handler gets the open
// box, copies its texts into locals and presses a button or key to answer it. The comparisons of
// texts run after DoModal has returned and use those copies, because the box is a temporary that
// is gone by then.
class TstBlockBusy : public QObject
{
    Q_OBJECT
private slots:
    void msgNamesTheHolder();
    void msgWGoesOnOrStops_data();
    void msgWGoesOnOrStops();
};

void TstBlockBusy::msgNamesTheHolder()
{
    platform::ScriptedDialogs dialogs;
    QString text, holder;
    QColor background;
    dialogs.add([&](CDialogBase &d) {
        text = d.itemText(IDC_MSG_TEXT);
        holder = d.itemText(IDC_MSG_HOLDER);
        background = d.backgroundColor();
        d.pressButton(IDOK);
    });
    CDlgMsg(nullptr, QStringLiteral("単位の設定中"), QStringLiteral("現在、設定中です"), QStringLiteral("事務所PC")).DoModal();
    QCOMPARE(dialogs.dialogs.first().caption, QStringLiteral("単位の設定中"));
    QCOMPARE(text, QStringLiteral("現在、設定中です"));
    // The caller passes the bare name; the box puts it in brackets on a second line, under its own
    // heading.
    QCOMPARE(holder, QStringLiteral("作業中コンピュータ\n[ 事務所PC ]"));
    QCOMPARE(background, QColor(255, 240, 100));
}

void TstBlockBusy::msgWGoesOnOrStops_data()
{
    QTest::addColumn<int>("button");   // 0: Esc
    QTest::addColumn<int>("result");
    QTest::newRow("実行") << 1 << int(IDOK);
    QTest::newRow("中止") << 2 << int(IDCANCEL);
    // Esc has to give the same result as 中止, so leaving the box by keyboard doesn't count as going
    // on.
    QTest::newRow("Esc") << 0 << int(IDCANCEL);
}

void TstBlockBusy::msgWGoesOnOrStops()
{
    QFETCH(int, button);
    QFETCH(int, result);
    platform::ScriptedDialogs dialogs;
    QString text, ok, cancel;
    dialogs.add([&](CDialogBase &d) {
        text = d.itemText(IDC_MSGW_TEXT);
        ok = d.itemText(IDOK);
        cancel = d.itemText(IDCANCEL);
        // Zero means no button: the Esc row sends a real key press to the dialog and so takes the
        // keyboard path.
        if (button)
            d.pressButton(button);
        else
            QTest::keyClick(&d, Qt::Key_Escape);
    });
    QCOMPARE(CDlgMsgW(nullptr, QStringLiteral("他のコンピュータで編集中です。")).DoModal(), result);
    QCOMPARE(dialogs.dialogs.first().caption, QStringLiteral("作業中"));
    QCOMPARE(text, QStringLiteral("他のコンピュータで編集中です。"));
    QCOMPARE(ok, QStringLiteral("実行"));
    QCOMPARE(cancel, QStringLiteral("中止"));
}

QTEST_MAIN(TstBlockBusy)
#include "tst_blockbusy.moc"
