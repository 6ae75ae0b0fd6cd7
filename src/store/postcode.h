#pragma once
// The postcode table Post.txt that the customer forms' 変換 button reads:
// Shift-JIS text, one entry a line, four comma-separated fields: the seven
// postcode digits, then three address parts that make the address.
//
// The table lies in a fixed place, the shared INF folder of the data store
// (every computer of the office finds the same one); it is never looked for
// in the working folder.

#include <QString>

// Where the table is read from.
QString postcodeFilePath();

enum class PostcodeLookup {
    Found,      // *address holds the address
    NoHyphen,   // the typed code is empty or has no "-"
    NotFound,   // no line of the table starts with the code
    NoFile,     // the table cannot be opened
};

// Looks up a typed postal code ("123-4567"): every "-" is removed and the
// first line whose first seven bytes equal the rest gives the address, its
// fields 1, 2 and 3 joined.
PostcodeLookup lookupPostcode(const QString &typed, QString *address);
