/*
 * Both global calls pack their arguments into a request for showMessageBox, which takes its answer
 * from the installed handler or, with none, from the button flags alone.
 */
#include "messagebox.h"

#include "apptitle.h"

#include <cstdio>

namespace platform {

int firstButton(unsigned flags)
{
    // The mask drops icon and default-button bits: MB_YESNO | MB_DEFBUTTON2 is 0x104, masked to
    // 0x4, so IDYES is returned.
    switch (flags & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

int showMessageBox(const MessageBoxRequest &req)
{
    if (const MessageBoxHandler &handler = MessageBoxSeam::current())
        return handler(req);
    std::fprintf(stderr, "[%s] %s\n", req.caption.toUtf8().constData(), req.text.toUtf8().constData());
    return firstButton(req.flags);
}

} // namespace platform

int AfxMessageBox(const QString &text, unsigned flags)
{
    return platform::showMessageBox({text, kAppTitle, flags});
}

int MessageBoxEx(const QString &text, const QString &caption, unsigned flags)
{
    return platform::showMessageBox({text, caption, flags});
}
