#pragma once
// A data store full of documents for the backup's tests and bench: per
// year an invoice and an estimate folder with their index and one item
// file per document, the shared settings in INF and a catalogue in ITM, as
// a Windows computer writes them (CP932, CR LF, TAB-separated). Also the
// tree of a folder read back file by file, and a change of some files.

#include "platform/core/cp932.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

namespace backupstore {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline QByteArray lines(const QStringList &text)
{
    QByteArray out;
    for (const QString &l : text)
        out += sjis::encode(l) + "\r\n";
    return out;
}

// `years` years from 2016 with `documents` documents each (alternately
// invoices and estimates). Returns the item files' paths, relative to the
// data folder, in the order written.
inline QStringList generate(const QString &dataFolder, int years, int documents)
{
    QStringList items;
    for (int y = 0; y < years; ++y) {
        const QString year = QString::number(2016 + y);
        QStringList invoices, estimates;
        for (int d = 0; d < documents; ++d) {
            const bool invoice = d % 2 == 0;
            const QString id = QStringLiteral("%1%2-%3").arg(QString(QChar(invoice ? u'S' : u'M')), year.right(2)).arg(d, 6, 10, QChar(u'0'));
            const QString folder = invoice ? QStringLiteral("Seikyu") : QStringLiteral("Mitumori");
            const QString rel = QStringLiteral("%1/%2/%3.%4").arg(folder, year, id, invoice ? u"sk"_qs : u"mt"_qs);
            QStringList rows;
            for (int r = 0; r < 12; ++r)
                rows << QStringLiteral("%1\t品目 %2 の明細、作業一式\t%3\t個\t%4\t%5\t\t").arg(r + 1).arg(d).arg(r + 2).arg(1200 + r * 10).arg((r + 2) * (1200 + r * 10));
            writeFile(QDir(dataFolder).filePath(rel), lines(rows));
            items << rel;
            (invoice ? invoices : estimates)
                << QStringLiteral("%1\t%2/03/07\t株式会社 得意先%3\t件名 %4\t%5").arg(id, year).arg(d % 97).arg(d).arg(10000 + d);
        }
        writeFile(QDir(dataFolder).filePath(QStringLiteral("Seikyu/%1/Sk.inx").arg(year)), lines(invoices));
        writeFile(QDir(dataFolder).filePath(QStringLiteral("Mitumori/%1/Mt.inx").arg(year)), lines(estimates));
    }
    writeFile(QDir(dataFolder).filePath(u"INF/Tokuisaki.dst"_qs),
              lines({u"とくいさき\t株式会社 得意先\t100-0001\t東京都千代田区\t03-0000-0000\t\t\t\t御中\t"_qs}));
    writeFile(QDir(dataFolder).filePath(u"INF/Unit.dst"_qs), lines({u"個"_qs, u"式"_qs, u"台"_qs}));
    writeFile(QDir(dataFolder).filePath(u"ITM/工事/電気工事.itm"_qs), lines({u"配線工事\t\t式\t50000"_qs}));
    return items;
}

// Every file under `root`: relative path → content.
inline QMap<QString, QByteArray> tree(const QString &root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        out.insert(p.mid(root.size() + 1), f.readAll());
    }
    return out;
}

// Changes every `step`-th item file: the odd ones grow by a line, the even
// ones keep their size (one byte changed), so that only the content tells.
// Returns the changed files.
inline QStringList change(const QString &dataFolder, const QStringList &items, int step)
{
    QStringList changed;
    for (int i = 0; i < items.size(); i += step) {
        const QString path = QDir(dataFolder).filePath(items.at(i));
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        f.close();
        if ((i / step) % 2 == 0)
            bytes[0] = bytes[0] == '9' ? '8' : '9';
        else
            bytes += lines({u"13\t追加の明細\t1\t式\t500\t500\t\t"_qs});
        writeFile(path, bytes);
        changed << items.at(i);
    }
    return changed;
}

} // namespace backupstore
