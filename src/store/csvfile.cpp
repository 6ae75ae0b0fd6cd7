/*
 * Reads and writes TAB-separated lines on top of TextFile. A successful readLine replaces the
 * stored fields, which getField then serves until the next one.
 */
#include "csvfile.h"

#include "store/textroutines.h"

QStringList CCsvFile::splitLine(const QString &line, int columns)
{
    QStringList out;
    if (columns > 0)
        splitFixedByChar(u'\t', columns, out, line);
    else
        splitByChar(out, line, u'\t');
    return out;
}

bool CCsvFile::readLine(QString &line)
{
    QString raw;
    while (readString(raw)) {
        if (raw.isEmpty())
            continue;
        // Split into the fields' own storage: reading a large index then
        // makes no list per line.
        if (m_columns > 0)
            splitFixedByChar(u'\t', m_columns, m_fields, raw);
        else
            splitByChar(m_fields, raw, u'\t');
        line = raw;
        return true;
    }
    return false;
}

bool CCsvFile::readFields()
{
    QString line;
    return readLine(line);
}

QString CCsvFile::getField(int index) const
{
    // A line split at every TAB may have fewer fields than the caller expects; asking beyond them
    // gives an empty text.
    if (index < 0 || index >= m_fields.size())
        return QString();
    return m_fields.at(index);
}

QString CCsvFile::joinFields(const QStringList &fields)
{
    return fields.join(u'\t');
}

bool CCsvFile::writeLine(const QStringList &fields)
{
    // Nothing is escaped, so a TAB inside a field reads back as a field boundary.
    return writeString(joinFields(fields) + u'\n');
}
