#include "editors/common/dlginformation.h"

#include "controls/buttons.h"
#include "editors/common/editorkind.h"
#include "master/dlgselectdate.h"
#include "master/myeditcalcunum.h"
#include "master/pickerbuttons.h"
#include "print/dlgprintviewpost.h"
#include "master/postcodeconvert.h"
#include "model/numbertext.h"
#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"
#include "platform/draw/fonts.h"
#include "platform/win/dc.h"
#include "platform/win/ime.h"
#include "resources/ids/dlginformation.h"
#include "store/clientfile.h"
#include "store/datetexts.h"
#include "store/document.h"
#include "store/lan.h"
#include "store/manageinfo.h"
#include "store/sharedroutines.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDate>

namespace {

// The customer edits and the buttons of the customer half.
constexpr int kClientEdits[] = {IDC_INFO_READING, IDC_INFO_POSTCODE, IDC_INFO_ADDRESS, IDC_INFO_ADDRESS2,
                                IDC_INFO_TEL,     IDC_INFO_FAX,      IDC_INFO_MAIL,    IDC_INFO_OTHER};

// Every management control with its label (0: none).
constexpr struct {
    int control;
    int label;
} kManageControls[] = {
    {IDC_INFO_SUBMIT, IDC_INFO_SUBMIT_LABEL}, {IDC_INFO_MADE, 0},
    {IDC_INFO_SLIP_MADE, 0},                  {IDC_INFO_SALES, 0},
    {IDC_INFO_CONTRACT, IDC_INFO_CONTRACT_LABEL}, {IDC_INFO_COLLECT, IDC_INFO_COLLECT_LABEL},
    {IDC_INFO_PAY_DATE, IDC_INFO_PAY_DATE_LABEL}, {IDC_INFO_PAY_DUE, IDC_INFO_PAY_DUE_LABEL},
    {IDC_INFO_PAID, IDC_INFO_PAID_LABEL},     {IDC_INFO_GRANTED, IDC_INFO_GRANTED_LABEL},
    {IDC_INFO_MEMO, IDC_INFO_MEMO_LABEL},
};

QString kindWord(QChar letter)
{
    return docKind(letter).name;
}

// Fills a list combo; a stored value the set does not know is offered too,
// so that opening and saving never changes it.
void fillCombo(QComboBox *combo, QStringList entries, const QString &stored)
{
    if (!combo)
        return;
    if (!entries.contains(stored))
        entries << stored;
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(int(entries.indexOf(stored)));
}

int checkState(const QString &slot)
{
    return AmountValue(slot.isEmpty() ? QStringLiteral("0") : slot) != 0 ? 1 : 0;
}

QString orZero(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("0") : text;
}

} // namespace

// A management slot the dialog shows and edits for a kind, beside the 提出
// and the memo every kind has.
struct CDlgInformation::InfoSlot {
    enum class Value {
        Check,      // a check box: "1" / "0" (an empty slot is 0)
        Choice,     // a list combo: the slot as stored, else the first entry when `firstWhenEmpty`
        Date,       // "2026/01/31", checked when changed
        Amount,     // an amount, "0" when empty, stored with its commas
    };
    int slot;
    int control;
    int label;                              // 0 none
    Value value;
    QString CDlgInformation::*text = nullptr;
    int CDlgInformation::*check = nullptr;
    QStringList (*entries)() = nullptr;     // Choice: the list it offers
    bool firstWhenEmpty = false;
    const char16_t *caption = nullptr;      // the control's caption where it differs from the template's
    const char16_t *name = nullptr;         // its name in messages
};

std::span<const CDlgInformation::InfoSlot> CDlgInformation::infoSlots(QChar letter)
{
    using V = InfoSlot::Value;
    static const InfoSlot invoice[] = {
        {.slot = kManageSales, .control = IDC_INFO_SALES, .label = 0, .value = V::Check,
         .check = &CDlgInformation::m_nSales},
        {.slot = kManageCollect, .control = IDC_INFO_COLLECT, .label = IDC_INFO_COLLECT_LABEL, .value = V::Choice,
         .text = &CDlgInformation::m_strCollect, .entries = &collectStates, .firstWhenEmpty = true},
        {.slot = kManagePayDate, .control = IDC_INFO_PAY_DATE, .label = IDC_INFO_PAY_DATE_LABEL, .value = V::Date,
         .text = &CDlgInformation::m_strPayDate, .name = u"入金日"},
        {.slot = kManagePayDue, .control = IDC_INFO_PAY_DUE, .label = IDC_INFO_PAY_DUE_LABEL, .value = V::Date,
         .text = &CDlgInformation::m_strPayDue, .name = u"入金予定日"},
        {.slot = kManagePaid, .control = IDC_INFO_PAID, .label = IDC_INFO_PAID_LABEL, .value = V::Amount,
         .text = &CDlgInformation::m_strPaid, .name = u"入金額"},
        {.slot = kManageGranted, .control = IDC_INFO_GRANTED, .label = IDC_INFO_GRANTED_LABEL, .value = V::Amount,
         .text = &CDlgInformation::m_strGranted, .name = u"値引"},
        {.slot = kManageMade, .control = IDC_INFO_MADE, .label = 0, .value = V::Check,
         .check = &CDlgInformation::m_nMade, .caption = u"領収書作済"},
    };
    static const InfoSlot delivery[] = {
        {.slot = kManageMade, .control = IDC_INFO_MADE, .label = 0, .value = V::Check,
         .check = &CDlgInformation::m_nMade},
    };
    static const InfoSlot estimate[] = {
        {.slot = kManageContract, .control = IDC_INFO_CONTRACT, .label = IDC_INFO_CONTRACT_LABEL,
         .value = V::Choice, .text = &CDlgInformation::m_strContract, .entries = &contractStates},
        {.slot = kManageMade, .control = IDC_INFO_MADE, .label = 0, .value = V::Check,
         .check = &CDlgInformation::m_nMade},
        {.slot = kManageSlipMade, .control = IDC_INFO_SLIP_MADE, .label = 0, .value = V::Check,
         .check = &CDlgInformation::m_nSlipMade},
    };
    // In docKinds() order: invoice, delivery slip, estimate, statement,
    // receipt, order (the last three show only the 提出 and the memo).
    static const std::span<const InfoSlot> kinds[kDocKindCount] = {invoice, delivery, estimate, {}, {}, {}};
    return perKind(kinds, letter);
}

CDlgInformation::CDlgInformation(QWidget *parent) : CDialogBase(IDD_INFORMATION, parent)
{
    m_arManage = QStringList(kManageCount, QString());
    m_arLoaded = m_arManage;
    makePickerButton(*this, IDC_INFO_SAVE, 244);
    makePickerButton(*this, IDCANCEL, 270);
    // The payment dates open the calendar, the amounts the digit keypad.
    for (const auto &[id, name] : {std::pair{IDC_INFO_PAY_DATE, u"入金日"}, std::pair{IDC_INFO_PAY_DUE, u"入金予定日"}})
        if (auto *date = replaceItem<CMyEditDateA>(id))
            date->m_pszCaption = QString::fromUtf16(name);
    for (const auto &[id, name] : {std::pair{IDC_INFO_PAID, u"入金額"}, std::pair{IDC_INFO_GRANTED, u"値引"}})
        if (auto *amount = replaceItem<CMyEditCalcuNum>(id))
            amount->m_strKeypadTitle = QString::fromUtf16(name);

    bindComboText(IDC_INFO_SUBMIT, &m_strSubmit);
    bindComboText(IDC_INFO_COLLECT, &m_strCollect);
    bindComboText(IDC_INFO_CONTRACT, &m_strContract);
    bindText(IDC_INFO_PAY_DATE, &m_strPayDate);
    bindText(IDC_INFO_PAY_DUE, &m_strPayDue);
    bindText(IDC_INFO_PAID, &m_strPaid);
    bindText(IDC_INFO_GRANTED, &m_strGranted);
    bindText(IDC_INFO_MEMO, &m_strMemo);
    bindCheck(IDC_INFO_SALES, &m_nSales);
    bindCheck(IDC_INFO_MADE, &m_nMade);
    bindCheck(IDC_INFO_SLIP_MADE, &m_nSlipMade);

    bindText(IDC_INFO_READING, &m_strReading);
    bindText(IDC_INFO_POSTCODE, &m_strPostcode);
    bindText(IDC_INFO_ADDRESS, &m_strAddress);
    bindText(IDC_INFO_ADDRESS2, &m_strAddress2);
    bindText(IDC_INFO_TEL, &m_strTel);
    bindText(IDC_INFO_FAX, &m_strFax);
    bindText(IDC_INFO_MAIL, &m_strMail);
    bindText(IDC_INFO_OTHER, &m_strOther);

    onCommand(IDC_INFO_SAVE, [this] { OnBnClickedButtonSave(); });
    onCommand(IDC_INFO_CONVERT, [this] { OnPostcodeToAddress(*this, IDC_INFO_POSTCODE, IDC_INFO_ADDRESS); });
    onCommand(IDC_INFO_SALES, [this] { OnBnClickedCheckSales(); });
    onCommand(IDC_INFO_ENVELOPE, [this] { OnBnClickedButtonEnvelope(); });
    onNotify(IDC_INFO_SUBMIT, Notify::SelChange, [this] { OnCbnSelchangeComboSubmit(); });
    // Enter moves on; the dialog closes by 閉じる (or Esc) only.
    onCommand(IDOK, [this] { NextDlgCtrl(); });
}

void CDlgInformation::OnBnClickedButtonEnvelope()
{
    if (!updateData(true))
        return;
    runEnvelopePreview(this,
                       EnvelopeRequest{{m_strPostcode, m_strAddress, m_strClient, m_strHonor, m_strAddress2},
                                       editorKind(m_cHow).envelopeMark});
}

void CDlgInformation::setDocument(QChar letter, bool stored, const QString &year, const QString &number,
                                  const QString &customer, const QString &honorific)
{
    m_cHow = letter;
    m_bStored = stored;
    m_strYear = year;
    m_strNo = number;
    m_strClient = customer;
    m_strHonor = honorific;
}

bool CDlgInformation::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    while (m_arManage.size() < kManageCount)
        m_arManage.append(QString());
    m_arWritten = m_arManage;
    // The slots the dialog does not show count as loaded as they are, so
    // that only what is edited here makes a change.
    m_arLoaded = m_arManage;

    setBackgroundColor(QColor(230, 230, 210));
    setStaticTextColor(QColor(0, 50, 20));
    const QFont font = platform::pointFont(QStringLiteral("MS UI Gothic"), 100, platform::screenDpiY());
    for (int id : {IDC_INFO_MEMO, IDC_INFO_OTHER, IDC_INFO_MEMO_LABEL, IDC_INFO_OTHER_LABEL}) {
        if (QWidget *w = item(id))
            w->setFont(font);
    }
    setToolTip(IDC_INFO_SAVE, QStringLiteral("書類情報・得意先情報を保存します"));
    setToolTip(IDC_INFO_ENVELOPE, QStringLiteral("封筒印刷を行います"));

    // Shown without a control character another computer stored in it, as it is registered.
    const QString client =
        m_strClient.isEmpty() ? QStringLiteral("得意先未記入") : sjis::withoutRefusedControls(m_strClient);
    setItemText(IDC_INFO_TOP_LINE, client);
    setItemText(IDC_INFO_CLIENT_NAME, client);
    setItemText(IDC_INFO_DOC_GROUP, QStringLiteral("%1 %2").arg(kindWord(m_cHow), m_strNo));
    setItemText(IDC_INFO_MEMO_LABEL, QStringLiteral("メモ"));
    m_bWritten = false;

    // The customer half.
    m_arClient = m_arClientLoaded = QStringList(ClientFieldCount);
    if (!m_strClient.isEmpty() && !lookUpClient()) {
        EndDialog(IDCANCEL);
        return true;
    }
    showClient();
    for (int id : {IDC_INFO_POSTCODE, IDC_INFO_TEL, IDC_INFO_FAX, IDC_INFO_MAIL})
        platform::setImeMode(item(id), platform::ImeMode::Off);
    // The envelope of a stored document's customer.
    enableItem(IDC_INFO_ENVELOPE, m_bStored);

    // Show the kind's slots, hide those of the other kinds.
    const bool invoice = isInvoice();
    const std::span<const InfoSlot> kindSlots = infoSlots(m_cHow);
    for (const DocKind &kind : docKinds()) {
        for (const InfoSlot &s : infoSlots(kind.letter)) {
            showItem(s.control, false);
            if (s.label)
                showItem(s.label, false);
        }
    }
    for (const InfoSlot &s : kindSlots) {
        showItem(s.control, true);
        if (s.label)
            showItem(s.label, true);
        if (s.caption)
            setItemText(s.control, QString::fromUtf16(s.caption));
    }

    for (const auto &c : kManageControls) {
        enableItem(c.control, false);
        if (c.label)
            enableItem(c.label, false);
    }
    if (!m_bStored) {
        fillCombo(itemAs<QComboBox>(IDC_INFO_SUBMIT), submitStates(invoice), kNotSubmitted);
        return true;
    }

    auto enableWithLabel = [this](int control, int label) {
        enableItem(control);
        if (label)
            enableItem(label);
    };
    const QString submit = m_arManage[kManageSubmit].isEmpty() ? kNotSubmitted : m_arManage[kManageSubmit];
    fillCombo(itemAs<QComboBox>(IDC_INFO_SUBMIT), submitStates(invoice), submit);
    enableWithLabel(IDC_INFO_SUBMIT, IDC_INFO_SUBMIT_LABEL);
    enableWithLabel(IDC_INFO_MEMO, IDC_INFO_MEMO_LABEL);
    m_strSubmit = submit;
    m_strMemo = blockToText(m_arManage[kManageMemo]);
    m_arLoaded[kManageSubmit] = submit;
    m_arLoaded[kManageMemo] = m_arManage[kManageMemo];

    for (const InfoSlot &s : kindSlots) {
        enableWithLabel(s.control, s.label);
        const QString &stored = m_arManage[s.slot];
        QString shown;
        switch (s.value) {
        case InfoSlot::Value::Check:
            this->*s.check = checkState(stored);
            shown = QString::number(this->*s.check);
            break;
        case InfoSlot::Value::Choice:
            shown = stored.isEmpty() && s.firstWhenEmpty ? s.entries().first() : stored;
            fillCombo(itemAs<QComboBox>(s.control), s.entries(), shown);
            break;
        case InfoSlot::Value::Date: shown = stored; break;
        case InfoSlot::Value::Amount: shown = orZero(stored); break;
        }
        if (s.text)
            this->*s.text = shown;
        m_arLoaded[s.slot] = shown;
    }
    (void)updateData(false);
    return true;
}

void CDlgInformation::paintEvent(QPaintEvent *e)
{
    CDialogBase::paintEvent(e);
    CPaintDC dc(this);
    dc.SelectPen(PS_SOLID, 1, QColor(180, 180, 180));
    dc.MoveTo(40, 84);
    dc.LineTo(390, 84);
}

bool CDlgInformation::isInfoChanged()
{
    if (!m_bStored)
        return false;
    if (!updateData(true))
        return true;   // a refused field: something typed is not taken yet
    m_arManage[kManageSubmit] = m_strSubmit;
    m_arManage[kManageMemo] = textToBlock(m_strMemo);
    for (const InfoSlot &s : infoSlots(m_cHow))
        m_arManage[s.slot] = s.check ? QString::number(this->*s.check) : this->*s.text;
    return m_arManage != m_arLoaded;
}

bool CDlgInformation::checkFields(sjis::ControlsTakenOut &taken)
{
    auto refuse = [this](int id, const QString &text) {
        MessageBoxEx(text, QStringLiteral("管理"), MB_OK | MB_ICONWARNING);
        setFocusItem(id);
        return false;
    };
    for (const InfoSlot &s : infoSlots(m_cHow)) {
        QString &text = m_arManage[s.slot];
        if (text == m_arLoaded[s.slot])
            continue;
        const QString name = QString::fromUtf16(s.name ? s.name : u"");
        if (s.value == InfoSlot::Value::Date && !text.isEmpty()
            && (text.size() != 10 || !QDate::fromString(text, QStringLiteral("yyyy/MM/dd")).isValid()))
            return refuse(s.control, QStringLiteral("「%1」は、2026/01/31 の形で入力して下さい。").arg(name));
        // Only the years its calendar offers.
        if (s.value == InfoSlot::Value::Date && !text.isEmpty() && parseSlashDateText(text).state != StoredDate::Valid)
            return refuse(s.control, QStringLiteral("「%1」は、%2年 から %3年 までの日付で入力して下さい。")
                                         .arg(name)
                                         .arg(kSlashDateYears.first)
                                         .arg(kSlashDateYears.last));
        if (s.value == InfoSlot::Value::Amount) {
            bool isNumber = false;
            const QString formatted = FormatNumber(text, 0, &isNumber);
            if (!isNumber || formatted.isEmpty())
                return refuse(s.control, QStringLiteral("「%1」には、金額を数字で入力して下さい。").arg(name));
            text = formatted;
        }
    }
    // The memo is one column of a TAB-separated line, its line breaks "<>".
    QString memo = m_strMemo;
    if (m_arManage[kManageMemo] != m_arLoaded[kManageMemo]) {
        if (!isStorableBlockText(memo))
            return refuse(IDC_INFO_MEMO, QStringLiteral("「メモ」に、タブ・「<>」は入力出来ません。\n取り除いてから保存して下さい。"));
        // A control character another computer stored goes with the edit;
        // one the edit brought in is refused as typing is.
        memo = taken.takeHeld(QStringLiteral("メモ"), m_arLoaded[kManageMemo], memo);
        const sjis::Storable storable = sjis::makeStorable(memo);
        if (!storable.ok())
            return refuse(IDC_INFO_MEMO, QStringLiteral("「メモ」\n") + sjis::rejectedMessage(storable.rejected));
        m_arManage[kManageMemo] = textToBlock(storable.text);
        m_strMemo = storable.text;   // shown as written
    }
    return true;
}

bool CDlgInformation::writeSkIndexFile()
{
    return writeManageInfo(docKind(m_cHow), m_strYear, m_strNo, m_arManage, m_owner, &m_rowWritten) ==
           ManageWrite::Written;
}

bool CDlgInformation::saveInformation(bool infoChanged, bool clientChanged)
{
    const bool info = m_bStored && infoChanged;
    // Every field is checked before anything is written.
    sjis::ControlsTakenOut taken;
    if (info && !checkFields(taken))
        return false;
    if (clientChanged && !checkClientFields(taken))
        return false;
    if (!taken.isEmpty()) {
        // The fields show what is written.
        if (clientChanged)
            showClient();
        (void)updateData(false);
        MessageBoxEx(taken.message(), QStringLiteral("保　存"), MB_OK | MB_ICONWARNING);
    }
    if (info) {
        // The fields show what is written (amounts with their commas).
        for (const InfoSlot &s : infoSlots(m_cHow)) {
            if (s.value == InfoSlot::Value::Amount)
                this->*s.text = m_arManage[s.slot];
        }
        (void)updateData(false);
        if (!writeSkIndexFile())
            return false;
        m_bWritten = true;
        m_arWritten = m_arManage;
        m_arLoaded = m_arManage;
    }
    if (clientChanged)
        return writeClientFile();
    if (info)
        MessageBoxEx(QStringLiteral("管理情報を更新しました。"), QStringLiteral("更新"), MB_OK | MB_ICONINFORMATION);
    return true;
}

void CDlgInformation::OnBnClickedButtonSave()
{
    const bool info = isInfoChanged();
    const bool client = isClientChanged();
    if (info || client)
        saveInformation(info, client);
}

void CDlgInformation::OnCancel()
{
    const bool info = isInfoChanged();
    const bool client = isClientChanged();
    if (info || client) {
        const int answer = MessageBoxEx(QStringLiteral("内容は更新されてます、保存しますか？"),
                                        QStringLiteral("保　存"), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            // Only a successful save closes: a failed one keeps what was typed.
            if (!saveInformation(info, client))
                return;
            EndDialog(IDOK);
            return;
        }
    }
    // What the page takes back is what is stored, never values answered No.
    m_arManage = m_arWritten;
    EndDialog(IDCANCEL);
}

void CDlgInformation::OnDestroy()
{
    if (m_bBlock) {
        LAN_BlockOut(m_strBlockKey, true);
        m_bBlock = false;
    }
    CDialogBase::OnDestroy();
}

// --- the customer half -----------------------------------------------------------

bool CDlgInformation::lookUpClient()
{
    SharedFileTexts texts = clientFileTexts(ClientFileUse::Register);
    texts.busy = StoreMessage{QStringLiteral("他の人が処理中につき、読み込みが出来ません、\nしばらくお待ち下さい・・・・・"),
                              QStringLiteral("処理中"), MB_OK | MB_ICONINFORMATION, QString()};
    QStringList lines;
    const SharedRead read = readClientFile(lines, texts);
    if (read == SharedRead::Busy || read == SharedRead::Failed)
        return false;
    // Found by its exact name, else by its name without control characters:
    // the stored line may hold one that the page's name does not, or the
    // other way round.
    const int at = findClientName(lines, m_strClient);
    const QString storedName = at >= 0 ? clientLineField(lines.at(at), ClientName) : QString();

    // The customer's block is named as the customer form names it: by the
    // stored name, or by the name a new customer is registered under. A name
    // of nothing but control characters names nobody: no block (its save is
    // refused).
    const QString blockName = at >= 0 ? storedName : sjis::withoutRefusedControls(m_strClient);
    m_strBlockKey = blockName.isEmpty() ? QString() : makeSafeFileName(blockName);
    QString holder;
    bool failed = false;
    m_bBlock = !m_strBlockKey.isEmpty() && LAN_BlockIn(m_strBlockKey, &holder, &failed);
    if (!m_bBlock && !m_strBlockKey.isEmpty()) {
        // Another computer edits this customer, or its block could not be
        // taken (said by the store): it is shown, not edited.
        m_bClientReadOnly = true;
        setItemText(IDC_INFO_CLIENT_GROUP, failed ? QStringLiteral("得意先 [編集不可] （共有）")
                                                  : QStringLiteral("/// ブロック制御作動  編集者 %1").arg(holder));
    }
    if (at >= 0) {
        m_clientState = ClientState::Existing;
        m_strClientLine = lines.at(at);
        const ClientRecord record = ClientRecord::fromLine(m_strClientLine);
        m_arClient = record.fields;
        m_strClientTail = record.tail;
    } else {
        m_clientState = ClientState::New;
    }
    if (m_bBlock || m_strBlockKey.isEmpty())
        setItemText(IDC_INFO_CLIENT_GROUP, at >= 0 ? QStringLiteral("得意先 [編集可能] （共有）")
                                                   : QStringLiteral("得意先 [新規] （共有）"));
    // What counts as loaded: the honorific is the page's, and so is the
    // name of a new customer; a stored one keeps its name as it stands.
    m_arClient[ClientName] = at >= 0 ? storedName : m_strClient;
    m_arClient[ClientHonor] = m_strHonor;
    m_arClientLoaded = m_arClient;
    return true;
}

void CDlgInformation::showClient()
{
    if (m_strClient.isEmpty())
        setItemText(IDC_INFO_CLIENT_GROUP, QStringLiteral("得意先 [未記入]"));
    m_strReading = m_arClient[ClientReading];
    m_strPostcode = m_arClient[ClientPostcode];
    m_strAddress = m_arClient[ClientAddress];
    m_strAddress2 = m_arClient[ClientAddress2];
    m_strTel = m_arClient[ClientTel];
    m_strFax = m_arClient[ClientFax];
    m_strMail = m_arClient[ClientMail];
    m_strOther = clientOtherToEdit(m_arClient[ClientOther]);
    // Without a customer name nothing could be written: the fields stay off.
    const bool editable = m_bStored && !m_strClient.isEmpty() && !m_bClientReadOnly;
    for (int id : kClientEdits)
        enableItem(id, m_bStored && !m_strClient.isEmpty());
    for (int id : kClientEdits) {
        if (auto *edit = itemAs<QLineEdit>(id))
            edit->setReadOnly(!editable);
        else if (auto *multi = itemAs<QPlainTextEdit>(id))
            multi->setReadOnly(!editable);
    }
    enableItem(IDC_INFO_CONVERT, editable);
}

bool CDlgInformation::isClientChanged()
{
    if (m_strClient.isEmpty() || m_bClientReadOnly || !m_bStored)
        return false;
    if (!updateData(true))
        return true;   // a refused field: something typed is not taken yet
    m_arClient[ClientReading] = m_strReading;
    m_arClient[ClientPostcode] = m_strPostcode;
    m_arClient[ClientAddress] = m_strAddress;
    m_arClient[ClientAddress2] = m_strAddress2;
    m_arClient[ClientTel] = m_strTel;
    m_arClient[ClientFax] = m_strFax;
    m_arClient[ClientMail] = m_strMail;
    m_arClient[ClientOther] = clientOtherFromEdit(m_strOther);
    return m_arClient != m_arClientLoaded;
}

bool CDlgInformation::checkClientFields(sjis::ControlsTakenOut &taken)
{
    const struct {
        int id;
        int field;
    } fields[] = {{IDC_INFO_READING, ClientReading}, {IDC_INFO_POSTCODE, ClientPostcode},
                  {IDC_INFO_ADDRESS, ClientAddress}, {IDC_INFO_ADDRESS2, ClientAddress2},
                  {IDC_INFO_TEL, ClientTel},         {IDC_INFO_FAX, ClientFax},
                  {IDC_INFO_MAIL, ClientMail},       {IDC_INFO_OTHER, ClientOther}};
    for (const auto &f : fields) {
        const QString name = clientFieldName(f.field);
        QString &text = m_arClient[f.field];
        if (text == m_arClientLoaded[f.field])
            continue;
        // A control character another computer stored goes with the edit;
        // one the edit brought in is refused as typing is.
        text = taken.takeHeld(name, m_arClientLoaded[f.field], text);
        // The other field is several lines, "<>" between them; the others one line.
        const bool ok = f.field == ClientOther ? isStorableBlockText(m_strOther) : isStorableLine(text);
        QString message;
        if (!ok) {
            message = QStringLiteral("「%1」に、タブ・改行・「<>」は入力出来ません。\n取り除いてから保存して下さい。").arg(name);
        } else if (const sjis::Storable s = sjis::makeStorable(text); !s.ok()) {
            message = QStringLiteral("「%1」\n").arg(name) + sjis::rejectedMessage(s.rejected);
        } else {
            text = s.text;
            continue;
        }
        MessageBoxEx(message, QStringLiteral("得意先情報"), MB_OK | MB_ICONWARNING);
        setFocusItem(f.id);
        return false;
    }
    // The name and honorific come from the page: a control character another
    // computer stored in the document goes, unless the customer's stored
    // line holds the field so (a new customer's line holds none).
    for (const int f : {ClientName, ClientHonor}) {
        QString &text = m_arClient[f];
        if (m_strClientLine.isEmpty() || text != clientLineField(m_strClientLine, f))
            text = taken.take(clientFieldName(f), text);
    }
    // A name that was nothing but such characters names nobody.
    if (m_arClient[ClientName].isEmpty()) {
        m_arClient[ClientName] = m_strClient;
        MessageBoxEx(QStringLiteral("得意先名がありません。"), QStringLiteral("得意先情報"), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

bool CDlgInformation::writeClientFile()
{
    // Named as it is written (checkClientFields took out what it must).
    const QString name = m_arClient[ClientName];
    const QString question = QStringLiteral("●%1\n上記得意先を新規に登録しますか？　").arg(name);
    auto confirm = [&] {
        return MessageBoxEx(question, QStringLiteral("新規登録"), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
    };
    const bool isNew = m_clientState == ClientState::New;
    if (isNew && !confirm())
        return false;

    ClientSave save;
    save.record.fields = m_arClient;
    save.record.tail = m_strClientTail;
    save.oldLine = isNew ? QString() : m_strClientLine;
    // The customer was deleted meanwhile: it is registered anew at its place.
    save.confirmAdd = confirm;
    SharedFileTexts texts = clientFileTexts(ClientFileUse::Save);
    texts.busy = StoreMessage{
        QStringLiteral("他の人が処理中につき、得意先情報の書込みが出来ません、\nしばらくお待ち下さい・・・・・"),
        QStringLiteral("処理中"), MB_OK | MB_ICONINFORMATION, QString()};
    const ClientSaveResult r = saveClientRecord(save, texts);
    switch (r.status) {
    case ClientSaveStatus::Saved:
    case ClientSaveStatus::Added:
        break;
    case ClientSaveStatus::NameTaken:
        MessageBoxEx(QStringLiteral("得意先「%1」は、他のパソコンで登録されています。\n"
                                    "管理を開き直してから保存して下さい。")
                         .arg(name),
                     QStringLiteral("新規登録"), MB_OK | MB_ICONWARNING);
        return false;
    case ClientSaveStatus::Refused:
    case ClientSaveStatus::NotFound:
    case ClientSaveStatus::Cancelled:
    case ClientSaveStatus::Busy:
    case ClientSaveStatus::Failed:
        return false;
    }
    m_strClientLine = r.line;
    m_arClientLoaded = m_arClient;
    m_clientState = ClientState::Existing;
    if (r.status == ClientSaveStatus::Added)
        MessageBoxEx(QStringLiteral("得意先「  %1  」を新規に登録しました。").arg(name),
                     QStringLiteral("新規登録"), MB_OK | MB_ICONINFORMATION);
    else
        MessageBoxEx(QStringLiteral("管理/得意先情報 を更新しました。"), QStringLiteral("更新"),
                     MB_OK | MB_ICONINFORMATION);
    return true;
}

void CDlgInformation::OnCbnSelchangeComboSubmit() { showSalesHint(); }
void CDlgInformation::OnBnClickedCheckSales() { showSalesHint(); }

void CDlgInformation::showSalesHint()
{
    if (!isInvoice())
        return;
    const auto *combo = itemAs<QComboBox>(IDC_INFO_SUBMIT);
    if (isChecked(IDC_INFO_SALES) == 1 && combo && isAdditionalBilling(combo->currentIndex()))
        MessageBoxEx(QStringLiteral("差額請求/再請求の場合、以前に売上計上してあれば、\n今回は売上計上しない方が良いと思います？"),
                     QStringLiteral("参考メッセージ"), MB_OK | MB_ICONINFORMATION);
}

std::optional<QStringList> runManagementDialog(QWidget *parent, QChar letter, const QStringList &manage,
                                               bool stored, const QString &year, const QString &number,
                                               const QString &customer, const QString &honorific,
                                               const DocStoredState *owner, IndexRow *written)
{
    CDlgInformation dlg(parent);
    dlg.m_arManage = manage;
    dlg.m_owner = owner;
    dlg.setDocument(letter, stored, year, number, customer, honorific);
    dlg.DoModal();
    if (!dlg.m_bWritten)
        return std::nullopt;
    if (written)
        *written = dlg.m_rowWritten;
    return dlg.m_arManage;
}
