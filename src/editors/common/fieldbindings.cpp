/*
 * Finds the control that shows a document field on its kind's editor page, and reports bindings
 * that cannot work. One static table per index layout is built on first use and then only read, so
 * the references and pointers handed out stay valid. A lookup goes from the kind's layout to its
 * table and takes the first row that matches the field. The checks walk the same tables against a
 * dialog template, with bindAs deciding whether a control can show the field.
 */
#include "editors/common/fieldbindings.h"

#include "editors/common/editorkind.h"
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

// The receipt does not start from kHeader because its amount and subject sit in controls of their
// own and it has no rows for tax, totals or margin.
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
    // A table's position is the numeric value of its IndexLayout, so reordering either side alone
    // would give a kind another kind's controls. The first call copies kHeader, which must be
    // initialised by then.
    static const std::array<QList<FieldBinding>, 4> tables = {
        kHeader + QList<FieldBinding>{{F::DueDate, -1, IDC_DUE_DATE}},
        kHeader + QList<FieldBinding>{{F::OrderForm, -1, IDC_FORM_ORDER},
                                      {F::OwnInfo, -1, IDC_OWN_INFO},
                                      {F::PartyBlock, -1, IDC_PARTY_BLOCK}},
        // The statement shows the sum of its lines where the others show the amount.
        QList<FieldBinding>{{F::Year, -1, IDC_YEAR},
                            {F::Number, -1, IDC_DETAIL_NUMBER},
                            {F::ReferenceKind, -1, IDC_DETAIL_KIND, true},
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
    // The at() call throws for a layout value beyond the four tables instead of reading past them.
    return allBindings().at(size_t(layout));
}

namespace {

// A negative index in the row matches every entry of the field, while a row for Breakdown 2
// matches only the column whose index is 2.
bool binds(const FieldBinding &b, const DocColumnField &field)
{
    return b.field == field.field && (b.index < 0 || b.index == field.index);
}

} // namespace

// The first match wins, so a row for one entry has to stand before a row with index -1 for the
// same field, or it is never reached.
const FieldBinding *fieldBinding(const DocKind &kind, const DocColumnField &field)
{
    for (const FieldBinding &b : fieldBindings(kind.layout)) {
        if (binds(b, field))
            return &b;
    }
    return nullptr;
}

int controlOf(const DocKind &kind, const DocColumnField &field)
{
    const FieldBinding *b = fieldBinding(kind, field);
    return b ? b->control : 0;
}

BindAs bindAs(const DocColumnField &field, resources::ControlKind control)
{
    using K = resources::ControlKind;
    const bool showsText = control == K::Edit || control == K::Static;
    // This test must precede the general list test: manage is itself a list member and would
    // otherwise be accepted as ListText in an edit or a label.
    if (field.list == &Document::manage)
        return BindAs::None;
    if (field.list)
        return showsText ? BindAs::ListText : BindAs::None;
    if (field.number)
        return control == K::Radio ? BindAs::Radio : control == K::CheckBox ? BindAs::Check : BindAs::None;
    if (field.text)
        return showsText ? BindAs::Text : control == K::ComboBox ? BindAs::ComboText : BindAs::None;
    return BindAs::None;
}

QString bindingProblem(const DocKind &kind, const DocColumnField &field, const FieldBinding &binding,
                       const resources::DialogTemplate &page)
{
    // Both messages below start with this text, so it is built before the control is looked up.
    // The index appears only for fields that have one, such as " 2" after the name of the third
    // breakdown line.
    const QString row = QStringLiteral("%1 %2%3 -> control %4")
                            .arg(kind.name, field.name,
                                 field.index >= 0 ? QStringLiteral(" %1").arg(field.index) : QString())
                            .arg(binding.control);
    const resources::DialogControl *control = page.control(binding.control);
    if (!control)
        return row + QStringLiteral(": template %1 has no such control").arg(page.id);
    if (bindAs(field, control->kind) != BindAs::None)
        return QString();
    // The member is tested in the order bindAs uses, so the reason given fits the branch that
    // refused it.
    const QString member = field.list == &Document::manage
                               ? QStringLiteral("a ManageInfo slot, which shows through the management labels")
                           : field.list   ? QStringLiteral("an entry of a list")
                           : field.number ? QStringLiteral("a number")
                                          : QStringLiteral("a text");
    return row + QStringLiteral(" (%1): it cannot show %2").arg(resources::controlKindName(control->kind), member);
}

QStringList bindingProblems(const DocKind &kind, const QList<FieldBinding> &bindings,
                            const resources::DialogTemplate &page)
{
    QStringList problems;
    for (const FieldBinding &b : bindings) {
        // All fields are tried because one row with index -1 can cover several, each able to give
        // its own problem. A row that matches no field of the kind adds nothing.
        for (const DocColumnField &f : docFields(kind)) {
            if (!binds(b, f))
                continue;
            if (const QString problem = bindingProblem(kind, f, b, page); !problem.isEmpty())
                problems << problem;
        }
    }
    return problems;
}

QStringList bindingProblems(const DocKind &kind)
{
    resources::DialogTemplate page;
    QString error;
    // The template id comes from the editor's kind table, found by letter. If loading fails, that
    // single error is the whole result, as no row can be checked without the controls.
    const int id = editorKind(kind.letter).editorTemplate;
    if (!resources::loadDialogTemplate(id, &page, &error))
        return {QStringLiteral("%1: template %2: %3").arg(kind.name).arg(id).arg(error)};
    return bindingProblems(kind, fieldBindings(kind.layout), page);
}

int fieldControl(const DocKind &kind, DocFieldRef ref)
{
    // The reference is resolved to the kind's own column first, since the binding rows are
    // compared with a column's field and index.
    const DocColumnField *f = docField(kind, ref);
    return f ? controlOf(kind, *f) : 0;
}
