/*
 * Shows the cover of one stored document in a modal frame and lets the user change its seal and
 * stamp frames. runCoverPreview copies the request into the frame, the frame builds the page
 * window from it, and the page loads the document during its own set-up. The frame then checks the
 * load status before it touches the bar, so its base set-up has to run first. Later changes go
 * through writePosFile, which updates the page's data and repaints.
 */
#include "dlgprintviewtitle.h"

#include "print/dlgprintsetsnm.h"
#include "render/printtitle.h"

#include "resources/ids/printviewbartitle.h"

namespace {

const QString kZoomKey = QStringLiteral("PrintViewT");

} // namespace

// --- Page window ------------------------------------------------------------------------

CChildTITLE::CChildTITLE(QChar letter, const QString &year, const QString &number,
                         std::optional<DocStoredState> owner)
    : CPreviewPageWnd(QSize(840, 1200), ScrollSteps{40, 40, 30, 30}), m_letter(letter), m_strYear(year),
      m_strNo(number), m_owner(std::move(owner))
{
}

bool CChildTITLE::OnInitDialog()
{
    CPreviewPageWnd::OnInitDialog();
    PreviewDocument doc =
        openPreviewDocument(m_letter, m_strYear, m_strNo, PrintPurpose::Cover, m_owner ? &*m_owner : nullptr);
    m_status = doc.status;
    // Returning true here too leaves the refusal to the frame, which reads m_status and closes;
    // m_data keeps its defaults.
    if (m_status != PreviewDocument::Loaded)
        return true;
    m_data = doc.data;
    // Portrait A4 for Tate, landscape for the others.
    setBasePageSize(m_data.direction == PrintDirection::Tate ? QSize(840, 1200) : QSize(1140, 860));
    return true;
}

void CChildTITLE::drawPage(CDCBase &dc)
{
    if (m_status != PreviewDocument::Loaded)
        return;
    // The cover's seal, frames and stamp prints as stored now.
    CPrintTITLE::drawTITLE(dc, coverData(m_data), printView());
}

bool CChildTITLE::writePosFile(int sealChoice, int frameCount)
{
    // Only what the user changed from the setting shown is stored; the page
    // then shows the setting as stored.
    const SealFrameSetting shown = m_data.seal;
    // The setting shown was copied before this overwrite because the store step compares old with
    // new: from {1, 4} to {2, 4} only the seal choice differs.
    m_data.seal = SealFrameSetting{sealChoice, frameCount};
    const bool written = writeSealFrameChange(m_letter, shown, SealFrameSetting{sealChoice, frameCount},
                                              &m_data.seal, PrintPurpose::Cover);
    repaintNow();
    return written;
}

// --- Frame ---------------------------------------------------------------------------

CDlgPrintViewTITLE::CDlgPrintViewTITLE(QWidget *parent) : CPreviewFrame(IDD_PRINTVIEW_BAR_TITLE, parent) {}

CPreviewPageWnd *CDlgPrintViewTITLE::createPageWindow()
{
    return new CChildTITLE(m_cHow, m_strYear, m_strNo, m_owner);
}

bool CDlgPrintViewTITLE::OnInitDialog()
{
    CPreviewFrame::OnInitDialog();
    CChildTITLE *child = page();
    if (refusePreview(m_cHow, m_strNo, child->loadStatus())) {
        EndDialog(IDCANCEL);
        return true;
    }
    // Any non-zero copy flag selects index 1, so a flag of 2 does as well.
    CDialogBase *tb = bar();
    // The copy mark follows the document's submission; its radios stay hidden.
    tb->checkRadio(IDC_PREVIEW_ORIGINAL, child->copyFlag() == 0 ? 0 : 1);
    addToolTip(IDC_PREVIEW_ZOOM, QStringLiteral("表示倍率切り替え"));
    addToolTip(IDC_PREVIEW_COVER_SEALS, QStringLiteral("社印および、検印枠の設定"));
    tb->onCommand(IDC_PREVIEW_COVER_SEALS, [this] { OnSealSettings(); });
    useStoredZoom(kZoomKey);
    return true;
}

void CDlgPrintViewTITLE::OnSealSettings()
{
    CChildTITLE *child = page();
    runSealSettings<CDlgPrintSetTITLE>(
        this, m_cHow, child->sealFrame(),
        [child](const SealFrameSetting &s) { child->writePosFile(s.sealChoice, s.frameCount); },
        [child] { child->repaintNow(); });
}

void runCoverPreview(QWidget *parent, const PreviewRequest &request)
{
    CDlgPrintViewTITLE dlg(parent);
    // The cast assigns all request fields at once, and must precede DoModal because
    // createPageWindow reads them.
    static_cast<PreviewRequest &>(dlg) = request;
    dlg.DoModal();
}
