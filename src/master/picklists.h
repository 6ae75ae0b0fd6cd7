#pragma once
// The shared lists of ready-made texts that the document editors' pickers
// offer: the subjects of each kind, the condition phrases, the statement
// item names and receipt breakdown lines, the staff names and the three
// remark-line lists. Every list is one file in the shared INF folder: CP932,
// one entry a line, each line ended by CR LF, no header; the order of the
// lines is the order the pickers show. A missing file is an empty list.
//
// The lists differ only by the facts of this table (file, named block,
// limits, texts); one picker class and one editor class serve them all.
// Writers go through the store's safe replace under the file's lock, so a
// list is never missing, never half-written and never written by two
// computers at once.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

enum class PickListRole {
    Subject,      // a document kind's subjects (receipts: provisos), by document letter
    Condition,    // condition phrases, statement item names, breakdown lines: A-I
    Staff,        // Sign.dst
    RemarkLine,   // ContA-C.dst, lines 1-3 of the remarks box
};

struct PickList {
    PickListRole role;
    QChar letter;            // document letter, condition letter A-I, remark line A-C
    QString fileName;        // in the shared INF folder
    QString blockKey;        // the editor's named block; empty: none (remark lines)
    int lineLimit;           // bytes the editor keeps of a line
    int registerLimit;       // bytes a registration from a field keeps; 0: none
    bool warnsLongLines;     // the editor announces each line of lineLimit bytes or more
    QString editorCaption;   // empty: the template's own
    QString busyCaption;     // the busy box while another computer holds the block
    QString fileText;        // how messages name the file ("件名リストファイル")
};

// The list's file in the shared INF folder.
QString pickListPath(const PickList &list);

// The subject list of a document letter (S N M R O); null for others.
const PickList *subjectList(QChar docLetter);
// The lists a subject picker shows, in order: the statement's (D) are the
// invoice, delivery-slip and estimate subjects; any other letter its own.
QList<const PickList *> subjectPickerLists(QChar docLetter);
// A condition list A-I; null for other letters.
const PickList *conditionList(QChar letter);
const PickList &staffList();
// The remark-line list of line 1, 2 or 3; null for other numbers.
const PickList *remarkLineList(int line);
// The fourteen phrase lists: the five subject lists, then A-I.
QList<const PickList *> phraseLists();
// The list whose file this is; null when none.
const PickList *pickListOfFile(const QString &path);

// --- Reading (no lock: readers never wait for writers) -----------------------

enum class PickListRead {
    Read,
    Missing,      // no file: an empty list
    Unreadable,   // the file is there but cannot be read: nothing may be written over it
};

// Every line of the file in file order, empty ones included. A file found
// missing beside its backup is read from the backup, which stays as it is:
// only a writer, under the file's lock, puts it back. Bytes that are no
// CP932 (a cut that split a character on another computer) are carried in
// the lines as they are (cp932.h).
PickListRead readPickList(const QString &path, QStringList &lines);

// The pickers' list: every line, empty ones included, without the control
// characters another program may have put into it; -1 when the file is
// missing or cannot be read (the list stays empty).
int loadPickList(const QString &path, QStringList &entries);

// The first entry that begins with the text; -1 when none does or the text
// is empty.
int findEntryPrefix(const QStringList &entries, const QString &text);

// --- Writing -----------------------------------------------------------------

// An editor's text made ready for the file: split into lines, TAB removed
// (and "<>" from remark lines, see cleanRemarkLine), known look-alikes made
// storable, each line cut to the list's limit on a character boundary,
// empty lines dropped.
struct PreparedPickList {
    QStringList lines;
    int longLines = 0;       // lines of lineLimit bytes or more (before the cut)
    QString rejected;        // characters CP932 lacks: nothing may be written
};
// `stored`: the lines as the file held them; a line that still shows as one
// of them (a byte carried from another computer shown as the mark, without
// its control characters, which the editor does not show) is that line
// again, so its bytes go back as they came.
PreparedPickList preparePickList(const PickList &list, const QString &editText,
                                 const QStringList &stored = {});

// Replaces the list file with the lines under its file lock, followed by
// the lines registered from fields since the editor read the list
// (`opened`: the lines as the file held them then), which the file holds
// now: a line the file holds more often than both `opened` and `lines`
// do. A busy lock, a file that cannot be read now or a failed write is
// shown and gives FALSE; the file is then as it was.
bool writePickList(const PickList &list, const QStringList &lines, const QStringList &opened);

// Appends one entry (a registration from a field) under the file lock,
// through the same safe replace: the file is created when missing, the
// entry cut to `limit` bytes on a character boundary. An entry that holds a
// control character or one Shift-JIS lacks (sjis::makeStorable), a busy
// lock, a file that cannot be read or a failed write is shown and gives
// FALSE; nothing is written then.
bool registerPickListEntry(const QString &path, const QString &text, int limit);

// A remark line as it may be stored: TAB removed and no "<>" (the separator
// of the remarks in a document): the ">" of every "<>" is dropped.
QString cleanRemarkLine(const QString &text);
