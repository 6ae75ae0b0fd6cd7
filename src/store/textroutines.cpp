#include "store/textroutines.h"

#include "platform/core/cp932.h"

#include <QDate>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// --- Splitting --------------------------------------------------------------

// One pass over the text. `Find` returns the index of the next separator at
// or after a position, or -1.
// Field n of the list becomes the text from `from`, `length` characters.
// A list filled line after line (CCsvFile reading an index) reuses the
// strings it holds, so a field costs no allocation when nobody shares it.
void setField(QStringList &fields, qsizetype n, const QString &text, qsizetype from, qsizetype length)
{
    if (n < fields.size())
        fields[n].setUnicode(text.constData() + from, length);
    else
        fields.append(text.mid(from, length));
}

template <typename Find>
int splitInto(QStringList &fields, const QString &text, qsizetype separatorLength, Find find)
{
    const qsizetype length = text.size();
    qsizetype pos = 0;
    qsizetype n = 0;
    while (pos < length) {
        const qsizetype at = separatorLength > 0 ? find(pos) : -1;
        if (at < 0) {
            setField(fields, n++, text, pos, length - pos);
            break;
        }
        setField(fields, n++, text, pos, at - pos);
        pos = at + separatorLength; // a separator ending the text adds nothing
    }
    fields.resize(n);
    return int(n);
}

template <typename Find>
void splitFixedInto(int count, QStringList &fields, const QString &text,
                    qsizetype separatorLength, Find find)
{
    fields.clear();
    if (count <= 0)
        return;
    fields.reserve(count);
    for (int i = 0; i < count; ++i)
        fields.append(QString());

    const qsizetype length = text.size();
    qsizetype pos = 0;
    for (int i = 0; i < count && pos < length; ++i) {
        const qsizetype at = (i < count - 1 && separatorLength > 0) ? find(pos) : -1;
        if (at < 0) {
            fields[i] = text.mid(pos); // the rest, separators included
            break;
        }
        fields[i] = text.mid(pos, at - pos);
        pos = at + separatorLength;
    }
}

// --- Numbers ----------------------------------------------------------------

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}


QString commaText(qint64 value)
{
    const bool negative = value < 0;
    // The magnitude as unsigned, so the smallest int has one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    QString text = groupDigits(QString::number(magnitude));
    if (negative)
        text.prepend(u'-');
    return text;
}

} // namespace

QString groupDigits(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(u',');
        out.append(digits.at(i));
    }
    return out;
}

namespace {

// The longest leading part of an ASCII number text read as a double in the
// C locale (strtod without the locale); 0 when nothing can be read.
double leadingDouble(const QString &text)
{
    const QByteArray ascii = text.toLatin1();
    double value = 0.0;
    const auto result = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), value,
                                        std::chars_format::fixed);
    if (result.ec == std::errc::invalid_argument)
        return 0.0;
    if (result.ec == std::errc::result_out_of_range) // more digits than a double holds
        return ascii.startsWith('-') ? std::numeric_limits<double>::lowest()
                                     : std::numeric_limits<double>::max();
    return value;
}

// --- Dates ------------------------------------------------------------------

const QString kBlankDate = QStringLiteral("       年    月    日");
const QString kBlankYear = QStringLiteral("       年");

// A date read from three decimal texts, valid in the proleptic Gregorian
// calendar with a year from 1 to 9999; an invalid QDate otherwise.
QDate dateFromTexts(const QString &year, const QString &month, const QString &day)
{
    bool y = false, m = false, d = false;
    const int yy = leadingInt(year, &y);
    const int mm = leadingInt(month, &m);
    const int dd = leadingInt(day, &d);
    if (!y || !m || !d || yy < 1 || yy > 9999)
        return {};
    return QDate(yy, mm, dd); // invalid for month 13, 30 February ...
}

// ICU's picture letters for the Windows pictures of the system: "gg" (era
// name) is "GGGG" in ICU, where "g" means the modified Julian day.
enum class EraPicture { Date, YearNoBlank, Year };

const char16_t *icuPattern(EraPicture picture)
{
    switch (picture) {
    case EraPicture::Date:
        return u"GGGG y'年' M 月 d 日";   // "gg y'年' M 月 d 日"
    case EraPicture::YearNoBlank:
        return u"GGGGy'年'";              // "ggy'年'"
    case EraPicture::Year:
        return u"GGGG y'年'";             // "gg y'年'"
    }
    return u"";
}

const char *const kEraLocale = "ja_JP@calendar=japanese";

// ICU's Japanese calendar in UTC; nullptr when ICU has none.
std::unique_ptr<icu::Calendar> makeEraCalendar()
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale(kEraLocale), status));
    if (U_FAILURE(status) || !calendar)
        return nullptr;
    // The Japanese calendar is a Gregorian one; make it proleptic so that a
    // date is written with the month and day it was given, also before 1582.
    if (auto *gregorian = dynamic_cast<icu::GregorianCalendar *>(calendar.get())) {
        gregorian->setGregorianChange(-184303902528000000.0, status);
        status = U_ZERO_ERROR;
    }
    return calendar;
}

// Noon UTC of the day; the calendar and the formatters work in UTC as well.
UDate noonOf(const QDate &date)
{
    constexpr qint64 unixEpochJulianDay = 2440588;
    return double(date.toJulianDay() - unixEpochJulianDay) * 86400000.0 + 43200000.0;
}

// One formatter per picture and thread (ICU formatters are not to be shared
// between threads while they format).
icu::SimpleDateFormat *eraFormatter(EraPicture picture)
{
    thread_local std::unique_ptr<icu::SimpleDateFormat> formatters[3];
    thread_local bool failed[3] = {false, false, false};
    const int index = int(picture);
    if (formatters[index] || failed[index])
        return formatters[index].get();

    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar = makeEraCalendar();
    if (!calendar) {
        failed[index] = true;
        return nullptr;
    }
    auto formatter = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString(icuPattern(picture)), icu::Locale(kEraLocale), status);
    if (U_FAILURE(status)) {
        failed[index] = true;
        return nullptr;
    }
    formatter->adoptCalendar(calendar.release());
    formatter->setTimeZone(*icu::TimeZone::getGMT());
    formatters[index] = std::move(formatter);
    return formatters[index].get();
}

// The era names as the formatter's "GGGG" writes them, from the same ICU
// data: the wide names of the Japanese calendar, which fall back to the
// abbreviated ones. A list's year caption needs only these and the era year;
// a whole formatter (its number formats and all its date symbols) costs that
// caption millions of instructions and megabytes of ICU pages at each start.
class EraNames
{
public:
    EraNames()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_locale = ures_open(nullptr, "ja_JP", &status);
        UResourceBundle *eras = ures_getByKey(m_locale, "calendar", nullptr, &status);
        eras = ures_getByKey(eras, "japanese", eras, &status);
        eras = ures_getByKey(eras, "eras", eras, &status);
        UErrorCode wide = status;
        m_names = ures_getByKey(eras, "wide", nullptr, &wide);
        if (U_FAILURE(wide)) {
            ures_close(m_names);
            m_names = ures_getByKey(eras, "abbreviated", nullptr, &status);
        }
        ures_close(eras);
        if (U_FAILURE(status)) {
            ures_close(m_names);
            m_names = nullptr;
        }
    }
    ~EraNames()
    {
        ures_close(m_names);
        ures_close(m_locale);
    }
    EraNames(const EraNames &) = delete;
    EraNames &operator=(const EraNames &) = delete;

    // The name of era `era`; "" when ICU's data holds none.
    QString name(int era) const
    {
        if (!m_names || era < 0 || era >= ures_getSize(m_names))
            return {};
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        const UChar *text = ures_getStringByIndex(m_names, era, &length, &status);
        if (U_FAILURE(status) || !text)
            return {};
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), length);
    }

private:
    UResourceBundle *m_locale = nullptr;
    UResourceBundle *m_names = nullptr;
};

// "GGGGy" of the date from ICU's calendar and era names alone, for an era
// year of 2 and more (written in plain digits, as the formatter writes
// them); "" otherwise: an era's first year is "元", and that rule, like the
// years before the first era, stays with the formatter.
QString plainEraYear(const QDate &date)
{
    thread_local std::unique_ptr<icu::Calendar> calendar = makeEraCalendar();
    thread_local const EraNames names;
    if (!calendar || !date.isValid())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    calendar->setTime(noonOf(date), status);
    const int era = calendar->get(UCAL_ERA, status);
    const int year = calendar->get(UCAL_YEAR, status);
    if (U_FAILURE(status) || year < 2)
        return {};
    const QString name = names.name(era);
    return name.isEmpty() ? QString() : name + QString::number(year);
}

// The date in ICU's Japanese calendar with the given picture; "" when ICU
// cannot write it.
QString formatEra(const QDate &date, EraPicture picture)
{
    icu::SimpleDateFormat *formatter = eraFormatter(picture);
    if (!formatter || !date.isValid())
        return {};
    const UDate when = noonOf(date);
    icu::UnicodeString out;
    icu::FieldPosition position;
    formatter->format(when, out, position);
    if (out.isBogus())
        return {};
    return QString::fromUtf16(out.getBuffer(), out.length());
}

} // namespace

// --- Splitting and joining -------------------------------------------------

// Each splitter works on its own reference to the text: the text may be one
// of the fields that the split is about to overwrite.
int splitByChar(QStringList &fields, const QString &text, QChar separator)
{
    const QString source = text;
    return splitInto(fields, source, 1, [&](qsizetype from) { return source.indexOf(separator, from); });
}

int splitByString(const QString &separator, QStringList &fields, const QString &text)
{
    const QString source = text;
    const QString sep = separator;
    return splitInto(fields, source, sep.size(), [&](qsizetype from) { return source.indexOf(sep, from); });
}

void splitFixedByChar(QChar separator, int count, QStringList &fields, const QString &text)
{
    const QString source = text;
    splitFixedInto(count, fields, source, 1, [&](qsizetype from) { return source.indexOf(separator, from); });
}

void splitFixedByString(const QString &separator, int count, QStringList &fields,
                        const QString &text)
{
    const QString source = text;
    const QString sep = separator;
    splitFixedInto(count, fields, source, sep.size(), [&](qsizetype from) { return source.indexOf(sep, from); });
}

QString joinByChar(const QStringList &fields, QChar separator)
{
    return fields.join(separator);
}

void sortDescending(QStringList &texts)
{
    // Each text is encoded once; a stable sort gives the bubble sort's order.
    std::vector<std::pair<QByteArray, QString>> keyed;
    keyed.reserve(size_t(texts.size()));
    for (const QString &t : std::as_const(texts))
        keyed.emplace_back(sjis::encode(t), t);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first) > 0; // byte-wise, unsigned
    });
    for (qsizetype i = 0; i < texts.size(); ++i)
        texts[i] = std::move(keyed[size_t(i)].second);
}

// --- Numbers ----------------------------------------------------------------

bool isNumeric(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    if (!isAsciiDigit(first) && first != u'-' && first != u'.')
        return false;
    if (text.startsWith(u".."))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (!isAsciiDigit(text.at(i)) && text.at(i) != u'.')
            return false;
    }
    return true;
}

QString formatComma(qint64 value)
{
    return commaText(value);
}

bool formatNumberText(QString &text, int decimals)
{
    text.remove(u',');
    if (text.isEmpty() || text == u"0")
        return true;
    if (!isNumeric(text))
        return false;

    const qsizetype point = text.indexOf(u'.');
    if (point < 0) {
        // The digits as typed, grouped: never cut to an int, which would
        // turn a typed 3,000,000,000 into 2,147,483,647.
        const bool negative = text.startsWith(u'-');
        qsizetype first = negative ? 1 : 0;
        while (first < text.size() - 1 && text.at(first) == u'0')
            ++first;
        const QString digits = text.mid(first);
        text = digits.isEmpty() || digits == u"0" ? QStringLiteral("0")
                                                  : (negative ? QStringLiteral("-") : QString()) + groupDigits(digits);
        return true;
    }

    const int places = std::max(decimals, 0);
    const QString cut = text.left(point + 1 + places); // no rounding
    QString written = QString::number(leadingDouble(cut), 'f', places);
    if (places > 1) {
        int removable = places - 1;
        while (removable > 0 && written.endsWith(u'0')) {
            written.chop(1);
            --removable;
        }
    }

    const qsizetype newPoint = written.indexOf(u'.');
    QString integerPart = newPoint < 0 ? written : written.left(newPoint);
    const QString rest = newPoint < 0 ? QString() : written.mid(newPoint);
    if (integerPart.size() > 3) {
        const bool negative = integerPart.startsWith(u'-');
        integerPart = groupDigits(negative ? integerPart.mid(1) : integerPart);
        if (negative)
            integerPart.prepend(u'-');
    }
    text = integerPart + rest;
    return true;
}

QString formatAmount(double value)
{
    if (std::isnan(value))
        return QStringLiteral("0");
    const bool negative = value < 0;
    const double whole = std::floor(std::fabs(value));
    // Every finite double's integer part in exact decimal digits.
    QString text = std::isinf(whole) ? QString::number(std::numeric_limits<double>::max(), 'f', 0)
                                     : QString::number(whole, 'f', 0);
    text = groupDigits(text);
    if (negative)
        text.prepend(u'-');
    return text;
}

// --- Dates ------------------------------------------------------------------

QString blankDateText()
{
    return kBlankDate;
}

QString formatDateText(const QString &year, const QString &month, const QString &day, int mode)
{
    if (year.isEmpty() || month.isEmpty() || day.isEmpty())
        return kBlankDate;
    const QDate date = dateFromTexts(year, month, day);
    if (!date.isValid())
        return kBlankDate;
    if (mode == DateNotationWestern)
        return QStringLiteral("%1年 %2 月 %3 日")
            .arg(year, QString::number(date.month()), QString::number(date.day()));
    const QString text = formatEra(date, EraPicture::Date);
    return text.isEmpty() ? kBlankDate : text;
}

QString getEraYear(const QString &year)
{
    const QDate date = dateFromTexts(year, QStringLiteral("12"), QStringLiteral("31"));
    const QString plain = plainEraYear(date);
    if (!plain.isEmpty())
        return plain;
    QString text = formatEra(date, EraPicture::YearNoBlank);
    if (text.endsWith(u'年'))
        text.chop(1); // "its last two bytes dropped": the one character 年
    return text;
}

QString formatYearText(const QString &year, const QString &month, const QString &day, int mode)
{
    const QDate date = dateFromTexts(year, month, day);
    if (!date.isValid())
        return kBlankYear;
    if (mode == DateNotationWestern)
        return year + u'年';
    const QString text = formatEra(date, EraPicture::Year);
    return text.isEmpty() ? kBlankYear : text;
}
