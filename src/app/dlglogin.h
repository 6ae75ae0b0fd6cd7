#pragma once
// The start-up password: CDlgLogin asks for it before the main window
// shows, CDlgLoginSet (ID_LOGIN_SET) sets it. Both keep to this computer's
// profile (Login and LoginCh of section Set).

#include "platform/win/dialogbase.h"

class CDlgLogin : public CDialogBase
{
    Q_OBJECT
public:
    // stored: the profile's Login text.
    CDlgLogin(QWidget *parent, const QString &stored);

protected:
    bool OnInitDialog() override;
    // IDOK when the entry matches, IDCANCEL when it does not.
    void OnOK() override;

private:
    QString m_strStored;
};

class CDlgLoginSet : public CDialogBase
{
    Q_OBJECT
public:
    explicit CDlgLoginSet(QWidget *parent, const QColor &background = QColor(220, 250, 220));

protected:
    bool OnInitDialog() override;

private:
    void OnBnClickedOk();

    QColor m_crBackground;
};
