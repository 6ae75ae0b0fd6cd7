#include "app/childview.h"

#include "app/solbeckapp.h"
#include "controls/displaysettings.h"
#include "store/basesettings.h"
#include "store/lan.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include <QResizeEvent>

CChildView::CChildView(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

CChildView::~CChildView() = default;

QList<CDialogBase *> CChildView::membersInOrder()
{
    return {&m_dlgSeikyu, &m_dlgMgSeikyu, &m_dlgNohin,  &m_dlgMgNohin, &m_dlgMitumori, &m_dlgMgMitumori,
            &m_dlgDetail, &m_dlgMgDetail, &m_dlgOrder,  &m_dlgMgOrder, &m_dlgReceipt,  &m_dlgMgReceipt};
}

CDialogBase *CChildView::page(int p) const
{
    if (p < 0 || p >= kPageCount)
        return nullptr;
    auto *self = const_cast<CChildView *>(this);
    CDialogBase *const pages[kPageCount] = {
        &self->m_dlgSeikyu, &self->m_dlgMgSeikyu, &self->m_dlgNohin,   &self->m_dlgMgNohin,
        &self->m_dlgMitumori, &self->m_dlgMgMitumori, &self->m_dlgDetail, &self->m_dlgMgDetail,
        &self->m_dlgReceipt, &self->m_dlgMgReceipt, &self->m_dlgOrder,  &self->m_dlgMgOrder};
    return pages[p];
}

CEditorPage *CChildView::editorPage(int p) const
{
    return p % 2 == 0 ? static_cast<CEditorPage *>(page(p)) : nullptr;
}

int CChildView::startPage(const QString &line)
{
    if (line == QLatin1String("1"))
        return 3;
    if (line == QLatin1String("2"))
        return 5;
    if (line == QLatin1String("3"))
        return 7;
    return 1;
}

void CChildView::copyDefaults()
{
    const QStringList &b = *baseSettings();
    const QString taxRate = b.value(BaseTaxRate);
    const int taxRound = leadingInt(b.value(BaseTaxRounding));
    const int lineRound = leadingInt(b.value(BaseLineRounding));
    const int taxModeMNO = leadingInt(b.value(BaseTaxModeMNO));
    const int taxModeSD = leadingInt(b.value(BaseTaxModeSD));

    // In the order invoice, delivery slip, estimate, statement, order, receipt.
    for (CEditorPage *e : {static_cast<CEditorPage *>(&m_dlgSeikyu), static_cast<CEditorPage *>(&m_dlgNohin),
                           static_cast<CEditorPage *>(&m_dlgMitumori)}) {
        e->m_strTaxRateDefault = taxRate;
        e->m_nTaxRoundDefault = taxRound;
        e->m_nLineRoundDefault = lineRound;
        e->m_nTaxModeDefault = e == &m_dlgSeikyu ? taxModeSD : taxModeMNO;
    }
    m_dlgDetail.m_nLineRoundDefault = lineRound;
    m_dlgDetail.m_nTaxModeDefault = taxModeSD;
    m_dlgOrder.m_strTaxRateDefault = taxRate;
    m_dlgOrder.m_nTaxRoundDefault = taxRound;
    m_dlgOrder.m_nLineRoundDefault = lineRound;
    m_dlgOrder.m_nTaxModeDefault = taxModeMNO;
    m_dlgReceipt.m_nDateNotationDefault = leadingInt(b.value(BaseDateNotation));
    m_dlgReceipt.m_strTaxRateDefault = taxRate;
    m_dlgReceipt.m_nTaxRoundDefault = taxRound;
}

bool CChildView::OnCreate()
{
    // Also releases the blocks this computer left behind.
    if (!createDataFolders())
        return false;
    readDisplaySettings();
    loadBaseSettings();
    copyDefaults();
    for (int p = 0; p < kPageCount; ++p)
        page(p)->Create(this);
    m_bCreated = true;
    for (CDialogBase *p : membersInOrder())
        p->setGeometry(rect());
    showPage(startPage(baseSettingsLine(BaseStartPage)), false);
    return true;
}

void CChildView::showPage(int pageNo, bool isNew)
{
    CDialogBase *shown = page(pageNo);
    if (!shown)
        return;
    const QString arrow = GetProfileInt(kSecSet, QStringLiteral("CellDirect"), 0) == 0 ? QStringLiteral("→")
                                                                                          : QStringLiteral("↓");
    m_nPage = pageNo;

    if (CEditorPage *editor = editorPage(pageNo)) {
        const EditorKind &kind = editor->kind();
        if (kind.hasItemTable) {
            editor->refreshSaveUndo();
            editor->enableItem(1300, false);
            editor->enableItem(1301, false);
            editor->setItemText(1299, arrow);
            if (editor->isFolded())
                editor->restoreLayout();
        }
        // The order page names its own form.
        if (!kind.setsOwnCaption)
            editor->setItemText(1075, kind.kindName + (isNew ? QStringLiteral(" 新規作成") : QStringLiteral(" 編集")));
        if (isNew) {
            editor->enableItem(1029, false);
            editor->enableItem(1291, false);
            editor->showItem(1292, false);
            LAN_ClearBlock(false);
        } else {
            // The editor has just taken the block of the document it opened.
            editor->enableItem(1029, true);
        }
    } else {
        LAN_ClearBlock(false);
    }

    for (CDialogBase *p : membersInOrder())
        p->setVisible(p == shown);
    CSolbeckApp::showFolderStatus();
}

void CChildView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_bCreated)
        return;
    // Hidden pages too, so that a page shown later already fits.
    for (CDialogBase *p : membersInOrder())
        p->setGeometry(rect());
}

void CChildView::paintEvent(QPaintEvent *)
{
    // The pages cover the view.
}
