#pragma once
// The two written forms of a date that fields hold and their calendars
// choose, and the years each takes (four digits always):
//
// - the issue dates "2024年02月05日" (the editors' issue dates, the
//   invoice's due date): 2001 to 2999. A document's year names its year
//   folder and goes with its issue date, so it takes the same years;
// - the payment dates "2025/04/05" (入金日, 入金予定日): 1970 to 9999.
//
// A year outside them is refused where it would be stored, before anything
// is written: no year folder or index "0001" is ever made.

#include <QDate>
#include <QString>

struct YearRange {
    int first;
    int last;
    bool contains(int year) const { return year >= first && year <= last; }
    QDate firstDay() const { return QDate(first, 1, 1); }
    QDate lastDay() const { return QDate(last, 12, 31); }
};
inline constexpr YearRange kIssueDateYears{2001, 2999};
inline constexpr YearRange kSlashDateYears{1970, 9999};

// A document's year: four ASCII digits within kIssueDateYears.
bool isDocumentYear(const QString &year);

// How a stored date text opens a calendar.
struct StoredDate {
    enum State {
        NoDate,    // empty, or not of the date's form
        Valid,
        Invalid,   // of the form, but no such day (or a year the field never holds)
    };
    State state = NoDate;
    QDate date;    // Valid only
};

// "%d年%02d月%02d日" with a year of kIssueDateYears.
StoredDate parseIssueDateText(const QString &text);
QString issueDateText(const QDate &date);
// "yyyy/mm/dd" with a year of kSlashDateYears.
StoredDate parseSlashDateText(const QString &text);
QString slashDateText(const QDate &date);
