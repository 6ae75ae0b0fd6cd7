#pragma once
// The personal default remarks of each kind (ContSk.dst, ContNh.dst,
// ContMt.dst, ContOd.dst in the personal INF folder: the three remark lines
// and "1" or "0", each line ended by CR LF), which the remarks box writes
// and a document saved without remarks takes. The remarks block itself
// ("line1<>line2<>line3<>flag") is taken apart and put together by the
// document (store/document.h: splitRemarks, joinRemarks).

#include "store/document.h"

#include <QChar>
#include <QString>

// The longest a remark line may be, in CP932 bytes.
inline constexpr int kRemarkLineLimit = 120;

// The default remarks of the kind (M, N, O, S): the first four lines of its
// personal file joined by "<>" (missing lines empty); "" when the kind has
// none or the file is missing, unreadable or empty.
QString readContFile(const DocKind &kind);

// Writes the kind's personal default remarks through the store's safe
// replace under the file's lock. FALSE after a message when it failed.
bool writeContFile(QChar letter, const RemarksParts &remarks);
