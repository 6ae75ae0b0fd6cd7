#include "cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace sjis {

namespace {
// Qt's "Shift_JIS" converter is ICU's, which is CP932 on Debian (it knows
// the NEC and IBM extensions such as ① ㈱ 髙). Two things it does its own
// way: it swaps the control bytes 0x1A, 0x1C and 0x7F as IBM code pages do,
// and its error flag, once set, stays set. So single bytes below 0x80 never
// go through it (they are themselves in CP932), and a converter is asked
// once for what it makes of each double-byte code and each character (the
// tables below); text is then converted by table, in one pass. Only text
// with a character the tables do not hold goes through a fresh converter,
// as before, so it gets the converter's own answer.
constexpr const char *kCodec = "Shift_JIS";

bool isHalfWidthKana(char16_t u) { return u >= 0xFF61 && u <= 0xFF9F; }
bool isTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Converters that tell how many bad units they met so far (hasError() only
// says whether they ever met one), so one of them can answer many questions.
class CountingDecoder : public QStringDecoder
{
public:
    CountingDecoder() : QStringDecoder(kCodec, Flag::Stateless) {}
    qsizetype invalid() const { return state.invalidChars; }
};

class CountingEncoder : public QStringEncoder
{
public:
    CountingEncoder() : QStringEncoder(kCodec, Flag::Stateless) {}
    qsizetype invalid() const { return state.invalidChars; }
};

// The converter's character for every lead-trail pair, by lead and trail
// byte; 0 where it knows none (the lead byte is then carried, and the trail
// byte read on its own), and for every first byte that leads no pair. A
// lead byte's row is asked of the converter when text first holds that lead
// byte: a start of the program meets a few of the sixty, and each costs
// the converter some 34,000 instructions and pages of its table.
class PairTable
{
public:
    // The row of a first byte (all 0 for a byte that leads no pair).
    const char16_t *row(unsigned char lead)
    {
        if (!m_ready[lead].load(std::memory_order_acquire))
            fill(lead);
        return m_unit[lead];
    }

private:
    void fill(unsigned char lead);

    char16_t m_unit[256][256] = {};
    std::atomic<bool> m_ready[256] = {};
    std::mutex m_filling;
};

void PairTable::fill(unsigned char lead)
{
    const std::lock_guard<std::mutex> lock(m_filling);
    if (m_ready[lead].load(std::memory_order_relaxed))
        return;
    if (isLeadByte(lead)) {
        char16_t *const unit = m_unit[lead];
        CountingDecoder dec;
        char row[2 * 256];
        unsigned char trails[256];
        qsizetype count = 0;
        for (int b = 0x40; b <= 0xFC; ++b) {
            if (!isTrailByte(uchar(b)))
                continue;
            row[2 * count] = char(lead);
            row[2 * count + 1] = char(b);
            trails[count++] = uchar(b);
        }
        // A whole row at once: a code the converter does not know gives its
        // replacement mark and two bad bytes. A row that does not read so is
        // asked again pair by pair.
        const qsizetype before = dec.invalid();
        const QString all = dec.decode(QByteArrayView(row, 2 * count));
        const qsizetype unknown = all.count(QChar::ReplacementCharacter);
        if (all.size() == count && dec.invalid() - before == 2 * unknown) {
            for (qsizetype i = 0; i < count; ++i) {
                if (all.at(i) != QChar::ReplacementCharacter)
                    unit[trails[i]] = all.at(i).unicode();
            }
        } else {
            for (qsizetype i = 0; i < count; ++i) {
                const unsigned char b = trails[i];
                const char pair[2] = {char(lead), char(b)};
                const qsizetype was = dec.invalid();
                const QString one = dec.decode(QByteArrayView(pair, 2));
                // A code the converter does not know, or one that is not a
                // single character, stays with the converter (0).
                if (dec.invalid() == was && one.size() == 1)
                    unit[b] = one.at(0).unicode();
            }
        }
    }
    m_ready[lead].store(true, std::memory_order_release);
}

PairTable &pairTable()
{
    static PairTable table;
    return table;
}

// The converter's bytes for every character the pair table holds and for
// the half-width kana: a byte b as b, a pair as lead << 8 | trail; 0 for a
// character it lacks (text holding one goes through the converter).
struct CharTable {
    CharTable();
    quint16 code[0x10000] = {};
};

CharTable::CharTable()
{
    PairTable &pairs = pairTable();
    QString chars;
    chars.reserve(0x3000);
    for (int lead = 0; lead < 256; ++lead) {
        const char16_t *const row = pairs.row(uchar(lead));
        for (int b = 0; b < 256; ++b) {
            const char16_t u = row[b];
            if (u && !code[u]) {
                code[u] = 1;   // listed once
                chars += QChar(u);
            }
        }
    }
    for (char16_t u = 0xFF61; u <= 0xFF9F; ++u)
        chars += QChar(u);
    for (QChar c : std::as_const(chars))
        code[c.unicode()] = 0;
    CountingEncoder enc;
    const auto store = [this](char16_t u, const char *bytes, qsizetype n) {
        if (n == 1)
            code[u] = uchar(bytes[0]);
        else if (n == 2 && isLeadByte(uchar(bytes[0])))
            code[u] = quint16(uchar(bytes[0]) << 8 | uchar(bytes[1]));
    };
    // All at once: every double-byte character gives two bytes, every kana
    // one; anything else is asked character by character.
    const qsizetype kana = 0xFF9F - 0xFF61 + 1;
    const qsizetype before = enc.invalid();
    const QByteArray all = enc.encode(chars);
    if (enc.invalid() == before && all.size() == 2 * (chars.size() - kana) + kana) {
        qsizetype at = 0;
        for (QChar c : std::as_const(chars)) {
            const qsizetype n = isHalfWidthKana(c.unicode()) ? 1 : 2;
            store(c.unicode(), all.constData() + at, n);
            at += n;
        }
        return;
    }
    for (QChar c : std::as_const(chars)) {
        const qsizetype was = enc.invalid();
        const QByteArray one = enc.encode(QStringView(&c, 1));
        if (enc.invalid() == was)
            store(c.unicode(), one.constData(), one.size());
    }
}

const CharTable &charTable()
{
    static const CharTable table;
    return table;
}

// The converter itself, fresh, on a run of characters of 0x80 and above that
// are not carried bytes.
QByteArray encodeRun(QStringView text, bool *ok)
{
    QStringEncoder enc(kCodec);
    QByteArray out = enc.encode(text);
    if (enc.hasError())
        *ok = false;
    return out;
}

// Text with a character the table lacks: bytes below 0x80 and carried bytes
// are written as they are; the runs between them go through the converter.
QByteArray encodeByConverter(QStringView text, bool *ok)
{
    QByteArray out;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const char16_t u = end ? 0 : text.at(i).unicode();
        if (!end && u >= 0x80 && !isCarriedByte(QChar(u)))
            continue;
        if (i > start)
            out += encodeRun(text.mid(start, i - start), ok);
        if (!end)
            out += char(isCarriedByte(QChar(u)) ? u - 0xF700 : u);
        start = i + 1;
    }
    return out;
}

} // namespace

QByteArray encode(const QString &text, bool *ok)
{
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char *d = out.data();
    const auto *s = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *const end = s + text.size();
    const CharTable *table = nullptr;   // asked for at the first character above ASCII
    for (; s < end; ++s) {
        const char16_t u = *s;
        if (u < 0x80) {
            *d++ = char(u);
            continue;
        }
        if (isCarriedByte(QChar(u))) {
            *d++ = char(u - 0xF700);
            continue;
        }
        if (!table)
            table = &charTable();
        const quint16 code = table->code[u];
        if (code == 0) {
            bool good = true;
            out = encodeByConverter(text, &good);
            if (ok)
                *ok = good;
            return out;
        }
        if (code > 0xFF)
            *d++ = char(code >> 8);
        *d++ = char(code & 0xFF);
    }
    out.truncate(d - out.constData());
    if (ok)
        *ok = true;
    return out;
}

qsizetype decodeInto(const char *data, qsizetype size, char16_t *out, bool *ok)
{
    // One pass: ASCII as it is, kana and known pairs by table, any other
    // byte carried.
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const unsigned char *const end = p + size;
    char16_t *d = out;
    PairTable *pairs = nullptr;   // asked for at the first byte above ASCII
    bool clean = true;
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            // ASCII comes in runs (numbers, dates, TABs): eight bytes at a time.
            quint64 word;
            if (end - p >= 8 && (std::memcpy(&word, p, 8), !(word & 0x8080808080808080ULL))) {
                for (int k = 0; k < 8; ++k)
                    d[k] = p[k];
                d += 8;
                p += 8;
            } else {
                *d++ = b;
                ++p;
            }
            continue;
        }
        if (b >= 0xA1 && b <= 0xDF) {
            *d++ = char16_t(0xFF61 + (b - 0xA1));
            ++p;
            continue;
        }
        if (!pairs)
            pairs = &pairTable();
        const char16_t u = end - p >= 2 ? pairs->row(b)[p[1]] : 0;
        if (u) {
            *d++ = u;
            p += 2;
        } else {
            *d++ = carriedByteChar(b).unicode();
            clean = false;
            ++p;
        }
    }
    if (ok)
        *ok = clean;
    return d - out;
}

QString decode(const char *data, qsizetype size, bool *ok)
{
    QString out(size, Qt::Uninitialized);
    out.truncate(decodeInto(data, size, reinterpret_cast<char16_t *>(out.data()), ok));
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

QString withYenSign(const QString &text)
{
    QString t = text;
    return t.replace(u'\\', QChar(0x00A5));
}

QString withYenByte(const QString &text)
{
    QString t = text;
    return t.replace(QChar(0x00A5), u'\\');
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
        if (isCarriedByte(c) || isRefusedControl(c) || (c.unicode() >= 0x80 && !isEncodable(QString(c)))) {
            if (!r.rejected.contains(c))
                r.rejected += c;
        }
        r.text += c;
    }
    return r;
}

namespace {

// A control character by its code, as it cannot be seen: "0x1A".
QString controlCode(QChar c)
{
    return QStringLiteral("0x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
}

} // namespace

QString Storable::kept() const
{
    QString out = text;
    for (QChar c : rejected)
        out.remove(c);
    return out;
}

QString rejectedMessage(const QString &rejected)
{
    QString lacking;
    QStringList controls;
    for (QChar c : rejected) {
        if (isRefusedControl(c))
            controls << controlCode(c);
        else
            lacking += c;
    }
    QStringList said;
    if (!lacking.isEmpty())
        said << QStringLiteral("次の文字は保存できません（Shift-JISにない文字です）。\n%1\n\n別の文字に置き換えて下さい。")
                    .arg(displayText(lacking));
    if (!controls.isEmpty())
        said << QStringLiteral("次の制御文字は保存できません（目に見えない文字です）。\n%1\n\n貼り付けた文字を確かめて、入力し直して下さい。")
                    .arg(controls.join(u' '));
    return said.join(QStringLiteral("\n\n"));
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

QString withoutRefusedControls(const QString &text)
{
    QString out = text;
    out.removeIf(isRefusedControl);
    return out;
}

namespace {

// The codes of the refused control characters a text holds, each once.
QStringList controlCodesOf(const QString &text)
{
    QStringList codes;
    for (QChar c : text) {
        if (isRefusedControl(c) && !codes.contains(controlCode(c)))
            codes << controlCode(c);
    }
    return codes;
}

} // namespace

ShownLines linesWithoutControls(const QStringList &lines)
{
    ShownLines shown;
    QStringList said;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const QStringList codes = controlCodesOf(line);
        if (!codes.isEmpty())
            said << QStringLiteral("%1行目　%2").arg(i + 1).arg(codes.join(u' '));
        shown.lines << (codes.isEmpty() ? line : withoutRefusedControls(line));
    }
    if (!said.isEmpty())
        shown.message = QStringLiteral("次の行に、保存できない制御文字がありました（目に見えない文字です）。\n%1\n\n"
                                       "この文字を取り除いて表示しています。保存すると、取り除いた内容で保存します。")
                            .arg(said.join(u'\n'));
    return shown;
}

QString ControlsTakenOut::take(const QString &place, const QString &text)
{
    const QStringList codes = controlCodesOf(text);
    if (codes.isEmpty())
        return text;
    const QString said = place + QStringLiteral("　") + codes.join(u' ');
    if (!m_places.contains(said))
        m_places << said;
    return withoutRefusedControls(text);
}

QString ControlsTakenOut::takeHeld(const QString &place, const QString &before, const QString &edited)
{
    QString held;
    for (QChar c : before) {
        if (isRefusedControl(c))
            held += c;
    }
    if (held.isEmpty())
        return edited;
    QString kept, gone;
    kept.reserve(edited.size());
    for (QChar c : edited) {
        const qsizetype at = isRefusedControl(c) ? held.indexOf(c) : -1;
        if (at >= 0) {
            held.remove(at, 1);
            gone += c;
        } else {
            kept += c;
        }
    }
    take(place, gone);
    return kept;
}

QString ControlsTakenOut::message() const
{
    if (m_places.isEmpty())
        return QString();
    return QStringLiteral("次の箇所に、保存できない制御文字がありました（目に見えない文字です）。\n%1\n\n"
                          "この文字は保存できないため、取り除きました。")
        .arg(m_places.join(u'\n'));
}

QString ControlsTakenOut::refusal(const QString &subject, const QString &unit) const
{
    if (m_places.isEmpty())
        return QString();
    return QStringLiteral("%1を保存できませんでした。\n"
                          "次の%2に、保存できない制御文字があります（目に見えない文字です）。\n%3\n\n"
                          "その%2を入力し直して下さい。")
        .arg(subject, unit, m_places.join(u'\n'));
}

} // namespace sjis
