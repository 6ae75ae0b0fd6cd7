/*
 * Parses a customer line once and builds its list row from the result, treating the two reading
 * codes as cuts to a byte limit and other codes as plain fields.
 */
#include "master/clientlist.h"

#include "store/clientfile.h"

#include "platform/core/cp932.h"

QStringList clientRowCells(const QString &line, const QList<int> &fields)
{
    const ClientRecord r = ClientRecord::fromLine(line);
    QStringList cells;
    cells.reserve(fields.size() + 1);
    cells << QString();
    for (int f : fields) {
        if (f == kClientReadingCut || f == kClientReadingCutShort)
            cells << sjis::cutToBytes(r.reading(), f == kClientReadingCut ? 10 : 6);
        else
            cells << r.field(f);
    }
    return cells;
}
