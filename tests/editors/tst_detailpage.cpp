// The statement page as a user meets it: type a statement, save it, save
// it again, its number field, 提出 and back to まだ, the copy from a stored
// invoice, 同期 on a statement removed meanwhile, the fold, the layouts'
// rows, and the preview of what is stored.

#include "app/helper_app.h"
#include "helper_editors.h"

#include "controls/tabletwinsnm.h"
#include "editors/common/fieldedits.h"
#include "master/dlgcalllist.h"
#include "master/dlgcheckcombo.h"
#include "print/dlgprintviewsnmd.h"
#include "resources/ids/dlgdetailex.h"
#include "resources/ids/documenteditor.h"
#include "resources/ids/printviewbar.h"
#include "store/docstore.h"

#include "resources/ids/dlgcalllist.h"
#include "resources/ids/dlgcheckcombo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace {

// The new statement's number is built on this date: D25-030701 reads as year 25, 0307 for March 7,
// and 01 for the first of the day. Noon UTC is 21:00 in Japan, so the local date there is still
// March 7. Moving this date changes the numbers expected throughout the tests.
const QDateTime kNow(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC);
// Must stay the year of kNow, since statements are looked up in the index under it.
const QString kYear = QStringLiteral("2025");

// Puts an invoice straight into the store without an editor page, so that the copy dialog has one
// row to offer. Call it after the fixture has started. A QVERIFY that fails here returns from this
// helper only, not from the test that called it.
void storeInvoice()
{
    Document d = newDocument(docKind(u'S'));
    d.number = QStringLiteral("S25-030101");
    d.year = kYear;
    d.date = QStringLiteral("03月01日");
    // Mode 2 is the no-tax case; the copy test expects a statement to turn it into 1, tax added.
    d.taxMode = 2;
    d.customer = QStringLiteral("鈴木工業");
    d.honorific = QStringLiteral("様");
    d.subject = QStringLiteral("倉庫修繕");
    // The leading 0 is the table row. Quantity, price and amount are ready formatted text, and
    // they agree: 3 x 2,000 = 6,000.
    d.items = {{0, {QStringLiteral("屋根材"), QStringLiteral("3"), QStringLiteral("枚"), QStringLiteral("2,000"),
                    QStringLiteral("6,000")}}};
    QVERIFY(saveDocument(d, DocStoredState{false, kYear, d.number}).ok());
}

} // namespace

// The clock installer is a member, so kNow holds for as long as the test object lives. Each test
// starts an AppFixture of its own, and those that type a statement count on its number being the
// day's first, so no documents may carry over from one test to the next.
class TstDetailPage : public QObject
{
    Q_OBJECT

    const platform::ClockSeam::Installer m_clock{[] { return kNow; }};

    // Needs a started fixture. Leaves the statement page shown, filled with one item and not yet
    // saved, so a caller that needs it in the store must click save itself and queue an OK for the
    // message.
    CEditorPage *typeStatement(AppFixture &f)
    {
        // The page is looked up through the kind letter D rather than by a fixed page number.
        CEditorPage *p = f.view()->editorPage(editorKind(u'D').editorPage);
        // Clears the page before anything is typed; the kind goes back to 見積 here, which is why
        // the index later shows the reference as 見積M25-030501.
        p->newDocument(true, true);
        f.view()->showPage(editorKind(u'D').editorPage, true);
        typeInto(*p, IDC_CUSTOMER, QStringLiteral("山田商店"));
        typeInto(*p, IDC_SUBJECT, QStringLiteral("事務所改装 明細"));
        typeInto(*p, IDC_DETAIL_REF_NUMBER, QStringLiteral("M25-030501"));
        CTableTwinSNM &t = *p->items().table();
        // Column 1 is the item name; the tests read the same cell back with GetCellText(0, 1).
        clickCell(t, 0, 1);
        typeText(t.editCtrl(), QStringLiteral("机"));
        // Tab carries the edit on to the quantity cell. The digit can go through keyClicks, which
        // works with plain key codes, while the kanji above needs typeText.
        press(t.editCtrl(), Qt::Key_Tab);
        QTest::keyClicks(t.editCtrl(), QStringLiteral("2"));
        press(t.editCtrl(), Qt::Key_Return);
        // Ends cell editing before the page is handed over, so that callers start with no cell
        // still being edited.
        t.EndCellEdit();
        return p;
    }

private slots:
    void savedStatementOpensAgain();
    void numberField_data();
    void numberField();
    void submittedLocksAndNotYetUnlocks();
    void copyFromANoTaxInvoiceIsTaxAdded();
    void syncOnARemovedStatement();
    void rowsOfTheLayoutsAndTheFold();
    void previewShowsTheStoredStatement();
    void statementItemRegistersItsText();
    void pagesKeptForALook();
    void statementWordsAndChecks();
};

void TstDetailPage::savedStatementOpensAgain()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = typeStatement(f);
    // The number is already in the field before the first save; saving keeps it.
    QCOMPARE(p->itemText(IDC_DETAIL_NUMBER), QStringLiteral("D25-030701"));
    QCOMPARE(p->itemAs<QComboBox>(IDC_DETAIL_KIND)->currentText(), QStringLiteral("見積"));
    QCOMPARE(p->itemText(IDC_DETAIL_SUBMIT), QStringLiteral("まだ"));
    QVERIFY(p->isModified());
    // The answer is queued before the click because the message box opens inside the click, and
    // the test gets control back only once it is closed.
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("明細No.D25-030701 を保存しました。")});
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("明細書の保存")});
    QCOMPARE(p->itemText(IDC_DETAIL_SUBMIT), QStringLiteral("まだ"));
    QVERIFY(!p->isModified());
    const std::optional<IndexRow> row = findIndexRow(docKind(u'D'), kYear, QStringLiteral("D25-030701"));
    QVERIFY(row);
    // The third column joins the reference kind and its number without a space. Column 7, checked
    // next, holds the submission state.
    QCOMPARE(row->columns().mid(0, 5), (QStringList{kYear, QStringLiteral("D25-030701"),
                                                   QStringLiteral("見積M25-030501"), QStringLiteral("山田商店"),
                                                   QStringLiteral("事務所改装 明細")}));
    QCOMPARE(row->column(7), QStringLiteral("まだ"));
    // Saved again unchanged: nothing said.
    f.boxes.clear();
    clickButton(*p, IDC_SAVE);
    QVERIFY(f.boxes.boxes.isEmpty());

    // A fresh page is 見積 with nothing in it; the statement comes back whole.
    auto *kind = p->itemAs<QComboBox>(IDC_DETAIL_KIND);
    // Moves the kind off its default first; otherwise the check after newDocument would pass even
    // if the kind were never reset.
    kind->setCurrentIndex(2);
    p->newDocument(true, true);
    QCOMPARE(kind->currentText(), QStringLiteral("見積"));
    QVERIFY(p->itemText(IDC_DETAIL_REF_NUMBER).isEmpty());
    // Opened as the statement list opens it.
    QCOMPARE(f.view()->openDocument(docKind(u'D'), kYear, QStringLiteral("D25-030701")), ListPageHost::Opened);
    QCOMPARE(f.view()->currentPage(), 6);
    QCOMPARE(p->itemText(IDC_INPUT_GROUP), QStringLiteral("明細書 編集"));
    QCOMPARE(p->itemText(IDC_DETAIL_NUMBER), QStringLiteral("D25-030701"));
    QCOMPARE(p->itemText(IDC_DETAIL_REF_NUMBER), QStringLiteral("M25-030501"));
    QCOMPARE(p->itemText(IDC_CUSTOMER), QStringLiteral("山田商店"));
    QCOMPARE(p->items().table()->GetCellText(0, 1), QStringLiteral("机"));
    QVERIFY(!p->isModified());
    // The copy is closed for a statement opened from the store, though it stays open after the
    // first save of a new one, as statementWordsAndChecks verifies.
    QVERIFY(!p->isItemEnabled(IDC_COPY));
    // In an ordinary dialog these keys mean Cancel and OK and would close it; the page has to stay
    // visible and say nothing.
    press(p, Qt::Key_Escape);
    press(p, Qt::Key_Return);
    QVERIFY(p->isVisible());
    QVERIFY(f.boxes.boxes.isEmpty());
}

// The number field takes "" and three characters or more; "12" is refused
// there and "" by the save.
void TstDetailPage::numberField_data()
{
    // Qt Test pairs this function with numberField by its name. fieldBox is the text shown when
    // the field is left, empty for no box at all; saveBox is the text shown by the save that
    // follows.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fieldBox");
    QTest::addColumn<QString>("saveBox");
    // The refused "12" is replaced by the former number, so the save that follows succeeds under
    // D25-030701.
    QTest::newRow("12") << "12" << "３桁以上の数値で入力をお願い致します。" << "明細No.D25-030701 を保存しました。";
    QTest::newRow("empty") << "" << "" << "３桁以上の数値を入力して下さい。";
    // A number changed by hand before the first save gets a message of its own, naming both the
    // proposed number and the new one.
    QTest::newRow("123") << "123" << "" << "No.D25-030701 を、No.123 に変更して保存しました。";
    // Four characters satisfy the field's length rule, so it is the save that turns down a number
    // of nothing but zeros.
    QTest::newRow("0000") << "0000" << "" << "0000 以外の数値を入力して下さい。";
}

void TstDetailPage::numberField()
{
    QFETCH(QString, typed);
    QFETCH(QString, fieldBox);
    QFETCH(QString, saveBox);
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = typeStatement(f);
    f.boxes.answer(IDOK);
    typeInto(*p, IDC_DETAIL_NUMBER, typed);
    QCOMPARE(f.boxes.texts(), fieldBox.isEmpty() ? QStringList() : QStringList{fieldBox});
    // An accepted entry stays as typed, even an empty one; a refused entry gives way to the number
    // that stood there before.
    QCOMPARE(p->itemText(IDC_DETAIL_NUMBER), fieldBox.isEmpty() ? typed : QStringLiteral("D25-030701"));
    f.boxes.clear();
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{saveBox});
    // The expected state is read from the message: "12" and "123" end with 保存しました and are stored,
    // while the empty number and 0000 are not.
    QCOMPARE(p->isStored(), saveBox.contains(QStringLiteral("保存しました")));
}

// 提出済/紙 saved through the row locks the page; まだ chosen again is
// saved too and unlocks it.
void TstDetailPage::submittedLocksAndNotYetUnlocks()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = typeStatement(f);
    QString chosen = QStringLiteral("提出済/紙");
    // Registers what the next chooser should do. It holds chosen by reference, so the second call
    // picks まだ after the variable has been changed.
    const auto choose = [&] {
        f.dialogs.expect<CDlgCheckCombo>([&](CDlgCheckCombo &d) {
            auto *combo = d.itemAs<QComboBox>(IDC_CHECKCOMBO_STATE);
            combo->setCurrentIndex(combo->findText(chosen));
            clickButton(d, IDOK);
        });
    };
    choose();
    f.boxes.answer(IDOK);   // the new statement's save
    // On a statement not yet stored this button also saves it. The one box is that save's message;
    // the new state itself is written without a word.
    clickButton(*p, IDC_DETAIL_SUBMIT_BUTTON);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("明細No.D25-030701 を保存しました。")});
    QCOMPARE(p->itemText(IDC_DETAIL_SUBMIT), chosen);
    QVERIFY(p->isSubmitted());
    QVERIFY(p->itemAs<QLineEdit>(IDC_CUSTOMER)->isReadOnly());
    QVERIFY(!p->isItemEnabled(IDC_SAVE));
    QCOMPARE(findIndexRow(docKind(u'D'), kYear, QStringLiteral("D25-030701"))->column(7), chosen);
    // The kind combo says why it cannot change when it is entered.
    f.boxes.clear();
    f.boxes.answer(IDOK);
    // Qt delivers a focus-in event only in the active window, so the window is activated first.
    // Posted events are then run, so that anything the focus change has queued is done before the
    // boxes are compared.
    QApplication::setActiveWindow(p->window());
    p->item(IDC_DETAIL_KIND)->setFocus();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("提出済み書類は、消費税の書き換えが出来ません。 ")});

    chosen = QStringLiteral("まだ");
    // The expectation must be in place before the click, since the chooser runs within it. No box
    // answer is queued this time: the statement is already stored, so no save message is due.
    choose();
    f.boxes.clear();
    clickButton(*p, IDC_DETAIL_SUBMIT_BUTTON);
    QVERIFY(f.boxes.boxes.isEmpty());
    QVERIFY(!p->isSubmitted());
    QVERIFY(!p->itemAs<QLineEdit>(IDC_CUSTOMER)->isReadOnly());
    QVERIFY(p->isItemEnabled(IDC_SAVE));
    QCOMPARE(findIndexRow(docKind(u'D'), kYear, QStringLiteral("D25-030701"))->column(7), chosen);
    // The state goes straight to the store, so changing it leaves no unsaved edit on the page.
    QVERIFY(!p->isModified());
    QVERIFY(f.dialogs.mismatches.isEmpty());

    // An incomplete page gets the check's box and no chooser.
    p->newDocument(true, true);
    // Counts the dialogs opened so far; the same count after the click proves that no chooser
    // appeared.
    const auto opened = f.dialogs.dialogs.size();
    f.boxes.clear();
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_DETAIL_SUBMIT_BUTTON);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("得意先を入力して下さい。")});
    QCOMPARE(f.dialogs.dialogs.size(), opened);
}

void TstDetailPage::copyFromANoTaxInvoiceIsTaxAdded()
{
    AppFixture f;
    QVERIFY(f.start());
    storeInvoice();
    CEditorPage *p = f.view()->editorPage(editorKind(u'D').editorPage);
    p->newDocument(true, true);
    f.view()->showPage(editorKind(u'D').editorPage, true);
    QVERIFY(p->isChecked(IDC_COPY_ESTIMATE));
    clickButton(*p, IDC_COPY_INVOICE);
    // Sets mode 0 beforehand, so that the mode 1 found after the copy can only come from the copy
    // itself.
    clickButton(*p, IDC_TAX_INCLUDED);
    QCOMPARE(p->working().taxMode, 0);
    f.dialogs.expect<CDlgCallList>([&](CDlgCallList &d) {
        QCOMPARE(d.rowCount(), 1);
        auto &list = *d.itemAs<CListCtrl>(IDC_CALLLIST_LIST);
        // Selects and focuses the row in code, as a user's click would, because the copy button
        // needs a row to work on.
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        clickButton(d, IDC_CALLLIST_COPY);
    });
    clickButton(*p, IDC_COPY);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(p->working().taxMode, 1);
    QVERIFY(p->isChecked(IDC_TAX_ADDED));
    QCOMPARE(p->itemText(IDC_SUM_CAPTION), QStringLiteral("合計(税別)"));
    // The statement takes the invoice's number as its reference and sets the kind to 請求 to match,
    // but keeps its own D number.
    QCOMPARE(p->itemAs<QComboBox>(IDC_DETAIL_KIND)->currentText(), QStringLiteral("請求"));
    QCOMPARE(p->itemText(IDC_DETAIL_REF_NUMBER), QStringLiteral("S25-030101"));
    QCOMPARE(p->itemText(IDC_CUSTOMER), QStringLiteral("鈴木工業"));
    QCOMPARE(p->itemText(IDC_DETAIL_NUMBER), QStringLiteral("D25-030701"));
    QCOMPARE(p->items().table()->GetCellText(0, 1), QStringLiteral("屋根材"));
    // The amount is the plain 3 x 2,000, since the sum is captioned as being without tax.
    QCOMPARE(p->itemText(IDC_AMOUNT), QStringLiteral("6,000"));
    QVERIFY(p->isModified());
}

void TstDetailPage::syncOnARemovedStatement()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = typeStatement(f);
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    // Removes the statement through the store, behind the page's back; the page still shows it as
    // if it were stored.
    QCOMPARE(removeDocument(docKind(u'D'), kYear, QStringLiteral("D25-030701"), EmptiedYear::KeepIndex,
                            docIndexTexts(docKind(u'D'), QStringLiteral("Test"))),
             RowChange::Done);
    f.boxes.clear();
    // Two answers are queued, and only the last box is checked: it must report that the statement
    // could not be read.
    f.boxes.answer(IDOK, 2);
    p->OnBnClickedButtonSync();
    QCOMPARE(f.boxes.captions().last(), QStringLiteral("RELOAD"));
    QCOMPARE(f.boxes.texts().last(), QStringLiteral("No.D25-030701  の読み出しが出来ませんでした。"));
}

// The table holds 720 items, 714 in Yoko1; the fold moves the band up by
// 210 pixels and hides the input block, the unfold puts both back.
void TstDetailPage::rowsOfTheLayoutsAndTheFold()
{
    // The fourth field of setting 31 picks the layout. Both totals are whole pages: 714 is 34
    // pages of 21 items, 720 is 45 pages of 16.
    for (const auto &[layout, items] : {std::pair{QStringLiteral("2"), 714}, std::pair{QStringLiteral("1"), 720}}) {
        AppFixture f;
        // Written before start(), so that the page is built with this layout.
        f.writeBaseSettings({{31, QStringLiteral("0,0,0,%1,0").arg(layout)}});
        QVERIFY(f.start());
        CEditorPage *p = f.view()->editorPage(editorKind(u'D').editorPage);
        // Each item takes two table rows, which gives 1428 rows for 714 items and 1440 for 720.
        QCOMPARE(p->items().table()->model().rowCount(), 2 * items);
    }
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = f.view()->editorPage(editorKind(u'D').editorPage);
    f.view()->showPage(editorKind(u'D').editorPage, true);
    // The sync button serves as the marker for the band: its place is noted unfolded, compared
    // after the fold, and must match exactly after the unfold.
    const QRect sync = p->itemRect(IDC_SYNC);
    clickButton(*p, IDC_FOLD);
    QVERIFY(p->items().isFolded());
    QCOMPARE(p->itemRect(IDC_SYNC).top(), sync.top() - 210);
    QVERIFY(!p->item(IDC_DETAIL_NUMBER)->isVisible());
    clickButton(*p, IDC_FOLD);
    QVERIFY(!p->items().isFolded());
    QCOMPARE(p->itemRect(IDC_SYNC), sync);
    QVERIFY(p->item(IDC_DETAIL_NUMBER)->isVisible());
    // The statement item field is hidden from the start, so the unfold must not simply show every
    // control of the input block.
    QVERIFY(!p->item(IDC_DETAIL_ITEM)->isVisible());
}

void TstDetailPage::previewShowsTheStoredStatement()
{
    AppFixture f;
    f.writeBaseSettings({{29, QStringLiteral("0,1,2,3,4")}});
    QVERIFY(f.start());
    CEditorPage *p = typeStatement(f);
    f.boxes.answer(IDOK);
    // The preview reads the statement from the store by year and number, not from the page, so it
    // has to be saved first.
    clickButton(*p, IDC_SAVE);
    PreviewRequest r;
    r.m_cHow = u'D';
    r.m_strYear = kYear;
    r.m_strNo = QStringLiteral("D25-030701");
    f.boxes.clear();
    f.dialogs.expect<CDlgPrintViewSNMD>([&](CDlgPrintViewSNMD &d) {
        QVERIFY(d.page()->loadStatus() == PreviewDocument::Loaded);
        QCOMPARE(d.page()->pageCount(), 1);
        // No cover, seal nor stamp frames for a statement.
        QVERIFY(d.bar()->item(IDC_PREVIEW_COVER)->isHidden());
        QVERIFY(d.bar()->item(IDC_PREVIEW_SEALS)->isHidden());
        // The preview is modal: runDocumentPreview does not return until this handler ends the
        // dialog.
        d.EndDialog(IDCANCEL);
    });
    runDocumentPreview(p, r);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QVERIFY(f.boxes.boxes.isEmpty());
    QCOMPARE(documentPrintName(u'D', 0), QStringLiteral("明細書印刷"));
    QCOMPARE(documentPrintName(u'D', 1), QStringLiteral("明細書 控え印刷"));
    const IndexRow stored = *findIndexRow(docKind(u'D'), kYear, QStringLiteral("D25-030701"));
    const QStringList row = stored.columns();
    // The name runs from column 5 of the index row through the joined reference and the title to
    // the number. Column 5 is taken from the row itself, so the test does not fix its content.
    QCOMPARE(documentPdfName(documentFromRow(docKind(u'D'), stored), QStringLiteral("D25-030701")),
             QStringLiteral("%1_見積M25-030501_明細書_D25-030701.pdf").arg(row.at(5)));

    // A statement that is not stored previews as a message, never a blank page.
    r.m_strNo = QStringLiteral("D25-999999");
    // A handler that does nothing: this part asks nothing of a dialog and checks only the message.
    f.dialogs.add([](CDialogBase &) {});
    f.boxes.answer(IDOK);
    runDocumentPreview(p, r);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("明細書 No D25-999999 は、保存されていません。\nプレビュー出来ません。")});
}

// The statement item field (hidden on the page) registers its text, cut to
// 90 bytes, into the statement-item list.
void TstDetailPage::statementItemRegistersItsText()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = f.view()->editorPage(editorKind(u'D').editorPage);
    auto *item = p->itemAs<CPickerEdit>(IDC_DETAIL_ITEM);
    QVERIFY(item);
    // Each of these characters takes two bytes in Shift-JIS, so 50 of them make 100 bytes, and the
    // 90-byte limit leaves 45.
    item->setText(QString(50, u'明'));
    // One OK for the question whether to register, one for the notice that it was done.
    f.boxes.answer(IDOK, 2);
    item->OnCommand(CPickerEdit::ID_KENM_REGIST);
    QCOMPARE(f.boxes.texts(), (QStringList{QStringLiteral("明細項目フィールドの文字列を登録しますか？　　"),
                                          QStringLiteral("明細項目フィールドに登録しました。")}));
    QCOMPARE(f.boxes.captions().first(), QStringLiteral("明細項目の登録"));
    QFile list(getKenDeDst());
    QVERIFY(list.open(QIODevice::ReadOnly));
    // The list file is Shift-JIS with CRLF line ends, so the expected text is encoded and compared
    // as bytes.
    QVERIFY(list.readAll().contains(sjis::encode(QString(45, u'明')) + "\r\n"));
}

// The page with a saved statement, folded and unfolded, and its preview in
// each layout, kept beside the build as pictures for a look.
void TstDetailPage::pagesKeptForALook()
{
    AppFixture f;
    f.writeBaseSettings({{29, QStringLiteral("0,1,2,3,4")}, {31, QStringLiteral("1,1,1,1,1")}});
    QVERIFY(f.start());
    // A fixed size keeps the pictures of different runs comparable. They are not checked against
    // anything; the test only requires that they can be written.
    f.frame()->resize(1200, 800);
    // A saved statement of 18 items, a subtotal among them, opened on its page.
    Document d = newDocument(docKind(u'D'));
    d.number = QStringLiteral("D25-030701");
    d.year = kYear;
    d.referenceKind = QStringLiteral("見積");
    d.referenceNumber = QStringLiteral("M25-030501");
    d.customer = QStringLiteral("山田商店");
    d.subject = QStringLiteral("事務所改装 明細");
    d.staff = QStringLiteral("佐藤");
    d.taxMode = 1;
    // Item k sits on table row 2k, and every fourth one, from k = 0, adds a detail line on row 2k
    // + 1. The last item, k = 17, is on row 34 with an amount of 21600.
    for (int k = 0; k < 18; ++k) {
        const QString amount = QLocale::c().toString(1200 * (k + 1));
        d.items << DocItemRow{2 * k, {QStringLiteral("品目%1").arg(k + 1), QString::number(k + 1), QStringLiteral("個"),
                                      QStringLiteral("1,200"), amount}};
        if (k % 4 == 0)
            d.items << DocItemRow{2 * k + 1, {QStringLiteral("詳細 %1").arg(k + 1)}};
    }
    // Index 5 is the item for k = 4: the list holds rows 0, 1, 2, 4, 6 and then 8, because k = 0
    // added a detail line. The subtotal therefore takes over row 8, and a change to the loop would
    // shift this index.
    d.items[5] = DocItemRow{8, {QStringLiteral(" 　 【 小 計 】 "), {}, {}, {}, QStringLiteral("18,000")}};
    QVERIFY(saveDocument(d, DocStoredState{false, kYear, d.number}).ok());
    CEditorPage *p = f.view()->editorPage(editorKind(u'D').editorPage);
    p->newDocument(false, true);
    QVERIFY(p->readDocument(kYear, d.number));
    f.view()->showPage(editorKind(u'D').editorPage, false);
    const QString folder = QStringLiteral(SOLBECK_BINARY_DIR);
    QVERIFY(f.frame()->grab().save(folder + QStringLiteral("/statement_page.png")));
    clickButton(*p, IDC_FOLD);
    QVERIFY(f.frame()->grab().save(folder + QStringLiteral("/statement_page_folded.png")));
    clickButton(*p, IDC_FOLD);

    PreviewRequest r;
    r.m_cHow = u'D';
    r.m_strYear = kYear;
    r.m_strNo = d.number;
    WriteProfileString(kSecSet, QStringLiteral("PrintView"), QStringLiteral("0.8"));
    // Here the layout is changed after start(), and each preview picks it up when it opens; the
    // editor page is not rebuilt.
    for (const auto &[value, name] : {std::pair{1, "Yoko"}, std::pair{2, "Yoko1"}, std::pair{0, "Tate"}}) {
        f.writeBaseSettings({{29, QStringLiteral("0,1,2,3,4")}, {31, QStringLiteral("1,1,1,%1,1").arg(value)}});
        // The handler refers to the loop's variables, so it has to run within the same round,
        // which the modal call below ensures.
        f.dialogs.expect<CDlgPrintViewSNMD>([&](CDlgPrintViewSNMD &dlg) {
            dlg.resize(value == 0 ? 800 : 1060, value == 0 ? 1060 : 820);
            // Yoko has room for 16 items a page, so 18 need a second one; Yoko1 with 21 and Tate
            // with 24 hold them on one.
            QCOMPARE(dlg.page()->pageCount(), value == 1 ? 2 : 1);   // 18 items: 16, 21, 24 a page
            QVERIFY(dlg.grab().save(folder + QStringLiteral("/statement_preview_%1.png").arg(QLatin1String(name))));
            // ... and the same statement as the PDF export writes it.
            const QString pdf = folder + QStringLiteral("/statement_preview_%1.pdf").arg(QLatin1String(name));
            // Removes the file of an earlier run, so that its existence afterwards proves this
            // export wrote it.
            QFile::remove(pdf);
            // The file name and the OK are both queued before the button is pressed, since the
            // export asks for them while it runs.
            f.dialogs.fileAnswers << pdf;
            f.boxes.answer(IDOK);
            QVERIFY(dlg.bar()->pressButton(IDC_PREVIEW_PDF));
            QVERIFY(QFile::exists(pdf));
            dlg.EndDialog(IDCANCEL);
        });
        runDocumentPreview(p, r);
    }
    QVERIFY(f.dialogs.mismatches.isEmpty());
}

// The statement's own words: "明細書No" in the number field's boxes and the
// save-first question, "年度" for the year; its checks in the order year,
// customer, number; the copy open after the first save.
void TstDetailPage::statementWordsAndChecks()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage *p = typeStatement(f);
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    f.boxes.clear();
    // The copy and its sources stay until the page is cleared.
    for (int id : {IDC_COPY, IDC_COPY_ESTIMATE, IDC_COPY_DELIVERY, IDC_COPY_INVOICE, IDC_DETAIL_COPY_STATEMENT})
        QVERIFY(p->isItemEnabled(id));

    // A change, then the preview: asked by the statement's number.
    typeInto(*p, IDC_SUBJECT, QStringLiteral("別件"));
    // Cancel stops both the save and the preview, so no dialog is expected, and the page stays
    // modified for the next step.
    f.boxes.answer(IDCANCEL);
    clickButton(*p, IDC_PREVIEW);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("明細書No D25-030701 を、保存してから次の処理に進みます。\nよろしいですか？")});
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("明細書の保存")});
    f.boxes.clear();
    // Another year: the statement's question, Cancel stores nothing.
    p->setItemText(IDC_YEAR, QStringLiteral("2024"));
    // Cancel here refuses the move to the other year; isModified still being true shows that the
    // save did not go through.
    f.boxes.answer(IDCANCEL);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(),
             QStringList{QStringLiteral("年度が変更されています、\nデータは変更された年度のデータとして保存されます、\nよろしいですか？")});
    QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("年度変更保存")});
    QVERIFY(p->isModified());
    f.boxes.clear();

    // A new statement: the stored number is refused where it is typed.
    p->newDocument(true, true);
    // Two refusals follow, one for a number in use and one for a number too short, and each needs
    // its own OK.
    f.boxes.answer(IDOK, 2);
    typeInto(*p, IDC_DETAIL_NUMBER, QStringLiteral("D25-030701"));
    typeInto(*p, IDC_DETAIL_NUMBER, QStringLiteral("12"));
    QCOMPARE(f.boxes.texts(), (QStringList{QStringLiteral("明細書No D25-030701 は使われています。"),
                                          QStringLiteral("３桁以上の数値で入力をお願い致します。")}));
    QCOMPARE(f.boxes.captions(), (QStringList{QStringLiteral("明細書No"), QStringLiteral("明細書No")}));
    f.boxes.clear();
    // Year, customer, number: the first that fails is said.
    typeInto(*p, IDC_DETAIL_NUMBER, QString());
    // Year, customer and number are all wrong at this point, yet only the year is reported. Each
    // step below mends one of them, so the next save reaches the next check.
    p->setItemText(IDC_YEAR, QStringLiteral("25"));
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    p->setItemText(IDC_YEAR, kYear);
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    typeInto(*p, IDC_CUSTOMER, QStringLiteral("山田商店"));
    f.boxes.answer(IDOK);
    clickButton(*p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), (QStringList{QStringLiteral("西暦 ４桁の数値を入力して下さい。"),
                                          QStringLiteral("得意先を入力して下さい。"),
                                          QStringLiteral("３桁以上の数値を入力して下さい。")}));
    // The save captions its number box 明細No, while the field's own boxes above say 明細書No; the two
    // must not be merged.
    QCOMPARE(f.boxes.captions(),
             (QStringList{QStringLiteral("年度"), QStringLiteral("得意先"), QStringLiteral("明細No")}));
    QVERIFY(!p->isStored());
}

// Creates the QApplication that the widgets need and runs the slots. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstDetailPage)
#include "tst_detailpage.moc"
