#pragma once
// The per-computer profile, the personal folder, the shared data store and
// the path routines through which every part of the program names a file.

#include "store/dockind.h"

#include "platform/core/apptitle.h"
#include "platform/core/profile.h"
#include "platform/core/seam.h"

#include <QString>

#include <functional>

// Fixed texts the whole program shares.
inline const QString kDataFolderName = QStringLiteral("VeldornData");
inline const QString kProfileFileName = QStringLiteral("CommonPath.ini");
inline const QString kSubtotalItemText = QStringLiteral(" 　 【 小 計 】 ");
inline const QString kSubtotalMarker = QStringLiteral("【 小 計 】");
inline const QString kItemFileExt = QStringLiteral(".itm");
inline const QString kCatalogRootCaption = QStringLiteral("ルート");
inline const QString kStampImageStem = QStringLiteral("imgWak");

// Profile sections.
inline const QString kSecSet = QStringLiteral("Set");
inline const QString kSecPersonal = QStringLiteral("Personal");
inline const QString kSecKenin = QStringLiteral("Kenin");

// The process-wide path set, filled at start-up.
struct WorkPaths {
    QString dataFolder;   // data root/VeldornData
    QString itm;
    QString inf;
    QString kindFolders[kDocKindCount];   // data folder/<kind folder>, in docKinds() order
    QString personalInf;  // personal folder/VeldornData/INF, whatever the data root
    QString error;
    QString computerName;
    QString lock;
    QString lockPrefix;   // LOCK folder/computer name; set by createDataFolders
};

const WorkPaths &workPaths();
// Tests and the shell set up a fresh path set; empties it.
void resetWorkPaths();

// Personal folder: the documents folder and the application title.
QString getPersonalFolder();

// Creates the personal folder, points the profile at CommonPath.ini, takes
// the data root from ReceptF (or the personal folder) and fills the path set.
// A shared root is used only as the share answers: one that says it holds no
// store asks whether to make one there; one that does not answer (see
// platform::isShareNotAnswering) is asked again for about 12 s, then the
// user tries again or works in the personal folder this time; a path the
// system refuses (too long, a loop of links, no permission) is reported at
// once and the personal folder used this time. A profile without ReceptF is
// reported like an unreadable one, and the run then writes nothing into it;
// only a missing profile is a first start.
// FALSE when the profile could not be read or written (the user has been
// told, the error log gets the record once the ERROR folder exists); the
// path set is filled all the same and the run goes on.
bool setupWorkFolders();

// Creates the data store's folders in their fixed order; FALSE after the
// first that cannot be made (its message shown). Then sets the LOCK prefix
// and releases this computer's blocks left from an earlier run.
bool createDataFolders();

// The profile of this computer (CommonPath.ini in the personal folder).
IniProfile &appProfile();
int GetProfileInt(const QString &section, const QString &key, int defaultValue);
QString GetProfileString(const QString &section, const QString &key,
                         const QString &defaultValue = QString());
// A write that fails is reported to the user and in the error log; FALSE.
// While the run keeps the profile as it is (setupWorkFolders found it
// unreadable, holding a line it does not understand, or naming no ReceptF,
// and said that it is not rewritten), nothing is written and nobody is told
// again: the value is kept for this run, and the reads above give it back as
// if it were stored.
bool WriteProfileInt(const QString &section, const QString &key, int value);
bool WriteProfileString(const QString &section, const QString &key, const QString &value);
// A setting that counts only from the next start (the data root, the
// start-up password, the cost columns) cannot be kept for the run: while the
// profile is kept as it is, the user is told that it is not stored; FALSE.
// The one exception is the data root of a profile that names none, which
// the start-up message asks the user to choose again: it is written.
bool WriteProfileIntForNextStart(const QString &section, const QString &key, int value);
bool WriteProfileStringForNextStart(const QString &section, const QString &key, const QString &value);

// Tests make the share fail to tell about one of the store's folders: the
// data folder and those made at start-up, a year folder, a document's block
// folder and the listing of LOCK (lan.h), with the status of an entry in it
// (its kind is then not told). The hook gets the path and gives
// the error to fail with (EIO, ENOENT ...), 0 to ask. Its job beside the
// platform's FileStatusSeam, which fails any single look at a path: this one
// fails a folder for every step that asks about it, its listing included,
// which no look reaches.
using FolderStatusSeam = platform::Seam<struct FolderStatusTag, std::function<int(const QString &path)>>;

// Whether a call that began at `beganMs` (platform::steadyMs) and failed with
// `error` tells a share that has stopped answering: it blocked longer than
// the short waits given to a passing error, and then failed as a silent
// share fails. A save sends nothing more to such a share.
bool shareStoppedAnswering(qint64 beganMs, int error);

// Whether the data folder is there, asked of the file system itself: the
// share that holds it may have dropped while the program runs.
bool isDataStoreReachable();
// Says that the data folder cannot be reached, naming it.
void reportDataStoreUnreachable();
// The short form, for a page that shows why it is empty.
inline const QString kDataStoreUnreachableCaption = QStringLiteral("データ収納フォルダに接続出来ません");

// A year as the path routines accept it: exactly four ASCII digits.
bool isValidYearText(const QString &year);
// A document number usable as a file name in a year folder, here and on a
// Windows computer of the office: not empty; no \ / : * ? " < > |, no
// control character (TAB, CR, LF); no blank or "." at either end (so not "."
// or ".."); not a device name Windows reserves; every character in CP932;
// short enough for the item file's name with its extension and the writers'
// suffixes. A kind's page has its own, narrower rules for what is typed.
bool isValidDocumentId(const QString &id);
// Why a number cannot name a file ("" when it can), as a message.
QString documentIdProblem(const QString &id);
// The rules of a number that hold for every name made in the data store (a
// catalogue's category or item file too): why the text cannot name a file
// or folder here and on a Windows computer of the office, "" when it can.
// `subject` names the text in the message ("番号", "名前"); an empty text and
// the length are the caller's to check.
QString windowsNameProblem(const QString &name, const QString &subject);
// The most bytes of UTF-8 a number takes: the longest name made of it, the
// item file with the longest extension and a writer's longest suffix, still
// fits the 255 bytes of a file name here (and the 255 characters of one on
// Windows), whichever computer of the office writes it.
int maxDocumentIdBytes();

// The folder of a document kind in the data store.
QString docKindFolder(const DocKind &kind);
// The folder of a document kind in this computer's personal folder
// (personal folder/VeldornData/<kind folder>), whatever the data root.
QString personalKindFolder(const DocKind &kind);
// The year index of a kind. A kind with year folders makes the year folder
// when a look finds it missing; the receipt index lies directly in its
// folder and nothing is made. "" when the year is not four digits or the
// folder cannot be made (message shown). With `silent`, a share whose look
// or mkdir blocked longer than a short wait and then failed gives "" with
// *silent set and nothing shown (the caller says so); without it, the path,
// for the next step to wait for the share or report it.
QString docIndexPath(const DocKind &kind, const QString &year, bool *silent = nullptr);
// The item file of a document; nothing is made. "" when year or id is not
// usable (message shown) or the kind has no item files.
QString docItemPath(const DocKind &kind, const QString &year, const QString &id);
// The kind's subject phrase list in the INF folder.
QString docSubjectListPath(const DocKind &kind);
// The kind's personal default remarks in the personal INF folder; "" when
// the kind has none.
QString docRemarksPath(const DocKind &kind);
// The kind's print settings in the shared INF folder ("printS.pos",
// "receipt.pos"), or its cover page's ("printTS.pos"); "" when it has none.
QString docPrintSettingsPath(const DocKind &kind);
QString coverPrintSettingsPath(const DocKind &kind);

// Shared files in the INF folder.
QString getMyCompanyDst();
QString getMyCompanyRDst();
QString getSignDst();
QString getTokuisakiDst();
QString getKenmeiDst();
QString getKenmeiNDst();
QString getKenmeiMDst();
QString getKenmeiRDst();
QString getKenmeiODst();
QString getKenDeDst();
QString getKennkDst();
QString getKennnDst();
QString getKensiDst();
QString getKenkgDst();
QString getKenU1Dst();
QString getKenU2Dst();
QString getKenU3Dst();
QString getKenU4Dst();
QString getUnitDst();
QString getBackUpPathDst();
// Personal remarks files in the personal INF folder.
QString getContSkDst();
QString getContNhDst();
QString getContMtDst();
QString getContOdDst();

// Year indexes; the year folder is made on demand. "" on failure (message shown).
QString getSkInx(const QString &year);
QString getMtInx(const QString &year);
QString getNhInx(const QString &year);
QString getDeInx(const QString &year);
QString getOdInx(const QString &year);
// Receipt index of a year, directly in the receipt folder; nothing is made.
QString getReInx(const QString &year);

// Document item files; nothing is made. "" when year or id is not usable.
QString getSkIdFile(const QString &year, const QString &id);
QString getMtIdFile(const QString &year, const QString &id);
QString getNhIdFile(const QString &year, const QString &id);
QString getDeIdFile(const QString &year, const QString &id);
QString getOdIdFile(const QString &year, const QString &id);

// Safe-replace siblings.
QString getTmpPath(const QString &path);
QString getBakPath(const QString &path);
