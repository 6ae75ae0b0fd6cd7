/*
 * Turns a password into a salted PBKDF2 text for the profile and checks an entry against such a
 * text. Checking reads the salt and the iteration count from the stored text, derives the entry's
 * key with them and compares the bytes. New hashes take their count from a variable shared by the
 * whole program, which leaves older hashes valid.
 */
#include "app/loginpassword.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 100000;
int g_iterations = kIterations;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr int kMaxIterations = 10000000;   // a stored count beyond this is not ours

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return pbkdf2Sha256(password.toUtf8(), salt, iterations, kHashBytes);
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered with OR over the full length, so the time taken does not tell how
    // many leading bytes were right.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

// Accepts what toHex() writes: lower-case digits in pairs, at least one pair. fromHex() would skip
// bad characters silently, so they are refused beforehand.
bool isHex(const QString &text)
{
    for (QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return !text.isEmpty() && text.size() % 2 == 0;
}

} // namespace

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    if (iterations < 1 || length < 1)
        return QByteArray();
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, password);
    QByteArray key;
    key.reserve(length);
    // One round yields 32 bytes, so the usual 32-byte key takes a single block; a length of 40
    // would take two and cut 64 bytes down to 40. The block number starts at 1 and goes in with
    // its high byte first, as PBKDF2 requires.
    for (quint32 block = 1; key.size() < length; ++block) {
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        hmac.reset();
        hmac.addData(salt);
        hmac.addData(index, sizeof index);
        QByteArray u = hmac.result();
        QByteArray t = u;
        // data() detaches t from u, with which it shares its bytes until then. The pointer stays
        // good because t is not resized in the loop.
        char *const out = t.data();
        for (int i = 1; i < iterations; ++i) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            const char *const in = u.constData();
            for (qsizetype j = 0; j < t.size(); ++j)
                out[j] ^= in[j];
        }
        key += t;
    }
    key.truncate(length);
    return key;
}

QString hashLoginPassword(const QString &password)
{
    if (password.isEmpty())
        return QString();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills the 16 bytes as four 32-bit words; the salt size must stay a multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / 4);
    const QByteArray hash = derive(password, salt, g_iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(g_iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

void setLoginHashIterations(int iterations)
{
    // The cap matches the check made on reading: a request for 20000000 is cut to 10000000, since
    // a higher count would be stored but then refused.
    g_iterations = iterations > 0 ? std::min(iterations, kMaxIterations) : kIterations;
}

LoginCheck verifyLoginPassword(const QString &stored, const QString &entered)
{
    // No stored password is matched by an empty entry and by nothing else.
    if (stored.isEmpty())
        return entered.isEmpty() ? LoginCheck::Match : LoginCheck::NoMatch;
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts.at(0) != kScheme || !isHex(parts.at(2)) || !isHex(parts.at(3)))
        return LoginCheck::Unreadable;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // The range is checked before deriving, so a damaged count cannot keep the start-up busy for
    // an endless time.
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return LoginCheck::Unreadable;
    const QByteArray salt = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray hash = QByteArray::fromHex(parts.at(3).toLatin1());
    return sameBytes(derive(entered, salt, iterations), hash) ? LoginCheck::Match : LoginCheck::NoMatch;
}
