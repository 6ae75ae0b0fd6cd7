/*
 * Pins down how amounts are rounded, written with commas, read back and typed, and how strings and
 * files are cut into fields and lines. Table-driven cases list inputs with expected results in a
 * data slot, and the slot of the same name checks one row per run. The remaining slots make their
 * calls directly, some reusing one output list so that appending and replacing can be told apart.
 * The key-typing case feeds each result into the next call, so it checks a sequence of edits
 * rather than isolated keys.
 */
#include "model/numbertext.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

// Qt Test runs a slot once for each row of the slot with the same name plus "_data", so the two
// names must stay in step. The columns fetched in the test must match those added in the data slot
// by name and type.
class NumberTextTest : public QObject
{
    Q_OBJECT

private slots:
    void roundAmount_data();
    void roundAmount();
    void formatNumber_data();
    void formatNumber();
    void formatAmountAndRate_data();
    void formatAmountAndRate();
    void numbersIgnoreTheUserLocale();
    void splitting();
    void countFileLines_data();
    void countFileLines();
    void typingIntoANumberCell_data();
    void typingIntoANumberCell();
};

// Mode 0 truncates, 1 rounds halves away from zero, 2 rounds up. The rows fit a value first
// settled at two decimals: 2.999 becomes 3.00 and truncates to 3, 2.994 becomes 2.99 and gives 2,
// 2.004 becomes 2.00 and is not raised, and 2.006 becomes 2.01 and goes up to 3.
void NumberTextTest::roundAmount_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::newRow("half up 2.5") << 1 << 2.5 << 3.0;
    QTest::newRow("half up -2.5 symmetric") << 1 << -2.5 << -3.0;
    QTest::newRow("truncate -2.7") << 0 << -2.7 << -2.0;
    QTest::newRow("truncate 2.999 counts as 3") << 0 << 2.999 << 3.0;
    QTest::newRow("truncate 2.994") << 0 << 2.994 << 2.0;
    QTest::newRow("up 2.004 counts as 2") << 2 << 2.004 << 2.0;
    QTest::newRow("up 2.006") << 2 << 2.006 << 3.0;
    QTest::newRow("half up 0.495") << 1 << 0.495 << 1.0;
    // 2.5 x 99 is 247.5, which a double holds exactly, so these three rows differ by mode alone.
    QTest::newRow("2.5 x 99 truncate") << 0 << 2.5 * 99 << 247.0;
    QTest::newRow("2.5 x 99 half up") << 1 << 2.5 * 99 << 248.0;
    QTest::newRow("2.5 x 99 up") << 2 << 2.5 * 99 << 248.0;
    QTest::newRow("unknown mode truncates") << 7 << 9.9 << 9.0;
    QTest::newRow("zero") << 1 << 0.0 << 0.0;
}

void NumberTextTest::roundAmount()
{
    QFETCH(int, mode);
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(RoundAmount(mode, value), expected);
}

// Surplus decimals are cut, not rounded: 1234.567 gives 1,234.56. The flag tells a real zero from
// a rejected text, since both show "0"; empty text stays empty and still counts as a number.
void NumberTextTest::formatNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("isNumber");
    QTest::newRow("decimals cut") << "1234.567" << 2 << "1,234.56" << true;
    QTest::newRow("trailing point") << "1,234." << 2 << "1,234.0" << true;
    QTest::newRow("leading point negative") << "-.5" << 2 << "-0.5" << true;
    QTest::newRow("integer") << "1234" << 2 << "1,234" << true;
    QTest::newRow("blank ends the number") << "12 34" << 0 << "12" << true;
    QTest::newRow("full-width blank before") << u"　 99"_qs << 0 << "99" << true;
    QTest::newRow("no decimals kept") << "1234.9" << 0 << "1,234" << true;
    QTest::newRow("million") << "-1234567" << 2 << "-1,234,567" << true;
    QTest::newRow("empty") << "" << 2 << "" << true;
    QTest::newRow("zero") << "0" << 2 << "0" << true;
    // A zero followed by another digit yields plain "0", yet the text is still reported as a
    // number, unlike the rejected rows below.
    QTest::newRow("leading zero drops the number") << "05" << 2 << "0" << true;
    QTest::newRow("two points") << "1.2.3" << 2 << "0" << false;
    QTest::newRow("letters") << "12a" << 2 << "0" << false;
    QTest::newRow("full-width digit") << u"１２"_qs << 2 << "0" << false;
    QTest::newRow("minus inside") << "1-2" << 2 << "0" << false;
    QTest::newRow("lone minus") << "-" << 2 << "0" << false;
    // The length limit applies to the input: 22 digits are refused and 21 accepted, even though
    // the accepted result grows to 27 characters with its commas.
    QTest::newRow("22 bytes") << "1234567890123456789012" << 2 << "0" << false;
    QTest::newRow("21 bytes") << "123456789012345678901" << 0 << "123,456,789,012,345,678,901" << true;
}

void NumberTextTest::formatNumber()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QFETCH(bool, isNumber);
    // Starts as the opposite of the expected flag, so the second check fails if FormatNumber
    // leaves it unwritten.
    bool number = !isNumber;
    QCOMPARE(FormatNumber(text, decimals, &number), expected);
    QCOMPARE(number, isNumber);
}

// The amount behaves as if rounded to one decimal and then cut: 1234.96 becomes 1235.0 and shows
// 1,235, while 1234.94 becomes 1234.9 and shows 1,234. The rate is cut at one decimal without
// rounding, so 99.99 gives 99.9 although its amount is 100.
void NumberTextTest::formatAmountAndRate_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::newRow("1234.96") << 1234.96 << "1,235" << "1234.9";
    QTest::newRow("1234.94") << 1234.94 << "1,234" << "1234.9";
    QTest::newRow("-1234.5") << -1234.5 << "-1,234" << "-1234.5";
    QTest::newRow("12.36") << 12.36 << "12" << "12.3";
    QTest::newRow("-12.36") << -12.36 << "-12" << "-12.3";
    QTest::newRow("99.99") << 99.99 << "100" << "99.9";
    // A small negative keeps its sign in both texts, whereas negative zero keeps it in the amount
    // and loses it in the rate.
    QTest::newRow("-0.04") << -0.04 << "-0" << "-0.0";
    QTest::newRow("negative zero") << -0.0 << "-0" << "0.0";
    QTest::newRow("zero") << 0.0 << "0" << "0.0";
    // 1e21 has 22 digits before the point. The amount falls back to "0", but the rate is written
    // in full.
    QTest::newRow("too long") << 1e21 << "0" << "1000000000000000000000.0";
}

void NumberTextTest::formatAmountAndRate()
{
    QFETCH(double, value);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QCOMPARE(FormatAmount(value), amount);
    QCOMPARE(FormatRate(value), rate);
}

void NumberTextTest::numbersIgnoreTheUserLocale()
{
    // A locale that writes "1.234,5" must change nothing.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char *old = std::setlocale(LC_ALL, nullptr);
    // Copied into a QByteArray because a later setlocale call may overwrite the string behind the
    // returned pointer.
    const QByteArray saved = old ? QByteArray(old) : QByteArray("C");
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Under German rules the comma is the decimal sign, so a locale-dependent reader would take
    // "1,234.5" for about 1.2. Both the Qt default and the C locale are switched because number
    // code can depend on either.
    QCOMPARE(FormatAmount(1234.5), QStringLiteral("1,234"));
    QCOMPARE(FormatRate(12.36), QStringLiteral("12.3"));
    QCOMPARE(AmountValue(QStringLiteral("1,234.5")), 1234.5);
    QCOMPARE(FormatNumber(QStringLiteral("1234.5"), 2), QStringLiteral("1,234.5"));
    std::setlocale(LC_ALL, saved.constData());
    QLocale::setDefault(previous);

    QCOMPARE(AmountValue(QString()), 0.0);
    QCOMPARE(AmountValue(QStringLiteral("abc")), 0.0);
    // Reading stops at the first character that doesn't fit, keeping what came before it; with no
    // leading number the result is 0. "inf" must also give 0, although C's strtod would accept it
    // as infinity.
    QCOMPARE(AmountValue(QStringLiteral("12abc")), 12.0);
    QCOMPARE(AmountValue(QStringLiteral("-3,500")), -3500.0);
    QCOMPARE(AmountValue(QStringLiteral("inf")), 0.0);

    // Sums beyond 32 bits (and beyond a double's exact integers) as whole amounts.
    QCOMPARE(WholeAmountValue(QStringLiteral("3,000,000,000")), Q_INT64_C(3000000000));
    // This is 2^53 + 1. A double would round it to 9007199254740992, so the check fails if the
    // text is ever read by way of floating point.
    QCOMPARE(WholeAmountValue(QStringLiteral("9,007,199,254,740,993")), Q_INT64_C(9007199254740993));
    // Surrounding blanks are ignored and the fraction is dropped towards zero: -1200.9 gives
    // -1200, not -1201.
    QCOMPARE(WholeAmountValue(QStringLiteral(" -1,200.9 ")), Q_INT64_C(-1200));
    QCOMPARE(WholeAmountValue(QStringLiteral("円")), Q_INT64_C(0));
    QCOMPARE(withoutCommas(QStringLiteral("-1,234,567.5")), QStringLiteral("-1234567.5"));
}

void NumberTextTest::splitting()
{
    QStringList out;
    // A tab closes a field instead of opening another, so the trailing one adds no empty entry. By
    // the same rule a lone tab yields one empty field and an empty string yields none.
    QCOMPARE(SplitTab(out, QStringLiteral("a\tb\t")), 2);
    QCOMPARE(out, (QStringList{"a", "b"}));
    out.clear();
    QCOMPARE(SplitTab(out, QStringLiteral("\t")), 1);
    QCOMPARE(out, QStringList{QString()});
    out = QStringList{"kept"};
    QCOMPARE(SplitTab(out, QString()), 0);
    // The return value counts the fields added by this call, 3 here, not the size of the list,
    // which is 4 with the entry kept from before.
    QCOMPARE(SplitTab(out, QStringLiteral("x\t\ty")), 3);
    QCOMPARE(out, (QStringList{"kept", "x", "", "y"}));   // appended

    out.clear();
    QCOMPARE(SplitString(QStringLiteral("\r\n"), out, QStringLiteral("a\r\nb\r\n")), 2);
    QCOMPARE(out, (QStringList{"a", "b"}));

    // The list still holds "a" and "b" from the check above; SplitFirstTab must replace them,
    // unlike the appending SplitTab. The result has two entries even without a tab, the second
    // then being empty.
    SplitFirstTab(out, QStringLiteral("old\tnew\tmore"));
    QCOMPARE(out, (QStringList{"old", "new\tmore"}));
    SplitFirstTab(out, QStringLiteral("alone"));
    QCOMPARE(out, (QStringList{"alone", ""}));

    QCOMPARE(CountDigits(QStringLiteral("-1,234.56")), 6);
    // Full-width digits are not counted, so only the ASCII 3 is.
    QCOMPARE(CountDigits(u"１２3"_qs), 1);
}

void NumberTextTest::countFileLines_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("lines");
    // An empty file counts as one line. A final LF ends the last line without starting another, so
    // "a" followed by LF is also one.
    QTest::newRow("empty file") << QByteArray() << 1;
    QTest::newRow("a LF b") << QByteArray("a\nb") << 2;
    QTest::newRow("a LF") << QByteArray("a\n") << 1;
    QTest::newRow("CR LF lines") << QByteArray("a\r\nb\r\n") << 2;
    QByteArray block(639, 'x');
    block += '\n';
    // Swapping one byte keeps the length at 640: a first line of 100 bytes and a second of 540,
    // each including its LF. The extra "y" in the last row then opens a third line.
    block.replace(99, 1, "\n");
    QTest::newRow("640 bytes ending in LF") << block << 2;
    QTest::newRow("641 bytes, last line open") << block + "y" << 3;
}

void NumberTextTest::countFileLines()
{
    QFETCH(QByteArray, content);
    QFETCH(int, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Closing flushes the buffered bytes to disk, so the count sees the complete content.
    f.close();
    QCOMPARE(CountFileLines(path), lines);
    // A path that can't be read as a file, whether missing or a directory, gives 0, which sets it
    // apart from an empty file with its 1.
    QCOMPARE(CountFileLines(dir.filePath(QStringLiteral("missing.txt"))), 0);
    QCOMPARE(CountFileLines(dir.path()), 0);
}

// "shown" needs one entry for every character in "keys", because the test indexes it by key
// number. A refused key therefore repeats the previous text.
void NumberTextTest::typingIntoANumberCell_data()
{
    // Keys typed one after another into a cell, caret at the end, and what
    // the cell shows after each.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("thousands appear") << "" << "1234" << QStringList{"1", "12", "123", "1,234"};
    QTest::newRow("third decimal has no effect")
        << "" << "1.234" << QStringList{"1", "1.", "1.2", "1.23", "1.23"};
    QTest::newRow("no leading zero") << "" << "05" << QStringList{"0", "0"};
    QTest::newRow("minus goes in front, once")
        << "1,200" << "--" << QStringList{"-1,200", "-1,200"};
    QTest::newRow("second point refused") << "1.5" << ".7" << QStringList{"1.5", "1.57"};
    QTest::newRow("letters refused") << "12" << "a3" << QStringList{"12", "123"};
    QTest::newRow("backspace over the point")
        << "12." << "\b\b" << QStringList{"12", "1"};
}

void NumberTextTest::typingIntoANumberCell()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QStringList, shown);
    QString text = start;
    int caret = int(text.size());
    for (int i = 0; i < keys.size(); ++i) {
        const NumberEditText r = TypeNumberKey(text, caret, caret, keys.at(i));
        text = r.text;
        caret = r.caret;
        QCOMPARE(text, shown.at(i));
        // The caret has to follow inserted characters: typing 4 after "123" moves it from 3 to 5
        // because a comma appears, and a minus put in front of "1,200" moves it from 5 to 6.
        QCOMPARE(caret, int(text.size()));
    }

    // The two steps on their own: "-" is accepted with the caret at the start.
    const NumberEditText minus = AcceptNumberKey(QStringLiteral("1,200"), 5, u'-');
    QVERIFY(minus.accepted);
    QCOMPARE(minus.caret, 0);
    QVERIFY(!AcceptNumberKey(QStringLiteral("-1"), 2, u'-').accepted);
    QVERIFY(!AcceptNumberKey(QStringLiteral("1"), 1, u'x').accepted);
}

// Runs with a QCoreApplication, so no display is needed. The moc include must follow the class,
// because Q_OBJECT is used in a .cpp file.
QTEST_GUILESS_MAIN(NumberTextTest)
#include "tst_numbertext.moc"
