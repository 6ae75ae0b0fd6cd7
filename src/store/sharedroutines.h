#pragma once
// Small routines that several parts of the program share.

#include <QChar>
#include <QString>

// The PrintDirection of a document kind (M, N, S, D, O) from BaseSettings
// line 31: 0 Tate, 1 Yoko, 2 Yoko1. Another letter shows
// "印刷方向フラグがありません！" and gives 0.
int getPrintDirection(QChar letter);

// A copy of the text usable as one file name (a block key): \ / : , ; * ? "
// < > | become 0 1 2 3 4 5 6 7 8 9 A. A name that would still not be one
// safe path component (empty, "." or "..", a control character) has those
// parts made "_": an empty name gives "_", "." gives "_", ".." gives "__".
// "FLAG" (in any case), whose marker would be a presence file's name, gets a
// "_" in front.
QString makeSafeFileName(const QString &text);

// The profile key of the include-cover flag: M "TchkM", N "TchkN",
// O "TchkO", S "TchkS"; any other letter "error".
QString getTchkKey(QChar letter);
