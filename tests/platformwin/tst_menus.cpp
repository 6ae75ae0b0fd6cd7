// Menus from a menu resource: building, routing by id, greying when a
// pop-up opens, and the prompts for the status bar.
#include "platform/win/menus.h"
#include "resources/ids/menu128.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {
// The numbers must match the constants of the included id header, by which the tests look the
// items up. In this raw string the \n reaches the parser as a backslash and an n, not as a line
// break.
const char *const kMenu = R"M(menu 900
popup "見積書(&M)"
  item 32788 "見積書 新規作成(&N)" "見積書を新規に作成します"
  separator
  item 32784 "見積書 リスト(&L)" "作成した見積書リストを表示します\nリスト"
end
popup "設定(&F)"
  item 32885 "個人設定 [個人]" "各PC別の、個人設定"
  popup "詳細"
    item 32856 "担当者の登録 [共有](&T)"
  end
  item 32905 "電卓の起動(&C)" "電卓の起動" grayed
end
)M";

resources::MenuResource testMenu()
{
    resources::MenuResource m;
    QString error;
    if (!resources::MenuResource::parse(QString::fromUtf8(kMenu), &m, &error))
        qFatal("test menu: %s", qPrintable(error));
    return m;
}
} // namespace

// Builds a menu bar from the small resource above and plays the user's part on it. The tests find
// an action by its id or through the bar, fire its signals or send it real events, and compare
// what the registered handlers collected. The pop-up menu test is apart from this: scripted
// answers stand in for the user there.
class TstMenus : public QObject
{
    Q_OBJECT
private slots:
    void buildsTheMenuBar();
    void routesCommandsById();
    void greysWhenThePopupOpens();
    void promptsForTheStatusBar();
    void greyedItemsShowTheirPromptToo();
    void popupMenusGoThroughTheModalSeam();
    void missingMenuIsReported();
};

void TstMenus::buildsTheMenuBar()
{
    QMenuBar bar;
    CCommandMenu menu(testMenu());
    menu.buildMenuBar(&bar);
    const QList<QAction *> tops = bar.actions();
    QCOMPARE(tops.size(), 2);
    QCOMPARE(tops.at(0)->text(), QStringLiteral("見積書(&M)"));
    const QList<QAction *> first = tops.at(0)->menu()->actions();
    // The separator is an action too, so the list entry is at index 2.
    QCOMPARE(first.size(), 3);
    QVERIFY(first.at(1)->isSeparator());
    // The lookup gives the very action that sits in the menu, so a change made through the id
    // shows on screen.
    QCOMPARE(first.at(2), menu.action(ID_MITUMORI_LIST));
    // This item lies one level deeper, in a nested pop-up, and is still found by id.
    QCOMPARE(menu.action(ID_SIGN_REGIST)->text(), QStringLiteral("担当者の登録 [共有](&T)"));
    QVERIFY(!menu.isEnabled(ID_CALCULATOR));   // "grayed" in the resource
    QVERIFY(menu.action(4242) == nullptr);
}

void TstMenus::routesCommandsById()
{
    QMenuBar bar;
    CCommandMenu menu(testMenu());
    menu.buildMenuBar(&bar);
    QList<int> routed;
    menu.onCommand([&](int id) { routed << id; });
    // The action itself and the call by id must both end in the same handler.
    menu.action(ID_MITUMORI_NEW)->trigger();
    QVERIFY(menu.trigger(ID_SIGN_REGIST));
    QVERIFY(!menu.trigger(ID_CALCULATOR));   // grey items do nothing
    QVERIFY(!menu.trigger(4242));
    QCOMPARE(routed, (QList<int>{ID_MITUMORI_NEW, ID_SIGN_REGIST}));
}

void TstMenus::greysWhenThePopupOpens()
{
    QMenuBar bar;
    CCommandMenu menu(testMenu());
    menu.buildMenuBar(&bar);
    // The handler holds this variable by reference, so the change further down takes effect at the
    // next opening.
    int shownList = ID_MITUMORI_LIST;   // the list page that shows now
    QList<int> asked;
    menu.onUpdate([&](int id) {
        asked << id;
        return id != shownList;
    });
    QMenu *popup = bar.actions().at(0)->menu();
    // Sending the signal by hand stands for opening the pop-up, so no window is needed.
    emit popup->aboutToShow();
    QCOMPARE(asked, (QList<int>{ID_MITUMORI_NEW, ID_MITUMORI_LIST}));   // only the items of the opened pop-up
    QVERIFY(menu.isEnabled(ID_MITUMORI_NEW));
    QVERIFY(!menu.isEnabled(ID_MITUMORI_LIST));
    // 0 matches no item. The second opening must ask again and enable the item that the first one
    // had greyed.
    shownList = 0;   // an editor page: nothing grey
    emit popup->aboutToShow();
    QVERIFY(menu.isEnabled(ID_MITUMORI_LIST));
}

void TstMenus::promptsForTheStatusBar()
{
    QMenuBar bar;
    CCommandMenu menu(testMenu());
    menu.buildMenuBar(&bar);
    QStringList pane;
    menu.onPrompt([&](const QString &t) { pane << t; });
    QMenu *popup = bar.actions().at(0)->menu();
    emit popup->aboutToShow();
    menu.action(ID_MITUMORI_NEW)->hover();
    menu.action(ID_MITUMORI_LIST)->hover();
    // The empty text is passed on as well, because otherwise the previous item's prompt would
    // remain in the pane.
    menu.action(ID_SIGN_REGIST)->hover();   // an item without a prompt
    emit popup->aboutToHide();
    // The prompt up to its line break; the idle text when the menu closes.
    QCOMPARE(pane, (QStringList{QStringLiteral("見積書を新規に作成します"),
                                QStringLiteral("作成した見積書リストを表示します"), QString(),
                                QStringLiteral("ソルベック")}));
    QCOMPARE(menu.prompt(ID_MITUMORI_LIST), QStringLiteral("作成した見積書リストを表示します"));
}

void TstMenus::greyedItemsShowTheirPromptToo()
{
    QMenuBar bar;
    CCommandMenu menu(testMenu());
    menu.buildMenuBar(&bar);
    QStringList pane;
    QList<int> routed;
    menu.onPrompt([&](const QString &t) { pane << t; });
    menu.onCommand([&](int id) { routed << id; });
    QMenu *popup = bar.actions().at(1)->menu();
    // Here the pop-up really opens, since the highlight of a greyed item depends on its place on
    // screen and on real mouse events.
    popup->popup(QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(!menu.isEnabled(ID_CALCULATOR));

    // The pointer on the greyed item highlights it and shows its prompt ...
    const QRect greyed = popup->actionGeometry(menu.action(ID_CALCULATOR));
    QTest::mouseMove(popup, greyed.center());
    // The move may arrive late, so the check is repeated for a while. value() gives an empty text
    // as long as nothing has been collected, where at() would stop the program.
    QTRY_COMPARE(pane.value(pane.size() - 1), QStringLiteral("電卓の起動"));
    QCOMPARE(popup->activeAction(), menu.action(ID_CALCULATOR));
    // ... and choosing it does nothing.
    QTest::mouseClick(popup, Qt::LeftButton, {}, greyed.center());
    QVERIFY(routed.isEmpty());

    // The arrow keys stop on it too.
    popup->setActiveAction(menu.action(ID_PERSONAL_SET));
    // Cleared after the active item is set, so only prompts brought by the arrow keys count.
    pane.clear();
    QTest::keyClick(popup, Qt::Key_Down);   // the sub-menu "詳細"
    QTest::keyClick(popup, Qt::Key_Down);
    // The first Down reaches the sub-menu and the second the greyed item, which must not be
    // skipped.
    QCOMPARE(popup->activeAction(), menu.action(ID_CALCULATOR));
    QCOMPARE(pane.value(pane.size() - 1), QStringLiteral("電卓の起動"));
    popup->close();
}

void TstMenus::popupMenusGoThroughTheModalSeam()
{
    constexpr int kCopy = 10, kDelete = 11;
    platform::ScriptedDialogs script;
    const QList<PopupMenuItem> items{{kCopy, QStringLiteral("コピー(C)"), true},
                                     PopupMenuItem::separator(),
                                     {kDelete, QStringLiteral("削除(D)"), false}};
    // Each call takes the next answer: kCopy serves the first, kDelete the second, and the third
    // finds none.
    script.menuAnswers << kCopy << kDelete;
    QCOMPARE(TrackPopupMenu(items, QPoint(40, 50), nullptr), kCopy);
    QCOMPARE(script.menuRequests.size(), 1);
    QCOMPARE(script.menuRequests.first().screenPos, QPoint(40, 50));
    // The separator is part of the request, so there are three items.
    QCOMPARE(script.menuRequests.first().items.size(), 3);
    QVERIFY(script.mismatches.isEmpty());
    // A greyed item cannot be chosen: nothing is, and the script is told.
    QCOMPARE(TrackPopupMenu(items, QPoint(), nullptr), 0);
    QCOMPARE(script.mismatches.size(), 1);
    // No answer left: the user closed the menu.
    QCOMPARE(TrackPopupMenu(items, QPoint(), nullptr), 0);
    // The refused and the unanswered calls are recorded too.
    QCOMPARE(script.menuRequests.size(), 3);
}

void TstMenus::missingMenuIsReported()
{
    // Has to come before the constructor that writes the message. Qt Test also fails the test if
    // the expected message never comes.
    QTest::ignoreMessage(QtCriticalMsg, "CCommandMenu: menu 4242 is not embedded");
    CCommandMenu menu(4242);
    QVERIFY(!menu.isLoaded());
    QCOMPARE(menu.loadError(), QStringLiteral("menu 4242 is not embedded"));
    QMenuBar bar;
    // Building from a menu that did not load must be harmless and leave the bar empty.
    menu.buildMenuBar(&bar);
    QVERIFY(bar.actions().isEmpty());
}

QTEST_MAIN(TstMenus)
#include "tst_menus.moc"
