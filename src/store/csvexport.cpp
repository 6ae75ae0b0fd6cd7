/*
 * Turns the cells of a CsvTable into quoted CSV lines and writes them in one go. Both list exports
 * only decide which rows go out, then share writeList, which picks the columns and builds the
 * lines; the customer export builds its own lines with a fixed set of columns. The two ways meet
 * in writeLines, which encodes the whole text before it touches the disk. A failure comes back as
 * false or -1, with its reason in *error if the caller passed one.
 */
#include "csvexport.h"

#include "store/sharedfile.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"

#include <cerrno>

namespace {

// Every line ends with CR LF; the whole text goes out at once so that a
// character Shift-JIS lacks stops the export before any byte is written.
bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    const QString text = joinedLines<QString>(lines);
    bool ok = true;
    const QByteArray bytes = sjis::encode(text, &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("Shift-JIS で表せない文字があるため、CSVファイルを作れません。");
        return false;
    }
    if (!platform::writeFileReplacing(path, bytes)) {
        // errno is copied at once: building the message below may make calls that change it.
        const int failure = errno;
        if (error)
            *error = QStringLiteral("CSVファイル「%1」を書き込めませんでした。\n%2")
                         .arg(path, platform::writeFailureText(failure));
        return false;
    }
    return true;
}

QString quotedWithComma(const QString &text)
{
    return csvQuoted(text) + u',';
}

bool writeList(const CsvTable &table, const QList<int> &rows, const QString &path,
               const QStringList &headerLines, int skip1, int skip2, QString *error)
{
    if (!table.hasHeader) {
        if (error)
            *error = QStringLiteral("一覧に見出しがありません。");
        return false;
    }
    // Counting starts at 1 to pass over the row numbers, and a skip of -1 equals no column. Five
    // titles with skip1 = 2 and skip2 = -1 give columns 1, 3 and 4.
    QList<int> columns;
    for (int c = 1; c < table.titles.size(); ++c)
        if (c != skip1 && c != skip2)
            columns << c;

    QStringList lines;
    lines.reserve(headerLines.size() + rows.size() + 2);
    for (const QString &h : headerLines)
        lines << csvQuoted(h);
    lines << QStringLiteral("\"以下、リスト表示\"");
    QString line;
    for (int c : columns)
        line += quotedWithComma(table.titles.at(c));
    lines << line;
    for (int row : rows) {
        line.clear();
        // Without a cell function each value is written as "" and its comma, so the columns still
        // line up with the titles.
        for (int c : columns)
            line += quotedWithComma(table.cell ? table.cell(row, c) : QString());
        lines << line;
    }
    return writeLines(path, lines, error);
}

} // namespace

void quoteCsvField(QString &text)
{
    text.replace(u'"', QStringLiteral("\"\""));
}

QString csvQuoted(const QString &text)
{
    // Quoting works on a copy because quoteCsvField changes its argument: a"b becomes "a""b".
    QString s = text;
    quoteCsvField(s);
    return u'"' + s + u'"';
}

bool exportListCsv(const CsvTable &table, const QString &path, const QStringList &headerLines, int skip1,
                   int skip2, QString *error)
{
    QList<int> rows;
    rows.reserve(table.rowCount);
    for (int r = 0; r < table.rowCount; ++r)
        rows << r;
    return writeList(table, rows, path, headerLines, skip1, skip2, error);
}

bool exportListCsvSelect(const CsvTable &table, const QList<int> &selectedRows, const QString &path,
                         const QStringList &headerLines, int skip1, int skip2, QString *error)
{
    return writeList(table, selectedRows, path, headerLines, skip1, skip2, error);
}

int exportClientCsv(const CsvTable &table, const QString &path, QString *error)
{
    QStringList lines;
    lines.reserve(table.rowCount + 1);
    lines << QStringLiteral("\"よみがな\",\"得意先名\",\"郵便番号\",\"住所\",\"住所\",\"電話番号\",\"FAX\",\"メール\",");
    for (int row = 0; row < table.rowCount; ++row) {
        QString line;
        // The bounds must match the eight titles in the fixed line above.
        for (int c = 1; c <= 8; ++c)
            line += quotedWithComma(table.cell ? table.cell(row, c) : QString());
        lines << line;
    }
    // An empty register still writes its title line and returns 0, so only a negative result means
    // failure.
    return writeLines(path, lines, error) ? table.rowCount : -1;
}
