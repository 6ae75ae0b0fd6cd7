#include "controls/blockbusy.h"

#include "platform/core/messagebox.h"

namespace {

BlockBusyBox &installed()
{
    static BlockBusyBox box;
    return box;
}

} // namespace

BlockBusyBox setBlockBusyBox(BlockBusyBox box)
{
    BlockBusyBox previous = std::move(installed());
    installed() = std::move(box);
    return previous;
}

void showBlockBusyBox(QWidget *parent, const QString &caption, const QString &text, const QString &holder)
{
    if (const BlockBusyBox &box = installed()) {
        box(parent, caption, text, holder);
        return;
    }
    MessageBoxEx(text + QStringLiteral("\n\n作業中コンピュータ\n[ %1 ]").arg(holder), caption,
                 MB_OK | MB_ICONINFORMATION);
}
