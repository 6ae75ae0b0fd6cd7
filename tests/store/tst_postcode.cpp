// The postcode table Post.txt, read from the shared INF folder only.
#include "store/postcode.h"

#include "helper_store.h"

// Looks up typed postcodes in a small table written into a fresh TestStore, comparing both the
// result code and the address. A second test leaves that store without a table and puts a decoy in
// the current folder.
class TestPostcode : public QObject
{
    Q_OBJECT
private slots:
    void lookup_data();
    void lookup();
    void neverFromTheWorkingFolder();
};

void TestPostcode::lookup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("address");
    QTest::newRow("found") << "100-0001" << int(PostcodeLookup::Found) << "東京都千代田区千代田";
    QTest::newRow("two hyphens") << "10-00-001" << int(PostcodeLookup::Found) << "東京都千代田区千代田";
    // Two table lines carry 0600000; 別の行, the later one, must not win.
    QTest::newRow("the first line of the code") << "060-0000" << int(PostcodeLookup::Found) << "北海道札幌市中央区";
    QTest::newRow("no hyphen") << "1000001" << int(PostcodeLookup::NoHyphen) << "";
    QTest::newRow("empty") << "" << int(PostcodeLookup::NoHyphen) << "";
    QTest::newRow("unknown") << "999-9999" << int(PostcodeLookup::NotFound) << "";
    // The hyphen is there, so this is NotFound, not NoHyphen; accepting 100 as a beginning of
    // 1000001 would break this row.
    QTest::newRow("short code matches no line") << "100-" << int(PostcodeLookup::NotFound) << "";
}

void TestPostcode::lookup()
{
    QFETCH(QString, typed);
    QFETCH(int, result);
    QFETCH(QString, address);
    TestStore store;
    TestStore::writeBytes(postcodeFilePath(),
                          TestStore::windowsLines({QStringLiteral("0600000,北海道,札幌市中央区,"),
                                                   QStringLiteral("0600000,北海道,別の行,"),
                                                   QStringLiteral("1000001,東京都,千代田区,千代田")}));
    QString found;
    QCOMPARE(int(lookupPostcode(typed, &found)), result);
    // Failed lookups are compared too: found must still be empty.
    QCOMPARE(found, address);
}

void TestPostcode::neverFromTheWorkingFolder()
{
    TestStore store;
    QTemporaryDir work;
    TestStore::writeBytes(work.filePath(QStringLiteral("Post.txt")), "1000001,a,b,c\r\n");
    const QString before = QDir::currentPath();
    QDir::setCurrent(work.path());
    QString found;
    const PostcodeLookup r = lookupPostcode(QStringLiteral("100-0001"), &found);
    // Restored before the checks, because a failing QCOMPARE returns at once and would leave the
    // process in the temporary folder.
    QDir::setCurrent(before);
    QCOMPARE(r, PostcodeLookup::NoFile);
    QVERIFY(postcodeFilePath().startsWith(workPaths().inf));
}

QTEST_GUILESS_MAIN(TestPostcode)
#include "tst_postcode.moc"
