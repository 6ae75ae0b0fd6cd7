#pragma once
// The sample view (目安表示) of the basic settings: the preview shell with
// toolbar 305 and the page window CChildTs, which draws the sample page from
// the settings page's values as they are being edited. Its seal radios and
// frame check change those values in place; it prints nothing and writes
// no file.
//
//   CDlgPrintViewTs view(this);
//   view.m_pLines = &m_lines;        // the page's eight company lines
//   view.m_pSetting = &m_setting;    // its ten setting texts (5: seal, 9: frames)
//   view.DoModal();

#include "print/previewshell.h"

#include <QStringList>

class CChildTs : public CPreviewPageWnd
{
    Q_OBJECT
public:
    CChildTs(const QStringList *lines, const QStringList *setting);

protected:
    void drawPage(CDCBase &dc) override;

private:
    const QStringList *m_pLines;
    const QStringList *m_pSetting;
};

class CDlgPrintViewTs : public CPreviewFrame
{
    Q_OBJECT
public:
    explicit CDlgPrintViewTs(QWidget *parent = nullptr);

    QStringList *m_pLines = nullptr;
    QStringList *m_pSetting = nullptr;

protected:
    bool OnInitDialog() override;
    CPreviewPageWnd *createPageWindow() override;

private:
    void setSetting(int element, const QString &value);
};

// Runs the sample view on a settings page's values (elements 5 and 9 of
// `setting` are changed in place).
void runSampleView(QWidget *parent, QStringList &lines, QStringList &setting);
