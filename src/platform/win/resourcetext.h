#pragma once
// The line syntax shared by our resource text formats (dialog templates,
// menus, the string table): words and numbers separated by blanks, texts in
// double quotes with the escapes \" \\ \n \t, and '#' starting a comment line.

#include <QList>
#include <QString>

namespace resources {

struct Token {
    QString text;
    bool quoted = false;
};

// Splits one line into tokens. False (with a reason) on an unterminated
// quote or an unknown escape.
bool tokenizeLine(const QString &line, QList<Token> *tokens, QString *error);

// True for a line that holds nothing but blanks or a comment.
bool isBlankOrComment(const QString &line);

// One line of a resource text that holds something, with its number
// (counted from 1) and its tokens.
struct ResourceLine {
    int number = 0;
    QList<Token> tokens;
};

// Splits a whole resource text into its lines (CR LF or LF), leaving out
// blank and comment lines. False with "line N: reason" at the first line
// that cannot be split.
bool tokenizeResource(const QString &text, QList<ResourceLine> *lines, QString *error);

// Reads a whole number token (optionally negative). False when it is not one.
bool tokenToInt(const Token &t, int *value);

} // namespace resources
