#pragma once
// An INI profile file with the semantics of the Windows profile functions:
// sections and keys compared without regard to case, integers read with a
// default (leading digits, non-numbers 0), texts with a default, every write
// going straight to the file. The file is CP932 with CR LF line ends; CR or
// LF alone also end a line when reading (an edited or copied profile), and
// a rewrite writes CR LF. Bytes that are not CP932 are carried through.
//
// A profile that exists but cannot be read is an error, and so is one whose
// look the system did not answer or refused (only "no such file" makes a
// profile missing): reads give their defaults with ok false, and nothing is
// ever written over it. Such a read (and state() Unreadable) leaves errno at
// the error of the look or the read that failed (EISDIR for a folder; 0 when
// the read gave none), so that a caller can tell a share that did not answer
// (platform::isShareNotAnswering) from a profile that cannot be read. A profile
// with a line that is neither blank, a comment, a section nor a key is read
// as far as it is understood but never rewritten: its owner must look at it.

#include <QString>

class IniProfile
{
public:
    IniProfile() = default;
    explicit IniProfile(const QString &path) : m_path(path) {}

    void setPath(const QString &path) { m_path = path; }
    QString path() const { return m_path; }

    enum class State {
        Missing,      // told "no such file": the first write makes it
        Fine,
        Unreadable,   // a folder, no permission, an I/O error, a look not
                      // answered or refused: never written over
        Unclear,      // a line that is not understood: read, never written
    };
    // The state of the file; for Unclear, *line is the first such line (from 1).
    State state(int *line = nullptr) const;
    // FALSE when the file exists but cannot be read.
    bool isReadable() const;

    int getInt(const QString &section, const QString &key, int defaultValue, bool *ok = nullptr) const;
    QString getString(const QString &section, const QString &key,
                      const QString &defaultValue = QString(), bool *ok = nullptr) const;
    // Whether the key stands in the section, with any value (an empty one too).
    bool hasKey(const QString &section, const QString &key, bool *ok = nullptr) const;

    // FALSE when nothing was written: the profile is unreadable or unclear,
    // the value holds a line break or a character CP932 lacks, or the disk
    // refused.
    bool writeInt(const QString &section, const QString &key, int value);
    bool writeString(const QString &section, const QString &key, const QString &value);

    // The standard conversion of the profile's integers: optional blanks, an
    // optional sign, leading digits; anything else gives 0.
    static int parseInt(const QString &text);

private:
    State load(QStringList &lines, int *unclearLine = nullptr) const;
    bool find(const QString &section, const QString &key, QString *value, bool *ok) const;

    QString m_path;
};
