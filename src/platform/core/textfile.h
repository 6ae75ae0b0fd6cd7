#pragma once
// A CP932 text file with CR LF line ends: the base of the TAB-separated file
// class and of every other text file the system reads or writes.
//
// Reading takes the whole file in at open (the system's files are small),
// after asking the file system for its present size (a share's client would
// end the read at a size it kept from before another computer's change), and
// hands it out line by line; a line ends at LF, and a CR before it is
// dropped. Bytes that are not CP932 are carried through (sjis::decode), so
// only a file that cannot be read at all fails to open. Writing converts
// "\n" to CR LF and refuses text that CP932 cannot hold, so 0xFC 0xFC never
// reaches a file; carried bytes are written back as they came.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

class TextFile
{
public:
    enum Mode {
        Read,        // read only
        ReadNoLink,  // read only; a symbolic link as the file's own name is
                     // not followed (the open fails), one on the way is
        Write,       // create, or empty an existing file, and write
        Append,      // create when missing, write at the end
    };

    TextFile() = default;
    virtual ~TextFile();
    TextFile(const TextFile &) = delete;
    TextFile &operator=(const TextFile &) = delete;

    bool open(const QString &path, Mode mode);
    bool isOpen() const { return m_open; }
    QString path() const { return m_path; }

    // Reading. FALSE at the end of the file; an empty line is a line.
    bool readString(QString &line);
    // Number of lines from the present position to the end, empty lines
    // included (a last line without a line end counts); then back to the
    // start.
    int countLines();
    void seekToBegin();
    // False when some bytes read were not CP932 (they are carried through).
    bool decodedCleanly() const { return m_decodedCleanly; }
    // The number of bytes read at open, and whether they ended with a line
    // end (or were none).
    qint64 bytesRead() const { return m_bytesRead; }
    bool endsWithLineEnd() const { return m_text.isEmpty() || m_text.endsWith(u'\n'); }

    // Writing. FALSE (and nothing written) when the text holds a character
    // that CP932 lacks or when the disk refuses it.
    bool writeString(const QString &text);
    bool writeLine(const QString &line) { return writeString(line + u'\n'); }
    bool writeRaw(const QByteArray &bytes);
    // Pushes everything written so far to the disk (fsync).
    bool flushToDisk();

    // Closes; FALSE when anything written since open failed.
    bool close();
    bool hasError() const { return m_error; }
    QString errorString() const { return m_errorString; }

private:
    bool flushBuffer();
    void fail(const QString &why);

    QFile m_file;
    QString m_path;
    bool m_open = false;
    bool m_writing = false;
    bool m_error = false;
    bool m_decodedCleanly = true;
    QString m_errorString;
    qint64 m_bytesRead = 0;
    QString m_text;       // whole content when reading
    qsizetype m_pos = 0;  // read position in m_text
    QByteArray m_buffer;  // pending bytes when writing
};

// A file's lines as its stored bytes: a line ends at LF, a CR before it is
// dropped, and a last line without a line end counts. LF and CR are never
// part of a double-byte character, so these are the lines TextFile reads.
QList<QByteArray> storedLines(const QByteArray &bytes);

// The lines to write, each ended by CR LF. A line whose text is that of a
// line of `stored` (as decoded) is written as those stored bytes: a line
// nobody changed keeps its bytes, whether a NEC-selected code that decodes
// like its IBM twin (ED40 and FA5C are both 纊) or a carried byte with the
// character beside it. Stored lines are used once each, in order. *ok is
// false (and nothing is returned) when a new line holds a character that
// CP932 lacks.
QByteArray encodeLinesKeepingStored(const QStringList &lines, const QList<QByteArray> &stored, bool *ok);
