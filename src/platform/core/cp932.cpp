#include "cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace sjis {

namespace {
// Qt's "Shift_JIS" converter is ICU's, which is CP932 on Debian (it knows
// the NEC and IBM extensions such as ① ㈱ 髙).
constexpr const char *kCodec = "Shift_JIS";

bool isHalfWidthKana(char16_t u) { return u >= 0xFF61 && u <= 0xFF9F; }
} // namespace

QByteArray encode(const QString &text, bool *ok)
{
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) { ascii = false; break; }
    }
    if (ascii) {
        if (ok) *ok = true;
        return text.toLatin1();
    }
    QStringEncoder enc(kCodec);
    QByteArray out = enc.encode(text);
    if (ok) *ok = !enc.hasError();
    return out;
}

QString decode(const char *data, qsizetype size, bool *ok)
{
    bool ascii = true;
    for (qsizetype i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(data[i]) >= 0x80) { ascii = false; break; }
    }
    if (ascii) {
        if (ok) *ok = true;
        return QString::fromLatin1(data, size);
    }
    QStringDecoder dec(kCodec, QStringConverter::Flag::Stateless);
    QString out = dec.decode(QByteArrayView(data, size));
    if (ok) *ok = !dec.hasError() && !out.contains(QChar::ReplacementCharacter);
    return out;
}

QString decode(const QByteArray &bytes, bool *ok)
{
    return decode(bytes.constData(), bytes.size(), ok);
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
    return (u < 0x80 || isHalfWidthKana(u)) ? 1 : 2;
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
        if (c.unicode() >= 0x80 && !isEncodable(QString(c))) {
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
        .arg(rejected);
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
