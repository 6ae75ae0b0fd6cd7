#include "editors/common/editorpage.h"

#include "controls/displaysettings.h"
#include "controls/tabletwinsnm.h"
#include "editors/common/myeditnebiki.h"
#include "model/tablemessages.h"
#include "store/commonmdb.h"
#include "store/sharedroutines.h"
#include "store/workfolders.h"

#include "platform/draw/fonts.h"

#include "platform/core/env.h"
#include "platform/core/messagebox.h"
#include "resources/ids/editorpage.h"

namespace {

const QColor kLabelText(0, 50, 0);

const QColor kValueText(150, 0, 150);
const QColor kDiscountText(255, 0, 0);
const QString kFace = QStringLiteral("ＭＳ ゴシック");

// The tax radios of a page, in the order of their modes.
QList<int> taxRadios(const EditorKind &kind)
{
    return kind.hasNoTaxMode ? QList<int>{IDC_TAX_INCLUDED, IDC_TAX_ADDED, IDC_TAX_EXCLUDED}
                             : QList<int>{IDC_TAX_INCLUDED, IDC_TAX_ADDED};
}

} // namespace

const EditorKind &editorKind(QChar letter)
{
    // In the order of docKinds().
    static const EditorKind kinds[kDocKindCount] = {
        {docKind(u'S'), QColor(230, 240, 220), false, false},
        {docKind(u'N'), QColor(240, 236, 240), true, false},
        {docKind(u'M'), QColor(230, 240, 230), true, false},
        {docKind(u'D'), QColor(200, 220, 220), false, false},
        {docKind(u'R'), QColor(200, 200, 240), false, false},
        {docKind(u'O'), QColor(220, 220, 220), true, true},
    };
    return perKind(kinds, letter);
}

CEditorPage::CEditorPage(const EditorKind &kind, QWidget *parent)
    : CDialogBase(kind.doc.editorTemplate, parent), m_kind(kind)
{
    if (!m_kind.doc.hasLineItems)
        return;
    onCommand(IDC_CELL_DIRECTION, [this] { OnBnClickedButtonArrow(); });
    onCommand(IDC_UNDO, [this] { OnBnClickedButtonUndo(); });
    onCommand(IDC_REDO, [this] { OnBnClickedButtonRedo(); });
    onCommand(IDC_INSERT_SUBTOTAL, [this] { OnBnClickedButtonSubtotal(); });
    for (int id : taxRadios(m_kind))
        onCommand(id, [this, id] { OnBnClickedRadioTax(id); });
    onMessage(UM_UNDO_SAVED, [this](quintptr, qintptr) { enableItem(IDC_UNDO, true); });
    onMessage(UM_REDO_CLEARED, [this](quintptr, qintptr) { enableItem(IDC_REDO, false); });
    onMessage(UM_KEY_UNDO, [this](quintptr, qintptr) {
        if (isItemEnabled(IDC_UNDO))
            OnBnClickedButtonUndo();
    });
    onMessage(UM_KEY_REDO, [this](quintptr, qintptr) {
        if (isItemEnabled(IDC_REDO))
            OnBnClickedButtonRedo();
    });

    // The figures the totals write and read through the data exchange.
    bindRadio(IDC_TAX_INCLUDED, &m_nTaxMode);
    bindText(IDC_COST_TOTAL, &m_strCostTotal);
    bindText(IDC_MARGIN, &m_strMargin);
    if (m_kind.doc.hasTax) {
        bindText(IDC_AMOUNT, &m_strAmount);
        bindText(IDC_SUBTOTAL, &m_strSubtotal);
        bindText(IDC_TAX, &m_strTax);
        bindText(IDC_TAX_CAPTION, &m_strTaxCaption);
        bindText(IDC_TOTAL, &m_strTotal);
        bindText(IDC_DISCOUNT, &m_strDiscount);
    } else {
        bindText(IDC_AMOUNT, &m_strSubtotal);   // the statement's total
    }
}

QList<int> CEditorPage::figureLabels() const
{
    if (!m_kind.doc.hasLineItems)
        return {};
    QList<int> ids{IDC_AMOUNT, IDC_COST_TOTAL, IDC_MARGIN};
    if (m_kind.doc.hasTax)
        ids << IDC_SUBTOTAL << IDC_TAX << IDC_TOTAL;
    return ids;
}

bool CEditorPage::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(m_kind.pageColour);
    setStaticTextColor(kLabelText);
    m_strTaxRate = m_strTaxRateDefault;
    m_nTaxRound = m_nTaxRoundDefault;
    m_nLineRound = m_nLineRoundDefault;
    m_nTaxMode = m_nTaxModeDefault;
    m_nDateNotation = m_nDateNotationDefault;
    if (m_kind.doc.hasLineItems)
        setUpItemTable();
    return true;
}

void CEditorPage::setUpItemTable()
{
    if (displaySettings().genka == 1)
        for (int id : {IDC_COST_TOTAL_CAPTION, IDC_COST_TOTAL, IDC_MARGIN_CAPTION, IDC_MARGIN})
            showItem(id, false);

    const char letter = char(m_kind.doc.letter.toLatin1());
    m_table = replaceItem<CTableTwinSNM>(IDC_ITEM_TABLE);
    m_table->setHowClass(letter);
    m_table->setUpRows(getPrintDirection(m_kind.doc.letter));
    if (m_kind.doc.hasTax) {
        m_editDiscount = replaceItem<CMyEditNebiki>(IDC_DISCOUNT);
        m_editDiscount->setTable(m_table);
        m_editDiscount->setHowClass(letter);
    }
    bindTotals();
    resetTotals();
    setTaxLabels();
    m_nTaxModeSaved = m_nTaxMode;
    updateData(false);

    // Looks: the amount in its own large font and, like the total with tax,
    // in purple; the small captions; the radios painted as labels; the
    // discount in red.
    if (QWidget *amount = item(IDC_AMOUNT))
        amount->setFont(platform::pointFont(kFace, m_kind.doc.hasTax ? 120 : 110, platform::screenDpiY(), 600));
    for (int id : {IDC_COST_TOTAL_CAPTION, IDC_MARGIN_CAPTION, IDC_DISCOUNT_CAPTION})
        if (QWidget *w = item(id))
            w->setFont(platform::pointFont(kFace, 90, platform::screenDpiY()));
    setItemColors(IDC_AMOUNT, kValueText);
    if (m_kind.doc.hasTax) {
        setItemColors(IDC_TOTAL, kValueText);
        setItemColors(IDC_DISCOUNT, kDiscountText);
    }
    for (int id : taxRadios(m_kind))
        setItemColors(id, kLabelText);
    // A figure shows whole whatever the totals come to ("100.0", "-10.0", a
    // total of thirteen digits): its label draws it smaller where needed.
    for (int id : figureLabels())
        if (auto *label = itemAs<CStatic>(id))
            label->setFitText(true);

    const QString stop = m_kind.doc.hasTax ? QStringLiteral("。") : QString();
    setToolTip(IDC_CELL_DIRECTION, QStringLiteral("セル移動方向") + stop);
    setToolTip(IDC_UNDO, QStringLiteral("履歴 戻る") + stop);
    setToolTip(IDC_REDO, QStringLiteral("履歴 進む") + stop);
    setToolTip(IDC_INSERT_SUBTOTAL, QStringLiteral("指定行に 【小計】 を挿入") + stop);

    // The table keeps its place and width; its bottom follows the page's.
    m_rcTable = itemRect(IDC_ITEM_TABLE);
    const int templateHeight = mapDialogRect(QRect(QPoint(0, 0), dialogTemplate().size)).height();
    m_nTableBottomMargin = templateHeight - (m_rcTable.top() + m_rcTable.height());
    layoutTable(height());
}

void CEditorPage::bindTotals()
{
    TotalsPointers p;
    p.lineRounding = &m_nLineRound;
    p.taxMode = &m_nTaxMode;
    p.costTotal = &m_strCostTotal;
    p.margin = &m_strMargin;
    p.subtotal = &m_strSubtotal;
    if (m_kind.doc.hasTax) {
        p.taxRounding = &m_nTaxRound;
        p.taxRate = &m_strTaxRate;
        p.afterDiscount = &m_strAmount;
        p.totalWithTax = &m_strTotal;
        p.discount = &m_strDiscount;
        // Without tax the totals leave the tax figure to the captions
        // ("別途必要", or "0" on the invoice).
        p.tax = &m_strTax;
    }
    m_table->setTotalsBinding(p);
}

void CEditorPage::resetTotals()
{
    m_strAmount = m_strSubtotal = m_strCostTotal = m_strMargin = QStringLiteral("0");
    m_strTax = m_strTotal = m_strDiscount = QStringLiteral("0");
}

void CEditorPage::setTaxLabels()
{
    if (!m_table)
        return;
    if (!m_kind.doc.hasTax) {
        const bool added = m_nTaxMode == TaxAdded;
        setItemText(IDC_SUM_CAPTION, added ? QStringLiteral("合計(税別)") : QStringLiteral("合計(税込)"));
        m_table->SetAmountHeader(added ? QStringLiteral("金額(税別)") : QStringLiteral("金額(税込)"));
        return;
    }
    QString amountHeader, sumCaption, totalCaption = QStringLiteral("税込計");
    if (m_nTaxMode == TaxAdded) {
        m_strTaxCaption = QStringLiteral("消費税(") + m_strTaxRate + QStringLiteral("%)");
        amountHeader = QStringLiteral("金額(税別)");
        sumCaption = QStringLiteral("合計(税別)");
    } else if (m_nTaxMode == TaxNone && m_kind.hasNoTaxMode) {
        m_strTaxCaption = QStringLiteral("消費税");
        amountHeader = QStringLiteral("金額(税抜)");
        sumCaption = QStringLiteral("合計(税別)");
        totalCaption = QStringLiteral("税別計");
        m_strTax = QStringLiteral("別途必要");
    } else {
        // The invoice has no radio for "no tax": such a document shows the
        // tax-included captions, and no figure of an earlier mode stays.
        if (m_nTaxMode != TaxIncluded)
            m_strTax = QStringLiteral("0");
        m_strTaxCaption = QStringLiteral("内消費税(") + m_strTaxRate + QStringLiteral("%)");
        amountHeader = QStringLiteral("金額(税込)");
        sumCaption = QStringLiteral("合計(税込)");
    }
    m_table->SetAmountHeader(amountHeader);
    setItemText(IDC_SUM_CAPTION, sumCaption);
    if (m_kind.hasNoTaxMode)
        setItemText(IDC_TOTAL_CAPTION, totalCaption);
}

void CEditorPage::OnSize(int, int cy)
{
    layoutTable(cy);
}

void CEditorPage::layoutTable(int height)
{
    if (!m_table)
        return;
    const int h = std::max(0, height - m_nTableBottomMargin - m_rcTable.top());
    moveItem(IDC_ITEM_TABLE, QRect(m_rcTable.left(), m_rcTable.top(), m_rcTable.width(), h));
}

int CEditorPage::askSave()
{
    if (!isModified() || isSubmitted() || m_bWorking)
        return 1;
    const DocKind &doc = m_kind.doc;
    const QString text = doc.askPrefix.isEmpty()
                             ? QStringLiteral("内容が更新されてます、保存しますか？")
                             : doc.askPrefix + m_strNo + QStringLiteral(" は更新されてます、保存しますか？");
    switch (MessageBoxEx(text, doc.saveCaption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return saveDocument() ? 1 : 0;
    case IDNO:
        return 1;
    default:
        return 0;
    }
}

bool CEditorPage::saveDocument()
{
    // Documents cannot be stored yet: say so, and keep the page as it is.
    MessageBoxEx(QStringLiteral("この版では%1を保存できません。\n入力した内容は保存されていません。").arg(m_kind.doc.name),
                 m_kind.doc.saveCaption, MB_OK | MB_ICONWARNING);
    return false;
}

bool CEditorPage::isModified() const
{
    if (isLocked())
        return false;
    return m_bModified || (m_table && m_table->isModified());
}

void CEditorPage::newDocument(bool setDefaults, bool scrollTop)
{
    m_strYear.clear();
    m_strDate.clear();
    m_strNo.clear();
    m_strSign.clear();
    m_strSubmit.clear();
    m_bWorking = 0;
    m_strWorkingPC.clear();
    m_strTaxRate = m_strTaxRateDefault;
    m_nTaxRound = m_nTaxRoundDefault;
    m_nLineRound = m_nLineRoundDefault;
    m_nTaxMode = m_nTaxModeDefault;
    m_nDateNotation = m_nDateNotationDefault;
    m_bModified = false;
    if (m_table) {
        // The tax figure is "0" before the captions, so that the mode
        // without tax leaves "別途必要" in it.
        resetTotals();
        setTaxLabels();
        updateData(false);
        m_table->ClearTable();
        if (scrollTop)
            m_table->EnsureVisible(0, false);
        m_nTaxModeSaved = m_nTaxMode;
    }
    if (!setDefaults)
        return;
    if (m_table)
        for (int id : taxRadios(m_kind))
            enableItem(id, true);
    const QDate today = platform::currentDateTimeUtc().toLocalTime().date();
    m_strYear = today.toString(QStringLiteral("yyyy"));
    m_strDate = today.toString(QStringLiteral("MM月dd日"));
    // A number is a proposal until the save, which checks it again. When the
    // index cannot be read there is none (its message has been shown).
    const QString index = docIndexPath(m_kind.doc, m_strYear);
    if (!index.isEmpty())
        m_strNo = CCommonMdb::getOriginNumberM(index, m_kind.doc.numberLetter).value_or(QString());
    m_strSign = GetProfileString(kSecSet, QStringLiteral("Sign"));
    if (m_kind.setsOwnCaption)
        setItemText(IDC_INPUT_GROUP, m_kind.doc.name + QStringLiteral(" 新規作成"));
}

bool CEditorPage::isSubmitted() const
{
    return !m_strSubmit.isEmpty() && m_strSubmit != QStringLiteral("まだ");
}

bool CEditorPage::isSubmitted(char)
{
    return isSubmitted();
}

void CEditorPage::restoreLayout()
{
    m_bFolded = false;
    layoutTable(height());
}

void CEditorPage::refreshSaveUndo()
{
    if (m_table)
        m_table->RefreshSaveUndo(false);
}

void CEditorPage::OnBnClickedRadioTax(int id)
{
    if (isLocked()) {
        // The click is undone.
        m_nTaxMode = m_nTaxModeSaved;
        checkRadio(IDC_TAX_INCLUDED, m_nTaxMode);
        return;
    }
    // The totals read the new mode from the radios.
    m_table->CalcTotals();
    setTaxLabels();
    updateData(false);
    setFocusItem(id);
}

void CEditorPage::OnBnClickedButtonUndo()
{
    stepHistory(false);
}

void CEditorPage::OnBnClickedButtonRedo()
{
    stepHistory(true);
}

void CEditorPage::stepHistory(bool redo)
{
    // An open cell edit is committed first and becomes a step of its own.
    m_table->EndCellEdit();
    const bool more = redo ? m_table->Redo() : m_table->Undo();
    m_table->CalcTotals();
    enableItem(redo ? IDC_REDO : IDC_UNDO, more);
    enableItem(redo ? IDC_UNDO : IDC_REDO, true);
    m_table->SetTableFocus();
}

void CEditorPage::OnBnClickedButtonSubtotal()
{
    if (isLocked())
        return;
    m_table->OnInsertSubtotal();
}

void CEditorPage::OnBnClickedButtonArrow()
{
    if (isLocked())
        return;
    DisplaySettings &s = displaySettings();
    s.cellDirect = s.cellDirect == 0 ? 1 : 0;
    setItemText(IDC_CELL_DIRECTION, s.cellDirect == 0 ? QStringLiteral("→") : QStringLiteral("↓"));
    WriteProfileInt(kSecSet, QStringLiteral("CellDirect"), s.cellDirect);
}
