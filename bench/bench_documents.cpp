// Speed of saving, opening and numbering one document against a year index
// of N rows (10,000 unless given: bench_documents 100000; the kinds' letters
// may follow: bench_documents 100000 S) on local disk, each
// beside the plain file work it cannot avoid, run in turn with it (wall and
// CPU time of this thread, medians, and the median ratio pair by pair):
// - a save (the one save routine: lock, read the index, check the number,
//   item file, index row, unlock), of a stored document and of a new one,
//   against the crash-safe minimum: write the index and the item file each
//   to a temporary file, fsync it and rename it over the file, then fsync
//   the folder (and a new one also against that minimum after a read of the
//   index, which a save cannot do without);
// - an open (the load under the index lock: the row and the item file)
//   against reading the index's bytes, finding the row, decoding it and
//   reading and decoding the item file (ICU's converter straight);
// - a number lookup (findIndexRow, isNumberExist) and the next-number
//   proposal against reading the index's bytes.
#include "benchstore.h"
#include "benchtiming.h"
#include "store/commonmdb.h"
#include "store/docstore.h"
#include "store/itemfile.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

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

bool writeSynced(const QString &path, const QByteArray &bytes)
{
    QFile::remove(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        return false;
    return ::fsync(f.handle()) == 0;
}

// The crash-safe minimum of replacing a file: a temporary file written and
// flushed to disk, renamed over the file.
void replaceSynced(const QString &path, const QByteArray &bytes)
{
    const QString tmp = path + QStringLiteral(".tmp");
    if (!writeSynced(tmp, bytes) || !platform::replaceFile(tmp, path))
        std::fprintf(stderr, "the plain replace failed\n");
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

// ICU's converter straight, as a plain program would decode.
QString icuDecode(QByteArrayView bytes)
{
    QStringDecoder dec("Shift_JIS");
    return dec.decode(bytes);
}

// The line of a number among the index's bytes: the number stands between
// the first and the second TAB.
QByteArrayView plainFindRow(QByteArrayView bytes, const QByteArray &number)
{
    const QByteArray key = '\t' + number + '\t';
    for (qsizetype at = bytes.indexOf(key); at >= 0; at = bytes.indexOf(key, at + 1)) {
        const qsizetype start = bytes.lastIndexOf('\n', at) + 1;
        if (bytes.indexOf('\t', start) != at)
            continue;
        qsizetype end = bytes.indexOf('\n', at);
        end = end < 0 ? bytes.size() : end;
        return QByteArrayView(bytes).sliced(start, end - start);
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = rows <= 10000 ? 21 : rows <= 100000 ? 9 : 5;
    const QString letters = argc > 2 ? QString::fromLatin1(argv[2]) : QStringLiteral("SMDO");
    const BenchStore store;

    for (QChar letter : letters) {
        const DocKind &kind = docKind(letter);
        // The year index, newest first, written as a Windows computer leaves it.
        QStringList lines;
        lines.reserve(rows);
        for (int i = rows - 1; i >= 0; --i)
            lines << rowFromDocument(sampleDocument(kind, i)).line();
        const QString inx = docIndexPath(kind, kYear);
        writeSynced(inx, linesBytes(lines));
        lines.clear();
        std::printf("%s: year index of %d rows, %lld bytes\n", qPrintable(kind.name), rows,
                    qint64(QFileInfo(inx).size()));

        // A stored document in the middle of the index, saved again.
        Document doc = sampleDocument(kind, rows / 2);
        const QString itemPath = docItemPath(kind, kYear, doc.number);
        writeSynced(itemPath, linesBytes([&] {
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

        // The crash-safe minimum: both files replaced, then the folder synced.
        const QByteArray indexBytes = readAll(inx);
        const QByteArray itemBytes = readAll(itemPath);
        const QString plainIndex = store.path(QStringLiteral("plain.inx"));
        const QString plainItems = store.path(QStringLiteral("plain.items"));
        const auto plainSave = [&] {
            replaceSynced(plainIndex, indexBytes);
            replaceSynced(plainItems, itemBytes);
            platform::syncFolder(store.path(QString()));
        };

        // The page holds the row it last saved.
        DocStoredState state{true, kYear, doc.number, loaded.stored};
        int changed = 0;
        const Paired save = paired(runs, [&] {
            Document d = loaded;
            d.subject = QStringLiteral("件名 %1").arg(++changed);
            if (!saveDocument(d, state).ok())
                std::fprintf(stderr, "save failed\n");
            state.row = d.stored;
        }, plainSave);
        reportPaired("save (stored, same number)", "crash-safe minimum", save);

        // New documents under numbers the page offered (looked for again
        // under the lock), each row placed by its date.
        int serial = 0;
        const auto saveNewDocument = [&] {
            Document d = sampleDocument(kind, rows / 3);
            d.number = QStringLiteral("%1%2-1231%3").arg(kind.numberLetter).arg(26).arg(++serial, 3, 10, QChar(u'0'));
            if (!saveDocument(d, DocStoredState{false, kYear, d.number}).ok())
                std::fprintf(stderr, "save failed\n");
        };
        const Paired saveNew = paired(runs, saveNewDocument, plainSave);
        reportPaired("save (new)", "crash-safe minimum", saveNew);
        // A save must read the index it puts its row into: beside the same
        // minimum after a read of the index's bytes.
        const Paired saveNewRead = paired(runs, saveNewDocument, [&] {
            sink(readKept(inx).size());
            plainSave();
        });
        reportPaired("save (new)", "read + crash-safe minimum", saveNewRead);

        const QByteArray number = doc.number.toLatin1();
        const Paired open = paired(runs, [&] {
            Document d;
            if (loadDocument(kind, kYear, doc.number, d) != DocLoadStatus::Loaded)
                std::fprintf(stderr, "load failed\n");
            sink(d.items.size());
        }, [&] {
            const QByteArrayView bytes = readKept(inx);
            sink(icuDecode(plainFindRow(bytes, number)).size());
            sink(icuDecode(readAll(itemPath)).size());
        });
        reportPaired("open (row and item file)", "read, find the row, decode + items", open);

        const auto readBytes = [&] { sink(readKept(inx).size()); };
        const Paired lookup = paired(runs, [&] {
            if (!findIndexRow(kind, kYear, doc.number))
                std::fprintf(stderr, "lookup failed\n");
        }, readBytes);
        reportPaired("number lookup (findIndexRow)", "read the index's bytes", lookup);

        const Paired exists = paired(runs, [&] {
            sink(CCommonMdb::isNumberExist(inx, QStringLiteral("S26-999999")));
        }, readBytes);
        reportPaired("isNumberExist (not there)", "read the index's bytes", exists);

        const Paired propose = paired(runs, [&] {
            if (!proposeDocumentNumber(kind, kYear))
                std::fprintf(stderr, "no number proposed\n");
        }, readBytes);
        reportPaired("next-number proposal", "read the index's bytes", propose);
    }
    return 0;
}
