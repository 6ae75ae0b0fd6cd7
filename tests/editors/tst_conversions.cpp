// Conversions and copies between the editor pages as a user meets them:
// 請求書作成 on a stored estimate, the invoice saved and opened again; the
// recall list of コピー taken or closed by every way a user has, and the
// copy whose lines the share leaves unanswered or refuses; a source
// another computer stored with a control character; and the
// page's refusals around them (a changed target, a held source, 却下, a
// submitted document's conditions).

#include "app/helper_app.h"
#include "store/helper_store.h"

#include "controls/tabletwinsnm.h"
#include "editors/common/dlginformation.h"
#include "editors/common/dlgmitumorisub.h"
#include "master/dlgcalllist.h"
#include "model/numbertext.h"
#include "resources/ids/dlgcalllist.h"
#include "resources/ids/dlgdetailex.h"
#include "resources/ids/dlginformation.h"
#include "resources/ids/documenteditor.h"
#include "store/docstore.h"
#include "store/lan.h"

#include "platform/win/listctrl.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QWindow>

#include <algorithm>
#include <cerrno>

namespace {

const QDateTime kNow(QDate(2025, 3, 7), QTime(12, 0), Qt::UTC);

// Sends the key straight to the widget, then delivers the posted events, so that work the key only
// queued is done before the next check looks at the result.
void press(QWidget *w, Qt::Key key)
{
    QTest::keyClick(w, key);
    QCoreApplication::sendPostedEvents();
}

// QAbstractButton::click does nothing on a disabled button, so the enabled state is checked first;
// otherwise a button wrongly switched off would show up only as a puzzling failure later on. A
// failed check leaves this helper only, and the calling test runs on.
void clickButton(CDialogBase &p, int id)
{
    auto *b = p.itemAs<QAbstractButton>(id);
    QVERIFY(b);
    QVERIFY2(b->isEnabled(), qPrintable(QString::number(id)));
    b->click();
    QCoreApplication::sendPostedEvents();
}

// A stored document as another session left it: an estimate of six lines
// without tax and with the rounding discount -1,234, or whatever `edit` makes.
QString storeDocument(QChar letter, const QString &year, const QString &customer,
                      const std::function<void(Document &)> &edit = {})
{
    // Goes through the same saveDocument call as real documents and returns the number it was
    // stored under, or an empty string when the save fails. The number is proposed from what the
    // store already holds for that year, so several calls in one test get different numbers.
    Document d = newDocument(docKind(letter));
    d.year = year;
    d.number = proposeDocumentNumber(docKind(letter), year).value_or(QString());
    d.date = QStringLiteral("03月05日");
    d.customer = customer;
    d.honorific = QStringLiteral("様");
    d.subject = QStringLiteral("事務所改装");
    d.staff = QStringLiteral("佐藤");
    d.taxMode = TaxNone;
    d.rate = QStringLiteral("10");
    d.discount = QStringLiteral("-1,234");
    d.amount = QStringLiteral("58,766");
    d.manage[kManageMemo] = QStringLiteral("至急");
    // Each pass adds a named row with price and a row below it with a name only, at table rows 2i
    // and 2i+1: rows 0 to 5 in all. Three times 20,000 is 60,000, and the discount of -1,234 gives
    // the amount 58,766 set above.
    for (int i = 0; i < 3; ++i) {
        d.items << DocItemRow{2 * i, {QStringLiteral("机%1").arg(i), QStringLiteral("1"), QStringLiteral("台"),
                                      QStringLiteral("20,000"), QStringLiteral("20,000")}}
                << DocItemRow{2 * i + 1, {QStringLiteral("天板%1").arg(i), QString(), QString(), QString(), QString()}};
    }
    // Runs last, over the finished defaults, so a test changes only the fields it cares about. The
    // amount is not worked out again after an edit to the lines or the discount.
    if (edit)
        edit(d);
    // The document was not read from the store, so an empty stored state goes with it.
    const DocSaveResult r = saveDocument(d, DocStoredState{});
    return r.ok() ? r.number : QString();
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The line of an index that holds a document's number in its column 1.
QByteArray indexRowOf(const QByteArray &index, const QString &number)
{
    // The tabs on both sides make the match a whole cell: a search for S25-030701 passes over a
    // cell that merely begins with it. No match gives an empty array, so callers also check for
    // text the row must hold.
    for (const QByteArray &line : index.split('\n')) {
        if (line.contains('\t' + number.toLatin1() + '\t'))
            return line;
    }
    return QByteArray();
}

// Whether bytes hold a control byte no stored text may hold (TAB, CR and LF
// are the files' own).
bool holdsControlByte(const QByteArray &bytes)
{
    // The cast to uchar matters where char is signed: the high bytes of Shift-JIS text would be
    // negative there and count as below 0x20. Looking byte by byte works for this encoding, since
    // the second byte of a two-byte character is never below 0x40 and never 0x7F.
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        return (uchar(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') || uchar(c) == 0x7F;
    });
}

// Reads the name column of rows 0 to rows-1. Asking for one row more than the document fills shows
// that nothing follows the last line.
QStringList itemTexts(CTableTwinSNM &t, int rows)
{
    QStringList cells;
    for (int r = 0; r < rows; ++r)
        cells << t.GetCellText(r, 1);
    return cells;
}

} // namespace

// The test object holds the clock installer as a member, so the fixed time is in force for as long
// as the object lives, through every test function. Qt Test runs the private slots as tests and
// calls a slot ending in _data first, to fill the rows its namesake fetches.
class TstConversions : public QObject
{
    Q_OBJECT

    const platform::ClockSeam::Installer m_clock{[] { return kNow; }};

    // Reads a document of 2025 into the page of its kind and shows that page only when the read
    // succeeded; otherwise the result is null. The year is fixed here, so documents stored under
    // another year cannot be opened this way.
    CEditorPage *open(AppFixture &f, QChar letter, const QString &number)
    {
        CEditorPage *p = f.view()->editorPage(editorKind(letter).editorPage);
        p->newDocument(false, false);
        if (!p->readDocument(QStringLiteral("2025"), number))
            return nullptr;
        f.view()->showPage(editorKind(letter).editorPage, false);
        return p;
    }

private slots:
    void estimateBecomesInvoiceSavedAndReopened();
    void changedTargetIsAskedFirst_data();
    void changedTargetIsAskedFirst();
    void changedSourceIsSavedFirst();
    void heldSourceAndManagementSayWhy();
    void aSourceRowAnotherComputerStoredIsNotConverted();
    void rejectionDisablesConversions();
    void recallListTakesOrCloses_data();
    void recallListTakesOrCloses();
    void recallListYearsSortingAndFolders();
    void recallListRefusesABadNumber();
    void copySourceRadiosOpenTheirKindsList_data();
    void copySourceRadiosOpenTheirKindsList();
    void conditionsAskFirstAndKeepSubmittedText();
    void storedControlCharactersLeaveTheNewDocument_data();
    void storedControlCharactersLeaveTheNewDocument();
};

// Follows one estimate all the way: conversion, the unsaved invoice on its page, the save, and a
// second read from the store. The estimate's index is compared byte for byte after the conversion
// and again at the end, as neither step may write to it.
void TstConversions::estimateBecomesInvoiceSavedAndReopened()
{
    AppFixture f;
    QVERIFY(f.start());
    const QString number = storeDocument(u'M', QStringLiteral("2025"), QStringLiteral("山田商店"));
    QVERIFY(!number.isEmpty());
    const QString estimateIndex = docIndexFile(docKind(u'M'), QStringLiteral("2025"));
    const QByteArray before = fileBytes(estimateIndex);
    CEditorPage *estimate = open(f, u'M', number);
    QVERIFY(estimate);

    f.boxes.answer(IDOK);   // "見積書No.%s から請求書を作成します！ ..."
    clickButton(*estimate, IDC_MAKE_INVOICE);
    QCOMPARE(f.boxes.texts().value(0),
             QStringLiteral("見積書No.%1 から請求書を作成します！ よろしいですか？　").arg(number));
    // Pages are addressed by index in these tests: 0 is the invoice, 2 the delivery slip and 4 the
    // estimate.
    QCOMPARE(f.view()->currentPage(), 0);
    CEditorPage &invoice = *f.view()->editorPage(0);
    QCOMPARE(invoice.itemText(IDC_CUSTOMER), QStringLiteral("山田商店"));
    QCOMPARE(invoice.itemText(IDC_INPUT_GROUP), QStringLiteral("請求書 新規作成"));
    // No tax in the estimate: the invoice adds tax and carries the discount
    // as the rounding row after the last line.
    QCOMPARE(invoice.checkedRadio(IDC_TAX_INCLUDED), 1);
    // The estimate's six rows take table rows 0 to 5, so the rounding row lands on row 6. Column 1
    // holds the name and column 5 the sum.
    QCOMPARE(invoice.items().table()->GetCellText(6, 1), QStringLiteral("端数値引"));
    QCOMPARE(invoice.items().table()->GetCellText(6, 5), QStringLiteral("-1,234"));
    // The converted invoice exists only on the page so far: it counts as an unsaved change, and
    // copying another document over it is not offered.
    QVERIFY(invoice.isModified());
    QVERIFY(!invoice.isItemEnabled(IDC_COPY));
    QCOMPARE(fileBytes(estimateIndex), before);

    // Drops the boxes recorded so far, so that the comparison below can demand that saving showed
    // exactly one box.
    f.boxes.clear();
    f.boxes.answer(IDOK);   // "請求No.S25-030701 を保存しました。"
    clickButton(invoice, IDC_SAVE);
    // Taken from the page after the save, since the box must name the number the invoice really
    // got.
    const QString invoiceNo = invoice.itemText(IDC_NUMBER);
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("請求No.%1 を保存しました。").arg(invoiceNo)});
    QVERIFY(!invoice.isModified());

    // Reading the invoice back replaces what the page held in memory, so the checks below see what
    // the store kept: the tax mode, the memo carried over from the estimate, and the lines.
    CEditorPage *reopened = open(f, u'S', invoiceNo);
    QVERIFY(reopened);
    QCOMPARE(reopened->working().taxMode, int(TaxAdded));
    QCOMPARE(reopened->working().manage.value(kManageMemo), QStringLiteral("至急"));
    // Eight rows are read for seven filled ones: six from the estimate, the rounding row, and an
    // empty one that proves the end.
    QCOMPARE(itemTexts(*reopened->items().table(), 8),
             (QStringList{"机0", "天板0", "机1", "天板1", "机2", "天板2", "端数値引", ""}));
    QCOMPARE(fileBytes(estimateIndex), before);
}

void TstConversions::changedTargetIsAskedFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("converted");
    QTest::newRow("cancel keeps the typed invoice") << int(IDCANCEL) << false;
    QTest::newRow("no drops it") << int(IDNO) << true;
}

// The delivery page holds a typed, unsaved slip when the estimate is converted into one. The
// answer to the save question decides: Cancel stops the conversion and keeps the slip, No gives
// the slip up for the converted one.
void TstConversions::changedTargetIsAskedFirst()
{
    QFETCH(int, answer);
    QFETCH(bool, converted);
    AppFixture f;
    QVERIFY(f.start());
    const QString number = storeDocument(u'M', QStringLiteral("2025"), QStringLiteral("山田商店"));
    CEditorPage &delivery = *f.view()->editorPage(2);
    delivery.newDocument(true, true);
    delivery.setItemText(IDC_CUSTOMER, QStringLiteral("打ちかけ商店"));
    QVERIFY(delivery.isModified());
    CEditorPage *estimate = open(f, u'M', number);

    // The order of the answers is the order of the boxes: the first confirms the conversion, the
    // second answers the question about the unsaved target. The captions compared below hold the
    // code to that order.
    f.boxes.answer(IDOK).answer(answer);
    clickButton(*estimate, IDC_MAKE_DELIVERY);
    QCOMPARE(f.boxes.captions(), (QStringList{"納品書作成", "納品書の保存"}));
    QCOMPARE(f.boxes.texts().value(1), QStringLiteral("納品No %1 は更新されてます、保存しますか？")
                                           .arg(delivery.itemText(IDC_NUMBER)));
    QCOMPARE(delivery.itemText(IDC_CUSTOMER),
             converted ? QStringLiteral("山田商店") : QStringLiteral("打ちかけ商店"));
    // open left the estimate page, 4, in front. A cancelled conversion must stay there, and a
    // completed one moves to the delivery page, 2.
    QCOMPARE(f.view()->currentPage(), converted ? 2 : 4);
    if (converted)   // the delivery slip keeps the estimate's no-tax mode
        QCOMPARE(delivery.checkedRadio(IDC_TAX_INCLUDED), 2);
}

// Here the unsaved change is on the source page, so the save question comes before the conversion
// question, the reverse of changedTargetIsAskedFirst. The invoice then carries the rewritten
// subject, not the one stored at first.
void TstConversions::changedSourceIsSavedFirst()
{
    AppFixture f;
    QVERIFY(f.start());
    const QString number = storeDocument(u'N', QStringLiteral("2025"), QStringLiteral("山田商店"));
    CEditorPage *delivery = open(f, u'N', number);
    delivery->setItemText(IDC_SUBJECT, QStringLiteral("書き直した件名"));

    f.boxes.answer(IDOK).answer(IDOK);
    clickButton(*delivery, IDC_MAKE_INVOICE);
    QCOMPARE(f.boxes.captions(), (QStringList{"納品書の保存", "請求書作成"}));
    QCOMPARE(f.view()->editorPage(0)->itemText(IDC_SUBJECT), QStringLiteral("書き直した件名"));
    QCOMPARE(f.view()->currentPage(), 0);
}

void TstConversions::heldSourceAndManagementSayWhy()
{
    AppFixture f;
    QVERIFY(f.start());
    const QString number = storeDocument(u'N', QStringLiteral("2025"), QStringLiteral("山田商店"));
    // The hold has to be in place before the page opens the document, because the page is expected
    // to know about it as soon as it has read it.
    f.holdBlockElsewhere(documentBlockKey(u'N', QStringLiteral("2025"), number), QStringLiteral("PC2"));
    CEditorPage *delivery = open(f, u'N', number);
    QVERIFY(delivery->isHeldElsewhere());
    // Counted after opening, so that dialogs shown while the application started do not count as
    // part of the clicks below.
    const auto opened = f.dialogs.dialogs.size();   // the splash
    QStringList busy;

    // Each expected busy box adds two strings to the same list, the state and the name of the
    // holding computer, so two clicks leave four entries. The expectation is set before its click,
    // since the box comes up during the click.
    expectBusyBox(f.dialogs, busy);
    clickButton(*delivery, IDC_MAKE_INVOICE);
    expectBusyBox(f.dialogs, busy);
    clickButton(*delivery, IDC_MANAGE);
    QCOMPARE(busy, (QStringList{"作業中", "PC2", "作業中", "PC2"}));
    QVERIFY(f.boxes.boxes.isEmpty());
    QCOMPARE(f.dialogs.dialogs.size(), opened + 2);   // the two busy boxes and nothing else
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(f.view()->currentPage(), 2);
}

// A stored estimate saved under another number ends not known with the
// share silent, and another computer stores its estimate under the freed
// number. The user answers いいえ to saving first as the list opens (the
// page keeps what was typed) and puts the number back: the page shows its
// stored estimate again. 請求書作成 finds the other computer's estimate at
// the page's number and makes no invoice of it.
void TstConversions::aSourceRowAnotherComputerStoredIsNotConverted()
{
    AppFixture f;
    QVERIFY(f.start());
    const DocKind &kind = docKind(u'M');
    const QString year = QStringLiteral("2025");
    const QString number = storeDocument(u'M', year, QStringLiteral("山田商店"));
    CEditorPage *estimate = open(f, u'M', number);
    QVERIFY(estimate);
    const QString index = docIndexFile(kind, year);
    // Typed as the window system delivers keys: to the page's window, which
    // hands them to the focused field.
    auto *field = estimate->itemAs<QLineEdit>(IDC_NUMBER);
    // A widget gets the keyboard focus only in an active window, and keys sent to the window go to
    // whichever widget has the focus.
    QApplication::setActiveWindow(estimate->window());
    field->setFocus();
    field->selectAll();
    QWindow *window = estimate->window()->windowHandle();
    QVERIFY(window);
    // Iterating over a QByteArray stops at its last character, while a plain string literal would
    // also send its terminating zero as a key. The Tab that follows leaves the field, as a user
    // would after typing the number.
    for (const char key : QByteArrayLiteral("M25-030750"))
        QTest::keyClick(window, key);
    QTest::keyClick(window, Qt::Key_Tab);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(field->text(), QStringLiteral("M25-030750"));
    {
        // The share falls silent only when the save comes to place the index file, so the steps
        // before that still get answers. The silence is declared before the hook that refers to it
        // and so outlives it; both end with this block, and later steps reach the share again.
        ShareSilence silence({}, 8000);
        const PlacingSeam::Installer placing([&](const QString &path) {
            if (path == index)
                silence.start();
        });
        f.boxes.answer(IDOK);
        clickButton(*estimate, IDC_SAVE);
    }
    // With the share silent at that point the save cannot tell whether the index was written, so
    // the message claims neither success nor failure.
    QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("共有フォルダが応答しませんでした。\n保存されたかどうか確認出来ませんでした。\n"
                                                         "一覧を開き直して確認してから、保存して下さい。")});
    f.boxes.clear();
    {
        // Inside this block the program passes for the computer PC2, with a server clock 61
        // seconds ahead. Both settings end with the block, before the page is used again.
        const platform::ComputerNameSeam::Installer other(QStringLiteral("PC2"));
        const ServerClockSeam::Installer later([](const QDateTime &t) { return t.addSecs(61); });
        // The old number's line file is removed before the other save. storeDocument takes
        // whatever number is proposed, so the comparison proves that the old number was free again
        // and now belongs to the estimate of PC2.
        QVERIFY(QFile::remove(docItemPath(kind, year, number)));
        QCOMPARE(storeDocument(u'M', year, QStringLiteral("鈴木工業"),
                               [](Document &d) { d.items = {{0, {QStringLiteral("椅子")}}}; }),
                 number);
    }
    // The state PC2 left behind; the refused conversion must leave these bytes untouched.
    const QByteArray theirIndex = fileBytes(index);
    f.boxes.answer(IDNO);   // "見積No.... は更新されてます、保存しますか？"
    clickButton(*estimate, IDC_LIST_PAGE);
    f.view()->showPage(editorKind(u'M').editorPage, false);
    QCOMPARE(estimate->itemText(IDC_NUMBER), QStringLiteral("M25-030750"));
    QVERIFY(estimate->isModified());
    // With its old number back the page matches the document it first read and no longer counts as
    // modified. The conversion therefore asks for no save, and the other computer's document has
    // to be noticed by looking at the store.
    estimate->setItemText(IDC_NUMBER, number);
    QVERIFY(!estimate->isModified());
    f.boxes.clear();

    // One answer for the usual confirmation and one for the refusal that follows it. The exact
    // list of texts shows that no save question came between them.
    f.boxes.answer(IDOK).answer(IDOK);
    clickButton(*estimate, IDC_MAKE_INVOICE);
    QCOMPARE(f.boxes.texts(), (QStringList{QStringLiteral("見積書No.%1 から請求書を作成します！ よろしいですか？　").arg(number),
                                           QStringLiteral("No.%1 には、他のコンピュータで別の書類が保存されています。\n"
                                                          "請求書は作成していません。\n"
                                                          "一覧を開き、この書類がどの番号で保存されているか確認して下さい。")
                                               .arg(number)}));
    QCOMPARE(f.boxes.captions().value(1), QStringLiteral("請求書作成"));
    QCOMPARE(f.view()->currentPage(), editorKind(u'M').editorPage);
    CEditorPage &invoice = *f.view()->editorPage(0);
    // An empty customer and an empty first line show that the refusal came before anything was put
    // on the invoice page.
    QVERIFY(invoice.itemText(IDC_CUSTOMER).isEmpty());
    QVERIFY(invoice.items().table()->GetCellText(0, 1).isEmpty());
    QCOMPARE(fileBytes(index), theirIndex);
}

// Checks two separate reasons for a disabled conversion. At first only the invoice button is off,
// because an invoice was already made; after the rejection both buttons are off and the rejection
// takes the place of the made marks.
void TstConversions::rejectionDisablesConversions()
{
    AppFixture f;
    QVERIFY(f.start());
    // Slot 8 of the management values marks that an invoice was made. The value 1 there shows the
    // mark on the page and disables the button.
    const QString number = storeDocument(u'M', QStringLiteral("2025"), QStringLiteral("山田商店"),
                                         [](Document &d) { d.manage[8] = QStringLiteral("1"); });
    CEditorPage *estimate = open(f, u'M', number);
    QCOMPARE(estimate->itemText(IDC_MADE_MARK), QStringLiteral("請求書作成済"));
    QVERIFY(!estimate->isItemEnabled(IDC_MAKE_INVOICE));

    // The management dialog writes 成約 "却下" and both made-marks.
    f.dialogs.expect<CDlgInformation>([](CDlgInformation &d) {
        // The handler runs while the dialog is open, inside the click further down. Saving does
        // not close the dialog, so it is closed with Cancel afterwards.
        auto *contract = d.itemAs<QComboBox>(IDC_INFO_CONTRACT);
        contract->setCurrentIndex(contract->findText(QStringLiteral("却下")));
        d.setCheck(IDC_INFO_SLIP_MADE, 1);
        d.pressButton(IDC_INFO_SAVE);
        d.pressButton(IDCANCEL);
    });
    f.boxes.answer(IDOK);   // 管理情報を更新しました。
    clickButton(*estimate, IDC_MANAGE);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QVERIFY(!estimate->isItemEnabled(IDC_MAKE_INVOICE));
    QVERIFY(!estimate->isItemEnabled(IDC_MAKE_DELIVERY));
    // The marks were stored in the dialog just now and still stay hidden: a rejected estimate
    // shows the rejection alone.
    QCOMPARE(estimate->itemText(IDC_MADE_MARK), QString());
    QCOMPARE(estimate->itemText(IDC_MADE_MARK2), QString());
    QCOMPARE(estimate->itemText(IDC_MANAGE_VALUE), QStringLiteral("却下"));
}

void TstConversions::recallListTakesOrCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("linesError");  // what the read of the picked one's lines fails with; 0 none
    QTest::newRow("コピー実行") << "button" << true << 0;
    QTest::newRow("Enter") << "enter" << true << 0;
    QTest::newRow("double click") << "double" << true << 0;
    QTest::newRow("context menu") << "menu" << true << 0;
    QTest::newRow("Esc") << "esc" << false << 0;
    QTest::newRow("閉じる") << "close" << false << 0;
    QTest::newRow("title bar") << "window" << false << 0;
    // The share did not answer: the lines may well be there, nothing is taken.
    QTest::newRow("コピー実行, the share silent at the lines") << "button" << false << EIO;
    // The share refused them: the header comes without them.
    QTest::newRow("コピー実行, the lines refused") << "button" << true << EACCES;
}

// One body serves the seven ways of ending the list and the two read errors. The estimate page
// starts empty, so a customer on it afterwards can only come from the picked invoice.
void TstConversions::recallListTakesOrCloses()
{
    QFETCH(QString, how);
    QFETCH(bool, taken);
    QFETCH(int, linesError);
    AppFixture f;
    QVERIFY(f.start());
    // Two invoices make sure the picked row matters: the second one is taken. It is cut to its
    // first two rows, so table row 2 must stay empty after copying.
    storeDocument(u'S', QStringLiteral("2025"), QStringLiteral("一番商店"), [](Document &d) {
        d.taxMode = TaxAdded;
        d.discount = QStringLiteral("-100");
    });
    const QString picked = storeDocument(u'S', QStringLiteral("2025"), QStringLiteral("二番商店"), [](Document &d) {
        d.taxMode = TaxAdded;
        d.items.resize(2);
    });
    const QString lines = docItemPath(docKind(u'S'), QStringLiteral("2025"), picked);
    // Only the read of the picked document's line file fails; other reads get 0 and go on as
    // usual, so the list itself still fills.
    const FileReadSeam::Installer reads([&](const QString &path) { return path == lines ? linesError : 0; });
    // Kept so that only log entries added by this copy are compared later.
    const QStringList logged = TestStore::errorLogs();
    CEditorPage &estimate = *f.view()->editorPage(4);
    estimate.newDocument(true, true);
    f.view()->showPage(4, true);
    const QString ownNumber = estimate.itemText(IDC_NUMBER);
    const int ownTaxMode = estimate.checkedRadio(IDC_TAX_INCLUDED);
    clickButton(estimate, IDC_COPY_INVOICE);

    const auto opened = f.dialogs.dialogs.size();
    f.dialogs.expect<CDlgCallList>([&](CDlgCallList &d) {
        QCOMPARE(d.caption(), QStringLiteral("個人フォルダの、請求書データをコピー"));
        // No shared folder is set up in this test, so the list offers the personal folder alone.
        // recallListYearsSortingAndFolders covers the shared one.
        QVERIFY(!d.isItemEnabled(IDC_CALLLIST_SHARED));
        QCOMPARE(d.rowCount(), 2);
        auto &list = *d.itemAs<CListCtrl>(IDC_CALLLIST_LIST);
        // The second saved stands first (same date, saved last).
        QCOMPARE(d.cellText(0, 2), QStringLiteral("二番商店"));
        // Enter without a row taken leaves the dialog open.
        list.setFocus();
        press(&list, Qt::Key_Return);
        QVERIFY(!d.isEnded());
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        QRect cell;
        QVERIFY(list.GetSubItemRect(0, 2, LVIR_BOUNDS, &cell));
        if (how == u"button") {
            clickButton(d, IDC_CALLLIST_COPY);
        } else if (how == u"enter") {
            press(&list, Qt::Key_Return);
        } else if (how == u"double") {
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell.center());
        } else if (how == u"menu") {
            f.dialogs.menuAnswers << CCallListBase::ID_CALL_COPY;
            // The reply to the context menu is queued on the line before, because the menu opens
            // while the right click is still being handled.
            QTest::mouseClick(list.viewport(), Qt::RightButton, {}, cell.center());
        } else if (how == u"esc") {
            press(&list, Qt::Key_Escape);
        } else if (how == u"close") {
            clickButton(d, IDCANCEL);
        } else {
            d.close();
        }
        QVERIFY(d.isEnded());
    });
    // A box is expected only when the read of the lines fails, and its answer must be waiting
    // before the copy starts.
    if (linesError)
        f.boxes.answer(IDOK);
    clickButton(estimate, IDC_COPY);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(f.dialogs.dialogs.size(), opened + 1);
    // The two errors end differently. With EIO the share gave no answer, so nothing is taken and
    // the failure is logged; with EACCES the refusal is certain, so the header is copied and a box
    // names the file that could not be read.
    if (linesError == EIO) {
        QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("共有フォルダが応答しませんでした。\nもう一度やり直して下さい。")});
        QCOMPARE(f.boxes.captions(), QStringList{QStringLiteral("システム障害回避")});
        QCOMPARE(TestStore::errorLogs().mid(logged.size()),
                 QStringList{QStringLiteral("請求書IDファイルの状態が確認出来ませんでした [ Read(id) ]\n") + lines});
    } else if (linesError) {
        QCOMPARE(f.boxes.texts(), QStringList{QStringLiteral("IDファイルの読み出しが出来ませんでした。\n->") + lines});
    } else {
        QVERIFY(f.boxes.boxes.isEmpty());
    }
    QCOMPARE(estimate.itemText(IDC_CUSTOMER), taken ? QStringLiteral("二番商店") : QString());
    QCOMPARE(estimate.items().table()->GetCellText(0, 1), taken && !linesError ? QStringLiteral("机0") : QString());
    QCOMPARE(estimate.items().table()->GetCellText(2, 1), QString());
    // A copy brings the source's tax mode along, here radio 1 for added tax, but the page keeps
    // its own number. When nothing is taken, the radio stays as it was before and the page is not
    // modified.
    QCOMPARE(estimate.checkedRadio(IDC_TAX_INCLUDED), taken ? 1 : ownTaxMode);
    QCOMPARE(estimate.itemText(IDC_NUMBER), ownNumber);
    QCOMPARE(estimate.isModified(), taken);
}

// Opens the dialog directly rather than from a page, since years, sorting and the change of folder
// belong to the list itself.
void TstConversions::recallListYearsSortingAndFolders()
{
    AppFixture f;
    // The data store is shared: the personal folder keeps its own copies.
    const QString shared = f.home() + QStringLiteral("/share");
    QDir().mkpath(shared);
    f.writeProfile(kSecSet, QStringLiteral("ReceptF"), shared);
    f.boxes.answer(IDYES);   // a new data store there
    QVERIFY(f.start());
    f.boxes.clear();
    storeDocument(u'M', QStringLiteral("2025"), QStringLiteral("あ商店"));
    storeDocument(u'M', QStringLiteral("2025"), QStringLiteral("い商店"));
    storeDocument(u'M', QStringLiteral("2024"), QStringLiteral("昨年商店"));
    const QString mitumori = docKindFolder(docKind(u'M'));
    // Folder names that are no plausible year must not reach the combo box. The empty folder 2027
    // does reach it, so a year is offered for its folder even when nothing is stored there.
    for (const char *odd : {"1999", "9001", "20245", "abcd"})
        QDir().mkpath(mitumori + u'/' + QString::fromLatin1(odd));
    QDir().mkpath(mitumori + QStringLiteral("/2027"));
    QDir().mkpath(personalKindFolder(docKind(u'M')) + QStringLiteral("/2023"));

    CDlgCallList list;
    // Chooses the kind that is listed: 2 stands for estimates here, and 1 for delivery slips in
    // recallListRefusesABadNumber.
    list.m_nSource = 2;
    f.dialogs.expect<CDlgCallList>([&](CDlgCallList &d) {
        QCOMPARE(d.caption(), QStringLiteral("共有フォルダの、見積書データをコピー"));
        auto &combo = *d.itemAs<QComboBox>(IDC_CALLLIST_YEAR);
        QStringList years;
        for (int i = 0; i < combo.count(); ++i)
            years << combo.itemText(i);
        QCOMPARE(years, (QStringList{"2027", "2025", "2024"}));
        // The combo shows the year that is listed.
        QCOMPARE(combo.currentText(), QStringLiteral("2025"));
        QCOMPARE(d.m_strEraYear, QStringLiteral("令和7年"));
        QCOMPARE(d.rowCount(), 2);

        auto &l = *d.itemAs<CListCtrl>(IDC_CALLLIST_LIST);
        CHeaderCtrl::Item head;
        // Reads the caption anew on each call, because sorting puts the arrow into the caption
        // text itself.
        const auto headCaption = [&](int c) {
            l.GetHeaderCtrl()->GetItem(c, &head);
            return head.text;
        };
        // First click descending, the next ascending, whatever the column.
        d.sortList(2);
        QCOMPARE(headCaption(2), QStringLiteral("▼得意先名"));
        QCOMPARE(d.cellText(0, 2), QStringLiteral("い商店"));
        // The direction is shared by all columns: after descending on column 2, the first click on
        // column 0 is already ascending. The arrow also leaves the column that was sorted before.
        d.sortList(0);
        QCOMPARE(headCaption(2), QStringLiteral("得意先名"));
        QCOMPARE(headCaption(0), QStringLiteral("▲日 付"));
        QCOMPARE(d.cellText(0, 2), QStringLiteral("あ商店"));
        d.sortList(0);
        QCOMPARE(d.cellText(0, 2), QStringLiteral("い商店"));   // the file's order again
        // This call must not turn the shared direction round either, which is why the arrow on
        // column 0 is expected to stay as it was.
        d.sortList(7);   // a hidden column: nothing
        QCOMPARE(headCaption(0), QStringLiteral("▼日 付"));

        // Every pick of the combo lists its year.
        combo.setCurrentIndex(2);
        // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is sent by hand. Index 2 is 2024 in the list 2027, 2025, 2024.
        emit combo.activated(2);
        QCOMPARE(d.m_strYear, QStringLiteral("2024"));
        QCOMPARE(d.rowCount(), 1);
        QCOMPARE(d.cellText(0, 2), QStringLiteral("昨年商店"));

        // The personal folder: its own years, nothing stored there yet.
        clickButton(d, IDC_CALLLIST_PERSONAL);
        QCOMPARE(d.caption(), QStringLiteral("個人フォルダの、見積書データをコピー転送"));
        QCOMPARE(d.itemText(IDC_CALLLIST_NOTE).left(9), QStringLiteral("得意先情報は転送さ"));
        QCOMPARE(combo.count(), 2);
        QCOMPARE(d.rowCount(), 0);
        clickButton(d, IDC_CALLLIST_SHARED);
        // Two rows mean that 2025 is listed again after the return, as the 2024 picked before has
        // only one.
        QCOMPARE(d.rowCount(), 2);
        QCOMPARE(d.itemText(IDC_CALLLIST_NOTE), QStringLiteral("共有フォルダの、見積書データをコピー"));
        d.pressButton(IDCANCEL);
    });
    // The handler above runs inside this call. Since the list was cancelled, no number may be left
    // in the dialog for a caller to use.
    QCOMPARE(list.DoModal(), IDCANCEL);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(list.m_strNo, QString());
}

void TstConversions::recallListRefusesABadNumber()
{
    AppFixture f;
    QVERIFY(f.start());
    const QString number = storeDocument(u'N', QStringLiteral("2025"), QStringLiteral("山田商店"));
    // Another program left a row whose number would leave the year folder.
    const QString index = docIndexFile(docKind(u'N'), QStringLiteral("2025"));
    QByteArray bytes = fileBytes(index);
    bytes.replace(number.toLatin1(), "../../x");
    QFile out(index);
    // WriteOnly alone empties the file first. The changed row is shorter than the one it replaces,
    // so nothing of the old content is left at the end.
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    CDlgCallList list;
    list.m_nSource = 1;
    f.boxes.answer(IDOK);
    f.dialogs.expect<CDlgCallList>([&](CDlgCallList &d) {
        auto &l = *d.itemAs<CListCtrl>(IDC_CALLLIST_LIST);
        l.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        // The refusal comes at the moment of copying: the row is still listed and can be selected,
        // but the dialog stays open and gives out no file path.
        clickButton(d, IDC_CALLLIST_COPY);
        QVERIFY(!d.isEnded());
        QCOMPARE(f.boxes.captions(), QStringList{"コピー不可"});
        d.pressButton(IDCANCEL);
    });
    QCOMPARE(list.DoModal(), IDCANCEL);
    QCOMPARE(list.itemFilePath(), QString());
}

void TstConversions::copySourceRadiosOpenTheirKindsList_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<int>("radio");
    QTest::addColumn<QString>("source");
    // Each page is listed with the radios it offers, and each pair becomes a data row of its own,
    // 16 in all, tagged for example "O from 注文書". A page that gains a radio needs a new pair here
    // to be covered.
    const struct {
        char16_t letter;
        QList<std::pair<int, const char *>> radios;
    } pages[] = {
        {u'S', {{IDC_COPY_ESTIMATE, "見積書"}, {IDC_COPY_ORDER, "注文書"}, {IDC_COPY_DELIVERY, "納品書"},
                {IDC_COPY_INVOICE, "請求書"}}},
        {u'N', {{IDC_COPY_ESTIMATE, "見積書"}, {IDC_COPY_DELIVERY, "納品書"}, {IDC_COPY_INVOICE, "請求書"}}},
        {u'M', {{IDC_COPY_ESTIMATE, "見積書"}, {IDC_COPY_DELIVERY, "納品書"}, {IDC_COPY_INVOICE, "請求書"}}},
        {u'O', {{IDC_COPY_ESTIMATE, "見積書"}, {IDC_COPY_ORDER, "注文書"}}},
        // The statement's radio 1102 is its own kind, where the others' is the order.
        {u'D', {{IDC_COPY_ESTIMATE, "見積書"}, {IDC_COPY_DELIVERY, "納品書"}, {IDC_COPY_INVOICE, "請求書"},
                {IDC_DETAIL_COPY_STATEMENT, "明細書"}}},
    };
    for (const auto &p : pages)
        for (const auto &[radio, source] : p.radios)
            QTest::addRow("%c from %s", char(p.letter), source) << QChar(p.letter) << radio << QString::fromUtf8(source);
}

// Each copy-source radio of a page opens the recall list of its own kind.
void TstConversions::copySourceRadiosOpenTheirKindsList()
{
    QFETCH(QChar, letter);
    QFETCH(int, radio);
    QFETCH(QString, source);
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage &page = *f.view()->editorPage(editorKind(letter).editorPage);
    page.newDocument(true, true);
    f.view()->showPage(editorKind(letter).editorPage, true);
    clickButton(page, radio);
    QString caption;
    // The caption is copied out and the list cancelled at once, so the comparison takes place in
    // the test itself after the dialog has gone. Cancelling must also leave the page unmodified.
    f.dialogs.expect<CDlgCallList>([&](CDlgCallList &d) {
        caption = d.caption();
        clickButton(d, IDCANCEL);
    });
    clickButton(page, IDC_COPY);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(caption, QStringLiteral("個人フォルダの、%1データをコピー").arg(source));
    QVERIFY(!page.isModified());
}

// Covers two rules for the conditions dialog: unsaved changes elsewhere on the page are asked
// about before it opens, and for a submitted document it opens for reading only.
void TstConversions::conditionsAskFirstAndKeepSubmittedText()
{
    AppFixture f;
    QVERIFY(f.start());
    const QString number = storeDocument(u'M', QStringLiteral("2025"), QStringLiteral("山田商店"), [](Document &d) {
        d.manage[0] = QStringLiteral("4月末");
    });
    CEditorPage *estimate = open(f, u'M', number);
    const QString index = docIndexFile(docKind(u'M'), QStringLiteral("2025"));
    const auto opened = f.dialogs.dialogs.size();

    // Another unsaved change: asked about first; Cancel opens nothing
    // (the conditions, then the remarks box).
    estimate->setItemText(IDC_SUBJECT, QStringLiteral("書きかけ"));
    f.boxes.answer(IDCANCEL);
    clickButton(*estimate, IDC_CONDITIONS);
    f.boxes.answer(IDCANCEL);
    clickButton(*estimate, IDC_REMARKS);
    QCOMPARE(f.boxes.captions(), (QStringList{"見積書の保存", "見積書の保存"}));
    QCOMPARE(f.dialogs.dialogs.size(), opened);
    QVERIFY(estimate->isModified());
    f.boxes.clear();

    // A submitted estimate shows its conditions and takes no text.
    const QByteArray before = fileBytes(index);
    // Gives up the unsaved subject before the row is changed behind the page. Otherwise the save
    // question would come up again, and the check for no boxes at the end would fail.
    estimate->newDocument(false, false);
    // The submission is written straight into the index row, in the submit slot counted from the
    // first management column. The page learns of it only by reading the document again.
    QVERIFY(rewriteIndexRow(docKind(u'M'), QStringLiteral("2025"), number,
                            [](IndexRow &row) {
                                row.setColumn(kIndexManageColumn + kManageSubmit, QStringLiteral("提出済"));
                                return true;
                            },
                            docIndexTexts(docKind(u'M'), QStringLiteral("test"))) == RowChange::Done);
    const QByteArray submitted = fileBytes(index);
    QVERIFY(submitted != before);
    QVERIFY(estimate->readDocument(QStringLiteral("2025"), number));
    QVERIFY(estimate->isSubmitted());
    f.dialogs.expect<CDlgMitumoriSub>([&](CDlgMitumoriSub &d) {
        auto *edit = d.findChildren<QLineEdit *>().value(0);
        QVERIFY(edit);
        QVERIFY(edit->isReadOnly());
        // Typing must have no effect on the read-only field. The index compared afterwards shows
        // that closing the dialog with Esc wrote nothing either.
        QTest::keyClicks(edit, QStringLiteral("xyz"));
        press(edit, Qt::Key_Escape);
        QVERIFY(d.isEnded());
    });
    clickButton(*estimate, IDC_CONDITIONS);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QVERIFY(f.boxes.boxes.isEmpty());
    QCOMPARE(fileBytes(index), submitted);
    QCOMPARE(estimate->working().manage.value(kConditionSlots[0]), QStringLiteral("4月末"));
}

void TstConversions::storedControlCharactersLeaveTheNewDocument_data()
{
    QTest::addColumn<QChar>("target");
    QTest::addColumn<int>("command");   // the estimate page's conversion; 0: the target page's コピー
    QTest::newRow("請求書作成") << QChar(u'S') << int(IDC_MAKE_INVOICE);
    QTest::newRow("納品書作成") << QChar(u'N') << int(IDC_MAKE_DELIVERY);
    QTest::newRow("コピー into an estimate") << QChar(u'M') << 0;
    QTest::newRow("コピー into an invoice") << QChar(u'S') << 0;
    QTest::newRow("コピー into a statement") << QChar(u'D') << 0;
}

// An estimate a Windows computer stored with Word's soft line break (0x0B)
// in its subject and its third line. The document made of it shows both
// without the character, one box after it names where it was taken out (and
// says nothing of pasting), and it saves: its row and its lines hold no
// control byte and the rest of their text.
void TstConversions::storedControlCharactersLeaveTheNewDocument()
{
    // Both routes, conversion and copy, end in the same checks: the target page is in front, the
    // notice comes last, and the saved files have lost the character but no other text.
    QFETCH(QChar, target);
    QFETCH(int, command);
    AppFixture f;
    QVERIFY(f.start());
    const QString year = QStringLiteral("2025");
    const QString number = storeDocument(u'M', year, QStringLiteral("山田商店"));
    const QChar vt(0x0B);
    // Swaps text directly in the stored Shift-JIS bytes. The check beforehand makes the test fail
    // if the text is not there, since a replacement that changed nothing would leave no control
    // character to take out.
    const auto put = [](const QString &path, const QString &from, const QString &to) {
        QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.contains(sjis::encode(from)));
        TestStore::writeBytes(path, bytes.replace(sjis::encode(from), sjis::encode(to)));
    };
    put(docIndexFile(docKind(u'M'), year), QStringLiteral("\t事務所改装\t"),
        QStringLiteral("\t事務所") + vt + QStringLiteral("改装\t"));
    put(docItemPath(docKind(u'M'), year, number), QStringLiteral("\t机2\t"),
        QStringLiteral("\t机") + vt + QStringLiteral("2\t"));

    CEditorPage &page = *f.view()->editorPage(editorKind(target).editorPage);
    QString caption = QStringLiteral("コピー");
    if (command) {
        caption = conversionCommand(u'M', target)->title;
        CEditorPage *estimate = open(f, u'M', number);
        QVERIFY(estimate);
        // A conversion shows two boxes, its confirmation and the notice about the characters; a
        // copy shows only the notice. The count compared below depends on the route for that
        // reason.
        f.boxes.answer(IDOK, 2);
        clickButton(*estimate, command);
    } else {
        page.newDocument(true, true);
        f.view()->showPage(editorKind(target).editorPage, true);
        clickButton(page, IDC_COPY_ESTIMATE);
        f.dialogs.expect<CDlgCallList>([&](CDlgCallList &d) {
            auto &list = *d.itemAs<CListCtrl>(IDC_CALLLIST_LIST);
            list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            clickButton(d, IDC_CALLLIST_COPY);
        });
        f.boxes.answer(IDOK);
        clickButton(page, IDC_COPY);
        QVERIFY(f.dialogs.mismatches.isEmpty());
    }
    QCOMPARE(f.view()->currentPage(), editorKind(target).editorPage);
    QCOMPARE(f.boxes.boxes.size(), command ? 2 : 1);
    QCOMPARE(f.boxes.texts().last(),
             QStringLiteral("次の箇所に、保存できない制御文字がありました（目に見えない文字です）。\n"
                            "件名　0x0B\n明細 3行目　0x0B\n\nこの文字は保存できないため、取り除きました。"));
    QCOMPARE(f.boxes.captions().last(), caption);
    QCOMPARE(page.working().subject, QStringLiteral("事務所改装"));
    QCOMPARE(page.items().table()->GetCellText(4, 1), QStringLiteral("机2"));
    QVERIFY(page.isModified());

    f.boxes.clear();
    f.boxes.answer(IDOK);   // "...を保存しました。"
    clickButton(page, IDC_SAVE);
    QCOMPARE(f.boxes.boxes.size(), 1);
    QVERIFY(!f.boxes.texts().value(0).contains(QStringLiteral("貼り付け")));
    QVERIFY(page.isStored());
    QVERIFY(!page.isModified());
    const DocKind &kind = docKind(target);
    const QString saved = page.working().number;
    const QByteArray row = indexRowOf(fileBytes(docIndexFile(kind, year)), saved);
    const QByteArray items = fileBytes(docItemPath(kind, year, saved));
    // An empty result would pass these two checks as well, so the ones after them look for the
    // cleaned text in the same bytes. The row after the third desk must also have survived.
    QVERIFY(!holdsControlByte(row));
    QVERIFY(!holdsControlByte(items));
    QVERIFY(row.contains(sjis::encode(QStringLiteral("\t事務所改装\t"))));
    QVERIFY(items.contains(sjis::encode(QStringLiteral("\t机2\t"))));
    QVERIFY(items.contains(sjis::encode(QStringLiteral("\t天板2\t"))));
}

// QTEST_MAIN supplies the QApplication that the widgets need and runs the tests. The moc file is
// included below it because the class with Q_OBJECT is defined in this source rather than in a
// header.
QTEST_MAIN(TstConversions)
#include "tst_conversions.moc"
