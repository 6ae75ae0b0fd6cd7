/*
 * Runs the main window: it builds the menu, the page view and the status bar, and turns command
 * ids into actions. An id goes first to the document kinds, which open an editor or a list, and
 * otherwise to kRoutes, which names a handler. Before a kind's command changes the page, and on an
 * ordinary close, the editors are asked to save, and one refusal stops the action. Several shared
 * settings are edited under a named block. LoadFrame has to succeed before commands run, since
 * they use the view it creates; OnDestroy gives back what the session held.
 */
#include "app/mainframe.h"

#include "app/busyboxes.h"
#include "app/childview.h"
#include "app/dlglanadmin.h"
#include "app/dlglogin.h"
#include "app/dlgpersonalset.h"
#include "app/kindpages.h"
#include "app/solbeckapp.h"
#include "controls/blockbusy.h"
#include "controls/displaysettings.h"
#include "master/dlgbase.h"
#include "master/dlgedittreeitem.h"
#include "master/dlgtokuisakiregist.h"
#include "master/dlgunit.h"
#include "master/picklistdialogs.h"
#include "store/basesettings.h"
#include "store/dockind.h"
#include "store/lan.h"

#include "platform/core/apptitle.h"
#include "platform/core/messagebox.h"
#include "platform/win/menus.h"
#include "resources/bitmaps.h"
#include "resources/ids/menu128.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>

namespace {

// Ties a command id to a member function, so that a new command needs a row in the table and no
// further branch in runCommand.
struct Route {
    int id;
    void (CMainFrame::*handler)();
    // False while the command's dialog is not part of the program: the
    // item stays grey. Enabling a command is this one flag.
    bool available;
};

// The commands of the document kinds (new and list) come from the kind
// table; these are the others.
const Route kRoutes[] = {
    {ID_WORK_COMPUTERS, &CMainFrame::OnWorkComputers, true},
    {ID_COPY_PERSONAL, &CMainFrame::OnCopyPersonal, true},
    {ID_BACKUP, &CMainFrame::OnBackUp, true},
    {ID_IMPORT, &CMainFrame::OnImport, true},
    {ID_LOCK_CLEAR, &CMainFrame::OnLockClear, true},
    {ID_BASE_SETTING, &CMainFrame::OnBaseSetting, true},
    {ID_PERSONAL_SET, &CMainFrame::OnPersonalSet, true},
    {ID_ITEM_REGIST, &CMainFrame::OnItemRegist, true},
    {ID_UNIT_REGIST, &CMainFrame::OnUnitRegist, true},
    {ID_SIGN_REGIST, &CMainFrame::OnSignRegist, true},
    {ID_TOKUISAKI, &CMainFrame::OnTokuisaki, true},
    {ID_CHANGE_DIR, &CMainFrame::OnChangeDir, true},
    {ID_LOGIN_SET, &CMainFrame::OnLoginSet, true},
    {ID_HELP_FINDER, &CMainFrame::OnHelp, false},           // the help file
    {ID_APP_ABOUT, &CMainFrame::OnAppAbout, true},
    {ID_CALCULATOR, &CMainFrame::OnCalculator, true},
    {ID_APP_EXIT, &CMainFrame::OnClose, true},
};

const Route *findRoute(int id)
{
    for (const Route &r : kRoutes)
        if (r.id == id)
            return &r;
    return nullptr;
}

// In order of preference: the first one found on the search path is started.
const QStringList kCalculators = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                  QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                                  QStringLiteral("xcalc")};

} // namespace

CMainFrame::CMainFrame()
{
    setWindowTitle(kAppTitle);
    setWindowIcon(resources::loadIcon(128));
}

CMainFrame::~CMainFrame()
{
    OnDestroy();
}

bool CMainFrame::LoadFrame()
{
    m_pMenu = new CCommandMenu(IDR_MAINFRAME, this);
    if (!m_pMenu->isLoaded())
        return false;
    m_pMenu->buildMenuBar(menuBar());
    m_pMenu->onCommand([this](int id) { runCommand(id); });
    // An item is live when its command is available and does not lead to the list already on
    // screen. The second test depends on the current page, which is why it is made at each update.
    m_pMenu->onUpdate([this](int id) { return isCommandAvailable(id) && id != greyedListCommand(); });
    m_pMenu->onPrompt([this](const QString &text) { setPaneText(0, text); });
    for (const Route &r : kRoutes)
        if (!r.available)
            m_pMenu->setEnabled(r.id, false);

    // The view prepares the data store and creates the pages.
    m_pView = new CChildView(this);
    // A false result makes the whole frame fail, before the view is made the central widget and
    // before there is a status bar.
    if (!m_pView->OnCreate())
        return false;
    setCentralWidget(m_pView);

    QStatusBar *bar = statusBar();
    m_pPane[0] = new QLabel(bar);
    m_pPane[0]->setObjectName(QStringLiteral("pane0"));
    m_pPane[0]->setIndent(3);
    // The stretch of 1 gives the prompt pane the space that the indicators leave free.
    bar->addWidget(m_pPane[0], 1);
    // Qt cannot read the state of the lock keys on every platform: the
    // indicators show their names in grey.
    const QString indicators[3] = {QStringLiteral("CAP"), QStringLiteral("NUM"), QStringLiteral("SCRL")};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(indicators[i], bar);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        // Measured on the longest of the three names, so that the indicators come out equally
        // wide.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        label->setEnabled(false);
        bar->addPermanentWidget(label);
        m_pPane[i + 1] = label;
    }
    return true;
}

QString CMainFrame::paneText(int pane) const
{
    // Pane 0 is the prompt, 1 to 3 are the indicators. Another index, or a pane not yet created,
    // gives an empty text.
    return pane >= 0 && pane < 4 && m_pPane[pane] ? m_pPane[pane]->text() : QString();
}

void CMainFrame::setPaneText(int pane, const QString &text)
{
    if (pane >= 0 && pane < 4 && m_pPane[pane])
        m_pPane[pane]->setText(text);
}

bool CMainFrame::isCommandAvailable(int id)
{
    // Kind commands have no row in kRoutes and count as available whatever the page; the command
    // of the list on screen is greyed separately.
    if (docKindOfCommand(id))
        return true;
    const Route *r = findRoute(id);
    return r && r->available;
}

void CMainFrame::runCommand(int id)
{
    if (const DocKind *kind = docKindOfCommand(id)) {
        // docKindOfCommand matches the new and the list command alike, so an id that is not the
        // kind's new command must be its list command.
        if (id == editorKind(kind->letter).newCommand)
            openNewDocument(*kind);
        else
            openList(*kind);
    } else if (const Route *r = findRoute(id)) {
        (this->*(r->handler))();
    }
}

// Returns 0 when nothing is to be greyed: before the view exists, and while an editor is shown.
// The page number is compared again because docKindOfPage also finds the kind for its editor page.
int CMainFrame::greyedListCommand() const
{
    const int page = m_pView ? m_pView->currentPage() : -1;
    const DocKind *kind = docKindOfPage(page);
    if (!kind)
        return 0;
    const ListKind &list = listKind(kind->letter);
    return list.listPage == page ? list.listCommand : 0;
}

// True means stop: an editor refused and the caller must give up its action. Without a view there
// is nothing to save, so the answer is false.
bool CMainFrame::queryEditorsSave()
{
    if (!m_pView)
        return false;
    // The editors in their fixed order; the first that refuses stops the walk.
    for (const DocKind &k : docKinds())
        if (!m_pView->editorPage(editorKind(k.letter).editorPage)->askSave())
            return true;
    return false;
}

// --- Documents ----------------------------------------------------------------

void CMainFrame::openNewDocument(const DocKind &kind)
{
    // Asked first, because newDocument would replace what the editor holds.
    if (queryEditorsSave())
        return;
    const int page = editorKind(kind.letter).editorPage;
    // The page is filled before it is shown, so the former document does not appear for a moment.
    m_pView->editorPage(page)->newDocument(true, true);
    m_pView->showPage(page, true);
}

void CMainFrame::openList(const DocKind &kind)
{
    if (!queryEditorsSave())
        m_pView->showPage(listKind(kind.letter).listPage, false);
}

// The letter is the key into the kind table. These handlers take the same path as runCommand,
// including the question about saving.
void CMainFrame::OnMitumoriNew() { openNewDocument(docKind(u'M')); }
void CMainFrame::OnMitumoriList() { openList(docKind(u'M')); }
void CMainFrame::OnNohinNew() { openNewDocument(docKind(u'N')); }
void CMainFrame::OnNohinList() { openList(docKind(u'N')); }
void CMainFrame::OnSeikyuNew() { openNewDocument(docKind(u'S')); }
void CMainFrame::OnSeikyuList() { openList(docKind(u'S')); }
void CMainFrame::OnDetailNew() { openNewDocument(docKind(u'D')); }
void CMainFrame::OnDetailList() { openList(docKind(u'D')); }
void CMainFrame::OnOrderNew() { openNewDocument(docKind(u'O')); }
void CMainFrame::OnOrderList() { openList(docKind(u'O')); }
void CMainFrame::OnReceiptNew() { openNewDocument(docKind(u'R')); }
void CMainFrame::OnReceiptList() { openList(docKind(u'R')); }

// --- Maintenance ------------------------------------------------------------------

void CMainFrame::OnWorkComputers()
{
    QStringList computers;
    LAN_GetComputers(&computers);
    // The dialog is a temporary that lives until the end of the statement, which is long enough
    // because DoModal returns when it closes.
    CDlgJob(this, computers, 'D').DoModal();
}

void CMainFrame::OnCopyPersonal()
{
    CSolbeckApp::showFolderStatus();
    CDlgCopy(this).DoModal();
}

// OnBackUp and OnImport: backupcommands.cpp.

void CMainFrame::OnLockClear()
{
    CSolbeckApp::showFolderStatus();
    CDlgLcClear(this).DoModal();
}

// --- Settings ---------------------------------------------------------------------

void CMainFrame::runUnderBlock(const QString &key, const QString &busyCaption, const std::function<void()> &dialog)
{
    QString holder;
    bool failed = false;
    // Two outcomes share the false result: another computer holds the block, which is shown with
    // its name, or the attempt itself failed, in which case there is no holder to show.
    if (!LAN_BlockIn(key, &holder, &failed)) {
        if (!failed)
            showBlockBusyBox(this, busyCaption, blockBusyText(), holder);
        return;
    }
    // From here on the block is held. The dialog opened by the callback has to give it back, so a
    // callback that opens none would leave other computers locked out.
    if (dialog)
        dialog();
    else
        LAN_BlockOut(key, true);   // no dialog to give it back
}

void CMainFrame::OnBaseSetting()
{
    CSolbeckApp::showFolderStatus();
    // The callback runs before runUnderBlock returns, so capturing this is enough and nothing
    // outlives the call.
    runUnderBlock(QStringLiteral("_INIT_BASE_"), QStringLiteral("共有基本設定中"), [this] {
        CDlgBase dlg(this);
        dlg.DoModal();
        // What was saved reaches every page that draws from the array.
        if (dlg.m_bSaved)
            loadBaseSettings();
    });
}

void CMainFrame::OnPersonalSet()
{
    // Runs without a block, since these settings belong to this computer's profile and no other
    // computer edits them.
    CDlgPersonalSet(this).DoModal();
    // The cell-move pattern applies at once, whatever the dialog did.
    rereadDirect();
}

void CMainFrame::OnItemRegist()
{
    runUnderBlock(QStringLiteral("_CLASS_"), QStringLiteral("分類・項目の設定中"), [this] {
        CDlgEditTreeItemB dlg(this);
        dlg.m_hReturnItem = nullptr;
        dlg.DoModal();
    });
}

void CMainFrame::OnUnitRegist()
{
    runUnderBlock(QStringLiteral("_UNIT_"), QStringLiteral("単位の設定中"), [this] {
        CDlgEditUnit dlg(this);
        dlg.DoModal();
    });
}

void CMainFrame::OnSignRegist()
{
    // The editor gives the block back when it closes.
    runUnderBlock(staffList().blockKey, staffList().busyCaption, [this] {
        CDlgEditSign dlg(this);
        dlg.DoModal();
    });
}

void CMainFrame::OnTokuisaki()
{
    CDlgTokuisakiRegist(this).DoModal();
}

void CMainFrame::OnChangeDir()
{
    CDlgChangeDir(this).DoModal();
}

void CMainFrame::OnLoginSet()
{
    CDlgLoginSet(this, QColor(220, 250, 220)).DoModal();
}

// --- Help and tools -----------------------------------------------------------------

void CMainFrame::OnHelp()
{
    // The application's help opens here.
}

void CMainFrame::OnAppAbout()
{
    CSolbeckApp::OnAppAbout();
}

QString CMainFrame::findCalculator()
{
    // Looks along the PATH at each call, so a calculator installed while the program runs is found
    // without a restart.
    for (const QString &name : kCalculators) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

void CMainFrame::OnCalculator()
{
    const QString calculator = findCalculator();
    if (calculator.isEmpty()) {
        MessageBoxEx(QStringLiteral("電卓が見つかりません。\n"
                                    "gnome-calculator、kcalc、galculator、mate-calc、xcalc のいずれかを"
                                    "インストールして下さい。"),
                     QStringLiteral("電卓の起動"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Started detached, so the calculator stays open when this program ends.
    if (!QProcess::startDetached(calculator, {}))
        MessageBoxEx(calculator + QStringLiteral("\n電卓を起動出来ませんでした。"), QStringLiteral("電卓の起動"),
                     MB_OK | MB_ICONWARNING);
}

// --- Closing ------------------------------------------------------------------------

void CMainFrame::OnClose()
{
    close();
}

void CMainFrame::closeWithoutQuestions()
{
    // Must be set before close(), which calls closeEvent at once and finds the flag there.
    m_bNoQuestions = true;
    close();
    OnDestroy();   // a window never shown gets no close event
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    // After an import nothing the program loaded may be written back.
    if (!m_bEndingAfterImport && !m_bNoQuestions && queryEditorsSave()) {
        // Ignoring the event keeps the window open with its documents, and nothing has been
        // released yet.
        event->ignore();
        return;
    }
    event->accept();
    OnDestroy();
}

void CMainFrame::OnDestroy()
{
    // The close event, closeWithoutQuestions and the destructor can all arrive here for one frame.
    // The flag lets the first one do the work and makes the others harmless.
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    // Blocks go before the presence file, so this computer still counts as working while it gives
    // them back. The base settings are freed last, when the shared folder needs nothing more.
    LAN_ClearBlock(false, true);   // ending: what stays goes to the error log alone
    deletePresenceFile();
    freeBaseSettings();
}
