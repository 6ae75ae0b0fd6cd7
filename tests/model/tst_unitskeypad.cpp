/*
 * Checks two input helpers: the unit list, kept as a CP932 text file, and the number keypad, whose
 * functions turn a text and a key into the next text. Saving a unit list goes through a lock
 * folder, a temporary file and a backup, and the tests look at the bytes on disk and the files
 * left over after a success and after each kind of failure. The keypad tests feed keys one by one
 * and then check how the finished text is read as a number.
 */
#include "model/numberkeypad.h"
#include "model/unitlist.h"
#include "platform/core/cp932.h"
#include "testsupport.h"
#include "tinydisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A missing file gives a marker text, so it cannot be taken for an empty one in a comparison.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class UnitsKeypadTest : public QObject
{
    Q_OBJECT

private slots:
    void unitFileRoundTrip();
    void unitFileFailures();
    void pickerListAndPrefix();
    void keypadKeys_data();
    void keypadKeys();
    void keypadResult();
};

void UnitsKeypadTest::unitFileRoundTrip()
{
    ScriptedMessageBoxes boxes;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Unit.dst"));
    // The limit counts CP932 bytes, not characters, and ケ takes two.
    const QString exactly20 = QString(10, QChar(0x30B1));        // ケ x10 = 20 bytes
    const QString over20 = QStringLiteral("x") + exactly20;      // 21 bytes
    boxes.answer(IDOK, 2);
    // Five entries go in and four lines come out. The wave dash U+301C is stored as the character
    // U+FF5E, which CP932 does have.
    QCOMPARE(writeUnitFile(path, {QStringLiteral("本"), QString(), exactly20, over20,
                                  QStringLiteral("m\u301C")}),
             1);
    // Blank lines go; both long lines are announced; the 21-byte one loses
    // the whole character that would be split.
    QCOMPARE(boxes.texts(), QStringList(2, QStringLiteral("文字数 20バイトで適当に切り捨てます、\nご了解下さい。")));
    // After x nine ケ fit, 1 + 18 = 19 bytes; a tenth would end at 21 and be cut in half.
    const QByteArray expected = sjis::encode(QStringLiteral("本\r\n") + exactly20 + QStringLiteral("\r\nx")
                                             + QString(9, QChar(0x30B1)) + QStringLiteral("\r\nm\uFF5E\r\n"));
    QCOMPARE(fileBytes(path), expected);
    // The temporary file must not stay behind after a successful save.
    QVERIFY(!QFile::exists(path + QStringLiteral("_tmp")));

    QStringList lines;
    QCOMPARE(readUnitFile(path, lines), 4);
    QCOMPARE(lines.first(), QStringLiteral("本"));

    // A second save keeps the previous content as _bak.
    QCOMPARE(writeUnitFile(path, {QStringLiteral("個")}), 1);
    QCOMPARE(fileBytes(path + QStringLiteral("_bak")), expected);
    QCOMPARE(fileBytes(path), sjis::encode(QStringLiteral("個\r\n")));
}

void UnitsKeypadTest::unitFileFailures()
{
    ScriptedMessageBoxes boxes;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Unit.dst"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old\r\n");
    f.close();

    // Another computer holds the file lock (its lock folder is young).
    const platform::PauseSeam::Installer noPauses([](int) {});
    const QString lockFolder = path + QStringLiteral("_lock");
    QVERIFY(QDir().mkdir(lockFolder));
    boxes.answer(IDOK);
    QCOMPARE(writeUnitFile(path, {QStringLiteral("new")}), 0);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("他の人が処理中につき、排他制御が働きました。")});
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("排他制御作動")});
    // The lock has to go, or the next write would be refused for it and not for its text.
    QVERIFY(QDir().rmdir(lockFolder));

    // A character the file cannot hold: refused before anything is written.
    boxes.clear();
    boxes.answer(IDOK);
    QCOMPARE(writeUnitFile(path, {u"\U0001F600"_qs}), 0);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(fileBytes(path), QByteArray("old\r\n"));

    // The disk is full, so the temporary file cannot be written: the lock is
    // released, the file kept.
    boxes.clear();
    const QString small = dir.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkdir(small));
    // QSKIP ends the whole function, so this part stands last and the checks above run without
    // root too.
    TinyDisk disk(small);
    if (!disk.isMounted())
        QSKIP("a small file system cannot be mounted here (needs root)");
    const QString onSmall = small + QStringLiteral("/Unit.dst");
    QFile g(onSmall);
    QVERIFY(g.open(QIODevice::WriteOnly));
    g.write("old\r\n");
    g.close();
    // The old file has to be written before the disk is filled.
    TinyDisk::fillUp(small + QStringLiteral("/filler"));
    boxes.answer(IDOK);
    QCOMPARE(writeUnitFile(onSmall, {QStringLiteral("new")}), 0);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("単位リストファイルをオープン出来ませんでした。")});
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("ファイルオープンエラー")});
    QVERIFY(!QFileInfo::exists(onSmall + QStringLiteral("_lock")));
    QCOMPARE(fileBytes(onSmall), QByteArray("old\r\n"));
    // Neither a temporary file nor a backup may remain. The names come sorted without regard to
    // case, so filler stands first.
    QCOMPARE(QDir(small).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("filler"), QStringLiteral("Unit.dst")}));
}

void UnitsKeypadTest::pickerListAndPrefix()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Unit.dst"));
    QStringList units;
    // Both readers return -1 for a missing file, but the picker's one fills in four standard units
    // while readUnitFile leaves the list empty.
    QCOMPARE(loadUnitList(path, units), -1);
    QCOMPARE(units, (QStringList{"本", "ヶ所", "ｍ", "個"}));
    QStringList lines;
    QCOMPARE(readUnitFile(path, lines), -1);
    QVERIFY(lines.isEmpty());

    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(sjis::encode(QStringLiteral("箱\r\n\r\nヶ所\r\n")));
    f.close();
    units.clear();
    QCOMPARE(loadUnitList(path, units), 3);   // the picker keeps empty lines
    QCOMPARE(units, (QStringList{"箱", "", "ヶ所"}));
    // The result is an index into the list, and the empty line counts: ヶ所 is at 2.
    QCOMPARE(findUnitPrefix(units, QStringLiteral("ヶ")), 2);
    QCOMPARE(findUnitPrefix(units, QStringLiteral("袋")), -1);
    // An empty text finds nothing, although it would be a prefix of each unit.
    QCOMPARE(findUnitPrefix(units, QString()), -1);
}

void UnitsKeypadTest::keypadKeys_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("selected");   // the whole text selected at the start
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("result");
    QTest::newRow("selected text is replaced") << "1,200" << true << "345" << "345";
    QTest::newRow("0 is replaced") << "0" << false << "5" << "5";
    QTest::newRow("commas as digits come") << "0" << false << "1234567" << "1,234,567";
    // 123,456,789 has 11 characters with its commas, so the final 0 is ignored.
    QTest::newRow("11 characters: no more keys") << "0" << false << "1234567890" << "123,456,789";
    QTest::newRow("minus then 5") << "0" << false << "-5" << "-5";
    // Keys are taken without checking the number as a whole; keypadNumber refuses this text later.
    QTest::newRow("two minus signs") << "0" << false << "--5" << "--5";
    QTest::newRow("decimal") << "0" << false << "1.5" << "1.5";
}

void UnitsKeypadTest::keypadKeys()
{
    QFETCH(QString, start);
    QFETCH(bool, selected);
    QFETCH(QString, keys);
    QFETCH(QString, result);
    QString text = start;
    // The selection runs from 0 to selEnd, so 0 means a bare caret at the start.
    int selEnd = selected ? int(text.size()) : 0;
    for (QChar k : keys) {
        // With the caret at the start a key is still added at the end: 1 and then 2 give 12.
        text = keypadKey(text, 0, selEnd, k);
        selEnd = 0;   // writing the text leaves the caret at the start
    }
    QCOMPARE(text, result);

    // Typed on the keyboard the caret ends up at the end: the next key replaces.
    const QString typed = keypadTyped(QStringLiteral("1234"));
    QCOMPARE(typed, QStringLiteral("1,234"));
    // The caret stands at 5, behind the whole text 1,234, and the key replaces it instead of being
    // added.
    QCOMPARE(keypadKey(typed, int(typed.size()), int(typed.size()), u'5'), QStringLiteral("5"));
    // Texts that are not yet a number, or not one at all, stay as typed.
    QCOMPARE(keypadTyped(QStringLiteral("12.")), QStringLiteral("12."));
    QCOMPARE(keypadTyped(QStringLiteral("1-2")), QStringLiteral("1-2"));
}

void UnitsKeypadTest::keypadResult()
{
    bool number = false;
    // The third decimal is cut, not rounded, which would give 1,234.57.
    QCOMPARE(keypadNumber(QStringLiteral("1234.567"), &number), QStringLiteral("1,234.56"));
    QVERIFY(number);
    // An empty text counts as a valid entry. The result is empty for --5 as well, so the flag
    // alone tells the two apart.
    QCOMPARE(keypadNumber(QString(), &number), QString());
    QVERIFY(number);
    QCOMPARE(keypadNumber(QStringLiteral("--5"), &number), QString());
    QVERIFY(!number);   // the caller can refuse it instead of clearing the cell
}

QTEST_GUILESS_MAIN(UnitsKeypadTest)
#include "tst_unitskeypad.moc"
