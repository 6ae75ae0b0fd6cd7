// CP932 at the edges: byte rules, round trips of Windows files, and typed
// text that CP932 cannot hold.
#include "platform/core/cp932.h"
#include "platform/core/textfile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>
#include <vector>

class TestCp932 : public QObject
{
    Q_OBJECT
private slots:
    void threadsMeetingNewLeadBytesReadAlike();   // first: no lead byte read yet
    void byteLength_data();
    void byteLength();
    void cutNeverSplitsACharacter_data();
    void cutNeverSplitsACharacter();
    void compareByBytes();
    void makeStorable_data();
    void makeStorable();
    void rejectedMessageNamesControlCharacters();
    void controlsTakenOutNameEachPlaceOnce();
    void yenSignShownAndStoredBack_data();
    void yenSignShownAndStoredBack();
    void windowsFileRoundTripsByteForByte();
    void bytesThatAreNotCp932AreCarried_data();
    void bytesThatAreNotCp932AreCarried();
    void everyRefusedPairComesBackByteForByte();
    void everyCodeConvertsAsTheConverterSays();
    void unencodableTextNeverReachesAFile();
    void textFileLineRules();
};

void TestCp932::threadsMeetingNewLeadBytesReadAlike()
{
    // Every pair of every lead byte, read by several threads at once while
    // the rows of the lead bytes are first asked of the converter: no thread
    // reads a row before it is whole.
    QByteArray text;
    for (int a = 0x81; a <= 0xFC; ++a) {
        for (int b = 0x40; b <= 0xFC; ++b) {
            if (sjis::isLeadByte(uchar(a)) && b != 0x7F) {
                text += char(a);
                text += char(b);
                text += '\t';
            }
        }
    }
    std::vector<QString> read(8);
    std::vector<std::thread> threads;
    for (auto &r : read)
        threads.emplace_back([&text, &r] { r = sjis::decode(text); });
    for (auto &t : threads)
        t.join();
    // Every row is filled now; everyCodeConvertsAsTheConverterSays checks
    // each pair of them against the converter.
    const QString expected = sjis::decode(text);
    for (const QString &r : read)
        QCOMPARE(r, expected);
}

void TestCp932::byteLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("ascii") << "abc" << 3;
    QTest::newRow("kanji") << "請求書" << 6;
    QTest::newRow("half-width kana") << "ｱｲｳ" << 3;
    QTest::newRow("mixed") << "A①ｱ髙" << 6;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("carried bytes count one each") << u"能\uF793\uF7FF"_qs << 4;
}

void TestCp932::byteLength()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(sjis::byteLength(text), bytes);
    if (sjis::isEncodable(text))
        QCOMPARE(int(sjis::encode(text).size()), bytes);
}

void TestCp932::cutNeverSplitsACharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");
    QTest::newRow("cut before a double-byte char") << "ab請求" << 3 << "ab";
    QTest::newRow("exact fit") << "ab請求" << 4 << "ab請";
    QTest::newRow("half-width kana are single") << "ｱｲｳｴ" << 3 << "ｱｲｳ";
    QTest::newRow("nothing fits") << "請" << 1 << "";
    QTest::newRow("shorter than limit") << "abc" << 80 << "abc";
    QTest::newRow("a carried byte is one byte") << u"能\uF793a"_qs << 3 << u"能\uF793"_qs;
}

void TestCp932::cutNeverSplitsACharacter()
{
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QString, expected);
    const QString cut = sjis::cutToBytes(text, max);
    QCOMPARE(cut, expected);
    QVERIFY(sjis::byteLength(cut) <= max);
}

void TestCp932::compareByBytes()
{
    // Byte order of CP932, not of Unicode: half-width kana (0xA1-0xDF) sort
    // before kanji (0x88-0x9F lead bytes sort before them, 0xE0+ after).
    QVERIFY(sjis::compareBytes(u"a"_qs, u"b"_qs) < 0);
    QVERIFY(sjis::compareBytes(u"亜"_qs, u"ｱ"_qs) < 0);  // 0x88 < 0xB1
    QVERIFY(sjis::compareBytes(u"ｱ"_qs, u"漾"_qs) < 0);  // 0xB1 < 0xE0
    QVERIFY(sjis::compareBytes(u"ab"_qs, u"abc"_qs) < 0);
    QCOMPARE(sjis::compareBytes(u"請求"_qs, u"請求"_qs), 0);
}

void TestCp932::makeStorable_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("rejected");
    QTest::newRow("wave dash") << QStringLiteral("10〜20") << QStringLiteral("10～20") << QString();
    QTest::newRow("minus sign") << QStringLiteral("−100") << QStringLiteral("－100") << QString();
    QTest::newRow("yen sign") << QStringLiteral("¥500") << QStringLiteral("\\500") << QString();
    QTest::newRow("euro refused") << QStringLiteral("5€") << QStringLiteral("5€") << QStringLiteral("€");
    QTest::newRow("emoji refused once") << QStringLiteral("a😀b😀") << QStringLiteral("a😀b😀") << QStringLiteral("😀");
    QTest::newRow("plain") << QStringLiteral("㈱髙①ｱ") << QStringLiteral("㈱髙①ｱ") << QString();
    // Only a stored file brings carried bytes; typing or pasting never does.
    QTest::newRow("carried-byte character refused") << u"a\uF793"_qs << u"a\uF793"_qs << u"\uF793"_qs;
    // A control character a paste brings: 0x1A ends a text file for the
    // Windows programs, a NUL cuts a row. TAB, CR and LF are the callers'.
    for (char16_t c = 0; c <= 0x7F; c = c == 0x1F ? 0x7F : c + 1) {
        const QString typed = u"件"_qs + QChar(c) + u"名"_qs;
        const bool callers = c == u'\t' || c == u'\r' || c == u'\n';
        QTest::addRow("control 0x%02X", unsigned(c)) << typed << typed << (callers ? QString() : QString(QChar(c)));
    }
    QTest::newRow("control characters refused once") << u"\x1A a\x1A\x0B"_qs << u"\x1A a\x1A\x0B"_qs << u"\x1A\x0B"_qs;
}

// A control character is shown by its code, which a person can read, not as
// itself; the other characters as they are.
void TestCp932::rejectedMessageNamesControlCharacters()
{
    const QString message = sjis::rejectedMessage(u"€\x1A\x00"_qs);
    QVERIFY2(message.contains(u"€"_qs) && message.contains(u"0x1A"_qs) && message.contains(u"0x00"_qs), qPrintable(message));
    QVERIFY(!message.contains(QChar(0x1A)) && !message.contains(QChar(0)));
    QCOMPARE(sjis::rejectedMessage(u"€"_qs), u"次の文字は保存できません（Shift-JISにない文字です）。\n€\n\n別の文字に置き換えて下さい。"_qs);
}

// New text made of stored text loses only the control characters; each
// place is named once with its codes, and nothing speaks of pasting.
void TestCp932::controlsTakenOutNameEachPlaceOnce()
{
    sjis::ControlsTakenOut taken;
    const QString carried = QString(sjis::carriedByteChar(0x82));
    QCOMPARE(taken.take(u"件名"_qs, u"点検\x0B作業\x0B"_qs + carried), u"点検作業"_qs + carried);
    QCOMPARE(taken.take(u"得意先"_qs, u"株式会社"_qs), u"株式会社"_qs);
    QVERIFY(taken.message().isEmpty() == false);
    QCOMPARE(taken.take(u"明細 3行目"_qs, u"a\x1A\x00-b\tc"_qs), u"a-b\tc"_qs);
    taken.take(u"件名"_qs, u"\x0B"_qs);   // a place is named once
    QCOMPARE(taken.places(), (QStringList{u"件名　0x0B"_qs, u"明細 3行目　0x1A 0x00"_qs}));
    QVERIFY(taken.message().contains(u"明細 3行目　0x1A 0x00"_qs));
    QVERIFY(!taken.message().contains(u"貼り付け"_qs));
    QVERIFY(sjis::ControlsTakenOut().message().isEmpty());
}

void TestCp932::makeStorable()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, rejected);
    const sjis::Storable s = sjis::makeStorable(typed);
    QCOMPARE(s.text, stored);
    QCOMPARE(s.rejected, rejected);
    QCOMPARE(s.ok(), rejected.isEmpty());
    if (s.ok())
        QVERIFY(sjis::isEncodable(s.text));
}

// The byte 0x5C is the yen sign of the Windows fonts: the screen shows it
// as "¥", and what is shown goes back to the very bytes, by the mapping back
// and by the entry rule alike. A 0x5C inside a double-byte character (ソ, 表)
// is no yen sign.
void TestCp932::yenSignShownAndStoredBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("tax line") << QByteArray("\x90\xc5\x94\xb2\x8b\xe0\x8az \\9,091-") << u"税抜金額 ¥9,091-"_qs;
    QTest::newRow("two signs") << QByteArray("\\1,000-\\") << u"¥1,000-¥"_qs;
    QTest::newRow("second bytes of ソ and 表") << QByteArray("\x83\\\x95\\") << u"ソ表"_qs;
    QTest::newRow("no sign") << QByteArray("abc 10%") << u"abc 10%"_qs;
}

void TestCp932::yenSignShownAndStoredBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const QString stored = sjis::decode(bytes);
    QCOMPARE(sjis::withYenSign(stored), shown);
    QCOMPARE(sjis::withYenByte(shown), stored);
    QCOMPARE(sjis::makeStorable(shown).text, stored);
    QCOMPARE(sjis::encode(sjis::withYenByte(shown)), bytes);
}

void TestCp932::windowsFileRoundTripsByteForByte()
{
    const QString fixture = QStringLiteral(SOLBECK_TEST_DATA "/windows_cp932.txt");
    QFile raw(fixture);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray original = raw.readAll();

    TextFile in;
    QVERIFY(in.open(fixture, TextFile::Read));
    QVERIFY(in.decodedCleanly());
    QStringList lines;
    QString line;
    while (in.readString(line))
        lines << line;
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[0].contains(u"①株式会社 髙橋商店"));
    QVERIFY(lines[0].contains(u"㈱ソニー"));
    QVERIFY(lines[0].contains(u"10～20"));
    QVERIFY(lines[0].contains(u"－100"));
    QVERIFY(lines[0].endsWith(u"ｱｲｳｴｵﾊﾟ"));
    QVERIFY(lines[1].startsWith(u"表\\示"));
    QCOMPARE(lines[2], QString());

    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.txt"));
    TextFile out;
    QVERIFY(out.open(copy, TextFile::Write));
    for (const QString &l : lines)
        QVERIFY(out.writeLine(l));
    QVERIFY(out.close());
    QFile back(copy);
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(back.readAll(), original);
}

void TestCp932::bytesThatAreNotCp932AreCarried_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // 能登商店 = 94 5C 93 6F 8F A4 93 58
    QTest::newRow("lone lead byte before a TAB") << QByteArray("\x94\x5c\x93\tS") << u"能\uFFFD\tS"_qs;
    QTest::newRow("lone lead byte before a line end") << QByteArray("a\x93\r\nb") << u"a\uFFFD\r\nb"_qs;
    QTest::newRow("lone lead byte at the end") << QByteArray("\x94\x5c\x93") << u"能\uFFFD"_qs;
    QTest::newRow("lead byte and a byte no trail") << QByteArray("\x81\x7f\x81\xfd") << u"\uFFFD\x7f\uFFFD\uFFFD"_qs;
    QTest::newRow("bytes no character starts with") << QByteArray("\x80\xa0\xfd\xfe\xff") << QString(5, QChar(0xFFFD));
    QTest::newRow("unassigned double-byte code") << QByteArray("\x85\x40\x93\x58") << u"\uFFFD@店"_qs;
    QTest::newRow("user-defined character stays one") << QByteArray("\xf0\x40") << u"\uE000"_qs;
    QTest::newRow("half-width kana beside") << QByteArray("\xb1\xa0\xb2") << u"ｱ\uFFFDｲ"_qs;
    // The converter would swap these controls as IBM code pages do.
    QTest::newRow("controls beside kanji") << QByteArray("\x1a\x1c\x7f\x88\x9f") << u"\x1a\x1c\x7f亜"_qs;
}

void TestCp932::bytesThatAreNotCp932AreCarried()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    bool ok = true;
    const QString text = sjis::decode(bytes, &ok);
    QCOMPARE(sjis::displayText(text), shown);
    QCOMPARE(ok, !shown.contains(QChar::ReplacementCharacter));
    bool encoded = false;
    QCOMPARE(sjis::encode(text, &encoded), bytes);
    QVERIFY(encoded);
    QCOMPARE(sjis::byteLength(text), int(bytes.size()));

    // Through a file: read, kept, and written back as it came.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    QFile raw(path);
    QVERIFY(raw.open(QIODevice::WriteOnly));
    raw.write(bytes + "\r\nnext\r\n");
    raw.close();
    TextFile in;
    QVERIFY(in.open(path, TextFile::Read));
    QStringList lines;
    QString line;
    while (in.readString(line))
        lines << line;
    QCOMPARE(lines.size(), int(bytes.count('\n')) + 2);
    QCOMPARE(lines.last(), u"next"_qs);
    TextFile out;
    QVERIFY(out.open(path, TextFile::Write));
    for (const QString &l : lines)
        QVERIFY(out.writeLine(l));
    QVERIFY(out.close());
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QCOMPARE(raw.readAll(), bytes + "\r\nnext\r\n");
}

void TestCp932::everyRefusedPairComesBackByteForByte()
{
    // Every two-byte sequence, alone and between ASCII: what the converter
    // refuses is carried and comes back exactly; what it knows reads the
    // same again (CP932's duplicate codes, e.g. NEC and IBM kanji, may be
    // written as the other one, as Windows does).
    for (int a = 0x80; a <= 0xFF; ++a) {
        for (int b = 0; b <= 0xFF; ++b) {
            QByteArray pair(2, '\0');
            pair[0] = char(a);
            pair[1] = char(b);
            for (const QByteArray &bytes : {pair, "x" + pair + "\t"}) {
                bool clean = false;
                const QString text = sjis::decode(bytes, &clean);
                bool encoded = false;
                const QByteArray back = sjis::encode(text, &encoded);
                if (!encoded || (!clean && back != bytes) || sjis::decode(back) != text)
                    QFAIL(qPrintable(QStringLiteral("%1 %2").arg(a, 2, 16).arg(b, 2, 16)));
            }
        }
    }
}

void TestCp932::everyCodeConvertsAsTheConverterSays()
{
    // The codec converts by tables it asked the converter once: every
    // double-byte code reads, and every character writes, as a fresh
    // converter of its own would have it.
    for (int a = 0x81; a <= 0xFC; ++a) {
        for (int b = 0x40; b <= 0xFC; ++b) {
            if (!sjis::isLeadByte(uchar(a)) || b == 0x7F)
                continue;   // not a pair (a lone 0x7F is read as itself, see above)
            const char bytes[2] = {char(a), char(b)};
            const QByteArray pair(bytes, 2);
            QStringDecoder converter("Shift_JIS", QStringConverter::Flag::Stateless);
            const QString expected = converter.decode(pair);
            bool clean = false;
            const QString text = sjis::decode(pair, &clean);
            if (converter.hasError() ? clean : (!clean || text != expected))
                QFAIL(qPrintable(QStringLiteral("decode %1 %2").arg(a, 2, 16).arg(b, 2, 16)));
        }
    }
    for (int u = 0x80; u <= 0xFFFF; ++u) {
        const QChar c{char16_t(u)};
        if (c.isSurrogate() || sjis::isCarriedByte(c))
            continue;
        QStringEncoder converter("Shift_JIS");
        const QByteArray expected = converter.encode(QStringView(&c, 1));
        bool encoded = false;
        const QByteArray bytes = sjis::encode(QString(c), &encoded);
        if (encoded == converter.hasError() || (encoded && bytes != expected))
            QFAIL(qPrintable(QStringLiteral("encode U+%1").arg(u, 4, 16)));
    }
    // A text with a character the converter lacks is refused whole, with
    // what is around it still written as it is.
    bool encoded = true;
    QCOMPARE(sjis::encode(u"a請\u20AC\uF793"_qs, &encoded).left(3), QByteArray("a\x90\xbf"));
    QVERIFY(!encoded);
}

void TestCp932::unencodableTextNeverReachesAFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    TextFile out;
    QVERIFY(out.open(path, TextFile::Write));
    QVERIFY(out.writeLine(u"ok"_qs));
    QVERIFY(!out.writeLine(u"bad 〜 wave"_qs));
    QVERIFY(out.hasError());
    QVERIFY(!out.close());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(bytes, QByteArray("ok\r\n"));
    QVERIFY(!bytes.contains("\xFC\xFC"));
}

void TestCp932::textFileLineRules()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("a\r\n\r\nb\nlast");
    f.close();
    TextFile in;
    QVERIFY(in.open(path, TextFile::Read));
    QCOMPARE(in.countLines(), 4);
    QStringList lines;
    QString l;
    while (in.readString(l))
        lines << l;
    QCOMPARE(lines, (QStringList{u"a"_qs, QString(), u"b"_qs, u"last"_qs}));
}

QTEST_GUILESS_MAIN(TestCp932)
#include "tst_cp932.moc"
