#pragma once
// Shared test support: scripted message boxes, and a disk that fails a
// step of every write under a folder.
//
// Every test program fails a message box that no script answers (see
// testsupport.cpp): a box the test did not expect, such as "保存しますか？",
// is a fault, not a pass.

#include "platform/core/env.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace testsupport {
// Fails the running test with the box's caption and text and answers as
// Esc (or "いいえ") would, so that nothing is saved or replaced.
int failUnscriptedBox(const platform::MessageBoxRequest &request);
} // namespace testsupport

// Installs itself as the message-box handler for its lifetime. Every box is
// recorded; answers come from the queue. A box left without an answer fails
// the test, unless the test allows unscripted boxes: they are then answered
// with their first button.
class ScriptedMessageBoxes
{
public:
    ScriptedMessageBoxes()
        : m_installer([this](const platform::MessageBoxRequest &r) {
              boxes.push_back(r);
              if (!answers.isEmpty())
                  return answers.takeFirst();
              if (m_allowUnscripted)
                  return platform::firstButton(r.flags);
              return testsupport::failUnscriptedBox(r);
          })
    {
    }
    // The next `times` boxes are answered with `button`.
    ScriptedMessageBoxes &answer(int button, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            answers << button;
        return *this;
    }
    // Boxes that the test only counts or reads afterwards.
    ScriptedMessageBoxes &allowUnscripted()
    {
        m_allowUnscripted = true;
        return *this;
    }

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
    bool m_allowUnscripted = false;
    platform::MessageBoxSeam::Installer m_installer;
};

// Fails one step of every write under `folder` ("" any) with `error` for its
// lifetime, as a full disk or a share's write-back error would
// (platform::WriteFaultSeam), and counts the steps it failed.
class FailingWrites
{
public:
    FailingWrites(platform::WriteStep step, int error, const QString &folder = QString())
        : m_installer([this, step, error, folder](platform::WriteStep at, const QString &path) {
              if (at != step || !path.startsWith(folder))
                  return 0;
              ++failed;
              return error;
          })
    {
    }
    int failed = 0;

private:
    platform::WriteFaultSeam::Installer m_installer;
};
