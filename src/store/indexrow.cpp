#include "indexrow.h"

#include "platform/core/cp932.h"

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

QString indexLineColumn(const QString &line, int i)
{
    qsizetype from = 0;
    for (int k = 0; k < i; ++k) {
        from = line.indexOf(u'\t', from);
        if (from < 0)
            return QString();
        ++from;
    }
    const qsizetype to = line.indexOf(u'\t', from);
    return line.mid(from, to < 0 ? -1 : to - from);
}

int indexInsertPosition(const QStringList &lines, const DocKind &kind, const QString &orderKey)
{
    // Rows of one day stand together: each run of equal keys is compared once.
    QString previous;
    bool before = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString key = indexLineColumn(lines.at(i), kind.orderColumn);
        if (i == 0 || key != previous) {
            before = sjis::compareBytes(key, orderKey) <= 0;
            previous = key;
        }
        if (before)
            return i;
    }
    return int(lines.size());
}
