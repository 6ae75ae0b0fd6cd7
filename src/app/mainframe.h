#pragma once
// The one top-level window: the menu bar (menu 128), the status bar and the
// page view. Every menu command becomes a page switch, a modal dialog or a
// maintenance action here, and no editor's unsaved changes are dropped on
// the way without its user's word.

#include <QMainWindow>

#include <functional>

struct DocKind;
class CChildView;
class CCommandMenu;
class QLabel;

class CMainFrame : public QMainWindow
{
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    // Builds the window from resource 128: the page view (which prepares
    // the data store and creates the pages), the status bar and the menu.
    // False when the window cannot be made (the view's message shown).
    bool LoadFrame();

    CChildView *view() const { return m_pView; }
    CCommandMenu *commandMenu() const { return m_pMenu; }

    // Pane 0 is the message pane; panes 1-3 the indicators CAP, NUM, SCRL.
    bool hasStatusBar() const { return m_pPane[0] != nullptr; }
    QString paneText(int pane) const;
    void setPaneText(int pane, const QString &text);

    // True once an import has asked the program to end.
    bool isEndingAfterImport() const { return m_bEndingAfterImport; }
    // The end the system asked for (a logout, a shutdown): the window goes
    // as its close does, without asking the editors, so nothing unsaved is
    // written; this computer's blocks and presence leave LOCK.
    void closeWithoutQuestions();

    // Asks the six editors in their fixed order whether their changes may
    // go; TRUE (stop) at the first that refuses, the others unasked.
    bool queryEditorsSave();

    // What choosing menu item `id` runs, whether or not the item is enabled.
    void runCommand(int id);
    // False for a command whose dialog is not part of the program yet.
    static bool isCommandAvailable(int id);
    // The list command greyed while its list page is shown (0: none).
    int greyedListCommand() const;
    // The desktop calculator to start: the first of gnome-calculator,
    // kcalc, galculator, mate-calc, xcalc on the PATH; "" when none.
    static QString findCalculator();

    // Menu handlers.
    void OnMitumoriNew();
    void OnMitumoriList();
    void OnNohinNew();
    void OnNohinList();
    void OnSeikyuNew();
    void OnSeikyuList();
    void OnDetailNew();
    void OnDetailList();
    void OnOrderNew();
    void OnOrderList();
    void OnReceiptNew();
    void OnReceiptList();
    void OnWorkComputers();
    void OnCopyPersonal();
    void OnBackUp();
    // The backup into `target`; the result is shown. TRUE when done.
    bool backUpData(const QString &target);
    void OnImport();
    void OnLockClear();
    void OnBaseSetting();
    void OnPersonalSet();
    void OnItemRegist();
    void OnUnitRegist();
    void OnSignRegist();
    void OnTokuisaki();
    void OnChangeDir();
    void OnLoginSet();
    void OnHelp();
    void OnAppAbout();
    void OnCalculator();
    // WM_CLOSE and ID_APP_EXIT.
    void OnClose();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // A new document: the editors agree, the page is reset and shown.
    void openNewDocument(const DocKind &kind);
    void openList(const DocKind &kind);
    // Takes the named block and runs the dialog, which gives the block back
    // when it goes; a block held elsewhere shows the busy box instead.
    void runUnderBlock(const QString &key, const QString &busyCaption, const std::function<void()> &dialog);
    void OnDestroy();
    // After an import: the program ends without asking the editors again.
    void endAfterImport();

    CChildView *m_pView = nullptr;
    CCommandMenu *m_pMenu = nullptr;
    QLabel *m_pPane[4] = {nullptr, nullptr, nullptr, nullptr};
    bool m_bDestroyed = false;
    bool m_bEndingAfterImport = false;
    bool m_bNoQuestions = false;
};
