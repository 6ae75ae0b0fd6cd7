// The main frame's menu and its routing: every item with its prompt, the
// page switches through queryEditorsSave and showPage, the greyed list
// command, the named-block commands and the maintenance commands.
#include "helper_app.h"

#include "app/busyboxes.h"
#include "app/dlgstart.h"
#include "store/commonmdb.h"
#include "store/lan.h"

#include "platform/win/controls.h"
#include "platform/win/menuresource.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

const QDateTime kNow(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC);

struct MenuItem {
    int id;
    const char *text;
    const char *prompt;
};

const MenuItem kItems[] = {
    {32788, "見積書 新規作成(&N)", "見積書を新規に作成します"},
    {32784, "見積書 リスト(&L)", "作成した見積書リストを表示します"},
    {32808, "納品書 新規作成(&N)", "納品書を新規に作成します"},
    {32809, "納品書 リスト(&L)", "作成した納品書リストを表示します"},
    {32786, "請求書 新規作成(&N)", "請求書を新規に作成します"},
    {32792, "請求書 リスト(&L)", "作成した請求書リストを表示します"},
    {32822, "明細書 新規作成(&N)", "明細書を新規に作成します"},
    {32823, "明細書 リスト(&L)", "作成した明細書リストを表示します"},
    {32872, "注文（請）書 新規作成(&N)", "新規作成"},
    {32873, "注文（請）書 リスト(&L)", "注文書リスト表示"},
    {32842, "領収書 新規作成(&N)", "領収書の新規作成"},
    {32843, "領収書 リスト(&L)", "領収書リストの表示"},
    {32847, "作業コンピュータ一覧 [共有](&I)", "作業状況の確認"},
    {32852, "個人フォルダへ設定情報のコピー [個人](&P)", "コピー"},
    {32817, "データのバックアップ [共有](&S)", "作成した全データをバックアップ保存します"},
    {32819, "データのインポート [共有](&R)", "バックアップデータを復元します"},
    {32850, "デッドロックのクリアー [共有](&D)", "ロック制御をクリアーします"},
    {32789, "基本設定 [共有](&J)", "自社情報等の基本設定を行います"},
    {32885, "個人設定 [個人]", "各PC別の、個人設定"},
    {32778, "項目の登録 [共有](&C)", "項目の登録"},
    {32801, "単位の登録 [共有](&U)", "単位を登録します"},
    {32856, "担当者の登録 [共有](&T)", "担当者を登録します"},
    {32813, "得意先情報 [共有](&O)", "得意先情報の、観覧・編集が行えます"},
    {32861, "共有フォルダの指定 [個人](&K)", "共有フォルダの指定"},
    {32883, "ログインパスワードの設定 [個人](&L)", "ログインパスワードの設定"},
    {57667, "ヘルプ(&H)", "ヘルプ トピックの一覧"},
    {57664, "バージョン情報(&A)...", "プログラム情報、バージョン、著作権を表示します。"},
    {32905, "電卓の起動(&C)", "電卓の起動"},
};

// The pop-ups in order; 0 is a separator.
const QList<QPair<QString, QList<int>>> kPopups = {
    {"見積書(&M)", {32788, 0, 32784}},
    {"納品書(&N)", {32808, 0, 32809}},
    {"請求書(&S)", {32786, 0, 32792}},
    {"明細書(&D)", {32822, 0, 32823}},
    {"注文書(&T)", {32872, 0, 32873}},
    {"領収書(&R)", {32842, 0, 32843}},
    {"メンテナンス(&E)", {32847, 0, 32852, 0, 32817, 32819, 0, 32850}},
    {"設定(&F)", {32789, 32885, 0, 32778, 32801, 32856, 32813, 0, 32861, 32883}},
    {"ヘルプ(&H)", {57667, 0, 57664}},
    {"電卓(&C)", {32905}},
};

const QList<int> kListCommands = {32792, 32809, 32784, 32823, 32843, 32873};
// Commands whose dialogs come with later work: grey, and they run nothing.
const QList<int> kUnavailable = {32852, 32817, 32819, 32850, 32789, 32885, 32778, 32856, 32813, 32861, 57667};

QMenu *popupOf(CMainFrame *frame, int id)
{
    QAction *a = frame->commandMenu()->action(id);
    return a ? qobject_cast<QMenu *>(a->parent()) : nullptr;
}

} // namespace

class TstMainFrame : public QObject
{
    Q_OBJECT
    const platform::ClockSeam::Installer m_clock{[] { return kNow; }};

private slots:

    void menuHoldsEveryItemWithItsPrompt();
    void promptShowsInPaneZero();
    void newAndListCommandsSwitchThePage_data();
    void newAndListCommandsSwitchThePage();
    void aStoredDocumentKeepsItsBlock();
    void arrowFollowsCellDirect();
    void editorsAreAskedInTheirOrder_data();
    void editorsAreAskedInTheirOrder();
    void shownListCommandIsGrey();
    void laterCommandsAreGreyAndRunNothing();
    void namedBlockHeldElsewhereShowsTheBusyBox_data();
    void namedBlockHeldElsewhereShowsTheBusyBox();
    void namedBlockFreeIsTakenAndGivenBack_data();
    void namedBlockFreeIsTakenAndGivenBack();
    void workComputers();
    void versionBox();
    void calculator_data();
    void calculator();
    void pagesFillTheView();
};

void TstMainFrame::menuHoldsEveryItemWithItsPrompt()
{
    AppFixture f;
    QVERIFY(f.start());
    CCommandMenu *menu = f.frame()->commandMenu();
    for (const MenuItem &item : kItems) {
        QAction *a = menu->action(item.id);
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
            int id = a->isSeparator() ? 0 : -1;
            for (const MenuItem &item : kItems)
                if (menu->action(item.id) == a)
                    id = item.id;
            entries << id;
        }
        QCOMPARE(entries, kPopups.at(i).second);
    }
    // Exit has no item but is routed like closing the window.
    QVERIFY(!menu->action(57665));
}

void TstMainFrame::promptShowsInPaneZero()
{
    AppFixture f;
    QVERIFY(f.start());
    QMenu *popup = popupOf(f.frame(), 32788);
    emit popup->aboutToShow();
    f.frame()->commandMenu()->action(32788)->hover();
    QCOMPARE(f.frame()->paneText(0), QStringLiteral("見積書を新規に作成します"));
    emit popup->aboutToHide();
    // The idle text until the next look at the data store.
    QCOMPARE(f.frame()->paneText(0), QStringLiteral("ソルベック"));
    f.frame()->runCommand(32792);
    QCOMPARE(f.frame()->paneText(0), QStringLiteral("個人フォルダを参照"));
}

void TstMainFrame::newAndListCommandsSwitchThePage_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("dialog");        // the template of the page shown
    QTest::addColumn<QString>("caption");   // group box 1075 of an editor
    QTest::addColumn<QString>("letter");    // of the proposed number
    QTest::newRow("estimate new") << 32788 << 4 << 191 << "見積書 新規作成" << "M";
    QTest::newRow("estimate list") << 32784 << 5 << 192 << "" << "";
    QTest::newRow("delivery slip new") << 32808 << 2 << 186 << "納品書 新規作成" << "N";
    QTest::newRow("delivery slip list") << 32809 << 3 << 185 << "" << "";
    QTest::newRow("invoice new") << 32786 << 0 << 142 << "請求書 新規作成" << "S";
    QTest::newRow("invoice list") << 32792 << 1 << 153 << "" << "";
    QTest::newRow("statement new") << 32822 << 6 << 223 << "明細書 新規作成" << "D";
    QTest::newRow("statement list") << 32823 << 7 << 224 << "" << "";
    QTest::newRow("order new: the page's own caption") << 32872 << 10 << 310 << "注文書 新規作成" << "C";
    QTest::newRow("order list") << 32873 << 11 << 311 << "" << "";
    QTest::newRow("receipt new") << 32842 << 8 << 282 << "領収書 新規作成" << "R";
    QTest::newRow("receipt list") << 32843 << 9 << 285 << "" << "";
}

void TstMainFrame::newAndListCommandsSwitchThePage()
{
    QFETCH(int, command);
    QFETCH(int, page);
    QFETCH(int, dialog);
    QFETCH(QString, caption);
    QFETCH(QString, letter);
    AppFixture f;
    f.writeProfile(QStringLiteral("Set"), QStringLiteral("Sign"), QStringLiteral("山田"));
    QVERIFY(f.start());
    // A document this computer had open: every new or list page releases it.
    QString holder;
    QVERIFY(!LAN_LogIn(u'M', QStringLiteral("2025"), QStringLiteral("M25-0301-01"), {}, {}, &holder));
    QCOMPARE(f.lockEntries().size(), 3);

    QVERIFY(f.frame()->commandMenu()->trigger(command));
    CChildView *v = f.view();
    QCOMPARE(v->currentPage(), page);
    QCOMPARE(v->page(page)->templateId(), dialog);
    for (int p = 0; p < CChildView::kPageCount; ++p)
        QCOMPARE(v->page(p)->isVisible(), p == page);
    QCOMPARE(f.lockEntries(), QStringList{"PC1.FLAG"});
    QCOMPARE(f.frame()->paneText(0), QStringLiteral("個人フォルダを参照"));

    if (CEditorPage *e = v->editorPage(page)) {
        QCOMPARE(e->itemText(1075), caption);
        QVERIFY(!e->isItemEnabled(1029));
        QVERIFY(!e->isItemEnabled(1291));
        QVERIFY(!e->isItemShown(1292));
        if (e->doc().hasLineItems) {
            QVERIFY(!e->isItemEnabled(1300));
            QVERIFY(!e->isItemEnabled(1301));
            QCOMPARE(e->itemText(1299), QStringLiteral("→"));
        }
        // A new document: today's date, the next number, the last staff name.
        QCOMPARE(e->m_strYear, QStringLiteral("2025"));
        QCOMPARE(e->m_strDate, QStringLiteral("03月07日"));
        QCOMPARE(e->m_strNo, letter + QStringLiteral("25-030701"));
        QCOMPARE(e->m_strSign, QStringLiteral("山田"));
    }
    QVERIFY(f.boxes.boxes.isEmpty());
}

void TstMainFrame::aStoredDocumentKeepsItsBlock()
{
    AppFixture f;
    QVERIFY(f.start());
    CChildView *v = f.view();
    f.frame()->runCommand(32788);
    // The estimate list opens a stored estimate: the editor takes its block first.
    QString holder;
    QVERIFY(!LAN_LogIn(u'M', QStringLiteral("2025"), QStringLiteral("M25-0301-01"), {}, {}, &holder));
    v->showPage(4, false);
    QCOMPARE(v->m_dlgMitumori.itemText(1075), QStringLiteral("見積書 編集"));
    QVERIFY(v->m_dlgMitumori.isItemEnabled(1029));
    QCOMPARE(f.lockEntries().size(), 3);

    // The order page keeps the caption it gave itself; the receipt gets the view's.
    v->m_dlgOrder.setItemText(1075, QStringLiteral("注文請書 編集"));
    v->showPage(10, false);
    QCOMPARE(v->m_dlgOrder.itemText(1075), QStringLiteral("注文請書 編集"));
    v->showPage(8, false);
    QCOMPARE(v->m_dlgReceipt.itemText(1075), QStringLiteral("領収書 編集"));
}

void TstMainFrame::arrowFollowsCellDirect()
{
    AppFixture f;
    f.writeProfile(QStringLiteral("Set"), QStringLiteral("CellDirect"), QStringLiteral("1"));
    QVERIFY(f.start());
    f.frame()->runCommand(32786);
    CDlgSeikyuEX &e = f.view()->m_dlgSeikyu;
    QCOMPARE(e.itemText(1299), QStringLiteral("↓"));
    // The arrow button turns it back and keeps it in the profile.
    QVERIFY(e.pressButton(1299));
    QCOMPARE(e.itemText(1299), QStringLiteral("→"));
    QCOMPARE(IniProfile(f.profilePath()).getInt(QStringLiteral("Set"), QStringLiteral("CellDirect"), -1), 0);
    f.frame()->runCommand(32808);
    QCOMPARE(f.view()->m_dlgNohin.itemText(1299), QStringLiteral("→"));
    // Not while the document is submitted.
    e.m_strSubmit = QStringLiteral("提出済");
    e.sendCommand(1299);
    QCOMPARE(e.itemText(1299), QStringLiteral("→"));
}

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
    // Documents cannot be stored yet: "Yes" says so and the invoice stays.
    QTest::newRow("yes stores nothing") << "MS" << QList<int>{IDYES} << QStringList{"請求書の保存", "請求書の保存"}
                                        << 5;
    QTest::newRow("all six, in the fixed order")
        << "ORDMNS" << QList<int>{IDNO, IDNO, IDNO, IDNO, IDNO, IDNO}
        << QStringList{"請求書の保存", "納品書の保存", "見積書の保存", "明細書の保存", "領収書の保存", "注文書の保存"}
        << 3;
    QTest::newRow("a submitted document is not asked") << "S!" << QList<int>{} << QStringList{} << 3;
}

void TstMainFrame::editorsAreAskedInTheirOrder()
{
    QFETCH(QString, modified);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, asked);
    QFETCH(int, page);
    AppFixture f;
    QVERIFY(f.start());
    CChildView *v = f.view();
    QCOMPARE(v->currentPage(), 5);
    for (QChar letter : modified) {
        if (letter == u'!')
            continue;
        CEditorPage *e = v->editorPage(letter == u'S' ? 0 : letter == u'N' ? 2 : letter == u'M' ? 4
                                       : letter == u'D' ? 6 : letter == u'R' ? 8 : 10);
        e->m_strNo = QStringLiteral("%1-NO").arg(letter);
        e->setModified(true);
        if (modified.contains(u'!'))
            e->m_strSubmit = QStringLiteral("提出済");
    }
    f.boxes.answers = answers;
    f.frame()->runCommand(32809);   // the delivery-slip list
    QCOMPARE(f.boxes.captions(), asked);
    QCOMPARE(v->currentPage(), page);
    if (!asked.isEmpty()) {
        QCOMPARE(f.boxes.texts().first(), QStringLiteral("請求No S-NO は更新されてます、保存しますか？"));
        QCOMPARE(f.boxes.boxes.first().flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
    }
    if (answers.value(0) == IDYES) {
        QCOMPARE(f.boxes.texts().at(1), QStringLiteral("この版では請求書を保存できません。\n入力した内容は保存されていません。"));
        QCOMPARE(f.boxes.boxes.at(1).flags, unsigned(MB_OK | MB_ICONWARNING));
        QVERIFY(v->editorPage(0)->isModified());
    }
    if (asked.contains(QStringLiteral("明細書の保存")))
        QCOMPARE(f.boxes.texts().at(3), QStringLiteral("内容が更新されてます、保存しますか？"));
    if (asked.contains(QStringLiteral("注文書の保存")))
        QCOMPARE(f.boxes.texts().at(5), QStringLiteral("注文No O-NO は更新されてます、保存しますか？"));
}

void TstMainFrame::shownListCommandIsGrey()
{
    AppFixture f;
    QVERIFY(f.start());
    const QList<QPair<int, int>> listPages = {{1, 32792}, {3, 32809}, {5, 32784}, {7, 32823}, {9, 32843}, {11, 32873}};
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
    f.frame()->runCommand(32786);   // an editor: nothing grey
    QCOMPARE(enabledLists(), kListCommands);
}

void TstMainFrame::laterCommandsAreGreyAndRunNothing()
{
    AppFixture f;
    QVERIFY(f.start());
    f.dialogs.dialogs.clear();
    CCommandMenu *menu = f.frame()->commandMenu();
    for (int id : kUnavailable) {
        QVERIFY2(!menu->isEnabled(id), qPrintable(QString::number(id)));
        menu->updatePopup(popupOf(f.frame(), id));
        QVERIFY(!menu->isEnabled(id));
        QVERIFY(!menu->trigger(id));
    }
    for (const MenuItem &item : kItems)
        if (!kUnavailable.contains(item.id) && !kListCommands.contains(item.id)) {
            menu->updatePopup(popupOf(f.frame(), item.id));
            QVERIFY2(menu->isEnabled(item.id), item.text);
        }
    QVERIFY(f.dialogs.dialogs.isEmpty());
    QCOMPARE(f.lockEntries(), QStringList{"PC1.FLAG"});
}

void TstMainFrame::namedBlockHeldElsewhereShowsTheBusyBox_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");
    QTest::newRow("basic settings") << 32789 << "_INIT_BASE_" << "共有基本設定中";
    QTest::newRow("items") << 32778 << "_CLASS_" << "分類・項目の設定中";
    QTest::newRow("units") << 32801 << "_UNIT_" << "単位の設定中";
    QTest::newRow("staff") << 32856 << "_SIGN_" << "担当者の設定中";
}

void TstMainFrame::namedBlockHeldElsewhereShowsTheBusyBox()
{
    QFETCH(int, command);
    QFETCH(QString, key);
    QFETCH(QString, caption);
    AppFixture f;
    QVERIFY(f.start());
    f.holdBlockElsewhere(key, QStringLiteral("PC2"));
    f.dialogs.dialogs.clear();
    QString text, holderLine;
    f.dialogs.expect<CDlgMsg>([&](CDlgMsg &d) {
        text = d.itemText(1078);
        holderLine = d.itemText(1296);
        d.pressButton(IDOK);
    });
    f.frame()->runCommand(command);
    QCOMPARE(f.dialogs.dialogs.size(), 1);   // the busy box and nothing else
    QCOMPARE(f.dialogs.dialogs.first().templateId, 292);
    QCOMPARE(f.dialogs.dialogs.first().caption, caption);
    QCOMPARE(text, QStringLiteral("現在、設定中です、しばらくお待ち下さい。・・・"));
    QCOMPARE(holderLine, QStringLiteral("作業中コンピュータ\n[ PC2 ]"));
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(f.lockEntries(), (QStringList{"PC1.FLAG", "PC2." + key, key}));
}

void TstMainFrame::namedBlockFreeIsTakenAndGivenBack_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("dialog");   // 0: its dialog is not part of the program yet
    QTest::newRow("units: the unit editor under the block") << 32801 << "_UNIT_" << 217;
    QTest::newRow("basic settings") << 32789 << "_INIT_BASE_" << 0;
    QTest::newRow("items") << 32778 << "_CLASS_" << 0;
    QTest::newRow("staff") << 32856 << "_SIGN_" << 0;
}

void TstMainFrame::namedBlockFreeIsTakenAndGivenBack()
{
    QFETCH(int, command);
    QFETCH(QString, key);
    QFETCH(int, dialog);
    AppFixture f;
    QVERIFY(f.start());
    f.dialogs.dialogs.clear();
    QStringList lockWhileOpen;
    f.dialogs.add([&](CDialogBase &d) {
        lockWhileOpen = f.lockEntries();
        d.pressButton(IDCANCEL);
    });
    f.frame()->runCommand(command);
    if (dialog) {
        QCOMPARE(f.dialogs.dialogs.size(), 1);
        QCOMPARE(f.dialogs.dialogs.first().templateId, dialog);
        QCOMPARE(lockWhileOpen, (QStringList{"PC1.FLAG", "PC1." + key, key}));
    } else {
        QVERIFY(f.dialogs.dialogs.isEmpty());
    }
    QCOMPARE(f.lockEntries(), QStringList{"PC1.FLAG"});
}

void TstMainFrame::workComputers()
{
    AppFixture f;
    QVERIFY(f.start());
    f.touch(f.lock() + QStringLiteral("/PC3.FLAG"));
    f.touch(f.lock() + QStringLiteral("/PC2.FLAG"));
    QStringList entries;
    QString count, folder;
    f.dialogs.expect<CDlgJob>([&](CDlgJob &d) {
        QCOMPARE(d.caption(), QStringLiteral("作業コンピュータ一覧"));
        count = d.itemText(1078);
        folder = d.itemText(1079);
        auto *list = d.itemAs<CListBox>(1172);
        for (int i = 0; i < list->GetCount(); ++i)
            entries << list->GetText(i);
        d.pressButton(IDCANCEL);
    });
    f.frame()->runCommand(32847);
    QCOMPARE(count, QStringLiteral("作業しているコンピュータは、3台です"));
    QCOMPARE(entries, (QStringList{"PC1", "PC2", "PC3"}));
    QCOMPARE(folder, QStringLiteral("個人フォルダ参照"));
}

void TstMainFrame::versionBox()
{
    AppFixture f;
    QVERIFY(f.start());
    QString line;
    f.dialogs.expect<CAboutDlg>([&](CAboutDlg &d) {
        QCOMPARE(d.caption(), QStringLiteral("バージョン情報"));
        line = d.itemText(1295);
        d.pressButton(IDOK);
    });
    QVERIFY(f.frame()->commandMenu()->trigger(57664));
    QCOMPARE(line, CAboutDlg::versionLine());
    QVERIFY(f.dialogs.mismatches.isEmpty());
}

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
        exe.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit());
    const QString found = CMainFrame::findCalculator();
    ScriptedMessageBoxes boxes;
    if (chosen.isEmpty()) {
        boxes.answer(IDOK);
        CMainFrame frame;
        frame.OnCalculator();
    }
    qputenv("PATH", path);
    QCOMPARE(found, chosen.isEmpty() ? QString() : bin.filePath(chosen));
    QCOMPARE(boxes.captions(), chosen.isEmpty() ? QStringList{"電卓の起動"} : QStringList());
}

void TstMainFrame::pagesFillTheView()
{
    AppFixture f;
    QVERIFY(f.start());
    f.view()->resize(700, 500);
    // The hidden pages too, so that a page shown later already fits.
    for (int p = 0; p < CChildView::kPageCount; ++p)
        QCOMPARE(f.view()->page(p)->size(), QSize(700, 500));
}

QTEST_MAIN(TstMainFrame)
#include "tst_mainframe.moc"
