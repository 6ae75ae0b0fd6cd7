#pragma once
// The two boxes that say another computer of the LAN is working on
// something, shown by every layer that takes a block (the controls and
// pickers before they open an editor, the editor pages, the previews, the
// main frame):
//
//   CDlgMsg   names the computer that holds a block (OK only)
//   CDlgMsgW  the same warning, with 実行 (go on) and 中止 (stop)
//
// The list of working computers (CDlgJob) is the application's.

#include "platform/win/dialogbase.h"

#include <QString>

class QWidget;

class CDlgMsg : public CDialogBase
{
    Q_OBJECT
public:
    CDlgMsg(QWidget *parent, const QString &caption, const QString &text, const QString &holder);

protected:
    bool OnInitDialog() override;

private:
    QString m_strCaption;
    QString m_strText;
    QString m_strHolder;
};

class CDlgMsgW : public CDialogBase
{
    Q_OBJECT
public:
    CDlgMsgW(QWidget *parent, const QString &text);

protected:
    bool OnInitDialog() override;

private:
    QString m_strText;
};

// The busy box CDlgMsg, run modally.
void showBlockBusyBox(QWidget *parent, const QString &caption, const QString &text, const QString &holder);

// What a page that shows its document read-only says when it is asked to
// change it: the busy box naming the computer that holds the document; or,
// where its own block could not be taken (a full disk, the share's error,
// said as it opened), that it is read-only for that and 同期 tries again.
void showHeldElsewhereBox(QWidget *parent, const QString &holder, bool blockNotTaken);

// What every such opener says while the block is held.
inline QString blockBusyText()
{
    return QStringLiteral("現在、設定中です、しばらくお待ち下さい。・・・");
}
