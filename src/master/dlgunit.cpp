#include "master/dlgunit.h"

#include "controls/blockbusy.h"
#include "controls/mylistbox.h"
#include "master/pickerbuttons.h"
#include "model/unitlist.h"
#include "platform/draw/fonts.h"
#include "platform/win/ime.h"
#include "platform/win/placement.h"
#include "store/lan.h"
#include "store/workfolders.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {

constexpr int kUnitEdit = 1133;
constexpr int kSave = 1063;
constexpr int kList = 1112;
constexpr int kClearCell = 1010;
constexpr int kRegister = 1012;

const QString kUnitBlock = QStringLiteral("_UNIT_");

ControlMargins takeMargins(const CDialogBase &dlg, int id, bool stretch, bool right, bool bottom)
{
    ControlMargins m;
    m.id = id;
    m.start = dlg.itemRect(id);
    m.client = dlg.size();
    m.stretchX = m.stretchY = stretch;
    m.anchorRight = right;
    m.anchorBottom = bottom;
    return m;
}

void applyMargins(CDialogBase &dlg, const QList<ControlMargins> &margins, int cx, int cy)
{
    for (const ControlMargins &m : margins) {
        QRect r = m.start;
        const int dx = cx - m.client.width();
        const int dy = cy - m.client.height();
        if (m.stretchX)
            r.setWidth(qMax(0, r.width() + dx));
        else if (m.anchorRight)
            r.moveLeft(r.left() + dx);
        if (m.stretchY)
            r.setHeight(qMax(0, r.height() + dy));
        else if (m.anchorBottom)
            r.moveTop(r.top() + dy);
        dlg.moveItem(m.id, r);
    }
}

} // namespace

void showUnitBusy(QWidget *parent, const QString &holder)
{
    showBlockBusyBox(parent, QStringLiteral("単位の設定中"), blockBusyText(), holder);
}

// ---------------------------------------------------------------------------
// CDlgEditUnit

CDlgEditUnit::CDlgEditUnit(QWidget *parent) : CDialogBase(217, parent)
{
    makePickerButton(*this, kSave, 244);
    makePickerButton(*this, IDCANCEL, 270);
    onCommand(kSave, [this] { OnBnClickedButtonSave(); });
    onNotify(kUnitEdit, Notify::SetFocus, [this] { platform::setImeMode(item(kUnitEdit), platform::ImeMode::On); });
}

bool CDlgEditUnit::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(200, 230, 230));
    setIcon(308);
    if (QWidget *edit = item(kUnitEdit))
        edit->setFont(platform::pointFont(QStringLiteral("MS UI Gothic"), 120, platform::screenDpiY()));

    m_margins = {takeMargins(*this, kUnitEdit, true, false, false),
                 takeMargins(*this, kSave, false, true, true),
                 takeMargins(*this, IDCANCEL, false, true, true)};
    setMinimumSize(140, 240);
    setMaximumWidth(240);

    if (m_bPlace == 1) {
        platform::PickerPlacement rule;
        rule.xShift = 10;
        rule.flipGap = 0;   // near the bottom it ends at the anchor's top edge
        const QPoint at = platform::placePicker(platform::desktopRect(), size(), m_nPosX, m_nPosY, m_nPosDy, rule);
        MoveWindow(QRect(at, size()));
    }

    readSignFile();
    if (auto *edit = itemAs<CMultiLineEdit>(kUnitEdit)) {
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
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    if (auto *edit = itemAs<CMultiLineEdit>(kUnitEdit)) {
        edit->setText(text);
        edit->document()->setModified(false);
    }
    return n;
}

int CDlgEditUnit::writeSignFile()
{
    auto *edit = itemAs<CMultiLineEdit>(kUnitEdit);
    if (!edit)
        return 0;
    const QStringList lines = edit->text().split(QStringLiteral("\r\n"));
    return writeUnitFile(getUnitDst(), lines);
}

void CDlgEditUnit::OnBnClickedButtonSave()
{
    auto *edit = itemAs<CMultiLineEdit>(kUnitEdit);
    if (edit && edit->document()->isModified()) {
        writeSignFile();   // a failure has told the user; the editor closes all the same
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
    LAN_BlockOut(kUnitBlock, true);
    CDialogBase::OnDestroy();
}

// ---------------------------------------------------------------------------
// CDlgUnit

CDlgUnit::CDlgUnit(QWidget *parent) : CDialogBase(167, parent)
{
    makePickerButton(*this, kClearCell, 252);
    makePickerButton(*this, IDCANCEL, 270);
    makePickerButton(*this, kRegister, 251);
    replaceItem<CMyListBox>(kList);
    onCommand(kClearCell, [this] {
        m_strUnit.clear();
        EndDialog(IDOK);
    });
    onCommand(kRegister, [this] { OnRegist(); });
}

bool CDlgUnit::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(250, 250, 240));
    setItemColors(kList, QColor(0, 30, 0), QColor(250, 250, 240));
    if (auto *list = itemAs<CMyListBox>(kList)) {
        list->setUniformItemSizes(true);
        list->m_pResult = &m_strUnit;   // one click chooses
    }

    if (m_nPosX >= 0 && m_nPosY >= 0) {
        const QPoint at = platform::placePicker(platform::desktopRect(), size(), m_nPosX, m_nPosY, m_nPosDy,
                                                platform::PickerPlacement::pushedUp());
        MoveWindow(QRect(at, size()));
    }

    m_margins = {takeMargins(*this, kList, true, false, false),
                 takeMargins(*this, kClearCell, false, true, true),
                 takeMargins(*this, IDCANCEL, false, true, true),
                 takeMargins(*this, kRegister, false, false, true)};
    setMinimumSize(80, 180);
    setMaximumWidth(300);

    loadUnitList();
    if (auto *list = itemAs<CListBox>(kList)) {
        list->setFocus();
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
    const int n = ::loadUnitList(getUnitDst(), units);
    if (auto *list = itemAs<CListBox>(kList)) {
        list->ResetContent();
        for (const QString &u : units) {
            auto *it = new QListWidgetItem(u, list);
            it->setSizeHint(QSize(0, 18));
        }
    }
    return n;
}

void CDlgUnit::choose(int index)
{
    auto *list = itemAs<CListBox>(kList);
    if (!list || index < 0 || index >= list->GetCount())
        return;
    m_strUnit = list->GetText(index);
    EndDialog(IDOK);
}

bool CDlgUnit::PreTranslateKey(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        auto *list = itemAs<CListBox>(kList);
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
    if (!LAN_BlockIn(kUnitBlock, &holder)) {
        showUnitBusy(this, holder);
        return;
    }
    CDlgEditUnit editor(this);
    editor.m_nPosX = geometry().left() - 10;
    editor.m_nPosY = geometry().top();
    editor.m_nPosDy = -10;
    editor.m_bPlace = 1;
    editor.DoModal();
    loadUnitList();
}
