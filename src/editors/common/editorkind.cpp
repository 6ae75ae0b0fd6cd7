#include "editors/common/editorkind.h"

#include "resources/ids/documenteditor.h"

namespace {

const QString kInvoiceMade = QStringLiteral("請求書作成済");

// The controls of the input block that every document-row page holds.
QList<int> inputBlock(std::initializer_list<int> own)
{
    QList<int> ids{IDC_INPUT_GROUP, IDC_NUMBER, IDC_NUMBER_CAPTION, IDC_DATE_CAPTION, IDC_YEAR, IDC_YEAR_CAPTION,
                   IDC_DATE, IDC_CUSTOMER_CAPTION, IDC_CUSTOMER, IDC_CUSTOMER_PICKER, IDC_HONORIFIC,
                   IDC_TAX_INCLUDED, IDC_TAX_ADDED, IDC_COPY_GROUP, IDC_COPY, IDC_COPY_ESTIMATE};
    ids << own;
    ids << IDC_SUBJECT_CAPTION << IDC_SUBJECT << IDC_REMARKS << IDC_STAFF_CAPTION << IDC_STAFF;
    return ids;
}

// The buttons every page gives the small font.
QList<int> smallFont(std::initializer_list<int> own)
{
    QList<int> ids(own);
    ids << IDC_MANAGE << IDC_COPY << IDC_REMARKS;
    return ids;
}

} // namespace

const EditorKind &editorKind(QChar letter)
{
    // In the order of docKinds().
    static const EditorKind kinds[kDocKindCount] = {
        {docKind(u'S'), QColor(230, 240, 220), false, false, true,
         QStringLiteral("請求"), QStringLiteral("Seikyu"),
         IDC_SUBJECT_PICKER, false, true, false, false, true,
         {IDC_TAX_INCLUDED, IDC_TAX_ADDED},
         {IDC_COPY_ESTIMATE, IDC_COPY_ORDER, IDC_COPY_DELIVERY, IDC_COPY_INVOICE}, IDC_COPY_INVOICE,
         {IDC_RECEIPT},
         {IDC_SUBMIT_CAPTION, IDC_SALES_CAPTION, IDC_COLLECT_CAPTION, IDC_PAID_CAPTION, IDC_REBATE_CAPTION},
         {{IDC_SALES, 0, ManageShow::Booked, {}},
          {IDC_SUBMIT, 1, ManageShow::AsStored, {}},
          {IDC_MANAGE_VALUE, 2, ManageShow::AsStored, {}},
          {IDC_PAY_DATE, 3, ManageShow::DashWhenEmpty, {}},
          {IDC_PAID, 4, ManageShow::Amount, {}},
          {IDC_REBATE, 5, ManageShow::Amount, {}},
          {IDC_MADE_MARK, 8, ManageShow::Mark, QStringLiteral("領収書作成済")}},
         {{0, QStringLiteral("0")}, {1, QStringLiteral("まだ")}, {2, QStringLiteral("未収")}},
         {8}, -1,
         {IDC_MADE_MARK, IDC_AMOUNT, IDC_SUBMIT, IDC_MANAGE_VALUE, IDC_PAY_DATE, IDC_PAID, IDC_REBATE, IDC_TOTAL,
          IDC_SALES},
         smallFont({IDC_SUBMIT_CAPTION, IDC_SUBMIT, IDC_COLLECT_CAPTION, IDC_MANAGE_VALUE, IDC_SALES_CAPTION,
                    IDC_SALES, IDC_PAY_DATE_CAPTION, IDC_PAY_DATE, IDC_PAID_CAPTION, IDC_PAID, IDC_REBATE_CAPTION,
                    IDC_REBATE, IDC_COST_TOTAL_CAPTION, IDC_MARGIN_CAPTION, IDC_COPY_ESTIMATE, IDC_COPY_ORDER,
                    IDC_COPY_DELIVERY, IDC_COPY_INVOICE, IDC_DISCOUNT_CAPTION, IDC_MADE_MARK, IDC_RECEIPT}),
         inputBlock({IDC_COPY_ORDER, IDC_COPY_DELIVERY, IDC_COPY_INVOICE, IDC_SUBJECT_PICKER, IDC_DUE_DATE_CAPTION,
                     IDC_DUE_DATE, IDC_DUE_DATE_PICKER, IDC_RECEIPT}),
         200, 8, true,
         QStringLiteral("指定データの、項目データをコピーします。"), QString()},
        {docKind(u'N'), QColor(240, 236, 240), true, false, true,
         QStringLiteral("納品"), QStringLiteral("Nohin"),
         IDC_SUBJECT_PICKER, false, false, false, true, false,
         {IDC_TAX_INCLUDED, IDC_TAX_ADDED, IDC_TAX_EXCLUDED},
         {IDC_COPY_ESTIMATE, IDC_COPY_DELIVERY, IDC_COPY_INVOICE}, IDC_COPY_DELIVERY,
         {IDC_MAKE_INVOICE},
         {IDC_SUBMIT_CAPTION},
         {{IDC_SUBMIT, 1, ManageShow::AsStored, {}},
          {IDC_MANAGE_VALUE, 8, ManageShow::Mark, kInvoiceMade}},
         {{1, QStringLiteral("まだ")}},
         {8}, -1,
         {IDC_AMOUNT, IDC_SUBMIT, IDC_MANAGE_VALUE, IDC_TOTAL},
         smallFont({IDC_COST_TOTAL_CAPTION, IDC_MARGIN_CAPTION, IDC_DISCOUNT_CAPTION, IDC_MAKE_INVOICE,
                    IDC_COPY_ESTIMATE, IDC_COPY_DELIVERY, IDC_COPY_INVOICE, IDC_MANAGE_VALUE, IDC_SUBMIT_CAPTION,
                    IDC_SUBMIT}),
         inputBlock({IDC_COPY_DELIVERY, IDC_COPY_INVOICE, IDC_SUBJECT_PICKER, IDC_MAKE_INVOICE, IDC_TAX_EXCLUDED}),
         200, 4, true,
         QStringLiteral("保存してある書類から、項目データをコピーします"), QString()},
        {docKind(u'M'), QColor(230, 240, 230), true, false, true,
         QStringLiteral("見積"), QStringLiteral("Mitumori"),
         IDC_SUBJECT_PICKER_M, true, false, true, true, false,
         {IDC_TAX_INCLUDED, IDC_TAX_ADDED, IDC_TAX_EXCLUDED},
         {IDC_COPY_ESTIMATE, IDC_COPY_DELIVERY, IDC_COPY_INVOICE}, IDC_COPY_ESTIMATE,
         {IDC_MAKE_INVOICE, IDC_MAKE_DELIVERY},
         {IDC_SUBMIT_CAPTION, IDC_CONTRACT_CAPTION},
         {{IDC_SUBMIT, 1, ManageShow::AsStored, {}},
          {IDC_MANAGE_VALUE, 5, ManageShow::AsStored, {}},
          {IDC_MADE_MARK, 8, ManageShow::Mark, kInvoiceMade},
          {IDC_MADE_MARK2, 9, ManageShow::Mark, QStringLiteral("納品書作成済")}},
         {{1, QStringLiteral("まだ")}},
         {8, 9}, 5,
         {IDC_MADE_MARK, IDC_MADE_MARK2, IDC_AMOUNT, IDC_SUBMIT, IDC_MANAGE_VALUE, IDC_TOTAL},
         smallFont({IDC_COST_TOTAL_CAPTION, IDC_MARGIN_CAPTION, IDC_DISCOUNT_CAPTION, IDC_MAKE_INVOICE,
                    IDC_MAKE_DELIVERY, IDC_COPY_ESTIMATE, IDC_COPY_DELIVERY, IDC_COPY_INVOICE, IDC_MADE_MARK,
                    IDC_MADE_MARK2, IDC_SUBMIT_CAPTION, IDC_SUBMIT, IDC_CONTRACT_CAPTION, IDC_MANAGE_VALUE}),
         inputBlock({IDC_COPY_DELIVERY, IDC_COPY_INVOICE, IDC_SUBJECT_PICKER_M, IDC_MAKE_INVOICE, IDC_MAKE_DELIVERY,
                     IDC_TAX_EXCLUDED, IDC_CONDITIONS}),
         206, 4, false,
         QStringLiteral("保存してある書類から、項目データをコピーします。"),
         QStringLiteral("条件等の項目を書き入れるダイアログが表示されます。")},
        // The statement, receipt and order pages hold only their table and
        // its buttons so far.
        {docKind(u'D'), QColor(200, 220, 220), false, false, false, QStringLiteral("明細"), QStringLiteral("Detail"),
         0, false, false, false, true, false, {IDC_TAX_INCLUDED, IDC_TAX_ADDED}, {}, 0, {}, {}, {}, {}, {}, -1,
         {IDC_AMOUNT}, {IDC_COST_TOTAL_CAPTION, IDC_MARGIN_CAPTION}, {}, 200, 4, false, {}, {}},
        {docKind(u'R'), QColor(200, 200, 240), false, false, false, QStringLiteral("領収"), QStringLiteral("Receipt"),
         0, false, false, false, true, false, {}, {}, 0, {}, {}, {}, {}, {}, -1, {}, {}, {}, 200, 4, false, {}, {}},
        {docKind(u'O'), QColor(220, 220, 220), true, true, false, QStringLiteral("注文"), QStringLiteral("Order"),
         0, false, false, false, true, false, {IDC_TAX_INCLUDED, IDC_TAX_ADDED, IDC_TAX_EXCLUDED}, {}, 0, {}, {}, {},
         {}, {}, -1, {IDC_AMOUNT, IDC_TOTAL}, {IDC_COST_TOTAL_CAPTION, IDC_MARGIN_CAPTION, IDC_DISCOUNT_CAPTION}, {},
         200, 4, false, {}, {}},
    };
    return perKind(kinds, letter);
}
