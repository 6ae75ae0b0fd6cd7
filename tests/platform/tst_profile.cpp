// The INI profile with Windows profile semantics.
#include "platform/core/profile.h"
#include "platform/core/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <QTemporaryDir>
#include <QtTest>

class TestProfile : public QObject
{
    Q_OBJECT
private slots:
    void writeThroughAndReadBack();
    void windowsSemantics();
    void parseInt_data();
    void parseInt();
    void unreadableProfileIsNeverOverwritten();
    void refusesValuesThatWouldBreakTheFile();
};

void TestProfile::writeThroughAndReadBack()
{
    QTemporaryDir dir;
    IniProfile p(dir.filePath(QStringLiteral("CommonPath.ini")));
    QCOMPARE(p.getString(u"Set"_qs, u"ReceptF"_qs), QString());
    QCOMPARE(p.getInt(u"Set"_qs, u"CellDirect"_qs, 7), 7);
    QVERIFY(p.writeString(u"Set"_qs, u"ReceptF"_qs, u"/home/共有"_qs));
    QVERIFY(p.writeInt(u"Set"_qs, u"CellDirect"_qs, 1));
    QVERIFY(p.writeInt(u"Personal"_qs, u"Genka"_qs, 1));
    QVERIFY(p.writeString(u"Set"_qs, u"Sign"_qs, u"山田"_qs));
    QVERIFY(p.writeInt(u"Set"_qs, u"CellDirect"_qs, 0));   // replaced in place

    IniProfile again(p.path());
    QCOMPARE(again.getString(u"Set"_qs, u"ReceptF"_qs), u"/home/共有"_qs);
    QCOMPARE(again.getInt(u"Set"_qs, u"CellDirect"_qs, 5), 0);
    QCOMPARE(again.getInt(u"Personal"_qs, u"Genka"_qs, 0), 1);

    QFile f(p.path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(bytes, QByteArray("[Set]\r\nReceptF=/home/\x8b\xa4\x97\x4c\r\nCellDirect=0\r\nSign=\x8e\x52\x93\x63\r\n"
                               "\r\n[Personal]\r\nGenka=1\r\n"));
}

void TestProfile::windowsSemantics()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("; comment\r\n[SET]\r\n  receptf = \"C:\\data\" \r\nLoginCh=abc\r\n[Other]\r\nReceptF=no\r\n");
    f.close();
    IniProfile p(path);
    QCOMPARE(p.getString(u"Set"_qs, u"ReceptF"_qs), u"C:\\data"_qs);  // case-insensitive, trimmed, unquoted
    QCOMPARE(p.getInt(u"Set"_qs, u"LoginCh"_qs, 9), 0);             // present but not a number
    QCOMPARE(p.getString(u"Kenin"_qs, u"search"_qs, u"dflt"_qs), u"dflt"_qs);
}

void TestProfile::parseInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("leading digits") << "12abc" << 12;
    QTest::newRow("negative") << "-3" << -3;
    QTest::newRow("blank first") << "  7" << 7;
    QTest::newRow("not a number") << "x1" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("saturates") << "99999999999" << INT_MAX;
}

void TestProfile::parseInt()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(IniProfile::parseInt(text), value);
}

void TestProfile::unreadableProfileIsNeverOverwritten()
{
    QTemporaryDir dir;
    // A profile that is not CP932 text (a broken or foreign file).
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray broken("[Set]\r\nLoginCh=1\r\nSign=\x81\x20\r\n");
    f.write(broken);
    f.close();
    IniProfile p(path);
    QVERIFY(!p.isReadable());
    bool ok = true;
    QCOMPARE(p.getInt(u"Set"_qs, u"LoginCh"_qs, 0, &ok), 0);
    QVERIFY(!ok);
    QVERIFY(!p.writeInt(u"Set"_qs, u"CellDirect"_qs, 1));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), broken);

    // A folder where the profile should be.
    const QString folder = dir.filePath(QStringLiteral("CommonPath.ini"));
    QVERIFY(QDir().mkdir(folder));
    IniProfile q(folder);
    QVERIFY(!q.isReadable());
    QVERIFY(!q.writeString(u"Set"_qs, u"ReceptF"_qs, u"x"_qs));
    QVERIFY(QFileInfo(folder).isDir());
}

void TestProfile::refusesValuesThatWouldBreakTheFile()
{
    QTemporaryDir dir;
    IniProfile p(dir.filePath(QStringLiteral("p.ini")));
    QVERIFY(p.writeString(u"Set"_qs, u"Sign"_qs, u"a"_qs));
    QVERIFY(!p.writeString(u"Set"_qs, u"Sign"_qs, u"a\r\nReceptF=/tmp"_qs));
    QVERIFY(!p.writeString(u"Set"_qs, u"Sign"_qs, u"〜"_qs));
    QCOMPARE(p.getString(u"Set"_qs, u"Sign"_qs), u"a"_qs);
    QCOMPARE(p.getString(u"Set"_qs, u"ReceptF"_qs), QString());
}

QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
