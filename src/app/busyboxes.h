#pragma once
// The boxes that say another computer of the LAN is working on something:
//
//   CDlgMsg   names the computer that holds a block (OK only)
//   CDlgMsgW  the same warning, with 実行 (go on) and 中止 (stop)
//   CDlgJob   the computers working with the data store (mode 'D'), or who
//             holds which document of a kind (E, M, N, O, R, S)

#include "platform/win/dialogbase.h"

#include <QStringList>

class CSXButton;

class CDlgMsg : public CDialogBase
{
    Q_OBJECT
public:
    CDlgMsg(QWidget *parent, const QString &caption, const QString &text, const QString &holder);

protected:
    bool OnInitDialog() override;

private:
    QString m_strCaption;
    QString m_strText;
    QString m_strHolder;
};

class CDlgMsgW : public CDialogBase
{
    Q_OBJECT
public:
    CDlgMsgW(QWidget *parent, const QString &text);

protected:
    bool OnInitDialog() override;

private:
    QString m_strText;
};

class CDlgJob : public CDialogBase
{
    Q_OBJECT
public:
    // The entries are borrowed for the run.
    CDlgJob(QWidget *parent, const QStringList &entries, char mode);

    // The kind's name of a document mode ("請求書" for 'S'); "" for others.
    static QString kindName(char mode);

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;

private:
    CSXButton *m_pClose = nullptr;
    bool m_bLayout = false;
    QPoint m_listTopLeft;
    int m_nListRightGap = 0, m_nListBottomGap = 0;
    QSize m_closeSize;
    int m_nCloseRightGap = 0, m_nCloseBottomGap = 0;
    const QStringList &m_entries;
    char m_cMode;
};
