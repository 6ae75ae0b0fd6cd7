// Loading the customer register with 10,000 customers (Tokuisaki.dst on the
// local disk), against reading and decoding the file's bytes alone; then the
// order page's party picker over 5,000 customers: its load against the same
// raw read, and a prefix search. Prints medians.
#include "benchstore.h"
#include "benchtiming.h"
#include "master/dlgselectclient.h"
#include "master/dlgtokuisakiregist.h"
#include "store/clientfile.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kCustomers = 10000;
// An odd count, so the median is one measured run.
constexpr int kRuns = 11;


} // namespace

int main(int argc, char *argv[])
{
    // Must come before QApplication is constructed, which picks the platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const BenchStore store;

    QByteArray bytes;
    for (int i = 0; i < kCustomers; ++i) {
        ClientRecord r;
        // The counter is padded to five digits (42 becomes 00042), which fixes how many readings
        // the prefix search below can match.
        r.field(ClientReading) = QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼｬ ｿﾌﾄ%1").arg(i, 5, 10, QChar(u'0'));
        r.field(ClientName) = QStringLiteral("株式会社ソフト表計算サービス%1").arg(i);
        r.field(ClientPostcode) = QStringLiteral("100-0001");
        r.field(ClientAddress) = QStringLiteral("東京都千代田区千代田1-1");
        r.field(ClientTel) = QStringLiteral("03-1234-5678");
        r.field(ClientFax) = QStringLiteral("03-1234-5679");
        r.field(ClientMail) = QStringLiteral("info%1@example.jp").arg(i);
        r.field(ClientOther) = QStringLiteral("締め日 20日<>支払 翌月末");
        r.field(ClientHonor) = QStringLiteral("御中");
        r.field(ClientAddress2) = QStringLiteral("ソフトビル 5F");
        // Each record ends in CR LF. The cut to 5,000 customers below counts these ends, so no
        // field may contain one.
        bytes += sjis::encode(r.toLine()) + "\r\n";
    }
    const QString path = getTokuisakiDst();
    {
        // The block closes the file, so all its bytes are written out before the first read.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }

    // The floor for both loads: open, read and decode, with no splitting or rows. The size goes
    // into g_sink so that the result counts as used.
    const double raw = medianMs(kRuns, [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        g_sink = g_sink + sjis::decode(f.readAll()).size();
    });
    CDlgTokuisakiRegist dlg;
    // Set before show(), so that no window appears. Showing happens outside the timing, which
    // leaves only the repeated showAll() calls in the figure.
    dlg.setAttribute(Qt::WA_DontShowOnScreen);
    dlg.show();   // builds the list as the user opens it
    const double load = medianMs(kRuns, [&] { g_sink = g_sink + dlg.showAll(); });
    std::printf("customer register, %d customers (%lld bytes)\n", kCustomers, qlonglong(bytes.size()));
    std::printf("  %-36s %8.2f ms\n", "read and decode Tokuisaki.dst", raw);
    std::printf("  %-36s %8.2f ms   ratio %.2f (goal: at most 3)\n", "showAll (lock, read, split, rows)", load,
                load / raw);

    // The party picker: the first 5,000 customers.
    constexpr int kParties = 5000;
    // Each step moves end past one CR LF: a first line with its CR at byte 118 puts end at 120.
    // After 5,000 steps it is the start of customer 5,000. kParties must not exceed kCustomers, or
    // indexOf returns -1 and the scan starts again near the front.
    qsizetype end = 0;
    for (int i = 0; i < kParties; ++i)
        end = bytes.indexOf("\r\n", end) + 2;
    const QByteArray half = bytes.left(end);
    {
        QFile f(path);
        // WriteOnly empties the file first, so the 10,000 customers are gone from here on and the
        // register has to be timed before this.
        f.open(QIODevice::WriteOnly);
        f.write(half);
    }
    // Measured anew, because the file is now shorter and the earlier figure would flatter the
    // picker's ratio.
    const double partyRaw = medianMs(kRuns, [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        g_sink = g_sink + sjis::decode(f.readAll()).size();
    });
    CDlgSelectClientB picker;
    picker.m_nPosX = 100;
    picker.m_nPosY = 100;
    picker.setAttribute(Qt::WA_DontShowOnScreen);
    picker.show();   // placed and loaded as the order page opens it
    const double partyLoad = medianMs(kRuns, [&] { g_sink = g_sink + picker.loadClients(); });
    int found = 0;
    // The prefix ends in 01, which fits the readings 01000 to 01999, so 1,000 of the 5,000
    // customers. Each run overwrites found, and the last count is printed.
    const double partySearch =
        medianMs(kRuns, [&] { found = picker.searchClient(ClientReading, QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼｬ ｿﾌﾄ01"), false); });
    std::printf("party picker, %d customers (%lld bytes)\n", kParties, qlonglong(half.size()));
    std::printf("  %-36s %8.2f ms\n", "read and decode Tokuisaki.dst", partyRaw);
    std::printf("  %-36s %8.2f ms   ratio %.2f (goal: at most 3)\n", "load (lock, read, rows)", partyLoad,
                partyLoad / partyRaw);
    std::printf("  %-36s %8.2f ms   %d found\n", "prefix search on the reading", partySearch, found);
    return 0;
}
