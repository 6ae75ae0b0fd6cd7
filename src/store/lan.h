#pragma once
// Blocks between computers in the data store's LOCK folder.
//
// A block is held while the folder LOCK/<key> exists; the marker folder
// LOCK/<computer>.<key> tells who holds it. Computer names never hold a full
// stop, so a marker's computer part is the text before its first full stop
// and its key part everything after it. Keys may hold full stops (a
// customer's name), so a block folder may read like a marker: where another
// marker names it as its block and no computer of its computer part is
// present, it is read as a block folder only. Each running computer has its
// presence file LOCK/<computer>.FLAG.
//
// A key must be one safe path component (no separator, not "." or "..") and
// not "FLAG" (its marker would be the presence file): the routines refuse
// any other with a message, so no key ever reaches outside the LOCK folder.

#include "store/sharedfile.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

// A control of the calling page that a routine switches: the synchronise
// button (on = enabled) or the work-status indicator (on = shown). The store
// has no windows; pages pass a lambda. Empty: nothing to switch.
using LanSwitch = std::function<void(bool on)>;

// The block key of a document: letter, year and number without separators.
QString documentBlockKey(QChar letter, const QString &year, const QString &id);

// What a listing of LOCK found. One that failed says nothing of the other
// computers: nobody is "not working" for it.
enum class LockListing {
    Listed,
    Missing,     // the share said there is no LOCK (removed from outside:
                 // the program makes it at start)
    Unanswered,  // the share did not answer (platform::isShareNotAnswering)
    Refused,     // the share answered with another error (no permission)
};
// What a step that needs LOCK listed says where it was not: the share's
// box for a silence, else what the share answered (LOCK missing: start the
// program again). `log` is the error log's record. Nothing for Listed.
StoreMessage lockListingMessage(LockListing listing, const QString &log);

// Takes the document block, its folder and its marker whole or not at all.
// FALSE: this computer now holds it (button disabled, indicator hidden).
// TRUE: it was held already, by another computer or by this one (its name in
// *holder, button enabled, indicator shown; another computer's marker wins
// over this computer's own, and a block it names is never taken); or it was
// not taken, *failed set: its key was refused, the disk or the share refused
// a mkdir (a full disk, the share's error), or LOCK could not be listed for
// the other computers' markers, said once here with its box and error-log
// record and LOCK left as it was (a block folder whose mkdir the share may
// have carried out, its reply lost, is not taken away but named in the box).
// The document is then read-only with the button enabled to try again, the
// indicator hidden: nobody is at work, and the caller shows no busy box.
bool LAN_LogIn(QChar letter, const QString &year, const QString &id, const LanSwitch &syncButton,
               const LanSwitch &indicator, QString *holder, bool *failed = nullptr);

// TRUE when any computer holds the document block: its folder, or its
// marker, stands. Where the share did not answer the look at the block
// folder or the listing of LOCK, nothing is known: *silent is set and FALSE
// returned, for the caller to say so (the share's box) and do nothing; for
// the listing, *listing is Unanswered too. Where LOCK could not be listed
// although the share answered (it is missing, or refused), *listing says why
// and FALSE is returned. Without the pointer for
// the case, TRUE (a delete never goes on for what cannot be checked). A
// refused look at the block folder leaves it to the listing, where an entry
// of the block's name counts whatever its kind (the share may not tell it).
// Shows nothing.
bool LAN_IsBlock(QChar letter, const QString &year, const QString &id, bool *silent = nullptr,
                 LockListing *listing = nullptr);

// TRUE when a computer other than this one holds the document block (its
// name in *holder; "" while its marker is not made yet): its marker names
// the block, whether or not this computer's does too. A block of this
// computer alone, or none, gives FALSE. Looks only; shows nothing. *silent, when
// given, is set (FALSE) when the share let the look at the block block for
// seconds and then failed: it has stopped answering; and where LOCK could
// not be listed (unanswered or refused), which without the pointer gives
// TRUE. A look at the block folder that failed at once leaves it to the
// listing, where the folder counts by its name. *listing, when given, says
// why LOCK could not be listed (Unanswered, Refused); Listed where it was, or
// where the look at the block stopped it first.
bool LAN_IsBlockElsewhere(QChar letter, const QString &year, const QString &id, QString *holder = nullptr,
                          bool *silent = nullptr, LockListing *listing = nullptr);

// Every held document block of the letter and year: the numbers joined by
// commas into `ids` and one line "No.%s   %s" (number, computer) per block.
// The indicator is shown when there is one. TRUE when there is one.
bool LAN_BlockHow(QStringList &lines, QString &ids, QChar letter, const QString &year,
                  const LanSwitch &indicator);

// Takes a named block, as LAN_LogIn does. TRUE when this call took it;
// FALSE when it is held (the holder's name in *holder when a marker names
// one), or, *failed set, when it was not taken for a reason said here: no
// busy box then.
bool LAN_BlockIn(const QString &key, QString *holder, bool *failed = nullptr);

// release TRUE: gives the block back: this computer's marker, then the
// block folder unless another computer's marker names it. The block folder
// goes only once the marker has (or the share says it is not there): a
// marker the share kept keeps its block whole, this computer's to give back
// at its next release. What stays in LOCK, or a listing of LOCK that failed
// (nothing is given back then), is said once with the store's box and an
// error-log record naming what stays and how it goes. FALSE: only looks up
// the holder (another computer's marker before this computer's).
void LAN_BlockOut(const QString &key, bool release, QString *holder = nullptr);

// FALSE: releases every block of this computer (as LAN_BlockOut; what stays
// is said once for all of them, with `ending`, as the program ends, in the
// error log alone). TRUE: removes every block of every computer and every
// other computer's presence file.
void LAN_ClearBlock(bool all, bool ending = false);

// TRUE when LOCK was listed and no other computer's presence file stands
// there (no other computer runs the system). `names` receives the computer
// of every presence file; *listing whether LOCK was listed (a listing that
// failed gives FALSE and no names: not known).
bool LAN_GetComputers(QStringList *names = nullptr, LockListing *listing = nullptr);

// This computer's presence file, made at start-up and removed at shut-down.
// FALSE: errno tells why it could not be made.
bool createPresenceFile();
// What the start says of a presence file that could not be made (`error`):
// the other computers will not see this one at work. `caller` ends the
// error log's record.
StoreMessage presenceFileMessage(int error, const QString &caller);
bool deletePresenceFile();
