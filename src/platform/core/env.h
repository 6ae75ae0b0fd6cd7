#pragma once
// The seams through which the program meets its machine: the computer name,
// the clock, the documents folder and the pause between table rows. Each
// has one setter that tests use (several "computers" against one store are
// separate processes or objects with different names).

#include <QDateTime>
#include <QString>
#include <functional>

namespace platform {

// This computer's name as the system uses it: the host name's first label,
// upper case, at most 15 characters (a Windows NetBIOS name). It never holds
// a full stop, which the "computer.key" block markers rely on.
QString computerName();
void setComputerName(const QString &name);     // test seam; empty restores
QString normaliseComputerName(const QString &hostName);

// The present time, in UTC. Local dates (document numbers) convert it with
// toLocalTime(); the error log adds nine hours.
QDateTime currentDateTimeUtc();
void setClock(std::function<QDateTime()> clock); // test seam; empty restores

// The user's documents folder (the XDG documents folder).
QString documentsFolder();
void setDocumentsFolder(const QString &path);  // test seam; empty restores

// Sleeps the GUI thread for the given milliseconds (the pause between table
// rows, the lock retries). Tests replace it so that they run at full speed.
void pause(int milliseconds);
void setPauseHandler(std::function<void(int)> handler); // empty restores

} // namespace platform
