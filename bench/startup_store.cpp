// Makes the data store of a start-up bench run: `startup_store FOLDER ROWS`
// sets up FOLDER as the documents folder (the program's personal folder and
// data store inside it, as a first start makes them) and writes ROWS
// estimates into this year's index: the estimate list is the start page
// of a store without basic settings.
#include "benchindex.h"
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
    for (int i = 0; i < rows; ++i)
        bytes += benchIndexLine(u'M', year, i, rows, 30);
    QFile out(platform::joinPath(dir, kind.indexFileName(year)));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return 1;
    return 0;
}
