// Loading the customer register with 10,000 customers (Tokuisaki.dst on the
// local disk), against reading and decoding the file's bytes alone. Prints
// medians.
#include "benchstore.h"
#include "benchtiming.h"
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
constexpr int kRuns = 11;


} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const BenchStore store;

    QByteArray bytes;
    for (int i = 0; i < kCustomers; ++i) {
        ClientRecord r;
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
        bytes += sjis::encode(r.toLine()) + "\r\n";
    }
    const QString path = getTokuisakiDst();
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }

    const double raw = medianMs(kRuns, [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        g_sink = g_sink + sjis::decode(f.readAll()).size();
    });
    CDlgTokuisakiRegist dlg;
    dlg.setAttribute(Qt::WA_DontShowOnScreen);
    dlg.show();   // builds the list as the user opens it
    const double load = medianMs(kRuns, [&] { g_sink = g_sink + dlg.showAll(); });
    std::printf("customer register, %d customers (%lld bytes)\n", kCustomers, qlonglong(bytes.size()));
    std::printf("  %-36s %8.2f ms\n", "read and decode Tokuisaki.dst", raw);
    std::printf("  %-36s %8.2f ms   ratio %.2f (goal: at most 3)\n", "showAll (lock, read, split, rows)", load,
                load / raw);
    return 0;
}
