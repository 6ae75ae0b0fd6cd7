#pragma once
// A text file of TAB-separated lines with a column count fixed at
// construction: 0 splits at every TAB; N > 0 gives exactly N fields, the last
// taking the rest of the line.

#include "platform/core/textfile.h"

#include <QStringList>

class CCsvFile : public TextFile
{
public:
    explicit CCsvFile(int columns = 0) : m_columns(columns) {}

    // Reads the next non-empty line and splits it into the fields. FALSE at
    // the end of the file (the fields are then left as they were). Empty
    // lines are skipped: a line after an empty one is never lost.
    bool readLine(QString &line);
    bool readFields();

    QString getField(int index) const;
    const QStringList &fields() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    int columns() const { return m_columns; }

    static QString joinFields(const QStringList &fields);
    // Writes the joined fields and a line end.
    bool writeLine(const QStringList &fields);
    using TextFile::writeLine;

    // Lines from the present position to the end, empty lines included; then
    // back to the start of the file.
    int countLines() { return TextFile::countLines(); }

    // Splits one line the way readLine does.
    static QStringList splitLine(const QString &line, int columns);

private:
    const QChar m_separator = u'\t';
    int m_columns = 0;
    QStringList m_fields;
};
