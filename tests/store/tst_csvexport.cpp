// CSV files of what a list shows, read back through ICU's Shift-JIS
// converter and a CSV reader of their own rather than the writer's code.
#include "store/csvexport.h"

#include "platform/core/fileops.h"
#include "tinydisk.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unicode/ucnv.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace {

// Windows-31J bytes to text, by ICU.
QString decodeWindows31j(const QByteArray &bytes)
{
    // ICU calls return at once when the status passed in already holds a failure, so it must start
    // at U_ZERO_ERROR. The same variable carries through both calls below.
    UErrorCode status = U_ZERO_ERROR;
    UConverter *conv = ucnv_open("windows-31j", &status);
    if (U_FAILURE(status))
        return QStringLiteral("<no converter>");
    // Sized at two UTF-16 units per input byte plus one for the terminator, so the buffer has a
    // valid size even for an empty file: 0 bytes give a capacity of 1.
    QList<UChar> out(bytes.size() * 2 + 1);
    const int32_t n = ucnv_toUChars(conv, out.data(), int32_t(out.size()), bytes.constData(),
                                    int32_t(bytes.size()), &status);
    ucnv_close(conv);
    // Both failure texts lack a CR LF, so readCsv marks them malformed and the calling test fails
    // with a readable value instead of comparing half-converted text. On success n cuts the buffer
    // to the units written.
    return U_FAILURE(status) ? QStringLiteral("<bad bytes>")
                             : QString(reinterpret_cast<const QChar *>(out.constData()), n);
}

// Splits CR LF lines into quoted fields. A field must be quoted; a comma
// after it is recorded as a trailing empty marker so the tests see it.
QList<QStringList> readCsv(const QString &text, bool *wellFormed)
{
    *wellFormed = true;
    QList<QStringList> rows;
    // Text that ends in CR LF splits into its lines plus one empty piece: "a\r\nb\r\n" gives "a",
    // "b", "". An empty text gives one empty piece, hence no rows and no complaint.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.last().isEmpty() == false)
        *wellFormed = false; // the last line lacks its CR LF
    // The last piece is what follows the final CR LF and is no line, so the loop stops before it.
    // An empty line in between still yields a row, one with no fields.
    for (qsizetype li = 0; li + 1 < lines.size(); ++li) {
        const QString &line = lines.at(li);
        // The split took out each CR LF pair, so a CR or LF still found here stood alone in the
        // file.
        if (line.contains(u'\n') || line.contains(u'\r'))
            *wellFormed = false;
        QStringList fields;
        qsizetype i = 0;
        while (i < line.size()) {
            if (line.at(i) != u'"') {
                *wellFormed = false;
                // The fields read so far are still appended as a row. Callers must look at
                // wellFormed before they use the result.
                break;
            }
            QString f;
            ++i;
            for (;;) {
                // The line ended before a closing quote came. Without this test the next
                // line.at(i) would read past the end.
                if (i >= line.size()) {
                    *wellFormed = false;
                    break;
                }
                if (line.at(i) == u'"') {
                    // A doubled quote stands for one quote inside the field, so it must be tested
                    // before the closing quote. For the four characters """" the cursor goes 1, 3,
                    // 4 and the field is a single quote.
                    if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                        f += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                f += line.at(i++);
            }
            fields << f;
            if (i < line.size()) {
                // After a closing quote the line may end or go on with a comma. Anything else
                // means a quote inside the field was not doubled.
                if (line.at(i) != u',') {
                    *wellFormed = false;
                    break;
                }
                ++i;
                // A comma with nothing behind it: "a", gives the fields a and <,>, while "a","b"
                // gives a and b and no marker.
                if (i == line.size())
                    fields << QStringLiteral("<,>");
            }
        }
        rows << fields;
    }
    return rows;
}

// Three rows whose cells strain the format: embedded quotes, a comma inside a number, an empty
// cell, a cell of nothing but two quotes, half-width katakana, ソ whose second Shift-JIS byte
// equals a backslash, and characters such as 髙 and ① that Windows-31J has beyond plain JIS X 0208.
CsvTable sampleTable()
{
    CsvTable t;
    t.titles = {QStringLiteral("No"), QStringLiteral("得意先"), QStringLiteral("金額")};
    t.rowCount = 3;
    // The function captures nothing and reads a static array, so it stays valid after sampleTable
    // returns. The array is indexed without a check: rowCount must match its three rows.
    t.cell = [](int row, int column) {
        static const QStringList cells[] = {
            {QStringLiteral("1"), QStringLiteral("株式会社\"山田\""), QStringLiteral("1,000")},
            {QStringLiteral("2"), QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼｬ ソ"), QString()},
            {QStringLiteral("3"), QStringLiteral("髙橋①～"), QStringLiteral("\"\"")},
        };
        return cells[row].at(column);
    };
    return t;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table of cases; the test body then runs once per row.
class TestCsvExport : public QObject
{
    Q_OBJECT
private slots:
    void listFiles_data();
    void listFiles();
    void clientFile();
    void failuresLeaveTheOldFile_data();
    void failuresLeaveTheOldFile();
    void aWriteTheDiskFailsLeavesTheOldFile_data();
    void aWriteTheDiskFailsLeavesTheOldFile();
    void anExportKeepsTheModeOfTheFileItReplaces_data();
    void anExportKeepsTheModeOfTheFileItReplaces();

private:
    // Failures come back as one-row marker lists, so the caller's comparison fails and prints the
    // reason, with the bytes in hex when the CSV is malformed. raw is filled before parsing and
    // therefore holds the bytes in that case too.
    QList<QStringList> readBack(const QString &path, QByteArray *raw = nullptr)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {{QStringLiteral("<missing>")}};
        const QByteArray bytes = f.readAll();
        if (raw)
            *raw = bytes;
        bool ok = false;
        const auto rows = readCsv(decodeWindows31j(bytes), &ok);
        if (!ok)
            return {{QStringLiteral("<malformed>"), QString::fromLatin1(bytes.toHex())}};
        return rows;
    }
    // Shared by listFiles and clientFile, which overwrite their files in it. The tests that list a
    // folder's contents make their own directory, so files from here can't disturb them.
    QTemporaryDir m_dir;
};

void TestCsvExport::listFiles_data()
{
    // skip1 and skip2 are column indexes to leave out, -1 for none. Column 0, "No", is absent from
    // the expected lines even when nothing is skipped.
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<bool>("selectedOnly");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("skip1");
    QTest::addColumn<int>("skip2");
    QTest::addColumn<QList<QStringList>>("expected");

    // Title and data lines end in a comma, so their expected rows close with this marker. The
    // header lines and the fixed line do not.
    const QString C = QStringLiteral("<,>");
    const QStringList fixed{QStringLiteral("以下、リスト表示")};
    QTest::newRow("all rows, nothing skipped")
        << QStringList{QStringLiteral("見積書一覧"), QStringLiteral("得意先\"A\"中 - 2件選択")} << false
        << QList<int>{} << -1 << -1
        << QList<QStringList>{{QStringLiteral("見積書一覧")},
                              {QStringLiteral("得意先\"A\"中 - 2件選択")},
                              fixed,
                              {QStringLiteral("得意先"), QStringLiteral("金額"), C},
                              {QStringLiteral("株式会社\"山田\""), QStringLiteral("1,000"), C},
                              {QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼｬ ソ"), QString(), C},
                              {QStringLiteral("髙橋①～"), QStringLiteral("\"\""), C}};
    QTest::newRow("column 1 skipped, no header lines")
        << QStringList{} << false << QList<int>{} << 1 << -1
        << QList<QStringList>{fixed,
                              {QStringLiteral("金額"), C},
                              {QStringLiteral("1,000"), C},
                              {QString(), C},
                              {QStringLiteral("\"\""), C}};
    // With columns 1 and 2 skipped nothing remains to write: the title line and the three data
    // lines become four empty lines, without even a comma. The two indexes are given in descending
    // order here.
    QTest::newRow("both skipped: empty lines") << QStringList{} << false << QList<int>{} << 2 << 1
                                               << QList<QStringList>{fixed, {}, {}, {}, {}};
    // Rows 0 and 2 are chosen, so the ｶﾌﾞｼｷｶﾞｲｼｬ row is missing from the expectation, and skip2 =
    // 2 drops the amount.
    QTest::newRow("selected rows in list order") << QStringList{QStringLiteral("h")} << true << QList<int>{0, 2}
                                                 << -1 << 2
                                                 << QList<QStringList>{{QStringLiteral("h")},
                                                                       fixed,
                                                                       {QStringLiteral("得意先"), C},
                                                                       {QStringLiteral("株式会社\"山田\""), C},
                                                                       {QStringLiteral("髙橋①～"), C}};
    // An empty selection is no failure: the header, the fixed line and the titles are still
    // written.
    QTest::newRow("no row selected") << QStringList{QStringLiteral("h")} << true << QList<int>{} << -1 << -1
                                     << QList<QStringList>{{QStringLiteral("h")},
                                                           fixed,
                                                           {QStringLiteral("得意先"), QStringLiteral("金額"), C}};
}

void TestCsvExport::listFiles()
{
    QFETCH(QStringList, headers);
    QFETCH(bool, selectedOnly);
    QFETCH(QList<int>, rows);
    QFETCH(int, skip1);
    QFETCH(int, skip2);
    QFETCH(QList<QStringList>, expected);

    const QString path = m_dir.filePath(QStringLiteral("一覧.csv"));
    // A longer file was there: nothing of it may remain.
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4096, 'x'));
    }
    QString error;
    const CsvTable table = sampleTable();
    // rows matters to the select variant alone; for the full export the data rows leave it empty.
    const bool ok = selectedOnly ? exportListCsvSelect(table, rows, path, headers, skip1, skip2, &error)
                                 : exportListCsv(table, path, headers, skip1, skip2, &error);
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(readBack(path), expected);
}

void TestCsvExport::clientFile()
{
    const QString C = QStringLiteral("<,>");
    const QStringList title{QStringLiteral("よみがな"), QStringLiteral("得意先名"), QStringLiteral("郵便番号"),
                            QStringLiteral("住所"),     QStringLiteral("住所"),     QStringLiteral("電話番号"),
                            QStringLiteral("FAX"),      QStringLiteral("メール"),   C};
    const QString path = m_dir.filePath(QStringLiteral("tokui.csv"));

    // No rows and no cell function: the result is 0, a row count and not an error, and the file
    // holds the title line. The nine "t" titles do not show up in it, since the client file has
    // fixed titles.
    CsvTable empty;
    empty.titles = QStringList(9, QStringLiteral("t"));
    QCOMPARE(exportClientCsv(empty, path), 0);
    QCOMPARE(readBack(path), QList<QStringList>{title});

    CsvTable two;
    two.rowCount = 2;
    // Each cell spells its own row and column, which makes the mapping visible: the first field of
    // row 0 reads 0-1 and the eighth 0-8, so column 0 is left out. Eight fields and the comma
    // marker make nine.
    two.cell = [](int row, int column) {
        return column == 1 && row == 1 ? QStringLiteral("ﾔﾏﾀﾞ\"") : QStringLiteral("%1-%2").arg(row).arg(column);
    };
    QByteArray raw;
    QCOMPARE(exportClientCsv(two, path), 2);
    const auto rows = readBack(path, &raw);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), title);
    QCOMPARE(rows.at(1).first(), QStringLiteral("0-1"));
    QCOMPARE(rows.at(1).at(7), QStringLiteral("0-8"));
    QCOMPARE(rows.at(1).size(), 9);
    QCOMPARE(rows.at(2).first(), QStringLiteral("ﾔﾏﾀﾞ\""));
    // Half-width katakana stay single bytes; every line ends in CR LF.
    QVERIFY(raw.contains(QByteArray("\"\xd4\xcf\xc0\xde\"\"\",")));
    QVERIFY(raw.endsWith(",\r\n"));
    // Equal counts mean that no LF stands without a CR before it.
    QCOMPARE(raw.count('\n'), raw.count("\r\n"));

    // A link chosen stays a link; the file it names gets the export.
    const QString link = m_dir.filePath(QStringLiteral("link.csv"));
    QVERIFY(QFile::link(path, link));
    // The target still holds the three lines of the export above. Finding just the title line in
    // it afterwards proves that the write went through the link.
    QCOMPARE(exportClientCsv(empty, link), 0);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBack(path), QList<QStringList>{title});
}

void TestCsvExport::failuresLeaveTheOldFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("list without header") << "noheader";
    QTest::newRow("character Shift-JIS lacks") << "unencodable";
    QTest::newRow("client: character Shift-JIS lacks") << "client";
}

void TestCsvExport::failuresLeaveTheOldFile()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.csv"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    CsvTable table = sampleTable();
    if (what == u"noheader") {
        table.hasHeader = false;
        table.titles.clear();
    } else {
        // Shift-JIS has no code for this emoji, so encoding must fail. Both the "unencodable" and
        // the "client" case come here.
        table.cell = [](int, int) { return QStringLiteral("😀"); };
    }
    QString error;
    if (what == u"client")
        QCOMPARE(exportClientCsv(table, path, &error), -1);
    else
        QVERIFY(!exportListCsv(table, path, {}, -1, -1, &error));
    QVERIFY(!error.isEmpty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old\r\n"));
    // Hidden files are listed as well, so a temporary file left behind by the failed export would
    // show up.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.csv")});

    // A folder that does not exist: -1 / FALSE and no file.
    const QString missing = dir.filePath(QStringLiteral("none/x.csv"));
    CsvTable plain;
    plain.rowCount = 1;
    plain.cell = [](int, int) { return QStringLiteral("x"); };
    QCOMPARE(exportClientCsv(plain, missing), -1);
    QVERIFY(!exportListCsv(sampleTable(), missing, {}, -1, -1));
    QVERIFY(!QFile::exists(missing));
}

void TestCsvExport::aWriteTheDiskFailsLeavesTheOldFile_data()
{
    QTest::addColumn<int>("step");    // platform::WriteStep failed; -1: a real disk that is full
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("said");
    const QString full = QStringLiteral("ディスクの空き容量が不足しています。");
    QTest::newRow("write: disk full") << int(platform::WriteStep::Write) << ENOSPC << full;
    // A used-up quota is expected to be told to the user with the same words as a full disk.
    QTest::newRow("write: quota") << int(platform::WriteStep::Write) << EDQUOT << full;
    QTest::newRow("fsync: write-back error") << int(platform::WriteStep::Fsync) << EIO << QString::fromLocal8Bit(strerror(EIO));
    QTest::newRow("close: write-back error") << int(platform::WriteStep::Close) << EIO << QString::fromLocal8Bit(strerror(EIO));
    QTest::newRow("a real full disk") << -1 << ENOSPC << full;
}

// An export onto a file that stands, whose write, flush to disk or close
// the disk fails: the file stays byte for byte, nothing is left beside it,
// and the failure is said (a full disk as a full disk), for both writers.
void TestCsvExport::aWriteTheDiskFailsLeavesTheOldFile()
{
    QFETCH(int, step);
    QFETCH(int, error);
    QFETCH(QString, said);
    QTemporaryDir dir;
    std::unique_ptr<TinyDisk> disk;
    // The disk is mounted over the folder, so this must come before keep.csv is written; a later
    // mount would hide that file. Declared after dir, disk is also destroyed before it.
    if (step < 0) {
        disk = std::make_unique<TinyDisk>(dir.path());
        if (!disk->isMounted())
            QSKIP("a small file system cannot be mounted here (needs root)");
    }
    const QString path = dir.filePath(QStringLiteral("keep.csv"));
    const QByteArray old = "\"old\",\r\n";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), old.size());
    }
    // Filled once the old file is in place, as there would be no room to write it otherwise. The
    // listing taken next then includes the filler.
    if (disk)
        TinyDisk::fillUp(dir.filePath(QStringLiteral("filler")));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Set up after the old file is written, so that the injected error strikes the exports and not
    // the preparation.
    const FailingWrites fault(platform::WriteStep(step), error, dir.path());
    CsvTable customers;
    customers.rowCount = 2;
    customers.cell = [](int row, int column) { return QStringLiteral("%1-%2").arg(row).arg(column); };
    // Both writers run against the same file in turn. The second one still has the old content to
    // protect because the first failed without touching it.
    for (const bool client : {false, true}) {
        QString why;
        if (client)
            QCOMPARE(exportClientCsv(customers, path, &why), -1);
        else
            QVERIFY(!exportListCsv(sampleTable(), path, {QStringLiteral("見積書一覧")}, -1, -1, &why));
        QVERIFY2(why.contains(path) && why.contains(said), qPrintable(why));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
    // One injected failure per writer, which shows that the exports did reach the step under test.
    // On the real full disk the error comes from the file system, so the count stays 0.
    QCOMPARE(fault.failed, step < 0 ? 0 : 2);
}

void TestCsvExport::anExportKeepsTheModeOfTheFileItReplaces_data()
{
    QTest::addColumn<bool>("client");
    QTest::addColumn<int>("mode");
    // One narrower and one wider than a new file gets: the old file's mode
    // decides, whatever the umask.
    QTest::newRow("the customer register kept private") << true << 0600;
    QTest::newRow("a list the group may write") << false << 0664;
}

// An export over a file that stands replaces its content, never who may
// read it: a customer register kept 0600 does not become readable by all.
void TestCsvExport::anExportKeepsTheModeOfTheFileItReplaces()
{
    QFETCH(bool, client);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tokui.csv"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QVERIFY(old.write("\"old\",\r\n") > 0);
    }
    // The mode given at creation is narrowed by the umask, that of chmod is not, so the file
    // starts with exactly the mode of the test row.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
    CsvTable customers;
    customers.rowCount = 1;
    customers.cell = [](int row, int column) { return QStringLiteral("%1-%2").arg(row).arg(column); };
    if (client)
        QCOMPARE(exportClientCsv(customers, path), 1);
    else
        QVERIFY(exportListCsv(sampleTable(), path, {}, -1, -1));
    // readBack's failure markers are lists of one row, so more than one row means that the export
    // was written and parsed.
    QVERIFY(readBack(path).size() > 1);
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    // The mask drops the file type bits and keeps permissions, set-id and sticky bits. Compared as
    // octal text, a mismatch prints as 644 against 600 rather than in decimal.
    QCOMPARE(QString::number(st.st_mode & 07777, 8), QString::number(mode, 8));
}

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
