// The picker edits of the editor pages, of the conditions dialog and of
// the remarks box, where a user meets them: what a click, a double click,
// F4, F11 or F12, a right click and the menu key do in each while the
// document is open to change, submitted, or held by another computer. One
// row per edit and state. An event's outcome is what it opened: a picker or
// other dialog by its class, "box" and a message box's caption, "menu" and
// the last items of the phrase menu ("~" before one that is grey), "edit
// menu" for the edit's own menu; "caret" when a click reached the edit,
// "word" when a double click selected a word, "key on" when a picker key
// went on to the window; "-" for nothing at all.

#include "helper_storedpage.h"

#include "editors/common/dlgmitumorisub.h"
#include "master/dlgselectclient.h"
#include "master/dlgselectdate.h"
#include "store/filelock.h"
#include "resources/ids/dlgcontact.h"
#include "resources/ids/dlgdetailex.h"
#include "resources/ids/dlgmitumorisub.h"
#include "resources/ids/dlgreceiptex.h"
#include "resources/ids/dlgselectdate.h"
#include "resources/ids/documenteditor.h"
#include "resources/ids/listpicker.h"

#include "platform/win/controls.h"

#include <QMenu>

#include <functional>

namespace {

const QDateTime kNow(QDate(2026, 12, 15), QTime(3, 0), Qt::UTC);

// Where the edit sits: on its page, in the conditions dialog (1097), in the
// remarks box (1250), each opened from the page.
enum class Host { Page, Conditions, Remarks };

// The outcomes of one row, event by event.
struct Outcomes {
    QString press, doubleClick, keys, rightClick, menuKey;
};

// Records what an event did: the dialogs, message boxes and menus it
// opened, the edit's own menu, a picker key that went on to the window.
class Probe : public QObject
{
public:
    Probe(AppFixture &f, QLineEdit *edit) : m_f(f), m_parent(edit->parentWidget())
    {
        m_parent->installEventFilter(this);
    }
    ~Probe() override { m_parent->removeEventFilter(this); }

    QStringList run(const std::function<void()> &act)
    {
        m_f.dialogs.dialogs.clear();
        m_f.dialogs.menuRequests.clear();
        m_f.boxes.clear();
        m_keyOn = false;
        act();
        QCoreApplication::sendPostedEvents();
        QStringList seen;
        for (const auto &d : std::as_const(m_f.dialogs.dialogs))
            seen << d.className;
        for (const auto &b : std::as_const(m_f.boxes.boxes))
            seen << QStringLiteral("box ") + b.caption;
        for (const platform::PopupMenuRequest &m : std::as_const(m_f.dialogs.menuRequests)) {
            QStringList last;
            for (const PopupMenuItem &i : m.items) {
                if (i.isSeparator())
                    last.clear();
                else
                    last << (i.enabled ? i.text : u'~' + i.text);
            }
            seen << QStringLiteral("menu ") + last.join(u'|');
        }
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            seen << QStringLiteral("edit menu");
            menu->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        if (m_keyOn)
            seen << QStringLiteral("key on");
        return seen;
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(e)->key();
            m_keyOn = m_keyOn || key == Qt::Key_F4 || key == Qt::Key_F11 || key == Qt::Key_F12;
        }
        return false;
    }

private:
    AppFixture &m_f;
    QWidget *m_parent;
    bool m_keyOn = false;
};

QString joined(const QStringList &parts)
{
    return parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(" + "));
}

void sendMouse(QWidget *w, QEvent::Type type, Qt::MouseButton button)
{
    const QPointF at(4, w->height() / 2.0);
    QMouseEvent e(type, at, w->mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void sendMenu(QWidget *w, QContextMenuEvent::Reason reason)
{
    const QPoint at(4, w->height() / 2);
    QContextMenuEvent e(reason, at, w->mapToGlobal(at));
    QApplication::sendEvent(w, &e);
}

// Each event on the edit from the same start: the text "AB CD", all of it
// selected before a click (a click that reaches the edit takes the
// selection away), else the caret at its end. The edit's own text is put
// back at the end.
Outcomes eventsOn(AppFixture &f, QLineEdit *edit)
{
    const QString own = edit->text();
    Probe probe(f, edit);
    const auto reset = [edit](bool selectAll) {
        edit->setText(QStringLiteral("AB CD"));
        edit->setFocus();
        if (selectAll)
            edit->selectAll();
        else
            edit->end(false);
    };
    Outcomes o;
    reset(true);
    QStringList seen = probe.run([&] {
        sendMouse(edit, QEvent::MouseButtonPress, Qt::LeftButton);
        sendMouse(edit, QEvent::MouseButtonRelease, Qt::LeftButton);
    });
    if (!edit->hasSelectedText())
        seen << QStringLiteral("caret");
    o.press = joined(seen);

    reset(false);
    seen = probe.run([&] {
        sendMouse(edit, QEvent::MouseButtonDblClick, Qt::LeftButton);
        sendMouse(edit, QEvent::MouseButtonRelease, Qt::LeftButton);
    });
    if (edit->hasSelectedText())
        seen << QStringLiteral("word");
    o.doubleClick = joined(seen);

    QStringList keys;
    for (Qt::Key key : {Qt::Key_F4, Qt::Key_F11, Qt::Key_F12}) {
        reset(false);
        keys << joined(probe.run([&] { QTest::keyClick(edit, key); }));
    }
    o.keys = keys.at(0) == keys.at(1) && keys.at(1) == keys.at(2) ? keys.at(0) : keys.join(QStringLiteral(" / "));

    reset(false);
    o.rightClick = joined(probe.run([&] {
        sendMouse(edit, QEvent::MouseButtonPress, Qt::RightButton);
        sendMenu(edit, QContextMenuEvent::Mouse);
        sendMouse(edit, QEvent::MouseButtonRelease, Qt::RightButton);
    }));

    reset(false);
    o.menuKey = joined(probe.run([&] { sendMenu(edit, QContextMenuEvent::Keyboard); }));

    edit->setText(own);
    f.dialogs.dialogs.clear();
    f.boxes.clear();
    return o;
}


// The phrase lists of the shared INF folder, each holding its own file name
// as its one entry: a picker's entries say which lists it read.
const char *const kPhraseFiles[] = {"Kenmei.dst", "KenmeiN.dst", "KenmeiM.dst", "KenmeiR.dst", "KenmeiO.dst",
                                    "KenDe.dst",  "Kennk.dst",   "Kennn.dst",   "Kensi.dst",   "Kenkg.dst",
                                    "KenU1.dst",  "KenU2.dst",   "KenU3.dst",   "KenU4.dst",   "ContA.dst",
                                    "ContB.dst",  "ContC.dst"};

QString phraseFile(const char *name)
{
    return QFileInfo(getKennkDst()).path() + u'/' + QString::fromLatin1(name);
}

QMap<QString, QByteArray> phraseFileBytes()
{
    QMap<QString, QByteArray> bytes;
    for (const char *name : kPhraseFiles) {
        QFile file(phraseFile(name));
        bytes[QString::fromLatin1(name)] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    return bytes;
}

// What a double click on the field offers, and the lists its menu's 登録
// writes the field's text into ("-": none; a field whose menu offers no 登録
// is not asked).
struct FieldLists {
    QStringList offered;
    QStringList registered;
};

FieldLists listsOfField(AppFixture &f, QLineEdit *edit, bool registers)
{
    FieldLists lists;
    const QString own = edit->text();
    f.dialogs.add([&](CDialogBase &picker) {
        if (auto *box = picker.itemAs<CListBox>(IDC_PICK_LIST))
            for (int i = 0; i < box->GetCount(); ++i)
                lists.offered << box->GetText(i);
        picker.pressButton(IDCANCEL);
    });
    edit->setFocus();
    sendMouse(edit, QEvent::MouseButtonDblClick, Qt::LeftButton);
    sendMouse(edit, QEvent::MouseButtonRelease, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();

    const QMap<QString, QByteArray> before = phraseFileBytes();
    edit->setText(QStringLiteral("登録文"));
    if (registers) {
        f.dialogs.menuAnswers << CPickerEdit::ID_KENM_REGIST;
        sendMenu(edit, QContextMenuEvent::Keyboard);
        f.dialogs.menuAnswers.clear();
    }
    const QMap<QString, QByteArray> after = phraseFileBytes();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (it.value() != before.value(it.key()))
            lists.registered << it.key() + u' ' + sjis::decode(it.value().mid(before.value(it.key()).size())).trimmed();
    if (lists.registered.isEmpty())
        lists.registered << QStringLiteral("-");
    edit->setText(own);
    return lists;
}

} // namespace

class TstPickerEdits : public QObject
{
    Q_OBJECT

    const platform::ClockSeam::Installer m_clock{[] { return kNow; }};

private slots:
    void eventsOfEachEdit_data();
    void eventsOfEachEdit();
    void aLockedFieldTakesNoFocusFromAClick_data();
    void aLockedFieldTakesNoFocusFromAClick();
    void eachFieldPicksAndRegistersInItsOwnList_data();
    void eachFieldPicksAndRegistersInItsOwnList();
    void customerPickerSetsTheHonorificWhereThePageHasOne_data();
    void customerPickerSetsTheHonorificWhereThePageHasOne();
    void dueDatePickerOpensOnTheField_data();
    void dueDatePickerOpensOnTheField();
    void storedControlCharacterLeavesWithAnEditOrARegistration_data();
    void storedControlCharacterLeavesWithAnEditOrARegistration();
};

void TstPickerEdits::eventsOfEachEdit_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<int>("host");
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("expected");

    // The outcomes of a click, a double click, F4/F11/F12, a right click
    // and the menu key while the document is open, submitted, held.
    struct Edit {
        const char *name;
        QChar letter;
        Host host;
        int control;
        const char *byState[3][5];
    };
    const Edit edits[] = {
        {"number", u'S', Host::Page, IDC_NUMBER,
         {{"caret", "word", "key on", "edit menu", "edit menu"},
          {"-", "word", "key on", "-", "-"},
          {"-", "word", "key on", "-", "-"}}},
        {"year", u'S', Host::Page, IDC_YEAR,
         {{"-", "word", "key on", "-", "-"},
          {"-", "word", "key on", "-", "-"},
          {"-", "word", "key on", "-", "-"}}},
        {"date", u'S', Host::Page, IDC_DATE,
         {{"CDlgSelectDateD", "word", "key on", "CDlgSelectDateD", "edit menu"},
          {"-", "-", "key on", "-", "-"},
          {"-", "-", "key on", "-", "-"}}},
        {"due date", u'S', Host::Page, IDC_DUE_DATE,
         {{"caret", "CDlgSelectDateD", "key on", "edit menu", "edit menu"},
          {"-", "-", "key on", "-", "-"},
          {"-", "-", "key on", "-", "-"}}},
        {"customer", u'S', Host::Page, IDC_CUSTOMER,
         {{"caret", "CDlgSelectClient", "CDlgSelectClient", "edit menu", "edit menu"},
          {"box 提出済み内容の確保", "box 提出済み内容の確保", "box 提出済み内容の確保", "box 提出済み内容の確保 + edit menu", "box 提出済み内容の確保"},
          {"CDlgMsg", "CDlgMsg", "CDlgMsg", "CDlgMsg + edit menu", "CDlgMsg"}}},
        {"subject", u'S', Host::Page, IDC_SUBJECT,
         {{"caret", "CDlgSelectKenm", "CDlgSelectKenm", "menu 件名の選択(&L)...|件名の登録(&R)...", "menu 件名の選択(&L)...|件名の登録(&R)..."},
          {"-", "-", "-", "-", "-"},
          {"-", "-", "-", "-", "-"}}},
        // The statement's subject has no list of its own to register into:
        // its picker offers no 登録, nor does its menu.
        {"statement subject", u'D', Host::Page, IDC_SUBJECT,
         {{"caret", "CDlgSelectKenm", "CDlgSelectKenm", "menu 件名の選択(&L)...|~件名の登録(&R)...", "menu 件名の選択(&L)...|~件名の登録(&R)..."},
          {"-", "-", "-", "-", "-"},
          {"-", "-", "-", "-", "-"}}},
        {"staff", u'S', Host::Page, IDC_STAFF,
         {{"CDlgSelectSign", "CDlgSelectSign", "key on", "CDlgSelectSign", "edit menu"},
          {"-", "-", "key on", "-", "-"},
          {"-", "-", "key on", "-", "-"}}},
        {"statement item", u'D', Host::Page, IDC_DETAIL_ITEM,
         {{"caret", "CDlgSelectKenSub", "CDlgSelectKenSub", "menu 明細項目の選択(&L)...|明細項目の登録(&R)...", "menu 明細項目の選択(&L)...|明細項目の登録(&R)..."},
          {"caret", "box 提出済み内容の確保", "box 提出済み内容の確保", "box 提出済み内容の確保", "box 提出済み内容の確保"},
          {"caret", "CDlgMsg", "CDlgMsg", "CDlgMsg", "CDlgMsg"}}},
        {"proviso", u'R', Host::Page, IDC_RECEIPT_PROVISO,
         {{"caret", "CDlgSelectKenm", "CDlgSelectKenm", "menu 件名の選択(&L)...|件名の登録(&R)...", "menu 件名の選択(&L)...|件名の登録(&R)..."},
          {"-", "-", "-", "-", "-"},
          {"-", "-", "-", "-", "-"}}},
        {"breakdown", u'R', Host::Page, IDC_RECEIPT_BREAKDOWN1,
         {{"caret", "CDlgSelectKenSub", "CDlgSelectKenSub", "menu 文字列の選択(&L)...|文字列の登録(&R)...", "menu 文字列の選択(&L)...|文字列の登録(&R)..."},
          {"-", "-", "-", "menu 文字列の選択(&L)...|文字列の登録(&R)...", "-"},
          {"-", "-", "-", "menu 文字列の選択(&L)...|文字列の登録(&R)...", "-"}}},
        {"amount", u'R', Host::Page, IDC_RECEIPT_AMOUNT,
         {{"CDlgCalcuNum", "word", "key on", "CDlgCalcuNum + edit menu", "edit menu"},
          {"box 提出済み内容の確保", "word", "key on", "box 提出済み内容の確保 + edit menu", "edit menu"},
          {"CDlgMsg", "word", "key on", "CDlgMsg + edit menu", "edit menu"}}},
        {"condition", u'M', Host::Conditions, IDC_COND_DELIVERY,
         {{"caret", "CDlgSelectKenSub", "CDlgSelectKenSub", "menu 文字列の選択(&L)...|文字列の登録(&R)...", "menu 文字列の選択(&L)...|文字列の登録(&R)..."},
          {"-", "-", "-", "menu 文字列の選択(&L)...|文字列の登録(&R)...", "-"},
          {"-", "-", "-", "menu 文字列の選択(&L)...|文字列の登録(&R)...", "-"}}},
        {"remark line", u'S', Host::Remarks, IDC_CONTACT_LINE1,
         {{"caret", "CDlgList", "CDlgList", "edit menu", "edit menu"},
          {"-", "-", "-", "-", "-"},
          {"-", "-", "-", "-", "-"}}},
    };
    const char *const states[] = {"open", "submitted", "held"};
    for (const Edit &e : edits) {
        for (int s = 0; s < 3; ++s) {
            QStringList expected;
            for (const char *outcome : e.byState[s])
                expected << QString::fromUtf8(outcome);
            QTest::addRow("%s, %s", e.name, states[s]) << e.letter << int(e.host) << e.control << s << expected;
        }
    }
}

void TstPickerEdits::eventsOfEachEdit()
{
    QFETCH(QChar, letter);
    QFETCH(int, host);
    QFETCH(int, control);
    QFETCH(int, state);
    QFETCH(QStringList, expected);

    AppFixture f;
    QVERIFY(f.start());
    // The boxes are outcomes: each is recorded and answered with its
    // first button (OK: they ask nothing).
    f.boxes.allowUnscripted();
    CEditorPage *p = openStored(f, letter, StoredState(state));
    QVERIFY(p);

    Outcomes o;
    bool reached = false;
    if (Host(host) == Host::Page) {
        auto *edit = p->itemAs<QLineEdit>(control);
        QVERIFY(edit);
        o = eventsOn(f, edit);
        reached = true;
    } else {
        f.dialogs.add([&](CDialogBase &d) {
            auto *edit = d.itemAs<QLineEdit>(control);
            QVERIFY(edit);
            o = eventsOn(f, edit);
            reached = true;
            d.pressButton(IDCANCEL);
        });
        clickButton(*p, Host(host) == Host::Conditions ? IDC_CONDITIONS : IDC_REMARKS);
    }
    QVERIFY(reached);
    // Its text put back, the dialog closed asking nothing.
    QVERIFY(f.boxes.boxes.isEmpty());
    const QStringList got{o.press, o.doubleClick, o.keys, o.rightClick, o.menuKey};
    QCOMPARE(got, expected);
    QVERIFY(f.dialogs.mismatches.isEmpty());
}

// Qt gives a widget that takes the focus by a click the focus before the
// press reaches it: a locked field must not take it, so nothing that its
// focus sets off (the submitted estimate's subject warning) happens.
void TstPickerEdits::aLockedFieldTakesNoFocusFromAClick_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<int>("control");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("focus");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("number, open") << QChar(u'S') << IDC_NUMBER << int(StoredState::Open) << true << QStringList();
    QTest::newRow("number, submitted") << QChar(u'S') << IDC_NUMBER << int(StoredState::Submitted) << false << QStringList();
    QTest::newRow("number, held") << QChar(u'S') << IDC_NUMBER << int(StoredState::Held) << false << QStringList();
    QTest::newRow("estimate subject, open") << QChar(u'M') << IDC_SUBJECT << int(StoredState::Open) << true << QStringList();
    QTest::newRow("estimate subject, submitted")
        << QChar(u'M') << IDC_SUBJECT << int(StoredState::Submitted) << false << QStringList();
    QTest::newRow("customer, submitted") << QChar(u'S') << IDC_CUSTOMER << int(StoredState::Submitted) << false
                                         << QStringList{QStringLiteral("提出済み内容の確保")};
    QTest::newRow("date, submitted") << QChar(u'S') << IDC_DATE << int(StoredState::Submitted) << false << QStringList();
}

void TstPickerEdits::aLockedFieldTakesNoFocusFromAClick()
{
    QFETCH(QChar, letter);
    QFETCH(int, control);
    QFETCH(int, state);
    QFETCH(bool, focus);
    QFETCH(QStringList, boxes);
    AppFixture f;
    QVERIFY(f.start());
    f.boxes.allowUnscripted();
    CEditorPage *p = openStored(f, letter, StoredState(state));
    QVERIFY(p);
    auto *edit = p->itemAs<QLineEdit>(control);
    QVERIFY(edit);
    QApplication::setActiveWindow(p->window());
    p->items().focus();
    QWidget *before = QApplication::focusWidget();
    QVERIFY(before && before != edit);
    f.boxes.clear();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(QApplication::focusWidget(), focus ? edit : before);
    QCOMPARE(f.boxes.captions(), boxes);
}

// Each phrase field picks from its own lists and registers into its own: a
// kind's subject into the kind's list (the statement's subject offers the
// invoice, delivery-slip and estimate subjects and registers nowhere), the
// statement item, the receipt's breakdown lines, the conditions and the
// remark lines by their place.
void TstPickerEdits::eachFieldPicksAndRegistersInItsOwnList_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<int>("host");
    QTest::addColumn<int>("control");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QStringList>("registered");
    const auto row = [](const char *name, QChar letter, Host host, int control, QStringList offered,
                        const char *registered) {
        QTest::newRow(name) << letter << int(host) << control << offered
                            << QStringList{QString::fromUtf8(registered)};
    };
    row("invoice subject", u'S', Host::Page, IDC_SUBJECT, {"Kenmei.dst"}, "Kenmei.dst 登録文");
    row("delivery subject", u'N', Host::Page, IDC_SUBJECT, {"KenmeiN.dst"}, "KenmeiN.dst 登録文");
    row("estimate subject", u'M', Host::Page, IDC_SUBJECT, {"KenmeiM.dst"}, "KenmeiM.dst 登録文");
    row("order subject", u'O', Host::Page, IDC_SUBJECT, {"KenmeiO.dst"}, "KenmeiO.dst 登録文");
    row("receipt proviso", u'R', Host::Page, IDC_RECEIPT_PROVISO, {"KenmeiR.dst"}, "KenmeiR.dst 登録文");
    row("statement subject", u'D', Host::Page, IDC_SUBJECT, {"Kenmei.dst", "KenmeiN.dst", "KenmeiM.dst"}, "-");
    row("statement item", u'D', Host::Page, IDC_DETAIL_ITEM, {"KenDe.dst"}, "KenDe.dst 登録文");
    for (int line = 0; line < 4; ++line) {
        const QString file = QStringLiteral("KenU%1.dst").arg(line + 1);
        QTest::addRow("breakdown %d", line + 1) << QChar(u'R') << int(Host::Page) << IDC_RECEIPT_BREAKDOWN1 + line
                                                << QStringList{file} << QStringList{file + QStringLiteral(" 登録文")};
    }
    row("condition delivery", u'M', Host::Conditions, IDC_COND_DELIVERY, {"Kennk.dst"}, "Kennk.dst 登録文");
    row("condition place", u'O', Host::Conditions, IDC_COND_PLACE, {"Kennn.dst"}, "Kennn.dst 登録文");
    row("condition payment", u'M', Host::Conditions, IDC_COND_PAYMENT, {"Kensi.dst"}, "Kensi.dst 登録文");
    row("condition validity", u'M', Host::Conditions, IDC_COND_VALIDITY, {"Kenkg.dst"}, "Kenkg.dst 登録文");
    row("remark line 1", u'S', Host::Remarks, IDC_CONTACT_LINE1, {"ContA.dst"}, "-");
    row("remark line 2", u'N', Host::Remarks, IDC_CONTACT_LINE2, {"ContB.dst"}, "-");
    row("remark line 3", u'S', Host::Remarks, IDC_CONTACT_LINE3, {"ContC.dst"}, "-");
}

void TstPickerEdits::eachFieldPicksAndRegistersInItsOwnList()
{
    QFETCH(QChar, letter);
    QFETCH(int, host);
    QFETCH(int, control);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, registered);

    AppFixture f;
    QVERIFY(f.start());
    // 登録 asks and says it was done: OK to both.
    f.boxes.allowUnscripted();
    for (const char *name : kPhraseFiles) {
        QFile file(phraseFile(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(name) + "\r\n");
    }
    CEditorPage *p = openStored(f, letter, StoredState::Open);
    QVERIFY(p);
    FieldLists lists;
    if (Host(host) == Host::Page) {
        lists = listsOfField(f, p->itemAs<QLineEdit>(control), registered != QStringList{"-"});
    } else {
        bool reached = false;
        f.dialogs.add([&](CDialogBase &d) {
            lists = listsOfField(f, d.itemAs<QLineEdit>(control), registered != QStringList{"-"});
            reached = true;
            d.pressButton(IDCANCEL);
        });
        clickButton(*p, Host(host) == Host::Conditions ? IDC_CONDITIONS : IDC_REMARKS);
        QVERIFY(reached);
    }
    QCOMPARE(lists.offered, offered);
    QCOMPARE(lists.registered, registered);
    QVERIFY(f.dialogs.mismatches.isEmpty());
}

// The customer picker of the customer field takes the picked honorific on
// the pages with an honorific list; the statement and the receipt take the
// name alone.
void TstPickerEdits::customerPickerSetsTheHonorificWhereThePageHasOne_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("honorific");
    QTest::newRow("invoice") << QChar(u'S') << "宛";
    QTest::newRow("delivery slip") << QChar(u'N') << "宛";
    QTest::newRow("estimate") << QChar(u'M') << "宛";
    QTest::newRow("order") << QChar(u'O') << "宛";
    QTest::newRow("statement") << QChar(u'D') << "";
    QTest::newRow("receipt") << QChar(u'R') << "";
}

void TstPickerEdits::customerPickerSetsTheHonorificWhereThePageHasOne()
{
    QFETCH(QChar, letter);
    QFETCH(QString, honorific);
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = openStored(f, letter, StoredState::Open);
    QVERIFY(p);
    f.dialogs.expect<CDlgSelectClient>([](CDlgSelectClient &d) {
        d.m_strClient = QStringLiteral("選んだ客");
        d.m_strHonor = QStringLiteral("宛");
        d.EndDialog(IDOK);
    });
    auto *edit = p->itemAs<QLineEdit>(IDC_CUSTOMER);
    edit->setFocus();
    sendMouse(edit, QEvent::MouseButtonDblClick, Qt::LeftButton);
    sendMouse(edit, QEvent::MouseButtonRelease, Qt::LeftButton);
    QCOMPARE(edit->text(), QStringLiteral("選んだ客"));
    QCOMPARE(p->itemText(IDC_HONORIFIC), honorific);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QVERIFY(f.boxes.boxes.isEmpty());
}

// The invoice's due date opens its calendar alike from its button and from
// a double click in the field: on the date it holds; for a date the
// calendar does not offer (the issue dates' years, 2001-2999) or no such
// day, on today with the text shown as it is and marked, as the payment
// dates' calendar shows one. A text that is no date shows nothing. Esc
// leaves the field as it was.
void TstPickerEdits::dueDatePickerOpensOnTheField_data()
{
    QTest::addColumn<QString>("due");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QDate>("calendar");
    const QDate today = kNow.toLocalTime().date();
    const auto row = [](const char *name, const char *due, const char *shown, bool marked, QDate calendar) {
        QTest::newRow(name) << QString::fromUtf8(due) << QString::fromUtf8(shown) << marked << calendar;
    };
    row("a date", "2024年05月05日", "2024年05月05日", false, QDate(2024, 5, 5));
    row("words after the date", "2024年05月05日 振込", "2024年05月05日", false, QDate(2024, 5, 5));
    row("2001", "2001年01月01日", "2001年01月01日", false, QDate(2001, 1, 1));
    row("2000", "2000年05月05日", "2000年05月05日", true, today);
    row("1999", "1999年12月31日", "1999年12月31日", true, today);
    row("3000", "3000年01月01日", "3000年01月01日", true, today);
    row("no such day", "2024年02月30日", "2024年02月30日", true, today);
    row("month 13", "2024年13月01日", "", false, today);
    row("no date", "月末締め翌月末払い", "", false, today);
}

void TstPickerEdits::dueDatePickerOpensOnTheField()
{
    QFETCH(QString, due);
    QFETCH(QString, shown);
    QFETCH(bool, marked);
    QFETCH(QDate, calendar);
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = openStored(f, u'S', StoredState::Open);
    QVERIFY(p);
    auto *edit = p->itemAs<QLineEdit>(IDC_DUE_DATE);
    const QString expected = QStringLiteral("%1 %2 %3").arg(shown).arg(marked).arg(calendar.toString(Qt::ISODate));
    QStringList opened;
    for (const bool button : {true, false}) {
        edit->setText(due);
        f.dialogs.expect<CDlgSelectDateD>([&](CDlgSelectDateD &d) {
            opened << QStringLiteral("%1 %2 %3")
                          .arg(d.itemText(IDC_DATE_TEXT))
                          .arg(d.isStoredDateInvalid())
                          .arg(d.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR)->GetCurSel().toString(Qt::ISODate));
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        if (button) {
            clickButton(*p, IDC_DUE_DATE_PICKER);
        } else {
            edit->setFocus();
            sendMouse(edit, QEvent::MouseButtonDblClick, Qt::LeftButton);
            sendMouse(edit, QEvent::MouseButtonRelease, Qt::LeftButton);
        }
        QCOMPARE(edit->text(), due);
    }
    QCOMPARE(opened, QStringList({expected, expected}));
    QVERIFY(f.dialogs.mismatches.isEmpty());
}

void TstPickerEdits::storedControlCharacterLeavesWithAnEditOrARegistration_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<int>("host");
    QTest::addColumn<int>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("list");   // the file its 登録 writes; empty: it has none
    QTest::addColumn<bool>("busy");      // 登録 tried again while another computer holds the list
    const auto row = [](const char *rowName, QChar letter, Host host, int control, const char *name,
                        const char *list, bool busy = false) {
        QTest::newRow(rowName) << letter << int(host) << control << QString::fromUtf8(name)
                               << QString::fromLatin1(list) << busy;
    };
    row("invoice subject", u'S', Host::Page, IDC_SUBJECT, "件名", "Kenmei.dst", true);
    row("receipt proviso", u'R', Host::Page, IDC_RECEIPT_PROVISO, "但書", "KenmeiR.dst");
    row("statement item", u'D', Host::Page, IDC_DETAIL_ITEM, "明細項目", "KenDe.dst");
    row("breakdown 2", u'R', Host::Page, IDC_RECEIPT_BREAKDOWN1 + 1, "内訳2", "KenU2.dst");
    row("condition payment", u'M', Host::Conditions, IDC_COND_PAYMENT, "支払方法", "Kensi.dst");
    row("customer", u'S', Host::Page, IDC_CUSTOMER, "得意先", "");
}

// A field showing what another program stored with a control character
// (0x1A would end a list for the Windows computers): 文字列の登録 registers
// the text without it, after one box that names the field and speaks of no
// paste, and a registration that fails for another reason says only that.
// The user's first edit of the field takes the character out with the same
// one box.
void TstPickerEdits::storedControlCharacterLeavesWithAnEditOrARegistration()
{
    QFETCH(QChar, letter);
    QFETCH(int, host);
    QFETCH(int, control);
    QFETCH(QString, name);
    QFETCH(QString, list);
    QFETCH(bool, busy);
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = openStored(f, letter, StoredState::Open);
    QVERIFY(p);
    const QString stored = u"点検\x1A作業"_qs;
    sjis::ControlsTakenOut taken;
    taken.take(name, u"\x1A"_qs);
    const auto check = [&](CDialogBase &d) {
        auto *edit = d.itemAs<QLineEdit>(control);
        QVERIFY(edit);
        const QString own = d.itemText(control);
        if (own != stored)
            d.setItemText(control, stored);   // as the page's read shows it
        if (!list.isEmpty()) {
            f.boxes.clear();
            f.boxes.answer(IDOK, 3);
            f.dialogs.menuAnswers << CPickerEdit::ID_KENM_REGIST;
            sendMenu(edit, QContextMenuEvent::Keyboard);
            // The question, the one box, done.
            QCOMPARE(f.boxes.texts().size(), 3);
            QCOMPARE(f.boxes.texts().at(1), taken.message());
            QCOMPARE(f.boxes.captions().at(2), u"登録完了"_qs);
            QCOMPARE(phraseFileBytes().value(list), sjis::encode(u"点検作業"_qs) + "\r\n");
            QCOMPARE(edit->text(), stored);
        }
        if (busy) {
            const QString lock = getLockPath(phraseFile(list.toLatin1().constData()));
            QVERIFY(QDir().mkdir(lock));
            f.boxes.clear();
            f.boxes.answer(IDOK, 2);
            f.dialogs.menuAnswers << CPickerEdit::ID_KENM_REGIST;
            sendMenu(edit, QContextMenuEvent::Keyboard);
            QCOMPARE(f.boxes.captions().size(), 2);
            QCOMPARE(f.boxes.captions().at(1), u"処理中"_qs);
            QVERIFY(QDir().rmdir(lock));
        }
        f.boxes.clear();
        f.boxes.answer(IDOK);
        QApplication::setActiveWindow(d.window());
        edit->setFocus();
        edit->end(false);
        typeText(edit, u"x"_qs);
        QCOMPARE(f.boxes.texts(), QStringList{taken.message()});
        QCOMPARE(edit->text(), u"点検作業x"_qs);
        f.boxes.clear();
        d.setItemText(control, own);
    };
    if (Host(host) == Host::Page) {
        check(*p);
    } else {
        // The conditions dialog as the page opens it on a stored document's.
        bool reached = false;
        f.dialogs.add([&](CDialogBase &d) {
            check(d);
            reached = true;
            d.pressButton(IDCANCEL);
        });
        QCOMPARE(runConditionsDialog(p, {u"即日"_qs, u"本社"_qs, stored, u"30日"_qs}, false, false), std::nullopt);
        QVERIFY(reached);
    }
    QVERIFY(f.dialogs.mismatches.isEmpty());
}

QTEST_MAIN(TstPickerEdits)
#include "tst_pickeredits.moc"
