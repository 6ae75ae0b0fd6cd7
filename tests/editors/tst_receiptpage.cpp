// The receipt page as a user meets it: a receipt typed and saved into its
// year file, its field checks, 計算挿入, 提出 (stored before it counts), a
// receipt filled from an invoice paid in another year, the invoice page's
// 領収書作成 and the issuer dialog.

#include "app/helper_app.h"

#include "editors/receipt/dlgreceiptex.h"
#include "editors/receipt/dlgreceiptsub.h"
#include "master/dlgcheckcombo.h"
#include "master/dlgnum.h"
#include "master/myeditcalcunum.h"
#include "resources/ids/dlgcheckcombo.h"
#include "resources/ids/dlgcalcunum.h"
#include "resources/ids/dlgreceiptex.h"
#include "resources/ids/dlgreceiptsub.h"
#include "store/doccolumns.h"
#include "store/docstore.h"
#include "store/manageinfo.h"
#include "store/receiptissuer.h"
#include "store/helper_store.h"

#include "platform/core/fileops.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace {

const QDateTime kNow(QDate(2026, 3, 7), QTime(3, 0), Qt::UTC);

void press(QWidget *w, Qt::Key key)
{
    QTest::keyClick(w, key);
    QCoreApplication::sendPostedEvents();
}

void typeInto(CDialogBase &p, int id, const QString &text)
{
    auto *edit = p.itemAs<QLineEdit>(id);
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(edit, &e);
    press(edit, Qt::Key_Tab);
}

void clickButton(CDialogBase &p, int id)
{
    auto *b = p.itemAs<QAbstractButton>(id);
    QVERIFY(b);
    QVERIFY(b->isEnabled());
    b->click();
    QCoreApplication::sendPostedEvents();
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList indexLines(const QString &year)
{
    const QString path = docIndexFile(docKind(u'R'), year);
    if (platform::checkFileExist(path) != 1)
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return sjis::decode(f.readAll()).split(u"\r\n"_qs, Qt::SkipEmptyParts);
}

// Every file under the folder that holds a control byte a stored text may
// not hold (TAB, CR and LF are the files' own).
QStringList filesWithControlBytes(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        for (char c : fileBytes(path)) {
            if ((uchar(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') || uchar(c) == 0x7F) {
                found << path;
                break;
            }
        }
    }
    return found;
}

} // namespace

class TstReceiptPage : public QObject
{
    Q_OBJECT
    const platform::ClockSeam::Installer m_clock{[] { return kNow; }};

    CDlgReceiptEX *newReceipt(AppFixture &f)
    {
        auto *p = static_cast<CDlgReceiptEX *>(f.view()->editorOf(u'R'));
        p->newDocument(true, false);
        f.view()->showPage(8, true);
        return p;
    }

    // The invoice S26-030101 paid `paid` on 2026/03/05, stored (again) and
    // opened on its page, which is shown.
    CEditorPage &openPaidInvoice(AppFixture &f, const QString &paid)
    {
        Document inv = newDocument(docKind(u'S'));
        inv.number = u"S26-030101"_qs;
        inv.year = u"2026"_qs;
        inv.date = u"03月01日"_qs;
        inv.customer = u"株式会社テスト"_qs;
        inv.honorific = u"御中"_qs;
        inv.subject = u"改装工事"_qs;
        inv.rate = u"10"_qs;
        inv.manage[kManagePayDate] = u"2026/03/05"_qs;
        inv.manage[kManagePaid] = paid;
        const std::optional<IndexRow> stored = findIndexRow(docKind(u'S'), inv.year, inv.number);
        [&] { QVERIFY(saveDocument(inv, {stored.has_value(), inv.year, inv.number, stored.value_or(IndexRow())}).ok()); }();
        CEditorPage &invoice = *f.view()->editorOf(u'S');
        invoice.newDocument(false, true);
        [&] { QVERIFY(invoice.readDocument(inv.year, inv.number)); }();
        f.view()->showPage(0, false);
        return invoice;
    }

    // Another computer (PC2) stores the receipt of that invoice's payment
    // of `paid` under `number`.
    void storeTheirReceipt(const QString &paid, const QString &number)
    {
        Document theirs = newDocument(docKind(u'R'));
        QVERIFY(fillReceipt(theirs, {u"S26-030101"_qs, u"株式会社テスト"_qs, u"改装工事"_qs, u"2026/03/05"_qs, paid,
                                     u"10"_qs, u"0"_qs}));
        theirs.number = number;
        const platform::ComputerNameSeam::Installer other(u"PC2"_qs);
        QVERIFY(saveDocument(theirs, DocStoredState{false, u"2026"_qs, theirs.number}).ok());
    }

    // Chooses a state in the 提出 chooser.
    void chooseState(AppFixture &f, const QString &state)
    {
        f.dialogs.expect<CDlgCheckCombo>([state](CDlgCheckCombo &d) {
            auto *combo = d.itemAs<QComboBox>(IDC_CHECKCOMBO_STATE);
            combo->setCurrentIndex(combo->findText(state));
            d.pressButton(IDOK);
        });
    }

private slots:
    void typedSavedAndChecked();
    void submitCountsOnceStored();
    void paymentOfAnotherYear();
    void paymentOfAYearNoReceiptTakes();
    void invoicePageMakesTheReceipt();
    void onePaymentOneReceipt();
    void amountOfMoreThanFifteenDigits();
    void issuerDialog();
    void controlCharacterPastedIntoABreakdownLine();
    void issuerLineHoldingAControlCharacter();
    void storedControlCharactersLeaveTheReceipt();
    void oneReceiptWhenAControlCharacterWasStored_data();
    void oneReceiptWhenAControlCharacterWasStored();
    void aRowAnotherComputerWroteSinceStays_data();
    void aRowAnotherComputerWroteSinceStays();
};

void TstReceiptPage::aRowAnotherComputerWroteSinceStays_data()
{
    QTest::addColumn<QString>("step");  // before the page's next save; "" none
    QTest::newRow("saved again") << QString();
    QTest::newRow("提出") << u"提出"_qs;
    QTest::newRow("プレビュー") << u"プレビュー"_qs;
}

// The receipt page as the invoice page: a stored receipt saved under another
// number ends not known with the share silent, and another computer stores
// its receipt under the freed number. The page's next save leaves that one
// as it stands and stores the page's receipt once, under its field's number
// (a free one once the page shows its stored receipt again). 提出 and the
// preview, after the user has answered いいえ to saving first and put the
// number back, find the other computer's receipt at the page's number: they
// write and show nothing of it.
void TstReceiptPage::aRowAnotherComputerWroteSinceStays()
{
    QFETCH(QString, step);
    AppFixture f;
    QVERIFY(f.start());
    const DocKind &kind = docKind(u'R');
    CDlgReceiptEX &p = *newReceipt(f);
    const QString number = p.itemText(IDC_NUMBER);
    typeInto(p, IDC_CUSTOMER, u"山田商店"_qs);
    p.setItemText(IDC_RECEIPT_AMOUNT, u"11,000"_qs);
    typeInto(p, IDC_RECEIPT_PROVISO, u"工事代として"_qs);
    f.boxes.answer(IDOK);
    clickButton(p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{u"領収No.%1 を保存しました。"_qs.arg(number)});
    f.boxes.clear();

    const QString moved = u"R-0050"_qs;
    const QString index = docIndexFile(kind, u"2026"_qs);
    typeInto(p, IDC_NUMBER, moved);
    {
        ShareSilence silence({}, 8000);
        const PlacingSeam::Installer placing([&](const QString &path) {
            if (path == index)
                silence.start();
        });
        f.boxes.answer(IDOK);
        clickButton(p, IDC_SAVE);
    }
    QCOMPARE(f.boxes.texts(), QStringList{u"共有フォルダが応答しませんでした。\n保存されたかどうか確認出来ませんでした。\n"
                                          u"一覧を開き直して確認してから、保存して下さい。"_qs});
    QCOMPARE(p.baselineNumber(), number);
    f.boxes.clear();

    Document theirs = newDocument(kind);
    theirs.number = number;
    theirs.year = u"2026"_qs;
    theirs.date = u"03月07日"_qs;
    theirs.customer = u"鈴木工業"_qs;
    theirs.amount = u"5,000"_qs;
    {
        const platform::ComputerNameSeam::Installer other(u"PC2"_qs);
        const ServerClockSeam::Installer later([](const QDateTime &t) { return t.addSecs(61); });
        QVERIFY(saveDocument(theirs, DocStoredState{false, theirs.year, number}).ok());
    }
    const QStringList theirLine = indexLines(u"2026"_qs).filter(u"\t鈴木工業\t"_qs);
    QCOMPARE(theirLine.size(), 1);

    QString savedUnder = moved;
    if (!step.isEmpty()) {
        f.boxes.answer(IDNO);   // "...は更新されてます、保存しますか？"
        clickButton(p, IDC_LIST_PAGE);
        f.view()->showPage(8, false);
        QCOMPARE(p.itemText(IDC_NUMBER), moved);
        QVERIFY(p.isModified());
        typeInto(p, IDC_NUMBER, number);
        QCOMPARE(p.itemText(IDC_NUMBER), number);
        QCOMPARE(p.itemText(IDC_CUSTOMER), u"山田商店"_qs);
        QVERIFY(!p.isModified());
        f.boxes.clear();
        f.boxes.answer(IDOK);
        if (step == u"提出") {
            chooseState(f, u"提出済/PDF"_qs);
            clickButton(p, IDC_RECEIPT_SUBMIT);
            QVERIFY(f.dialogs.mismatches.isEmpty());
            QCOMPARE(p.itemText(IDC_RECEIPT_STATE), u"まだ"_qs);
        } else {
            f.dialogs.add([](CDialogBase &) {});
            clickButton(p, IDC_PREVIEW);
        }
        QCOMPARE(f.boxes.texts(), QStringList{u"No.%1 には、他のコンピュータで別の書類が保存されています。\n%2\n"
                                              u"一覧を開き、この書類がどの番号で保存されているか確認して下さい。"_qs.arg(
                                                  number, step == u"提出" ? u"提出状況は書き込んでいません。"_qs
                                                                          : u"プレビュー出来ません。"_qs)});
        QVERIFY(indexLines(u"2026"_qs).contains(theirLine.value(0)));
        f.boxes.clear();
        typeInto(p, IDC_RECEIPT_PROVISO, u"工事代金として"_qs);
        savedUnder.clear();
    }

    f.boxes.answer(IDOK);
    clickButton(p, IDC_SAVE);
    if (savedUnder.isEmpty())
        savedUnder = p.baselineNumber();
    QCOMPARE(f.boxes.texts(), QStringList{u"No.%1 には、他のコンピュータで別の書類が保存されています。\n"
                                          u"この書類は No.%2 として保存しました。\n"
                                          u"一覧を開き、この書類が二重に保存されていないか確認して下さい。"_qs.arg(number, savedUnder)});
    QCOMPARE(p.itemText(IDC_NUMBER), savedUnder);
    QVERIFY(!p.isModified());
    const QStringList lines = indexLines(u"2026"_qs);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.contains(theirLine.value(0)));
    QCOMPARE(theirLine.value(0).section(u'\t', 1, 1), number);
    QCOMPARE(lines.filter(u"\t%1\t"_qs.arg(savedUnder)).size(), 1);
    QCOMPARE(lines.filter(u"\t山田商店\t"_qs).size(), 1);
}

void TstReceiptPage::typedSavedAndChecked()
{
    AppFixture f;
    QVERIFY(f.start());
    CDlgReceiptEX &p = *newReceipt(f);
    QCOMPARE(p.itemText(IDC_RECEIPT_STATE), u"まだ"_qs);
    QVERIFY(p.isItemEnabled(IDC_RECEIPT_FROM_INVOICE));
    const QString number = p.itemText(IDC_NUMBER);
    QCOMPARE(p.itemText(IDC_YEAR), u"2026"_qs);
    QCOMPARE(p.itemText(IDC_DATE), u"03月07日"_qs);

    // The date "1月5日" is refused by the save with its own box.
    typeInto(p, IDC_DATE, u"1月5日"_qs);
    typeInto(p, IDC_CUSTOMER, u"山田商店"_qs);
    p.setItemText(IDC_RECEIPT_AMOUNT, u"11,000"_qs);
    typeInto(p, IDC_RECEIPT_PROVISO, u"工事代として"_qs);
    f.boxes.answer(IDOK);
    clickButton(p, IDC_SAVE);
    QCOMPARE(f.boxes.texts().value(0), u"00月00日 の形式を入力してください。"_qs);
    QCOMPARE(f.boxes.captions().value(0), u"発行日付"_qs);
    QVERIFY(indexLines(u"2026"_qs).isEmpty());
    f.boxes.clear();

    // 計算挿入: the page's rate (10) and rounding; the lines as the byte 0x5C.
    typeInto(p, IDC_DATE, u"03月07日"_qs);
    f.boxes.answer(IDYES);
    clickButton(p, IDC_RECEIPT_CALC);
    QCOMPARE(f.boxes.texts().value(0), u"税抜金額 ¥10,000-\n消費税額(10%) ¥1,000-\n内訳に挿入しますか？"_qs);
    QCOMPARE(p.itemText(IDC_RECEIPT_BREAKDOWN1), u"税抜金額 \\10,000-"_qs);
    QCOMPARE(p.itemText(IDC_RECEIPT_BREAKDOWN1 + 1), u"消費税額(10%) \\1,000-"_qs);
    f.boxes.clear();

    f.boxes.answer(IDOK);
    clickButton(p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{u"領収No.%1 を保存しました。"_qs.arg(number)});
    const QStringList lines = indexLines(u"2026"_qs);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.at(0), u"0\t%1\t2026\t03月07日\t山田商店\t11,000\t工事代として\t\t税抜金額 \\10,000-\t"
                          u"消費税額(10%) \\1,000-\t\t\tまだ\t\t"_qs.arg(number));
    f.boxes.clear();
    // A save leaves 1048 as it was (a read greys it, below).
    QVERIFY(p.isItemEnabled(IDC_RECEIPT_FROM_INVOICE));
    // Saved unchanged: 保存 does nothing.
    clickButton(p, IDC_SAVE);
    QCOMPARE(f.boxes.boxes.size(), 0);

    // An amount that is no number is refused by 計算挿入 and by the save.
    p.setItemText(IDC_RECEIPT_AMOUNT, u"1万"_qs);
    f.boxes.answer(IDOK);
    clickButton(p, IDC_RECEIPT_CALC);
    QCOMPARE(f.boxes.captions().value(0), u"計算挿入"_qs);
    f.boxes.clear();
    f.boxes.answer(IDOK);
    clickButton(p, IDC_SAVE);
    QCOMPARE(f.boxes.texts().value(0), u"領収金額は、数値で入力して下さい。"_qs);
    QCOMPARE(indexLines(u"2026"_qs), lines);
    // "No" to the save question leaves the page to the command that asked:
    // the list's open below fills it anew.
    f.boxes.clear();
    f.boxes.answer(IDNO);
    QCOMPARE(p.askSave(), 1);
    QCOMPARE(p.itemText(IDC_RECEIPT_AMOUNT), u"1万"_qs);
    QVERIFY(p.isModified());

    // The receipt list opens it in the page, stored: 1048 is then grey.
    p.newDocument(true, false);
    QCOMPARE(f.view()->openDocument(docKind(u'R'), u"2026"_qs, number), ListPageHost::Opened);
    QVERIFY(p.isVisible());
    QCOMPARE(p.itemText(IDC_CUSTOMER), u"山田商店"_qs);
    QCOMPARE(p.itemText(IDC_RECEIPT_BREAKDOWN1), u"税抜金額 \\10,000-"_qs);
    QVERIFY(!p.isItemEnabled(IDC_RECEIPT_FROM_INVOICE));
    QVERIFY(!p.isModified());
}

// 提出: the receipt's checks first, then the chosen state is stored (pending
// edits saved first); a state not stored does not lock the receipt.
void TstReceiptPage::submitCountsOnceStored()
{
    AppFixture f;
    QVERIFY(f.start());
    CDlgReceiptEX &p = *newReceipt(f);
    // The receipt's checks come first: no chooser for a receipt without addressee.
    const auto opened = f.dialogs.dialogs.size();
    f.boxes.answer(IDOK);
    clickButton(p, IDC_RECEIPT_SUBMIT);
    QCOMPARE(f.boxes.texts().value(0), u"宛名を入力して下さい。"_qs);
    QCOMPARE(f.dialogs.dialogs.size(), opened);
    QVERIFY(!p.isSubmitted());
    QCOMPARE(p.itemText(IDC_RECEIPT_STATE), u"まだ"_qs);
    QVERIFY(!p.itemAs<QLineEdit>(IDC_CUSTOMER)->isReadOnly());
    f.boxes.clear();

    typeInto(p, IDC_CUSTOMER, u"山田商店"_qs);
    const QString number = p.itemText(IDC_NUMBER);
    chooseState(f, u"提出済/PDF"_qs);
    f.boxes.answer(IDOK);   // saved
    clickButton(p, IDC_RECEIPT_SUBMIT);
    QVERIFY(p.isSubmitted());
    QCOMPARE(p.itemText(IDC_RECEIPT_STATE), u"提出済/PDF"_qs);
    QVERIFY(p.itemAs<QLineEdit>(IDC_CUSTOMER)->isReadOnly());
    QVERIFY(p.isItemShown(IDC_SUBMITTED_MARK));
    QVERIFY(indexLines(u"2026"_qs).value(0).contains(u"\t提出済/PDF\t"_qs));
    // Locked: the DateNotation radios keep their value, the pickers stay shut.
    const int notation = p.checkedRadio(IDC_RECEIPT_WAREKI);
    clickButton(p, notation == 0 ? IDC_RECEIPT_SEIREKI : IDC_RECEIPT_WAREKI);
    QCOMPARE(p.checkedRadio(IDC_RECEIPT_WAREKI), notation);
    QVERIFY(!p.isModified());
    // Back to まだ: unlocked again.
    chooseState(f, u"まだ"_qs);
    clickButton(p, IDC_RECEIPT_SUBMIT);
    QVERIFY(!p.isSubmitted());
    QVERIFY(indexLines(u"2026"_qs).value(0).contains(u"\tまだ\t"_qs));
    QCOMPARE(p.itemText(IDC_NUMBER), number);
}

// Paid in 2024 on a receipt begun in 2026: the year question, then the
// receipt stands in Re2024.inx under a number of that file.
void TstReceiptPage::paymentOfAnotherYear()
{
    AppFixture f;
    QVERIFY(f.start());
    CDlgReceiptEX &p = *newReceipt(f);
    QVERIFY(p.insertSeikyuData({u"S24-122801"_qs, u"山田商店"_qs, u"工事代"_qs, u"2024/12/28"_qs, u"22,000"_qs,
                                u"10"_qs, u"0"_qs}));
    QCOMPARE(p.itemText(IDC_YEAR), u"2024"_qs);
    QCOMPARE(p.itemText(IDC_DATE), u"12月28日"_qs);
    QCOMPARE(p.itemText(IDC_RECEIPT_BREAKDOWN1 + 2), u"請求No.S24-122801"_qs);
    f.boxes.answer(IDOK).answer(IDOK);
    clickButton(p, IDC_SAVE);
    QCOMPARE(f.boxes.captions().value(0), u"年度変更保存"_qs);
    QCOMPARE(f.boxes.texts().value(0), u"年度が 2024 に変更されています、\nデータは変更された年度のデータとして保存されます、\n"
                                       u"よろしいですか？"_qs);
    QVERIFY(indexLines(u"2026"_qs).isEmpty());
    const QStringList lines = indexLines(u"2024"_qs);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.at(0).section(u'\t', 1, 1), p.itemText(IDC_NUMBER));
    QCOMPARE(lines.at(0).section(u'\t', 2, 3), u"2024\t12月28日"_qs);
}

// A payment dated in a year no receipt takes (stored before such dates were
// refused): the page shows it, its save refuses it before anything is
// written, and no Re0001.inx is made.
void TstReceiptPage::paymentOfAYearNoReceiptTakes()
{
    AppFixture f;
    QVERIFY(f.start());
    CDlgReceiptEX &p = *newReceipt(f);
    QVERIFY(p.insertSeikyuData({u"S26-030101"_qs, u"山田商店"_qs, u"工事代"_qs, u"0001/12/27"_qs, u"22,000"_qs,
                                u"10"_qs, u"0"_qs}));
    QCOMPARE(p.itemText(IDC_YEAR), u"0001"_qs);
    f.boxes.answer(IDOK);
    clickButton(p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{u"西暦 2001 から 2999 までの年度を入力して下さい。"_qs});
    QCOMPARE(f.boxes.captions(), QStringList{u"領収年度"_qs});
    QCOMPARE(platform::checkFileExist(docIndexFile(docKind(u'R'), u"0001"_qs)), 0);
    QVERIFY(indexLines(u"2026"_qs).isEmpty());
    QVERIFY(p.isModified());
}

void TstReceiptPage::invoicePageMakesTheReceipt()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage &invoice = openPaidInvoice(f, u"11,000"_qs);
    f.boxes.answer(IDOK);
    clickButton(invoice, IDC_RECEIPT);
    QCOMPARE(f.boxes.texts().value(0),
             u"領収日：2026/03/05\n領収金額：¥11,000-\n宛名： 株式会社テスト\n但書：改装工事\nよろしいですか？"_qs);
    auto &receipt = *static_cast<CDlgReceiptEX *>(f.view()->editorOf(u'R'));
    QVERIFY(receipt.isVisible());
    QCOMPARE(receipt.itemText(IDC_CUSTOMER), u"株式会社テスト"_qs);
    QCOMPARE(receipt.itemText(IDC_RECEIPT_AMOUNT), u"11,000"_qs);
    QCOMPARE(receipt.itemText(IDC_DATE), u"03月05日"_qs);
    f.boxes.clear();
    f.boxes.answer(IDOK);
    clickButton(receipt, IDC_SAVE);
    f.boxes.clear();

    // Made once: the second 1288 says so.
    f.view()->showPage(0, false);
    f.boxes.answer(IDOK);
    clickButton(invoice, IDC_RECEIPT);
    QCOMPARE(f.boxes.captions().value(0), u"領収書 作成済み"_qs);
    QCOMPARE(f.boxes.texts().value(0), u"領収書は、作成済みです！\n日付：2026/03/05\n領収金額：¥11,000-\n宛名：株式会社テスト"_qs);
}

// An invoice a Windows computer stored with 0x0B in its customer and its
// subject: 領収書作成 asks with the texts as the receipt takes them, and one
// box after the filled receipt names where they were taken out. The receipt
// saves without them, and the next 領収書作成 finds it made.
void TstReceiptPage::storedControlCharactersLeaveTheReceipt()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage &invoice = openPaidInvoice(f, u"11,000"_qs);
    const QString index = docIndexFile(docKind(u'S'), u"2026"_qs);
    const QChar vt(0x0B);
    QByteArray bytes = fileBytes(index);
    bytes.replace(sjis::encode(u"\t株式会社テスト\t"_qs), sjis::encode(u"\t株式会社"_qs + vt + u"テスト\t"_qs));
    bytes.replace(sjis::encode(u"\t改装工事\t"_qs), sjis::encode(u"\t改装"_qs + vt + u"工事\t"_qs));
    TestStore::writeBytes(index, bytes);
    invoice.newDocument(false, true);
    QVERIFY(invoice.readDocument(u"2026"_qs, u"S26-030101"_qs));
    f.view()->showPage(0, false);

    f.boxes.answer(IDOK, 2);
    clickButton(invoice, IDC_RECEIPT);
    QCOMPARE(f.boxes.texts(),
             (QStringList{u"領収日：2026/03/05\n領収金額：¥11,000-\n宛名： 株式会社テスト\n但書：改装工事\nよろしいですか？"_qs,
                          u"次の箇所に、保存できない制御文字がありました（目に見えない文字です）。\n"
                          u"宛名　0x0B\n但書　0x0B\n\nこの文字は保存できないため、取り除きました。"_qs}));
    QCOMPARE(f.boxes.captions(), (QStringList{u"領収書作成"_qs, u"領収書作成"_qs}));
    auto &receipt = *static_cast<CDlgReceiptEX *>(f.view()->editorOf(u'R'));
    QVERIFY(receipt.isVisible());
    QCOMPARE(receipt.itemText(IDC_CUSTOMER), u"株式会社テスト"_qs);
    QCOMPARE(receipt.working().subject, u"改装工事"_qs);

    f.boxes.clear();
    f.boxes.answer(IDOK);
    clickButton(receipt, IDC_SAVE);
    QCOMPARE(f.boxes.boxes.size(), 1);
    QVERIFY(receipt.isStored());
    QVERIFY(!receipt.isModified());
    const QString receipts = docIndexFile(docKind(u'R'), u"2026"_qs);
    QCOMPARE(filesWithControlBytes(QFileInfo(receipts).path()), QStringList());
    QCOMPARE(indexLines(u"2026"_qs).size(), 1);
    QVERIFY(indexLines(u"2026"_qs).value(0).contains(u"\t株式会社テスト\t"_qs));
    QVERIFY(indexLines(u"2026"_qs).value(0).contains(u"\t改装工事\t"_qs));

    f.view()->showPage(0, false);
    f.boxes.clear();
    f.boxes.answer(IDOK);
    clickButton(invoice, IDC_RECEIPT);
    QCOMPARE(f.boxes.captions(), QStringList{u"領収書 作成済み"_qs});

    // The receipt page's own fill (請求書 入金額コピー) says it after the fill.
    receipt.newDocument(true, false);
    f.boxes.clear();
    f.boxes.answer(IDOK);
    QVERIFY(receipt.insertSeikyuData({u"S26-030101"_qs, u"株式会社テスト"_qs, u"改装"_qs + vt + u"工事"_qs,
                                      u"2026/03/05"_qs, u"11,000"_qs, u"10"_qs, u"0"_qs}));
    QCOMPARE(f.boxes.texts(), QStringList{u"次の箇所に、保存できない制御文字がありました（目に見えない文字です）。\n"
                                          u"但書　0x0B\n\nこの文字は保存できないため、取り除きました。"_qs});
    QCOMPARE(receipt.working().subject, u"改装工事"_qs);
}

void TstReceiptPage::oneReceiptWhenAControlCharacterWasStored_data()
{
    QTest::addColumn<bool>("invoiceHolds");   // the invoice's 得意先 stored with 0x0B
    QTest::addColumn<bool>("receiptHolds");   // the receipt's 宛名 stored with 0x0B
    QTest::newRow("both stored with one (a Windows computer made the receipt)") << true << true;
    QTest::newRow("the receipt's only (the invoice edited clean since)") << false << true;
    QTest::newRow("the invoice's only (this program made the receipt)") << true << false;
}

// One payment, one receipt, whichever side another computer stored with a
// control character: 領収書作成 finds the receipt made, and a receipt page
// filled from the payment before another computer stored its receipt is
// refused at its save. Each box names the addressee as the receipt holds it.
void TstReceiptPage::oneReceiptWhenAControlCharacterWasStored()
{
    QFETCH(bool, invoiceHolds);
    QFETCH(bool, receiptHolds);
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage &invoice = openPaidInvoice(f, u"25,300"_qs);
    const QChar vt(0x0B);
    const QByteArray clean = sjis::encode(u"\t株式会社テスト\t"_qs);
    const QByteArray held = sjis::encode(u"\t株式会社"_qs + vt + u"テスト\t"_qs);
    const QString invoices = docIndexFile(docKind(u'S'), u"2026"_qs);
    const QString receipts = docIndexFile(docKind(u'R'), u"2026"_qs);
    storeTheirReceipt(u"25,300"_qs, u"R26-030501"_qs);
    if (receiptHolds)
        TestStore::writeBytes(receipts, fileBytes(receipts).replace(clean, held));
    if (invoiceHolds) {
        TestStore::writeBytes(invoices, fileBytes(invoices).replace(clean, held));
        invoice.newDocument(false, true);
        QVERIFY(invoice.readDocument(u"2026"_qs, u"S26-030101"_qs));
        f.view()->showPage(0, false);
    }
    const QByteArray before = fileBytes(receipts);
    const QString made = u"領収書は、作成済みです！\n日付：2026/03/05\n領収金額：¥25,300-\n宛名：株式会社テスト"_qs;

    f.boxes.answer(IDOK);
    clickButton(invoice, IDC_RECEIPT);
    QCOMPARE(f.boxes.captions(), QStringList{u"領収書 作成済み"_qs});
    QCOMPARE(f.boxes.texts(), QStringList{made});
    f.boxes.clear();

    // The receipt page filled from the payment before the other computer's
    // receipt was stored: its save looks again, under the index's lock.
    auto &receipt = *static_cast<CDlgReceiptEX *>(f.view()->editorOf(u'R'));
    receipt.newDocument(true, false);
    f.view()->showPage(receipt.kind().editorPage, true);
    f.boxes.allowUnscripted();   // the box naming what the fill took out
    QVERIFY(receipt.insertSeikyuData({u"S26-030101"_qs, invoiceHolds ? u"株式会社"_qs + vt + u"テスト"_qs : u"株式会社テスト"_qs,
                                      u"改装工事"_qs, u"2026/03/05"_qs, u"25,300"_qs, u"10"_qs, u"0"_qs}));
    f.boxes.clear();
    f.boxes.answer(IDOK);
    clickButton(receipt, IDC_SAVE);
    QCOMPARE(f.boxes.captions(), QStringList{u"領収書 作成済み"_qs});
    QCOMPARE(f.boxes.texts(), QStringList{made});
    QCOMPARE(fileBytes(receipts), before);
    QVERIFY(!receipt.isStored());
}

// One payment, one receipt: 領収書作成 pressed again while the first receipt
// is still unsaved, that receipt saved at the receipt page's question, says
// it is made; a receipt another computer stored meanwhile from the same
// payment refuses the page's save.
void TstReceiptPage::onePaymentOneReceipt()
{
    AppFixture f;
    QVERIFY(f.start());
    CEditorPage &invoice = openPaidInvoice(f, u"11,000"_qs);
    auto &receipt = *static_cast<CDlgReceiptEX *>(f.view()->editorOf(u'R'));
    const QString made = u"領収書は、作成済みです！\n日付：2026/03/05\n領収金額：¥11,000-\n宛名：株式会社テスト"_qs;
    f.boxes.answer(IDOK);
    clickButton(invoice, IDC_RECEIPT);
    QVERIFY(receipt.isVisible());
    QVERIFY(receipt.isModified());
    f.boxes.clear();

    f.view()->showPage(0, false);
    f.boxes.answer(IDOK).answer(IDYES).answer(IDOK).answer(IDOK);
    clickButton(invoice, IDC_RECEIPT);
    QCOMPARE(f.boxes.captions(),
             (QStringList{u"領収書作成"_qs, u"領収書の保存"_qs, u"領収書の保存"_qs, u"領収書 作成済み"_qs}));
    QCOMPARE(f.boxes.texts().value(3), made);
    QVERIFY(receipt.isStored());
    QVERIFY(!receipt.isModified());
    f.boxes.clear();
    f.boxes.allowUnscripted();
    clickButton(receipt, IDC_SAVE);
    QCOMPARE(indexLines(u"2026"_qs).size(), 1);
    f.boxes.clear();

    // Another computer makes the receipt of the same payment while this
    // page holds its own unsaved: the save finds it under the index's lock.
    QVERIFY(removeDocument(docKind(u'R'), u"2026"_qs, receipt.itemText(IDC_NUMBER), EmptiedYear::KeepIndex,
                           docIndexTexts(docKind(u'R'), u"test"_qs)) == RowChange::Done);
    f.view()->showPage(0, false);
    f.boxes.answer(IDOK);
    clickButton(invoice, IDC_RECEIPT);
    QVERIFY(receipt.isVisible() && !receipt.isStored());
    f.boxes.clear();
    storeTheirReceipt(u"11,000"_qs, u"R26-030750"_qs);
    const QByteArray before = fileBytes(docIndexFile(docKind(u'R'), u"2026"_qs));
    f.boxes.answer(IDOK);
    clickButton(receipt, IDC_SAVE);
    QCOMPARE(f.boxes.captions(), QStringList{u"領収書 作成済み"_qs});
    QCOMPARE(f.boxes.texts(), QStringList{made});
    QCOMPARE(fileBytes(docIndexFile(docKind(u'R'), u"2026"_qs)), before);
    QVERIFY(!receipt.isStored());
    QVERIFY(receipt.isModified());
}

// An amount has at most 15 digits before its point: more are refused where
// they are typed (into the field or the keypad, which stays open with them),
// by 計算挿入 and by the invoice's 領収書作成, never turned into "\0-" lines.
// A payment of more than 2,147,483,647 is a payment.
void TstReceiptPage::amountOfMoreThanFifteenDigits()
{
    AppFixture f;
    QVERIFY(f.start());
    CDlgReceiptEX &p = *newReceipt(f);
    const QString refusal = u"領収金額は、整数 15桁までの数値で入力して下さい。"_qs;
    p.setItemText(IDC_RECEIPT_AMOUNT, u"11,000"_qs);
    f.boxes.answer(IDOK);
    typeInto(p, IDC_RECEIPT_AMOUNT, u"1234567890123456"_qs);
    QCOMPARE(f.boxes.texts(), QStringList{refusal});
    QCOMPARE(f.boxes.captions(), QStringList{u"領収金額"_qs});
    QCOMPARE(p.itemText(IDC_RECEIPT_AMOUNT), u"11,000"_qs);
    f.boxes.clear();
    typeInto(p, IDC_RECEIPT_AMOUNT, u"123456789012345"_qs);
    QVERIFY(f.boxes.boxes.isEmpty());
    QCOMPARE(p.itemText(IDC_RECEIPT_AMOUNT), u"123456789012345"_qs);

    // The keypad keeps a refused number for the user to put right.
    QString kept;
    f.dialogs.expect<CDlgCalcuNum>([&](CDlgCalcuNum &d) {
        auto *edit = d.itemAs<QLineEdit>(IDC_NUM_EDIT);
        edit->selectAll();
        QTest::keyClicks(edit, u"1000000000000000"_qs);
        d.pressButton(IDOK);
        kept = edit->text();
        QTest::keyClick(edit, Qt::Key_Backspace);
        d.pressButton(IDOK);
    });
    f.boxes.answer(IDOK);
    p.itemAs<CMyEditCalcuNum>(IDC_RECEIPT_AMOUNT)->openKeypad();
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QCOMPARE(f.boxes.texts(), QStringList{refusal});
    QCOMPARE(kept, u"1,000,000,000,000,000"_qs);
    QCOMPARE(p.itemText(IDC_RECEIPT_AMOUNT), u"100,000,000,000,000"_qs);
    f.boxes.clear();

    // An amount with more digits read from another computer's row is
    // refused by 計算挿入 (and by the save).
    p.setItemText(IDC_RECEIPT_AMOUNT, u"1,000,000,000,000,000"_qs);
    const QString line1 = p.itemText(IDC_RECEIPT_BREAKDOWN1);
    f.boxes.answer(IDOK);
    clickButton(p, IDC_RECEIPT_CALC);
    QCOMPARE(f.boxes.texts(), QStringList{refusal});
    QCOMPARE(f.boxes.captions(), QStringList{u"計算挿入"_qs});
    QCOMPARE(p.itemText(IDC_RECEIPT_BREAKDOWN1), line1);
    f.boxes.clear();

    // The invoice's 領収書作成: a payment of three thousand million is
    // made into a receipt; one of 16 digits is refused before the receipt
    // page is touched.
    CEditorPage &invoice = openPaidInvoice(f, u"1,000,000,000,000,000"_qs);
    f.boxes.answer(IDOK);
    clickButton(invoice, IDC_RECEIPT);
    QCOMPARE(f.boxes.texts(), QStringList{refusal});
    QCOMPARE(f.boxes.captions(), QStringList{u"領収書作成"_qs});
    QVERIFY(invoice.isVisible());
    QCOMPARE(p.itemText(IDC_RECEIPT_AMOUNT), u"1,000,000,000,000,000"_qs);
    f.boxes.clear();

    openPaidInvoice(f, u"3,000,000,000"_qs);
    f.boxes.answer(IDOK).answer(IDNO);   // 領収書作成's question; the receipt page's unsaved amount is not saved
    clickButton(invoice, IDC_RECEIPT);
    QCOMPARE(f.boxes.captions().value(0), u"領収書作成"_qs);
    QVERIFY(p.isVisible());
    QCOMPARE(p.itemText(IDC_RECEIPT_AMOUNT), u"3,000,000,000"_qs);
    QCOMPARE(p.itemText(IDC_RECEIPT_BREAKDOWN1), u"税抜金額 \\2,727,272,728-"_qs);
}

void TstReceiptPage::issuerDialog()
{
    AppFixture f;
    QVERIFY(f.start());
    CDlgReceiptEX &p = *newReceipt(f);
    const QString path = getMyCompanyRDst();
    QCOMPARE(platform::checkFileExist(path), 0);
    // No file: empty. 保存 unchanged neither writes nor closes; a line typed
    // and 保存: written, closed.
    f.dialogs.expect<CDlgReceiptSub>([&](CDlgReceiptSub &d) {
        QCOMPARE(d.itemText(IDC_ISSUER_LINE1), QString());
        clickButton(d, IDC_ISSUER_SAVE);
        QVERIFY(!d.isEnded());
        QCOMPARE(platform::checkFileExist(path), 0);
        typeInto(d, IDC_ISSUER_LINE1, u"株式会社ソルベック"_qs);
        d.setCheck(IDC_ISSUER_BOLD1, 1);
        f.boxes.answer(IDOK);
        clickButton(d, IDC_ISSUER_SAVE);
        QVERIFY(d.isEnded());
    });
    clickButton(p, IDC_RECEIPT_ISSUER);
    QCOMPARE(f.boxes.texts(), QStringList{u"自社情報を更新しました。"_qs});
    QCOMPARE(fileBytes(path), sjis::encode(u"1,0,0,0,0,0,0,\r\n株式会社ソルベック\r\n\r\n\r\n\r\n\r\n\r\n\r\n"_qs));
    f.boxes.clear();

    // 閉じる with a change: Yes, but another computer holds the file's lock:
    // the dialog stays open with what was typed.
    f.dialogs.expect<CDlgReceiptSub>([&](CDlgReceiptSub &d) {
        QCOMPARE(d.itemText(IDC_ISSUER_LINE1), u"株式会社ソルベック"_qs);
        typeInto(d, IDC_ISSUER_LINE1 + 1, u"東京都"_qs);
        QVERIFY(QDir().mkpath(path + u"_lock"_qs));
        f.boxes.answer(IDYES).answer(IDOK);
        clickButton(d, IDCANCEL);
        QVERIFY(!d.isEnded());
        QCOMPARE(d.itemText(IDC_ISSUER_LINE1 + 1), u"東京都"_qs);
        QVERIFY(QDir().rmdir(path + u"_lock"_qs));
        f.boxes.answer(IDNO);
        clickButton(d, IDCANCEL);
        QVERIFY(d.isEnded());
    });
    clickButton(p, IDC_RECEIPT_ISSUER);
    QCOMPARE(f.boxes.captions().value(0), u"保　存"_qs);
    QCOMPARE(f.boxes.captions().value(1), u"処理中"_qs);
    f.boxes.clear();

    // Another computer changes the first line and makes the third bold
    // while the dialog is open; this user types a second line and takes the
    // first line's bold off: 保存 puts only those two values over the file
    // as it stands now.
    f.dialogs.expect<CDlgReceiptSub>([&](CDlgReceiptSub &d) {
        TestStore::writeBytes(
            path, sjis::encode(u"1,0,1,0,0,0,0,\r\n株式会社ソルベック本社\r\n\r\n大阪府\r\n\r\n\r\n\r\n\r\n"_qs));
        typeInto(d, IDC_ISSUER_LINE1 + 1, u"東京都"_qs);
        d.setCheck(IDC_ISSUER_BOLD1, 0);
        f.boxes.answer(IDOK);
        clickButton(d, IDC_ISSUER_SAVE);
        QVERIFY(d.isEnded());
    });
    clickButton(p, IDC_RECEIPT_ISSUER);
    QCOMPARE(f.boxes.texts(), QStringList{u"自社情報を更新しました。"_qs});
    QCOMPARE(fileBytes(path),
             sjis::encode(u"0,0,1,0,0,0,0,\r\n株式会社ソルベック本社\r\n東京都\r\n大阪府\r\n\r\n\r\n\r\n\r\n"_qs));
}

// 「税抜<0x0B>金額」 pasted into 内訳1 (Word's soft line break is 0x0B): the
// line takes it out as it comes, with the box the other fields give. One
// put there without typing (as a phrase an older program registered) is
// refused by 保存, naming the line. No file then holds a control byte.
void TstReceiptPage::controlCharacterPastedIntoABreakdownLine()
{
    AppFixture f;
    QVERIFY(f.start());
    CDlgReceiptEX &p = *newReceipt(f);
    const QString number = p.itemText(IDC_NUMBER);
    typeInto(p, IDC_CUSTOMER, u"山田商店"_qs);
    p.setItemText(IDC_RECEIPT_AMOUNT, u"11,000"_qs);
    auto *line = p.itemAs<QLineEdit>(IDC_RECEIPT_BREAKDOWN1);
    QVERIFY(line);
    QApplication::setActiveWindow(p.window());
    line->setFocus();
    QGuiApplication::clipboard()->setText(u"税抜\x0B金額"_qs);
    f.boxes.answer(IDOK);
    line->paste();
    QCOMPARE(f.boxes.texts(), QStringList{sjis::rejectedMessage(u"\x0B"_qs)});
    QCOMPARE(line->text(), u"税抜金額"_qs);
    f.boxes.clear();

    p.setItemText(IDC_RECEIPT_BREAKDOWN1 + 1, u"消費税\x1A額"_qs);
    f.boxes.answer(IDOK);
    clickButton(p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{u"「内訳」\n"_qs + sjis::rejectedMessage(u"\x1A"_qs)});
    QVERIFY(indexLines(u"2026"_qs).isEmpty());
    f.boxes.clear();

    p.setItemText(IDC_RECEIPT_BREAKDOWN1 + 1, u"消費税額"_qs);
    f.boxes.answer(IDOK);
    clickButton(p, IDC_SAVE);
    QCOMPARE(f.boxes.texts(), QStringList{u"領収No.%1 を保存しました。"_qs.arg(number)});
    QVERIFY(indexLines(u"2026"_qs).value(0).contains(u"\t税抜金額\t消費税額\t"_qs));
    QCOMPARE(filesWithControlBytes(workPaths().dataFolder), QStringList());
}

// An issuer line holding a control character (an older program wrote it):
// the dialog says which line and shows it without the character; 保存
// writes that line so and goes on. A line holding a byte that is no
// Shift-JIS character is written back as it stands.
void TstReceiptPage::issuerLineHoldingAControlCharacter()
{
    AppFixture f;
    QVERIFY(f.start());
    CDlgReceiptEX &p = *newReceipt(f);
    const QString path = getMyCompanyRDst();
    const QByteArray lines = "\r\n\r\n\r\n\r\n";
    TestStore::writeBytes(path, "1,0,0,0,0,0,0,\r\n" + sjis::encode(u"株式会社ソルベック\r\n東京都\x1A港区\r\n"_qs)
                                    + "\x81\x20\xff\r\n" + lines);
    f.dialogs.expect<CDlgReceiptSub>([&](CDlgReceiptSub &d) {
        QCOMPARE(d.itemText(IDC_ISSUER_LINE1 + 1), u"東京都港区"_qs);
        f.boxes.answer(IDOK);
        clickButton(d, IDC_ISSUER_SAVE);
        QVERIFY(d.isEnded());
    });
    f.boxes.answer(IDOK);
    clickButton(p, IDC_RECEIPT_ISSUER);
    QCOMPARE(f.boxes.texts().size(), 2);
    QVERIFY2(f.boxes.texts().at(0).contains(u"2行目　0x1A"_qs), qPrintable(f.boxes.texts().at(0)));
    QCOMPARE(f.boxes.texts().at(1), u"自社情報を更新しました。"_qs);
    QCOMPARE(fileBytes(path), "1,0,0,0,0,0,0,\r\n" + sjis::encode(u"株式会社ソルベック\r\n東京都港区\r\n"_qs)
                                  + "\x81\x20\xff\r\n" + lines);
}

QTEST_MAIN(TstReceiptPage)
#include "tst_receiptpage.moc"
