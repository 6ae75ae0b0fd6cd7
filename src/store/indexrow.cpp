/*
 * Takes index lines apart at their TABs and joins them again, both as text and as undecoded CP932
 * bytes. A row read through StoredIndex starts as a pointer into the shared file bytes, and text()
 * decodes it once a text view is wanted. A parsed row holds its line and the column ends, and
 * split() turns either into a list of columns. setColumn() leaves the list as the row's one
 * source, so readers test m_file, m_text and split before choosing where to look. The free
 * functions below find, compare and place lines without making rows.
 */
#include "indexrow.h"
#include "indexscan.h"

#include "platform/core/cp932.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The TABs of a line sixteen bytes at a time: a list reads a few columns of
// each of thousands of stored lines, most of them some way into the line.
#if defined(__SSE2__)
inline unsigned tabsIn16(const char *p)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\t'))));
}
#endif

// Where column i (> 0) of the bytes [p, end) starts; null when they hold
// fewer TABs.
const char *columnStart(const char *p, const char *end, int i)
{
#if defined(__SSE2__)
    // Whole blocks alone are loaded, so no read passes end; i carries what is left to count into
    // the byte loop.
    for (; end - p >= 16; p += 16) {
        // Bit k stands for p[k], and mask &= mask - 1 drops the lowest bit, so TABs are met in
        // order. For "ab\tcd\t" at the block's start and i = 2, bit 2 takes i to 1 and bit 5 gives
        // p + 6.
        for (unsigned mask = tabsIn16(p); mask; mask &= mask - 1) {
            if (--i == 0)
                return p + __builtin_ctz(mask) + 1;
        }
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\t' && --i == 0)
            return p + 1;
    }
    // Null differs from an empty last column: a TAB as the last byte gives end itself.
    return nullptr;
}

// The count of a byte in [p, end).
qsizetype countOf(const char *p, const char *end, char byte)
{
    qsizetype n = 0;
    while (const auto *at = static_cast<const char *>(std::memchr(p, byte, size_t(end - p)))) {
        ++n;
        p = at + 1;
    }
    return n;
}

// Where the columns of a line end: one walk, then a list of their size.
QList<int> columnEnds(QStringView line)
{
    QVarLengthArray<int, 64> ends;
    const char16_t *const begin = line.utf16();
    const char16_t *const stop = begin + line.size();
    for (const char16_t *c = begin; c != stop; ++c) {
        if (*c == u'\t')
            ends.append(int(c - begin));
    }
    // The last column has no TAB after it, so the line's length closes it: "a\tbc\t" gives 1, 4,
    // 5, three columns with the last one empty.
    ends.append(int(line.size()));
    return QList<int>(ends.begin(), ends.end());
}

} // namespace

IndexRow::IndexRow(QStringList columns) : m_text(new Text)
{
    m_text->columns = std::move(columns);
    m_text->split = true;
}

IndexRow IndexRow::parse(const QString &line)
{
    IndexRow row;
    // columnEnds would give an empty line one empty column; leaving m_text null makes size() 0.
    if (line.isEmpty())
        return row;
    row.m_text = new Text;
    row.m_text->line = line;
    row.m_text->ends = columnEnds(line);
    return row;
}

QByteArrayView IndexRow::storedLine() const
{
    return QByteArrayView(m_line, m_size);
}

const IndexRow::Text &IndexRow::text() const
{
    if (!m_text) {
        m_text = new Text;
        // An empty stored line keeps its ends empty, which agrees with the 0 that size() gives for
        // it.
        if (m_file && m_size > 0) {
            const QByteArrayView bytes = storedLine();
            m_text->line = sjis::decode(bytes.data(), bytes.size());
            m_text->ends = columnEnds(m_text->line);
        }
    }
    return *m_text;
}

IndexRow::Text &IndexRow::split() const
{
    text();
    Text &t = *m_text;
    if (!t.split) {
        // columnView() reads the line and ends while split is false, so the list is filled apart
        // and the flag set last.
        QStringList columns;
        columns.reserve(t.ends.size());
        for (int i = 0; i < t.ends.size(); ++i)
            columns.append(columnView(i).toString());
        t.columns = std::move(columns);
        t.split = true;
    }
    return t;
}

QString IndexRow::line() const
{
    // Decoded for this call and not kept, so writing out many stored rows leaves no text in them.
    if (m_file && !m_text) {
        const QByteArrayView bytes = storedLine();
        return sjis::decode(bytes.data(), bytes.size());
    }
    if (!m_text)
        return QString();
    return m_text->split ? m_text->columns.join(u'\t') : m_text->line;
}

int IndexRow::size() const
{
    // The bytes answer even when the text has been made: setColumn() drops m_file, so they are
    // current as long as it is set.
    if (m_file) {
        if (m_size == 0)
            return 0;
        const QByteArrayView line = storedLine();
        return int(countOf(line.cbegin(), line.cend(), '\t')) + 1;
    }
    if (!m_text)
        return 0;
    return int(m_text->split ? m_text->columns.size() : m_text->ends.size());
}

QByteArrayView IndexRow::storedColumn(int i) const
{
    // A negative i must stop here, since indexLineColumn takes it as column 0.
    if (!m_file || i < 0 || m_size == 0)
        return {};
    return indexLineColumn(storedLine(), i);
}

QStringView IndexRow::columnView(int i) const
{
    if (!m_text && !m_file)
        return QStringView();
    const Text &t = text();
    if (t.split)
        return i >= 0 && i < t.columns.size() ? QStringView(t.columns.at(i)) : QStringView();
    if (i < 0 || i >= t.ends.size())
        return QStringView();
    // A column starts one past the TAB that ends the one before: with ends 1, 4, 5 column 1 starts
    // at 2 and is 2 long.
    const int from = i == 0 ? 0 : t.ends.at(i - 1) + 1;
    return QStringView(t.line).mid(from, t.ends.at(i) - from);
}

void IndexRow::prefetchBounds(int i) const
{
    if (m_file) {
        __builtin_prefetch(m_line);
    } else if (m_text && !m_text->split && i >= 0 && i < m_text->ends.size()) {
        __builtin_prefetch(m_text->ends.constData() + i);
    }
}

void IndexRow::prefetchColumn(int i) const
{
    // Reckons about 8 bytes to a column and leaves the first 64 to prefetchBounds: i = 20 in a
    // line of 300 bytes asks for offsets 64, 128 and 192. Going on to columnView() instead would
    // decode and keep the whole line.
    if (m_file && !m_text) {
        // The line's bytes up to a column some way in.
        for (int at = 64; at < m_size && at < 8 * i + 64; at += 64)
            __builtin_prefetch(m_line + at);
        return;
    }
    __builtin_prefetch(columnView(i).data());
}

QString IndexRow::column(int i) const
{
    if (m_file && !m_text) {
        const QByteArrayView bytes = storedColumn(i);
        return sjis::decode(bytes.data(), bytes.size());
    }
    if (!m_text)
        return QString();
    if (m_text->split)
        return m_text->columns.value(i);
    if (i == 0 && m_text->ends.size() == 1)
        return m_text->line;   // the line is its one column
    return columnView(i).toString();
}

const QStringList &IndexRow::columns() const
{
    // The list lives in the row's shared text, so the reference holds until the row is changed or
    // destroyed.
    return split().columns;
}

void IndexRow::setColumn(int i, const QString &text)
{
    if (i < 0)
        return;
    // The columns must be made while m_file still holds the bytes they are decoded from.
    split();
    // An explicitly shared pointer does not copy on write by itself; without this, copies of the
    // row would change too. The reference t is taken afterwards because detaching may replace the
    // Text.
    m_text.detach();
    m_file.reset();
    m_line = nullptr;
    m_size = 0;
    Text &t = *m_text;
    t.line.clear();
    t.ends.clear();
    while (t.columns.size() <= i)
        t.columns.append(QString());
    t.columns[i] = text;
}

void IndexRow::setColumns(int first, const QStringList &texts)
{
    for (int k = 0; k < texts.size(); ++k)
        setColumn(first + k, texts.at(k));
}

int IndexRow::unstorableColumn() const
{
    if (m_file && !m_text) {
        // A stored line holds no TAB inside a column nor a LF; a lone CR it may.
        const QByteArrayView line = storedLine();
        // The TABs before the CR number its column: "a\tb\rc" gives 1.
        const auto cr = std::find(line.begin(), line.end(), '\r');
        return cr == line.end() ? -1 : int(std::count(line.begin(), cr, '\t'));
    }
    for (int i = 0; i < size(); ++i) {
        const QStringView c = columnView(i);
        if (c.contains(u'\t') || c.contains(u'\r') || c.contains(u'\n'))
            return i;
    }
    return -1;
}

namespace {

// Column i of a line held as text or as bytes; empty beyond the line.
template <typename View, typename Tab>
View lineColumn(View line, int i, Tab tab)
{
    qsizetype from = 0;
    for (int k = 0; k < i; ++k) {
        from = line.indexOf(tab, from);
        if (from < 0)
            return View();
        ++from;
    }
    // from is at most the line's size, reached after a closing TAB, where the column comes out
    // empty. An i below 0 skips the loop and gives column 0.
    const qsizetype to = line.indexOf(tab, from);
    return line.sliced(from, (to < 0 ? line.size() : to) - from);
}

} // namespace

QString indexLineColumn(const QString &line, int i)
{
    return lineColumn(QStringView(line), i, u'\t').toString();
}

QStringView indexLineColumnView(const QString &line, int i)
{
    return lineColumn(QStringView(line), i, u'\t');
}

QByteArrayView indexLineColumn(QByteArrayView line, int i)
{
    // The scans of a large index call this for every line.
    if (line.isEmpty())
        return {};
    const char *const end = line.end();
    const char *const from = i <= 0 ? line.data() : columnStart(line.data(), end, i);
    if (!from)
        return {};
    // columnStart gives the place after the TAB, so the column ends at next - 1.
    const char *const next = columnStart(from, end, 1);
    return QByteArrayView(from, (next ? next - 1 : end) - from);
}

// The caller's array needs room for count views, and they point into the line's bytes.
int splitIndexLine(QByteArrayView line, int count, QByteArrayView *columns)
{
    const char *p = line.data();
    const char *const end = line.end();
    int n = 0;
    while (n < count) {
        const char *const next = columnStart(p, end, 1);
        columns[n++] = QByteArrayView(p, (next ? next - 1 : end) - p);
        if (!next)
            break;
        p = next;
    }
    return n;
}

bool indexRowGoesBefore(QByteArrayView line, const DocKind &kind, QByteArrayView orderKey)
{
    const QByteArrayView key = indexLineColumn(line, kind.orderColumn);
    const qsizetype n = std::min(key.size(), orderKey.size());
    const int c = n ? std::memcmp(key.data(), orderKey.data(), size_t(n)) : 0;
    // Where the common bytes are equal the length decides: against the order key "2024", a line
    // with "2024" or "202" has the row go before it, one with "20245" does not. A line too short
    // to have the order column has an empty key, so the row goes before it as well.
    return c < 0 || (c == 0 && key.size() <= orderKey.size());
}

int indexInsertPosition(const QList<QByteArray> &lines, const DocKind &kind, QByteArrayView orderKey)
{
    for (int i = 0; i < lines.size(); ++i) {
        if (indexRowGoesBefore(QByteArrayView(lines.at(i)), kind, orderKey))
            return i;
    }
    return int(lines.size());
}

bool IndexLineScan::next(QByteArrayView &line)
{
    const char *const p = m_bytes.data();
    const qsizetype n = m_bytes.size();
    while (m_pos < n) {
        const qsizetype from = m_pos;
        const auto *nl = static_cast<const char *>(std::memchr(p + from, '\n', size_t(n - from)));
        const qsizetype end = nl ? nl - p : n;
        // Moved on before the line is judged, so an empty line is passed over and the loop still
        // ends.
        m_pos = nl ? end + 1 : n;
        // One CR is taken off, and not from before the line's start: "a\r\r\n" gives "a\r", and
        // "\r\n" counts as empty.
        const qsizetype stop = end > from && p[end - 1] == '\r' ? end - 1 : end;
        if (stop > from) {
            line = QByteArrayView(p + from, stop - from);
            return true;
        }
    }
    return false;
}

QByteArrayView findIndexLine(QByteArrayView bytes, QByteArrayView number)
{
    const auto holds = [&](QByteArrayView, QByteArrayView rest) { return indexscan::numberIs(rest, number); };
    // An empty number is held by a line without a TAB too: every line is looked at.
    if (number.isEmpty())
        return scanIndexNumbers(bytes, holds);
    return indexscan::linesWithNumberHead(bytes, number, holds);
}

StoredIndex::StoredIndex(QByteArray bytes) : m_file(new IndexRow::File)
{
    m_file->bytes = std::move(bytes);
}

IndexRow StoredIndex::row(QByteArrayView line) const
{
    IndexRow row;
    // Sharing the file keeps the bytes alive for the row even after this StoredIndex is gone; line
    // must therefore be a view into those same bytes.
    row.m_file = m_file;
    row.m_line = line.data();
    row.m_size = int(line.size());
    return row;
}

qsizetype StoredIndex::linesAtMost() const
{
    // The one more is for a last line without LF; empty lines count too, so "a\n\nb" gives 3 for
    // two rows.
    return countOf(m_file->bytes.cbegin(), m_file->bytes.cend(), '\n') + 1;
}

QList<IndexRow> StoredIndex::rows() const
{
    return rowsAs<IndexRow>([](IndexRow row) { return row; });
}
