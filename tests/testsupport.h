#pragma once
// Shared test support: scripted message boxes and seams.

#include "platform/core/env.h"
#include "platform/core/messagebox.h"

#include <QList>
#include <QString>
#include <QStringList>

// Installs itself as the message-box handler for its lifetime. Every box is
// recorded; answers come from the queue, else the box's first button.
class ScriptedMessageBoxes
{
public:
    ScriptedMessageBoxes()
    {
        m_previous = platform::setMessageBoxHandler([this](const platform::MessageBoxRequest &r) {
            boxes.push_back(r);
            if (!answers.isEmpty())
                return answers.takeFirst();
            const unsigned b = r.buttons();
            return (b == MB_YESNO || b == MB_YESNOCANCEL) ? int(IDYES) : int(IDOK);
        });
    }
    ~ScriptedMessageBoxes() { platform::setMessageBoxHandler(std::move(m_previous)); }

    QStringList texts() const
    {
        QStringList t;
        for (const auto &b : boxes)
            t << b.text;
        return t;
    }
    QStringList captions() const
    {
        QStringList t;
        for (const auto &b : boxes)
            t << b.caption;
        return t;
    }
    void clear() { boxes.clear(); }

    QList<platform::MessageBoxRequest> boxes;
    QList<int> answers;

private:
    platform::MessageBoxHandler m_previous;
};
