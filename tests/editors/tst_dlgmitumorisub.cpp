// The conditions sub-dialog of estimates and orders: what reaches the
// caller on each way out, and the 60-byte limit on every one of them.

#include "editors/common/dlgmitumorisub.h"
#include "platform/core/cp932.h"
#include "platform/win/dialogseam.h"
#include "resources/ids/dlgmitumorisub.h"
#include "testsupport.h"

#include <QTest>

namespace {

const QStringList kManage = {"12月末", "まだ", "本社", "月末締め翌月末払い", "30日", "", "メモ",
                             "", "", "", "", "", "", "", ""};

struct Run {
    int result = -1;
    bool changed = false;
    QStringList manage = kManage;
};

Run runConditions(const std::function<void(CDlgMitumoriSub &)> &act, bool working = false)
{
    Run run;
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgMitumoriSub>([&](CDlgMitumoriSub &d) {
        if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
            d.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/conditions.png"));
        act(d);
    });
    CDlgMitumoriSub dlg;
    dlg.setConditions(kManage);
    dlg.m_bWorking = working;
    run.result = dlg.DoModal();
    run.changed = dlg.m_bChanged;
    if (run.changed)
        dlg.takeConditions(run.manage);
    return run;
}

} // namespace

class DlgMitumoriSubTest : public QObject
{
    Q_OBJECT

private slots:
    void openAndCloseSavesNothing();
    void saveWithoutChangeStaysOpen();
    void changeThenNoGivesBackTheLoadedTexts();
    void cutToSixtyBytesOnEveryWayOut_data();
    void cutToSixtyBytesOnEveryWayOut();
    void heldElsewhereDropsTypedText();
    void tabAndUnstorableCharactersNeverReachTheText();
    void runnerHandsBackOnlyChanges();
};

void DlgMitumoriSubTest::openAndCloseSavesNothing()
{
    ScriptedMessageBoxes boxes;   // none expected
    const Run run = runConditions([](CDlgMitumoriSub &d) {
        QCOMPARE(d.itemText(IDC_COND_PAYMENT), QString("月末締め翌月末払い"));
        QVERIFY(d.isItemEnabled(IDC_COND_SAVE));
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(run.result, int(IDNO));
    QVERIFY(!run.changed);
    QVERIFY(boxes.boxes.isEmpty());
}

void DlgMitumoriSubTest::saveWithoutChangeStaysOpen()
{
    ScriptedMessageBoxes boxes;
    const Run run = runConditions([](CDlgMitumoriSub &d) {
        d.pressButton(IDC_COND_SAVE);
        QVERIFY(!d.isEnded());
        d.setItemText(IDC_COND_PLACE, "現場");
        d.pressButton(IDC_COND_SAVE);
        QVERIFY(d.isEnded());
    });
    QCOMPARE(run.result, int(IDOK));
    QVERIFY(run.changed);
    QCOMPARE(run.manage[2], QString("現場"));
    QCOMPARE(run.manage[1], QString("まだ"));   // other slots untouched
    QVERIFY(boxes.boxes.isEmpty());
}

void DlgMitumoriSubTest::changeThenNoGivesBackTheLoadedTexts()
{
    ScriptedMessageBoxes boxes;
    boxes.answer(IDCANCEL).answer(IDNO);
    const Run run = runConditions([](CDlgMitumoriSub &d) {
        d.setItemText(IDC_COND_DELIVERY, "来月");
        d.pressButton(IDCANCEL);   // Cancel on the question: stays open
        QVERIFY(!d.isEnded());
        d.pressButton(IDCANCEL);   // No
        QCOMPARE(d.m_strCondition[0], QString("12月末"));
        QCOMPARE(d.itemText(IDC_COND_DELIVERY), QString("12月末"));
    });
    QCOMPARE(run.result, int(IDNO));
    QVERIFY(!run.changed);
    QCOMPARE(boxes.captions(), (QStringList{"保存", "保存"}));
    QCOMPARE(boxes.texts().first(), QString("内容は更新されてます、保存しますか？"));
}

void DlgMitumoriSubTest::cutToSixtyBytesOnEveryWayOut_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("result");
    QTest::newRow("保存") << int(IDC_COND_SAVE) << QList<int>{IDOK} << int(IDOK);
    QTest::newRow("閉じる, Yes") << int(IDCANCEL) << QList<int>{IDOK, IDYES} << int(IDOK);
}

void DlgMitumoriSubTest::cutToSixtyBytesOnEveryWayOut()
{
    QFETCH(int, button);
    QFETCH(QList<int>, answers);
    QFETCH(int, result);
    ScriptedMessageBoxes boxes;
    boxes.answers = answers;
    // 31 two-byte characters: 62 bytes. The edit keeps the focus, so only
    // the way out can cut it.
    const QString typed = QString(31, QChar(u'あ'));
    const Run run = runConditions([&](CDlgMitumoriSub &d) {
        d.setItemText(IDC_COND_VALIDITY, typed);
        d.pressButton(button);
    });
    QCOMPARE(run.result, result);
    QCOMPARE(run.manage[4], QString(30, QChar(u'あ')));
    QCOMPARE(sjis::byteLength(run.manage[4]), 60);
    QCOMPARE(boxes.captions().first(), QString("文字数制限"));
    QCOMPARE(boxes.texts().first(), QString("文字数 60バイトで、適当に切り捨てます、\nご了解下さい。"));
}

void DlgMitumoriSubTest::heldElsewhereDropsTypedText()
{
    ScriptedMessageBoxes boxes;
    const Run run = runConditions(
        [](CDlgMitumoriSub &d) {
            QVERIFY(!d.isItemEnabled(IDC_COND_SAVE));
            d.setItemText(IDC_COND_DELIVERY, "来月");
            d.pressButton(IDCANCEL);
        },
        true);
    QCOMPARE(run.result, int(IDNO));
    QVERIFY(!run.changed);
    QVERIFY(boxes.boxes.isEmpty());
}

void DlgMitumoriSubTest::tabAndUnstorableCharactersNeverReachTheText()
{
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);   // the refusal of 😀
    const Run run = runConditions([](CDlgMitumoriSub &d) {
        d.setItemText(IDC_COND_PLACE, "支\t店");
        d.setItemText(IDC_COND_PAYMENT, "現金😀");
        d.pressButton(IDC_COND_SAVE);
    });
    QCOMPARE(run.result, int(IDOK));
    QCOMPARE(run.manage[2], QString("支店"));
    QCOMPARE(run.manage[3], QString("月末締め翌月末払い"));   // refused: back to what it held
    QCOMPARE(boxes.boxes.size(), 1);
}

void DlgMitumoriSubTest::runnerHandsBackOnlyChanges()
{
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgMitumoriSub>([](CDlgMitumoriSub &d) { d.pressButton(IDCANCEL); });
    const QStringList four = {"a", "b", "c", "d"};
    QCOMPARE(runConditionsDialog(nullptr, four, false, false), std::nullopt);
    dialogs.expect<CDlgMitumoriSub>([](CDlgMitumoriSub &d) {
        d.setItemText(IDC_COND_PAYMENT, "現金");
        d.pressButton(IDC_COND_SAVE);
    });
    QCOMPARE(runConditionsDialog(nullptr, four, false, false), (QStringList{"a", "b", "現金", "d"}));
}

QTEST_MAIN(DlgMitumoriSubTest)
#include "tst_dlgmitumorisub.moc"
