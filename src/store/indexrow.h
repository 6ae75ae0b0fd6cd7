#pragma once
// One line of a year index as its columns: the one codec through which
// every reader and writer of any index (editors, lists, renderers, the
// management dialog, deletion, recall) takes a row apart and puts it back.
//
// A row keeps every column it was read with, the ones no reader understands
// and any beyond the kind's count included, so a row that is read and
// written again is the same text (and, through the text file, the same
// bytes). Where each field stands in a kind's row is told by the column
// tables (doccolumns.h); the column that orders the rows by the kind table.
//
// Stored rows never hold a TAB, CR or LF inside a column: rows built here
// refuse them (storable()), so a written line never splits or swallows one.

#include "platform/core/cp932.h"
#include "store/dockind.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QSharedData>
#include <QVarLengthArray>
#include <QString>

#include <cstring>
#include <QStringList>
#include <QStringView>

class StoredIndex;

class IndexRow
{
public:
    IndexRow() = default;
    explicit IndexRow(QStringList columns);

    // The columns of a line, split at every TAB; an empty line gives none,
    // a line ending in a TAB an empty last column (so line() gives it back).
    // The row keeps the line itself and where its columns end: reading an
    // index makes no text per column (lists and searches read thousands of
    // rows and look at a few columns of each).
    static IndexRow parse(const QString &line);
    // The columns joined by TABs, nothing added or left out.
    QString line() const;

    int size() const;
    bool isEmpty() const { return size() == 0; }
    // Every column as a text of its own (made at the first call).
    const QStringList &columns() const;

    // Column i; "" beyond the row.
    QString column(int i) const;
    // Column i as a view into the row (valid while the row is unchanged).
    QStringView columnView(int i) const;
    // Calls f with column i as a text view valid during the call: a row read
    // from a file decodes just that column, on the stack, and keeps nothing
    // (a list reads a few columns of every row of a year).
    template <typename F>
    decltype(auto) withColumn(int i, F &&f) const;
    // Ask the processor for where column i lies, and for its text, ahead of
    // reading it: a pass over many rows no longer in the order they were
    // read in otherwise waits on memory for each row, twice.
    void prefetchBounds(int i) const;
    void prefetchColumn(int i) const;
    // Sets column i, adding empty columns up to it where the row is shorter.
    void setColumn(int i, const QString &text);
    // Sets the columns from `first` on to the texts, one each.
    void setColumns(int first, const QStringList &texts);

    // The column every kind has at the same place.
    QString number() const { return column(kIndexNumberColumn); }

    // The first column that holds a TAB, CR or LF (it would break the line);
    // -1 when every column can be stored.
    int unstorableColumn() const;

    // A row read from an index's bytes (StoredIndex) keeps its line as those
    // bytes until it is changed; its texts are decoded when asked for.
    bool isStored() const { return bool(m_file); }
    // The stored bytes of column i (empty beyond the row); only for a
    // stored row.
    QByteArrayView storedColumn(int i) const;

    friend bool operator==(const IndexRow &a, const IndexRow &b) { return a.columns() == b.columns(); }

private:
    friend class StoredIndex;
    struct Text;
    struct File;

    const Text &text() const;
    Text &split() const;
    QByteArrayView storedLine() const;

    // A stored row is its line's place in its file's bytes (shared by every
    // row read with it); its text is made at the first text view and kept.
    // Any other row is its text: a parsed line and where its columns end, or
    // (built or changed) its list of columns.
    QExplicitlySharedDataPointer<File> m_file;
    const char *m_line = nullptr;
    int m_size = 0;
    mutable QExplicitlySharedDataPointer<Text> m_text;
};
// Rows move in bulk when a list of them grows or is sorted.
Q_DECLARE_TYPEINFO(IndexRow, Q_RELOCATABLE_TYPE);

struct IndexRow::File : QSharedData {
    QByteArray bytes;
};

struct IndexRow::Text : QSharedData {
    QString line;
    QList<int> ends;
    QStringList columns;
    bool split = false;   // the columns are the row (the line and ends may be left)
};

template <typename F>
decltype(auto) IndexRow::withColumn(int i, F &&f) const
{
    if (m_file && !m_text) {
        const QByteArrayView bytes = storedColumn(i);
        QVarLengthArray<char16_t, 256> units(bytes.size());
        const qsizetype n = sjis::decodeInto(bytes.data(), bytes.size(), units.data());
        return f(QStringView(units.data(), n));
    }
    return f(columnView(i));
}

// An index read whole as its bytes: the rows made from its lines share them
// (no copy nor decode of each line, no text per row).
class StoredIndex
{
public:
    explicit StoredIndex(QByteArray bytes);
    QByteArrayView bytes() const { return m_file->bytes; }
    // The row of a line of bytes() (a view into them, without its line end).
    IndexRow row(QByteArrayView line) const;
    // Every non-empty line as a row, in file order (IndexLineScan's lines).
    QList<IndexRow> rows() const;
    // The same, each row made into a T by `make(IndexRow)` as it is read: a
    // list of T with no list of rows between.
    template <typename T, typename Make>
    QList<T> rowsAs(Make make) const;

private:
    // At least the count of non-empty lines (a list's reserve).
    qsizetype linesAtMost() const;

    QExplicitlySharedDataPointer<IndexRow::File> m_file;
};

// Column i of a stored line without splitting all of it ("" beyond the line):
// the writers and the number tests look at one or two columns of thousands of
// lines and keep each line's text as it is.
QString indexLineColumn(const QString &line, int i);
// The same as a view into the line (valid while the line is).
QStringView indexLineColumnView(const QString &line, int i);
// The same over a line's stored bytes (a TAB is never part of a double-byte
// character): the save looks at the lines of a large index undecoded.
QByteArrayView indexLineColumn(QByteArrayView line, int i);
// The first `count` columns of a line's bytes into `columns` (fewer where
// the line has fewer; an empty line has one, empty); gives how many.
int splitIndexLine(QByteArrayView line, int count, QByteArrayView *columns);

// Where a row goes into an index: before the first line, from the top, whose
// order column is less than or equal to the row's by CP932 bytes (unsigned,
// a prefix is the smaller), else at the end. So the newest date stands first
// and, among equal dates, the one saved last. `lines` are stored lines as
// their bytes, `orderKey` the row's order column encoded.
int indexInsertPosition(const QList<QByteArray> &lines, const DocKind &kind, QByteArrayView orderKey);
// The same rule for one stored line: the row goes before it.
bool indexRowGoesBefore(QByteArrayView line, const DocKind &kind, QByteArrayView orderKey);

// The lines of an index's bytes one by one, each a view without its line end
// (CR LF, or LF alone), empty ones skipped as every reader skips them: the
// save and the number look-ups scan a large index where it was read, with no
// copy nor decode of each line.
class IndexLineScan
{
public:
    explicit IndexLineScan(QByteArrayView bytes) : m_bytes(bytes) {}
    // The next non-empty line; FALSE past the last.
    bool next(QByteArrayView &line);
    // Where the line returned last ends, its line end included.
    qsizetype position() const { return m_pos; }

private:
    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

template <typename T, typename Make>
QList<T> StoredIndex::rowsAs(Make make) const
{
    QList<T> out;
    out.reserve(linesAtMost());
    IndexLineScan scan(bytes());
    QByteArrayView line;
    while (scan.next(line))
        out.append(make(row(line)));
    return out;
}

// The first line of an index's bytes whose number column is `number`, as
// its bytes; empty when there is none.
QByteArrayView findIndexLine(QByteArrayView bytes, QByteArrayView number);

// Calls `f(line, rest)` for each non-empty line of an index's bytes, `rest`
// being the line from its number column on (null for a line without a TAB),
// until `f` says TRUE; gives that line (empty when none). The look-ups run it
// over every line of a large index: one memchr for each line's end, the
// short first column walked byte by byte, the number compared where it
// starts.
template <typename F>
QByteArrayView scanIndexNumbers(QByteArrayView bytes, F f)
{
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
        const auto *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *const lineEnd = nl ? nl : end;
        const char *const stop = lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        if (stop > p) {
            const char *from = p;
            while (from < stop && *from != '\t')
                ++from;
            const QByteArrayView rest = from < stop ? QByteArrayView(from + 1, stop - from - 1) : QByteArrayView();
            const QByteArrayView line(p, stop - p);
            if (f(line, rest))
                return line;
        }
        p = nl ? nl + 1 : end;
    }
    return {};
}

// The column that starts a line's `rest` (as scanIndexNumbers gives it).
inline QByteArrayView columnAtStart(QByteArrayView rest)
{
    const auto *tab = static_cast<const char *>(rest.isEmpty() ? nullptr : std::memchr(rest.data(), '\t', size_t(rest.size())));
    return tab ? rest.first(tab - rest.data()) : rest;
}
