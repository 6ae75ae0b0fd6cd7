/*
 * Fills a statement from another document: copyIntoStatement copies customer, subject, tax mode
 * and items, and sets the reference from the source's own reference, parsed by
 * statementReferenceOf, or from its number and kind.
 */
#include "model/statementcopy.h"

#include "platform/core/cp932.h"

#include <algorithm>

std::optional<StatementReference> statementReferenceOf(const QString &reference)
{
    // The kind's four bytes, then the year's four, each a whole character.
    const QString kind = sjis::cutToBytes(reference, 4);
    if (sjis::byteLength(kind) != 4 || !kStatementReferenceKinds.contains(kind))
        return std::nullopt;
    const QString year = reference.mid(kind.size(), 4);
    // The size is tested too, since all_of accepts a short or empty string; full-width digits fail
    // the range test.
    if (year.size() != 4 || !std::all_of(year.begin(), year.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const qsizetype dash = reference.indexOf(u'-');
    if (dash < 0 || sjis::byteLength(reference.left(dash)) <= 7)
        return std::nullopt;
    return StatementReference{year, kind, reference.mid(dash + 1)};
}

void copyIntoStatement(const Document &source, Document &statement, sjis::ControlsTakenOut *taken)
{
    statement.customer = source.customer;
    statement.subject = source.subject;
    // Stands unless the Detail branch parses a reference and replaces it.
    statement.referenceNumber = source.number;
    if (source.kind().layout == IndexLayout::Detail) {
        if (const auto ref = statementReferenceOf(source.referenceKind + source.referenceNumber)) {
            statement.year = ref->year;
            statement.referenceKind = ref->kind;
            statement.referenceNumber = ref->number;
        }
    } else {
        statement.referenceKind = source.kind().name.left(2);
    }
    statement.taxMode = source.taxMode == 2 ? 1 : source.taxMode;
    statement.items = source.items;
    // Runs last, so that it works on the copied fields.
    takeOutControls(statement, taken);
}
