// The conditions sub-dialog of estimates and orders: what reaches the
// caller on each way out, and the 60-byte limit on every one of them; the
// phrase lists A-D behind its four fields.

#include "editors/common/dlgmitumorisub.h"
#include "master/picklistdialogs.h"
#include "platform/core/cp932.h"
#include "platform/win/clickthrough.h"
#include "platform/win/dialogseam.h"
#include "resources/ids/dlgmitumorisub.h"
#include "resources/ids/listpicker.h"
#include "store/helper_store.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// Runs CDlgMitumoriSub modally under scripted input and checks what the caller gets back. A test
// first queues the answers for the message boxes, then passes a lambda to runConditions, which
// loads kManage, shows the dialog and returns a Run with the result, the changed flag and the
// texts. The picker tests also write the four phrase files into the test store before the dialog
// opens, and queue a script for the picker. kManage is the 15-slot list they start from: the
// conditions sit in slots 0, 2, 3 and 4, while the filled slots 1 and 6 are neighbours the dialog
// must leave alone.
const QStringList kManage = {"12月末", "まだ", "本社", "月末締め翌月末払い", "30日", "", "メモ",
                             "", "", "", "", "", "", "", ""};

// The outcome of one run. manage starts as a copy of kManage, so after a run without changes it
// still equals what was loaded and a test can compare slots either way.
struct Run {
    int result = -1;
    bool changed = false;
    QStringList manage = kManage;
};

// Runs the dialog; `act` gets the dialogs' script too, for the pickers the
// dialog opens.
Run runConditions(const std::function<void(CDlgMitumoriSub &, platform::ScriptedDialogs &)> &act,
                  bool working = false, bool submitted = false)
{
    // The script has to be queued before DoModal, because act runs inside that call. It gets the
    // same ScriptedDialogs object, so it can queue pickers that open while the conditions dialog
    // is still up.
    Run run;
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgMitumoriSub>([&](CDlgMitumoriSub &d) {
        // Saves a picture of the dialog when the variable names a directory; without it nothing is
        // written.
        if (const QByteArray dir = qgetenv("SOLBECK_GRAB_DIR"); !dir.isEmpty())
            d.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/conditions.png"));
        act(d, dialogs);
    });
    CDlgMitumoriSub dlg;
    dlg.setConditions(kManage);
    // The lock flags go in before DoModal, so the script already meets the dialog with its buttons
    // enabled or disabled accordingly.
    dlg.m_bWorking = working;
    dlg.m_bSubmitted = submitted;
    run.result = dlg.DoModal();
    run.changed = dlg.m_bChanged;
    // takeConditions is called only after a change, as a caller would do; otherwise manage keeps
    // the loaded texts.
    if (run.changed)
        dlg.takeConditions(run.manage);
    return run;
}

// Shorthand for scripts that open no picker. It wraps the script and leaves submitted at false.
Run runConditions(const std::function<void(CDlgMitumoriSub &)> &act, bool working = false)
{
    return runConditions([&](CDlgMitumoriSub &d, platform::ScriptedDialogs &) { act(d); }, working);
}

// The four conditions: their edits, ManageInfo slots and phrase lists.
struct Condition {
    int edit;
    // Index into the 15-entry list, not into kConditions: the place is condition 1 but slot 2,
    // since slot 1 belongs to something else.
    int slot;
    const char *file;
    const char *label;
};
const Condition kConditions[4] = {
    {IDC_COND_DELIVERY, 0, "Kennk.dst", "納期日"},
    {IDC_COND_PLACE, 2, "Kennn.dst", "納入場所"},
    {IDC_COND_PAYMENT, 3, "Kensi.dst", "支払方法"},
    {IDC_COND_VALIDITY, 4, "Kenkg.dst", "有効期限"},
};

// Gives the pick button of a condition. The index is the one used for kConditions, so both arrays
// must keep the same order; it must be 0 to 3, as nothing checks it.
int kControlsPicker(int condition)
{
    static const int ids[4] = {IDC_COND_DELIVERY_PICK, IDC_COND_PLACE_PICK, IDC_COND_PAYMENT_PICK,
                               IDC_COND_VALIDITY_PICK};
    return ids[condition];
}

// The path is built from workPaths() on each call, so it follows the folder in force at that
// moment. The tests create their TestStore before they come here.
QString listFile(const char *name)
{
    return workPaths().inf + u'/' + QLatin1String(name);
}

// Each list holds its own two phrases: "<label>1", "<label>2".
void writeConditionLists()
{
    for (const Condition &c : kConditions) {
        const QString label = QString::fromUtf8(c.label);
        // The label is part of each phrase, so a field that opened another field's list would show
        // up by its texts.
        TestStore::writeBytes(listFile(c.file), TestStore::windowsLines({label + "1", label + "2"}));
    }
}

// Reads the picker's rows in the order shown. If the dialog has no such list box the result is
// empty, which then fails the caller's comparison instead of crashing.
QStringList pickerEntries(CDialogBase &picker)
{
    QStringList entries;
    auto *list = picker.itemAs<CListBox>(IDC_PICK_LIST);
    for (int i = 0; list && i < list->GetCount(); ++i)
        entries << list->GetText(i);
    return entries;
}

// A mouse event at a screen point, at a time of the window system's clock.
void sendMouse(QWidget *to, QEvent::Type type, const QPoint &screen, ulong time)
{
    // The local position is worked out from the screen point, so one point can be sent to two
    // windows that lie over each other, as a hand that does not move would do.
    const QPointF local = to->mapFromGlobal(screen);
    // A release reports no button held any more, while a press and a double click report the left
    // one.
    QMouseEvent e(type, local, local, screen, Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // The time is set by hand so that the gaps between clicks are exact and do not depend on how
    // fast the test runs.
    e.setTimestamp(time);
    QApplication::sendEvent(to, &e);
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
    void pastedControlCharacterIsTakenOutAStoredOneStays();
    void phraseListFillsItsCondition_data();
    void phraseListFillsItsCondition();
    void lockedDocumentOpensNoPicker_data();
    void lockedDocumentOpensNoPicker();
    void typedConditionIsRegistered_data();
    void typedConditionIsRegistered();
    void clickThatClosesThePickerStaysThere();
};

// Closing an untouched dialog asks nothing and ends with IDNO, not with IDCANCEL, although the
// button pressed is IDCANCEL.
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

// 保存 with nothing changed does nothing at all: no box and no end. After one field differs, the
// same button ends the dialog with IDOK.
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
    // Used up in order: the first close gets Cancel, the second gets No.
    boxes.answer(IDCANCEL).answer(IDNO);
    const Run run = runConditions([](CDlgMitumoriSub &d) {
        d.setItemText(IDC_COND_DELIVERY, "来月");
        d.pressButton(IDCANCEL);   // Cancel on the question: stays open
        QVERIFY(!d.isEnded());
        d.pressButton(IDCANCEL);   // No
        // No puts back both the stored text and the field on screen, so neither still holds 来月.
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
    // The limit box comes before the save question, so its IDOK stands first. 保存 asks no question
    // and needs just that one answer.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("result");
    QTest::newRow("保存") << int(IDC_COND_SAVE) << QList<int>{IDOK} << int(IDOK);
    // Yes on the question ends with the same IDOK as 保存, so a caller need not tell the two ways
    // apart.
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
    // 31 characters of two bytes are 62 bytes; the cut to 60 leaves 30 whole characters.
    QCOMPARE(run.manage[4], QString(30, QChar(u'あ')));
    QCOMPARE(sjis::byteLength(run.manage[4]), 60);
    QCOMPARE(boxes.captions().first(), QString("文字数制限"));
    QCOMPARE(boxes.texts().first(), QString("文字数 60バイトで、適当に切り捨てます、\nご了解下さい。"));
}

// With the document held elsewhere, 保存 is disabled and closing asks no question, so a text that
// got into the field anyway is not handed back.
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

// The two inputs are treated differently. The tab is dropped without a word and the rest of the
// text stays, while 😀 has no CP932 code, so the whole new text is refused and the field keeps its
// old one, not 現金.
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
    // One box for two bad inputs: it belongs to 😀, the tab gives none.
    QCOMPARE(boxes.boxes.size(), 1);
}

void DlgMitumoriSubTest::runnerHandsBackOnlyChanges()
{
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgMitumoriSub>([](CDlgMitumoriSub &d) { d.pressButton(IDCANCEL); });
    const QStringList four = {"a", "b", "c", "d"};
    // No value means nothing to store, which a caller can tell from four texts that happen to be
    // empty.
    QCOMPARE(runConditionsDialog(nullptr, four, false, false), std::nullopt);
    dialogs.expect<CDlgMitumoriSub>([](CDlgMitumoriSub &d) {
        d.setItemText(IDC_COND_PAYMENT, "現金");
        d.pressButton(IDC_COND_SAVE);
    });
    // After a change all four texts come back in order, the three untouched ones included, not
    // just the new one.
    QCOMPARE(runConditionsDialog(nullptr, four, false, false), (QStringList{"a", "b", "現金", "d"}));
}

// 「月末<0x0B>締め」 pasted into 支払方法 is taken out as it comes, with the
// box every field gives; 納入場所 as another program stored it, 0x1A and
// all, goes back as it stands while it is not changed.
void DlgMitumoriSubTest::pastedControlCharacterIsTakenOutAStoredOneStays()
{
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgMitumoriSub>([](CDlgMitumoriSub &d) {
        auto *payment = d.itemAs<QLineEdit>(IDC_COND_PAYMENT);
        // Emptied first, so the text after the paste is exactly what the paste let through.
        payment->clear();
        QGuiApplication::clipboard()->setText(u"月末\x0B締め"_qs);
        payment->paste();
        QCOMPARE(payment->text(), u"月末締め"_qs);
        d.pressButton(IDC_COND_SAVE);
    });
    const QStringList stored = {u"即日"_qs, u"本社\x1A"_qs, u"現金"_qs, u"30日"_qs};
    QCOMPARE(runConditionsDialog(nullptr, stored, false, false),
             (QStringList{u"即日"_qs, u"本社\x1A"_qs, u"月末締め"_qs, u"30日"_qs}));
    // Exactly one box, and it names 0x0B: the 0x1A already stored in the other field is not
    // complained about on saving.
    QCOMPARE(boxes.texts(), QStringList{sjis::rejectedMessage(u"\x0B"_qs)});
}

// Each 選択 button, a double click and F4 open the condition's own list with
// its name at the foot; the pick goes into the edit, and so to the caller.
void DlgMitumoriSubTest::phraseListFillsItsCondition_data()
{
    QTest::addColumn<int>("condition");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");   // IDOK: the second phrase; 1010: cleared; IDCANCEL
    QTest::newRow("納期日: 選択, picked") << 0 << "button" << int(IDOK);
    QTest::newRow("納入場所: 選択, cleared") << 1 << "button" << int(IDC_PICK_CLEAR);
    QTest::newRow("支払方法: F4, closed") << 2 << "F4" << int(IDCANCEL);
    QTest::newRow("有効期限: double click, picked") << 3 << "double click" << int(IDOK);
}

void DlgMitumoriSubTest::phraseListFillsItsCondition()
{
    QFETCH(int, condition);
    QFETCH(QString, how);
    QFETCH(int, answer);
    TestStore store;
    writeConditionLists();
    const Condition &c = kConditions[condition];
    const QString label = QString::fromUtf8(c.label);
    // For 納期日 with IDOK this is 納期日2, for 支払方法 with IDCANCEL the loaded 月末締め翌月末払い, and for the
    // cleared 納入場所 an empty text.
    const QString expected = answer == IDOK ? label + "2" : answer == IDCANCEL ? kManage[c.slot] : QString();
    ScriptedMessageBoxes boxes;
    // Closing asks to save only if the field now differs from what was loaded, so the cancelled
    // row queues no answer.
    if (expected != kManage[c.slot])
        boxes.answer(IDYES);   // 保存しますか？
    QString shownLabel;
    QStringList offered;
    const Run run = runConditions([&](CDlgMitumoriSub &d, platform::ScriptedDialogs &dialogs) {
        // Queued before the picker is opened, because the picker runs modally inside the click or
        // key press below.
        dialogs.expect<CDlgSelectKenSub>([&](CDlgSelectKenSub &p) {
            shownLabel = p.itemText(IDC_PICK_LABEL);
            offered = pickerEntries(p);
            if (answer == IDOK) {
                // Rows count from 0, so this is the second phrase. Return then takes it as a user
                // would.
                p.itemAs<CListBox>(IDC_PICK_LIST)->SetCurSel(1);
                QTest::keyClick(p.item(IDC_PICK_LIST), Qt::Key_Return);
            } else {
                p.pressButton(answer);
            }
        });
        QWidget *edit = d.item(c.edit);
        if (how == "button")
            QVERIFY(d.pressButton(kControlsPicker(condition)));
        else if (how == "F4")
            QTest::keyClick(edit, Qt::Key_F4);
        else
            QTest::mouseDClick(edit, Qt::LeftButton);
        QCOMPARE(dialogs.dialogs.size(), 1);   // the picker (the conditions count when they close)
        QCOMPARE(d.itemText(c.edit), expected);
        // Closing with Yes is what carries the picked text into run.manage, checked after the run.
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(shownLabel, label);
    QCOMPARE(offered, (QStringList{label + "1", label + "2"}));
    QCOMPARE(run.manage[c.slot], expected);
    QCOMPARE(run.changed, expected != kManage[c.slot]);
}

void DlgMitumoriSubTest::lockedDocumentOpensNoPicker_data()
{
    QTest::addColumn<bool>("working");
    QTest::addColumn<bool>("submitted");
    QTest::newRow("held by another computer") << true << false;
    QTest::newRow("submitted") << false << true;
}

// Either flag alone must shut all three ways to the picker. The phrase files are written all the
// same, so a missing list cannot be the reason that nothing opens.
void DlgMitumoriSubTest::lockedDocumentOpensNoPicker()
{
    QFETCH(bool, working);
    QFETCH(bool, submitted);
    TestStore store;
    writeConditionLists();
    ScriptedMessageBoxes boxes;
    runConditions(
        [&](CDlgMitumoriSub &d, platform::ScriptedDialogs &dialogs) {
            for (int i = 0; i < 4; ++i) {
                QVERIFY(!d.isItemEnabled(kControlsPicker(i)));
                QWidget *edit = d.item(kConditions[i].edit);
                // The button is disabled, but the edit could still react to a double click or F4
                // by itself, so both are tried on each field.
                QTest::mouseDClick(edit, Qt::LeftButton);
                QTest::keyClick(edit, Qt::Key_F4);
            }
            QVERIFY(dialogs.dialogs.isEmpty());   // no picker
            d.pressButton(IDCANCEL);
        },
        working, submitted);
    QVERIFY(boxes.boxes.isEmpty());
}

// "文字列の登録" of a field's menu appends its text, cut to 60 bytes, to the
// field's own list, after what a Windows computer wrote there.
void DlgMitumoriSubTest::typedConditionIsRegistered_data()
{
    QTest::addColumn<int>("condition");
    for (int i = 0; i < 4; ++i)
        QTest::newRow(kConditions[i].label) << i;
}

void DlgMitumoriSubTest::typedConditionIsRegistered()
{
    QFETCH(int, condition);
    TestStore store;
    writeConditionLists();
    const Condition &c = kConditions[condition];
    // Read before the dialog runs, so the last check can show that the old bytes stay in front of
    // the new line.
    const QByteArray before = TestStore::readBytes(listFile(c.file));
    ScriptedMessageBoxes boxes;
    // The three IDOK go to the question, the notice of success and the limit box; IDNO then turns
    // down saving the document. The phrase stays registered even so.
    boxes.answer(IDOK, 3).answer(IDNO);
    const QString typed = QString(31, QChar(u'条'));   // 62 bytes
    runConditions([&](CDlgMitumoriSub &d, platform::ScriptedDialogs &dialogs) {
        auto *edit = d.itemAs<QLineEdit>(c.edit);
        edit->setText(typed);
        // The menu's answer must be waiting before the event is sent, since the menu is handled
        // inside sendEvent.
        dialogs.menuAnswers << CPickerEdit::ID_KENM_REGIST;
        QContextMenuEvent menu(QContextMenuEvent::Mouse, edit->rect().center(),
                               edit->mapToGlobal(edit->rect().center()));
        QApplication::sendEvent(edit, &menu);
        QVERIFY(dialogs.mismatches.isEmpty());
        QTest::keyClick(&d, Qt::Key_Escape);   // 保存しますか？ No
    });
    // The limit box comes after 登録完了: registering cuts its own copy to 60 bytes without a box, and
    // the field itself is cut on the way out.
    QCOMPARE(boxes.captions(), (QStringList{"文字列の登録", "登録完了", "文字数制限", "保存"}));
    QCOMPARE(boxes.texts().mid(0, 2), (QStringList{"文字列を登録しますか？　　", "文字列を登録しました。"}));
    QCOMPARE(TestStore::readBytes(listFile(c.file)), before + sjis::encode(QString(30, QChar(u'条'))) + "\r\n");
}

// A double click on a phrase: its first click takes the phrase and closes
// the picker, its second lands on the condition field beneath, whose double
// click would open the picker again. It goes nowhere.
void DlgMitumoriSubTest::clickThatClosesThePickerStaysThere()
{
    TestStore store;
    writeConditionLists();
    // Held in a local, so the guard stays installed until the test ends and sees the clicks in
    // both windows.
    const auto guard = platform::installClickThroughGuard();
    ScriptedMessageBoxes boxes;
    // The phrase taken differs from the loaded 30日, so the close at the end asks once whether to
    // save.
    boxes.answer(IDNO);
    runConditions([&](CDlgMitumoriSub &d, platform::ScriptedDialogs &dialogs) {
        QWidget *edit = d.item(IDC_COND_VALIDITY);
        // Set inside the picker's script and used again after it has closed, so the later clicks
        // land on the same screen point.
        QPoint at;
        dialogs.expect<CDlgSelectKenSub>([&](CDlgSelectKenSub &p) {
            auto *list = p.itemAs<CListBox>(IDC_PICK_LIST);
            // The picker covers the field: its first phrase lies over it.
            list->SetCurSel(0);
            at = list->viewport()->mapToGlobal(list->visualItemRect(list->item(0)).center());
            // Press and release 60 ms apart: this single click already takes the phrase and ends
            // the picker.
            sendMouse(list->viewport(), QEvent::MouseButtonPress, at, 100000);
            sendMouse(list->viewport(), QEvent::MouseButtonRelease, at, 100060);
            QVERIFY(p.isEnded());
        });
        QVERIFY(d.pressButton(IDC_COND_VALIDITY_PICK));
        QCOMPARE(d.itemText(IDC_COND_VALIDITY), QString("有効期限1"));
        // The second half of the double click, 150 ms after the first press, now goes to the
        // field, since the picker is gone.
        sendMouse(edit, QEvent::MouseButtonPress, at, 100150);
        sendMouse(edit, QEvent::MouseButtonDblClick, at, 100150);
        sendMouse(edit, QEvent::MouseButtonRelease, at, 100210);
        QCOMPARE(dialogs.dialogs.size(), 1);   // one picker
        // A double click of its own, later, opens it.
        dialogs.expect<CDlgSelectKenSub>([](CDlgSelectKenSub &p) { p.pressButton(IDCANCEL); });
        // Nearly two seconds after the last release, so this no longer counts as part of the click
        // that closed the picker. A full double click from its first press must get through, or
        // the guard would be blocking real input.
        sendMouse(edit, QEvent::MouseButtonPress, at, 102000);
        sendMouse(edit, QEvent::MouseButtonRelease, at, 102050);
        sendMouse(edit, QEvent::MouseButtonPress, at, 102150);
        sendMouse(edit, QEvent::MouseButtonDblClick, at, 102150);
        sendMouse(edit, QEvent::MouseButtonRelease, at, 102200);
        // The count rose by one, so the second double click did open a picker.
        QCOMPARE(dialogs.dialogs.size(), 2);
        d.pressButton(IDCANCEL);
    });
}

// The test class is declared in this source file, so its moc output has to be included below,
// after the class.
QTEST_MAIN(DlgMitumoriSubTest)
#include "tst_dlgmitumorisub.moc"
