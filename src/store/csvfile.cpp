#include "csvfile.h"

QStringList CCsvFile::splitLine(const QString &line, int columns)
{
    QStringList out;
    if (columns > 0) {
        out.reserve(columns);
        qsizetype pos = 0;
        for (int i = 0; i < columns; ++i) {
            if (pos >= line.size()) {
                out << QString();
                continue;
            }
            const qsizetype tab = line.indexOf(u'\t', pos);
            if (tab < 0 || i == columns - 1) {
                out << line.mid(pos);
                pos = line.size();
                continue;
            }
            out << line.mid(pos, tab - pos);
            pos = tab + 1;
        }
        return out;
    }
    qsizetype pos = 0;
    while (pos < line.size()) {
        const qsizetype tab = line.indexOf(u'\t', pos);
        if (tab < 0) {
            out << line.mid(pos);
            break;
        }
        out << line.mid(pos, tab - pos);
        pos = tab + 1;
    }
    return out;
}

bool CCsvFile::readLine(QString &line)
{
    QString raw;
    while (readString(raw)) {
        if (raw.isEmpty())
            continue;
        m_fields = splitLine(raw, m_columns);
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
    return writeString(joinFields(fields) + u'\n');
}
