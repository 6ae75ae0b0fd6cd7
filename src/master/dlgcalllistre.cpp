/*
 * Offers the invoices as a list from which one payment can be copied into a receipt. sourceOf
 * turns an index row into a ReceiptSource, and both makeRow, for the cells shown, and takeRow, for
 * the checks, work from it. takeRow fills the result members after its two checks pass, so a
 * refused row leaves them untouched. recallInvoicePayment runs the dialog and reads those members
 * back through source() when it ended with IDOK.
 */
#include "master/dlgcalllistre.h"

#include "model/numbertext.h"
#include "store/doccolumns.h"
#include "store/manageinfo.h"
#include "store/textroutines.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"
#include "platform/win/listctrl.h"

CDlgCallListRe::CDlgCallListRe(QWidget *parent) : CCallListBase(parent)
{
    // folderCaption puts this name into its text. The virtual call is sound here because inside
    // this constructor it resolves to this class's own listKind.
    m_strKindName = listKind().name;
}

ReceiptSource CDlgCallListRe::source() const
{
    return {m_strNo, m_strClient, m_strSubject, m_strPayDate, m_strPayAmount, m_strTaxRate, m_strTaxRound};
}

QList<CCallListBase::Column> CDlgCallListRe::columns() const
{
    return {{QStringLiteral("日 付"), 70, LVCFMT_CENTER, QString()},
            {QStringLiteral("請求No"), 78, LVCFMT_LEFT, QStringLiteral("S00-000000")},
            {QStringLiteral("得意先名"), 170, LVCFMT_LEFT, QString()},
            {QStringLiteral("件 名"), 240, LVCFMT_LEFT, QString()},
            {QStringLiteral("入金日"), 84, LVCFMT_CENTER, QStringLiteral("0000/00/00")},
            {QStringLiteral("入金額"), 80, LVCFMT_RIGHT, QString()},
            // The tax rate and the tax rounding a taken row hands back, not shown.
            {QString(), 0, LVCFMT_LEFT, QString()},
            {QString(), 0, LVCFMT_LEFT, QString()}};
}

ReceiptSource CDlgCallListRe::sourceOf(const IndexRow &row) const
{
    // Manage holds several values and needs a slot to pick one; the other fields are read with -1.
    auto field = [&](DocField f, int slot = -1) { return rowField(row, f, slot); };
    return {field(DocField::Number),
            field(DocField::Customer),
            field(DocField::Subject),
            field(DocField::Manage, kManagePayDate),
            field(DocField::Manage, kManagePaid),
            field(DocField::Rate),
            field(DocField::TaxRounding)};
}

CCallListBase::Row CDlgCallListRe::makeRow(const IndexRow &row, int index, int lines) const
{
    const ReceiptSource s = sourceOf(row);
    Row r;
    r.index = row;
    // The order follows columns(): the date, the five visible fields of the source, then the two
    // zero-width tax cells.
    r.cells << rowField(row, DocField::Date) << s.number << s.customer << s.subject << s.payDate << s.payAmount
            << s.taxRate << s.taxRound;
    // The first line of the file has the greatest key: newest first.
    r.keys << QString::number(lines - index);
    // Keys 1 to 5 equal the cells of the same number, so with the position key at 0 there are six,
    // as sortableColumns says. With 10 lines, index 0 gets key 10 and index 9 gets key 1.
    for (int c = 1; c <= 5; ++c)
        r.keys << r.cells.at(c);
    return r;
}

int CDlgCallListRe::compareKeys(int column, const QString &a, const QString &b) const
{
    if (column == 5) {
        // Amounts by value: 9,000 before 10,000.
        QString x = a, y = b;
        // Without the commas the two become 9000 and 10000; compared as text, "10,000" would come
        // first.
        x.remove(u',');
        y.remove(u',');
        return compareLeadingInts(x, y);
    }
    return CCallListBase::compareKeys(column, a, b);
}

int &CDlgCallListRe::sortDirection() const
{
    // Static, so the direction is shared by all lists of this class and outlives the dialog until
    // the program ends.
    static int direction = 1;
    return direction;
}

bool CDlgCallListRe::takeRow(const Row &row)
{
    const ReceiptSource s = sourceOf(row.index);
    if (!receiptSourceMissing(s).isEmpty()) {
        MessageBoxEx(QStringLiteral("コピー不可\n選択された書類には、[ 入金日、入金額 ] が記録されていません! "),
                     QStringLiteral("コピー不可"), MB_OK | MB_ICONWARNING);
        return false;
    }
    // Ends without filling the results, like the refusal above, so the row does not count as
    // taken.
    if (!noReceiptMade(s))
        return false;
    m_strNo = s.number;
    m_strClient = s.customer;
    m_strSubject = s.subject;
    m_strPayDate = s.payDate;
    m_strPayAmount = s.payAmount;
    m_strTaxRate = s.taxRate;
    m_strTaxRound = s.taxRound;
    return true;
}

QString CDlgCallListRe::folderCaption(bool personal) const
{
    return (personal ? QStringLiteral("個人フォルダの、%1データをコピー転送")
                     : QStringLiteral("共有フォルダの、%1データをコピー"))
        .arg(m_strKindName);
}

QString CDlgCallListRe::openingNote() const
{
    return QStringLiteral("※件名が →但書になり、 　 入金日が →領収日付になり、 　  入金額が →領収金額になります。");
}

QString CDlgCallListRe::toolTipText() const
{
    return QStringLiteral("選択した請求データの、件名と項目データをコピーします");
}

std::optional<ReceiptSource> recallInvoicePayment(QWidget *parent)
{
    CDlgCallListRe list(parent);
    if (list.DoModal() != IDOK)
        return std::nullopt;
    return list.source();
}
