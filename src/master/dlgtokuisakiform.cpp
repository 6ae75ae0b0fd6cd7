#include "master/dlgtokuisakiform.h"
#include "master/postcodeconvert.h"

#include "master/pickerbuttons.h"
#include "print/dlgprintviewpost.h"
#include "resources/ids/dlgtokuisakiform.h"
#include "store/lan.h"
#include "store/postcode.h"
#include "store/sharedroutines.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"
#include "platform/win/controls.h"
#include "platform/win/ime.h"

#include <QComboBox>

namespace {

// The control of each field, in field order.
const int kFieldControls[ClientFieldCount] = {
    IDC_TKFORM_READING, IDC_TKFORM_NAME, IDC_TKFORM_POSTCODE, IDC_TKFORM_ADDRESS, IDC_TKFORM_TEL,
    IDC_TKFORM_FAX,     IDC_TKFORM_MAIL, IDC_TKFORM_OTHER,    IDC_TKFORM_HONOR,   IDC_TKFORM_ADDRESS2,
};
const QStringList kHonors = {QStringLiteral("様"), QStringLiteral("御中"), QStringLiteral("宛")};
const QString kSaveCaption = QStringLiteral("保　存");

} // namespace

CDlgTokuisakiForm::CDlgTokuisakiForm(QStringList *record, QWidget *parent)
    : CDialogBase(IDD_TOKUISAKIFORM, parent), m_record(record)
{
    while (m_record->size() < ClientFieldCount)
        m_record->append(QString());
    makePickerButton(*this, IDC_TKFORM_ENVELOPE, 246);
    makePickerButton(*this, IDC_TKFORM_SAVE, 244);
    makePickerButton(*this, IDCANCEL, 270);
    onCommand(IDC_TKFORM_SAVE, [this] { OnBnClickedButtonSave(); });
    onCommand(IDC_TKFORM_ENVELOPE, [this] { OnBnClickedButtonEnvelope(); });
    onCommand(IDC_TKFORM_CONVERT, [this] { OnPostcodeToAddress(*this, IDC_TKFORM_POSTCODE, IDC_TKFORM_ADDRESS); });
    onNotify(IDC_TKFORM_NAME, Notify::KillFocus, [this] { checkNameLength(); });
    for (int id : {IDC_TKFORM_READING, IDC_TKFORM_NAME, IDC_TKFORM_ADDRESS, IDC_TKFORM_ADDRESS2, IDC_TKFORM_OTHER})
        onNotify(id, Notify::SetFocus, [this, id] { platform::setImeMode(item(id), platform::ImeMode::On); });
    for (int id : {IDC_TKFORM_POSTCODE, IDC_TKFORM_TEL, IDC_TKFORM_FAX, IDC_TKFORM_MAIL})
        onNotify(id, Notify::SetFocus, [this, id] { platform::setImeMode(item(id), platform::ImeMode::Off); });
}

bool CDlgTokuisakiForm::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(230, 230, 200));
    setStaticTextColor(QColor(30, 30, 70));
    QStringList &rec = *m_record;
    if (rec[ClientHonor].isEmpty())
        rec[ClientHonor] = kHonors.first();
    m_snapshot = rec;
    m_snapshot[ClientOther] = clientOtherToEdit(rec[ClientOther]);
    showSnapshot();
    // The form compares and saves against the line the file holds.
    ClientRecord stored;
    stored.fields = rec.mid(0, ClientFieldCount);
    m_oldLine = m_strLine.isEmpty() ? stored.toLine() : m_strLine;

    m_new = rec[ClientName].isEmpty();
    if (m_new) {
        m_oldLine.clear();
        setCaption(QStringLiteral("新規登録"));
    } else {
        const QString key = makeSafeFileName(rec[ClientName]);
        QString holder;
        bool failed = false;
        if (LAN_BlockIn(key, &holder, &failed)) {
            m_blockKey = key;
            setCaption(QStringLiteral("編 集"));
        } else {
            // Held elsewhere, or its block could not be taken (said by the store).
            m_editable = false;
            setCaption(failed ? QStringLiteral("編集不可")
                              : QStringLiteral("/// ブロック制御作動  編集者 %1").arg(holder));
        }
    }
    for (int id : kFieldControls)
        enableItem(id, m_editable);
    // The envelope of the customer on the form stays: a read-only form prints too.
    enableItem(IDC_TKFORM_CONVERT, m_editable);

    if (auto *combo = itemAs<QComboBox>(IDC_TKFORM_HONOR)) {
        combo->clear();
        combo->addItems(kHonors);
        int at = -1;
        for (int i = 0; i < kHonors.size() && at < 0; ++i)
            if (kHonors.at(i).startsWith(rec[ClientHonor]))
                at = i;
        combo->setCurrentIndex(at);
    }
    m_bSaved = 0;
    setFocusItem(IDC_TKFORM_READING);
    return false;
}

void CDlgTokuisakiForm::OnBnClickedButtonEnvelope()
{
    const QStringList v = valuesFromControls();
    runEnvelopePreview(this, EnvelopeRequest{{v.at(ClientPostcode), v.at(ClientAddress), v.at(ClientName),
                                              v.at(ClientHonor), v.at(ClientAddress2)},
                                             kEnclosureDocuments});
}

QStringList CDlgTokuisakiForm::valuesFromControls() const
{
    // A field left as it was shown gives back its stored text, bytes that
    // are not Shift-JIS included.
    QStringList values(ClientFieldCount);
    for (int f = 0; f < ClientFieldCount; ++f)
        values[f] = sjis::storedText(itemText(kFieldControls[f]), m_snapshot.value(f));
    // A stored honorific the list does not offer stays as it was.
    if (const auto *combo = itemAs<QComboBox>(IDC_TKFORM_HONOR); combo && combo->currentIndex() < 0)
        values[ClientHonor] = m_snapshot.value(ClientHonor);
    return values;
}

bool CDlgTokuisakiForm::isModified()
{
    if (!m_editable)
        return false;
    const QStringList values = valuesFromControls();
    for (int f = 0; f < ClientFieldCount; ++f)
        (*m_record)[f] = values.at(f);
    return values != m_snapshot.mid(0, ClientFieldCount);
}

// The values made storable: a TAB or line break inside a one-line field
// would split the line, a character Shift-JIS lacks cannot be written.
bool CDlgTokuisakiForm::takeValues()
{
    QString rejected;
    sjis::ControlsTakenOut taken;
    for (int f = 0; f < ClientFieldCount; ++f) {
        QString &v = (*m_record)[f];
        if (v == m_snapshot.value(f))
            continue;
        // A control character another computer stored goes with the edit;
        // one the edit brought in is refused as typing is.
        const sjis::Storable s = sjis::makeStorable(taken.takeHeld(clientFieldName(f), m_snapshot.value(f), v));
        rejected += s.rejected;
        v = f == ClientOther ? s.text : sjis::stripLineBreaksAndTabs(s.text);
        if (f == ClientOther)
            v.remove(u'\t');
    }
    if (!rejected.isEmpty()) {
        MessageBoxEx(sjis::rejectedMessage(rejected), kSaveCaption, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!taken.isEmpty())
        MessageBoxEx(taken.message(), kSaveCaption, MB_OK | MB_ICONWARNING);
    return true;
}

void CDlgTokuisakiForm::OnBnClickedButtonSave()
{
    if (!isModified())
        return;
    const QStringList &rec = *m_record;
    if (rec[ClientReading].isEmpty()) {
        MessageBoxEx(QStringLiteral("ヨミガナがありません。"), kSaveCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (rec[ClientName].isEmpty()) {
        MessageBoxEx(QStringLiteral("得意先名がありません。"), kSaveCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    writeClientFile();
}

bool CDlgTokuisakiForm::writeClientFile()
{
    if (!takeValues())
        return false;
    ClientRecord record;
    record.fields = m_record->mid(0, ClientFieldCount);
    record.field(ClientOther) = clientOtherFromEdit(record.field(ClientOther));
    // Fields after the tenth that an older program wrote stay on the line.
    if (!m_oldLine.isEmpty())
        record.tail = ClientRecord::fromLine(m_oldLine).tail;

    ClientSave save;
    save.record = record;
    save.oldLine = m_oldLine;
    const ClientSaveResult r = saveClientRecord(save, clientFileTexts(ClientFileUse::Save));
    // A box names the customer as the lists show it: without a control
    // character another computer stored in the name.
    const QString newName = sjis::withoutRefusedControls(record.name());
    const QString oldName = sjis::withoutRefusedControls(m_snapshot.value(ClientName));
    switch (r.status) {
    case ClientSaveStatus::NameTaken:
        MessageBoxEx(QStringLiteral("%1 は、存在します！\n同名の登録は出来ません。").arg(newName), kSaveCaption,
                     MB_OK | MB_ICONINFORMATION);
        return false;
    case ClientSaveStatus::NotFound:
        MessageBoxEx(QStringLiteral("%1 が見つからず、処理が出来ませんでした。").arg(oldName),
                     kSaveCaption, MB_OK | MB_ICONQUESTION);
        return false;
    case ClientSaveStatus::Saved:
    case ClientSaveStatus::Added:
        break;
    default:
        return false;   // reported by the store
    }
    m_bSaved = 1;
    m_nNewIndex = r.placed ? r.index : -1;
    m_savedLine = r.line;
    const QString oldReading = m_snapshot.value(ClientReading);
    QString text;
    if (m_new)
        text = QStringLiteral("%1 を新規に登録しました。").arg(newName);
    else if (m_snapshot.value(ClientName) != record.name())
        text = QStringLiteral("%1  から %2  \nに、名前を変更して更新しました。").arg(oldName, newName);
    else if (oldReading != record.reading())
        text = QStringLiteral("%1  から %2  \nに、フリガナを変更して更新しました。").arg(oldReading, record.reading());
    else
        text = QStringLiteral("%1  の内容を更新しました。").arg(newName);
    MessageBoxEx(text, QStringLiteral("保存"), MB_OK | MB_ICONINFORMATION);

    m_snapshot = m_record->mid(0, ClientFieldCount);
    m_snapshot[ClientOther] = clientOtherToEdit(record.field(ClientOther));
    // The form now edits the customer it wrote: a second save of a new
    // customer's form replaces that line (the name is checked against the
    // others), and the block follows a new name.
    m_oldLine = r.line;
    m_new = false;
    showSnapshot();
    const QString key = makeSafeFileName(record.name());
    if (key != m_blockKey) {
        if (!m_blockKey.isEmpty())
            LAN_BlockOut(m_blockKey, true);
        QString holder;
        m_blockKey = LAN_BlockIn(key, &holder) ? key : QString();
    }
    return true;
}

void CDlgTokuisakiForm::showSnapshot()
{
    for (int f = 0; f < ClientFieldCount; ++f) {
        const QString shown = sjis::displayText(m_snapshot.at(f));
        if (f != ClientHonor && itemText(kFieldControls[f]) != shown)
            setItemText(kFieldControls[f], shown);
    }
}

void CDlgTokuisakiForm::checkNameLength()
{
    const QString text = itemText(IDC_TKFORM_NAME);
    if (sjis::byteLength(text) <= kClientNameMaxBytes)
        return;
    setItemText(IDC_TKFORM_NAME, sjis::cutToBytes(text, kClientNameMaxBytes));
    MessageBoxEx(QStringLiteral("文字数 %1バイトで、適当に切り捨てます、\nご了解下さい。").arg(kClientNameMaxBytes),
                 QStringLiteral("文字数制限"), MB_OK | MB_ICONWARNING);
}

void CDlgTokuisakiForm::OnOK()
{
    // Enter moves to the next field: the form closes only through 閉じる.
    NextDlgCtrl();
}

void CDlgTokuisakiForm::OnCancel()
{
    checkNameLength();
    const QStringList &rec = *m_record;
    if (isModified() && !rec[ClientReading].isEmpty() && !rec[ClientName].isEmpty()) {
        const int answer = MessageBoxEx(QStringLiteral("内容は更新されてます、保存しますか？"), kSaveCaption,
                                        MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            if (writeClientFile())
                EndDialog(IDOK);
            return;
        }
    }
    EndDialog(IDCANCEL);
}

void CDlgTokuisakiForm::OnDestroy()
{
    if (!m_blockKey.isEmpty())
        LAN_BlockOut(m_blockKey, true);
    m_blockKey.clear();
    CDialogBase::OnDestroy();
}
