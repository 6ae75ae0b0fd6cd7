/*
 * Draws the sample page from the caller's two lists and lets the bar's seal radios and frame check
 * edit them in place. Frame and page point to the same lists, so a change needs only a write and a
 * repaint. Both lists must outlive the modal run, and closing the view does not undo a change.
 */
#include "dlgprintviewts.h"

#include "render/printts.h"

#include "resources/ids/printviewbarre.h"
#include "store/textroutines.h"

namespace {
constexpr int kSealElement = 5;
constexpr int kFramesElement = 9;
constexpr int kSettingCount = 10;
} // namespace

CChildTs::CChildTs(const QStringList *lines, const QStringList *setting)
    : CPreviewPageWnd(QSize(820, 1240), ScrollSteps{50, 50, 10, 30}), m_pLines(lines), m_pSetting(setting)
{
}

void CChildTs::drawPage(CDCBase &dc)
{
    SampleViewRequest request;
    // The lists are read afresh at each paint, which is how edits reach the page; a null pointer
    // counts as an empty list.
    request.lines = m_pLines ? *m_pLines : QStringList();
    request.setting = m_pSetting ? *m_pSetting : QStringList();
    drawTs(dc, request, scrollY(), scrollX(), deviceScale(), fontScale());
}

CDlgPrintViewTs::CDlgPrintViewTs(QWidget *parent) : CPreviewFrame(IDD_PRINTVIEW_BAR_RE, parent) {}

CPreviewPageWnd *CDlgPrintViewTs::createPageWindow()
{
    return new CChildTs(m_pLines, m_pSetting);
}

bool CDlgPrintViewTs::OnInitDialog()
{
    // The page's block always has its ten texts, even one read short.
    if (m_pSetting)
        while (m_pSetting->size() < kSettingCount)
            m_pSetting->append(QString());
    CPreviewFrame::OnInitDialog();
    CDialogBase *tb = bar();
    // The padding above must come first, since a list of six texts has no element 9 to read here
    // or to write in setSetting.
    const QString frames = m_pSetting ? m_pSetting->at(kFramesElement) : QString();
    const QString seal = m_pSetting ? m_pSetting->at(kSealElement) : QString();
    tb->setCheck(IDC_PREVIEW_FRAMES, leadingInt(frames) != 0 ? 1 : 0);
    const int choice = leadingInt(seal);
    // A stored choice outside 0 to 2, such as 7, passes -1 instead of a radio index.
    tb->checkRadio(IDC_PREVIEW_SEAL_NONE, choice >= 0 && choice <= 2 ? choice : -1);

    // Copy mark, print and PDF have no use here.
    for (int id : {IDC_PREVIEW_ORIGINAL, IDC_PREVIEW_COPY, IDC_PREVIEW_BAR_BLANK, IDC_PREVIEW_PRINT, IDC_PREVIEW_PDF})
        tb->showItem(id, false);
    addToolTip(IDC_PREVIEW_ZOOM, QStringLiteral("表示倍率切り替え"));

    tb->onCommand(IDC_PREVIEW_SEAL_NONE, [this] { setSetting(kSealElement, QStringLiteral("0")); });
    tb->onCommand(IDC_PREVIEW_SEAL_A, [this] { setSetting(kSealElement, QStringLiteral("1")); });
    tb->onCommand(IDC_PREVIEW_SEAL_B, [this] { setSetting(kSealElement, QStringLiteral("2")); });
    tb->onCommand(IDC_PREVIEW_FRAMES, [this] {
        setSetting(kFramesElement, bar()->isChecked(IDC_PREVIEW_FRAMES) == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    });
    pageWindow()->setZoom(1.0);
    return true;
}

void CDlgPrintViewTs::setSetting(int element, const QString &value)
{
    if (!m_pSetting)
        return;
    (*m_pSetting)[element] = value;
    pageWindow()->invalidate();
}

void runSampleView(QWidget *parent, QStringList &lines, QStringList &setting)
{
    CDlgPrintViewTs view(parent);
    // Both pointers must be set before DoModal, because the set-up pads the settings and hands the
    // pointers to the page.
    view.m_pLines = &lines;
    view.m_pSetting = &setting;
    view.DoModal();
}
