#include "editors/common/fieldedits.h"

#include "controls/blockbusy.h"
#include "master/picklists.h"
#include "platform/win/menus.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/messagebox.h"
#include "platform/win/dialogbase.h"
#include "platform/win/ime.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

const QString kSeparator = QStringLiteral("<>");

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

QString storableFieldText(const QString &typed, QString *message)
{
    QString text = typed;
    bool separators = false;
    // A pasted line break or TAB becomes a blank, the separator of the
    // system's multi-line texts its full-width look.
    for (const QString &s : {QStringLiteral("\r\n"), QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\t")}) {
        if (text.contains(s)) {
            text.replace(s, QStringLiteral(" "));
            separators = true;
        }
    }
    if (text.contains(kSeparator)) {
        text.replace(kSeparator, QStringLiteral("＜＞"));
        separators = true;
    }
    const sjis::Storable storable = sjis::makeStorable(text);
    text = storable.text;
    for (QChar c : storable.rejected)
        text.remove(c);

    QStringList said;
    if (separators)
        said << QStringLiteral("タブ・改行・「<>」は入力出来ません。\n空白と「＜＞」に置き換えました。");
    if (!storable.ok())
        said << sjis::rejectedMessage(storable.rejected);
    if (message)
        *message = said.join(QStringLiteral("\n\n"));
    return text;
}

QString pickerDateText(const QString &year, const QString &monthDay, int minYear, int maxYear)
{
    // The month is the first two characters of "MM月DD日".
    const int y = leadingInt(year);
    const int month = leadingInt(monthDay.left(2));
    if (!inRange(y, minYear, maxYear) || !inRange(month, 1, 12))
        return QString();
    return year + QStringLiteral("年") + monthDay;
}

void splitPickerDate(const QString &date, QString *year, QString *monthDay)
{
    // "YYYY年MM月DD日": four characters of year, 年, then the month and day.
    if (year)
        *year = date.left(4);
    if (monthDay)
        *monthDay = date.mid(5, 6);
}

bool registerPhrase(const QString &listPath, const QString &text, int limitBytes, const QString &caption,
                    const QString &doneText, const QString &question)
{
    if (MessageBoxEx(question, caption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    // The lists' one appending writer: under the file lock, every line
    // written back with its line end, so the new phrase never joins a last
    // line that had none.
    const bool done = !listPath.isEmpty() && registerPickListEntry(listPath, text, limitBytes);
    if (done)
        MessageBoxEx(doneText, QStringLiteral("登録完了"), MB_OK | MB_ICONINFORMATION);
    else
        MessageBoxEx(QStringLiteral("登録に失敗しました。"), QStringLiteral("エラー"), MB_OK | MB_ICONWARNING);
    return done;
}

int runPhraseFieldMenu(QLineEdit *edit, QContextMenuEvent *e, const PhraseMenuCommand &picker,
                       const PhraseMenuCommand &registration)
{
    enum { kCut = 1, kCopy, kPaste, kSelectAll };
    const bool selection = edit->hasSelectedText();
    const bool clipboard = !QApplication::clipboard()->text().isEmpty();
    const QList<PopupMenuItem> items{
        {kCut, QStringLiteral("切り取り(&T)"), selection},
        {kCopy, QStringLiteral("コピー(&C)"), selection},
        {kPaste, QStringLiteral("貼り付け(&P)"), clipboard},
        PopupMenuItem::separator(),
        {kSelectAll, QStringLiteral("すべて選択(&A)"), !edit->text().isEmpty()},
        PopupMenuItem::separator(),
        {picker.id, picker.text, picker.enabled},
        {registration.id, registration.text, registration.enabled},
    };
    const QPoint at =
        e->reason() == QContextMenuEvent::Mouse ? e->globalPos() : edit->mapToGlobal(edit->rect().center());
    const int id = TrackPopupMenu(items, at, edit);
    for (const PopupMenuItem &item : items) {
        if (item.id != id || !item.enabled || id == 0)
            continue;
        switch (id) {
        case kCut: edit->cut(); return 0;
        case kCopy: edit->copy(); return 0;
        case kPaste: edit->paste(); return 0;
        case kSelectAll: edit->selectAll(); return 0;
        default: return id;
        }
    }
    return 0;
}

bool isPickerKey(int key)
{
    return key == Qt::Key_F4 || key == Qt::Key_F11 || key == Qt::Key_F12;
}

// --- CFieldEdit -----------------------------------------------------------------

CFieldEdit::CFieldEdit(QWidget *parent) : CEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &CFieldEdit::afterUserEdit);
}

void CFieldEdit::afterUserEdit()
{
    if (m_bFixing)
        return;
    QString message;
    const QString typed = text();
    const QString kept = storableFieldText(typed, &message);
    if (kept != typed) {
        const int cursor = std::max(0, int(cursorPosition() - (typed.size() - kept.size())));
        m_bFixing = true;
        setText(kept);
        setCursorPosition(std::min(cursor, int(kept.size())));
        m_bFixing = false;
    }
    if (!message.isEmpty())
        AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}

CFieldEditOwner *CFieldEdit::owner() const
{
    return dynamic_cast<CFieldEditOwner *>(CDialogBase::ownerOf(const_cast<CFieldEdit *>(this)));
}

bool CFieldEdit::isLocked()
{
    if (m_howClass == 0 || !knownLetters().contains(QChar(m_howClass))) {
        MessageBoxEx(QStringLiteral("クラスが指定されていません！\n初期設定メソッドsetHowClass(char how)がありません。"),
                     QStringLiteral("初期設定不足"), MB_OK | MB_ICONWARNING);
        return true;
    }
    CFieldEditOwner *page = owner();
    if (!page)
        return false;
    // The invoice's due date (G) asks the invoice page.
    const bool held = page->isHeldElsewhere();
    const bool submitted = page->isSubmitted(m_howClass == 'G' ? 'S' : m_howClass);
    if (explainsLock()) {
        if (held)
            showBlockBusyBox(window(), QStringLiteral("作業中"),
                             QStringLiteral("[ 同期 ] ボタンで、作業状況を確認出来ます。"), page->workingComputer());
        else if (submitted)
            MessageBoxEx(QStringLiteral("提出済み書類は、書き換えは出来ません。　"),
                         QStringLiteral("提出済み内容の確保"), MB_OK | MB_ICONWARNING);
    }
    return held || submitted;
}

FieldPickerRequest CFieldEdit::pickerRequest(int dx, int dy, int offset) const
{
    FieldPickerRequest r;
    r.parent = window();
    r.pos = mapToGlobal(QPoint(0, 0)) + QPoint(dx, dy);
    r.dy = offset;
    r.current = text();
    return r;
}

// --- CMyEditNo --------------------------------------------------------------------

void CMyEditNo::mousePressEvent(QMouseEvent *e)
{
    if ((e->button() == Qt::LeftButton || e->button() == Qt::RightButton) && isLocked()) {
        e->accept();
        return;
    }
    CFieldEdit::mousePressEvent(e);
}

void CMyEditNo::contextMenuEvent(QContextMenuEvent *e)
{
    if (isLocked()) {
        e->accept();
        return;
    }
    CFieldEdit::contextMenuEvent(e);
}

// --- CMyEditYear ------------------------------------------------------------------

CMyEditYear::CMyEditYear(QWidget *parent) : CFieldEdit(parent)
{
    // Clicks do nothing here: the field is reached with the keyboard.
    setFocusPolicy(Qt::TabFocus);
}

void CMyEditYear::mousePressEvent(QMouseEvent *e)
{
    e->accept();
}

void CMyEditYear::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
}

void CMyEditYear::contextMenuEvent(QContextMenuEvent *e)
{
    e->accept();
}

// --- CMyEditDate ------------------------------------------------------------------

void CMyEditDate::selectDate()
{
    if (isLocked())
        return;
    QString year, monthDay;
    if (opensOnClick()) {
        year = m_year ? m_year->text() : QString();
        monthDay = text();
    } else {
        splitPickerDate(text(), &year, &monthDay);
    }
    FieldPickerRequest request = pickerRequest(0, 0, -2);
    request.current = pickerDateText(year, monthDay, 2001, 2999);
    const FieldPickerAnswer answer = pickDate(request, m_strLabel);
    if (answer.result == IDOK) {
        if (opensOnClick()) {
            QString pickedYear, pickedMonthDay;
            splitPickerDate(answer.text, &pickedYear, &pickedMonthDay);
            if (m_year)
                m_year->setText(pickedYear);
            setText(pickedMonthDay);
        } else {
            setText(answer.text);
        }
    } else if (answer.result == ID_FIELD_PICKER_CLEARED) {
        setText(QString());
    }
}

void CMyEditDate::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) {
        CFieldEdit::mousePressEvent(e);
        return;
    }
    if (opensOnClick()) {
        selectDate();
        e->accept();
        return;
    }
    if (isLocked()) {
        e->accept();
        return;
    }
    CFieldEdit::mousePressEvent(e);
}

void CMyEditDate::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (!opensOnClick()) {
        selectDate();
        e->accept();
        return;
    }
    if (isLocked()) {
        e->accept();
        return;
    }
    CFieldEdit::mouseDoubleClickEvent(e);
}

void CMyEditDate::contextMenuEvent(QContextMenuEvent *e)
{
    // The right button opened the picker already.
    const bool pickerTookIt = opensOnClick() && e->reason() == QContextMenuEvent::Mouse;
    if (pickerTookIt || isLocked()) {
        e->accept();
        return;
    }
    CFieldEdit::contextMenuEvent(e);
}

// --- CMyEditClient ----------------------------------------------------------------

void CMyEditClient::selectClient()
{
    const CustomerPickerAnswer answer = pickCustomer(pickerRequest(-3, -3, 0));
    if (answer.name.isEmpty())
        return;
    setText(answer.name);
    // A picker closed without a choice gives no honorific: the document
    // keeps its own.
    if (QStringLiteral("MNOS").contains(QChar(howClass())) && !answer.honorific.isEmpty())
        if (CFieldEditOwner *page = owner())
            page->selectHonorific(answer.honorific);
    setFocus(Qt::OtherFocusReason);
}

void CMyEditClient::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton) {
        if (isLocked()) {
            e->accept();
            return;
        }
        if (e->button() == Qt::LeftButton)
            platform::setImeMode(this, platform::ImeMode::On);
    }
    CFieldEdit::mousePressEvent(e);
}

void CMyEditClient::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (!isLocked())
        selectClient();
    e->accept();
}

void CMyEditClient::contextMenuEvent(QContextMenuEvent *e)
{
    // A right click was tested when it was pressed.
    if (e->reason() != QContextMenuEvent::Mouse && isLocked()) {
        e->accept();
        return;
    }
    CFieldEdit::contextMenuEvent(e);
}

void CMyEditClient::keyPressEvent(QKeyEvent *e)
{
    if (isPickerKey(e->key())) {
        if (!isLocked())
            selectClient();
        e->accept();
        return;
    }
    CFieldEdit::keyPressEvent(e);
}

// --- CMyEditKenm ------------------------------------------------------------------

bool CMyEditKenm::isLocked()
{
    // The kind's own phrase list; the invoice's due date (G) has its phrases.
    // A kind without a list of its own (the statement) leaves the path as it was.
    const DocKind *kind = findDocKind(QChar(howClass()));
    if (howClass() == 'G')
        m_strListPath = getKigenGDst();
    else if (kind && kind->hasOwnSubjectList())
        m_strListPath = docSubjectListPath(*kind);
    return CFieldEdit::isLocked();
}

void CMyEditKenm::selectKenm()
{
    if (isLocked())
        return;
    const FieldPickerAnswer answer = pickSubject(pickerRequest(0, 0, -2), QChar(howClass()));
    if (answer.result == IDOK)
        setText(answer.text);
    else if (answer.result == ID_FIELD_PICKER_CLEARED)
        setText(QString());
}

bool CMyEditKenm::registerText()
{
    if (isLocked())
        return false;
    return registerPhrase(m_strListPath, text(), 104, QStringLiteral("件名の登録"));
}

void CMyEditKenm::OnCommand(int id)
{
    if (id == ID_KENM_SELECT)
        selectKenm();
    else if (id == ID_KENM_REGIST)
        registerText();
}

void CMyEditKenm::mousePressEvent(QMouseEvent *e)
{
    if ((e->button() == Qt::LeftButton || e->button() == Qt::RightButton) && isLocked()) {
        e->accept();
        return;
    }
    CFieldEdit::mousePressEvent(e);
}

void CMyEditKenm::mouseDoubleClickEvent(QMouseEvent *e)
{
    selectKenm();
    e->accept();
}

void CMyEditKenm::keyPressEvent(QKeyEvent *e)
{
    if (isPickerKey(e->key())) {
        selectKenm();
        e->accept();
        return;
    }
    CFieldEdit::keyPressEvent(e);
}

void CMyEditKenm::contextMenuEvent(QContextMenuEvent *e)
{
    e->accept();
    if (isLocked())
        return;
    // The edit's own menu, with its phrase list's picker and registration.
    if (const int id = runPhraseFieldMenu(
            this, e, {ID_KENM_SELECT, QStringLiteral("件名の選択(&L)..."), true},
            {ID_KENM_REGIST, QStringLiteral("件名の登録(&R)..."), !text().isEmpty()}))
        OnCommand(id);
}

// --- CMyEditKenmDe ------------------------------------------------------------------

void CMyEditKenmDe::selectItem()
{
    if (isLocked())
        return;
    if (CFieldEditOwner *page = owner())
        page->openFieldPicker(CDialogBase::controlId(this));
}

bool CMyEditKenmDe::registerText()
{
    if (isLocked())
        return false;
    return registerPhrase(getKenDeDst(), text(), kRegisterBytes, QStringLiteral("明細項目の登録"),
                          QStringLiteral("明細項目フィールドに登録しました。"),
                          QStringLiteral("明細項目フィールドの文字列を登録しますか？　　"));
}

void CMyEditKenmDe::OnCommand(int id)
{
    if (id == ID_KENM_SELECT)
        selectItem();
    else if (id == ID_KENM_REGIST)
        registerText();
}

void CMyEditKenmDe::mouseDoubleClickEvent(QMouseEvent *e)
{
    selectItem();
    e->accept();
}

void CMyEditKenmDe::keyPressEvent(QKeyEvent *e)
{
    if (isPickerKey(e->key())) {
        selectItem();
        e->accept();
        return;
    }
    CFieldEdit::keyPressEvent(e);
}

void CMyEditKenmDe::contextMenuEvent(QContextMenuEvent *e)
{
    e->accept();
    if (isLocked())
        return;
    if (const int id = runPhraseFieldMenu(
            this, e, {ID_KENM_SELECT, QStringLiteral("明細項目の選択(&L)..."), true},
            {ID_KENM_REGIST, QStringLiteral("明細項目の登録(&R)..."), !text().isEmpty()}))
        OnCommand(id);
}

// --- CMyEditSign ------------------------------------------------------------------

void CMyEditSign::selectSign()
{
    if (isLocked())
        return;
    const FieldPickerAnswer answer = pickStaff(pickerRequest(0, 0, -2));
    if (answer.result == IDOK)
        setText(answer.text);
    else if (answer.result == ID_FIELD_PICKER_CLEARED)
        setText(QString());
}

void CMyEditSign::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton) {
        selectSign();
        e->accept();
        return;
    }
    CFieldEdit::mousePressEvent(e);
}

void CMyEditSign::mouseDoubleClickEvent(QMouseEvent *e)
{
    selectSign();
    e->accept();
}

void CMyEditSign::contextMenuEvent(QContextMenuEvent *e)
{
    if (e->reason() == QContextMenuEvent::Mouse || isLocked()) {
        e->accept();
        return;
    }
    CFieldEdit::contextMenuEvent(e);
}

// --- CMyEditKenmSub ---------------------------------------------------------------

CKenSubOwner *CMyEditKenmSub::owner() const
{
    return dynamic_cast<CKenSubOwner *>(CDialogBase::ownerOf(const_cast<CMyEditKenmSub *>(this)));
}

bool CMyEditKenmSub::isLocked()
{
    if (!knowsClass()) {
        MessageBoxEx(QStringLiteral("クラス名フラグが設定されていません。"), QStringLiteral("設定エラー"),
                     MB_OK | MB_ICONWARNING);
        return false;
    }
    const CKenSubOwner *dialog = owner();
    return dialog && (dialog->isKenSubSubmitted() || dialog->isKenSubHeldElsewhere());
}

QString CMyEditKenmSub::listPath() const
{
    using PathOf = QString (*)();
    static constexpr PathOf conditions[4] = {getKennkDst, getKennnDst, getKensiDst, getKenkgDst};
    static constexpr PathOf breakdown[4] = {getKenU1Dst, getKenU2Dst, getKenU3Dst, getKenU4Dst};
    const int item = m_item - 'A';
    if (item < 0 || item > 3)
        return QString();
    if (m_howClass == 'M')
        return conditions[item]();
    if (m_howClass == 'R')
        return breakdown[item]();
    return QString();
}

void CMyEditKenmSub::selectKenSub()
{
    if (isLocked() || !knowsClass())
        return;
    const int item = m_item - 'A';
    if (item < 0 || item > 3) {
        MessageBoxEx(QStringLiteral("項目名フラグが設定されていません。"), QStringLiteral("設定エラー"),
                     MB_OK | MB_ICONWARNING);
        return;
    }
    if (CKenSubOwner *dialog = owner())
        dialog->OnKenSubPicker(item);
}

bool CMyEditKenmSub::registerText()
{
    if (isLocked())
        return false;
    return registerPhrase(listPath(), text(), kRegisterBytes, QStringLiteral("文字列の登録"),
                          QStringLiteral("文字列を登録しました。"));
}

void CMyEditKenmSub::OnCommand(int id)
{
    if (id == ID_KENSUB_SELECT)
        selectKenSub();
    else if (id == ID_KENSUB_REGIST)
        registerText();
}

void CMyEditKenmSub::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton) {
        if (isLocked()) {
            e->accept();
            return;
        }
        if (e->button() == Qt::LeftButton)
            platform::setImeMode(this, platform::ImeMode::On);
    }
    CEdit::mousePressEvent(e);
}

bool CMyEditKenmSub::event(QEvent *e)
{
    // A double click and the picker keys open the picker, also while the
    // document is locked (the picker then does nothing): they are consumed.
    const bool opens = e->type() == QEvent::MouseButtonDblClick ||
                       (e->type() == QEvent::KeyPress && isPickerKey(static_cast<QKeyEvent *>(e)->key()));
    if (!opens)
        return CEdit::event(e);
    selectKenSub();
    e->accept();
    return true;
}

void CMyEditKenmSub::contextMenuEvent(QContextMenuEvent *e)
{
    e->accept();
    // A right click was tested when it was pressed.
    if (e->reason() != QContextMenuEvent::Mouse && isLocked())
        return;
    if (const int id = runPhraseFieldMenu(this, e, {ID_KENSUB_SELECT, QStringLiteral("文字列の選択(&L)..."), true},
                                          {ID_KENSUB_REGIST, QStringLiteral("文字列の登録(&R)..."),
                                           !text().isEmpty() && !listPath().isEmpty()}))
        OnCommand(id);
}
