// The invoice recall of the receipt page: a row is taken only with a
// payment (an amount of at least 1 and a date yyyy/mm/dd) and without a
// receipt of that date, addressee and amount; Enter takes it with these
// checks; the amount column sorts by value.

#include "master/dlgcalllistre.h"
#include "resources/ids/dlgcalllist.h"
#include "store/docstore.h"

#include "store/helper_store.h"

#include "platform/win/dialogseam.h"
#include "platform/win/listctrl.h"

#include <QAbstractButton>

namespace {

const QDateTime kNow(QDate(2025, 6, 1), QTime(3, 0), Qt::UTC);

// An invoice row of 2025: date, number, customer, subject, payment date
// and amount (ManageInfo 3 and 4), rate 10, tax rounding 1.
QString invoiceLine(const QString &date, const QString &number, const QString &customer, const QString &payDate,
                    const QString &paid)
{
    QStringList c(31);
    c[0] = u"1"_qs;
    c[1] = number;
    c[2] = u"2025"_qs;
    c[3] = date;
    c[5] = customer;
    c[6] = u"御中"_qs;
    c[7] = u"改装工事"_qs;
    c[11] = u"10"_qs;
    c[12] = u"0#0#1#0"_qs;
    c[18] = payDate;
    c[19] = paid;
    return c.join(u'\t');
}

void selectRow(CListCtrl &list, int row)
{
    for (int r = 0; r < list.GetItemCount(); ++r)
        list.SetItemState(r, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

} // namespace

class TestCallListRe : public QObject
{
    Q_OBJECT
    const platform::ClockSeam::Installer m_clock{[] { return kNow; }};

private slots:
    void takesOnlyPaidInvoicesWithoutReceipt();
    void aReceiptStoredWithAControlCharacterIsFound();
};

void TestCallListRe::takesOnlyPaidInvoicesWithoutReceipt()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    const QString invoices = docIndexPath(docKind(u'S'), u"2025"_qs);
    TestStore::writeBytes(invoices,
                          TestStore::windowsLines({invoiceLine(u"05月01日"_qs, u"S25-050101"_qs, u"甲商店"_qs,
                                                               u"2025/05/20"_qs, u"0"_qs),
                                                   invoiceLine(u"04月10日"_qs, u"S25-041001"_qs, u"乙商店"_qs,
                                                               u"2025/4/5"_qs, u"9,000"_qs),
                                                   invoiceLine(u"04月01日"_qs, u"S25-040101"_qs, u"丙商店"_qs,
                                                               u"2025/04/05"_qs, u"10,000"_qs),
                                                   invoiceLine(u"03月01日"_qs, u"S25-030101"_qs, u"丁商店"_qs,
                                                               u"2025/03/02"_qs, u"9,500"_qs)}));
    // 丙商店 has its receipt (10000 is 10,000).
    const QString receipts = docIndexFile(docKind(u'R'), u"2025"_qs);
    TestStore::writeBytes(receipts, sjis::encode(u"0\tR25-040501\t2025\t04月05日\t丙商店\t10000\r\n"_qs));

    platform::ScriptedDialogs dialogs;
    std::optional<ReceiptSource> taken;
    dialogs.expect<CDlgCallListRe>([&](CDlgCallListRe &d) {
        QCOMPARE(d.rowCount(), 4);
        auto &list = *d.itemAs<CListCtrl>(IDC_CALLLIST_LIST);
        auto rowOf = [&](const QString &number) {
            for (int r = 0; r < d.rowCount(); ++r)
                if (d.cellText(r, 1) == number)
                    return r;
            return -1;
        };
        auto copy = [&](const QString &number) {
            selectRow(list, rowOf(number));
            d.itemAs<QAbstractButton>(IDC_CALLLIST_COPY)->click();
            QCoreApplication::sendPostedEvents();
        };
        // No amount received, and a date of 8 bytes: コピー不可.
        boxes.answer(IDOK).answer(IDOK);
        copy(u"S25-050101"_qs);
        copy(u"S25-041001"_qs);
        QCOMPARE(boxes.captions(), (QStringList{u"コピー不可"_qs, u"コピー不可"_qs}));
        QVERIFY(!d.isEnded());
        boxes.clear();
        // Receipted already.
        boxes.answer(IDOK);
        copy(u"S25-040101"_qs);
        QCOMPARE(boxes.captions(), QStringList{u"領収書 作成済み"_qs});
        QVERIFY(!d.isEnded());
        // Column 5 ascending: 0, 9,000, 9,500, 10,000 (by value, not as text).
        d.sortList(5);
        d.sortList(5);
        QCOMPARE((QStringList{d.cellText(0, 5), d.cellText(1, 5), d.cellText(2, 5), d.cellText(3, 5)}),
                 (QStringList{u"0"_qs, u"9,000"_qs, u"9,500"_qs, u"10,000"_qs}));
        // Enter takes the selected row with the checks.
        QCOMPARE(rowOf(u"S25-030101"_qs), 2);
        selectRow(list, 2);
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
        QVERIFY(d.isEnded());
    });
    taken = recallInvoicePayment(nullptr);
    QVERIFY(taken);
    QCOMPARE(taken->number, u"S25-030101"_qs);
    QCOMPARE(taken->customer, u"丁商店"_qs);
    QCOMPARE(taken->subject, u"改装工事"_qs);
    QCOMPARE(taken->payDate, u"2025/03/02"_qs);
    QCOMPARE(taken->payAmount, u"9,500"_qs);
    QCOMPARE(taken->taxRate, u"10"_qs);
    QCOMPARE(taken->taxRound, u"1"_qs);
    QVERIFY(dialogs.mismatches.isEmpty());
}

// An invoice or its receipt stored with a control character in the
// addressee (a Windows computer keeps it) is still that payment's receipt:
// the row is not taken, and the box names the addressee without it.
void TestCallListRe::aReceiptStoredWithAControlCharacterIsFound()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    const QChar vt(0x0B);
    TestStore::writeBytes(docIndexPath(docKind(u'S'), u"2025"_qs),
                          TestStore::windowsLines({invoiceLine(u"05月01日"_qs, u"S25-050101"_qs, u"戊"_qs + vt + u"商店"_qs,
                                                               u"2025/05/02"_qs, u"5,000"_qs),
                                                   invoiceLine(u"04月01日"_qs, u"S25-040101"_qs, u"己商店"_qs,
                                                               u"2025/04/03"_qs, u"6,000"_qs)}));
    TestStore::writeBytes(docIndexFile(docKind(u'R'), u"2025"_qs),
                          TestStore::windowsLines({u"0\tR25-050201\t2025\t05月02日\t戊商店\t5,000"_qs,
                                                   u"0\tR25-040301\t2025\t04月03日\t己"_qs + vt + u"商店\t6,000"_qs}));
    platform::ScriptedDialogs dialogs;
    dialogs.expect<CDlgCallListRe>([&](CDlgCallListRe &d) {
        auto &list = *d.itemAs<CListCtrl>(IDC_CALLLIST_LIST);
        for (int r = 0; r < d.rowCount(); ++r) {
            selectRow(list, r);
            boxes.answer(IDOK);
            d.itemAs<QAbstractButton>(IDC_CALLLIST_COPY)->click();
            QCoreApplication::sendPostedEvents();
            QVERIFY(!d.isEnded());
        }
        d.EndDialog(IDCANCEL);
    });
    QVERIFY(!recallInvoicePayment(nullptr));
    QCOMPARE(boxes.captions(), (QStringList{u"領収書 作成済み"_qs, u"領収書 作成済み"_qs}));
    QCOMPARE(boxes.texts(), (QStringList{u"領収書は、作成済みです！\n日付：2025/05/02\n領収金額：¥5,000-\n宛名：戊商店"_qs,
                                         u"領収書は、作成済みです！\n日付：2025/04/03\n領収金額：¥6,000-\n宛名：己商店"_qs}));
    QVERIFY(dialogs.mismatches.isEmpty());
}

QTEST_MAIN(TestCallListRe)
#include "tst_calllistre.moc"
