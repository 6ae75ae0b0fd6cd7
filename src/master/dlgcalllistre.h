#pragma once
// CDlgCallListRe: the recall list of the receipt page's "請求書 入金額コピー":
// one year's invoices with their payment date and amount. A row is taken
// only when the invoice has a payment (an amount of at least 1 and a date
// "yyyy/mm/dd") and no receipt of that date, addressee and amount exists
// (isReceiptExist, the rule the invoice page's 領収書作成 uses too). Enter
// takes the selected row with these checks, as コピー実行 does.

#include "master/dlgcalllist.h"
#include "model/docconversion.h"

#include <optional>

class CDlgCallListRe : public CCallListBase
{
    Q_OBJECT
public:
    explicit CDlgCallListRe(QWidget *parent = nullptr);

    // Results, filled when a row is taken: the ReceiptSource in its order.
    QString m_strNo;
    QString m_strClient;
    QString m_strSubject;
    QString m_strPayDate;
    QString m_strPayAmount;
    QString m_strTaxRate;
    QString m_strTaxRound;
    ReceiptSource source() const;

protected:
    const DocKind &listKind() const override { return docKind(u'S'); }
    QList<Column> columns() const override;
    int sortableColumns() const override { return 6; }
    Row makeRow(const IndexRow &row, int index, int lines) const override;
    int compareKeys(int column, const QString &a, const QString &b) const override;
    int &sortDirection() const override;
    bool takeRow(const Row &row) override;
    QString folderCaption(bool personal) const override;
    QString folderNote(bool personal) const override { return folderCaption(personal); }
    QString openingNote() const override;
    QString toolTipText() const override;

private:
    // The payment an invoice's row hands back.
    ReceiptSource sourceOf(const IndexRow &row) const;
};

// Runs the list; the payment taken, none when it was closed.
std::optional<ReceiptSource> recallInvoicePayment(QWidget *parent);
