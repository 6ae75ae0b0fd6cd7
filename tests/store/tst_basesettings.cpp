// BaseSettings: MyCompany.dst as a Windows computer writes it, and defaults.
#include "store/basesettings.h"

#include "helper_store.h"

#include "platform/core/fileops.h"

#include <cerrno>

namespace {

// The fixture's raw bytes, not decoded, so that a test can compare a saved file with them byte for
// byte. If the fixture cannot be opened this gives an empty array and reports nothing here.
QByteArray windowsFixture()
{
    return TestStore::readBytes(QStringLiteral(SOLBECK_TEST_DATA "/MyCompany.dst"));
}

// Lines that carry their own index, so a comparison shows which file and which position a line
// came from: numbered(0, 3, "old") gives old0, old1, old2. The end is from + count, exclusive.
QStringList numbered(int from, int count, const char *stem)
{
    QStringList lines;
    for (int i = from; i < from + count; ++i)
        lines << QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(i);
    return lines;
}

} // namespace

// The loaded settings are one list for the whole process, and a load can keep lines of the load
// before it. Each test therefore builds its own TestStore and must start with no list loaded.
class TestBaseSettings : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function and every data row, also after a failed one.
    // Without it the lines of one test would show up in the next, and the tests that expect empty
    // lines beside the defaults would depend on the running order.
    void cleanup() { freeBaseSettings(); }
    void windowsFileLoadsEveryLine();
    void missingFileGivesTheDefaults();
    void missingFileAfterALoadKeepsTheOtherLines();
    void otherLineCountsNeverCrash_data();
    void otherLineCountsNeverCrash();
    void unreadableFileIsReportedAndNotToBeWrittenOver();
    void looksThatSayNothingAreNoMissingFile_data();
    void looksThatSayNothingAreNoMissingFile();
    void missingFileBesideItsBackup_data();
    void missingFileBesideItsBackup();
    void bytesThatAreNotShiftJisAreCarried();
    void writtenBackByteForByte();
};

void TestBaseSettings::windowsFileLoadsEveryLine()
{
    TestStore store;
    const QByteArray bytes = windowsFixture();
    // An empty or LF-only fixture would make the checks below meaningless, so the CR LF is made
    // sure of first.
    QVERIFY(bytes.contains("\r\n"));
    TestStore::writeBytes(getMyCompanyDst(), bytes);
    ScriptedMessageBoxes boxes;
    bool readable = false;
    const QStringList &s = loadBaseSettings(&readable);
    QVERIFY(readable);
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(s.size(), 41);
    // The load hands out the shared list itself and no copy; a later load or free therefore acts
    // on what s refers to.
    QCOMPARE(&s, baseSettings());
    QCOMPARE(s[0], u"㈱ソフト表計算サービス"_qs);
    QCOMPARE(s[3], u"代表取締役　能登　太郎"_qs);
    QCOMPARE(s[BaseCompanyLines678], u"振込先：みずほ銀行 渋谷支店<>普通 1234567<>ｶ)ｿﾌﾄﾋｮｳｹｲｻﾝ"_qs);
    QCOMPARE(s[BaseTypeface], u"0"_qs);
    QCOMPARE(s[BasePrintOffsetX], u"1.5"_qs);
    QCOMPARE(s[BaseTaxRate], u"8"_qs);
    QCOMPARE(s[BaseStartPage], u"3"_qs);
    QCOMPARE(s[BaseBoldFlags], u"1,1,0,0,0,0,0,0"_qs);
    QCOMPARE(s[BasePrintDirection], u"0,1,2,0,1"_qs);
    QCOMPARE(s[40], u"0"_qs);
    QCOMPARE(baseSettingsLine(BaseSealOffsetY), u"5"_qs);
    // An index just past the last line (40) or below zero reads as an empty line, so callers need
    // no range check of their own.
    QCOMPARE(baseSettingsLine(41), QString());
    QCOMPARE(baseSettingsLine(-1), QString());

    // From here s is not read again, as the list it refers to is released. Reading a line without
    // a loaded list gives an empty text.
    freeBaseSettings();
    QCOMPARE(baseSettings(), nullptr);
    QCOMPARE(baseSettingsLine(0), QString());
}

void TestBaseSettings::missingFileGivesTheDefaults()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    bool readable = false;
    const QStringList &s = loadBaseSettings(&readable);
    QVERIFY(readable);
    QVERIFY(boxes.boxes.isEmpty());  // no file yet is no error
    // Lines without a default of their own must be empty, so the whole list is compared and not
    // just the six set here.
    QStringList expected(41, QString());
    expected[BaseTypeface] = u"1"_qs;  // ゴシック
    expected[BaseTaxRate] = u"10"_qs;
    expected[BaseTaxModeMNO] = u"1"_qs;
    expected[BaseStartPage] = u"2"_qs;
    expected[BaseTaxModeSD] = u"1"_qs;
    expected[BaseBoldFlags] = u"1,0,0,0,0,0,0,0"_qs;
    QCOMPARE(s, expected);
}

// A load that finds no file resets only some lines: 0 to 5 become empty and those with a default
// take it, while the others keep what the earlier load read. The fixture differs from the defaults
// (tax rate 8 against 10, start page 3 against 2), so a reset line can be told from a kept one.
void TestBaseSettings::missingFileAfterALoadKeepsTheOtherLines()
{
    TestStore store;
    TestStore::writeBytes(getMyCompanyDst(), windowsFixture());
    loadBaseSettings();
    QVERIFY(QFile::remove(getMyCompanyDst()));
    const QStringList &s = loadBaseSettings();
    for (int i = 0; i <= 5; ++i)
        QCOMPARE(s[i], QString());
    QCOMPARE(s[BaseTypeface], u"1"_qs);
    QCOMPARE(s[BaseTaxRate], u"10"_qs);
    QCOMPARE(s[BaseStartPage], u"2"_qs);
    QCOMPARE(s[BaseBoldFlags], u"1,0,0,0,0,0,0,0"_qs);
    QCOMPARE(s[BasePrintOffsetX], u"1.5"_qs);  // kept from the earlier load
    QCOMPARE(s[BaseTaxRounding], u"1"_qs);
    QCOMPARE(s[BasePrintDirection], u"0,1,2,0,1"_qs);
}

void TestBaseSettings::otherLineCountsNeverCrash_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    // What the first load of each row leaves in memory, old0 to old40; a shorter second file
    // replaces only the lines it has. With 10 lines the result is new0 to new9, then old10 to
    // old40; of 50 lines the last nine are dropped.
    QStringList earlier = numbered(0, 41, "old");

    QStringList ten = earlier;
    for (int i = 0; i < 10; ++i)
        ten[i] = u"new%1"_qs.arg(i);
    QTest::newRow("10 lines") << TestStore::windowsLines(numbered(0, 10, "new")) << ten;
    QTest::newRow("50 lines") << TestStore::windowsLines(numbered(0, 50, "new")) << numbered(0, 41, "new");
    QTest::newRow("LF line ends") << numbered(0, 41, "new").join(u'\n').toLatin1() << numbered(0, 41, "new");
    QTest::newRow("empty file") << QByteArray() << earlier;
    QStringList blanks = earlier;
    blanks[0] = u"new0"_qs;
    blanks[1].clear();  // an empty company line is a line
    blanks[2] = u"new2"_qs;
    QTest::newRow("empty line, no final line end") << QByteArray("new0\r\n\r\nnew2") << blanks;
}

void TestBaseSettings::otherLineCountsNeverCrash()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    TestStore store;
    TestStore::writeBytes(getMyCompanyDst(), TestStore::windowsLines(numbered(0, 41, "old")));
    loadBaseSettings();
    // The second file goes over the first without freeing the settings, as the expected lists
    // count on the old lines still being in memory.
    TestStore::writeBytes(getMyCompanyDst(), bytes);
    QCOMPARE(loadBaseSettings(), expected);
}

void TestBaseSettings::unreadableFileIsReportedAndNotToBeWrittenOver()
{
    TestStore store;
    QVERIFY(QDir().mkpath(getMyCompanyDst() + u"/x"_qs));   // a folder in its place
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    // Starts as true, so that the check below proves that the load itself cleared it.
    bool readable = true;
    loadBaseSettings(&readable);
    QVERIFY(!readable);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].caption, u"基本設定の読み込みエラー"_qs);
    QVERIFY(boxes.boxes[0].text.startsWith(getMyCompanyDst() + u'\n'));
    // Unreadable settings still leave usable values in memory; the flag is what tells a caller not
    // to save them over the file.
    QCOMPARE(baseSettingsLine(BaseTaxRate), u"10"_qs);
}

void TestBaseSettings::looksThatSayNothingAreNoMissingFile_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("looks");         // how many looks fail from the first; -1: every one
    QTest::addColumn<bool>("loadedBefore"); // the settings were read from the file earlier in the run
    // Four errors, three numbers of failing looks, and a first load or a reload: 24 rows.
    for (const auto &[name, error] : {std::pair{"EIO", EIO}, {"ETIMEDOUT", ETIMEDOUT}, {"EACCES", EACCES}, {"EPERM", EPERM}}) {
        for (const auto &[which, looks] : {std::pair{"every look", -1}, {"the first look", 1}, {"the first two looks", 2}}) {
            QTest::newRow(qPrintable(u"%1 %2 at the start"_qs.arg(QLatin1String(which), QLatin1String(name))))
                << error << looks << false;
            QTest::newRow(qPrintable(u"%1 %2 at a reload"_qs.arg(QLatin1String(which), QLatin1String(name))))
                << error << looks << true;
        }
    }
}

// Only "no such file" gives the defaults quietly: looks the share did not
// answer or refused make the settings unreadable, said once, and a reload
// keeps the lines read before (the company's name and bank lines print on).
void TestBaseSettings::looksThatSayNothingAreNoMissingFile()
{
    QFETCH(int, error);
    QFETCH(int, looks);
    QFETCH(bool, loadedBefore);
    TestStore store;
    TestStore::writeBytes(getMyCompanyDst(), windowsFixture());
    if (loadedBefore)
        loadBaseSettings();
    // A copy, taken before the reload: the reload works on the same shared list, so a reference
    // would only be compared with itself.
    const QStringList before = loadedBefore ? *baseSettings() : QStringList();
    int seen = 0;
    // The prefix also covers names such as MyCompany.dst_bak, so looks at the backup count too.
    // With looks = 2 the first two matching looks fail and the third gets through; the settings
    // must count as unreadable even then. Installed after the earlier load, which has to succeed.
    const platform::FileStatusSeam::Installer share([&](const QString &path) {
        return path.startsWith(getMyCompanyDst()) && (looks < 0 || seen++ < looks) ? error : 0;
    });
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    bool readable = true;
    const QStringList &s = loadBaseSettings(&readable);
    QVERIFY(!readable);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].caption, u"基本設定の読み込みエラー"_qs);
    QVERIFY(boxes.boxes[0].text.startsWith(getMyCompanyDst() + u'\n'));
    // The text about a silent share must appear for exactly those errors that isShareNotAnswering
    // accepts; the other errors get the box without it.
    QCOMPARE(boxes.boxes[0].text.contains(u"共有フォルダが応答しませんでした。"_qs), platform::isShareNotAnswering(error));
    if (loadedBefore) {
        QCOMPARE(s, before);
    } else {
        QCOMPARE(s[0], QString());
        QCOMPARE(s[BaseTaxRate], u"10"_qs);
    }
}

void TestBaseSettings::missingFileBesideItsBackup_data()
{
    QTest::addColumn<int>("bakError");   // what the look at MyCompany.dst_bak fails with; 0: it answers
    QTest::addColumn<bool>("bakThere");
    QTest::newRow("the backup standing") << 0 << true;
    QTest::newRow("no backup either") << 0 << false;
    QTest::newRow("the backup's look unanswered") << int(EIO) << true;
    QTest::newRow("the backup's look refused") << int(EACCES) << true;
}

// MyCompany.dst gone and its _bak left (a Windows computer stopped between
// its two renames): the load reads the _bak as it stands and puts nothing
// back; only where the share says neither is there come the defaults.
void TestBaseSettings::missingFileBesideItsBackup()
{
    QFETCH(int, bakError);
    QFETCH(bool, bakThere);
    TestStore store;
    const QString bak = getMyCompanyDst() + u"_bak"_qs;
    if (bakThere)
        TestStore::writeBytes(bak, windowsFixture());
    // Only the exact backup path fails. The look at MyCompany.dst itself is real and finds it
    // missing, which is what sends the load on to the backup.
    const platform::FileStatusSeam::Installer share(
        [&](const QString &path) { return path == bak ? bakError : 0; });
    ScriptedMessageBoxes boxes;
    // An answer is set up only where a box is expected; with the backup readable or truly absent
    // the load must stay silent.
    if (bakError)
        boxes.answer(IDOK);
    bool readable = false;
    const QStringList &s = loadBaseSettings(&readable);
    QCOMPARE(readable, bakError == 0);
    QCOMPARE(boxes.boxes.size(), bakError ? 1 : 0);
    if (bakError) {
        QCOMPARE(boxes.boxes[0].caption, u"基本設定の読み込みエラー"_qs);
        QCOMPARE(boxes.boxes[0].text.contains(u"共有フォルダが応答しませんでした。"_qs),
                 platform::isShareNotAnswering(bakError));
    }
    // True for the first row only. With no backup the defaults come and readable stays true; with
    // a failed look the defaults come too, but readable is false and one box is shown.
    const bool read = bakThere && !bakError;
    QCOMPARE(s[0], read ? u"㈱ソフト表計算サービス"_qs : QString());
    QCOMPARE(s[BaseTaxRate], read ? u"8"_qs : u"10"_qs);
    QCOMPARE(platform::checkFileExist(getMyCompanyDst()), 0);   // nothing renamed back
    if (bakThere)
        QCOMPARE(TestStore::readBytes(bak), windowsFixture());
}

void TestBaseSettings::bytesThatAreNotShiftJisAreCarried()
{
    // A company name cut inside a character on a Windows computer.
    TestStore store;
    TestStore::writeBytes(getMyCompanyDst(), "\x81\x20\xff\r\n\x94\x5c\x93\r\n");
    ScriptedMessageBoxes boxes;
    bool readable = false;
    loadBaseSettings(&readable);
    QVERIFY(readable);
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(sjis::encode(baseSettingsLine(0)), QByteArray("\x81\x20\xff"));
    QCOMPARE(sjis::encode(baseSettingsLine(1)), QByteArray("\x94\x5c\x93"));
    // For display the lone 0x93 turns into U+FFFD, whereas the stored line still encodes to the
    // original byte.
    QCOMPARE(sjis::displayText(baseSettingsLine(1)), u"能\uFFFD"_qs);
}

void TestBaseSettings::writtenBackByteForByte()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    // The first save on a new store writes the defaults as they were loaded.
    const QStringList defaults = loadBaseSettings();
    QVERIFY(writeBaseSettings(defaults));
    QCOMPARE(TestStore::readBytes(getMyCompanyDst()), TestStore::windowsLines(defaults));
    // A Windows computer's file, loaded and saved unchanged, keeps every byte.
    const QByteArray bytes = windowsFixture();
    TestStore::writeBytes(getMyCompanyDst(), bytes);
    QVERIFY(writeBaseSettings(loadBaseSettings()));
    QCOMPARE(TestStore::readBytes(getMyCompanyDst()), bytes);
    // The save keeps the file it replaces as _bak; as nothing was changed, both hold the same
    // bytes.
    QCOMPARE(TestStore::readBytes(getMyCompanyDst() + u"_bak"_qs), bytes);
    // Not 41 lines: nothing is written.
    QVERIFY(!writeBaseSettings(QStringList(40)));
    QCOMPARE(TestStore::readBytes(getMyCompanyDst()), bytes);
    // The refused list of 40 lines is reported by the return value alone, without a box.
    QVERIFY(boxes.boxes.isEmpty());
}

// No GUI application is created: the tests take message boxes through ScriptedMessageBoxes.
QTEST_GUILESS_MAIN(TestBaseSettings)
#include "tst_basesettings.moc"
