#pragma once
// The one way code shows a message box. Code without windows (the store)
// calls it too; the application connects it to real boxes, tests to a
// script that reads caption, text and buttons and answers.

#include "platform/core/seam.h"

#include <QString>
#include <functional>

// Buttons and icons as the system names them.
enum MessageBoxFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONHAND = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONASTERISK = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON2 = 0x100,
};

// Results, as the system's dialogs report them.
enum DialogResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDRETRY = 4,
    IDYES = 6,
    IDNO = 7,
};

namespace platform {

struct MessageBoxRequest {
    QString text;
    QString caption;
    unsigned flags = MB_OK;
    unsigned buttons() const { return flags & MB_TYPEMASK; }
    unsigned icon() const { return flags & MB_ICONMASK; }
};

// Answers each box with the button pressed. Without a handler (a program
// with no windows: a command-line tool, a bench) a box is written to
// standard error and answered with its first button.
using MessageBoxHandler = std::function<int(const MessageBoxRequest &)>;
using MessageBoxSeam = Seam<struct MessageBoxTag, MessageBoxHandler>;

// The button a box with these flags offers first.
int firstButton(unsigned flags);

// Shows a box through the installed handler; returns the button pressed.
int showMessageBox(const MessageBoxRequest &request);

} // namespace platform

// Shows a box with the application title as caption.
int AfxMessageBox(const QString &text, unsigned flags = MB_OK);
// Shows a box with the given caption.
int MessageBoxEx(const QString &text, const QString &caption, unsigned flags = MB_OK);
