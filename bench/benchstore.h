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
