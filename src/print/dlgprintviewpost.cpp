/*
 * Previews an envelope and prints it on a sheet of its own size, with drawPost painting both. The
 * toolbar is the source of the choices: each change runs OnChoiceChanged, which hands mark, size
 * and own-company value to the page window. The print command and the button caption read them
 * back from that window, not from the toolbar, so paper and caption follow what is shown. Size and
 * own-company value start from this computer's profile and are written back after certain
 * successful prints.
 */
#include "dlgprintviewpost.h"

#include "print/previewoutput.h"

#include "resources/ids/printviewbarpost.h"
#include "store/basesettings.h"
#include "store/workfolders.h"

#include <QComboBox>

namespace {

// The envelope's screen: 1/8 of a page unit per pixel, fonts by cell height.
constexpr double kScreenScale = 8.0;
constexpr double kScreenFontScale = 0.126;

const QString kSizeKey = QStringLiteral("PostSize");
const QString kOwnKey = QStringLiteral("PostCmp");

// An index the size table does not hold gives an empty name instead of a null access.
QString sizeName(int size)
{
    const EnvelopeSize *e = envelopeSize(size);
    return e ? QString::fromUtf16(e->name) : QString();
}

} // namespace

// --- Page window ------------------------------------------------------------------------

CChildPost::CChildPost(const QStringList &address, const QStringList &base)
    : CPreviewPageWnd(QSize(250, 562), ScrollSteps{50, 50, 30, 30}), m_address(address), m_base(base)
{
    setBaseScales(kScreenScale, kScreenFontScale);
}

void CChildPost::setChoice(int mark, int size, int ownCompany)
{
    m_mark = mark;
    // An index outside the table, such as the -1 of a combo box with no selection, becomes 0.
    // Because m_size is normalised here, the lookup below and the one in the print command use the
    // result without a null check.
    m_size = envelopeSize(size) ? size : 0;
    m_ownCompany = ownCompany;
    // The page is the envelope as drawn, upright, so every part of it can be
    // scrolled into view.
    const EnvelopeSize *e = envelopeSize(m_size);
    // Page units are divided by the same 8.0 as the drawing scale and the fraction is dropped: a
    // width of 1205 units would give 150 pixels.
    setBasePageSize(QSize(int(e->width / kScreenScale), int(e->height / kScreenScale)));
    setZoom(1.0);
    repaintNow();
}

void CChildPost::drawPage(CDCBase &dc)
{
    drawPost(dc, m_address, m_base, m_mark, m_size, m_ownCompany, scrollY(), scrollX(), deviceScale(), fontScale());
}

// --- Frame ---------------------------------------------------------------------------

CDlgPrintViewPost::CDlgPrintViewPost(QWidget *parent) : CPreviewFrame(IDD_PRINTVIEW_BAR_POST, parent) {}

CPreviewPageWnd *CDlgPrintViewPost::createPageWindow()
{
    // The company's own lines are the process-wide settings.
    const QStringList *base = baseSettings();
    // The page window copies both string lists, so it does not depend on the settings object after
    // this call.
    return new CChildPost(address, base ? *base : loadBaseSettings());
}

bool CDlgPrintViewPost::OnInitDialog()
{
    CPreviewFrame::OnInitDialog();
    CDialogBase *tb = bar();
    colourPrintButton();
    auto *kinds = tb->itemAs<QComboBox>(IDC_POST_KIND);
    auto *sizes = tb->itemAs<QComboBox>(IDC_POST_SIZE);
    kinds->addItems(enclosureMarkNames());
    kinds->setCurrentIndex(mark);
    // Names are added in index order, so a position in the box is also the size index that
    // setChoice takes and the profile stores.
    for (int i = 0; i < kEnvelopeSizeCount; ++i)
        sizes->addItem(sizeName(i));
    // A stored size the list does not hold opens at 長形４号.
    int size = GetProfileInt(kSecPersonal, kSizeKey, 0);
    if (!envelopeSize(size))
        size = 0;
    sizes->setCurrentIndex(size);
    // Any stored value other than 0 counts as 1. The number is a position in the radio group that
    // starts at IDC_POST_OWN_YES: 0 is that button, 1 the one after it.
    const int own = GetProfileInt(kSecPersonal, kOwnKey, 0) != 0 ? 1 : 0;
    tb->checkRadio(IDC_POST_OWN_YES, own);
    addToolTip(IDC_PREVIEW_PRINT, QStringLiteral("印刷を実行します"));

    // The handlers are connected after the controls have their first values, so filling them does
    // not start a repaint. The direct call at the end then passes all the choices to the page at
    // once; without it the page would keep its member defaults.
    tb->onNotify(IDC_POST_SIZE, Notify::SelChange, [this] { OnChoiceChanged(); });
    tb->onNotify(IDC_POST_KIND, Notify::SelChange, [this] { OnChoiceChanged(); });
    tb->onCommand(IDC_POST_OWN_YES, [this] { OnChoiceChanged(); });
    tb->onCommand(IDC_POST_OWN_NO, [this] { OnChoiceChanged(); });
    tb->onCommand(IDC_PREVIEW_PRINT, [this] { OnBnClickedButtonPrint(); });
    OnChoiceChanged();
    return true;
}

void CDlgPrintViewPost::OnChoiceChanged()
{
    CDialogBase *tb = bar();
    const int own = tb->checkedRadio(IDC_POST_OWN_YES) == 1 ? 1 : 0;
    // The mark goes with the company's own block.
    tb->enableItem(IDC_POST_KIND, own == 0);
    // This has to come before the caption update, which takes the size from the page window.
    page()->setChoice(tb->itemAs<QComboBox>(IDC_POST_KIND)->currentIndex(),
                      tb->itemAs<QComboBox>(IDC_POST_SIZE)->currentIndex(), own);
    updatePrintCaption();
}

void CDlgPrintViewPost::updatePrintCaption()
{
    bar()->setItemText(IDC_PREVIEW_PRINT, QStringLiteral("印刷実行（%1）").arg(sizeName(page()->envelopeSizeIndex())));
}

void CDlgPrintViewPost::OnBnClickedButtonPrint()
{
    CChildPost *child = page();
    const EnvelopeSize *e = envelopeSize(child->envelopeSizeIndex());
    PrintJob job;
    job.documentName = QStringLiteral("封筒印刷");
    job.orientation = QPageLayout::Portrait;
    // The sheet is held in tenths of a millimetre: 1200 becomes 120.0 mm.
    job.pageSize = QPageSize(QSizeF(e->sheetWidth / 10.0, e->sheetLength / 10.0), QPageSize::Millimeter,
                             sizeName(child->envelopeSizeIndex()), QPageSize::ExactMatch);
    job.exactSheet = true;
    job.parent = this;
    // Paper is drawn from scroll position 0, 0. The font scale is the reciprocal of the device
    // scale, so a device scale of 4 gives 0.25; the screen constants are close to the same
    // relation, with 0.126 beside 1/8 = 0.125.
    const PrintOutcome outcome = printPages(job, [child](CPrinterDC &dc, double deviceScale) {
        return drawPost(dc, child->address(), child->base(), child->mark(), child->envelopeSizeIndex(),
                        child->ownCompany(), 0, 0, deviceScale, 1.0 / deviceScale);
    });
    // The choices of an envelope printed for a kind with a mark of its own
    // (an estimate, a delivery slip or an invoice) open the next one.
    if (outcome == PrintOutcome::Printed && mark != kEnclosureDocuments) {
        WriteProfileInt(kSecPersonal, kSizeKey, child->envelopeSizeIndex());
        WriteProfileInt(kSecPersonal, kOwnKey, child->ownCompany());
    }
}

void runEnvelopePreview(QWidget *parent, const EnvelopeRequest &request)
{
    CDlgPrintViewPost dlg(parent);
    static_cast<EnvelopeRequest &>(dlg) = request;
    dlg.DoModal();
}
