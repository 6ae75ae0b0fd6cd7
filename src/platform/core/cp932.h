#pragma once
// Shift-JIS (Windows code page 932) at the edges of the program.
//
// In memory all text is QString; the data files, the profile and the bytes
// given to the PDF library are CP932. Every byte rule of the system (limits,
// cuts, byte order) counts CP932 bytes through these helpers.

#include <QByteArray>
#include <QString>

namespace sjis {

// Encodes to CP932. A character CP932 lacks makes *ok false; such text must
// never reach a file (Qt would write 0xFC 0xFC for it), so callers refuse.
QByteArray encode(const QString &text, bool *ok = nullptr);

// Decodes CP932. Invalid or truncated sequences make *ok false (they come
// out as U+FFFD).
QString decode(const QByteArray &bytes, bool *ok = nullptr);
QString decode(const char *data, qsizetype size, bool *ok = nullptr);

// True when every character of the text has a CP932 code.
bool isEncodable(const QString &text);

// Length of the text in CP932 bytes: ASCII and half-width katakana count 1,
// every other character 2 (a character CP932 lacks also counts 2).
int byteLength(const QString &text);
int charByteLength(QChar c);

// The longest head of the text that has at most maxBytes CP932 bytes; a
// double-byte character is never split.
QString cutToBytes(const QString &text, int maxBytes);

// Compares the CP932 bytes of two texts like strcmp: <0, 0, >0.
int compareBytes(const QString &a, const QString &b);

// Result of making typed or pasted text storable.
struct Storable {
    QString text;       // the text with the known look-alikes mapped
    QString rejected;   // the characters (each once) that CP932 lacks
    bool ok() const { return rejected.isEmpty(); }
};

// Makes what a person typed or pasted storable: WAVE DASH becomes FULLWIDTH
// TILDE, MINUS SIGN becomes FULLWIDTH HYPHEN-MINUS, YEN SIGN becomes '\' (and
// the other JIS/CP932 look-alikes likewise); every other character that CP932
// lacks is listed in `rejected`.
Storable makeStorable(const QString &text);

// The message shown when typed text holds characters CP932 lacks.
QString rejectedMessage(const QString &rejected);

// Removes TAB, CR and LF (they would break a TAB-separated line).
QString stripLineBreaksAndTabs(const QString &text);

} // namespace sjis
