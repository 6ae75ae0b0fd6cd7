// Makes the data store of a start-up bench run: `startup_store FOLDER ROWS`
// sets up FOLDER as the documents folder (the program's personal folder and
// data store inside it, as a first start makes them) and writes ROWS
// estimates into this year's index: the estimate list is the start page
// of a store without basic settings.
#include "store/dockind.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: startup_store FOLDER ROWS\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int rows = QString::fromLocal8Bit(argv[2]).toInt();
    const platform::DocumentsFolderSeam::Installer documents(folder);
    const platform::MessageBoxSeam::Installer boxes([](const platform::MessageBoxRequest &r) {
        std::fprintf(stderr, "box: %s\n", qPrintable(r.text));
        return int(IDOK);
    });
    setupWorkFolders();
    if (!createDataFolders())
        return 1;
    if (rows <= 0)
        return 0;
    const QString year = QString::number(QDate::currentDate().year());
    const DocKind &kind = docKind(u'M');
    const QString dir = platform::joinPath(docKindFolder(kind), year);
    QDir().mkpath(dir);
    QByteArray bytes;
    for (int i = 0; i < rows; ++i) {
        QStringList c(30);
        const int month = 12 - i * 12 / rows;
        c[0] = QStringLiteral("1");
        c[1] = QStringLiteral("M%1-%2").arg(year.right(2)).arg(100000 + i);
        c[2] = year;
        c[3] = QStringLiteral("%1月%2日").arg(month, 2, 10, QChar(u'0')).arg(1 + i % 28, 2, 10, QChar(u'0'));
        c[4] = QStringLiteral("山田　太郎");
        c[5] = QStringLiteral("株式会社ソフト表計算サービス%1").arg(i % 977);
        c[6] = QStringLiteral("御中");
        c[7] = QStringLiteral("事務所移転に伴うネットワーク機器一式の設置工事");
        c[8] = QStringLiteral("1,%1,000").arg(100 + i % 900);
        c[9] = QStringLiteral("123,400");
        c[10] = c[8];
        c[11] = QStringLiteral("10");
        c[12] = QStringLiteral("800,000#0#0#0");
        c[13] = QStringLiteral("23.5");
        c[15] = QStringLiteral("1");
        c[16] = QStringLiteral("まだ");
        bytes += sjis::encode(c.join(u'\t')) + "\r\n";
    }
    QFile out(platform::joinPath(dir, kind.indexFileName(year)));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return 1;
    return 0;
}
