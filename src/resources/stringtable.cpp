/*
 * Turns the embedded strings.txt into a map from id to text. The first look-up by id loads and
 * parses it, and later ones read the same map.
 */
#include "stringtable.h"

#include "resourcefiles.h"
#include "resourcetext.h"

#include <QtDebug>

namespace resources {

bool parseStringTable(const QString &text, QHash<int, QString> *out, QString *error)
{
    // Filled aside and handed over only at the end, so a bad line leaves *out as it was.
    QHash<int, QString> table;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int ln = 0; ln < lines.size(); ++ln) {
        QString line = lines.at(ln);
        // Splitting at \n leaves the \r of a CRLF line end.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (isBlankOrComment(line))
            continue;
        QList<Token> tok;
        QString why;
        int id = 0;
        if (!tokenizeLine(line, &tok, &why)) {
            *error = QStringLiteral("line %1: %2").arg(ln + 1).arg(why);
            return false;
        }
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
    // Runs once, on the first call; a failure is logged and not retried. One bad line leaves h
    // empty, so no id is found.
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

// An unknown id gives a null QString; hasString() tells it from an empty text.
QString loadString(int id)
{
    return table().value(id);
}

bool hasString(int id)
{
    return table().contains(id);
}

} // namespace resources
