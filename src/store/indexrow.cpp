#include "indexrow.h"

#include "platform/core/cp932.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

IndexRow IndexRow::parse(const QString &line)
{
    IndexRow row;
    if (line.isEmpty())
        return row;
    row.m_line = line;
    // One walk over the line; the ends then go into a list of their size.
    QVarLengthArray<int, 64> ends;
    const auto *const begin = reinterpret_cast<const char16_t *>(line.utf16());
    const char16_t *const stop = begin + line.size();
    for (const char16_t *c = begin; c != stop; ++c) {
        if (*c == u'\t')
            ends.append(int(c - begin));
    }
    ends.append(int(line.size()));
    row.m_ends = QList<int>(ends.begin(), ends.end());
    return row;
}

QString IndexRow::line() const { return m_split ? m_columns.join(u'\t') : m_line; }

QStringView IndexRow::columnView(int i) const
{
    if (m_split)
        return i >= 0 && i < m_columns.size() ? QStringView(m_columns.at(i)) : QStringView();
    if (i < 0 || i >= m_ends.size())
        return QStringView();
    const int from = i == 0 ? 0 : m_ends.at(i - 1) + 1;
    return QStringView(m_line).mid(from, m_ends.at(i) - from);
}

void IndexRow::prefetchBounds(int i) const
{
    if (!m_split && i >= 0 && i < m_ends.size())
        __builtin_prefetch(m_ends.constData() + i);
}

void IndexRow::prefetchColumn(int i) const
{
    __builtin_prefetch(columnView(i).data());
}

QString IndexRow::column(int i) const
{
    if (m_split)
        return m_columns.value(i);
    if (i == 0 && m_ends.size() == 1)
        return m_line;   // the line is its one column
    return columnView(i).toString();
}

void IndexRow::split() const
{
    if (m_split)
        return;
    QStringList columns;
    columns.reserve(m_ends.size());
    for (int i = 0; i < m_ends.size(); ++i)
        columns.append(columnView(i).toString());
    m_columns = std::move(columns);
    m_split = true;
}

const QStringList &IndexRow::columns() const
{
    split();
    return m_columns;
}

void IndexRow::setColumn(int i, const QString &text)
{
    if (i < 0)
        return;
    split();
    m_line.clear();
    m_ends.clear();
    while (m_columns.size() <= i)
        m_columns.append(QString());
    m_columns[i] = text;
}

void IndexRow::setColumns(int first, const QStringList &texts)
{
    for (int k = 0; k < texts.size(); ++k)
        setColumn(first + k, texts.at(k));
}

int IndexRow::unstorableColumn() const
{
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
    // memchr straight: the scans of a large index call this for every line.
    if (line.isEmpty())
        return {};
    const char *p = line.data();
    const char *const end = p + line.size();
    for (int k = 0; k < i; ++k) {
        const auto *tab = static_cast<const char *>(std::memchr(p, '\t', size_t(end - p)));
        if (!tab)
            return {};
        p = tab + 1;
    }
    const auto *tab = static_cast<const char *>(std::memchr(p, '\t', size_t(end - p)));
    return QByteArrayView(p, (tab ? tab : end) - p);
}

bool indexRowGoesBefore(QByteArrayView line, const DocKind &kind, QByteArrayView orderKey)
{
    const QByteArrayView key = indexLineColumn(line, kind.orderColumn);
    const qsizetype n = std::min(key.size(), orderKey.size());
    const int c = n ? std::memcmp(key.data(), orderKey.data(), size_t(n)) : 0;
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
        m_pos = nl ? end + 1 : n;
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
    const qsizetype n = number.size();
    return scanIndexNumbers(bytes, [&](QByteArrayView, QByteArrayView rest) {
        return rest.size() >= n && (rest.size() == n || rest[n] == '\t') &&
               (n == 0 || std::memcmp(rest.data(), number.data(), size_t(n)) == 0);
    });
}
