#pragma once
// The busy box that names the computer holding a named block ("作業中"),
// for the controls and pickers that take a block before they open an
// editor. The application connects it to its busy box dialog; without that
// the same texts are shown in a plain message box.

#include "platform/core/seam.h"

#include <QString>

#include <functional>

class QWidget;

using BlockBusyBox =
    std::function<void(QWidget *parent, const QString &caption, const QString &text, const QString &holder)>;

using BlockBusyBoxSeam = platform::Seam<struct BlockBusyBoxTag, BlockBusyBox>;

void showBlockBusyBox(QWidget *parent, const QString &caption, const QString &text, const QString &holder);

// What every such opener says while the block is held.
inline QString blockBusyText()
{
    return QStringLiteral("現在、設定中です、しばらくお待ち下さい。・・・");
}
