#include "editors/common/dlgmitumorisub.h"

#include "controls/buttons.h"
#include "master/fieldpickers.h"
#include "master/pickerbuttons.h"
#include "model/docconversion.h"
#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"
#include "platform/draw/fonts.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgmitumorisub.h"

#include <QApplication>
#include <QLineEdit>

namespace {

struct ConditionControls {
    int edit;
    int label;
    int picker;
    const char16_t *name;   // the picker's title
};
// In the order of the four conditions, which are the phrase lists A-D.
constexpr ConditionControls kControls[4] = {
    {IDC_COND_DELIVERY, IDC_COND_DELIVERY_LABEL, IDC_COND_DELIVERY_PICK, u"納期日"},
    {IDC_COND_PLACE, IDC_COND_PLACE_LABEL, IDC_COND_PLACE_PICK, u"納入場所"},
    {IDC_COND_PAYMENT, IDC_COND_PAYMENT_LABEL, IDC_COND_PAYMENT_PICK, u"支払方法"},
    {IDC_COND_VALIDITY, IDC_COND_VALIDITY_LABEL, IDC_COND_VALIDITY_PICK, u"有効期限"},
};

} // namespace

CDlgMitumoriSub::CDlgMitumoriSub(QWidget *parent) : CDialogBase(IDD_CONDITIONS, parent)
{
    makePickerButton(*this, IDC_COND_SAVE, 244);
    makePickerButton(*this, IDCANCEL, 270);
    for (int i = 0; i < 4; ++i) {
        makePickerButton(*this, kControls[i].picker, 240);
        if (auto *edit = replaceItem<CPickerEdit>(kControls[i].edit))
            makeConditionEdit(*edit, ConditionLists::Conditions, i);
        onCommand(kControls[i].picker, [this, i] { selectKenSub(i); });
        bindText(kControls[i].edit, &m_strCondition[i]);
        onNotify(kControls[i].edit, Notify::KillFocus, [this, i] { OnEnKillfocusCondition(i); });
    }
    onCommand(IDC_COND_SAVE, [this] { OnBnClickedButtonSave(); });
    // Enter moves on instead of closing: the dialog closes by 保存 or 閉じる.
    onCommand(IDOK, [this] { NextDlgCtrl(); });
}

void CDlgMitumoriSub::setConditions(const QStringList &manage)
{
    for (int i = 0; i < 4; ++i)
        m_strCondition[i] = m_strLoaded[i] = manage.value(kConditionSlots[i]);
}

void CDlgMitumoriSub::takeConditions(QStringList &manage) const
{
    while (manage.size() < kConditionSlots[3] + 1)
        manage.append(QString());
    for (int i = 0; i < 4; ++i)
        manage[kConditionSlots[i]] = m_strCondition[i];
}

bool CDlgMitumoriSub::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(230, 240, 230));
    setStaticTextColor(QColor(0, 20, 50));
    const QFont font = platform::pointFont(QStringLiteral("ＭＳ ゴシック"), 100, platform::screenDpiY());
    for (const ConditionControls &c : kControls) {
        if (QWidget *label = item(c.label))
            label->setFont(font);
    }

    // One fifth of the free space of the desktop.
    const QRect desktop = platform::desktopRect();
    MoveWindow(QRect(QPoint(desktop.left() + (desktop.width() - width()) / 5,
                            desktop.top() + (desktop.height() - height()) / 5),
                     size()));

    const bool editable = !m_bSubmitted && !m_bWorking;
    enableItem(IDC_COND_SAVE, editable);
    // A submitted or held document's conditions are shown, never taken:
    // nothing can be typed that would have to be refused later.
    for (const ConditionControls &c : kControls) {
        if (auto *edit = itemAs<QLineEdit>(c.edit))
            edit->setReadOnly(!editable);
        enableItem(c.picker, editable);
    }
    return true;
}

void CDlgMitumoriSub::selectKenSub(int index)
{
    if (index < 0 || index > 3 || m_bSubmitted || m_bWorking || isEnded())
        return;
    auto *edit = itemAs<QLineEdit>(kControls[index].edit);
    const FieldPick pick = pickCondition(edit, QChar(u'A' + index), QString::fromUtf16(kControls[index].name),
                                         edit ? edit->text() : QString());
    // Into the edit only: the texts take it at the next exchange, which cuts
    // a phrase longer than the limit.
    pick.applyTo(edit);
}

void CDlgMitumoriSub::exchangeConditions()
{
    QString before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = m_strCondition[i];
    if (!updateData(true))
        return;
    for (int i = 0; i < 4; ++i) {
        // A condition as the document holds it goes back as it stands (a
        // control character another program stored in it included).
        if (m_strCondition[i] == m_strLoaded[i])
            continue;
        QString text = sjis::stripLineBreaksAndTabs(m_strCondition[i]);
        const sjis::Storable storable = sjis::makeStorable(text);
        if (!storable.ok()) {
            // The field goes back to what it held before the refused text.
            m_strCondition[i] = before[i];
            setItemText(kControls[i].edit, before[i]);
            AfxMessageBox(sjis::rejectedMessage(storable.rejected), MB_OK | MB_ICONWARNING);
            continue;
        }
        text = storable.text;
        const bool tooLong = sjis::byteLength(text) > kConditionBytes;
        if (tooLong)
            text = sjis::cutToBytes(text, kConditionBytes);
        if (text != m_strCondition[i]) {
            m_strCondition[i] = text;
            setItemText(kControls[i].edit, text);
        }
        if (tooLong)
            MessageBoxEx(QStringLiteral("文字数 %1バイトで、適当に切り捨てます、\nご了解下さい。").arg(kConditionBytes),
                         QStringLiteral("文字数制限"), MB_OK | MB_ICONWARNING);
    }
}

void CDlgMitumoriSub::OnEnKillfocusCondition(int /*index*/)
{
    if (isEnded())
        return;
    exchangeConditions();
}

bool CDlgMitumoriSub::isChanged()
{
    // Nothing typed here may reach a submitted document or one another
    // computer holds.
    if (m_bWorking || m_bSubmitted)
        return false;
    m_bChanged = true;
    exchangeConditions();
    for (int i = 0; i < 4; ++i) {
        if (m_strCondition[i] != m_strLoaded[i])
            return true;
    }
    m_bChanged = false;
    return false;
}

void CDlgMitumoriSub::OnBnClickedButtonSave()
{
    if (isChanged())
        EndDialog(IDOK);
}

void CDlgMitumoriSub::OnCancel()
{
    if (!isChanged()) {
        EndDialog(IDNO);
        return;
    }
    const int answer = MessageBoxEx(QStringLiteral("内容は更新されてます、保存しますか？"), QStringLiteral("保存"),
                                    MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return;
    if (answer == IDYES) {
        EndDialog(IDOK);
        return;
    }
    for (int i = 0; i < 4; ++i)
        m_strCondition[i] = m_strLoaded[i];
    (void)updateData(false);
    m_bChanged = false;
    EndDialog(IDNO);
}

std::optional<QStringList> runConditionsDialog(QWidget *parent, const QStringList &conditions, bool submitted,
                                               bool held)
{
    CDlgMitumoriSub dlg(parent);
    for (int i = 0; i < 4; ++i)
        dlg.m_strCondition[i] = dlg.m_strLoaded[i] = conditions.value(i);
    dlg.m_bSubmitted = submitted;
    dlg.m_bWorking = held;
    dlg.DoModal();
    if (!dlg.m_bChanged)
        return std::nullopt;
    QStringList out;
    for (const QString &text : dlg.m_strCondition)
        out << text;
    return out;
}
