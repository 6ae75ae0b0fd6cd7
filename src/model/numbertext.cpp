/*
 * Turns typed and stored amount texts into clean text or numbers, and computed values back into
 * text. Typed text goes through FormatNumber, which works on characters and never through a
 * double, so long digit strings lose nothing. Computed values go through fixedText first, and
 * FormatAmount then hands that text to FormatNumber for the commas. A keystroke runs
 * TypeNumberKey, AcceptNumberKey, the insertion, ReformatNumberText and FormatNumber, in that
 * order. The functions keep no state between calls.
 */
#include "model/numbertext.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"
#include "store/textroutines.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isBlank(QChar c) { return c == u' ' || c == QChar(0x3000); }

// Fixed notation with the given decimals, independent of the locale.
QString fixedText(double value, int decimals)
{
    // The largest double has 309 digits before the point, so 400 bytes also hold the sign, the
    // point and the single decimal requested by the callers here. to_chars writes no terminating
    // null, hence the length taken from r.ptr.
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                 decimals);
    if (r.ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

} // namespace

double RoundAmount(int mode, double value)
{
    if (value == 0)
        return 0;
    // Settling on two decimals first hides binary noise from the mode: 2.9999999996 becomes 3.00
    // and truncates to 3, not 2, and 3.004 becomes 3.00, so rounding up also gives 3. Working on
    // the absolute value makes negatives mirror positives.
    double a = std::floor(std::fabs(value) * 100 + 0.5) / 100;
    switch (mode) {
    case RoundingHalfUp:
        a = std::floor(a + 0.5);
        break;
    case RoundingUp:
        a = std::ceil(a);
        break;
    default:
        a = std::floor(a);
        break;
    }
    return value < 0 ? -a : a;
}

QString FormatNumber(const QString &text, int decimals, bool *isNumber)
{
    auto result = [isNumber](const QString &t, bool number) {
        if (isNumber)
            *isNumber = number;
        return t;
    };
    if (text.isEmpty())
        return result(QString(), true);
    if (sjis::byteLength(text) > 21)
        return result(QStringLiteral("0"), false);

    QString s;
    bool started = false;
    for (QChar c : text) {
        if (c == u',')
            continue;
        if (isBlank(c)) {
            if (started)
                break;
            continue;
        }
        started = true;
        s += c;
    }
    // Only commas and blanks were present. That reads as zero and still counts as a number, unlike
    // the lone minus or point below.
    if (s.isEmpty())
        return result(QStringLiteral("0"), true);
    if (s == u"0")
        return result(QStringLiteral("0"), true);
    if (s == u"-" || s == u".")
        return result(QStringLiteral("0"), false);

    const QChar first = s.at(0);
    if (first != u'-' && first != u'.' && !isAsciiDigit(first))
        return result(QStringLiteral("0"), false);
    int points = first == u'.' ? 1 : 0;
    // Starting at index 1 makes the first character the only place where a minus is accepted;
    // "1-2" is refused here.
    for (qsizetype i = 1; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'.')
            ++points;
        else if (!isAsciiDigit(c))
            return result(QStringLiteral("0"), false);
    }
    if (points > 1)
        return result(QStringLiteral("0"), false);

    bool negative = false;
    // The sign comes off before the test for a leading zero, so "-05" also ends as a plain "0",
    // while "-0.5" goes on and gets its sign back at the end.
    if (s.startsWith(u'-')) {
        negative = true;
        s.remove(0, 1);
    }
    // A number does not begin with 0 unless a point follows.
    if (s.startsWith(u'0') && !(s.size() > 1 && s.at(1) == u'.'))
        return result(QStringLiteral("0"), true);

    const qsizetype point = s.indexOf(u'.');
    QString integer = point < 0 ? s : s.left(point);
    QString fraction = point < 0 ? QString() : s.mid(point + 1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    if (decimals > 0) {
        // Cutting characters avoids any carry: "-1234.567" with two decimals gives 1234 and 56,
        // then "-1,234.56". A point with nothing after it gets one zero, so "5." becomes "5.0".
        fraction = fraction.left(decimals);
        if (point >= 0 && fraction.isEmpty())
            fraction = QStringLiteral("0");
    }

    QString out = groupDigits(integer);
    if (negative)
        out.prepend(u'-');
    if (point >= 0 && decimals > 0)
        out += u'.' + fraction;
    return result(out, true);
}

QString FormatAmount(double value)
{
    // The only rounding happens here, to one decimal; FormatNumber then cuts that decimal off. So
    // 99.96 becomes "100.0" and then 100, while 99.94 becomes "99.9" and then 99. An infinity or
    // NaN is written as letters, which FormatNumber turns into "0".
    const QString text = fixedText(value, 1);
    if (text.isEmpty() || sjis::byteLength(text) > 21)
        return QStringLiteral("0");
    return FormatNumber(text, 0);
}

QString FormatRate(double value)
{
    // floor on the absolute value cuts toward zero; on -12.36 itself it would give -12.4 instead
    // of -12.3.
    const double a = std::floor(std::fabs(value) * 10) / 10;
    const QString text = fixedText(a, 1);
    return value < 0 ? u'-' + text : text;
}

QString withoutCommas(const QString &text)
{
    QString t = text;
    t.remove(u',');
    return t;
}

double AmountValue(const QString &text)
{
    // The leading number of the text, as the C library's conversion reads
    // it, but always with "." as the decimal point.
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        if (c == u',')
            continue;
        bytes += c.unicode() < 0x80 ? char(c.unicode()) : '\x7f';
    }
    const char *p = bytes.constData();
    const char *end = p + bytes.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v'))
        ++p;
    bool negative = false;
    // from_chars takes no leading plus, so the sign is read by hand. A second sign is not skipped:
    // "--5" leaves an empty range and gives 0.
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // Only plain decimal numbers: no hexadecimal, infinity or NaN.
    const char *q = p;
    // An exponent is allowed, with a sign only directly after the e, so "1e3" reads as 1000. The
    // scan merely limits what from_chars may see; from_chars itself decides where the number ends.
    while (q < end && ((*q >= '0' && *q <= '9') || *q == '.' || *q == 'e' || *q == 'E'
                       || ((*q == '+' || *q == '-') && q > p && (q[-1] == 'e' || q[-1] == 'E'))))
        ++q;
    double value = 0;
    const auto r = std::from_chars(p, q, value, std::chars_format::general);
    // Covers both an empty or malformed range and a value too large for a double.
    if (r.ec != std::errc() || !std::isfinite(value))
        return 0;
    return negative ? -value : value;
}

qint64 WholeAmountValue(const QString &text)
{
    const QString t = withoutCommas(text).trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        negative = t.at(i++) == u'-';
    qint64 value = 0;
    for (; i < t.size() && isAsciiDigit(t.at(i)); ++i) {
        // Checked before multiplying: up to this limit, ten times the value plus a digit of 9
        // still fits in 64 bits.
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;   // beyond any amount: keep what was read
        value = value * 10 + (t.at(i).unicode() - u'0');
    }
    return negative ? -value : value;
}

bool NormaliseNumberCell(QString &value)
{
    if (value.isEmpty() || value == u"0")
        return true;
    QString v = value;
    if (v.endsWith(u'-')) {
        value.clear();
        return true;
    }
    if (v.endsWith(u'.')) {
        if (v == u".") {
            value.clear();
            return true;
        }
        v += u'0';
    } else if (v.size() >= 2 && v.at(0) == u'0' && v.at(1) != u'.') {
        value = QStringLiteral("0");
        return true;
    }
    bool number = false;
    // FormatNumber serves only as the judge here and its text is dropped, so the cell keeps its
    // own commas and decimals: "1234.567" stays as typed.
    FormatNumber(v, 2, &number);
    if (!number)
        return false;
    value = AmountValue(v) == 0 ? QStringLiteral("0") : v;
    return true;
}

int CountDigits(const QString &text)
{
    int n = 0;
    for (QChar c : text) {
        if (isAsciiDigit(c))
            ++n;
    }
    return n;
}

int SplitTab(QStringList &out, const QString &line)
{
    // The pieces are collected in a separate list, so the entries `out` already holds are kept and
    // new ones go behind them.
    QStringList pieces;
    const int n = splitByChar(pieces, line, u'\t');
    out += pieces;
    return n;
}

int SplitString(const QString &delimiter, QStringList &out, const QString &text)
{
    QStringList pieces;
    const int n = splitByString(delimiter, pieces, text);
    out += pieces;
    return n;
}

void SplitFirstTab(QStringList &out, const QString &text)
{
    out = QStringList{QString(), QString()};
    const qsizetype tab = text.indexOf(u'\t');
    if (tab < 0) {
        out[0] = text;
        return;
    }
    out[0] = text.left(tab);
    out[1] = text.mid(tab + 1);
}

int CountFileLines(const QString &path)
{
    if (platform::checkFileExist(path) != 1)
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int lines = 0;
    // Carries the final byte from one block to the next, because only the very end of the file
    // decides about the extra line: "a\nb" has one LF and counts as 2, "a\n" counts as 1.
    char last = '\n';
    bool empty = true;
    char block[640];
    for (;;) {
        const qint64 got = file.read(block, sizeof block);
        // A read error discards the partial count rather than reporting too few lines.
        if (got < 0)
            return 0;
        if (got == 0)
            break;
        empty = false;
        for (qint64 i = 0; i < got; ++i) {
            if (block[i] == '\n')
                ++lines;
        }
        last = block[got - 1];
    }
    if (empty || last != '\n')
        ++lines;
    return lines;
}

QChar halfWidthNumberChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(u'0' + (u - 0xFF10));
    switch (u) {
    case 0xFF0D:   // －
    case 0x2212:   // −
    case 0x30FC:   // ー
        return u'-';
    case 0xFF0E:   // ．
    case 0x3002:   // 。
        return u'.';
    case 0xFF0C:   // ，
    case 0x3001:   // 、
        return u',';
    default:
        return c;
    }
}

bool isNumberCharacter(QChar c)
{
    return isAsciiDigit(c) || c == u'-' || c == u'.' || c == u',';
}

NumberEditText AcceptNumberKey(const QString &text, int caret, QChar typed)
{
    NumberEditText r{true, text, caret};
    if (typed == u'\b' || isAsciiDigit(typed))
        return r;
    if (typed == u'-') {
        if (text.contains(u'-')) {
            r.accepted = false;
            return r;
        }
        // The changed caret is how TypeNumberKey learns where the minus belongs; the text itself
        // is not altered here.
        r.caret = 0;
        return r;
    }
    if (typed == u'.') {
        r.accepted = !text.contains(u'.');
        return r;
    }
    // A typed comma ends here too: the commas in the text come from the reformatting, not from the
    // keyboard.
    r.accepted = false;
    return r;
}

NumberEditText ReformatNumberText(const QString &text, int caret, QChar typed)
{
    NumberEditText r{true, text, caret};
    // Formatting now would turn a lone "-" into "0" and lose the minus before its first digit. A
    // minus in front does not shift the comma groups, so the text can stay as it is.
    if (typed == u'-') {
        r.caret = int(text.size());
        return r;
    }
    QString plain = text;
    plain.remove(u',');
    if (plain.isEmpty())
        return r;
    if (plain.endsWith(u'.')) {
        if (typed != u'\b')
            return r;
        plain.chop(1);
    }
    // Old commas are already gone, so the groups are rebuilt from scratch: "1,2345", left by
    // typing 5 after "1,234", becomes "12,345".
    r.text = FormatNumber(plain, 2);
    r.caret = int(r.text.size());
    return r;
}

NumberEditText TypeNumberKey(const QString &text, int selectionStart, int selectionEnd, QChar typed)
{
    // Accepts a selection dragged backwards, and positions outside the text, before they reach
    // remove and replace.
    int from = qBound(0, qMin(selectionStart, selectionEnd), int(text.size()));
    int to = qBound(0, qMax(selectionStart, selectionEnd), int(text.size()));
    NumberEditText accepted = AcceptNumberKey(text, to, typed);
    if (!accepted.accepted)
        return NumberEditText{false, text, to};
    if (typed == u'-') {
        // The caret went to the start: the selection is gone, the minus goes in front.
        from = to = accepted.caret;
    }
    QString next = text;
    int caret = from;
    if (typed == u'\b') {
        if (from != to) {
            next.remove(from, to - from);
        } else if (from > 0) {
            next.remove(from - 1, 1);
            caret = from - 1;
        }
    } else {
        next.replace(from, to - from, QString(typed));
        caret = from + 1;
    }
    return ReformatNumberText(next, caret, typed);
}
