#include "stringtable.h"

#include "resourcetext.h"
#include "resources/resourcefiles.h"

#include <QtDebug>

namespace resources {

bool parseStringTable(const QString &text, QHash<int, QString> *out, QString *error)
{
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
        if (table.contains(id)) {
            *error = QStringLiteral("line %1: string %2 is defined twice").arg(ln + 1).arg(id);
            return false;
        }
        table.insert(id, tok.at(1).text);
    }
    *out = table;
    return true;
}

namespace {
const QHash<int, QString> &table()
{
    static const QHash<int, QString> t = [] {
        QHash<int, QString> h;
        QString text, error;
        if (!readResourceText(QStringLiteral(":/strings.txt"), &text))
            qCritical("string table: strings.txt is not embedded");
        else if (!parseStringTable(text, &h, &error))
            qCritical("string table: %s", qPrintable(error));
        return h;
    }();
    return t;
}
} // namespace

QString loadString(int id)
{
    return table().value(id);
}

bool hasString(int id)
{
    return table().contains(id);
}

} // namespace resources
