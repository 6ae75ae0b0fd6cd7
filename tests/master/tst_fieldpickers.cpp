// The pop-ups of the editors' single fields as their callers run them: the
// remarks box, the two calendars, the submission chooser and the amount
// keypad, with what a user presses.

#include "master/dlgcheckcombo.h"
#include "master/dlgcontact.h"
#include "master/dlgnum.h"
#include "master/dlgselectdate.h"
#include "master/myeditcalcunum.h"
#include "master/picklistdialogs.h"
#include "platform/win/dialogseam.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgcheckcombo.h"
#include "resources/ids/dlgcontact.h"
#include "resources/ids/dlgselectdate.h"
#include "resources/ids/keypad.h"
#include "resources/ids/listpicker.h"
#include "store/dockind.h"
#include "store/document.h"
#include "store/filelock.h"
#include "store/helper_store.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

const QDate kToday(2026, 12, 14);

QDateTime noonToday() { return QDateTime(kToday, QTime(3, 0), Qt::UTC); }

struct ContactRun {
    int result = -1;
    QString remarks;
};

// Opens the remarks box of an invoice on `remarks` and lets `act` work it.
ContactRun runContact(const QString &remarks, bool readOnly, const std::function<void(CDlgContact &)> &act,
                      QChar letter = u'S')
{
    ContactRun run;
    run.remarks = remarks;
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgContact>(act);
    CDlgContact box;
    box.setDocument(letter, &run.remarks, readOnly, false);
    run.result = box.DoModal();
    return run;
}

// Types the text key by key, as the input method hands it over.
void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c == u'\t' ? Qt::Key_Tab : 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, c == u'\t' ? Qt::Key_Tab : 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Where a day of the calendar's month stands in its grid. The grid shows
// the end of the month before (days from 22) and the start of the month
// after (days up to 14): a day up to 21 is the first of its number, a later
// one the last.
QPoint dayCell(CMonthCalCtrl *cal, int day)
{
    auto *view = cal->findChild<QTableView *>();
    const QAbstractItemModel *days = view->model();
    QModelIndex at;
    for (int r = 1; r < days->rowCount(); ++r)
        for (int c = 0; c < days->columnCount(); ++c)
            if (days->index(r, c).data().toString() == QString::number(day) && (!at.isValid() || day > 21))
                at = days->index(r, c);
    return at.isValid() ? view->visualRect(at).center() : QPoint(-1, -1);
}

// Clicks a day of the calendar's month as a user does.
void clickDay(CMonthCalCtrl *cal, const QDate &day)
{
    auto *view = cal->findChild<QTableView *>();
    QVERIFY(view);
    const QPoint at = dayCell(cal, day.day());
    QVERIFY(at.x() >= 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(cal->selectedDate(), day);
}

// The ways a user leaves the year box of a calendar's heading.
enum class YearBoxLeft { Tab, Enter, KeypadEnter, DayClick, ClickElsewhere, Escape, OkWhileOpen };

// Shows a picker as the window system does: the active window, whose focus
// widget is the application's focus object (what the input method asks).
void showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// A key as the window system delivers it: to the active window, through the
// shortcuts, the application's filters and the focus widget's parents.
void pressKey(QWidget &window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QVERIFY(window.windowHandle());
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

// What a calendar's label shows for a day: "2024年02月29日" on the issue
// dates' picker, with the weekday on the payment dates'.
QString labelOf(QChar picker, const QDate &day)
{
    return picker == u'D' ? issueDateText(day) : weekdayDateText(day);
}

// The calendar's heading and the weekday names of its grid, Sunday first.
QStringList calendarTexts(CMonthCalCtrl *cal)
{
    QStringList texts;
    for (const char *name : {"qt_calendar_yearbutton", "qt_calendar_monthbutton"})
        if (auto *b = cal->findChild<QToolButton *>(QLatin1String(name)))
            texts << b->text();
    const QAbstractItemModel *days = cal->findChild<QTableView *>()->model();
    for (int c = 0; c < days->columnCount(); ++c)
        texts << days->index(0, c).data().toString();
    return texts;
}

// A date as the picker's field writes it (D: "02月05日", A: "2025/04/05").
QString fieldText(QChar picker, const QDate &date)
{
    return picker == u'D' ? issueDateText(date) : slashDateText(date);
}

// What a picker opened as its field opens it (D: the issue date's picker,
// read on 確定 alone; A: the payment date's field, which the picker's end
// changes) ended with, and the date it leaves.
struct PickerRun {
    int result = 0;
    QString date;
};
PickerRun runPicker(QChar picker, const QString &text, platform::ScriptedDialogs &dialogs,
                    const QString &label = QStringLiteral("発行日"))
{
    PickerRun run;
    if (picker == u'D') {
        CDlgSelectDateD dlg;
        dlg.setDateText(text, label);
        run.result = dlg.DoModal();
        run.date = dlg.m_strDate;
    } else {
        CMyEditDateA field;
        field.setText(text);
        field.selectDateAt(QPoint(300, 300));
        run.result = dialogs.dialogs.value(0).result;
        run.date = field.text();
    }
    return run;
}

QLineEdit *line(CDialogBase &d, int n)
{
    static const int ids[] = {IDC_CONTACT_LINE1, IDC_CONTACT_LINE2, IDC_CONTACT_LINE3};
    return d.itemAs<QLineEdit>(ids[n - 1]);
}

} // namespace

class FieldPickersTest : public QObject
{
    Q_OBJECT

    const platform::PauseSeam::Installer m_noPauses{[](int) {}};
    const platform::ClockSeam::Installer m_clock{noonToday};

private slots:
    void remarksBlockSplits_data();
    void remarksBlockSplits();
    void remarksReadOnly();
    void remarksEditAndSave();
    void remarksLineWithAStoredControlCharacter();
    void remarksLinePicker();
    void issueDatePicker();
    void issueDatePickerKeysAndPlace();
    void paymentDateField();
    void calendarsSpeakJapanese();
    void calendarYearBox_data();
    void calendarYearBox();
    void calendarEnter_data();
    void calendarEnter();
    void calendarEnterAfterTheYearBox_data();
    void calendarEnterAfterTheYearBox();
    void calendarTabCycle_data();
    void calendarTabCycle();
    void calendarNavigationMovesTheDay_data();
    void calendarNavigationMovesTheDay();
    void submissionChooser_data();
    void submissionChooser();
    void amountKeypad();
    void amountKeypadOfASubmittedReceipt();
};

// One reading of the remarks block: what the box shows and ticks is what
// the document prints (its fourth part exactly "1" prints in ink).
void FieldPickersTest::remarksBlockSplits_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("ink");
    QTest::newRow("fewer parts") << QStringLiteral("一<>二") << QStringList{"一", "二", ""} << false;
    QTest::newRow("ink") << QStringLiteral("a<>b<>c<>1") << QStringList{"a", "b", "c"} << true;
    QTest::newRow("black") << QStringLiteral("a<>b<>c<>0") << QStringList{"a", "b", "c"} << false;
    QTest::newRow("a blank before the 1") << QStringLiteral("a<>b<>c<> 1") << QStringList{"a", "b", "c"} << false;
    QTest::newRow("more parts") << QStringLiteral("a<>b<>c<>1<>x") << QStringList{"a", "b", "c"} << false;
    QTest::newRow("empty") << QString() << QStringList{"", "", ""} << false;
}

void FieldPickersTest::remarksBlockSplits()
{
    QFETCH(QString, block);
    QFETCH(QStringList, lines);
    QFETCH(bool, ink);
    Document doc = newDocument(docKind(u'S'));
    doc.remarks = block;
    QCOMPARE(doc.remarksLines(), lines);
    QCOMPARE(doc.remarksInInk(), ink);

    TestStore store;
    ScriptedMessageBoxes boxes;
    QStringList shown;
    int ticked = -1;
    const ContactRun run = runContact(block, false, [&](CDlgContact &d) {
        for (int i = 1; i <= 3; ++i)
            shown << line(d, i)->text();
        ticked = d.isChecked(IDC_CONTACT_COLOUR);
        QTest::keyClick(&d, Qt::Key_Escape);   // nothing changed: closing asks nothing
    });
    QCOMPARE(shown, lines);
    QCOMPARE(ticked, ink ? 1 : 0);
    QCOMPARE(run.remarks, block);
    QVERIFY(boxes.boxes.isEmpty());
}

void FieldPickersTest::remarksReadOnly()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    QStringList seen;
    const ContactRun run = runContact(QStringLiteral("一行<>二行<>三行<>1"), true, [&](CDlgContact &d) {
        seen << line(d, 1)->text() << QString::number(d.isChecked(IDC_CONTACT_COLOUR));
        QVERIFY(!d.isItemEnabled(IDC_CONTACT_SAVE));
        QVERIFY(!d.isItemEnabled(IDC_CONTACT_COLOUR));
        QVERIFY(!d.isItemEnabled(IDC_CONTACT_PICK1));
        // Clicks, double clicks and the list keys do nothing; no picker opens.
        QTest::mouseClick(line(d, 2), Qt::LeftButton);
        QVERIFY(!line(d, 2)->hasFocus());
        QTest::mouseDClick(line(d, 2), Qt::LeftButton);
        QTest::keyClick(line(d, 3), Qt::Key_F4);
        QTest::keyClick(line(d, 3), Qt::Key_X);
        seen << line(d, 3)->text();
        QTest::keyClick(&d, Qt::Key_Escape);   // closing asks nothing
    });
    QCOMPARE(run.result, int(IDOK));
    QCOMPARE(seen, QStringList({"一行", "1", "三行"}));
    QCOMPARE(run.remarks, QStringLiteral("一行<>二行<>三行<>1"));
    QVERIFY(boxes.boxes.isEmpty());
}

void FieldPickersTest::remarksEditAndSave()
{
    TestStore store;
    ScriptedMessageBoxes boxes;

    // Enter moves on; "<>" and TAB cannot enter; a long line is cut when
    // the focus leaves it; only ticking the colour asks on closing.
    QString line1;
    boxes.answer(IDCANCEL).answer(IDYES).answer(IDOK);
    ContactRun run = runContact(QString(), false, [&](CDlgContact &d) {
        line(d, 1)->setFocus();
        typeText(line(d, 1), QStringLiteral("納期<>厳守\t"));
        QTest::keyClick(line(d, 1), Qt::Key_Return);
        QVERIFY(!d.isEnded());
        line1 = line(d, 1)->text();
        typeText(line(d, 2), QString(65, u'長'));
        line(d, 3)->setFocus();
        d.setCheck(IDC_CONTACT_COLOUR, 1);
        QTest::keyClick(&d, Qt::Key_Escape);   // "保存" question: Cancel stays
        QVERIFY(!d.isEnded());
        QTest::keyClick(&d, Qt::Key_Escape);   // Yes saves
    });
    QCOMPARE(line1, QStringLiteral("納期<厳守"));   // the ">" after "<" and the TAB never entered
    QCOMPARE(run.result, int(IDOK));
    QCOMPARE(boxes.texts(), QStringList({"内容を、保存しますか？", "内容を、保存しますか？", "現在の内容を保存しました。　"}));
    const QString saved = QStringLiteral("納期<厳守<>") + QString(60, u'長') + QStringLiteral("<><>1");
    QCOMPARE(run.remarks, saved);
    QCOMPARE(TestStore::readBytes(docRemarksPath(*findDocKind(u'S'))),
             TestStore::windowsLines({"納期<厳守", QString(60, u'長'), "", "1"}));

    // The next invoice takes these remarks; an estimate does not.
    QCOMPARE(readContFile(docKind(u'S')), saved);
    QCOMPARE(readContFile(docKind(u'M')), QString());

    // Unchanged: closing asks nothing; "No" keeps the document's remarks.
    boxes.clear();
    run = runContact(saved, false, [](CDlgContact &d) { d.pressButton(IDCANCEL); });
    QVERIFY(boxes.boxes.isEmpty());
    boxes.answer(IDNO);
    run = runContact(saved, false, [](CDlgContact &d) {
        typeText(line(d, 3), QStringLiteral("追記"));
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(run.remarks, saved);

    // A failed write keeps the box open and the document's remarks as they were.
    boxes.clear();
    boxes.answer(IDOK).answer(IDOK);
    const QString personal = docRemarksPath(*findDocKind(u'N'));
    QVERIFY(QDir().mkpath(getLockPath(personal)));
    bool stayed = false;
    run = runContact(QStringLiteral("旧<><><>0"), false, [&](CDlgContact &d) {
        typeText(line(d, 2), QStringLiteral("新"));
        d.pressButton(IDC_CONTACT_SAVE);
        stayed = !d.isEnded();
        QDir().rmdir(getLockPath(personal));
        d.pressButton(IDC_CONTACT_SAVE);
    }, u'N');
    QVERIFY(stayed);
    QCOMPARE(boxes.captions().first(), QStringLiteral("排他制御作動"));
    QCOMPARE(run.remarks, QStringLiteral("旧<>新<><>0"));
}

// A line another computer stored with a control character keeps it while
// nobody edits it; an edit takes it out with one box naming the line, which
// says nothing of pasting. One the edit brings in is refused as typing is.
void FieldPickersTest::remarksLineWithAStoredControlCharacter()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    const QString stored = u"納期\x0B厳守<>振込\x1A先<><>0"_qs;
    boxes.answer(IDOK).answer(IDOK);
    ContactRun run = runContact(stored, false, [&](CDlgContact &d) {
        typeText(line(d, 1), QStringLiteral("！"));
        d.pressButton(IDC_CONTACT_SAVE);
    });
    QCOMPARE(run.result, int(IDOK));
    QCOMPARE(boxes.boxes.size(), 2);
    QVERIFY2(boxes.texts().at(0).contains(u"備考欄 1行　0x0B"_qs), qPrintable(boxes.texts().at(0)));
    QVERIFY(!boxes.texts().at(0).contains(u"2行"_qs));
    QVERIFY(!boxes.texts().at(0).contains(u"貼り付け"_qs));
    QCOMPARE(boxes.texts().at(1), QStringLiteral("現在の内容を保存しました。　"));
    // The line nobody touched goes back as it stands.
    QCOMPARE(run.remarks, u"納期厳守！<>振込\x1A先<><>0"_qs);

    // A pasted one is refused, the line as it was.
    boxes.clear();
    boxes.answer(IDOK).answer(IDNO);
    run = runContact(stored, false, [&](CDlgContact &d) {
        line(d, 3)->setText(u"a\x07-b"_qs);
        d.pressButton(IDC_CONTACT_SAVE);
        d.pressButton(IDCANCEL);
    });
    QVERIFY2(boxes.texts().at(0).contains(u"0x07"_qs) && boxes.texts().at(0).contains(u"貼り付け"_qs),
             qPrintable(boxes.texts().at(0)));
    QCOMPARE(run.remarks, stored);
}

void FieldPickersTest::remarksLinePicker()
{
    TestStore store;
    TestStore::writeBytes(pickListPath(*remarkLineList(2)), TestStore::windowsLines({"毎度ありがとうございます", "振込先変更"}));
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    QStringList pickers;
    // Line 2's button opens ContB's list; a click takes an entry. A double
    // click on line 1 and 1010 empty it; F12 on line 3 and Esc change nothing.
    dialogs.expect<CDlgContact>([&](CDlgContact &d) {
        d.pressButton(IDC_CONTACT_PICK2);
        QTest::mouseDClick(line(d, 1), Qt::LeftButton);
        QTest::keyClick(line(d, 3), Qt::Key_F12);
        QCOMPARE(line(d, 2)->text(), QStringLiteral("振込先変更"));
        QCOMPARE(line(d, 1)->text(), QString());
        QCOMPARE(line(d, 3)->text(), QStringLiteral("三"));
        d.pressButton(IDCANCEL);
    });
    dialogs.expect<CDlgList>([&](CDlgList &p) {
        pickers << p.itemText(IDC_PICK_LABEL);
        auto *list = p.itemAs<CListBox>(IDC_PICK_LIST);
        list->doItemsLayout();
        const QPoint at = list->visualItemRect(list->item(1)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    });
    dialogs.expect<CDlgList>([&](CDlgList &p) {
        pickers << p.itemText(IDC_PICK_LABEL);
        p.pressButton(IDC_PICK_CLEAR);
    });
    dialogs.expect<CDlgList>([&](CDlgList &p) {
        pickers << p.itemText(IDC_PICK_LABEL);
        QTest::keyClick(&p, Qt::Key_Escape);
    });
    boxes.answer(IDNO);
    QString remarks = QStringLiteral("一<>二<>三<>0");
    CDlgContact box;
    box.setDocument(u'S', &remarks, false, false);
    QCOMPARE(box.DoModal(), int(IDOK));
    QCOMPARE(pickers, QStringList({"2行目フィールド", "1行目フィールド", "3行目フィールド"}));
    QVERIFY(dialogs.mismatches.isEmpty());
}

void FieldPickersTest::issueDatePicker()
{
    struct Case {
        QString date;
        QDate calendar;
        bool invalid;
    };
    const Case cases[] = {
        {QStringLiteral("2024年02月05日"), QDate(2024, 2, 5), false},
        {QStringLiteral("2024年02月30日"), kToday, true},   // shown as it is, marked: never moved to 1 March
        {QStringLiteral("未定"), kToday, false},
        {QString(), kToday, false},
    };
    for (const Case &c : cases) {
        platform::ScriptedDialogs dialogs;
        QDate shownOn;
        QString text;
        bool okAtOpen = true, okAfterSameDay = true, okAfterOtherDay = false;
        dialogs.expect<CDlgSelectDateD>([&](CDlgSelectDateD &d) {
            auto *cal = d.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR);
            shownOn = cal->GetCurSel();
            text = d.itemText(IDC_DATE_TEXT);
            okAtOpen = d.isItemEnabled(IDOK);
            clickDay(cal, shownOn);
            okAfterSameDay = d.isItemEnabled(IDOK);
            cal->setSelectedDate(QDate(2025, 3, 1));
            okAfterOtherDay = d.isItemEnabled(IDOK);
            d.pressButton(IDOK);
        });
        CDlgSelectDateD dlg;
        dlg.setDateText(c.date, QStringLiteral("発行日"));
        QCOMPARE(dlg.DoModal(), int(IDOK));
        QCOMPARE(shownOn, c.calendar);
        QCOMPARE(text, c.date);
        QCOMPARE(dlg.isStoredDateInvalid() || c.invalid, c.invalid);
        QVERIFY(!okAtOpen);
        QVERIFY(!okAfterSameDay);   // a click on the day it opened with changes nothing
        QVERIFY(okAfterOtherDay);
        QCOMPARE(dlg.m_strDate, QStringLiteral("2025年03月01日"));
    }
}

void FieldPickersTest::issueDatePickerKeysAndPlace()
{
    const QRect desk = platform::desktopRect();
    struct Case {
        const char *name;
        std::function<void(CDlgSelectDateD &)> act;
        int result;
    };
    const Case cases[] = {
        {"Esc", [](CDlgSelectDateD &d) { QTest::keyClick(&d, Qt::Key_Escape); }, IDCANCEL},
        {"Delete", [](CDlgSelectDateD &d) { QTest::keyClick(d.item(IDC_DATE_CALENDAR), Qt::Key_Delete); }, IDCANCEL},
        {"close", [](CDlgSelectDateD &d) { d.pressButton(IDCANCEL); }, IDCANCEL},
        {"pending", [](CDlgSelectDateD &d) { d.pressButton(IDC_DATE_CLEAR); }, IDC_DATE_CLEAR},
    };
    for (const Case &c : cases) {
        platform::ScriptedDialogs dialogs;
        QRect placed;
        dialogs.expect<CDlgSelectDateD>([&](CDlgSelectDateD &d) {
            placed = d.geometry();
            c.act(d);
        });
        CDlgSelectDateD dlg;
        dlg.setDateText(QStringLiteral("2024年02月05日"), QStringLiteral("発行日"));
        dlg.m_nPosX = desk.left() + 20;   // near the left edge: never off the screen
        dlg.m_nPosY = desk.bottom() - 20; // near the bottom: above the field
        dlg.m_nPosDy = -2;
        QCOMPARE(dlg.DoModal(), c.result);
        QCOMPARE(dlg.m_strDate, QStringLiteral("2024年02月05日"));
        QVERIFY2(desk.contains(placed), c.name);
        QCOMPARE(placed.bottom(), desk.bottom() - 20 - 10 - 1);
    }
}

void FieldPickersTest::paymentDateField()
{
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    CMyEditDateA field;
    field.m_pszCaption = QStringLiteral("入金日");

    // A stored date: shown with its weekday, "確定" waits for a day.
    field.setText(QStringLiteral("2025/04/05"));
    QString shown, label;
    bool okAtOpen = true;
    dialogs.expect<CDlgSelectDateA>([&](CDlgSelectDateA &d) {
        shown = d.itemText(IDC_DATE_TEXT);
        label = d.itemText(IDC_DATE_LABEL);
        okAtOpen = d.isItemEnabled(IDOK);
        d.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR)->setSelectedDate(QDate(2025, 4, 7));
        d.pressButton(IDOK);
    });
    field.selectDateAt(QPoint(300, 300));
    QCOMPARE(shown, QStringLiteral("2025年04月05日(土)"));
    QCOMPARE(label, QStringLiteral("入金日"));
    QVERIFY(!okAtOpen);
    QCOMPARE(field.text(), QStringLiteral("2025/04/07"));

    // A text that names no day: shown, kept unless a day is confirmed.
    field.setText(QStringLiteral("2025/02/30"));
    dialogs.expect<CDlgSelectDateA>([&](CDlgSelectDateA &d) {
        shown = d.itemText(IDC_DATE_TEXT);
        QVERIFY(d.isStoredDateInvalid());
        QVERIFY(!d.isItemEnabled(IDOK));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    field.selectDateAt(QPoint(300, 300));
    QCOMPARE(shown, QStringLiteral("2025/02/30"));
    QCOMPARE(field.text(), QStringLiteral("2025/02/30"));

    // Empty: the calendar opens on today, and a click on today chooses it.
    field.setText(QString());
    dialogs.expect<CDlgSelectDateA>([&](CDlgSelectDateA &d) {
        clickDay(d.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR), kToday);
        shown = d.itemText(IDC_DATE_TEXT);
        d.pressButton(IDOK);
    });
    field.selectDateAt(QPoint(300, 300));
    QCOMPARE(shown, QStringLiteral("2026年12月14日(月)"));
    QCOMPARE(field.text(), QStringLiteral("2026/12/14"));
    // A stored date: a click on its own day enables "確定" too.
    dialogs.expect<CDlgSelectDateA>([&](CDlgSelectDateA &d) {
        clickDay(d.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR), kToday);
        okAtOpen = d.isItemEnabled(IDOK);
        d.pressButton(IDOK);
    });
    field.selectDateAt(QPoint(300, 300));
    QVERIFY(okAtOpen);
    QCOMPARE(field.text(), QStringLiteral("2026/12/14"));
    QVERIFY(boxes.texts().isEmpty());

    // Empty and confirmed at once: the message, an empty field; 1010 empties.
    field.setText(QString());
    boxes.answer(IDOK);
    dialogs.expect<CDlgSelectDateA>([](CDlgSelectDateA &d) { d.pressButton(IDOK); });
    field.selectDateAt(QPoint(300, 300));
    QCOMPARE(boxes.texts(), QStringList({"日付が選択されていません。"}));
    QCOMPARE(field.text(), QString());
    field.setText(QStringLiteral("2025/04/05"));
    dialogs.expect<CDlgSelectDateA>([](CDlgSelectDateA &d) { d.pressButton(IDC_DATE_CLEAR); });
    field.selectDateAt(QPoint(300, 300));
    QCOMPARE(field.text(), QString());

    // A real click opens the picker and leaves the focus where it was.
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *clicked = new CMyEditDateA(&window);
    clicked->setGeometry(0, 40, 120, 20);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    bool opened = false;
    dialogs.expect<CDlgSelectDateA>([&](CDlgSelectDateA &d) {
        opened = true;
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(opened);
    QVERIFY(other->hasFocus());
}

// Both calendars read "2026年 12月" and 日 月 火 … 土 whatever the
// desktop's language; the heading follows the arrows into the next year.
void FieldPickersTest::calendarsSpeakJapanese()
{
    const QLocale desktop;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList japanese{"2026年", "12月", "日", "月", "火", "水", "木", "金", "土"};
    platform::ScriptedDialogs dialogs;
    QStringList texts, next;
    dialogs.expect<CDlgSelectDateD>([&](CDlgSelectDateD &d) {
        auto *cal = d.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR);
        texts = calendarTexts(cal);
        QTest::mouseClick(cal->findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth")), Qt::LeftButton);
        next = calendarTexts(cal).mid(0, 2);
    });
    CDlgSelectDateD issue;
    issue.setDateText(QString(), QStringLiteral("発行日"));
    issue.DoModal();
    QCOMPARE(texts, japanese);
    QCOMPARE(next, QStringList({"2027年", "1月"}));
    dialogs.expect<CDlgSelectDateA>([&](CDlgSelectDateA &d) {
        texts = calendarTexts(d.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR));
    });
    CDlgSelectDateA payment;
    payment.DoModal();
    QLocale::setDefault(desktop);
    QCOMPARE(texts, japanese);
}

// A click on the year of the heading opens the year box. A year typed
// there moves the page and the selected day with it (the 13th picked
// before stays the 13th), however the box is left: Tab, Enter, a click
// elsewhere, a click on a day (that day of the year typed), or 確定 itself
// while the box is still open; Esc gives the year up. Enter (either key)
// and Esc end the year's edit only, and the next Enter is 確定's; the keys
// reach the picker's window as the window system delivers them. A year the
// field never takes (issue dates 2001-2999, payment dates from 1970) is not
// taken: the calendar keeps its year, and the click that left the box does
// nothing more (確定 confirms nothing the user did not see). The label and
// 確定 follow the selection.
void FieldPickersTest::calendarYearBox_data()
{
    QTest::addColumn<QChar>("picker");   // D: issue dates, A: payment dates
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("year");
    const std::pair<const char *, YearBoxLeft> ways[] = {{"Tab", YearBoxLeft::Tab},
                                                         {"Enter", YearBoxLeft::Enter},
                                                         {"keypad Enter", YearBoxLeft::KeypadEnter},
                                                         {"a click on a day", YearBoxLeft::DayClick},
                                                         {"a click elsewhere", YearBoxLeft::ClickElsewhere},
                                                         {"確定 while open", YearBoxLeft::OkWhileOpen}};
    for (QChar picker : {u'D', u'A'})
        for (const auto &[name, left] : ways)
            QTest::addRow("%c, %s, 2021", char(picker.unicode()), name) << picker << int(left) << "2021" << 2021;
    for (const auto &[name, left] : ways)
        QTest::addRow("D, %s, 0001", name) << QChar(u'D') << int(left) << "0001" << 2026;
    QTest::addRow("D, Enter, 3000") << QChar(u'D') << int(YearBoxLeft::Enter) << "3000" << 2026;
    QTest::addRow("D, Enter, 1999") << QChar(u'D') << int(YearBoxLeft::Enter) << "1999" << 2026;
    QTest::addRow("A, Enter, 1969") << QChar(u'A') << int(YearBoxLeft::Enter) << "1969" << 2026;
    QTest::addRow("A, keypad Enter, 1969") << QChar(u'A') << int(YearBoxLeft::KeypadEnter) << "1969" << 2026;
    QTest::addRow("D, a click elsewhere, 2001") << QChar(u'D') << int(YearBoxLeft::ClickElsewhere) << "2001" << 2001;
    QTest::addRow("A, Tab, 1969") << QChar(u'A') << int(YearBoxLeft::Tab) << "1969" << 2026;
    QTest::addRow("A, 確定 while open, 1969") << QChar(u'A') << int(YearBoxLeft::OkWhileOpen) << "1969" << 2026;
    QTest::addRow("A, a click on a day, 1970") << QChar(u'A') << int(YearBoxLeft::DayClick) << "1970" << 1970;
    // Esc gives up the year typed, and closes nothing else.
    for (QChar picker : {u'D', u'A'})
        QTest::addRow("%c, Esc, 2021", char(picker.unicode())) << picker << int(YearBoxLeft::Escape) << "2021" << 2026;
}

void FieldPickersTest::calendarYearBox()
{
    QFETCH(QChar, picker);
    QFETCH(int, left);
    QFETCH(QString, typed);
    QFETCH(int, year);
    const YearBoxLeft way = YearBoxLeft(left);
    const bool refused = typed.toInt() != year && way != YearBoxLeft::Escape;
    // The 13th picked first; a click on a day picks the 20th.
    const QDate expected(year, 12, way == YearBoxLeft::DayClick && !refused ? 20 : 13);
    platform::ScriptedDialogs dialogs;
    // A year the calendar does not offer is said, with the years it does.
    ScriptedMessageBoxes boxes;
    if (refused)
        boxes.answer(IDOK);
    QStringList saidOnLeaving;
    bool endedByLeaving = false, ended = false;
    int shown = 0;
    QString heading, label;
    QDate selected;
    dialogs.add([&](CDialogBase &d) {
        auto *cal = d.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR);
        auto *button = cal->findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
        auto *box = cal->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
        QVERIFY(button && box);
        // On the screen and active, as a user meets it: the box takes the
        // focus, and is the application's focus object.
        showActive(d);
        clickDay(cal, QDate(2026, 12, 13));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(box->isVisible());
        QVERIFY(box->hasFocus());
        QTest::keyClicks(box, typed);   // over the year, which the box selects
        switch (way) {
        case YearBoxLeft::Tab: pressKey(d, Qt::Key_Tab); break;
        case YearBoxLeft::Enter: pressKey(d, Qt::Key_Return); break;
        case YearBoxLeft::KeypadEnter: pressKey(d, Qt::Key_Enter, Qt::KeypadModifier); break;
        case YearBoxLeft::DayClick:
            QTest::mouseClick(cal->findChild<QTableView *>()->viewport(), Qt::LeftButton, {}, dayCell(cal, 20));
            break;
        case YearBoxLeft::ClickElsewhere: QTest::mouseClick(d.item(IDC_DATE_LABEL), Qt::LeftButton); break;
        case YearBoxLeft::Escape: pressKey(d, Qt::Key_Escape); break;
        case YearBoxLeft::OkWhileOpen: QTest::mouseClick(d.item(IDOK), Qt::LeftButton); break;
        }
        QCoreApplication::processEvents();
        saidOnLeaving = boxes.texts();
        endedByLeaving = d.isEnded();
        if (endedByLeaving)
            return;
        QVERIFY(!box->isVisible());
        shown = cal->yearShown();
        heading = button->text();
        selected = cal->GetCurSel();
        label = d.itemText(IDC_DATE_TEXT);
        if (way == YearBoxLeft::Enter || way == YearBoxLeft::KeypadEnter || way == YearBoxLeft::Escape)
            pressKey(d, Qt::Key_Return);
        else
            QTest::mouseClick(d.item(IDOK), Qt::LeftButton);
        ended = d.isEnded();
    });
    QString date;
    int result = 0;
    if (picker == u'D') {
        CDlgSelectDateD dlg;
        dlg.setDateText(QString(), QStringLiteral("発行日"));
        result = dlg.DoModal();
        date = dlg.m_strDate;
    } else {
        CDlgSelectDateA dlg;
        result = dlg.DoModal();
        date = dlg.m_strResult;
    }
    const QString said = QStringLiteral("%1 から %2 までの整数を入力してください。")
                             .arg(picker == u'D' ? kIssueDateYears.first : kSlashDateYears.first)
                             .arg(picker == u'D' ? kIssueDateYears.last : kSlashDateYears.last);
    QCOMPARE(saidOnLeaving, refused ? QStringList{said} : QStringList());
    QCOMPARE(boxes.texts(), saidOnLeaving);
    QCOMPARE(endedByLeaving, way == YearBoxLeft::OkWhileOpen && !refused);
    QCOMPARE(result, int(IDOK));
    QCOMPARE(date, fieldText(picker, expected));
    if (endedByLeaving)
        return;
    QVERIFY2(ended, "確定 did not close the calendar");
    QCOMPARE(shown, expected.year());
    QCOMPARE(heading, QStringLiteral("%1年").arg(expected.year()));
    QCOMPARE(selected, expected);
    QCOMPARE(label, labelOf(picker, expected));
}

// A picker opens with the focus on the calendar's days. Enter (either key)
// on a push button with the focus presses that button, as Space does:
// 日付保留 and the emptying button empty the field, 閉じる/キャンセル leave it.
// Anywhere else Enter is 確定's: it confirms the day chosen, and before a
// day is chosen (確定 grey) it does nothing.
void FieldPickersTest::calendarEnter_data()
{
    QTest::addColumn<QChar>("picker");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("focus");   // the button Tab goes to first; 0: the focus as the picker opens
    QTest::addColumn<bool>("chosen"); // a day was clicked first
    QTest::addColumn<int>("pressed"); // the button the key presses; 0: none
    const std::pair<const char *, int> focuses[] = {
        {"as opened", 0}, {"on 1010", IDC_DATE_CLEAR}, {"on cancel", IDCANCEL}, {"on ok", IDOK}};
    const std::tuple<const char *, Qt::Key, Qt::KeyboardModifier> keys[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Space", Qt::Key_Space, Qt::NoModifier}};
    for (QChar picker : {u'D', u'A'})
        for (const auto &[keyName, key, modifiers] : keys)
            for (const auto &[focusName, focus] : focuses)
                for (bool chosen : {false, true}) {
                    if (focus == IDOK && !chosen)
                        continue;   // grey, so Tab passes it by
                    const bool space = key == Qt::Key_Space;
                    if (space && !focus)
                        continue;   // Space is a button's key only
                    const int pressed = focus ? focus : (chosen && !space ? IDOK : 0);
                    QTest::addRow("%c, %s, %s, %s", char(picker.unicode()), keyName, focusName,
                                  chosen ? "a day chosen" : "fresh")
                        << picker << int(key) << int(modifiers) << focus << chosen << pressed;
                }
}

void FieldPickersTest::calendarEnter()
{
    QFETCH(QChar, picker);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, focus);
    QFETCH(bool, chosen);
    QFETCH(int, pressed);
    const QDate stored = picker == u'D' ? QDate(2024, 2, 5) : QDate(2025, 4, 5);
    const QDate day = stored.addDays(15);
    platform::ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    bool openedOnDays = false, endedByKey = false, focusReached = true;
    dialogs.add([&](CDialogBase &d) {
        showActive(d);
        auto *cal = d.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR);
        openedOnDays = QApplication::focusWidget() == cal->findChild<QTableView *>();
        if (chosen)
            clickDay(cal, day);
        for (int i = 0; focus && i < 8 && QApplication::focusWidget() != d.item(focus); ++i)
            pressKey(d, Qt::Key_Tab);
        focusReached = !focus || QApplication::focusWidget() == d.item(focus);
        pressKey(d, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCoreApplication::processEvents();
        endedByKey = d.isEnded();
        if (!endedByKey)
            pressKey(d, Qt::Key_Escape);
    });
    const auto [result, date] = runPicker(picker, fieldText(picker, stored), dialogs);
    QVERIFY(focusReached);
    QCOMPARE(endedByKey, pressed != 0);
    QCOMPARE(result, pressed ? pressed : int(IDCANCEL));
    if (pressed == IDOK)
        QCOMPARE(date, fieldText(picker, day));
    else if (picker == u'A')   // the field as its edit leaves it
        QCOMPARE(date, pressed == IDC_DATE_CLEAR ? QString() : fieldText(picker, stored));
    QVERIFY(boxes.texts().isEmpty());
    QVERIFY2(openedOnDays, "the picker did not open with the focus on the calendar's days");
}

// Enter or Esc in the year box of a fresh picker (確定 grey while the box
// is open) hands the focus back to the calendar's days, never to the button
// next to the box: the next Enter confirms the day of the year typed, or,
// the year given up, does nothing.
void FieldPickersTest::calendarEnterAfterTheYearBox_data()
{
    QTest::addColumn<QChar>("picker");
    QTest::addColumn<int>("key");   // the key that ends the year's edit
    QTest::addColumn<int>("modifiers");
    for (QChar picker : {u'D', u'A'})
        for (const auto &[name, key, modifiers] :
             {std::tuple{"Enter", Qt::Key_Return, Qt::NoModifier}, {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
              {"Esc", Qt::Key_Escape, Qt::NoModifier}})
            QTest::addRow("%c, %s", char(picker.unicode()), name) << picker << int(key) << int(modifiers);
}

void FieldPickersTest::calendarEnterAfterTheYearBox()
{
    QFETCH(QChar, picker);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const bool givenUp = key == Qt::Key_Escape;
    const QDate stored = picker == u'D' ? QDate(2024, 2, 5) : QDate(2025, 4, 5);
    platform::ScriptedDialogs dialogs;
    bool onDays = false, endedByEnter = false;
    dialogs.add([&](CDialogBase &d) {
        showActive(d);
        auto *cal = d.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR);
        auto *box = cal->findChild<QSpinBox *>(QStringLiteral("qt_calendar_yearedit"));
        QTest::mouseClick(cal->findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton")), Qt::LeftButton);
        QVERIFY(box->hasFocus());
        QTest::keyClicks(box, QStringLiteral("2021"));
        pressKey(d, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCoreApplication::processEvents();
        QVERIFY(!box->isVisible());
        onDays = QApplication::focusWidget() == cal->findChild<QTableView *>();
        pressKey(d, Qt::Key_Return);
        QCoreApplication::processEvents();
        endedByEnter = d.isEnded();
        if (!endedByEnter)
            pressKey(d, Qt::Key_Escape);
    });
    const auto [result, date] = runPicker(picker, fieldText(picker, stored), dialogs);
    QCOMPARE(endedByEnter, !givenUp);
    QCOMPARE(result, givenUp ? int(IDCANCEL) : int(IDOK));
    const QDate kept = givenUp ? stored : QDate(2021, stored.month(), stored.day());
    QCOMPARE(date, fieldText(picker, kept));
    QVERIFY2(onDays, "the year's edit left the focus off the calendar's days");
}

// Tab and Shift+Tab from the days of a fresh picker go round every control
// that takes them and back to the days (a grey 確定 is passed by); there the
// arrows move the day and Enter confirms it into the field.
void FieldPickersTest::calendarTabCycle_data()
{
    QTest::addColumn<QChar>("picker");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QList<int>>("cycle");   // the focus after each key; the calendar: its days
    QTest::addColumn<int>("arrow");
    QTest::addColumn<QDate>("day");
    const int days = IDC_DATE_CALENDAR;
    QTest::newRow("D, Tab") << QChar(u'D') << "2024年02月05日" << false
                            << QList<int>{IDC_DATE_CLEAR, IDCANCEL, days} << int(Qt::Key_Right) << QDate(2024, 2, 6);
    QTest::newRow("D, Shift+Tab") << QChar(u'D') << "2024年02月05日" << true
                                  << QList<int>{IDCANCEL, IDC_DATE_CLEAR, days} << int(Qt::Key_Left) << QDate(2024, 2, 4);
    QTest::newRow("A, Tab") << QChar(u'A') << "2025/04/05" << false
                            << QList<int>{IDC_DATE_CLEAR, IDCANCEL, days} << int(Qt::Key_Down) << QDate(2025, 4, 12);
    QTest::newRow("A, Shift+Tab") << QChar(u'A') << "2025/04/05" << true
                                  << QList<int>{IDCANCEL, IDC_DATE_CLEAR, days} << int(Qt::Key_Up) << QDate(2025, 3, 29);
    // An empty payment date opens with 確定 ready, so it is in the round.
    QTest::newRow("A, empty, Tab") << QChar(u'A') << "" << false
                                   << QList<int>{IDOK, IDC_DATE_CLEAR, IDCANCEL, days} << int(Qt::Key_Right)
                                   << kToday.addDays(1);
    QTest::newRow("A, empty, Shift+Tab") << QChar(u'A') << "" << true
                                         << QList<int>{IDCANCEL, IDC_DATE_CLEAR, IDOK, days} << int(Qt::Key_Left)
                                         << kToday.addDays(-1);
}

void FieldPickersTest::calendarTabCycle()
{
    QFETCH(QChar, picker);
    QFETCH(QString, stored);
    QFETCH(bool, backwards);
    QFETCH(QList<int>, cycle);
    QFETCH(int, arrow);
    QFETCH(QDate, day);
    platform::ScriptedDialogs dialogs;
    QList<int> visited;
    QDate selected;
    bool endedByEnter = false;
    dialogs.add([&](CDialogBase &d) {
        showActive(d);
        QWidget *days = d.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR)->findChild<QTableView *>();
        auto focused = [&] {
            QWidget *f = QApplication::focusWidget();
            return f && f == days ? int(IDC_DATE_CALENDAR) : CDialogBase::controlId(f);
        };
        QCOMPARE(focused(), int(IDC_DATE_CALENDAR));
        for (qsizetype i = 0; i < cycle.size(); ++i) {
            pressKey(d, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
            visited << focused();
        }
        pressKey(d, Qt::Key(arrow));
        selected = d.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR)->GetCurSel();
        pressKey(d, Qt::Key_Return);
        QCoreApplication::processEvents();
        endedByEnter = d.isEnded();
        if (!endedByEnter)
            pressKey(d, Qt::Key_Escape);
    });
    const auto [result, date] = runPicker(picker, stored, dialogs);
    QCOMPARE(visited, cycle);
    QCOMPARE(selected, day);
    QVERIFY2(endedByEnter, "Enter on the days did not confirm");
    QCOMPARE(result, int(IDOK));
    QCOMPARE(date, fieldText(picker, day));
}

// The month arrows and the month menu move the selected day with the page:
// the same day, or the month's last where it has fewer; the label and 確定
// follow. Past the calendar's last month nothing moves.
void FieldPickersTest::calendarNavigationMovesTheDay_data()
{
    QTest::addColumn<QChar>("picker");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("steps");   // arrow clicks, + next, - previous; 0: the month menu's April
    QTest::addColumn<QDate>("day");
    QTest::newRow("D, 31 Jan 2024, next") << QChar(u'D') << "2024年01月31日" << 1 << QDate(2024, 2, 29);
    QTest::newRow("D, 31 Jan 2024, next twice") << QChar(u'D') << "2024年01月31日" << 2 << QDate(2024, 3, 29);
    QTest::newRow("D, 31 Mar 2025, previous") << QChar(u'D') << "2025年03月31日" << -1 << QDate(2025, 2, 28);
    QTest::newRow("D, 14 Dec 2026, next") << QChar(u'D') << "2026年12月14日" << 1 << QDate(2027, 1, 14);
    QTest::newRow("D, 31 Jan 2024, menu") << QChar(u'D') << "2024年01月31日" << 0 << QDate(2024, 4, 30);
    QTest::newRow("D, the last month") << QChar(u'D') << "2999年12月31日" << 1 << QDate(2999, 12, 31);
    QTest::newRow("A, 31 Jan 2025, next") << QChar(u'A') << "2025/01/31" << 1 << QDate(2025, 2, 28);
    QTest::newRow("A, 31 Dec 2025, next") << QChar(u'A') << "2025/12/31" << 1 << QDate(2026, 1, 31);
}

void FieldPickersTest::calendarNavigationMovesTheDay()
{
    QFETCH(QChar, picker);
    QFETCH(QString, stored);
    QFETCH(int, steps);
    QFETCH(QDate, day);
    const bool moved = day != parseIssueDateText(stored).date && day != parseSlashDateText(stored).date;
    platform::ScriptedDialogs dialogs;
    QDate selected;
    QString label;
    bool okEnabled = false;
    dialogs.add([&](CDialogBase &d) {
        auto *cal = d.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR);
        d.show();
        QApplication::setActiveWindow(&d);
        if (steps == 0) {
            auto *month = cal->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
            QVERIFY(month && month->menu());
            month->menu()->actions().at(3)->trigger();   // 4月
        }
        const char *arrow = steps > 0 ? "qt_calendar_nextmonth" : "qt_calendar_prevmonth";
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::mouseClick(cal->findChild<QToolButton *>(QLatin1String(arrow)), Qt::LeftButton);
        selected = cal->GetCurSel();
        label = d.itemText(IDC_DATE_TEXT);
        okEnabled = d.isItemEnabled(IDOK);
        if (okEnabled)
            QTest::mouseClick(d.item(IDOK), Qt::LeftButton);
        else
            QTest::keyClick(&d, Qt::Key_Escape);
    });
    const QString date = runPicker(picker, stored, dialogs, QStringLiteral("支払期限：")).date;
    QCOMPARE(selected, day);
    QCOMPARE(label, labelOf(picker, day));
    QCOMPARE(okEnabled, moved);
    QCOMPARE(date, fieldText(picker, day));
}

void FieldPickersTest::submissionChooser_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("choose");   // entry to choose, -1 none
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QString>("state");
    QTest::newRow("Esc keeps") << "まだ" << 2 << true << "まだ";
    QTest::newRow("closed after choosing") << "まだ" << 2 << false << "提出済/PDF";
    QTest::newRow("prefix selects") << "提出済/P" << -1 << false << "提出済/PDF";
    QTest::newRow("matches none: kept") << "済" << -1 << false << "済";
}

void FieldPickersTest::submissionChooser()
{
    QFETCH(QString, current);
    QFETCH(int, choose);
    QFETCH(bool, escape);
    QFETCH(QString, state);
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgCheckCombo>([&](CDlgCheckCombo &d) {
        auto *combo = d.itemAs<QComboBox>(IDC_CHECKCOMBO_STATE);
        QCOMPARE(combo->count(), 3);
        if (choose >= 0)
            combo->setCurrentIndex(choose);
        if (escape)
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.pressButton(IDOK);
    });
    CDlgCheckCombo dlg;
    dlg.m_nPosX = 300;
    dlg.m_nPosY = 300;
    dlg.m_nPosDy = -2;
    dlg.m_strCurrent = current;
    QCOMPARE(dlg.DoModal(), escape ? int(IDCANCEL) : int(IDOK));
    QCOMPARE(dlg.m_strState, state);
}

void FieldPickersTest::amountKeypad()
{
    platform::ScriptedDialogs dialogs;
    CMyEditCalcuNum field;
    field.m_strKeypadTitle = QStringLiteral("入金額");

    struct Case {
        QString start;
        QString keys;   // 'C': "クリアー"
        QStringList shown;
        int close;
        QString field;
    };
    const auto key = [](QChar k) {
        static const int ids[] = {IDC_NUM_0, IDC_NUM_1, IDC_NUM_2, IDC_NUM_3, IDC_NUM_4,
                                  IDC_NUM_5, IDC_NUM_6, IDC_NUM_7, IDC_NUM_8, IDC_NUM_9};
        return k == u'C' ? IDC_NUM_CLEAR : ids[k.digitValue()];
    };
    const Case cases[] = {
        {"1,200", "5000", {"5", "50", "500", "5,000"}, IDOK, "5,000"},
        {"0", "7", {"7"}, IDOK, "7"},
        {"123,456,789", "1", {"123,456,789"}, IDOK, "123,456,789"},
        {"300", "C", {""}, IDOK, ""},
        {"300", "9", {"9"}, IDCANCEL, "300"},
    };
    for (const Case &c : cases) {
        QStringList shown;
        QString title;
        dialogs.expect<CDlgCalcuNum>([&](CDlgCalcuNum &d) {
            title = d.windowTitle();
            QVERIFY(!d.item(IDC_NUM_POINT));
            for (QChar k : c.keys) {
                d.pressButton(key(k));
                shown << d.itemAs<QLineEdit>(IDC_NUM_EDIT)->text();
            }
            if (c.close == IDCANCEL)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.pressButton(IDOK);
        });
        field.setText(c.start);
        QTest::mouseClick(&field, Qt::RightButton);
        QCOMPARE(title, QStringLiteral("入金額"));
        QCOMPARE(shown, c.shown);
        QCOMPARE(field.text(), c.field);
    }
    // Typing: digits only.
    dialogs.expect<CDlgCalcuNum>([&](CDlgCalcuNum &d) {
        QTest::keyClicks(d.item(IDC_NUM_EDIT), QStringLiteral("12a3.4"));
        d.pressButton(IDOK);
    });
    QTest::mouseClick(&field, Qt::LeftButton);
    QCOMPARE(field.text(), QStringLiteral("1,234"));

    // Only the receipt's amount has a limit of digits: here sixteen are
    // taken, typed or from the keypad, without a word.
    ScriptedMessageBoxes boxes;
    field.clear();
    QTest::keyClicks(&field, QStringLiteral("1234567890123456"));
    QCOMPARE(field.text(), QStringLiteral("1234567890123456"));
    dialogs.expect<CDlgCalcuNum>([&](CDlgCalcuNum &d) {
        QTest::keyClicks(d.item(IDC_NUM_EDIT), QStringLiteral("9876543210987654"));
        d.pressButton(IDOK);
    });
    QTest::mouseClick(&field, Qt::LeftButton);
    QCOMPARE(field.text(), QStringLiteral("9,876,543,210,987,654"));
    QVERIFY(boxes.boxes.isEmpty());
}

void FieldPickersTest::amountKeypadOfASubmittedReceipt()
{
    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    CMyEditCalcuNum field;
    FieldOwnerState owner;
    field.m_ownerState = [&] { return owner; };
    field.setText(QStringLiteral("1,000"));
    owner.submitted = true;
    boxes.answer(IDOK);
    QTest::mouseClick(&field, Qt::RightButton);
    QCOMPARE(boxes.captions(), QStringList({"提出済み内容の確保"}));
    QVERIFY(dialogs.dialogs.isEmpty());
    QCOMPARE(field.text(), QStringLiteral("1,000"));
}

QTEST_MAIN(FieldPickersTest)
#include "tst_fieldpickers.moc"
