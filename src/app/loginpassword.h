#pragma once
// The start-up password as it is kept in the profile (key Login of section
// Set): never the password itself, but a salted, slow hash of it,
//   "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>",
// and the empty text for the empty password (no password).

#include <QByteArray>
#include <QString>

// PBKDF2 with HMAC-SHA-256 (RFC 8018): `length` bytes of key.
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length);

// The stored form of a password ("" for "").
QString hashLoginPassword(const QString &password);

// Test seam: the iteration count of new hashes (0 restores the strong one).
// The stored form carries its count, so every stored hash verifies.
void setLoginHashIterations(int iterations);

enum class LoginCheck {
    Match,
    NoMatch,
    Unreadable,   // the stored text is no stored form this program writes
};

LoginCheck verifyLoginPassword(const QString &stored, const QString &entered);
