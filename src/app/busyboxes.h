#pragma once
// The list of the computers working with the data store (mode 'D'), or of
// who holds which document of a kind (E, M, N, O, R, S). The boxes that
// name the computer holding a block are the controls' (controls/blockbusy.h).

#include "platform/win/dialogbase.h"

#include <QStringList>

class CSXButton;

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
