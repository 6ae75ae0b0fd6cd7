// What the statement page's copy takes from a stored document: the
// reference of a statement source read only when it names a year, a kind
// and a number whole, and the source's tax mode.
#include "model/statementcopy.h"

#include <QtTest>

// Both tests build a source and a statement page, call copyIntoStatement once and check what
// reached the page. The page's own values are filled in beforehand and differ from the source's,
// since an empty field could not show that it was overwritten.
class TestStatementCopy : public QObject
{
    Q_OBJECT
private slots:
    void referenceOfAStatementSource_data();
    void referenceOfAStatementSource();
    void fromAnInvoice_data();
    void fromAnInvoice();
};

void TestStatementCopy::referenceOfAStatementSource_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("year");    // "" none of the three changes
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("number");
    // Reads as the kind 請求, the four digits 2025, a dash and the number S25-0101; the second dash
    // stays part of the number.
    QTest::newRow("year, kind, number") << u"請求2025-S25-0101"_qs << u"2025"_qs << u"請求"_qs << u"S25-0101"_qs;
    // In CP932 見積 takes four bytes and M25 three, so the dash sits at byte 7 where a four-digit
    // year would put it at 8.
    QTest::newRow("dash at byte 7") << u"見積M25-012301"_qs << QString() << QString() << QString();
    QTest::newRow("path-like") << u"見積../..-1"_qs << QString() << QString() << QString();
    QTest::newRow("not a kind") << u"明細2025-D1"_qs << QString() << QString() << QString();
    // Four ASCII letters take as many bytes as two kanji, so the year and the dash stand in the
    // right place and the kind alone is wrong.
    QTest::newRow("half-width head") << u"ABCD2025-X1"_qs << QString() << QString() << QString();
    QTest::newRow("full-width year") << u"納品２０２５-N1"_qs << QString() << QString() << QString();
    QTest::newRow("no dash") << u"注文20250101"_qs << QString() << QString() << QString();
    QTest::newRow("empty") << QString() << QString() << QString() << QString();
}

void TestStatementCopy::referenceOfAStatementSource()
{
    QFETCH(QString, reference);
    QFETCH(QString, year);
    QFETCH(QString, kind);
    QFETCH(QString, number);
    Document source = newDocument(docKind(u'D'));
    source.number = u"D26-0001"_qs;
    // The reference is cut after two characters, so the half-width row arrives as AB and
    // CD2025-X1.
    source.referenceKind = reference.left(2);
    source.referenceNumber = reference.mid(2);
    Document page = newDocument(docKind(u'D'));
    page.year = u"2026"_qs;
    page.number = u"D26-0009"_qs;
    page.referenceKind = u"納品"_qs;
    page.staff = u"担当"_qs;
    copyIntoStatement(source, page);
    QCOMPARE(page.year, year.isEmpty() ? u"2026"_qs : year);
    QCOMPARE(page.referenceKind, kind.isEmpty() ? u"納品"_qs : kind);
    // Without a reference read, the statement's own number is the reference.
    QCOMPARE(page.referenceNumber, number.isEmpty() ? u"D26-0001"_qs : number);
    QCOMPARE(page.number, u"D26-0009"_qs);
    QCOMPARE(page.staff, u"担当"_qs);
}

void TestStatementCopy::fromAnInvoice_data()
{
    QTest::addColumn<int>("sourceMode");
    QTest::addColumn<int>("taxMode");
    QTest::newRow("included") << 0 << 0;
    QTest::newRow("added") << 1 << 1;
    // Mode 2 arrives as 1, while 0, 1 and -1 pass through unchanged.
    QTest::newRow("no tax becomes 税別") << 2 << 1;
    QTest::newRow("a row without it") << -1 << -1;
}

void TestStatementCopy::fromAnInvoice()
{
    QFETCH(int, sourceMode);
    QFETCH(int, taxMode);
    Document invoice = newDocument(docKind(u'S'));
    invoice.number = u"S26-121401"_qs;
    invoice.customer = u"得意先"_qs;
    invoice.subject = u"件名"_qs;
    invoice.taxMode = sourceMode;
    invoice.items = {{0, {u"品"_qs, u"1"_qs, u"式"_qs, u"100"_qs, u"100"_qs}}};
    Document page = newDocument(docKind(u'D'));
    // The old line shows that the copy replaces the items: appending would leave two.
    page.items = {{4, {u"古い行"_qs}}};
    copyIntoStatement(invoice, page);
    QCOMPARE(page.taxMode, taxMode);
    // For an invoice the reference is the source's own kind and number.
    QCOMPARE(page.referenceKind, u"請求"_qs);
    QCOMPARE(page.referenceNumber, u"S26-121401"_qs);
    QCOMPARE(page.customer, u"得意先"_qs);
    QCOMPARE(page.subject, u"件名"_qs);
    QCOMPARE(page.items.size(), 1);
    QCOMPARE(page.items.at(0).cell(1), u"品"_qs);
}

QTEST_GUILESS_MAIN(TestStatementCopy)
#include "tst_statementcopy.moc"
