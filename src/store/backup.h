#pragma once
// Backup and import of the whole data store, and the copy of the shared
// settings into the personal data store, without windows: the menu commands
// ask their questions and call these.
//
// What a backup holds is the data store less what only means something
// while computers run: the LOCK folder (presence files and blocks) and what
// writers leave beside the files, by its exact form (isWriterLeftover: an
// empty lock folder "F_lock" beside its file F, a temporary with a writer's
// token "F_tmp.<token>", "F_bak_tmp.<token>", a lock moved aside
// "F_lock_broken.<token>"). Anything else with such an ending is a person's
// (a catalogue category "door_lock", an item "仮_tmp.itm") and is backed up.
// An import therefore never brings back old presence files or blocks; it
// keeps the live LOCK.
//
// A backup being written, new or refreshed, carries an incomplete mark at
// its top from before its first change until every file is checked: an
// import refuses such a folder. The mark is left out like LOCK, so it never
// enters a store nor a later backup.
//
// An import never deletes the data store before the backup is safely
// beside it: "<store>_import" is made with the import's own mark in it
// (this computer and a token), the backup copied in and every file checked
// there, the live LOCK moved in (from here on the import is decided), the
// store marked and renamed to "<store>_old", the copy renamed into place and
// its mark removed, and the old store deleted. Start-up finishes or undoes a
// swap that a crash stopped, and touches only real folders carrying the
// mark: anything else under those names is named and left alone.

#include "store/lan.h"

#include "platform/core/seam.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// --- Paths ----------------------------------------------------------------

// Whether an entry of the store `root`, by its path relative to it
// ("Seikyu/2026/Sk.inx_lock"), is left out of backups and imports: LOCK
// and the marks at the top, a writer's leftover anywhere.
bool isLeftOutOfBackup(const QString &root, const QString &relativePath);

// The marks at the top of a backup or an import's folders: files that a
// Windows computer of the office never reads.
inline const QString kBackupIncompleteMark = QStringLiteral("_backup_incomplete");
inline const QString kImportMark = QStringLiteral("_import_working");

// The path with every link resolved; for a path that does not exist (yet),
// its nearest existing ancestor resolved and the rest appended. "" for a
// relative or empty path.
QString canonicalFolderPath(const QString &path);

enum class Overlap {
    None,
    Same,       // the data store itself
    Inside,     // inside the data store
    Contains,   // holds the data store
    InRoot,     // directly in the folder that holds the data store, or that folder
};
// A backup target (the folder that will hold the copy) against the store. A
// target in the folder that holds the store is InRoot: an import from there
// is refused, so such a backup could never be restored from where it lies.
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

// Where the copy of a backup, or of an import beside the store, stopped, as
// far as something tells.
struct CopyFailure {
    enum class Step {
        Unknown,    // nothing tells more (a listing of the store, the check of the copy, a folder not made)
        Copy,       // a file (or folder) of the source could not be copied: `path` names it in the source
        WriteBack,  // what was written did not reach the disk: the write, flush or close of
                    // the mark, or the sync of the whole copy (`path`: the mark, or the copy)
    };
    Step step = Step::Unknown;
    QString path;
    int error = 0;          // the failed step's errno, 0 where none tells
    bool markLeft = false;  // the backup being refreshed carries the incomplete mark now
};

enum class BackupOutcome {
    Refreshed,      // an existing backup made equal to the store
    Created,        // a new backup folder made
    CopyFailed,     // the copy is incomplete, or did not reach the disk (a new one is removed
                    // again, a refreshed one keeps its mark); CopyFailure says where
    RenameFailed,   // the complete new copy could not take the target's name
    LinkFound,      // the store or the backup to refresh holds a link (detail); nothing written
    // A refresh deletes from the backup only what the store was answered not
    // to hold: a look at the store that the share did not answer, or refused
    // (detail: its path), stopped it before it deleted anything more. The
    // incomplete mark stays, unless the refresh had changed nothing yet.
    LookUnanswered,
    LookRefused,
    Refused,        // the target overlaps the store or lies beside it (backupTargetOverlap); nothing written
    Interrupted,    // the test seam stopped it
};

// The steps of a backup, for the test seam below: the incomplete mark
// written (nothing copied yet), every file copied and checked (the mark
// still there).
enum class BackupStep { Marked, Copied };
// Called after each step; FALSE stops the backup there as a crash would
// (nothing undone, nothing reported). Tests only.
using BackupStepSeam = platform::Seam<struct BackupStepTag, std::function<bool(BackupStep)>>;

// The temporary name under which a new backup is written.
QString newBackupTempPath(const QString &target);

// Makes `target` equal to the data folder less what is left out. An
// existing target is refreshed in place: what the store no longer has is
// removed, new and changed files are copied. A new one is written under
// newBackupTempPath and renamed when complete. Either way every file is
// checked (present, same size) before success is reported, and the
// incomplete mark lies at the top of the backup until then. A refresh
// deletes from the backup what the store's listing, taken before anything
// is written, does not hold and a look at the store answers is not there
// (LookUnanswered, LookRefused otherwise). A link in the
// store, or in the backup to refresh, stops it before anything is written;
// `detail` receives the link's path.
// A target that backupTargetOverlap finds on, in, around or beside the
// store is refused before anything is written. Every write's result counts,
// through to the sync of the whole copy: where one fails, the copy is not
// complete. With CopyFailed, *failure says where it stopped.
BackupOutcome backUpDataFolder(const QString &dataFolder, const QString &target, MirrorCounts *counts = nullptr,
                               QString *detail = nullptr, CopyFailure *failure = nullptr);

// BackUpPath.dst of the store in use: the folder of the last new backup, ""
// when none is remembered (or it cannot be read).
QString readBackUpPath();
// Rewrites it through the shared-file routines; a failure is shown and
// logged, and gives FALSE.
bool writeBackUpPath(const QString &folder);

// --- Import -----------------------------------------------------------------

QString importCopyPath(const QString &dataFolder);   // <store>_import
QString importOldPath(const QString &dataFolder);    // <store>_old

// What makes a chosen folder unfit to be imported, before anything is asked.
enum class ImportSourceProblem {
    None,
    Unreadable,     // it cannot be listed, or the look at its incomplete mark said nothing
    Incomplete,     // it carries the incomplete mark of a backup that stopped
    Link,           // it holds a link (detail: its path)
    Empty,          // it holds no file, leaving aside what a backup leaves out
    NoInf,          // no INF folder
    NoItm,          // no ITM folder
    Overlaps,       // it is the data store, lies in it, holds it or lies beside it
};
// What makes `source` unfit to replace the store in `dataFolder`: Overlaps
// (importSourceOverlap) first, then what the folder itself lacks.
// importDataFolder refuses the same by itself.
ImportSourceProblem importRefusal(const QString &source, const QString &dataFolder, QString *detail = nullptr);

// The steps of an import, for the test seam below.
enum class ImportStep { Copied, LockMoved, StoreMarked, StoreAside, CopyInPlace, MarkRemoved };
// Called after each step; FALSE stops the import there as a crash would
// (nothing undone, nothing reported). Tests only.
using ImportStepSeam = platform::Seam<struct ImportStepTag, std::function<bool(ImportStep)>>;

enum class ImportOutcome {
    Done,
    DoneOldLeft,    // done, but the old store could not be deleted (named in detail)
    OthersWorking,  // another computer came in meanwhile; nothing changed
    WorkNotKnown,   // LOCK could not be listed, or the look at it before it
                    // moves went unanswered or was refused (lockListing says
                    // why): whether another computer works is not known, and
                    // the live LOCK would go with the old store; nothing changed
    InTheWay,       // something not an import's own lies under the import's names (detail); nothing changed
    CopyFailed,     // the copy could not be made, checked or made durable
                    // (CopyFailure says where); the copy is removed, nothing changed
    SwapFailed,     // a step of the swap failed; the old store is in place again,
                    // and the copy has lost its mark (no start finishes it)
    SwapStuck,      // a step failed and the old store could not be put back
                    // (detail: the set-aside store and the copy): the program
                    // ends, and the next start settles the import
    CopyMarkLeft,   // a step failed; the old store is in place, but the copy's
                    // mark could not be told gone (detail: the copy), so that a
                    // start could still finish the import: the program ends,
                    // and the next start settles it
    Interrupted,    // the test seam stopped it
    Refused,        // the source is no complete backup or overlaps the store (refusal says why); nothing changed
};

// Replaces the data store with the backup in `source`, keeping the live LOCK.
// `detail` receives the folders a message must name (for Refused, what
// importRefusal names; `refusal` why; for WorkNotKnown, `lockListing` why;
// for CopyFailed, `failure` where the copy stopped).
ImportOutcome importDataFolder(const QString &source, const QString &dataFolder, QString *detail = nullptr,
                               ImportSourceProblem *refusal = nullptr, LockListing *lockListing = nullptr,
                               CopyFailure *failure = nullptr);

enum class RecoveryOutcome {
    Nothing,        // no interrupted import
    Finished,       // the import had been decided and is now complete
    Undone,         // the import had not been decided; the store is as before
    OtherComputer,  // another computer's import (computer, decided): it may still be running; nothing done
    LeftAlone,      // something not an import's own lies under its names (folders); left, the store is in place
    Failed,         // the folders could not be put in order, or a look at
                    // them (or a read of a mark) said nothing (folders):
                    // nothing more is done
};

struct RecoveryDetail {
    QString folders;        // what a message must name, one a line
    QString computer;       // OtherComputer: the computer whose import stopped
    bool decided = false;   // OtherComputer: it will be finished (else undone)
};

// Run at start-up before anything touches the data store. Another
// computer's import is left alone unless `otherComputerStopped` (the user
// said that computer has stopped).
RecoveryOutcome finishInterruptedImport(const QString &dataFolder, RecoveryDetail *detail = nullptr,
                                        bool otherComputerStopped = false);

// --- Settings into the personal store -----------------------------------------

// Copies every file of the ITM and INF folders of the store in use into the
// personal data store, each read under its lock and replaced safely there.
// Lock folders, temporaries and "_bak" copies are left out. FALSE when a file
// could not be copied; their paths (relative to the store) go to *failed.
bool copySettingsToPersonal(const QString &dataFolder, const QString &personalDataFolder, QStringList *failed);
