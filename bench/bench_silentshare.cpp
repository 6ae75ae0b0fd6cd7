// How long a document save takes to tell the user something when the data
// store's SMB share stops answering altogether: the test share's server is
// stopped (SambaShare::setServerAnswering), so every call through the FUSE
// mount that reaches the server waits for the client's time-out and fails
// with EIO. Real time throughout: no pause is shortened.
//
// Each timed save runs in a fresh store on the share holding one invoice
// saved while the share answered; then the server is stopped and the save
// timed: a new invoice, or the stored one saved again with a change. A third
// save stops the server itself in the middle, when it holds the index lock
// and is about to write the new invoice's item file, and is timed from that
// moment: what a save that took its locks meets. For each it prints the
// seconds until it returned, when each message box came and what it said,
// the error-log records, and the lock folders and temporaries left behind
// (read once the server answers again). Boxes are recorded and answered
// with their first button, never shown. A run is one save of each; min,
// median and max over the runs close the report.
//
//   cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
//   cmake --build build -j8 --target bench_silentshare
//   build/bench/bench_silentshare [runs (3)] [seconds stopped before a save that starts silent (5)]
//
// Needs root, /dev/fuse, smbd and smbnetfs (scripts/setup), as the store
// tests on the share do, and one share at a time. A save can take minutes.
#include "store/docstore.h"
#include "store/workfolders.h"

#include "benchtiming.h"
#include "helper_store.h"

#include "platform/core/messagebox.h"

#include <QCoreApplication>
#include <QDate>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

// Interrupted, the bench lets the server answer again, or its stopped
// processes would outlive it.
const SambaShare *g_share = nullptr;
void resumeAndEnd(int signal)
{
    if (g_share)
        g_share->setServerAnswering(true);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

struct Box {
    double at = 0;  // seconds into the save
    QString caption, text;
};

struct Outcome {
    double seconds = 0;
    DocSaveStatus status = DocSaveStatus::Failed;
    std::vector<Box> boxes;
    QStringList logs;
    QStringList left;  // lock folders and temporaries
};

const QChar kLetter = u'S';  // invoices

QString thisYear() { return QString::number(QDate::currentDate().year()); }

Document invoice(const QString &number)
{
    Document d = newDocument(docKind(kLetter));
    const QDate today = QDate::currentDate();
    d.taxMode = 1;
    d.number = number;
    d.year = thisYear();
    d.date = QStringLiteral("%1月%2日").arg(today.month(), 2, 10, QChar(u'0')).arg(today.day(), 2, 10, QChar(u'0'));
    d.staff = QStringLiteral("担当ソ");
    d.customer = QStringLiteral("株式会社表");
    d.honorific = QStringLiteral("御中");
    d.subject = QStringLiteral("件名　能登");
    d.amount = QStringLiteral("11,000");
    d.tax = QStringLiteral("1,000");
    d.lineTotal = QStringLiteral("10,000");
    d.rate = QStringLiteral("10");
    d.costTotal = QStringLiteral("6,000");
    d.taxRounding = 1;
    d.margin = QStringLiteral("40.0");
    d.remarks = QStringLiteral("一行目<>二行目<><>0");
    d.items = {{0, {QStringLiteral("品目ソ"), QStringLiteral("1"), QStringLiteral("式"), QStringLiteral("10,000"),
                    QStringLiteral("10,000")}}};
    return d;
}

const char *statusName(DocSaveStatus s)
{
    switch (s) {
    case DocSaveStatus::Saved: return "Saved";
    case DocSaveStatus::Failed: return "Failed";
    case DocSaveStatus::HeldElsewhere: return "HeldElsewhere";
    case DocSaveStatus::Cancelled: return "Cancelled";
    default: return "refused";
    }
}

// Whether a folder can be made and removed through the mount: the share
// answers again, past the client's memory of the failures.
bool shareAnswers(const QString &mount, int waitMs)
{
    const QByteArray probe = QFile::encodeName(mount + QStringLiteral("/answer-probe"));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < waitMs) {
        if (::mkdir(probe.constData(), 0777) == 0 || errno == EEXIST) {
            if (::rmdir(probe.constData()) == 0)
                return true;
        }
        QThread::msleep(500);
    }
    return false;
}

// Lock folders and writers' temporaries under a folder as the server keeps
// it on its disk.
QStringList leftIn(const QString &root)
{
    QStringList left;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (p.contains(QStringLiteral("_lock")) || p.contains(QStringLiteral("_tmp")))
            left << p.mid(root.size() + 1);
    }
    left.sort();
    return left;
}

enum class Save { New, Again, StoppedInside };
const Save kSaves[] = {Save::New, Save::Again, Save::StoppedInside};

const char *label(Save save)
{
    switch (save) {
    case Save::New: return "new invoice";
    case Save::Again: return "stored one saved again";
    case Save::StoppedInside: return "new, stops mid-save";
    }
    return "";
}

// One save with the server stopped, in a store of its own that holds one
// invoice saved while the share answered: that invoice saved again with a
// change, or a new invoice under the next number proposed.
std::optional<Outcome> silentSave(SambaShare &share, Save save, int settleMs)
{
    const bool again = save == Save::Again;
    TestStore store;
    Outcome out;
    QElapsedTimer clock;
    const platform::MessageBoxSeam::Installer boxes([&](const platform::MessageBoxRequest &r) {
        out.boxes.push_back({clock.isValid() ? clock.elapsed() / 1000.0 : -1, r.caption, r.text});
        return platform::firstButton(r.flags);
    });
    const DocKind &kind = docKind(kLetter);
    const std::optional<QString> first = proposeDocumentNumber(kind, thisYear());
    if (!first) {
        std::printf("  no number proposed on the answering share\n");
        return std::nullopt;
    }
    Document stored = invoice(*first);
    if (!saveDocument(stored, {false, stored.year, stored.number}).ok()) {
        std::printf("  the first save failed on the answering share\n");
        return std::nullopt;
    }
    Document doc = stored;
    DocStoredState state{true, stored.year, stored.number, stored.stored};
    if (again) {
        doc.subject = QStringLiteral("件名　変更");
    } else {
        const std::optional<QString> next = proposeDocumentNumber(kind, thisYear());
        if (!next) {
            std::printf("  no second number proposed\n");
            return std::nullopt;
        }
        doc = invoice(*next);
        state = {false, doc.year, doc.number};
    }
    out.boxes.clear();

    bool stopped = false;
    const auto stop = [&] {
        stopped = share.setServerAnswering(false);
        if (!stopped)
            std::printf("  the server could not be stopped\n");
        return stopped;
    };
    // Inside: the index lock and the number's are held, nothing is written.
    const DocWriteSeam::Installer inside([&](DocWrite write, const QString &) {
        if (save == Save::StoppedInside && write == DocWrite::ItemFile && !stopped && stop())
            clock.start();
        return true;
    });
    if (save != Save::StoppedInside) {
        if (!stop())
            return std::nullopt;
        // What the client remembers of the last answers (the kernel's
        // attribute cache) has gone stale by the time a user saves.
        QThread::msleep(settleMs);
        clock.start();
    }

    std::atomic<bool> done = false;
    std::thread ticker([&] {
        for (int s = 1; !done; ++s) {
            for (int i = 0; i < 600 && !done; ++i)
                QThread::msleep(100);
            if (!done) {
                std::printf("    ... still saving after %d s\n", s * 60);
                std::fflush(stdout);
            }
        }
    });
    const DocSaveResult r = saveDocument(doc, state);
    out.seconds = clock.elapsed() / 1000.0;
    done = true;
    ticker.join();
    out.status = r.status;

    if (!stopped) {
        std::printf("  the save never reached its item file: the server was not stopped\n");
        return std::nullopt;
    }
    share.setServerAnswering(true);
    if (!shareAnswers(share.mounted(0), 120000))
        std::printf("  the share does not answer 120 s after the server was resumed\n");
    out.left = leftIn(TestStore::asStored(workPaths().dataFolder));
    out.logs = TestStore::errorLogs();
    return out;
}

void printOutcome(Save save, const Outcome &o)
{
    std::printf("  %-26s %8.1f s  %s\n", label(save), o.seconds, statusName(o.status));
    for (const Box &b : o.boxes)
        std::printf("    box at %6.1f s [%s] %s\n", b.at, qPrintable(b.caption),
                    qPrintable(QString(b.text).replace(u'\n', QStringLiteral(" / "))));
    for (const QString &l : o.logs)
        std::printf("    log: %s\n", qPrintable(QString(l).replace(u'\n', QStringLiteral(" / "))));
    for (const QString &l : o.left)
        std::printf("    left: %s\n", qPrintable(l));
    std::fflush(stdout);
}

void printSummary(const char *what, const std::vector<double> &s)
{
    if (s.empty())
        return;
    const auto [min, max] = std::minmax_element(s.begin(), s.end());
    std::printf("  %-26s min %7.1f s  median %7.1f s  max %7.1f s  (%zu runs)\n", what, *min, medianOf(s), *max,
                s.size());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const int settleMs = argc > 2 ? std::max(0, atoi(argv[2])) * 1000 : 5000;

    SambaShare share;
    if (!share.isUp()) {
        std::printf("no SMB share here: %s\n", qPrintable(share.reason()));
        return 1;
    }
    TestStore::useShare(&share);
    g_share = &share;
    std::signal(SIGINT, resumeAndEnd);
    std::signal(SIGTERM, resumeAndEnd);
    std::printf("share %s; invoices of %s; %d runs; the server stopped %d s before a save that starts silent\n",
                qPrintable(share.mounted(0)), qPrintable(thisYear()), runs, settleMs / 1000);

    std::vector<double> seconds[std::size(kSaves)];
    for (int run = 1; run <= runs; ++run) {
        std::printf("run %d\n", run);
        for (size_t i = 0; i < std::size(kSaves); ++i) {
            std::printf("  %s ...\n", label(kSaves[i]));
            std::fflush(stdout);
            const std::optional<Outcome> o = silentSave(share, kSaves[i], settleMs);
            if (!o)
                return 1;
            printOutcome(kSaves[i], *o);
            seconds[i].push_back(o->seconds);
        }
    }
    std::printf("summary (seconds until the save returned)\n");
    for (size_t i = 0; i < std::size(kSaves); ++i)
        printSummary(label(kSaves[i]), seconds[i]);
    return 0;
}
