// Resource data: dialog templates, the string table, menus and bitmaps.
#include "platform/win/dialogtemplate.h"
#include "platform/win/menuresource.h"
#include "platform/win/stringtable.h"
#include "resources/bitmaps.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtTest>

using namespace resources;

namespace {

// One header of named ids (src/resources/ids): the template or menu it
// names (IDD_ / IDR_), its own names and the shared headers it includes.
struct IdHeader {
    // The header's own names without its IDD_ or IDR_ one, which goes to dialog or menu instead.
    QMap<QString, int> names;
    QStringList includes;
    // 0 means the header names no template; with menu also 0 it counts as a shared header.
    int dialog = 0;
    int menu = 0;
};

// Scans the headers as text, line by line, and keys the result by bare file name, the same form
// the include pattern captures, so an include can be looked up directly. A file that cannot be
// opened is left out of the map.
QMap<QString, IdHeader> readIdHeaders(const QDir &dir)
{
    // Only a plain decimal number directly followed by a semicolon matches, and only at the start
    // of a line; a constant written another way is not seen by the checks.
    static const QRegularExpression name(QStringLiteral("^inline constexpr int (ID[A-Z0-9_]*) = (\\d+);"));
    static const QRegularExpression include(QStringLiteral("^#include \"resources/ids/([a-z0-9_]+\\.h)\""));
    QMap<QString, IdHeader> headers;
    for (const QString &file : dir.entryList({QStringLiteral("*.h")}, QDir::Files)) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        IdHeader h;
        for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            if (const auto m = name.match(line); m.hasMatch()) {
                const int value = m.captured(2).toInt();
                if (m.captured(1).startsWith(u"IDD_"))
                    h.dialog = value;
                else if (m.captured(1).startsWith(u"IDR_"))
                    h.menu = value;
                else
                    h.names.insert(m.captured(1), value);
            } else if (const auto i = include.match(line); i.hasMatch()) {
                h.includes << i.captured(1);
            }
        }
        headers.insert(file, h);
    }
    return headers;
}

// The names a header gives, its own and those of the headers it includes.
QMap<QString, int> namesSeenBy(const QMap<QString, IdHeader> &headers, const QString &file)
{
    // value() gives an empty header for an unknown file, so a missing include adds no names here;
    // idHeadersMatchTheirTemplates reports it separately.
    QMap<QString, int> all = headers.value(file).names;
    // Follows includes of includes. The recursion ends at headers that include nothing, so the
    // headers must not include each other in a circle.
    for (const QString &inc : headers.value(file).includes)
        all.insert(namesSeenBy(headers, inc));
    return all;
}

// Walks the menu tree depth first and appends to ids, which is not cleared. Popups and separators
// add no id of their own, but the items inside a popup are collected.
void collectMenuIds(const QList<MenuEntry> &entries, QList<int> *ids)
{
    for (const MenuEntry &e : entries) {
        if (e.type == MenuEntry::Item)
            *ids << e.id;
        collectMenuIds(e.children, ids);
    }
}

} // namespace

// Checks resource data from both ends: the parsers on small texts written here, and the tables
// built into the program against the source files they came from. Slots ending in _data feed rows
// to the slot of the same name. The slots that read src/resources need the source tree at test
// time, and the build-stopping one also runs the resourcebake program.
class TstResources : public QObject
{
    Q_OBJECT
private slots:
    void templateIsRead();
    void templateErrorsNameTheLine_data();
    void templateErrorsNameTheLine();
    void everyResourceTextIsBakedAsParsed();
    void aTextThatDoesNotParseStopsTheBuild_data();
    void aTextThatDoesNotParseStopsTheBuild();
    void stringTable();
    void menuIsRead();
    void menuErrors_data();
    void menuErrors();
    void idHeadersMatchTheirTemplates();
    void bitmapsAreDrawnOnTheirKeyColour();
    void keyColourBecomesTheFace();
    void applicationIconHasSeveralSizes();
    void iconsBakedAtBuildAreTheDrawings();
};

void TstResources::templateIsRead()
{
    // Mixes what the parser has to put up with: a comment, a blank line, one CRLF ending among LF
    // ones, an id of -1, escaped quotes and style words on a custom control.
    const QString text = QStringLiteral(
        "# a comment\n"
        "dialog 313 \"ソルベック(VELD)\"\r\n"
        "size 186 121\n"
        "font \"ＭＳ ゴシック\" 11\n"
        "style popup caption sysmenu\n"
        "position 4 6\n"
        "\n"
        "-1 static \"ログイン\" 8 10 40 8 right\n"
        "1133 edit \"\" 50 8 90 12 password autohscroll tabstop\n"
        "1021 radio \"税込\" 8 30 30 10 group tabstop\n"
        "1 defpushbutton \"O\\\"K\\\\\" 62 100 50 14 tabstop\n"
        "1061 combobox \"\" 8 50 40 48 dropdownlist\n"
        "1172 listview \"\" 8 60 100 30 report ownerdata\n");
    DialogTemplate t;
    QString error;
    QVERIFY2(DialogTemplate::parse(text, &t, &error), qPrintable(error));
    QCOMPARE(t.id, 313);
    QCOMPARE(t.caption, QStringLiteral("ソルベック(VELD)"));
    QCOMPARE(t.size, QSize(186, 121));
    QCOMPARE(t.fontFace, QStringLiteral("ＭＳ ゴシック"));
    QCOMPARE(t.fontPoints, 11);
    QVERIFY(t.has(QStringLiteral("caption")) && !t.has(QStringLiteral("child")));
    QVERIFY(t.hasPosition);
    QCOMPARE(t.position, QPoint(4, 6));
    QCOMPARE(t.controls.size(), 6);
    QCOMPARE(t.controls.at(0).id, -1);
    // The label with id -1 is in the controls list, yet looking up -1 finds nothing: such controls
    // can only be reached by position.
    QVERIFY(t.control(-1) == nullptr);
    const DialogControl *edit = t.control(1133);
    QVERIFY(edit);
    QCOMPARE(edit->kind, ControlKind::Edit);
    QCOMPARE(edit->rect, QRect(50, 8, 90, 12));
    QCOMPARE(edit->styles, (QStringList{"password", "autohscroll", "tabstop"}));
    // In the template text the caption is written "O\"K\\"; the two escapes are resolved to a
    // quote and one backslash.
    QCOMPARE(t.control(1)->caption, QStringLiteral("O\"K\\"));
    QCOMPARE(t.control(1)->kind, ControlKind::DefPushButton);
    QCOMPARE(t.control(1172)->styles, (QStringList{"report", "ownerdata"}));   // free words for custom controls
}

void TstResources::templateErrorsNameTheLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    const QString head = QStringLiteral("dialog 5 \"x\"\nsize 10 10\n");
    QTest::newRow("no dialog line") << "size 10 10\n" << "line 1: the template must start";
    // A missing line can belong to no line, so this message carries no number.
    QTest::newRow("no size") << "dialog 5 \"x\"\n" << "no \"size\" line";
    QTest::newRow("unknown kind") << head + "7 slider \"\" 0 0 1 1\n" << "line 3: unknown control kind \"slider\"";
    QTest::newRow("style of another kind") << head + "7 listbox \"\" 0 0 1 1 password\n"
                                           << "line 3: style \"password\" does not apply to a listbox";
    QTest::newRow("duplicate id") << head + "7 static \"\" 0 0 1 1\n7 edit \"\" 0 0 1 1\n"
                                  << "line 4: control id 7 is used twice";
    QTest::newRow("unterminated quote") << head + "7 static \"abc 0 0 1 1\n" << "line 3: missing closing quote";
    QTest::newRow("short rectangle") << head + "7 static \"\" 0 0 1\n" << "line 3: expected";
    QTest::newRow("negative width") << head + "7 static \"\" 0 0 -1 4\n" << "line 3: the rectangle needs";
    QTest::newRow("combo without kind") << head + "7 combobox \"\" 0 0 1 1\n" << "line 3: a combobox is either";
    QTest::newRow("bitmap caption") << head + "7 bitmap \"abc\" 0 0 1 1\n" << "line 3: a bitmap's caption";
    QTest::newRow("unknown dialog style") << "dialog 5 \"x\"\nstyle popup floating\n"
                                          << "line 2: unknown dialog style \"floating\"";
    QTest::newRow("popup and child") << "dialog 5 \"x\"\nstyle popup child\n" << "line 2: a dialog is either";
    QTest::newRow("bad escape") << head + "7 static \"a\\qb\" 0 0 1 1\n" << "line 3: unknown escape";
}

void TstResources::templateErrorsNameTheLine()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    DialogTemplate t;
    // A marker value: if parse() wrote to its output before failing, the 99 would be lost.
    t.id = 99;
    QString why;
    QVERIFY(!DialogTemplate::parse(text, &t, &why));
    QVERIFY2(why.startsWith(error), qPrintable(why));
    QCOMPARE(t.id, 99);   // nothing half-read is handed out
}

namespace {

// SOLBECK_TEST_DATA is a string literal set by the build; it is joined with the relative path at
// compile time, so the folder does not depend on the working directory.
QString sourceFolder(const QString &sub)
{
    return QStringLiteral(SOLBECK_TEST_DATA "/../../src/resources/") + sub;
}

// Returns a null string when the file cannot be opened, so callers see an unreadable file as a
// text with no content.
QString readSource(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Equal and equally null: the program may tell "" from no text.
bool sameText(const QString &a, const QString &b)
{
    return a == b && a.isNull() == b.isNull();
}

// Compares two menu trees entry by entry and returns one description per difference, with the path
// of enclosing entries in front. When the counts differ it stops at that level, since entries
// could no longer be paired by index.
QStringList menuDifferences(const QList<MenuEntry> &baked, const QList<MenuEntry> &parsed, const QString &where)
{
    if (baked.size() != parsed.size())
        return {where + QStringLiteral(": %1 entries, parsed %2").arg(baked.size()).arg(parsed.size())};
    QStringList out;
    for (int i = 0; i < baked.size(); ++i) {
        const MenuEntry &b = baked.at(i), &p = parsed.at(i);
        const QString at = where + QStringLiteral(" entry %1 (line %2)").arg(i).arg(p.line);
        // The source line is compared as well, so the built-in entry must carry the line number
        // the parser gives it.
        if (b.type != p.type || b.id != p.id || !sameText(b.text, p.text) || !sameText(b.prompt, p.prompt)
            || b.grayed != p.grayed || b.line != p.line)
            out << at;
        out << menuDifferences(b.children, p.children, at);
    }
    return out;
}

} // namespace

// Differences in content are gathered in problems and shown together near the end, while a text
// that fails to parse or a resource that fails to load stops the test at once.
void TstResources::everyResourceTextIsBakedAsParsed()
{
    // The program reads its templates, menus and strings from the tables made
    // when it was built: each must be what the parser reads from its text
    // now, field by field, and every file of the source folders is there.
    QStringList problems;
    const QDir dialogs(sourceFolder(QStringLiteral("dialogs")));
    QList<int> onDisk;
    for (const QString &f : dialogs.entryList({QStringLiteral("*.dlg")}, QDir::Files)) {
        // The file name is the id: "313.dlg" without its last 4 characters gives 313. The built-in
        // template is then asked for by that number.
        const int id = f.chopped(4).toInt();
        onDisk << id;
        DialogTemplate parsed, baked;
        QString error;
        QVERIFY2(DialogTemplate::parse(readSource(dialogs.filePath(f)), &parsed, &error), qPrintable(f + error));
        QVERIFY2(loadDialogTemplate(id, &baked, &error), qPrintable(error));
        if (baked.id != parsed.id || !sameText(baked.caption, parsed.caption) || baked.size != parsed.size
            || baked.hasPosition != parsed.hasPosition || baked.position != parsed.position
            || !sameText(baked.fontFace, parsed.fontFace) || baked.fontPoints != parsed.fontPoints
            || baked.styles != parsed.styles || baked.controls.size() != parsed.controls.size()) {
            // The control counts were part of this comparison; going on with unequal counts would
            // let the loop below index past the end of the shorter list.
            problems << f;
            continue;
        }
        for (int i = 0; i < parsed.controls.size(); ++i) {
            const DialogControl &b = baked.controls.at(i), &p = parsed.controls.at(i);
            if (b.id != p.id || b.kind != p.kind || !sameText(b.caption, p.caption) || b.rect != p.rect
                || b.styles != p.styles || b.line != p.line)
                problems << QStringLiteral("%1 line %2").arg(f).arg(p.line);
        }
    }
    // The folder lists names as text, where "1000.dlg" comes before "200.dlg". Sorting by number
    // gives the ascending order dialogTemplateIds() is expected to return.
    std::sort(onDisk.begin(), onDisk.end());
    // Guards against a wrong folder: with no files found the loop above would check nothing.
    QVERIFY(onDisk.size() > 50);
    // Equality works in both directions: a file missing from the program fails, and so does a
    // built-in template whose file is gone.
    QCOMPARE(dialogTemplateIds(), onDisk);

    const QDir menus(sourceFolder(QStringLiteral("menus")));
    const QStringList menuFiles = menus.entryList({QStringLiteral("*.menu")}, QDir::Files);
    QVERIFY(!menuFiles.isEmpty());
    for (const QString &f : menuFiles) {
        MenuResource parsed, baked;
        QString error;
        QVERIFY2(MenuResource::parse(readSource(menus.filePath(f)), &parsed, &error), qPrintable(f + error));
        // Cuts the 5 characters of ".menu", so "900.menu" would load menu 900.
        QVERIFY2(loadMenuResource(f.chopped(5).toInt(), &baked, &error), qPrintable(error));
        QCOMPARE(baked.id, parsed.id);
        problems << menuDifferences(baked.entries, parsed.entries, f);
    }

    QHash<int, QString> strings;
    QString error;
    QVERIFY(parseStringTable(readSource(sourceFolder(QStringLiteral("strings.txt"))), &strings, &error));
    QVERIFY(!strings.isEmpty());
    // hasString is asked first because an entry may hold an empty text, which loadString alone
    // could not tell from an absent one.
    for (auto s = strings.cbegin(); s != strings.cend(); ++s)
        if (!hasString(s.key()) || !sameText(loadString(s.key()), s.value()))
            problems << QStringLiteral("string %1").arg(s.key());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));

    DialogTemplate t;
    QVERIFY(!loadDialogTemplate(4242, &t, &error));
    QCOMPARE(error, QStringLiteral("dialog template 4242 is not embedded"));
}

// The file name in a row matters: the tool picks the kind of resource by it and expects the
// declared id to match it. "8.dlg" holding "dialog 7" is the case for that rule.
void TstResources::aTextThatDoesNotParseStopsTheBuild_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");   // after the file's path
    const QString head = QStringLiteral("dialog 7 \"x\"\nsize 10 10\n");
    QTest::newRow("unknown kind") << "7.dlg" << head + "5 slider \"\" 0 0 1 1\n"
                                  << ":3: error: unknown control kind \"slider\"";
    QTest::newRow("no size") << "7.dlg" << "dialog 7 \"x\"\n" << ": error: no \"size\" line";
    QTest::newRow("another id") << "8.dlg" << head << ": error: the file declares dialog 7";
    QTest::newRow("too wide") << "7.dlg" << head + "5 static \"\" 0 0 40000 1\n"
                              << ":3: error: width 40000 is out of range";
    QTest::newRow("menu") << "9.menu" << "menu 9\npopup \"a\"\nitem 2 \"b\"\n"
                          << ":2: error: popup \"a\" has no \"end\"";
}

// Runs the real build tool on one faulty file and checks its exit code, its message and that no
// output file remains.
void TstResources::aTextThatDoesNotParseStopsTheBuild()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile f(dir.filePath(file));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    // Closing writes out the buffered text; the tool is another process and would otherwise find
    // the file empty or cut short.
    f.close();
    QProcess bake;
    // The output path comes first, then the inputs. The strings and template 100 are good sources,
    // so the only complaint should concern the last file.
    bake.start(QStringLiteral(SOLBECK_BINARY_DIR "/src/resourcebake"),
               {dir.filePath(QStringLiteral("out.cpp")), sourceFolder(QStringLiteral("strings.txt")),
                sourceFolder(QStringLiteral("dialogs/100.dlg")), f.fileName()});
    QVERIFY(bake.waitForFinished());
    // Checked before the exit code, which means nothing if the process crashed.
    QCOMPARE(bake.exitStatus(), QProcess::NormalExit);
    QCOMPARE(bake.exitCode(), 1);
    // The whole error output must be this one message, the file's full path followed by the row's
    // text, such as "7.dlg:3: error: ..." behind the folder name. A second message would fail the
    // test.
    QCOMPARE(QString::fromUtf8(bake.readAllStandardError()).trimmed(), f.fileName() + error);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.cpp"))));   // nothing half-made is left
}

void TstResources::stringTable()
{
    QCOMPARE(loadString(57344), QStringLiteral("ソルベック"));
    QCOMPARE(loadString(128), QStringLiteral("ソルベック"));
    QVERIFY(!hasString(4242));
    // An unknown id gives an empty text and no error, so callers who must know the difference ask
    // hasString.
    QCOMPARE(loadString(4242), QString());

    QHash<int, QString> table;
    QString error;
    QVERIFY(parseStringTable(QStringLiteral("1 \"a\\nb\"\n# c\n2 \"\"\n"), &table, &error));
    QCOMPARE(table.value(1), QStringLiteral("a\nb"));
    // An entry with empty text still counts as defined.
    QVERIFY(table.contains(2));
    // The repeated id is an error even though the lines are well formed, and the number reported
    // is that of the second definition.
    QVERIFY(!parseStringTable(QStringLiteral("1 \"a\"\n1 \"b\"\n"), &table, &error));
    QCOMPARE(error, QStringLiteral("line 2: string 1 is defined twice"));
    QVERIFY(!parseStringTable(QStringLiteral("1 a\n"), &table, &error));
    QCOMPARE(table.size(), 2);   // the earlier table is kept
}

// Reads one menu with nested popups and then looks commands up by id, at the first level inside a
// popup and one level deeper.
void TstResources::menuIsRead()
{
    MenuResource m;
    QString error;
    QVERIFY2(MenuResource::parse(QStringLiteral("menu 900\n"
                                                "popup \"見積書(&M)\"\n"
                                                "  item 32788 \"見積書 新規作成(&N)\" \"見積書を新規に作成します\"\n"
                                                "  separator\n"
                                                "  item 32784 \"見積書 リスト(&L)\" \"一覧\\nツールチップ\" grayed\n"
                                                "  popup \"その他\"\n"
                                                "    item 5 \"A && B\"\n"
                                                "  end\n"
                                                "end\n"),
                                 &m, &error),
             qPrintable(error));
    QCOMPARE(m.id, 900);
    QCOMPARE(m.entries.size(), 1);
    const MenuEntry &p = m.entries.first();
    QCOMPARE(p.type, MenuEntry::Popup);
    // Only direct children count: item, separator, item and the inner popup make 4. Item 5 belongs
    // to the inner popup.
    QCOMPARE(p.children.size(), 4);
    QCOMPARE(p.children.at(1).type, MenuEntry::Separator);
    QCOMPARE(m.find(32788)->prompt, QStringLiteral("見積書を新規に作成します"));
    QVERIFY(m.find(32784)->grayed);
    // find() goes down into nested popups, and the doubled ampersand is handed on as written, not
    // reduced to one.
    QCOMPARE(m.find(5)->text, QStringLiteral("A && B"));
    QVERIFY(m.find(6) == nullptr);
}

void TstResources::menuErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("no menu line") << "item 1 \"a\"\n" << "line 1: the menu must start";
    // As with the build tool, an unclosed popup is reported at its opening line.
    QTest::newRow("unclosed popup") << "menu 1\npopup \"a\"\nitem 2 \"b\"\n" << "line 2: popup \"a\" has no \"end\"";
    QTest::newRow("stray end") << "menu 1\nend\n" << "line 2: \"end\" without an open popup";
    QTest::newRow("duplicate command") << "menu 1\nitem 2 \"a\"\nitem 2 \"b\"\n" << "line 3: command 2 appears twice";
    QTest::newRow("unknown word") << "menu 1\nitem 2 \"a\" \"p\" checked\n" << "line 2: unknown item word \"checked\"";
    QTest::newRow("unknown line") << "menu 1\nmenuitem 2 \"a\"\n" << "line 2: unknown line \"menuitem\"";
}

void TstResources::menuErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    MenuResource m;
    QString why;
    // The first message is checked by its beginning only; the load below reuses why, so its text
    // must be compared before that.
    QVERIFY(!MenuResource::parse(text, &m, &why));
    QVERIFY2(why.startsWith(error), qPrintable(why));
    QVERIFY(!loadMenuResource(4242, &m, &why));
    QCOMPARE(why, QStringLiteral("menu 4242 is not embedded"));
}

// Cross-checks three things: the id headers read as text, the built-in templates and menus, and
// the includes between headers. Findings are collected in problems, so one run lists all
// mismatches.
void TstResources::idHeadersMatchTheirTemplates()
{
    const QDir dir(QStringLiteral(SOLBECK_TEST_DATA "/../../src/resources/ids"));
    const QMap<QString, IdHeader> headers = readIdHeaders(dir);
    QVERIFY(!headers.isEmpty());
    QStringList problems;

    // A name means one number everywhere.
    QMap<QString, QString> owner;
    for (auto h = headers.cbegin(); h != headers.cend(); ++h)
        for (const QString &n : h->names.keys()) {
            // A name found in two headers is a problem even if both give the same number. The
            // later header then becomes the owner, so a third one is reported against the second.
            if (owner.contains(n))
                problems << QStringLiteral("%1 is named in %2 and in %3").arg(n, owner.value(n), h.key());
            owner.insert(n, h.key());
        }

    // Each template's header: its own names are controls of the template with
    // that number, and every control that code can look up (an id other
    // than -1, IDOK and IDCANCEL) has a name in it or in a shared header.
    QMap<QString, QList<int>> templatesOfShared;   // shared header -> templates whose headers include it
    QList<int> named;
    for (auto h = headers.cbegin(); h != headers.cend(); ++h) {
        // Shared headers have no template of their own to be checked against; they are handled in
        // the last loop, once templatesOfShared is filled.
        if (h->dialog == 0 && h->menu == 0)
            continue;
        QList<int> ids;
        if (h->dialog) {
            if (named.contains(h->dialog))
                problems << QStringLiteral("%1: template %2 has a second header").arg(h.key()).arg(h->dialog);
            // Recorded before the template is loaded, so a header whose template fails to load is
            // reported for that alone and not again as a template without a header.
            named << h->dialog;
            DialogTemplate t;
            QString error;
            if (!loadDialogTemplate(h->dialog, &t, &error)) {
                problems << h.key() + QStringLiteral(": ") + error;
                continue;
            }
            // The bound leaves out -1 and 0 as well as IDOK (1) and IDCANCEL (2). Since ids also
            // decides which names are valid, a header that named one of these would be reported.
            for (const DialogControl &c : t.controls)
                if (c.id > 2)   // IDOK and IDCANCEL have their names
                    ids << c.id;
        } else {
            MenuResource m;
            QString error;
            if (!loadMenuResource(h->menu, &m, &error)) {
                problems << h.key() + QStringLiteral(": ") + error;
                continue;
            }
            // Menus have no such exceptions: each item's id needs a name.
            collectMenuIds(m.entries, &ids);
        }
        const QString what = h->dialog ? QStringLiteral("template %1").arg(h->dialog)
                                       : QStringLiteral("menu %1").arg(h->menu);
        // Only the header's own names are held to this; a shared header may name controls that
        // this template lacks.
        for (auto n = h->names.cbegin(); n != h->names.cend(); ++n)
            if (!ids.contains(n.value()))
                problems << QStringLiteral("%1: %2 = %3 is not in %4").arg(h.key(), n.key()).arg(n.value()).arg(what);
        // Compared by number, so it does not matter which name, own or shared, covers the control.
        const QList<int> values = namesSeenBy(headers, h.key()).values();
        for (int id : ids)
            if (!values.contains(id))
                problems << QStringLiteral("%1: %2 has no name in %3").arg(what).arg(id).arg(h.key());
        QStringList shared = h->includes;
        // Works through the includes as a queue, adding each header's own includes at the end, so
        // headers reached indirectly are credited with this template's ids too. One reached by two
        // routes gets the ids twice, which is harmless because only contains() is asked later.
        while (!shared.isEmpty()) {
            const QString inc = shared.takeFirst();
            if (!headers.contains(inc)) {
                problems << QStringLiteral("%1 includes %2, which is no id header").arg(h.key(), inc);
                continue;
            }
            // Despite the map's name, its values are the control and command ids found in those
            // templates, not template numbers.
            templatesOfShared[inc] << ids;
            shared << headers.value(inc).includes;
        }
    }
    // The opposite direction: built-in templates that no header claimed.
    for (int id : dialogTemplateIds())
        if (!named.contains(id))
            problems << QStringLiteral("template %1 has no header of named ids").arg(id);

    // A shared header's names are in at least one of the templates that include it.
    for (auto h = headers.cbegin(); h != headers.cend(); ++h) {
        if (h->dialog || h->menu)
            continue;
        // Without this check an unused shared header would have each of its names reported as
        // missing from its templates.
        if (!templatesOfShared.contains(h.key())) {
            problems << h.key() + QStringLiteral(" is included by no template's header");
            continue;
        }
        for (auto n = h->names.cbegin(); n != h->names.cend(); ++n)
            if (!templatesOfShared.value(h.key()).contains(n.value()))
                problems << QStringLiteral("%1: %2 = %3 is in none of its templates").arg(h.key(), n.key()).arg(n.value());
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TstResources::bitmapsAreDrawnOnTheirKeyColour()
{
    // The buttons' bitmaps and the key colour each button maps to its face.
    const QList<QPair<int, QColor>> keyed = {{270, QColor(0, 255, 255)}, {268, QColor(255, 0, 255)},
                                             {252, QColor(0, 255, 255)}, {251, QColor(0, 255, 255)},
                                             {240, QColor(255, 255, 0)}};
    // For every listed bitmap the image must have its natural size, be fully opaque, and contain
    // both key colour and drawing.
    for (const auto &[id, key] : keyed) {
        const QImage img = bitmapImage(id);
        QVERIFY2(!img.isNull(), qPrintable(QString::number(id)));
        QCOMPARE(img.size(), bitmapNaturalSize(id));
        QCOMPARE(bitmapKeyColour(id), key);
        int keyPixels = 0, ink = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // A QColor made from a QRgb drops the alpha value, so the comparison with the key
                // could not notice a half-transparent pixel; opacity needs its own check.
                const QRgb p = img.pixel(x, y);
                QCOMPARE(qAlpha(p), 255);   // opaque: no half-blended fringe
                (QColor(p) == key ? keyPixels : ink)++;
            }
        QVERIFY2(keyPixels > 0 && ink > 0, qPrintable(QString::number(id)));
        // The corner pixel must be background.
        QCOMPARE(QColor(img.pixel(0, 0)), key);
        // Drawn afresh at the size a button asks for.
        QCOMPARE(bitmapImage(id, QSize(30, 30)).size(), QSize(30, 30));
    }
    const QImage splash = bitmapImage(207);
    QCOMPARE(splash.size(), QSize(480, 160));
    // The splash picture has no key colour, which is told by an invalid QColor.
    QVERIFY(!bitmapKeyColour(207).isValid());
    QVERIFY(bitmapImage(4242).isNull());
    QVERIFY(loadBitmap(4242).isNull());
}

// Replaces the key colour of one real bitmap and compares input and output pixel by pixel: key
// pixels must turn into the face colour and the others must stay exactly as they were.
void TstResources::keyColourBecomesTheFace()
{
    const QImage img = bitmapImage(270);
    const QColor face(240, 240, 240);
    const QImage out = replaceKeyColour(img, QColor(0, 255, 255), face);
    int faces = 0;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            QVERIFY(QColor(out.pixel(x, y)) != QColor(0, 255, 255));
            if (QColor(img.pixel(x, y)) == QColor(0, 255, 255)) {
                QCOMPARE(QColor(out.pixel(x, y)), face);
                ++faces;
            } else {
                QCOMPARE(out.pixel(x, y), img.pixel(x, y));
            }
        }
    // If the source held no key pixels, the loop would pass without having tested a replacement.
    QVERIFY(faces > 0);
}

void TstResources::applicationIconHasSeveralSizes()
{
    const QIcon icon = loadIcon(128);
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    // These sizes must be among those available; others may exist, and
    // iconsBakedAtBuildAreTheDrawings checks the exact count.
    for (int s : {16, 32, 48, 256})
        QVERIFY2(sizes.contains(QSize(s, s)), qPrintable(QString::number(s)));
    const QImage small = iconImage(128, 16);
    QCOMPARE(qAlpha(small.pixel(0, 0)), 0);   // transparent around the sheet
    QVERIFY(loadIcon(4242).isNull());
}

void TstResources::iconsBakedAtBuildAreTheDrawings()
{
    // The icon a window hands the desktop, size by size, is its drawing
    // painted now, pixel for pixel.
    for (int id : {128, 308}) {
        const QIcon icon = loadIcon(id);
        QCOMPARE(icon.availableSizes().size(), 7);
        for (const QSize &size : icon.availableSizes()) {
            // The width alone names the size, as the icons are square.
            const QImage painted = iconImage(id, size.width());
            QCOMPARE(bakedIconImage(id, size.width()), painted);
            // QImage's comparison also fails on differing formats, and a pixmap may return its
            // image in another one, so both sides are brought to ARGB32 first. The line above
            // compares without converting, so there the formats must already agree.
            QCOMPARE(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
                     painted.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

// Supplies main() and creates the application object before any slot runs; the pixmaps and icons
// used above need it.
QTEST_MAIN(TstResources)
#include "tst_resources.moc"
