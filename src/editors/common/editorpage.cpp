// The document page: its making from the kind's rows, the binding of the
// column table's fields, the document's state (new, snapshot, modified,
// locked) and the checks of the header fields.

#include "editors/common/editorpage.h"

#include "controls/buttons.h"
#include "controls/tabletwinsnm.h"
#include "resources/ids/dlgorderex.h"
#include "store/commonmdb.h"
#include "store/sharedroutines.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/messagebox.h"
#include "platform/draw/fonts.h"
#include "platform/win/ime.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QMouseEvent>

#include <algorithm>

namespace {

const QColor kLabelText(0, 50, 0);
const QString kFace = QStringLiteral("ＭＳ ゴシック");

// The page's members of the fields the system names; every other field of
// the column table the page keeps by its key.
struct PageMember {
    DocField field;
    QString CEditorPage::*text = nullptr;
    int CEditorPage::*number = nullptr;
};
const PageMember kPageMembers[] = {
    {DocField::TaxMode, nullptr, &CEditorPage::m_nTaxMode},
    {DocField::Number, &CEditorPage::m_strNo},
    {DocField::Year, &CEditorPage::m_strYear},
    {DocField::Date, &CEditorPage::m_strDate},
    {DocField::Staff, &CEditorPage::m_strSign},
    {DocField::Customer, &CEditorPage::m_strClient},
    {DocField::Honorific, &CEditorPage::m_strHonorific},
    {DocField::Subject, &CEditorPage::m_strSubject},
    {DocField::Amount, &CEditorPage::m_strAmount},
    {DocField::Tax, &CEditorPage::m_strTax},
    {DocField::LineTotal, &CEditorPage::m_strSubtotal},
    {DocField::Rate, &CEditorPage::m_strRate},
    {DocField::CostTotal, &CEditorPage::m_strCostTotal},
    {DocField::Discount, &CEditorPage::m_strDiscount},
    {DocField::TaxRounding, nullptr, &CEditorPage::m_nTaxRound},
    {DocField::LineRounding, nullptr, &CEditorPage::m_nLineRound},
    {DocField::Margin, &CEditorPage::m_strMargin},
    {DocField::Remarks, &CEditorPage::m_strRemarks},
    {DocField::DueDate, &CEditorPage::m_strDueDate},
    {DocField::DateNotation, nullptr, &CEditorPage::m_nDateNotation},
    {DocField::OrderForm, nullptr, &CEditorPage::m_nOrderForm},
    {DocField::OwnInfo, nullptr, &CEditorPage::m_nOwnInfo},
    {DocField::PartyBlock, &CEditorPage::m_strPartyBlock},
};

quint32 keyOf(DocField field, int index)
{
    return (quint32(field) << 8) | quint32(index + 1);
}

// The controls the page puts in place of the template's ones (the field
// edits here, the picture buttons in setUpLooks, the table and discount in
// the line-item part), made in their own class where the template is read.
CDialogBase::ControlClasses pageControlClasses(const EditorKind &kind, const CDialogBase::ControlClasses &own)
{
    CDialogBase::ControlClasses classes = own;
    for (const FieldEdit &e : kind.fieldEdits)
        classes << CDialogBase::controlClass<CPickerEdit>(e.control);
    for (const ButtonBitmap &b : kind.bitmaps)
        classes << CDialogBase::controlClass<CSXButton>(b.button);
    if (kind.doc.hasLineItems)
        classes << CLineItemPart::controlClasses(kind.doc);
    return classes;
}

// The fields a page holds: a whole column whose parts are fields of their
// own (the order's columns 0 and 13) has no value of its own on the page; a
// save writes it from the parts.
QList<DocColumnField> pageFields(const DocKind &kind)
{
    const QList<DocColumnField> &all = docFields(kind);
    QList<DocColumnField> fields;
    for (const DocColumnField &f : all) {
        const bool madeOfParts = f.place.isWhole() && std::any_of(all.begin(), all.end(), [&](const DocColumnField &g) {
            return g.place.column == f.place.column && !g.place.isWhole();
        });
        if (!madeOfParts)
            fields.append(f);
    }
    return fields;
}

// What a reset without the defaults leaves for the read that follows: the
// key, the date, the staff and the order's form.
bool keptWithoutDefaults(DocField field)
{
    switch (field) {
    case DocField::Year:
    case DocField::Number:
    case DocField::Date:
    case DocField::Staff:
    case DocField::OrderForm: return true;
    default: return false;
    }
}

} // namespace

CEditorPage::CEditorPage(const EditorKind &kind, QWidget *parent, const ControlClasses &ownClasses)
    : CDialogBase(kind.doc.editorTemplate, parent, pageControlClasses(kind, ownClasses)), m_kind(kind),
      m_pageFields(pageFields(kind.doc))
{
    if (m_kind.doc.hasLineItems)
        m_items = std::make_unique<CLineItemPart>(*this);
    else
        m_items = std::make_unique<CPageItems>();
    makeFieldEdits();
    bindFields();
    connectCommands();
}

CEditorPage::~CEditorPage() = default;

// --- The fields of the column table ------------------------------------------------------

CEditorPage::PageValue CEditorPage::valueOf(const DocColumnField &f)
{
    if (f.list == &Document::manage) {
        while (m_arManage.size() < kManageCount)
            m_arManage.append(QString());
        return {&m_arManage[f.index], nullptr};
    }
    for (const PageMember &m : kPageMembers) {
        if (m.field == f.field)
            return {m.text ? &(this->*m.text) : nullptr, m.number ? &(this->*m.number) : nullptr};
    }
    const quint32 key = keyOf(f.field, f.index);
    if (f.isNumber())
        return {nullptr, &m_fieldNumbers[key]};
    return {&m_fieldTexts[key], nullptr};
}

QString CEditorPage::valueText(const DocColumnField &f)
{
    const PageValue v = valueOf(f);
    return v.number ? QString::number(*v.number) : *v.text;
}

void CEditorPage::makeFieldEdits()
{
    const char letter = char(m_kind.doc.letter.toLatin1());
    for (const FieldEdit &e : m_kind.fieldEdits)
        if (auto *edit = replaceItem<CPickerEdit>(e.control))
            makeFieldEdit(*edit, e, letter, e.yearControl ? itemAs<CEdit>(e.yearControl) : nullptr);
    for (const ByteLimit &limit : m_kind.byteLimits)
        onNotify(limit.control, Notify::KillFocus, [this, limit] {
            if (!m_bCheckingField)
                cutToLimit(limit);
        });
    for (int id : m_kind.imeOnFocus)
        onNotify(id, Notify::SetFocus, [this, id] { platform::setImeMode(item(id), platform::ImeMode::On); });
    // The checks of the year and the number, wherever the kind's page keeps them.
    if (const DocColumnField *year = docField(m_kind.doc, {DocField::Year}); year && item(year->control))
        onNotify(year->control, Notify::KillFocus, [this] { OnEnKillfocusEditYear(); });
    if (const DocColumnField *number = docField(m_kind.doc, {DocField::Number}); number && item(number->control))
        onNotify(number->control, Notify::KillFocus, [this] { OnEnKillfocusEditNo(); });
    if (item(IDC_SUBJECT))
        onNotify(IDC_SUBJECT, Notify::SetFocus, [this] { OnEnSetfocusEditSubject(); });
    if (m_kind.referenceNumber)
        onNotify(m_kind.referenceNumber, Notify::KillFocus, [this] { OnEnKillfocusReference(); });
    if (m_kind.warnsLockedOnFocus)
        onNotify(m_kind.warnsLockedOnFocus, Notify::SetFocus, [this] { OnSetfocusLockWarning(); });
    if (item(IDC_HONORIFIC))
        onNotify(IDC_HONORIFIC, Notify::SelChange, [this] { OnCbnSelchangeComboHonorific(); });
}

void CEditorPage::bindFields()
{
    // Every field the column table gives a control that the template holds,
    // by the kind of that control. ManageInfo shows through its labels.
    for (const DocColumnField &f : m_pageFields) {
        const resources::DialogControl *control = dialogTemplate().control(f.control);
        if (!control || f.list == &Document::manage)
            continue;
        const PageValue v = valueOf(f);
        switch (control->kind) {
        case resources::ControlKind::Radio: bindRadio(f.control, v.number); break;
        case resources::ControlKind::CheckBox: bindCheck(f.control, v.number); break;
        case resources::ControlKind::ComboBox: bindComboText(f.control, v.text); break;
        default: bindText(f.control, v.text); break;
        }
    }
    for (const ManageLabel &l : m_kind.manageLabels)
        if (l.slot == kManageSubmit)
            bindText(l.id, &m_strSubmit);
}

void CEditorPage::connectCommands()
{
    for (const CommandButton &c : m_kind.commands)
        onCommand(c.id, [this, c] { runCommand(c); });
    connectOrderControls();
}

void CEditorPage::runCommand(const CommandButton &c)
{
    switch (c.command) {
    case PageCommand::Save: OnBnClickedButtonSave(); break;
    case PageCommand::New: OnBnClickedButtonNew(); break;
    case PageCommand::List: OnBnClickedButtonList(); break;
    case PageCommand::Manage: OnBnClickedButtonManage(); break;
    case PageCommand::Preview: OnBnClickedButtonPreview(); break;
    case PageCommand::Cover: OnBnClickedButtonCover(); break;
    case PageCommand::Sync: OnBnClickedButtonSync(); break;
    case PageCommand::Job: OnStnClickedJob(); break;
    case PageCommand::Remarks: OnBnClickedButtonRemarks(); break;
    case PageCommand::Copy: OnBnClickedButtonCopy(); break;
    case PageCommand::SubjectPicker: pickFieldSubject(c); break;
    case PageCommand::CustomerPicker: pickFieldCustomer(c); break;
    case PageCommand::DatePicker: pickFieldDate(c); break;
    case PageCommand::PartyPicker: pickPartyBlock(); break;
    case PageCommand::Conditions: OnBnClickedButtonConditions(); break;
    case PageCommand::MakeInvoice: OnBnClickedButtonConvert(u'S'); break;
    case PageCommand::MakeDelivery: OnBnClickedButtonConvert(u'N'); break;
    case PageCommand::Submit: OnBnClickedButtonSubmit(); break;
    case PageCommand::ItemPicker: pickFieldItem(c.field); break;
    case PageCommand::MakeReceipt: OnBnClickedButtonReceipt(); break;
    case PageCommand::Own: runOwnCommand(c); break;
    }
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
    m_items->setUp();
    if (!m_kind.copyRadios.isEmpty())
        checkRadio(m_kind.copyRadios.first(), int(m_kind.copyRadios.indexOf(m_kind.ownCopyRadio)));
    for (const ComboItems &c : m_kind.combos)
        if (auto *combo = itemAs<QComboBox>(c.control))
            combo->addItems(c.items);
    (void)updateData(false);
    takeSnapshot();
    setUpLooks();
    m_items->captureLayout();
    for (const ToolTip &t : m_kind.toolTips)
        setToolTip(t.id, t.text);
    // What has no dialog yet stays grey.
    for (const CommandButton &c : m_kind.commands)
        if (!isCommandAvailable(c.id))
            enableItem(c.id, false);
    for (int id : m_kind.copyRadios)
        enableItem(id, isCommandAvailable(IDC_COPY));
    for (int id : m_kind.conversionButtons)
        enableItem(id, false);
    return true;
}

void CEditorPage::setUpLooks()
{
    const QFont small = platform::pointFont(kFace, 90, platform::screenDpiY());
    for (int id : m_kind.smallFont)
        if (QWidget *w = item(id))
            w->setFont(small);
    for (int id : m_kind.copyRadios)
        setItemColors(id, kLabelText);
    for (const ButtonBitmap &b : m_kind.bitmaps)
        if (auto *button = replaceItem<CSXButton>(b.button))
            button->SetBitmap(b.bitmap, b.cx, b.cy, b.key, true);
}

bool CEditorPage::isCommandAvailable(int id) const
{
    for (const CommandButton &c : m_kind.commands) {
        if (c.id != id)
            continue;
        switch (c.command) {
        // A conversion needs its target page.
        case PageCommand::MakeInvoice:
        case PageCommand::MakeDelivery: {
            CEditorHost *view = host();
            return view && view->editorOf(c.command == PageCommand::MakeInvoice ? u'S' : u'N');
        }
        case PageCommand::MakeReceipt: {
            CEditorHost *view = host();
            return view && view->editorOf(u'R') && view->editorOf(u'R')->kind().storesDocuments;
        }
        default: return true;
        }
    }
    return false;
}

// --- The document's state --------------------------------------------------------------

void CEditorPage::newDocument(bool setDefaults, bool scrollTop)
{
    m_bWorking = 0;
    for (const ManageLabel &l : m_kind.manageLabels)
        setItemText(l.id, QString());
    // Every field as a new document of the kind has it (a combo at its first
    // entry), then the page's defaults: nothing of the document before stays.
    const Document fresh = ::newDocument(m_kind.doc);
    for (const DocColumnField &f : m_pageFields) {
        if (!setDefaults && keptWithoutDefaults(f.field))
            continue;
        const PageValue v = valueOf(f);
        if (v.number) {
            *v.number = leadingInt(docText(fresh, f));
            continue;
        }
        *v.text = docText(fresh, f);
        for (const ComboItems &c : m_kind.combos)
            if (c.control == f.control && !c.items.isEmpty())
                *v.text = c.items.first();
    }
    m_strSubmit = m_kind.newSubmitState;
    setEditState(true);
    if (setDefaults) {
        const QDate today = platform::currentDateTimeUtc().toLocalTime().date();
        m_strYear = today.toString(QStringLiteral("yyyy"));
        m_strDate = today.toString(QStringLiteral("MM月dd日"));
        m_strNo = proposedNumber();
        m_strSign = GetProfileString(kSecSet, QStringLiteral("Sign"));
    }
    m_strHonorific = QStringLiteral("様");
    m_strRate = m_strTaxRateDefault;
    m_nTaxRound = m_nTaxRoundDefault;
    m_nLineRound = m_nLineRoundDefault;
    m_nTaxMode = m_nTaxModeDefault;
    m_nDateNotation = m_nDateNotationDefault;
    m_bModified = false;
    m_items->resetTotals();
    m_items->setTaxLabels();
    (void)updateData(false);
    m_items->clear(scrollTop);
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
            showOrderForm(false);
    }
    if (m_kind.setsOwnCaption)
        enableItem(IDC_PARTY_BLOCK, false);
    takeSnapshot();
    applyLock();
    documentShown();
}

void CEditorPage::takeSnapshot()
{
    if (!updateData(true))
        return;
    // Every field, also those whose edit does not count (the figures): a save
    // writes what is unchanged since as it is stored.
    m_snapshot.clear();
    for (const DocColumnField &f : m_pageFields)
        m_snapshot.insert(keyOf(f.field, f.index), valueText(f));
    m_bModified = false;
    m_bUnsavedExtras = false;
    m_items->markUnchanged();
}

QString CEditorPage::snapshotText(DocField field, int index) const
{
    return m_snapshot.value(keyOf(field, index));
}

bool CEditorPage::isShownAsBefore(const DocColumnField &f)
{
    const auto at = m_snapshot.constFind(keyOf(f.field, f.index));
    return at != m_snapshot.constEnd() && *at == valueText(f);
}

bool CEditorPage::isModified()
{
    if (isLocked())
        return false;
    // The pages that do not store yet count only their table.
    if (!m_kind.storesDocuments)
        return m_bModified || m_items->isModified(false);
    if (!updateData(true))
        return true;   // a refused field: something typed is not taken yet
    if (m_bModified || m_bUnsavedExtras)
        return true;
    for (const DocColumnField &f : m_pageFields) {
        if (f.counts && valueText(f) != m_snapshot.value(keyOf(f.field, f.index)))
            return true;
    }
    return m_items->isModified(true);
}

bool CEditorPage::isSubmitted() const
{
    return m_kind.doc.isSubmittedState(m_strSubmit);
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
    for (const DocColumnField &f : docFields(m_kind.doc)) {
        if (auto *edit = itemAs<QLineEdit>(f.control))
            edit->setReadOnly(locked);
        else if (auto *lines = itemAs<QPlainTextEdit>(f.control))
            lines->setReadOnly(locked);
    }
    m_items->applyLock();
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

void CEditorPage::OnSize(int, int)
{
    m_items->resized();
}

void CEditorPage::mousePressEvent(QMouseEvent *e)
{
    // A click on the page itself ends the table's edit and gives the table
    // the keys again.
    if (e->button() == Qt::LeftButton)
        m_items->pageClicked();
    CDialogBase::mousePressEvent(e);
}

// --- Field checks ----------------------------------------------------------------------

void CEditorPage::OnEnKillfocusEditYear()
{
    if (m_bCheckingField)
        return;
    if (!updateData(true))
        return;
    if (m_strYear == snapshotYear())
        return;
    // A year names a folder: four ASCII digits and nothing else.
    if (!isValidYearText(m_strYear)) {
        m_bCheckingField = true;
        MessageBoxEx(QStringLiteral("西暦 4桁 の数値で入力をお願い致します。"), m_kind.yearFieldName(),
                     MB_OK | MB_ICONINFORMATION);
        m_strYear = snapshotYear();
        setFocusItem(docField(m_kind.doc, {DocField::Year})->control);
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
    if (m_strNo == snapshotNumber())
        return;
    QString refusal;
    // Looking a number up makes no year folder.
    const QString index = isValidYearText(m_strYear) ? indexToCheck() : QString();
    // The statement's field counts characters and takes "" (its save refuses it).
    const bool tooShort = m_kind.numberByCharacters ? !m_strNo.isEmpty() && m_strNo.size() <= 2
                                                    : sjis::byteLength(m_strNo) <= 2;
    if (!index.isEmpty() && !m_strNo.isEmpty() && CCommonMdb::isNumberExist(index, m_strNo))
        refusal = m_kind.numberFieldName() + u' ' + m_strNo + QStringLiteral(" は使われています。");
    else if (tooShort)
        refusal = m_kind.fullWidthThree ? QStringLiteral("３桁以上の数値で入力をお願い致します。")
                                        : QStringLiteral("3桁以上の数値で入力をお願い致します。");
    else if (!m_strNo.isEmpty())
        // A number names its item file: what no computer of the office could store is refused here.
        refusal = documentIdProblem(m_strNo);
    if (refusal.isEmpty())
        return;
    m_bCheckingField = true;
    MessageBoxEx(refusal, m_kind.numberFieldName(), MB_OK | MB_ICONINFORMATION);
    m_strNo = snapshotNumber();
    setFocusItem(docField(m_kind.doc, {DocField::Number})->control);
    (void)updateData(false);
    m_bCheckingField = false;
}

void CEditorPage::OnEnKillfocusReference()
{
    if (m_bCheckingField || !updateData(true))
        return;
    const DocColumnField *f = docField(m_kind.doc, {DocField::ReferenceNumber});
    if (!f)
        return;
    const QString typed = valueText(*f);
    if (typed == snapshotText(DocField::ReferenceNumber) || typed.isEmpty() || typed.size() > 2)
        return;
    m_bCheckingField = true;
    MessageBoxEx(QStringLiteral("3桁以上の数値で入力をお願い致します。"), QStringLiteral("書類No"),
                 MB_OK | MB_ICONINFORMATION);
    *valueOf(*f).text = snapshotText(DocField::ReferenceNumber);
    setFocusItem(f->control);
    (void)updateData(false);
    m_bCheckingField = false;
}

void CEditorPage::OnSetfocusLockWarning()
{
    // The control stays usable; the save refuses what it changed.
    if (m_bCheckingField)
        return;
    m_bCheckingField = true;
    if (isSubmitted())
        MessageBoxEx(QStringLiteral("提出済み書類は、消費税の書き換えが出来ません。 "), QString(), MB_OK);
    else if (m_bWorking)
        showHeldBox();
    m_bCheckingField = false;
}

void CEditorPage::cutToLimit(const ByteLimit &limit)
{
    if (!updateData(true))
        return;
    const QString text = itemText(limit.control);
    if (sjis::byteLength(text) <= limit.bytes)
        return;
    setItemText(limit.control, sjis::cutToBytes(text, limit.bytes));
    (void)updateData(true);
    MessageBoxEx(QStringLiteral("文字数 %1バイトで、適当に切り捨てます、\nご了解下さい。").arg(limit.bytes),
                 QStringLiteral("文字数制限"), MB_OK | MB_ICONWARNING);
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

void CEditorPage::OnCbnSelchangeComboHonorific()
{
    if (!isLocked())
        return;
    // The choice is undone.
    m_strHonorific = snapshotText(DocField::Honorific);
    if (auto *combo = itemAs<QComboBox>(IDC_HONORIFIC))
        combo->setCurrentIndex(combo->findText(m_strHonorific));
}

// --- Pickers of the input block ------------------------------------------------------

void CEditorPage::pickFieldSubject(const CommandButton &c)
{
    if (isLocked())
        return;
    QWidget *field = item(c.field);
    FieldPickerRequest r{this, field->mapToGlobal(QPoint(0, 0)), -2, itemText(c.field)};
    const FieldPickerAnswer answer = pickSubject(r, m_kind.doc.letter);
    if (answer.result == IDOK)
        setItemText(c.field, answer.text);
    else if (answer.result == ID_FIELD_PICKER_CLEARED)
        setItemText(c.field, QString());
}

void CEditorPage::openFieldPicker(int control)
{
    pickFieldItem(control);
}

void CEditorPage::pickFieldItem(int control)
{
    if (isLocked())
        return;
    QWidget *field = item(control);
    if (!field)
        return;
    FieldPickerRequest r{this, field->mapToGlobal(QPoint(0, 0)), -2, itemText(control)};
    const FieldPickerAnswer answer = pickStatementItem(r);
    if (answer.result == IDOK)
        setItemText(control, answer.text);
    else if (answer.result == ID_FIELD_PICKER_CLEARED)
        setItemText(control, QString());
}

void CEditorPage::pickFieldCustomer(const CommandButton &c)
{
    if (isLocked())
        return;
    QWidget *field = item(c.field);
    FieldPickerRequest r{this, field->mapToGlobal(QPoint(0, 0)) - QPoint(3, 3), 0, itemText(c.field)};
    const CustomerPickerAnswer answer = pickCustomer(r);
    if (answer.name.isEmpty())
        return;
    setItemText(c.field, answer.name);
    // Closed without a choice: no honorific, the document keeps its own.
    if (!answer.honorific.isEmpty())
        selectHonorific(answer.honorific);
    setFocusItem(c.field);
}

void CEditorPage::pickFieldDate(const CommandButton &c)
{
    if (isLocked())
        return;
    // The picker's own form "%d年%02d月%02d日" is 14 bytes: ten characters.
    const QString head = sjis::cutToBytes(itemText(c.field), 14);
    QString year, monthDay;
    splitPickerDate(head, &year, &monthDay);
    const bool isDate = !pickerDateText(year, monthDay, 2000, 3000).isEmpty();
    QWidget *field = item(c.field);
    FieldPickerRequest r{this, field->mapToGlobal(QPoint(0, 0)), -2, isDate ? head : QString()};
    const FieldPickerAnswer answer = pickDate(r, c.label);
    if (answer.result == IDOK)
        setItemText(c.field, answer.text);
    else if (answer.result == ID_FIELD_PICKER_CLEARED)
        setItemText(c.field, QString());
}
