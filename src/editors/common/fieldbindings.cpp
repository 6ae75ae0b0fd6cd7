#include "editors/common/fieldbindings.h"

#include "resources/ids/dlgdetailex.h"
#include "resources/ids/dlgorderex.h"
#include "resources/ids/dlgreceiptex.h"
#include "resources/ids/documenteditor.h"

#include <array>

namespace {

using F = DocField;

// The fields of columns 1-12 that the order row shares with the document row.
const QList<FieldBinding> kHeader{
    {F::Number, -1, IDC_NUMBER},     {F::Year, -1, IDC_YEAR},          {F::Date, -1, IDC_DATE},
    {F::Staff, -1, IDC_STAFF},       {F::Customer, -1, IDC_CUSTOMER},  {F::Honorific, -1, IDC_HONORIFIC},
    {F::Subject, -1, IDC_SUBJECT},   {F::Amount, -1, IDC_AMOUNT},      {F::Tax, -1, IDC_TAX},
    {F::LineTotal, -1, IDC_SUBTOTAL}, {F::CostTotal, -1, IDC_COST_TOTAL}, {F::Discount, -1, IDC_DISCOUNT},
    {F::TaxMode, -1, IDC_TAX_INCLUDED}, {F::Margin, -1, IDC_MARGIN},
};

QList<FieldBinding> receiptBindings()
{
    QList<FieldBinding> b{
        {F::DateNotation, -1, IDC_RECEIPT_WAREKI}, {F::Number, -1, IDC_NUMBER},  {F::Year, -1, IDC_YEAR},
        {F::Date, -1, IDC_DATE},                   {F::Customer, -1, IDC_CUSTOMER},
        {F::Amount, -1, IDC_RECEIPT_AMOUNT},       {F::Subject, -1, IDC_RECEIPT_PROVISO},
        {F::Staff, -1, IDC_STAFF},
    };
    for (int line = 0; line < kBreakdownLines; ++line)
        b.append({F::Breakdown, line, IDC_RECEIPT_BREAKDOWN1 + line});
    return b;
}

// In the order of IndexLayout.
const std::array<QList<FieldBinding>, 4> &allBindings()
{
    static const std::array<QList<FieldBinding>, 4> tables = {
        kHeader + QList<FieldBinding>{{F::DueDate, -1, IDC_DUE_DATE}},
        kHeader + QList<FieldBinding>{{F::OrderForm, -1, IDC_FORM_ORDER},
                                      {F::OwnInfo, -1, IDC_OWN_INFO},
                                      {F::PartyBlock, -1, IDC_PARTY_BLOCK}},
        // The statement shows the sum of its lines where the others show the amount.
        QList<FieldBinding>{{F::Year, -1, IDC_YEAR},
                            {F::Number, -1, IDC_DETAIL_NUMBER},
                            {F::ReferenceKind, -1, IDC_DETAIL_KIND},
                            {F::ReferenceNumber, -1, IDC_DETAIL_REF_NUMBER},
                            {F::Customer, -1, IDC_CUSTOMER},
                            {F::Subject, -1, IDC_SUBJECT},
                            {F::LineTotal, -1, IDC_AMOUNT},
                            {F::TaxMode, -1, IDC_TAX_INCLUDED},
                            {F::CostTotal, -1, IDC_COST_TOTAL},
                            {F::Margin, -1, IDC_MARGIN},
                            {F::ItemText, -1, IDC_DETAIL_ITEM},
                            {F::Staff, -1, IDC_STAFF}},
        receiptBindings(),
    };
    return tables;
}

} // namespace

const QList<FieldBinding> &fieldBindings(IndexLayout layout)
{
    return allBindings().at(size_t(layout));
}

int controlOf(const DocKind &kind, const DocColumnField &field)
{
    for (const FieldBinding &b : fieldBindings(kind.layout)) {
        if (b.field == field.field && (b.index < 0 || b.index == field.index))
            return b.control;
    }
    return 0;
}

int fieldControl(const DocKind &kind, DocFieldRef ref)
{
    const DocColumnField *f = docField(kind, ref);
    return f ? controlOf(kind, *f) : 0;
}
