// The document page: its making from the kind's rows, the binding of the
// column table's fields and the document's state (new, baseline, modified,
// locked).

#include "editors/common/editorpage.h"

#include "controls/buttons.h"
#include "editors/common/fieldbindings.h"
#include "controls/tabletwinsnm.h"
#include "resources/ids/dlgorderex.h"
#include "store/sharedroutines.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include "platform/core/env.h"
#include "platform/core/messagebox.h"
#include "platform/draw/fonts.h"
#include "platform/win/ime.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QMouseEvent>

namespace {

const QColor kLabelText(0, 50, 0);
const QString kFace = QStringLiteral("ＭＳ ゴシック");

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
    for (const PagePartRow &part : kind.parts)
        classes << part.controlClasses(kind.doc);
    return classes;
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
    : CDialogBase(kind.editorTemplate, parent, pageControlClasses(kind, ownClasses)), m_kind(kind),
      m_working(::newDocument(kind.doc)), m_baseline(m_working)
{
#ifndef NDEBUG
    // The tables this page reads hold together: a field its kind's rows
    // cannot hold, or a row that cannot bind, stops a debug build here.
    if (const QStringList problems = docColumnsProblems() + bindingProblems(kind.doc); !problems.isEmpty())
        qFatal("%s", qPrintable(problems.join(u'\n')));
#endif
    for (const DocColumnField &f : docFields(kind.doc))
        m_fields.append({&f, controlOf(kind.doc, f)});
    for (const PagePartRow &row : m_kind.parts) {
        m_parts.push_back(row.make(*this));
        if (auto *items = dynamic_cast<CPageItems *>(m_parts.back().get()))
            m_items = items;
    }
    if (!m_items) {
        m_parts.push_back(std::make_unique<CPageItems>(*this));
        m_items = static_cast<CPageItems *>(m_parts.back().get());
    }
    makeFieldEdits();
    bindFields();
    connectCommands();
    lockChoices();
}

CEditorPage::~CEditorPage() = default;

void CEditorPage::makeFieldEdits()
{
    for (const FieldEdit &e : m_kind.fieldEdits)
        if (auto *edit = replaceItem<CPickerEdit>(e.control))
            makeFieldEdit(*edit, e, m_kind.doc, e.yearControl ? itemAs<CEdit>(e.yearControl) : nullptr);
    for (int id : m_kind.imeOnFocus)
        onNotify(id, Notify::SetFocus, [this, id] { platform::setImeMode(item(id), platform::ImeMode::On); });
    m_headerChecks.connect();
}

void CEditorPage::bindFields()
{
    // Every field of the working document that the binding table gives a
    // control, as the field's member and the control's kind say. A row that
    // cannot bind is refused with its name, and its field shows nowhere.
    for (PageField &p : m_fields) {
        if (!p.control)
            continue;
        const DocColumnField &f = *p.field;
        if (const QString problem = bindingProblem(m_kind.doc, f, *fieldBinding(m_kind.doc, f), dialogTemplate());
            !problem.isEmpty()) {
            qCritical("%s", qPrintable(problem));
            p.control = 0;
            continue;
        }
        switch (bindAs(f, dialogTemplate().control(p.control)->kind)) {
        case BindAs::Text: bindText(p.control, &(m_working.*f.text)); break;
        case BindAs::ListText: bindText(p.control, &(m_working.*f.list), f.index); break;
        case BindAs::ComboText: bindComboText(p.control, &(m_working.*f.text)); break;
        case BindAs::Radio: bindRadio(p.control, &(m_working.*f.number)); break;
        case BindAs::Check: bindCheck(p.control, &(m_working.*f.number)); break;
        case BindAs::None: break;
        }
    }
}

void CEditorPage::lockChoices()
{
    // A radio group, a check box or a combo box cannot be made read-only:
    // on a locked page a change in one is undone, its field as the baseline
    // has it, before the handler it has (a part's) would see it. The parts
    // have made their handlers by now.
    for (const PageField &p : std::as_const(m_fields)) {
        if (!p.control || fieldBinding(m_kind.doc, *p.field)->usableWhenLocked)
            continue;
        const DocColumnField &f = *p.field;
        const BindAs as = bindAs(f, dialogTemplate().control(p.control)->kind);
        const auto undone = [this, &f, control = p.control, as] {
            if (!isLocked())
                return false;
            setDocText(m_working, f, docText(m_baseline, f));
            if (as == BindAs::Radio)
                checkRadio(control, m_working.*f.number);
            else if (as == BindAs::Check)
                setCheck(control, m_working.*f.number);
            else if (auto *combo = itemAs<QComboBox>(control))
                combo->setCurrentIndex(combo->findText(m_working.*f.text));
            return true;
        };
        const auto guarded = [undone](std::function<void()> handler) {
            return [undone, handler] {
                if (!undone() && handler)
                    handler();
            };
        };
        if (as == BindAs::ComboText) {
            onNotify(p.control, Notify::SelChange, guarded(notifyHandler(p.control, Notify::SelChange)));
        } else if (as == BindAs::Check) {
            onCommand(p.control, guarded(commandHandler(p.control)));
        } else if (as == BindAs::Radio) {
            for (QAbstractButton *radio : itemAs<QAbstractButton>(p.control)->group()->buttons())
                onCommand(controlId(radio), guarded(commandHandler(controlId(radio))));
        }
    }
}

void CEditorPage::connectCommands()
{
    for (const CommandButton &c : m_kind.commands)
        onCommand(c.id, [this, c] { runCommand(c); });
}

void CEditorPage::runCommand(const CommandButton &c)
{
    for (const auto &part : m_parts)
        if (part->runCommand(c))
            return;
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
    case PageCommand::PartyPicker: break;   // the order's part
    case PageCommand::Conditions: OnBnClickedButtonConditions(); break;
    case PageCommand::MakeInvoice: OnBnClickedButtonConvert(u'S'); break;
    case PageCommand::MakeDelivery: OnBnClickedButtonConvert(u'N'); break;
    case PageCommand::Submit: OnBnClickedButtonSubmit(); break;
    case PageCommand::ItemPicker: pickFieldItem(c.field); break;
    case PageCommand::MakeReceipt: break;   // the invoice's part
    case PageCommand::Own: runOwnCommand(c); break;
    }
}

bool CEditorPage::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(m_kind.pageColour);
    setStaticTextColor(kLabelText);
    takeDefaults();
    for (const auto &part : m_parts)
        part->setUp();
    if (!m_kind.copySources.isEmpty())
        checkRadio(m_kind.copySources.first().radio, int(m_kind.copyRadios().indexOf(m_kind.ownCopyRadio)));
    for (const ComboItems &c : m_kind.combos)
        if (auto *combo = itemAs<QComboBox>(c.control))
            combo->addItems(c.items);
    (void)updateData(false);
    takeBaseline();
    setUpLooks();
    m_items->captureLayout();
    for (const ToolTip &t : m_kind.toolTips)
        setToolTip(t.id, t.text);
    // What has no dialog yet stays grey.
    for (const CommandButton &c : m_kind.commands)
        if (!isCommandAvailable(c.id))
            enableItem(c.id, false);
    for (int id : m_kind.copyRadios())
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
    for (int id : m_kind.copyRadios())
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
            return view && view->editorOf(u'R');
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
    m_manageLabels.clear();
    // Every field as a new document of the kind has it (a combo at its first
    // entry), then the page's defaults: nothing of the document before stays
    // but what a reset without the defaults keeps for the read that follows.
    Document fresh = ::newDocument(m_kind.doc);
    for (const PageField &p : std::as_const(m_fields)) {
        if (!setDefaults && keptWithoutDefaults(p.field->field)) {
            setDocText(fresh, *p.field, docText(m_working, *p.field));
            continue;
        }
        for (const ComboItems &c : m_kind.combos)
            if (p.control && c.control == p.control && !c.items.isEmpty() && !p.field->number)
                setDocText(fresh, *p.field, c.items.first());
    }
    m_working = fresh;
    m_manageLabels.showSubmitState(m_kind.newSubmitState);
    setEditState(true);
    if (setDefaults) {
        const QDate today = platform::currentDateTimeUtc().toLocalTime().date();
        m_working.year = today.toString(QStringLiteral("yyyy"));
        m_working.date = today.toString(QStringLiteral("MM月dd日"));
        m_working.number = proposedNumber();
        m_working.staff = GetProfileString(kSecSet, QStringLiteral("Sign"));
    }
    m_working.honorific = QStringLiteral("様");
    takeDefaults();
    m_bModified = false;
    m_items->resetTotals();
    m_items->setTaxLabels();
    (void)updateData(false);
    m_items->clear(scrollTop);
    m_bStored = 0;
    m_baseline.stored = IndexRow();
    m_baseline.items.clear();
    m_unsureRows.clear();
    m_bUnsavedExtras = false;
    if (setDefaults) {
        if (!m_kind.manageCaptions.isEmpty() && isItemEnabled(m_kind.manageCaptions.first()))
            m_manageLabels.enable(0);
        for (int id : m_kind.conversionButtons)
            enableItem(id, false);
        enableItem(IDC_COPY, isCommandAvailable(IDC_COPY));
        for (int id : m_kind.copyRadios())
            enableItem(id, isCommandAvailable(IDC_COPY));
        for (int id : m_kind.taxRadios)
            enableItem(id, true);
    }
    notifyParts(setDefaults ? PageShown::New : PageShown::Cleared);
    takeBaseline();
    applyLock();
}

void CEditorPage::takeDefaults()
{
    m_working.rate = m_defaults.taxRate;
    m_working.taxRounding = m_defaults.taxRounding;
    m_working.lineRounding = m_defaults.lineRounding;
    m_working.taxMode = m_defaults.taxMode;
    m_working.dateNotation = m_defaults.dateNotation;
}

void CEditorPage::notifyParts(PageShown shown)
{
    for (const auto &part : m_parts)
        part->documentShown(shown);
}

void CEditorPage::takeBaseline()
{
    if (!updateData(true))
        return;
    // Every field, also those whose edit does not count (the figures): a save
    // writes what is unchanged since as it is stored.
    for (const PageField &p : std::as_const(m_fields))
        setDocText(m_baseline, *p.field, docText(m_working, *p.field));
    m_bModified = false;
    m_bUnsavedExtras = false;
    m_bTypedWhenHeld = false;
    m_items->markUnchanged();
}

bool CEditorPage::isShownAsBefore(const DocColumnField &f) const
{
    return docText(m_working, f) == docText(m_baseline, f);
}

bool CEditorPage::isModified()
{
    if (isSubmitted() || (m_bWorking && !m_bTypedWhenHeld))
        return false;
    if (!updateData(true))
        return true;   // a refused field: something typed is not taken yet
    if (m_bModified || m_bUnsavedExtras)
        return true;
    for (const PageField &p : std::as_const(m_fields)) {
        if (p.field->counts && !isShownAsBefore(*p.field))
            return true;
    }
    return m_items->isModified(true);
}

bool CEditorPage::isSubmitted() const
{
    return m_kind.doc.isSubmittedState(m_manageLabels.submitState());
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
    // from any field: its edits are read-only (the fields still answer a
    // click with their message), a change of its other controls is undone
    // (lockChoices).
    const bool locked = isLocked();
    for (const PageField &p : std::as_const(m_fields)) {
        if (auto *edit = itemAs<QLineEdit>(p.control))
            edit->setReadOnly(locked);
        else if (auto *lines = itemAs<QPlainTextEdit>(p.control))
            lines->setReadOnly(locked);
    }
    for (const auto &part : m_parts)
        part->applyLock();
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
    QWidget *field = item(c.field);
    FieldPickerRequest r{this, field->mapToGlobal(QPoint(0, 0)), -2, dueDatePickerText(itemText(c.field))};
    const FieldPickerAnswer answer = pickDate(r, c.label);
    if (answer.result == IDOK)
        setItemText(c.field, answer.text);
    else if (answer.result == ID_FIELD_PICKER_CLEARED)
        setItemText(c.field, QString());
}
