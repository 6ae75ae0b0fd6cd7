#pragma once
// Document numbering against a year index.
//
// A DocumentNumber is the letter, the last two digits of the year, "-", month
// and day of today (local date) and the first serial of the day that the
// index does not hold: 01-99, then 100-999, then 1000.

#include <QByteArrayView>
#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>

class CCommonMdb
{
public:
    // The next free number of today against the index; serial 01 when the
    // index does not exist. No number (a message already shown) when the
    // index exists but cannot be read, or when every serial of the day up to
    // 1000 is taken: the caller must refuse the save, never write under a
    // number that may belong to another document.
    static std::optional<QString> getOriginNumberM(const QString &indexPath, QChar letter);

    // The next free number of today among an index's bytes as stored (the
    // number in column 1), for a writer that holds the index's lock and has
    // read it. None when every serial of the day is taken; shows nothing (the
    // writer releases its lock first, then says numbersExhaustedText).
    static std::optional<QString> originNumberAmong(QByteArrayView indexBytes, QChar letter);
    // ... nor any of `alsoTaken` (numbers found taken otherwise: their item
    // file is there).
    static std::optional<QString> originNumberAmong(QByteArrayView indexBytes, QChar letter,
                                                    const QStringList &alsoTaken);

    // TRUE when a line of the index has the number in its second field. An
    // index that exists but cannot be read shows its message, sets *ok false
    // and answers TRUE: a number that cannot be checked is never free.
    static bool isNumberExist(const QString &indexPath, const QString &number, bool *ok = nullptr);

    // Today's prefix for a letter: "S26-1213".
    static QString numberPrefix(QChar letter);
};

// The message that refuses a save when the day has no serial left.
QString numbersExhaustedText(const QString &prefix);
QString numbersExhaustedCaption();
