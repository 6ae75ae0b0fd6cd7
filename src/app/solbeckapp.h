#pragma once
// The application object: one running copy, the profile and the data
// store, the optional start-up password, the main window, this computer's
// presence in the LOCK folder, the splash and the version box.

#include <QString>

#include <memory>

class CMainFrame;
class CSingleInstance;

class CSolbeckApp
{
public:
    CSolbeckApp();
    ~CSolbeckApp();
    CSolbeckApp(const CSolbeckApp &) = delete;
    CSolbeckApp &operator=(const CSolbeckApp &) = delete;

    // The program: a QApplication, real message boxes, start-up, the loop.
    static int run(int argc, char *argv[]);
    // Loads Qt's Japanese texts for its own dialogs (print, files); false
    // when the machine has none.
    static bool installQtTranslations();

    // Start-up; true when the main window is up. False ends the program: a
    // copy runs already (it was asked to come to the front), the password
    // was refused, or the main window could not be made.
    bool InitInstance();
    int ExitInstance();

    // The name of the one running copy (the application title); tests give
    // their own so that they never meet a running program.
    void setInstanceKey(const QString &key) { m_instanceKey = key; }

    CMainFrame *mainFrame() const { return m_pMainFrame.get(); }
    static CSolbeckApp *instance();

    // Pane 0 of the main window's status bar tells which data store is in
    // use; TRUE for the shared one. FALSE (nothing written) without a
    // status bar.
    static bool showFolderStatus();
    // The version box.
    static void OnAppAbout();
    // The warning for a data folder on a user-space mount; "" for any other.
    static QString userSpaceShareWarning(const QString &folder);

private:
    void bringMainWindowToFront();
    // Once at start-up: a data folder on a user-space mount gets a warning.
    static void warnAboutUserSpaceShare();
    // Before anything touches the data store: an import that a crash
    // stopped is finished or undone. False when start-up must end.
    static bool recoverInterruptedImport();

    QString m_instanceKey;
    std::unique_ptr<CSingleInstance> m_pInstance;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};
