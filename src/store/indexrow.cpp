#include "indexrow.h"

#include "platform/core/cp932.h"

#include <algorithm>
#include <cstring>

IndexRow IndexRow::parse(const QString &line)
{
    if (line.isEmpty())
        return IndexRow();
    return IndexRow(line.split(u'\t'));
}

QString IndexRow::line() const { return m_columns.join(u'\t'); }

void IndexRow::setColumn(int i, const QString &text)
{
    if (i < 0)
        return;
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
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString &c = m_columns.at(i);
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

QByteArrayView indexLineColumn(QByteArrayView line, int i)
{
    return lineColumn(line, i, '\t');
}

int indexInsertPosition(const QList<QByteArray> &lines, const DocKind &kind, QByteArrayView orderKey)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArrayView key = indexLineColumn(QByteArrayView(lines.at(i)), kind.orderColumn);
        const qsizetype n = std::min(key.size(), orderKey.size());
        const int c = n ? std::memcmp(key.data(), orderKey.data(), size_t(n)) : 0;
        if (c < 0 || (c == 0 && key.size() <= orderKey.size()))
            return i;
    }
    return int(lines.size());
}
