#pragma once
// The search-condition dialogs of the list pages (CDlgSearch for five kinds,
// CDlgSearchD for statements), their search text with input assist
// (CMyEditSwitch) and the pickers it opens: the customer picker
// (CDlgSelectClient) and the staff picker (CDlgSelectSign) of the editors,
// CDlg0 (month and day), CDlgPickWord (the state words of CDlg1, CDlg2,
// CDlgSei and CDlg4D) and CDlgSearchDate (a date). The amount bounds are
// keypad fields (CMyEditCalcuNum).

#include "platform/win/controls.h"
#include "platform/win/dialogbase.h"

#include <QPoint>
#include <QStringList>

#include <functional>

// The search text: with input assist on, a click opens the field's picker
// instead of placing the caret.
class CMyEditSwitch : public CEdit
{
    Q_OBJECT
public:
    explicit CMyEditSwitch(QWidget *parent = nullptr) : CEdit(parent) {}
    // TRUE when the click was taken (a picker ran).
    std::function<bool(const QPoint &screenPos)> m_onAssistClick;

protected:
    void mousePressEvent(QMouseEvent *e) override;
};

class CDlgSearch : public CDialogBase
{
    Q_OBJECT
public:
    explicit CDlgSearch(QWidget *parent = nullptr);
    ~CDlgSearch() override;

    int m_nKind = 0;          // 0 invoice, 1 delivery slip, 2 estimate, 3 order, 4 receipt
    int m_nItem = 0;          // the field, 0-12
    QString m_strText;
    QString m_strLabel;
    int m_bExact = 0;
    int m_bAssist = 1;
    QString m_strShowYear;    // the year the invoice list shows
    QString *m_pFrom = nullptr;
    QString *m_pTo = nullptr;
    QString *m_pPriceFrom = nullptr;
    QString *m_pPriceTo = nullptr;

    // The years offered (greatest first); the pattern's folder.
    bool loadSearchYears();
    void setSearchLabel(bool keepText);
    QString getSearchText() const;

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    void showTypeFields();
    bool assistClick(const QPoint &screenPos);
    void OnFieldClicked(int index);
    bool m_bClosed = false;
};

class CDlgSearchD : public CDialogBase
{
    Q_OBJECT
public:
    explicit CDlgSearchD(QWidget *parent = nullptr);
    ~CDlgSearchD() override;

    int m_nItem = 0;          // 0-6
    QString m_strText;
    int m_bExact = 0;
    int m_bAssist = 1;
    QString *m_pFromYear = nullptr;
    QString *m_pToYear = nullptr;

    bool loadSearchYears();

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    bool assistClick(const QPoint &screenPos);
    bool m_bClosed = false;
};

// The month and day of an issue date: "05月12日", "05月全日"; 1010 "日付保留".
class CDlg0 : public CDialogBase
{
    Q_OBJECT
public:
    CDlg0(QWidget *parent, const QString &initial, const QPoint &at);
    QString m_strResult;

protected:
    bool OnInitDialog() override;

private:
    QString m_strInitial;
    QPoint m_at;
};

// One of a few words: 提出, 回収, 成約 states.
class CDlgPickWord : public CDialogBase
{
    Q_OBJECT
public:
    CDlgPickWord(QWidget *parent, const QString &label, const QStringList &words, const QPoint &at);
    QString m_strResult;

protected:
    bool OnInitDialog() override;

private:
    QString m_strLabel;
    QStringList m_words;
    QPoint m_at;
};

// A date "2024/05/12" or a whole month "2024/05/全".
class CDlgSearchDate : public CDialogBase
{
    Q_OBJECT
public:
    CDlgSearchDate(QWidget *parent, const QString &label, const QString &initial, const QString &shownYear,
                   const QPoint &at);
    QString m_strResult;

protected:
    bool OnInitDialog() override;

private:
    void OnOK() override;
    QString m_strLabel, m_strInitial, m_strShownYear, m_strOpenYear;
    QPoint m_at;
};
