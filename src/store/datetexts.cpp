#include "store/datetexts.h"

#include "store/workfolders.h"

#include <QStringList>

namespace {

bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The date of a form's three number texts, or Invalid when they name no day
// or the year lies outside the form's years.
StoredDate fromParts(const QString &y, const QString &m, const QString &d, const YearRange &years)
{
    StoredDate s;
    if (!allDigits(y) || !allDigits(m) || !allDigits(d))
        return s;   // not of the form
    const int year = y.toInt(), month = m.toInt(), day = d.toInt();
    const QDate date(year, month, day);
    if (!years.contains(year) || !date.isValid()) {
        s.state = StoredDate::Invalid;
        return s;
    }
    s.state = StoredDate::Valid;
    s.date = date;
    return s;
}

} // namespace

bool isDocumentYear(const QString &year)
{
    return isValidYearText(year) && kIssueDateYears.contains(year.toInt());
}

StoredDate parseIssueDateText(const QString &text)
{
    // 4 digits, 年, 2 digits, 月, 2 digits, 日: 14 bytes in CP932.
    if (text.size() != 11 || text.at(4) != u'年' || text.at(7) != u'月' || text.at(10) != u'日')
        return StoredDate();
    return fromParts(text.mid(0, 4), text.mid(5, 2), text.mid(8, 2), kIssueDateYears);
}

QString issueDateText(const QDate &date)
{
    return QStringLiteral("%1年%2月%3日")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

StoredDate parseSlashDateText(const QString &text)
{
    if (text.size() != 10)
        return StoredDate();
    const QStringList parts = text.split(u'/');
    if (parts.size() != 3)
        return StoredDate();
    return fromParts(parts.at(0), parts.at(1), parts.at(2), kSlashDateYears);
}

QString slashDateText(const QDate &date) { return date.toString(QStringLiteral("yyyy/MM/dd")); }
