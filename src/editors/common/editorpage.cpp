#include "editors/common/editorpage.h"

#include "controls/buttons.h"
#include "controls/displaysettings.h"
#include "controls/tabletwinsnm.h"
#include "resources/ids/documenteditor.h"
#include "editors/common/myeditnebiki.h"
#include "model/tablemessages.h"
#include "store/commonmdb.h"
#include "store/sharedroutines.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/messagebox.h"
#include "platform/draw/fonts.h"
#include "platform/win/ime.h"

#include <QComboBox>
#include <QMouseEvent>

namespace {

const QColor kLabelText(0, 50, 0);
const QColor kValueText(150, 0, 150);
const QColor kDiscountText(255, 0, 0);
const QColor kMagenta(255, 0, 255);
const QColor kCyan(0, 255, 255);
const QColor kWhite(255, 255, 255);
const QString kFace = QStringLiteral("ＭＳ ゴシック");
const QStringList kHonorifics{QStringLiteral("様"), QStringLiteral("御中"), QStringLiteral("宛")};

// The buttons, pictures and totals below the input block: the fold slides
// them up with the table.
const QList<int> kLowerButtons{IDC_INSERT_SUBTOTAL, IDC_CELL_DIRECTION, IDC_UNDO, IDC_REDO, IDC_SYNC,
                               IDC_WORKING_MARK};
const QList<int> kLowerTotals{IDC_MARGIN_CAPTION, IDC_MARGIN, IDC_COST_TOTAL_CAPTION, IDC_COST_TOTAL,
                              IDC_SUM_CAPTION, IDC_SUBTOTAL, IDC_AMOUNT, IDC_AMOUNT_CAPTION, IDC_TAX,
                              IDC_TAX_CAPTION, IDC_TOTAL, IDC_TOTAL_CAPTION, IDC_DISCOUNT, IDC_DISCOUNT_CAPTION};
// The steps of the fold, in pixels; the last one is the kind's.
const QList<int> kFoldSteps{0, 10, 20, 30, 40, 50, 60};

// The header fields a locked document keeps closed.
const QList<int> kHeaderFields{IDC_NUMBER, IDC_YEAR, IDC_DATE, IDC_CUSTOMER, IDC_SUBJECT, IDC_STAFF, IDC_DUE_DATE};

} // namespace

CEditorPage::CEditorPage(const EditorKind &kind, QWidget *parent)
    : CDialogBase(kind.doc.editorTemplate, parent), m_kind(kind), m_arManage(kManageCount),
      m_arConditions(4)
{
    if (m_kind.storesDocuments) {
        setUpFields();
        bindFields();
    }
    if (!m_kind.doc.hasLineItems)
        return;
    onCommand(IDC_CELL_DIRECTION, [this] { OnBnClickedButtonArrow(); });
    onCommand(IDC_UNDO, [this] { OnBnClickedButtonUndo(); });
    onCommand(IDC_REDO, [this] { OnBnClickedButtonRedo(); });
    onCommand(IDC_INSERT_SUBTOTAL, [this] { OnBnClickedButtonSubtotal(); });
    for (int id : m_kind.taxRadios)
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

CEditorPage::~CEditorPage() = default;

void CEditorPage::setUpFields()
{
    const char letter = char(m_kind.doc.letter.toLatin1());
    auto *year = replaceItem<CMyEditYear>(IDC_YEAR);
    auto *date = replaceItem<CMyEditDate>(IDC_DATE);
    date->setHowClass(letter);
    date->setYearEdit(year);
    date->setLabel(QStringLiteral("発行日付："));
    replaceItem<CMyEditNo>(IDC_NUMBER)->setHowClass(letter);
    replaceItem<CMyEditClient>(IDC_CUSTOMER)->setHowClass(letter);
    replaceItem<CMyEditKenm>(IDC_SUBJECT)->setHowClass(letter);
    replaceItem<CMyEditSign>(IDC_STAFF)->setHowClass(letter);
    if (m_kind.hasDueDate) {
        auto *due = replaceItem<CMyEditDate>(IDC_DUE_DATE);
        due->setHowClass('G');
        due->setYearEdit(year);
        due->setLabel(QStringLiteral("支払期限："));
    }

    onCommand(IDC_SAVE, [this] { OnBnClickedButtonSave(); });
    onCommand(IDC_NEW_DOCUMENT, [this] { OnBnClickedButtonNew(); });
    onCommand(IDC_LIST_PAGE, [this] { OnBnClickedButtonList(); });
    onCommand(IDC_MANAGE, [this] { OnBnClickedButtonManage(); });
    onCommand(IDC_PREVIEW, [this] { OnBnClickedButtonPreview(); });
    onCommand(IDC_COVER, [this] { OnBnClickedButtonCover(); });
    onCommand(IDC_SYNC, [this] { OnBnClickedButtonSync(); });
    onCommand(IDC_WORKING_MARK, [this] { OnStnClickedJob(); });
    onCommand(IDC_REMARKS, [this] { OnBnClickedButtonRemarks(); });
    onCommand(IDC_CUSTOMER_PICKER, [this] { OnBnClickedButtonClient(); });
    onCommand(IDC_FOLD, [this] { OnBnClickedButtonFold(); });
    onCommand(IDC_COPY, [this] { OnBnClickedButtonCopy(); });
    for (int id : m_kind.conversionButtons) {
        if (id == IDC_MAKE_INVOICE)
            onCommand(id, [this] { OnBnClickedButtonConvert(u'S'); });
        else if (id == IDC_MAKE_DELIVERY)
            onCommand(id, [this] { OnBnClickedButtonConvert(u'N'); });
    }
    onCommand(m_kind.subjectPicker, [this] { OnBnClickedButtonSubject(); });
    if (m_kind.hasConditions)
        onCommand(IDC_CONDITIONS, [this] { OnBnClickedButtonConditions(); });
    if (m_kind.hasDueDate) {
        onCommand(IDC_DUE_DATE_PICKER, [this] { OnBnClickedButtonDueDate(); });
        onNotify(IDC_DUE_DATE, Notify::SetFocus,
                 [this] { platform::setImeMode(item(IDC_DUE_DATE), platform::ImeMode::On); });
        onNotify(IDC_DUE_DATE, Notify::KillFocus, [this] { OnEnKillfocusEditDueDate(); });
    }
    onNotify(IDC_HONORIFIC, Notify::SelChange, [this] { OnCbnSelchangeComboHonorific(); });
    onNotify(IDC_YEAR, Notify::KillFocus, [this] { OnEnKillfocusEditYear(); });
    onNotify(IDC_NUMBER, Notify::KillFocus, [this] { OnEnKillfocusEditNo(); });
    onNotify(IDC_SUBJECT, Notify::KillFocus, [this] { OnEnKillfocusEditSubject(); });
    onNotify(IDC_SUBJECT, Notify::SetFocus, [this] { OnEnSetfocusEditSubject(); });
}

void CEditorPage::bindFields()
{
    bindText(IDC_NUMBER, &m_strNo);
    bindText(IDC_YEAR, &m_strYear);
    bindText(IDC_DATE, &m_strDate);
    bindText(IDC_CUSTOMER, &m_strClient);
    bindComboText(IDC_HONORIFIC, &m_strHonorific);
    bindText(IDC_SUBJECT, &m_strSubject);
    bindText(IDC_STAFF, &m_strSign);
    bindText(IDC_SUBMIT, &m_strSubmit);
    if (m_kind.hasDueDate)
        bindText(IDC_DUE_DATE, &m_strDueDate);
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
    m_strRate = m_strTaxRateDefault;
    m_nTaxRound = m_nTaxRoundDefault;
    m_nLineRound = m_nLineRoundDefault;
    m_nTaxMode = m_nTaxModeDefault;
    m_nDateNotation = m_nDateNotationDefault;
    if (m_kind.doc.hasLineItems)
        setUpItemTable();
    if (m_kind.storesDocuments) {
        m_strTax = QStringLiteral("0");
        setTaxLabels();
        checkRadio(m_kind.copyRadios.first(), int(m_kind.copyRadios.indexOf(m_kind.ownCopyRadio)));
        if (auto *honorific = itemAs<QComboBox>(IDC_HONORIFIC))
            honorific->addItems(kHonorifics);
        (void)updateData(false);
        takeSnapshot();
        setUpLooks();
        captureLayout();
        setToolTips();
        // What has no dialog yet stays grey.
        for (int id : {IDC_MANAGE, IDC_PREVIEW, IDC_COVER, IDC_REMARKS, IDC_CUSTOMER_PICKER, m_kind.subjectPicker,
                       IDC_COPY})
            if (!isCommandAvailable(id))
                enableItem(id, false);
        if (m_kind.hasConditions && !isCommandAvailable(IDC_CONDITIONS))
            enableItem(IDC_CONDITIONS, false);
        if (m_kind.hasDueDate && !isCommandAvailable(IDC_DUE_DATE_PICKER))
            enableItem(IDC_DUE_DATE_PICKER, false);
        for (int id : m_kind.copyRadios)
            enableItem(id, isCommandAvailable(IDC_COPY));
        for (int id : m_kind.conversionButtons)
            enableItem(id, false);
    } else {
        takeSnapshot();
    }
    return true;
}

bool CEditorPage::isCommandAvailable(int id) const
{
    const EditorPickers &p = editorPickers();
    switch (id) {
    case IDC_MANAGE: return bool(p.management);
    case IDC_PREVIEW: return bool(p.preview);
    case IDC_COVER: return bool(p.cover);
    case IDC_REMARKS: return bool(p.remarks);
    case IDC_CUSTOMER_PICKER: return bool(p.customer);
    case IDC_DUE_DATE_PICKER: return bool(p.date);
    default: break;
    }
    if (id == m_kind.subjectPicker)
        return bool(p.subject);
    if (m_kind.hasConditions && id == IDC_CONDITIONS)
        return bool(p.conditions);
    if (id == IDC_COPY)
        return bool(p.recall);
    // A conversion needs its target page; the receipt page that the
    // invoice's 領収書作成 fills is not built yet.
    if (m_kind.conversionButtons.contains(id) && (id == IDC_MAKE_INVOICE || id == IDC_MAKE_DELIVERY)) {
        CEditorHost *view = host();
        return view && view->editorOf(id == IDC_MAKE_INVOICE ? u'S' : u'N');
    }
    return false;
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
    (void)updateData(false);

    // Looks: the amount in its own large font and, like the total with tax,
    // in purple; the small captions; the radios painted as labels; the
    // discount in red.
    if (QWidget *amount = item(IDC_AMOUNT))
        amount->setFont(platform::pointFont(kFace, m_kind.doc.hasTax ? 120 : 110, platform::screenDpiY(), 600));
    QList<int> small = m_kind.smallFont;
    if (small.isEmpty())
        small = {IDC_COST_TOTAL_CAPTION, IDC_MARGIN_CAPTION, IDC_DISCOUNT_CAPTION};
    for (int id : small)
        if (QWidget *w = item(id))
            w->setFont(platform::pointFont(kFace, 90, platform::screenDpiY()));
    for (int id : m_kind.valueLabels)
        if (item(id))
            setItemColors(id, kValueText);
    if (m_kind.doc.hasTax)
        setItemColors(IDC_DISCOUNT, kDiscountText);
    for (int id : m_kind.taxRadios)
        setItemColors(id, kLabelText);
    // A figure shows whole whatever the totals come to ("100.0", "-10.0", a
    // total of thirteen digits): its label draws it smaller where needed.
    for (int id : figureLabels())
        if (auto *label = itemAs<CStatic>(id))
            label->setFitText(true);

    if (!m_kind.storesDocuments) {
        const QString stop = m_kind.doc.hasTax ? QStringLiteral("。") : QString();
        setToolTip(IDC_CELL_DIRECTION, QStringLiteral("セル移動方向") + stop);
        setToolTip(IDC_UNDO, QStringLiteral("履歴 戻る") + stop);
        setToolTip(IDC_REDO, QStringLiteral("履歴 進む") + stop);
        setToolTip(IDC_INSERT_SUBTOTAL, QStringLiteral("指定行に 【小計】 を挿入") + stop);
    }

    // The table keeps its place and width; its bottom follows the page's.
    m_rcTable = itemRect(IDC_ITEM_TABLE);
    const int templateHeight = mapDialogRect(QRect(QPoint(0, 0), dialogTemplate().size)).height();
    m_nTableBottomMargin = templateHeight - (m_rcTable.top() + m_rcTable.height());
    moveItem(IDC_ITEM_TABLE, QRect(m_rcTable.left(), m_rcTable.top(), m_rcTable.width(),
                                   std::max(0, height() - m_nTableBottomMargin - m_rcTable.top())));
}

void CEditorPage::setUpLooks()
{
    for (int id : m_kind.smallFont)
        if (QWidget *w = item(id))
            w->setFont(platform::pointFont(kFace, 90, platform::screenDpiY()));
    for (int id : m_kind.copyRadios)
        setItemColors(id, kLabelText);

    struct Bitmap {
        int button;
        int bitmap;
        int cx, cy;
        QColor key;
    };
    QList<Bitmap> bitmaps{
        {IDC_NEW_DOCUMENT, 262, 15, 15, kMagenta}, {IDC_LIST_PAGE, 266, 15, 16, kMagenta},
        {IDC_SAVE, 244, 15, 16, kMagenta},         {IDC_PREVIEW, 246, 20, 19, kMagenta},
        {IDC_MANAGE, 265, 7, 10, kMagenta},        {IDC_COPY, 268, 16, 16, kMagenta},
        {m_kind.subjectPicker, 243, 12, 11, kWhite}, {IDC_CUSTOMER_PICKER, 243, 12, 11, kWhite},
        {IDC_SYNC, 291, 16, 16, kMagenta},         {IDC_INSERT_SUBTOTAL, 307, 16, 13, kWhite},
        {IDC_FOLD, 102, 32, 32, kWhite},           {IDC_REMARKS, 254, 15, 18, kCyan},
    };
    if (m_kind.coverBitmap)
        bitmaps.append({IDC_COVER, 246, 20, 19, kMagenta});
    if (m_kind.hasDueDate)
        bitmaps.append({IDC_DUE_DATE_PICKER, 243, 12, 11, kWhite});
    if (m_kind.hasConditions)
        bitmaps.append({IDC_CONDITIONS, 281, 13, 7, kWhite});
    for (const Bitmap &b : std::as_const(bitmaps)) {
        auto *button = replaceItem<CSXButton>(b.button);
        if (!button)
            continue;
        button->SetBitmap(b.bitmap, b.cx, b.cy, b.key, true);
        if (b.button == IDC_FOLD)
            m_foldButton = button;
    }
}

void CEditorPage::setToolTips()
{
    const DocKind &d = m_kind.doc;
    const QString subjectTip = QStringLiteral("選択ダイアログを表示します。");
    setToolTip(IDC_LIST_PAGE, QStringLiteral("保存してある%1リストを表示します。").arg(m_kind.word));
    setToolTip(IDC_PREVIEW, QStringLiteral("プレビューと印刷を行います。"));
    setToolTip(IDC_COVER, QStringLiteral("表紙プレビュー。"));
    setToolTip(IDC_MANAGE, QStringLiteral("この%1の管理を行います。").arg(d.name));
    setToolTip(IDC_SAVE, QStringLiteral("%1を保存します。").arg(d.name));
    if (m_kind.hasConditions)
        setToolTip(IDC_CONDITIONS, m_kind.conditionsTip);
    setToolTip(m_kind.subjectPicker, subjectTip);
    setToolTip(IDC_CELL_DIRECTION, QStringLiteral("セル移動方向。"));
    setToolTip(IDC_UNDO, QStringLiteral("履歴 戻る。"));
    setToolTip(IDC_REDO, QStringLiteral("履歴 進む。"));
    setToolTip(IDC_COPY, m_kind.copyTip);
    for (int id : m_kind.copyRadios)
        setToolTip(id, m_kind.copyTip);
    // The conversions name their source.
    if (item(IDC_MAKE_INVOICE))
        setToolTip(IDC_MAKE_INVOICE, QStringLiteral("この%1から、請求書を作成します。").arg(d.name));
    if (item(IDC_MAKE_DELIVERY))
        setToolTip(IDC_MAKE_DELIVERY, QStringLiteral("この%1から、納品書を作成します。").arg(d.name));
    setToolTip(IDC_SYNC, QStringLiteral("再読み込みを行います。"));
    setToolTip(IDC_INSERT_SUBTOTAL, QStringLiteral("指定行に 【小計】 を挿入。"));
    setToolTip(IDC_FOLD, QStringLiteral("項目テーブルの上げ下げ。"));
    setToolTip(IDC_REMARKS, QStringLiteral("得意先への連絡事項。"));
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
        p.taxRate = &m_strRate;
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
        m_strTaxCaption = QStringLiteral("消費税(") + m_strRate + QStringLiteral("%)");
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
        m_strTaxCaption = QStringLiteral("内消費税(") + m_strRate + QStringLiteral("%)");
        amountHeader = QStringLiteral("金額(税込)");
        sumCaption = QStringLiteral("合計(税込)");
    }
    m_table->SetAmountHeader(amountHeader);
    setItemText(IDC_SUM_CAPTION, sumCaption);
    if (m_kind.hasNoTaxMode)
        setItemText(IDC_TOTAL_CAPTION, totalCaption);
}

// --- The document's state --------------------------------------------------------------

void CEditorPage::newDocument(bool setDefaults, bool scrollTop)
{
    m_bWorking = 0;
    for (const ManageLabel &l : m_kind.manageLabels)
        setItemText(l.id, QString());
    m_strSubmit.clear();
    if (m_kind.storesDocuments)
        setEditState(true);
    if (setDefaults) {
        const QDate today = platform::currentDateTimeUtc().toLocalTime().date();
        m_strYear = today.toString(QStringLiteral("yyyy"));
        m_strDate = today.toString(QStringLiteral("MM月dd日"));
        m_strNo = proposedNumber();
        m_strSign = GetProfileString(kSecSet, QStringLiteral("Sign"));
    }
    m_strClient.clear();
    m_strSubject.clear();
    m_strDueDate.clear();
    m_strHonorific = kHonorifics.first();
    m_strRate = m_strTaxRateDefault;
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
    }
    (void)updateData(false);
    if (m_table) {
        m_table->ClearTable();
        if (scrollTop)
            m_table->EnsureVisible(0, false);
    }
    m_arConditions = QStringList(4);
    m_strRemarks.clear();
    m_arManage = QStringList(kManageCount);
    m_bStored = 0;
    m_storedDoc = Document();
    m_bUnsavedExtras = false;
    if (setDefaults) {
        if (!m_kind.manageCaptions.isEmpty() && isItemEnabled(m_kind.manageCaptions.first()))
            enableManageLabels(0);
        for (int id : m_kind.conversionButtons)
            enableItem(id, false);
        enableItem(IDC_COPY, isCommandAvailable(IDC_COPY));
        for (int id : m_kind.copyRadios)
            enableItem(id, isCommandAvailable(IDC_COPY));
        for (int id : m_kind.taxRadios)
            enableItem(id, true);
        if (m_kind.setsOwnCaption)
            setItemText(IDC_INPUT_GROUP, m_kind.doc.name + QStringLiteral(" 新規作成"));
    }
    takeSnapshot();
    applyLock();
}

void CEditorPage::takeSnapshot()
{
    if (!updateData(true))
        return;
    m_snap.taxMode = m_nTaxMode;
    m_snap.number = m_strNo;
    m_snap.year = m_strYear;
    m_snap.date = m_strDate;
    m_snap.client = m_strClient;
    m_snap.honorific = m_strHonorific;
    m_snap.subject = m_strSubject;
    m_snap.sign = m_strSign;
    m_snap.amount = m_strAmount;
    m_snap.dueDate = m_strDueDate;
    m_bModified = false;
    m_bUnsavedExtras = false;
    if (m_table) {
        m_table->EndCellEdit();
        m_table->DeselectAll();
        m_table->setModified(false);
    }
}

bool CEditorPage::isModified()
{
    if (isLocked())
        return false;
    if (!m_kind.storesDocuments)
        return m_bModified || (m_table && m_table->isModified());
    if (!updateData(true))
        return true;   // a refused field: something typed is not taken yet
    if (m_bModified || m_bUnsavedExtras)
        return true;
    if (m_nTaxMode != m_snap.taxMode || m_strNo != m_snap.number || m_strYear != m_snap.year ||
        m_strDate != m_snap.date || m_strClient != m_snap.client || m_strHonorific != m_snap.honorific ||
        m_strSubject != m_snap.subject || m_strSign != m_snap.sign || m_strDueDate != m_snap.dueDate ||
        m_strAmount != m_snap.amount)
        return true;
    if (!m_table)
        return false;
    m_table->EndCellEdit();
    m_table->DeselectAll();
    return m_table->isModified();
}

bool CEditorPage::isSubmitted() const
{
    return !m_strSubmit.isEmpty() && m_strSubmit != kNotSubmitted;
}

bool CEditorPage::isSubmitted(char)
{
    return isSubmitted();
}

void CEditorPage::setEditState(bool always)
{
    const bool editable = always || !isSubmitted();
    if (auto *customer = itemAs<QLineEdit>(IDC_CUSTOMER))
        customer->setReadOnly(!editable);
    showItem(IDC_SUBMITTED_MARK, !editable);
    enableItem(IDC_INSERT_SUBTOTAL, editable);
    enableItem(IDC_CELL_DIRECTION, editable);
    enableItem(IDC_CUSTOMER_PICKER, editable && isCommandAvailable(IDC_CUSTOMER_PICKER));
    enableItem(IDC_SAVE, editable);
    applyLock();
}

void CEditorPage::applyLock()
{
    // A submitted document, or one another computer holds, takes no change
    // from any field; the fields still answer a click with their message.
    const bool locked = isLocked();
    for (int id : kHeaderFields)
        if (auto *edit = itemAs<QLineEdit>(id))
            edit->setReadOnly(locked);
    if (m_editDiscount)
        m_editDiscount->setReadOnly(locked);
    if (m_table)
        m_table->CheckEditable();
}

void CEditorPage::enableManageLabels(int mode)
{
    if (m_kind.manageCaptions.isEmpty())
        return;
    const bool enabled = isItemEnabled(m_kind.manageCaptions.first());
    if (mode == 1) {
        if (enabled)
            return;
        if (m_strSubmit.isEmpty()) {
            m_strSubmit = kNotSubmitted;
            setItemText(IDC_SUBMIT, m_strSubmit);
        }
        for (int id : m_kind.manageCaptions)
            enableItem(id, true);
    } else if (mode == 0 && enabled) {
        for (int id : m_kind.manageCaptions)
            enableItem(id, false);
    }
}

void CEditorPage::selectHonorific(const QString &prefix)
{
    auto *combo = itemAs<QComboBox>(IDC_HONORIFIC);
    if (!combo)
        return;
    const int at = prefix.isEmpty() ? 0 : combo->findText(prefix, Qt::MatchStartsWith);
    if (at >= 0)
        combo->setCurrentIndex(at);
}

// --- Field checks ----------------------------------------------------------------------

void CEditorPage::OnEnKillfocusEditYear()
{
    if (m_bCheckingField)
        return;
    if (!updateData(true))
        return;
    if (m_strYear == m_snap.year)
        return;
    // A year names a folder: four ASCII digits and nothing else.
    if (!isValidYearText(m_strYear)) {
        m_bCheckingField = true;
        MessageBoxEx(QStringLiteral("西暦 4桁 の数値で入力をお願い致します。"), m_kind.yearWord(),
                     MB_OK | MB_ICONINFORMATION);
        m_strYear = m_snap.year;
        setFocusItem(IDC_YEAR);
        (void)updateData(false);
        m_bCheckingField = false;
    }
}

void CEditorPage::OnEnKillfocusEditNo()
{
    if (m_bCheckingField)
        return;
    if (!updateData(true))
        return;
    if (m_strNo == m_snap.number)
        return;
    QString refusal;
    // Looking a number up makes no year folder.
    const QString index = isValidYearText(m_strYear) ? indexToCheck() : QString();
    if (!index.isEmpty() && CCommonMdb::isNumberExist(index, m_strNo))
        refusal = m_kind.numberWord() + u' ' + m_strNo + QStringLiteral(" は使われています。");
    else if (sjis::byteLength(m_strNo) <= 2)
        refusal = m_kind.fullWidthThree ? QStringLiteral("３桁以上の数値で入力をお願い致します。")
                                        : QStringLiteral("3桁以上の数値で入力をお願い致します。");
    if (refusal.isEmpty())
        return;
    m_bCheckingField = true;
    MessageBoxEx(refusal, m_kind.numberWord(), MB_OK | MB_ICONINFORMATION);
    m_strNo = m_snap.number;
    setFocusItem(IDC_NUMBER);
    (void)updateData(false);
    m_bCheckingField = false;
}

void CEditorPage::cutToLimit(QString &member, int limit, int)
{
    if (!updateData(true))
        return;
    if (sjis::byteLength(member) <= limit)
        return;
    member = sjis::cutToBytes(member, limit);
    (void)updateData(false);
    MessageBoxEx(QStringLiteral("文字数 %1バイトで、適当に切り捨てます、\nご了解下さい。").arg(limit),
                 QStringLiteral("文字数制限"), MB_OK | MB_ICONWARNING);
}

void CEditorPage::OnEnKillfocusEditSubject()
{
    if (!m_bCheckingField)
        cutToLimit(m_strSubject, 104, IDC_SUBJECT);
}

void CEditorPage::OnEnKillfocusEditDueDate()
{
    if (!m_bCheckingField)
        cutToLimit(m_strDueDate, 80, IDC_DUE_DATE);
}

void CEditorPage::OnEnSetfocusEditSubject()
{
    if (m_bCheckingField)
        return;
    if (m_kind.subjectWarnsSubmitted && isSubmitted()) {
        m_bCheckingField = true;
        MessageBoxEx(QStringLiteral("提出済み書類は、件名の書き換えが出来ません。"),
                     QStringLiteral("提出済み内容の確保"), MB_OK | MB_ICONWARNING);
        // The subject cannot change: the focus goes on, so the warning
        // comes once.
        tableFocus();
        m_bCheckingField = false;
        return;
    }
    platform::setImeMode(item(IDC_SUBJECT), platform::ImeMode::On);
}

// --- Pickers of the input block ------------------------------------------------------

void CEditorPage::OnBnClickedButtonSubject()
{
    const auto &picker = editorPickers().subject;
    if (isLocked() || !picker)
        return;
    QWidget *subject = item(IDC_SUBJECT);
    FieldPickerRequest r{this, subject->mapToGlobal(QPoint(0, 0)), -2, itemText(IDC_SUBJECT)};
    const FieldPickerAnswer answer = picker(r, m_kind.doc.letter);
    if (answer.result == IDOK)
        setItemText(IDC_SUBJECT, answer.text);
    else if (answer.result == ID_FIELD_PICKER_CLEARED)
        setItemText(IDC_SUBJECT, QString());
}

void CEditorPage::OnBnClickedButtonClient()
{
    const auto &picker = editorPickers().customer;
    if (isLocked() || !picker)
        return;
    QWidget *customer = item(IDC_CUSTOMER);
    FieldPickerRequest r{this, customer->mapToGlobal(QPoint(0, 0)) - QPoint(3, 3), 0, itemText(IDC_CUSTOMER)};
    const CustomerPickerAnswer answer = picker(r);
    if (answer.name.isEmpty())
        return;
    setItemText(IDC_CUSTOMER, answer.name);
    // Closed without a choice: no honorific, the document keeps its own.
    if (!answer.honorific.isEmpty())
        selectHonorific(answer.honorific);
    setFocusItem(IDC_CUSTOMER);
}

void CEditorPage::OnBnClickedButtonDueDate()
{
    const auto &picker = editorPickers().date;
    if (isLocked() || !picker)
        return;
    // The picker's own form "%d年%02d月%02d日" is 14 bytes: ten characters.
    const QString head = sjis::cutToBytes(itemText(IDC_DUE_DATE), 14);
    QString year, monthDay;
    splitPickerDate(head, &year, &monthDay);
    const bool isDate = !pickerDateText(year, monthDay, 2000, 3000).isEmpty();
    QWidget *due = item(IDC_DUE_DATE);
    FieldPickerRequest r{this, due->mapToGlobal(QPoint(0, 0)), -2, isDate ? head : QString()};
    const FieldPickerAnswer answer = picker(r, QStringLiteral("支払期限："));
    if (answer.result == IDOK)
        setItemText(IDC_DUE_DATE, answer.text);
    else if (answer.result == ID_FIELD_PICKER_CLEARED)
        setItemText(IDC_DUE_DATE, QString());
}

// --- The fold of the input block -------------------------------------------------------

void CEditorPage::captureLayout()
{
    for (int id : kLowerButtons + kLowerTotals + QList<int>{IDC_SUBMITTED_MARK})
        if (item(id))
            m_lowerBand.insert(id, itemRect(id));
    m_bLayoutCaptured = m_table != nullptr;
}

void CEditorPage::placeLowerBand(int d)
{
    const int lag = d == 0 ? 0 : m_kind.totalsLag;
    for (int id : kLowerButtons)
        if (m_lowerBand.contains(id))
            moveItem(id, m_lowerBand.value(id).translated(0, -d));
    for (int id : kLowerTotals)
        if (m_lowerBand.contains(id))
            moveItem(id, m_lowerBand.value(id).translated(0, -d + lag));
    if (m_lowerBand.contains(IDC_SUBMITTED_MARK)) {
        QRect mark = m_lowerBand.value(IDC_SUBMITTED_MARK);
        if (d != 0) {
            // Beside 同期, while the input block is hidden.
            const QRect sync = m_lowerBand.value(IDC_SYNC);
            mark.moveTo(sync.left() - mark.width() - 6, sync.top() - d);
        }
        moveItem(IDC_SUBMITTED_MARK, mark);
    }
    const int top = m_rcTable.top() - d;
    moveItem(IDC_ITEM_TABLE,
             QRect(m_rcTable.left(), top, m_rcTable.width(), std::max(0, height() - m_nTableBottomMargin - top)));
}

void CEditorPage::foldLayout()
{
    if (!m_bLayoutCaptured)
        return;
    QList<int> steps = kFoldSteps;
    steps << m_kind.foldDistance;
    for (int d : std::as_const(steps)) {
        placeLowerBand(d);
        platform::pause(1);
    }
    showInputBlock(false);
    m_table->viewport()->update();
    tableFocus();
}

void CEditorPage::restoreLayout()
{
    if (!m_bLayoutCaptured) {
        m_bFolded = false;
        if (m_table)
            placeLowerBand(0);
        return;
    }
    showInputBlock(true);
    placeLowerBand(0);
    tableFocus();
    m_table->viewport()->update();
}

void CEditorPage::showInputBlock(bool show)
{
    m_bFolded = !show;
    if (m_foldButton)
        m_foldButton->SetBitmap(show ? 102 : 101, 32, 32, kWhite, true);
    for (int id : m_kind.inputBlock)
        showItem(id, show);
}

void CEditorPage::OnBnClickedButtonFold()
{
    if (m_bFolded)
        restoreLayout();
    else
        foldLayout();
}

void CEditorPage::OnSize(int, int)
{
    if (!m_table)
        return;
    // The table's bottom follows the page; the band keeps its place.
    placeLowerBand(m_bFolded && m_bLayoutCaptured ? m_kind.foldDistance : 0);
}

void CEditorPage::tableFocus()
{
    if (m_table)
        m_table->SetTableFocus();
}

void CEditorPage::mousePressEvent(QMouseEvent *e)
{
    // A click on the page itself ends the table's edit and gives the table
    // the keys again.
    if (m_table && e->button() == Qt::LeftButton) {
        m_table->DeselectAll();
        m_table->EndCellEdit();
        tableFocus();
    }
    CDialogBase::mousePressEvent(e);
}

void CEditorPage::refreshSaveUndo()
{
    if (m_table)
        m_table->RefreshSaveUndo(false);
}
