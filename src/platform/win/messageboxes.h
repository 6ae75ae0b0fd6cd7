#pragma once
// The real message boxes behind platform::showMessageBox: Japanese buttons
// ("OK", "キャンセル", "はい", "いいえ"), the icon of the request, the default
// button (the first, or the second with MB_DEFBUTTON2), and Esc as the
// system has it: it answers IDCANCEL where there is a cancel button, IDOK
// in a box with only OK, and nothing in a yes/no box.

#include "platform/core/messagebox.h"

#include <QMessageBox>

#include <memory>

class QWidget;

namespace platform {

class SystemMessageBox : public QMessageBox
{
    Q_OBJECT
public:
    SystemMessageBox(const MessageBoxRequest &request, QWidget *parent = nullptr);

    // The result for the button pressed (IDOK, IDCANCEL, IDYES, IDNO);
    // 0 while no button has been pressed.
    int resultCode() const;
    // The button texts, in order.
    QStringList buttonTexts() const;
    QString defaultButtonText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QList<QPair<QAbstractButton *, int>> m_buttons;
    QAbstractButton *m_escape = nullptr;
};

// Shows the box modally on top of the active window; returns the result.
int runSystemMessageBox(const MessageBoxRequest &request);

} // namespace platform
