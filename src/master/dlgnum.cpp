/*
 * Runs the two number keypads on one shared base. A pad button goes through OnKey, which applies
 * the keypad rule to the edit's text, while typing goes through OnChangeNumber, which formats what
 * was typed; both end in putNumber, which writes the edit with m_bWriting set so that the write is
 * not handled as typing. Each subclass's OnInitDialog leaves the base opening to openKeypad. The
 * amount keypad takes the first ten entries of kKeys, so the digits must stay ahead of point and
 * minus.
 */
#include "master/dlgnum.h"

#include "master/pickerbuttons.h"
#include "model/numberkeypad.h"
#include "platform/draw/fonts.h"
#include "platform/win/ime.h"
#include "resources/ids/dlgcalcunum.h"
#include "resources/ids/dlgnum.h"
#include "store/textroutines.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// The keys of the two keypads (the same ids in both templates): control id
// and character. The amount keypad has the digits only.
constexpr CKeypadDialog::Key kKeys[] = {
    {IDC_NUM_7, '7'}, {IDC_NUM_8, '8'}, {IDC_NUM_9, '9'}, {IDC_NUM_4, '4'}, {IDC_NUM_5, '5'}, {IDC_NUM_6, '6'},
    {IDC_NUM_1, '1'}, {IDC_NUM_2, '2'}, {IDC_NUM_3, '3'}, {IDC_NUM_0, '0'}, {IDC_NUM_POINT, '.'}, {IDC_NUM_MINUS, '-'},
};

} // namespace

CKeypadDialog::CKeypadDialog(int templateId, std::span<const Key> keys, QWidget *parent)
    : CDialogBase(templateId, parent)
{
    makePickerButton(*this, IDOK, 268);
    makePickerButton(*this, IDCANCEL, 270);
    bindText(IDC_NUM_TITLE, &m_strTitle);
    bindText(IDC_NUM_EDIT, &m_strNum);
    for (const Key &k : keys) {
        // The handler gets its own copy of the character, because it runs long after the loop
        // variable is gone.
        const QChar key = QLatin1Char(k.key);
        onCommand(k.id, [this, key] { OnKey(key); });
    }
    onCommand(IDC_NUM_CLEAR, [this] { OnClear(); });
    onNotify(IDC_NUM_EDIT, Notify::Change, [this] { OnChangeNumber(); });
    // Digits must arrive as plain characters.
    onNotify(IDC_NUM_EDIT, Notify::SetFocus, [this] { platform::setImeMode(item(IDC_NUM_EDIT), platform::ImeMode::Off); });
}

void CKeypadDialog::openKeypad(const QColor &background, const QFont &editFont,
                               const platform::PickerPlacement &rule)
{
    // Filling the edit counts as a change too; with the flag set OnChangeNumber ignores it, and
    // the caller's number is not formatted on opening.
    m_bWriting = true;
    CDialogBase::OnInitDialog();
    m_bWriting = false;

    setBackgroundColor(background);
    setStaticTextColor(QColor(0, 50, 50));
    if (QWidget *edit = item(IDC_NUM_EDIT))
        edit->setFont(editFont);
    setCaption(m_strTitle);

    // At -1, which CDlgCalcuNum starts with, the dialog is not moved.
    if (m_nPosX >= 0 && m_nPosY >= 0) {
        const QPoint at = platform::placePicker(platform::desktopRect(), size(), m_nPosX, m_nPosY, m_nPosDy, rule);
        MoveWindow(QRect(at, size()));
    }

    if (auto *edit = itemAs<QLineEdit>(IDC_NUM_EDIT)) {
        platform::setImeMode(edit, platform::ImeMode::Off);
        edit->setFocus();
        edit->selectAll();
    }
}

void CKeypadDialog::OnKey(QChar key)
{
    auto *edit = itemAs<QLineEdit>(IDC_NUM_EDIT);
    if (!edit)
        return;
    m_strNum = edit->text();
    int start = edit->cursorPosition();
    int end = start;
    if (edit->hasSelectedText()) {
        // With a selection the caret may stand at either end, so the range comes from the
        // selection itself: "1,234" fully selected gives start 0 and end 5.
        start = edit->selectionStart();
        end = start + int(edit->selectedText().size());
    }
    m_strNum = keypadKey(m_strNum, start, end, key);
    // Writing the text leaves the caret at the start, so the next key appends.
    putNumber(0);
}

void CKeypadDialog::OnChangeNumber()
{
    if (m_bWriting)
        return;
    auto *edit = itemAs<QLineEdit>(IDC_NUM_EDIT);
    if (!edit)
        return;
    QString text = edit->text();
    // A trailing point skips the formatter, so "12." stays in the edit while its decimals are
    // still to come.
    if (!text.endsWith(u'.') && !formatNumberText(text, 2))
        return;   // no number: left as typed
    m_strNum = text;
    // The caret goes behind the last character, as formatting can lengthen the text: "1234"
    // becomes "1,234" and the caret lands at 5.
    putNumber(int(text.size()));
}

void CKeypadDialog::OnClear()
{
    m_strNum.clear();
    putNumber(0);
    setFocusItem(IDC_NUM_EDIT);
}

void CKeypadDialog::putNumber(int caret)
{
    auto *edit = itemAs<QLineEdit>(IDC_NUM_EDIT);
    if (!edit)
        return;
    // setText signals the change before it returns and moves the caret to the end, so the flag
    // must span it and the caret is set afterwards.
    m_bWriting = true;
    if (edit->text() != m_strNum)
        edit->setText(m_strNum);
    edit->setCursorPosition(caret);
    m_bWriting = false;
}

// ---------------------------------------------------------------------------

CDlgNum::CDlgNum(QWidget *parent) : CKeypadDialog(IDD_NUM, kKeys, parent) {}

bool CDlgNum::OnInitDialog()
{
    const int dpi = platform::screenDpiY();
    openKeypad(QColor(250, 250, 180), platform::pointFont(QStringLiteral("ＭＳ ゴシック"), 140, dpi),
               platform::PickerPlacement::pushedUp());
    if (QWidget *title = item(IDC_NUM_TITLE))
        title->setFont(platform::pointFont(QStringLiteral("ＭＳＰ ゴシック"), 100, dpi));
    return false;
}

QString CDlgNum::getNumber(bool *isNumber) const
{
    return keypadNumber(m_strNum, isNumber);
}

// ---------------------------------------------------------------------------

CDlgCalcuNum::CDlgCalcuNum(QWidget *parent) : CKeypadDialog(IDD_CALCUNUM, std::span(kKeys).first(10), parent)
{
    m_nPosX = m_nPosY = -1;
    // Only digits are typed; the commas the keypad writes may stay.
    if (auto *edit = itemAs<QLineEdit>(IDC_NUM_EDIT))
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), edit));
}

void CDlgCalcuNum::OnOK()
{
    // Tests the edit's current text, since m_strNum keeps its former value while the entry is no
    // number. Without a test set, OK goes straight to the base class.
    if (m_accept) {
        auto *edit = itemAs<QLineEdit>(IDC_NUM_EDIT);
        if (edit && !m_accept(edit->text())) {
            edit->setFocus();
            return;
        }
    }
    CKeypadDialog::OnOK();
}

bool CDlgCalcuNum::OnInitDialog()
{
    // It opens left of and above the field by dy: x + dy, y + dy.
    platform::PickerPlacement rule;
    rule.xShift = m_nPosDy;
    // 16 points in pixels: 21 at 96 dpi.
    openKeypad(QColor(220, 220, 220),
               platform::pixelFont(QStringLiteral("ＭＳ ゴシック"), platform::mulDiv(16, platform::screenDpiY(), 72)),
               rule);
    return false;
}
