#pragma once
// Backup and import of the whole data store, and the copy of the shared
// settings into the personal data store, without windows: the menu commands
// ask their questions and call these.
//
// What a backup holds is the data store less what only means something
// while computers run: the LOCK folder (presence files and blocks), every
// lock folder "F_lock" (and one being broken, "F_lock_broken.*") and the
// temporaries of writers ("F_tmp", "F_tmp.*", "F_bak_tmp.*"). An import
// therefore never brings back old presence files or blocks; it keeps the
// live LOCK.
//
// An import never deletes the data store before the backup is safely
// beside it: the backup is copied into "<store>_import", every file checked
// there, the live LOCK moved in (from here on the import is decided), the
// store renamed to "<store>_old", the copy renamed into place, and the old
// store deleted. Start-up finishes or undoes a swap that a crash stopped.

#include "platform/core/seam.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// --- Paths ----------------------------------------------------------------

// Whether an entry of the store, by its path relative to the store's root
// ("Seikyu/2026/Sk.inx_lock"), is left out of backups and imports.
bool isLeftOutOfBackup(const QString &relativePath);

// The path with every link resolved; for a path that does not exist (yet),
// its nearest existing ancestor resolved and the rest appended. "" for a
// relative or empty path.
QString canonicalFolderPath(const QString &path);

enum class Overlap {
    None,
    Same,       // the data store itself
    Inside,     // inside the data store
    Contains,   // holds the data store
    InRoot,     // directly in the folder that holds the data store (import only)
};
// A backup target (the folder that will hold the copy) against the store.
Overlap backupTargetOverlap(const QString &dataFolder, const QString &target);
// An import source (the backup folder) against the store.
Overlap importSourceOverlap(const QString &dataFolder, const QString &source);

// --- Backup -----------------------------------------------------------------

struct MirrorCounts {
    int copiedFolders = 0;
    int copiedFiles = 0;
    int deletedFolders = 0;
    int deletedFiles = 0;
};

enum class BackupOutcome {
    Refreshed,      // an existing backup made equal to the store
    Created,        // a new backup folder made
    CopyFailed,     // the copy is incomplete (a new one is removed again)
    RenameFailed,   // the complete new copy could not take the target's name
};

// The temporary name under which a new backup is written.
QString newBackupTempPath(const QString &target);

// Makes `target` equal to the data folder less what is left out. An
// existing target is refreshed in place: what the store no longer has is
// removed, new and changed files are copied. A new one is written under
// newBackupTempPath and renamed when complete. Either way every file is
// checked (present, same size) before success is reported.
BackupOutcome backUpDataFolder(const QString &dataFolder, const QString &target, MirrorCounts *counts = nullptr);

// BackUpPath.dst of the store in use: the folder of the last new backup, ""
// when none is remembered (or it cannot be read).
QString readBackUpPath();
// Rewrites it through the shared-file routines; a failure is shown and
// logged, and gives FALSE.
bool writeBackUpPath(const QString &folder);

// --- Import -----------------------------------------------------------------

QString importCopyPath(const QString &dataFolder);   // <store>_import
QString importOldPath(const QString &dataFolder);    // <store>_old

// The steps of an import, for the test seam below.
enum class ImportStep { Copied, LockMoved, StoreAside, CopyInPlace };
// Called after each step; FALSE stops the import there as a crash would
// (nothing undone, nothing reported). Tests only.
using ImportStepSeam = platform::Seam<struct ImportStepTag, std::function<bool(ImportStep)>>;

enum class ImportOutcome {
    Done,
    DoneOldLeft,    // done, but the old store could not be deleted (named in detail)
    OthersWorking,  // another computer came in meanwhile; nothing changed
    CopyFailed,     // the copy could not be made or checked; nothing changed
    SwapFailed,     // a rename failed; the old store is in place again
    SwapStuck,      // a rename failed and the old store could not be put back (detail)
    Interrupted,    // the test seam stopped it
};

// Replaces the data store with the backup in `source`, keeping the live LOCK.
// `detail` receives the folders a message must name.
ImportOutcome importDataFolder(const QString &source, const QString &dataFolder, QString *detail = nullptr);

enum class RecoveryOutcome {
    Nothing,        // no interrupted import
    Finished,       // the import had been decided and is now complete
    Undone,         // the import had not been decided; the store is as before
    OtherComputer,  // another computer's presence file is there: it may be importing (detail: its name)
    Failed,         // the folders could not be put in order (detail: the folders)
};

// Run at start-up before anything touches the data store.
RecoveryOutcome finishInterruptedImport(const QString &dataFolder, QString *detail = nullptr);

// --- Settings into the personal store -----------------------------------------

// Copies every file of the ITM and INF folders of the store in use into the
// personal data store, each read under its lock and replaced safely there.
// Lock folders, temporaries and "_bak" copies are left out. FALSE when a file
// could not be copied; their paths (relative to the store) go to *failed.
bool copySettingsToPersonal(const QString &dataFolder, const QString &personalDataFolder, QStringList *failed);
