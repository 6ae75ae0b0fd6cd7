#pragma once
// Deleting the document of a list row: the checks, the question and the
// removal under the index lock. No window code: message boxes go through
// the message-box seam, so tests (and two processes) run it directly.

#include "lists/listkinds.h"

enum class ListDelete {
    Refused,     // not deletable: held (or not known: the share did not answer the look at its
                 // block), submitted, changed meanwhile or no usable year/number (shown)
    Cancelled,   // the user said No
    Removed,     // the row is gone (or was gone already)
    Failed,      // a file step failed (reported)
};

// Asks and deletes the document of the row. `currentYear` (four digits)
// decides whether an emptied year keeps its folder (current year) or goes.
ListDelete deleteListRow(const ListKindSpec &spec, const ListRowRef &row, const QString &currentYear);

// Whether the year still has documents to list: its year folder (receipts:
// its index file) exists, or the share did not answer the look.
bool listYearExists(const ListKindSpec &spec, const QString &year);
