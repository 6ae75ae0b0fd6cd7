/*
 * Shows a message box request as a modal Qt box and answers with the system's result codes. The
 * constructor turns the request's flags into icon, buttons and default button, and keeps each
 * button paired with its code. Esc and the title bar both end in a click on the escape button, so
 * the answer is read from the clicked button in every such case. If the box ends with no button
 * clicked, the runner picks a code by the kind of box.
 */
#include "messageboxes.h"

#include "platform/core/apptitle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace platform {

SystemMessageBox::SystemMessageBox(const MessageBoxRequest &request, QWidget *parent) : QMessageBox(parent)
{
    setWindowTitle(request.caption.isEmpty() ? kAppTitle : request.caption);
    setText(request.text);
    // Shows the message literally: a text such as "<b>" appears as typed instead of being read as
    // markup.
    setTextFormat(Qt::PlainText);

    switch (request.icon()) {
    case MB_ICONSTOP:
        setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        setIcon(QMessageBox::Information);
        break;
    default:
        setIcon(QMessageBox::NoIcon);
        break;
    }

    struct B { const char *text; int result; ButtonRole role; };
    QList<B> buttons;
    switch (request.buttons()) {
    case MB_OKCANCEL:
        buttons = {{"OK", IDOK, AcceptRole}, {"キャンセル", IDCANCEL, RejectRole}};
        break;
    case MB_YESNO:
        buttons = {{"はい", IDYES, YesRole}, {"いいえ", IDNO, NoRole}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{"はい", IDYES, YesRole}, {"いいえ", IDNO, NoRole}, {"キャンセル", IDCANCEL, RejectRole}};
        break;
    case MB_RETRYCANCEL:
        buttons = {{"再試行", IDRETRY, AcceptRole}, {"キャンセル", IDCANCEL, RejectRole}};
        break;
    default:
        buttons = {{"OK", IDOK, AcceptRole}};
        break;
    }
    for (const B &b : buttons) {
        QPushButton *pb = addButton(QString::fromUtf8(b.text), b.role);
        m_buttons.append({pb, b.result});
        // The cancel button, or the only button, answers Esc. A yes/no box has neither, so
        // m_escape stays null there.
        if (b.result == IDCANCEL || (buttons.size() == 1))
            m_escape = pb;
    }
    // Flag 0x200 is tested first and selects the third button, MB_DEFBUTTON2 the second. A choice
    // beyond the last button falls back to the first: 0x200 in a yes/no box gives index 2 of 2
    // buttons, so "はい" becomes the default.
    int def = 0;
    if (request.flags & 0x200)
        def = 2;
    else if (request.flags & MB_DEFBUTTON2)
        def = 1;
    if (def >= m_buttons.size())
        def = 0;
    setDefaultButton(static_cast<QPushButton *>(m_buttons.at(def).first));
    // Esc is ours (keyPressEvent): no button is Qt's escape button.
    setEscapeButton(static_cast<QAbstractButton *>(nullptr));
}

// Before a click clickedButton() is null and matches no entry, which gives 0.
int SystemMessageBox::resultCode() const
{
    for (const auto &b : m_buttons)
        if (b.first == clickedButton())
            return b.second;
    return 0;
}

// The order is that of creation; Qt may lay the buttons out differently by role.
QStringList SystemMessageBox::buttonTexts() const
{
    QStringList t;
    for (const auto &b : m_buttons)
        t << b.first->text();
    return t;
}

QString SystemMessageBox::defaultButtonText() const
{
    return defaultButton() ? defaultButton()->text() : QString();
}

void SystemMessageBox::keyPressEvent(QKeyEvent *event)
{
    // The key is accepted even when there is no escape button, so it never reaches the base class
    // and a yes/no box stays open.
    if (event->key() == Qt::Key_Escape) {
        if (m_escape)
            m_escape->click();
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void SystemMessageBox::closeEvent(QCloseEvent *event)
{
    // The title bar's close button works like Esc.
    if (!m_escape) {
        event->ignore();
        return;
    }
    // The first close request is turned into a click, so that resultCode() has a button to report.
    // Once a button is clicked, the base class handles the event.
    if (!clickedButton()) {
        event->ignore();
        m_escape->click();
        return;
    }
    QMessageBox::closeEvent(event);
}

int runSystemMessageBox(const MessageBoxRequest &request)
{
    SystemMessageBox box(request, QApplication::activeWindow());
    box.exec();
    // Read from the clicked button, since exec() does not return these codes for custom buttons.
    const int r = box.resultCode();
    if (r)
        return r;
    // Closed without a button (the window system closed it): the escape
    // answer, as the system gives it.
    switch (request.buttons()) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

} // namespace platform
