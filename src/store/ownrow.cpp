/*
 * Decides whether a stored index line still belongs to a page. isOwnStoredLine gathers the page's
 * candidate rows for the year with ownRowsIn. isOwnRowAt then accepts the line if one candidate
 * has the same number and passes isOwnLine.
 */
#include "ownrow.h"

#include "store/doccolumns.h"

#include "platform/core/cp932.h"

#include <QSet>

#include <algorithm>

using namespace platform;

bool isOwnLine(const DocKind &kind, QByteArrayView line, const IndexRow &own)
{
    bool encoded = false;
    const QByteArray ownLine = sjis::encode(own.line(), &encoded);
    // Identical bytes settle it without parsing, but only when encode reported success; otherwise
    // the columns decide.
    if (encoded && line == QByteArrayView(ownLine))
        return true;
    const IndexRow stored = IndexRow::parse(sjis::decode(line.data(), line.size()));
    QSet<int> manage;
    for (int slot = 0; slot < kManageCount; ++slot)
        manage.insert(docColumn(kind, {DocField::Manage, slot}));
    // Going to the end of the longer row lets extra columns count: with 31 columns against 30,
    // index 30 is compared too.
    for (int i = 0; i < std::max(stored.size(), own.size()); ++i) {
        if (!manage.contains(i) && stored.column(i) != own.column(i))
            return false;
    }
    return true;
}

bool isOwnRowAt(const DocKind &kind, const QList<OwnRow> &own, const QString &number, QByteArrayView line)
{
    return std::any_of(own.cbegin(), own.cend(),
                       [&](const OwnRow &o) { return o.number == number && isOwnLine(kind, line, o.row); });
}

QList<OwnRow> ownRowsIn(const DocStoredState &state, const QString &year)
{
    QList<OwnRow> own;
    if (state.stored && state.year == year && !state.row.isEmpty())
        own.append({state.number, state.row});
    for (const DocRowAt &row : state.unsure) {
        if (row.year == year && !row.line.isEmpty())
            own.append({row.number, IndexRow::parse(row.line)});
    }
    return own;
}

bool isOwnStoredLine(const DocKind &kind, const DocStoredState &state, const QString &year, const QString &number,
                     QByteArrayView line)
{
    return !line.isEmpty() && isOwnRowAt(kind, ownRowsIn(state, year), number, line);
}
