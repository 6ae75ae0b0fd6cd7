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

#include "app/helper_app.h"
#include "helper_editors.h"

#include "resources/ids/dlgcontact.h"
#include "resources/ids/dlgdetailex.h"
#include "resources/ids/dlgmitumorisub.h"
#include "resources/ids/dlgreceiptex.h"
#include "resources/ids/documenteditor.h"
#include "store/docstore.h"
#include "store/lan.h"

#include <QMenu>

#include <functional>

namespace {

const QDateTime kNow(QDate(2026, 12, 15), QTime(3, 0), Qt::UTC);
const QString kYear = QStringLiteral("2026");

enum class State { Open, Submitted, Held };
// Where the edit sits: on its page, in the conditions dialog (1097), in the
// remarks box (1250), each opened from the page.
enum class Host { Page, Conditions, Remarks };

// The outcomes of one row, event by event.
struct Outcomes {
    QString press, doubleClick, keys, rightClick, menuKey;
};

// A stored document of each kind that nothing holds, and its column of the
// submission state.
struct KindRow {
    QChar letter;
    const char *number;
    int submitColumn;
};
const KindRow kRows[] = {
    {u'S', "S26-121402", 16},
    {u'M', "M26-121201", 16},
    {u'D', "D26-121401", 7},
    {u'R', "R26-121401", 12},
};
const KindRow &rowOf(QChar letter)
{
    for (const KindRow &r : kRows)
        if (r.letter == letter)
            return r;
    return kRows[0];
}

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

// Opens on its page the stored document of the kind: open, submitted (its
// row as a Windows computer leaves it after 提出) or held by another
// computer. Null when it does not open so.
CEditorPage *openStored(AppFixture &f, QChar letter, State state)
{
    const DocKind &kind = docKind(letter);
    const KindRow &row = rowOf(letter);
    const QString number = QString::fromUtf8(row.number);
    copyFixtureKind(f.dataFolder(), kind.folder);
    if (state == State::Submitted) {
        QFile file(docIndexFile(kind, kYear));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        for (QByteArray &l : lines) {
            QList<QByteArray> cols = l.split('\t');
            if (cols.size() > row.submitColumn && sjis::decode(cols.at(1)) == number) {
                cols[row.submitColumn] = sjis::encode(QStringLiteral("提出済"));
                l = cols.join('\t');
            }
        }
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nullptr;
        file.write(lines.join('\n'));
    }
    if (state == State::Held)
        f.holdBlockElsewhere(documentBlockKey(letter, kYear, number), QStringLiteral("PC2"));
    CEditorPage *p = f.view()->editorPage(editorKind(letter).editorPage);
    f.view()->showPage(editorKind(letter).editorPage, false);
    p->newDocument(false, false);
    if (!p->readDocument(kYear, number) || p->isLocked() != (state != State::Open))
        return nullptr;
    return p;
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
    CEditorPage *p = openStored(f, letter, State(state));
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
    QTest::newRow("number, open") << QChar(u'S') << IDC_NUMBER << int(State::Open) << true << QStringList();
    QTest::newRow("number, submitted") << QChar(u'S') << IDC_NUMBER << int(State::Submitted) << false << QStringList();
    QTest::newRow("number, held") << QChar(u'S') << IDC_NUMBER << int(State::Held) << false << QStringList();
    QTest::newRow("estimate subject, open") << QChar(u'M') << IDC_SUBJECT << int(State::Open) << true << QStringList();
    QTest::newRow("estimate subject, submitted")
        << QChar(u'M') << IDC_SUBJECT << int(State::Submitted) << false << QStringList();
    QTest::newRow("customer, submitted") << QChar(u'S') << IDC_CUSTOMER << int(State::Submitted) << false
                                         << QStringList{QStringLiteral("提出済み内容の確保")};
    QTest::newRow("date, submitted") << QChar(u'S') << IDC_DATE << int(State::Submitted) << false << QStringList();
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
    CEditorPage *p = openStored(f, letter, State(state));
    QVERIFY(p);
    auto *edit = p->itemAs<QLineEdit>(control);
    QVERIFY(edit);
    QApplication::setActiveWindow(p->window());
    p->tableFocus();
    QWidget *before = QApplication::focusWidget();
    QVERIFY(before && before != edit);
    f.boxes.clear();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(QApplication::focusWidget(), focus ? edit : before);
    QCOMPARE(f.boxes.captions(), boxes);
}

QTEST_MAIN(TstPickerEdits)
#include "tst_pickeredits.moc"
