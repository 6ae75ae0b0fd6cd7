#include "app/mainframe.h"

#include "app/busyboxes.h"
#include "app/childview.h"
#include "app/dlglogin.h"
#include "app/solbeckapp.h"
#include "controls/blockbusy.h"
#include "controls/displaysettings.h"
#include "master/dlgunit.h"
#include "store/basesettings.h"
#include "store/lan.h"

#include "platform/core/messagebox.h"
#include "platform/win/menus.h"
#include "platform/win/stringtable.h"
#include "resources/bitmaps.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>

namespace {

struct Route {
    int id;
    void (CMainFrame::*handler)();
    // False while the command's dialog is not part of the program: the
    // item stays grey. Enabling a command is this one flag.
    bool available;
};

const Route kRoutes[] = {
    {32788, &CMainFrame::OnMitumoriNew, true},
    {32784, &CMainFrame::OnMitumoriList, true},
    {32808, &CMainFrame::OnNohinNew, true},
    {32809, &CMainFrame::OnNohinList, true},
    {32786, &CMainFrame::OnSeikyuNew, true},
    {32792, &CMainFrame::OnSeikyuList, true},
    {32822, &CMainFrame::OnDetailNew, true},
    {32823, &CMainFrame::OnDetailList, true},
    {32872, &CMainFrame::OnOrderNew, true},
    {32873, &CMainFrame::OnOrderList, true},
    {32842, &CMainFrame::OnReceiptNew, true},
    {32843, &CMainFrame::OnReceiptList, true},
    {32847, &CMainFrame::OnWorkComputers, true},
    {32852, &CMainFrame::OnCopyPersonal, false},   // CDlgCopy
    {32817, &CMainFrame::OnBackUp, false},         // backup of the data store
    {32819, &CMainFrame::OnImport, false},         // import of a backup
    {32850, &CMainFrame::OnLockClear, false},      // CDlgLcClear
    {32789, &CMainFrame::OnBaseSetting, false},    // CDlgBase
    {32885, &CMainFrame::OnPersonalSet, false},    // CDlgPersonalSet
    {32778, &CMainFrame::OnItemRegist, false},     // CDlgEditTreeItemB
    {32801, &CMainFrame::OnUnitRegist, true},
    {32856, &CMainFrame::OnSignRegist, false},     // CDlgEditSign
    {32813, &CMainFrame::OnTokuisaki, false},      // CDlgTokuisakiRegist
    {32861, &CMainFrame::OnChangeDir, false},      // CDlgChangeDir
    {32883, &CMainFrame::OnLoginSet, true},
    {57667, &CMainFrame::OnHelp, false},           // the help file
    {57664, &CMainFrame::OnAppAbout, true},
    {32905, &CMainFrame::OnCalculator, true},
    {57665, &CMainFrame::OnClose, true},
};

const Route *findRoute(int id)
{
    for (const Route &r : kRoutes)
        if (r.id == id)
            return &r;
    return nullptr;
}

const QStringList kCalculators = {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                  QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                                  QStringLiteral("xcalc")};

} // namespace

CMainFrame::CMainFrame()
{
    setWindowTitle(resources::loadString(128));
    setWindowIcon(resources::loadIcon(128));
}

CMainFrame::~CMainFrame()
{
    OnDestroy();
}

bool CMainFrame::LoadFrame()
{
    m_pMenu = new CCommandMenu(128, this);
    if (!m_pMenu->isLoaded())
        return false;
    m_pMenu->buildMenuBar(menuBar());
    m_pMenu->onCommand([this](int id) { runCommand(id); });
    m_pMenu->onUpdate([this](int id) { return isCommandAvailable(id) && id != greyedListCommand(); });
    m_pMenu->onPrompt([this](const QString &text) { setPaneText(0, text); });
    for (const Route &r : kRoutes)
        if (!r.available)
            m_pMenu->setEnabled(r.id, false);

    // The view prepares the data store and creates the pages.
    m_pView = new CChildView(this);
    if (!m_pView->OnCreate())
        return false;
    setCentralWidget(m_pView);

    QStatusBar *bar = statusBar();
    m_pPane[0] = new QLabel(bar);
    m_pPane[0]->setObjectName(QStringLiteral("pane0"));
    m_pPane[0]->setIndent(3);
    bar->addWidget(m_pPane[0], 1);
    // Qt cannot read the state of the lock keys on every platform: the
    // indicators show their names in grey.
    const QString indicators[3] = {QStringLiteral("CAP"), QStringLiteral("NUM"), QStringLiteral("SCRL")};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(indicators[i], bar);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 12);
        label->setEnabled(false);
        bar->addPermanentWidget(label);
        m_pPane[i + 1] = label;
    }
    return true;
}

QString CMainFrame::paneText(int pane) const
{
    return pane >= 0 && pane < 4 && m_pPane[pane] ? m_pPane[pane]->text() : QString();
}

void CMainFrame::setPaneText(int pane, const QString &text)
{
    if (pane >= 0 && pane < 4 && m_pPane[pane])
        m_pPane[pane]->setText(text);
}

bool CMainFrame::isCommandAvailable(int id)
{
    const Route *r = findRoute(id);
    return r && r->available;
}

void CMainFrame::runCommand(int id)
{
    if (const Route *r = findRoute(id))
        (this->*(r->handler))();
}

int CMainFrame::greyedListCommand() const
{
    switch (m_pView ? m_pView->currentPage() : -1) {
    case 1:
        return 32792;
    case 3:
        return 32809;
    case 5:
        return 32784;
    case 7:
        return 32823;
    case 9:
        return 32843;
    case 11:
        return 32873;
    default:
        return 0;
    }
}

bool CMainFrame::queryEditorsSave()
{
    if (!m_pView)
        return false;
    CChildView &v = *m_pView;
    return !v.m_dlgSeikyu.askSaveSeikyu() || !v.m_dlgNohin.askSaveNohin() || !v.m_dlgMitumori.askSaveMitumori()
           || !v.m_dlgDetail.askSaveDetail() || !v.m_dlgReceipt.askSaveReceipt() || !v.m_dlgOrder.askSaveOrder();
}

// --- Documents ----------------------------------------------------------------

void CMainFrame::openNewDocument(int page, const std::function<void()> &newDocument)
{
    if (queryEditorsSave())
        return;
    newDocument();
    m_pView->showPage(page, true);
}

void CMainFrame::openList(int page)
{
    if (!queryEditorsSave())
        m_pView->showPage(page, false);
}

void CMainFrame::OnMitumoriNew()
{
    openNewDocument(4, [this] { m_pView->m_dlgMitumori.newMitumoriMDB(true, true); });
}

void CMainFrame::OnMitumoriList() { openList(5); }

void CMainFrame::OnNohinNew()
{
    openNewDocument(2, [this] { m_pView->m_dlgNohin.newNohinMDB(true, true); });
}

void CMainFrame::OnNohinList() { openList(3); }

void CMainFrame::OnSeikyuNew()
{
    openNewDocument(0, [this] { m_pView->m_dlgSeikyu.newSeikyuMDB(true, true); });
}

void CMainFrame::OnSeikyuList() { openList(1); }

void CMainFrame::OnDetailNew()
{
    openNewDocument(6, [this] { m_pView->m_dlgDetail.newDetailMDB(true, true); });
}

void CMainFrame::OnDetailList() { openList(7); }

void CMainFrame::OnOrderNew()
{
    openNewDocument(10, [this] { m_pView->m_dlgOrder.newOrderMDB(true, true); });
}

void CMainFrame::OnOrderList() { openList(11); }

void CMainFrame::OnReceiptNew()
{
    openNewDocument(8, [this] { m_pView->m_dlgReceipt.newReceiptMDB(true); });
}

void CMainFrame::OnReceiptList() { openList(9); }

// --- Maintenance ------------------------------------------------------------------

void CMainFrame::OnWorkComputers()
{
    QStringList computers;
    LAN_GetComputers(&computers);
    CDlgJob(this, computers, 'D').DoModal();
}

void CMainFrame::OnCopyPersonal()
{
    CSolbeckApp::showFolderStatus();
    // CDlgCopy runs here.
}

void CMainFrame::OnBackUp()
{
    CSolbeckApp::showFolderStatus();
    // The backup of the data store runs here.
}

void CMainFrame::OnImport()
{
    CSolbeckApp::showFolderStatus();
    // The import of a backup runs here.
}

void CMainFrame::OnLockClear()
{
    CSolbeckApp::showFolderStatus();
    // CDlgLcClear runs here.
}

// --- Settings ---------------------------------------------------------------------

void CMainFrame::runUnderBlock(const QString &key, const QString &busyCaption, const std::function<void()> &dialog)
{
    QString holder;
    if (!LAN_BlockIn(key, &holder)) {
        CDlgMsg(this, busyCaption, blockBusyText(), holder).DoModal();
        return;
    }
    if (dialog)
        dialog();
    else
        LAN_BlockOut(key, true);   // no dialog to give it back
}

void CMainFrame::OnBaseSetting()
{
    CSolbeckApp::showFolderStatus();
    // CDlgBase runs here; when it reports a save, loadBaseSettings() reloads the array.
    runUnderBlock(QStringLiteral("_INIT_BASE_"), QStringLiteral("共有基本設定中"), nullptr);
}

void CMainFrame::OnPersonalSet()
{
    // CDlgPersonalSet runs here; the cell-move pattern then applies at once.
    rereadDirect();
}

void CMainFrame::OnItemRegist()
{
    // CDlgEditTreeItemB runs here.
    runUnderBlock(QStringLiteral("_CLASS_"), QStringLiteral("分類・項目の設定中"), nullptr);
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
    // CDlgEditSign runs here.
    runUnderBlock(QStringLiteral("_SIGN_"), QStringLiteral("担当者の設定中"), nullptr);
}

void CMainFrame::OnTokuisaki()
{
    // CDlgTokuisakiRegist runs here.
}

void CMainFrame::OnChangeDir()
{
    // CDlgChangeDir runs here.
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
    if (!QProcess::startDetached(calculator, {}))
        MessageBoxEx(calculator + QStringLiteral("\n電卓を起動出来ませんでした。"), QStringLiteral("電卓の起動"),
                     MB_OK | MB_ICONWARNING);
}

// --- Closing ------------------------------------------------------------------------

void CMainFrame::OnClose()
{
    close();
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    if (queryEditorsSave()) {
        event->ignore();
        return;
    }
    event->accept();
    OnDestroy();
}

void CMainFrame::OnDestroy()
{
    if (m_bDestroyed)
        return;
    m_bDestroyed = true;
    LAN_ClearBlock(false);
    deletePresenceFile();
    freeBaseSettings();
}
