/*
 * Builds the keypad's number text from the text and selection passed in and keeps no state between
 * calls, so the caller must store each result.
 */
#include "model/numberkeypad.h"

#include "store/textroutines.h"

QString keypadKey(const QString &text, int selectionStart, int selectionEnd, QChar key)
{
    if (text.size() > 10)
        return text;
    const bool caretAtStart = selectionStart == 0 && selectionEnd == 0;
    if (text != u"0" && caretAtStart) {
        QString next = text;
        if (key == u'.') {
            next += key;
        } else if (key == u'-') {
            next.prepend(key);
        } else {
            // Only this branch re-formats; a point skips it, so an unfinished "12." survives until
            // the next digit.
            next += key;
            formatNumberText(next, 2);
        }
        return next;
    }
    return QString(key);
}

QString keypadTyped(const QString &text)
{
    if (text.endsWith(u'.'))
        return text;
    // Working on a copy keeps the typed text intact for the refusal return.
    QString formatted = text;
    if (!formatNumberText(formatted, 2))
        return text;
    return formatted;
}

QString keypadNumber(const QString &text, bool *isNumber)
{
    if (isNumber)
        *isNumber = true;
    if (text.isEmpty())
        return QString();
    QString formatted = text;
    if (!formatNumberText(formatted, 2)) {
        if (isNumber)
            *isNumber = false;
        return QString();
    }
    return formatted;
}
