/*
 * Shows a list handed over by another page as landscape pages and prints them, with drawMg
 * painting both screen and paper. runListPrintPreview copies the request into the frame, which is
 * itself a ListPrintRequest, and then runs it modally. The page window holds a reference to that
 * copy and a pointer to the painter table picked by the cost setting, so the request has to be
 * complete before DoModal and the frame has to outlive its page window.
 */
#include "dlgprintviewmg.h"

#include "print/previewoutput.h"

#include "controls/displaysettings.h"
#include "resources/ids/printviewbarre.h"

namespace {

// The list's screen at zoom 1: 6.5 page units a pixel, fonts at 10.0.
constexpr double kScreenScale = 6.5;
constexpr double kScreenFontScale = 10.0;

} // namespace

// --- Page window ------------------------------------------------------------------------

CChildMgSNMD::CChildMgSNMD(const ListPrintRequest &list, bool costHidden)
    : CPreviewPageWnd(QSize(1120, 750), ScrollSteps{40, 40, 30, 30}), m_list(list),
      m_table(list.layout ? &list.layout->table(costHidden) : nullptr)
{
    setBaseScales(kScreenScale, kScreenFontScale);
}

void CChildMgSNMD::drawPage(CDCBase &dc)
{
    if (m_table)
        drawMg(dc, *m_table, m_list, printView());
}

void CChildMgSNMD::printList()
{
    if (!m_table)
        return;
    PrintJob job;
    job.documentName = m_list.printName;
    job.orientation = QPageLayout::Landscape;
    job.pageSize = QPageSize(QPageSize::A4);
    job.parent = this;
    const ListPainterTable &table = *m_table;
    const ListPrintRequest &list = m_list;
    // The screen's printView() is not used here: only the printer's device scale is set, so the
    // zoom and scroll position of the preview do not reach the paper.
    printPages(job, [&table, &list](CPrinterDC &dc, double deviceScale) {
        PrintView paper;
        paper.deviceScale = deviceScale;
        return drawMg(dc, table, list, paper);
    });
}

// --- Frame ---------------------------------------------------------------------------

CDlgPrintViewMgSNMD::CDlgPrintViewMgSNMD(QWidget *parent) : CPreviewFrame(IDD_PRINTVIEW_BAR, parent)
{
    setZoomOutFactor(0.7);
}

CPreviewPageWnd *CDlgPrintViewMgSNMD::createPageWindow()
{
    // `*this` is passed as the request the frame inherits and the page window keeps it by
    // reference. A genka value of exactly 1 selects the table without costs, for screen and print
    // alike.
    return new CChildMgSNMD(*this, displaySettings().genka == 1);
}

bool CDlgPrintViewMgSNMD::OnInitDialog()
{
    CPreviewFrame::OnInitDialog();
    CDialogBase *tb = bar();
    colourPrintButton();
    // The list's toolbar has no control for the arrow the receipt's shows.
    if (tb->item(IDC_PREVIEW_BAR_BLANK))
        tb->setItemText(IDC_PREVIEW_BAR_BLANK, QStringLiteral("←"));
    for (int id : {IDC_PREVIEW_ORIGINAL, IDC_PREVIEW_COPY, IDC_PREVIEW_PDF, IDC_PREVIEW_SEALS})
        tb->showItem(id, false);
    // The page window exists only once the base class has initialised, and its page count comes
    // from the rows already copied into the frame.
    CChildMgSNMD *child = page();
    setUpPaging(child->pageCount());
    tb->setItemText(IDC_PREVIEW_PRINT, QStringLiteral("印刷実行（A4サイズ）"));
    addToolTip(IDC_PREVIEW_PRINT, QStringLiteral("印刷を実行します"));
    addToolTip(IDC_PREVIEW_PAGE_SPIN, QStringLiteral("ページ切り替え"));
    addToolTip(IDC_PREVIEW_ZOOM, QStringLiteral("表示倍率切り替え"));
    tb->onCommand(IDC_PREVIEW_PRINT, [this] { OnBnClickedButtonPrint(); });
    // Every list preview opens at zoom 1.
    child->setZoom(1.0);
    return true;
}

void CDlgPrintViewMgSNMD::OnBnClickedButtonPrint()
{
    if (confirmBusy(this, busy,
                    QStringLiteral("集計データは変更されるかもしれません！\n印刷する場合は、確認のうえ実行して下さい。　\n"
                                   "印刷しますか？")))
        page()->printList();
}

void runListPrintPreview(QWidget *parent, const ListPrintRequest &request)
{
    CDlgPrintViewMgSNMD dlg(parent);
    // The cast assigns the request part of the frame alone and leaves its window part untouched.
    static_cast<ListPrintRequest &>(dlg) = request;
    dlg.DoModal();
}
