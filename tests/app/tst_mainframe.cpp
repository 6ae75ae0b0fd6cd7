// The main frame's menu and its routing: every item with its prompt, the
// page switches through queryEditorsSave and showPage, the greyed list
// command, the named-block commands and the maintenance commands.
#include "helper_app.h"

#include "app/busyboxes.h"
#include "app/dlgstart.h"
#include "app/kindpages.h"
#include "controls/blockbusy.h"
#include "master/dlgbase.h"
#include "master/picklistdialogs.h"
#include "store/basesettings.h"
#include "store/commonmdb.h"
#include "store/lan.h"

#include "platform/win/controls.h"
#include "platform/win/menuresource.h"
#include "resources/ids/aboutdlg.h"
#include "resources/ids/dlgbase.h"
#include "resources/ids/dlgsub1.h"
#include "resources/ids/dlgdetailex.h"
#include "resources/ids/dlgedittreeitem.h"
#include "resources/ids/dlgeditsign.h"
#include "resources/ids/dlgeditunit.h"
#include "resources/ids/dlgjob.h"
#include "resources/ids/dlgmgdetaile.h"
#include "resources/ids/dlgmgmitumorie.h"
#include "resources/ids/dlgmgnohine.h"
#include "resources/ids/dlgmgordere.h"
#include "resources/ids/dlgmgreceipte.h"
#include "resources/ids/dlgmgseikyue.h"
#include "resources/ids/dlgmitumoriex.h"
#include "resources/ids/dlgmsg.h"
#include "resources/ids/dlgnohinex.h"
#include "resources/ids/dlgorderex.h"
#include "resources/ids/dlgreceiptex.h"
#include "resources/ids/dlgseikyuex.h"
#include "resources/ids/listeditor.h"
#include "resources/ids/listpagecontrols.h"
#include "resources/ids/menu128.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {

// Drives the main frame through its menu commands and compares what follows: the page shown, the
// status pane, the entries of the LOCK folder, the message boxes and the dialogs. Tests of a
// running frame build an AppFixture, prepare the profile or files, call start() and queue the
// answers and dialog scripts before they run a command, because boxes and dialogs are met while it
// runs. The tables at the top state the expected menu and are shared by several tests. The clock
// stands at this moment, so the year 2025 and document numbers with 25-0307 can be foretold.
const QDateTime kNow(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC);

// One expected menu item. Both texts are UTF-8 literals and are converted with fromUtf8 before
// they are compared.
struct MenuItem {
    int id;
    const char *text;
    const char *prompt;
};

// This table also serves to find the id of an action when the pop-ups are walked, so a menu item
// without a row here is reported as -1.
const MenuItem kItems[] = {
    {ID_MITUMORI_NEW, "見積書 新規作成(&N)", "見積書を新規に作成します"},
    {ID_MITUMORI_LIST, "見積書 リスト(&L)", "作成した見積書リストを表示します"},
    {ID_NOHIN_NEW, "納品書 新規作成(&N)", "納品書を新規に作成します"},
    {ID_NOHIN_LIST, "納品書 リスト(&L)", "作成した納品書リストを表示します"},
    {ID_SEIKYU_NEW, "請求書 新規作成(&N)", "請求書を新規に作成します"},
    {ID_SEIKYU_LIST, "請求書 リスト(&L)", "作成した請求書リストを表示します"},
    {ID_DETAIL_NEW, "明細書 新規作成(&N)", "明細書を新規に作成します"},
    {ID_DETAIL_LIST, "明細書 リスト(&L)", "作成した明細書リストを表示します"},
    {ID_ORDER_NEW, "注文（請）書 新規作成(&N)", "新規作成"},
    {ID_ORDER_LIST, "注文（請）書 リスト(&L)", "注文書リスト表示"},
    {ID_RECEIPT_NEW, "領収書 新規作成(&N)", "領収書の新規作成"},
    {ID_RECEIPT_LIST, "領収書 リスト(&L)", "領収書リストの表示"},
    {ID_WORK_COMPUTERS, "作業コンピュータ一覧 [共有](&I)", "作業状況の確認"},
    {ID_COPY_PERSONAL, "個人フォルダへ設定情報のコピー [個人](&P)", "コピー"},
    {ID_BACKUP, "データのバックアップ [共有](&S)", "作成した全データをバックアップ保存します"},
    {ID_IMPORT, "データのインポート [共有](&R)", "バックアップデータを復元します"},
    {ID_LOCK_CLEAR, "デッドロックのクリアー [共有](&D)", "ロック制御をクリアーします"},
    {ID_BASE_SETTING, "基本設定 [共有](&J)", "自社情報等の基本設定を行います"},
    {ID_PERSONAL_SET, "個人設定 [個人]", "各PC別の、個人設定"},
    {ID_ITEM_REGIST, "項目の登録 [共有](&C)", "項目の登録"},
    {ID_UNIT_REGIST, "単位の登録 [共有](&U)", "単位を登録します"},
    {ID_SIGN_REGIST, "担当者の登録 [共有](&T)", "担当者を登録します"},
    {ID_TOKUISAKI, "得意先情報 [共有](&O)", "得意先情報の、観覧・編集が行えます"},
    {ID_CHANGE_DIR, "共有フォルダの指定 [個人](&K)", "共有フォルダの指定"},
    {ID_LOGIN_SET, "ログインパスワードの設定 [個人](&L)", "ログインパスワードの設定"},
    {ID_HELP_FINDER, "ヘルプ(&H)", "ヘルプ トピックの一覧"},
    {ID_APP_ABOUT, "バージョン情報(&A)...", "プログラム情報、バージョン、著作権を表示します。"},
    {ID_CALCULATOR, "電卓の起動(&C)", "電卓の起動"},
};

// The pop-ups in order; 0 is a separator.
const QList<QPair<QString, QList<int>>> kPopups = {
    {"見積書(&M)", {ID_MITUMORI_NEW, 0, ID_MITUMORI_LIST}},
    {"納品書(&N)", {ID_NOHIN_NEW, 0, ID_NOHIN_LIST}},
    {"請求書(&S)", {ID_SEIKYU_NEW, 0, ID_SEIKYU_LIST}},
    {"明細書(&D)", {ID_DETAIL_NEW, 0, ID_DETAIL_LIST}},
    {"注文書(&T)", {ID_ORDER_NEW, 0, ID_ORDER_LIST}},
    {"領収書(&R)", {ID_RECEIPT_NEW, 0, ID_RECEIPT_LIST}},
    {"メンテナンス(&E)", {ID_WORK_COMPUTERS, 0, ID_COPY_PERSONAL, 0, ID_BACKUP, ID_IMPORT, 0, ID_LOCK_CLEAR}},
    {"設定(&F)",
     {ID_BASE_SETTING, ID_PERSONAL_SET, 0, ID_ITEM_REGIST, ID_UNIT_REGIST, ID_SIGN_REGIST, ID_TOKUISAKI, 0,
      ID_CHANGE_DIR, ID_LOGIN_SET}},
    {"ヘルプ(&H)", {ID_HELP_FINDER, 0, ID_APP_ABOUT}},
    {"電卓(&C)", {ID_CALCULATOR}},
};

// The order counts: shownListCommandIsGrey collects the enabled commands in this order and
// compares whole lists.
const QList<int> kListCommands = {ID_SEIKYU_LIST, ID_NOHIN_LIST,   ID_MITUMORI_LIST,
                                  ID_DETAIL_LIST, ID_RECEIPT_LIST, ID_ORDER_LIST};
// Commands whose dialogs come with later work: grey, and they run nothing.
const QList<int> kUnavailable = {ID_HELP_FINDER};

// Finds the pop-up as the parent of the command's action. The result is null when the id has no
// action or the action belongs to something other than a menu.
QMenu *popupOf(CMainFrame *frame, int id)
{
    QAction *a = frame->commandMenu()->action(id);
    return a ? qobject_cast<QMenu *>(a->parent()) : nullptr;
}

} // namespace

// The clock installer is a member, so it is in force from the making of the test object to its
// end, and new documents are dated by kNow in all the tests.
class TstMainFrame : public QObject
{
    Q_OBJECT
    const platform::ClockSeam::Installer m_clock{[] { return kNow; }};

private slots:

    void everyKindHasItsPagesAndCommands();
    void menuHoldsEveryItemWithItsPrompt();
    void promptShowsInPaneZero();
    void newAndListCommandsSwitchThePage_data();
    void newAndListCommandsSwitchThePage();
    void aStoredDocumentKeepsItsBlock();
    void arrowFollowsCellDirect();
    void editorsAreAskedInTheirOrder_data();
    void editorsAreAskedInTheirOrder();
    void noKeepsTheTextOfAPageNothingReplaces();
    void shownListCommandIsGrey();
    void laterCommandsAreGreyAndRunNothing();
    void namedBlockHeldElsewhereShowsTheBusyBox_data();
    void namedBlockHeldElsewhereShowsTheBusyBox();
    void namedBlockFreeIsTakenAndGivenBack_data();
    void namedBlockFreeIsTakenAndGivenBack();
    void namedBlockTheDiskRefusesIsSaidOnce_data();
    void namedBlockTheDiskRefusesIsSaidOnce();
    void staffEditorFromTheMenuSaves();
    void basicSettingsSavedReachTheProgram();
    void workComputers();
    void versionBox();
    void calculator_data();
    void calculator();
    void pagesFillTheView();
    void startListShowsTheStoredYear();
};

// The pages and commands of each kind, as the editors' and the list pages'
// rows name them: every one distinct and found again.
void TstMainFrame::everyKindHasItsPagesAndCommands()
{
    // Sets drop duplicates, so two kinds that share a page, a template or a command make a set too
    // small for the size checks after the loop.
    QSet<int> pages, templates, commands;
    for (const DocKind &k : docKinds()) {
        const EditorKind &editor = editorKind(k.letter);
        const ListKind &list = listKind(k.letter);
        pages << editor.editorPage << list.listPage;
        templates << editor.editorTemplate << list.listTemplate;
        commands << editor.newCommand << list.listCommand;

        // Each editor on an even page, its list on the next; the editor's
        // List button shows that page.
        QCOMPARE(editor.editorPage % 2, 0);
        QCOMPARE(list.listPage, editor.editorPage + 1);
        QCOMPARE(editor.listPage, list.listPage);

        // Every page and command finds the kind again.
        QCOMPARE(docKindOfPage(editor.editorPage), &k);
        QCOMPARE(docKindOfPage(list.listPage), &k);
        QCOMPARE(docKindOfCommand(editor.newCommand), &k);
        QCOMPARE(docKindOfCommand(list.listCommand), &k);
    }
    // With each editor on an even page and its list on the next, the full range 0 to 11 leaves no
    // gap. The estimate, for example, has 4 and 5.
    QCOMPARE(pages, (QSet<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    QCOMPARE(templates.size(), kDocPageCount);
    QCOMPARE(commands.size(), kDocPageCount);

    // Keys of nothing find nothing.
    QCOMPARE(docKindOfPage(-1), nullptr);
    // One past the last page, the nearest wrong value above the range.
    QCOMPARE(docKindOfPage(kDocPageCount), nullptr);
    QCOMPARE(docKindOfCommand(32847), nullptr);
}

// Works in both directions: first each row of the table is looked up in the menu, then the menu
// bar is walked and compared with kPopups, so that an item too many or in the wrong place is found
// as well.
void TstMainFrame::menuHoldsEveryItemWithItsPrompt()
{
    AppFixture f;
    QVERIFY(f.start());
    CCommandMenu *menu = f.frame()->commandMenu();
    for (const MenuItem &item : kItems) {
        QAction *a = menu->action(item.id);
        // Ends the test with the id in its message before the null action would be used in the
        // next line.
        QVERIFY2(a, qPrintable(QString::number(item.id)));
        QCOMPARE(a->text(), QString::fromUtf8(item.text));
        QCOMPARE(menu->prompt(item.id), QString::fromUtf8(item.prompt));
    }
    const QList<QAction *> bar = f.frame()->menuBar()->actions();
    QCOMPARE(bar.size(), kPopups.size());
    for (int i = 0; i < kPopups.size(); ++i) {
        QCOMPARE(bar.at(i)->text(), kPopups.at(i).first);
        QList<int> entries;
        for (QAction *a : bar.at(i)->menu()->actions()) {
            // A separator counts as 0 as in kPopups. An action that matches no row keeps -1, which
            // occurs in none of the expected lists.
            int id = a->isSeparator() ? 0 : -1;
            for (const MenuItem &item : kItems)
                if (menu->action(item.id) == a)
                    id = item.id;
            entries << id;
        }
        QCOMPARE(entries, kPopups.at(i).second);
    }
    // Exit has no item but is routed like closing the window.
    QVERIFY(!menu->action(ID_APP_EXIT));
}

// Sends the signals of an opening and closing pop-up by hand, since a menu that was really opened
// would wait for the user.
void TstMainFrame::promptShowsInPaneZero()
{
    AppFixture f;
    QVERIFY(f.start());
    QMenu *popup = popupOf(f.frame(), ID_MITUMORI_NEW);
    emit popup->aboutToShow();
    // hover() sends the signal that moving the mouse over the item would, and the frame answers it
    // with the prompt in pane 0.
    f.frame()->commandMenu()->action(ID_MITUMORI_NEW)->hover();
    QCOMPARE(f.frame()->paneText(0), QStringLiteral("見積書を新規に作成します"));
    emit popup->aboutToHide();
    // The idle text until the next look at the data store.
    QCOMPARE(f.frame()->paneText(0), QStringLiteral("ソルベック"));
    f.frame()->runCommand(ID_SEIKYU_LIST);
    QCOMPARE(f.frame()->paneText(0), QStringLiteral("個人フォルダを参照"));
}

// List rows leave caption and letter empty; they are not read there, because editorPage gives null
// for a list page.
void TstMainFrame::newAndListCommandsSwitchThePage_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("dialog");        // the template of the page shown
    QTest::addColumn<QString>("caption");   // group box IDC_INPUT_GROUP of an editor
    QTest::addColumn<QString>("letter");    // of the proposed number
    QTest::newRow("estimate new") << ID_MITUMORI_NEW << 4 << IDD_MITUMORI << "見積書 新規作成" << "M";
    QTest::newRow("estimate list") << ID_MITUMORI_LIST << 5 << IDD_MG_MITUMORI << "" << "";
    QTest::newRow("delivery slip new") << ID_NOHIN_NEW << 2 << IDD_NOHIN << "納品書 新規作成" << "N";
    QTest::newRow("delivery slip list") << ID_NOHIN_LIST << 3 << IDD_MG_NOHIN << "" << "";
    QTest::newRow("invoice new") << ID_SEIKYU_NEW << 0 << IDD_SEIKYU << "請求書 新規作成" << "S";
    QTest::newRow("invoice list") << ID_SEIKYU_LIST << 1 << IDD_MG_SEIKYU << "" << "";
    QTest::newRow("statement new") << ID_DETAIL_NEW << 6 << IDD_DETAIL << "明細書 新規作成" << "D";
    QTest::newRow("statement list") << ID_DETAIL_LIST << 7 << IDD_MG_DETAIL << "" << "";
    QTest::newRow("order new: the page's own caption") << ID_ORDER_NEW << 10 << IDD_ORDER << "注文書 新規作成" << "C";
    QTest::newRow("order list") << ID_ORDER_LIST << 11 << IDD_MG_ORDER << "" << "";
    QTest::newRow("receipt new") << ID_RECEIPT_NEW << 8 << IDD_RECEIPT << "領収書 新規作成" << "R";
    QTest::newRow("receipt list") << ID_RECEIPT_LIST << 9 << IDD_MG_RECEIPT << "" << "";
}

// Starts with a block held, runs the command as the menu would, and checks that the right page
// alone is visible, that the block is gone and, for an editor, that it holds a new document.
void TstMainFrame::newAndListCommandsSwitchThePage()
{
    QFETCH(int, command);
    QFETCH(int, page);
    QFETCH(int, dialog);
    QFETCH(QString, caption);
    QFETCH(QString, letter);
    AppFixture f;
    // The staff name that a new document takes over; it has to be in the profile before the frame
    // starts.
    f.writeProfile(QStringLiteral("Set"), QStringLiteral("Sign"), QStringLiteral("山田"));
    QVERIFY(f.start());
    // A document this computer had open: every new or list page releases it.
    QString holder;
    // False is the good result here: the block was taken. LOCK then holds three entries, the flag
    // of this computer, the block and the marker that names its holder.
    QVERIFY(!LAN_LogIn(u'M', QStringLiteral("2025"), QStringLiteral("M25-0301-01"), {}, {}, &holder));
    QCOMPARE(f.lockEntries().size(), 3);

    // Goes through the menu item, so a greyed command would return false here. runCommand, used in
    // other tests, takes the id directly.
    QVERIFY(f.frame()->commandMenu()->trigger(command));
    CChildView *v = f.view();
    QCOMPARE(v->currentPage(), page);
    QCOMPARE(v->page(page)->templateId(), dialog);
    // isVisible also asks whether the parents are shown, so this fails too if the frame itself is
    // not on the screen.
    for (int p = 0; p < CChildView::kPageCount; ++p)
        QCOMPARE(v->page(p)->isVisible(), p == page);
    // Just the flag of the running program is left; the block and its marker went together.
    QCOMPARE(f.lockEntries(), QStringList{"PC1.FLAG"});
    QCOMPARE(f.frame()->paneText(0), QStringLiteral("個人フォルダを参照"));

    if (CEditorPage *e = v->editorPage(page)) {
        QCOMPARE(e->itemText(IDC_INPUT_GROUP), caption);
        QVERIFY(!e->isItemEnabled(IDC_NEW_DOCUMENT));
        QVERIFY(!e->isItemEnabled(IDC_SYNC));
        QVERIFY(!e->isItemShown(IDC_WORKING_MARK));
        // Undo, redo and the cell direction belong to the table of line items, so kinds without
        // one are passed over.
        if (e->doc().hasLineItems) {
            QVERIFY(!e->isItemEnabled(IDC_UNDO));
            QVERIFY(!e->isItemEnabled(IDC_REDO));
            QCOMPARE(e->itemText(IDC_CELL_DIRECTION), QStringLiteral("→"));
        }
        // A new document: today's date, the next number, the last staff name.
        QCOMPARE(e->working().year, QStringLiteral("2025"));
        QCOMPARE(e->working().date, QStringLiteral("03月07日"));
        // The number is the letter, the two-digit year, month and day, and a counter. On 7 March
        // 2025 the first estimate is M25-030701.
        QCOMPARE(e->working().number, letter + QStringLiteral("25-030701"));
        QCOMPARE(e->working().staff, QStringLiteral("山田"));
    }
    QVERIFY(f.boxes.boxes.isEmpty());
}

// The counterpart of the new and list commands: showPage with false as its second argument leaves
// the block alone and names the page as an edit, so a list can take the block first and then show
// the editor.
void TstMainFrame::aStoredDocumentKeepsItsBlock()
{
    AppFixture f;
    QVERIFY(f.start());
    CChildView *v = f.view();
    // Gives the page the caption of a new document first, so that the change to 編集 below is seen
    // to come from showPage.
    f.frame()->runCommand(ID_MITUMORI_NEW);
    // The estimate list opens a stored estimate: the editor takes its block first.
    QString holder;
    QVERIFY(!LAN_LogIn(u'M', QStringLiteral("2025"), QStringLiteral("M25-0301-01"), {}, {}, &holder));
    v->showPage(4, false);
    QCOMPARE(v->m_dlgMitumori.itemText(IDC_INPUT_GROUP), QStringLiteral("見積書 編集"));
    QVERIFY(v->m_dlgMitumori.isItemEnabled(IDC_NEW_DOCUMENT));
    // All three entries are still there. If showing the page released the block, another computer
    // could open the same estimate.
    QCOMPARE(f.lockEntries().size(), 3);

    // The order page keeps the caption it gave itself; the receipt gets the view's.
    v->m_dlgOrder.setItemText(IDC_INPUT_GROUP, QStringLiteral("注文請書 編集"));
    v->showPage(10, false);
    QCOMPARE(v->m_dlgOrder.itemText(IDC_INPUT_GROUP), QStringLiteral("注文請書 編集"));
    // No caption was set by hand here, so the text checked next is the one the view supplies.
    v->showPage(8, false);
    QCOMPARE(v->m_dlgReceipt.itemText(IDC_INPUT_GROUP), QStringLiteral("領収書 編集"));
}

// CellDirect 1 is the arrow down and 0 the arrow to the right. The value is one for the editors
// together, not one for each page.
void TstMainFrame::arrowFollowsCellDirect()
{
    AppFixture f;
    f.writeProfile(QStringLiteral("Set"), QStringLiteral("CellDirect"), QStringLiteral("1"));
    QVERIFY(f.start());
    f.frame()->runCommand(ID_SEIKYU_NEW);
    CDlgSeikyuEX &e = f.view()->m_dlgSeikyu;
    QCOMPARE(e.itemText(IDC_CELL_DIRECTION), QStringLiteral("↓"));
    // The arrow button turns it back and keeps it in the profile.
    QVERIFY(e.pressButton(IDC_CELL_DIRECTION));
    QCOMPARE(e.itemText(IDC_CELL_DIRECTION), QStringLiteral("→"));
    QCOMPARE(IniProfile(f.profilePath()).getInt(QStringLiteral("Set"), QStringLiteral("CellDirect"), -1), 0);
    // Another editor, shown after the turn, has the new direction as well.
    f.frame()->runCommand(ID_NOHIN_NEW);
    QCOMPARE(f.view()->m_dlgNohin.itemText(IDC_CELL_DIRECTION), QStringLiteral("→"));
    // Not while the document is submitted.
    e.manageLabels().showSubmitState(QStringLiteral("提出済"));
    e.sendCommand(IDC_CELL_DIRECTION);
    // A further turn would have brought back the arrow down, so the unchanged arrow shows that the
    // command was ignored.
    QCOMPARE(e.itemText(IDC_CELL_DIRECTION), QStringLiteral("→"));
}

// The page column tells how the walk ended: 5 is the estimate list shown at the start, which stays
// when a question is cancelled or a save refused; 3 is the delivery-slip list that the command
// asks for.
void TstMainFrame::editorsAreAskedInTheirOrder_data()
{
    QTest::addColumn<QString>("modified");   // letters of the editors with changes
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("asked");   // the captions of the questions
    QTest::addColumn<int>("page");
    QTest::newRow("cancel at the invoice: the estimate is not asked")
        << "MS" << QList<int>{IDCANCEL} << QStringList{"請求書の保存"} << 5;
    QTest::newRow("not the invoice, cancel the estimate")
        << "MS" << QList<int>{IDNO, IDCANCEL} << QStringList{"請求書の保存", "見積書の保存"} << 5;
    QTest::newRow("neither saved") << "MS" << QList<int>{IDNO, IDNO} << QStringList{"請求書の保存", "見積書の保存"}
                                   << 3;
    // "Yes" with a document the save refuses (no year): the refusal is
    // said and the invoice stays, still changed.
    QTest::newRow("yes, refused") << "MS" << QList<int>{IDYES, IDOK} << QStringList{"請求書の保存", "請求年度"} << 5;
    // The letters are given in another order than the questions come, so the order asked cannot
    // stem from the order in which the pages were changed.
    QTest::newRow("all six, in the fixed order")
        << "ORDMNS" << QList<int>{IDNO, IDNO, IDNO, IDNO, IDNO, IDNO}
        << QStringList{"請求書の保存", "納品書の保存", "見積書の保存", "明細書の保存", "領収書の保存", "注文書の保存"}
        << 3;
    // The exclamation mark is no editor but marks the ones in the row as submitted. The change is
    // then passed over without a question and the list appears.
    QTest::newRow("a submitted document is not asked") << "S!" << QList<int>{} << QStringList{} << 3;
}

// Marks the named editors as changed, runs the command for the delivery-slip list and compares the
// questions asked, their texts and the page reached.
void TstMainFrame::editorsAreAskedInTheirOrder()
{
    QFETCH(QString, modified);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, asked);
    QFETCH(int, page);
    AppFixture f;
    QVERIFY(f.start());
    CChildView *v = f.view();
    // The rows that expect to stay where they are rely on this start page.
    QCOMPARE(v->currentPage(), 5);
    for (QChar letter : modified) {
        if (letter == u'!')
            continue;
        // Turns the letter into the editor's page; what is left over after the five tests is O,
        // the order on page 10.
        CEditorPage *e = v->editorPage(letter == u'S' ? 0 : letter == u'N' ? 2 : letter == u'M' ? 4
                                       : letter == u'D' ? 6 : letter == u'R' ? 8 : 10);
        // A made-up number such as S-NO makes the text of the question known in advance.
        e->working().number = QStringLiteral("%1-NO").arg(letter);
        (void)e->updateData(false);   // the question reads the number from its field
        e->setModified(true);
        if (modified.contains(u'!'))
            e->manageLabels().showSubmitState(QStringLiteral("提出済"));
    }
    // The answers are used up in the order of the boxes. In the row "yes, refused" the second one
    // closes the message about the year, not another question.
    f.boxes.answers = answers;
    f.frame()->runCommand(ID_NOHIN_LIST);   // the delivery-slip list
    QCOMPARE(f.boxes.captions(), asked);
    QCOMPARE(v->currentPage(), page);
    if (!asked.isEmpty()) {
        // In each row with questions the invoice is among the changed editors and comes first, so
        // the first text names S-NO.
        QCOMPARE(f.boxes.texts().first(), QStringLiteral("請求No S-NO は更新されてます、保存しますか？"));
        QCOMPARE(f.boxes.boxes.first().flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
    }
    // value(0) gives 0 for a row without answers, where at(0) would stop the program.
    if (answers.value(0) == IDYES) {
        QCOMPARE(f.boxes.texts().at(1), QStringLiteral("西暦 ４桁の数値を入力して下さい。"));
        QCOMPARE(f.boxes.boxes.at(1).flags, unsigned(MB_OK | MB_ICONINFORMATION));
        // A refused save must leave the change marked, or the next command would drop the document
        // without a question.
        QVERIFY(v->editorPage(0)->isModified());
    }
    // The statement comes fourth, at index 3, and its question names no number. The order comes
    // sixth, at index 5.
    if (asked.contains(QStringLiteral("明細書の保存")))
        QCOMPARE(f.boxes.texts().at(3), QStringLiteral("内容が更新されてます、保存しますか？"));
    if (asked.contains(QStringLiteral("注文書の保存")))
        QCOMPARE(f.boxes.texts().at(5), QStringLiteral("注文No O-NO は更新されてます、保存しますか？"));
}

// いいえ drops what was typed only on the page the command fills anew: a
// walk that ends in キャンセル, a list and the window that stays leave every
// page as it was typed, still a change.
void TstMainFrame::noKeepsTheTextOfAPageNothingReplaces()
{
    AppFixture f;
    QVERIFY(f.start());
    CChildView *v = f.view();
    CEditorPage &invoice = *v->editorPage(0);
    CEditorPage &estimate = *v->editorPage(4);
    // Typing into a field of a new document is what makes it count as changed; the check makes
    // sure that both pages really have something to lose.
    for (CEditorPage *e : {&invoice, &estimate}) {
        e->newDocument(true, true);
        e->setItemText(IDC_CUSTOMER, QStringLiteral("山田商店"));
        QVERIFY(e->isModified());
    }
    // Text and mark are checked together: a page that kept its text but lost the mark would not be
    // asked about the next time.
    const auto typedStays = [&](CEditorPage &e) {
        return e.itemText(IDC_CUSTOMER) == QStringLiteral("山田商店") && e.isModified();
    };

    // The invoice is declined before the estimate is cancelled, so at the moment of the cancel one
    // page has already been answered with no. It must still keep its text.
    f.boxes.answers = {IDNO, IDCANCEL};
    f.frame()->runCommand(ID_NOHIN_LIST);
    QCOMPARE(f.boxes.captions(), (QStringList{"請求書の保存", "見積書の保存"}));
    QCOMPARE(v->currentPage(), 5);
    QVERIFY(typedStays(invoice));
    QVERIFY(typedStays(estimate));
    // Empties the record, so the comparisons of the next part see its own boxes and nothing
    // earlier.
    f.boxes.clear();

    // The window that stays open.
    f.boxes.answers = {IDNO, IDCANCEL};
    // close() returns false when the window refuses. Closing takes the same walk through the
    // editors as a page command does.
    QVERIFY(!f.frame()->close());
    QCOMPARE(f.boxes.captions(), (QStringList{"請求書の保存", "見積書の保存"}));
    QVERIFY(typedStays(invoice));
    QVERIFY(typedStays(estimate));
    f.boxes.clear();

    // A list: no editor is replaced.
    estimate.newDocument(true, true);
    // One answer is enough: newDocument in the line above left the estimate without a change, so
    // the invoice alone is asked about.
    f.boxes.answers = {IDNO};
    f.frame()->runCommand(ID_NOHIN_LIST);
    QCOMPARE(f.boxes.captions(), QStringList{"請求書の保存"});
    QCOMPARE(v->currentPage(), 3);
    QVERIFY(typedStays(invoice));
    f.boxes.clear();

    // 新規 of the invoice fills its page anew.
    f.boxes.answers = {IDNO};
    // The same answer as before, but now the command fills the invoice's own page, so here the
    // typed text and the mark must both be gone.
    f.frame()->runCommand(ID_SEIKYU_NEW);
    QCOMPARE(f.boxes.captions(), QStringList{"請求書の保存"});
    QCOMPARE(v->currentPage(), 0);
    QVERIFY(invoice.itemText(IDC_CUSTOMER).isEmpty());
    QVERIFY(!invoice.isModified());
}

// Shows each list page in turn and expects its own command, and no other list command, to be grey.
// With page 1 shown, the expected list is kListCommands without ID_SEIKYU_LIST.
void TstMainFrame::shownListCommandIsGrey()
{
    AppFixture f;
    QVERIFY(f.start());
    const QList<QPair<int, int>> listPages = {{1, ID_SEIKYU_LIST}, {3, ID_NOHIN_LIST},   {5, ID_MITUMORI_LIST},
                                              {7, ID_DETAIL_LIST}, {9, ID_RECEIPT_LIST}, {11, ID_ORDER_LIST}};
    // The pop-up is updated before its state is read, as happens when a user opens it; otherwise
    // the state could belong to the page shown before.
    auto enabledLists = [&] {
        QList<int> enabled;
        for (int id : kListCommands) {
            f.frame()->commandMenu()->updatePopup(popupOf(f.frame(), id));
            if (f.frame()->commandMenu()->isEnabled(id))
                enabled << id;
        }
        return enabled;
    };
    for (const auto &[page, command] : listPages) {
        f.view()->showPage(page, false);
        QList<int> expected = kListCommands;
        expected.removeOne(command);
        QCOMPARE(enabledLists(), expected);
        // A greyed item does nothing.
        QVERIFY(!f.frame()->commandMenu()->trigger(command));
    }
    f.frame()->runCommand(ID_SEIKYU_NEW);   // an editor: nothing grey
    QCOMPARE(enabledLists(), kListCommands);
}

// Also checks the other side: commands that are neither unavailable nor list commands must be
// enabled, so nothing stays grey by oversight.
void TstMainFrame::laterCommandsAreGreyAndRunNothing()
{
    AppFixture f;
    QVERIFY(f.start());
    // Forgets what was recorded during the start, so the empty list at the end speaks for the
    // commands tried here.
    f.dialogs.dialogs.clear();
    CCommandMenu *menu = f.frame()->commandMenu();
    for (int id : kUnavailable) {
        // Grey even before its pop-up is first updated, and still grey after it.
        QVERIFY2(!menu->isEnabled(id), qPrintable(QString::number(id)));
        menu->updatePopup(popupOf(f.frame(), id));
        QVERIFY(!menu->isEnabled(id));
        QVERIFY(!menu->trigger(id));
    }
    // The list commands are left out because the one of the page shown at the start is grey for
    // another reason.
    for (const MenuItem &item : kItems)
        if (!kUnavailable.contains(item.id) && !kListCommands.contains(item.id)) {
            menu->updatePopup(popupOf(f.frame(), item.id));
            QVERIFY2(menu->isEnabled(item.id), item.text);
        }
    QVERIFY(f.dialogs.dialogs.isEmpty());
    QCOMPARE(f.lockEntries(), QStringList{"PC1.FLAG"});
}

// The key is the name of the block's entry in LOCK. The caption names the settings that the other
// computer is working on.
void TstMainFrame::namedBlockHeldElsewhereShowsTheBusyBox_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");
    QTest::newRow("basic settings") << ID_BASE_SETTING << "_INIT_BASE_" << "共有基本設定中";
    QTest::newRow("items") << ID_ITEM_REGIST << "_CLASS_" << "分類・項目の設定中";
    QTest::newRow("units") << ID_UNIT_REGIST << "_UNIT_" << "単位の設定中";
    QTest::newRow("staff") << ID_SIGN_REGIST << "_SIGN_" << "担当者の設定中";
}

// With the block held by PC2 the command must stop at the busy box: the editor does not open, and
// this computer leaves no entry of its own behind.
void TstMainFrame::namedBlockHeldElsewhereShowsTheBusyBox()
{
    QFETCH(int, command);
    QFETCH(QString, key);
    QFETCH(QString, caption);
    AppFixture f;
    QVERIFY(f.start());
    // Makes the block and the marker of PC2, for the units "_UNIT_" and "PC2._UNIT_", as if
    // another computer had taken it.
    f.holdBlockElsewhere(key, QStringLiteral("PC2"));
    f.dialogs.dialogs.clear();
    QString text, holderLine;
    // Texts are copied out while the box is open and compared once the command has returned. A
    // dialog of another type would be noted in mismatches.
    f.dialogs.expect<CDlgMsg>([&](CDlgMsg &d) {
        text = d.itemText(IDC_MSG_TEXT);
        holderLine = d.itemText(IDC_MSG_HOLDER);
        d.pressButton(IDOK);
    });
    f.frame()->runCommand(command);
    QCOMPARE(f.dialogs.dialogs.size(), 1);   // the busy box and nothing else
    QCOMPARE(f.dialogs.dialogs.first().templateId, IDD_MSG);
    QCOMPARE(f.dialogs.dialogs.first().caption, caption);
    QCOMPARE(text, QStringLiteral("現在、設定中です、しばらくお待ち下さい。・・・"));
    QCOMPARE(holderLine, QStringLiteral("作業中コンピュータ\n[ PC2 ]"));
    QVERIFY(f.dialogs.mismatches.isEmpty());
    // The entries of PC2 are untouched: the failed attempt must not release a block that belongs
    // to somebody else.
    QCOMPARE(f.lockEntries(), (QStringList{"PC1.FLAG", "PC2." + key, key}));
}

void TstMainFrame::namedBlockFreeIsTakenAndGivenBack_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("dialog");
    QTest::newRow("units: the unit editor under the block") << ID_UNIT_REGIST << "_UNIT_" << IDD_EDITUNIT;
    QTest::newRow("basic settings") << ID_BASE_SETTING << "_INIT_BASE_" << IDD_BASE;
    QTest::newRow("items: the catalogue editor under the block") << ID_ITEM_REGIST << "_CLASS_" << IDD_EDITTREEITEM;
    QTest::newRow("staff: the staff editor under the block") << ID_SIGN_REGIST << "_SIGN_" << IDD_EDITSIGN;
}

// Opens the editor with the block free and cancels it, so giving the block back is seen not to
// depend on a save.
void TstMainFrame::namedBlockFreeIsTakenAndGivenBack()
{
    QFETCH(int, command);
    QFETCH(QString, key);
    QFETCH(int, dialog);
    AppFixture f;
    QVERIFY(f.start());
    f.dialogs.dialogs.clear();
    QStringList lockWhileOpen;
    // The entries have to be read in the script, because the block exists just while the dialog is
    // open. For the units they are PC1.FLAG, PC1._UNIT_ and _UNIT_.
    f.dialogs.add([&](CDialogBase &d) {
        lockWhileOpen = f.lockEntries();
        d.pressButton(IDCANCEL);
    });
    f.frame()->runCommand(command);
    QCOMPARE(f.dialogs.dialogs.size(), 1);
    QCOMPARE(f.dialogs.dialogs.first().templateId, dialog);
    QCOMPARE(lockWhileOpen, (QStringList{"PC1.FLAG", "PC1." + key, key}));
    QCOMPARE(f.lockEntries(), QStringList{"PC1.FLAG"});
}

// A block consists of two folders, the block itself and the marker with the computer's name. The
// rows let either of them fail, and the caption follows from the error: ENOSPC is the full disk,
// EIO the fault of the share.
void TstMainFrame::namedBlockTheDiskRefusesIsSaidOnce_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("failing");   // the start of the folder whose mkdir fails
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("caption");
    QTest::newRow("basic settings, the block, a full disk") << ID_BASE_SETTING << "_INIT_BASE_" << ENOSPC
                                                            << "ディスク容量不足";
    QTest::newRow("items, the marker, the share's error") << ID_ITEM_REGIST << "PC1._CLASS_" << EIO << "システム障害回避";
    QTest::newRow("units, the block, the share's error") << ID_UNIT_REGIST << "_UNIT_" << EIO << "システム障害回避";
    QTest::newRow("staff, the marker, a full disk") << ID_SIGN_REGIST << "PC1._SIGN_" << ENOSPC << "ディスク容量不足";
}

// A named block the disk or the share refuses is said by its one box: no
// busy box naming nobody follows, no editor opens, LOCK holds what it held.
void TstMainFrame::namedBlockTheDiskRefusesIsSaidOnce()
{
    QFETCH(int, command);
    QFETCH(QString, failing);
    QFETCH(int, error);
    QFETCH(QString, caption);
    AppFixture f;
    QVERIFY(f.start());
    f.dialogs.dialogs.clear();
    // Built after start(), so the folders made at start-up are not affected. It refuses the folder
    // until the end of the test, for example LOCK's "_UNIT_" with EIO.
    const FailingWrites disk(platform::WriteStep::MakeFolder, error, f.lock() + u'/' + failing);
    f.boxes.answer(IDOK);
    f.frame()->runCommand(command);
    // The whole list is compared, so a second box for the same failure would be noticed.
    QCOMPARE(f.boxes.captions(), QStringList{caption});
    QCOMPARE(f.dialogs.dialogs.size(), 0);
    // Whichever of the two folders was refused, the other one must not be left behind, or the
    // settings would look taken.
    QCOMPARE(f.lockEntries(), QStringList{"PC1.FLAG"});
}

// The staff names typed into the menu's editor are the list the pickers offer.
void TstMainFrame::staffEditorFromTheMenuSaves()
{
    AppFixture f;
    QVERIFY(f.start());
    f.dialogs.dialogs.clear();
    f.dialogs.expect<CDlgEditSign>([](CDlgEditSign &d) {
        QVERIFY(!d.isEnded());
        // The blank line between the two names is there on purpose: it must not be saved as a
        // name, so two entries come back and not three.
        d.itemAs<CMultiLineEdit>(IDC_LISTEDIT_TEXT)->insertPlainText(QStringLiteral("山田\n\n鈴木"));
        d.pressButton(IDC_LISTEDIT_SAVE);
    });
    f.frame()->runCommand(ID_SIGN_REGIST);
    QCOMPARE(f.dialogs.dialogs.size(), 1);
    // The save button also ends the dialog, with IDOK, so the script needs no further press.
    QCOMPARE(f.dialogs.dialogs.first().result, int(IDOK));
    QStringList names;
    // Reads the list back from the stored place through loadPickList, whose return value is the
    // number of names.
    QCOMPARE(loadPickList(getSignDst(), names), 2);
    QCOMPARE(names, (QStringList{"山田", "鈴木"}));
    QCOMPARE(f.lockEntries(), QStringList{"PC1.FLAG"});
}

// Types a company line into the first sub-page, saves, and asks the program for the line without a
// restart, so settings that were written but not taken over would be found.
void TstMainFrame::basicSettingsSavedReachTheProgram()
{
    AppFixture f;
    QVERIFY(f.start());
    f.boxes.answer(IDOK);   // "現在の設定を、保存しました。"
    f.dialogs.expect<CDlgBase>([](CDlgBase &d) {
        d.sub1().setItemText(IDC_SUB1_LINE1, QStringLiteral("新社名"));
        QVERIFY(d.pressButton(IDC_BASE_SAVE));
    });
    f.frame()->runCommand(ID_BASE_SETTING);
    QCOMPARE(baseSettingsLine(BaseCompanyLine1), QStringLiteral("新社名"));
    // The block is given back after a save too, as after the cancel in
    // namedBlockFreeIsTakenAndGivenBack.
    QCOMPARE(f.lockEntries(), QStringList{"PC1.FLAG"});
}

// The dialog reads the computers from the flag files in LOCK. PC1 is this program, whose flag
// comes from the start, so two more files make three.
void TstMainFrame::workComputers()
{
    AppFixture f;
    QVERIFY(f.start());
    // PC3 is made before PC2, so the expected order PC1, PC2, PC3 does not follow from the order
    // in which the files were made.
    f.touch(f.lock() + QStringLiteral("/PC3.FLAG"));
    f.touch(f.lock() + QStringLiteral("/PC2.FLAG"));
    QStringList entries;
    QString count, folder;
    f.dialogs.expect<CDlgJob>([&](CDlgJob &d) {
        QCOMPARE(d.caption(), QStringLiteral("作業コンピュータ一覧"));
        count = d.itemText(IDC_JOB_COUNT);
        folder = d.itemText(IDC_JOB_FOLDER);
        auto *list = d.itemAs<CListBox>(IDC_ITEM_TABLE);
        for (int i = 0; i < list->GetCount(); ++i)
            entries << list->GetText(i);
        d.pressButton(IDCANCEL);
    });
    f.frame()->runCommand(ID_WORK_COMPUTERS);
    QCOMPARE(count, QStringLiteral("作業しているコンピュータは、3台です"));
    QCOMPARE(entries, (QStringList{"PC1", "PC2", "PC3"}));
    QCOMPARE(folder, QStringLiteral("個人フォルダ参照"));
}

// Compares the line with the function that builds it and not with a fixed text, so a new version
// number needs no change here.
void TstMainFrame::versionBox()
{
    AppFixture f;
    QVERIFY(f.start());
    QString line;
    f.dialogs.expect<CAboutDlg>([&](CAboutDlg &d) {
        QCOMPARE(d.caption(), QStringLiteral("バージョン情報"));
        line = d.itemText(IDC_ABOUT_VERSION);
        d.pressButton(IDOK);
    });
    QVERIFY(f.frame()->commandMenu()->trigger(ID_APP_ABOUT));
    QCOMPARE(line, CAboutDlg::versionLine());
    QVERIFY(f.dialogs.mismatches.isEmpty());
}

// The names are listed in another order than they are preferred, so the choice cannot come from
// the order of the files. xcalc is taken when no other is there.
void TstMainFrame::calculator_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the first of the list") << QStringList{"xcalc", "kcalc", "gnome-calculator"} << "gnome-calculator";
    QTest::newRow("kcalc before xcalc") << QStringList{"xcalc", "kcalc"} << "kcalc";
    QTest::newRow("galculator before mate-calc") << QStringList{"mate-calc", "galculator"} << "galculator";
    QTest::newRow("only xcalc") << QStringList{"xcalc"} << "xcalc";
    QTest::newRow("none") << QStringList{} << "";
}

// Makes small executable scripts under the names of calculators and lets PATH consist of their
// folder alone, so what is installed on the machine cannot influence the result.
void TstMainFrame::calculator()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, chosen);
    QTemporaryDir bin;
    for (const QString &name : installed) {
        QFile exe(bin.filePath(name));
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.write("#!/bin/sh\nexit 0\n");
        exe.close();
        // Without the right to execute, the files would not count as programs in a search of PATH.
        exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    const QString found = CMainFrame::findCalculator();
    ScriptedMessageBoxes boxes;
    // The command itself runs just in the row without a calculator, where it has to say so in a
    // box. In the other rows the search is called but nothing is started.
    if (chosen.isEmpty()) {
        boxes.answer(IDOK);
        CMainFrame frame;
        frame.OnCalculator();
    }
    // Restored before the comparisons, since a failing one leaves the function and the later tests
    // would be left with the folder of scripts as PATH.
    qputenv("PATH", path);
    // The result is the full path of the program, and a null or empty string when nothing was
    // found.
    QCOMPARE(found, chosen.isEmpty() ? QString() : bin.filePath(chosen));
    QCOMPARE(boxes.captions(), chosen.isEmpty() ? QStringList{"電卓の起動"} : QStringList());
}

// Sizes the view itself and not the frame, so the menu bar and the status bar do not enter into
// the expected 700 by 500.
void TstMainFrame::pagesFillTheView()
{
    AppFixture f;
    QVERIFY(f.start());
    f.view()->resize(700, 500);
    // The hidden pages too, so that a page shown later already fits.
    for (int p = 0; p < CChildView::kPageCount; ++p)
        QCOMPARE(f.view()->page(p)->size(), QSize(700, 500));
}

// The page shown at start-up loads its year like any page shown later: it
// used to stay empty until 同期.
void TstMainFrame::startListShowsTheStoredYear()
{
    AppFixture f;
    // The folder must bear the year of kNow, because the list opens with the current year. The
    // sample documents come from a folder named 2026 and are copied here under 2025.
    const QString year = f.dataFolder() + QStringLiteral("/Mitumori/2025");
    QVERIFY(QDir().mkpath(year));
    const QString fixture = QStringLiteral(SOLBECK_TEST_DATA "/docstore/Mitumori/2026/");
    for (const QString &name : QDir(fixture).entryList(QDir::Files))
        QVERIFY(QFile::copy(fixture + name, year + u'/' + name));
    // Started after the copying: no command and no press of a button follows, so the rows can come
    // from the start alone.
    QVERIFY(f.start());
    CChildView *v = f.view();
    const int page = listKind(u'M').listPage;
    QCOMPARE(v->currentPage(), page);
    // The cast relies on the page number coming from listKind, whose pages are the list pages.
    auto *list = static_cast<CListPage *>(v->page(page));
    QCOMPARE(list->rows().size(), 3);
    QCOMPARE(list->itemAs<QComboBox>(IDC_YEAR_COMBO)->currentText(), QStringLiteral("2025"));
}

// Supplies a main with the application object that the widgets need; the moc output follows
// because the test class is declared in a source file.
QTEST_MAIN(TstMainFrame)
#include "tst_mainframe.moc"
