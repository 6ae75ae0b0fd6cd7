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

    // The program: a QApplication, real message boxes, then exec().
    static int run(int argc, char *argv[]);
    // Start-up, the loop and the end, in the QApplication that stands; the
    // exit status, 0. SIGTERM (a logout, a shutdown, a service stop), SIGHUP
    // (its terminal closed) and SIGINT end the run as a close does, without
    // its questions: every loop ends, a modal dialog's or a message box's
    // too (its caller takes the box's escape answer), nothing unsaved is
    // written, and this computer's blocks and presence leave LOCK.
    int exec();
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
    // The signal that asked the program to end; 0 while none has.
    int endSignal() const { return m_endSignal; }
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
    class EndSignals;

    void bringMainWindowToFront();
    // Read from the event loop after the handler of an ending signal ran.
    void endBySignal(int signo);
    // Once at start-up: a data folder on a user-space mount gets a warning.
    static void warnAboutUserSpaceShare();
    // Before anything touches the data store: an import that a crash
    // stopped is finished or undone. False when start-up must end.
    static bool recoverInterruptedImport();

    QString m_instanceKey;
    std::unique_ptr<CSingleInstance> m_pInstance;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<EndSignals> m_pEndSignals;
    int m_endSignal = 0;
};
