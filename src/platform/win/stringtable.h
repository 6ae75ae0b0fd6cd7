#pragma once
// The string table: texts by numeric id, kept in src/resources/strings.txt,
// one line per string:   57344 "ソルベック"
// (UTF-8; escapes \" \\ \n \t; '#' starts a comment line).

#include <QHash>
#include <QString>

namespace resources {

// The text of string id; empty when the table has no such string.
QString loadString(int id);
bool hasString(int id);

// Reads a string table from its text. On failure returns false and sets
// *error to "line N: reason".
bool parseStringTable(const QString &text, QHash<int, QString> *out, QString *error);

} // namespace resources
