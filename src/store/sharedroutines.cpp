/*
 * Looks up per-kind settings through findDocKind, and turns free text into a file name by
 * replacing characters one for one before handling whole names that need changing.
 */
#include "sharedroutines.h"

#include "store/basesettings.h"
#include "store/dockind.h"
#include "store/textroutines.h"

#include "platform/core/messagebox.h"

#include <QStringList>

int getPrintDirection(QChar letter)
{
    const DocKind *kind = findDocKind(letter);
    // A known kind with a negative settingsList is refused like an unknown letter. The 0 returned
    // is also a valid direction, so callers cannot tell the two apart.
    if (!kind || kind->settingsList < 0) {
        AfxMessageBox(QStringLiteral("印刷方向フラグがありません！"), MB_OK);
        return 0;
    }
    QStringList fields;
    // Gives exactly five fields: a short line is padded with empty ones, and the fifth keeps any
    // further commas.
    splitFixedByChar(u',', 5, fields, baseSettingsLine(BasePrintDirection));
    return leadingInt(fields.value(kind->settingsList));
}

QString makeSafeFileName(const QString &text)
{
    static const QString from = QStringLiteral("\\/:,;*?\"<>|");
    // Paired with `from` by position, so both must stay the same length: "a/b?" becomes "a1b6".
    static const QString to = QStringLiteral("0123456789A");
    QString out = text;
    for (QChar &c : out) {
        const qsizetype i = from.indexOf(c);
        if (i >= 0)
            c = to.at(i);
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    }
    if (out.isEmpty())
        return QStringLiteral("_");
    if (out == QLatin1String(".") || out == QLatin1String(".."))
        out.fill(u'_');
    // A block key "FLAG" would make its marker "<computer>.FLAG", the name of
    // the computer's presence file (any case: shares ignore it).
    if (out.compare(QLatin1String("FLAG"), Qt::CaseInsensitive) == 0)
        out.prepend(u'_');
    return out;
}

QString getTchkKey(QChar letter)
{
    const DocKind *kind = findDocKind(letter);
    // A kind without a cover key gives "error" too.
    return kind && !kind->coverKey.isEmpty() ? kind->coverKey : QStringLiteral("error");
}
