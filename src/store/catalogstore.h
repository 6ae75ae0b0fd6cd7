#pragma once
// The item catalogue in the data store: category folders under ITM, at any
// depth, holding item files "<name>.itm" (TAB-separated lines, CP932, CR LF)
// and further categories. Files lying directly in ITM, and files of any other
// ending (".ITM", ".txt"), are no part of it.
//
// A tree entry is named by its TreePath: the names from the entry up to its
// top-level category, leaf first. Its relative path is "/top/.../leaf"; the
// full path of a category is root + relative path, of an item file root +
// relative path + ".itm".
//
// One computer edits the catalogue at a time (the named block "_CLASS_"), so
// item files are written without a lock folder, but always through the safe
// replace: a reader on another computer sees the old file or the new one.
// Every path these routines touch is checked to lie inside ITM, and every
// name a person types is checked to be one plain path component.

#include <QString>
#include <QStringList>

// The catalogue's root folder (the data store's ITM, no trailing separator).
QString catalogRoot();

// Whether a file name ends in exactly ".itm" (the case counts).
bool isItemFileName(const QString &fileName);

// The relative path of a TreePath ("/top/.../leaf"), and that of its parent
// ("" for a top-level entry).
QString catalogRelativePath(const QStringList &pathArray);
QString catalogParentPath(const QStringList &pathArray);

// Whether a path lies inside the catalogue root (the root itself when
// `rootToo`), also after following links of the folders that exist.
bool isInsideCatalog(const QString &path, bool rootToo = false);

// Why a name typed for a category or an item file cannot be used, "" when
// it can: an empty name, one a Windows computer of the office could not open
// (windowsNameProblem, the rules of a document's number: a separator or
// : * ? " < > |, a control character, a blank or "." at either end, a
// device name, a character without a CP932 form), or a file name (the name,
// with `extension` added unless it ends in it) longer than the file system
// takes (kCatalogFileNameBytes as it stores names).
inline constexpr int kCatalogFileNameBytes = 255;
QString catalogNameProblem(const QString &name, const QString &extension = QString());

// --- Item files ----------------------------------------------------------------
// The lines of an item file (empty lines included). FALSE when it cannot be
// opened (or lies outside the catalogue).
bool readItemFile(const QString &path, QStringList &lines);
// Replaces the item file with the lines through the safe replace. FALSE when
// the file is not written; the failure has been shown and logged. Lines
// holding a control character (sjis::isRefusedControl) are refused whole,
// with a box naming them: nothing is written.
bool writeItemFile(const QString &path, const QStringList &lines);

// --- The file-system side of the tree operations ---------------------------------
// Makes one category folder; FALSE when it exists or cannot be made.
bool createCatalogFolder(const QString &path);
// Makes an item file when it is missing; an existing one stays untouched.
// FALSE when none can be made and no item file stands there.
bool createItemFile(const QString &path);

enum class CatalogPaste {
    Done,
    Refused,      // something of that name is in the target already
    IntoItself,   // a category into itself or into one of its own categories
    Failed,       // nothing changed at the source
    Unanswered,   // the share did not answer a step: nothing was done, or the step's outcome is not known
};
// Copies or moves a category (with everything in it) or an item file into
// the target folder. Never over what stands there: no look decides that, the
// file system refuses the name (moveNoReplace, a copy that does not replace,
// a mkdir). A move of a category takes the source away only after its copy
// is complete and found equal; a copy that fails takes away what it made,
// and only that.
CatalogPaste pasteCatalogEntry(const QString &source, bool category, const QString &targetFolder, bool move);
// Renames a category or an item file, never over what stands there
// (moveNoReplace): Done, Refused where the new name is taken, Unanswered
// where the share did not answer the look at the entry or the rename, else
// Failed.
CatalogPaste renameCatalogEntry(const QString &from, const QString &to);
// Deletes an item file.
bool deleteItemFile(const QString &path);
// Removes a category, only when it is empty.
bool deleteCatalogFolder(const QString &path);
