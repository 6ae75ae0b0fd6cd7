// The page's side of storing its document: the Document it fills from its
// fields and shows again, the save's questions and messages, the document's
// block. The store's one save routine does the numbering, locking and
// writing.

#include "editors/common/editorpage.h"

#include "controls/blockbusy.h"
#include "controls/tabletwinsnm.h"
#include "editors/common/fieldbindings.h"
#include "master/remarks.h"
#include "resources/ids/documenteditor.h"
#include "store/docstore.h"
#include "store/lan.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/messagebox.h"

namespace {

// The field a refusal of the save is about.
const std::pair<DocSaveStatus, DocField> kRefusedFields[] = {
    {DocSaveStatus::NumberShort, DocField::Number},     {DocSaveStatus::NumberInvalid, DocField::Number},
    {DocSaveStatus::NumberZero, DocField::Number},
    {DocSaveStatus::YearInvalid, DocField::Year},       {DocSaveStatus::YearOutOfRange, DocField::Year},
    {DocSaveStatus::CustomerShort, DocField::Customer},
    {DocSaveStatus::HonorificEmpty, DocField::Honorific},
};

} // namespace

QString CEditorPage::proposedNumber() const
{
    return proposeDocumentNumber(m_kind.doc, m_working.year).value_or(QString());
}

// --- Loading ---------------------------------------------------------------------------

bool CEditorPage::readDocument(const QString &year, const QString &number, DocLoadStatus *loaded)
{
    Document d;
    const DocLoadStatus status = loadDocument(m_kind.doc, year, number, d);
    if (loaded)
        *loaded = status;
    if (status == DocLoadStatus::RowMissing) {
        // The items of an item file of that number are shown all the same.
        (void)updateData(false);
        m_items->show(d.items);
        m_items->recalc();
        (void)updateData(false);
        return false;
    }
    if (status != DocLoadStatus::Loaded)
        return false;
    showStored(d);
    takeBlock();
    m_items->focus();
    return true;
}

void CEditorPage::showStored(const Document &d)
{
    m_unsureRows.clear();
    m_baseline.stored = d.stored;
    m_baseline.items = d.items;
    showDocument(d);
    // The totals read the fields first: they show the document before.
    (void)updateData(false);
    m_manageLabels.show(false);
    enableConversions();
    m_items->show(d.items);
    m_items->recalc();
    m_items->setTaxLabels();
    (void)updateData(false);
    takeBaseline();
    m_bStored = 1;
    m_manageLabels.enable(1);
    // A stored document takes no copied items.
    enableItem(IDC_COPY, false);
    for (int id : m_kind.copyRadios())
        enableItem(id, false);
    setEditState(false);
    notifyParts(PageShown::Read);
}

DocStoredState CEditorPage::storedState() const
{
    return DocStoredState{m_bStored != 0, baselineYear(), baselineNumber(), m_baseline.stored, m_unsureRows};
}

std::optional<DocStoredState> CEditorPage::readingOwner() const
{
    if (!m_bStored || m_bWorking)
        return std::nullopt;
    return storedState();
}

Document CEditorPage::storedDocument() const
{
    if (!m_bStored)
        return ::newDocument(m_kind.doc);
    Document d = documentFromRow(m_kind.doc, m_baseline.stored);
    d.items = m_baseline.items;
    d.storedItems = m_baseline.items;
    return d;
}

void CEditorPage::showDocument(const Document &d)
{
    // Every field of the kind's row, also those this page does not show, so
    // a save writes back what another program put there. What a control
    // shows has its carried bytes marked; what none shows is kept as read.
    for (const PageField &p : std::as_const(m_fields)) {
        const DocColumnField &f = *p.field;
        const QString text = docText(d, f);
        if (f.number || !p.control)
            setDocText(m_working, f, text);
        else
            setDocText(m_working, f, sjis::displayText(f.block ? blockToText(text) : text));
    }
}

void CEditorPage::enableConversions()
{
    bool made = false;
    for (int slot : m_kind.madeSlots)
        made = made || m_working.manage.value(slot) == u"1";
    const bool rejected = m_kind.rejectSlot >= 0 && m_working.manage.value(m_kind.rejectSlot) == u"却下";
    // A conversion whose command is not there stays grey.
    for (int id : m_kind.conversionButtons)
        enableItem(id, !made && !rejected && isCommandAvailable(id));
}

void CEditorPage::takeBlock()
{
    const LanSwitch sync = [this](bool on) { enableItem(IDC_SYNC, on); };
    const LanSwitch indicator = [this](bool on) { showItem(IDC_WORKING_MARK, on); };
    QString holder;
    bool failed = false;
    const bool held =
        LAN_LogIn(m_kind.doc.letter, m_working.year, m_working.number, sync, indicator, &holder, &failed);
    // A block this computer took before (a reload, a save) is its own. One
    // that could not be taken (the store said why) leaves the document
    // read-only as while held, with 同期 to try again and nobody at work.
    const bool elsewhere = held && (failed || holder != platform::computerName());
    showHeld(elsewhere, elsewhere ? holder : QString());
    m_bBlockFailed = failed;
    if (failed)
        showItem(IDC_WORKING_MARK, false);
}

void CEditorPage::showHeld(bool elsewhere, const QString &holder)
{
    m_bWorking = elsewhere ? 1 : 0;
    m_strWorkingPC = holder;
    m_bBlockFailed = false;
    // 同期 and the 作業中 mark while another computer holds the document.
    enableItem(IDC_SYNC, m_bWorking);
    showItem(IDC_WORKING_MARK, m_bWorking);
    for (int id : m_kind.taxRadios)
        enableItem(id, !m_bWorking);
    applyLock();
}

// --- Saving ----------------------------------------------------------------------------

void CEditorPage::fillDocument(Document &d)
{
    // A field the page shows as the baseline does is written as it is
    // stored (a figure shown as the totals compute it, "0.0", keeps the "0"
    // a Windows computer wrote), so a column none of whose parts changed
    // keeps its bytes; a column a short row lacks is written as the page
    // shows it. A whole column made of parts is not the page's: the store
    // writes it from the parts.
    const Document stored = storedDocument();
    d = stored;
    for (const PageField &p : std::as_const(m_fields)) {
        const DocColumnField &f = *p.field;
        if (m_bStored && isShownAsBefore(f) && rowHolds(m_baseline.stored, f.place))
            continue;
        const QString shown = docText(m_working, f);
        if (f.number || !p.control) {
            setDocText(d, f, shown);
        } else if (f.block) {
            // Lines as the edit gives them (CR LF, LF or CR) become "<>".
            setDocText(d, f, textToBlock(sjis::storedText(shown, blockToText(docText(stored, f)))));
        } else {
            setDocText(d, f, sjis::storedText(shown, docText(stored, f)));
        }
    }
    d.items = m_items->rows();
}

bool CEditorPage::checkBlockFields()
{
    for (const PageField &p : std::as_const(m_fields)) {
        const DocColumnField &f = *p.field;
        if (!f.block || !p.control || !item(p.control))
            continue;
        if (isStorableBlockText(itemText(p.control)))
            continue;
        MessageBoxEx(unstorableFieldMessage({f.ref(), f.name, true, {}}), m_kind.doc.saveCaption,
                     MB_OK | MB_ICONWARNING);
        setFocusItem(p.control);
        return false;
    }
    return true;
}

bool CEditorPage::saveDocument()
{
    m_items->endEdit();
    if (!updateData(true))
        return false;
    if (!checkBlockFields())
        return false;
    // The rows the save may replace: the one the page last loaded or saved,
    // and those its saves since may have written.
    const DocStoredState state = storedState();
    bool remarksDefaulted = false;
    if (m_working.remarks.isEmpty()) {
        m_working.remarks = readContFile(m_kind.doc);
        remarksDefaulted = true;
    }
    Document d;
    fillDocument(d);
    // What a part looks at again under the index's lock (the receipt of a
    // payment made once).
    SaveIndexCheck check;
    for (const auto &part : m_parts)
        if (!check)
            check = part->saveCheck(d);
    // The year question comes after the field checks, inside the save.
    const DocSaveResult r = ::saveDocument(
        d, state,
        [this, year = d.year] {
            const StoreMessage q = docYearChangeQuestion(m_kind.doc, year);
            return MessageBoxEx(q.text, q.caption, q.flags) == IDOK;
        },
        check);
    const StoreMessage message = docSaveMessage(m_kind.doc, r, state);
    if (!r.ok()) {
        if (r.unsure)
            m_unsureRows.append(*r.unsure);
        if (remarksDefaulted)
            m_working.remarks.clear();
        if (r.status == DocSaveStatus::HeldElsewhere) {
            // Held as a read finds it: the box points at 同期, which is
            // there to press. What was typed stays on the locked page, still
            // a change, so that 同期, a close, a list or 新規 asks first.
            m_bTypedWhenHeld = m_bTypedWhenHeld || isModified();
            showHeld(true, r.holder);
            showBlockBusyBox(this, message.caption, message.text, r.holder);
        } else if (!message.text.isEmpty()) {
            MessageBoxEx(message.text, message.caption, message.flags);
        }
        // The refused field takes the focus.
        for (const auto &[status, field] : kRefusedFields)
            if (status == r.status)
                if (docField(m_kind.doc, {field}))
                    setFocusItem(fieldControl(m_kind.doc, {field}));
        return false;
    }

    const bool keyChanged = !state.stored || r.yearMoved || r.numberChanged;
    // From now on the page compares with the row as it was written, each
    // field as that row reads (the whole columns made of parts too). What
    // the save set (the number, "0" for the discount, the ManageInfo
    // defaults) shows on the page; the page keeps its table as it is.
    m_baseline.stored = d.stored;
    m_baseline.items = d.items;
    m_unsureRows.clear();
    m_working.number = sjis::displayText(d.number);
    m_working.year = sjis::displayText(d.year);
    m_working.discount = sjis::displayText(d.discount);
    m_working.manage = d.manage;
    m_manageLabels.show(false);
    (void)updateData(false);
    if (keyChanged) {
        if (state.stored)
            LAN_ClearBlock(false);
        takeBlock();
        m_bStored = 1;
    }
    // A save under the same number says nothing, unless a row of its saves
    // not known could not be taken out.
    if (!message.text.isEmpty())
        MessageBoxEx(message.text, message.caption, message.flags);
    if (keyChanged && remarksDefaulted)
        WriteProfileString(kSecSet, QStringLiteral("Sign"), m_working.staff);
    takeBaseline();
    m_manageLabels.enable(1);
    // A save leaves the receipt's 1048 (its invoice-payment copy, no copy
    // radios) and the statement's copy as they were; the other pages' copy
    // closes with the first save.
    if (!m_kind.copySources.isEmpty() && !m_kind.copyAfterSave) {
        enableItem(IDC_COPY, false);
        for (int id : m_kind.copyRadios())
            enableItem(id, false);
    }
    // A stored document can be converted, as when it is opened again.
    enableConversions();
    notifyParts(PageShown::Saved);
    return true;
}

int CEditorPage::askSave()
{
    if (!isModified())
        return 1;
    const DocKind &doc = m_kind.doc;
    const QString text = doc.askPrefix.isEmpty()
                             ? QStringLiteral("内容が更新されてます、保存しますか？")
                             : doc.askPrefix + m_working.number + QStringLiteral(" は更新されてます、保存しますか？");
    switch (MessageBoxEx(text, doc.saveCaption, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return saveDocument() ? 1 : 0;
    case IDNO:
        // The page stays as typed, still a change: the command that asked
        // clears it where it closes the page or fills it anew, and leaves
        // it where it does not (a list, a walk that ends in キャンセル).
        return 1;
    default: return 0;
    }
}
