// The backup and import of a data store of 10 years × 1,000 documents with
// their item files, each run in turn with a plain tool doing the same to the
// same place (the one first in one pair, the other in the next; wall and CPU
// time, the tools' processes included, medians, and the median ratio pair by
// pair):
//   - a new backup against `cp -a` of the store followed by `sync -f` of the
//     copy (goal: at most 1.5 ×). The backup makes its copy durable with one
//     flush of the target's file system at the end; `sync -f` is that same
//     flush, so both sides pay the same disk work. (A sync of each copied
//     file would cost a journal commit per file, a baseline no backup needs
//     to be.) Each run starts with the disk flushed and the targets removed,
//     untimed;
//   - the refresh after 1 % of the files changed against `rsync -a` of the
//     same change to a copy of its own, followed by `sync -f` alike;
//   - the import of the backup (copy, check, swap; the old store's deletion
//     after it reported apart) against cp -a of the backup (goal: at most
//     2 ×), wall time.
// With SOLBECK_BENCH_ON_SHARE=1 the backups go to a real SMB share (smbd on
// the loopback address, mounted through FUSE), as in the store's tests.
#include "benchstore.h"
#include "benchtiming.h"

#include "../tests/app/helper_backupstore.h"
#include "../tests/store/helper_share.h"

#include "store/backup.h"
#include "store/lan.h"
#include "store/workfolders.h"

#include "platform/core/fileops.h"

#include <QCoreApplication>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Runs a tool to its end, its output thrown away.
bool quietly(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool run(const QString &program, const QStringList &args)
{
    if (quietly(program, args))
        return true;
    std::fprintf(stderr, "%s failed\n", qPrintable(program));
    return false;
}

// `cp -a` or `rsync -a`, then the copy's file system flushed to disk.
void copyAndSync(const QString &program, const QStringList &args, const QString &target)
{
    if (run(program, args))
        run(QStringLiteral("sync"), {QStringLiteral("-f"), target});
}

void removeTree(const QString &path)
{
    QDir(path).removeRecursively();
}

// What other writes are waiting for the disk goes before a timed run.
void flushDisk(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // SOLBECK_BENCH_YEARS makes a smaller store for a quick look.
    const int years = qEnvironmentVariableIntValue("SOLBECK_BENCH_YEARS") > 0 ? qEnvironmentVariableIntValue("SOLBECK_BENCH_YEARS") : 10;
    const int documents = 1000, runs = 5;
    BenchStore bench;
    const QString store = workPaths().dataFolder;
    createPresenceFile();
    const QStringList items = backupstore::generate(store, years, documents);
    std::printf("store: %d years x %d documents, %d files\n", years, documents,
                int(backupstore::tree(store).size()));
    if (!quietly(QStringLiteral("rsync"), {QStringLiteral("--version")})) {
        std::printf("rsync is not installed (scripts/setup installs it)\n");
        return 1;
    }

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
    const Paired created = paired(runs, [&] {
        if (backUpDataFolder(store, backup) != BackupOutcome::Created)
            std::fprintf(stderr, "backup failed\n");
    }, [&] { copyAndSync(QStringLiteral("cp"), {QStringLiteral("-a"), store, cpTarget}, cpTarget); }, [&] {
        removeTree(cpTarget);
        removeTree(backup);
        flushDisk(place);
    });
    reportPaired("new backup (goal <= 1.5x)", "cp -a, sync -f", created);

    // The same change of 1 % of the item files before each pair, refreshed
    // by both: `prepare` runs before each side, so every second call makes
    // a new change (the first of each pair, the warm-up's included).
    const QString rsyncTarget = place + QStringLiteral("/rsync");
    removeTree(cpTarget);
    if (platform::checkFileExist(backup) != 2 && backUpDataFolder(store, backup) != BackupOutcome::Created)
        std::fprintf(stderr, "backup failed\n");
    run(QStringLiteral("rsync"), {QStringLiteral("-a"), store + u'/', rsyncTarget});
    int prepared = 0, changes = 0;
    qsizetype changedFiles = 0;
    const Paired refreshed = paired(runs, [&] {
        MirrorCounts counts;
        if (backUpDataFolder(store, backup, &counts) != BackupOutcome::Refreshed)
            std::fprintf(stderr, "refresh failed\n");
        else if (counts.copiedFiles != changedFiles)
            std::fprintf(stderr, "the refresh copied %d files of %d changed\n", counts.copiedFiles, int(changedFiles));
    }, [&] {
        copyAndSync(QStringLiteral("rsync"), {QStringLiteral("-a"), store + u'/', rsyncTarget}, rsyncTarget);
    }, [&] {
        if (prepared++ % 2 == 0)
            changedFiles = backupstore::change(store, items.mid(changes++), 100).size();
        flushDisk(place);
    });
    reportPaired("refresh after 1 % changed", "rsync -a of the change, sync -f", refreshed);
    std::printf("  %-40s %.1f %% of the new backup\n", "the refresh", 100.0 * refreshed.wall / created.wall);
    removeTree(rsyncTarget);

    // The import's goal covers the copy, the check and the swap; deleting
    // the old store afterwards is reported on its own (an unlink costs what
    // the file system makes it cost: with online discard, a lot).
    // Timed by hand: the import's own time ends at the swap.
    std::vector<double> importTimes, cpBackTimes, deleteTimes, ratios;
    QTemporaryDir cpBack;
    const QString cpCopy = cpBack.filePath(QStringLiteral("copy"));
    const auto importOnce = [&] {
        flushDisk(place);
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
    };
    const auto cpBackOnce = [&] {
        removeTree(cpCopy);
        flushDisk(place);
        QElapsedTimer t;
        t.start();
        run(QStringLiteral("cp"), {QStringLiteral("-a"), backup, cpCopy});
        cpBackTimes.push_back(t.nsecsElapsed() / 1e6);
    };
    for (int i = 0; i < runs; ++i) {
        if (i % 2 == 0) {
            importOnce();
            cpBackOnce();
        } else {
            cpBackOnce();
            importOnce();
        }
        ratios.push_back(importTimes.back() / std::max(cpBackTimes.back(), 1e-6));
    }
    std::printf("  %-40s wall %9.2f ms | %-36s wall %9.2f ms | ratio wall %.2f (goal <= 2x)\n",
                "import (copy, check, swap)", medianOf(importTimes), "cp -a of the backup", medianOf(cpBackTimes),
                medianOf(ratios));
    std::printf("  %-40s wall %9.2f ms\n", "then deleting the old store", medianOf(deleteTimes));
    removeTree(cpTarget);
    removeTree(backup);
    return 0;
}
