#pragma once
// How the system rounds money and writes amounts, typed numbers and rates,
// how the tables split their clipboard and undo texts, and how a number cell
// filters what is typed. One definition for both tables, the lists and the
// receipt editor.
//
// Numbers are always read and written in the C locale, whatever the user's
// locale says about decimal points.

#include <QChar>
#include <QString>
#include <QStringList>

// How an amount is rounded to a whole number; any other value acts as 0.
enum RoundingMode : int {
    RoundingTruncate = 0,  // 切捨て
    RoundingHalfUp = 1,    // 四捨五入
    RoundingUp = 2,        // 切り上げ
};

// How a document handles consumption tax.
enum TaxMode : int {
    TaxIncluded = 0,  // 税込: the amounts include the tax
    TaxAdded = 1,     // 税別: the tax is added on the total
    TaxNone = 2,      // 税抜き: no tax
};

// The absolute value is first rounded half up to two decimals, then to a
// whole number by the mode; the sign is put back (so -2.5 rounds like 2.5).
double RoundAmount(int mode, double value);

// Cleans a typed number: commas dropped, leading blanks skipped, the first
// blank after the number ends it; thousands commas put back and at most
// `decimals` decimals kept (cut, not rounded). "" for "", "0" for anything
// that is not a number (and for "05", "-", "." and texts over 21 bytes).
// `isNumber`, when given, tells the callers that must refuse bad input
// whether the text was a number at all: false for the texts that give "0"
// only because they are no number (letters, full-width digits, two points,
// a lone "-" or ".", more than 21 bytes).
QString FormatNumber(const QString &text, int decimals, bool *isNumber = nullptr);

// The value rounded to one decimal, then written without it with thousands
// commas: 1234.96 -> 1,235; -1234.5 -> -1,234; a negative zero -> "-0".
QString FormatAmount(double value);

// The value cut toward zero to one decimal: 12.36 -> 12.3; -0.04 -> -0.0.
QString FormatRate(double value);

// Normalises a committed number cell in place: a trailing "-" empties it, a
// trailing "." gets a 0 (a lone "." empties it), a number that begins with 0
// and no point becomes "0", and so does any value that counts as 0. FALSE,
// with the value left as it was, when the text is no number at all.
bool NormaliseNumberCell(QString &value);

// --- Reading amount texts ---------------------------------------------------
//
// The one reader of each: the tables, the totals, the forms, the lists and
// the graph read amounts through these.

// The text without its thousands commas.
QString withoutCommas(const QString &text);

// Reads a number cell as the totals do: commas dropped, then the leading
// number of the text in the C locale; an empty or non-numeric text gives 0.
double AmountValue(const QString &text);

// The whole part of an amount text as an exact 64-bit integer, for sums
// beyond what a double holds exactly: commas dropped, blanks around it
// ignored, an optional sign, then the ASCII digits before anything else
// ("-1,234.5" -> -1234); 0 without digits; stops before it would overflow.
qint64 WholeAmountValue(const QString &text);

// The number of characters '0' to '9' in the text.
int CountDigits(const QString &text);

// Splits at TAB and appends the pieces; an empty line gives none, a TAB that
// ends the line adds no empty piece. Returns the number of pieces appended.
int SplitTab(QStringList &out, const QString &line);

// The same with a delimiter text (the tables use CR LF).
int SplitString(const QString &delimiter, QStringList &out, const QString &text);

// Sets `out` to two elements: the text before the first TAB and everything
// after it (the second is empty when there is no TAB).
void SplitFirstTab(QStringList &out, const QString &text);

// The number of lines of a file: its LF bytes, plus one when it is empty or
// does not end with LF. 0 when it cannot be opened.
int CountFileLines(const QString &path);

// --- Typing into a number cell ----------------------------------------------
//
// The edit calls AcceptNumberKey before it inserts a typed character and
// ReformatNumberText after. Backspace is typed as '\b'.

struct NumberEditText {
    bool accepted = true;
    QString text;
    int caret = 0;
};

// A character typed into a number field as the field reads it. The input
// method cannot be switched off everywhere, so its full-width digits,
// minus, point and comma (and the "ー", "。" and "、" it gives for those keys
// in kana mode) become their half-width forms; any other character comes
// back unchanged.
QChar halfWidthNumberChar(QChar c);
// Whether a character (after halfWidthNumberChar) belongs in a number at
// all: a digit, "-", "." or ",". Anything else is refused with a message.
bool isNumberCharacter(QChar c);

// Digits and Backspace pass; "-" only once (the caret then moves to the start
// so that the minus goes in front); "." only once; everything else is refused.
NumberEditText AcceptNumberKey(const QString &text, int caret, QChar typed);

// After an accepted character went in: thousands commas and at most two
// decimals, caret at the end. A trailing "." is left for the decimals to come
// (and dropped with it after Backspace).
NumberEditText ReformatNumberText(const QString &text, int caret, QChar typed);

// One keystroke of a number cell as the edit performs it: the filter, the
// edit's own insertion (replacing the selection, or Backspace), then the
// reformatting.
NumberEditText TypeNumberKey(const QString &text, int selectionStart, int selectionEnd, QChar typed);
