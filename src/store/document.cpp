#include "document.h"

#include "store/textroutines.h"

#include "platform/core/cp932.h"

namespace {

constexpr QChar kGrave = u'`';

int leadingNumber(const QString &text)
{
    return leadingInt(text);
}

bool isOrder(const DocKind &kind) { return kind.layout == IndexLayout::Order; }

// The kind's columns as the fields give them, one text per column.
QStringList typedColumns(const Document &d)
{
    const DocKind &kind = d.kind();
    QStringList c;
    c.reserve(kind.indexColumns);
    c << (isOrder(kind) ? d.orderFlags : QString::number(d.taxMode)) << d.number << d.year << d.date << d.staff
      << d.customer << d.honorific << d.subject << d.amount << d.tax << d.lineTotal << d.rate
      << QStringLiteral("%1#%2#%3#%4").arg(d.costTotal, d.discount).arg(d.taxRounding).arg(d.lineRounding)
      << (isOrder(kind) ? d.orderMarginParty : d.margin) << d.remarks;
    for (int i = 0; i < kManageCount; ++i)
        c << d.manage.value(i);
    if (kind.indexColumns > kIndexDueDateColumn)
        c << d.dueDate;
    return c;
}

struct FieldText {
    DocFieldRef ref;
    QString text;
    bool block = false;
};

QList<FieldText> fieldTexts(const Document &d)
{
    const bool order = isOrder(d.kind());
    QList<FieldText> f = {
        {{DocField::Number}, d.number},       {{DocField::Year}, d.year},
        {{DocField::Date}, d.date},           {{DocField::Staff}, d.staff},
        {{DocField::Customer}, d.customer},   {{DocField::Honorific}, d.honorific},
        {{DocField::Subject}, d.subject},     {{DocField::Amount}, d.amount},
        {{DocField::Tax}, d.tax},             {{DocField::LineTotal}, d.lineTotal},
        {{DocField::Rate}, d.rate},           {{DocField::CostTotal}, d.costTotal},
        {{DocField::Discount}, d.discount},   {{DocField::Remarks}, d.remarks, true},
    };
    if (order) {
        f.append({{DocField::OrderFlags}, d.orderFlags});
        f.append({{DocField::OrderMarginParty}, d.orderMarginParty, true});
    } else {
        f.append({{DocField::Margin}, d.margin});
    }
    for (int i = 0; i < kManageCount; ++i)
        f.append({{DocField::Manage, i}, d.manage.value(i), i == kManageMemo});
    if (d.kind().indexColumns > kIndexDueDateColumn)
        f.append({{DocField::DueDate}, d.dueDate});
    return f;
}

bool hasLineBreakOrTab(const QString &t)
{
    return t.contains(u'\t') || t.contains(u'\r') || t.contains(u'\n');
}

QString rejectedCharacters(const QString &text)
{
    QString rejected;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, n);
        i += n - 1;
        if (!sjis::isEncodable(c) && !rejected.contains(c))
            rejected += c;
    }
    return rejected;
}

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

QString fieldName(const DocFieldRef &ref)
{
    switch (ref.field) {
    case DocField::TaxMode: return QStringLiteral("税区分");
    case DocField::Number: return QStringLiteral("No");
    case DocField::Year: return QStringLiteral("年度");
    case DocField::Date: return QStringLiteral("発行日");
    case DocField::Staff: return QStringLiteral("担当");
    case DocField::Customer: return QStringLiteral("得意先");
    case DocField::Honorific: return QStringLiteral("敬称");
    case DocField::Subject: return QStringLiteral("件名");
    case DocField::Amount: return QStringLiteral("金額");
    case DocField::Tax: return QStringLiteral("消費税");
    case DocField::LineTotal: return QStringLiteral("小計");
    case DocField::Rate: return QStringLiteral("税率");
    case DocField::CostTotal: return QStringLiteral("原価合計");
    case DocField::Discount: return QStringLiteral("端数値引");
    case DocField::Margin: return QStringLiteral("売益率");
    case DocField::Remarks: return QStringLiteral("備考");
    case DocField::Manage: return ref.index == kManageMemo ? QStringLiteral("メモ") : QStringLiteral("管理情報");
    case DocField::DueDate: return QStringLiteral("支払期限");
    case DocField::OrderFlags: return QStringLiteral("注文区分");
    case DocField::OrderMarginParty: return QStringLiteral("注文者・受注者");
    case DocField::Item: return QStringLiteral("明細");
    }
    return QString();
}

} // namespace

bool Document::isSubmitted() const
{
    const QString s = manage.value(kManageSubmit);
    return !s.isEmpty() && s != kNotSubmitted;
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
    d.taxMode = leadingNumber(row.column(0));
    d.number = row.column(1);
    d.year = row.column(2);
    d.date = row.column(3);
    d.staff = row.column(4);
    d.customer = row.column(5);
    d.honorific = row.column(6);
    d.subject = row.column(7);
    d.amount = row.column(8);
    d.tax = row.column(9);
    d.lineTotal = row.column(10);
    d.rate = row.column(11);
    QStringList parts;
    splitFixedByChar(u'#', 4, parts, row.column(12));
    d.costTotal = parts.at(0);
    d.discount = parts.at(1);
    d.taxRounding = leadingNumber(parts.at(2));
    d.lineRounding = leadingNumber(parts.at(3));
    const QString c13 = row.column(13);
    if (isOrder(kind)) {
        d.orderFlags = row.column(0);
        d.orderMarginParty = c13;
        const qsizetype grave = c13.indexOf(kGrave);
        d.margin = grave < 0 ? c13 : c13.left(grave);
    } else {
        d.margin = c13;
    }
    d.remarks = row.column(14);
    for (int i = 0; i < kManageCount; ++i)
        d.manage[i] = row.column(kIndexManageColumn + i);
    if (kind.indexColumns > kIndexDueDateColumn)
        d.dueDate = row.column(kIndexDueDateColumn);
    d.stored = row;
    return d;
}

IndexRow rowFromDocument(const Document &doc)
{
    const QStringList typed = typedColumns(doc);
    if (doc.stored.isEmpty())
        return IndexRow(typed);
    // A column is written from the fields only where its meaning changed.
    const QStringList asRead = typedColumns(documentFromRow(doc.kind(), doc.stored));
    IndexRow row = doc.stored;
    for (int i = 0; i < typed.size(); ++i) {
        if (typed.at(i) != asRead.at(i))
            row.setColumn(i, typed.at(i));
    }
    return row;
}

std::optional<DocFieldProblem> unstorableField(const Document &doc)
{
    const QList<FieldText> fields = fieldTexts(doc);
    QList<FieldText> asRead;
    if (!doc.stored.isEmpty())
        asRead = fieldTexts(documentFromRow(doc.kind(), doc.stored));
    for (int i = 0; i < fields.size(); ++i) {
        const FieldText &f = fields.at(i);
        if (i < asRead.size() && asRead.at(i).text == f.text)
            continue;  // written back as it was read
        if (auto p = problemOf(f.ref, f.text, f.block))
            return p;
    }
    for (int i = 0; i < doc.items.size(); ++i) {
        for (const QString &cell : doc.items.at(i).cells) {
            if (auto p = problemOf({DocField::Item, i}, cell, true))
                return p;
        }
    }
    return std::nullopt;
}

QString unstorableFieldMessage(const DocFieldProblem &problem)
{
    const QString name = fieldName(problem.where);
    if (problem.separator)
        return QStringLiteral("「%1」に、タブ・改行・「<>」は入力出来ません。\n取り除いてから保存して下さい。").arg(name);
    return QStringLiteral("「%1」\n").arg(name) + sjis::rejectedMessage(problem.rejected);
}

bool isStorableLine(const QString &text)
{
    return !hasLineBreakOrTab(text) && !text.contains(kBlockBreak);
}

bool isStorableBlockText(const QString &text)
{
    return !text.contains(u'\t') && !text.contains(kBlockBreak);
}

QString textToBlock(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), kBlockBreak);
    out.replace(u'\r', kBlockBreak);
    out.replace(u'\n', kBlockBreak);
    return out;
}

QString blockToText(const QString &block)
{
    QString out = block;
    return out.replace(kBlockBreak, QStringLiteral("\r\n"));
}
