/*
 * Implements the pickers and plain-text editors for subject, condition, staff and remark-line
 * lists with one class of each kind. A PickList describes the list, and its role selects colours,
 * template, size limits and placement; the small classes at the end only choose which lists to
 * pass. A picker merges the entries of its sources and may have one editable list, which its
 * register button opens in a CListEditor. runListEditor takes that list's block before showing the
 * editor, the editor gives it back in OnDestroy, and the picker then reloads.
 */
#include "master/picklistdialogs.h"

#include "controls/blockbusy.h"
#include "controls/mylistbox.h"
#include "master/pickerbuttons.h"
#include "platform/core/cp932.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "platform/draw/fonts.h"
#include "platform/win/ime.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgeditkenmei.h"
#include "resources/ids/dlgeditsign.h"
#include "resources/ids/dlglist.h"
#include "resources/ids/dlglistedit.h"
#include "resources/ids/dlgselectkenm.h"
#include "resources/ids/dlgselectkensub.h"
#include "resources/ids/dlgselectsign.h"
#include "store/lan.h"
#include "store/workfolders.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>

namespace {

// What sets the pickers of the four kinds of list apart on the screen.
struct PickerLook {
    QColor background;
    QColor listBackground;
    QColor listText;
    QColor staticText;
    bool pushedUp;          // kept above the screen's bottom instead of opening above the field
    // Of the four looks only staff sets this; for the others OnInitDialog leaves the focus alone.
    bool focusList;
    QSize minimum;          // pixels
};

// The looks are static, so the reference returned stays valid after the call. RemarkLine leaves
// the switch and shares the last return, which gives the function a value on every path.
const PickerLook &pickerLook(PickListRole role)
{
    static const PickerLook subject{{240, 240, 150}, {250, 250, 240}, {0, 30, 0}, {0, 50, 50}, false, false, {400, 100}};
    static const PickerLook condition{{250, 250, 150}, {250, 250, 220}, {0, 30, 0}, {0, 50, 50}, false, false, {280, 100}};
    static const PickerLook staff{{250, 250, 100}, {250, 250, 180}, {0, 30, 0}, {0, 50, 50}, true, true, {117, 116}};
    static const PickerLook remark{{250, 250, 150}, {250, 250, 220}, {20, 30, 30}, {0, 50, 50}, false, false, {370, 100}};
    switch (role) {
    case PickListRole::Subject:
        return subject;
    case PickListRole::Condition:
        return condition;
    case PickListRole::Staff:
        return staff;
    case PickListRole::RemarkLine:
        break;
    }
    return remark;
}

// The three templates are driven by the same code, so each must have its edit and save button
// under the IDC_LISTEDIT ids.
int editorTemplate(PickListRole role)
{
    switch (role) {
    case PickListRole::Staff:
        return IDD_EDITSIGN;
    case PickListRole::RemarkLine:
        return IDD_LISTEDIT;
    case PickListRole::Subject:
    case PickListRole::Condition:
        break;
    }
    return IDD_EDITKENMEI;
}

// Gives the block back only when this computer holds it: an editor run
// without its block never frees another computer's.
void releaseOwnBlock(const QString &key)
{
    // An empty key marks a list that is edited without a block.
    if (key.isEmpty())
        return;
    QString holder;
    // This call passes false and serves to learn the holder's name; the one below passes true to
    // give the block back.
    LAN_BlockOut(key, false, &holder);
    if (holder == workPaths().computerName)
        LAN_BlockOut(key, true);
}

const PickList &conditionOrFirst(QChar letter)
{
    // A debug build stops at an unknown letter, while a release build goes on with list A.
    // CDlgSelectKenSub keeps the address of the result, so this must return a reference to a
    // lasting list, never to a copy.
    const PickList *l = conditionList(letter);
    Q_ASSERT_X(l, "conditionList", "unknown condition letter");
    return l ? *l : *conditionList(u'A');
}

} // namespace

// ---------------------------------------------------------------------------
// CListEditor

CListEditor::CListEditor(const PickList &list, QWidget *parent)
    : CDialogBase(editorTemplate(list.role), parent), m_list(list)
{
    // The base class is built before m_list, which is why the template is chosen from the
    // parameter's role.
    makePickerButton(*this, IDC_LISTEDIT_SAVE, 244);
    makePickerButton(*this, IDCANCEL, list.role == PickListRole::Staff ? 270 : 255);
    onCommand(IDC_LISTEDIT_SAVE, [this] { OnBnClickedButtonSave(); });
    onNotify(IDC_LISTEDIT_TEXT, Notify::SetFocus,
             [this] { platform::setImeMode(item(IDC_LISTEDIT_TEXT), platform::ImeMode::On); });
}

bool CListEditor::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(200, 230, 230));
    if (m_list.role == PickListRole::RemarkLine) {
        setStaticTextColor(QColor(30, 30, 70));
        setIcon(128);
    } else {
        setIcon(308);
    }
    // A list without a caption of its own keeps the one the dialog already has.
    if (!m_list.editorCaption.isEmpty())
        setCaption(m_list.editorCaption);
    if (m_list.role == PickListRole::Staff) {
        if (QWidget *edit = item(IDC_LISTEDIT_TEXT))
            edit->setFont(platform::pointFont(QStringLiteral("MS UI Gothic"), 120, platform::screenDpiY()));
    }

    // Taken before the limits below, since a new limit can resize the window and OnSize lays the
    // controls out from these margins.
    m_margins = {takeMargins(*this, IDC_LISTEDIT_TEXT, true, false, false),
                 takeMargins(*this, IDC_LISTEDIT_SAVE, false, true, true),
                 takeMargins(*this, IDCANCEL, false, true, true)};
    switch (m_list.role) {
    case PickListRole::Staff:
        setMinimumSize(140, 240);
        // The limit never cuts into the window's present width: at 260 pixels it may grow to 300,
        // at 320 it stays at 320.
        setMaximumWidth(qMax(300, width()));
        break;
    case PickListRole::RemarkLine:
        setMinimumSize(420, 190);
        break;
    case PickListRole::Subject:
    case PickListRole::Condition:
        setMinimumSize(200, 240);
        break;
    }

    // The staff editor is placed by m_bPlace alone, so a negative anchor still counts: a picker
    // whose left edge is 5 passes -5. The other editors ignore m_bPlace and need both coordinates
    // to be 0 or more.
    if (m_list.role == PickListRole::Staff) {
        if (m_bPlace) {
            platform::PickerPlacement rule;
            rule.xShift = 10;
            rule.flipGap = 0;   // near the bottom it ends at the anchor's top edge
            MoveWindow(QRect(platform::placePicker(platform::desktopRect(), size(), m_nPosX, m_nPosY, m_nPosDy, rule),
                             size()));
        }
    } else if (m_nPosX >= 0 && m_nPosY >= 0) {
        MoveWindow(QRect(platform::placePicker(platform::desktopRect(), size(), m_nPosX, m_nPosY, m_nPosDy), size()));
    }

    // Fills the edit first, so that moving the cursor to the end below finds the text.
    readSignFile();
    if (auto *edit = itemAs<CMultiLineEdit>(IDC_LISTEDIT_TEXT)) {
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        edit->ensureCursorVisible();
    }
    return false;
}

int CListEditor::readSignFile()
{
    QStringList lines;
    const PickListRead read = readPickList(pickListPath(m_list), lines);
    // Kept as read, empty lines included, because preparePickList and writePickList are given it
    // when saving. For the lines a, empty, b it holds three, the edit shows two and the function
    // returns 2.
    m_loaded = lines;
    // Remembered for writeSignFile, which refuses to save over a list whose content was never
    // shown.
    m_bUnreadable = read == PickListRead::Unreadable;
    QStringList shownLines;
    for (const QString &line : std::as_const(lines))
        if (!line.isEmpty())
            shownLines << line;
    // A line holding a control character is shown without it, said, and
    // written so by 保存 (the editor counts as changed).
    const sjis::ShownLines shown = sjis::linesWithoutControls(shownLines);
    QString text;
    for (const QString &line : shown.lines)
        text += line + QStringLiteral("\r\n");
    if (auto *edit = itemAs<CMultiLineEdit>(IDC_LISTEDIT_TEXT)) {
        edit->setText(text);
        // Must follow setText, so that only removed control characters, and not the filling, make
        // the text count as changed.
        edit->document()->setModified(!shown.message.isEmpty());
    }
    if (!shown.message.isEmpty())
        AfxMessageBox(shown.message, MB_OK | MB_ICONWARNING);
    // Any outcome other than Read gives -1, so an empty list that was read (0) differs from one
    // that was not.
    return read == PickListRead::Read ? int(shownLines.size()) : -1;
}

// Without an edit control this is false, and the save button then closes the editor without
// writing.
bool CListEditor::isModified() const
{
    const auto *edit = itemAs<CMultiLineEdit>(IDC_LISTEDIT_TEXT);
    return edit && edit->document()->isModified();
}

// The checks run in a fixed order: unreadable list, rejected text, long-line notices, then the
// write. Each failure returns false before m_loaded or the modified flag changes, so the next 保存
// goes through everything again.
bool CListEditor::writeSignFile()
{
    auto *edit = itemAs<CMultiLineEdit>(IDC_LISTEDIT_TEXT);
    if (!edit)
        return false;
    if (m_bUnreadable) {
        MessageBoxEx(m_list.fileText + QStringLiteral("を読み込めなかったため、保存出来ません。"),
                     QStringLiteral("ファイルオープンエラー"), MB_OK | MB_ICONWARNING);
        return false;
    }
    const PreparedPickList prepared = preparePickList(m_list, edit->text(), m_loaded);
    // Rejected text stops the save altogether; nothing is dropped from it silently, and the user
    // can correct it in the open editor.
    if (!prepared.rejected.isEmpty()) {
        AfxMessageBox(sjis::rejectedMessage(prepared.rejected), MB_OK | MB_ICONWARNING);
        return false;
    }
    // Every warning is answered before the file is locked or touched.
    if (m_list.warnsLongLines) {
        // One box for each long line: with longLines at 2 the same notice appears twice. It offers
        // only OK, so the save goes on afterwards.
        for (int i = 0; i < prepared.longLines; ++i)
            MessageBoxEx(QStringLiteral("文字数 %1バイトで適当に切り捨てます、\nご了解下さい。").arg(m_list.lineLimit),
                         QStringLiteral("文字数制限"), MB_OK | MB_ICONWARNING);
    }
    if (!writePickList(m_list, prepared.lines, m_loaded))
        return false;
    // From here on the written lines are the state that a later save is given as loaded.
    m_loaded = prepared.lines;
    edit->document()->setModified(false);
    return true;
}

void CListEditor::OnBnClickedButtonSave()
{
    if (!isModified()) {
        // Nothing to write. The staff editor tells its opener so.
        EndDialog(m_list.role == PickListRole::Staff ? IDCANCEL : IDOK);
        return;
    }
    if (writeSignFile())
        EndDialog(IDOK);
    // Otherwise the editor stays open with what was typed.
}

void CListEditor::OnSize(int cx, int cy)
{
    applyMargins(*this, m_margins, cx, cy);
}

void CListEditor::OnDestroy()
{
    // Reached however the editor closes, whether saved or cancelled, so the block does not outlast
    // the window.
    releaseOwnBlock(m_list.blockKey);
    CDialogBase::OnDestroy();
}

// The result tells whether the editor was run, not whether anything was saved: a cancelled editor
// also gives true. On false it has not been shown.
bool runListEditor(CListEditor &editor, QWidget *busyParent)
{
    const PickList &list = editor.list();
    if (!list.blockKey.isEmpty()) {
        QString holder;
        bool failed = false;
        if (!LAN_BlockIn(list.blockKey, &holder, &failed)) {
            // When the attempt itself failed, rather than finding another holder, no busy box is
            // shown here.
            if (!failed)
                showBlockBusyBox(busyParent, list.busyCaption, blockBusyText(), holder);
            return false;
        }
    }
    editor.DoModal();
    return true;
}

CDlgEditKenmei::CDlgEditKenmei(QChar docLetter, QWidget *parent)
    : CListEditor(subjectList(docLetter) ? *subjectList(docLetter) : *subjectList(u'S'), parent)
{
    // The initialiser above has already fallen back to the list of S for a letter without its own,
    // so this check only makes the mistake visible in a debug build.
    Q_ASSERT_X(subjectList(docLetter), "CDlgEditKenmei", "no subject list of its own");
}

CDlgEditKenSub::CDlgEditKenSub(QChar listLetter, QWidget *parent)
    : CListEditor(conditionOrFirst(listLetter), parent)
{
}

CDlgEditSign::CDlgEditSign(QWidget *parent) : CListEditor(staffList(), parent) {}

CDlgListEdit::CDlgListEdit(int line, QWidget *parent)
    : CListEditor(remarkLineList(line) ? *remarkLineList(line) : *remarkLineList(1), parent)
{
    Q_ASSERT_X(remarkLineList(line), "CDlgListEdit", "remark lines are 1 to 3");
}

// ---------------------------------------------------------------------------
// CListPicker

CListPicker::CListPicker(int templateId, QList<const PickList *> sources, const PickList *editable,
                         QWidget *parent)
    : CDialogBase(templateId, parent), m_sources(std::move(sources)), m_editable(editable)
{
    makePickerButton(*this, IDCANCEL, 270);
    makePickerButton(*this, IDC_PICK_CLEAR, 252);
    makePickerButton(*this, IDC_PICK_REGISTER, 251);
    // Must be done before OnInitDialog, which looks the list up as a CMyListBox to give it
    // m_pResult.
    replaceItem<CMyListBox>(IDC_PICK_LIST);
    // The label shows m_strLabel, which the caller sets before DoModal. In the subject template
    // the control keeps its own text.
    if (item(IDC_PICK_LABEL) && templateId != IDD_SELECTKENM)
        bindText(IDC_PICK_LABEL, &m_strLabel);
    onCommand(IDC_PICK_CLEAR, [this] { OnClear(); });
    onCommand(IDC_PICK_REGISTER, [this] { OnRegist(); });
}

// The editable list decides when there is one. A picker without it, such as the subject picker for
// D, takes the role of its first source, and one with no sources at all counts as Condition.
PickListRole CListPicker::role() const
{
    if (m_editable)
        return m_editable->role;
    return m_sources.isEmpty() ? PickListRole::Condition : m_sources.first()->role;
}

bool CListPicker::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    const PickerLook &look = pickerLook(role());
    setBackgroundColor(look.background);
    setStaticTextColor(look.staticText);
    setItemColors(IDC_PICK_LIST, look.listText, look.listBackground);
    if (auto *list = itemAs<CMyListBox>(IDC_PICK_LIST)) {
        list->setUniformItemSizes(true);
        list->m_pResult = &m_strResult;   // one click chooses
        if (role() == PickListRole::Staff)
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }

    // Taken before setMinimumSize, which may enlarge the window and so bring on OnSize.
    m_margins = {takeMargins(*this, IDC_PICK_LIST, true, false, false),
                 takeMargins(*this, IDC_PICK_CLEAR, false, true, true),
                 takeMargins(*this, IDCANCEL, false, true, true),
                 takeMargins(*this, IDC_PICK_REGISTER, false, false, true)};
    // Not every template has the label, so its margins are added only when it exists.
    if (item(IDC_PICK_LABEL))
        m_margins << takeMargins(*this, IDC_PICK_LABEL, false, false, true);
    setMinimumSize(look.minimum);

    if (m_nPosX >= 0 && m_nPosY >= 0) {
        const platform::PickerPlacement rule =
            look.pushedUp ? platform::PickerPlacement::pushedUp() : platform::PickerPlacement::common();
        MoveWindow(QRect(platform::placePicker(platform::desktopRect(), size(), m_nPosX, m_nPosY, m_nPosDy, rule),
                         size()));
    }
    // Without an editable list there is nothing to register into, and the button is hidden.
    showItem(IDC_PICK_REGISTER, m_editable != nullptr);

    loadList();
    if (auto *list = itemAs<CListBox>(IDC_PICK_LIST)) {
        if (look.focusList)
            list->setFocus();
        QStringList entries;
        for (int i = 0; i < list->GetCount(); ++i)
            entries << list->GetText(i);
        // Searched in the texts read back from the list, so the index found is a row even when
        // several sources were merged. A negative index leaves the selection as it is.
        const int found = findEntryPrefix(entries, m_strCurrent);
        if (found >= 0)
            list->SetCurSel(found);
    }
    return false;
}

// Refills the list from all sources in their order. Two sources with 4 and 2 entries give 6. A
// single source that reports a failure gives -1, and any entries that came with it are still shown
// but not counted.
int CListPicker::loadList()
{
    auto *list = itemAs<CListBox>(IDC_PICK_LIST);
    if (!list)
        return -1;
    // The list is filled again after the editor closes; without this the entries would stand in it
    // twice.
    list->ResetContent();
    int result = 0;
    for (const PickList *source : std::as_const(m_sources)) {
        QStringList entries;
        const int n = loadPickList(pickListPath(*source), entries);
        // Several lists together count their entries; a single one says
        // when its file could not be read.
        if (n < 0 && m_sources.size() == 1)
            result = -1;
        for (const QString &e : std::as_const(entries)) {
            list->item(list->AddString(e))->setSizeHint(QSize(0, 18));
            if (result >= 0)
                ++result;
        }
    }
    return result;
}

// Enter takes the current row, or cancels when there is none. Delete cancels as well and does not
// clear the field. Unlike in the unit picker, letters and digits do not close the window.
bool CListPicker::PreTranslateKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        auto *list = itemAs<CListBox>(IDC_PICK_LIST);
        const int sel = list ? list->GetCurSel() : -1;
        if (sel >= 0) {
            m_strResult = list->GetText(sel);
            EndDialog(IDOK);
        } else {
            EndDialog(IDCANCEL);
        }
        return true;
    }
    if (key == Qt::Key_Delete) {
        EndDialog(IDCANCEL);
        return true;
    }
    return false;
}

void CListPicker::OnClear()
{
    if (role() == PickListRole::Staff) {
        // The staff field is emptied through IDOK.
        m_strResult.clear();
        EndDialog(IDOK);
        return;
    }
    EndDialog(IDC_PICK_CLEAR);
}

// Passes on the picker's own corner as the editor's anchor. m_bPlace matters to the staff editor
// alone; the others go by the coordinates.
void CListPicker::OnRegist()
{
    if (!m_editable)
        return;
    CListEditor editor(*m_editable, this);
    editor.m_nPosX = geometry().left() - 10;
    editor.m_nPosY = geometry().top();
    editor.m_nPosDy = -10;
    editor.m_bPlace = 1;
    if (!runListEditor(editor, this))
        return;   // busy: the picker stays as it was
    // Done after a cancelled editor too, as runListEditor does not say whether anything was
    // written. The entry for m_strCurrent is not selected again.
    loadList();
}

void CListPicker::OnSize(int cx, int cy)
{
    applyMargins(*this, m_margins, cx, cy);
}

// For a letter without a subject list of its own the editable list is null: the picker still shows
// its sources but hides the register button.
CDlgSelectKenm::CDlgSelectKenm(QChar docLetter, QWidget *parent)
    : CListPicker(IDD_SELECTKENM, subjectPickerLists(docLetter), subjectList(docLetter), parent)
{
}

CDlgSelectKenSub::CDlgSelectKenSub(QChar listLetter, QWidget *parent)
    : CListPicker(IDD_SELECTKENSUB, {&conditionOrFirst(listLetter)}, &conditionOrFirst(listLetter), parent)
{
}

CDlgSelectSign::CDlgSelectSign(QWidget *parent) : CListPicker(IDD_SELECTSIGN, {&staffList()}, &staffList(), parent) {}

CDlgList::CDlgList(int line, QWidget *parent)
    : CListPicker(IDD_LIST, {remarkLineList(line) ? remarkLineList(line) : remarkLineList(1)},
                  remarkLineList(line) ? remarkLineList(line) : remarkLineList(1), parent)
{
}
