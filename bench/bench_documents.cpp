// Speed of saving and opening one document against a year index of 10,000
// rows on local disk, each beside the plain file work it cannot avoid:
// - a save (the one save routine: lock, read the index, check the number,
//   item file, index row, unlock) against writing the same bytes, index and
//   item file, to new files with fsync;
// - an open (the load under the index lock: the row and the item file)
//   against reading and decoding the same index and item file.
// Prints medians; the goal is a ratio of at most 3.
#include "benchstore.h"
#include "benchtiming.h"
#include "store/docstore.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/messagebox.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#include <unistd.h>

namespace {

constexpr int kRows = 10000;
constexpr int kRuns = 21;
const QString kYear = QStringLiteral("2026");

Document sampleDocument(const DocKind &kind, int i)
{
    Document d = newDocument(kind);
    const int day = 1 + i / 900, serial = 1 + i % 900;
    d.number = QStringLiteral("%1%2-%3%4%5")
                   .arg(kind.numberLetter)
                   .arg(26)
                   .arg(1 + day / 28, 2, 10, QChar(u'0'))
                   .arg(1 + day % 28, 2, 10, QChar(u'0'))
                   .arg(serial, 2, 10, QChar(u'0'));
    d.year = kYear;
    d.date = QStringLiteral("%1月%2日").arg(1 + day / 28, 2, 10, QChar(u'0')).arg(1 + day % 28, 2, 10, QChar(u'0'));
    d.staff = QStringLiteral("山田　太郎");
    d.customer = QStringLiteral("株式会社ソフト表計算サービス%1").arg(i);
    d.honorific = QStringLiteral("御中");
    d.subject = QStringLiteral("事務所移転に伴うネットワーク機器一式の設置工事");
    d.amount = QStringLiteral("1,357,400");
    d.tax = QStringLiteral("123,400");
    d.lineTotal = QStringLiteral("1,234,000");
    d.rate = QStringLiteral("10");
    d.costTotal = QStringLiteral("0");
    d.discount = QStringLiteral("0");
    d.margin = QStringLiteral("23.5");
    d.remarks = QStringLiteral("お振込手数料は御社にてご負担願います。<><><>0");
    d.manage[kManageSubmit] = kNotSubmitted;
    // A statement's reference (the other kinds' rows have no such column).
    d.referenceKind = QStringLiteral("請求");
    d.referenceNumber = QStringLiteral("S26-%1").arg(i, 6, 10, QChar(u'0'));
    for (int k = 0; k < 20; ++k)
        d.items.append({2 * k, {QStringLiteral("LANケーブル敷設 %1").arg(k), QStringLiteral("10"), QStringLiteral("本"),
                                QStringLiteral("1,200"), QStringLiteral("12,000")}});
    return d;
}

void writeSynced(const QString &path, const QByteArray &bytes)
{
    QFile::remove(path);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    f.flush();
    ::fsync(f.handle());
}

QByteArray linesBytes(const QStringList &lines)
{
    QString text;
    for (const QString &l : lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    return sjis::encode(text);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const BenchStore store;

    for (QChar letter : {u'S', u'M', u'D', u'O'}) {
        const DocKind &kind = docKind(letter);
        // The year index, newest first, written as a Windows computer leaves it.
        QStringList lines;
        lines.reserve(kRows);
        for (int i = kRows - 1; i >= 0; --i)
            lines << rowFromDocument(sampleDocument(kind, i)).line();
        const QString inx = docIndexPath(kind, kYear);
        writeSynced(inx, linesBytes(lines));
        std::printf("%s: year index of %d rows, %lld bytes\n", qPrintable(kind.name), kRows,
                    qint64(QFileInfo(inx).size()));

        // A stored document in the middle of the index, saved again.
        Document doc = sampleDocument(kind, kRows / 2);
        writeSynced(docItemPath(kind, kYear, doc.number),
                    linesBytes([&] {
                        QStringList l;
                        for (const DocItemRow &r : doc.items)
                            l << itemLine(r);
                        return l;
                    }()));
        Document loaded;
        if (loadDocument(kind, kYear, doc.number, loaded) != DocLoadStatus::Loaded) {
            std::fprintf(stderr, "the sample document does not load\n");
            return 1;
        }
        const DocStoredState state{true, kYear, doc.number};
        int changed = 0;
        const double save = medianMs(kRuns, [&] {
            Document d = loaded;
            d.subject = QStringLiteral("件名 %1").arg(++changed);
            if (!saveDocument(d, state).ok())
                std::fprintf(stderr, "save failed\n");
        });

        // A new document under the number the page offered (looked for
        // again under the lock), the row placed by its date.
        int serial = 0;
        const double saveNew = medianMs(kRuns, [&] {
            Document d = sampleDocument(kind, kRows / 3);
            d.number = QStringLiteral("%1%2-1231%3").arg(kind.numberLetter).arg(26).arg(++serial, 2, 10, QChar(u'0'));
            if (!saveDocument(d, DocStoredState{false, kYear, d.number}).ok())
                std::fprintf(stderr, "save failed\n");
        });

        const QByteArray indexBytes = readAll(inx);
        const QString itemPath = docItemPath(kind, kYear, doc.number);
        const QByteArray itemBytes = readAll(itemPath);
        const QString plainIndex = store.path(QStringLiteral("plain.inx"));
        const QString plainItems = store.path(QStringLiteral("plain.items"));
        const double plainWrite = medianMs(kRuns, [&] {
            writeSynced(plainIndex, indexBytes);
            writeSynced(plainItems, itemBytes);
        });
        report("save (stored, same number)", save, "write index + items, fsync", plainWrite);
        report("save (new)", saveNew, "write index + items, fsync", plainWrite);

        const double open = medianMs(kRuns, [&] {
            Document d;
            if (loadDocument(kind, kYear, doc.number, d) != DocLoadStatus::Loaded)
                std::fprintf(stderr, "load failed\n");
            sink(d.items.size());
        });
        const double plainRead = medianMs(kRuns, [&] {
            sink(sjis::decode(readAll(inx)).size());
            sink(sjis::decode(readAll(itemPath)).size());
        });
        report("open (row and item file)", open, "read + decode index + items", plainRead);
    }
    return 0;
}
