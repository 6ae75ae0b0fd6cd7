#pragma once
// File lock folders beside shared files, and the file routines the rest of
// the program uses (existence, parent path, copy, forced delete, tree delete,
// the mirror copy and clean-up of the backup, attributes).
//
// A shared file F is guarded by the folder F + "_lock" while one computer
// reads or replaces it. Creating a folder is atomic on every file system the
// store may live on, so of several computers only one gets it. A lock folder
// older than 60 seconds (by its creation time against this computer's clock)
// is taken for the leftover of a computer that stopped in the middle.
//
// The folder holds a token file of the writer that made it, so a writer can
// prove before its last step that the lock is still its own: a computer that
// stalled for over a minute may have had its lock broken and taken by
// another meanwhile.

#include "platform/core/fileops.h"

#include <QString>

// 0 nothing there, 1 a file, 2 a folder.
using platform::checkFileExist;

// TRUE when this call created the lock folder of `path`; the token put in it
// goes to *token. Breaks a lock older than 60 s once (renaming it aside
// first, so only one breaker wins; *brokeStale tells), then tries up to 19
// more times 500 ms apart (at most 9.5 s). Shows nothing: the caller reports
// a busy file.
bool lockFile(const QString &path, QString *token = nullptr, bool *brokeStale = nullptr);
// Removes the lock folder (or a file of that name). With a token, or the one
// this process last took for the path, TRUE also when that lock was broken
// meanwhile (the folder is another computer's by then and stays). A lock that
// cannot be removed within 2 s (a share may refuse for a moment) is written
// to the error log and gives FALSE.
bool unlockFile(const QString &path, const QString &token = QString());
// TRUE while the lock folder of `path` still holds the token (by default the
// one this process last took for the path), as the share itself says.
bool holdsLock(const QString &path, const QString &token = QString());
// holdsLock, and for a token this process took, the lock younger than 30 s:
// half the age at which other computers may break it. A writer proves this
// right before its last step, so no breaker can come between.
bool holdsLockSafely(const QString &path, const QString &token = QString());
// The token of this process's last lock on `path`, "" when it holds none.
QString lockToken(const QString &path);
// A fresh token: this computer's name, the process and a random part.
QString newWriterToken();
// The lock folder of a guarded file.
QString getLockPath(const QString &path);

// The text before the last separator, "" when there is none.
QString getParentPath(const QString &path);

// Copies a file, or a folder with everything in it, into the target folder
// (made when missing), replacing what is there without asking. Modification
// times are kept, so the backup's mirror copy sees the copies as unchanged.
bool copyByShell(const QString &source, const QString &targetFolder);

// Deletes a file; when that fails, makes it writable and tries once more.
bool deleteFileForce(const QString &path);

// Deletes everything in the folder and then the folder; the result is that of
// removing the folder. FALSE at once, deleting nothing, when it cannot be
// listed. Symbolic links are removed, never followed.
bool deleteFolderTree(const QString &folder);

// Brings new and changed files of the source tree into the target tree. A
// folder missing in the target is copied whole. Counts are added to.
void mirrorCopy(const QString &sourceRoot, const QString &sourceFolder, const QString &targetRoot,
                int &folderCount, int &fileCount);
// Removes from the target tree what the source tree no longer has.
void mirrorDelete(const QString &targetRoot, const QString &targetFolder, const QString &sourceRoot,
                  int &folderCount, int &fileCount);

// Makes the file writable, keeping its times. FALSE when its status cannot be
// read.
bool clearReadOnly(const QString &path);

// Linux has no archive attribute. "Changed since the last backup" is decided
// against the backup copy instead: a file is changed (1) when the copy is
// missing or differs in size, or when their modification times differ and so
// does their content (a share may not keep the time set on the copy); 0 when
// it matches or the file's status cannot be read.
int isArchive(const QString &path, const QString &backupCopy);
// Marks the file as backed up: the copy takes the file's modification time.
// FALSE when either status cannot be read or the time does not stick.
bool clearArchive(const QString &path, const QString &backupCopy);
