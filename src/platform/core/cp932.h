#pragma once
// Shift-JIS (Windows code page 932) at the edges of the program.
//
// In memory all text is QString; the data files, the profile and the bytes
// given to the PDF library are CP932. Every byte rule of the system (limits,
// cuts, byte order) counts CP932 bytes through these helpers.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sjis {

// Bytes of a stored file that are not CP932 (a lone lead byte left by a
// byte cut on a Windows computer, a stray 0x80 or 0xFF ...) are carried
// through: each such byte b becomes the private-use character
// U+F700 + b (U+F780 to U+F7FF, a block CP932 itself never decodes to),
// and the encoder turns that character back into the very byte. So a file
// is read, kept and written back byte for byte whatever it holds. Typed text
// can never bring such a character in (makeStorable refuses it), and what is
// shown puts a replacement mark in its place (displayText).
constexpr char16_t kCarriedFirst = 0xF780;   // carries byte 0x80
constexpr char16_t kCarriedLast = 0xF7FF;    // carries byte 0xFF
// The first byte of a two-byte CP932 character.
inline bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool isCarriedByte(QChar c) { return c.unicode() >= kCarriedFirst && c.unicode() <= kCarriedLast; }
inline QChar carriedByteChar(unsigned char byte) { return QChar(char16_t(0xF700 + byte)); }

// Encodes to CP932; a carried byte becomes its byte again. A character CP932
// lacks makes *ok false; such text must never reach a file (Qt would write
// 0xFC 0xFC for it), so callers refuse.
QByteArray encode(const QString &text, bool *ok = nullptr);

// Decodes CP932. Never refuses: a byte that starts no CP932 character is
// carried (see above) and makes *ok false.
QString decode(const QByteArray &bytes, bool *ok = nullptr);
QString decode(const char *data, qsizetype size, bool *ok = nullptr);
// The same into `out`, which holds at least `size` units; gives the units
// written. A column of a stored line decodes alike whether alone or with its
// line (TAB, CR, LF and '#' are never the second byte of a character).
qsizetype decodeInto(const char *data, qsizetype size, char16_t *out, bool *ok = nullptr);

// True when every character of the text has a CP932 code (a carried byte
// has one: its own).
bool isEncodable(const QString &text);

// The text as it is shown: a carried byte becomes U+FFFD, the replacement
// mark. Every widget and drawing routine that shows stored text uses it.
QString displayText(const QString &text);
// What a field shown with displayText holds after the user edited it: the
// stored text itself when the field still shows it unchanged (its carried
// bytes go back as they came), else what the user left there.
QString storedText(const QString &shown, const QString &stored);

// The yen sign. The Windows fonts draw the byte 0x5C as "¥", and the
// system's texts rely on it ("税抜金額 \9,091-"); Qt's fonts draw it as a
// backslash. withYenSign gives a text as the screen shows it ('\' becomes
// U+00A5); withYenByte gives the stored form back (U+00A5 becomes '\', as
// makeStorable maps a typed one). A 0x5C inside a double-byte character is
// part of that character and no '\' here.
QString withYenSign(const QString &text);
QString withYenByte(const QString &text);

// Length of the text in CP932 bytes: ASCII, half-width katakana and a
// carried byte count 1, every other character 2 (a character CP932 lacks
// also counts 2).
int byteLength(const QString &text);
int charByteLength(QChar c);

// The longest head of the text that has at most maxBytes CP932 bytes; a
// double-byte character is never split.
QString cutToBytes(const QString &text, int maxBytes);

// Compares the CP932 bytes of two texts like strcmp: <0, 0, >0.
int compareBytes(const QString &a, const QString &b);

// A control character no stored text may hold, though CP932 has a byte for
// it: NUL to 0x1F and DEL, but TAB, CR and LF, which each caller takes out
// or keeps as its field allows. 0x1A ends a text file for the Windows
// programs (the rows after it are not seen), a NUL cuts a row.
inline bool isRefusedControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7F;
}

// Result of making typed or pasted text storable.
struct Storable {
    QString text;       // the text with the known look-alikes mapped
    QString rejected;   // the characters (each once) that cannot be stored
    bool ok() const { return rejected.isEmpty(); }
    // The text without the rejected characters: what a field keeps that
    // takes them out as they come, with rejectedMessage.
    QString kept() const;
};

// Makes what a person typed or pasted storable: WAVE DASH becomes FULLWIDTH
// TILDE, MINUS SIGN becomes FULLWIDTH HYPHEN-MINUS, YEN SIGN becomes '\' (and
// the other JIS/CP932 look-alikes likewise); every other character that CP932
// lacks is listed in `rejected`, and so is a carried-byte character (typing
// never makes a byte that is not CP932) and a control character
// (isRefusedControl). Every writer of typed text refuses or drops them.
Storable makeStorable(const QString &text);

// The message shown when typed text holds characters that cannot be stored:
// those CP932 lacks as themselves (through displayText), control characters
// by their codes ("0x1A"), as they cannot be seen.
QString rejectedMessage(const QString &rejected);

// Removes TAB, CR and LF (they would break a TAB-separated line).
QString stripLineBreaksAndTabs(const QString &text);

// The text without its refused control characters (isRefusedControl);
// every other character as it stands.
QString withoutRefusedControls(const QString &text);

// The lines a list editor read (an older program or another one may have
// put a control character into one), as it shows them: each without its
// refused control characters, the rest of the line kept. `message` names
// the lines that held one (counted from 1 in the lines given) and their
// codes, and says that 保存 writes them so; empty when none did.
struct ShownLines {
    QStringList lines;
    QString message;
};
ShownLines linesWithoutControls(const QStringList &lines);

// Where the program makes new text of stored text (a copy, a conversion, an
// edit of a field or cell, a registration), a refused control character
// another computer stored is taken out, and one box names every place that
// held one: its name ("件名", "明細 3行目") and the codes. Nothing here speaks
// of pasting: nothing was pasted.
class ControlsTakenOut
{
public:
    // `text` without its refused control characters; where it held one,
    // `place` is named (once, with the codes).
    QString take(const QString &place, const QString &text);
    // An edit of text that held `before`: `edited` without the refused
    // control characters `before` held (each as often as it held it), and
    // `place` named where it held one. One the edit brought in (typed or
    // pasted) stays, for the caller to refuse as it refuses typing.
    QString takeHeld(const QString &place, const QString &before, const QString &edited);
    bool isEmpty() const { return m_places.isEmpty(); }
    // "件名　0x0B", one per place, in the order taken.
    const QStringList &places() const { return m_places; }
    // The box's text; empty when nothing was taken out.
    QString message() const;
    // The box's text of a writer that refuses to write them: `subject`
    // ("得意先") could not be saved, the places (a `unit` each: "箇所", "行")
    // named, to be typed again; empty when nothing was taken out.
    QString refusal(const QString &subject, const QString &unit) const;

private:
    QStringList m_places;
};

} // namespace sjis
