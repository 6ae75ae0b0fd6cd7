#pragma once
// Which stored rows are a page's own (DocStoredState): the row it last loaded
// or saved, and those its saves that ended "not known" may have written. A
// step of the page replaces, removes or reads a row only while it is still
// one of these, compared under the index lock: a row another computer
// stored since under such a number (one a save of the page freed) is not.

#include "store/docstore.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// A row of the page's own in a year.
struct OwnRow {
    QString number;
    IndexRow row;
};

// Whether a stored line is the page's own row: the same but, at most, for
// its management columns (提出 and the rest, which a management write
// changes without a save). A row that another computer saved under the
// number differs in what it says of its document.
bool isOwnLine(const DocKind &kind, QByteArrayView line, const IndexRow &own);

// Whether the stored line at `number` is one of the page's own rows there.
bool isOwnRowAt(const DocKind &kind, const QList<OwnRow> &own, const QString &number, QByteArrayView line);

// The rows of a year that are the page's own (DocStoredState).
QList<OwnRow> ownRowsIn(const DocStoredState &state, const QString &year);

// Whether the line standing at `number` of `year` is one of the page's own
// rows (an empty line is not).
bool isOwnStoredLine(const DocKind &kind, const DocStoredState &state, const QString &year, const QString &number,
                     QByteArrayView line);
