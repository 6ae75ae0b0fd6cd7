#include "commonmdb.h"

#include "store/csvfile.h"
#include "store/sharedfile.h"

#include "platform/core/env.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"

#include <QSet>

namespace {

const QString kOriginUnreadable = QStringLiteral("#CCommonMdb::getOriginNumberM　ファイルをオープン出来ません。");
const QString kExistUnreadable = QStringLiteral("#CCommonMdb::isNumberExist　ファイルをオープン出来ません。");

enum class IndexState { Missing, Open, Unreadable };

// Opens the index for reading with three columns (number in field 1). These
// reads take no lock, so a writer on a share may be between its two steps
// (delete, then rename): a file that vanishes or cannot be opened for that
// moment is tried again for up to 2 s before it counts as unreadable.
IndexState openIndex(CCsvFile &file, const QString &path)
{
    constexpr int kOpenTries = 20;
    for (int attempt = 0;; ++attempt) {
        switch (settledFileKind(path)) {
        case 0:
            return IndexState::Missing;
        case 1:
            if (file.open(path, TextFile::Read))
                return IndexState::Open;
            break;
        default:
            return IndexState::Unreadable; // a folder where the index should be
        }
        if (attempt >= kOpenTries)
            return IndexState::Unreadable;
        platform::pause(100);
    }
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

} // namespace

QString numbersExhaustedCaption() { return QStringLiteral("番号の割り振り"); }

std::optional<QString> CCommonMdb::getOriginNumberM(const QString &indexPath, QChar letter)
{
    if (indexPath.isEmpty())
        return std::nullopt; // the path routine has said why
    const QString prefix = numberPrefix(letter);

    // Only today's numbers of this letter can collide; every line is read,
    // empty lines skipped, so no number after a gap is overlooked.
    QSet<QString> taken;
    CCsvFile index(3);
    switch (openIndex(index, indexPath)) {
    case IndexState::Missing:
        return prefix + QStringLiteral("01");
    case IndexState::Unreadable:
        AfxMessageBox(kOriginUnreadable, MB_OK);
        return std::nullopt;
    case IndexState::Open:
        break;
    }
    QString line;
    while (index.readLine(line)) {
        const QString number = index.getField(1);
        if (number.startsWith(prefix))
            taken.insert(number.mid(prefix.size()));
    }
    index.close();
    return firstFreeSerial(prefix, taken, true);
}

std::optional<QString> CCommonMdb::originNumberAmong(const QStringList &indexLines, QChar letter)
{
    const QString prefix = numberPrefix(letter);
    QSet<QString> taken;
    for (const QString &line : indexLines) {
        const qsizetype from = line.indexOf(u'\t') + 1;
        if (from <= 0 || !QStringView(line).mid(from).startsWith(prefix))
            continue;
        const qsizetype to = line.indexOf(u'\t', from);
        taken.insert(line.mid(from + prefix.size(), to < 0 ? -1 : to - from - prefix.size()));
    }
    return firstFreeSerial(prefix, taken, false);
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
    CCsvFile index(3);
    switch (openIndex(index, indexPath)) {
    case IndexState::Missing:
        return false;
    case IndexState::Unreadable:
        AfxMessageBox(kExistUnreadable, MB_OK);
        if (ok)
            *ok = false;
        return true;
    case IndexState::Open:
        break;
    }
    QString line;
    while (index.readLine(line)) {
        if (index.getField(1) == number)
            return true;
    }
    return false;
}
