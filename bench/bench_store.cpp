// Speed of the shared store against a 10,000-line year index on local disk:
// reading and splitting with CCsvFile, numbering, the number test and the safe
// replace, each beside the plain file work it cannot avoid. Prints medians.
#include "benchstore.h"
#include "benchtiming.h"
#include "store/commonmdb.h"
#include "store/csvfile.h"
#include "store/sharedfile.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/textfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kLines = 10000;
// An odd count gives a true middle value: medianMs sorts the times and takes index 21 / 2 = 10,
// with ten runs on either side, so one slow first run does not shift the figure.
constexpr int kRuns = 21;

// Builds each row as 31 tab-joined fields: fifteen filled ones, fifteen from the loop (empty but
// for index 16) and a closing date. The text varies only in the number and the customer, so rows
// stay about equally long.
QStringList makeRows()
{
    QStringList rows;
    rows.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
        // Each block of 900 rows shares one day, so the numbers are all different. Row 0 gives day
        // 1, serial 1 and S26-010201; row 9999 gives day 12, serial 100 and S26-0113100, as the
        // width of 2 pads but does not cut.
        const int day = 1 + i / 900, serial = 1 + i % 900;
        const QString number = QStringLiteral("S26-%1%2%3")
                                   .arg(1 + day / 28, 2, 10, QChar(u'0'))
                                   .arg(1 + day % 28, 2, 10, QChar(u'0'))
                                   .arg(serial, 2, 10, QChar(u'0'));
        QStringList f = {QStringLiteral("1"), number, QStringLiteral("2026"), QStringLiteral("12月13日"),
                         QStringLiteral("山田　太郎"), QStringLiteral("株式会社ソフト表計算サービス%1").arg(i),
                         QStringLiteral("御中"), QStringLiteral("事務所移転に伴うネットワーク機器一式の設置工事"),
                         QStringLiteral("1,234,000"), QStringLiteral("123,400"), QStringLiteral("1,357,400"),
                         QStringLiteral("10"), QStringLiteral("0#0#0#0"), QStringLiteral("23.5"),
                         QStringLiteral("お振込手数料は御社にてご負担願います。<><><>0")};
        for (int k = 15; k < 30; ++k)
            f << (k == 16 ? QStringLiteral("提出済") : QString());
        f << QStringLiteral("2026/12/31");
        rows << f.join(u'\t');
    }
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Must come before the index path is asked for, since its constructor sets up the work folders
    // inside the temporary folder, and must live until the last run, since that folder is removed
    // with it.
    const BenchStore store;
    const QString inx = getSkInx(QStringLiteral("2026"));

    const QStringList rows = makeRows();
    QByteArray bytes;
    for (const QString &r : rows)
        bytes += sjis::encode(r) + "\r\n";
    {
        // The inner scope closes the file, so its buffered tail is written out before the first
        // timed read.
        QFile f(inx);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    std::printf("year index: %d lines, %lld bytes (Shift-JIS, CR LF)\n", kLines, qint64(bytes.size()));

    const double rawRead = medianMs(kRuns, [&] { sink(readAll(inx).size()); });
    // The base of the four read reports below; a ratio of 2.00 there means twice the time of
    // reading and decoding alone.
    const double decodeRead = medianMs(kRuns, [&] { sink(sjis::decode(readAll(inx)).size()); });
    std::printf("  %-44s %8.2f ms\n  %-44s %8.2f ms\n", "plain read (bytes)", rawRead,
                "plain read + Shift-JIS decode", decodeRead);

    const double csv = medianMs(kRuns, [&] {
        CCsvFile f(0);
        f.open(inx, TextFile::Read);
        QString line;
        while (f.readLine(line))
            sink(f.fieldCount());
    });
    report("CCsvFile read and split (count 0)", csv, "read + decode", decodeRead);

    const double csv3 = medianMs(kRuns, [&] {
        CCsvFile f(3);
        f.open(inx, TextFile::Read);
        QString line;
        while (f.readLine(line))
            sink(f.getField(1).size());
    });
    report("CCsvFile read and split (count 3)", csv3, "read + decode", decodeRead);

    const double origin = medianMs(kRuns, [&] { sink(CCommonMdb::getOriginNumberM(inx, u'S')->size()); });
    report("getOriginNumberM", origin, "read + decode", decodeRead);

    // The generated numbers all begin with S26-01, so this one matches no row and the search
    // cannot end early.
    const double exist = medianMs(kRuns, [&] { sink(CCommonMdb::isNumberExist(inx, QStringLiteral("S26-999999"))); });
    report("isNumberExist (not there: whole file)", exist, "read + decode", decodeRead);

    const QString plain = store.path(QStringLiteral("plain.inx"));
    const double plainWrite = medianMs(kRuns, [&] {
        // The same text, encoded and written to a new file with fsync.
        QString text;
        // Joining the rows is timed too, because the replace below also starts from separate rows.
        for (const QString &r : rows) {
            text += r;
            text += QStringLiteral("\r\n");
        }
        const QByteArray out = sjis::encode(text);
        QFile::remove(plain);
        QFile f(plain);
        f.open(QIODevice::WriteOnly);
        f.write(out);
        // QFile's own buffer has to reach the kernel first, as fsync only covers what was already
        // handed over.
        f.flush();
        ::fsync(f.handle());
        f.close();
    });
    const SharedFileTexts texts = yearIndexTexts(QStringLiteral("請求書"), QStringLiteral("bench"));
    // Writes back the same rows, so the index keeps its size from run to run, and unlocks in each
    // run so that the next can take the lock.
    const double replace = medianMs(kRuns, [&] {
        SharedFile f(inx, texts);
        f.lock();
        f.replace(rows);
        f.unlock();
    });
    report("safe replace (lock, _tmp+fsync, _bak, rename)", replace, "encode + write new + fsync", plainWrite);
    const double replaceRead = medianMs(kRuns, [&] {
        replaceSharedFile(inx, texts, [](QStringList &) { return true; });
    });
    report("replaceSharedFile (also reads the old lines)", replaceRead, "encode + write new + fsync", plainWrite);
    return 0;
}
