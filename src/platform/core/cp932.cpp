#include "cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace sjis {

namespace {
// Qt's "Shift_JIS" converter is ICU's, which is CP932 on Debian (it knows
// the NEC and IBM extensions such as ① ㈱ 髙). Two things it does its own
// way: it swaps the control bytes 0x1A, 0x1C and 0x7F as IBM code pages do,
// and its error flag, once set, stays set. So single bytes below 0x80 never
// go through it (they are themselves in CP932), and each use takes a fresh
// converter.
constexpr const char *kCodec = "Shift_JIS";

bool isHalfWidthKana(char16_t u) { return u >= 0xFF61 && u <= 0xFF9F; }
bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
bool isSwappedControl(char16_t u) { return u == 0x1A || u == 0x1C || u == 0x7F; }

// Encodes characters of 0x80 and above that are not carried bytes.
QByteArray encodeRun(QStringView text, bool *ok)
{
    QStringEncoder enc(kCodec);
    QByteArray out = enc.encode(text);
    if (enc.hasError())
        *ok = false;
    return out;
}

// Decodes bytes made only of ASCII, half-width kana and lead-trail pairs:
// FALSE when the converter does not know a pair.
bool decodeRun(const char *data, qsizetype size, QString &out)
{
    QStringDecoder dec(kCodec, QStringConverter::Flag::Stateless);
    const QString text = dec.decode(QByteArrayView(data, size));
    if (dec.hasError())
        return false;
    out += text;
    return true;
}

// What kind of bytes a piece of a file holds.
struct ByteScan {
    bool ascii = true;       // nothing from 0x80 up
    bool wellFormed = true;  // every byte from 0x80 up is kana or a lead-trail pair
    bool controls = false;   // 0x1A, 0x1C or 0x7F outside a pair
};

ByteScan scanBytes(const unsigned char *p, qsizetype size)
{
    ByteScan scan;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (isSwappedControl(b))
                scan.controls = true;
            continue;
        }
        scan.ascii = false;
        if (b >= 0xA1 && b <= 0xDF)
            continue;
        if (isLeadByte(b) && i + 1 < size && isTrailByte(p[i + 1]))
            ++i;
        else
            scan.wellFormed = false;
    }
    return scan;
}

// A piece the converter cannot take whole, character by character: ASCII
// and half-width kana stand alone, a lead byte with a trail byte is a
// double-byte character when the converter knows it, and any other byte is
// carried. FALSE when a byte was carried.
bool decodeByUnits(const unsigned char *p, qsizetype size, QString &out)
{
    bool clean = true;
    qsizetype i = 0;
    while (i < size) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out += QChar(char16_t(b));
            ++i;
        } else if (b >= 0xA1 && b <= 0xDF) {
            out += QChar(char16_t(0xFF61 + (b - 0xA1)));
            ++i;
        } else if (isLeadByte(b) && i + 1 < size && isTrailByte(p[i + 1])
                   && decodeRun(reinterpret_cast<const char *>(p + i), 2, out)) {
            i += 2;
        } else {
            out += carriedByteChar(b);
            clean = false;
            ++i;
        }
    }
    return clean;
}

} // namespace

QByteArray encode(const QString &text, bool *ok)
{
    bool ascii = true;
    bool direct = false;   // a carried byte or a control the converter would swap
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            ascii = false;
        if (isCarriedByte(c) || isSwappedControl(c.unicode()))
            direct = true;
    }
    bool good = true;
    QByteArray out;
    if (ascii) {
        out = text.toLatin1();
    } else if (!direct) {
        out = encodeRun(text, &good);
    } else {
        // Bytes below 0x80 and carried bytes are written as they are; the
        // runs between them go through the converter.
        const QStringView view(text);
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool end = i == text.size();
            const char16_t u = end ? 0 : text.at(i).unicode();
            if (!end && u >= 0x80 && !isCarriedByte(QChar(u)))
                continue;
            if (i > start)
                out += encodeRun(view.mid(start, i - start), &good);
            if (!end)
                out += char(isCarriedByte(QChar(u)) ? u - 0xF700 : u);
            start = i + 1;
        }
    }
    if (ok)
        *ok = good;
    return out;
}

QString decode(const char *data, qsizetype size, bool *ok)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const ByteScan scan = scanBytes(p, size);
    if (scan.ascii) {
        if (ok) *ok = true;
        return QString::fromLatin1(data, size);
    }
    QString out;
    if (scan.wellFormed && !scan.controls && decodeRun(data, size, out)) {
        if (ok) *ok = true;
        return out;
    }
    // Line by line (a line end is never part of a double-byte character);
    // only a line the converter cannot take whole goes byte by byte.
    bool clean = true;
    out.clear();
    out.reserve(size);
    qsizetype start = 0;
    while (start < size) {
        const void *nl = memchr(p + start, '\n', size_t(size - start));
        const qsizetype end = nl ? (static_cast<const unsigned char *>(nl) - p) + 1 : size;
        const ByteScan line = scanBytes(p + start, end - start);
        if (line.ascii)
            out += QLatin1StringView(data + start, end - start);
        else if (!line.wellFormed || line.controls || !decodeRun(data + start, end - start, out))
            clean = decodeByUnits(p + start, end - start, out) && clean;
        start = end;
    }
    if (ok) *ok = clean;
    return out;
}

QString decode(const QByteArray &bytes, bool *ok)
{
    return decode(bytes.constData(), bytes.size(), ok);
}

QString displayText(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && !isCarriedByte(text.at(i)))
        ++i;
    if (i == text.size())
        return text;
    QString shown = text;
    for (; i < shown.size(); ++i) {
        if (isCarriedByte(shown.at(i)))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

QString storedText(const QString &shown, const QString &stored)
{
    return shown == displayText(stored) ? stored : shown;
}

bool isEncodable(const QString &text)
{
    bool ok = false;
    encode(text, &ok);
    return ok;
}

int charByteLength(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x80 || isHalfWidthKana(u) || isCarriedByte(c)) ? 1 : 2;
}

int byteLength(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            n += 2;
            ++i;
            continue;
        }
        n += charByteLength(c);
    }
    return n;
}

QString cutToBytes(const QString &text, int maxBytes)
{
    if (maxBytes <= 0)
        return QString();
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const int w = pair ? 2 : charByteLength(c);
        if (n + w > maxBytes)
            return text.left(i);
        n += w;
        if (pair)
            ++i;
    }
    return text;
}

int compareBytes(const QString &a, const QString &b)
{
    const QByteArray x = encode(a);
    const QByteArray y = encode(b);
    const int n = std::min(x.size(), y.size());
    const int c = n ? memcmp(x.constData(), y.constData(), size_t(n)) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    if (x.size() == y.size())
        return 0;
    return x.size() < y.size() ? -1 : 1;
}

Storable makeStorable(const QString &text)
{
    Storable r;
    r.text.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        switch (c.unicode()) {
        case 0x301C: c = QChar(0xFF5E); break; // WAVE DASH -> FULLWIDTH TILDE
        case 0x2212: c = QChar(0xFF0D); break; // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS
        case 0x00A5: c = QChar(u'\\'); break;  // YEN SIGN -> the byte 0x5C
        case 0x2016: c = QChar(0x2225); break; // DOUBLE VERTICAL LINE -> PARALLEL TO
        case 0x2014: c = QChar(0x2015); break; // EM DASH -> HORIZONTAL BAR
        case 0x00A2: c = QChar(0xFFE0); break; // CENT SIGN -> FULLWIDTH CENT SIGN
        case 0x00A3: c = QChar(0xFFE1); break; // POUND SIGN -> FULLWIDTH POUND SIGN
        case 0x00AC: c = QChar(0xFFE2); break; // NOT SIGN -> FULLWIDTH NOT SIGN
        default: break;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            const QString pair = text.mid(i, 2);
            if (!r.rejected.contains(pair))
                r.rejected += pair;
            r.text += pair;
            ++i;
            continue;
        }
        if (isCarriedByte(c) || (c.unicode() >= 0x80 && !isEncodable(QString(c)))) {
            if (!r.rejected.contains(c))
                r.rejected += c;
        }
        r.text += c;
    }
    return r;
}

QString rejectedMessage(const QString &rejected)
{
    return QStringLiteral("次の文字は保存できません（Shift-JISにない文字です）。\n%1\n\n別の文字に置き換えて下さい。")
        .arg(displayText(rejected));
}

QString stripLineBreaksAndTabs(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c != u'\t' && c != u'\r' && c != u'\n')
            out += c;
    }
    return out;
}

} // namespace sjis
