#pragma once
// The splash picture shown while the program starts, and the version box.

#include "platform/win/dialogbase.h"

#include <QPixmap>

// A borderless picture (bitmap 207), a third of the way down the desktop;
// it closes itself 1000 ms after it was last painted.
class CDlgStart : public CDialogBase
{
    Q_OBJECT
public:
    explicit CDlgStart(QWidget *parent = nullptr);

protected:
    bool OnInitDialog() override;
    void OnTimer(int id) override;
    void OnDestroy() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_bitmap;
};

// The version box (ID_APP_ABOUT).
class CAboutDlg : public CDialogBase
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);

    static QString titleLine();
    static QString versionLine();

protected:
    bool OnInitDialog() override;
};
