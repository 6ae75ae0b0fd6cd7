#include "controls/blockbusy.h"

#include "platform/core/messagebox.h"

void showBlockBusyBox(QWidget *parent, const QString &caption, const QString &text, const QString &holder)
{
    if (const BlockBusyBox &box = BlockBusyBoxSeam::current()) {
        box(parent, caption, text, holder);
        return;
    }
    MessageBoxEx(text + QStringLiteral("\n\n作業中コンピュータ\n[ %1 ]").arg(holder), caption,
                 MB_OK | MB_ICONINFORMATION);
}
