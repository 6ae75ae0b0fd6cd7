#pragma once
// The seams through which the program meets its machine: the computer name,
// the clock, the documents folder and the pause between table rows. Tests
// install their own for a scope (seam.h); several "computers" against one
// store are separate processes or installers with different names.

#include "platform/core/seam.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace platform {

// Empty values leave the machine's own.
using ComputerNameSeam = Seam<struct ComputerNameTag, QString>;           // normalised when read
using ClockSeam = Seam<struct ClockTag, std::function<QDateTime()>>;
using DocumentsFolderSeam = Seam<struct DocumentsFolderTag, QString>;
using PauseSeam = Seam<struct PauseTag, std::function<void(int milliseconds)>>;
// Told when the program starts a wait that the user can notice; the
// application shows it (the busy cursor) until it takes input again.
using WaitNoticeSeam = Seam<struct WaitNoticeTag, std::function<void()>>;

// This computer's name as the system uses it: the host name's first label,
// upper case, at most 15 characters (a Windows NetBIOS name). It never holds
// a full stop, which the "computer.key" block markers rely on. A longer label
// keeps its first 9 characters, a hyphen and a 5-character hash of the whole
// label, so two hosts whose names only differ after the 15th character get
// two names.
QString computerName();
QString normaliseComputerName(const QString &hostName);

// The present time, in UTC. Local dates (document numbers) convert it with
// toLocalTime(); the error log adds nine hours.
QDateTime currentDateTimeUtc();

// The user's documents folder (the XDG documents folder).
QString documentsFolder();

// Sleeps the GUI thread for the given milliseconds (the pause between table
// rows, the lock retries). Tests replace it so that they run at full speed.
// A pause of kNoticedPauseMs or more (a retry, a settle wait) is a wait
// the user can notice (noticeWait); the short ones between table rows are not.
inline constexpr int kNoticedPauseMs = 100;
void pause(int milliseconds);

// Milliseconds of a steady clock that waits are measured by: the machine's
// monotonic time, or, while a test has replaced the pause, the time of the
// pauses alone (a test's waits then take no time, and a wait bounded by time
// runs as many rounds as it would for real). Not the time of day: a clock
// set forward or back never ends a wait early nor stretches it.
qint64 steadyMs();

// A wait bounded by time: a loop that tries a step again asks whether a
// next attempt may still start after its pause. An attempt already begun is
// let finish, however long a share makes it block.
class WaitLimit
{
public:
    explicit WaitLimit(int milliseconds) : m_end(steadyMs() + milliseconds) {}
    // Whether an attempt that starts after a pause of `pauseMs` starts
    // within the limit.
    bool allows(int pauseMs) const { return steadyMs() + pauseMs <= m_end; }

private:
    qint64 m_end;
};

// A wait the user can notice starts: a load, a search, a retry.
void noticeWait();

} // namespace platform
