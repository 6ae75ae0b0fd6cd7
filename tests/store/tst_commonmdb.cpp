// Document numbering against the year index.
#include "store/commonmdb.h"
#include "store/indexrow.h"
#include "store/indexscan.h"
#include "store/sharedfile.h"

#include "helper_store.h"

#include <cstring>

namespace {

// Noon local time, so the local date is the same in every time zone setting.
QDateTime localNoon(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(12, 0), Qt::LocalTime).toUTC();
}

// An index row as the editors write it, with the number in field 1.
QString row(const QString &number)
{
    return QStringLiteral("1\t%1\t2026\t12月13日\t山田\t能登商店\t様\t件名\t1,000\t100\t1,100\t10").arg(number);
}

// Serials from..to of a prefix, as index rows.
QStringList serials(const QString &prefix, int from, int to)
{
    QStringList rows;
    for (int s = from; s <= to; ++s)
        rows << row(prefix + (s < 100 ? QString::asprintf("%02d", s) : QString::number(s)));
    return rows;
}

} // namespace

class TestCommonMdb : public QObject
{
    Q_OBJECT
    const platform::ClockSeam::Installer m_clock{[] { return localNoon(2026, 12, 13); }};

private slots:
    void nextNumber_data();
    void nextNumber();
    void missingIndexStartsAtOne();
    void everySerialTakenRefusesWithAMessage();
    void unreadableIndexIsAnErrorNeverFree_data();
    void unreadableIndexIsAnErrorNeverFree();
    void numberExists_data();
    void numberExists();
    void indexWithBytesThatAreNotShiftJis();
    void lookUpsFindWhatThePlainScanFinds_data();
    void lookUpsFindWhatThePlainScanFinds();
    void controlBytesAndANeedleAreFoundAsThePlainScanFindsThem_data();
    void controlBytesAndANeedleAreFoundAsThePlainScanFindsThem();
};

void TestCommonMdb::nextNumber_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("number");
    QTest::newRow("empty index") << QStringList() << "S" << "S26-121301";
    QTest::newRow("01-99 taken: three digits, never 0100")
        << serials(u"S26-1213"_qs, 1, 99) << "S" << "S26-1213100";
    QTest::newRow("gap refilled lowest first") << QStringList{row(u"S26-121302"_qs)} << "S" << "S26-121301";
    QTest::newRow("serial 00 blocks nothing") << QStringList{row(u"S26-121300"_qs)} << "S" << "S26-121301";
    QTest::newRow("01-99 and 100-999 taken") << serials(u"S26-1213"_qs, 1, 999) << "S" << "S26-12131000";
    QTest::newRow("order letter C beside an invoice") << QStringList{row(u"S26-121301"_qs)} << "C" << "C26-121301";
    QTest::newRow("other days never collide")
        << (serials(u"S26-1212"_qs, 1, 5) + serials(u"S25-1213"_qs, 1, 5)) << "S" << "S26-121301";
    QTest::newRow("numbers after an empty line count")
        << QStringList{row(u"S26-121301"_qs), QString(), row(u"S26-121302"_qs)} << "S" << "S26-121303";
    QTest::newRow("a longer number is another number")
        << QStringList{row(u"S26-121301x"_qs), row(u"S26-12130"_qs)} << "S" << "S26-121301";
}

void TestCommonMdb::nextNumber()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, letter);
    QFETCH(QString, number);
    TestStore store;
    const QString inx = getSkInx(u"2026"_qs);
    TestStore::writeBytes(inx, TestStore::windowsLines(rows));
    ScriptedMessageBoxes boxes;
    QCOMPARE(CCommonMdb::getOriginNumberM(inx, letter.at(0)), std::optional<QString>(number));
    QVERIFY(boxes.boxes.isEmpty());
}

void TestCommonMdb::missingIndexStartsAtOne()
{
    TestStore store;
    const platform::ClockSeam::Installer clock([] { return localNoon(2027, 1, 5); });
    const QString inx = getMtInx(u"2027"_qs);
    QCOMPARE(CCommonMdb::getOriginNumberM(inx, u'M'), std::optional<QString>(u"M27-010501"_qs));
    QCOMPARE(CCommonMdb::isNumberExist(inx, u"M27-010501"_qs), false);
}

void TestCommonMdb::everySerialTakenRefusesWithAMessage()
{
    TestStore store;
    const QString inx = getSkInx(u"2026"_qs);
    // Serial 1000 is tested like the others: taken, the day has no number left.
    TestStore::writeBytes(inx, TestStore::windowsLines(serials(u"S26-1213"_qs, 1, 1000)));
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    QCOMPARE(CCommonMdb::getOriginNumberM(inx, u'S'), std::nullopt);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, numbersExhaustedText(u"S26-1213"_qs));
    QVERIFY(boxes.boxes[0].text.contains(u"保存出来ません"_qs));
    QCOMPARE(boxes.boxes[0].icon(), unsigned(MB_ICONWARNING));
}

void TestCommonMdb::unreadableIndexIsAnErrorNeverFree_data()
{
    QTest::addColumn<bool>("emptyPath");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("a folder where the index should be")
        << false
        << QStringList{u"#CCommonMdb::getOriginNumberM　ファイルをオープン出来ません。"_qs,
                       u"#CCommonMdb::isNumberExist　ファイルをオープン出来ません。"_qs};
    // The year folder could not be made: its routine has already said so.
    QTest::newRow("no index path") << true << QStringList();
}

void TestCommonMdb::unreadableIndexIsAnErrorNeverFree()
{
    QFETCH(bool, emptyPath);
    QFETCH(QStringList, texts);
    TestStore store;
    QString inx;
    if (!emptyPath) {
        inx = getSkInx(u"2026"_qs);
        QVERIFY(QDir().mkpath(inx + u"/x"_qs));
    }
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, int(texts.size()));
    QCOMPARE(CCommonMdb::getOriginNumberM(inx, u'S'), std::nullopt);
    bool ok = true;
    QCOMPARE(CCommonMdb::isNumberExist(inx, u"S26-121301"_qs, &ok), true);
    QVERIFY(!ok);
    QCOMPARE(boxes.texts(), texts);
}

void TestCommonMdb::numberExists_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("exists");
    const QStringList rows = {row(u"S26-121302"_qs), row(u"S26-121301"_qs)};
    QTest::newRow("held") << rows << "S26-121301" << true;
    QTest::newRow("not held") << rows << "S26-121303" << false;
    QTest::newRow("case matters") << QStringList{row(u"s26-121301"_qs)} << "S26-121301" << false;
    QTest::newRow("only field 1 counts") << QStringList{u"S26-121301\tX\tS26-121301"_qs} << "S26-121301" << false;
    QTest::newRow("after an empty line") << QStringList{rows[0], QString(), rows[1]} << "S26-121301" << true;
    QTest::newRow("ends its line") << QStringList{u"0\tS26-121301"_qs} << "S26-121301" << true;
    QTest::newRow("a longer number") << QStringList{row(u"S26-1213011"_qs)} << "S26-121301" << false;
    QTest::newRow("a shorter number") << QStringList{row(u"S26-12130"_qs)} << "S26-121301" << false;
    QTest::newRow("not ASCII") << QStringList{row(u"S26-１２１３"_qs)} << "S26-１２１３" << true;
}

void TestCommonMdb::numberExists()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, number);
    QFETCH(bool, exists);
    TestStore store;
    const QString inx = getSkInx(u"2026"_qs);
    TestStore::writeBytes(inx, TestStore::windowsLines(rows));
    bool ok = false;
    QCOMPARE(CCommonMdb::isNumberExist(inx, number, &ok), exists);
    QVERIFY(ok);
}

void TestCommonMdb::indexWithBytesThatAreNotShiftJis()
{
    // A Windows computer cut a customer name after the lead byte of 店.
    TestStore store;
    const QString inx = getSkInx(u"2026"_qs);
    const QByteArray cut("1\tS26-121301\t2026\t12\x8c\x8e" "13\x93\xfa\t\x8e\x52\x93\x63\t\x94\x5c\x93\x6f\x8f\xa4\x93\t\xff\r\n");
    const QByteArray before = TestStore::windowsLines({row(u"S26-121302"_qs)}) + cut;
    TestStore::writeBytes(inx, before);
    ScriptedMessageBoxes boxes;

    // Numbering and the number test see every row ...
    QCOMPARE(CCommonMdb::getOriginNumberM(inx, u'S'), std::optional<QString>(u"S26-121303"_qs));
    bool ok = false;
    QVERIFY(CCommonMdb::isNumberExist(inx, u"S26-121301"_qs, &ok));
    QVERIFY(ok);

    // ... and a save of that year keeps the row byte for byte.
    QVERIFY(replaceSharedFile(inx, yearIndexTexts(u"請求書"_qs, u"test"_qs), [](QStringList &lines) {
        lines.prepend(row(u"S26-121303"_qs));
        return true;
    }));
    QCOMPARE(TestStore::readBytes(inx), TestStore::windowsLines({row(u"S26-121303"_qs)}) + before);
    QVERIFY(boxes.boxes.isEmpty());
}

void TestCommonMdb::controlBytesAndANeedleAreFoundAsThePlainScanFindsThem_data()
{
    lookUpsFindWhatThePlainScanFinds_data();
}

// A look by text finds the lines another program stored with a control
// character (every byte below 0x20 but TAB, LF and CR, and DEL) in the same
// pass as its needle: over bytes of every kind, short and long, from any
// place, the first of either is where the plain byte-by-byte look finds it,
// each way the machine can search.
void TestCommonMdb::controlBytesAndANeedleAreFoundAsThePlainScanFindsThem()
{
    QFETCH(int, width);
    if (width > indexscan::widestScan())
        QSKIP("this machine cannot search so many bytes at a time");
    const indexscan::ScanWidthSeam::Installer narrowed(width);
    const QByteArray needle = sjis::encode(u"\t12月18日\t株式"_qs);
    QList<QByteArray> pieces = {"a", "\t", "\r\n", "\n", "\x81\x40", "\x80", "\xff", "\x7e", "\x20",
                                needle, needle.left(5), needle.mid(1)};
    for (int b = 0; b < 0x20; ++b)
        pieces << QByteArray(1, char(b));
    pieces << QByteArray(1, char(0x7F));
    const auto plainControl = [](QByteArrayView bytes, qsizetype from) {
        for (qsizetype i = from; i < bytes.size(); ++i) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r') || b == 0x7F)
                return i;
        }
        return bytes.size();
    };
    quint32 state = 20261218;
    const auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 8; };
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const int size = int(next() % (round % 4 == 0 ? 700 : 60));
        // Most blocks hold no control byte, as in a real index.
        const bool rare = round % 2 == 0;
        for (int i = 0; i < size; ++i) {
            const qsizetype at = next() % pieces.size();
            bytes += rare && at >= 12 && next() % 50 != 0 ? QByteArray("b") : pieces.at(at);
        }
        const char *const base = bytes.constData(), *const end = base + bytes.size();
        for (qsizetype from : {qsizetype(0), qsizetype(1), bytes.size() / 3, bytes.size()}) {
            const qsizetype control = plainControl(bytes, from);
            const qsizetype found = bytes.indexOf(needle, from);
            const qsizetype stands = found < 0 ? bytes.size() : found;
            QCOMPARE(indexscan::nextRefusedControl(base + from, end) - base, control);
            bool isControl = false;
            const char *const hit = indexscan::nextNeedleOrControl(base + from, end, needle, isControl);
            QCOMPARE(hit - base, std::min(control, stands));
            if (hit != end)
                QCOMPARE(isControl, control <= stands);
        }
    }
}

QTEST_GUILESS_MAIN(TestCommonMdb)
// The look-ups search the bytes for a TAB and the number (or today's
// prefix) many bytes at a time and compare a word at a time: over bytes of
// every form (CR LF, LF alone, CR alone, empty lines, no TAB, no last line
// end, short and long) they find the lines the plain scan finds, each way
// the machine can search.
void TestCommonMdb::lookUpsFindWhatThePlainScanFinds_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("32 bytes at a time") << 32;
    QTest::newRow("byte by byte") << 1;
}

void TestCommonMdb::lookUpsFindWhatThePlainScanFinds()
{
    QFETCH(int, width);
    if (width > indexscan::widestScan())
        QSKIP("this machine cannot search so many bytes at a time");
    const indexscan::ScanWidthSeam::Installer narrowed(width);
    const QByteArray pieces[] = {"a", "1", "\t", "\t", "\r", "\n", "\n", "\x81", "S26-121501", "S26-121502",
                                 "\tS26-1215", "01\t"};
    // The plain comparison: the number's bytes, then a TAB or the line's end.
    const auto plainFind = [](QByteArrayView bytes, QByteArrayView number) {
        const qsizetype n = number.size();
        return scanIndexNumbers(bytes, [&](QByteArrayView, QByteArrayView rest) {
            return rest.size() >= n && (rest.size() == n || rest[n] == '\t') &&
                   (n == 0 || std::memcmp(rest.data(), number.data(), size_t(n)) == 0);
        });
    };
    const QByteArrayView head = "S26-1215";
    quint32 state = 20261215;
    const auto next = [&] { return (state = state * 1664525u + 1013904223u) >> 8; };
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes;
        const int size = int(next() % (round % 5 == 0 ? 600 : 40));
        for (int i = 0; i < size; ++i)
            bytes += pieces[next() % std::size(pieces)];
        for (const char *number : {"1", "a1", "S26-121501", "S26-121502", "S26-121501a", "26-121501", ""}) {
            const QByteArrayView found = findIndexLine(bytes, number);
            const QByteArrayView want = plainFind(bytes, number);
            QCOMPARE(found.data(), want.data());
            QCOMPARE(found.size(), want.size());
        }
        // Every line whose number starts with today's prefix, in order.
        QList<const char *> found, want;
        indexscan::linesWithNumberHead(bytes, head, [&](QByteArrayView line, QByteArrayView rest) {
            if (rest.size() >= head.size() && std::memcmp(rest.data(), head.data(), size_t(head.size())) == 0)
                found << line.data();
            return false;
        });
        scanIndexNumbers(bytes, [&](QByteArrayView line, QByteArrayView rest) {
            if (rest.size() >= head.size() && std::memcmp(rest.data(), head.data(), size_t(head.size())) == 0)
                want << line.data();
            return false;
        });
        QCOMPARE(found, want);
        // Every line non-empty and ended by CR LF, as the save asks before
        // writing an index back in pieces.
        const auto plainCrLf = [](QByteArrayView b) {
            qsizetype expected = 0;
            bool all = true;
            scanIndexNumbers(b, [&](QByteArrayView line, QByteArrayView) {
                const qsizetype from = line.data() - b.data(), after = from + line.size();
                all = all && from == expected && b.sliced(after).startsWith("\r\n");
                expected = after + 2;
                return false;
            });
            return all && expected == b.size();
        };
        QCOMPARE(indexscan::onlyCrLfLines(bytes), plainCrLf(bytes));
        // ... over lines that mostly are so, with one fault or none.
        QByteArray lines;
        for (int i = int(next() % 50); i >= 0; --i)
            lines += pieces[next() % 2] + pieces[8 + next() % 4] + (next() % 3 ? "\r\n" : "\r\r\n");
        const qsizetype at = lines.isEmpty() ? 0 : qsizetype(next() % quint32(lines.size()));
        switch (next() % 5) {
        case 0: lines.insert(at, "\r\n"); break;
        case 1: lines.insert(at, "\n"); break;
        case 2: lines.chop(next() % 3); break;
        default: break;
        }
        QCOMPARE(indexscan::onlyCrLfLines(lines), plainCrLf(lines));
    }
}

#include "tst_commonmdb.moc"
