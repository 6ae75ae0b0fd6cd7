/*
 * Shows one stored receipt, prints it on A5 or writes it as a PDF. The frame reads the record
 * through the store into the page window's m_data during initialisation, and painting, printing
 * and PDF output all work from that data. If the record cannot be loaded the dialog ends before
 * its commands are connected. Copy mark and seal choice are changed in m_data and repainted, and
 * the seal choice is also written to the shared setting at each click.
 */
#include "print/dlgprintviewre.h"

#include "print/dlgprintsetsnm.h"
#include "print/previewdocument.h"
#include "print/previewoutput.h"
#include "controls/buttons.h"
#include "resources/ids/printviewbarre.h"
#include "store/basesettings.h"
#include "store/docstore.h"
#include "store/errorlog.h"
#include "store/workfolders.h"

#include "platform/core/messagebox.h"

namespace {

// The page window shows the drawn A5 form (807 x 570 pixels at zoom 1.0);
// zoom 0.6 shows it at 484 x 342.
constexpr double kReceiptZoomOut = 0.6;

} // namespace

QString receiptPdfName(const Document &r)
{
    // With year "2024", date "03月07日", amount "12,300" and number "15" the parts are 2024, 03, 07,
    // 12300 and 15. All values go into one arg() call, so a customer name that contains "%1" is
    // not taken for a placeholder.
    QString amount = r.amount;
    amount.remove(u',');
    // "%m月%d日": the month is its first two characters, the day the two after "月".
    return pathSafeFileName(QStringLiteral("%1-%2-%3_%4_%5_領収証_%6.pdf")
                                .arg(r.year, r.date.left(2), r.date.mid(3, 2), withBlanksRemoved(r.customer), amount,
                                     r.number));
}

void runReceiptPreview(QWidget *parent, const ReceiptPreviewRequest &request)
{
    CDlgPrintViewRe dlg(parent);
    static_cast<ReceiptPreviewRequest &>(dlg) = request;
    dlg.DoModal();
}

// --- Page window ------------------------------------------------------------------------

CChildRe::CChildRe() : CPreviewPageWnd(receiptScreenPage(kBaseDeviceScale), ScrollSteps{50, 50, 30, 30}) {}

void CChildRe::drawPage(CDCBase &dc)
{
    PrintView v;
    v.deviceScale = deviceScale();
    v.fontScale = fontScale();
    v.scrollX = scrollX();
    v.scrollY = scrollY();
    drawRe(dc, m_data, v);
}

void CChildRe::setCopyFlag(int flag)
{
    m_data.copyMark = flag;
    repaintNow();
}

void CChildRe::setSealChoice(int choice)
{
    // This changes the drawing only; storing the choice is the work of the frame's writePosFile,
    // which calls it.
    m_data.sealChoice = choice;
    repaintNow();
}

void CChildRe::printDocument()
{
    // Declining here ends the command before a job is set up.
    if (!confirmSubmittedOutput(m_data.receipt.manage.value(kManageSubmit), m_data.copyMark, OutputKind::Print,
                                QStringLiteral("提出済です")))
        return;
    PrintJob job;
    job.documentName = m_data.copyMark == 1 ? QStringLiteral("領収証 控え印刷") : QStringLiteral("領収証印刷");
    job.orientation = QPageLayout::Landscape;
    job.pageSize = QPageSize(QPageSize::A5);
    job.parent = this;
    // The job draws from a copy, so a change to m_data after this point does not reach the output.
    const ReceiptPrintData d = m_data;
    printPages(job, [&d](CPrinterDC &dc, double deviceScale) {
        PrintView paper;
        paper.deviceScale = deviceScale;
        // Paper uses a fixed font scale, so the zoom chosen on screen has no effect on it.
        paper.fontScale = 10.0;
        return drawRe(dc, d, paper);
    });
}

void CChildRe::createPdfFile()
{
    if (!confirmSubmittedOutput(m_data.receipt.manage.value(kManageSubmit), m_data.copyMark, OutputKind::Pdf))
        return;
    const ReceiptPrintData d = m_data;
    exportPdf(this, receiptPdfName(d.receipt),
              [&d](const QString &path, QString *error) { return writeRe(d, path, error); });
}

// --- Frame ---------------------------------------------------------------------------

CDlgPrintViewRe::CDlgPrintViewRe(QWidget *parent) : CPreviewFrame(IDD_PRINTVIEW_BAR_RE, parent)
{
    setZoomOutFactor(kReceiptZoomOut);
}

CPreviewPageWnd *CDlgPrintViewRe::createPageWindow()
{
    return new CChildRe;
}

bool CDlgPrintViewRe::readReceiptRecord()
{
    const DocKind &kind = docKind(u'R');
    PreviewDocument::Status status = PreviewDocument::Missing;
    Document receipt;
    // An unusable year or number never reaches the store; the status then stays Missing and the
    // receipt is refused as one that is not there.
    if (isValidYearText(m_strYear) && isStorableDocumentNumber(kind, m_strNo)) {
        DocLoadTexts texts;
        texts.index = yearIndexTexts(kind.name, QStringLiteral("CDlgPrintViewRe::readReceiptRecord"));
        status = previewStatus(loadDocument(kind, m_strYear, m_strNo, receipt, texts, m_owner ? &*m_owner : nullptr));
    }
    if (status != PreviewDocument::Loaded) {
        const PreviewRefusal refusal = previewRefusal(u'R', m_strNo, status);
        // A refusal may come without text; the preview then closes without a message.
        if (!refusal.text.isEmpty())
            MessageBoxEx(refusal.text, refusal.caption, MB_OK | MB_ICONWARNING);
        return false;
    }
    // page() is valid here because the base class initialisation in OnInitDialog comes before this
    // call.
    ReceiptPrintData &d = page()->m_data;
    d.receipt = receipt;
    d.baseSettings = loadBaseSettings();
    // A submitted receipt opens with the copy mark.
    d.copyMark = isSubmittedState(receipt.manage.value(kManageSubmit)) ? 1 : 0;
    readReceiptIssuer(d.issuer);
    SealFrameSetting seal;
    QString error;
    // A seal setting that cannot be read does not stop the preview: the error is logged and shown,
    // and the receipt opens with the choice `seal` holds after the call.
    if (!readSealFrameSetting(u'R', seal, &error)) {
        writeErrorLog(error);
        MessageBoxEx(error, QStringLiteral("プレビュー"), MB_OK | MB_ICONWARNING);
    }
    d.sealChoice = seal.sealChoice;
    return true;
}

bool CDlgPrintViewRe::writePosFile(int sealChoice)
{
    page()->setSealChoice(sealChoice);
    // A receipt has no frame count to set, so 0 is written in its place: choice 2 is stored as
    // "2\n0\n".
    return writeSealFrameSetting(u'R', SealFrameSetting{sealChoice, 0});
}

bool CDlgPrintViewRe::OnInitDialog()
{
    CPreviewFrame::OnInitDialog();
    // The record comes before the toolbar set-up because the copy and seal buttons below take
    // their state from it. On failure the early return also leaves the print and PDF commands
    // unconnected.
    if (!readReceiptRecord()) {
        EndDialog(IDCANCEL);
        return true;
    }
    CChildRe *child = page();
    CDialogBase *tb = bar();
    colourPrintButton();
    if (auto *pdf = tb->replaceItem<CSXButton>(IDC_PREVIEW_PDF))
        pdf->SetBitmap(286, 14, 16, QColor(0, 255, 255), true);
    tb->setItemText(IDC_PREVIEW_PRINT, QStringLiteral("印刷実行（A5サイズ）"));
    tb->showItem(IDC_PREVIEW_FRAMES, false);
    tb->showItem(IDC_PREVIEW_BAR_BLANK, false);
    tb->checkRadio(IDC_PREVIEW_ORIGINAL, child->m_data.copyMark == 1 ? 1 : 0);
    const int seal = child->m_data.sealChoice;
    // A stored choice outside 0 to 2, such as 5, selects none of the three buttons instead of a
    // wrong one.
    tb->checkRadio(IDC_PREVIEW_SEAL_NONE, seal >= 0 && seal <= 2 ? seal : -1);
    addToolTip(IDC_PREVIEW_PRINT, QStringLiteral("印刷を実行します"));
    addToolTip(IDC_PREVIEW_ZOOM, QStringLiteral("表示倍率切り替え"));
    addToolTip(IDC_PREVIEW_ORIGINAL, QStringLiteral("提出用印刷"));
    addToolTip(IDC_PREVIEW_COPY, QStringLiteral("控マーク付き印刷"));
    // The frame gets the page window as a PreviewOutput, together with the in-use state and the
    // name of the computer working on the receipt.
    connectOutput(child, m_bWorking != 0, m_strWorkingPC);
    tb->onCommand(IDC_PREVIEW_SEAL_NONE, [this] { writePosFile(0); });
    tb->onCommand(IDC_PREVIEW_SEAL_A, [this] { writePosFile(1); });
    tb->onCommand(IDC_PREVIEW_SEAL_B, [this] { writePosFile(2); });
    // The receipt always opens at zoom 1.0.
    child->setZoom(1.0);
    return true;
}
