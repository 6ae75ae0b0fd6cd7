// The customer and staff pickers of the search dialogs: what they list,
// how a pick ends them and the search dialog, what picks nothing, and where
// they open.
#include "lists/dlgsearch.h"
#include "platform/core/cp932.h"
#include "platform/win/dialogseam.h"
#include "platform/win/placement.h"
#include "resources/ids/searchdialogs.h"
#include "store/clientfile.h"
#include "store/helper_store.h"
#include "store/workfolders.h"
#include "testsupport.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

QString clientLine(const QString &reading, const QString &name)
{
    ClientRecord r;
    r.field(ClientReading) = reading;
    r.field(ClientName) = name;
    return r.toLine();
}

enum class Kind { Customer, CustomerD, Staff };

// Runs the picker of `kind` at `at` with the script; its end code and result.
std::pair<int, QString> runPicker(Kind kind, const QPoint &at, std::function<void(CDlgPickWord &)> script)
{
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<CDlgPickWord> picker;
    switch (kind) {
    case Kind::Customer:
        dialogs.expect<CDlg4>([&](CDlg4 &d) { script(d); });
        picker = std::make_unique<CDlg4>(nullptr, at);
        break;
    case Kind::CustomerD:
        dialogs.expect<CDlg2D>([&](CDlg2D &d) { script(d); });
        picker = std::make_unique<CDlg2D>(nullptr, at);
        break;
    case Kind::Staff:
        dialogs.expect<CDlgListSign>([&](CDlgListSign &d) { script(d); });
        picker = std::make_unique<CDlgListSign>(nullptr, at);
        break;
    }
    const int end = picker->DoModal();
    if (!dialogs.mismatches.isEmpty())
        qWarning() << dialogs.mismatches;
    return {end, picker->m_strResult};
}

QStringList listed(CDialogBase &d)
{
    const auto *list = d.itemAs<CListBox>(IDC_PICKER_LIST);
    QStringList l;
    for (int i = 0; i < list->GetCount(); ++i)
        l << list->item(i)->text();
    return l;
}

void clickEntry(CDialogBase &d, int row)
{
    auto *list = d.itemAs<CListBox>(IDC_PICKER_LIST);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

const QPoint kMiddle(400, 200);

} // namespace

class TestSearchPickers : public QObject
{
    Q_OBJECT
private slots:
    void fillAndPick();
    void typedNameAndNothingPicked();
    void placementAndSizing();
    void searchDialogsEndWithThePick();
};

// Each picker lists its file in file order, shown readable, and a click on
// an entry gives the entry as stored; a list of one entry can be picked from.
void TestSearchPickers::fillAndPick()
{
    const QString cut = QStringLiteral("山田") + sjis::carriedByteChar(0x81);   // a name cut on another computer
    struct Case {
        const char *name;
        Kind kind;
        QStringList customers, staff;   // file lines
        QStringList shown;
        int click;
        QString result;
    };
    const Case cases[] = {
        {"customers in file order", Kind::Customer,
         {clientLine("ｶﾜｸﾞﾁ", "川口商店"), clientLine("ﾔﾏﾀﾞ", cut), clientLine("ﾜﾀﾞ", "和田工業")}, {},
         {"川口商店", sjis::displayText(cut), "和田工業"}, 1, cut},
        {"statement customers", Kind::CustomerD, {clientLine("ｶﾜｸﾞﾁ", "川口商店"), clientLine("ﾜﾀﾞ", "和田工業")}, {},
         {"川口商店", "和田工業"}, 1, "和田工業"},
        {"one customer", Kind::Customer, {clientLine("ｶﾜｸﾞﾁ", "川口商店")}, {}, {"川口商店"}, 0, "川口商店"},
        {"staff, an empty line too", Kind::Staff, {}, {"佐藤", "", "鈴木"}, {"佐藤", "", "鈴木"}, 2, "鈴木"},
        {"one staff name", Kind::Staff, {}, {"佐藤"}, {"佐藤"}, 0, "佐藤"},
        {"no staff file", Kind::Staff, {}, {}, {}, -1, {}},
    };
    for (const Case &c : cases) {
        TestStore store;
        if (!c.customers.isEmpty())
            TestStore::writeBytes(getTokuisakiDst(), TestStore::windowsLines(c.customers));
        if (!c.staff.isEmpty())
            TestStore::writeBytes(getSignDst(), TestStore::windowsLines(c.staff));
        QStringList shown;
        QString label;
        const auto [end, result] = runPicker(c.kind, kMiddle, [&](CDlgPickWord &d) {
            shown = listed(d);
            label = d.itemText(IDC_PICKER_LABEL);
            if (c.click >= 0)
                clickEntry(d, c.click);
            else
                d.pressButton(IDCANCEL);
        });
        QVERIFY2(shown == c.shown, c.name);
        QCOMPARE(label, c.kind == Kind::Staff ? QStringLiteral("担当から検索") : QStringLiteral("得意先名から検索"));
        QVERIFY2(end == (c.click >= 0 ? IDOK : IDCANCEL), c.name);
        QVERIFY2(result == c.result, c.name);
    }
}

// "手書検索" gives the typed name (Enter presses it too); Esc, キャンセル
// and closing the window give nothing.
void TestSearchPickers::typedNameAndNothingPicked()
{
    TestStore store;
    TestStore::writeBytes(getTokuisakiDst(), TestStore::windowsLines({clientLine("ｶﾜｸﾞﾁ", "川口商店")}));
    TestStore::writeBytes(getSignDst(), TestStore::windowsLines({"佐藤", "鈴木"}));
    struct Case {
        const char *name;
        Kind kind;
        std::function<void(CDlgPickWord &)> act;
        int end;
        QString result;
    };
    const auto typed = [](CDlgPickWord &d) {
        d.setItemText(IDC_PICKER_TEXT, QStringLiteral("川口 商"));
        d.pressButton(IDOK);
    };
    const auto typedEnter = [](CDlgPickWord &d) {
        d.setItemText(IDC_PICKER_TEXT, QStringLiteral("和田"));
        QTest::keyClick(d.item(IDC_PICKER_TEXT), Qt::Key_Return);
    };
    const auto esc = [](CDlgPickWord &d) { QTest::keyClick(&d, Qt::Key_Escape); };
    const auto cancel = [](CDlgPickWord &d) { d.pressButton(IDCANCEL); };
    const auto close = [](CDlgPickWord &d) { d.close(); };
    const Case cases[] = {
        {"手書検索", Kind::Customer, typed, IDOK, "川口 商"},
        {"手書検索 (statement)", Kind::CustomerD, typed, IDOK, "川口 商"},
        {"Enter in the name", Kind::Customer, typedEnter, IDOK, "和田"},
        {"Esc", Kind::Customer, esc, IDCANCEL, {}},
        {"キャンセル", Kind::CustomerD, cancel, IDCANCEL, {}},
        {"closed", Kind::Customer, close, IDCANCEL, {}},
        {"staff Esc", Kind::Staff, esc, IDCANCEL, {}},
        {"staff キャンセル", Kind::Staff, cancel, IDCANCEL, {}},
        {"staff closed", Kind::Staff, close, IDCANCEL, {}},
    };
    for (const Case &c : cases) {
        const auto [end, result] = runPicker(c.kind, kMiddle, c.act);
        QVERIFY2(end == c.end, c.name);
        QVERIFY2(result == c.result, c.name);
    }
}

// Below the click (dy -28) where there is room, above it near the bottom
// edge; the customer picker a third of its width left of the click, the
// staff picker centred and 20 pixels wider. The list follows the frame and
// キャンセル keeps its corner; the staff picker stays at least 180 x 100.
void TestSearchPickers::placementAndSizing()
{
    TestStore store;
    const QRect desk = platform::desktopRect();
    const int x = desk.center().x();
    for (Kind kind : {Kind::Customer, Kind::Staff}) {
        const bool staff = kind == Kind::Staff;
        for (int y : {desk.top() + 100, desk.bottom() - 20}) {
            QRect placed;
            QSize grownList, minimum;
            int widened = 0;
            QPoint cancelCorner, grownCancelCorner;
            runPicker(kind, QPoint(x, y), [&](CDlgPickWord &d) {
                d.show();
                QCoreApplication::processEvents();
                placed = d.geometry();
                minimum = d.minimumSize();
                const QRect list = d.itemRect(IDC_PICKER_LIST);
                // The label, as wide as the list in the template, keeps its width.
                widened = list.width() - d.itemRect(IDC_PICKER_LABEL).width();
                cancelCorner = QPoint(d.width(), d.height()) - d.itemRect(IDCANCEL).bottomRight();
                d.resize(d.size() + QSize(40, 60));
                QCoreApplication::processEvents();
                grownList = d.itemRect(IDC_PICKER_LIST).size() - list.size();
                grownCancelCorner = QPoint(d.width(), d.height()) - d.itemRect(IDCANCEL).bottomRight();
                d.pressButton(IDCANCEL);
            });
            const int w = placed.width(), h = placed.height();
            QCOMPARE(placed.left(), staff ? x - w / 2 : x - w / 3);
            const bool nearBottom = y > desk.center().y();
            QCOMPARE(placed.top(), nearBottom ? (staff ? y - h : y - h - 10) : y - 28);
            QCOMPARE(grownList, QSize(40, 60));
            QCOMPARE(grownCancelCorner, cancelCorner);
            QCOMPARE(minimum, staff ? QSize(180, 100) : QSize(0, 0));
            QCOMPARE(widened, staff ? 20 : 0);
        }
    }
}

// Picking in a search dialog ends it with IDOK and the pick as its text; a
// picker that picks nothing leaves it open with its text as it was.
void TestSearchPickers::searchDialogsEndWithThePick()
{
    TestStore store;
    TestStore::writeBytes(getTokuisakiDst(), TestStore::windowsLines({clientLine("ｶﾜｸﾞﾁ", "川口商店")}));
    TestStore::writeBytes(getSignDst(), TestStore::windowsLines({"佐藤", "鈴木"}));
    const auto clickText = [](CDialogBase &d) {
        QTest::mouseClick(d.item(IDC_SEARCH_TEXT), Qt::LeftButton, {}, QPoint(5, 5));
    };

    // The statement search: 得意先名 (field 2) typed in the picker.
    {
        platform::ScriptedDialogs dialogs;
        dialogs.expect<CDlgSearchD>([&](CDlgSearchD &d) {
            d.checkRadio(IDC_FIELD_CUSTOMER, 2);
            d.setCheck(IDC_SEARCH_ASSIST, 1);
            d.setItemText(IDC_SEARCH_TEXT, QStringLiteral("元"));
            clickText(d);   // cancelled
            QVERIFY(!d.isEnded());
            QCOMPARE(d.itemText(IDC_SEARCH_TEXT), QStringLiteral("元"));
            clickText(d);
        });
        dialogs.expect<CDlg2D>([](CDlg2D &d) { QTest::keyClick(&d, Qt::Key_Escape); });
        dialogs.expect<CDlg2D>([](CDlg2D &d) {
            d.setItemText(IDC_PICKER_TEXT, QStringLiteral("川口"));
            d.pressButton(IDOK);
        });
        CDlgSearchD search;
        QCOMPARE(search.DoModal(), IDOK);
        QCOMPARE(dialogs.mismatches, QStringList());
        QCOMPARE(search.m_strText, QStringLiteral("川口"));
        QCOMPARE(search.m_nItem, 2);
    }
    // The statement search: 担当 (field 5) picked; closed without a pick first.
    {
        platform::ScriptedDialogs dialogs;
        dialogs.expect<CDlgSearchD>([&](CDlgSearchD &d) {
            d.checkRadio(IDC_FIELD_CUSTOMER, 5);
            d.setCheck(IDC_SEARCH_ASSIST, 1);
            clickText(d);
            QVERIFY(!d.isEnded());
            clickText(d);
        });
        dialogs.expect<CDlgListSign>([](CDlgListSign &d) { d.close(); });
        dialogs.expect<CDlgListSign>([](CDlgListSign &d) { clickEntry(d, 1); });
        CDlgSearchD search;
        QCOMPARE(search.DoModal(), IDOK);
        QCOMPARE(dialogs.mismatches, QStringList());
        QCOMPARE(search.m_strText, QStringLiteral("鈴木"));
    }
}

QTEST_MAIN(TestSearchPickers)
#include "tst_searchpickers.moc"
