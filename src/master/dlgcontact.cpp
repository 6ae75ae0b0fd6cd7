#include "master/dlgcontact.h"

#include "controls/buttons.h"
#include "controls/pickeredit.h"
#include "master/pickerbuttons.h"
#include "master/picklistdialogs.h"
#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"
#include "platform/draw/fonts.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgcontact.h"
#include "resources/ids/listpicker.h"

#include <QValidator>

namespace {

constexpr int kLineEdits[3] = {IDC_CONTACT_LINE1, IDC_CONTACT_LINE2, IDC_CONTACT_LINE3};
constexpr int kPickButtons[3] = {IDC_CONTACT_PICK1, IDC_CONTACT_PICK2, IDC_CONTACT_PICK3};
constexpr int kLabels[3] = {IDC_CONTACT_LABEL1, IDC_CONTACT_LABEL2, IDC_CONTACT_LABEL3};

// Refuses every change that would put "<>" (the separator of the remarks)
// or TAB into a line, typed or pasted.
class RemarkLineValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        return input.contains(QStringLiteral("<>")) || input.contains(u'\t') ? Invalid : Acceptable;
    }
};

CDlgContact *boxOf(CPickerEdit &edit)
{
    return dynamic_cast<CDlgContact *>(CDialogBase::ownerOf(&edit));
}

// Line 1, 2 or 3 of the box: it takes no click while the box
// is read-only; a double click or F4, F11, F12 opens the line's list, and
// the keys go no further either way.
PickerEditRow remarkLine(int line)
{
    return {
        .pick =
            [line](CPickerEdit &e) {
                if (CDlgContact *box = boxOf(e))
                    box->pickLine(line);
            },
        .isLocked =
            [](CPickerEdit &e) {
                const CDlgContact *box = boxOf(e);
                return !box || box->isReadOnly();
            },
        .press = PickerPress::EditWhenFree,
        .imeOnClick = true,
        .doubleClick = PickerDoubleClick::Pick,
        .keysPick = true,
    };
}

const PickerEditRow kRemarkLines[3] = {remarkLine(1), remarkLine(2), remarkLine(3)};

} // namespace

// ---------------------------------------------------------------------------
// CDlgContact

CDlgContact::CDlgContact(QWidget *parent) : CDialogBase(IDD_CONTACT, parent)
{
    for (int i = 0; i < 3; ++i) {
        if (auto *edit = replaceItem<CPickerEdit>(kLineEdits[i])) {
            edit->setRow(kRemarkLines[i]);
            edit->setValidator(new RemarkLineValidator(edit));
        }
        if (auto *b = makePickerButton(*this, kPickButtons[i], 243))
            b->setText(QString());
        const int line = i + 1;
        onCommand(kPickButtons[i], [this, line] { pickLine(line); });
        onNotify(kLineEdits[i], Notify::KillFocus, [this, line] { cutLine(line); });
    }
    makePickerButton(*this, IDC_CONTACT_SAVE, 244);
    makePickerButton(*this, IDCANCEL, 270);
    onCommand(IDC_CONTACT_SAVE, [this] { OnBnClickedButtonSave(); });
}

void CDlgContact::setDocument(QChar letter, QString *remarks, bool submitted, bool locked)
{
    m_cHow = letter;
    m_pRemarks = remarks;
    m_bSubmitted = submitted;
    m_bLocked = locked;
}

bool CDlgContact::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(230, 240, 220));
    setStaticTextColor(QColor(0, 50, 50));
    const QFont labelFont = platform::pointFont(QStringLiteral("ＭＳ ゴシック"), 90, platform::screenDpiY());
    for (int id : kLabels)
        if (QWidget *label = item(id))
            label->setFont(labelFont);

    const QRect desk = platform::desktopRect();
    MoveWindow(QRect(QPoint(desk.x() + (desk.width() - width()) / 5, desk.y() + (desk.height() - height()) / 5),
                     size()));

    m_snapshot = splitRemarks(m_pRemarks ? *m_pRemarks : QString());
    for (int i = 0; i < 3; ++i) {
        // A line stored by another computer may hold what a line here never
        // takes; the box shows it as it may be saved.
        m_snapshot.lines[i] = cleanRemarkLine(m_snapshot.lines[i]);
        setItemText(kLineEdits[i], m_snapshot.lines[i]);
    }
    setCheck(IDC_CONTACT_COLOUR, m_snapshot.ink ? 1 : 0);

    if (isReadOnly()) {
        enableItem(IDC_CONTACT_COLOUR, false);
        enableItem(IDC_CONTACT_SAVE, false);
        for (int i = 0; i < 3; ++i) {
            enableItem(kPickButtons[i], false);
            if (auto *edit = itemAs<QLineEdit>(kLineEdits[i])) {
                edit->setReadOnly(true);
                edit->setFocusPolicy(Qt::NoFocus);
            }
        }
    }
    setToolTip(IDC_CONTACT_COLOUR, QStringLiteral("チェック無しなら、黒色で印刷されます。"));
    return true;
}

RemarksParts CDlgContact::current() const
{
    RemarksParts r;
    for (int i = 0; i < 3; ++i)
        r.lines[i] = itemText(kLineEdits[i]);
    r.ink = isChecked(IDC_CONTACT_COLOUR) == 1;
    return r;
}

void CDlgContact::cutLine(int line)
{
    const int id = kLineEdits[line - 1];
    const QString text = itemText(id);
    if (sjis::byteLength(text) > kRemarkLineLimit)
        setItemText(id, sjis::cutToBytes(text, kRemarkLineLimit));
}

void CDlgContact::pickLine(int line)
{
    if (isReadOnly() || line < 1 || line > 3)
        return;
    auto *edit = itemAs<QLineEdit>(kLineEdits[line - 1]);
    if (!edit)
        return;
    CDlgList picker(line, this);
    picker.m_strLabel = QStringLiteral("%1行目フィールド").arg(line);
    picker.m_strCurrent = edit->text();
    const QPoint at = edit->mapToGlobal(QPoint(0, 0));
    picker.m_nPosX = at.x();
    picker.m_nPosY = at.y();
    picker.m_nPosDy = -2;
    switch (picker.DoModal()) {
    case IDOK:
        edit->setText(sjis::cutToBytes(cleanRemarkLine(picker.m_strResult), kRemarkLineLimit));
        break;
    case IDC_PICK_CLEAR:
        edit->clear();
        break;
    default:
        break;
    }
}

bool CDlgContact::writeContactFile()
{
    if (isReadOnly())
        return false;
    RemarksParts r = current();
    QString rejected;
    sjis::ControlsTakenOut taken;
    for (int i = 0; i < 3; ++i) {
        QString &line = r.lines[i];
        if (line == m_snapshot.lines[i])
            continue;   // as read or last saved: its bytes go back as they came
        // A control character another computer stored in the line goes with
        // the edit, said once; one the edit brought in is refused as typing.
        const QString edited =
            taken.takeHeld(QStringLiteral("備考欄 %1行").arg(i + 1), m_snapshot.lines[i], cleanRemarkLine(line));
        const sjis::Storable s = sjis::makeStorable(edited);
        for (QChar c : s.rejected)
            if (!rejected.contains(c))
                rejected += c;
        line = sjis::cutToBytes(s.text, kRemarkLineLimit);
    }
    if (!rejected.isEmpty()) {
        AfxMessageBox(sjis::rejectedMessage(rejected), MB_OK | MB_ICONWARNING);
        return false;
    }
    // The document takes the remarks together with the default: a save that
    // failed changes neither.
    if (!writeContFile(m_cHow, r))
        return false;
    if (m_pRemarks)
        *m_pRemarks = joinRemarks(r);
    for (int i = 0; i < 3; ++i)
        setItemText(kLineEdits[i], r.lines[i]);
    m_snapshot = r;
    if (!taken.isEmpty())
        AfxMessageBox(taken.message(), MB_OK | MB_ICONWARNING);
    return true;
}

void CDlgContact::OnBnClickedButtonSave()
{
    if (!writeContactFile())
        return;
    AfxMessageBox(QStringLiteral("現在の内容を保存しました。　"), MB_OK);
    EndDialog(IDOK);
}

void CDlgContact::OnOK()
{
    // Enter moves on; the box never closes on it.
    NextDlgCtrl();
}

void CDlgContact::OnCancel()
{
    if (isReadOnly()) {
        EndDialog(IDOK);
        return;
    }
    const RemarksParts now = current();
    if (now.ink == m_snapshot.ink && now.lines == m_snapshot.lines) {
        EndDialog(IDOK);
        return;
    }
    switch (MessageBoxEx(QStringLiteral("内容を、保存しますか？"), QStringLiteral("保存"),
                         MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // A failed save has said why; the box stays open with the lines.
        if (writeContactFile()) {
            AfxMessageBox(QStringLiteral("現在の内容を保存しました。　"), MB_OK);
            EndDialog(IDOK);
        }
        break;
    case IDNO:
        EndDialog(IDOK);
        break;
    default:
        break;   // the box stays open
    }
}
