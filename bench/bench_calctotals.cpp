// Speed of the line-item table's work without a window: the totals over a
// full table of 200 pairs, and the paste of 100 pairs (pauses off).
//
// Run: ./bench_calctotals

#include "model/lineitemtable.h"
#include "platform/core/env.h"
#include "platform/core/messagebox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

namespace {

// Pair p takes the two rows 2p and 2p + 1, so pair 3 fills rows 6 and 7. The caller must keep
// pairs within the table's pair count, since nothing is checked here.
void fill(PairedRowModel &m, int pairs)
{
    for (int p = 0; p < pairs; ++p) {
        const int u = 2 * p;
        // Every tenth pair (p = 9, 19, ...) holds only a subtotal caption with mixed blanks, its
        // second row left empty: 200 pairs give 180 items and 20 subtotals.
        if (p % 10 == 9) {
            m.SetCellText(u, 1, QStringLiteral(" 　 【 小 計 】 "));
            continue;
        }
        m.SetCellText(u, 1, QStringLiteral("品目 %1").arg(p));
        m.SetCellText(u, 2, QStringLiteral("2.5"));
        m.SetCellText(u, 3, QStringLiteral("個"));
        m.SetCellText(u, 4, QStringLiteral("1,234"));
        m.SetCellText(u + 1, 1, QStringLiteral("詳細 %1").arg(p));
        m.SetCellText(u + 1, 4, QStringLiteral("800"));
    }
}

// Mean milliseconds per run since the timer's start. The timer runs on, so call this straight
// after the measured loop.
double perRun(QElapsedTimer &timer, int runs)
{
    return double(timer.nsecsElapsed()) / 1e6 / runs;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const platform::PauseSeam::Installer noPauses([](int) {});
    const platform::MessageBoxSeam::Installer okBoxes([](const platform::MessageBoxRequest &) { return int(IDOK); });

    LineItemTable table;
    table.setHowClass('S');
    table.setUpRows(0);   // 200 pairs
    table.binding().taxRate = QStringLiteral("10");
    table.binding().taxMode = TaxAdded;
    fill(table.model(), table.model().pairCount());

    const int totalsRuns = 2000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < totalsRuns; ++i)
        CalcTotals(table.model(), 'S', table.binding());
    const double totalsMs = perRun(timer, totalsRuns);

    // The clipboard text of 100 pairs, pasted into an empty table.
    LineItemTable source;
    source.setHowClass('S');
    source.setUpRows(0);
    // Only pairs 0 to 99 are filled, which are rows 0 to 199, the range selected next.
    fill(source.model(), 100);
    source.model().selectRange(0, 199);
    const QString clip = source.OnCopy();

    const int pasteRuns = 50;
    double pasteMs = 0;
    for (int i = 0; i < pasteRuns; ++i) {
        // A new table for each run, so no paste lands on the rows of the one before.
        LineItemTable target;
        target.setHowClass('S');
        target.setUpRows(0);
        target.undo().SaveUndoTable(false);
        target.model().setSelected(0, true);
        // Restarted after the setup, so that only SelectPaste is counted and summed.
        timer.restart();
        target.SelectPaste(clip, 0);
        pasteMs += double(timer.nsecsElapsed()) / 1e6;
    }
    pasteMs /= pasteRuns;

    std::printf("CalcTotals, 200 pairs:             %.3f ms per run (%d runs)\n", totalsMs, totalsRuns);
    std::printf("Paste of 100 pairs, pauses off:    %.3f ms per run (%d runs)\n", pasteMs, pasteRuns);
    std::printf("Subtotal of the full table:        %s\n", qPrintable(table.binding().subtotal));
    return 0;
}
