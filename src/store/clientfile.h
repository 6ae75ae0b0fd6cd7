#pragma once
// The customer register Tokuisaki.dst: one ClientRecord per line, ten
// TAB-separated fields, lines in ascending order of the reading (unsigned
// Shift-JIS bytes), names unique. Every reader and writer of the file
// (the customer form and register, the customer pickers, the management
// dialog) goes through here, under the file's lock.
//
// A line is kept as it was read: fields beyond the tenth (the management
// dialog of older versions writes twelve) stay on it, and the lines a change
// does not touch are written back byte for byte. Empty lines hold nothing:
// readers skip them and a rewrite leaves them out, so no line after one is
// ever lost.

#include "store/sharedfile.h"

#include <QString>
#include <QStringList>

#include <functional>

enum ClientField {
    ClientReading = 0,   // フリガナ, the sort key
    ClientName = 1,      // 得意先, the key by which the system finds a customer
    ClientPostcode = 2,
    ClientAddress = 3,
    ClientTel = 4,
    ClientFax = 5,
    ClientMail = 6,
    ClientOther = 7,     // several lines, "<>" between them
    ClientHonor = 8,
    ClientAddress2 = 9,
    ClientFieldCount = 10,
};

// Bytes of a customer name that the register's form and the pickers take.
inline constexpr int kClientNameMaxBytes = 70;

struct ClientRecord {
    QStringList fields = QStringList(ClientFieldCount);
    QString tail;   // further fields after the tenth, with their TAB, as read

    static ClientRecord fromLine(const QString &line);
    QString toLine() const;

    const QString &field(int i) const { return fields.at(i); }
    QString &field(int i) { return fields[i]; }
    const QString &reading() const { return fields.at(ClientReading); }
    const QString &name() const { return fields.at(ClientName); }
    const QString &honor() const { return fields.at(ClientHonor); }

    bool operator==(const ClientRecord &) const = default;
};

// A field's name as the customer's forms label it ("フリガナ", "住所" ...).
QString clientFieldName(int field);

// The reading and the name of a stored line without splitting all of it.
QString clientLineField(const QString &line, int field);

// The other text as an edit shows it ("<>" becomes CR LF) and back.
QString clientOtherToEdit(const QString &stored);
QString clientOtherFromEdit(const QString &edited);

// Where a new line with this reading goes: before the first line whose
// reading is greater in unsigned byte order (after those of equal reading).
int clientInsertIndex(const QStringList &lines, const QString &reading);

// The line of a customer: the line itself when the file still holds it, else
// the line whose name is exactly its name (another computer changed it
// meanwhile); -1.
int findClientLine(const QStringList &lines, const QString &line);
// The line whose name is exactly `name`; only where none is, the first whose
// name equals it without the control characters another computer stored in
// either; -1 when none. Line `skip` is passed over.
int findClientName(const QStringList &lines, const QString &name, int skip = -1);

// --- Search ------------------------------------------------------------------

enum class ClientMatch {
    Exact,      // the whole value
    Contains,   // the text anywhere in it (the register)
    Prefix,     // the value begins with it (the pickers)
};

// The value a search compares: the field; for the address, the address
// followed directly by address line 2. The match takes it without control
// characters, as the lists show it.
QString clientSearchValue(const ClientRecord &record, int field);
bool clientMatches(const ClientRecord &record, int field, const QString &text, ClientMatch how);

// --- The file -----------------------------------------------------------------

// The texts of each caller: its busy message and its error-log records.
enum class ClientFileUse {
    Register,      // the register lists and looks up
    Picker,        // a customer picker lists
    Save,          // the customer form writes
    Delete,        // the register deletes
};
SharedFileTexts clientFileTexts(ClientFileUse use);

// Reads every customer line (empty lines skipped) under the file lock,
// restoring the file from its _bak when only that is there. Busy: the busy
// box was shown; Failed: the failure was reported.
SharedRead readClientFile(QStringList &lines, const SharedFileTexts &texts);

struct ClientSave {
    ClientRecord record;   // the values to store
    QString oldLine;       // the customer's line as it was read; empty: a new customer
    // Asked (with the file locked) when the customer of oldLine is no longer
    // in the file: true adds it as new. Without it such a save is NotFound.
    std::function<bool()> confirmAdd;
};

enum class ClientSaveStatus {
    Saved,       // replaced in place or moved
    Added,       // a new line
    NameTaken,   // a new customer or a new name that another line holds (exactly or
                 // without control characters): nothing written
    Refused,     // a field holds a control character its stored line did not (said): nothing written
    NotFound,    // the customer is no longer in the file: nothing written
    Cancelled,   // confirmAdd said no
    Busy,        // the lock could not be taken (reported)
    Failed,      // reported; nothing written over what is stored
};

struct ClientSaveResult {
    ClientSaveStatus status = ClientSaveStatus::Failed;
    int index = -1;        // the line's place among the customers after the save
    bool placed = false;   // inserted or moved (false: replaced where it was)
    int count = 0;         // customers in the file after the save
    QString line;          // the line written
};

// One save of a customer under the file lock: the file is read afresh, the
// customer found by its line (or name), a new customer's or a changed name
// checked against every other line (an edit keeping its stored name is not),
// the line replaced where it is or moved to its reading's place, and
// the file replaced safely. Lines that other computers wrote meanwhile stay.
// A control character is written only where the customer's stored line held
// that field so: a new line, or a changed field, holding one is refused.
// Nothing is shown for NameTaken, NotFound and Cancelled: the caller says
// it in its own words.
ClientSaveResult saveClientRecord(const ClientSave &save, const SharedFileTexts &texts);

enum class ClientDeleteStatus { Deleted, AlreadyGone, Busy, Failed };

struct ClientDeleteResult {
    ClientDeleteStatus status = ClientDeleteStatus::Failed;
    int index = -1;   // the line that was removed
    int count = 0;    // customers in the file after the delete
};

// Deletes the customer of the line as it was read (the line itself, else the
// line with exactly its name) under the file lock.
ClientDeleteResult deleteClientRecord(const QString &line, const SharedFileTexts &texts);
