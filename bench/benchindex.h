#pragma once
// One line of a generated year index, as the benches fill their stores: row
// i of `rows`, issued in the year's months from December down, amounts and
// customers varying, CP932 with CR LF. `columns` is the row's field count
// (31 for invoices, 30 for the other kinds).
#include "platform/core/cp932.h"

#include <QByteArray>
#include <QStringList>

inline QByteArray benchIndexLine(QChar letter, const QString &year, int i, int rows, int columns)
{
    QStringList f(columns);
    f[0] = QStringLiteral("1");
    f[1] = QStringLiteral("%1%2-%3").arg(letter).arg(year.right(2)).arg(100000 + i);
    f[2] = year;
    f[3] = QStringLiteral("%1月%2日").arg(12 - i * 12 / rows, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0'));
    f[4] = QStringLiteral("山田　太郎");
    f[5] = QStringLiteral("株式会社ソフト表計算サービス%1").arg(i % 977);
    f[6] = QStringLiteral("御中");
    f[7] = QStringLiteral("事務所移転に伴うネットワーク機器一式の設置工事");
    f[8] = QStringLiteral("1,%1,000").arg(100 + i % 900);
    f[9] = QStringLiteral("123,400");
    f[10] = f[8];
    f[11] = QStringLiteral("10");
    f[12] = QStringLiteral("800,000#0#0#0");
    f[13] = QStringLiteral("23.5");
    f[15] = QStringLiteral("1");
    f[16] = QStringLiteral("まだ");
    if (columns > 30)
        f[17] = QStringLiteral("未収");
    return sjis::encode(f.join(u'\t')) + "\r\n";
}
