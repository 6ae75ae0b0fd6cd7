#include "messagebox.h"

#include "apptitle.h"

#include <cstdio>

namespace platform {

namespace {
MessageBoxHandler &handler()
{
    static MessageBoxHandler h;
    return h;
}

int firstButton(unsigned flags)
{
    switch (flags & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    default:
        return IDOK;
    }
}
} // namespace

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler h)
{
    MessageBoxHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

int showMessageBox(const MessageBoxRequest &req)
{
    if (handler())
        return handler()(req);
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
