/*
 * Describes the editor pages as data: each document kind has one record with its page numbers,
 * template, fields, buttons, copy sources, management labels and captions, which the shared page
 * code reads. Small builders assemble what several pages have in common and append each page's own
 * entries, while pages that differ too much write their lists out in full. The table is built on
 * the first call of editorKind and does not change afterwards. The lookups on a record search its
 * lists, so adding an entry to a list can change what they answer.
 */
#include "editors/common/editorkind.h"

#include "editors/common/lineitempart.h"
#include "editors/detail/statementreference.h"
#include "editors/order/orderparty.h"
#include "editors/receipt/receiptamount.h"
#include "editors/seikyu/receiptsource.h"
#include "model/statementcopy.h"
#include "resources/ids/dlgdetailex.h"
#include "resources/ids/documenteditor.h"
#include "resources/ids/dlgmitumoriex.h"
#include "resources/ids/dlgnohinex.h"
#include "resources/ids/dlgorderex.h"
#include "resources/ids/dlgreceiptex.h"
#include "resources/ids/dlgseikyuex.h"
#include "resources/ids/menu128.h"
#include "store/document.h"

namespace {

// The mark for slot 8 of the delivery slip and the estimate, shared so that both pages show the
// same words. The invoice uses its own slot 8 for another mark, and the estimate has a second one
// in slot 9.
const QString kInvoiceMade = QStringLiteral("請求書作成済");
// The choices of the honorific combo on the invoice, delivery slip, estimate and order pages. The
// statement fills a different combo from its own list, and the receipt has none.
const QStringList kHonorifics{QStringLiteral("様"), QStringLiteral("御中"), QStringLiteral("宛")};

// The colour that closes a bitmap entry. It goes with the bitmap, not with the button: 243 is
// paired with white on every picker that uses it and 268 with magenta on both of its buttons, so a
// button given another bitmap needs that bitmap's colour and sizes too.
const QColor kMagenta(255, 0, 255);
const QColor kCyan(0, 255, 255);
const QColor kWhite(255, 255, 255);

// --- what the invoice, delivery-slip and estimate pages share ---------------------

// Their header fields; `own` after the staff.
QList<FieldEdit> headerEdits(std::initializer_list<FieldEdit> own = {})
{
    // The order page is built from this list as well, so a change here reaches four pages; the
    // statement and the receipt spell out theirs. The date names the year field as its
    // yearControl, because a date entry is tied to the year typed beside it. The invoice's due
    // date does the same.
    QList<FieldEdit> edits{
        {.control = IDC_YEAR, .edit = FieldEditClass::Year},
        {.control = IDC_DATE, .edit = FieldEditClass::Date, .yearControl = IDC_YEAR,
         .label = QStringLiteral("発行日付：")},
        {.control = IDC_NUMBER, .edit = FieldEditClass::Number},
        {.control = IDC_CUSTOMER, .edit = FieldEditClass::Customer},
        {.control = IDC_SUBJECT, .edit = FieldEditClass::Subject},
        {.control = IDC_STAFF, .edit = FieldEditClass::Staff},
    };
    // The invoice passes its due date and ends with seven fields. The other three callers pass
    // nothing, and the empty default leaves the six above as they are.
    edits << own;
    return edits;
}

// Their buttons; `own` after them.
QList<CommandButton> headerCommands(int subjectPicker, std::initializer_list<CommandButton> own)
{
    // The subject picker's id is a parameter because the estimate and the order have it under
    // IDC_SUBJECT_PICKER_M, their conditions button occupying the usual one. A picker's field
    // names the edit it belongs to. There is no Submit button here, so
    // commandButton(PageCommand::Submit) gives 0 for the four pages built from this list.
    QList<CommandButton> commands{
        {.id = IDC_SAVE, .command = PageCommand::Save},
        {.id = IDC_NEW_DOCUMENT, .command = PageCommand::New},
        {.id = IDC_LIST_PAGE, .command = PageCommand::List},
        {.id = IDC_MANAGE, .command = PageCommand::Manage},
        {.id = IDC_PREVIEW, .command = PageCommand::Preview},
        {.id = IDC_COVER, .command = PageCommand::Cover},
        {.id = IDC_SYNC, .command = PageCommand::Sync},
        {.id = IDC_WORKING_MARK, .command = PageCommand::Job},
        {.id = IDC_REMARKS, .command = PageCommand::Remarks},
        {.id = IDC_CUSTOMER_PICKER, .command = PageCommand::CustomerPicker, .field = IDC_CUSTOMER},
        {.id = IDC_COPY, .command = PageCommand::Copy},
        {.id = subjectPicker, .command = PageCommand::SubjectPicker, .field = IDC_SUBJECT},
    };
    // Appended last, so a command that stood in both lists would be found by commandButton at its
    // shared button first.
    commands << own;
    return commands;
}

// The controls of the input block.
QList<int> inputBlock(std::initializer_list<int> own)
{
    // IDC_COPY_ESTIMATE belongs to the common part because all four pages that use this builder
    // can copy from an estimate. The radios of their other copy sources differ, so each page
    // passes those itself; a new copy source therefore needs its radio added to the page's own
    // list too.
    QList<int> ids{IDC_INPUT_GROUP, IDC_NUMBER, IDC_NUMBER_CAPTION, IDC_DATE_CAPTION, IDC_YEAR, IDC_YEAR_CAPTION,
                   IDC_DATE, IDC_CUSTOMER_CAPTION, IDC_CUSTOMER, IDC_CUSTOMER_PICKER, IDC_HONORIFIC,
                   IDC_TAX_INCLUDED, IDC_TAX_ADDED, IDC_COPY_GROUP, IDC_COPY, IDC_COPY_ESTIMATE};
    // The page's own controls go in the middle, between the copy controls and the subject, remarks
    // and staff. The subject picker is among them, since its id is not the same on all pages.
    ids << own;
    ids << IDC_SUBJECT_CAPTION << IDC_SUBJECT << IDC_REMARKS << IDC_STAFF_CAPTION << IDC_STAFF;
    return ids;
}

// The buttons that get the small font.
QList<int> smallFont(std::initializer_list<int> own)
{
    // Here the page's own ids come first and the three common buttons last. The statement and the
    // receipt do not use this builder, having no management or remarks button, and give their
    // lists directly.
    QList<int> ids(own);
    ids << IDC_MANAGE << IDC_COPY << IDC_REMARKS;
    return ids;
}

// The cover button is left out on purpose: on the estimate it stays a plain push button, so the
// invoice, the delivery slip and the order each add its entry themselves, with the same bitmap as
// the preview. The subject picker's id comes from the caller, as in headerCommands, and both ids
// must agree or the picker that has the command is not the one that gets the bitmap.
QList<ButtonBitmap> bitmaps(int subjectPicker, std::initializer_list<ButtonBitmap> own)
{
    QList<ButtonBitmap> b{
        {IDC_NEW_DOCUMENT, 262, 15, 15, kMagenta}, {IDC_LIST_PAGE, 266, 15, 16, kMagenta},
        {IDC_SAVE, 244, 15, 16, kMagenta},         {IDC_PREVIEW, 246, 20, 19, kMagenta},
        {IDC_MANAGE, 265, 7, 10, kMagenta},        {IDC_COPY, 268, 16, 16, kMagenta},
        {subjectPicker, 243, 12, 11, kWhite},      {IDC_CUSTOMER_PICKER, 243, 12, 11, kWhite},
        {IDC_SYNC, 291, 16, 16, kMagenta},         {IDC_INSERT_SUBTOTAL, 307, 16, 13, kWhite},
        {IDC_FOLD, 102, 32, 32, kWhite},           {IDC_REMARKS, 254, 15, 18, kCyan},
    };
    // The due-date, conditions and party pictures arrive here, each from the page that has the
    // button.
    b << own;
    return b;
}

// Two words are needed because the texts name different things: `word` is the short form for the
// list, the document's name the full one for managing and saving. With 請求 the first tip reads
// 保存してある請求リストを表示します。 The copy tip and the copy sources must be those of the same kind, since each
// source's radio gets the tip of the copy button.
QList<ToolTip> toolTips(const DocKind &doc, const QString &word, int subjectPicker, const QString &copyTip,
                        const QList<CopySource> &copySources, std::initializer_list<ToolTip> own)
{
    QList<ToolTip> t{
        {IDC_LIST_PAGE, QStringLiteral("保存してある%1リストを表示します。").arg(word)},
        {IDC_PREVIEW, QStringLiteral("プレビューと印刷を行います。")},
        {IDC_COVER, QStringLiteral("表紙プレビュー。")},
        {IDC_MANAGE, QStringLiteral("この%1の管理を行います。").arg(doc.name)},
        {IDC_SAVE, QStringLiteral("%1を保存します。").arg(doc.name)},
        {subjectPicker, QStringLiteral("選択ダイアログを表示します。")},
        {IDC_CELL_DIRECTION, QStringLiteral("セル移動方向。")},
        {IDC_UNDO, QStringLiteral("履歴 戻る。")},
        {IDC_REDO, QStringLiteral("履歴 進む。")},
        {IDC_COPY, copyTip},
        {IDC_SYNC, QStringLiteral("再読み込みを行います。")},
        {IDC_INSERT_SUBTOTAL, QStringLiteral("指定行に 【小計】 を挿入。")},
        {IDC_FOLD, QStringLiteral("項目テーブルの上げ下げ。")},
        {IDC_REMARKS, QStringLiteral("得意先への連絡事項。")},
    };
    // One tip for each source, so the result grows with the list: the estimate has 14 common tips,
    // 3 for its radios and 3 of its own, 20 in all. The order has 14, 2 and 6, which makes 22.
    for (const CopySource &c : copySources)
        t.append({c.radio, copyTip});
    t << own;
    return t;
}

// --- the captions by TaxMode ----------------------------------------------------------

const TaxLabels kIncluded{.taxCaption = QStringLiteral("内消費税(%1%)"), .amountHeader = QStringLiteral("金額(税込)"),
                          .sumCaption = QStringLiteral("合計(税込)")};
// The %1 is the place for the tax rate, filled by QString::arg, and the % after it is plain text:
// with 10 the caption reads 消費税(10%). No total caption and no fixed tax text are set here; the
// lists below add them with withTotal and withTax where a mode needs them.
const TaxLabels kAdded{.taxCaption = QStringLiteral("消費税(%1%)"), .amountHeader = QStringLiteral("金額(税別)"),
                       .sumCaption = QStringLiteral("合計(税別)")};

// Takes its labels by value, so the shared kIncluded and kAdded stay as they are and each call
// yields a separate set. That also lets the calls be nested with withTax.
TaxLabels withTotal(TaxLabels labels, const QString &total)
{
    labels.totalCaption = total;
    return labels;
}

// Gives a mode a fixed text in the place of the tax figure. It is used with "0" for modes that
// keep the tax-included captions although no tax is to be shown as a figure.
TaxLabels withTax(TaxLabels labels, const QString &tax)
{
    labels.taxText = tax;
    return labels;
}

// The invoice has no radio for "no tax": such a document shows the
// tax-included captions, and no figure of an earlier mode stays.
const QList<TaxLabels> kInvoiceTaxLabels{kIncluded, kAdded, withTax(kIncluded, QStringLiteral("0"))};

// For the delivery slip, the estimate and the order. The position is the tax mode, and the first
// three entries stand in the order of these pages' radios: included, added, excluded. The fourth
// has no radio; it shows the tax-included captions with a tax of 0. Position 2 means something
// else here than in the invoice's list, where it repeats the included captions, so the lists
// cannot be exchanged. The helpers copy kIncluded and kAdded, which must therefore be defined
// above.
const QList<TaxLabels> kNoTaxModeLabels{
    withTotal(kIncluded, QStringLiteral("税込計")),
    withTotal(kAdded, QStringLiteral("税込計")),
    {.taxCaption = QStringLiteral("消費税"), .amountHeader = QStringLiteral("金額(税抜)"),
     .sumCaption = QStringLiteral("合計(税別)"), .totalCaption = QStringLiteral("税別計"),
     .taxText = QStringLiteral("別途必要")},
    withTax(withTotal(kIncluded, QStringLiteral("税込計")), QStringLiteral("0")),
};

// The statement computes no tax: only the sum and the amount column follow the mode.
const QList<TaxLabels> kStatementTaxLabels{
    {.amountHeader = QStringLiteral("金額(税込)"), .sumCaption = QStringLiteral("合計(税込)")},
    {.amountHeader = QStringLiteral("金額(税別)"), .sumCaption = QStringLiteral("合計(税別)")},
    {.amountHeader = QStringLiteral("金額(税込)"), .sumCaption = QStringLiteral("合計(税込)")},
};

} // namespace

// Derived from the radios rather than kept as a flag, so the two cannot disagree. It is true for
// the delivery slip, the estimate and the order, and false for the invoice and the statement,
// which have two radios, and for the receipt, whose list is empty. CEditorPage::conversionTarget
// hands the answer to conversions and copies, so adding or removing that radio also changes how
// documents are taken into the page.
bool EditorKind::hasNoTaxMode() const
{
    return taxRadios.contains(IDC_TAX_EXCLUDED);
}

// The Submit handler uses this to find its button, which has a different id on the statement and
// on the receipt. Asking for PageCommand::Own is of little use: the receipt has several such
// buttons and the first one answers. Its preview button is one of them, so asking the receipt for
// PageCommand::Preview finds nothing.
int EditorKind::commandButton(PageCommand command) const
{
    for (const CommandButton &c : commands)
        if (c.command == command)
            return c.id;
    // 0 stands for a command the page does not have, such as Submit on an estimate; a caller that
    // may ask for one has to check for it.
    return 0;
}

// CEditorPage::convertFrom disables these together with the copy button once a converted document
// is shown. The receipt has no copy sources and gets an empty list.
QList<int> EditorKind::copyRadios() const
{
    // Filled in the order of the kind's copySources.
    QList<int> radios;
    for (const CopySource &c : copySources)
        radios << c.radio;
    return radios;
}

// The records are a function-local static, built once on the first call, so the constants they
// take from other files are read then and not during this file's own start-up. Their places follow
// docKinds(): S, N, M, D, R, O. The page numbers go by the same order, the editor at twice the
// place and the list one after it: the statement is at place 3 and has pages 6 and 7. A new kind
// needs its record at the matching place and page numbers that no other kind uses.
const EditorKind &editorKind(QChar letter)
{
    // Each radio is paired with the letter of the kind it copies from. OnBnClickedButtonCopy takes
    // the letter of the checked radio, finds the kind by it and opens the recall list for that
    // kind, so a wrong letter here would offer the wrong documents. The invoice is the one page
    // that can copy from both an order and a delivery slip.
    const QList<CopySource> invoiceCopy{
        {IDC_COPY_ESTIMATE, u'M'}, {IDC_COPY_ORDER, u'O'}, {IDC_COPY_DELIVERY, u'N'}, {IDC_COPY_INVOICE, u'S'}};
    // For the delivery slip and the estimate, which have no order among their sources. The
    // statement is not served by this list: it has these three and itself as a fourth.
    const QList<CopySource> copy{{IDC_COPY_ESTIMATE, u'M'}, {IDC_COPY_DELIVERY, u'N'}, {IDC_COPY_INVOICE, u'S'}};
    // In template order; 注文書 is preset, so a copy always has its source.
    const QList<CopySource> orderCopy{{IDC_COPY_ESTIMATE, u'M'}, {IDC_COPY_ORDER, u'O'}};
    // Shown on the copy button and on every copy radio of the invoice, through toolTips.
    const QString invoiceCopyTip = QStringLiteral("指定データの、項目データをコピーします。");
    const QString deliveryCopyTip = QStringLiteral("保存してある書類から、項目データをコピーします");
    // Used by the estimate and the order. It differs from the delivery slip's tip in the closing 。
    // alone, so merging the two would change a text on one of the pages.
    const QString estimateCopyTip = QStringLiteral("保存してある書類から、項目データをコピーします。");

    // In the order of docKinds().
    static const EditorKind kinds[kDocKindCount] = {
        {.doc = docKind(u'S'),
         .editorPage = 0, .listPage = 1, .editorTemplate = IDD_SEIKYU, .newCommand = ID_SEIKYU_NEW,
         .pageColour = QColor(230, 240, 220),
         .storesDocuments = true,
         .word = QStringLiteral("請求"),
         .parts = {pagePart<CLineItemPart>(), pagePart<CReceiptSourcePart>()},
         .fieldEdits = headerEdits({{.control = IDC_DUE_DATE, .edit = FieldEditClass::DueDate, .howClass = 'G',
                                     .yearControl = IDC_YEAR, .label = QStringLiteral("支払期限：")}}),
         .combos = {{IDC_HONORIFIC, kHonorifics}},
         .byteLimits = {{IDC_SUBJECT, 104}, {IDC_DUE_DATE, 80}},
         .imeOnFocus = {IDC_DUE_DATE},
         .fullWidthThree = false,
         .commands = headerCommands(IDC_SUBJECT_PICKER,
                                    {{.id = IDC_DUE_DATE_PICKER, .command = PageCommand::DatePicker,
                                      .field = IDC_DUE_DATE, .label = QStringLiteral("支払期限：")},
                                     {.id = IDC_RECEIPT, .command = PageCommand::MakeReceipt}}),
         .taxRadios = {IDC_TAX_INCLUDED, IDC_TAX_ADDED},
         .copySources = invoiceCopy,
         .ownCopyRadio = IDC_COPY_INVOICE,
         .conversionButtons = {IDC_RECEIPT},
         .manageCaptions = {IDC_SUBMIT_CAPTION, IDC_SALES_CAPTION, IDC_COLLECT_CAPTION, IDC_PAID_CAPTION,
                            IDC_REBATE_CAPTION},
         .manageLabels = {{IDC_SALES, 0, ManageShow::Booked, {}},
                          {IDC_SUBMIT, 1, ManageShow::AsStored, {}},
                          {IDC_MANAGE_VALUE, 2, ManageShow::AsStored, {}},
                          {IDC_PAY_DATE, 3, ManageShow::DashWhenEmpty, {}},
                          {IDC_PAID, 4, ManageShow::Amount, {}},
                          {IDC_REBATE, 5, ManageShow::Amount, {}},
                          {IDC_MADE_MARK, 8, ManageShow::Mark, QStringLiteral("領収書作成済")}},
         .madeSlots = {8},
         .envelopeMark = kEnclosureInvoice,
         .taxLabels = kInvoiceTaxLabels,
         .valueLabels = {IDC_MADE_MARK, IDC_AMOUNT, IDC_SUBMIT, IDC_MANAGE_VALUE, IDC_PAY_DATE, IDC_PAID, IDC_REBATE,
                         IDC_TOTAL, IDC_SALES},
         .smallFont = smallFont({IDC_SUBMIT_CAPTION, IDC_SUBMIT, IDC_COLLECT_CAPTION, IDC_MANAGE_VALUE,
                                 IDC_SALES_CAPTION, IDC_SALES, IDC_PAY_DATE_CAPTION, IDC_PAY_DATE, IDC_PAID_CAPTION,
                                 IDC_PAID, IDC_REBATE_CAPTION, IDC_REBATE, IDC_COST_TOTAL_CAPTION,
                                 IDC_MARGIN_CAPTION, IDC_COPY_ESTIMATE, IDC_COPY_ORDER, IDC_COPY_DELIVERY,
                                 IDC_COPY_INVOICE, IDC_DISCOUNT_CAPTION, IDC_MADE_MARK, IDC_RECEIPT}),
         .inputBlock = inputBlock({IDC_COPY_ORDER, IDC_COPY_DELIVERY, IDC_COPY_INVOICE, IDC_SUBJECT_PICKER,
                                   IDC_DUE_DATE_CAPTION, IDC_DUE_DATE, IDC_DUE_DATE_PICKER, IDC_RECEIPT}),
         .totalsLag = 8,
         .bitmaps = bitmaps(IDC_SUBJECT_PICKER, {{IDC_COVER, 246, 20, 19, kMagenta},
                                                 {IDC_DUE_DATE_PICKER, 243, 12, 11, kWhite}}),
         .toolTips = toolTips(docKind(u'S'), QStringLiteral("請求"), IDC_SUBJECT_PICKER, invoiceCopyTip,
                              invoiceCopy, {})},
        {.doc = docKind(u'N'),
         .editorPage = 2, .listPage = 3, .editorTemplate = IDD_NOHIN, .newCommand = ID_NOHIN_NEW,
         .pageColour = QColor(240, 236, 240),
         .storesDocuments = true,
         .word = QStringLiteral("納品"),
         .parts = {pagePart<CLineItemPart>()},
         .fieldEdits = headerEdits(),
         .combos = {{IDC_HONORIFIC, kHonorifics}},
         .byteLimits = {{IDC_SUBJECT, 104}},
         .commands = headerCommands(IDC_SUBJECT_PICKER,
                                    {{.id = IDC_MAKE_INVOICE, .command = PageCommand::MakeInvoice}}),
         .taxRadios = {IDC_TAX_INCLUDED, IDC_TAX_ADDED, IDC_TAX_EXCLUDED},
         .copySources = copy,
         .ownCopyRadio = IDC_COPY_DELIVERY,
         .conversionButtons = {IDC_MAKE_INVOICE},
         .manageCaptions = {IDC_SUBMIT_CAPTION},
         .manageLabels = {{IDC_SUBMIT, 1, ManageShow::AsStored, {}},
                          {IDC_MANAGE_VALUE, 8, ManageShow::Mark, kInvoiceMade}},
         .madeSlots = {8},
         .envelopeMark = kEnclosureDelivery,
         .taxLabels = kNoTaxModeLabels,
         .valueLabels = {IDC_AMOUNT, IDC_SUBMIT, IDC_MANAGE_VALUE, IDC_TOTAL},
         .smallFont = smallFont({IDC_COST_TOTAL_CAPTION, IDC_MARGIN_CAPTION, IDC_DISCOUNT_CAPTION, IDC_MAKE_INVOICE,
                                 IDC_COPY_ESTIMATE, IDC_COPY_DELIVERY, IDC_COPY_INVOICE, IDC_MANAGE_VALUE,
                                 IDC_SUBMIT_CAPTION, IDC_SUBMIT}),
         .inputBlock = inputBlock({IDC_COPY_DELIVERY, IDC_COPY_INVOICE, IDC_SUBJECT_PICKER, IDC_MAKE_INVOICE,
                                   IDC_TAX_EXCLUDED}),
         .bitmaps = bitmaps(IDC_SUBJECT_PICKER, {{IDC_COVER, 246, 20, 19, kMagenta}}),
         .toolTips = toolTips(docKind(u'N'), QStringLiteral("納品"), IDC_SUBJECT_PICKER, deliveryCopyTip, copy,
                              {{IDC_MAKE_INVOICE, QStringLiteral("この納品書から、請求書を作成します。")}})},
        {.doc = docKind(u'M'),
         .editorPage = 4, .listPage = 5, .editorTemplate = IDD_MITUMORI, .newCommand = ID_MITUMORI_NEW,
         .pageColour = QColor(230, 240, 230),
         .storesDocuments = true,
         .word = QStringLiteral("見積"),
         .parts = {pagePart<CLineItemPart>()},
         .fieldEdits = headerEdits(),
         .combos = {{IDC_HONORIFIC, kHonorifics}},
         .byteLimits = {{IDC_SUBJECT, 104}},
         .subjectWarnsSubmitted = true,
         // 1097 is the conditions' button here, the subject picker 1099.
         .commands = headerCommands(IDC_SUBJECT_PICKER_M,
                                    {{.id = IDC_CONDITIONS, .command = PageCommand::Conditions},
                                     {.id = IDC_MAKE_INVOICE, .command = PageCommand::MakeInvoice},
                                     {.id = IDC_MAKE_DELIVERY, .command = PageCommand::MakeDelivery}}),
         .taxRadios = {IDC_TAX_INCLUDED, IDC_TAX_ADDED, IDC_TAX_EXCLUDED},
         .copySources = copy,
         .ownCopyRadio = IDC_COPY_ESTIMATE,
         .conversionButtons = {IDC_MAKE_INVOICE, IDC_MAKE_DELIVERY},
         .manageCaptions = {IDC_SUBMIT_CAPTION, IDC_CONTRACT_CAPTION},
         .manageLabels = {{IDC_SUBMIT, 1, ManageShow::AsStored, {}},
                          {IDC_MANAGE_VALUE, 5, ManageShow::AsStored, {}},
                          {IDC_MADE_MARK, 8, ManageShow::Mark, kInvoiceMade},
                          {IDC_MADE_MARK2, 9, ManageShow::Mark, QStringLiteral("納品書作成済")}},
         .madeSlots = {8, 9},
         .rejectSlot = 5,
         .envelopeMark = kEnclosureEstimate,
         .taxLabels = kNoTaxModeLabels,
         .valueLabels = {IDC_MADE_MARK, IDC_MADE_MARK2, IDC_AMOUNT, IDC_SUBMIT, IDC_MANAGE_VALUE, IDC_TOTAL},
         .smallFont = smallFont({IDC_COST_TOTAL_CAPTION, IDC_MARGIN_CAPTION, IDC_DISCOUNT_CAPTION, IDC_MAKE_INVOICE,
                                 IDC_MAKE_DELIVERY, IDC_COPY_ESTIMATE, IDC_COPY_DELIVERY, IDC_COPY_INVOICE,
                                 IDC_MADE_MARK, IDC_MADE_MARK2, IDC_SUBMIT_CAPTION, IDC_SUBMIT,
                                 IDC_CONTRACT_CAPTION, IDC_MANAGE_VALUE}),
         .inputBlock = inputBlock({IDC_COPY_DELIVERY, IDC_COPY_INVOICE, IDC_SUBJECT_PICKER_M, IDC_MAKE_INVOICE,
                                   IDC_MAKE_DELIVERY, IDC_TAX_EXCLUDED, IDC_CONDITIONS}),
         .foldDistance = 206,
         // 1132 "表紙" stays a plain push button.
         .bitmaps = bitmaps(IDC_SUBJECT_PICKER_M, {{IDC_CONDITIONS, 281, 13, 7, kWhite}}),
         .toolTips = toolTips(docKind(u'M'), QStringLiteral("見積"), IDC_SUBJECT_PICKER_M, estimateCopyTip, copy,
                              {{IDC_CONDITIONS, QStringLiteral("条件等の項目を書き入れるダイアログが表示されます。")},
                               {IDC_MAKE_INVOICE, QStringLiteral("この見積書から、請求書を作成します。")},
                               {IDC_MAKE_DELIVERY, QStringLiteral("この見積書から、納品書を作成します。")}})},
        {.doc = docKind(u'D'),
         .editorPage = 6, .listPage = 7, .editorTemplate = IDD_DETAIL, .newCommand = ID_DETAIL_NEW,
         .pageColour = QColor(200, 220, 220),
         .storesDocuments = true,
         .word = QStringLiteral("明細"),
         .numberFieldWord = QStringLiteral("明細書No"),
         .yearFieldWord = QStringLiteral("書類年度"),
         .questionNumberWord = QStringLiteral("明細書No"),
         .parts = {pagePart<CLineItemPart>(), pagePart<CStatementReferencePart>()},
         .fieldEdits = {{.control = IDC_YEAR, .edit = FieldEditClass::Year},
                        {.control = IDC_DETAIL_REF_NUMBER, .edit = FieldEditClass::Number},
                        {.control = IDC_CUSTOMER, .edit = FieldEditClass::Customer},
                        {.control = IDC_SUBJECT, .edit = FieldEditClass::Subject},
                        {.control = IDC_DETAIL_NUMBER, .edit = FieldEditClass::Number},
                        {.control = IDC_STAFF, .edit = FieldEditClass::Staff},
                        {.control = IDC_DETAIL_ITEM, .edit = FieldEditClass::ItemText}},
         .combos = {{IDC_DETAIL_KIND, kStatementReferenceKinds}},
         .byteLimits = {{IDC_SUBJECT, 104}, {IDC_DETAIL_ITEM, 90}},
         .imeOnFocus = {IDC_DETAIL_ITEM},
         .numberByCharacters = true,
         .commands = {{.id = IDC_SAVE, .command = PageCommand::Save},
                      {.id = IDC_NEW_DOCUMENT, .command = PageCommand::New},
                      {.id = IDC_LIST_PAGE, .command = PageCommand::List},
                      {.id = IDC_PREVIEW, .command = PageCommand::Preview},
                      {.id = IDC_DETAIL_SUBMIT_BUTTON, .command = PageCommand::Submit},
                      {.id = IDC_COPY, .command = PageCommand::Copy},
                      {.id = IDC_SYNC, .command = PageCommand::Sync},
                      {.id = IDC_WORKING_MARK, .command = PageCommand::Job},
                      {.id = IDC_CUSTOMER_PICKER, .command = PageCommand::CustomerPicker, .field = IDC_CUSTOMER},
                      {.id = IDC_SUBJECT_PICKER, .command = PageCommand::SubjectPicker, .field = IDC_SUBJECT},
                      {.id = IDC_DETAIL_ITEM_PICKER, .command = PageCommand::ItemPicker,
                       .field = IDC_DETAIL_ITEM}},
         .taxRadios = {IDC_TAX_INCLUDED, IDC_TAX_ADDED},
         .copySources = {{IDC_COPY_ESTIMATE, u'M'}, {IDC_COPY_DELIVERY, u'N'}, {IDC_COPY_INVOICE, u'S'},
                         {IDC_DETAIL_COPY_STATEMENT, u'D'}},
         .copyAfterSave = true,
         .ownCopyRadio = IDC_COPY_ESTIMATE,
         .ownCopy = copyIntoStatement,
         .manageLabels = {{IDC_DETAIL_SUBMIT, kManageSubmit, ManageShow::AsStored, {}}},
         .newSubmitState = kNotSubmitted,
         .taxLabels = kStatementTaxLabels,
         .amountPoints = 110,
         .valueLabels = {IDC_AMOUNT, IDC_DETAIL_SUBMIT},
         .smallFont = {IDC_COST_TOTAL_CAPTION, IDC_MARGIN_CAPTION, IDC_COPY_ESTIMATE, IDC_COPY_DELIVERY,
                       IDC_COPY_INVOICE, IDC_DETAIL_COPY_STATEMENT, IDC_DETAIL_SUBMIT_BUTTON, IDC_COPY,
                       IDC_SUBJECT_PICKER, IDC_DETAIL_ITEM_PICKER},
         .inputBlock = {IDC_DETAIL_MEMO_GROUP, IDC_DETAIL_KIND_CAPTION, IDC_DETAIL_KIND, IDC_DETAIL_REF_CAPTION,
                        IDC_DETAIL_REF_NUMBER, IDC_CUSTOMER_CAPTION, IDC_CUSTOMER, IDC_CUSTOMER_PICKER,
                        IDC_SUBJECT_CAPTION, IDC_SUBJECT, IDC_SUBJECT_PICKER, IDC_INPUT_GROUP,
                        IDC_DETAIL_NUMBER_CAPTION, IDC_DETAIL_NUMBER, IDC_DETAIL_TAX_LABEL, IDC_TAX_INCLUDED,
                        IDC_TAX_ADDED, IDC_COPY_GROUP, IDC_COPY, IDC_COPY_ESTIMATE, IDC_COPY_DELIVERY,
                        IDC_COPY_INVOICE, IDC_DETAIL_COPY_STATEMENT, IDC_STAFF_CAPTION, IDC_STAFF},
         .foldDistance = 210,
         .bitmaps = {{IDC_NEW_DOCUMENT, 262, 15, 15, kMagenta}, {IDC_LIST_PAGE, 266, 15, 16, kMagenta},
                     {IDC_SAVE, 244, 15, 16, kMagenta}, {IDC_PREVIEW, 246, 20, 19, kMagenta},
                     {IDC_DETAIL_SUBMIT_BUTTON, 285, 9, 9, QColor(0, 0, 0)}, {IDC_COPY, 268, 16, 16, kMagenta},
                     {IDC_SUBJECT_PICKER, 243, 12, 11, kWhite}, {IDC_DETAIL_ITEM_PICKER, 243, 12, 11, kWhite},
                     {IDC_CUSTOMER_PICKER, 243, 12, 11, kWhite}, {IDC_SYNC, 291, 16, 16, kMagenta},
                     {IDC_INSERT_SUBTOTAL, 307, 16, 13, kWhite}, {IDC_FOLD, 102, 32, 32, kWhite}},
         .toolTips = {{IDC_LIST_PAGE, QStringLiteral("保存してある明細リストを表示します")},
                      {IDC_PREVIEW, QStringLiteral("プレビューと印刷を行います")},
                      {IDC_SAVE, QStringLiteral("明細書を保存します")},
                      {IDC_SUBJECT_PICKER, QStringLiteral("選択ダイアログを表示します")},
                      {IDC_COPY, QStringLiteral("参照")},
                      {IDC_DETAIL_SUBMIT_BUTTON, QStringLiteral("提出済の書類は書き換えが出来ないように保護します")},
                      {IDC_SYNC, QStringLiteral("再読み込みを行います")},
                      {IDC_CELL_DIRECTION, QStringLiteral("セル移動方向")},
                      {IDC_UNDO, QStringLiteral("履歴 戻る")},
                      {IDC_REDO, QStringLiteral("履歴 進む")},
                      {IDC_INSERT_SUBTOTAL, QStringLiteral("指定行に 【小計】 を挿入")},
                      {IDC_FOLD, QStringLiteral("項目テーブルの上げ下げ")}}},
        // The receipt: no item table; its own commands are CDlgReceiptEX's.
        {.doc = docKind(u'R'),
         .editorPage = 8, .listPage = 9, .editorTemplate = IDD_RECEIPT, .newCommand = ID_RECEIPT_NEW,
         .pageColour = QColor(200, 200, 240),
         .storesDocuments = true,
         .word = QStringLiteral("領収"),
         .parts = {pagePart<CReceiptAmountPart>()},
         .fieldEdits = {{.control = IDC_YEAR, .edit = FieldEditClass::Year},
                        {.control = IDC_DATE, .edit = FieldEditClass::Date, .yearControl = IDC_YEAR,
                         .label = QStringLiteral("発行日付：")},
                        {.control = IDC_NUMBER, .edit = FieldEditClass::Number},
                        {.control = IDC_CUSTOMER, .edit = FieldEditClass::Customer},
                        {.control = IDC_RECEIPT_PROVISO, .edit = FieldEditClass::Subject},
                        {.control = IDC_STAFF, .edit = FieldEditClass::Staff}},
         .byteLimits = {{IDC_RECEIPT_PROVISO, 104}, {IDC_RECEIPT_BREAKDOWN1, 60}, {IDC_RECEIPT_BREAKDOWN1 + 1, 60},
                        {IDC_RECEIPT_BREAKDOWN1 + 2, 60}, {IDC_RECEIPT_BREAKDOWN1 + 3, 60}},
         .imeOnFocus = {IDC_RECEIPT_PROVISO},
         .commands = {{.id = IDC_SAVE, .command = PageCommand::Save},
                      {.id = IDC_NEW_DOCUMENT, .command = PageCommand::New},
                      {.id = IDC_LIST_PAGE, .command = PageCommand::List},
                      {.id = IDC_SYNC, .command = PageCommand::Sync},
                      {.id = IDC_WORKING_MARK, .command = PageCommand::Job},
                      {.id = IDC_CUSTOMER_PICKER, .command = PageCommand::CustomerPicker, .field = IDC_CUSTOMER},
                      {.id = IDC_RECEIPT_PROVISO_PICKER, .command = PageCommand::SubjectPicker,
                       .field = IDC_RECEIPT_PROVISO},
                      {.id = IDC_PREVIEW, .command = PageCommand::Own},
                      {.id = IDC_RECEIPT_SUBMIT, .command = PageCommand::Submit},
                      {.id = IDC_RECEIPT_ISSUER, .command = PageCommand::Own},
                      {.id = IDC_RECEIPT_BREAKDOWN_PICKER1, .command = PageCommand::Own},
                      {.id = IDC_RECEIPT_BREAKDOWN_PICKER1 + 1, .command = PageCommand::Own},
                      {.id = IDC_RECEIPT_BREAKDOWN_PICKER1 + 2, .command = PageCommand::Own},
                      {.id = IDC_RECEIPT_BREAKDOWN_PICKER1 + 3, .command = PageCommand::Own},
                      {.id = IDC_RECEIPT_FROM_INVOICE, .command = PageCommand::Own},
                      {.id = IDC_RECEIPT_CALC, .command = PageCommand::Own},
                      {.id = IDC_RECEIPT_WAREKI, .command = PageCommand::Own},
                      {.id = IDC_RECEIPT_SEIREKI, .command = PageCommand::Own}},
         .manageLabels = {{IDC_RECEIPT_STATE, kManageSubmit, ManageShow::AsStored, {}}},
         .newSubmitState = kNotSubmitted,
         .smallFont = {IDC_RECEIPT_SUBMIT, IDC_RECEIPT_FROM_INVOICE},
         .bitmaps = {{IDC_NEW_DOCUMENT, 262, 15, 15, kMagenta}, {IDC_LIST_PAGE, 266, 15, 16, kMagenta},
                     {IDC_SAVE, 244, 15, 16, kMagenta}, {IDC_PREVIEW, 246, 20, 19, kMagenta},
                     {IDC_RECEIPT_PROVISO_PICKER, 243, 12, 11, kWhite}, {IDC_CUSTOMER_PICKER, 243, 12, 11, kWhite},
                     {IDC_RECEIPT_BREAKDOWN_PICKER1, 243, 12, 11, kWhite},
                     {IDC_RECEIPT_BREAKDOWN_PICKER1 + 1, 243, 12, 11, kWhite},
                     {IDC_RECEIPT_BREAKDOWN_PICKER1 + 2, 243, 12, 11, kWhite},
                     {IDC_RECEIPT_BREAKDOWN_PICKER1 + 3, 243, 12, 11, kWhite},
                     {IDC_SYNC, 291, 16, 16, kMagenta}, {IDC_RECEIPT_FROM_INVOICE, 268, 16, 16, kMagenta}}},
        {.doc = docKind(u'O'),
         .editorPage = 10, .listPage = 11, .editorTemplate = IDD_ORDER, .newCommand = ID_ORDER_NEW,
         .pageColour = QColor(220, 220, 220),
         .storesDocuments = true,
         .setsOwnCaption = true,
         .word = QStringLiteral("注文"),
         .numberFieldWord = QStringLiteral("書類No"),
         .parts = {pagePart<CLineItemPart>(), pagePart<COrderPartyPart>()},
         .fieldEdits = headerEdits(),
         .combos = {{IDC_HONORIFIC, kHonorifics}},
         .byteLimits = {{IDC_SUBJECT, 104}},
         .subjectWarnsSubmitted = true,
         // 1207 請求書作成 stays hidden and has no command.
         .commands = headerCommands(IDC_SUBJECT_PICKER_M,
                                    {{.id = IDC_CONDITIONS, .command = PageCommand::Conditions},
                                     {.id = IDC_PARTY_PICKER, .command = PageCommand::PartyPicker}}),
         .taxRadios = {IDC_TAX_INCLUDED, IDC_TAX_ADDED, IDC_TAX_EXCLUDED},
         .copySources = orderCopy,
         .ownCopyRadio = IDC_COPY_ORDER,
         .manageCaptions = {IDC_SUBMIT_CAPTION},
         .manageLabels = {{IDC_SUBMIT, 1, ManageShow::AsStored, {}},
                          {IDC_MANAGE_VALUE, 5, ManageShow::AsStored, {}}},
         .taxLabels = kNoTaxModeLabels,
         .valueLabels = {IDC_AMOUNT, IDC_SUBMIT, IDC_MANAGE_VALUE, IDC_TOTAL},
         .smallFont = smallFont({IDC_COST_TOTAL_CAPTION, IDC_MARGIN_CAPTION, IDC_MAKE_INVOICE, IDC_COPY_ESTIMATE,
                                 IDC_COPY_DELIVERY, IDC_COPY_INVOICE, IDC_COPY_ORDER, IDC_DISCOUNT_CAPTION,
                                 IDC_SUBMIT_CAPTION, IDC_SUBMIT}),
         .inputBlock = inputBlock({IDC_FORM_ORDER, IDC_FORM_ACKNOWLEDGE, IDC_PARTY_CAPTION, IDC_PARTY_BLOCK,
                                   IDC_OWN_INFO, IDC_PARTY_PICKER, IDC_PARTY_PICKER_CAPTION, IDC_SUBJECT_PICKER_M,
                                   IDC_CONDITIONS, IDC_TAX_EXCLUDED, IDC_COPY_ORDER}),
         .foldDistance = 296,
         .foldSteps = {0, 20, 40, 60, 80, 100, 120, 140},
         .totalsLag = 8,
         .bitmaps = bitmaps(IDC_SUBJECT_PICKER_M, {{IDC_COVER, 246, 20, 19, kMagenta},
                                                   {IDC_CONDITIONS, 281, 13, 7, kWhite},
                                                   {IDC_PARTY_PICKER, 243, 12, 11, kWhite}}),
         .toolTips = toolTips(docKind(u'O'), QStringLiteral("注文"), IDC_SUBJECT_PICKER_M, estimateCopyTip,
                              orderCopy,
                              {{IDC_CONDITIONS, QStringLiteral("条件等の項目を書き入れるダイアログが表示されます。")},
                               {IDC_MAKE_INVOICE, QStringLiteral("この注文書から、請求書を作成します。")},
                               {IDC_FORM_ORDER, QStringLiteral("注文書を作成します。")},
                               {IDC_FORM_ACKNOWLEDGE, QStringLiteral("注文請書を作成します。")},
                               {IDC_OWN_INFO, QStringLiteral("自社情報を印刷します。")},
                               {IDC_PARTY_PICKER, QStringLiteral("得意先情報を印刷します。")}})},
    };
    // Picks the record by its letter from the table, which is why the records have to stand in the
    // order given above. The result refers into the static table and not to a copy, so a page can
    // keep the reference as long as the program runs, and two calls with the same letter give the
    // same record.
    return perKind(kinds, letter);
}
