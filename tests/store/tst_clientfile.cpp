// The customer file Tokuisaki.dst: its lines, its order and its one writer.
#include "store/clientfile.h"

#include "helper_store.h"

namespace {

QString line(const QString &reading, const QString &name, const QString &tel = QString())
{
    ClientRecord r;
    r.field(ClientReading) = reading;
    r.field(ClientName) = name;
    r.field(ClientTel) = tel;
    r.field(ClientHonor) = QStringLiteral("様");
    return r.toLine();
}

QStringList storedLines()
{
    return sjis::decode(TestStore::readBytes(TestStore::asStored(getTokuisakiDst())))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

ClientSaveResult save(const ClientRecord &record, const QString &oldLine = QString())
{
    ClientSave s;
    s.record = record;
    s.oldLine = oldLine;
    return saveClientRecord(s, clientFileTexts(ClientFileUse::Save));
}

} // namespace

class TestClientFile : public QObject
{
    Q_OBJECT
private slots:
    void recordFields();
    void windowsFileKeepsItsBytes();
    void insertionByReading_data();
    void insertionByReading();
    void nameIsUniqueAndLinesMove();
    void emptyLinesLoseNothing();
    void deleteFindsTheLineItWasGiven();
    void twoComputersKeepBothEdits();
    void unreadableFileIsNeverReplaced();
    void onlyBakLeftIsRestoredFirst();
    void search_data();
    void search();
    void aCustomerStoredWithAControlCharacter();
    void namesThatDifferByAControlCharacterAreTwoCustomers();
};

void TestClientFile::recordFields()
{
    // Twelve fields (an older management dialog) keep their tail; a short
    // line gives empty fields.
    const QString twelve = QStringLiteral("ﾔﾏﾀﾞ\t山田\t1\t2\t3\t4\t5\ta<>b\t御中\t9\tx\ty");
    const ClientRecord r = ClientRecord::fromLine(twelve);
    QCOMPARE(r.name(), QStringLiteral("山田"));
    QCOMPARE(r.field(ClientAddress2), QStringLiteral("9"));
    QCOMPARE(r.tail, QStringLiteral("\tx\ty"));
    QCOMPARE(r.toLine(), twelve);
    const ClientRecord shortOne = ClientRecord::fromLine(QStringLiteral("a\tb"));
    QCOMPARE(shortOne.fields.size(), int(ClientFieldCount));
    QCOMPARE(shortOne.honor(), QString());
    QCOMPARE(clientLineField(twelve, ClientHonor), QStringLiteral("御中"));

    QCOMPARE(clientOtherToEdit(QStringLiteral("a<>b")), QStringLiteral("a\r\nb"));
    QCOMPARE(clientOtherFromEdit(QStringLiteral("a\r\nb\nc")), QStringLiteral("a<>b<>c"));
}

void TestClientFile::windowsFileKeepsItsBytes()
{
    TestStore store;
    // As a Windows computer wrote it: CR LF, half-width katakana, NEC and
    // IBM extensions, a stray byte CP932 does not define, a twelve-field line.
    QByteArray bytes = TestStore::windowsLines({line(QStringLiteral("ｱｵｷ"), QStringLiteral("青木"))});
    bytes += sjis::encode(QStringLiteral("ｲﾄｳ\t伊藤\t100-0001\t東京①髙@\t\t\t\t\t様\t\tx\ty")).replace('@', '\xa0') + "\r\n";
    bytes += TestStore::windowsLines({line(QStringLiteral("ｳｴﾉ"), QStringLiteral("上野"), QStringLiteral("03"))});
    TestStore::writeBytes(getTokuisakiDst(), bytes);

    ScriptedMessageBoxes boxes;
    QStringList lines;
    QCOMPARE(readClientFile(lines, clientFileTexts(ClientFileUse::Register)), SharedRead::Read);
    QCOMPARE(lines.size(), 3);
    ClientRecord r = ClientRecord::fromLine(lines.at(2));
    r.field(ClientTel) = QStringLiteral("03-1111");
    const ClientSaveResult result = save(r, lines.at(2));
    QCOMPARE(result.status, ClientSaveStatus::Saved);
    QCOMPARE(result.index, 2);
    QVERIFY(!result.placed);
    QByteArray expected = bytes;
    expected.replace("\t03\t", "\t03-1111\t");
    QCOMPARE(TestStore::readBytes(TestStore::asStored(getTokuisakiDst())), expected);
    QVERIFY(boxes.boxes.isEmpty());
}

void TestClientFile::insertionByReading_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<int>("index");
    // Stored: "ABC", "ｱｲ" (0xB1 0xB2), "あい" (0x82 0xA0 ...), "漢" (0x8A 0xBF).
    // Unsigned bytes: "A" < 0x82 (hiragana) < 0x8A (kanji) < 0xB1 (half-width kana).
    QTest::newRow("before all") << QStringLiteral("0") << 0;
    QTest::newRow("equal goes after") << QStringLiteral("ABC") << 1;
    QTest::newRow("hiragana before kanji") << QStringLiteral("あ") << 1;
    QTest::newRow("after hiragana") << QStringLiteral("あいう") << 2;
    QTest::newRow("half-width kana last") << QStringLiteral("ｱ") << 3;
    QTest::newRow("after the last") << QStringLiteral("ｱｲｳ") << 4;
}

void TestClientFile::insertionByReading()
{
    QFETCH(QString, reading);
    QFETCH(int, index);
    TestStore store;
    const QStringList sorted{line(QStringLiteral("ABC"), QStringLiteral("a")), line(QStringLiteral("あい"), QStringLiteral("b")),
                             line(QStringLiteral("漢"), QStringLiteral("c")), line(QStringLiteral("ｱｲ"), QStringLiteral("d"))};
    TestStore::writeBytes(getTokuisakiDst(), TestStore::windowsLines(sorted));
    QCOMPARE(clientInsertIndex(sorted, reading), index);

    ScriptedMessageBoxes boxes;
    const ClientSaveResult r = save(ClientRecord::fromLine(line(reading, QStringLiteral("新"))));
    QCOMPARE(r.status, ClientSaveStatus::Added);
    QCOMPARE(r.index, index);
    QCOMPARE(r.count, 5);
    QStringList expected = sorted;
    expected.insert(index, line(reading, QStringLiteral("新")));
    QCOMPARE(storedLines(), expected);
}

void TestClientFile::nameIsUniqueAndLinesMove()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    // The first customer ever: the file is made.
    QCOMPARE(save(ClientRecord::fromLine(line(QStringLiteral("ｶ"), QStringLiteral("加藤")))).status,
             ClientSaveStatus::Added);
    QCOMPARE(save(ClientRecord::fromLine(line(QStringLiteral("ｻ"), QStringLiteral("佐藤")))).status,
             ClientSaveStatus::Added);
    // A second registration of a name, and a rename onto it, write nothing.
    QCOMPARE(save(ClientRecord::fromLine(line(QStringLiteral("ｱ"), QStringLiteral("加藤")))).status,
             ClientSaveStatus::NameTaken);
    const QString sato = line(QStringLiteral("ｻ"), QStringLiteral("佐藤"));
    QCOMPARE(save(ClientRecord::fromLine(line(QStringLiteral("ｻ"), QStringLiteral("加藤"))), sato).status,
             ClientSaveStatus::NameTaken);
    QCOMPARE(storedLines(), (QStringList{line(QStringLiteral("ｶ"), QStringLiteral("加藤")), sato}));

    // A new reading moves the line to its place.
    const ClientSaveResult moved = save(ClientRecord::fromLine(line(QStringLiteral("ｱ"), QStringLiteral("佐藤"))), sato);
    QCOMPARE(moved.status, ClientSaveStatus::Saved);
    QVERIFY(moved.placed);
    QCOMPARE(moved.index, 0);
    QCOMPARE(storedLines(), (QStringList{line(QStringLiteral("ｱ"), QStringLiteral("佐藤")),
                                         line(QStringLiteral("ｶ"), QStringLiteral("加藤"))}));

    // A customer another computer deleted meanwhile: not found, or added
    // again when the caller says so.
    const QString gone = line(QStringLiteral("ﾀ"), QStringLiteral("田中"));
    QCOMPARE(save(ClientRecord::fromLine(gone), gone).status, ClientSaveStatus::NotFound);
    ClientSave again;
    again.record = ClientRecord::fromLine(gone);
    again.oldLine = gone;
    again.confirmAdd = [] { return true; };
    QCOMPARE(saveClientRecord(again, clientFileTexts(ClientFileUse::Save)).status, ClientSaveStatus::Added);
    QCOMPARE(storedLines().size(), 3);
    QVERIFY(boxes.boxes.isEmpty());
}

void TestClientFile::emptyLinesLoseNothing()
{
    TestStore store;
    TestStore::writeBytes(getTokuisakiDst(),
                          TestStore::windowsLines({line(QStringLiteral("ｱ"), QStringLiteral("a")), QString(),
                                                   line(QStringLiteral("ｳ"), QStringLiteral("c"))}));
    ScriptedMessageBoxes boxes;
    QStringList lines;
    QCOMPARE(readClientFile(lines, clientFileTexts(ClientFileUse::Picker)), SharedRead::Read);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(save(ClientRecord::fromLine(line(QStringLiteral("ｲ"), QStringLiteral("b")))).index, 1);
    QCOMPARE(storedLines(), (QStringList{line(QStringLiteral("ｱ"), QStringLiteral("a")),
                                         line(QStringLiteral("ｲ"), QStringLiteral("b")),
                                         line(QStringLiteral("ｳ"), QStringLiteral("c"))}));
}

void TestClientFile::deleteFindsTheLineItWasGiven()
{
    TestStore store;
    const QString a = line(QStringLiteral("ｱ"), QStringLiteral("a"));
    const QString b = line(QStringLiteral("ｲ"), QStringLiteral("b"), QStringLiteral("1"));
    TestStore::writeBytes(getTokuisakiDst(), TestStore::windowsLines({a, b}));
    ScriptedMessageBoxes boxes;
    const auto texts = clientFileTexts(ClientFileUse::Delete);
    // Another computer changed b's telephone meanwhile: found by its name.
    const ClientDeleteResult r = deleteClientRecord(line(QStringLiteral("ｲ"), QStringLiteral("b")), texts);
    QCOMPARE(r.status, ClientDeleteStatus::Deleted);
    QCOMPARE(r.index, 1);
    QCOMPARE(r.count, 1);
    QCOMPARE(storedLines(), QStringList{a});
    QCOMPARE(deleteClientRecord(b, texts).status, ClientDeleteStatus::AlreadyGone);
    QCOMPARE(storedLines(), QStringList{a});
}

void TestClientFile::twoComputersKeepBothEdits()
{
    TestStore store(QStringLiteral("PC1"));
    const QString a = line(QStringLiteral("ｱ"), QStringLiteral("a"));
    const QString b = line(QStringLiteral("ｲ"), QStringLiteral("b"));
    TestStore::writeBytes(getTokuisakiDst(), TestStore::windowsLines({a, b}));
    ScriptedMessageBoxes boxes;
    // Both read the file, then each saves its own customer: the second save
    // reads afresh under the lock and keeps the first one's line.
    ClientRecord ra = ClientRecord::fromLine(a);
    ra.field(ClientTel) = QStringLiteral("1");
    ClientRecord rb = ClientRecord::fromLine(b);
    rb.field(ClientReading) = QStringLiteral("ﾝ");
    store.becomeComputer(QStringLiteral("PC2"));
    QCOMPARE(save(rb, b).status, ClientSaveStatus::Saved);
    store.becomeComputer(QStringLiteral("PC1"));
    QCOMPARE(save(ra, a).status, ClientSaveStatus::Saved);
    QCOMPARE(storedLines(), (QStringList{ra.toLine(), rb.toLine()}));
    QVERIFY(TestStore::temporariesOf(getTokuisakiDst()).isEmpty());
}

void TestClientFile::unreadableFileIsNeverReplaced()
{
    TestStore store;
    // A byte sequence cut in the middle cannot be read as the file it is;
    // a folder in its place cannot be read at all.
    QDir().mkpath(getTokuisakiDst());
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();
    QCOMPARE(save(ClientRecord::fromLine(line(QStringLiteral("ｱ"), QStringLiteral("a")))).status,
             ClientSaveStatus::Failed);
    QCOMPARE(deleteClientRecord(line(QStringLiteral("ｱ"), QStringLiteral("a")), clientFileTexts(ClientFileUse::Delete))
                 .status,
             ClientDeleteStatus::Failed);
    QVERIFY(QFileInfo(getTokuisakiDst()).isDir());
    QVERIFY(!boxes.boxes.isEmpty());
}

void TestClientFile::onlyBakLeftIsRestoredFirst()
{
    TestStore store;
    const QString a = line(QStringLiteral("ｱ"), QStringLiteral("a"));
    TestStore::writeBytes(getTokuisakiDst() + QStringLiteral("_bak"), TestStore::windowsLines({a}));
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();
    const ClientRecord b = ClientRecord::fromLine(line(QStringLiteral("ｲ"), QStringLiteral("b")));
    QCOMPARE(save(b).status, ClientSaveStatus::Failed);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("バックアップファイルを復元しました。")});
    QCOMPARE(storedLines(), QStringList{a});
    QCOMPARE(save(b).status, ClientSaveStatus::Added);
    QCOMPARE(storedLines(), (QStringList{a, b.toLine()}));
}

void TestClientFile::search_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("match");
    const int exact = int(ClientMatch::Exact), contains = int(ClientMatch::Contains), prefix = int(ClientMatch::Prefix);
    QTest::newRow("address line 2 alone, contained") << int(ClientAddress) << "3-4" << contains << true;
    QTest::newRow("address joined, exact") << int(ClientAddress) << "東京都1-23-4" << exact << true;
    QTest::newRow("address alone is not exact") << int(ClientAddress) << "東京都1-2" << exact << false;
    QTest::newRow("reading prefix") << int(ClientReading) << "ﾔﾏ" << prefix << true;
    QTest::newRow("reading inside is no prefix") << int(ClientReading) << "ﾀﾞ" << prefix << false;
    QTest::newRow("reading inside, contained") << int(ClientReading) << "ﾀﾞ" << contains << true;
    QTest::newRow("other across its line break") << int(ClientOther) << "a<>b" << contains << true;
    // A name another computer stored with a control character is found as shown.
    QTest::newRow("name stored with a control character, exact") << int(ClientName) << "山田商店" << exact << true;
    QTest::newRow("name stored with a control character, prefix") << int(ClientName) << "山田商" << prefix << true;
}

void TestClientFile::search()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, how);
    QFETCH(bool, match);
    ClientRecord r;
    r.field(ClientReading) = QStringLiteral("ﾔﾏﾀﾞ");
    r.field(ClientAddress) = QStringLiteral("東京都1-2");
    r.field(ClientAddress2) = QStringLiteral("3-4");
    r.field(ClientOther) = QStringLiteral("a<>b");
    r.field(ClientName) = u"山田\x0B商店"_qs;
    QCOMPARE(clientMatches(r, field, text, ClientMatch(how)), match);
}

// A customer another computer stored with a control character is known by
// its name without it: found, and never registered a second time. The
// writer stores no control character the customer's stored line did not
// hold in that field: a new line or a changed field holding one is refused,
// naming the field, with nothing written; a field nobody changed and the
// other lines are written back as they stand.
void TestClientFile::aCustomerStoredWithAControlCharacter()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    const QChar vt(0x0B);
    const QString stored = u"ﾃｽﾄ\t株式会社"_qs + vt + u"テスト\t530-0001\t大阪"_qs + vt + u"市\t06-1111\t\t\t\t御中\t"_qs;
    const QString other = line(u"ﾎｶ"_qs, u"ほか商事"_qs);
    const QByteArray bytes = TestStore::windowsLines({stored, other});
    TestStore::writeBytes(getTokuisakiDst(), bytes);
    QStringList lines;
    QCOMPARE(readClientFile(lines, clientFileTexts(ClientFileUse::Register)), SharedRead::Read);
    QCOMPARE(findClientName(lines, u"株式会社テスト"_qs), 0);
    QCOMPARE(findClientName(lines, u"株式会社テスト"_qs + vt), 0);
    // A line held is the file's: one whose name differs is another customer.
    QCOMPARE(findClientLine(lines, line(u"ﾃｽﾄ"_qs, u"株式会社テスト"_qs)), -1);

    // The same name, new: a name taken.
    ClientRecord fresh = ClientRecord::fromLine(line(u"ｶﾌﾞｼｷｶﾞｲｼｬﾃｽﾄ"_qs, u"株式会社テスト"_qs));
    QCOMPARE(save(fresh).status, ClientSaveStatus::NameTaken);
    // A new line holding one, or a changed field holding one: refused, named.
    const QString refused = u"得意先を保存できませんでした。\n"
                            u"次の箇所に、保存できない制御文字があります（目に見えない文字です）。\n%1\n\n"
                            u"その箇所を入力し直して下さい。"_qs;
    boxes.answer(IDOK, 2);
    fresh = ClientRecord::fromLine(line(u"ｼﾝｷ"_qs, u"新規"_qs + vt + u"商会"_qs));
    fresh.field(ClientAddress) = u"京都"_qs + QChar(0x1A);
    QCOMPARE(save(fresh).status, ClientSaveStatus::Refused);
    ClientRecord changed = ClientRecord::fromLine(lines.at(0));
    changed.field(ClientAddress) = u"大阪"_qs + vt + u"市北区"_qs;
    QCOMPARE(save(changed, lines.at(0)).status, ClientSaveStatus::Refused);
    QCOMPARE(boxes.texts(), (QStringList{refused.arg(u"得意先　0x0B\n住所　0x1A"_qs), refused.arg(u"住所　0x0B"_qs)}));
    QCOMPARE(boxes.captions(), (QStringList{u"得意先情報"_qs, u"得意先情報"_qs}));
    QCOMPARE(TestStore::readBytes(TestStore::asStored(getTokuisakiDst())), bytes);
    boxes.clear();

    // An edit of TEL saves the customer as it stands otherwise.
    changed = ClientRecord::fromLine(lines.at(0));
    changed.field(ClientTel) = u"06-2222"_qs;
    QCOMPARE(save(changed, lines.at(0)).status, ClientSaveStatus::Saved);
    QByteArray expected = bytes;
    expected.replace("\t06-1111\t", "\t06-2222\t");
    QCOMPARE(TestStore::readBytes(TestStore::asStored(getTokuisakiDst())), expected);
    QVERIFY(boxes.boxes.isEmpty());
}

// A Windows computer compares names byte for byte: it registers
// 「山田<0x0B>商店」 beside 「山田商店」. Each is its own customer here: a name
// finds its exact line first, an edit that keeps the name saves its own
// line, a delete takes its own line also after another computer changed or
// deleted it meanwhile; a name only the other holds is taken.
void TestClientFile::namesThatDifferByAControlCharacterAreTwoCustomers()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    const QString vtName = u"山田\x0B商店"_qs, plainName = u"山田商店"_qs;
    const QString hoka = line(u"ﾎｶ"_qs, u"ほか商事"_qs);
    const QString withVt = line(u"ﾔﾏﾀﾞ"_qs, vtName, u"03-1111"_qs);
    const QString plain = line(u"ﾔﾏﾀﾞ"_qs, plainName, u"03-2222"_qs);
    const QByteArray bytes = TestStore::windowsLines({hoka, withVt, plain});
    TestStore::writeBytes(getTokuisakiDst(), bytes);
    QStringList lines;
    QCOMPARE(readClientFile(lines, clientFileTexts(ClientFileUse::Register)), SharedRead::Read);
    QCOMPARE(findClientName(lines, plainName), 2);
    QCOMPARE(findClientName(lines, vtName), 1);
    // Without the exact one, the name as shown still finds the stored one.
    QCOMPARE(findClientName(lines, plainName, 2), 1);

    // A TEL edit of each saves that line only.
    for (const auto &[held, tel] : {std::pair{plain, u"03-2223"_qs}, std::pair{withVt, u"03-1112"_qs}}) {
        ClientRecord r = ClientRecord::fromLine(held);
        r.field(ClientTel) = tel;
        const ClientSaveResult saved = save(r, held);
        QCOMPARE(saved.status, ClientSaveStatus::Saved);
        QCOMPARE(saved.index, held == plain ? 2 : 1);
    }
    QByteArray expected = bytes;
    expected.replace("\t03-2222\t", "\t03-2223\t").replace("\t03-1111\t", "\t03-1112\t");
    QCOMPARE(TestStore::readBytes(TestStore::asStored(getTokuisakiDst())), expected);

    // A rename onto the other's name as shown, and a new 「山田商店」: taken.
    const QStringList now = storedLines();
    ClientRecord renamed = ClientRecord::fromLine(now.at(1));
    renamed.field(ClientName) = plainName;
    QCOMPARE(save(renamed, now.at(1)).status, ClientSaveStatus::NameTaken);
    QCOMPARE(save(ClientRecord::fromLine(line(u"ﾔﾏﾀﾞｼｮｳﾃﾝ"_qs, plainName))).status, ClientSaveStatus::NameTaken);
    QCOMPARE(TestStore::readBytes(TestStore::asStored(getTokuisakiDst())), expected);

    // Deletes of the lines as first read: each changed meanwhile (its TEL),
    // each takes its own line; a second delete of 「山田商店」 finds it gone.
    const auto texts = clientFileTexts(ClientFileUse::Delete);
    const ClientDeleteResult gone = deleteClientRecord(plain, texts);
    QCOMPARE(gone.status, ClientDeleteStatus::Deleted);
    QCOMPARE(gone.index, 2);
    QCOMPARE(storedLines(), (QStringList{hoka, now.at(1)}));
    QCOMPARE(deleteClientRecord(plain, texts).status, ClientDeleteStatus::AlreadyGone);
    QCOMPARE(storedLines(), (QStringList{hoka, now.at(1)}));
    QCOMPARE(findClientName(storedLines(), plainName), 1);
    QCOMPARE(deleteClientRecord(withVt, texts).status, ClientDeleteStatus::Deleted);
    QCOMPARE(storedLines(), QStringList{hoka});
    QVERIFY(boxes.boxes.isEmpty());
}

QTEST_GUILESS_MAIN(TestClientFile)
#include "tst_clientfile.moc"
