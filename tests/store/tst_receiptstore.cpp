// Receipts in their year files and the issuer lines: a receipt's own
// checks, a number that names no file, the year file made by the first
// receipt and removed with the last, rows newest first, the submitted rule,
// and MyCompanyR.dst as the issuer dialog and the renderers read it.

#include "store/doccolumns.h"
#include "store/docstore.h"
#include "store/receiptissuer.h"

#include "helper_store.h"

#include "platform/core/fileops.h"

namespace {

const QDateTime kToday(QDate(2026, 12, 14), QTime(3, 0), Qt::UTC);

const DocKind &receiptKind() { return docKind(u'R'); }

Document receipt(const QString &number, const QString &date, const QString &addressee = u"山田商店"_qs,
                 const QString &amount = u"11,000"_qs)
{
    Document d = newDocument(receiptKind());
    d.number = number;
    d.year = u"2026"_qs;
    d.date = date;
    d.customer = addressee;
    d.amount = amount;
    d.subject = u"工事代として"_qs;
    return d;
}

QStringList numbersIn(const QString &year)
{
    QList<IndexRow> rows;
    if (readYearIndex(receiptKind(), year, rows) != IndexRead::Read)
        return {};
    QStringList numbers;
    for (const IndexRow &r : rows)
        numbers << r.column(kIndexNumberColumn);
    return numbers;
}

} // namespace

class TestReceiptStore : public QObject
{
    Q_OBJECT
    std::optional<platform::ClockSeam::Installer> m_clock;

private slots:
    void init() { m_clock.emplace([] { return kToday; }); }
    void cleanup() { m_clock.reset(); }

    void receiptChecks_data();
    void receiptChecks();
    void yearFileLivesWithItsReceipts();
    void numberNamesNoFile();
    void submittedOnlyWhenStoredAsSubmitted();
    void issuerFile();
};

void TestReceiptStore::receiptChecks_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("addressee");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    const int saved = int(DocSaveStatus::Saved);
    QTest::newRow("01月05日") << u"01月05日"_qs << u"山田"_qs << u"10,000"_qs << saved << QString() << QString();
    QTest::newRow("no date, no amount: the blank form")
        << QString() << u"山田"_qs << QString() << saved << QString() << QString();
    QTest::newRow("1月5日 is 6 bytes") << u"1月5日"_qs << u"山田"_qs << u"100"_qs << int(DocSaveStatus::DateInvalid)
                                     << u"00月00日 の形式を入力してください。"_qs << u"発行日付"_qs;
    QTest::newRow("addressee of 1 byte") << u"01月05日"_qs << u"A"_qs << u"100"_qs
                                         << int(DocSaveStatus::CustomerShort) << u"宛名を入力して下さい。"_qs
                                         << u"宛名"_qs;
    QTest::newRow("amount not a number") << u"01月05日"_qs << u"山田"_qs << u"1万円"_qs
                                         << int(DocSaveStatus::AmountInvalid)
                                         << u"領収金額は、数値で入力して下さい。"_qs << u"領収金額"_qs;
    QTest::newRow("amount of 15 digits") << u"01月05日"_qs << u"山田"_qs << u"999,999,999,999,999.5"_qs << saved
                                         << QString() << QString();
    QTest::newRow("amount of 16 digits") << u"01月05日"_qs << u"山田"_qs << u"1,000,000,000,000,000"_qs
                                         << int(DocSaveStatus::AmountTooLong)
                                         << u"領収金額は、整数 15桁までの数値で入力して下さい。"_qs << u"領収金額"_qs;
}

// The receipt's own checks: never the customer-and-honorific ones of the
// other kinds, which would refuse every receipt (it has no honorific).
void TestReceiptStore::receiptChecks()
{
    QFETCH(QString, date);
    QFETCH(QString, addressee);
    QFETCH(QString, amount);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    TestStore store;
    Document d = receipt(u"R26-121401"_qs, date, addressee, amount);
    const DocStoredState state{false, u"2026"_qs, u"R26-121401"_qs};   // as the page's reset left it
    const DocSaveResult r = saveDocument(d, state);
    QCOMPARE(int(r.status), status);
    const StoreMessage m = docSaveMessage(receiptKind(), r, state);
    if (r.ok()) {
        QCOMPARE(m.text, u"領収No.R26-121401 を保存しました。"_qs);
        QCOMPARE(numbersIn(u"2026"_qs), QStringList{u"R26-121401"_qs});
        // A new receipt is stored as not submitted.
        Document back;
        QCOMPARE(loadDocument(receiptKind(), u"2026"_qs, u"R26-121401"_qs, back), DocLoadStatus::Loaded);
        QCOMPARE(back.manage.at(kManageSubmit), kNotSubmitted);
        QCOMPARE(back.date, date);
        QCOMPARE(back.amount, amount);
    } else {
        QCOMPARE(m.text, text);
        QCOMPARE(m.caption, caption);
        QCOMPARE(platform::checkFileExist(docIndexFile(receiptKind(), u"2026"_qs)), 0);
    }
}

// The first receipt of a year makes Re<year>.inx; a later one of the same
// date stands above; the year move takes the only receipt out and the file
// (and its _bak) with it.
void TestReceiptStore::yearFileLivesWithItsReceipts()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    const QString file2026 = docIndexFile(receiptKind(), u"2026"_qs);
    QVERIFY(file2026.endsWith(u"/Receipt/Re2026.inx"_qs));

    Document first = receipt(u"R26-121401"_qs, u"12月14日"_qs);
    QVERIFY(saveDocument(first, {}).ok());
    QCOMPARE(platform::checkFileExist(file2026), 1);
    Document second = receipt(u"R26-121402"_qs, u"12月14日"_qs);
    QVERIFY(saveDocument(second, {}).ok());
    Document older = receipt(u"R26-121403"_qs, u"03月01日"_qs);
    QVERIFY(saveDocument(older, {}).ok());
    Document undated = receipt(u"R26-121404"_qs, QString());
    QVERIFY(saveDocument(undated, {}).ok());
    QCOMPARE(numbersIn(u"2026"_qs),
             (QStringList{u"R26-121402"_qs, u"R26-121401"_qs, u"R26-121403"_qs, u"R26-121404"_qs}));

    // Into 2024, alone there; then back out of 2024 again.
    Document moved = second;
    moved.year = u"2024"_qs;
    const DocSaveResult r = saveDocument(moved, {true, u"2026"_qs, u"R26-121402"_qs, second.stored});
    QVERIFY(r.ok());
    QVERIFY(r.yearMoved);
    QCOMPARE(numbersIn(u"2024"_qs), QStringList{moved.number});
    QVERIFY(!numbersIn(u"2026"_qs).contains(u"R26-121402"_qs));
    const QString file2024 = docIndexFile(receiptKind(), u"2024"_qs);
    Document back = moved;
    back.year = u"2026"_qs;
    QVERIFY(saveDocument(back, {true, u"2024"_qs, moved.number, moved.stored}).ok());
    QCOMPARE(platform::checkFileExist(file2024), 0);
    QCOMPARE(platform::checkFileExist(file2024 + u"_bak"_qs), 0);
    QCOMPARE(boxes.boxes.size(), 0);
}

// A Windows computer may have stored any number its edit took: it is read,
// saved again and removed, and only TAB, CR, LF and "<>" are refused.
void TestReceiptStore::numberNamesNoFile()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    const QString number = u"領収/１２３"_qs;   // no file could have this name
    Document d = receipt(number, u"12月14日"_qs);
    QVERIFY(saveDocument(d, {}).ok());
    Document back;
    QCOMPARE(loadDocument(receiptKind(), u"2026"_qs, number, back), DocLoadStatus::Loaded);
    QCOMPARE(back.number, number);
    back.amount = u"12,000"_qs;
    QVERIFY(saveDocument(back, {true, u"2026"_qs, number, back.stored}).ok());
    QCOMPARE(numbersIn(u"2026"_qs), QStringList{number});

    for (const QString &bad : {u"R26\t1"_qs, u"R<>26"_qs, u"R26\n1"_qs}) {
        Document b = receipt(bad, u"12月14日"_qs);
        QCOMPARE(saveDocument(b, {}).status, DocSaveStatus::NumberInvalid);
    }
    QCOMPARE(removeDocument(receiptKind(), u"2026"_qs, number, EmptiedYear::DeleteFolder,
                            docIndexTexts(receiptKind(), u"test"_qs)),
             RowChange::Done);
    QCOMPARE(platform::checkFileExist(docIndexFile(receiptKind(), u"2026"_qs)), 0);
    // The other kinds' numbers still name their item files.
    QVERIFY(!isStorableDocumentNumber(docKind(u'S'), number));
    QVERIFY(isStorableDocumentNumber(docKind(u'S'), u"領収-１２３"_qs));
}

// A receipt counts as submitted only with a stored state that begins with
// "提出済"; its save is then refused with the receipt's own text.
void TestReceiptStore::submittedOnlyWhenStoredAsSubmitted()
{
    TestStore store;
    const DocKind &kind = receiptKind();
    QVERIFY(kind.isSubmittedState(u"提出済/紙"_qs));
    QVERIFY(kind.isSubmittedState(u"提出済/PDF"_qs));
    QVERIFY(!kind.isSubmittedState(kNotSubmitted));
    QVERIFY(!kind.isSubmittedState(u"提出"_qs));
    QVERIFY(!kind.isSubmittedState(QString()));

    Document d = receipt(u"R26-121401"_qs, u"12月14日"_qs);
    d.manage[kManageSubmit] = u"提出待ち"_qs;
    QVERIFY(saveDocument(d, {}).ok());
    const int column = docColumn(kind, {DocField::Manage, kManageSubmit});
    QCOMPARE(rewriteIndexRow(kind, u"2026"_qs, u"R26-121401"_qs,
                             [&](IndexRow &row) {
                                 row.setColumn(column, u"提出済/紙"_qs);
                                 return true;
                             },
                             docIndexTexts(kind, u"test"_qs)),
             RowChange::Done);
    Document stored;
    QCOMPARE(loadDocument(kind, u"2026"_qs, u"R26-121401"_qs, stored), DocLoadStatus::Loaded);
    stored.manage[kManageSubmit] = kNotSubmitted;   // a page that does not know yet
    stored.amount = u"1"_qs;
    const DocSaveResult r = saveDocument(stored, {true, u"2026"_qs, u"R26-121401"_qs, stored.stored});
    QCOMPARE(r.status, DocSaveStatus::Submitted);
    QCOMPARE(docSaveMessage(kind, r, {}).text, u"提出済み領収書の、内容書き換えは出来ません。"_qs);
}

void TestReceiptStore::issuerFile()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    ReceiptIssuerInfo info;
    info.bold[0] = 1;
    QCOMPARE(readReceiptIssuer(info), IssuerRead::Missing);
    QCOMPARE(info, ReceiptIssuerInfo());

    // The flag line alone: seven empty lines.
    const QString path = getMyCompanyRDst();
    TestStore::writeBytes(path, "1,0,0,1,0,0,1,\r\n");
    QCOMPARE(readReceiptIssuer(info), IssuerRead::Read);
    QCOMPARE(info.bold, (QList<int>{1, 0, 0, 1, 0, 0, 1}));
    QCOMPARE(info.lines, QStringList(kIssuerLines, QString()));

    // Written as the Windows program writes it, and read back.
    ReceiptIssuerInfo typed;
    typed.bold = {1, 0, 0, 0, 0, 0, 0};
    typed.lines = {u"株式会社ソルベック"_qs, u"〒100-0001"_qs, u"東京都千代田区1-1"_qs, QString(), QString(),
                   u"TEL 03-0000-0000"_qs, QString()};
    QCOMPARE(writeReceiptIssuer(typed, info), IssuerWrite::Written);
    QCOMPARE(TestStore::readBytes(path),
             sjis::encode(u"1,0,0,0,0,0,0,\r\n株式会社ソルベック\r\n〒100-0001\r\n東京都千代田区1-1\r\n\r\n\r\n"
                          u"TEL 03-0000-0000\r\n\r\n"_qs));
    QCOMPARE(readReceiptIssuer(info), IssuerRead::Read);
    QCOMPARE(info, typed);

    // A file that exists but cannot be read is an error, never empty lines.
    boxes.allowUnscripted();
    QFile::remove(path);
    QVERIFY(QDir().mkpath(path));
    QCOMPARE(readReceiptIssuer(info), IssuerRead::Failed);
    QVERIFY(!boxes.boxes.isEmpty());
}

QTEST_GUILESS_MAIN(TestReceiptStore)
#include "tst_receiptstore.moc"
