// Speed of the list pages on a generated store of N rows (10,000 unless
// given: bench_lists 300000), each beside the plain work it cannot avoid,
// run in turn with it (wall and CPU time of the process, medians, and the
// median ratio pair by pair):
// - a year of N invoices loaded into the invoice page (rows, totals, held
//   marks) against reading its index and decoding it with ICU's converter
//   straight;
// - a search over ten years of N/10 invoices each (every document of the
//   period; a customer name) against reading and decoding the ten indexes
//   likewise;
// - sorting the N rows as loaded by an amount against std::sort of the
//   amounts, and by the customer name against std::sort of the names'
//   collation keys (each run from the loaded order).
#include "benchtiming.h"
#include "controls/displaysettings.h"
#include "lists/listkinds.h"
#include "lists/listpage.h"
#include "lists/listsearch.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/fileops.h"
#include "platform/core/profile.h"

#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

inline volatile qsizetype g_sink = 0;
void sink(qsizetype v) { g_sink = g_sink + v; }

QByteArray makeIndex(int year, int lines)
{
    QByteArray out;
    for (int i = 0; i < lines; ++i) {
        const int month = 12 - i * 12 / lines;
        QStringList f(31);
        f[0] = QStringLiteral("1");
        f[1] = QStringLiteral("S%1-%2").arg(year % 100).arg(100000 + i);
        f[2] = QString::number(year);
        f[3] = QStringLiteral("%1月%2日").arg(month, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0'));
        f[4] = QStringLiteral("山田　太郎");
        f[5] = QStringLiteral("株式会社ソフト表計算サービス%1").arg(i % 977);
        f[6] = QStringLiteral("御中");
        f[7] = QStringLiteral("事務所移転に伴うネットワーク機器一式の設置工事");
        f[8] = QStringLiteral("1,%1,000").arg(100 + i % 900);
        f[9] = QStringLiteral("123,400");
        f[10] = f[8];
        f[11] = QStringLiteral("10");
        f[12] = QStringLiteral("800,000#0#0#0");
        f[13] = QStringLiteral("23.5");
        f[15] = QStringLiteral("1");
        f[16] = QStringLiteral("まだ");
        f[17] = QStringLiteral("未収");
        out += sjis::encode(f.join(u'\t')) + "\r\n";
    }
    return out;
}

QString writeIndex(const DocKind &kind, int year, int lines)
{
    const QString folder = platform::joinPath(docKindFolder(kind), QString::number(year));
    QDir().mkpath(folder);
    const QString path = platform::joinPath(folder, kind.indexFileName(QString::number(year)));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(makeIndex(year, lines));
    return path;
}

// The plain work: read the file and decode it with ICU's converter.
void readAndDecode(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QStringDecoder dec("Shift_JIS");
    sink(QString(dec.decode(f.readAll())).size());
}

int columnOf(const ListKindSpec &spec, const QString &caption)
{
    for (int c = 0; c < spec.columns.size(); ++c) {
        if (spec.columns.at(c).caption == caption)
            return c;
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The users' collation.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = rows <= 10000 ? 11 : rows <= 100000 ? 7 : 5;
    QTemporaryDir dir;
    const platform::DocumentsFolderSeam::Installer documents(dir.path());
    const platform::PauseSeam::Installer noPauses([](int) {});
    setupWorkFolders();
    createDataFolders();
    const DocKind &kind = docKind(u'S');
    const QString loadPath = writeIndex(kind, 2026, rows);
    QStringList paths;
    for (int y = 2016; y <= 2025; ++y)
        paths << writeIndex(kind, y, rows / 10);
    std::printf("%d rows in the year loaded, %d in each of the ten years searched\n", rows, rows / 10);

    QWidget parent;
    CDlgMgSeikyuE page;
    page.Create(&parent);
    const Paired load = paired(runs, [&] { page.loadIndexTable(QStringLiteral("2026")); },
                               [&] { readAndDecode(loadPath); });
    reportPaired("load a year", "read + ICU decode", load);

    const auto readTen = [&] {
        for (const QString &p : std::as_const(paths))
            readAndDecode(p);
    };
    page.m_search.m_iSearchCol = -2;
    page.m_search.m_strFrom = QStringLiteral("2016/1");
    page.m_search.m_strTo = QStringLiteral("2025/12");
    const Paired search = paired(runs, [&] { page.searchIndexTable(); }, readTen);
    reportPaired("search 10 years, every document", "read + ICU decode of the ten", search);
    const qsizetype everyFound = page.rows().size();

    page.m_search.m_iSearchCol = 5;
    page.m_search.m_strSearch = QStringLiteral("サービス97");
    const Paired byName = paired(runs, [&] { page.searchIndexTable(); }, readTen);
    reportPaired("search 10 years, customer name", "read + ICU decode of the ten", byName);
    std::printf("  (found %lld and %lld rows)\n", static_cast<long long>(everyFound),
                static_cast<long long>(page.rows().size()));

    page.loadIndexTable(QStringLiteral("2026"));
    const ListKindSpec &spec = listSpec(u'S');
    // Every timed sort starts from the rows as loaded, as the first click on
    // a column of a page just loaded does: sorting again what the run before
    // left sorted the other way would time a reversal.
    const QList<ListRow> loaded = page.rows();
    QList<ListRow> listRows;
    const int amountColumn = columnOf(spec, QStringLiteral("請求金額"));
    const int nameColumn = columnOf(spec, QStringLiteral("得意先名"));

    std::vector<double> amounts, amountKeys;
    QCollator collator;
    std::vector<QCollatorSortKey> names, nameKeys;
    for (const ListRow &r : loaded) {
        amounts.push_back(r.value(amountColumn));
        names.push_back(collator.sortKey(r.text(nameColumn)));
    }
    // Untimed before each run of either side: fresh copies, in the loaded order.
    const auto asLoaded = [&] {
        listRows = QList<ListRow>(loaded.cbegin(), loaded.cend());
        amountKeys = amounts;
        nameKeys = names;
    };
    const Paired amount = paired(runs, [&] { sortListRows(spec, listRows, amountColumn, false); }, [&] {
        std::sort(amountKeys.begin(), amountKeys.end());
        sink(qsizetype(amountKeys.front()));
    }, asLoaded);
    reportPaired("sort by 請求金額", "std::sort of the amounts", amount);
    const Paired name = paired(runs, [&] { sortListRows(spec, listRows, nameColumn, false); }, [&] {
        std::sort(nameKeys.begin(), nameKeys.end(),
                  [](const QCollatorSortKey &a, const QCollatorSortKey &b) { return a.compare(b) < 0; });
        sink(nameKeys.size());
    }, asLoaded);
    reportPaired("sort by 得意先名", "std::sort of the collation keys", name);
    // The page's own sort, each run on the year loaded afresh (untimed) and
    // ascending, as the first click on the column sorts.
    std::vector<double> pageWall, pageCpu;
    for (int i = 0; i < runs; ++i) {
        page.loadIndexTable(QStringLiteral("2026"));
        CListPage::sortDirection(u'S') = 0;
        QElapsedTimer t;
        const double cpu = processCpuMs();
        t.start();
        page.sortList(nameColumn);
        pageWall.push_back(t.nsecsElapsed() / 1e6);
        pageCpu.push_back(processCpuMs() - cpu);
    }
    std::printf("  the page's sortList by 得意先名 (with its list control): wall %.2f ms, cpu %.2f ms\n",
                medianOf(pageWall), medianOf(pageCpu));
    return 0;
}
