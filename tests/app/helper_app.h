#pragma once
// A program of its own for each test: a temporary documents folder (the
// home of the personal folder and, by default, of the data store), this
// computer's name, scripted message boxes and dialogs, and the
// application object with a single-instance name nobody else uses.

#include "app/childview.h"
#include "app/loginpassword.h"
#include "app/mainframe.h"
#include "app/solbeckapp.h"
#include "store/basesettings.h"
#include "store/workfolders.h"

#include "testsupport.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/profile.h"
#include "platform/win/dialogseam.h"
#include "platform/win/menus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

// Passwords are hashed with a low count in tests, so the suite stays fast.
constexpr int kTestHashIterations = 2;

class AppFixture
{
    QTemporaryDir m_dir;
    const platform::DocumentsFolderSeam::Installer m_documents{home()};
    const platform::ComputerNameSeam::Installer m_computer;

public:
    explicit AppFixture(const QString &computer = QStringLiteral("PC1")) : m_computer(computer)
    {
        QDir().mkpath(home());
        setLoginHashIterations(kTestHashIterations);
        app = std::make_unique<CSolbeckApp>();
        app->setInstanceKey(uniqueInstanceKey());
    }
    ~AppFixture()
    {
        app.reset();
        setLoginHashIterations(0);
        resetWorkPaths();
        freeBaseSettings();
    }
    AppFixture(const AppFixture &) = delete;
    AppFixture &operator=(const AppFixture &) = delete;

    static QString uniqueInstanceKey()
    {
        return QStringLiteral("solbeck-test-") + QUuid::createUuid().toString(QUuid::Id128);
    }

    // The documents folder.
    QString home() const { return m_dir.path() + QStringLiteral("/Docs"); }
    QString personal() const { return home() + QStringLiteral("/ソルベック"); }
    QString profilePath() const { return personal() + QStringLiteral("/CommonPath.ini"); }
    QString dataFolder() const { return personal() + QStringLiteral("/VeldornData"); }
    QString lock() const { return dataFolder() + QStringLiteral("/LOCK"); }

    // A profile key written before the program starts, into the profile an
    // earlier start made (it names the personal folder in ReceptF).
    void writeProfile(const QString &section, const QString &key, const QString &value)
    {
        QDir().mkpath(personal());
        IniProfile profile(profilePath());
        if (!QFileInfo::exists(profilePath()))
            profile.writeString(QStringLiteral("Set"), QStringLiteral("ReceptF"), personal());
        profile.writeString(section, key, value);
    }

    // MyCompany.dst of the personal data store, as a Windows computer writes it.
    void writeBaseSettings(const QMap<int, QString> &lines)
    {
        QDir().mkpath(dataFolder() + QStringLiteral("/INF"));
        QByteArray bytes;
        for (int i = 0; i < BaseSettingsLineCount; ++i)
            bytes += sjis::encode(lines.value(i)) + "\r\n";
        QFile f(dataFolder() + QStringLiteral("/INF/MyCompany.dst"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    bool start() { return app->InitInstance(); }
    CMainFrame *frame() const { return app->mainFrame(); }
    CChildView *view() const { return frame() ? frame()->view() : nullptr; }

    QStringList lockEntries() const
    {
        return QDir(lock()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    // Another computer holding a block: its block folder and its marker.
    void holdBlockElsewhere(const QString &key, const QString &computer)
    {
        QDir(lock()).mkdir(key);
        QDir(lock()).mkdir(computer + u'.' + key);
    }
    void touch(const QString &path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    ScriptedMessageBoxes boxes;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<CSolbeckApp> app;
};
