/*
 * Reads CP932 text into memory as a whole and writes it through a byte buffer. An open for reading
 * decodes the entire file and closes it at once, so readString and countLines only move m_pos
 * through m_text. Written text is encoded in writeString, gathered by writeRaw and handed to the
 * file by flushBuffer, which flushToDisk and close also call. The first failure sticks in m_error
 * until the next open. The two free functions work on raw bytes, so that a rewrite can keep
 * unchanged lines as they were.
 */
#include "textfile.h"

#include <QHash>

#include "cp932.h"
#include "fileops.h"

#include <fcntl.h>
#include <unistd.h>

// Pending bytes still go out here, but the result is lost; a writer that must know calls close()
// itself.
TextFile::~TextFile()
{
    if (m_open)
        close();
}

// Opening again closes the earlier file and resets its error. A failed open sets no error text, so
// the return value is the only sign of it.
bool TextFile::open(const QString &path, Mode mode)
{
    if (m_open)
        close();
    m_path = path;
    m_error = false;
    m_errorString.clear();
    m_text.clear();
    m_buffer.clear();
    m_pos = 0;
    m_decodedCleanly = true;
    m_bytesRead = 0;
    m_file.setFileName(path);
    if (mode == Read || mode == ReadNoLink) {
        platform::fileIdentity(path);  // refreshes the size a share's client reads up to
        if (mode == ReadNoLink) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0)
                return false;
            // On success QFile owns the descriptor and closes it; on failure it is still ours to
            // close.
            if (!m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
                ::close(fd);
                return false;
            }
        } else if (!m_file.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray bytes = m_file.readAll();
        m_bytesRead = bytes.size();
        // readAll returns what it got before an error, so without this check a partial file would
        // pass as whole.
        if (m_file.error() != QFileDevice::NoError) {
            m_file.close();
            return false;
        }
        m_file.close();
        bool ok = true;
        m_text = sjis::decode(bytes, &ok);
        m_decodedCleanly = ok;
        m_writing = false;
    } else {
        QIODevice::OpenMode om = QIODevice::WriteOnly;
        om |= (mode == Write) ? QIODevice::Truncate : QIODevice::Append;
        if (!m_file.open(om))
            return false;
        m_writing = true;
    }
    m_open = true;
    return true;
}

bool TextFile::readString(QString &line)
{
    if (!m_open || m_writing || m_pos >= m_text.size())
        return false;
    qsizetype nl = m_text.indexOf(u'\n', m_pos);
    qsizetype end = (nl < 0) ? m_text.size() : nl;
    qsizetype stop = end;
    // The bound keeps an empty line from looking at the character before its start. For "a\r\nb"
    // the first call gives "a" and moves to 3, the second gives "b".
    if (stop > m_pos && m_text.at(stop - 1) == u'\r')
        --stop;
    line = m_text.mid(m_pos, stop - m_pos);
    m_pos = (nl < 0) ? m_text.size() : nl + 1;
    return true;
}

int TextFile::countLines()
{
    int n = 0;
    if (m_open && !m_writing) {
        // "a\n\nb" counts 3; "a\n" counts 1, since p then stands at the end.
        qsizetype p = m_pos;
        while (p < m_text.size()) {
            qsizetype nl = m_text.indexOf(u'\n', p);
            ++n;
            if (nl < 0)
                break;
            p = nl + 1;
        }
    }
    seekToBegin();
    return n;
}

void TextFile::seekToBegin() { m_pos = 0; }

void TextFile::fail(const QString &why)
{
    // Later failures often follow from the first, so the first reason is kept.
    if (!m_error)
        m_errorString = why;
    m_error = true;
}

bool TextFile::writeString(const QString &text)
{
    if (!m_open || !m_writing) {
        fail(QStringLiteral("file not open for writing"));
        return false;
    }
    // Each "\n" becomes CR LF; whole runs between line ends are copied at
    // once (a 10,000-line index is written in one call).
    QString crlf;
    // The count gives the exact final length: "a\nb\n" has 4 characters and 2 breaks, so 6 are
    // reserved. A CR already in the text stays, so callers pass a bare "\n".
    const qsizetype breaks = text.count(u'\n');
    if (breaks == 0) {
        crlf = text;
    } else {
        crlf.reserve(text.size() + breaks);
        const QStringView view(text);
        qsizetype pos = 0;
        for (qsizetype nl = text.indexOf(u'\n'); nl >= 0; nl = text.indexOf(u'\n', pos)) {
            crlf.append(view.mid(pos, nl - pos));
            crlf.append(u"\r\n");
            pos = nl + 1;
        }
        crlf.append(view.mid(pos));
    }
    bool ok = true;
    const QByteArray bytes = sjis::encode(crlf, &ok);
    if (!ok) {
        fail(QStringLiteral("text holds a character that Shift-JIS cannot store"));
        return false;
    }
    return writeRaw(bytes);
}

bool TextFile::writeRaw(const QByteArray &bytes)
{
    if (!m_open || !m_writing) {
        fail(QStringLiteral("file not open for writing"));
        return false;
    }
    // True may mean only that the bytes are buffered; a disk error can show up at a later flush or
    // at close.
    m_buffer += bytes;
    if (m_buffer.size() >= 64 * 1024)
        return flushBuffer();
    return !m_error;
}

bool TextFile::flushBuffer()
{
    if (m_buffer.isEmpty())
        return !m_error;
    const qint64 w = m_file.write(m_buffer);
    if (w != m_buffer.size())
        fail(m_file.errorString());
    // Emptied even after a short write, so no bytes go out twice; m_error keeps later results
    // false.
    m_buffer.clear();
    return !m_error;
}

bool TextFile::flushToDisk()
{
    if (!m_open || !m_writing)
        return false;
    flushBuffer();
    // QFile has a buffer of its own, which must reach the system before fsync can cover it.
    if (!m_file.flush())
        fail(m_file.errorString());
    if (!m_error && ::fsync(m_file.handle()) != 0)
        fail(QStringLiteral("fsync failed"));
    return !m_error;
}

bool TextFile::close()
{
    // A repeated close gives the same answer as the first.
    if (!m_open)
        return !m_error;
    if (m_writing) {
        flushBuffer();
        if (!m_file.flush())
            fail(m_file.errorString());
        m_file.close();
        if (m_file.error() != QFileDevice::NoError)
            fail(m_file.errorString());
    }
    m_open = false;
    m_text.clear();
    m_pos = 0;
    return !m_error;
}

// Must split exactly as readString does, or stored lines would no longer match the decoded ones.
QList<QByteArray> storedLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', pos);
        const qsizetype end = nl < 0 ? bytes.size() : nl;
        qsizetype stop = end;
        if (stop > pos && bytes.at(stop - 1) == '\r')
            --stop;
        lines.push_back(bytes.mid(pos, stop - pos));
        pos = nl < 0 ? bytes.size() : nl + 1;
    }
    return lines;
}

QByteArray encodeLinesKeepingStored(const QStringList &lines, const QList<QByteArray> &stored, bool *ok)
{
    // The stored lines by their text, each text's lines in file order.
    QHash<QString, QList<qsizetype>> byText;
    byText.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i)
        byText[sjis::decode(stored.at(i))].append(i);
    QHash<QString, qsizetype> used;
    QByteArray out;
    bool encoded = true;
    for (const QString &line : lines) {
        const auto it = byText.constFind(line);
        qsizetype &next = used[line];
        // With "x" stored at 0 and 2, three lines "x" take 0, then 2, and the third is encoded
        // anew.
        if (it != byText.cend() && next < it->size()) {
            out += stored.at(it->at(next++));
        } else {
            bool lineOk = true;
            out += sjis::encode(line, &lineOk);
            encoded = encoded && lineOk;
        }
        out += "\r\n";
    }
    if (ok)
        *ok = encoded;
    return encoded ? out : QByteArray();
}
