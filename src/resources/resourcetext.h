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

// Reads a whole number token (optionally negative). False when it is not one.
bool tokenToInt(const Token &t, int *value);

} // namespace resources
