/*
 * Turns resource text into numbered token lists. tokenizeResource cuts the text at each LF, drops
 * the lines isBlankOrComment accepts and hands the others to tokenizeLine, which scans one
 * character at a time. The first bad line ends the whole run, and its reason gets the line number
 * in front. No state is kept between calls.
 */
#include "resourcetext.h"

#include <QStringList>

namespace resources {

bool isBlankOrComment(const QString &line)
{
    // Trimming first lets an indented # start a comment. A # after other text is an ordinary
    // character, so 12 # x gives three tokens.
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(QLatin1Char('#'));
}

bool tokenizeResource(const QString &text, QList<ResourceLine> *lines, QString *error)
{
    lines->clear();
    const QStringList raw = text.split(QLatin1Char('\n'));
    for (int i = 0; i < raw.size(); ++i) {
        QString line = raw.at(i);
        // With the CR left on, a backslash ending the line would be reported as an unknown escape.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (isBlankOrComment(line))
            continue;
        ResourceLine rl;
        rl.number = i + 1;
        QString why;
        if (!tokenizeLine(line, &rl.tokens, &why)) {
            *error = QStringLiteral("line %1: %2").arg(rl.number).arg(why);
            return false;
        }
        lines->append(std::move(rl));
    }
    return true;
}

bool tokenizeLine(const QString &line, QList<Token> *tokens, QString *error)
{
    tokens->clear();
    const int n = line.size();
    int i = 0;
    while (i < n) {
        const QChar c = line.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token tok;
        if (c == QLatin1Char('"')) {
            tok.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar d = line.at(i);
                if (d == QLatin1Char('"')) {
                    closed = true;
                    ++i;
                    break;
                }
                if (d == QLatin1Char('\\')) {
                    if (i + 1 >= n) {
                        *error = QStringLiteral("backslash at the end of the line");
                        return false;
                    }
                    const QChar e = line.at(i + 1);
                    if (e == QLatin1Char('n'))
                        tok.text += QLatin1Char('\n');
                    else if (e == QLatin1Char('t'))
                        tok.text += QLatin1Char('\t');
                    else if (e == QLatin1Char('"') || e == QLatin1Char('\\'))
                        tok.text += e;
                    else {
                        *error = QStringLiteral("unknown escape \\%1").arg(e);
                        return false;
                    }
                    i += 2;
                    continue;
                }
                tok.text += d;
                ++i;
            }
            if (!closed) {
                *error = QStringLiteral("missing closing quote");
                return false;
            }
            // Two texts need a blank between them: "a""b" fails here instead of giving two tokens.
            if (i < n && !line.at(i).isSpace()) {
                *error = QStringLiteral("text directly after a closing quote");
                return false;
            }
        } else {
            while (i < n && !line.at(i).isSpace()) {
                if (line.at(i) == QLatin1Char('"')) {
                    *error = QStringLiteral("quote inside a word");
                    return false;
                }
                tok.text += line.at(i);
                ++i;
            }
        }
        tokens->append(tok);
    }
    return true;
}

bool tokenToInt(const Token &t, int *value)
{
    // A quoted "12" stays a text. Words such as 0x10 and numbers too large for int fail below, and
    // *value then keeps what it had.
    if (t.quoted)
        return false;
    bool ok = false;
    const int v = t.text.toInt(&ok, 10);
    if (ok)
        *value = v;
    return ok;
}

} // namespace resources
