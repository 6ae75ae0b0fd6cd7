#include "master/dlgselectdate.h"

#include "master/pickerbuttons.h"
#include "platform/core/env.h"
#include "platform/core/messagebox.h"
#include "platform/draw/fonts.h"
#include "platform/win/placement.h"
#include "resources/ids/dlgselectdatea.h"
#include "resources/ids/dlgselectdated.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

namespace {

const QColor kInvalidText(200, 0, 0);

QDate today() { return platform::currentDateTimeUtc().toLocalTime().date(); }

QFont dateFont()
{
    // "ＭＳ ゴシック" with a cell of 12 points, semi-bold.
    return platform::pixelFont(QStringLiteral("ＭＳ ゴシック"), platform::mulDiv(12, platform::screenDpiY(), 72), 600);
}

// The stored text as the static shows it: as it is, and marked when it
// names no day.
void showStoredDate(CDialogBase &dlg, const StoredDate &stored, const QString &text, const QColor &normal)
{
    dlg.setItemText(IDC_DATE_TEXT, text);
    const bool invalid = stored.state == StoredDate::Invalid;
    dlg.setItemColors(IDC_DATE_TEXT, invalid ? kInvalidText : normal);
    dlg.setToolTip(IDC_DATE_TEXT, invalid ? QStringLiteral("この日付はありません。") : QString());
}

void placeOnDesktop(CDialogBase &dlg, QPoint at)
{
    const QRect desk = platform::desktopRect();
    dlg.MoveWindow(QRect(platform::keepOnDesktop(desk, dlg.size(), at), dlg.size()));
}

// Enter on a push button with the focus presses that button, as on every
// dialog: the user moved there. Anywhere else (the calendar) it is 確定's,
// and does nothing while 確定 is grey: it never falls to 日付保留 or the
// emptying button. The year box keeps its Enter, which ends the year's edit.
bool enterConfirms(CDialogBase &dlg, const QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    auto *cal = dlg.itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR);
    if ((cal && cal->isEditingYear()) || dlg.focusedPushButton())
        return false;
    if (dlg.isItemEnabled(IDOK))
        dlg.pressButton(IDOK);
    return true;
}

// The pickers open on the calendar's days, not on a button, whose Enter
// would empty the field or close. The template leaves the calendar out of
// the tab stops, so a user who tabbed to a button could not get back to the
// days without the mouse: they are a stop of Tab and Shift+Tab, in the
// template's place before 確定 (the policy passes on to the days, the
// calendar's focus proxy).
void focusTheDays(CDialogBase &dlg)
{
    if (QWidget *cal = dlg.item(IDC_DATE_CALENDAR))
        cal->setFocusPolicy(Qt::StrongFocus);
    dlg.setFocusItem(IDC_DATE_CALENDAR);
}

} // namespace

QString weekdayDateText(const QDate &date)
{
    static const QString kWeekdays[] = {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"),
                                        QStringLiteral("水"), QStringLiteral("木"), QStringLiteral("金"),
                                        QStringLiteral("土")};
    return issueDateText(date) + u'(' + kWeekdays[date.dayOfWeek() % 7] + u')';
}

// ---------------------------------------------------------------------------
// CDlgSelectDateD

CDlgSelectDateD::CDlgSelectDateD(QWidget *parent) : CDialogBase(IDD_SELECTDATED, parent)
{
    makePickerButton(*this, IDOK, 268);
    makePickerButton(*this, IDCANCEL, 270);
    onCommand(IDC_DATE_CLEAR, [this] { EndDialog(IDC_DATE_CLEAR); });
    onNotify(IDC_DATE_CALENDAR, Notify::SelChange, [this] { OnSelectDate(); });
}

void CDlgSelectDateD::setDateText(const QString &date, const QString &label)
{
    m_strDate = date;
    m_strLabel = label;
}

bool CDlgSelectDateD::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(250, 250, 180));
    setStaticTextColor(QColor(0, 50, 50));
    enableItem(IDOK, false);
    const QFont font = dateFont();
    for (int id : {IDC_DATE_LABEL, IDC_DATE_TEXT})
        if (QWidget *w = item(id))
            w->setFont(font);
    setItemText(IDC_DATE_LABEL, m_strLabel);

    m_stored = parseIssueDateText(m_strDate);
    showStoredDate(*this, m_stored, m_strDate, QColor(0, 50, 50));
    m_calendarDay = m_stored.state == StoredDate::Valid ? m_stored.date : today();
    if (auto *cal = itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR)) {
        // Only the years an issue date takes: its year names a year folder.
        cal->setDateRange(kIssueDateYears.firstDay(), kIssueDateYears.lastDay());
        cal->SetCurSel(m_calendarDay);
    }
    focusTheDays(*this);

    if (m_nPosX >= 0 && m_nPosY >= 0) {
        QPoint at = platform::placePicker(platform::desktopRect(), size(), m_nPosX, m_nPosY, m_nPosDy);
        at.rx() -= 100;   // the calendar opens left of the field it serves
        placeOnDesktop(*this, at);
    }
    return true;
}

void CDlgSelectDateD::OnSelectDate()
{
    auto *cal = itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR);
    if (!cal)
        return;
    // A click on the day already selected is reported too; here it changes
    // nothing, so "確定" waits for another day.
    if (cal->GetCurSel() == m_calendarDay)
        return;
    m_calendarDay = cal->GetCurSel();
    const QString old = m_strDate;
    m_strDate = issueDateText(m_calendarDay);
    m_stored = parseIssueDateText(m_strDate);
    showStoredDate(*this, m_stored, m_strDate, QColor(0, 50, 50));
    if (!isItemEnabled(IDOK) && m_strDate != old)
        enableItem(IDOK, true);
}

bool CDlgSelectDateD::PreTranslateKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        EndDialog(IDCANCEL);
        return true;
    }
    return enterConfirms(*this, event);
}

// ---------------------------------------------------------------------------
// CDlgSelectDateA

CDlgSelectDateA::CDlgSelectDateA(QWidget *parent) : CDialogBase(IDD_SELECTDATEA, parent)
{
    makePickerButton(*this, IDOK, 268);
    makePickerButton(*this, IDC_DATE_CLEAR, 252);
    onCommand(IDC_DATE_CLEAR, [this] { EndDialog(IDC_DATE_CLEAR); });
    onNotify(IDC_DATE_CALENDAR, Notify::SelChange, [this] { OnSelectDate(); });
}

bool CDlgSelectDateA::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(250, 250, 100));
    setStaticTextColor(QColor(200, 0, 0));
    setItemColors(IDC_DATE_TEXT, QColor(0, 100, 0));
    const QFont font = dateFont();
    for (int id : {IDC_DATE_LABEL, IDC_DATE_TEXT})
        if (QWidget *w = item(id))
            w->setFont(font);
    setItemText(IDC_DATE_LABEL, m_strLabel);
    auto *cal = itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR);
    if (cal) {
        cal->setDateRange(kSlashDateYears.firstDay(), kSlashDateYears.lastDay());
        QPalette p = cal->palette();
        p.setColor(QPalette::Base, QColor(240, 240, 240));   // the month's background
        cal->setPalette(p);
    }
    focusTheDays(*this);

    if (m_nPosX >= 0 && m_nPosY >= 0) {
        platform::PickerPlacement rule;
        rule.centreOnX = true;
        rule.flipGap = 0;   // near the bottom its lower edge meets the anchor
        placeOnDesktop(*this, platform::placePicker(platform::desktopRect(), size(), m_nPosX, m_nPosY, m_nPosDy, rule));
    }

    m_stored = parseSlashDateText(m_strDateIn);
    if (cal)
        cal->SetCurSel(m_stored.state == StoredDate::Valid ? m_stored.date : today());
    if (m_stored.state == StoredDate::Valid) {
        showStoredDate(*this, m_stored, weekdayDateText(m_stored.date), QColor(0, 100, 0));
        enableItem(IDOK, false);
    } else if (m_strDateIn.isEmpty()) {
        showStoredDate(*this, m_stored, QString(), QColor(0, 100, 0));
    } else {
        // A text that is no date is shown as it is; "確定" waits for a day,
        // so it can never empty the field by itself.
        m_stored.state = StoredDate::Invalid;
        showStoredDate(*this, m_stored, m_strDateIn, QColor(0, 100, 0));
        enableItem(IDOK, false);
    }
    return true;
}

bool CDlgSelectDateA::PreTranslateKey(QKeyEvent *event)
{
    return enterConfirms(*this, event);
}

void CDlgSelectDateA::OnSelectDate()
{
    auto *cal = itemAs<CMonthCalCtrl>(IDC_DATE_CALENDAR);
    if (!cal)
        return;
    const QDate date = cal->GetCurSel();
    enableItem(IDOK, true);
    m_stored = StoredDate{StoredDate::Valid, date};
    showStoredDate(*this, m_stored, weekdayDateText(date), QColor(0, 100, 0));
    m_strResult = slashDateText(date);
}

// ---------------------------------------------------------------------------
// CMyEditDateA

CMyEditDateA::CMyEditDateA(QWidget *parent) : CEdit(parent)
{
    // Qt would give a click the focus before the press reaches the edit.
    setFocusPolicy(Qt::TabFocus);
}

void CMyEditDateA::mousePressEvent(QMouseEvent *e)
{
    // The click goes to the picker, not to the edit: no caret, no focus.
    e->accept();
    if (e->button() == Qt::LeftButton)
        selectDateAt(e->globalPosition().toPoint());
}

void CMyEditDateA::selectDateAt(const QPoint &screen)
{
    CDlgSelectDateA dlg(this);
    dlg.m_nPosX = screen.x();
    dlg.m_nPosY = screen.y();
    dlg.m_nPosDy = -14;
    dlg.m_strLabel = m_pszCaption;
    dlg.m_strDateIn = text();
    switch (dlg.DoModal()) {
    case IDOK:
        setText(dlg.m_strResult);
        if (dlg.m_strResult.size() != 10) {
            AfxMessageBox(QStringLiteral("日付が選択されていません。"), MB_OK | MB_ICONEXCLAMATION);
            clear();
        }
        break;
    case IDC_DATE_CLEAR:
        clear();
        break;
    default:
        break;
    }
}
