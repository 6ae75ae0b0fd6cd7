#pragma once
// The statement page's copy (コピー): what a statement takes from a stored
// estimate, delivery slip, invoice or statement. Nothing here reads a file:
// the page gives the source as the recall list found it, with its items.

#include "store/document.h"

#include "platform/core/cp932.h"

#include <QString>
#include <QStringList>

#include <optional>

// The kinds a statement refers to, as its kind combo lists them.
inline const QStringList kStatementReferenceKinds{QStringLiteral("見積"), QStringLiteral("納品"),
                                                  QStringLiteral("請求"), QStringLiteral("注文")};

// A stored statement's reference "見積2025-M25-012301" read as the year,
// kind and number of the document it went with: only when its first four
// bytes are one of the kinds, bytes 4 to 7 are four ASCII digits and a "-"
// follows at byte 8 or later (the number is what follows the first "-").
// Anything else names nothing, and none of the three is taken.
struct StatementReference {
    QString year;
    QString kind;
    QString number;
};
std::optional<StatementReference> statementReferenceOf(const QString &reference);

// Fills the page's statement from `source`: customer, subject, the source's
// number as the referenced number, its kind's text as the referenced kind
// (a statement source: the year, kind and number of its own reference when
// statementReferenceOf reads one, else the kind stays), its TaxMode (2, no
// tax, becomes 1 税別; below 1 taken as it is) and its item lines. The
// statement's number, staff and 提出 stay. A control character another
// computer stored is taken out (takeOutControls), the places named in
// `taken` where given.
void copyIntoStatement(const Document &source, Document &statement, sjis::ControlsTakenOut *taken = nullptr);
