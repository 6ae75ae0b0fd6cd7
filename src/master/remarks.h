#pragma once
// The remarks of a document (備考): three remark lines and the print-colour
// flag, held in the document as one text "line1<>line2<>line3<>flag", and
// the personal default remarks of each kind (ContSk.dst, ContNh.dst,
// ContMt.dst, ContOd.dst in the personal INF folder: the three lines and
// "1" or "0", each line ended by CR LF), which a document saved without
// remarks takes.

#include "store/document.h"

#include <QChar>
#include <QString>

// The block is taken apart and put together by the document
// (store/document.h: splitRemarks, joinRemarks).

// The longest a remark line may be, in CP932 bytes.
inline constexpr int kRemarkLineLimit = 120;

// Sets `out` to the default remarks of the kind (M, N, O, S): the four lines
// of its personal file joined by "<>"; leaves it as it was when the kind has
// none or the file cannot be read.
void readContFile(QChar letter, QString &out);

// Writes the kind's personal default remarks through the store's safe
// replace under the file's lock. FALSE after a message when it failed.
bool writeContFile(QChar letter, const RemarksParts &remarks);
