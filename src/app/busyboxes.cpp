/*
 * Fills one dialog with a caller's list of entries, worded for computers in mode 'D' and for the
 * workers of a document kind in any other mode. OnInitDialog measures the designed layout as gaps
 * to the right and bottom edges, and OnSize turns those gaps back into positions for each new
 * client size.
 */
#include "app/busyboxes.h"

#include "app/solbeckapp.h"
#include "controls/buttons.h"
#include "store/dockind.h"

#include "platform/win/controls.h"
#include "resources/ids/dlgjob.h"

CDlgJob::CDlgJob(QWidget *parent, const QStringList &entries, char mode)
    : CDialogBase(IDD_JOB, parent), m_entries(entries), m_cMode(mode)
{
}

QString CDlgJob::kindName(char mode)
{
    // A mode without a kind yields a null pointer here, which becomes an empty name rather than a
    // failure.
    const DocKind *kind = docKindOfJobMode(QChar::fromLatin1(mode));
    return kind ? kind->name : QString();
}

bool CDlgJob::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setIcon(128);
    setBackgroundColor(m_cMode == 'D' ? QColor(255, 200, 255) : QColor(250, 230, 130));

    m_pClose = replaceItem<CSXButton>(IDCANCEL);
    if (m_pClose)
        m_pClose->SetBitmap(270, 12, 14, QColor(0, 255, 255), true);

    // Keep the list and the close button at their distances from the
    // right and bottom edges when the box is resized.
    const QSize client = size();
    const QRect list = itemRect(IDC_JOB_LIST);
    m_listTopLeft = list.topLeft();
    m_nListRightGap = client.width() - (list.x() + list.width());
    m_nListBottomGap = client.height() - (list.y() + list.height());
    const QRect close = itemRect(IDCANCEL);
    m_closeSize = close.size();
    m_nCloseRightGap = client.width() - (close.x() + close.width());
    m_nCloseBottomGap = client.height() - (close.y() + close.height());
    // Set only once all gaps are measured. A resize arriving earlier would place the list and
    // button with zero gaps, so OnSize ignores it.
    m_bLayout = true;

    const int count = int(m_entries.size());
    if (m_cMode == 'D') {
        setCaption(QStringLiteral("作業コンピュータ一覧"));
        setItemText(IDC_JOB_COUNT, QStringLiteral("作業しているコンピュータは、%1台です").arg(count));
    } else {
        setCaption(QStringLiteral("書類作業者一覧"));
        setItemText(IDC_JOB_COUNT, QStringLiteral("%1の作業者は、%2 名です").arg(kindName(m_cMode)).arg(count));
    }
    setItemText(IDC_JOB_FOLDER, CSolbeckApp::showFolderStatus() ? QStringLiteral("共有フォルダ参照")
                                                      : QStringLiteral("個人フォルダ参照"));
    if (auto *list = itemAs<CListBox>(IDC_JOB_LIST)) {
        // The list scrolls sideways as far as its widest entry.
        for (const QString &entry : m_entries)
            list->AddString(entry);
    }
    return true;
}

void CDlgJob::OnSize(int cx, int cy)
{
    if (!m_bLayout)
        return;
    // QRect built from two points includes its bottom right corner, hence the -1. With a client
    // width of 400 and a list at x 10, 370 wide, the gap is 20; at cx 500 the right column is 479
    // and the width 470, so the gap is still 20.
    moveItem(IDC_JOB_LIST, QRect(m_listTopLeft, QPoint(cx - m_nListRightGap - 1, cy - m_nListBottomGap - 1)));
    moveItem(IDCANCEL, QRect(QPoint(cx - m_nCloseRightGap - m_closeSize.width(),
                                    cy - m_nCloseBottomGap - m_closeSize.height()),
                             m_closeSize));
}
