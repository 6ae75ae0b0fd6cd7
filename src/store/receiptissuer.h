#pragma once
// The receipt's issuer lines (MyCompanyR.dst in the shared INF folder): a
// first line of seven bold flags "%d," and the seven issuer lines that a
// receipt prints in place of the company block. Every computer and every
// receipt shares them; the issuer dialog writes what its user changed under
// the file's lock, the preview and the renderers read them without it.

#include "store/sharedfile.h"

#include <QString>
#include <QStringList>

inline constexpr int kIssuerLines = 7;

struct ReceiptIssuerInfo {
    QList<int> bold = QList<int>(kIssuerLines, 0);
    QStringList lines = QStringList(kIssuerLines, QString());

    // The file's eight lines: the flags "1,0,0,0,0,0,0," then the lines.
    QStringList fileLines() const;
    bool operator==(const ReceiptIssuerInfo &) const = default;
};

// The info from the file's lines: the first split at "," into seven flags
// (the seventh takes the rest, missing ones 0), then up to seven lines;
// lines the file lacks stay empty.
ReceiptIssuerInfo issuerFromLines(const QStringList &fileLines);

enum class IssuerRead { Read, Missing, Failed };
// Reads the file without its lock. Missing: no file yet (empty info).
// Failed: it exists but cannot be read (reported); nothing may be written
// over it on the strength of this read.
IssuerRead readReceiptIssuer(ReceiptIssuerInfo &info);

enum class IssuerWrite { Written, Failed, Busy };
// Replaces the file under its lock (a file that is never missing nor half
// written: temporary, backup, rename) with the values of `info` that differ
// from `shown` (what the dialog read when it opened) put over the file as it
// stands now: a line or flag that another computer changed meanwhile and
// this user did not stays. A missing file is written whole. Busy: another
// computer holds the lock (reported). Failed: reported, the file read now
// included. The dialog closes only on Written.
IssuerWrite writeReceiptIssuer(const ReceiptIssuerInfo &info, const ReceiptIssuerInfo &shown);
