#pragma once
// The numeric keypad's number building: its twelve keys, the typing into its
// edit, and the number it hands back to the cell.

#include <QChar>
#include <QString>

// One keypad key (0-9, ".", "-") on the keypad's text, with the edit's
// selection. Right after opening, with the text selected, or on "0", the key
// replaces the text; with the caret at the start (where writing the text
// leaves it) a digit is appended and the text re-formatted, "." appended and
// "-" put in front. Over 10 characters the key does nothing.
QString keypadKey(const QString &text, int selectionStart, int selectionEnd, QChar key);

// Typing into the keypad's edit: the text re-formatted unless it ends with
// "." or is no number (then it stays as typed).
QString keypadTyped(const QString &text);

// The number handed back: "" for an empty text, else the text with thousands
// commas and at most two decimals. A text that is no number gives "" with
// `isNumber` false, so that the caller can refuse it with a message rather
// than clear the cell.
QString keypadNumber(const QString &text, bool *isNumber = nullptr);
