#pragma once
// What the benches over a data store share: a store of their own in a
// temporary folder (every message box printed and answered OK), the line
// that sets a figure beside the plain work it is measured against, and a
// sink that keeps the optimiser from dropping the work measured.
#include "store/workfolders.h"

#include "platform/core/env.h"
#include "platform/core/messagebox.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

class BenchStore
{
public:
    BenchStore()
    {
        setupWorkFolders();
        createDataFolders();
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    const platform::DocumentsFolderSeam::Installer m_documents{m_dir.path()};
    const platform::MessageBoxSeam::Installer m_boxes{[](const platform::MessageBoxRequest &r) {
        std::fprintf(stderr, "box: %s\n", qPrintable(r.text));
        return int(IDOK);
    }};
};

inline void report(const char *what, double ms, const char *against, double base)
{
    std::printf("  %-44s %8.2f ms   %-30s %8.2f ms   ratio %.2f\n", what, ms, against, base, ms / base);
}

inline volatile qsizetype g_sink = 0;
inline void sink(qsizetype v) { g_sink = g_sink + v; }

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The file's bytes read into memory kept from one call to the next, as a
// program that reads a file again and again keeps its buffer (as the store
// does): the baseline pays for the read, not for faulting in fresh memory,
// which at 100,000 rows cost thirty times the read itself.
inline QByteArrayView readKept(const QString &path)
{
    thread_local QByteArray kept;
    QFile f(path);
    f.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const qint64 size = f.size();
    if (kept.size() < size + 1)
        kept.resize(size + 1);
    const qint64 got = f.read(kept.data(), size + 1);
    return QByteArrayView(kept.constData(), std::max<qint64>(got, 0));
}
