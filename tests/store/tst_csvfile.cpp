// TAB-separated files with a fixed column count.
#include "store/csvfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestCsvFile : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void emptyLineDoesNotEndReading();
    void getFieldOutOfRange();
    void writeLine();
    void bytesThatAreNotShiftJisSurviveAReadAndAWrite();
};

void TestCsvFile::split_data()
{
    // With a count of n a line gives exactly n fields: missing ones are empty and the last takes
    // the rest of the line, TABs included. With 0 the number of fields follows from the TABs.
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("3: short line") << 3 << "x\ty" << QStringList{"x", "y", ""};
    // The first TAB ends "a"; the second field is the last one allowed, so the second TAB stays in
    // it as text.
    QTest::newRow("2: last keeps its TAB") << 2 << "a\t\tb" << QStringList{"a", "\tb"};
    QTest::newRow("3: trailing TAB") << 3 << "a\t" << QStringList{"a", "", ""};
    QTest::newRow("3: rest with TAB") << 3 << "a\tb\tc\t" << QStringList{"a", "b", "c\t"};
    QTest::newRow("3: one field") << 3 << "a" << QStringList{"a", "", ""};
    // Without a fixed count a TAB at the end opens no further field, whereas the 3-column case
    // above pads to three.
    QTest::newRow("0: trailing TAB") << 0 << "a\t" << QStringList{"a"};
    QTest::newRow("0: leading TAB") << 0 << "\tb" << QStringList{"", "b"};
    QTest::newRow("0: adjacent TABs") << 0 << "a\t\tb" << QStringList{"a", "", "b"};
    QTest::newRow("0: double-byte text") << 0 << "請求\tソ\\" << QStringList{"請求", "ソ\\"};
}

void TestCsvFile::split()
{
    QFETCH(int, columns);
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.inx"));
    {
        // The writer is closed and destroyed before the reader opens the same path, so that the
        // reader sees the complete file.
        CCsvFile out(columns);
        QVERIFY(out.open(path, TextFile::Write));
        QVERIFY(out.writeLine(line));
        QVERIFY(out.close());
    }
    CCsvFile in(columns);
    QVERIFY(in.open(path, TextFile::Read));
    QString read;
    QVERIFY(in.readLine(read));
    QCOMPARE(read, line);
    QCOMPARE(in.fields(), fields);
}

void TestCsvFile::emptyLineDoesNotEndReading()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.inx"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written as raw bytes with QFile, so the input does not depend on how CCsvFile writes a line.
    f.write("a\r\n\r\nb\r\n");
    f.close();
    CCsvFile in(0);
    QVERIFY(in.open(path, TextFile::Read));
    // Counting must not move the reading position: the readLine that follows still returns the
    // first line.
    QCOMPARE(in.countLines(), 3);      // every line counts
    QString line;
    QVERIFY(in.readLine(line));
    QCOMPARE(line, u"a"_qs);
    QVERIFY(in.readLine(line));        // the line after the empty one is read
    QCOMPARE(line, u"b"_qs);
    QVERIFY(!in.readLine(line));
    QCOMPARE(in.getField(0), u"b"_qs); // fields kept from the last line
}

void TestCsvFile::getFieldOutOfRange()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.inx"));
    {
        CCsvFile out;
        QVERIFY(out.open(path, TextFile::Write));
        QVERIFY(out.writeLine(QStringList{u"a"_qs, u"b"_qs}));
    }
    CCsvFile in(0);
    QVERIFY(in.open(path, TextFile::Read));
    QVERIFY(in.readFields());
    QCOMPARE(in.getField(-1), QString());
    // Two fields were read, so 2 is the first index past the end. Both it and -1 give an empty
    // string instead of an error.
    QCOMPARE(in.getField(2), QString());
    QCOMPARE(in.getField(1), u"b"_qs);
}

void TestCsvFile::writeLine()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.inx"));
    {
        CCsvFile out;
        QVERIFY(out.open(path, TextFile::Write));
        // A null string keeps its place as an empty field between two TABs, and the empty list
        // below still produces a line of its own, a bare CR LF.
        QVERIFY(out.writeLine(QStringList{u"a"_qs, QString(), u"c"_qs}));
        QVERIFY(out.writeLine(QStringList{}));
        QVERIFY(out.close());
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("a\t\tc\r\n\r\n"));
    QCOMPARE(CCsvFile::joinFields({}), QString());
}

void TestCsvFile::bytesThatAreNotShiftJisSurviveAReadAndAWrite()
{
    // A customer name cut after the lead byte of 店 on a Windows computer,
    // and a stray 0xFF.
    const QByteArray windows("1\tS26-121301\t2026\t\x94\x5c\x93\x6f\x8f\xa4\x93\t\xff\r\n"
                             "1\tS26-121302\t2026\t\x94\x5c\x93\x6f\r\n");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Sk.inx"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(windows);
    f.close();

    // Three columns against lines with more TABs: the name and what follows it stay together in
    // the third field.
    CCsvFile in(3);
    QVERIFY(in.open(path, TextFile::Read));
    QList<QStringList> rows;
    QString line;
    while (in.readLine(line))
        rows << in.fields();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0][1], u"S26-121301"_qs);
    QCOMPARE(rows[1][1], u"S26-121302"_qs);
    // The rest of the first line is 2026, TAB, name, TAB, 0xFF. Had the cut-off lead byte
    // swallowed the TAB behind it, the count would be 1.
    QCOMPARE(rows[0][2].count(u'\t'), 2);   // the rest of the line, fields intact

    CCsvFile out(3);
    QVERIFY(out.open(path, TextFile::Write));
    // Joining the three fields with TABs rebuilds each line, as the further TABs are still inside
    // the last field.
    for (const QStringList &row : rows)
        QVERIFY(out.writeLine(row));
    QVERIFY(out.close());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Equality of the raw bytes shows that the bytes without a Shift-JIS meaning were carried
    // through the text and back unchanged.
    QCOMPARE(f.readAll(), windows);
}

QTEST_GUILESS_MAIN(TestCsvFile)
#include "tst_csvfile.moc"
