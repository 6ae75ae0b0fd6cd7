// Painting a list page: the invoice list of a year of 10,000 documents,
// 36 rows in view, painted whole (header and rows) into an image, against a
// QTableWidget of the same size, columns, row height and texts. Prints the
// medians of wall clock and CPU time and their ratios. With a file name as
// its argument it also saves the page as painted there (a PNG), to look at.
#include "benchindex.h"
#include "benchstore.h"
#include "benchtiming.h"
#include "controls/colorlist.h"
#include "lists/listpage.h"
#include "store/dockind.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableWidget>

namespace {

constexpr int kLines = 10000;
constexpr int kVisibleRows = 36;
constexpr int kRuns = 41;

QByteArray makeIndex(const QString &year)
{
    QByteArray out;
    for (int i = 0; i < kLines; ++i)
        out += benchIndexLine(u'S', year, i, kLines, 31);
    return out;
}

void paintInto(QWidget *w, QImage &image)
{
    QPainter p(&image);
    w->render(&p);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchStore store;
    const platform::PauseSeam::Installer noPauses([](int) {});
    const QString year = QStringLiteral("2025");
    const DocKind &kind = docKind(u'S');
    const QString folder = platform::joinPath(docKindFolder(kind), year);
    QDir().mkpath(folder);
    QFile f(platform::joinPath(folder, kind.indexFileName(year)));
    f.open(QIODevice::WriteOnly);
    f.write(makeIndex(year));
    f.close();

    QWidget parent;
    CDlgMgSeikyuE page;
    page.Create(&parent);
    page.loadIndexTable(year);
    CMyListCtrl *list = page.list();
    parent.resize(1300, 1000);
    page.resize(1300, 1000);
    parent.show();
    page.show();
    const int headerHeight = list->GetHeaderCtrl()->LayoutHeight();
    const int frame = 2 * list->frameWidth();
    list->setGeometry(list->x(), list->y(), 1180, headerHeight + kVisibleRows * list->rowHeight() + frame);

    // The same rows in a plain table widget.
    QTableWidget table(kLines, list->GetColumnCount());
    QStringList captions;
    list->GetColumnTitles(captions);
    table.setHorizontalHeaderLabels(captions);
    table.verticalHeader()->hide();
    table.verticalHeader()->setDefaultSectionSize(list->rowHeight());
    table.horizontalHeader()->setFixedHeight(headerHeight);
    for (int c = 0; c < list->GetColumnCount(); ++c)
        table.setColumnWidth(c, list->GetColumnWidth(c));
    for (int r = 0; r < kLines; ++r)
        for (int c = 0; c < list->GetColumnCount(); ++c)
            table.setItem(r, c, new QTableWidgetItem(list->GetItemText(r, c)));
    table.resize(list->size());
    table.show();

    if (argc > 1)
        page.grab().save(QString::fromLocal8Bit(argv[1]));
    QImage image(list->size(), QImage::Format_RGB32);
    paintInto(list, image);   // first paints: fonts and glyphs loaded for both
    paintInto(&table, image);
    const auto both = [](auto work) { return std::pair{medianMs(kRuns, work), medianCpuMs(kRuns, work)}; };
    const auto listPaint = both([&] { paintInto(list, image); });
    const auto tablePaint = both([&] { paintInto(&table, image); });
    std::printf("paint a list page of %d rows (%d in view, %dx%d): %.2f ms (QTableWidget %.2f ms, %.2fx); CPU %.2f ms "
                "against %.2f ms, %.2fx\n",
                kLines, kVisibleRows, list->width(), list->height(), listPaint.first, tablePaint.first,
                listPaint.first / tablePaint.first, listPaint.second, tablePaint.second,
                listPaint.second / tablePaint.second);
    return 0;
}
