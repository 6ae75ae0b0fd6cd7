#include "profile.h"

#include "fileops.h"
#include "numbers.h"
#include "textfile.h"

#include <QFile>
#include <QStringList>

#include <cerrno>


namespace {

bool isSectionLine(const QString &trimmed, QString *name)
{
    if (!trimmed.startsWith(u'['))
        return false;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return false;
    *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

bool splitKeyLine(const QString &line, QString *key, QString *value)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    QString v = line.mid(eq + 1).trimmed();
    if (v.size() >= 2 && ((v.startsWith(u'"') && v.endsWith(u'"')) ||
                          (v.startsWith(u'\'') && v.endsWith(u'\''))))
        v = v.mid(1, v.size() - 2);
    *value = v;
    return true;
}

// Blank, a comment, a section or a key: what a profile line may be.
bool isUnderstood(const QString &line)
{
    const QString t = line.trimmed();
    QString name;
    return t.isEmpty() || t.startsWith(u';') || isSectionLine(t, &name) || (t.contains(u'=') && !t.startsWith(u'['));
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

int IniProfile::parseInt(const QString &text)
{
    return platform::leadingInt(text);
}

IniProfile::State IniProfile::load(QStringList &lines, int *unclearLine) const
{
    lines.clear();
    const int kind = platform::checkFileExist(m_path);
    // Only "no such file" says that there is none: a look the share did not
    // answer or refused says nothing, and a profile taken for missing would
    // be made anew over the real one.
    if (kind == 0)
        return platform::isNoSuchFile(errno) ? State::Missing : State::Unreadable;
    if (kind == 2) {
        errno = EISDIR;
        return State::Unreadable;
    }
    TextFile f;
    errno = 0;   // an open that fails without a word is no silent share
    if (!f.open(m_path, TextFile::Read))
        return State::Unreadable;
    // The text file ends lines at LF (dropping a CR before it); a CR left
    // inside a line ends a line too.
    QString line;
    while (f.readString(line)) {
        if (line.contains(u'\r'))
            lines << line.split(u'\r');
        else
            lines << line;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!isUnderstood(lines.at(i))) {
            if (unclearLine)
                *unclearLine = int(i + 1);
            return State::Unclear;
        }
    }
    return State::Fine;
}

IniProfile::State IniProfile::state(int *line) const
{
    QStringList lines;
    return load(lines, line);
}

bool IniProfile::isReadable() const
{
    return state() != State::Unreadable;
}

bool IniProfile::find(const QString &section, const QString &key, QString *value, bool *ok) const
{
    QStringList lines;
    const bool readable = load(lines) != State::Unreadable;
    if (ok)
        *ok = readable;
    if (!readable)
        return false;
    bool inSection = false;
    for (const QString &line : lines) {
        const QString t = line.trimmed();
        QString name;
        if (isSectionLine(t, &name)) {
            inSection = sameName(name, section);
            continue;
        }
        if (!inSection || t.startsWith(u';'))
            continue;
        QString k, v;
        if (splitKeyLine(line, &k, &v) && sameName(k, key)) {
            *value = v;
            return true;
        }
    }
    return false;
}

int IniProfile::getInt(const QString &section, const QString &key, int defaultValue, bool *ok) const
{
    QString v;
    if (!find(section, key, &v, ok))
        return defaultValue;
    return parseInt(v);
}

QString IniProfile::getString(const QString &section, const QString &key,
                              const QString &defaultValue, bool *ok) const
{
    QString v;
    if (!find(section, key, &v, ok))
        return defaultValue;
    return v;
}

bool IniProfile::hasKey(const QString &section, const QString &key, bool *ok) const
{
    QString v;
    return find(section, key, &v, ok);
}

bool IniProfile::writeInt(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniProfile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (m_path.isEmpty() || value.contains(u'\n') || value.contains(u'\r'))
        return false;
    QStringList lines;
    const State state = load(lines);
    if (state == State::Unreadable || state == State::Unclear)
        return false;

    const QString newLine = key + u'=' + value;
    qsizetype sectionStart = -1;
    qsizetype sectionEnd = -1;   // index after the last non-blank line of the section
    bool replaced = false;
    for (qsizetype i = 0; i < lines.size() && !replaced; ++i) {
        const QString t = lines.at(i).trimmed();
        QString name;
        if (isSectionLine(t, &name)) {
            if (sectionStart >= 0)
                break;
            if (sameName(name, section)) {
                sectionStart = i;
                sectionEnd = i + 1;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (!t.isEmpty())
            sectionEnd = i + 1;
        QString k, v;
        if (!t.startsWith(u';') && splitKeyLine(lines.at(i), &k, &v) && sameName(k, key)) {
            lines[i] = newLine;
            replaced = true;
        }
    }
    if (!replaced) {
        if (sectionStart < 0) {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QString();
            lines << (u'[' + section + u']') << newLine;
        } else {
            lines.insert(sectionEnd, newLine);
        }
    }

    // Every line but the one written goes back as the bytes it was read
    // from (split as load() splits them).
    QList<QByteArray> stored;
    if (state != State::Missing) {
        QFile in(m_path);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : storedLines(in.readAll()))
            stored << line.split('\r');
    }
    bool encoded = true;
    const QByteArray bytes = encodeLinesKeepingStored(lines, stored, &encoded);
    if (!encoded)
        return false;

    // Write beside the profile and rename over it, so that a failure never
    // leaves a half-written profile. A profile found missing is made by a
    // rename that does not replace: one made since the look is kept.
    const QString tmp = m_path + QStringLiteral("_tmp");
    TextFile f;
    if (!f.open(tmp, TextFile::Write))
        return false;
    bool ok = f.writeRaw(bytes);
    ok = ok && f.flushToDisk();
    ok = f.close() && ok;
    if (!ok || !(state == State::Missing ? platform::renameFile(tmp, m_path) : platform::replaceFile(tmp, m_path))) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}
