// The item table on the editor pages of the running program: what a new
// document shows, typing lines and reading the totals, the tax modes and
// their captions, the discount field, undo and redo through the page's
// buttons and the table's messages, the subtotal button, a locked
// document that refuses every change, and the history of a page that is
// locked and unlocked while it is open.

#include "app/helper_app.h"
#include "helper_editors.h"

#include "controls/tabletwinsnm.h"
#include "editors/common/dlginformation.h"
#include "editors/common/myeditnebiki.h"
#include "master/dlgcheckcombo.h"
#include "model/tablemessages.h"
#include "store/lan.h"
#include "resources/ids/dlgcheckcombo.h"
#include "resources/ids/dlgdetailex.h"
#include "resources/ids/dlginformation.h"
#include "resources/ids/documenteditor.h"
#include "resources/ids/editorpagecontrols.h"
#include "resources/ids/menu128.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QRadioButton>

namespace {

// One page of a started program, with its table driven as a user does.
struct EditorUnderTest {
    EditorUnderTest(AppFixture &fixture, int page) : f(fixture), pageNo(page) {}

    CEditorPage &page() const { return *f.view()->editorPage(pageNo); }
    CTableTwinSNM &table() const { return *page().items().table(); }
    PairedRowModel &rows() const { return table().model(); }

    // The page's "新規作成" command of the menu.
    void newDocument() const
    {
        static const QMap<int, int> commands = {
            {0, ID_SEIKYU_NEW}, {2, ID_NOHIN_NEW}, {4, ID_MITUMORI_NEW}, {6, ID_DETAIL_NEW}, {10, ID_ORDER_NEW}};
        QVERIFY(f.frame()->commandMenu()->trigger(commands.value(pageNo)));
        QCOMPARE(f.view()->currentPage(), pageNo);
        deliver();
    }

    void click(int row, int column) const
    {
        QRect r;
        QVERIFY(table().GetSubItemRect(row, column, LVIR_BOUNDS, &r));
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, r.center());
    }
    // Types into the cell edit; "\t" is the Tab key.
    void type(const QString &keys) const
    {
        for (QChar c : keys) {
            QWidget *edit = table().editCtrl();
            if (c == u'\t')
                QTest::keyClick(edit, Qt::Key_Tab);
            else
                QTest::keyClick(edit, char(c.unicode()));
        }
    }
    // A line from its item cell: item, quantity, unit price (cost left empty).
    void typeLine(int pair, const QString &item, const QString &quantity, const QString &price) const
    {
        click(2 * pair, 1);
        type(item + u'\t' + u'\t' + quantity + u'\t' + u'\t' + price + u'\t');
        deliver();
    }
    void clickRadio(int id) const
    {
        auto *radio = page().itemAs<QRadioButton>(id);
        QVERIFY(radio);
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(4, radio->height() / 2));
    }
    QString header() const
    {
        QStringList titles;
        table().GetColumnTitles(titles);
        return titles.value(5);
    }
    // The posted table messages arrive.
    void deliver() const { QCoreApplication::sendPostedEvents(); }

    // A real click on a button of the page: a grey one takes none.
    void clickPageButton(int id) const
    {
        auto *button = page().itemAs<QAbstractButton>(id);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        deliver();
    }
    // What the lines and the totals show.
    QStringList shown() const
    {
        QStringList texts;
        for (int row = 0; row < 6; ++row)
            for (int column = 1; column < rows().columnCount(); ++column)
                texts << rows().GetCellText(row, column);
        for (int id : page().items().figureLabels())
            texts << page().itemText(id);
        return texts;
    }

    AppFixture &f;
    int pageNo;
};

// How an open page becomes locked while it is shown, and editable again.
enum class LockRoute {
    Manage,   // 管理: 提出済 written by the management dialog, まだ taken back
    Submit,   // the statement's 提出: the state chosen and saved, まだ chosen again
    Held,     // 保存 refused: another computer took the block; 同期 once it left
};

// A stored document with a history to undo and to redo: line A saved, line
// B typed after it, and B's price undone.
void pageWithHistory(EditorUnderTest &e)
{
    e.newDocument();
    typeInto(e.page(), IDC_CUSTOMER, QStringLiteral("山田商店"));
    e.typeLine(0, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1000"));
    e.f.boxes.answer(IDOK);   // saved
    e.clickPageButton(IDC_SAVE);
    QVERIFY(e.page().isStored());
    e.typeLine(1, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("500"));
    e.clickPageButton(IDC_UNDO);
    QCOMPARE(e.rows().GetCellText(2, 4), QString());
    QVERIFY(e.page().isItemEnabled(IDC_UNDO));
    QVERIFY(e.page().isItemEnabled(IDC_REDO));
    e.f.boxes.clear();
}

// The management dialog writes the 提出 state.
void manageSubmitState(EditorUnderTest &e, const QString &state)
{
    e.f.dialogs.expect<CDlgInformation>([state](CDlgInformation &d) {
        auto *combo = d.itemAs<QComboBox>(IDC_INFO_SUBMIT);
        QVERIFY(combo);
        combo->setCurrentIndex(combo->findText(state));
        QCOMPARE(combo->currentText(), state);
        QVERIFY(d.pressButton(IDC_INFO_SAVE));
        QVERIFY(d.pressButton(IDCANCEL));
    });
    e.clickPageButton(IDC_MANAGE);
}

// The statement's 提出 chooser saves the state.
void submitState(EditorUnderTest &e, const QString &state)
{
    e.f.dialogs.expect<CDlgCheckCombo>([state](CDlgCheckCombo &d) {
        auto *combo = d.itemAs<QComboBox>(IDC_CHECKCOMBO_STATE);
        combo->setCurrentIndex(combo->findText(state));
        QVERIFY(d.pressButton(IDOK));
    });
    e.clickPageButton(IDC_DETAIL_SUBMIT_BUTTON);
}

QString blockKeyOf(const CEditorPage &p)
{
    return documentBlockKey(p.doc().letter, p.baselineYear(), p.baselineNumber());
}

void lockPage(EditorUnderTest &e, LockRoute route)
{
    AppFixture &f = e.f;
    switch (route) {
    case LockRoute::Manage:
        f.boxes.answer(IDOK);   // saved first
        f.boxes.answer(IDOK);   // 管理情報を更新しました。
        manageSubmitState(e, QStringLiteral("提出済 /紙 /表紙なし"));
        QCOMPARE(f.boxes.texts().last(), QStringLiteral("管理情報を更新しました。"));
        QVERIFY(e.page().isSubmitted());
        break;
    case LockRoute::Submit:
        submitState(e, QStringLiteral("提出済/紙"));
        QVERIFY(e.page().isSubmitted());
        break;
    case LockRoute::Held: {
        LAN_ClearBlock(false);
        f.holdBlockElsewhere(blockKeyOf(e.page()), QStringLiteral("PC2"));
        QStringList busy;
        expectBusyBox(f.dialogs, busy);
        e.clickPageButton(IDC_SAVE);
        QCOMPARE(busy, (QStringList{QStringLiteral("作業中"), QStringLiteral("PC2")}));
        QVERIFY(e.page().isHeldElsewhere());
        // The box points at 同期: it is there to press, with the 作業中 mark.
        QVERIFY(e.page().isItemEnabled(IDC_SYNC));
        QVERIFY(e.page().isItemShown(IDC_WORKING_MARK));
        break;
    }
    }
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(f.dialogs.pendingScripts(), 0);
    QVERIFY(e.page().isLocked());
    f.boxes.clear();
}

void unlockPage(EditorUnderTest &e, LockRoute route)
{
    AppFixture &f = e.f;
    switch (route) {
    case LockRoute::Manage:
        f.boxes.answer(IDOK);   // 管理情報を更新しました。
        manageSubmitState(e, QStringLiteral("まだ"));
        break;
    case LockRoute::Submit:
        submitState(e, QStringLiteral("まだ"));
        break;
    case LockRoute::Held: {
        const QString key = blockKeyOf(e.page());
        QDir(f.lock()).rmdir(key);
        QDir(f.lock()).rmdir(QStringLiteral("PC2.") + key);
        QStringList busy;
        expectBusyBox(f.dialogs, busy);
        // Line B, typed before the save found the page held, is asked about
        // first: いいえ lets 同期 read the stored document.
        f.boxes.answer(IDNO);
        e.clickPageButton(IDC_SYNC);
        QCOMPARE(f.boxes.captions(), QStringList{e.page().doc().saveCaption});
        QCOMPARE(busy, (QStringList{QStringLiteral("編集可能"), QStringLiteral("なし")}));
        break;
    }
    }
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(f.dialogs.pendingScripts(), 0);
    QVERIFY(!e.page().isLocked());
    f.boxes.clear();
}

void addLockRoutes()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<LockRoute>("route");
    QTest::newRow("invoice, 管理") << 0 << LockRoute::Manage;
    QTest::newRow("delivery slip, 管理") << 2 << LockRoute::Manage;
    QTest::newRow("estimate, 管理") << 4 << LockRoute::Manage;
    QTest::newRow("order, 管理") << 10 << LockRoute::Manage;
    QTest::newRow("statement, 提出") << 6 << LockRoute::Submit;
    QTest::newRow("estimate, held elsewhere") << 4 << LockRoute::Held;
}

} // namespace

Q_DECLARE_METATYPE(LockRoute)

class TstEditorTable : public QObject
{
    Q_OBJECT

    const platform::ClockSeam::Installer m_clock{[] { return QDateTime(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC); }};

private slots:

    void invoiceFromTheMenu();
    void tablesByKindAndPrintDirection_data();
    void tablesByKindAndPrintDirection();
    void taxModes_data();
    void taxModes();
    void discountField_data();
    void discountField();
    void lockedDocument_data();
    void lockedDocument();
    void lockedPageKeepsItsLines_data();
    void lockedPageKeepsItsLines();
    void unlockedPageTakesItsHistoryBack_data();
    void unlockedPageTakesItsHistoryBack();
    void yesWithARefusedSaveKeepsThePage();
    void figuresShowWhole_data();
    void figuresShowWhole();
    void cellsOpenTheMasterDataPickers_data();
    void cellsOpenTheMasterDataPickers();
    void linesAreRegisteredInTheCatalogue();
};

// The whole way of a user: a new invoice, a line, the tax mode, a subtotal,
// undo and redo, and the next new invoice.
void TstEditorTable::invoiceFromTheMenu()
{
    AppFixture f;
    QVERIFY(f.start());
    EditorUnderTest e(f, 0);
    e.newDocument();
    CEditorPage &page = e.page();
    QVERIFY(page.isVisible());
    QVERIFY(e.table().isVisible());
    QCOMPARE(page.itemText(IDC_SUBTOTAL), QStringLiteral("0"));
    QCOMPARE(page.itemText(IDC_DISCOUNT), QStringLiteral("0"));
    QVERIFY(!page.isItemEnabled(IDC_UNDO));
    QVERIFY(!page.isItemEnabled(IDC_REDO));

    e.typeLine(0, QStringLiteral("Desk"), QStringLiteral("2"), QStringLiteral("1500"));
    QCOMPARE(e.rows().GetCellText(0, 4), QStringLiteral("1,500"));
    QCOMPARE(e.rows().GetCellText(0, 5), QStringLiteral("3,000"));
    // The default 10 % added to the sum (BaseSettings line 16 is 1).
    QCOMPARE(page.checkedRadio(IDC_TAX_INCLUDED), 1);
    QCOMPARE(e.header(), QStringLiteral("金額(税別)"));
    QCOMPARE(page.itemText(IDC_SUM_CAPTION), QStringLiteral("合計(税別)"));
    QCOMPARE(page.itemText(IDC_SUBTOTAL), QStringLiteral("3,000"));
    QCOMPARE(page.itemText(IDC_TAX_CAPTION), QStringLiteral("消費税(10%)"));
    QCOMPARE(page.itemText(IDC_TAX), QStringLiteral("300"));
    QCOMPARE(page.itemText(IDC_TOTAL_CAPTION), QStringLiteral("税込計"));
    QCOMPARE(page.itemText(IDC_TOTAL), QStringLiteral("3,300"));
    QCOMPARE(page.itemText(IDC_AMOUNT), QStringLiteral("3,300"));
    QCOMPARE(page.itemText(IDC_COST_TOTAL), QStringLiteral("0"));
    QCOMPARE(page.itemText(IDC_MARGIN), QStringLiteral("100.0"));
    // The typed cells were undo steps: 戻 is usable, 進 not.
    QVERIFY(page.isItemEnabled(IDC_UNDO));
    QVERIFY(!page.isItemEnabled(IDC_REDO));

    // Tax included: the same sum holds its tax.
    e.clickRadio(IDC_TAX_INCLUDED);
    QCOMPARE(page.working().taxMode, 0);
    QCOMPARE(e.header(), QStringLiteral("金額(税込)"));
    QCOMPARE(page.itemText(IDC_SUM_CAPTION), QStringLiteral("合計(税込)"));
    QCOMPARE(page.itemText(IDC_TAX_CAPTION), QStringLiteral("内消費税(10%)"));
    QCOMPARE(page.itemText(IDC_TAX), QStringLiteral("272"));
    QCOMPARE(page.itemText(IDC_TOTAL), QStringLiteral("3,000"));
    QCOMPARE(page.itemText(IDC_AMOUNT), QStringLiteral("3,000"));

    // A second line and a subtotal pair below it.
    e.typeLine(1, QStringLiteral("Chair"), QStringLiteral("4"), QStringLiteral("250"));
    e.click(4, 0);
    QVERIFY(page.pressButton(IDC_INSERT_SUBTOTAL));
    e.deliver();
    QVERIFY(e.rows().GetCellText(4, 1).contains(QStringLiteral("【 小 計 】")));
    QCOMPARE(e.rows().GetCellText(4, 5), QStringLiteral("4,000"));
    QCOMPARE(page.itemText(IDC_SUBTOTAL), QStringLiteral("4,000"));

    // 戻 takes the subtotal away and leaves 進 usable; 進 brings it back.
    QVERIFY(page.pressButton(IDC_UNDO));
    e.deliver();
    QCOMPARE(e.rows().GetCellText(4, 1), QString());
    QVERIFY(page.isItemEnabled(IDC_REDO));
    QVERIFY(page.pressButton(IDC_REDO));
    e.deliver();
    QVERIFY(e.rows().GetCellText(4, 1).contains(QStringLiteral("【 小 計 】")));
    // Ctrl+Z in the table runs 戻 while it is usable; a new step drops the
    // redo steps, so 進 goes grey.
    QTest::keyClick(&e.table(), Qt::Key_Z, Qt::ControlModifier);
    e.deliver();
    QCOMPARE(e.rows().GetCellText(4, 1), QString());
    QVERIFY(page.isItemEnabled(IDC_REDO));
    e.typeLine(3, QStringLiteral("Lamp"), QStringLiteral("1"), QStringLiteral("100"));
    QVERIFY(!page.isItemEnabled(IDC_REDO));
    QCOMPARE(page.itemText(IDC_SUBTOTAL), QStringLiteral("4,100"));

    // The lines are asked about first; without saving, the next new
    // invoice starts empty, with the default tax mode again.
    f.boxes.answers << IDNO;
    e.newDocument();
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("請求書の保存")});
    f.boxes.clear();
    for (int row = 0; row < 8; ++row)
        QCOMPARE(e.rows().IsCellData(row), false);
    QCOMPARE(page.checkedRadio(IDC_TAX_INCLUDED), 1);
    QCOMPARE(e.header(), QStringLiteral("金額(税別)"));
    for (int id : {IDC_AMOUNT, IDC_COST_TOTAL, IDC_MARGIN, IDC_SUBTOTAL, IDC_TAX, IDC_TOTAL, IDC_DISCOUNT})
        QCOMPARE(page.itemText(id), QStringLiteral("0"));
    QVERIFY(!page.isItemEnabled(IDC_UNDO));
    QVERIFY(!page.isItemEnabled(IDC_REDO));
    // ... and its history begins anew.
    QVERIFY(!page.pressButton(IDC_UNDO));
    QVERIFY(f.boxes.boxes.isEmpty());
}

void TstEditorTable::tablesByKindAndPrintDirection_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("directions");   // BaseSettings line 31: M, N, S, D, O
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<int>("firstPage");        // pairs on the first printed page
    QTest::addColumn<bool>("costHidden");      // [Personal] Genka 1

    QTest::newRow("invoice, portrait") << 0 << "1,1,0,1,1" << 'S' << 200 << 16 << false;
    QTest::newRow("delivery slip, landscape") << 2 << "0,1,0,0,0" << 'N' << 203 << 8 << false;
    QTest::newRow("estimate, landscape in one column, no cost") << 4 << "2,0,0,0,0" << 'M' << 200 << 11 << true;
    QTest::newRow("statement, landscape in one column") << 6 << "0,0,0,2,0" << 'D' << 714 << 21 << false;
    QTest::newRow("statement, portrait, no cost") << 6 << "1,1,1,0,1" << 'D' << 720 << 24 << true;
    QTest::newRow("order, landscape") << 10 << "0,0,0,0,1" << 'O' << 203 << 8 << false;
}

void TstEditorTable::tablesByKindAndPrintDirection()
{
    QFETCH(int, page);
    QFETCH(QString, directions);
    QFETCH(char, letter);
    QFETCH(int, pairs);
    QFETCH(int, firstPage);
    QFETCH(bool, costHidden);
    AppFixture f;
    f.writeBaseSettings({{BaseTaxRate, "10"}, {BaseTaxModeMNO, "1"}, {BaseTaxModeSD, "1"},
                         {BasePrintDirection, directions}});
    if (costHidden)
        f.writeProfile(QStringLiteral("Personal"), QStringLiteral("Genka"), QStringLiteral("1"));
    QVERIFY(f.start());
    EditorUnderTest e(f, page);
    e.newDocument();
    QCOMPARE(e.table().howClass(), letter);
    QCOMPARE(e.rows().pairCount(), pairs);
    QCOMPARE(e.rows().PairLabel(firstPage - 1), QStringLiteral("1-%1").arg(firstPage));
    QCOMPARE(e.rows().PairLabel(firstPage), QStringLiteral("2-1"));
    // The cost total and the margin are not shown when costs are hidden.
    for (int id : {IDC_COST_TOTAL_CAPTION, IDC_COST_TOTAL, IDC_MARGIN_CAPTION, IDC_MARGIN})
        QCOMPARE(e.page().isItemShown(id), !costHidden);

    // The table keeps its place and width and reaches down to the page's
    // bottom, less the template's margin, whatever the window's height.
    CEditorPage &p = e.page();
    const resources::DialogControl *c = p.controlTemplate(IDC_ITEM_TABLE);
    QVERIFY(c);
    const QRect placed = p.mapDialogRect(c->rect);
    const int margin = p.mapDialogRect(QRect(QPoint(0, 0), p.dialogTemplate().size)).height() - placed.bottom() - 1;
    for (int grow : {0, 150}) {
        f.frame()->resize(f.frame()->width(), f.frame()->height() + grow);
        QCoreApplication::processEvents();
        const QRect now = p.itemRect(IDC_ITEM_TABLE);
        QCOMPARE(now.topLeft(), placed.topLeft());
        QCOMPARE(now.width(), placed.width());
        QCOMPARE(p.height() - now.bottom() - 1, margin);
    }
}

void TstEditorTable::taxModes_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("defaultMode");   // BaseSettings lines 11 and 16
    QTest::addColumn<int>("radio");             // clicked after the line is typed; 0 none
    QTest::addColumn<int>("mode");              // the page's tax mode afterwards
    QTest::addColumn<QStringList>("captions");  // IDC_TAX_CAPTION, IDC_SUM_CAPTION, IDC_TOTAL_CAPTION, column 5
    QTest::addColumn<QStringList>("figures");   // IDC_SUBTOTAL, IDC_TAX, IDC_TOTAL, IDC_AMOUNT

    // A line of 1 x 1,000 at 10 %.
    QTest::newRow("invoice, tax added by default")
        << 0 << "1" << 0 << 1 << QStringList{"消費税(10%)", "合計(税別)", "税込計", "金額(税別)"}
        << QStringList{"1,000", "100", "1,100", "1,100"};
    QTest::newRow("invoice switched to tax included")
        << 0 << "1" << IDC_TAX_INCLUDED << 0 << QStringList{"内消費税(10%)", "合計(税込)", "税込計", "金額(税込)"}
        << QStringList{"1,000", "90", "1,000", "1,000"};
    // The invoice has no radio for mode 2: none is checked, no tax is computed.
    QTest::newRow("invoice with no-tax default")
        << 0 << "2" << 0 << -1 << QStringList{"内消費税(10%)", "合計(税込)", "税込計", "金額(税込)"}
        << QStringList{"1,000", "0", "1,000", "1,000"};
    QTest::newRow("delivery slip switched to tax added")
        << 2 << "0" << IDC_TAX_ADDED << 1 << QStringList{"消費税(10%)", "合計(税別)", "税込計", "金額(税別)"}
        << QStringList{"1,000", "100", "1,100", "1,100"};
    // Without tax the tax figure says "別途必要", also after the totals ran.
    QTest::newRow("estimate with no-tax default")
        << 4 << "2" << 0 << 2 << QStringList{"消費税", "合計(税別)", "税別計", "金額(税抜)"}
        << QStringList{"1,000", "別途必要", "1,000", "1,000"};
    QTest::newRow("estimate switched to no tax")
        << 4 << "1" << IDC_TAX_EXCLUDED << 2 << QStringList{"消費税", "合計(税別)", "税別計", "金額(税抜)"}
        << QStringList{"1,000", "別途必要", "1,000", "1,000"};
    QTest::newRow("order switched back from no tax")
        << 10 << "2" << IDC_TAX_ADDED << 1 << QStringList{"消費税(10%)", "合計(税別)", "税込計", "金額(税別)"}
        << QStringList{"1,000", "100", "1,100", "1,100"};
    // A statement has no tax: its total is the sum, its captions follow the radios.
    QTest::newRow("statement, tax included")
        << 6 << "0" << 0 << 0 << QStringList{"", "合計(税込)", "", "金額(税込)"}
        << QStringList{"", "", "", "1,000"};
    QTest::newRow("statement switched to tax added")
        << 6 << "0" << IDC_TAX_ADDED << 1 << QStringList{"", "合計(税別)", "", "金額(税別)"}
        << QStringList{"", "", "", "1,000"};
}

void TstEditorTable::taxModes()
{
    QFETCH(int, page);
    QFETCH(QString, defaultMode);
    QFETCH(int, radio);
    QFETCH(int, mode);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, figures);
    AppFixture f;
    f.writeBaseSettings({{BaseTaxRate, "10"}, {BaseTaxModeMNO, defaultMode}, {BaseTaxModeSD, defaultMode}});
    QVERIFY(f.start());
    EditorUnderTest e(f, page);
    e.newDocument();
    e.typeLine(0, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1000"));
    if (radio)
        e.clickRadio(radio);
    // A later line change runs the totals again without touching the captions.
    e.typeLine(1, QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("5"));

    CEditorPage &p = e.page();
    QCOMPARE(p.working().taxMode, mode);
    const QList<int> captionIds = {IDC_TAX_CAPTION, IDC_SUM_CAPTION, IDC_TOTAL_CAPTION};
    for (int i = 0; i < captionIds.size(); ++i)
        if (!captions.at(i).isEmpty())
            QCOMPARE(p.itemText(captionIds.at(i)), captions.at(i));
    QCOMPARE(e.header(), captions.at(3));
    const QList<int> figureIds = {IDC_SUBTOTAL, IDC_TAX, IDC_TOTAL, IDC_AMOUNT};
    for (int i = 0; i < figureIds.size(); ++i)
        if (!figures.at(i).isEmpty())
            QCOMPARE(p.itemText(figureIds.at(i)), figures.at(i));
    QVERIFY(f.boxes.boxes.isEmpty());
}

// Keys: digits, "-", "." and letters as typed; "<" Home, "#" Backspace,
// "!" Delete.
void TstEditorTable::discountField_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("amount");   // IDC_AMOUNT: 11,000 after the discount

    QTest::newRow("digits become a reduction") << "123" << "-123" << "10,877";
    QTest::newRow("thousands commas") << "12345678" << "-12,345,678" << "-12,334,678";
    QTest::newRow("a minus first") << "-5" << "-5" << "10,995";
    QTest::newRow("a second minus, a point and letters are dropped") << "12-.a3" << "-123" << "10,877";
    QTest::newRow("typed in front of the minus: nothing changes") << "123<4" << "-123" << "10,877";
    QTest::newRow("backspace") << "123#" << "-12" << "10,988";
    QTest::newRow("backspace to the minus: 0") << "1#" << "0" << "11,000";
    QTest::newRow("delete empties the field") << "123!" << "" << "11,000";
}

void TstEditorTable::discountField()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, amount);
    AppFixture f;
    QVERIFY(f.start());
    EditorUnderTest e(f, 4);
    e.newDocument();
    e.typeLine(0, QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("1000"));
    CEditorPage &p = e.page();
    auto *edit = p.itemAs<CMyEditNebiki>(IDC_DISCOUNT);
    QVERIFY(edit);
    // A click selects the whole figure, so typing replaces the "0".
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(edit->selectedText(), QStringLiteral("0"));
    for (QChar c : keys) {
        if (c == u'<')
            QTest::keyClick(edit, Qt::Key_Home);
        else if (c == u'#')
            QTest::keyClick(edit, Qt::Key_Backspace);
        else if (c == u'!')
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClick(edit, char(c.unicode()));
    }
    QCOMPARE(edit->text(), shown);
    QCOMPARE(p.itemText(IDC_AMOUNT), amount);
    QCOMPARE(p.itemText(IDC_TOTAL), QStringLiteral("11,000"));
    QVERIFY(f.boxes.boxes.isEmpty());
}

void TstEditorTable::lockedDocument_data()
{
    QTest::addColumn<QString>("submit");
    QTest::addColumn<int>("working");
    QTest::newRow("submitted") << "提出済/紙" << 0;
    QTest::newRow("held by another computer") << "" << 1;
}

void TstEditorTable::lockedDocument()
{
    QFETCH(QString, submit);
    QFETCH(int, working);
    AppFixture f;
    QVERIFY(f.start());
    EditorUnderTest e(f, 2);
    e.newDocument();
    e.typeLine(0, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1000"));
    CEditorPage &p = e.page();
    if (working) {
        // Stored, then read again while another computer holds it.
        p.setItemText(IDC_CUSTOMER, QStringLiteral("山田商店"));
        f.boxes.answer(IDOK);   // saved
        QVERIFY(p.saveDocument());
        f.boxes.clear();
        const QString year = p.working().year, number = p.working().number;
        LAN_ClearBlock(false);
        f.holdBlockElsewhere(documentBlockKey(u'N', year, number), QStringLiteral("PC2"));
        p.newDocument(false, false);
        QVERIFY(p.readDocument(year, number));
        QVERIFY(p.isHeldElsewhere());
    }
    p.manageLabels().showSubmitState(submit);

    // The radio click is undone and the totals stay.
    e.clickRadio(IDC_TAX_INCLUDED);
    QCOMPARE(p.checkedRadio(IDC_TAX_INCLUDED), 1);
    QCOMPARE(p.working().taxMode, 1);
    QCOMPARE(p.itemText(IDC_TOTAL), QStringLiteral("1,100"));
    // No cell edit, no subtotal, no discount.
    e.click(2, 1);
    QVERIFY(!e.table().isEditing());
    e.click(0, 0);
    QVERIFY(p.pressButton(IDC_INSERT_SUBTOTAL));
    QCOMPARE(e.rows().GetCellText(0, 1), QStringLiteral("A"));
    auto *edit = p.itemAs<CMyEditNebiki>(IDC_DISCOUNT);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::keyClicks(edit, QStringLiteral("50"));
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), QStringLiteral("0"));
    QCOMPARE(p.itemText(IDC_AMOUNT), QStringLiteral("1,100"));
    QVERIFY(f.boxes.boxes.isEmpty());
}

void TstEditorTable::lockedPageKeepsItsLines_data()
{
    addLockRoutes();
}

// A page locked while it is open (submitted, or held by another computer)
// keeps its lines and totals: 戻 and 進 go grey, and neither a click, the
// table's keys nor the table's messages step through the history.
void TstEditorTable::lockedPageKeepsItsLines()
{
    QFETCH(int, page);
    QFETCH(LockRoute, route);
    AppFixture f;
    QVERIFY(f.start());
    EditorUnderTest e(f, page);
    pageWithHistory(e);
    lockPage(e, route);
    const QStringList locked = e.shown();

    QVERIFY(!e.page().isItemEnabled(IDC_UNDO));
    QVERIFY(!e.page().isItemEnabled(IDC_REDO));
    // Each way to a step, alone: an undo and a redo would end where they began.
    const QList<std::function<void()>> steps = {
        [&] { e.clickPageButton(IDC_UNDO); },
        [&] { e.clickPageButton(IDC_REDO); },
        [&] { QTest::keyClick(&e.table(), Qt::Key_Z, Qt::ControlModifier); },
        [&] { QTest::keyClick(&e.table(), Qt::Key_Y, Qt::ControlModifier); },
        [&] { e.page().postMessage(UM_KEY_UNDO); },
        [&] { e.page().postMessage(UM_KEY_REDO); },
    };
    for (int i = 0; i < steps.size(); ++i) {
        steps.at(i)();
        e.deliver();
        QVERIFY2(e.shown() == locked, qPrintable(QString::number(i)));
        QVERIFY(!e.page().isItemEnabled(IDC_UNDO));
        QVERIFY(!e.page().isItemEnabled(IDC_REDO));
    }
    QVERIFY(f.boxes.boxes.isEmpty());
}

void TstEditorTable::unlockedPageTakesItsHistoryBack_data()
{
    addLockRoutes();
}

// Editable again, the page's 戻 and 進 show what its history holds: the
// steps kept over the lock step again; a page read anew has none.
void TstEditorTable::unlockedPageTakesItsHistoryBack()
{
    QFETCH(int, page);
    QFETCH(LockRoute, route);
    AppFixture f;
    QVERIFY(f.start());
    EditorUnderTest e(f, page);
    pageWithHistory(e);
    lockPage(e, route);
    unlockPage(e, route);
    CEditorPage &p = e.page();
    switch (route) {
    case LockRoute::Manage:
        // 管理 keeps the redo steps: B's price comes back, and goes again.
        QVERIFY(p.isItemEnabled(IDC_UNDO));
        QVERIFY(p.isItemEnabled(IDC_REDO));
        e.clickPageButton(IDC_REDO);
        QCOMPARE(e.rows().GetCellText(2, 4), QStringLiteral("500"));
        QCOMPARE(e.rows().GetCellText(2, 5), QStringLiteral("1,000"));
        QVERIFY(!p.isItemEnabled(IDC_REDO));
        e.clickPageButton(IDC_UNDO);
        QCOMPARE(e.rows().GetCellText(2, 4), QString());
        break;
    case LockRoute::Submit:
        // The save before 提出 dropped the redo steps; B's quantity goes.
        QVERIFY(p.isItemEnabled(IDC_UNDO));
        QVERIFY(!p.isItemEnabled(IDC_REDO));
        e.clickPageButton(IDC_UNDO);
        QCOMPARE(e.rows().GetCellText(2, 2), QString());
        QVERIFY(p.isItemEnabled(IDC_REDO));
        break;
    case LockRoute::Held:
        // 同期 read the stored document: line A, and nothing to undo.
        QCOMPARE(e.rows().GetCellText(0, 1), QStringLiteral("A"));
        QCOMPARE(e.rows().GetCellText(2, 1), QString());
        QVERIFY(!p.isItemEnabled(IDC_UNDO));
        QVERIFY(!p.isItemEnabled(IDC_REDO));
        break;
    }
    QVERIFY(f.boxes.boxes.isEmpty());
}

// Until documents can be stored, "Yes" to the save question says that
// nothing was stored and keeps the lines on the page.
void TstEditorTable::yesWithARefusedSaveKeepsThePage()
{
    AppFixture f;
    QVERIFY(f.start());
    EditorUnderTest e(f, 4);
    e.newDocument();
    e.typeLine(0, QStringLiteral("Desk"), QStringLiteral("2"), QStringLiteral("1500"));
    QVERIFY(e.page().isModified());
    // No customer: the save refuses, says why, and the page stays.
    const QString notStored = QStringLiteral("得意先を入力して下さい。");
    for (int command : {ID_MITUMORI_NEW, ID_MITUMORI_LIST}) {   // 見積書 新規作成, 見積書 リスト
        f.boxes.clear();
        f.boxes.answers << IDYES << IDOK;   // save? yes; the refusal
        QVERIFY(f.frame()->commandMenu()->trigger(command));
        e.deliver();
        QCOMPARE(f.boxes.captions(), (QStringList{QStringLiteral("見積書の保存"), QStringLiteral("得意先")}));
        QCOMPARE(f.boxes.texts().at(1), notStored);
        QCOMPARE(f.view()->currentPage(), 4);
        QCOMPARE(e.rows().GetCellText(0, 1), QStringLiteral("Desk"));
        QCOMPARE(e.page().itemText(IDC_SUBTOTAL), QStringLiteral("3,000"));
        QVERIFY(e.page().isModified());
    }
}

void TstEditorTable::figuresShowWhole_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("lines");   // "typed" lines, or the whole table filled
    QTest::addColumn<QString>("margin");
    const QList<QPair<int, QString>> pages = {
        {0, "invoice"}, {2, "delivery slip"}, {4, "estimate"}, {6, "statement"}, {10, "order"}};
    for (const auto &[page, name] : pages) {
        QTest::addRow("%s, margin 100.0", qPrintable(name)) << page << "no cost" << "100.0";
        QTest::addRow("%s, margin -10.0", qPrintable(name)) << page << "dear cost" << "-10.0";
        QTest::addRow("%s, largest amounts", qPrintable(name)) << page << "largest amounts" << "100.0";
        QTest::addRow("%s, lowest margin", qPrintable(name)) << page << "lowest margin" << "";
    }
}

// Every figure label shows its whole text: the ordinary ones in their own
// font or a little smaller, the largest the totals can reach narrower.
void TstEditorTable::figuresShowWhole()
{
    QFETCH(int, page);
    QFETCH(QString, lines);
    QFETCH(QString, margin);
    AppFixture f;
    f.writeBaseSettings({{BaseTaxRate, "10"}, {BaseTaxModeMNO, "1"}, {BaseTaxModeSD, "1"}});
    QVERIFY(f.start());
    EditorUnderTest e(f, page);
    e.newDocument();
    CEditorPage &p = e.page();
    const bool ordinary = lines == u"no cost" || lines == u"dear cost";
    if (ordinary) {
        e.typeLine(0, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("1000"));
        if (lines == u"dear cost") {
            e.click(1, 4);
            e.type(QStringLiteral("1100\t"));
        }
    } else {
        const bool largest = lines == u"largest amounts";
        for (int pair = 0; pair < e.rows().pairCount(); ++pair) {
            e.rows().SetCellText(2 * pair, 2, QStringLiteral("1"));
            e.rows().SetCellText(2 * pair, 5, largest ? QStringLiteral("9,999,999,999") : QStringLiteral("1"));
            if (!largest)
                e.rows().SetCellText(2 * pair + 1, 5, QStringLiteral("9,999,999,999"));
        }
        e.table().CalcTotals();
    }
    if (!margin.isEmpty())
        QCOMPARE(p.itemText(IDC_MARGIN), margin);
    QVERIFY(p.items().figureLabels().contains(IDC_MARGIN));
    for (int id : p.items().figureLabels()) {
        auto *label = p.itemAs<CStatic>(id);
        QVERIFY(label && label->isVisible());
        const QString text = label->text();
        const qreal shown = QFontMetricsF(label->fittedFont()).horizontalAdvance(text) * label->fittedScale();
        QVERIFY2(shown <= label->contentsRect().width() + 0.01,
                 qPrintable(QStringLiteral("%1: \"%2\"").arg(id).arg(text)));
        if (ordinary)
            QCOMPARE(label->fittedScale(), 1.0);
    }
    QVERIFY(f.boxes.boxes.isEmpty());
}

void TstEditorTable::cellsOpenTheMasterDataPickers_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("picker");
    QTest::newRow("item: the catalogue") << 0 << 1 << "CDlgTreeItemB";
    QTest::newRow("quantity: the keypad") << 0 << 2 << "CDlgNum";
    QTest::newRow("unit: the units") << 0 << 3 << "CDlgUnit";
    QTest::newRow("unit price: the keypad") << 0 << 4 << "CDlgNum";
    QTest::newRow("cost price: the keypad") << 1 << 4 << "CDlgNum";
}

// In the running program F4 in a cell opens the master data's picker of its
// column.
void TstEditorTable::cellsOpenTheMasterDataPickers()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, picker);
    AppFixture f;
    QVERIFY(f.start());
    EditorUnderTest e(f, 0);
    e.newDocument();
    e.click(row, column);
    QCOMPARE(e.table().editColumn(), column);
    f.dialogs.dialogs.clear();
    QTest::keyClick(e.table().editCtrl(), Qt::Key_F4);   // the picker is cancelled
    QCOMPARE(f.dialogs.dialogs.size(), 1);
    QCOMPARE(f.dialogs.dialogs.first().className, picker);
}

// 選択項目の登録 takes the catalogue's block: held by another computer, the
// busy box names it; free, the catalogue editor opens with the lines.
void TstEditorTable::linesAreRegisteredInTheCatalogue()
{
    AppFixture f;
    QVERIFY(f.start());
    EditorUnderTest e(f, 0);
    e.newDocument();
    e.typeLine(0, QStringLiteral("Desk"), QStringLiteral("2"), QStringLiteral("1500"));
    e.table().EndCellEdit();
    e.rows().setSelected(0, true);
    e.rows().setSelected(1, true);
    f.dialogs.dialogs.clear();

    // The block refused for want of room: the store's one box, nothing more.
    {
        const FailingWrites disk(platform::WriteStep::MakeFolder, ENOSPC, f.lock() + QStringLiteral("/_CLASS_"));
        f.boxes.answer(IDOK);
        e.table().OnCommand(CTableTwinSNM::ID_REGISTER_ITEM);
        QCOMPARE(disk.failed, 1);
    }
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("ディスク容量不足")});
    QCOMPARE(f.dialogs.dialogs.size(), 0);
    f.boxes.clear();

    f.holdBlockElsewhere(QStringLiteral("_CLASS_"), QStringLiteral("PC2"));
    QStringList busy;
    expectBusyBox(f.dialogs, busy);
    e.table().OnCommand(CTableTwinSNM::ID_REGISTER_ITEM);
    QCOMPARE(busy, (QStringList{QStringLiteral("分類・項目の設定中"), QStringLiteral("PC2")}));

    QDir(f.lock()).rmdir(QStringLiteral("_CLASS_"));
    QDir(f.lock()).rmdir(QStringLiteral("PC2._CLASS_"));
    e.table().OnCommand(CTableTwinSNM::ID_REGISTER_ITEM);   // the editor is cancelled
    QCOMPARE(f.dialogs.dialogs.size(), 2);
    QCOMPARE(f.dialogs.dialogs.last().className, QStringLiteral("CDlgEditTreeItemB"));
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QVERIFY(LAN_BlockIn(QStringLiteral("_CLASS_"), nullptr));   // given back
    LAN_BlockOut(QStringLiteral("_CLASS_"), true);
}

QTEST_MAIN(TstEditorTable)
#include "tst_editortable.moc"
