// This computer's name as the store uses it in LOCK: derived from the host
// name, at most 15 characters, no full stop, one name per host.
#include "platform/core/env.h"

#include <QSet>
#include <QtTest>

class TestComputerName : public QObject
{
    Q_OBJECT
private slots:
    void shortNames_data();
    void shortNames();
    void longNamesStayApart();
};

void TestComputerName::shortNames_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("name");
    QTest::newRow("first label, upper case") << "pc1.example.com" << "PC1";
    QTest::newRow("blanks around") << "  Laptop.local " << "LAPTOP";
    QTest::newRow("exactly 15") << "front-office-pc" << "FRONT-OFFICE-PC";
    QTest::newRow("no separators or wildcards") << "a/b*c\\d" << "ABCD";
    QTest::newRow("nothing left") << ".local" << "LOCALHOST";
    QTest::newRow("empty") << "" << "LOCALHOST";
}

void TestComputerName::shortNames()
{
    QFETCH(QString, host);
    QFETCH(QString, name);
    QCOMPARE(platform::normaliseComputerName(host), name);
}

void TestComputerName::longNamesStayApart()
{
    const QStringList hosts = {
        u"accounting-desk-01"_qs, u"accounting-desk-02"_qs, u"accounting-desk-1"_qs, u"accounting-desk-10"_qs,
        u"accounting-desk-01-annex"_qs, u"front-office-pc1"_qs, u"front-office-pc2.example.com"_qs,
        u"経理部のパソコン一号機二号機三号機"_qs, u"経理部のパソコン一号機二号機三号機四"_qs,
    };
    QSet<QString> names;
    for (const QString &host : hosts) {
        const QString name = platform::normaliseComputerName(host);
        QVERIFY2(name.size() <= 15, qPrintable(name));
        QVERIFY(!name.contains(u'.'));
        QVERIFY2(!names.contains(name), qPrintable(host + u" → "_qs + name));
        names.insert(name);
        // The same host always gets the same name, whatever its letter case.
        QCOMPARE(platform::normaliseComputerName(host.toUpper() + u".lan"_qs), name);
    }
    QVERIFY(platform::normaliseComputerName(u"accounting-desk-01"_qs).startsWith(u"ACCOUNTIN-"_qs));
}

QTEST_GUILESS_MAIN(TestComputerName)
#include "tst_computername.moc"
