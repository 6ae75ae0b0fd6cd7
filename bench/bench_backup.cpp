// The backup and import of a data store of 10 years × 1,000 documents with
// their item files, against `cp -a` of the same tree to the same place:
//   - a new backup (goal: at most 1.5 × cp -a),
//   - the refresh after 1 % of the files changed, as a fraction of the new
//     backup,
//   - the import of the backup (copy, check, swap, old store deleted) against
//     cp -a of the backup (goal: at most 2 ×).
// With SOLBECK_BENCH_ON_SHARE=1 the backups go to a real SMB share (smbd on
// the loopback address, mounted through FUSE), as in the store's tests.
#include "benchstore.h"
#include "benchtiming.h"

#include "../tests/app/helper_backupstore.h"
#include "../tests/store/helper_share.h"

#include "store/backup.h"
#include "store/lan.h"
#include "store/workfolders.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double cpA(const QString &from, const QString &to)
{
    QElapsedTimer t;
    t.start();
    if (QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}) != 0)
        std::fprintf(stderr, "cp -a failed\n");
    return t.nsecsElapsed() / 1e6;
}

void removeTree(const QString &path)
{
    QDir(path).removeRecursively();
}

double timed(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // SOLBECK_BENCH_YEARS makes a smaller store for a quick look.
    const int years = qEnvironmentVariableIntValue("SOLBECK_BENCH_YEARS") > 0 ? qEnvironmentVariableIntValue("SOLBECK_BENCH_YEARS") : 10;
    const int documents = 1000, runs = 3;
    BenchStore bench;
    const QString store = workPaths().dataFolder;
    createPresenceFile();
    const QStringList items = backupstore::generate(store, years, documents);
    std::printf("store: %d years x %d documents, %d files\n", years, documents,
                int(backupstore::tree(store).size()));

    std::unique_ptr<SambaShare> share;
    QTemporaryDir localPlace;
    QString place = localPlace.path();
    if (qEnvironmentVariableIntValue("SOLBECK_BENCH_ON_SHARE") == 1) {
        share = std::make_unique<SambaShare>();
        if (!share->isUp()) {
            std::printf("no SMB share here: %s\n", qPrintable(share->reason()));
            return 0;
        }
        place = share->mounted(0) + QStringLiteral("/bench");
        QDir().mkpath(place);
        std::printf("backups on the SMB share (FUSE mount)\n");
    } else {
        std::printf("backups in a second folder of the same file system\n");
    }

    const QString cpTarget = place + QStringLiteral("/cp");
    const QString backup = place + QStringLiteral("/共有VeldornData");
    std::vector<double> cpTimes, backupTimes;
    for (int i = 0; i < runs; ++i) {
        removeTree(cpTarget);
        cpTimes.push_back(cpA(store, cpTarget));
        removeTree(backup);
        backupTimes.push_back(timed([&] {
            if (backUpDataFolder(store, backup) != BackupOutcome::Created)
                std::fprintf(stderr, "backup failed\n");
        }));
    }
    std::sort(cpTimes.begin(), cpTimes.end());
    std::sort(backupTimes.begin(), backupTimes.end());
    const double cpMs = cpTimes[runs / 2], backupMs = backupTimes[runs / 2];
    report("new backup", backupMs, "cp -a of the store", cpMs);

    std::vector<double> refreshTimes;
    for (int i = 0; i < runs; ++i) {
        const QStringList changed = backupstore::change(store, items.mid(i), 100);
        MirrorCounts counts;
        refreshTimes.push_back(timed([&] { backUpDataFolder(store, backup, &counts); }));
        if (counts.copiedFiles != changed.size())
            std::fprintf(stderr, "refresh copied %d files of %d changed\n", counts.copiedFiles, int(changed.size()));
    }
    std::sort(refreshTimes.begin(), refreshTimes.end());
    const double refreshMs = refreshTimes[runs / 2];
    std::printf("  %-44s %8.2f ms   %.1f %% of the new backup\n", "refresh after 1 % changed", refreshMs,
                100.0 * refreshMs / backupMs);

    // The import's goal covers the copy, the check and the swap; deleting
    // the old store afterwards is reported on its own (an unlink costs what
    // the file system makes it cost: with online discard, a lot).
    std::vector<double> cpBackTimes, importTimes, deleteTimes;
    QTemporaryDir cpBack;
    for (int i = 0; i < runs; ++i) {
        removeTree(cpBack.filePath(QStringLiteral("copy")));
        cpBackTimes.push_back(cpA(backup, cpBack.filePath(QStringLiteral("copy"))));
        QElapsedTimer t;
        double swapped = 0;
        const ImportStepSeam::Installer step([&](ImportStep s) {
            if (s == ImportStep::CopyInPlace)
                swapped = t.nsecsElapsed() / 1e6;
            return true;
        });
        t.start();
        if (importDataFolder(backup, store) != ImportOutcome::Done)
            std::fprintf(stderr, "import failed\n");
        importTimes.push_back(swapped);
        deleteTimes.push_back(t.nsecsElapsed() / 1e6 - swapped);
    }
    std::sort(cpBackTimes.begin(), cpBackTimes.end());
    std::sort(importTimes.begin(), importTimes.end());
    std::sort(deleteTimes.begin(), deleteTimes.end());
    report("import (copy, check, swap)", importTimes[runs / 2], "cp -a of the backup", cpBackTimes[runs / 2]);
    std::printf("  %-44s %8.2f ms\n", "then deleting the old store", deleteTimes[runs / 2]);
    removeTree(place + QStringLiteral("/cp"));
    removeTree(backup);
    return 0;
}
