#pragma once
// A sample document for the renderers, and poppler to read PDFs back.

#include "render/printdocdata.h"
#include "render/printmg.h"
#include "render/receiptform.h"
#include "store/manageinfo.h"

#include "platform/draw/dc.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace sample {

// The settings lines: Gothic, no offsets, Western dates, 10 %, negatives
// red, company lines with line 0 bold, themes 0-4 by kind, backgrounds on,
// the layout of every kind as given.
inline QStringList baseSettings(PrintDirection direction = PrintDirection::Yoko)
{
    QStringList b(41);
    b[0] = QStringLiteral("株式会社サンプル商事");
    b[1] = QStringLiteral("〒150-0001 東京都渋谷区神宮前1-2-3");
    b[2] = QStringLiteral("TEL 03-1234-5678　FAX 03-1234-5679");
    b[3] = QStringLiteral("代表取締役　山田太郎");
    b[4] = QStringLiteral("info@example.co.jp");
    b[5] = QStringLiteral("三井住友銀行 渋谷支店<>普通 1234567<>印刷しない行");
    b[6] = QStringLiteral("1");
    b[7] = b[8] = QStringLiteral("0");
    b[9] = QStringLiteral("1");
    b[10] = QStringLiteral("10");
    b[15] = QStringLiteral("0");
    b[17] = QStringLiteral("0");
    b[18] = QStringLiteral("0");
    b[21] = b[22] = QStringLiteral("0");
    b[28] = QStringLiteral("1,0,0,0,0,0,0,0");
    b[29] = QStringLiteral("0,1,2,3,4");
    b[30] = QStringLiteral("1,1,1,1,1");
    const QString d = QString::number(int(direction));
    b[31] = QStringList{d, d, d, d, d}.join(u',');
    return b;
}

// An index row of a kind: tax added, amount 10,000 + 1,000 tax.
inline QStringList indexRow(QChar letter)
{
    QStringList r(31);
    r[0] = letter == u'O' ? QStringLiteral("1,0,1") : QStringLiteral("1");
    r[1] = QString(letter == u'O' ? u'C' : letter) + QStringLiteral("26-031501");
    r[2] = QStringLiteral("2026");
    r[3] = QStringLiteral("03月15日");
    r[4] = QStringLiteral("佐藤");
    r[5] = QStringLiteral("株式会社テスト商会");
    r[6] = QStringLiteral("御中");
    r[7] = QStringLiteral("事務所改装工事");
    r[8] = QStringLiteral("11,000");
    r[9] = QStringLiteral("1,000");
    r[10] = QStringLiteral("10,000");
    r[11] = QStringLiteral("10");
    r[12] = QStringLiteral("6,000#0#0#0");
    r[13] = QStringLiteral("40.0");
    r[14] = QStringLiteral("備考一行目<>備考二行目<>備考三行目<>0");
    r[15] = QStringLiteral("受注後2週間");
    r[16] = QStringLiteral("まだ");
    r[17] = QStringLiteral("御社指定場所");
    r[18] = QStringLiteral("月末締め翌月末払い");
    r[19] = QStringLiteral("発行後30日");
    r[30] = QStringLiteral("2026年4月30日");
    return r;
}

// Item k (0-based) named "品目k+1" with quantity 1 and amount `amount`; a
// detail line under every item when `details`.
inline QList<DocItemRow> items(int count, const QString &amount = QStringLiteral("1,000"), bool details = false)
{
    QList<DocItemRow> rows;
    for (int k = 0; k < count; ++k) {
        rows << DocItemRow{2 * k, {QStringLiteral("品目%1").arg(k + 1), QStringLiteral("1"), QStringLiteral("式"),
                                amount, amount}};
        if (details)
            rows << DocItemRow{2 * k + 1, {QStringLiteral("詳細%1").arg(k + 1)}};
    }
    return rows;
}

// A 3,000,000,000 item, a subtotal of it, and a negative item: page sums
// beyond 32 bits, the subtotal left out, the minus shown.
inline QList<DocItemRow> subtotalAndNegativeItems()
{
    return {
        {0, {QStringLiteral("工事"), QStringLiteral("1"), QStringLiteral("式"), QStringLiteral("3,000,000,000"),
             QStringLiteral("3,000,000,000")}},
        {2, {QStringLiteral(" 　 【 小 計 】 "), {}, {}, {}, QStringLiteral("3,000,000,000")}},
        {4, {QStringLiteral("値引"), QStringLiteral("-1"), QStringLiteral("式"), QStringLiteral("1,200"),
             QStringLiteral("-1,200")}},
    };
}

// The data of a document stored with this index row and these items.
inline PrintDocData printData(QChar letter, const QStringList &row, const QList<DocItemRow> &items,
                              const QStringList &base)
{
    Document doc;
    if (const DocKind *kind = findDocKind(letter))
        doc = documentFromRow(*kind, IndexRow(row));
    doc.letter = letter;
    doc.items = items;
    return makePrintDocData(doc, base);
}

inline PrintDocData document(QChar letter, PrintDirection direction, const QList<DocItemRow> &rows)
{
    return printData(letter, indexRow(letter), rows, baseSettings(direction));
}

// --- The list print: rows of a kind by list column ------------------------------------

inline const QStringList kInvoiceHeads = {
    QString(), u"発行日"_qs, u"No"_qs,    u"得意先名"_qs, u"件　名"_qs, u"提出"_qs,   u"請求金額"_qs, u"入金予定"_qs, u"回収"_qs,
    u"入金日"_qs, u"入金額"_qs, u"値引額"_qs, u"計上"_qs,     u"課税売上"_qs, u"原価"_qs, u"売益率"_qs,   u"担当"_qs};

// Row r of `count` of a kind, its cells by list column.
inline QStringList listRow(QChar letter, int r, int count)
{
    const QString no = QString::number(count - r);
    switch (letter.unicode()) {
    case u'R':
        return {no, u"2025/04月07日"_qs, u"R25-0407%1"_qs.arg(r), u"宛名%1"_qs.arg(r), u"但書き"_qs, u"まだ"_qs,
                u"1,000"_qs, u"佐藤%1"_qs.arg(r)};
    case u'D':
        return {no, u"2025"_qs, u"D25-0407%1"_qs.arg(r), u"請求S25-040701"_qs, u"得意先%1"_qs.arg(r), u"件名"_qs,
                u"まだ"_qs, u"5,000"_qs, u"3,000"_qs, u"40.0"_qs, u"佐藤%1"_qs.arg(r)};
    case u'M':
    case u'N':
        return {no, u"成約"_qs, u"2025/04月07日"_qs, u"M25-0407%1"_qs.arg(r), u"得意先%1"_qs.arg(r), u"件名"_qs,
                u"まだ"_qs, u"11,000"_qs, u"12,100"_qs, u"6,000"_qs, u"40.0"_qs, u"佐藤%1"_qs.arg(r)};
    case u'O':
        return {no, u"2025/04月07日"_qs, u"C25-0407%1"_qs.arg(r), u"注文"_qs, u"得意先%1"_qs.arg(r), u"件名"_qs,
                u"まだ"_qs, u"11,000"_qs, u"12,100"_qs, u"6,000"_qs, u"40.0"_qs, u"佐藤%1"_qs.arg(r)};
    default:
        return {no,         u"2025/04月07日"_qs, u"S25-0407%1"_qs.arg(r), u"得意先%1"_qs.arg(r), u"件名"_qs,
                u"まだ"_qs, u"11,000"_qs,        u"2025/04/30"_qs,       u"済"_qs,               u"2025/4/7"_qs,
                u"1,000"_qs, u"0"_qs,            u"計上"_qs,             u"10,000"_qs,           u"6,000"_qs,
                u"40.0"_qs, u"佐藤%1"_qs.arg(r)};
    }
}

// What each list column of a kind shows, as its list page hands it over.
inline QList<ListCellKey> listColumns(QChar letter)
{
    using F = CellFrom;
    using D = DocField;
    const ListCellKey number{F::Number}, issued{F::IssueDate}, no{F::Field, {D::Number}},
        customer{F::Field, {D::Customer}}, subject{F::Field, {D::Subject}},
        submit{F::Field, {D::Manage, kManageSubmit}}, amount{F::Amount, {D::Amount}},
        total{F::Amount, {D::LineTotal}}, cost{F::Amount, {D::CostTotal}}, margin{F::Field, {D::Margin}},
        staff{F::Field, {D::Staff}};
    switch (letter.unicode()) {
    case u'R': return {number, issued, no, customer, subject, submit, amount, staff};
    case u'D':
        return {number, {F::Field, {D::Year}}, no, {F::Reference}, customer, subject, submit, total, cost, margin,
                staff};
    case u'M':
        return {number, {F::Field, {D::Manage, kManageContract}}, issued, no, customer, subject, submit, amount,
                total, cost, margin, staff};
    case u'N':
        return {number, {F::Billed, {D::Manage, kManageMade}}, issued, no, customer, subject, submit, amount,
                total, cost, margin, staff};
    case u'O':
        return {number, issued, no, {F::OrderType, {D::OrderForm}}, customer, subject, submit, amount, total, cost,
                margin, staff};
    default:
        return {number, issued, no, customer, subject, submit, amount,
                {F::Field, {D::Manage, kManagePayDue}}, {F::Field, {D::Manage, kManageCollect}},
                {F::Field, {D::Manage, kManagePayDate}}, {F::Amount, {D::Manage, kManagePaid}},
                {F::Amount, {D::Manage, kManageGranted}}, {F::Booked, {D::Manage, kManageSales}},
                {F::Taxable}, cost, margin, staff};
    }
}

// The pages of a kind's list.
inline const ListPrintLayout &listLayout(QChar letter)
{
    const ListPrintLayouts &l = listPrintLayouts();
    switch (letter.unicode()) {
    case u'R': return l.receipts;
    case u'D': return l.statements;
    case u'M': return l.estimates;
    case u'N': return l.deliverySlips;
    case u'O': return l.orders;
    default: return l.invoices;
    }
}

inline ListPrintRequest listRequest(QChar letter, int count)
{
    ListPrintRequest r;
    r.layout = &listLayout(letter);
    r.printName = u"請求書リスト印刷"_qs;
    r.columns = listColumns(letter);
    r.titles = QStringList(letter == u'S' ? 8 : 5);
    r.titles[0] = u"請求書  2025(令和7)年度  全データ %1件"_qs.arg(count);
    r.titles[1] = u"1,000円"_qs;
    r.heads = kInvoiceHeads;
    if (letter == u'R')
        r.heads = {QString(), u"領収日"_qs, u"No"_qs, u"宛　名"_qs, u"但書き"_qs, u"提出"_qs, u"領収金額"_qs, u"担当"_qs};
    if (letter == u'D')
        r.heads = {QString(),    u"年度"_qs, u"明細No"_qs, u"書類"_qs, u"得意先名"_qs, u"件 名"_qs,
                   u"提出"_qs, u"合計"_qs, u"原価"_qs,   u"売益率"_qs, u"担当"_qs};
    if (letter == u'M' || letter == u'N')
        r.heads = {QString(),       u"成約"_qs, u"発行日"_qs, u"No"_qs,   u"得意先名"_qs, u"件　名"_qs,
                   u"提出"_qs,      u"見積金額"_qs, u"合計"_qs, u"原価"_qs, u"売益率"_qs,   u"担当"_qs};
    if (letter == u'O')
        r.heads = {QString(),       u"発行日"_qs, u"No"_qs,   u"種"_qs,   u"得意先名"_qs, u"件　名"_qs,
                   u"提出"_qs,      u"注文金額"_qs, u"合計"_qs, u"原価"_qs, u"売益率"_qs,   u"担当"_qs};
    for (int i = 0; i < count; ++i)
        r.rows << listRow(letter, i, count);
    return r;
}

inline QString withoutBlanks(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("[\\s　]")));
}

// A title set with blanks between its characters comes back from poppler
// with the texts near it in between: its characters in order.
inline bool containsSpread(const QString &text, const QString &title)
{
    QStringList parts;
    for (QChar c : title)
        parts << QRegularExpression::escape(QString(c));
    return text.contains(QRegularExpression(parts.join(QStringLiteral(".{0,40}"))));
}

inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The texts of a PDF page (0: all pages) as poppler reads them with the
// Japanese encoding data, without blanks; the Shift-JIS hyphen reads as "-".
inline QString pdfText(const QString &path, int page = 0)
{
    QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    QString text = run(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
    text.replace(QChar(0x2011), u'-');
    return withoutBlanks(text);
}

// The calls of page p (1-based) of a printed recording.
inline QList<CRecordingDC::DrawCall> pageCalls(const QList<CRecordingDC::DrawCall> &calls, int p)
{
    QList<CRecordingDC::DrawCall> out;
    int page = 0;
    for (const CRecordingDC::DrawCall &c : calls) {
        if (c.op == QLatin1String("StartPage"))
            ++page;
        else if (page == p)
            out << c;
    }
    return out;
}

// The first text call that draws `text`; null when none does.
inline const CRecordingDC::DrawCall *findText(const QList<CRecordingDC::DrawCall> &calls, const QString &text)
{
    for (const CRecordingDC::DrawCall &c : calls)
        if (c.op == QLatin1String("TextOut") && c.text == text)
            return &c;
    return nullptr;
}

// A receipt of 2025/01月05日 (Western date), 11,000 with its breakdown,
// seal A, the original; issuer line 1 bold.
inline ReceiptPrintData receipt()
{
    ReceiptPrintData d;
    d.baseSettings = baseSettings();
    Document &r = d.receipt;
    r = newDocument(docKind(u'R'));
    r.number = QStringLiteral("R25-010501");
    r.year = QStringLiteral("2025");
    r.date = QStringLiteral("01月05日");
    r.dateNotation = 1;
    r.customer = QStringLiteral("株式会社テスト商会");
    r.amount = QStringLiteral("11,000");
    r.subject = QStringLiteral("事務所改装工事代として");
    r.breakdown = {QStringLiteral("税抜金額 \\10,000-"), QStringLiteral("消費税額(10%) \\1,000-"),
                   QStringLiteral("請求No.S25-010501"), QString()};
    d.issuer.bold = {1, 0, 0, 0, 0, 0, 0};
    d.issuer.lines = {QStringLiteral("株式会社サンプル商事"), QStringLiteral("〒100-0001"),
                      QStringLiteral("東京都千代田区1-1"), QStringLiteral("TEL 03-0000-0000"), QString(), QString(),
                      QStringLiteral("登録番号 T1234567890123")};
    d.sealChoice = 1;
    return d;
}

} // namespace sample
