#pragma once
// The error log: one small CP932 file per record in the data store's ERROR
// folder, named by the Japan time of the record. Shows nothing; a record
// that cannot be written is dropped. A record is whole or absent: one whose
// write, flush to disk or close fails is removed and said on stderr.

#include <QDateTime>
#include <QString>

void writeErrorLog(const QString &text);

// The file name (without folder) of a record written at the given UTC time.
QString errorLogFileName(const QDateTime &utc);
