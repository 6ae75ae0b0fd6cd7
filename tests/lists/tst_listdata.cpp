// The data half of the list pages: rows and totals of each kind, sorting,
// the search over years, the graph's month sums and scale, and deleting a
// row (also against a second computer, in a second process).
#include "helper_lists.h"
#include "store/helper_holder.h"


#include "lists/dlggraph.h"
#include "lists/listdelete.h"
#include "lists/listkinds.h"
#include "lists/listsearch.h"
#include "platform/core/cp932.h"
#include "store/docstore.h"
#include "store/lan.h"
#include "testsupport.h"

#include "store/filelock.h"

#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cerrno>

namespace {

QList<ListRow> rowsOf(const ListKindSpec &spec, const QStringList &lines)
{
    QList<ListRow> rows;
    for (int i = 0; i < lines.size(); ++i)
        rows << makeListRow(spec, IndexRow::parse(lines.at(i)), int(lines.size()) - i);
    return rows;
}

QStringList columnOf(const QList<ListRow> &rows, int c, bool texts = true)
{
    QStringList out;
    for (const ListRow &r : rows)
        out << (texts ? r.text(c) : r.cell(c));
    return out;
}

const platform::PauseSeam::Installer kNoPauses([](int) {});

} // namespace

class TestListData : public QObject
{
    Q_OBJECT
private slots:
    void invoiceRowsAndTotals();
    void otherKindsRowsAndTotals();
    void storedRowsReadAsTheirText();
    void amounts_data();
    void amounts();
    void sorting_data();
    void sorting();
    void search_data();
    void search();
    void searchReportsBusyYearsAndMakesNoFolders();
    void searchNamesAYearWhoseLooksGoUnanswered();
    void graphScale_data();
    void graphScale();
    void graphSums();
    void deleteChecksAndTidies();
    void deleteTakesTheRowAloneOfANumberThatNamesNoFile();
    void deleteRefusesWhatChangedUnderTheLock();
    void deleteRefusesADocumentHeldByAnotherProcess();
};

void TestListData::invoiceRowsAndTotals()
{
    const ListKindSpec &spec = listSpec(u'S');
    InvoiceLine a{QStringLiteral("S24-051201")};
    a.amount = QStringLiteral("12,345,678,901,234");   // beyond 32 bits
    a.tax = QStringLiteral("0");
    a.received = QStringLiteral("1,000");
    InvoiceLine b{QStringLiteral("S24-051202")};
    b.cost = QStringLiteral("8,000#-5#0#0");   // a negative rounding discount: the tax from the amount
    InvoiceLine c{QStringLiteral("S24-051203")};
    c.booked = QStringLiteral("0");
    InvoiceLine d{QStringLiteral("S24-051204")};
    d.taxMode = QStringLiteral("2");
    d.cost = QStringLiteral("0#-5#0#0");   // no tax at all
    const QList<ListRow> rows = rowsOf(spec, {a.line(), b.line(), c.line(), d.line()});

    QCOMPARE(columnOf(rows, 0), (QStringList{"4", "3", "2", "1"}));
    QCOMPARE(rows.at(0).cell(1), QStringLiteral("2024/05月12日"));
    QCOMPARE(rows.at(0).cell(6), QStringLiteral("12,345,678,901,234"));
    QCOMPARE(rows.at(0).text(6), QStringLiteral("12345678901234"));
    QCOMPARE(rows.at(1).cell(13), QStringLiteral("10,000"));
    QCOMPARE(rows.at(2).cell(12), QStringLiteral("-"));
    QCOMPARE(rows.at(2).text(12), QStringLiteral("0"));
    QCOMPARE(rows.at(3).cell(13), QStringLiteral("11,000"));
    QCOMPARE(rows.at(0).text(14), QStringLiteral("8000"));

    ListSums sums, listed;
    for (const QString &l : {a.line(), b.line(), c.line(), d.line()})
        sums.add(spec, IndexRow::parse(l));
    for (const ListRow &row : rows)
        listed.add(spec, row);
    // Row c is not booked: it counts in no total.
    QCOMPARE(totalsTexts(spec, sums), (QStringList{QStringLiteral("12,345,678,923,234円"), QStringLiteral("1,000円"),
                                                   QStringLiteral("0円"), QStringLiteral("12,345,678,922,234円")}));
    QCOMPARE(totalsTexts(spec, listed), totalsTexts(spec, sums));
}

void TestListData::otherKindsRowsAndTotals()
{
    const ListKindSpec &est = listSpec(u'M');
    const QStringList lines = {quoteLine("M24-1", "2024", "05月01日", "100"),
                               quoteLine("M24-2", "2024", "05月02日", "200", QStringLiteral("成約")),
                               quoteLine("M24-3", "2024", "05月03日", "300", QStringLiteral("成約")),
                               quoteLine("M24-4", "2024", "05月04日", "", QStringLiteral("成約"))};
    ListSums sums, listed;
    for (const QString &l : lines) {
        sums.add(est, IndexRow::parse(l));
        listed.add(est, makeListRow(est, IndexRow::parse(l), 1));
    }
    QCOMPARE(totalsTexts(est, sums),
             QStringList{QStringLiteral("見積総額 600円    成約額 500円      成約率 50.0%")});
    // The rows' own amounts give the same totals: the empty one counts in none.
    QCOMPARE(totalsTexts(est, listed), totalsTexts(est, sums));

    QStringList slip = quoteLine("N24-1", "2024", "05月01日", "1,500").split(u'\t');
    slip[23] = QStringLiteral("1");
    const ListRow n = makeListRow(listSpec(u'N'), IndexRow(slip), 1);
    QCOMPARE(n.cell(1), QStringLiteral("請求済"));
    QCOMPARE(n.text(1), QStringLiteral("1"));
    QCOMPARE(n.text(7), QStringLiteral("1500"));

    QStringList order = quoteLine("C24-1", "2024", "05月01日", "900").split(u'\t');
    order[0] = QStringLiteral("1,1,1");
    order[13] = QStringLiteral("12.5`取引先");
    const ListRow o = makeListRow(listSpec(u'O'), IndexRow(order), 1);
    QCOMPARE(o.cell(3), QStringLiteral("請書"));
    QCOMPARE(o.cell(10), QStringLiteral("12.5"));
    order[0] = QStringLiteral("1");
    QCOMPARE(makeListRow(listSpec(u'O'), IndexRow(order), 1).cell(3), QStringLiteral("注文"));

    // Statement and receipt rows, with columns of their own.
    const QString statement = QStringLiteral("2024\tD24-1\t納品N24-1\t得意先\t件名\t1,500\t1\t提出済/紙\t900\t40.0"
                                             "\t\t\t担当\t0\t ");
    const ListRow d = makeListRow(listSpec(u'D'), IndexRow::parse(statement), 1);
    QStringList cells;
    for (int c = 1; c < listSpec(u'D').columns.size(); ++c)
        cells << d.cell(c);
    QCOMPARE(cells, (QStringList{"2024", "D24-1", "納品N24-1", "得意先", "件名", "提出済/紙", "1,500", "900", "40.0",
                                 "担当"}));
    QCOMPARE(d.value(7), 1500.0);
    const QString receipt = QStringLiteral("0\tR24-1\t2024\t05月03日\t宛名\t2,200\t但書\t担当\t\t\t\t\tまだ\t\t");
    const ListRow r = makeListRow(listSpec(u'R'), IndexRow::parse(receipt), 1);
    cells.clear();
    for (int c = 1; c < listSpec(u'R').columns.size(); ++c)
        cells << r.cell(c);
    QCOMPARE(cells, (QStringList{"2024/05月03日", "R24-1", "宛名", "但書", "まだ", "2,200", "担当"}));
    ListSums receipts;
    receipts.add(listSpec(u'R'), IndexRow::parse(receipt));
    QCOMPARE(totalsTexts(listSpec(u'R'), receipts), QStringList{QStringLiteral("2,200円")});
}

// A row read from an index's bytes keeps them and decodes a column when
// asked: every column, cell, value, total and line it gives is the one of the
// decoded line, whatever the bytes (not CP932, a cut double-byte character,
// fewer columns, a lone CR, many empty columns in one stretch).
void TestListData::storedRowsReadAsTheirText()
{
    InvoiceLine invoice{QStringLiteral("S24-1")};
    invoice.amount = QStringLiteral("1,234,567");
    // The totals' word tests: a 成約 or a 計上 "1" only as the whole column.
    InvoiceLine wide{QStringLiteral("S24-5")}, spaced{QStringLiteral("S24-6")};
    wide.booked = QStringLiteral("１");
    spaced.booked = QStringLiteral("1 ");
    QStringList lines = {invoice.line(), quoteLine("M24-1", "2024", "05月01日", "2,500", QStringLiteral("成約")),
                         wide.line(), spaced.line(),
                         quoteLine("M24-2", "2024", "05月01日", "700", QStringLiteral("成約 ")),
                         quoteLine("M24-3", "2024", "05月01日", "800", QStringLiteral("成あ")),
                         quoteLine("M24-4", "2024", "05月01日", "900", QStringLiteral("不成約")),
                         QStringLiteral("2024\tD24-1\t納品N24-1\t得意先\t件名\t1,500\t1\t提出済\t900\t40.0"),
                         QStringLiteral("0\tR24-1\t2024\t05月03日\tｶﾞｽ\t2,200\t但書\t担当\t\t\t\t\tまだ\t\t")};
    QList<QByteArray> stored;
    for (const QString &l : std::as_const(lines))
        stored << sjis::encode(l);
    QByteArray cut = sjis::encode(invoice.line());
    cut.replace("1,234,567", "1,234\x82");           // a lead byte left before the TAB
    stored << cut;
    QByteArray lone = sjis::encode(quoteLine("M24-5", "2024", "05月01日", "1,000", QStringLiteral("成約")));
    lone.replace("\x90\xAC\x96\xF1", "\x90\xAC\x96");   // 成 and a lead byte left alone
    stored << lone;
    stored << QByteArray("1\tS24-2\t2024\t\x80\xff\x82\t") + QByteArray(40, '\t') + "9,000\t\x88";
    stored << QByteArray("1\tS24-3");                                 // fewer columns
    stored << QByteArray("1\tS24-4\t2024\t05\r12\t\x93\x8c\x8b\x9e#\x82#3");   // a lone CR, parts
    stored << QByteArray("0\tC24-1\t2024\t05\x8c\x8e" "01\t") + sjis::encode(QStringLiteral("取引先\t件名\t\t\t9,999,999\t")) +
                  QByteArray(30, 'x');

    QByteArray bytes;
    for (const QByteArray &l : std::as_const(stored))
        bytes += l + "\r\n";
    bytes += "\r\n";   // an empty line is no row
    const StoredIndex index(bytes);
    const QList<IndexRow> rows = index.rows();
    QCOMPARE(rows.size(), stored.size());
    for (int k = 0; k < rows.size(); ++k) {
        const IndexRow &row = rows.at(k);
        const IndexRow text = IndexRow::parse(sjis::decode(stored.at(k)));
        QVERIFY(row.isStored());
        QCOMPARE(row.size(), text.size());
        QCOMPARE(row.line(), text.line());
        QCOMPARE(row.unstorableColumn(), text.unstorableColumn());
        for (int i = -1; i <= text.size(); ++i) {
            QCOMPARE(row.column(i), text.column(i));
            const QByteArrayView expected = i < 0 ? QByteArrayView() : indexLineColumn(QByteArrayView(stored.at(k)), i);
            QCOMPARE(row.storedColumn(i).toByteArray(), expected.toByteArray());
        }
        for (const QChar letter : {u'S', u'N', u'M', u'D', u'R', u'O'}) {
            const ListKindSpec &spec = listSpec(letter);
            const ListRow a = makeListRow(spec, row, 1), b = makeListRow(spec, text, 1);
            for (int c = 0; c < spec.columns.size(); ++c) {
                QCOMPARE(a.cell(c), b.cell(c));
                QCOMPARE(a.text(c), b.text(c));
                QCOMPARE(a.value(c), b.value(c));
            }
            ListSums x, y, z;
            x.add(spec, row);
            y.add(spec, text);
            z.add(spec, a);
            QCOMPARE(totalsTexts(spec, x), totalsTexts(spec, y));
            QCOMPARE(totalsTexts(spec, z), totalsTexts(spec, y));
        }
        // The views of the whole row and its columns as before, and a change
        // makes it a row of its own text (its copies keep their bytes).
        QCOMPARE(row.columns(), text.columns());
        QCOMPARE(row.columnView(1), text.columnView(1));
        IndexRow changed = row;
        changed.setColumn(1, QStringLiteral("S24-9"));
        QVERIFY(!changed.isStored());
        QCOMPARE(changed.column(1), QStringLiteral("S24-9"));
        QCOMPARE(row.column(1), text.column(1));
        QCOMPARE(changed.size(), std::max(text.size(), 2));
    }
    QCOMPARE(rows.at(9).column(8), QString(QStringLiteral("1,234") + sjis::carriedByteChar(0x82)));
}

void TestListData::amounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // As C reads the text without its commas: blanks before the sign, one
    // sign, digits and one point; anything else ends the number.
    QTest::newRow("commas") << "1,234,000" << 1234000.0;
    QTest::newRow("blanks and commas before") << " ,\t-1,5" << -15.0;
    QTest::newRow("plus") << "+7" << 7.0;
    QTest::newRow("blank after the sign") << "- 5" << 0.0;
    QTest::newRow("two signs") << "-+5" << 0.0;
    QTest::newRow("decimals") << "-1,234.5" << -1234.5;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("point last") << "12." << 12.0;
    QTest::newRow("ends at a letter") << "12円" << 12.0;
    QTest::newRow("full-width digits") << "１２" << 0.0;
    QTest::newRow("nothing") << "" << 0.0;
    QTest::newRow("20 digits") << "12,345,678,901,234,567,890" << 12345678901234567890.0;
}

void TestListData::amounts()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(listAmount(text), value);
    // A row read from an index's bytes reads its amount alike, also where
    // it takes the bytes as they are (ASCII) rather than decoding them.
    if (text.contains(u'\t'))
        return;
    const ListKindSpec &spec = listSpec(u'M');
    const StoredIndex index(sjis::encode(quoteLine("M24-1", "2024", "05月01日", text)));
    const QList<IndexRow> rows = index.rows();
    QCOMPARE(rows.size(), 1);
    const ListRow row = makeListRow(spec, rows.at(0), 1);
    QCOMPARE(row.value(spec.amountListColumn), value);
    QCOMPARE(row.hasAmount(), !text.isEmpty());
}

void TestListData::sorting_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("order");   // where each row stood before: equal keys keep their order
    // 請求金額: the whole value, 64-bit and decimals, an empty cell as 0.
    QTest::newRow("amount up") << 6 << false << QStringList{"3,000,000,000", "", "-5", "10.5", "10.25"}
                               << QStringList{"-5", "", "10.25", "10.5", "3000000000"} << QList<int>{2, 1, 4, 3, 0};
    QTest::newRow("amount down") << 6 << true << QStringList{"9.9", "10.0", "2,147,483,648"}
                                 << QStringList{"2147483648", "10.0", "9.9"} << QList<int>{2, 1, 0};
    QTest::newRow("equal amounts up") << 6 << false << QStringList{"5", "1", "5.0", "1", "005"}
                                      << QStringList{"1", "1", "5", "5.0", "005"} << QList<int>{1, 3, 0, 2, 4};
    QTest::newRow("equal amounts down") << 6 << true << QStringList{"5", "1", "5.0", "1", "005"}
                                        << QStringList{"5", "5.0", "005", "1", "1"} << QList<int>{0, 2, 4, 1, 3};
    // 得意先名: by collation, a customer's rows together in their order.
    const QStringList names{"B社", "A社", "B社", "C社", "A社"};
    QTest::newRow("name up") << 3 << false << names << QStringList{"A社", "A社", "B社", "B社", "C社"}
                             << QList<int>{1, 4, 0, 2, 3};
    QTest::newRow("name down") << 3 << true << names << QStringList{"C社", "B社", "B社", "A社", "A社"}
                               << QList<int>{3, 0, 2, 1, 4};
}

void TestListData::sorting()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QStringList, values);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, order);
    const ListKindSpec &spec = listSpec(u'S');
    QStringList lines;
    for (int i = 0; i < values.size(); ++i) {
        InvoiceLine l{QStringLiteral("S24-%1").arg(i)};
        (column == 3 ? l.customer : l.amount) = values.at(i);
        lines << l.line();
    }
    QList<ListRow> rows = rowsOf(spec, lines);
    const QList<ListRow> shared = rows;   // the page's rows may be shared: the sort leaves the other copy be
    sortListRows(spec, rows, column, descending);
    QCOMPARE(columnOf(rows, column), expected);
    QStringList numbers, before;
    for (int i = int(rows.size()); i >= 1; --i)
        numbers << QString::number(i);
    QCOMPARE(columnOf(rows, 0), numbers);
    for (int i : std::as_const(order))
        before << QStringLiteral("S24-%1").arg(i);
    QCOMPARE(columnOf(rows, 2), before);
    QCOMPARE(columnOf(shared, 2), columnOf(rowsOf(spec, lines), 2));
}

void TestListData::search_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("exact");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("high");
    QTest::addColumn<QStringList>("found");
    // November 2023 to February 2024, read from the later year down.
    QTest::newRow("period over new year") << 12 << "" << 0 << "2023/11" << "2024/2" << "" << ""
                                          << QStringList{"M24-0201", "M24-0105", "M23-1201", "M23-1115"};
    QTest::newRow("period given backwards") << 12 << "" << 0 << "2024/2" << "2023/11" << "" << ""
                                            << QStringList{"M24-0201", "M24-0105", "M23-1201", "M23-1115"};
    // Empty amount edits bound nothing; one bound alone holds on its side.
    QTest::newRow("lower bound only") << 12 << "" << 0 << "2023/1" << "2024/12" << "150,000" << ""
                                      << QStringList{"M24-0201", "M23-1201"};
    QTest::newRow("bounds reversed") << 12 << "" << 0 << "2023/1" << "2024/12" << "200000" << "50000"
                                     << QStringList{"M24-0105", "M23-1201"};
    QTest::newRow("customer without blanks") << 0 << "田中 工業" << 0 << "2023/1" << "2024/12" << "" << ""
                                             << QStringList{"M24-0105"};
    QTest::newRow("whole month of the date") << 1 << "01月全日" << 1 << "2023/11" << "2024/11" << "" << ""
                                             << QStringList{"M24-0105"};
    QTest::newRow("empty memo") << 7 << "" << 0 << "2024/1" << "2024/12" << "" << ""
                                << QStringList{"M24-0201", "M24-0105", "M24-0000"};
}

void TestListData::search()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, exact);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, low);
    QFETCH(QString, high);
    QFETCH(QStringList, found);
    TestStore store;
    const DocKind &kind = docKind(u'M');
    // customer, memo
    const auto line = [](const char *no, const char *year, const char *date, const char *amount, const QString &customer,
                         const QString &memo) {
        QStringList c = quoteLine(no, year, date, amount).split(u'\t');
        c[5] = customer;
        c[21] = memo;
        return c.join(u'\t');
    };
    const QString other = QStringLiteral("山田商店"), memo = QStringLiteral("メモ");
    writeIndex(kind, "2024", {line("M24-0201", "2024", "02月01日", "300,000", other, ""),
                              line("M24-0105", "2024", "01月05日", "100,000", QStringLiteral("田中　工業"), ""),
                              QString(),   // an empty line hides nothing after it
                              line("M24-0310", "2024", "03月10日", "1", other, memo),
                              line("M24-0000", "2024", "", "0", other, "")});
    writeIndex(kind, "2023", {line("M23-1201", "2023", "12月01日", "150,000", other, memo),
                              line("M23-1115", "2023", "11月15日", "20,000", other, memo),
                              line("M23-1030", "2023", "10月30日", "40,000", other, memo)});

    const ListKindSpec &spec = listSpec(u'M');
    SearchCondition c;
    c.m_iSearchCol = spec.fields.at(field).column;
    c.m_strSearch = withoutBlanks(text);
    c.m_strSearchItem = spec.fields.at(field).caption;
    c.m_bSearchExact = exact;
    c.m_strFrom = from, c.m_strTo = to, c.m_strPriceFrom = low, c.m_strPriceTo = high;
    const SearchRun run = searchYears(spec, c);
    QStringList numbers;
    for (const IndexRow &r : run.rows)
        numbers << r.number();
    QCOMPARE(numbers, found);
    QVERIFY(run.unreadYears.isEmpty());
    if (QTest::currentDataTag() == QLatin1String("lower bound only"))
        QCOMPARE(searchCaption(spec, c, 2), QStringLiteral("2023年1月～2024年12月 150,000円～  指定期間発行  2件"));
    if (text.endsWith(QStringLiteral("全日"))) {
        // The whole month is no exact match; the caption names the years only.
        QCOMPARE(c.m_bSearchExact, 0);
        QCOMPARE(searchCaption(spec, c, 1), QStringLiteral("2023年～2024年  発行日→ [ 01月全日 ]  抽出 1件"));
    }
}

void TestListData::searchReportsBusyYearsAndMakesNoFolders()
{
    TestStore store;
    const DocKind &kind = docKind(u'S');
    // The search is made in 2024: only that year's index is read under its lock.
    const platform::ClockSeam::Installer clock([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC); });
    const QString path = writeIndex(kind, "2024", {InvoiceLine{QStringLiteral("S24-1")}.line()});
    InvoiceLine older{QStringLiteral("S22-1")};
    older.year = QStringLiteral("2022");
    const QString olderPath = writeIndex(kind, "2022", {older.line()});
    // Another computer holds 2024's index and 2022's (fresh locks, not stale ones).
    QVERIFY(QDir().mkdir(getLockPath(path)));
    QVERIFY(QDir().mkdir(getLockPath(olderPath)));
    // 2023's index is missing with only its backup left: a search restores
    // nothing and logs nothing.
    InvoiceLine backedUp{QStringLiteral("S23-1")};
    backedUp.year = QStringLiteral("2023");
    const QString backupPath = getBakPath(writeIndex(kind, "2023", {backedUp.line()}));
    QVERIFY(QFile::rename(getParentPath(backupPath) + u"/Sk.inx"_qs, backupPath));
    const platform::PauseSeam::Installer noWaits([](int) {});
    SearchCondition c;
    c.m_iSearchCol = -2;
    c.m_strFrom = QStringLiteral("2021/1");
    c.m_strTo = QStringLiteral("2025/12");
    const SearchRun run = searchYears(listSpec(u'S'), c);
    QCOMPARE(run.unreadYears, QStringList{"2024"});
    QCOMPARE(run.rows.size(), 1);
    QCOMPARE(run.rows.at(0).number(), QStringLiteral("S22-1"));
    QCOMPARE(platform::checkFileExist(getParentPath(backupPath) + u"/Sk.inx"_qs), 0);
    QCOMPARE(platform::checkFileExist(backupPath), 1);
    QCOMPARE(TestStore::errorLogs(), QStringList());
    // Looking at years creates none.
    for (const char *y : {"2021", "2025"})
        QCOMPARE(platform::checkFileExist(platform::joinPath(docKindFolder(kind), y)), 0);
}

// A year whose looks at its index the share does not answer is no year
// without an index: it is named among the years not read, as one whose read
// failed, and the other years' rows are not the whole result. Nothing is
// logged or made.
void TestListData::searchNamesAYearWhoseLooksGoUnanswered()
{
    TestStore store;
    const DocKind &kind = docKind(u'S');
    const platform::ClockSeam::Installer clock([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC); });
    const platform::PauseSeam::Installer noWaits([](int) {});
    writeIndex(kind, "2024", {InvoiceLine{QStringLiteral("S24-1")}.line()});
    InvoiceLine older{QStringLiteral("S23-1")};
    older.year = QStringLiteral("2023");
    const QString silent = writeIndex(kind, "2023", {older.line()});
    const platform::FileStatusSeam::Installer share(
        [&](const QString &path) { return path == silent || path == getBakPath(silent) ? EIO : 0; });
    SearchCondition c;
    c.m_iSearchCol = -2;
    c.m_strFrom = QStringLiteral("2022/1");
    c.m_strTo = QStringLiteral("2024/12");
    const SearchRun run = searchYears(listSpec(u'S'), c);
    QCOMPARE(run.unreadYears, QStringList{"2023"});
    QCOMPARE(run.rows.size(), 1);
    QCOMPARE(run.rows.at(0).number(), QStringLiteral("S24-1"));
    QCOMPARE(TestStore::errorLogs(), QStringList());
    QCOMPARE(platform::checkFileExist(platform::joinPath(docKindFolder(kind), "2022")), 0);
}

void TestListData::graphScale_data()
{
    QTest::addColumn<qint64>("largest");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<int>("lines");
    QTest::addColumn<qint64>("top");
    QTest::addColumn<QString>("unit");
    QTest::newRow("99") << qint64(99) << qint64(10) << 10 << qint64(100) << "十円";
    QTest::newRow("100") << qint64(100) << qint64(100) << 2 << qint64(200) << "百円";
    QTest::newRow("12345") << qint64(12345) << qint64(10000) << 2 << qint64(20000) << "万円";
    QTest::newRow("1") << qint64(1) << qint64(10) << 1 << qint64(10) << "十円";
    QTest::newRow("beyond 32 bits") << qint64(98'765'432'100) << qint64(10'000'000'000) << 10
                                    << qint64(100'000'000'000) << "百億円";
}

void TestListData::graphScale()
{
    QFETCH(qint64, largest);
    const GraphScale g = ::graphScale(largest);
    QTEST(g.step, "step");
    QTEST(g.lines, "lines");
    QTEST(g.top, "top");
    QTEST(g.unit, "unit");
    // No bar passes the top line or goes below the base line.
    QCOMPARE(barHeight(largest, g.top, 330) <= 330, true);
    QCOMPARE(barHeight(g.top * 3, g.top, 330), 330);
    QCOMPARE(barHeight(-largest, g.top, 330), 0);
}

void TestListData::graphSums()
{
    const ListKindSpec &spec = listSpec(u'S');
    InvoiceLine may{QStringLiteral("S24-1")};
    may.amount = QStringLiteral("3,000,000,000");   // two of them pass 32 bits
    may.tax = QStringLiteral("0");
    InvoiceLine may23 = may;
    may23.number = QStringLiteral("S23-1");
    may23.year = QStringLiteral("2023");
    InvoiceLine unbooked{QStringLiteral("S24-2")};
    unbooked.booked = QStringLiteral("0");
    InvoiceLine noMonth{QStringLiteral("S24-3")};
    noMonth.date = QStringLiteral("13月01日");
    const MonthSums s = monthSums(rowsOf(spec, {may.line(), may23.line(), unbooked.line(), noMonth.line()}));
    QCOMPARE(s.sales[4], qint64(6'000'000'000));
    QCOMPARE(s.cost[4], qint64(16'000));
    qint64 others = 0;
    for (int m = 0; m < 12; ++m)
        others += m == 4 ? 0 : s.sales[m];
    QCOMPARE(others, qint64(0));
}

void TestListData::deleteChecksAndTidies()
{
    TestStore store;
    const ListKindSpec &spec = listSpec(u'M');
    const DocKind &kind = spec.doc;
    const QString past = writeIndex(kind, "2023", {quoteLine("M23-1", "2023", "05月01日", "1"),
                                                   quoteLine("M23-2", "2023", "05月02日", "2", QString(), "提出済")});
    TestStore::writeBytes(docItemPath(kind, "2023", "M23-1"), "x\r\n");
    const QList<ListRow> rows = rowsOf(spec, {quoteLine("M23-1", "2023", "05月01日", "1"),
                                              quoteLine("M23-2", "2023", "05月02日", "2", QString(), "提出済")});
    {
        ScriptedMessageBoxes boxes;
        boxes.answer(IDOK);
        QCOMPARE(deleteListRow(spec, rowRef(spec, rows.at(1)), "2026"), ListDelete::Refused);
        QCOMPARE(boxes.captions(), QStringList{"提出済データの確保"});
    }
    {
        ScriptedMessageBoxes boxes;
        boxes.answer(IDNO);
        QCOMPARE(deleteListRow(spec, rowRef(spec, rows.at(0)), "2026"), ListDelete::Cancelled);
        QCOMPARE(TestStore::readBytes(past).count("\r\n"), 2);
    }
    {
        ScriptedMessageBoxes boxes;
        boxes.answer(IDYES);
        QCOMPARE(deleteListRow(spec, rowRef(spec, rows.at(0)), "2026"), ListDelete::Removed);
        QCOMPARE(platform::checkFileExist(docItemPath(kind, "2023", "M23-1")), 0);
        QVERIFY(listYearExists(spec, "2023"));
    }
    // A row that names no year or number is refused before any path is made.
    ListRowRef bad = rowRef(spec, rows.at(0));
    bad.year = QStringLiteral("../2");
    {
        ScriptedMessageBoxes boxes;
        boxes.answer(IDOK);
        QCOMPARE(deleteListRow(spec, bad, "2026"), ListDelete::Refused);
    }
    // The last document of a past year takes its folder with it; of the
    // current year the folder stays.
    QVERIFY(QFile::remove(past));
    writeIndex(kind, "2023", {quoteLine("M23-2", "2023", "05月02日", "2")});
    writeIndex(kind, "2026", {quoteLine("M26-1", "2026", "05月02日", "2")});
    ScriptedMessageBoxes boxes;
    boxes.answer(IDYES, 2);
    QCOMPARE(deleteListRow(spec, rowRef(spec, rowsOf(spec, {quoteLine("M23-2", "2023", "05月02日", "2")}).at(0)), "2026"),
             ListDelete::Removed);
    QVERIFY(!listYearExists(spec, "2023"));
    QCOMPARE(deleteListRow(spec, rowRef(spec, rowsOf(spec, {quoteLine("M26-1", "2026", "05月02日", "2")}).at(0)), "2026"),
             ListDelete::Removed);
    QVERIFY(listYearExists(spec, "2026"));
    QCOMPARE(platform::checkFileExist(docIndexFile(kind, "2026")), 0);
}

// A row whose number can carry no file ("../../x", as another program or a
// hand may write it) is listed and can be deleted: its row goes alone and
// the box says that no file was touched, not even the one its number
// would point at.
void TestListData::deleteTakesTheRowAloneOfANumberThatNamesNoFile()
{
    TestStore store;
    const ListKindSpec &spec = listSpec(u'M');
    const DocKind &kind = spec.doc;
    const QStringList lines = {quoteLine("M24-1", "2024", "05月01日", "1"), quoteLine("../../x", "2024", "05月02日", "2"),
                               quoteLine("M24-3", "2024", "05月03日", "3")};
    const QString index = writeIndex(kind, "2024", lines);
    const QString folder = QFileInfo(index).path();
    for (const QString &name : {u"M24-1.mt"_qs, u"M24-3.mt"_qs, u"../../x.mt"_qs})
        TestStore::writeBytes(platform::joinPath(folder, name), "0\t品目\r\n");
    const ListRowRef bogus = rowRef(spec, rowsOf(spec, lines).at(1));

    ScriptedMessageBoxes boxes;
    boxes.answer(IDYES).answer(IDOK);
    QCOMPARE(deleteListRow(spec, bogus, "2026"), ListDelete::Removed);
    QCOMPARE(boxes.captions(), (QStringList{"削除", "削除"}));
    QCOMPARE(boxes.texts().value(1), QStringLiteral("No.../../x  は、ファイル名に使えない番号のため、リストの行だけを削除しました。\n"
                                                    "書類のファイルは、削除も変更もしていません。"));
    QCOMPARE(TestStore::readBytes(index), TestStore::windowsLines({lines.at(0), lines.at(2)}));
    for (const QString &name : {u"M24-1.mt"_qs, u"M24-3.mt"_qs, u"../../x.mt"_qs})
        QCOMPARE(TestStore::readBytes(platform::joinPath(folder, name)), QByteArray("0\t品目\r\n"));
}

void TestListData::deleteRefusesWhatChangedUnderTheLock()
{
    TestStore store;
    const ListKindSpec &spec = listSpec(u'S');
    InvoiceLine shown{QStringLiteral("S24-1")};
    const ListRowRef ref = rowRef(spec, rowsOf(spec, {shown.line()}).at(0));
    // Meanwhile the number was deleted and given to a new document of another date ...
    InvoiceLine reused = shown;
    reused.date = QStringLiteral("06月01日");
    const QString path = writeIndex(spec.doc, "2024", {reused.line()});
    ScriptedMessageBoxes boxes;
    boxes.answer(IDYES).answer(IDOK);
    QCOMPARE(deleteListRow(spec, ref, "2026"), ListDelete::Refused);
    QCOMPARE(TestStore::readBytes(path), TestStore::windowsLines({reused.line()}));
    // ... or it was submitted after the list was read.
    InvoiceLine submitted = shown;
    submitted.submit = QStringLiteral("提出済");
    writeIndex(spec.doc, "2024", {submitted.line()});
    boxes.answer(IDYES).answer(IDOK);
    QCOMPARE(deleteListRow(spec, ref, "2026"), ListDelete::Refused);
    QCOMPARE(boxes.captions().last(), QStringLiteral("提出済データの確保"));
    QCOMPARE(TestStore::readBytes(path), TestStore::windowsLines({submitted.line()}));
}

void TestListData::deleteRefusesADocumentHeldByAnotherProcess()
{
    TestStore store;
    const ListKindSpec &spec = listSpec(u'N');
    const QString line = quoteLine("N24-7", "2024", "05月01日", "10");
    const QString path = writeIndex(spec.doc, "2024", {line});
    // The second computer opens the document and keeps it until told.
    DocumentHolder other(QStringLiteral("PC2"), u'N', QStringLiteral("2024"), QStringLiteral("N24-7"));
    QVERIFY2(other.waitUntilHeld(), other.output().constData());

    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    QCOMPARE(deleteListRow(spec, rowRef(spec, rowsOf(spec, {line}).at(0)), "2026"), ListDelete::Refused);
    QVERIFY(boxes.texts().value(0).contains(QStringLiteral("現在編集中")));
    QCOMPARE(TestStore::readBytes(path), TestStore::windowsLines({line}));

    QVERIFY(other.release());
    boxes.answer(IDYES);
    QCOMPARE(deleteListRow(spec, rowRef(spec, rowsOf(spec, {line}).at(0)), "2026"), ListDelete::Removed);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kHoldArgument) == 0)
        return holdDocumentMain(app.arguments());
    TestListData test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_listdata.moc"
