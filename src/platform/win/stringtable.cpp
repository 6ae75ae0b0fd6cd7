/*
 * Builds the table in two passes: tokenizeResource splits the whole text first, then each line
 * must prove to be an unquoted number followed by a quoted text.
 */
#include "stringtable.h"

#include "resourcetext.h"

namespace resources {

bool parseStringTable(const QString &text, QHash<int, QString> *out, QString *error)
{
    // Filled locally, so *out keeps its old content when a line fails.
    QHash<int, QString> table;
    QList<ResourceLine> lines;
    if (!tokenizeResource(text, &lines, error))
        return false;
    for (const ResourceLine &rl : lines) {
        const QList<Token> &tok = rl.tokens;
        const int ln = rl.number - 1;
        int id = 0;
        if (tok.size() != 2 || !tokenToInt(tok.at(0), &id) || !tok.at(1).quoted) {
            *error = QStringLiteral("line %1: expected: <id> \"<text>\"").arg(ln + 1);
            return false;
        }
        // Without this check insert would silently replace the earlier text.
        if (table.contains(id)) {
            *error = QStringLiteral("line %1: string %2 is defined twice").arg(ln + 1).arg(id);
            return false;
        }
        table.insert(id, tok.at(1).text);
    }
    *out = table;
    return true;
}

} // namespace resources
