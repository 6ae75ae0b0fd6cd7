/*
 * Previews one stored document, prints it or exports it as a PDF, with an optional cover page in
 * front. The page window loads the record while it initialises and keeps the result as a status;
 * the frame reads that status afterwards and either closes or sets up the toolbar. Statements are
 * drawn by CPrintD and the other kinds by CPrintSNM, on screen, on paper and in the PDF writer
 * alike. Output works from a snapshot taken at the command, while seal and frame changes go
 * through writePosFile to the setting shared between computers.
 */
#include "dlgprintviewsnmd.h"

#include "print/dlgprintsetsnm.h"
#include "print/previewoutput.h"
#include "render/pdfwriter.h"
#include "render/printd.h"
#include "render/printsnm.h"
#include "render/printtitle.h"

#include "controls/buttons.h"
#include "platform/core/messagebox.h"
#include "resources/ids/printviewbar.h"
#include "store/basesettings.h"
#include "store/dockind.h"
#include "store/errorlog.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

#include <QLineEdit>

#include <optional>

namespace {

// The page at zoom 1.0: portrait A4 for Tate, landscape for the others.
QSize basePageOf(PrintDirection direction)
{
    return direction == PrintDirection::Tate ? QSize(840, 1200) : QSize(1140, 860);
}

const QString kZoomKey = QStringLiteral("PrintView");

// With the user's cover setting on, the cover page goes in front of the
// printed or exported document: the user confirms it ("No" ends the command).
bool confirmCover(bool cover, OutputKind kind)
{
    // Without a cover there is nothing to confirm, so the command goes on without a question.
    if (!cover)
        return true;
    const bool print = kind == OutputKind::Print;
    return MessageBoxEx(print ? QStringLiteral("表紙を含んで印刷します。") : QStringLiteral("表紙を含んでPDFファイルを作成します。"),
                        print ? QStringLiteral("表紙を含む印刷") : QStringLiteral("表紙を含む"),
                        MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// The cover's data at the moment of output; a cover settings file that
// cannot be read is told, and the cover goes without seal and frames.
PrintDocData coverOutput(const PrintDocData &document)
{
    QString error;
    // Cover data is returned even when an error is reported, so the message informs the user and
    // does not cancel the output.
    PrintDocData cover = coverData(document, &error);
    if (!error.isEmpty()) {
        writeErrorLog(error);
        MessageBoxEx(error, QStringLiteral("表紙"), MB_OK | MB_ICONWARNING);
    }
    return cover;
}

} // namespace

// --- Window-free pieces ---------------------------------------------------------------

QString documentPrintName(QChar letter, int copyFlag)
{
    // The kind is looked up only for a letter the preview accepts; any other gives an empty name.
    // Copy flag 1 selects the copy wording, every other value the plain one.
    if (!isPreviewKind(letter))
        return QString();
    const QString name = docKind(letter).name;
    return copyFlag == 1 ? name + QStringLiteral(" 控え印刷") : name + QStringLiteral("印刷");
}

QString documentPdfName(const Document &doc, const QString &number)
{
    // A statement: its total, the document it goes with, its number.
    if (doc.kind().layout == IndexLayout::Detail)
        return pathSafeFileName(QStringLiteral("%1_%2_明細書_%3.pdf")
                                    .arg(withBlanksRemoved(doc.lineTotal), doc.referenceKind + doc.referenceNumber,
                                         number));
    if (!isDocumentRenderKind(doc.letter))
        return QString();
    // The issue date is "%m月%d日": the month before "月", the day after it.
    const QString &date = doc.date;
    const qsizetype mark = date.indexOf(u'月');
    const QString month = date.left(2);
    // For "03月07日" the mark is at index 2 and the two characters from index 3 give "07". A date
    // without "月", such as "03/07", gives -1 and falls back to the fixed position 3, again "07".
    const QString day = mark < 0 ? date.mid(3, 2) : date.mid(mark + 1, 2);
    // An order names its form: 1 is the acknowledgement.
    const QString name = doc.orderForm == 1 ? QStringLiteral("注文請書") : doc.kind().name;
    QString amount = doc.amount;
    amount.remove(u',');
    return pathSafeFileName(QStringLiteral("%1-%2-%3_%4_%5_%6_%7.pdf")
                                .arg(doc.year, month, day, withBlanksRemoved(doc.customer), amount, name, number));
}

void runDocumentPreview(QWidget *parent, const PreviewRequest &request)
{
    CDlgPrintViewSNMD dlg(parent);
    static_cast<PreviewRequest &>(dlg) = request;
    dlg.DoModal();
}

// --- Page window ------------------------------------------------------------------------

CChildSNMD::CChildSNMD(QChar letter, const QString &year, const QString &number,
                       std::optional<DocStoredState> owner)
    : CPreviewPageWnd(QSize(840, 1200), ScrollSteps{40, 40, 30, 30}), m_letter(letter), m_strYear(year),
      m_strNo(number), m_owner(std::move(owner))
{
}

bool CChildSNMD::OnInitDialog()
{
    // The page size passed to the constructor is provisional, since the direction is known only
    // once the record is loaded. A failed load does not end anything here: the status is kept and
    // the frame decides.
    CPreviewPageWnd::OnInitDialog();
    PreviewDocument doc =
        openPreviewDocument(m_letter, m_strYear, m_strNo, PrintPurpose::Document, m_owner ? &*m_owner : nullptr);
    m_status = doc.status;
    if (m_status != PreviewDocument::Loaded)
        return true;
    m_data = doc.data;
    setBasePageSize(basePageOf(m_data.direction));
    return true;
}

void CChildSNMD::drawPage(CDCBase &dc)
{
    // Without a loaded record m_data holds no document to draw, so the page stays blank until the
    // frame closes.
    if (m_status != PreviewDocument::Loaded)
        return;
    // The stamp print flags are this computer's, read for every paint.
    m_data.stampFlags = getStampFlags();
    if (isStatementKind(m_letter))
        CPrintD::drawD(dc, m_data, printView());
    else
        CPrintSNM::drawSNM(dc, m_data, printView());
}

void CChildSNMD::setCopyFlag(int flag)
{
    // The flag lives in m_data, so outputData() carries it to paper and PDF without a separate
    // argument.
    m_data.copyFlag = flag;
    invalidate();
}

QString CChildSNMD::getStampFlags() const
{
    return readStampFlags(m_letter);
}

int CChildSNMD::coverSetting() const
{
    // The leading :: reaches the free function; without it the name would find this member, which
    // takes no argument.
    return ::coverSetting(m_letter);
}

bool CChildSNMD::writePosFile(int sealChoice, int frameCount)
{
    // Only what the user changed from the setting shown is stored; the page
    // then shows the setting as stored.
    const SealFrameSetting shown = m_data.seal;
    // `shown` has to be copied before this assignment, since it is the base for finding what
    // changed. With {1, 3} shown, {2, 3} edited and {1, 5} now in the file, only the seal choice
    // is written and m_data.seal becomes {2, 5}. When the write fails the last argument is left as
    // it was, so the page keeps the user's values assigned here.
    m_data.seal = SealFrameSetting{sealChoice, frameCount};
    const bool written = writeSealFrameChange(m_letter, shown, SealFrameSetting{sealChoice, frameCount}, &m_data.seal);
    invalidate();
    return written;
}

PrintDocData CChildSNMD::outputData() const
{
    PrintDocData d = m_data;
    // The flags in m_data are those of the last paint; reading them again gives the output this
    // computer's current ones.
    d.stampFlags = getStampFlags();
    return d;
}

void CChildSNMD::printDocument()
{
    // Both questions come before any data is gathered, so answering no to either leaves nothing
    // begun.
    if (!confirmSubmittedOutput(m_data.doc.manage.value(kManageSubmit), m_data.copyFlag, OutputKind::Print))
        return;
    const bool cover = coverSetting() == 1;
    if (!confirmCover(cover, OutputKind::Print))
        return;
    PrintJob job;
    job.documentName = documentPrintName(m_letter, m_data.copyFlag);
    job.orientation = m_data.direction == PrintDirection::Tate ? QPageLayout::Portrait : QPageLayout::Landscape;
    job.pageSize = QPageSize(QPageSize::A4);
    job.parent = this;
    const PrintDocData d = outputData();
    // The cover is the job's first page, in the document's orientation.
    const std::optional<PrintDocData> c = cover ? std::optional(coverOutput(d)) : std::nullopt;
    printPages(job, [&d, &c](CPrinterDC &dc, double deviceScale) {
        PrintView paper;
        paper.deviceScale = deviceScale;
        // A cover that fails to draw returns false at once, and the document itself is not drawn.
        if (c && !CPrintTITLE::drawTITLE(dc, *c, paper))
            return false;
        return isStatementKind(d.letter()) ? CPrintD::drawD(dc, d, paper) : CPrintSNM::drawSNM(dc, d, paper);
    });
}

void CChildSNMD::createPdfFile()
{
    if (!confirmSubmittedOutput(m_data.doc.manage.value(kManageSubmit), m_data.copyFlag, OutputKind::Pdf))
        return;
    const bool cover = coverSetting() == 1;
    if (!confirmCover(cover, OutputKind::Pdf))
        return;
    const PrintDocData d = outputData();
    // The cover is the file's first page.
    const CPdfWriter::CoverWriter writeCover = cover ? CPdfWriter::coverWriter(coverOutput(d)) : CPdfWriter::CoverWriter();
    exportPdf(this, documentPdfName(m_data.doc, m_strNo),
              [&d, &writeCover](const QString &path, QString *error) {
                  return isStatementKind(d.letter()) ? CPdfWriter::writeD(d, path, error)
                                            : CPdfWriter::writeSNM(d, path, error, writeCover);
              });
}

// --- Frame ---------------------------------------------------------------------------

CDlgPrintViewSNMD::CDlgPrintViewSNMD(QWidget *parent) : CPreviewFrame(IDD_PRINTVIEW_BAR, parent) {}

CPreviewPageWnd *CDlgPrintViewSNMD::createPageWindow()
{
    // The request members are read here, so runDocumentPreview has to fill them before it calls
    // DoModal.
    return new CChildSNMD(m_cHow, m_strYear, m_strNo, m_owner);
}

bool CDlgPrintViewSNMD::OnInitDialog()
{
    CPreviewFrame::OnInitDialog();
    CChildSNMD *child = page();
    // The base class initialisation above has already created the page window and so fixed the
    // load status. A refused document leaves before the toolbar commands are connected.
    if (refusePreview(m_cHow, m_strNo, child->loadStatus())) {
        EndDialog(IDCANCEL);
        return true;
    }
    CDialogBase *tb = bar();

    colourPrintButton();
    if (auto *pdf = tb->replaceItem<CSXButton>(IDC_PREVIEW_PDF))
        pdf->SetBitmap(286, 14, 16, QColor(0, 255, 255), true);
    tb->checkRadio(IDC_PREVIEW_ORIGINAL, child->copyFlag() == 0 ? 0 : 1);

    setUpPaging(child->pageCount());
    tb->setItemText(IDC_PREVIEW_PRINT, QStringLiteral("印刷実行（A4サイズ）"));
    tb->setCheck(IDC_PREVIEW_COVER, child->coverSetting() == 1 ? 1 : 0);
    // A statement has no cover, seal nor stamp frames.
    const DocKind &kind = docKind(m_cHow);
    // What is hidden follows from the kind's empty keys, not from its letter, so a kind defined
    // without a cover key or print settings loses the matching control without a change here.
    if (kind.coverKey.isEmpty())
        tb->showItem(IDC_PREVIEW_COVER, false);
    if (kind.printSettings.isEmpty())
        tb->showItem(IDC_PREVIEW_SEALS, false);

    addToolTip(IDC_PREVIEW_COVER, QStringLiteral("表紙を、印刷 or PDF に含みます"));
    addToolTip(IDC_PREVIEW_PRINT, QStringLiteral("印刷を実行します"));
    addToolTip(IDC_PREVIEW_PDF, QStringLiteral("PDFファイルを生成します"));
    addToolTip(IDC_PREVIEW_PAGE_SPIN, QStringLiteral("ページ切り替え"));
    addToolTip(IDC_PREVIEW_ZOOM, QStringLiteral("表示倍率切り替え"));
    addToolTip(IDC_PREVIEW_ORIGINAL, QStringLiteral("提出用印刷"));
    addToolTip(IDC_PREVIEW_COPY, QStringLiteral("控マーク付き印刷"));
    addToolTip(IDC_PREVIEW_SEALS, QStringLiteral("社印および、検印枠の設定"));

    // Print, PDF and copy mark reach the page window through its PreviewOutput interface. The
    // in-use state and computer name go along for the frame's confirmation before output.
    connectOutput(child, m_bWorking != 0, m_strWorkingPC);
    tb->onCommand(IDC_PREVIEW_COVER, [this] { OnCover(); });
    tb->onCommand(IDC_PREVIEW_SEALS, [this] { OnSealSettings(); });

    useStoredZoom(kZoomKey);
    return true;
}

void CDlgPrintViewSNMD::OnCover()
{
    const DocKind *kind = findDocKind(m_cHow);
    // The check is stored at each click and not held in the frame; the output commands ask
    // coverSetting() again when they run. A kind without a cover key stores nothing, which keeps
    // an empty key out of the profile.
    if (kind && !kind->coverKey.isEmpty())
        WriteProfileInt(kSecKenin, kind->coverKey, bar()->isChecked(IDC_PREVIEW_COVER) == 1 ? 1 : 0);
}

void CDlgPrintViewSNMD::OnSealSettings()
{
    CChildSNMD *child = page();
    // The lambdas may hold the page pointer because the settings dialog is modal and the page
    // window outlives it. A changed setting goes through writePosFile, which repaints by itself;
    // the second lambda serves the case where stamp images changed but no setting has to be
    // stored.
    runSealSettings<CDlgPrintSetSNM>(this, m_cHow, child->sealFrame(),
                                     [child](const SealFrameSetting &s) { child->writePosFile(s.sealChoice, s.frameCount); },
                                     [child] { child->repaintNow(); });
}
