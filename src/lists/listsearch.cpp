#include "lists/listsearch.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/fileops.h"
#include "store/docstore.h"
#include "store/manageinfo.h"
#include "store/sharedfile.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {

// An amount as the search compares it: its whole part.
double wholeAmount(const QString &text) { return std::trunc(listAmount(text)); }

void readPeriodEnd(const QString &text, int &year, int &month)
{
    QStringList parts;
    splitFixedByChar(u'/', 2, parts, text);
    year = leadingInt(parts.at(0));
    month = leadingInt(parts.at(1));
}

} // namespace

QString withoutBlanks(const QString &text)
{
    QString s = text;
    s.remove(u' ');
    s.remove(QChar(0x3000));
    return s;
}

SearchFilter::SearchFilter(const ListKindSpec &spec, SearchCondition &c) : m_spec(spec), m_cond(c)
{
    m_statement = spec.searchKind < 0;
    m_text = c.m_strSearch;
    m_columns[0] = std::max(0, docColumn(spec.doc, {DocField::Year}));
    m_columns[1] = m_dateColumn = std::max(0, docColumn(spec.doc, {DocField::Date}));
    m_columns[2] = std::max(0, spec.amountColumn);
    m_columns[3] = std::max(0, c.m_iSearchCol);
    if (m_statement) {
        const int a = leadingInt(c.m_strFrom), b = leadingInt(c.m_strTo);
        m_laterYear = std::max(a, b);
        m_earlierYear = std::min(a, b);
        return;
    }
    // An amount edit left empty sets no bound on its side.
    const QString lower = c.m_strPriceFrom.trimmed(), upper = c.m_strPriceTo.trimmed();
    m_hasLower = !lower.isEmpty();
    m_hasUpper = !upper.isEmpty();
    double lo = m_hasLower ? wholeAmount(lower) : 0, hi = m_hasUpper ? wholeAmount(upper) : 0;
    if (m_hasLower && m_hasUpper && lo > hi)
        std::swap(lo, hi);
    m_lower = qint64(lo);
    m_upper = qint64(hi);

    int fy, fm, ty, tm;
    readPeriodEnd(c.m_strFrom, fy, fm);
    readPeriodEnd(c.m_strTo, ty, tm);
    if (ty > fy || (ty == fy && tm > fm)) {
        m_laterYear = ty, m_laterMonth = tm, m_earlierYear = fy, m_earlierMonth = fm;
    } else {
        m_laterYear = fy, m_laterMonth = fm, m_earlierYear = ty, m_earlierMonth = tm;
    }

    // The invoice's 入金日 and 入金予定 take a whole month too: "2024/04/全".
    const bool paymentDate =
        spec.searchesPaymentDates && (c.m_iSearchCol == docColumn(spec.doc, {DocField::Manage, kManagePayDate}) ||
                               c.m_iSearchCol == docColumn(spec.doc, {DocField::Manage, kManagePayDue}));
    m_dateField = c.m_iSearchCol == m_dateColumn || paymentDate;
    if (c.m_iSearchCol == m_dateColumn && m_text.endsWith(QStringLiteral("全日"))) {
        // The whole month: "04月" of the date picker's "04月全日".
        if (spec.searchesPaymentDates) {
            m_prefixBytes = 4;
        } else {
            c.m_bSearchExact = 0;
        }
        m_text = sjis::cutToBytes(m_text, 4);
    } else if (paymentDate && m_text.endsWith(u'全')) {
        m_prefixBytes = 7;   // "2024/04" of "2024/04/全"
        m_text = sjis::cutToBytes(m_text, m_prefixBytes);
    }
}

bool SearchFilter::periodPasses(int year, int month) const
{
    if (month < 1)
        return true;
    if (m_laterYear != m_earlierYear) {
        if (year == m_laterYear)
            return month <= m_laterMonth;
        if (year == m_earlierYear)
            return month >= m_earlierMonth;
        return true;
    }
    return month >= m_earlierMonth && month <= m_laterMonth;
}

bool SearchFilter::textPasses(QStringView field) const
{
    QString copy;   // made only where the field has blanks or is cut
    if (!m_dateField && (field.contains(u' ') || field.contains(QChar(0x3000)))) {
        copy = withoutBlanks(field.toString());
        field = copy;
    }
    if (m_prefixBytes > 0) {
        copy = sjis::cutToBytes(field.toString(), m_prefixBytes);
        field = copy;
    }
    if (m_cond.m_bSearchExact)
        return field == m_text;
    if (m_text.isEmpty())
        return field.isEmpty();
    return field.contains(m_text);
}

bool SearchFilter::passes(const Tested &t) const
{
    if (m_statement)
        return m_cond.m_iSearchCol == -2 || textPasses(t.field);
    // The month of the issue date: its first two characters, "05" of "05月12日".
    const int month = leadingInt(t.date.left(2));
    if (m_cond.m_iSearchCol != m_dateColumn && !periodPasses(leadingInt(t.year), month))
        return false;
    const qint64 amount = qint64(std::trunc(listAmount(t.amount)));
    if ((m_hasLower && amount < m_lower) || (m_hasUpper && amount > m_upper))
        return false;
    if (m_cond.m_iSearchCol == -2)
        return month >= 1;
    return textPasses(t.field);
}

bool SearchFilter::matches(const IndexRow &row) const
{
    return passes({row.columnView(m_columns[0]), row.columnView(m_columns[1]), row.columnView(m_columns[2]),
                   row.columnView(m_columns[3])});
}

bool SearchFilter::matchesLine(QByteArrayView line) const
{
    // One walk over the line's bytes up to the last column tested; only the
    // columns tested are decoded, each on the stack.
    const int last = *std::max_element(std::begin(m_columns), std::end(m_columns));
    QVarLengthArray<QByteArrayView, 32> columns(last + 1);
    const int found = splitIndexLine(line, last + 1, columns.data());
    QVarLengthArray<char16_t, 128> units[4];
    QStringView tested[4];
    for (int k = 0; k < 4; ++k) {
        if (m_columns[k] >= found)
            continue;
        const QByteArrayView bytes = columns[m_columns[k]];
        units[k].resize(bytes.size());
        tested[k] = QStringView(units[k].data(), sjis::decodeInto(bytes.data(), bytes.size(), units[k].data()));
    }
    return passes({tested[0], tested[1], tested[2], tested[3]});
}

namespace {

// One year's index as a search reads it: the current year's under its lock,
// every other year's without one; an index found missing is never restored
// from its "_bak" and nothing is written to the error log. So a search
// changes nothing in the data store.
IndexRead readYearForSearch(const DocKind &kind, const QString &year, bool underLock, const SearchFilter &filter,
                            QList<IndexRow> &rows)
{
    const QString path = docIndexFile(kind, year);
    // A year without an index is skipped before any lock: no folder is made.
    // Only where the share said so: a look it did not answer goes on to the
    // read, which fails, and the year is named as one not read.
    if (path.isEmpty() || isIndexToldAbsent(path))
        return IndexRead::Missing;
    // No box and no record: the page names every year it could not read.
    SharedFile file(path, SharedFileTexts());
    if (underLock && !file.lock())
        return IndexRead::Busy;
    QByteArray bytes;
    switch (file.readAsItIs(bytes)) {
    case SharedFile::Failed: return IndexRead::Failed;
    case SharedFile::Missing: return IndexRead::Missing;
    case SharedFile::Read: break;
    }
    file.unlock();
    // The rows found keep their lines as the bytes read (StoredIndex).
    const StoredIndex index(std::move(bytes));
    IndexLineScan scan(index.bytes());
    QByteArrayView line;
    while (scan.next(line)) {
        if (filter.matchesLine(line))
            rows.append(index.row(line));
    }
    return IndexRead::Read;
}

} // namespace

SearchRun searchYears(const ListKindSpec &spec, SearchCondition &condition)
{
    SearchRun run;
    const SearchFilter filter(spec, condition);
    const int currentYear = platform::currentDateTimeUtc().toLocalTime().date().year();
    for (int y = filter.laterYear(); y >= filter.earlierYear() && y >= 1; --y) {
        const QString year = QString::number(y);
        if (!isValidYearText(year))
            continue;
        // A year's rows go straight after the later years' (a year read in
        // part adds none).
        switch (readYearForSearch(spec.doc, year, y == currentYear, filter, run.rows)) {
        case IndexRead::Busy:
        case IndexRead::Failed:
            run.unreadYears.append(year);
            continue;
        case IndexRead::Missing:
        case IndexRead::Read:
            break;
        }
    }
    return run;
}

QString searchCaption(const ListKindSpec &spec, const SearchCondition &c, int count)
{
    const QString n = QString::number(count);
    if (spec.searchKind < 0) {
        const QString from = QString::number(leadingInt(c.m_strFrom)), to = QString::number(leadingInt(c.m_strTo));
        if (c.m_iSearchCol == -2)
            return QStringLiteral("%1年-%2年  %3  %4件").arg(from, to, c.m_strSearchItem, n);
        if (c.m_bSearchExact)
            return QStringLiteral("%1年-%2年 （完全一致） %3 → [ %4 ]  抽出 %5件")
                .arg(from, to, c.m_strSearchItem, c.m_strSearch, n);
        return QStringLiteral("%1年-%2年  %3 → [ %4 ]   抽出 %5件").arg(from, to, c.m_strSearchItem, c.m_strSearch, n);
    }
    int fy, fm, ty, tm;
    readPeriodEnd(c.m_strFrom, fy, fm);
    readPeriodEnd(c.m_strTo, ty, tm);
    const QString period = QStringLiteral("%1年%2月～%3年%4月").arg(fy).arg(fm).arg(ty).arg(tm);
    // An amount edit left empty bounds nothing: the caption names only the bounds given.
    const QString lower = c.m_strPriceFrom.trimmed(), upper = c.m_strPriceTo.trimmed();
    QString amounts;
    if (!lower.isEmpty() || !upper.isEmpty())
        amounts = (lower.isEmpty() ? QString() : lower + QStringLiteral("円")) + QStringLiteral("～") +
                  (upper.isEmpty() ? QString() : upper + QStringLiteral("円"));
    const QString tail = amounts.isEmpty() ? QString() : u' ' + amounts;
    if (c.m_iSearchCol == -2)
        return QStringLiteral("%1%2  %3  %4件").arg(period, tail, c.m_strSearchItem, n);
    if (c.m_iSearchCol == docColumn(spec.doc, {DocField::Date}))
        return QStringLiteral("%1年～%2年%3  %4→ [ %5 ]  抽出 %6件")
            .arg(QString::number(fy), QString::number(ty), tail, c.m_strSearchItem, c.m_strSearch, n);
    if (c.m_bSearchExact)
        return QStringLiteral("%1%2（完全一致） %3→ [ %4 ]  抽出 %5件").arg(period, tail, c.m_strSearchItem, c.m_strSearch, n);
    return QStringLiteral("%1%2  %3→ [ %4 ]  抽出 %5件").arg(period, tail, c.m_strSearchItem, c.m_strSearch, n);
}

int searchFieldIndex(const ListKindSpec &spec, int column)
{
    for (int i = 0; i < spec.fields.size(); ++i) {
        if (spec.fields.at(i).column == column)
            return i;
    }
    return 0;
}

QStringList storedYears(const DocKind &kind, bool *anything)
{
    bool ok = false;
    const QList<platform::DirEntry> entries = platform::listFolder(docKindFolder(kind), &ok);
    if (anything)
        *anything = ok && !entries.isEmpty();
    QStringList years;
    const bool folders = kind.hasYearFolders();
    for (const platform::DirEntry &e : entries) {
        QString y;
        if (folders && e.isDir && e.name.size() == 4)
            y = e.name;
        else if (!folders && !e.isDir && e.name.size() == 10 && e.name.startsWith(QStringLiteral("Re")) &&
                 e.name.endsWith(QStringLiteral(".inx")))
            y = e.name.mid(2, 4);
        const int v = leadingInt(y);
        if (isValidYearText(y) && v >= 2000 && v <= 9000)
            years << y;
    }
    sortDescending(years);
    return years;
}
