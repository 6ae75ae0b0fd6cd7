#pragma once
// The search of the list pages over a range of years: the page's
// SearchCondition, the tests of one index line, the walk over the years'
// indexes and the caption of the result. No window code: the page and
// tests call it alike.

#include "lists/listkinds.h"

#include <QList>
#include <QString>
#include <QStringList>

struct SearchCondition {
    int m_iSearchCol = -1;       // index column compared; -1 none yet; -2 every document of the period
    QString m_strSearch;         // without half- and full-width blanks
    QString m_strSearchItem;     // the field's caption
    int m_bSearchExact = 0;
    QString m_strFrom;           // "2024/4"; statements "2024"
    QString m_strTo;
    QString m_strPriceFrom;      // as typed; empty: no lower bound
    QString m_strPriceTo;        // empty: no upper bound
};

// A text without its half-width and full-width blanks.
QString withoutBlanks(const QString &text);

// The tests of one index line against a condition (period, amount, field).
// Building it prepares the run: the bounds, the period and the working copy
// of the search text (a whole-month issue date clears m_bSearchExact of the
// condition on the pages other than the invoice list).
class SearchFilter
{
public:
    SearchFilter(const ListKindSpec &spec, SearchCondition &condition);

    bool matches(const IndexRow &row) const;
    // The same on a stored line's bytes, looking only at the columns it tests.
    bool matchesLine(QByteArrayView line) const;

    // The years to read, the later end first.
    int laterYear() const { return m_laterYear; }
    int earlierYear() const { return m_earlierYear; }

private:
    // The columns tested: the year, the issue date, the amount and the field.
    struct Tested {
        QStringView year, date, amount, field;
    };
    bool passes(const Tested &t) const;
    bool periodPasses(int year, int month) const;
    bool textPasses(QStringView field) const;

    const ListKindSpec &m_spec;
    const SearchCondition &m_cond;
    bool m_statement = false;
    bool m_hasLower = false, m_hasUpper = false;
    qint64 m_lower = 0, m_upper = 0;
    int m_laterYear = 0, m_laterMonth = 0, m_earlierYear = 0, m_earlierMonth = 0;
    QString m_text;            // the working copy (cut to m_prefixBytes where that is set)
    int m_prefixBytes = 0;     // > 0: compare only this many leading bytes (a whole month)
    int m_columns[4] = {};     // the index columns of Tested
    int m_dateColumn = 0;      // the issue date's
    bool m_dateField = false;  // the field is a date: its blanks are kept
};

struct SearchRun {
    QList<IndexRow> rows;      // in the order found: later years first, each in file order
    QStringList unreadYears;   // indexes that were busy or could not be read
};

// Reads the indexes of the period's years (the current year's under its
// lock; a year without an index is skipped and no folder is made) and keeps
// the lines that pass. Writes nothing: no index is restored from its "_bak",
// nothing goes to the error log. Busy and unreadable years are listed, never
// passed over silently.
SearchRun searchYears(const ListKindSpec &spec, SearchCondition &condition);

// The caption of a search result.
QString searchCaption(const ListKindSpec &spec, const SearchCondition &condition, int count);

// The years of a kind in the data store, greatest first: its year folders
// 2000-9000 (receipts: the years of their Re<year>.inx files). *anything
// tells whether the kind folder had entries at all.
QStringList storedYears(const DocKind &kind, bool *anything = nullptr);

// The field table index of a column (0 when no field gives it).
int searchFieldIndex(const ListKindSpec &spec, int column);
