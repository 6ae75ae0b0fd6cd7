/*
 * Turns the text of a dialog template into a DialogTemplate, checking it strictly on the way. The
 * text is split into lines of tokens, and the first word of each line decides whether it describes
 * the dialog itself or, failing that, a control. Control kinds and the style words they accept
 * come from the kKinds table, which also serves the way back from kind to name. The "dialog" line
 * must come first; the others may follow in any order. Parsing stops at the first error, and the
 * caller's template is written only when everything has passed.
 */
#include "dialogtemplate.h"

#include "resourcetext.h"

#include <QHash>
#include <QSet>

namespace resources {

namespace {

// One row ties a kind's spelling in the template to its enum value and its style words, so parsing
// and controlKindName cannot disagree.
struct KindInfo {
    const char *name;
    ControlKind kind;
    const char *styles;   // words this kind accepts besides the common ones; "*" = any
};

// Names must stay unique, as must kinds: parse keeps the last row with a matching name, while
// controlKindName returns the first with a matching kind. An empty style list still leaves the
// common words allowed.
const KindInfo kKinds[] = {
    {"button", ControlKind::PushButton, "ownerdraw multiline"},
    {"defpushbutton", ControlKind::DefPushButton, "ownerdraw multiline"},
    {"checkbox", ControlKind::CheckBox, ""},
    {"radio", ControlKind::Radio, ""},
    {"static", ControlKind::Static, "left center right vcenter notify sunken border noprefix nowrap"},
    {"groupbox", ControlKind::GroupBox, ""},
    {"edit", ControlKind::Edit,
     "password number multiline readonly autohscroll autovscroll wantreturn vscroll hscroll "
     "left center right noborder"},
    {"listbox", ControlKind::ListBox,
     "sort nosel multiplesel extendedsel vscroll hscroll notify ownerdraw nointegralheight"},
    {"combobox", ControlKind::ComboBox, "dropdown dropdownlist sort vscroll"},
    {"bitmap", ControlKind::Bitmap, "center notify sunken border"},
    {"listview", ControlKind::ListView, "*"},
    {"custom", ControlKind::Custom, "*"},
    {"treeview", ControlKind::TreeView, "hasbuttons haslines linesatroot showselalways border"},
    {"spin", ControlKind::Spin, "autobuddy setbuddyint alignright alignleft arrowkeys horz"},
    {"monthcal", ControlKind::MonthCalendar, ""},
    {"tab", ControlKind::Tab, ""},
};

// Accepted on every control line, whatever its kind. The dialog's own words below are a separate
// set: "caption" on a control is an error unless its kind takes any word.
const char *const kCommonStyles = "tabstop group hidden disabled";
const char *const kDialogStyles =
    "popup child caption sysmenu border thickframe modalframe visible center minimizebox maximizebox";

QSet<QString> words(const char *list)
{
    // The list is named because begin() and end() must come from the same object. Empty pieces are
    // skipped, so "" gives an empty set and not a set holding an empty word.
    const QStringList l = QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(l.begin(), l.end());
}

// The words a kind accepts, split once: every control line asks for them.
const QSet<QString> &kindWords(const KindInfo &info)
{
    // The sets are keyed by the address of the table row, so info must refer to an element of
    // kKinds itself; a copy would not be found, and the result is dereferenced without a check.
    // The hash is never changed after its first use, so the returned reference stays valid.
    static const QHash<const KindInfo *, QSet<QString>> sets = [] {
        QHash<const KindInfo *, QSet<QString>> h;
        for (const KindInfo &k : kKinds)
            h.insert(&k, words(k.styles));
        return h;
    }();
    return *sets.constFind(&info);
}

QString lineError(int line, const QString &reason)
{
    // The reason goes in last, so a "%1" quoted from the template's text is not taken for a
    // placeholder.
    return QStringLiteral("line %1: %2").arg(line).arg(reason);
}

} // namespace

QString controlKindName(ControlKind kind)
{
    for (const KindInfo &k : kKinds)
        if (k.kind == kind)
            return QString::fromLatin1(k.name);
    // A kind without a row gives an empty name.
    return QString();
}

const DialogControl *DialogTemplate::control(int cid) const
{
    // Several controls may carry -1, so it identifies none of them. Other ids are unique after
    // parse, which makes the first match the only one. The pointer leads into the controls list
    // and holds only while that list is unchanged.
    if (cid == -1)
        return nullptr;
    for (const DialogControl &c : controls)
        if (c.id == cid)
            return &c;
    return nullptr;
}

bool DialogTemplate::parse(const QString &text, DialogTemplate *out, QString *error)
{
    // Everything is gathered in a local template, so a failed parse leaves *out as it was. Both
    // out and error must be valid pointers, as they are written without a check.
    DialogTemplate t;
    bool haveDialog = false, haveSize = false;
    QSet<int> seenIds;
    const QSet<QString> common = words(kCommonStyles);
    const QSet<QString> dialogWords = words(kDialogStyles);

    QList<ResourceLine> lines;
    if (!tokenizeResource(text, &lines, error))
        return false;
    for (const ResourceLine &rl : lines) {
        const int lineNo = rl.number;
        const QList<Token> &tok = rl.tokens;
        // A quoted first token gives an empty head, so it is never taken for a keyword. Taking the
        // first token relies on the tokenizer giving no line without tokens.
        const QString head = tok.first().quoted ? QString() : tok.first().text;
        if (head == QLatin1String("dialog")) {
            if (haveDialog) {
                *error = lineError(lineNo, QStringLiteral("second \"dialog\" line"));
                return false;
            }
            // The id is read straight into the template and must be above zero. The caption must
            // be quoted but may be empty.
            if (tok.size() != 3 || !tokenToInt(tok.at(1), &t.id) || t.id <= 0 || !tok.at(2).quoted) {
                *error = lineError(lineNo, QStringLiteral("expected: dialog <id> \"<caption>\""));
                return false;
            }
            t.caption = tok.at(2).text;
            haveDialog = true;
            continue;
        }
        if (!haveDialog) {
            *error = lineError(lineNo, QStringLiteral("the template must start with a \"dialog\" line"));
            return false;
        }
        if (head == QLatin1String("size") || head == QLatin1String("position")) {
            int a = 0, b = 0;
            // A size must be positive both ways, while a position may be zero or negative. If
            // either line is repeated, the last one counts.
            if (tok.size() != 3 || !tokenToInt(tok.at(1), &a) || !tokenToInt(tok.at(2), &b)
                || (head == QLatin1String("size") && (a <= 0 || b <= 0))) {
                *error = lineError(lineNo, QStringLiteral("expected: %1 <x> <y> with whole numbers").arg(head));
                return false;
            }
            if (head == QLatin1String("size")) {
                t.size = QSize(a, b);
                haveSize = true;
            } else {
                t.position = QPoint(a, b);
                t.hasPosition = true;
            }
            continue;
        }
        if (head == QLatin1String("font")) {
            if (tok.size() != 3 || !tok.at(1).quoted || tok.at(1).text.isEmpty()
                || !tokenToInt(tok.at(2), &t.fontPoints) || t.fontPoints <= 0) {
                *error = lineError(lineNo, QStringLiteral("expected: font \"<face>\" <points>"));
                return false;
            }
            t.fontFace = tok.at(1).text;
            continue;
        }
        if (head == QLatin1String("style")) {
            for (int i = 1; i < tok.size(); ++i) {
                if (tok.at(i).quoted || !dialogWords.contains(tok.at(i).text)) {
                    *error = lineError(lineNo, QStringLiteral("unknown dialog style \"%1\"").arg(tok.at(i).text));
                    return false;
                }
                t.styles << tok.at(i).text;
            }
            // Styles add up over several "style" lines and this check follows each of them, so
            // popup on one line and child on another are also refused.
            if (t.has(QStringLiteral("popup")) && t.has(QStringLiteral("child"))) {
                *error = lineError(lineNo, QStringLiteral("a dialog is either popup or child"));
                return false;
            }
            continue;
        }

        // A control line.
        DialogControl c;
        c.line = lineNo;
        // Seven tokens are required and styles start at index 7. In 101 button "OK" 10 20 50 14
        // tabstop, tokens 3 to 6 give the rectangle and token 7 is a style. A misspelt keyword
        // also ends up here and gets this message.
        if (tok.size() < 7 || !tokenToInt(tok.at(0), &c.id)) {
            *error = lineError(lineNo, QStringLiteral("expected: <id> <kind> \"<caption>\" <x> <y> <w> <h> [styles]"));
            return false;
        }
        if (c.id < -1) {
            *error = lineError(lineNo, QStringLiteral("control id %1 is negative").arg(c.id));
            return false;
        }
        // The id -1 may be repeated, for controls that nobody looks up; 0 counts as an ordinary id
        // and must be unique.
        if (c.id != -1 && seenIds.contains(c.id)) {
            *error = lineError(lineNo, QStringLiteral("control id %1 is used twice").arg(c.id));
            return false;
        }
        const KindInfo *info = nullptr;
        for (const KindInfo &k : kKinds)
            if (!tok.at(1).quoted && tok.at(1).text == QLatin1String(k.name))
                info = &k;
        if (!info) {
            *error = lineError(lineNo, QStringLiteral("unknown control kind \"%1\"").arg(tok.at(1).text));
            return false;
        }
        c.kind = info->kind;
        if (!tok.at(2).quoted) {
            *error = lineError(lineNo, QStringLiteral("the caption must be in double quotes"));
            return false;
        }
        c.caption = tok.at(2).text;
        int r[4];
        for (int i = 0; i < 4; ++i) {
            // Only the width and height, at index 2 and 3, are barred from being negative; zero is
            // allowed for them.
            if (!tokenToInt(tok.at(3 + i), &r[i]) || (i >= 2 && r[i] < 0)) {
                *error = lineError(lineNo, QStringLiteral("the rectangle needs four whole numbers (x y w h)"));
                return false;
            }
        }
        c.rect = QRect(r[0], r[1], r[2], r[3]);
        const bool anyStyle = qstrcmp(info->styles, "*") == 0;
        const QSet<QString> &own = kindWords(*info);
        for (int i = 7; i < tok.size(); ++i) {
            const QString w = tok.at(i).text;
            // Even a kind marked "*" refuses a quoted style; for the other kinds the word must be
            // common or their own.
            if (tok.at(i).quoted || (!anyStyle && !common.contains(w) && !own.contains(w))) {
                *error = lineError(lineNo, QStringLiteral("style \"%1\" does not apply to a %2")
                                               .arg(w, QString::fromLatin1(info->name)));
                return false;
            }
            c.styles << w;
        }
        // Comparing the two answers catches both cases at once: both words given, or neither. A
        // combobox must therefore name exactly one of them.
        if (c.kind == ControlKind::ComboBox
            && c.has(QStringLiteral("dropdown")) == c.has(QStringLiteral("dropdownlist"))) {
            *error = lineError(lineNo, QStringLiteral("a combobox is either dropdown or dropdownlist"));
            return false;
        }
        if (c.kind == ControlKind::Bitmap) {
            bool ok = false;
            // Only whether the caption is a number matters here: "120" passes and "logo" fails.
            // The number is dropped and the caption stays text.
            c.caption.toInt(&ok);
            if (!ok) {
                *error = lineError(lineNo, QStringLiteral("a bitmap's caption is its bitmap id"));
                return false;
            }
        }
        if (c.id != -1)
            seenIds.insert(c.id);
        t.controls << c;
    }
    // Reached without a dialog only when there were no lines at all, since any other first line
    // has already failed. No line is to blame, so the message carries no number.
    if (!haveDialog) {
        *error = QStringLiteral("no \"dialog\" line");
        return false;
    }
    // The size is the only other line a template must have; position, font, styles and controls
    // may be left out.
    if (!haveSize) {
        *error = QStringLiteral("no \"size\" line");
        return false;
    }
    *out = t;
    return true;
}

} // namespace resources
