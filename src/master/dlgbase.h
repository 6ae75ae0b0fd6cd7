#pragma once
// The shared basic settings (共有基本設定): CDlgBase with its five pages under
// one tab control. The main frame opens it only while this computer holds
// the named block "_INIT_BASE_"; the dialog gives the block back when it
// goes. It writes all 41 lines of MyCompany.dst through writeBaseSettings.
//
//   CDlgBase dlg(this);
//   dlg.DoModal();
//   if (dlg.m_bSaved) loadBaseSettings();

#include "master/dlgbasepage.h"
#include "master/dlgsub5.h"

class CTabCtrl;

// Page 1 "1.自社情報": the eight company lines (8 hidden), their bold
// flags and the horizontal offset of the company block.
class CDlgSub1 : public CDlgBasePage
{
public:
    explicit CDlgSub1(CDlgBase *owner);

    void loadSettings(const QStringList &settings);
    // Line 28: the eight checks as "1" or "0" joined by ",".
    QString getBoldFlags() const;
    // Lines 0 to 5 and 18 from the controls; false (with the field focused
    // and the refusal shown) when a line cannot be stored.
    bool takeLines(QStringList &lines, bool check);

    QString m_strLines[8];
    QString m_strOffset;               // line 18
    QStringList m_sample;              // SampleSettings (ten texts)

private:
    void OnBnClickedButtonSample();
    QString m_loaded[8];               // as stored, for carried bytes
};

// Page 3 "3.印刷設定".
class CDlgSub2 : public CDlgBasePage
{
public:
    explicit CDlgSub2(CDlgBase *owner);

    void loadSettings(const QStringList &settings);
    // Lines 29, 30 and 31 into the radio rows and checks.
    void loadTypeLists(const QStringList &settings);
    // Lines 6 to 9, 15, 17 and 29 to 31 from the controls.
    void takeLines(QStringList &lines);
    // The typeface ("0", "1", or the stored text no radio shows).
    QString typefaceText();

    QString m_strLeft = QStringLiteral("0");    // line 7
    QString m_strTop = QStringLiteral("0");     // line 8
    int m_nTypeface = 0;
    int m_nNegative = 0;
    int m_nDate = 0;
    int m_nLineNumbers = 0;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_stored;              // the lines as loaded, for groups no radio shows
};

// Page 4 "4.消費税/端数".
class CDlgSub3 : public CDlgBasePage
{
public:
    explicit CDlgSub3(CDlgBase *owner);

    void loadSettings(const QStringList &settings);
    void takeLines(QStringList &lines);   // lines 10, 19 and 20

    QString m_strRate = QStringLiteral("10");
    int m_nTaxRounding = 0;
    int m_nLineRounding = 0;

private:
    QStringList m_stored;
};

// Page 5 "5.起動時動作".
class CDlgSub4 : public CDlgBasePage
{
public:
    explicit CDlgSub4(CDlgBase *owner);

    void loadSettings(const QStringList &settings);
    void takeLines(QStringList &lines);   // lines 11, 13 and 16

    int m_nTaxModeMNO = 1;
    int m_nTaxModeSD = 1;
    int m_nStartPage = 2;

private:
    QStringList m_stored;
};

class CDlgBase : public CDialogBase
{
public:
    explicit CDlgBase(QWidget *parent = nullptr);
    ~CDlgBase() override;

    // Loads BaseSettings (refreshing it from the file) into the pages.
    void loadSettings();
    // The 41 lines as the pages hold them now. With `check` every field is
    // checked first: false (and nothing in `lines`) after a refusal.
    bool gatherLines(QStringList &lines, bool check);
    // Writes MyCompany.dst; TRUE when the new file is in place. Refused
    // (with its box) where the load could not read the file.
    bool writeBaseFile();
    // Shows the page of the current tab (and passes the sample settings on).
    void showCurrentPage();
    // Brings page `index` to the front as if its tab had been chosen.
    void selectPage(int index);
    int pageIndexOf(const CDialogBase *page) const;

    CDlgSub1 &sub1() { return m_sub1; }
    CDlgSub2 &sub2() { return m_sub2; }
    CDlgSub3 &sub3() { return m_sub3; }
    CDlgSub4 &sub4() { return m_sub4; }
    CDlgSub5 &sub5() { return m_sub5; }
    CTabCtrl *tab() const;

    int m_bSaved = 0;

    // The tabs in their order: captions and pages.
    static const QStringList &tabCaptions();

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    bool OnBnClickedButtonApply();
    void OnBnClickedButtonSave();
    void OnClose();
    void OnTcnSelchangeTab();
    void writeTabPosition();
    int readTabPosition() const;
    CDialogBase *page(int index);

    CDlgSub1 m_sub1;
    CDlgSub2 m_sub2;
    CDlgSub3 m_sub3;
    CDlgSub4 m_sub4;
    CDlgSub5 m_sub5;
    QStringList m_loaded;      // what the pages showed after loading or the last save
    bool m_bUnreadable = false; // MyCompany.dst was not read: never written over
    bool m_blockHeld = true;
};
