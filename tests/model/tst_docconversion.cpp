#include "helper_tables.h"
#include "model/docconversion.h"
#include "model/lineitemtable.h"
#include "model/statementcopy.h"
#include "store/docstore.h"
#include "store/filelock.h"
#include "store/helper_store.h"
#include "testsupport.h"

#include <QTest>

namespace {

// A stored source row: tax mode, rate, cost field, memo; columns 15-29 hold
// conditions "c0".."c4" around 提出 and the memo.
IndexRow sourceRow(int taxMode, const QString &rate, const QString &costField, const QString &memo)
{
    QStringList c = {QString::number(taxMode), "M26-121401", "2026", "12月14日", "山田", "株式会社テスト",
                     "御中", "件名", "98,766", "0", "100,000", rate, costField, "50.0", "備考<><><>0",
                     "c0", "提出済 /紙 /表紙なし", "c2", "c3", "c4", "成約", memo, "", "1", "0",
                     "", "", "", "", ""};
    return IndexRow(c);
}

Document source(QChar letter, int taxMode, const QString &discount, int itemPairs,
                const QString &rate = "8")
{
    Document d = documentFromRow(docKind(letter),
                                 sourceRow(taxMode, rate, "50,000#" + discount + "#1#2", "メモ<>二行目"));
    for (int p = 0; p < itemPairs; ++p) {
        d.items.append({2 * p, {QString("品%1").arg(p), "1", "個", "", p == 0 ? "100,000" : "0"}});
        d.items.append({2 * p + 1, {"", "", "", "", "0"}});
    }
    return d;
}

// The page's new document as its reset leaves it.
Document pageDocument(QChar letter)
{
    Document d = newDocument(docKind(letter));
    d.number = "S26-121402";
    d.year = "2026";
    d.rate = "10";
    d.taxRounding = 0;
    d.lineRounding = 0;
    d.taxMode = TaxAdded;
    return d;
}

const ConversionTarget kInvoicePage{40, false};
const ConversionTarget kSlipPage{40, true};

QStringList rowsOf(const QList<DocItemRow> &items)
{
    QStringList out;
    for (const DocItemRow &i : items)
        out << QString::number(i.row) + ":" + i.cells.join(u'|');
    return out;
}

} // namespace

class DocConversionTest : public QObject
{
    Q_OBJECT

private slots:
    void noTaxEstimateIntoInvoice_data();
    void noTaxEstimateIntoInvoice();
    void roundingRowKeepsTheSourceTotal();
    void rateAndRoundingFollowTheTaxMode();
    void headerAndManageOfTheNewDocument();
    void slipKeepsNoTaxAndItsDiscount();
    void fullTableRefusesAndChangesNothing();
    void missingSourceRowGivesItemsOnly();
    void copyTakesConditionsOnlyFromTheirKinds();
    void copyOfNoTaxIntoInvoiceLeavesNoModeTwo();
    void fromTheStore();
    void receiptFromAnInvoice();
    void aPaymentsReceiptIsFoundWithoutControlCharacters_data();
    void aPaymentsReceiptIsFoundWithoutControlCharacters();
    void paymentAmountOfAnySize_data();
    void paymentAmountOfAnySize();
    void taxBreakdown_data();
    void taxBreakdown();
    void receiptFilledFromAPayment_data();
    void receiptFilledFromAPayment();
    void storedControlCharactersLeaveTheNewDocument_data();
    void storedControlCharactersLeaveTheNewDocument();
    void receiptFillTakesOutWhatThePaymentBrings();
};

void DocConversionTest::noTaxEstimateIntoInvoice_data()
{
    QTest::addColumn<QString>("discount");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<QStringList>("lastRows");   // the rows after the source's items

    QTest::newRow("-1,234 after rows 0-5")
        << "-1,234" << 3 << QStringList{"6:端数値引|1|式||-1,234", "7:||||-1,234"};
    // Only a discount becomes a row, as on a Windows computer: a stored
    // positive value is dropped.
    QTest::newRow("500: nothing") << "500" << 3 << QStringList{};
    QTest::newRow("0: nothing") << "0" << 3 << QStringList{};
    QTest::newRow("empty table: first pair")
        << "-1,234" << 0 << QStringList{"0:端数値引|1|式||-1,234", "1:||||-1,234"};
}

void DocConversionTest::noTaxEstimateIntoInvoice()
{
    QFETCH(QString, discount);
    QFETCH(int, pairs);
    QFETCH(QStringList, lastRows);

    const Document est = source(u'M', TaxNone, discount, pairs);
    Document inv = pageDocument(u'S');
    QCOMPARE(convertDocument(est, inv, kInvoicePage), ConversionResult::Done);
    QCOMPARE(inv.taxMode, int(TaxAdded));
    QCOMPARE(inv.discount, QString());
    QCOMPARE(inv.rate, QString("10"));   // a no-tax source has no rate to bring
    QCOMPARE(inv.items.size(), 2 * pairs + lastRows.size());
    QCOMPARE(rowsOf(inv.items).mid(2 * pairs), lastRows);
}

void DocConversionTest::roundingRowKeepsTheSourceTotal()
{
    // Estimate without tax: 100,000 - 1,234 = 98,766. The invoice's amount
    // before tax is that total, and the tax is reckoned on it.
    const Document est = source(u'M', TaxNone, "-1,234", 3);
    Document inv = pageDocument(u'S');
    QCOMPARE(convertDocument(est, inv, kInvoicePage), ConversionResult::Done);

    auto table = makeLineItems('S');
    for (const DocItemRow &item : inv.items)
        for (int c = 1; c <= kItemCells; ++c)
            table->model().SetCellText(item.row, c, item.cell(c));
    table->binding().taxRate = inv.rate;
    table->binding().discount = inv.discount;
    QVERIFY(table->CalcTotals());
    QCOMPARE(table->binding().subtotal, QString("98,766"));
    QCOMPARE(table->binding().tax, QString("9,876"));
    QCOMPARE(table->binding().afterDiscount, QString("108,642"));
}

void DocConversionTest::rateAndRoundingFollowTheTaxMode()
{
    // Tax included: the page's rate and modes; tax added: the source's.
    Document inv = pageDocument(u'S');
    QCOMPARE(convertDocument(source(u'M', TaxIncluded, "-10", 1), inv, kInvoicePage), ConversionResult::Done);
    QCOMPARE(inv.taxMode, int(TaxIncluded));
    QCOMPARE(inv.rate, QString("10"));
    QCOMPARE(inv.taxRounding, 0);
    QCOMPARE(inv.lineRounding, 0);
    QCOMPARE(inv.discount, QString("-10"));
    QCOMPARE(inv.items.size(), 2);

    inv = pageDocument(u'S');
    QCOMPARE(convertDocument(source(u'N', TaxAdded, "-10", 1), inv, kInvoicePage), ConversionResult::Done);
    QCOMPARE(inv.taxMode, int(TaxAdded));
    QCOMPARE(inv.rate, QString("8"));
    QCOMPARE(inv.taxRounding, 1);
    QCOMPARE(inv.lineRounding, 2);
    QCOMPARE(inv.discount, QString("-10"));
}

void DocConversionTest::headerAndManageOfTheNewDocument()
{
    Document inv = pageDocument(u'S');
    convertDocument(source(u'M', TaxAdded, "0", 1), inv, kInvoicePage);
    QCOMPARE(inv.number, QString("S26-121402"));   // the page's own
    QCOMPARE(inv.customer, QString("株式会社テスト"));
    QCOMPARE(inv.honorific, QString("御中"));
    QCOMPARE(inv.subject, QString("件名"));
    QVERIFY(inv.stored.isEmpty());
    QStringList manage(kManageCount);
    manage[0] = "1";
    manage[1] = "まだ";
    manage[2] = "未収";
    manage[6] = "メモ<>二行目";
    QCOMPARE(inv.manage, manage);   // the estimate's conditions and 提出 stay behind

    Document slip = pageDocument(u'N');
    convertDocument(source(u'M', TaxAdded, "0", 1), slip, kSlipPage);
    manage = QStringList(kManageCount);
    manage[1] = "まだ";
    manage[6] = "メモ<>二行目";
    QCOMPARE(slip.manage, manage);
}

void DocConversionTest::slipKeepsNoTaxAndItsDiscount()
{
    Document slip = pageDocument(u'N');
    QCOMPARE(convertDocument(source(u'M', TaxNone, "-1,234", 3), slip, kSlipPage), ConversionResult::Done);
    QCOMPARE(slip.taxMode, int(TaxNone));
    QCOMPARE(slip.discount, QString("-1,234"));
    QCOMPARE(slip.items.size(), 6);
}

void DocConversionTest::fullTableRefusesAndChangesNothing()
{
    // The last pair is taken: the row goes into the last empty pair.
    Document est = source(u'M', TaxNone, "-5", 0);
    est.items = {{0, {"A", "1", "", "", "10"}}, {7, {"", "", "", "", "3"}}};
    Document inv = pageDocument(u'S');
    QCOMPARE(convertDocument(est, inv, ConversionTarget{4, false}), ConversionResult::Done);
    QCOMPARE(rowsOf(inv.items), (QStringList{"0:A|1|||10", "4:端数値引|1|式||-5", "5:||||-5", "7:||||3"}));

    // Every pair taken: refused, the page's document untouched.
    est.items = {{0, {"A"}}, {2, {"B"}}, {5, {"C"}}, {7, {"D"}}};
    inv = pageDocument(u'S');
    const Document before = inv;
    QCOMPARE(convertDocument(est, inv, ConversionTarget{4, false}), ConversionResult::NoFreePair);
    QCOMPARE(inv.items, before.items);
    QCOMPARE(inv.customer, before.customer);
    QVERIFY(noFreePairMessage("-5").contains("-5"));
}

void DocConversionTest::missingSourceRowGivesItemsOnly()
{
    Document est = newDocument(docKind(u'M'));
    est.items = {{0, {"A", "1", "", "", "10"}}};
    Document inv = pageDocument(u'S');
    QCOMPARE(convertDocument(est, inv, kInvoicePage), ConversionResult::Done);
    QCOMPARE(inv.customer, QString());
    QCOMPARE(inv.taxMode, int(TaxAdded));
    QCOMPARE(inv.items, est.items);
}

void DocConversionTest::copyTakesConditionsOnlyFromTheirKinds()
{
    Document page = pageDocument(u'M');
    page.manage[0] = "前の納期";
    QCOMPARE(copyDocumentInto(source(u'M', TaxAdded, "0", 1), page, kSlipPage), ConversionResult::Done);
    QCOMPARE(page.number, QString("S26-121402"));
    QCOMPARE(page.rate, QString("10"));   // a copy keeps the page's rate
    QCOMPARE(page.manage[0], QString("c0"));
    QCOMPARE(page.manage[4], QString("c4"));
    QCOMPARE(page.manage[6], QString("メモ<>二行目"));
    QCOMPARE(page.manage[1], QString());   // 提出 is not copied

    // An invoice's slots 0-4 are its sales and payment state, no conditions.
    page = pageDocument(u'M');
    page.manage[0] = "前の納期";
    copyDocumentInto(source(u'S', TaxAdded, "0", 1), page, kSlipPage);
    QCOMPARE(page.manage[0], QString("前の納期"));
    QCOMPARE(page.manage[2], QString());
}

void DocConversionTest::copyOfNoTaxIntoInvoiceLeavesNoModeTwo()
{
    Document page = pageDocument(u'S');
    QCOMPARE(copyDocumentInto(source(u'M', TaxNone, "-1,234", 2), page, kInvoicePage), ConversionResult::Done);
    QCOMPARE(page.taxMode, int(TaxAdded));
    QCOMPARE(page.discount, QString());
    QCOMPARE(rowsOf(page.items).last(), QString("5:||||-1,234"));

    page = pageDocument(u'N');
    copyDocumentInto(source(u'M', TaxNone, "-1,234", 2), page, kSlipPage);
    QCOMPARE(page.taxMode, int(TaxNone));
    QCOMPARE(page.discount, QString("-1,234"));
}

void DocConversionTest::fromTheStore()
{
    TestStore store;
    const platform::ClockSeam::Installer noon([] { return QDateTime(QDate(2026, 12, 14), QTime(12, 0)); });
    Document est = source(u'M', TaxNone, "-1,234", 3);
    est.stored = IndexRow();
    est.number = "M26-121401";
    est.manage[kManageSubmit] = kNotSubmitted;
    const DocSaveResult saved = saveDocument(est, DocStoredState{});
    QVERIFY(saved.ok());

    Document inv = pageDocument(u'S');
    QCOMPARE(convertStoredDocument(docKind(u'M'), "2026", saved.number, inv, kInvoicePage), StoredConversion::Done);
    QCOMPARE(inv.customer, QString("株式会社テスト"));
    QCOMPARE(inv.taxMode, int(TaxAdded));
    QCOMPARE(rowsOf(inv.items).last(), QString("7:||||-1,234"));

    // A number the index does not hold: the item file of that number only
    // (here none: its absence is reported).
    inv = pageDocument(u'S');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();
    QCOMPARE(convertStoredDocument(docKind(u'M'), "2026", "M26-999999", inv, kInvoicePage), StoredConversion::Done);
    QCOMPARE(inv.customer, QString());

    // A locked index: nothing happens to the page.
    QString token;
    const QString index = docIndexPath(docKind(u'M'), "2026");
    QVERIFY(lockFile(index, &token));
    // The lock's retries are counted, not waited for (9.5 s otherwise).
    int lockRetries = 0;
    const platform::PauseSeam::Installer noWaits([&](int ms) { lockRetries += ms == 500; });
    inv = pageDocument(u'S');
    QCOMPARE(convertStoredDocument(docKind(u'M'), "2026", saved.number, inv, kInvoicePage), StoredConversion::Busy);
    QCOMPARE(lockRetries, 19);
    QCOMPARE(inv.customer, QString());
    QVERIFY(unlockFile(index, token));
}

void DocConversionTest::receiptFromAnInvoice()
{
    TestStore store;
    Document inv = pageDocument(u'S');
    inv.customer = "株式会社テスト";
    inv.subject = "件名";
    inv.taxRounding = 1;
    inv.manage[3] = "2025/3/5";
    inv.manage[4] = "0";
    ReceiptSource r = receiptSourceOf(inv);
    QCOMPARE(receiptSourceMissing(r), QString("「入金額」  の 記入がありません！"));
    inv.manage[4] = "11,000";
    r = receiptSourceOf(inv);
    QCOMPARE(receiptSourceMissing(r), QString("「入金日」  の 記入がありません！"));   // 8 bytes
    inv.manage[3] = "2025/03/05";
    r = receiptSourceOf(inv);
    QCOMPARE(receiptSourceMissing(r), QString());
    QCOMPARE(r.taxRound, QString("1"));
    QCOMPARE(r.payAmount, QString("11,000"));

    QCOMPARE(isReceiptExist(r), ReceiptExists::No);   // no index of 2025
    const QString index = docIndexPath(docKind(u'R'), "2025");
    QDir().mkpath(QFileInfo(index).path());
    TestStore::writeBytes(index, sjis::encode("0\tR25-000001\t2025\t03月05日\t株式会社テスト\t11,000\r\n"));
    QCOMPARE(isReceiptExist(r), ReceiptExists::Yes);
    // Amounts compare by value: 11000 is the receipt of 11,000.
    r.payAmount = "11000";
    QCOMPARE(isReceiptExist(r), ReceiptExists::Yes);
    r.payAmount = "11,001";
    QCOMPARE(isReceiptExist(r), ReceiptExists::No);
    r.payAmount = "11,000";
    r.customer = "株式会社テスト2";
    QCOMPARE(isReceiptExist(r), ReceiptExists::No);
    // Only the date column counts: the date standing in another column, or
    // on a line of another addressee, is passed over for the line that holds it.
    r.customer = "株式会社テスト";
    const QByteArray others = sjis::encode("0\tR25-000001\t2025\t03月04日\t株式会社テスト\t11,000\t03月05日\r\n"
                                           "0\tR25-000002\t2025\t03月05日\t株式会社ほか\t11,000\r\n");
    TestStore::writeBytes(index, others);
    QCOMPARE(isReceiptExist(r), ReceiptExists::No);
    TestStore::writeBytes(index, others + sjis::encode("0\tR25-000003\t2025\t03月05日\t株式会社テスト\t11,000"));
    QCOMPARE(isReceiptExist(r), ReceiptExists::Yes);

    // The receipt index is read without its lock, as on Windows; one that
    // exists but cannot be read refuses (said), never counts as "not made".
    r.customer = "株式会社テスト";
    QVERIFY(QDir().mkpath(index + "_lock"));
    QCOMPARE(isReceiptExist(r), ReceiptExists::Yes);
    QVERIFY(QDir().rmdir(index + "_lock"));
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();
    QVERIFY(QFile::remove(index));
    QVERIFY(QDir().mkpath(index));
    QCOMPARE(isReceiptExist(r), ReceiptExists::Unknown);
    QVERIFY(!boxes.boxes.isEmpty());
    QVERIFY(QDir().rmdir(index));
    // Nor does one whose looks the share leaves unanswered (it says so).
    boxes.clear();
    {
        const platform::FileStatusSeam::Installer silent(
            [&](const QString &path) { return path.startsWith(index) ? EIO : 0; });
        QCOMPARE(isReceiptExist(r), ReceiptExists::Unknown);
    }
    QCOMPARE(boxes.texts(), QStringList{"共有フォルダが応答しませんでした。\nもう一度やり直して下さい。"});
    // Nor one whose looks it refuses: it would not say (the index's own box).
    for (const int refused : {EACCES, EPERM}) {
        boxes.clear();
        const platform::FileStatusSeam::Installer refusing(
            [&](const QString &path) { return path.startsWith(index) ? refused : 0; });
        QCOMPARE(isReceiptExist(r), ReceiptExists::Unknown);
        QCOMPARE(boxes.texts(), QStringList{"inxファイルが開けませんでした！"});
    }
    // A year that is not four digits builds no path.
    inv.manage[3] = "２０２５/03/05";
    QCOMPARE(receiptSourceMissing(receiptSourceOf(inv)), QString("「入金日」  の 記入がありません！"));
}

void DocConversionTest::aPaymentsReceiptIsFoundWithoutControlCharacters_data()
{
    QTest::addColumn<QString>("date");     // the stored receipt's
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("payee");    // the payment's addressee (its date 2026/12/18, amount 25,300)
    QTest::addColumn<bool>("found");
    const QString clean = u"株式会社テスト"_qs;
    QTest::newRow("the receipt's addressee stored with one") << "12月18日" << u"株式会社\x0Bテスト"_qs << "25,300" << clean << true;
    QTest::newRow("the invoice's addressee stored with one") << "12月18日" << clean << "25,300" << u"株式会社\x0Bテスト"_qs << true;
    QTest::newRow("both, in other places") << "12月18日" << u"\x1A株式会社テスト"_qs << "25,300" << u"株式会社テスト\x7F"_qs << true;
    QTest::newRow("both, in one place") << "12月18日" << u"株式会社\x0Bテスト"_qs << "25,300" << u"株式会社\x0Bテスト"_qs << true;
    QTest::newRow("the amount by value") << "12月18日" << u"株式会社\x0Bテスト"_qs << "25300" << clean << true;
    QTest::newRow("the amount and date stored with one") << u"12月\x0B" u"18日"_qs << clean << u"25,300\x0B"_qs << clean << true;
    // Date and addressee as stored: the control character stands after them.
    QTest::newRow("the amount alone stored with one") << "12月18日" << clean << u"25,300\x0B"_qs << clean << true;
    // Another payment stays another payment.
    QTest::newRow("another amount") << "12月18日" << u"株式会社\x0Bテスト"_qs << "25,301" << clean << false;
    QTest::newRow("another date") << "12月19日" << u"株式会社\x0Bテスト"_qs << "25,300" << clean << false;
    QTest::newRow("another addressee") << "12月18日" << u"株式会社\x0Bテスト2"_qs << "25,300" << clean << false;
}

// One payment, one receipt: a receipt row and a payment compare without the
// control characters either holds (a Windows computer keeps the 0x0B of the
// invoice it made the receipt from), by the index's look and by the save's
// look under the lock, which passes over the row the save replaces.
void DocConversionTest::aPaymentsReceiptIsFoundWithoutControlCharacters()
{
    QFETCH(QString, date);
    QFETCH(QString, name);
    QFETCH(QString, amount);
    QFETCH(QString, payee);
    QFETCH(bool, found);
    TestStore store;
    const ReceiptSource payment{u"S26-121801"_qs, payee, u"改装工事"_qs, u"2026/12/18"_qs, u"25,300"_qs,
                                u"10"_qs, u"0"_qs};
    const QByteArray line =
        sjis::encode(u"0\tR26-121801\t2026\t%1\t%2\t%3\t改装工事"_qs.arg(date, name, amount));
    // Rows about it: another addressee that day, and a row holding a
    // control character elsewhere.
    const QByteArray bytes = sjis::encode(u"0\tR26-121803\t2026\t12月18日\t株式会社ほか\t25,300\r\n"
                                          u"0\tR26-121802\t2026\t12月17日\t株式会社テスト\t25,300\t但\x0B書\r\n"_qs) +
                             line + "\r\n" + sjis::encode(u"0\tR26-121701\t2026\t12月17日\t株式会社\x0Bテスト\t1,000\r\n"_qs);
    QCOMPARE(holdsReceiptOf(bytes, payment), found);
    QVERIFY(!holdsReceiptOf(bytes, payment, line));   // the save's own row
    const QString index = docIndexPath(docKind(u'R'), u"2026"_qs);
    QDir().mkpath(QFileInfo(index).path());
    TestStore::writeBytes(index, bytes);
    QCOMPARE(isReceiptExist(payment), found ? ReceiptExists::Yes : ReceiptExists::No);
}

void DocConversionTest::paymentAmountOfAnySize_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("paid");
    QTest::newRow("2,147,483,648") << "2,147,483,648" << true;
    QTest::newRow("3,000,000,000") << "3,000,000,000" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("0.5: its integer is 0") << "0.5" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("-3,000,000,000") << "-3,000,000,000" << false;
}

// The payment an invoice gives a receipt is its value with the commas
// removed, not an int that a payment of more than 2,147,483,647 overflows.
void DocConversionTest::paymentAmountOfAnySize()
{
    QFETCH(QString, amount);
    QFETCH(bool, paid);
    const ReceiptSource source{"S26-030101", "山田商店", "工事代", "2026/03/05", amount, "10", "0"};
    QCOMPARE(receiptSourceMissing(source),
             paid ? QString() : QStringLiteral("「入金額」  の 記入がありません！"));
}

void DocConversionTest::taxBreakdown_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("net");
    QTest::addColumn<QString>("tax");
    QTest::newRow("10,000 at 10, down") << "10,000" << "10" << 0 << "税抜金額 \\9,091-" << "消費税額(10%) \\909-";
    QTest::newRow("1,100 at 10, half up") << "1,100" << "10" << 1 << "税抜金額 \\1,000-" << "消費税額(10%) \\100-";
    QTest::newRow("10,001 at 10, up") << "10001" << "10" << 2 << "税抜金額 \\9,091-" << "消費税額(10%) \\910-";
    QTest::newRow("rate 0") << "5,000" << "0" << 0 << "税抜金額 \\5,000-" << "消費税額(0%) \\0-";
    QTest::newRow("rate 8") << "1,080" << "8" << 0 << "税抜金額 \\1,000-" << "消費税額(8%) \\80-";
    QTest::newRow("abc refused") << "abc" << "10" << 0 << QString() << QString();
    QTest::newRow("1万円 refused") << "1万円" << "10" << 0 << QString() << QString();
    QTest::newRow("empty refused") << "" << "10" << 0 << QString() << QString();
    QTest::newRow("3,000,000,000") << "3,000,000,000" << "10" << 0 << "税抜金額 \\2,727,272,728-"
                                   << "消費税額(10%) \\272,727,272-";
    QTest::newRow("15 digits") << "999,999,999,999,999" << "10" << 0 << "税抜金額 \\909,090,909,090,909-"
                               << "消費税額(10%) \\90,909,090,909,090-";
    QTest::newRow("16 digits refused") << "1,000,000,000,000,000" << "10" << 0 << QString() << QString();
    QTest::newRow("22 digits refused") << "1234567890123456789012" << "10" << 0 << QString() << QString();
}

// The tax an amount holds, as the receipt's breakdown lines: never "\\0-"
// for an amount that is no number.
void DocConversionTest::taxBreakdown()
{
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(int, mode);
    QFETCH(QString, net);
    QFETCH(QString, tax);
    const std::optional<TaxBreakdown> lines = makeTaxBreakdown(amount, rate, mode);
    QCOMPARE(lines.has_value(), !net.isEmpty());
    if (lines) {
        QCOMPARE(lines->net, net);
        QCOMPARE(lines->tax, tax);
        QCOMPARE(sjis::encode(lines->net).count('\\'), 1);   // the byte 0x5C, the yen sign
    }
}

void DocConversionTest::receiptFilledFromAPayment_data()
{
    QTest::addColumn<QString>("payDate");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("date");
    QTest::newRow("2024/12/28") << "2024/12/28" << "2024" << "12月28日";
    QTest::newRow("2024/1/5: no date, year kept") << "2024/1/5" << "2026" << "";
    QTest::newRow("a year that is no year") << "20x4/12/28" << "2026" << "";
}

void DocConversionTest::receiptFilledFromAPayment()
{
    QFETCH(QString, payDate);
    QFETCH(QString, year);
    QFETCH(QString, date);
    Document r = newDocument(docKind(u'R'));
    r.year = "2026";
    r.date = "12月14日";
    r.breakdown[3] = "line 4";
    const ReceiptSource source{"S24-122801", "山田商店", "工事代", payDate, "11,000", "10", "1"};
    QVERIFY(fillReceipt(r, source));
    QCOMPARE(r.year, year);
    QCOMPARE(r.date, date);
    QCOMPARE(r.customer, QString("山田商店"));
    QCOMPARE(r.subject, QString("工事代"));
    QCOMPARE(r.amount, QString("11,000"));
    QCOMPARE(r.breakdown, (QStringList{"税抜金額 \\10,000-", "消費税額(10%) \\1,000-", "請求No.S24-122801", "line 4"}));

    // An amount that is not a number, or has more than 15 digits, changes
    // nothing and is refused with the receipt amount's own words.
    const Document before = r;
    ReceiptSource bad = source;
    bad.payAmount = "11,000円";
    QVERIFY(!fillReceipt(r, bad));
    QCOMPARE(receiptAmountRefusal(bad.payAmount), QString("領収金額「11,000円」は数値ではありません。\n数値で入力して下さい。"));
    bad.payAmount = "1,000,000,000,000,000";
    QVERIFY(!fillReceipt(r, bad));
    QCOMPARE(receiptAmountRefusal(bad.payAmount), QString("領収金額は、整数 15桁までの数値で入力して下さい。"));
    QCOMPARE(r.breakdown, before.breakdown);
    QCOMPARE(r.customer, before.customer);
}

void DocConversionTest::storedControlCharactersLeaveTheNewDocument_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QChar>("target");
    QTest::addColumn<QStringList>("places");
    QTest::newRow("estimate into an invoice")
        << "convert" << QChar(u'S') << QStringList{"件名　0x0B", "メモ　0x1A", "明細 2行目　0x0B 0x7F"};
    // The conditions go along between estimates.
    QTest::newRow("copy into an estimate")
        << "copy" << QChar(u'M') << QStringList{"件名　0x0B", "管理情報　0x0B", "メモ　0x1A", "明細 2行目　0x0B 0x7F"};
    QTest::newRow("statement's copy") << "statement" << QChar(u'D') << QStringList{"件名　0x0B", "明細 2行目　0x0B 0x7F"};
}

// An estimate another computer stored with control characters in its
// subject, memo, a condition, its remarks and both rows of its second item:
// the new document holds none and can be stored; the places it took them
// from are named, what it did not take (the remarks) is not.
void DocConversionTest::storedControlCharactersLeaveTheNewDocument()
{
    QFETCH(QString, how);
    QFETCH(QChar, target);
    QFETCH(QStringList, places);
    const QChar vt(0x0B), sub(0x1A), del(0x7F);
    Document est = source(u'M', TaxAdded, "0", 2);
    est.subject = QString("件") + vt + "名";
    est.manage[kManageMemo] = QString("メモ") + sub + "<>二行目";
    est.manage[0] = QString("c") + vt + "0";
    est.remarks = QString("備") + vt + "考<><><>0";
    est.items[2].cells[0] = QString("品") + vt + "1";
    est.items[3].cells[4] = QString("0") + del;
    Document page = pageDocument(target);
    sjis::ControlsTakenOut taken;
    if (how == "convert")
        QCOMPARE(convertDocument(est, page, kInvoicePage, &taken), ConversionResult::Done);
    else if (how == "copy")
        QCOMPARE(copyDocumentInto(est, page, kSlipPage, &taken), ConversionResult::Done);
    else
        copyIntoStatement(est, page, &taken);
    QCOMPARE(taken.places(), places);
    QVERIFY(!unstorableField(page));
    QCOMPARE(page.subject, QString("件名"));
    QCOMPARE(page.remarks, QString());
    QCOMPARE(rowsOf(page.items).mid(2, 2), (QStringList{"2:品1|1|個||0", "3:||||0"}));
}

// A payment whose invoice another computer stored with a control
// character: the receipt gets the texts the payment brings without it,
// named by its own fields, and reads the amount and the date without it; a
// line of the page the fill leaves alone stays as it stands.
void DocConversionTest::receiptFillTakesOutWhatThePaymentBrings()
{
    const QChar vt(0x0B);
    Document r = newDocument(docKind(u'R'));
    r.breakdown[3] = QString("line") + vt + "4";
    const ReceiptSource source{"S24-122801", QString("山田") + vt + "商店", "工事代", QString("2024/12/2") + vt + "8",
                               QString("11,") + vt + "000", "10", "1"};
    sjis::ControlsTakenOut taken;
    QVERIFY(fillReceipt(r, source, &taken));
    QCOMPARE(taken.places(), (QStringList{"宛名　0x0B", "領収金額　0x0B"}));
    QCOMPARE(r.customer, QString("山田商店"));
    QCOMPARE(r.amount, QString("11,000"));
    QCOMPARE(r.date, QString("12月28日"));
    QCOMPARE(r.breakdown, (QStringList{"税抜金額 \\10,000-", "消費税額(10%) \\1,000-", "請求No.S24-122801",
                                       QString("line") + vt + "4"}));
}

QTEST_GUILESS_MAIN(DocConversionTest)
#include "tst_docconversion.moc"
