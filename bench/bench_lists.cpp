// Speed of the list pages on a generated store: a year of 10,000 invoices
// loaded into the invoice page (rows, totals, held marks) against the raw
// read and decode of its index; a search over ten such years against the
// raw read of the ten indexes; sorting 10,000 rows by a text and by an
// amount column. Prints medians.
#include "benchtiming.h"
#include "controls/displaysettings.h"
#include "lists/listkinds.h"
#include "lists/listpage.h"
#include "lists/listsearch.h"
#include "store/csvfile.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/fileops.h"
#include "platform/core/profile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kLines = 10000;
constexpr int kRuns = 7;

QByteArray makeIndex(int year)
{
    QByteArray out;
    for (int i = 0; i < kLines; ++i) {
        const int month = 12 - i * 12 / kLines;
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

// The plain work: read the file and split its lines into columns.
int rawRead(const QString &path)
{
    CCsvFile in(0);
    int n = 0;
    if (!in.open(path, TextFile::Read))
        return 0;
    while (in.readFields())
        n += int(in.fields().size() > 0);
    return n;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const platform::DocumentsFolderSeam::Installer documents(dir.path());
    const platform::PauseSeam::Installer noPauses([](int) {});
    setupWorkFolders();
    createDataFolders();
    const DocKind &kind = docKind(u'S');
    QStringList paths;
    for (int y = 2016; y <= 2025; ++y) {
        const QString folder = platform::joinPath(docKindFolder(kind), QString::number(y));
        QDir().mkpath(folder);
        const QString path = platform::joinPath(folder, kind.indexFileName(QString::number(y)));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(makeIndex(y));
        paths << path;
    }

    // Wall clock and CPU time of this thread, each the median of its runs.
    const auto both = [](auto work) { return std::pair{medianMs(kRuns, work), medianCpuMs(kRuns, work)}; };
    const auto raw = both([&] { rawRead(paths.last()); });
    QWidget parent;
    CDlgMgSeikyuE page;
    page.Create(&parent);
    const auto load = both([&] { page.loadIndexTable(QStringLiteral("2025")); });
    std::printf("load a year of %d invoices: %.1f ms (raw read and decode %.1f ms, %.2fx); CPU %.1f ms against %.1f ms, "
                "%.2fx\n",
                kLines, load.first, raw.first, load.first / raw.first, load.second, raw.second, load.second / raw.second);

    const auto rawTen = both([&] {
        for (const QString &p : paths)
            rawRead(p);
    });
    page.m_search.m_iSearchCol = -2;
    page.m_search.m_strFrom = QStringLiteral("2016/1");
    page.m_search.m_strTo = QStringLiteral("2025/12");
    const auto search = both([&] { page.searchIndexTable(); });
    std::printf("search 10 years of %d invoices (%lld rows): %.1f ms (raw read of the ten %.1f ms, %.2fx); CPU %.1f ms "
                "against %.1f ms, %.2fx\n",
                kLines, static_cast<long long>(page.rows().size()), search.first, rawTen.first,
                search.first / rawTen.first, search.second, rawTen.second, search.second / rawTen.second);

    page.loadIndexTable(QStringLiteral("2025"));
    const ListKindSpec &spec = listSpec(u'S');
    QList<ListRow> rows = page.rows();
    bool down = false;
    const double text = medianMs(kRuns, [&] { sortListRows(spec, rows, 3, down = !down); });
    const double amount = medianMs(kRuns, [&] { sortListRows(spec, rows, 6, down = !down); });
    const double pageSort = medianMs(kRuns, [&] { page.sortList(3); });
    std::printf("sort %d rows: by 得意先名 %.1f ms, by 請求金額 %.1f ms; the page's sortList %.1f ms\n", kLines, text,
                amount, pageSort);
    return 0;
}
