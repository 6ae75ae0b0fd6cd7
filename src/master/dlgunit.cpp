/*
 * Lets the user choose a unit for a cell from the shared list, and edit that list as plain text.
 * The picker loads the list, preselects the cell's text and ends with IDOK once m_strUnit holds
 * the choice, which may be empty. Its register button takes the named block, runs the editor
 * modally and then reloads the list. The editor reads the file into its edit, writes it back only
 * when the edit counts as modified, and frees the block when its window is destroyed.
 */
#include "master/dlgunit.h"

#include "controls/blockbusy.h"
#include "controls/mylistbox.h"
#include "master/controlmargins.h"
#include "master/pickerbuttons.h"
#include "model/unitlist.h"
#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"
#include "platform/draw/fonts.h"
#include "platform/win/ime.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgeditunit.h"
#include "resources/ids/dlgunit.h"
#include "store/lan.h"
#include "store/workfolders.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

// OnRegist takes the block by this name and CDlgEditUnit::OnDestroy frees it, so both must go on
// using the same string.
const QString kUnitBlock = QStringLiteral("_UNIT_");

} // namespace

void showUnitBusy(QWidget *parent, const QString &holder)
{
    showBlockBusyBox(parent, QStringLiteral("単位の設定中"), blockBusyText(), holder);
}

// ---------------------------------------------------------------------------
// CDlgEditUnit

CDlgEditUnit::CDlgEditUnit(QWidget *parent) : CDialogBase(IDD_EDITUNIT, parent)
{
    makePickerButton(*this, IDC_EDITUNIT_SAVE, 244);
    makePickerButton(*this, IDCANCEL, 270);
    onCommand(IDC_EDITUNIT_SAVE, [this] { OnBnClickedButtonSave(); });
    onNotify(IDC_EDITUNIT_TEXT, Notify::SetFocus,
             [this] { platform::setImeMode(item(IDC_EDITUNIT_TEXT), platform::ImeMode::On); });
}

bool CDlgEditUnit::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(200, 230, 230));
    setIcon(308);
    if (QWidget *edit = item(IDC_EDITUNIT_TEXT))
        edit->setFont(platform::pointFont(QStringLiteral("MS UI Gothic"), 120, platform::screenDpiY()));

    // Measured before the size limits below are set: Qt resizes a window that breaks a new limit,
    // and OnSize then lays the controls out from these margins.
    m_margins = {takeMargins(*this, IDC_EDITUNIT_TEXT, true, false, false),
                 takeMargins(*this, IDC_EDITUNIT_SAVE, false, true, true),
                 takeMargins(*this, IDCANCEL, false, true, true)};
    setMinimumSize(140, 240);
    setMaximumWidth(240);

    // Without m_bPlace the anchor is ignored. The move hands size() back unchanged, so it changes
    // the position alone.
    if (m_bPlace == 1) {
        platform::PickerPlacement rule;
        rule.xShift = 10;
        rule.flipGap = 0;   // near the bottom it ends at the anchor's top edge
        const QPoint at = platform::placePicker(platform::desktopRect(), size(), m_nPosX, m_nPosY, m_nPosDy, rule);
        MoveWindow(QRect(at, size()));
    }

    // The text has to be in the edit before the cursor is sent to its end.
    readSignFile();
    if (auto *edit = itemAs<CMultiLineEdit>(IDC_EDITUNIT_TEXT)) {
        edit->setFocus();
        edit->moveCursor(QTextCursor::End);
        edit->ensureCursorVisible();
    }
    return false;
}

int CDlgEditUnit::readSignFile()
{
    QStringList lines;
    const int n = readUnitFile(getUnitDst(), lines);
    // Set anew at each read. It bars writeSignFile, since the edit of a failed read does not show
    // what the file holds and saving it would lose the list.
    m_bUnreadable = n == kUnitFileUnreadable;
    // A line holding a control character is shown without it, said, and
    // written so by 保存 (the editor counts as changed).
    const sjis::ShownLines shown = sjis::linesWithoutControls(lines);
    QString text;
    for (const QString &line : shown.lines)
        text += line + QStringLiteral("\r\n");
    if (auto *edit = itemAs<CMultiLineEdit>(IDC_EDITUNIT_TEXT)) {
        edit->setText(text);
        // Set after setText, so that filling the edit does not count as a change. When no control
        // character was found the message is empty, the flag is false and 保存 closes without
        // writing.
        edit->document()->setModified(!shown.message.isEmpty());
    }
    if (!shown.message.isEmpty())
        AfxMessageBox(shown.message, MB_OK | MB_ICONWARNING);
    return n;
}

int CDlgEditUnit::writeSignFile()
{
    auto *edit = itemAs<CMultiLineEdit>(IDC_EDITUNIT_TEXT);
    if (!edit)
        return 0;
    if (m_bUnreadable) {
        MessageBoxEx(QStringLiteral("単位リストファイルを読み込めなかったため、保存出来ません。"),
                     QStringLiteral("ファイルオープンエラー"), MB_OK | MB_ICONWARNING);
        return 0;
    }
    // readSignFile ends each line with this pair, so two lines come back from the split as three
    // strings, the last one empty.
    const QStringList lines = edit->text().split(QStringLiteral("\r\n"));
    return writeUnitFile(getUnitDst(), lines);
}

// An untouched edit ends with IDCANCEL and the file is not written.
void CDlgEditUnit::OnBnClickedButtonSave()
{
    auto *edit = itemAs<CMultiLineEdit>(IDC_EDITUNIT_TEXT);
    if (edit && edit->document()->isModified()) {
        // A list that could not be read is refused and the editor stays open
        // with what was typed; any other failure has told the user, and the
        // editor closes all the same.
        if (!writeSignFile() && m_bUnreadable)
            return;
        EndDialog(IDOK);
    } else {
        EndDialog(IDCANCEL);
    }
}

void CDlgEditUnit::OnSize(int cx, int cy)
{
    applyMargins(*this, m_margins, cx, cy);
}

void CDlgEditUnit::OnDestroy()
{
    // The block is freed here without asking who holds it, so whoever opens the editor must have
    // taken it first.
    LAN_BlockOut(kUnitBlock, true);
    CDialogBase::OnDestroy();
}

// ---------------------------------------------------------------------------
// CDlgUnit

CDlgUnit::CDlgUnit(QWidget *parent) : CDialogBase(IDD_UNIT, parent)
{
    makePickerButton(*this, IDC_UNIT_CLEAR_CELL, 252);
    makePickerButton(*this, IDCANCEL, 270);
    makePickerButton(*this, IDC_UNIT_REGISTER, 251);
    // OnInitDialog looks the list up as a CMyListBox to set m_pResult, so the swap must be done by
    // then.
    replaceItem<CMyListBox>(IDC_UNIT_LIST);
    // Clearing is a choice too: it ends with IDOK and an empty m_strUnit, which the opener can
    // tell from IDCANCEL.
    onCommand(IDC_UNIT_CLEAR_CELL, [this] {
        m_strUnit.clear();
        EndDialog(IDOK);
    });
    onCommand(IDC_UNIT_REGISTER, [this] { OnRegist(); });
}

bool CDlgUnit::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(250, 250, 240));
    setItemColors(IDC_UNIT_LIST, QColor(0, 30, 0), QColor(250, 250, 240));
    if (auto *list = itemAs<CMyListBox>(IDC_UNIT_LIST)) {
        list->setUniformItemSizes(true);
        list->m_pResult = &m_strUnit;   // one click chooses
    }

    // A negative coordinate means no anchor, and the picker is then not moved.
    if (m_nPosX >= 0 && m_nPosY >= 0) {
        const QPoint at = platform::placePicker(platform::desktopRect(), size(), m_nPosX, m_nPosY, m_nPosDy,
                                                platform::PickerPlacement::pushedUp());
        MoveWindow(QRect(at, size()));
    }

    // The move above kept the size, so these are still the margins of the unmoved layout. They
    // must be taken before the limits below, which may resize the window.
    m_margins = {takeMargins(*this, IDC_UNIT_LIST, true, false, false),
                 takeMargins(*this, IDC_UNIT_CLEAR_CELL, false, true, true),
                 takeMargins(*this, IDCANCEL, false, true, true),
                 takeMargins(*this, IDC_UNIT_REGISTER, false, false, true)};
    setMinimumSize(80, 180);
    setMaximumWidth(300);

    loadUnitList();
    if (auto *list = itemAs<CListBox>(IDC_UNIT_LIST)) {
        list->setFocus();
        // The names are read back from the list, so the index found is a row of the list whatever
        // order AddString gave them. A negative index selects nothing.
        if (!m_strCurrent.isEmpty()) {
            QStringList units;
            for (int i = 0; i < list->GetCount(); ++i)
                units << list->GetText(i);
            const int found = findUnitPrefix(units, m_strCurrent);
            if (found >= 0)
                list->SetCurSel(found);
        }
    }
    return false;
}

int CDlgUnit::loadUnitList()
{
    QStringList units;
    // The leading :: reaches the free function, which this member hides. A result of -1 still
    // comes with the default units, so the list is filled whatever n is.
    const int n = ::loadUnitList(getUnitDst(), units);
    if (auto *list = itemAs<CListBox>(IDC_UNIT_LIST)) {
        list->ResetContent();
        for (const QString &u : units)
            list->item(list->AddString(u))->setSizeHint(QSize(0, 18));
    }
    return n;
}

// An index outside the list is ignored and the picker stays open.
void CDlgUnit::choose(int index)
{
    auto *list = itemAs<CListBox>(IDC_UNIT_LIST);
    if (!list || index < 0 || index >= list->GetCount())
        return;
    m_strUnit = list->GetText(index);
    EndDialog(IDOK);
}

bool CDlgUnit::PreTranslateKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        auto *list = itemAs<CListBox>(IDC_UNIT_LIST);
        const int sel = list ? list->GetCurSel() : -1;
        if (sel >= 0)
            choose(sel);
        else
            EndDialog(IDCANCEL);
        return true;
    }
    // Typing goes to the cell: the picker steps aside. Digits and letters of
    // the main keyboard only, as the system's virtual keys 0x30 to 0x5A.
    const bool typing = !(event->modifiers() & Qt::KeypadModifier)
                        && ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z));
    // Backspace and Delete close the picker from either part of the keyboard. A 5 on the number
    // pad carries KeypadModifier, so it is not typing and falls through to false.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete || typing) {
        EndDialog(IDCANCEL);
        return true;
    }
    return false;
}

void CDlgUnit::OnSize(int cx, int cy)
{
    applyMargins(*this, m_margins, cx, cy);
}

void CDlgUnit::OnRegist()
{
    QString holder;
    bool failed = false;
    // A refusal comes in two forms: the block is held, and the busy box names the holder, or the
    // attempt itself failed, and no box is shown here. The editor opens in neither case.
    if (!LAN_BlockIn(kUnitBlock, &holder, &failed)) {
        if (!failed)
            showUnitBusy(this, holder);
        return;
    }
    CDlgEditUnit editor(this);
    editor.m_nPosX = geometry().left() - 10;
    editor.m_nPosY = geometry().top();
    editor.m_nPosDy = -10;
    editor.m_bPlace = 1;
    editor.DoModal();
    // Done whatever the editor returned. The preselection of OnInitDialog is not repeated.
    loadUnitList();
}
