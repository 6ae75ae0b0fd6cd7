// Tests of the text, number and date routines.

#include "platform/core/cp932.h"
#include "store/textroutines.h"

#include <QDate>
#include <QLocale>
#include <QTest>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

// Qt Test finds these private slots through the meta-object. A slot whose name ends in _data fills
// a table, and the slot with the same name without that ending then runs once per row, fetching
// the columns by name. Renaming one of a pair cuts the link between them. A slot without such a
// partner runs once and carries its own inputs.
class TestTextRoutines : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void split_data();
    void split();
    void splitFixed_data();
    void splitFixed();
    void separatorNeverMatchesHalfACharacter();
    void splitIntoAListThatIsReused();
    void joinByChar_data();
    void joinByChar();
    void sortDescending_data();
    void sortDescending();

    void isNumeric_data();
    void isNumeric();
    void formatComma_data();
    void formatComma();
    void formatNumberText_data();
    void formatNumberText();
    void formatAmount_data();
    void formatAmount();
    void numbersIgnoreTheUsersLocale();

    void blankForm();
    void formatDateText_data();
    void formatDateText();
    void getEraYear_data();
    void getEraYear();
    void getEraYearIsTheFormattersText();
    void formatYearText_data();
    void formatYearText();
};

void TestTextRoutines::initTestCase()
{
    // A zone far from UTC: a date must not move by a day whatever the zone.
    qputenv("TZ", "Pacific/Kiritimati");
    // Makes the C library read TZ again after the change above. The zone is 14 hours ahead of UTC,
    // so its local midnight still falls on the previous UTC day, and code that mixed the two would
    // be a day off.
    tzset();
}

// --- Splitting and joining -------------------------------------------------

void TestTextRoutines::split_data()
{
    // byString picks the routine a row goes to. In both, a separator ends a field, so text after
    // the last separator counts as a field when it is not empty: ",a" gives two fields, "a," gives
    // one.
    QTest::addColumn<bool>("byString");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("empty text") << false << "," << "" << QStringList{};
    QTest::newRow("no separator") << false << "," << "abc" << QStringList{"abc"};
    QTest::newRow("a,,b") << false << "," << "a,,b" << QStringList{"a", "", "b"};
    QTest::newRow(",a") << false << "," << ",a" << QStringList{"", "a"};
    QTest::newRow("a, trailing adds nothing") << false << "," << "a," << QStringList{"a"};
    // The one separator ends one empty field and nothing follows it, so the count is 1, not 2. The
    // next row gives two empty fields in the same way.
    QTest::newRow("only a separator") << false << "\t" << "\t" << QStringList{""};
    QTest::newRow("two separators") << false << "\t" << "\t\t" << QStringList{"", ""};
    QTest::newRow("tab record") << false << "\t" << "2024\t00012\t顧客" << QStringList{"2024", "00012", "顧客"};
    QTest::newRow("<> lines") << true << "<>" << "一行目<>二行目<>" << QStringList{"一行目", "二行目"};
    QTest::newRow("<> only") << true << "<>" << "<>" << QStringList{""};
    QTest::newRow("< > apart is no separator") << true << "<>" << "a<b>c" << QStringList{"a<b>c"};
    QTest::newRow("<> ,<>a") << true << "<>" << "<>a" << QStringList{"", "a"};
    // At index 0 the text reads "<<", which is no match. The separator is found at index 1,
    // leaving "<" before it and ">" after it.
    QTest::newRow("overlapping <<>>") << true << "<>" << "<<>>" << QStringList{"<", ">"};
    QTest::newRow("double-byte separator") << true << "、" << "赤、青、" << QStringList{"赤", "青"};
    // An empty separator leaves the text whole. A plain search for an empty string succeeds at
    // once without moving forward, so this case needs its own handling. The row must go by string,
    // because the other branch of the test reads separator.at(0).
    QTest::newRow("empty separator string") << true << "" << "a,b" << QStringList{"a,b"};
}

void TestTextRoutines::split()
{
    QFETCH(bool, byString);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QFETCH(QStringList, fields);

    // The stale entry shows that the routine replaces the list instead of appending to it. It
    // matters most for the empty text row, where returning 0 without clearing would leave "left
    // over" behind.
    QStringList out{"left over"};
    // The two routines take their arguments in different orders: separator, list, text for the
    // string form, and list, text, separator for the character form.
    const int count = byString ? splitByString(separator, out, text)
                               : splitByChar(out, text, separator.at(0));
    QCOMPARE(out, fields);
    QCOMPARE(count, int(fields.size()));
}

void TestTextRoutines::splitFixed_data()
{
    // Here count fixes the size of the result. Missing fields are filled with empty strings, and
    // the last field takes the remaining text with its separators: "a\tb\tc\td" in 3 fields ends
    // with "c\td".
    QTest::addColumn<bool>("byString");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("a, 3 fields") << false << "\t" << 3 << "a" << QStringList{"a", "", ""};
    QTest::newRow("last takes the rest") << false << "\t" << 3 << "a\tb\tc\td"
                                         << QStringList{"a", "b", "c\td"};
    QTest::newRow("exact") << false << "\t" << 3 << "a\tb\tc" << QStringList{"a", "b", "c"};
    QTest::newRow("empty text") << false << "\t" << 2 << "" << QStringList{"", ""};
    QTest::newRow("trailing separator") << false << "\t" << 3 << "a\t" << QStringList{"a", "", ""};
    QTest::newRow("empty middle") << false << "\t" << 3 << "a\t\tc" << QStringList{"a", "", "c"};
    QTest::newRow("one field, all of it") << false << "\t" << 1 << "a\tb" << QStringList{"a\tb"};
    // A count of zero or less gives an empty list, whatever the text holds.
    QTest::newRow("count 0") << false << "\t" << 0 << "a\tb" << QStringList{};
    QTest::newRow("count -1") << false << "\t" << -1 << "a\tb" << QStringList{};
    QTest::newRow("<> rest") << true << "<>" << 2 << "x<>y<>z" << QStringList{"x", "y<>z"};
    QTest::newRow("<> short") << true << "<>" << 4 << "x<>y" << QStringList{"x", "y", "", ""};
    // The text holds two real separators, but its CP932 form holds that byte five times, so a
    // search over bytes would cut inside the characters.
    QTest::newRow("backslash after ソ") << false << "\\" << 3 << "ソ\\表\\能"
                                        << QStringList{"ソ", "表", "能"};
}

void TestTextRoutines::splitFixed()
{
    QFETCH(bool, byString);
    QFETCH(QString, separator);
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(QStringList, fields);

    // Two stale entries make the rows cover a list that must grow (4 fields), shrink (1 field) or
    // be emptied (0 or -1).
    QStringList out{"left", "over"};
    if (byString)
        splitFixedByString(separator, count, out, text);
    else
        splitFixedByChar(separator.at(0), count, out, text);
    QCOMPARE(out, fields);
}

void TestTextRoutines::separatorNeverMatchesHalfACharacter()
{
    // In CP932 the second byte of ソ, 表 and 能 is 0x5C, the byte of "\".
    for (const QString &c : {QStringLiteral("ソ"), QStringLiteral("表"), QStringLiteral("能")})
        QCOMPARE(sjis::encode(c).at(1), '\\');

    QStringList out;
    // Two characters of this text carry the separator's byte in CP932, yet the text has no
    // separator, so it comes back as one whole field.
    QCOMPARE(splitByChar(out, QStringLiteral("ソフト表示"), u'\\'), 1);
    QCOMPARE(out, QStringList{QStringLiteral("ソフト表示")});
    QCOMPARE(splitByString(QStringLiteral("\\"), out, QStringLiteral("ソ\\ソ")), 2);
    QCOMPARE(out, (QStringList{QStringLiteral("ソ"), QStringLiteral("ソ")}));
}

void TestTextRoutines::splitIntoAListThatIsReused()
{
    // A reader splits line after line into one list.
    QStringList fields;
    QCOMPARE(splitByChar(fields, QStringLiteral("a\tbb\tccc"), u'\t'), 3);
    // QString shares its data between copies until one is written to. A splitter that reuses the
    // strings already in the list must therefore not write through to this copy. The check after
    // the next split, which also shrinks the list from three fields to one, would show that.
    const QString kept = fields[1];  // a field the caller holds on to
    QCOMPARE(splitByChar(fields, QStringLiteral("x"), u'\t'), 1);
    QCOMPARE(fields, QStringList{QStringLiteral("x")});
    QCOMPARE(kept, QStringLiteral("bb"));

    // The text split may itself be one of the fields.
    fields = QStringList{QStringLiteral("a,b"), QStringLiteral("c<>d<>e")};
    // The input is an element of the list being overwritten. If the routine takes it by reference,
    // clearing or assigning the list before the text is read would destroy the input.
    QCOMPARE(splitByString(QStringLiteral("<>"), fields, fields[1]), 3);
    QCOMPARE(fields, (QStringList{QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")}));
    // The text comes from index 2, but the result has one field, so the list shrinks past the
    // place the text was read from.
    QCOMPARE(splitByChar(fields, fields[2], u','), 1);
    QCOMPARE(fields, QStringList{QStringLiteral("e")});
    fields = QStringList{QStringLiteral("1,2,3")};
    splitFixedByChar(u',', 2, fields, fields[0]);
    QCOMPARE(fields, (QStringList{QStringLiteral("1"), QStringLiteral("2,3")}));
    // Here the list grows from two entries to three while the text lies inside it, which may move
    // its storage. The text "2,3" fills two fields and the third is padded with an empty string.
    splitFixedByString(QStringLiteral(","), 3, fields, fields[1]);
    QCOMPARE(fields, (QStringList{QStringLiteral("2"), QStringLiteral("3"), QString()}));
}

void TestTextRoutines::joinByChar_data()
{
    // Separators go between fields, so n fields give n - 1 of them. Joining is not the exact
    // reverse of splitByChar: {"a", ""} becomes "a\t", which splits back into "a" alone.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty array") << QStringList{} << "";
    QTest::newRow("one") << QStringList{"a"} << "a";
    QTest::newRow("no trailing separator") << QStringList{"a", "", "c"} << "a\t\tc";
    QTest::newRow("empty last field") << QStringList{"a", ""} << "a\t";
}

void TestTextRoutines::joinByChar()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, text);
    // The leading :: is needed because the slot has the same name as the routine and would hide it
    // inside the class. The same holds for the other calls written this way.
    QCOMPARE(::joinByChar(fields, u'\t'), text);
}

void TestTextRoutines::sortDescending_data()
{
    // The order is descending by CP932 bytes taken as unsigned values. With signed bytes, 0x81 and
    // 0x83 would be negative and "abc", which starts with 0x61, would come first instead of last.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("sorted");

    QTest::newRow("years") << QStringList{"2019", "2024", "2008", "2023"}
                           << QStringList{"2024", "2023", "2019", "2008"};
    // "9" comes first because its first byte, 0x39, is above 0x31 for "1". "100" stands before
    // "10" because a text is greater than its own prefix.
    QTest::newRow("bytes, not numbers") << QStringList{"10", "9", "100"}
                                        << QStringList{"9", "100", "10"};
    // ー (81 5B) is below ア (83 41) in CP932, above it in UTF-16.
    QTest::newRow("CP932 order") << QStringList{"ー", "ア", "abc"} << QStringList{"ア", "ー", "abc"};
    QTest::newRow("prefix is smaller") << QStringList{"ab", "abc", "a"} << QStringList{"abc", "ab", "a"};
    QTest::newRow("empty") << QStringList{} << QStringList{};
}

void TestTextRoutines::sortDescending()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, sorted);
    ::sortDescending(texts);
    QCOMPARE(texts, sorted);
}

// --- Numbers ----------------------------------------------------------------

void TestTextRoutines::isNumeric_data()
{
    // A true result does not promise a number that can be parsed: "-", "." and "1.2.3" pass as
    // well. Code that relies on this check must still cope with such texts.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");

    QTest::newRow("empty") << "" << false;
    QTest::newRow("0") << "0" << true;
    QTest::newRow("123") << "123" << true;
    QTest::newRow("-12") << "-12" << true;
    QTest::newRow(".5") << ".5" << true;
    QTest::newRow("-.5") << "-.5" << true;
    QTest::newRow("lone minus") << "-" << true;
    QTest::newRow("lone point") << "." << true;
    QTest::newRow("1.2.3") << "1.2.3" << true;
    QTest::newRow("final point") << "12." << true;
    QTest::newRow("..5") << "..5" << false;
    // A minus sign is accepted at the very start and nowhere else, so this text and "--1" are both
    // refused.
    QTest::newRow("1-2") << "1-2" << false;
    QTest::newRow("--1") << "--1" << false;
    QTest::newRow("+1") << "+1" << false;
    QTest::newRow("blank") << " 1" << false;
    // Grouped numbers are refused here, while formatNumberText accepts them because it takes the
    // commas out.
    QTest::newRow("comma") << "1,000" << false;
    QTest::newRow("exponent") << "1e5" << false;
    // QChar::isDigit is true for full-width digits, so the check has to be limited to the ASCII
    // range 0 to 9.
    QTest::newRow("full-width digits") << "１２" << false;
}

void TestTextRoutines::isNumeric()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(::isNumeric(text), numeric);
}

void TestTextRoutines::formatComma_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << qint64(0) << "0";
    QTest::newRow("999") << qint64(999) << "999";
    // The sign does not count as a digit when grouping: three digits stay without a comma, while
    // -1000 becomes "-1,000".
    QTest::newRow("-999") << qint64(-999) << "-999";
    QTest::newRow("1000") << qint64(1000) << "1,000";
    QTest::newRow("-1000") << qint64(-1000) << "-1,000";
    // Groups after the first need their leading zeros. Dividing by 1000 leaves 1 and 5, and
    // without padding the result would be "1,5".
    QTest::newRow("1005") << qint64(1005) << "1,005";
    QTest::newRow("100000") << qint64(100000) << "100,000";
    QTest::newRow("1200000") << qint64(1200000) << "1,200,000";
    QTest::newRow("int max") << qint64(std::numeric_limits<int>::max()) << "2,147,483,647";
    QTest::newRow("int min") << qint64(std::numeric_limits<int>::min()) << "-2,147,483,648";
    // The sales graph's month sums pass 32 bits.
    QTest::newRow("6,000,000,000") << Q_INT64_C(6000000000) << "6,000,000,000";
    // This value has no positive counterpart in qint64, so negating it to get at the digits would
    // overflow.
    QTest::newRow("qint64 min") << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808";
}

void TestTextRoutines::formatComma()
{
    QFETCH(qint64, value);
    QFETCH(QString, text);
    QCOMPARE(::formatComma(value), text);
}

void TestTextRoutines::formatNumberText_data()
{
    // The text column is both input and output: formatNumberText rewrites its argument and reports
    // through the return value whether it accepted it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("result");

    // Surplus decimals are cut off, so .5678 becomes .56 where rounding would give .57.
    QTest::newRow("cut, no rounding") << "1234.5678" << 2 << true << "1,234.56";
    QTest::newRow("1.50") << "1.50" << 2 << true << "1.5";
    // Trailing zeros are dropped, but a text with a decimal point keeps one decimal: "1.50"
    // becomes "1.5" and "3.00" becomes "3.0". A text without a point gets no decimals at all.
    QTest::newRow("3.00 keeps one decimal") << "3.00" << 2 << true << "3.0";
    QTest::newRow("0 decimals") << "1234.9" << 0 << true << "1,234";
    QTest::newRow("leading zeros") << "0012.345" << 2 << true << "12.34";
    QTest::newRow("commas removed and put back") << "12,345" << 2 << true << "12,345";
    QTest::newRow("1-2 refused") << "1-2" << 2 << false << "1-2";
    // A refusal can still change the text, since the commas are removed before the check. A caller
    // that needs the original must keep a copy.
    QTest::newRow("commas stay removed when refused") << "1,2-3" << 2 << false << "12-3";
    // Empty text is accepted and stays empty, although isNumeric refuses it.
    QTest::newRow("empty") << "" << 2 << true << "";
    QTest::newRow("0") << "0" << 2 << true << "0";
    QTest::newRow("integer leading zeros") << "0012" << 2 << true << "12";
    // An amount typed is never cut to an int.
    QTest::newRow("above int") << "3000000000" << 0 << true << "3,000,000,000";
    QTest::newRow("below int") << "-0099999999999" << 0 << true << "-99,999,999,999";
    // A zero loses its sign here, whereas "-0.5" with one decimal keeps it.
    QTest::newRow("-0") << "-000" << 0 << true << "0";
    QTest::newRow("lone minus") << "-" << 2 << true << "0";
    QTest::newRow("final point") << "12." << 2 << true << "12.0";
    // Of a text with two points, the part from the second point on is dropped.
    QTest::newRow("1.2.3") << "1.2.3" << 2 << true << "1.2";
    QTest::newRow("negative") << "-1234.5" << 1 << true << "-1,234.5";
    QTest::newRow("3 decimals") << "1234567.891" << 3 << true << "1,234,567.891";
    QTest::newRow("5.000 to 5.0") << "5.000" << 3 << true << "5.0";
    QTest::newRow("5.100 to 5.1") << "5.100" << 3 << true << "5.1";
    QTest::newRow("pad to decimals") << "5.1" << 1 << true << "5.1";
    // In binary floating point 0.29 * 100 comes out just below 29, so cutting that product would
    // give 0.28. The decimals have to be cut in a way that avoids this error.
    QTest::newRow("0.29 exact") << "0.29" << 2 << true << "0.29";
    QTest::newRow("0.5 with 0 decimals") << "0.5" << 0 << true << "0";
    QTest::newRow("leading point") << ".5" << 2 << true << "0.5";
    QTest::newRow("-0.5") << "-0.5" << 1 << true << "-0.5";
    QTest::newRow("integer part beyond int") << "12345678901.5" << 1 << true << "12,345,678,901.5";
    QTest::newRow("not numeric") << "abc" << 2 << false << "abc";
}

void TestTextRoutines::formatNumberText()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(bool, ok);
    QFETCH(QString, result);
    // The call changes text, so the result must be checked before text is compared with the
    // expected value.
    QCOMPARE(::formatNumberText(text, decimals), ok);
    QCOMPARE(text, result);
}

void TestTextRoutines::formatAmount_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("1234.9") << 1234.9 << "1,234";
    // The fraction is cut towards zero. Rounding down would give -1,001.
    QTest::newRow("-1000.5") << -1000.5 << "-1,000";
    QTest::newRow("1005") << 1005.0 << "1,005";
    QTest::newRow("999.99") << 999.99 << "999";
    // The sign survives although the whole part is zero, unlike formatNumberText, which turns
    // "-000" into "0".
    QTest::newRow("-0.5") << -0.5 << "-0";
    QTest::newRow("0") << 0.0 << "0";
    QTest::newRow("1000") << 1000.0 << "1,000";
    QTest::newRow("1000000.25") << 1000000.25 << "1,000,000";
    QTest::newRow("-1234567.89") << -1234567.89 << "-1,234,567";
    QTest::newRow("beyond 32 bits") << 4294967296.0 << "4,294,967,296";
    // Converting NaN to an integer type is undefined in C++, so it has to be caught before any
    // such conversion.
    QTest::newRow("NaN") << std::nan("") << "0";
}

void TestTextRoutines::formatAmount()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(::formatAmount(value), text);
}

void TestTextRoutines::numbersIgnoreTheUsersLocale()
{
    // A user whose locale writes "1.234,5" must still get C-locale numbers.
    const QLocale previous;
    // Qt's default locale and the C library's numeric locale are separate settings. The first
    // affects default-constructed QLocale objects, the second functions such as printf and strtod,
    // so both are switched.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char *oldC = std::setlocale(LC_NUMERIC, nullptr);
    // The pointer returned by setlocale may be overwritten by the next setlocale call, so the name
    // is copied before the locale changes.
    const QByteArray savedC = oldC ? QByteArray(oldC) : QByteArray("C");
    // If this locale is not installed, the call returns null and changes nothing, and the checks
    // below then run with the Qt locale alone switched.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // when installed

    QString text = QStringLiteral("1234.5678");
    QVERIFY(::formatNumberText(text, 2));
    QCOMPARE(text, QStringLiteral("1,234.56"));
    QCOMPARE(::formatAmount(1234567.5), QStringLiteral("1,234,567"));
    QCOMPARE(::formatComma(-1234567), QStringLiteral("-1,234,567"));

    // Both settings belong to the whole process, so they are put back for the date tests that run
    // afterwards.
    std::setlocale(LC_NUMERIC, savedC.constData());
    QLocale::setDefault(previous);
}

// --- Dates ------------------------------------------------------------------

static QString blank()
{
    // The expected blank date is spelled out here instead of taken from blankDateText, so the
    // comparison is independent: 7, 4 and 4 spaces, each run followed by its character, 18
    // characters in all.
    return QString(7, u' ') + u'年' + QString(4, u' ') + u'月' + QString(4, u' ') + u'日';
}

void TestTextRoutines::blankForm()
{
    QCOMPARE(blankDateText(), blank());
}

void TestTextRoutines::formatDateText_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");

    // The mode column is declared as int, and Qt Test checks each value's type against its column,
    // so the constants are first stored as int.
    const int era = DateNotationEra;
    const int western = DateNotationWestern;

    // Western years.
    QTest::newRow("western") << "2024" << "03" << "05" << western << "2024年 3 月 5 日";
    // The day may arrive with its 日 attached, which must not appear twice. Leading zeros go too,
    // as the row above shows with "03" and "05".
    QTest::newRow("western, day with 日") << "2024" << "12" << "31日" << western << "2024年 12 月 31 日";
    QTest::newRow("western, empty day") << "2024" << "03" << "" << western << blank();
    QTest::newRow("western, empty year") << "" << "03" << "05" << western << blank();

    // Japanese era, across every era change since Meiji.
    QTest::newRow("明治 first day") << "1868" << "9" << "8" << era << "明治 元年 9 月 8 日";
    QTest::newRow("明治 45") << "1912" << "7" << "29" << era << "明治 45年 7 月 29 日";
    // The era depends on the full date, not on the year: 29 July 1912 is still 明治 45, and the next
    // day is 大正 元. The first year of an era is written 元 instead of 1.
    QTest::newRow("大正 元") << "1912" << "7" << "30" << era << "大正 元年 7 月 30 日";
    QTest::newRow("大正 15") << "1926" << "12" << "24" << era << "大正 15年 12 月 24 日";
    QTest::newRow("昭和 元") << "1926" << "12" << "25" << era << "昭和 元年 12 月 25 日";
    // Era years count from the era's first calendar year: 1989 - 1926 + 1 = 64, although this era
    // began on 25 December 1926.
    QTest::newRow("昭和 64") << "1989" << "01" << "07" << era << "昭和 64年 1 月 7 日";
    QTest::newRow("平成 元") << "1989" << "01" << "08" << era << "平成 元年 1 月 8 日";
    QTest::newRow("平成 元 last day") << "1989" << "12" << "31" << era << "平成 元年 12 月 31 日";
    // The second era year starts on 1 January, not on the anniversary of the era's start, so 平成 元
    // lasted from 8 January to 31 December 1989.
    QTest::newRow("平成 2") << "1990" << "01" << "01" << era << "平成 2年 1 月 1 日";
    QTest::newRow("平成 31") << "2019" << "04" << "30" << era << "平成 31年 4 月 30 日";
    QTest::newRow("令和 元") << "2019" << "05" << "01" << era << "令和 元年 5 月 1 日";
    QTest::newRow("令和 2") << "2020" << "01" << "01" << era << "令和 2年 1 月 1 日";
    QTest::newRow("leap day") << "2024" << "02" << "29" << era << "令和 6年 2 月 29 日";
    QTest::newRow("day with 日") << "2024" << "12" << "31日" << era << "令和 6年 12 月 31 日";
    QTest::newRow("any other mode is era") << "2024" << "1" << "1" << 7 << "令和 6年 1 月 1 日";

    // No date: the blank form, never a crash.
    QTest::newRow("era, empty month") << "2024" << "" << "05" << era << blank();
    QTest::newRow("era, empty day") << "2024" << "03" << "" << era << blank();
    QTest::newRow("month 13") << "2024" << "13" << "1" << era << blank();
    QTest::newRow("month 13 western") << "2024" << "13" << "1" << western << blank();
    QTest::newRow("month 0") << "2024" << "0" << "1" << era << blank();
    // Checking that the day lies between 1 and 31 is not enough; it must exist in that month and
    // year. A lenient calendar would roll this date over into March.
    QTest::newRow("30 February") << "2024" << "02" << "30" << era << blank();
    QTest::newRow("29 February 2023") << "2023" << "02" << "29" << western << blank();
    QTest::newRow("year not numeric") << "abcd" << "1" << "1" << era << blank();
    QTest::newRow("year not numeric western") << "令和" << "1" << "1" << western << blank();
    // Once the suffix is removed nothing is left to read as a day.
    QTest::newRow("day not numeric") << "2024" << "1" << "日" << era << blank();
    QTest::newRow("year 0") << "0" << "1" << "1" << era << blank();
    QTest::newRow("year 10000") << "10000" << "1" << "1" << era << blank();
    // This value does not fit in 32 bits, so the conversion must fail and not wrap round into a
    // plausible year.
    QTest::newRow("huge year") << "99999999999" << "1" << "1" << era << blank();
    QTest::newRow("negative year") << "-5" << "1" << "1" << era << blank();
}

void TestTextRoutines::formatDateText()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QCOMPARE(::formatDateText(year, month, day, mode), text);
}

void TestTextRoutines::getEraYear_data()
{
    // With no month or day given, the era is the one in force on 31 December. The result has no
    // space before the number and no 年 after it, unlike the text of formatDateText.
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("era");

    QTest::newRow("2100") << "2100" << "令和82";
    QTest::newRow("2026") << "2026" << "令和8";
    QTest::newRow("2024") << "2024" << "令和6";
    QTest::newRow("2020") << "2020" << "令和2";
    // January to April 2019 still belonged to 平成 31, but the year as a whole is given the later
    // era.
    QTest::newRow("2019 is 令和 by 31 December") << "2019" << "令和元";
    QTest::newRow("2018") << "2018" << "平成30";
    QTest::newRow("1990") << "1990" << "平成2";
    QTest::newRow("1989 is 平成 by 31 December") << "1989" << "平成元";
    QTest::newRow("1988") << "1988" << "昭和63";
    QTest::newRow("1927") << "1927" << "昭和2";
    QTest::newRow("1926") << "1926" << "昭和元";
    QTest::newRow("1925") << "1925" << "大正14";
    QTest::newRow("1913") << "1913" << "大正2";
    QTest::newRow("1912") << "1912" << "大正元";
    QTest::newRow("1911") << "1911" << "明治44";
    QTest::newRow("1869") << "1869" << "明治2";
    QTest::newRow("1868") << "1868" << "明治元";
    QTest::newRow("1867") << "1867" << "慶応3";
    // Reading stops at the first character that is not a digit, so a year with its suffix still
    // works; with no digits at the start the result is empty.
    QTest::newRow("leading digits") << "2024年" << "令和6";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("not a year") << "abc" << "";
}

void TestTextRoutines::getEraYear()
{
    QFETCH(QString, year);
    QFETCH(QString, era);
    QCOMPARE(::getEraYear(year), era);
}

// The caption's era year is read from ICU's calendar and era names, not
// from a whole date formatter: for every year it must be what ICU's own
// "GGGGy'年'" formatter writes for 31 December, without the 年.
void TestTextRoutines::getEraYearIsTheFormattersText()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale("ja_JP@calendar=japanese");
    // createInstance takes ownership of the zone passed to it. getGMT returns a shared object that
    // must not be deleted, hence the clone.
    auto *calendar = icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), locale, status);
    QVERIFY(U_SUCCESS(status) && calendar);
    // ICU normally uses the Julian calendar before October 1582, while QDate uses Gregorian rules
    // throughout. Moving the changeover far before year 1 makes both agree on the early years of
    // the loop. The cast holds because ICU's Japanese calendar derives from GregorianCalendar.
    static_cast<icu::GregorianCalendar *>(calendar)->setGregorianChange(-184303902528000000.0, status);
    icu::SimpleDateFormat formatter(icu::UnicodeString(u"GGGGy'年'"), locale, status);
    // ICU calls do nothing when handed a status that already holds an error, so this one check
    // covers both calls above.
    QVERIFY(U_SUCCESS(status));
    // The formatter owns the calendar from here on, so it is not deleted in this function.
    formatter.adoptCalendar(calendar);
    formatter.setTimeZone(*icu::TimeZone::getGMT());

    int first = 0;
    for (int year = 1; year <= 9999; ++year) {
        // Turns the date into milliseconds since 1970-01-01, whose Julian day is 2440588. For 31
        // December 1970 that is 364 days of 86400000 ms plus half a day. Noon keeps the instant
        // well away from a change of date.
        const UDate when = double(QDate(year, 12, 31).toJulianDay() - 2440588) * 86400000.0 + 43200000.0;
        icu::UnicodeString out;
        icu::FieldPosition position;
        formatter.format(when, out, position);
        QString expected = QString::fromUtf16(out.getBuffer(), out.length());
        // Makes sure that the character chopped off next really is the 年 from the pattern and not
        // part of the year.
        QVERIFY(expected.endsWith(u'年'));
        expected.chop(1);
        const QString got = ::getEraYear(QString::number(year));
        if (got != expected)
            QFAIL(qPrintable(QStringLiteral("%1: %2, ICU's formatter %3").arg(year).arg(got, expected)));
        // Counts the first years of eras since 1868. Without it, ICU data that lacked the newest
        // era could go unnoticed, because both sides would agree on the same outdated text.
        if (year >= 1868 && expected.endsWith(u'元'))
            ++first;
    }
    QCOMPARE(first, 5);   // 明治, 大正, 昭和, 平成, 令和
}

void TestTextRoutines::formatYearText_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");

    const int era = DateNotationEra;
    const int western = DateNotationWestern;
    // The blank form of a year alone equals the start of the full blank date, seven spaces and 年.
    const QString blankYear = QString(7, u' ') + u'年';

    QTest::newRow("western") << "2024" << "3" << "5" << western << "2024年";
    QTest::newRow("令和 6") << "2024" << "3" << "5" << era << "令和 6年";
    // Month and day are not printed but still decide the era: 7 January 1989 gives 昭和 64 and 8
    // January gives 平成 元, where getEraYear gives 平成元 for the whole year.
    QTest::newRow("昭和 64") << "1989" << "1" << "7" << era << "昭和 64年";
    QTest::newRow("平成 元") << "1989" << "1" << "8" << era << "平成 元年";
    QTest::newRow("平成 31") << "2019" << "4" << "30" << era << "平成 31年";
    QTest::newRow("令和 元") << "2019" << "5" << "1" << era << "令和 元年";
    QTest::newRow("not a date, era") << "2024" << "13" << "1" << era << blankYear;
    // The whole date must be valid even in western notation, where the year could be printed
    // without looking at the month or day.
    QTest::newRow("not a date, western") << "2024" << "2" << "30" << western << blankYear;
    QTest::newRow("empty day") << "2024" << "2" << "" << era << blankYear;
}

void TestTextRoutines::formatYearText()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(int, mode);
    QFETCH(QString, text);
    QCOMPARE(::formatYearText(year, month, day, mode), text);
}

// Supplies main() with a QCoreApplication, so the tests need no display. The moc include below is
// needed because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestTextRoutines)
#include "tst_textroutines.moc"
