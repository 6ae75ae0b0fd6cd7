/*
 * Converts a document between its named fields and the columns of its index row, and judges which
 * texts such a row can hold. A row read from an index stays with the document as `stored`; writing
 * and checking both read it again and compare, so what the user left alone goes back exactly as it
 * came. A document without a stored row is built wholly from its fields. The remaining routines
 * split and join the texts that hold several lines in one column.
 */
#include "document.h"

#include "store/doccolumns.h"
#include "store/textroutines.h"

#include "platform/core/cp932.h"

#include <QMap>
#include <QSet>

namespace {

// The kind's columns as the fields give them, one text per column: a
// column made of parts is their join (see doccolumns.h).
QStringList typedColumns(const Document &d)
{
    const DocKind &kind = d.kind();
    QStringList c(kind.indexColumns, QString());
    // Fixed texts go in first, so a field placed on the same column overwrites them.
    for (const FixedColumn &f : docColumns(kind.layout).fixed)
        c[f.column] = f.text;
    QList<QStringList> parts(kind.indexColumns);
    // Stays null for a column without parts; the last loop then leaves that column as already set.
    QList<const ColumnPlace *> partsOf(kind.indexColumns, nullptr);
    for (const DocColumnField &f : docFields(kind)) {
        const ColumnPlace &p = f.place;
        const QString text = docText(d, f);
        if (p.isWhole()) {
            c[p.column] = text;
            continue;
        }
        QStringList &column = parts[p.column];
        // Parts no field fills stay empty but still count in the join, so later parts keep their
        // position.
        column.resize(p.parts);
        column[p.part] = text;
        // This address is used after the loop, so the list docFields() gives must outlive it.
        partsOf[p.column] = &p;
    }
    for (int i = 0; i < kind.indexColumns; ++i) {
        // A column cut by byte length has no separator between its parts, so they are joined
        // directly.
        if (const ColumnPlace *p = partsOf.at(i))
            c[i] = parts.at(i).join(p->cutBytes > 0 ? QStringView() : p->separator);
    }
    return c;
}

bool hasLineBreakOrTab(const QString &t)
{
    return t.contains(u'\t') || t.contains(u'\r') || t.contains(u'\n');
}

// What the one check refuses of a field's text: a character CP932 lacks,
// and a control character (0x1A ends a text file for the Windows system, a
// NUL cuts a row). A carried byte has a code of its own: it came from a
// stored file and goes back as it came.
QString rejectedCharacters(const QString &text)
{
    QString rejected;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, n);
        // With the loop's own step this passes the second half of a pair: a pair at index 1 moves
        // on to index 3.
        i += n - 1;
        const bool refused = !sjis::isEncodable(c) || (n == 1 && sjis::isRefusedControl(c.front()));
        // A character found several times is listed once in the message.
        if (refused && !rejected.contains(c))
            rejected += c;
    }
    return rejected;
}

// Gives none for a text that can be stored. A separator wins over rejected characters, which are
// then not gathered, so one problem carries one reason. With `block` set a block break is allowed,
// but TAB, CR and LF are still refused. The caller fills in the name.
std::optional<DocFieldProblem> problemOf(const DocFieldRef &ref, const QString &text, bool block)
{
    DocFieldProblem p;
    p.where = ref;
    p.separator = hasLineBreakOrTab(text) || (!block && text.contains(kBlockBreak));
    if (!p.separator)
        p.rejected = rejectedCharacters(text);
    if (!p.separator && p.rejected.isEmpty())
        return std::nullopt;
    return p;
}

} // namespace

// Commas are dropped wherever they stand, and one leading minus is allowed. "1,234.5" becomes
// "1234.5": five digits, point at index 4 of 6, accepted. "12." fails because the point is last,
// ".5" because no digit precedes it, and an empty text or "-" because there are no digits.
bool isAmountText(const QString &text)
{
    QString t = text;
    t.remove(u',');
    qsizetype i = t.startsWith(u'-') ? 1 : 0;
    qsizetype digits = 0, point = -1;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && point < 0 && digits > 0)
            point = i;
        else
            return false;
    }
    return digits > 0 && point != t.size() - 1;
}

// Counts digits before the point, passing over sign and commas: "-1,234.56" gives 4. Leading zeros
// count too.
int amountDigits(const QString &text)
{
    int digits = 0;
    for (QChar c : text) {
        if (c == u'.')
            break;
        digits += c >= u'0' && c <= u'9';
    }
    return digits;
}

QString amountDigitsRefusal()
{
    return QStringLiteral("領収金額は、整数 %1桁までの数値で入力して下さい。").arg(kMaxAmountDigits);
}

bool Document::isSubmitted() const
{
    const QString s = manage.value(kManageSubmit);
    if (const DocKind *k = findDocKind(letter))
        return k->isSubmittedState(s);
    // For a letter no kind answers to, any state other than empty or kNotSubmitted counts as
    // submitted.
    return !s.isEmpty() && s != kNotSubmitted;
}

QStringList Document::remarksLines() const
{
    return splitRemarks(remarks).lines;
}

bool Document::remarksInInk() const
{
    return splitRemarks(remarks).ink;
}

RemarksParts splitRemarks(const QString &block)
{
    QStringList parts;
    splitFixedByString(kBlockBreak, 4, parts, block);
    RemarksParts r;
    // The ink flag is the last part and must be exactly "1". Taking it out leaves the text lines;
    // takeLast() needs the split to have given at least one part.
    r.ink = parts.takeLast() == QLatin1String("1");
    r.lines = parts;
    return r;
}

QString joinRemarks(const RemarksParts &r)
{
    const QString flag = r.ink ? QStringLiteral("1") : QStringLiteral("0");
    // value() gives an empty text for a missing line, so the flag stays in fourth place, where
    // splitRemarks() looks for it.
    return QStringList{r.lines.value(0), r.lines.value(1), r.lines.value(2), flag}.join(kBlockBreak);
}

bool Document::printsOwnInfo() const
{
    const DocColumnField *flag = docField(kind(), {DocField::OwnInfo});
    if (!flag || ownInfo != 0)
        return true;
    // Zero alone does not decide: the column is looked at as it would be written, and an empty one
    // still counts as printing.
    const IndexRow written = rowFromDocument(*this);
    return fieldView(written, flag->place).isEmpty();
}

QStringList Document::partyLines() const
{
    QStringList lines;
    splitFixedByString(kBlockBreak, 6, lines, partyBlock);
    return lines;
}

Document newDocument(const DocKind &kind)
{
    Document d;
    d.letter = kind.letter;
    return d;
}

Document documentFromRow(const DocKind &kind, const IndexRow &row)
{
    Document d = newDocument(kind);
    for (const DocColumnField &f : docFields(kind)) {
        if (f.number)
            d.*f.number = fieldNumber(row, f);
        else
            setDocText(d, f, fieldText(row, f));
    }
    // Keeps the row for rowFromDocument() and unstorableField() to compare with.
    d.stored = row;
    return d;
}

IndexRow rowFromDocument(const Document &doc)
{
    if (doc.stored.isEmpty())
        return IndexRow(typedColumns(doc));
    // A column is written from the fields only where its meaning changed.
    const Document read = documentFromRow(doc.kind(), doc.stored);
    const QStringList typed = typedColumns(doc);
    const QStringList asRead = typedColumns(read);
    IndexRow row = doc.stored;
    for (int i = 0; i < typed.size(); ++i) {
        // Both sides went through the same reading and writing, so a stored spelling that the
        // fields cannot reproduce is no change and stays. Columns past the typed ones are not
        // touched either.
        if (typed.at(i) != asRead.at(i))
            row.setColumn(i, typed.at(i));
    }
    return row;
}

// Returns the first problem, index fields before item cells. A text equal to what the stored row
// reads as passes even if it would be refused when typed, so an old document can still be saved.
std::optional<DocFieldProblem> unstorableField(const Document &doc)
{
    std::optional<Document> asRead;
    if (!doc.stored.isEmpty())
        asRead = documentFromRow(doc.kind(), doc.stored);
    for (const DocColumnField &f : docFields(doc.kind())) {
        if (f.number)
            continue;  // written as digits
        const QString text = docText(doc, f);
        if (asRead && docText(*asRead, f) == text)
            continue;  // written back as it was read
        if (auto p = problemOf(f.ref(), text, f.block)) {
            p->name = f.name;
            return p;
        }
    }
    // A cell that is one of the lines as stored is written back as it was read.
    QSet<QString> storedCells;
    // Cells are matched by text, not by place, so a stored cell moved to another line still
    // passes.
    for (const DocItemRow &item : doc.storedItems)
        for (const QString &cell : item.cells)
            storedCells.insert(cell);
    for (int i = 0; i < doc.items.size(); ++i) {
        for (const QString &cell : doc.items.at(i).cells) {
            if (storedCells.contains(cell))
                continue;
            if (auto p = problemOf({DocField::Item, i}, cell, true)) {
                p->name = QStringLiteral("明細");
                return p;
            }
        }
    }
    return std::nullopt;
}

// Cleans the fields and item cells in place; `said`, which may be null, gathers what was removed
// under each name.
void takeOutControls(Document &doc, sjis::ControlsTakenOut *said)
{
    sjis::ControlsTakenOut unsaid;
    sjis::ControlsTakenOut &taken = said ? *said : unsaid;
    for (const DocColumnField &f : docFields(doc.kind())) {
        if (f.isNumber())
            continue;
        const QString text = docText(doc, f);
        const QString kept = taken.take(f.name, text);
        if (kept != text)
            setDocText(doc, f, kept);
    }
    // A line is named once, with the codes of both its rows.
    QMap<int, QString> lines;
    // Rows 4 and 5 share key 2, named through row 4. This runs before the cells are cleaned, or
    // there would be nothing left to report.
    for (const DocItemRow &item : doc.items)
        lines[item.row / 2] += item.cells.join(QString());
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        taken.take(itemLineName(2 * it.key()), it.value());
    // The joined text above served the report and cannot be divided into cells again, so each cell
    // is cleaned by itself.
    for (DocItemRow &item : doc.items) {
        for (QString &cell : item.cells)
            cell = sjis::withoutRefusedControls(cell);
    }
}

QString unstorableFieldMessage(const DocFieldProblem &problem)
{
    const QString name = problem.name;
    if (problem.separator)
        return QStringLiteral("「%1」に、タブ・改行・「<>」は入力出来ません。\n取り除いてから保存して下さい。").arg(name);
    return QStringLiteral("「%1」\n").arg(name) + sjis::rejectedMessage(problem.rejected);
}

bool isStorableLine(const QString &text)
{
    return !hasLineBreakOrTab(text) && !text.contains(kBlockBreak);
}

// CR and LF pass because textToBlock() turns them into block breaks; a typed break is refused
// because it would come back as a new line.
bool isStorableBlockText(const QString &text)
{
    return !text.contains(u'\t') && !text.contains(kBlockBreak);
}

QString textToBlock(const QString &text)
{
    QString out = text;
    // The pair goes first: "a\r\nb" must give one break, and replacing CR and LF singly would give
    // two.
    out.replace(QStringLiteral("\r\n"), kBlockBreak);
    out.replace(u'\r', kBlockBreak);
    out.replace(u'\n', kBlockBreak);
    return out;
}

QString blockToText(const QString &block)
{
    QString out = block;
    // A line end typed as a lone CR or LF comes back as CR LF.
    return out.replace(kBlockBreak, QStringLiteral("\r\n"));
}
