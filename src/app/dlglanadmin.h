#pragma once
// How this computer takes part in the shared data store:
//
//   CDlgChangeDir  the shared root folder (ReceptF), or back to the personal one
//   CDlgCopy       the shared settings copied into the personal data store
//   CDlgLcClear    every block between computers removed after a crash

#include "platform/win/dialogbase.h"

class CSXButton;

class CDlgChangeDir : public CDialogBase
{
    Q_OBJECT
public:
    explicit CDlgChangeDir(QWidget *parent = nullptr);

    // The folder that 保存 stores for a text: the application title
    // appended unless the text ends with it already. *appended tells.
    static QString rootFolderFor(const QString &text, bool *appended = nullptr);

protected:
    bool OnInitDialog() override;

private:
    void OnBrowse();
    void OnUsePersonal();
    void OnSave();
    void enableSave();

    QString m_strRoot;        // edit 1133
    QString m_strAtOpening;   // ReceptF as it was read
};

class CDlgCopy : public CDialogBase
{
    Q_OBJECT
public:
    explicit CDlgCopy(QWidget *parent = nullptr);

protected:
    bool OnInitDialog() override;

private:
    void OnRun();

    CSXButton *m_pClose = nullptr;
};

class CDlgLcClear : public CDialogBase
{
    Q_OBJECT
public:
    explicit CDlgLcClear(QWidget *parent = nullptr);

protected:
    bool OnInitDialog() override;

private:
    void OnRun();

    CSXButton *m_pClose = nullptr;
};
