#include "commonmdb.h"

#include "store/errorlog.h"
#include "store/indexrow.h"
#include "store/indexscan.h"
#include "store/sharedfile.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"

#include <QSet>

#include <algorithm>

namespace {

const QString kOriginUnreadable = QStringLiteral("#CCommonMdb::getOriginNumberM　ファイルをオープン出来ません。");
const QString kExistUnreadable = QStringLiteral("#CCommonMdb::isNumberExist　ファイルをオープン出来ません。");

enum class IndexState { Missing, Open, Unreadable, Unanswered, Link };

// Reads the index's bytes. These reads take no lock, so a writer on a share
// may be between its two steps (delete, then rename): a file that vanishes
// or cannot be read for that moment is tried again for up to 2 s before it
// counts as unreadable. Only a file found missing is looked for beside its
// backup. A read that the share does not answer is waited for as long, then
// Unanswered. (A look that finds no file stays a hint here, as the number
// proposed is: the save draws its number again under the index's lock, where
// only a share that answered "absent" starts a new index.)
IndexState readIndex(QByteArray &bytes, const QString &path)
{
    constexpr int kPauseMs = 100;
    const platform::WaitLimit limit(2000);  // of the clock, however long one read blocks
    for (;;) {
        bool unanswered = false;
        switch (readWholeFileFresh(path, bytes)) {
        case WholeFile::Read:
            return IndexState::Open;
        case WholeFile::Folder:
            return IndexState::Unreadable; // a folder where the index should be
        case WholeFile::Link:
            return IndexState::Link;
        case WholeFile::Missing: {
            const int kind = settledFileKind(path);
            if (kind == 0)
                return IndexState::Missing;
            if (kind == 2 || !limit.allows(0))
                return IndexState::Unreadable;
            continue; // there again (a writer's second step): read it at once
        }
        case WholeFile::Failed:
            unanswered = platform::isShareNotAnswering(errno);
            break;
        }
        if (!limit.allows(kPauseMs))
            return unanswered ? IndexState::Unanswered : IndexState::Unreadable;
        platform::pause(kPauseMs);
    }
}

// The share did not answer the read of the index: said so, and logged.
void reportUnanswered(const QString &where, const QString &path)
{
    reportStoreMessage(unansweredReadMessage(
        QStringLiteral("inxファイルの状態が確認出来ませんでした [ Read(inx) ]\n") + where + QStringLiteral("\n") + path));
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

QString CCommonMdb::numberPrefix(QChar letter)
{
    const QDate today = platform::currentDateTimeUtc().toLocalTime().date();
    return QString(letter) + QString::asprintf("%04d", today.year()).right(2) + u'-' +
           QString::asprintf("%02d%02d", today.month(), today.day());
}

QString numbersExhaustedText(const QString &prefix)
{
    return QStringLiteral("本日の番号（") + prefix + QStringLiteral("01 ～ ") + prefix +
           QStringLiteral("1000）は、すべて使用されています。\n新しい番号を割り振れないため、保存出来ません。");
}

namespace {

// Today's first serial that `taken` (the serials of today's numbers) lacks.
std::optional<QString> firstFreeSerial(const QString &prefix, const QSet<QString> &taken, bool report)
{
    for (int serial = 1; serial <= 999; ++serial) {
        const QString candidate = serial < 100 ? QString::asprintf("%02d", serial) : QString::number(serial);
        if (!taken.contains(candidate))
            return prefix + candidate;
    }
    if (!taken.contains(QStringLiteral("1000")))
        return prefix + QStringLiteral("1000");
    if (report)
        MessageBoxEx(numbersExhaustedText(prefix), numbersExhaustedCaption(), MB_OK | MB_ICONWARNING);
    return std::nullopt;
}

// Today's first free serial against an index's bytes. Only today's numbers
// of this letter can collide; the whole index is searched for the prefix
// after a line's first TAB, so no number after a gap is overlooked and the
// other lines cost no look of their own. The prefix is ASCII: a number
// column that starts with its bytes starts with its text, and only the rest
// of such a number is decoded.
std::optional<QString> takenSerialsFree(const QString &prefix, QByteArrayView indexBytes, bool report,
                                        const QStringList &alsoTaken = {})
{
    const QByteArray head = prefix.toLatin1();
    QSet<QString> taken;
    for (const QString &number : alsoTaken) {
        if (number.startsWith(prefix))
            taken.insert(number.mid(prefix.size()));
    }
    indexscan::linesWithNumberHead(indexBytes, head, [&](QByteArrayView, QByteArrayView rest) {
        const QByteArrayView serial = columnAtStart(rest).sliced(head.size());
        taken.insert(sjis::decode(serial.data(), serial.size()));
        return false;
    });
    return firstFreeSerial(prefix, taken, report);
}

} // namespace

QString numbersExhaustedCaption() { return QStringLiteral("番号の割り振り"); }

std::optional<QString> CCommonMdb::getOriginNumberM(const QString &indexPath, QChar letter)
{
    if (indexPath.isEmpty())
        return std::nullopt; // the path routine has said why
    const QString prefix = numberPrefix(letter);

    ReadBuffer buffer;
    const QByteArray &bytes = buffer.bytes;
    switch (readIndex(buffer.bytes, indexPath)) {
    case IndexState::Missing:
        return prefix + QStringLiteral("01");
    case IndexState::Unreadable:
        AfxMessageBox(kOriginUnreadable, MB_OK);
        return std::nullopt;
    case IndexState::Unanswered:
        reportUnanswered(QStringLiteral("CCommonMdb::getOriginNumberM"), indexPath);
        return std::nullopt;
    case IndexState::Link:
        reportLinkedFile(indexPath);
        return std::nullopt;
    case IndexState::Open:
        break;
    }
    return takenSerialsFree(prefix, bytes, true);
}

std::optional<QString> CCommonMdb::originNumberAmong(QByteArrayView indexBytes, QChar letter)
{
    return takenSerialsFree(numberPrefix(letter), indexBytes, false);
}

std::optional<QString> CCommonMdb::originNumberAmong(QByteArrayView indexBytes, QChar letter,
                                                     const QStringList &alsoTaken)
{
    return takenSerialsFree(numberPrefix(letter), indexBytes, false, alsoTaken);
}

bool CCommonMdb::isNumberExist(const QString &indexPath, const QString &number, bool *ok)
{
    if (ok)
        *ok = true;
    if (indexPath.isEmpty()) {
        if (ok)
            *ok = false; // the path routine has said why
        return true;
    }
    ReadBuffer buffer;
    const QByteArray &bytes = buffer.bytes;
    switch (readIndex(buffer.bytes, indexPath)) {
    case IndexState::Missing:
        return false;
    case IndexState::Unreadable:
        AfxMessageBox(kExistUnreadable, MB_OK);
        if (ok)
            *ok = false;
        return true;
    case IndexState::Unanswered:
        reportUnanswered(QStringLiteral("CCommonMdb::isNumberExist"), indexPath);
        if (ok)
            *ok = false;
        return true;
    case IndexState::Link:
        reportLinkedFile(indexPath);
        if (ok)
            *ok = false;
        return true;
    case IndexState::Open:
        break;
    }
    // An ASCII number's bytes are its text; any other is compared decoded.
    if (isAscii(number))
        return !findIndexLine(bytes, number.toLatin1()).isEmpty();
    return !scanIndexNumbers(bytes, [&](QByteArrayView, QByteArrayView rest) {
                const QByteArrayView column = columnAtStart(rest);
                return sjis::decode(column.data(), column.size()) == number;
            }).isEmpty();
}
