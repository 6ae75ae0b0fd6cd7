// Build step: reads every resource text of src/resources (dialog templates,
// menus, the string table) with the program's own parsers and writes them as
// constant tables (platform/win/resourcetables.h), so that the program does
// not parse them at each start. A text that does not parse stops the build
// with its file name and line.
//
//   resourcebake OUTPUT.cpp STRINGS.txt FILE.dlg|FILE.menu...
#include "platform/win/dialogtemplate.h"
#include "platform/win/menuresource.h"
#include "platform/win/stringtable.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>
#include <limits>

namespace {

using namespace resources;

// "line N: reason" from a parser becomes "FILE:N: reason", the form editors
// and build logs link to the line.
[[noreturn]] void fail(const QString &file, const QString &why)
{
    static const QRegularExpression lineFirst(QStringLiteral("^line (\\d+): (.*)$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    const auto m = lineFirst.match(why);
    const QString where = m.hasMatch() ? file + u':' + m.captured(1) : file;
    const QString reason = m.hasMatch() ? m.captured(2) : why;
    std::fprintf(stderr, "%s: error: %s\n", qPrintable(where), qPrintable(reason));
    // Every call of fail comes before main opens the output, so a stopped build leaves the earlier
    // output file as it was.
    std::exit(1);
}

// Returns the whole file decoded as UTF-8. It is not opened in text mode, so the parsers get the
// line ends just as they stand in the file.
QString readText(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        fail(file, QStringLiteral("cannot be read"));
    return QString::fromUtf8(f.readAll());
}

// The id a resource file is named by ("142.dlg" is 142).
int fileId(const QString &file)
{
    // completeBaseName cuts at the last dot only, so "142.dlg" gives 142 while "142.old.dlg" gives
    // "142.old" and is refused.
    bool ok = false;
    const int id = QFileInfo(file).completeBaseName().toInt(&ok);
    if (!ok)
        fail(file, QStringLiteral("the file name must be the resource's id"));
    return id;
}

// A field that must fit its table column; a value past it stops the build.
template <class T>
QByteArray fit(const QString &file, qint64 value, int line, const char *what)
{
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        fail(file, (line > 0 ? QStringLiteral("line %1: ").arg(line) : QString())
                       + QStringLiteral("%1 %2 is out of range").arg(QLatin1String(what)).arg(value));
    return QByteArray::number(value);
}

// The text pool and the style sets, shared by every table.
// Parses one resource file into `into`, by the id its name gives.
template <class T>
void readResource(const QString &file, const char *what, QMap<int, T> *into, QHash<QString, QString> *files)
{
    // T needs a static parse and an id field. A dialog and a menu may share an id, since each kind
    // has its own map and the key in `files` begins with the kind.
    const int id = fileId(file);
    const QString kind = QLatin1String(what);
    T resource;
    QString why;
    if (!T::parse(readText(file), &resource, &why))
        fail(file, why);
    if (resource.id != id)
        fail(file, QStringLiteral("the file declares %1 %2").arg(kind).arg(resource.id));
    if (into->contains(id))
        fail(file, QStringLiteral("%1 %2 is given twice").arg(kind).arg(id));
    into->insert(id, resource);
    // main builds this same key, "dialog 142" or "menu 142", to find the file for its range
    // messages; the two spellings must stay alike.
    files->insert(QStringLiteral("%1 %2").arg(kind).arg(id), file);
}

// Collects the pool and the style sets while main writes the rows. One Writer has to serve all
// tables, because the offsets and set numbers in the rows count from its start. Both only grow, so
// a number once given out stays right.
class Writer
{
public:

    // {offset, size} of a text in the pool; equal texts are stored once.
    QByteArray text(const QString &s)
    {
        // An empty text takes no room. The first stored text also has offset 0, so it is the size
        // that tells the two apart.
        if (s.isEmpty())
            return "{0, 0}";
        auto it = m_offsets.constFind(s);
        if (it == m_offsets.constEnd()) {
            // The offset is the pool's length before the text is added, in UTF-16 units. "OK" as
            // the first text gets {0, 2} and, with its closing null, moves the next text to offset
            // 3.
            it = m_offsets.insert(s, quint32(m_pool.size()));
            m_pool += s;
            m_pool += QChar(0);
        }
        return "{" + QByteArray::number(*it) + ", " + QByteArray::number(s.size()) + "}";
    }

    // Gives the number of a list of style words, adding the list when it is new. The order of the
    // words counts: the same words in another order make another set.
    QByteArray styleSet(const QStringList &words)
    {
        auto it = m_sets.constFind(words);
        if (it == m_sets.constEnd()) {
            it = m_sets.insert(words, m_setCount++);
            // The row must be made before m_styleCount grows, as it holds the index of the set's
            // first word. A first set of two words gives {0, 2}, a second of three gives {2, 3}.
            m_setRows += "    {" + QByteArray::number(m_styleCount) + ", " + QByteArray::number(words.size()) + "},\n";
            for (const QString &w : words)
                m_styleRows += "    " + text(w) + ",\n";
            m_styleCount += words.size();
        }
        return QByteArray::number(*it);
    }

    QString m_pool;
    QHash<QString, quint32> m_offsets;
    QMap<QStringList, int> m_sets;
    QByteArray m_setRows, m_styleRows;
    int m_setCount = 0;
    int m_styleCount = 0;
};

const char *boolean(bool b)
{
    return b ? "true" : "false";
}

// Writes each entry directly before its children, to any depth. A menu File with Open and Close,
// followed by Edit, gives the rows File (2 children), Open, Close, Edit; the child counts are what
// keeps the tree readable from the flat list.
void writeEntries(Writer &w, const QString &file, const QList<MenuEntry> &entries, QByteArray *rows, int *count)
{
    for (const MenuEntry &e : entries) {
        *rows += "    {" + QByteArray::number(e.id) + ", " + w.text(e.text) + ", " + w.text(e.prompt) + ", "
                 + fit<quint16>(file, e.line, e.line, "line number") + ", "
                 + fit<quint16>(file, e.children.size(), e.line, "entry count") + ", " + QByteArray::number(int(e.type))
                 + ", " + boolean(e.grayed) + "},\n";
        // Counts the rows of all levels, so that main can use the total as the index of the next
        // menu's first row.
        ++*count;
        writeEntries(w, file, e.children, rows, count);
    }
}

// An array that may have no rows still needs one to be valid C++.
QByteArray array(const char *type, const char *name, const QByteArray &rows)
{
    return QByteArray("const ") + type + ' ' + name + "[] = {\n" + (rows.isEmpty() ? QByteArray("    {},\n") : rows)
           + "};\n";
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: resourcebake OUTPUT.cpp STRINGS.txt FILE.dlg|FILE.menu...\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    // A QMap runs in order of its keys, so the rows come out by ascending id whatever the order of
    // the files on the command line.
    QMap<int, DialogTemplate> dialogs;
    QMap<int, MenuResource> menus;
    QHash<QString, QString> files;   // "dialog 142" -> its file, for messages
    for (int i = 3; i < argc; ++i) {
        const QString file = QString::fromLocal8Bit(argv[i]);
        if (file.endsWith(QLatin1String(".dlg")))
            readResource(file, "dialog", &dialogs, &files);
        else if (file.endsWith(QLatin1String(".menu")))
            readResource(file, "menu", &menus, &files);
        else
            fail(file, QStringLiteral("neither a dialog template (.dlg) nor a menu (.menu)"));
    }
    const QString stringsFile = QString::fromLocal8Bit(argv[2]);
    QHash<int, QString> strings;
    {
        QString why;
        if (!parseStringTable(readText(stringsFile), &strings, &why))
            fail(stringsFile, why);
    }

    QByteArray controls, dialogRows;
    int controlCount = 0;
    Writer w;
    for (const DialogTemplate &t : dialogs) {
        const QString &file = files.value(QStringLiteral("dialog %1").arg(t.id));
        // The controls of all dialogs share one array, and a dialog's row holds its first index
        // and its count. Dialogs with 12 and 5 controls get {0, 12} and {12, 5}.
        const int first = controlCount;
        for (const DialogControl &c : t.controls) {
            const int line = c.line;
            controls += "    {" + QByteArray::number(c.id) + ", " + w.text(c.caption) + ", "
                        + fit<qint16>(file, c.rect.x(), line, "x") + ", " + fit<qint16>(file, c.rect.y(), line, "y")
                        + ", " + fit<qint16>(file, c.rect.width(), line, "width") + ", "
                        + fit<qint16>(file, c.rect.height(), line, "height") + ", "
                        + fit<quint16>(file, line, line, "line number") + ", " + w.styleSet(c.styles) + ", "
                        + QByteArray::number(int(c.kind)) + "},\n";
            ++controlCount;
        }
        // Called only for its check; the text it returns is dropped. Done after each template, it
        // names the one whose controls took the running total past 65535.
        fit<quint16>(file, controlCount, 0, "control count of all templates");
        dialogRows += "    {" + QByteArray::number(t.id) + ", " + w.text(t.caption) + ", " + w.text(t.fontFace) + ", "
                      + fit<qint16>(file, t.size.width(), 0, "width") + ", "
                      + fit<qint16>(file, t.size.height(), 0, "height") + ", "
                      + fit<qint16>(file, t.position.x(), 0, "x") + ", " + fit<qint16>(file, t.position.y(), 0, "y")
                      + ", " + fit<qint16>(file, t.fontPoints, 0, "font size") + ", " + boolean(t.hasPosition) + ", "
                      + w.styleSet(t.styles) + ", " + QByteArray::number(first) + ", "
                      + QByteArray::number(controlCount - first) + "},\n";
    }

    QByteArray entries, menuRows;
    int entryCount = 0;
    for (const MenuResource &m : menus) {
        // A menu's row counts only its top entries. With 3 of them and 20 rows in all it holds
        // `first` and 3, and the next menu starts at first + 20.
        const int first = entryCount;
        const QString &file = files.value(QStringLiteral("menu %1").arg(m.id));
        writeEntries(w, file, m.entries, &entries, &entryCount);
        menuRows += "    {" + QByteArray::number(m.id) + ", " + fit<quint16>(file, first, 0, "menu entry count") + ", "
                    + QByteArray::number(m.entries.size()) + "},\n";
    }

    // A QHash has no fixed order, so the ids are sorted to give the same output on every run.
    QList<int> stringIds = strings.keys();
    std::sort(stringIds.begin(), stringIds.end());
    QByteArray stringRows;
    for (int id : stringIds)
        stringRows += "    {" + QByteArray::number(id) + ", " + w.text(strings.value(id)) + "},\n";

    QByteArray out = "// Made by resourcebake when the program is built; not to be edited.\n"
                     "#include \"platform/win/resourcetables.h\"\n\nnamespace resources::tables {\n\n";
    // The pool can be written only now, after the last row has asked for its texts.
    out += "const char16_t kTextPool[] = {";
    // Each UTF-16 unit is written as a hex number, twelve to a line, which keeps the output plain
    // ASCII whatever the texts hold.
    for (int i = 0; i < w.m_pool.size(); ++i)
        out += (i % 12 == 0 ? "\n    0x" : " 0x") + QByteArray::number(w.m_pool.at(i).unicode(), 16) + ',';
    out += "\n    0,\n};\n";
    out += array("Text", "kStyleTexts", w.m_styleRows);
    out += array("StyleSet", "kStyleSets", w.m_setRows);
    out += "const int kStyleSetCount = " + QByteArray::number(w.m_setCount) + ";\n";
    out += array("Control", "kControls", controls);
    out += array("Dialog", "kDialogs", dialogRows);
    out += "const int kDialogCount = " + QByteArray::number(dialogs.size()) + ";\n";
    out += array("MenuEntry", "kMenuEntries", entries);
    out += array("Menu", "kMenus", menuRows);
    out += "const int kMenuCount = " + QByteArray::number(menus.size()) + ";\n";
    out += array("String", "kStrings", stringRows);
    out += "const int kStringCount = " + QByteArray::number(stringIds.size()) + ";\n\n} // namespace resources::tables\n";

    // QSaveFile writes to a temporary file and replaces the target in commit, so a failed or short
    // write leaves the old output in place.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "resourcebake: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
