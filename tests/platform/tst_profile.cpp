// The INI profile with Windows profile semantics.
#include "platform/core/fileops.h"
#include "platform/core/profile.h"
#include "platform/core/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <QTemporaryDir>
#include <QtTest>

// Runs IniProfile against real files in temporary folders and checks three things: what it reads,
// the exact bytes a write leaves on disk, and when it must refuse to write. Tests with a "_data"
// partner run once per row, fetching the columns by name. The refusal tests go further than the
// returned false: they look at the disk or read the profile again, to show that what was there
// before has stayed.
class TestProfile : public QObject
{
    Q_OBJECT
private slots:
    void writeThroughAndReadBack();
    void windowsSemantics();
    void parseInt_data();
    void parseInt();
    void unreadableProfileIsNeverOverwritten();
    void aLookThatSaysNothingIsNoMissingProfile_data();
    void aLookThatSaysNothingIsNoMissingProfile();
    void lineEnds_data();
    void lineEnds();
    void unclearLineIsReadButNeverRewritten_data();
    void unclearLineIsReadButNeverRewritten();
    void bytesThatAreNotCp932SurviveARewrite();
    void refusesValuesThatWouldBreakTheFile();
};

void TestProfile::writeThroughAndReadBack()
{
    QTemporaryDir dir;
    IniProfile p(dir.filePath(QStringLiteral("CommonPath.ini")));
    // No file exists yet, so both reads fall back: the string to empty, the number to the given 7.
    QCOMPARE(p.getString(u"Set"_qs, u"ReceptF"_qs), QString());
    QCOMPARE(p.getInt(u"Set"_qs, u"CellDirect"_qs, 7), 7);
    QVERIFY(p.writeString(u"Set"_qs, u"ReceptF"_qs, u"/home/共有"_qs));
    QVERIFY(p.writeInt(u"Set"_qs, u"CellDirect"_qs, 1));
    QVERIFY(p.writeInt(u"Personal"_qs, u"Genka"_qs, 1));
    QVERIFY(p.writeString(u"Set"_qs, u"Sign"_qs, u"山田"_qs));
    QVERIFY(p.writeInt(u"Set"_qs, u"CellDirect"_qs, 0));   // replaced in place

    // A second object on the same path has to get the values from disk, not from anything the
    // first one holds.
    IniProfile again(p.path());
    QCOMPARE(again.getString(u"Set"_qs, u"ReceptF"_qs), u"/home/共有"_qs);
    QCOMPARE(again.getInt(u"Set"_qs, u"CellDirect"_qs, 5), 0);
    QCOMPARE(again.getInt(u"Personal"_qs, u"Genka"_qs, 0), 1);

    QFile f(p.path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Sign was written after [Personal] existed and still lands at the end of [Set], before the
    // blank line. CellDirect keeps its second place with the new value. The text is stored as
    // CP932, so 共有 takes the four bytes 8B A4 97 4C.
    QCOMPARE(bytes, QByteArray("[Set]\r\nReceptF=/home/\x8b\xa4\x97\x4c\r\nCellDirect=0\r\nSign=\x8e\x52\x93\x63\r\n"
                               "\r\n[Personal]\r\nGenka=1\r\n"));
}

void TestProfile::windowsSemantics()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Section and key differ in case from the lookups below, and blanks and quotes surround the
    // value. The ReceptF of [Other] must not be taken for the one of [Set].
    f.write("; comment\r\n[SET]\r\n  receptf = \"C:\\data\" \r\nLoginCh=abc\r\n[Other]\r\nReceptF=no\r\n");
    f.close();
    IniProfile p(path);
    QCOMPARE(p.getString(u"Set"_qs, u"ReceptF"_qs), u"C:\\data"_qs);  // case-insensitive, trimmed, unquoted
    // The default 9 is for an absent key only; "abc" is present and parses to 0.
    QCOMPARE(p.getInt(u"Set"_qs, u"LoginCh"_qs, 9), 0);             // present but not a number
    QCOMPARE(p.getString(u"Kenin"_qs, u"search"_qs, u"dflt"_qs), u"dflt"_qs);
}

void TestProfile::parseInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "42" << 42;
    // Parsing stops at the first character that is no digit and keeps what came before it.
    QTest::newRow("leading digits") << "12abc" << 12;
    QTest::newRow("negative") << "-3" << -3;
    QTest::newRow("blank first") << "  7" << 7;
    QTest::newRow("not a number") << "x1" << 0;
    QTest::newRow("empty") << "" << 0;
    // The number is above INT_MAX, so it is held at that limit instead of wrapping round.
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
    // A folder where the profile should be.
    const QString folder = dir.filePath(QStringLiteral("CommonPath.ini"));
    QVERIFY(QDir().mkdir(folder));
    IniProfile q(folder);
    QVERIFY(!q.isReadable());
    QCOMPARE(q.state(), IniProfile::State::Unreadable);
    // Starts as true, so the check below proves that getInt itself cleared it.
    bool ok = true;
    QCOMPARE(q.getInt(u"Set"_qs, u"LoginCh"_qs, 3, &ok), 3);
    QVERIFY(!ok);
    QVERIFY(!q.writeString(u"Set"_qs, u"ReceptF"_qs, u"x"_qs));
    QVERIFY(QFileInfo(folder).isDir());
}

namespace {

// A file that cannot be opened reads as empty. The comparisons here all expect some bytes, so they
// fail in that case too.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file is closed, and so flushed, when f goes out of scope; a profile read after this call
// sees all the bytes.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

void TestProfile::lineEnds_data()
{
    QTest::addColumn<QByteArray>("eol");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("CR alone") << QByteArray("\r");
    QTest::newRow("LF alone") << QByteArray("\n");
}

void TestProfile::lineEnds()
{
    QFETCH(QByteArray, eol);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CommonPath.ini"));
    const QList<QByteArray> lines = {"[Set]", "ReceptF=/srv/share", "LoginCh=1", "", "[Personal]", "Genka=1"};
    // join puts the line end only between the lines, so the last line gets its own here.
    writeFile(path, lines.join(eol) + eol);
    IniProfile p(path);
    QCOMPARE(p.state(), IniProfile::State::Fine);
    QCOMPARE(p.getString(u"Set"_qs, u"ReceptF"_qs), u"/srv/share"_qs);
    QCOMPARE(p.getInt(u"Set"_qs, u"LoginCh"_qs, 0), 1);
    QCOMPARE(p.getInt(u"Personal"_qs, u"Genka"_qs, 0), 1);

    // A rewrite keeps every line, and writes CR LF as the system does.
    QVERIFY(p.writeInt(u"Set"_qs, u"CellDirect"_qs, 1));
    // The new key follows LoginCh, ahead of the blank line that parts the sections.
    QCOMPARE(readFile(path), QByteArray("[Set]\r\nReceptF=/srv/share\r\nLoginCh=1\r\nCellDirect=1\r\n\r\n"
                                        "[Personal]\r\nGenka=1\r\n"));
}

void TestProfile::unclearLineIsReadButNeverRewritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    // Lines count from 1: "LoginCh 1" has no equals sign and is the third.
    QTest::newRow("text without a key") << QByteArray("[Set]\r\nReceptF=/srv/share\r\nLoginCh 1\r\n") << 3;
    QTest::newRow("section never closed") << QByteArray("[Set\r\nReceptF=/srv/share\r\n") << 1;
}

void TestProfile::unclearLineIsReadButNeverRewritten()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CommonPath.ini"));
    writeFile(path, bytes);
    IniProfile p(path);
    int at = 0;
    QCOMPARE(p.state(&at), IniProfile::State::Unclear);
    QCOMPARE(at, line);
    QVERIFY(p.isReadable());
    bool ok = false;
    p.getString(u"Set"_qs, u"ReceptF"_qs, QString(), &ok);
    QVERIFY(ok);
    // The value itself is storable, so the refusal comes from the unclear line.
    QVERIFY(!p.writeString(u"Set"_qs, u"ReceptF"_qs, u"/home"_qs));
    QCOMPARE(readFile(path), bytes);
}

void TestProfile::bytesThatAreNotCp932SurviveARewrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    // 0x81 before a blank and 0x93 before CR are lead bytes without a valid second byte. Neither
    // may swallow what follows, or the blank or the line end would be lost.
    const QByteArray windows("[Set]\r\nLoginCh=1\r\nSign=\x81\x20\x8e\x52\x93\r\n");
    writeFile(path, windows);
    IniProfile p(path);
    QCOMPARE(p.state(), IniProfile::State::Fine);
    QCOMPARE(p.getInt(u"Set"_qs, u"LoginCh"_qs, 0), 1);
    QCOMPARE(p.getString(u"Set"_qs, u"Sign"_qs).size(), 4);   // the two carried bytes, space and 山
    QVERIFY(p.writeInt(u"Set"_qs, u"CellDirect"_qs, 1));
    // [Set] is the last section, so the new key goes to the very end and all earlier bytes must
    // match.
    QCOMPARE(readFile(path), windows + "CellDirect=1\r\n");
}

void TestProfile::refusesValuesThatWouldBreakTheFile()
{
    QTemporaryDir dir;
    IniProfile p(dir.filePath(QStringLiteral("p.ini")));
    QVERIFY(p.writeString(u"Set"_qs, u"Sign"_qs, u"a"_qs));
    // Written as it is, this value would add a second line that reads back as a ReceptF key.
    QVERIFY(!p.writeString(u"Set"_qs, u"Sign"_qs, u"a\r\nReceptF=/tmp"_qs));
    // CP932 lacks this wave dash; writeString refuses it and does not swap in the similar
    // character as makeStorable does.
    QVERIFY(!p.writeString(u"Set"_qs, u"Sign"_qs, u"〜"_qs));
    QCOMPARE(p.getString(u"Set"_qs, u"Sign"_qs), u"a"_qs);
    QCOMPARE(p.getString(u"Set"_qs, u"ReceptF"_qs), QString());
}

void TestProfile::aLookThatSaysNothingIsNoMissingProfile_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("looks");   // how many looks fail from the first; -1: every one
    // Only the first pair spells out its type; the bare braces take it over. Four errors with
    // three rows each give twelve rows.
    for (const auto &[name, error] : {std::pair{"EIO", EIO}, {"ETIMEDOUT", ETIMEDOUT}, {"EACCES", EACCES}, {"EPERM", EPERM}}) {
        QTest::newRow(qPrintable(u"every look %1"_qs.arg(QLatin1String(name)))) << error << -1;
        QTest::newRow(qPrintable(u"the first look %1"_qs.arg(QLatin1String(name)))) << error << 1;
        QTest::newRow(qPrintable(u"the first two looks %1"_qs.arg(QLatin1String(name)))) << error << 2;
    }
    // Told "no such file" while it is there (made a moment after the look):
    // the rename that makes the profile does not replace it.
    QTest::newRow("told absent, made meanwhile") << int(ENOENT) << -1;
}

// A profile whose looks go unanswered (or are refused) is not a missing
// profile: it reads as unreadable and nothing is written over it, so the
// data root and the login line stay.
void TestProfile::aLookThatSaysNothingIsNoMissingProfile()
{
    QFETCH(int, error);
    QFETCH(int, looks);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CommonPath.ini"));
    const QByteArray before("[Set]\r\nReceptF=/srv/office\r\nLoginCh=1\r\n");
    writeFile(path, before);
    IniProfile p(path);
    int seen = 0;
    // Looks at other paths get 0. With looks at 2, seen goes 0, 1, 2: two looks fail and the third
    // gets 0. A negative looks fails every time and leaves seen alone. Both are captured by
    // reference, so setting seen to 0 below starts the count again.
    const platform::FileStatusSeam::Installer share([&](const QString &at) {
        return at == path && (looks < 0 || seen++ < looks) ? error : 0;
    });
    // Each call below meets the share's silence anew.
    if (error != ENOENT) {
        // One failed look is enough for this state, even in the rows where the next look would be
        // answered.
        QCOMPARE(p.state(), IniProfile::State::Unreadable);
        seen = 0;
        bool ok = true;
        QCOMPARE(p.getString(u"Set"_qs, u"ReceptF"_qs, u"dflt"_qs, &ok), u"dflt"_qs);
        QVERIFY(!ok);
        seen = 0;
    }
    QVERIFY(!p.writeInt(u"Set"_qs, u"CellDirect"_qs, 1));
    QCOMPARE(readFile(path), before);
    // A refused write must not leave its temporary file beside the profile.
    QVERIFY(!QFileInfo::exists(path + u"_tmp"_qs));
}

// Supplies main() with a core application only, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestProfile)
#include "tst_profile.moc"
