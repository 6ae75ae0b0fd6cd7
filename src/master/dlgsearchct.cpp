/*
 * Asks how to search the customers and hands the answer back through members. askSearch wraps the
 * whole exchange: it fills the dialog from the caller's last search, runs it and turns the radio
 * index back into a customer field. While the dialog is open, a radio click rebuilds the label and
 * a click on the exact-match box recolours it, and both put the focus back into the text.
 */
#include "master/dlgsearchct.h"

#include "master/pickerbuttons.h"
#include "resources/ids/dlgsearchct.h"
#include "store/clientfile.h"

#include "platform/draw/fonts.h"
#include "platform/win/ime.h"

CDlgSearchCt::CDlgSearchCt(QWidget *parent) : CDialogBase(IDD_SEARCHCT, parent)
{
    bindRadio(IDC_SEARCHCT_READING, &m_nItem);
    bindText(IDC_SEARCHCT_TEXT, &m_strText);
    bindCheck(IDC_SEARCHCT_EXACT, &m_bExact);
    bindText(IDC_SEARCHCT_LABEL, &m_strLabel);
    makePickerButton(*this, IDOK, 240);
    makePickerButton(*this, IDCANCEL, 270);
    for (int id : {IDC_SEARCHCT_READING, IDC_SEARCHCT_NAME, IDC_SEARCHCT_ADDRESS, IDC_SEARCHCT_OTHER})
        onCommand(id, [this] { buildLabel(); });
    onCommand(IDC_SEARCHCT_EXACT, [this] {
        colourExact();
        setFocusItem(IDC_SEARCHCT_TEXT);
    });
}

int CDlgSearchCt::fieldOfItem(int item)
{
    switch (item) {
    case 1:
        return ClientName;
    case 2:
        return ClientAddress;
    case 3:
        return ClientOther;
    default:
        return ClientReading;
    }
}

int CDlgSearchCt::itemOfField(int field)
{
    switch (field) {
    case ClientName:
        return 1;
    case ClientAddress:
        return 2;
    case ClientOther:
        return 3;
    default:
        return 0;
    }
}

QString CDlgSearchCt::itemCaption(int item)
{
    switch (item) {
    case 1:
        return QStringLiteral("得意先名");
    case 2:
        return QStringLiteral("住所");
    case 3:
        return QStringLiteral("その他");
    default:
        return QStringLiteral("フリガナ");
    }
}

bool CDlgSearchCt::askSearch(QWidget *parent, QString &text, int &field, int &exact)
{
    CDlgSearchCt dlg(parent);
    // The exact flag is not taken over from the caller, so the dialog starts with m_bExact at 0
    // each time.
    dlg.m_strText = text;
    dlg.m_nItem = itemOfField(field);
    if (dlg.DoModal() != IDOK)
        return false;
    text = dlg.m_strText;
    if (text.isEmpty())
        return false;
    field = fieldOfItem(dlg.m_nItem);
    exact = dlg.m_bExact ? 1 : 0;
    return true;
}

bool CDlgSearchCt::OnInitDialog()
{
    // Must come before buildLabel, which reads the controls back: unfilled controls would replace
    // the caller's m_nItem and m_strText.
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(200, 220, 200));
    setStaticTextColor(QColor(0, 0, 60));
    if (QWidget *edit = item(IDC_SEARCHCT_TEXT)) {
        edit->setFont(platform::pointFont(QStringLiteral("ＭＳ ゴシック"), 110, platform::screenDpiY()));
        platform::setImeMode(edit, platform::ImeMode::On);
    }
    buildLabel();
    colourExact();
    return false;
}

void CDlgSearchCt::buildLabel()
{
    // Reading every control first keeps what was typed; the write-back below would otherwise put
    // the old m_strText over it. Index 2 gives "住所 から検索".
    if (!updateData(true))
        return;
    m_strLabel = itemCaption(m_nItem) + QStringLiteral(" から検索");
    (void)updateData(false);
    setFocusItem(IDC_SEARCHCT_TEXT);
}

void CDlgSearchCt::colourExact()
{
    // Asks the box itself, because a click on it does not update m_bExact here.
    setItemColors(IDC_SEARCHCT_EXACT, isChecked(IDC_SEARCHCT_EXACT) ? QColor(250, 0, 250) : QColor(180, 180, 180));
}
