#pragma once
// The search-condition dialogs of the list pages (CDlgSearch for five kinds,
// CDlgSearchD for statements), their search text with input assist
// (CMyEditSwitch) and the pickers it opens: CDlg4 / CDlg2D (customer names),
// CDlgListSign (staff names), CDlg0 (month and day), CDlgPickWord (the state
// words of CDlg1, CDlg2, CDlgSei and CDlg4D) and CDlgSearchDate (a date).
// The amount bounds are keypad fields (CMyEditCalcuNum).

#include "platform/win/controls.h"
#include "master/controlmargins.h"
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

// A list of entries to pick from: a click on one is the pick, in a list of
// one entry too. Esc, キャンセル and closing the window pick nothing.
class CDlgPickWord : public CDialogBase
{
    Q_OBJECT
public:
    // The state words (template 221). `sizable`: the list follows the frame
    // (CDlg4D keeps its layout).
    CDlgPickWord(QWidget *parent, const QString &label, const QStringList &words, const QPoint &at,
                 bool sizable = true);
    QString m_strResult;

protected:
    // How a picker of this family looks, where it opens and how it sizes.
    struct Look {
        QColor background, listText, statics;   // statics invalid: the default
        bool pointFont = false;    // "ＭＳ ゴシック" 12 point on the list
        int itemHeight = 0;        // 0: the font's
        bool sizable = true;
        QSize minimum;             // empty: none
        int leftDivisor = 2;       // left = x - w / leftDivisor
        int widthGrow = 0;         // pixels added to the width before placing
        int flipGap = 0;           // above the click: top = y - h - flipGap
    };
    CDlgPickWord(int templateId, QWidget *parent, const QString &label, const QPoint &at, const Look &look);
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;
    // The entries as stored; the list shows them readable.
    virtual QStringList entries() const { return m_words; }

private:
    QString m_strLabel;
    QStringList m_words;
    QPoint m_at;
    Look m_look;
    QList<ControlMargins> m_margins;
};

// A customer name: column 1 of every line of Tokuisaki.dst in file order,
// or a name typed in the edit and "手書検索" (IDOK), taken as typed.
class CDlg4 : public CDlgPickWord
{
    Q_OBJECT
public:
    CDlg4(QWidget *parent, const QPoint &at);

protected:
    QStringList entries() const override;

private:
    void OnOK() override;
};

// The statement search's customer picker: as CDlg4.
class CDlg2D : public CDlg4
{
    Q_OBJECT
public:
    using CDlg4::CDlg4;
};

// A staff name: every line of Sign.dst as read, in file order.
class CDlgListSign : public CDlgPickWord
{
    Q_OBJECT
public:
    CDlgListSign(QWidget *parent, const QPoint &at);

protected:
    QStringList entries() const override;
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
