#pragma once
// CSV files written from what a list shows (the document lists and the
// customer register): Shift-JIS, CR LF, every value in double quotes with
// its double quotes doubled, every title and row value followed by a comma.
// Values are the texts the list shows, never the data files.
//
// The file is written beside the chosen name, flushed to disk, and renamed
// over it only when every step of that succeeded
// (platform::writeFileReplacing), so the chosen name holds either what it
// held before or the whole new file, never a part of it, nor an empty file
// on a full disk.
//
// A list control is handed over as a CsvTable (csvTableOf reads one from any
// list control of the platform layer: GetColumnTitles, GetHeaderCtrl,
// GetItemCount, GetItemText).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Doubles every double quote, in place.
void quoteCsvField(QString &text);
// The text with its quotes doubled, enclosed in double quotes.
QString csvQuoted(const QString &text);

// What a list shows: whether it has a header, its column titles (each as the
// header gives it into a 255-byte buffer) and, for each row, the text of a
// cell (asked row by row, column by column, only while writing).
struct CsvTable {
    bool hasHeader = true;
    QStringList titles;
    int rowCount = 0;
    std::function<QString(int row, int column)> cell;
};

template <class List>
CsvTable csvTableOf(const List &list)
{
    CsvTable table;
    table.hasHeader = list.GetHeaderCtrl() != nullptr;
    list.GetColumnTitles(table.titles);
    table.rowCount = list.GetItemCount();
    table.cell = [&list](int row, int column) { return list.GetItemText(row, column); };
    return table;
}

// A document list: each header line quoted on its own line (no comma), the
// fixed line "以下、リスト表示", the title line and one line per row. Column
// 0 (the row numbers) and the two columns named (-1: none) are left out.
// exportListCsv writes every row; exportListCsvSelect the rows given (the
// selected rows, in the order the list shows them). FALSE, with nothing
// written, when the list has no header or the file cannot be written;
// *error then says why (a full disk as a full disk).
bool exportListCsv(const CsvTable &table, const QString &path, const QStringList &headerLines, int skip1,
                   int skip2, QString *error = nullptr);
bool exportListCsvSelect(const CsvTable &table, const QList<int> &selectedRows, const QString &path,
                         const QStringList &headerLines, int skip1, int skip2, QString *error = nullptr);

// The customer register: the fixed title line, then columns 1 to 8 of every
// row. The number of rows written, or -1 when the file cannot be written.
int exportClientCsv(const CsvTable &table, const QString &path, QString *error = nullptr);
