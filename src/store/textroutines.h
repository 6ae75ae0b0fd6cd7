#pragma once
// Text, number and date routines.
//
// Free functions without state that the whole program uses to take the TAB-,
// comma- and "<>"-separated records of its files apart and put them together,
// to show numbers with thousands commas and to write dates in Western or
// Japanese-era form.
//
// Text is QString: it holds characters, not Shift-JIS bytes, so a separator
// can only ever match whole characters (the second byte of a double-byte
// character such as ソ = 0x83 0x5C is never taken for "\").
//
// Numbers are read and written in the C locale whatever the user's locale.
// Era dates come from ICU's Japanese calendar (ja_JP@calendar=japanese).

#include "platform/core/numbers.h"

#include <QChar>
#include <QString>
#include <QStringList>

// --- Splitting and joining -------------------------------------------------

// Splits `text` at every `separator` into `fields` (emptied first) and returns
// the number of fields. An empty text gives no field; a trailing separator
// adds no empty field: "a,,b" -> a, "", b; ",a" -> "", a; "a," -> a; "," -> "".
int splitByChar(QStringList &fields, const QString &text, QChar separator);

// The same with a separator text (for example "<>"). An empty separator
// matches nowhere: a non-empty text is one field.
int splitByString(const QString &separator, QStringList &fields, const QString &text);

// Fixed splitting: `fields` always ends with exactly `count` fields (none when
// count <= 0). Fields 0 to count-2 are filled from the text in order; the last
// field, or the field reached when no separator is left, takes all the rest
// of the text, separators included; fields the text does not reach stay "".
void splitFixedByChar(QChar separator, int count, QStringList &fields, const QString &text);
void splitFixedByString(const QString &separator, int count, QStringList &fields,
                        const QString &text);

// The strings in order with the separator between them, none at the end.
QString joinByChar(const QStringList &fields, QChar separator);

// Sorts into descending order by the CP932 bytes of the texts (stable), so a
// list of four-digit years has the newest first.
void sortDescending(QStringList &texts);

// --- Numbers ----------------------------------------------------------------

// False for "". The first character must be an ASCII digit, '-' or '.' (a
// text starting with ".." is refused); every further one a digit or '.'.
// "-", "1.2.3" and "12." are numeric in this sense.
bool isNumeric(const QString &text);

// The value in decimal with thousands commas: 1200000 -> "1,200,000",
// -1000 -> "-1,000" (in 64 bits: the graph's month sums pass 32).
QString formatComma(qint64 value);

// Normalises a typed number text in place: removes every ","
// (kept even when the result is false); "" and "0" stay; not isNumeric ->
// false; with a point: cut (no rounding) to `decimals` digits behind it,
// written back with that many decimals, trailing zeros removed down to one
// decimal when decimals > 1, commas in the integer part; without a point:
// its digits without leading zeros, with commas, however many ("-0" is "0").
// With 2 decimals 1234.5678 -> 1,234.56, 1.50 -> 1.5, 3.00 -> 3.0; with 0
// decimals 1234.9 -> 1,234.
bool formatNumberText(QString &text, int decimals);

// The integer part (toward zero) of the value with thousands commas, "-" in
// front of a negative value: 1234.9 -> 1,234; -1000.5 -> -1,000; -0.5 -> -0.
QString formatAmount(double value);

// Inserts a comma before every group of three digits counted from the right
// of a run of decimal digits: "1234567" -> "1,234,567".
QString groupDigits(const QString &digits);

// The C library's decimal-to-integer reading (atoi): leading white space, an
// optional sign, then the leading digits; "" or a text without digits gives
// 0; saturates at the int limits. *digits tells whether there was a digit.
// It lives in platform/core/numbers.h (the profile reads by it too).
using platform::leadingInt;

// --- Dates ------------------------------------------------------------------

// DateNotation: how a date is written (BaseSettings line 9).
enum DateNotation { DateNotationEra = 0, DateNotationWestern = 1 };

// The blank form "       年    月    日" used when there is no date.
QString blankDateText();

// The year, month and day arrive as decimal texts, each read as an integer
// from its leading digits (so a day "05日" is 5).
//
// Mode 1: "%s年 %d 月 %d 日" (the year text unchanged). Any other mode: the
// Japanese era form "gg y'年' M 月 d 日", e.g. "令和 6年 3 月 5 日" ("元年" in
// an era's first year, as ICU writes it). The blank form when the year, the
// month or the day is empty, and also when the texts are not a date (no
// digits, month 13, 30 February, year outside 1..9999).
QString formatDateText(const QString &year, const QString &month, const QString &day, int mode);

// The era name and era year of 31 December of the year, without a blank and
// without the final "年": 2024 -> 令和6, 2019 -> 令和元, 1988 -> 昭和63.
// "" when the year is not a year.
QString getEraYear(const QString &year);

// Mode 1: the year text followed by "年". Any other mode: era and era year of
// the date as "gg y'年'", e.g. "令和 6年". "       年" (the year part of the
// blank form) when the texts are not a date.
QString formatYearText(const QString &year, const QString &month, const QString &day, int mode);
