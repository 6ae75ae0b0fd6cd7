#include "editors/common/lineitempart.h"

#include "controls/buttons.h"
#include "controls/displaysettings.h"
#include "controls/tabletwinsnm.h"
#include "editors/common/editorpage.h"
#include "editors/common/fieldbindings.h"
#include "editors/common/myeditnebiki.h"
#include "master/tablepickers.h"
#include "model/tablemessages.h"
#include "resources/ids/documenteditor.h"
#include "store/sharedroutines.h"
#include "store/workfolders.h"

#include "platform/core/env.h"
#include "platform/draw/fonts.h"

namespace {

const QColor kLabelText(0, 50, 0);
const QColor kValueText(150, 0, 150);
const QColor kDiscountText(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QString kFace = QStringLiteral("ＭＳ ゴシック");

// The buttons, pictures and totals below the input block: the fold slides
// them up with the table.
const QList<int> kLowerButtons{IDC_INSERT_SUBTOTAL, IDC_CELL_DIRECTION, IDC_UNDO, IDC_REDO, IDC_SYNC,
                               IDC_WORKING_MARK};
const QList<int> kLowerTotals{IDC_MARGIN_CAPTION, IDC_MARGIN, IDC_COST_TOTAL_CAPTION, IDC_COST_TOTAL,
                              IDC_SUM_CAPTION, IDC_SUBTOTAL, IDC_AMOUNT, IDC_AMOUNT_CAPTION, IDC_TAX,
                              IDC_TAX_CAPTION, IDC_TOTAL, IDC_TOTAL_CAPTION, IDC_DISCOUNT, IDC_DISCOUNT_CAPTION};
// The steps of the fold, in pixels, unless the kind has its own; the last one is the kind's.
const QList<int> kFoldSteps{0, 10, 20, 30, 40, 50, 60};

} // namespace

CLineItemPart::CLineItemPart(CEditorPage &page) : CPageItems(page)
{
    page.onCommand(IDC_CELL_DIRECTION, [this] { OnBnClickedButtonArrow(); });
    page.onCommand(IDC_UNDO, [this] { OnBnClickedButtonUndo(); });
    page.onCommand(IDC_REDO, [this] { OnBnClickedButtonRedo(); });
    page.onCommand(IDC_INSERT_SUBTOTAL, [this] { OnBnClickedButtonSubtotal(); });
    page.onCommand(IDC_FOLD, [this] { OnBnClickedButtonFold(); });
    for (int id : page.kind().taxRadios)
        page.onCommand(id, [this, id] { OnBnClickedRadioTax(id); });
    // A locked page keeps 戻 grey, also for a step recorded before the lock.
    page.onMessage(UM_UNDO_SAVED, [&page](quintptr, qintptr) { page.enableItem(IDC_UNDO, !page.isLocked()); });
    page.onMessage(UM_REDO_CLEARED, [&page](quintptr, qintptr) { page.enableItem(IDC_REDO, false); });
    page.onMessage(UM_KEY_UNDO, [this](quintptr, qintptr) {
        if (m_page.isItemEnabled(IDC_UNDO))
            OnBnClickedButtonUndo();
    });
    page.onMessage(UM_KEY_REDO, [this](quintptr, qintptr) {
        if (m_page.isItemEnabled(IDC_REDO))
            OnBnClickedButtonRedo();
    });
    // What the totals show besides the document's fields: the tax caption
    // and the total with tax, where a tax is computed.
    if (docField(page.doc(), {DocField::Tax})) {
        page.bindText(IDC_TAX_CAPTION, &m_strTaxCaption);
        page.bindText(IDC_TOTAL, &m_strTotal);
    }
}

CDialogBase::ControlClasses CLineItemPart::controlClasses(const DocKind &doc)
{
    CDialogBase::ControlClasses classes{
        {IDC_ITEM_TABLE, [] { return static_cast<QWidget *>(new CTableTwinSNM(tablePickers())); }}};
    if (const int discount = fieldControl(doc, {DocField::Discount}))
        classes << CDialogBase::controlClass<CMyEditNebiki>(discount);
    return classes;
}

void CLineItemPart::setUp()
{
    if (displaySettings().genka == 1)
        for (int id : {IDC_COST_TOTAL_CAPTION, IDC_COST_TOTAL, IDC_MARGIN_CAPTION, IDC_MARGIN})
            m_page.showItem(id, false);

    const DocKind &doc = m_page.doc();
    const char letter = char(doc.letter.toLatin1());
    m_table = m_page.itemAs<CTableTwinSNM>(IDC_ITEM_TABLE);
    m_table->setHowClass(letter);
    m_table->setUpRows(getPrintDirection(doc.letter));
    if (const int discount = fieldControl(doc, {DocField::Discount})) {
        m_editDiscount = m_page.replaceItem<CMyEditNebiki>(discount);
        m_editDiscount->setTable(m_table);
    }
    bindTotals();
    resetTotals();
    setTaxLabels();
    (void)m_page.updateData(false);
    setUpLooks();

    // The table keeps its place and width; its bottom follows the page's.
    m_rcTable = m_page.itemRect(IDC_ITEM_TABLE);
    const int templateHeight = m_page.mapDialogRect(QRect(QPoint(0, 0), m_page.dialogTemplate().size)).height();
    m_nTableBottomMargin = templateHeight - (m_rcTable.top() + m_rcTable.height());
    m_page.moveItem(IDC_ITEM_TABLE, QRect(m_rcTable.left(), m_rcTable.top(), m_rcTable.width(),
                                          std::max(0, m_page.height() - m_nTableBottomMargin - m_rcTable.top())));
}

void CLineItemPart::bindTotals()
{
    // The figures the totals read and write are the fields of the page's
    // working document that the kind's column table holds: a statement,
    // which computes no tax, has no rate, tax, amount after discount nor
    // discount to bind.
    const DocKind &doc = m_page.doc();
    TotalsPointers p;
    p.lineRounding = workingNumber(DocField::LineRounding);
    p.taxRounding = workingNumber(DocField::TaxRounding);
    p.taxRate = workingText(DocField::Rate);
    p.taxMode = workingNumber(DocField::TaxMode);
    p.afterDiscount = workingText(DocField::Amount);
    p.costTotal = workingText(DocField::CostTotal);
    p.margin = workingText(DocField::Margin);
    p.subtotal = workingText(DocField::LineTotal);
    // Without tax the totals leave the tax figure to the captions
    // ("別途必要", or "0" on the invoice).
    p.tax = workingText(DocField::Tax);
    p.totalWithTax = p.tax ? &m_strTotal : nullptr;
    p.discount = workingText(DocField::Discount);
    m_table->setTotalsBinding(p);

    // The labels they write.
    for (DocField f : {DocField::Amount, DocField::LineTotal, DocField::CostTotal, DocField::Margin, DocField::Tax})
        if (docField(doc, {f}))
            m_figureLabels << fieldControl(doc, {f});
    if (p.totalWithTax)
        m_figureLabels << IDC_TOTAL;
}

void CLineItemPart::setUpLooks()
{
    const EditorKind &kind = m_page.kind();
    // The amount in its own large font and, like the total with tax, in
    // purple; the radios painted as labels; the discount in red.
    if (QWidget *amount = m_page.item(IDC_AMOUNT))
        amount->setFont(platform::pointFont(kFace, kind.amountPoints, platform::screenDpiY(), 600));
    for (int id : kind.valueLabels)
        if (m_page.item(id))
            m_page.setItemColors(id, kValueText);
    if (m_editDiscount)
        m_page.setItemColors(IDC_DISCOUNT, kDiscountText);
    for (int id : kind.taxRadios)
        m_page.setItemColors(id, kLabelText);
    // A figure shows whole whatever the totals come to ("100.0", "-10.0", a
    // total of thirteen digits): its label draws it smaller where needed.
    for (int id : std::as_const(m_figureLabels))
        if (auto *label = m_page.itemAs<CStatic>(id))
            label->setFitText(true);
}

void CLineItemPart::resetTotals()
{
    Document &d = m_page.working();
    d.amount = d.lineTotal = d.costTotal = d.margin = QStringLiteral("0");
    d.tax = m_strTotal = d.discount = QStringLiteral("0");
}

void CLineItemPart::setTaxLabels()
{
    const QList<TaxLabels> &labels = m_page.kind().taxLabels;
    if (!m_table || labels.isEmpty())
        return;
    // By the mode; the last entry for any other.
    Document &d = m_page.working();
    const int mode = d.taxMode;
    const TaxLabels &l = mode >= 0 && mode < labels.size() - 1 ? labels.at(mode) : labels.last();
    if (!l.taxCaption.isNull())
        m_strTaxCaption = QString(l.taxCaption).replace(QStringLiteral("%1"), d.rate);
    if (!l.taxText.isNull())
        d.tax = l.taxText;
    m_table->SetAmountHeader(l.amountHeader);
    m_page.setItemText(IDC_SUM_CAPTION, l.sumCaption);
    if (!l.totalCaption.isNull())
        m_page.setItemText(IDC_TOTAL_CAPTION, l.totalCaption);
}

void CLineItemPart::clear(bool scrollTop)
{
    m_table->ClearTable();
    showHistory();   // nothing to undo or redo
    if (scrollTop)
        m_table->EnsureVisible(0, false);
}

void CLineItemPart::show(const QList<DocItemRow> &items)
{
    const int rowCount = m_table->model().rowCount();
    const int columns = m_table->model().columnCount();
    for (const DocItemRow &item : items) {
        if (item.row < 0 || item.row >= rowCount)
            continue;
        for (int c = 1; c < columns; ++c)
            m_table->SetCellText(item.row, c, item.cell(c));
    }
    m_table->LoadNumber();
    m_table->viewport()->update();
}

QList<DocItemRow> CLineItemPart::rows() const
{
    const int columns = std::min(m_table->model().columnCount(), kItemCells + 1);
    return itemRowsOfTable(m_table->model().rowCount(), [&](int r) {
        QStringList cells;
        for (int c = 1; c < columns; ++c)
            cells << m_table->GetCellText(r, c);
        return cells;
    });
}

void CLineItemPart::recalc()
{
    m_table->CalcTotals();
}

int CLineItemPart::pairs() const
{
    return m_table ? m_table->model().rowCount() / 2 : 0;
}

void CLineItemPart::endEdit()
{
    m_table->EndCellEdit();
}

void CLineItemPart::markUnchanged()
{
    m_table->EndCellEdit();
    m_table->DeselectAll();
    m_table->setModified(false);
}

bool CLineItemPart::isModified(bool endEdit)
{
    if (endEdit) {
        m_table->EndCellEdit();
        m_table->DeselectAll();
    }
    return m_table->isModified();
}

void CLineItemPart::applyLock()
{
    m_table->CheckEditable();
    // Locked, 戻 and 進 go grey; editable again, they show what the history
    // holds. Otherwise they stay as its steps have left them.
    const bool locked = m_page.isLocked();
    if (locked || m_bLocked)
        showHistory();
    m_bLocked = locked;
}

void CLineItemPart::showHistory()
{
    const bool editable = !m_page.isLocked();
    m_page.enableItem(IDC_UNDO, editable && m_table->undo().canUndo());
    m_page.enableItem(IDC_REDO, editable && m_table->undo().canRedo());
}

void CLineItemPart::focus()
{
    m_table->SetTableFocus();
}

void CLineItemPart::pageClicked()
{
    m_table->DeselectAll();
    m_table->EndCellEdit();
    focus();
}

void CLineItemPart::clearRedo()
{
    m_table->ClearRedo();
}

void CLineItemPart::refreshSaveUndo()
{
    m_table->RefreshSaveUndo(false);
}

// --- The table's buttons ------------------------------------------------------------------

void CLineItemPart::OnBnClickedRadioTax(int id)
{
    // A locked page has undone the click before it comes here. The totals
    // read the new mode from the radios.
    m_table->CalcTotals();
    setTaxLabels();
    (void)m_page.updateData(false);
    m_page.setFocusItem(id);
}

void CLineItemPart::OnBnClickedButtonUndo()
{
    stepHistory(false);
}

void CLineItemPart::OnBnClickedButtonRedo()
{
    stepHistory(true);
}

void CLineItemPart::stepHistory(bool redo)
{
    // A locked page's lines do not change, whatever route the step came by.
    if (m_page.isLocked())
        return;
    // An open cell edit is committed first and becomes a step of its own.
    m_table->EndCellEdit();
    const bool more = redo ? m_table->Redo() : m_table->Undo();
    m_table->CalcTotals();
    m_page.enableItem(redo ? IDC_REDO : IDC_UNDO, more);
    m_page.enableItem(redo ? IDC_UNDO : IDC_REDO, true);
    m_table->SetTableFocus();
}

void CLineItemPart::OnBnClickedButtonSubtotal()
{
    if (m_page.isLocked())
        return;
    m_table->OnInsertSubtotal();
}

void CLineItemPart::OnBnClickedButtonArrow()
{
    if (m_page.isLocked())
        return;
    DisplaySettings &s = displaySettings();
    s.cellDirect = s.cellDirect == 0 ? 1 : 0;
    m_page.setItemText(IDC_CELL_DIRECTION, s.cellDirect == 0 ? QStringLiteral("→") : QStringLiteral("↓"));
    focus();
    WriteProfileInt(kSecSet, QStringLiteral("CellDirect"), s.cellDirect);
}

// --- The fold of the input block -------------------------------------------------------

bool CLineItemPart::folds() const
{
    return !m_page.kind().inputBlock.isEmpty();
}

void CLineItemPart::captureLayout()
{
    if (!folds())
        return;
    for (int id : kLowerButtons + kLowerTotals + QList<int>{IDC_SUBMITTED_MARK})
        if (m_page.item(id))
            m_lowerBand.insert(id, m_page.itemRect(id));
    m_bLayoutCaptured = true;
}

void CLineItemPart::placeLowerBand(int d)
{
    const int lag = d == 0 ? 0 : m_page.kind().totalsLag;
    for (int id : kLowerButtons)
        if (m_lowerBand.contains(id))
            m_page.moveItem(id, m_lowerBand.value(id).translated(0, -d));
    for (int id : kLowerTotals)
        if (m_lowerBand.contains(id))
            m_page.moveItem(id, m_lowerBand.value(id).translated(0, -d + lag));
    if (m_lowerBand.contains(IDC_SUBMITTED_MARK)) {
        QRect mark = m_lowerBand.value(IDC_SUBMITTED_MARK);
        if (d != 0) {
            // Beside 同期, while the input block is hidden.
            const QRect sync = m_lowerBand.value(IDC_SYNC);
            mark.moveTo(sync.left() - mark.width() - 6, sync.top() - d);
        }
        m_page.moveItem(IDC_SUBMITTED_MARK, mark);
    }
    const int top = m_rcTable.top() - d;
    m_page.moveItem(IDC_ITEM_TABLE, QRect(m_rcTable.left(), top, m_rcTable.width(),
                                          std::max(0, m_page.height() - m_nTableBottomMargin - top)));
}

void CLineItemPart::fold()
{
    if (!m_bLayoutCaptured)
        return;
    QList<int> steps = m_page.kind().foldSteps.isEmpty() ? kFoldSteps : m_page.kind().foldSteps;
    steps << m_page.kind().foldDistance;
    for (int d : std::as_const(steps)) {
        placeLowerBand(d);
        platform::pause(1);
    }
    showInputBlock(false);
    m_table->viewport()->update();
    focus();
}

void CLineItemPart::unfold()
{
    if (!m_bLayoutCaptured) {
        m_bFolded = false;
        placeLowerBand(0);
        return;
    }
    showInputBlock(true);
    placeLowerBand(0);
    focus();
    m_table->viewport()->update();
}

void CLineItemPart::showInputBlock(bool show)
{
    m_bFolded = !show;
    if (auto *button = m_page.itemAs<CSXButton>(IDC_FOLD))
        button->SetBitmap(show ? 102 : 101, 32, 32, kWhite, true);
    for (int id : m_page.kind().inputBlock)
        m_page.showItem(id, show);
}

void CLineItemPart::OnBnClickedButtonFold()
{
    if (m_bFolded)
        unfold();
    else
        fold();
}

void CLineItemPart::resized()
{
    if (!m_table)
        return;
    // The table's bottom follows the page; the band keeps its place.
    placeLowerBand(m_bFolded && m_bLayoutCaptured ? m_page.kind().foldDistance : 0);
}
