#pragma once
// The two calendar pop-ups of date fields.
//
// CDlgSelectDateD serves the issue dates of the editors and the invoice's
// due date: dates written "2024年02月05日", a "日付保留" button (1010) that
// empties the field, and "確定" only once another day was chosen.
// CDlgSelectDateA serves the payment dates of the management dialog
// through the edit CMyEditDateA: dates written "2025/04/05", shown with the
// weekday. Each calendar offers only the years its form takes
// (store/datetexts.h). Both open with the focus on the calendar, whose
// days are in the round of Tab and Shift+Tab with the buttons. Enter
// presses the push button that has the focus; elsewhere it is "確定"'s
// (nothing while it is grey).
//
// A text that is no date at all opens the calendar on today. A text of the
// date's form that names no day (30 February) opens on today too, but the
// text is shown marked as invalid: it is never moved to another day. Both
// pop-ups stay on the screen wherever their field lies.

#include "platform/win/dialogbase.h"
#include "store/datetexts.h"

#include <QDate>

// "2025年04月05日(土)".
QString weekdayDateText(const QDate &date);

class CDlgSelectDateD : public CDialogBase
{
public:
    explicit CDlgSelectDateD(QWidget *parent = nullptr);

    void setDateText(const QString &date, const QString &label);

    int m_nPosX = -1;           // anchor: the field's left and top screen edges and dy
    int m_nPosY = -1;
    int m_nPosDy = 0;
    QString m_strDate;          // in: the field's date; out (IDOK): the chosen one
    QString m_strLabel;
    bool isStoredDateInvalid() const { return m_stored.state == StoredDate::Invalid; }

protected:
    bool OnInitDialog() override;
    bool PreTranslateKey(QKeyEvent *event) override;

private:
    void OnSelectDate();

    StoredDate m_stored;
    QDate m_calendarDay;        // the day the calendar has selected
};

class CDlgSelectDateA : public CDialogBase
{
public:
    explicit CDlgSelectDateA(QWidget *parent = nullptr);

    int m_nPosX = -1;
    int m_nPosY = -1;
    int m_nPosDy = 0;
    QString m_strDateIn;        // the field's date, yyyy/mm/dd, or empty for today
    QString m_strResult;        // the chosen date; empty until one is chosen
    QString m_strLabel;
    bool isStoredDateInvalid() const { return m_stored.state == StoredDate::Invalid; }

protected:
    bool OnInitDialog() override;
    bool PreTranslateKey(QKeyEvent *event) override;

private:
    void OnSelectDate();

    StoredDate m_stored;
};

// A payment-date field: a click opens CDlgSelectDateA at the click.
class CMyEditDateA : public CEdit
{
    Q_OBJECT
public:
    explicit CMyEditDateA(QWidget *parent = nullptr);

    QString m_pszCaption;       // the field's name, the picker's label

    // Runs the picker anchored at a screen point, as a click there does.
    void selectDateAt(const QPoint &screen);

protected:
    void mousePressEvent(QMouseEvent *e) override;
};
