/*
 * Builds a preview from three layers: a frame with a toolbar, a page window inside it, and a
 * canvas that does the painting. Zoom sets the scales and the page size, which decide the scroll
 * bars, the canvas size and the limits of the scroll offsets; the canvas then calls back into
 * drawPage, which reads those values. Scroll bars, wheel and paging change the offsets through the
 * same clamped path. The frame creates its children in OnInitDialog, so the zoom, paging and
 * output helpers can be used only after that has run.
 */
#include "previewshell.h"

#include "controls/buttons.h"
#include "model/numbertext.h"
#include "print/previewoutput.h"
#include "platform/win/controls.h"
#include "platform/win/dc.h"
#include "resources/ids/childprintview.h"
#include "resources/ids/dlgprintview.h"
#include "resources/ids/printviewbar.h"
#include "store/workfolders.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
const QColor kAroundPage = QColor(128, 128, 128);
// Qt reports wheel turns in eighths of a degree, and a usual notch is 15 degrees: 15 x 8 = 120.
constexpr int kWheelNotch = 120;
} // namespace

// The area the page is drawn in; the page window's scroll bars lie beside it.
class PreviewCanvas : public QWidget
{
public:
    explicit PreviewCanvas(CPreviewPageWnd *owner) : QWidget(owner), m_owner(owner)
    {
        // Qt no longer erases the background, so paintEvent must cover the whole canvas itself;
        // that is why it fills the grey before the page is drawn.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        CPaintDC dc(this);
        dc.FillSolidRect(0, 0, width(), height(), kAroundPage);
        m_owner->drawPage(dc);
    }

private:
    CPreviewPageWnd *m_owner;
};

// --- Page window -------------------------------------------------------------------

CPreviewPageWnd::CPreviewPageWnd(QSize pageAtBaseZoom, ScrollSteps steps, QWidget *parent)
    : CDialogBase(IDD_PRINTVIEW_PAGE, parent), m_basePage(pageAtBaseZoom), m_steps(steps), m_page(pageAtBaseZoom)
{
    m_canvas = new PreviewCanvas(this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar *bar : {m_vBar, m_hBar}) {
        bar->hide();
        bar->setFocusPolicy(Qt::NoFocus);
        const bool vertical = bar == m_vBar;
        // actionTriggered comes from the user's actions on the bar, not from setValue, so the
        // values written back by the scroll code do not come round again.
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, bar, vertical](int action) { onBarAction(bar, vertical, action); });
    }
    setFocusPolicy(Qt::StrongFocus);
    // Esc in the page window closes the preview; Enter does nothing here.
    onCommand(IDCANCEL, [this] {
        // The page window does not end anything itself; the frame, its parent, gets the cancel
        // command.
        if (auto *frame = qobject_cast<CDialogBase *>(parentWidget()))
            frame->sendCommand(IDCANCEL);
    });
    onCommand(IDOK, [] {});
}

CPreviewPageWnd::~CPreviewPageWnd() = default;

// At zoom 0.75 a 730 x 1020 page with the default scales gets device scale 8.0, font scale 7.8 and
// a size of 547 x 765. The zoom is a divisor and must not be 0. This does not by itself repaint
// the page.
void CPreviewPageWnd::setZoom(double zoom)
{
    m_zoom = zoom;
    m_deviceScale = m_baseDeviceScale / zoom;
    m_fontScale = zoom * m_baseFontScale;
    m_page = QSize(int(m_basePage.width() * zoom), int(m_basePage.height() * zoom));
    layoutArea();
}

// Keeps the current zoom and only recomputes the two scales. At zoom 1.0 the division gives back
// the base value exactly, which atBaseZoom relies on when it compares for equality.
void CPreviewPageWnd::setBaseScales(double deviceScale, double fontScale)
{
    m_baseDeviceScale = deviceScale;
    m_baseFontScale = fontScale;
    m_deviceScale = deviceScale / m_zoom;
    m_fontScale = m_zoom * fontScale;
}

QSize CPreviewPageWnd::clientSize() const
{
    return m_canvas->size();
}

void CPreviewPageWnd::OnSize(int, int)
{
    layoutArea();
}

void CPreviewPageWnd::layoutArea()
{
    // A bar is shown while the page is larger than the room beside the other
    // bar; showing one bar can make room for the page run short the other way.
    const int bw = m_vBar->sizeHint().width(), bh = m_hBar->sizeHint().height();
    const int w = width(), h = height();
    bool v = false, hz = false;
    // The second pass lets the vertical bar react to the horizontal one. With 16 pixel bars, a 730
    // x 1020 page in a 700 x 1030 window needs only the horizontal bar at first; that leaves 1014
    // pixels of height, so the second pass adds the vertical bar too.
    for (int pass = 0; pass < 2; ++pass) {
        v = m_page.height() > h - (hz ? bh : 0);
        hz = m_page.width() > w - (v ? bw : 0);
    }
    m_vShown = v;
    m_hShown = hz;
    const int cw = std::max(0, w - (v ? bw : 0)), ch = std::max(0, h - (hz ? bh : 0));
    m_canvas->setGeometry(0, 0, cw, ch);
    m_vBar->setGeometry(cw, 0, bw, ch);
    m_hBar->setGeometry(0, ch, cw, bh);
    m_vBar->setVisible(v);
    m_hBar->setVisible(hz);
    // Must follow the canvas geometry, as the scroll limits are computed from the canvas size.
    updateScrollBars();
}

void CPreviewPageWnd::updateScrollBars()
{
    const QSize client = clientSize();
    const int maxY = std::max(0, m_page.height() - client.height());
    const int maxX = std::max(0, m_page.width() - client.width());
    // A page that fits (or a smaller zoom) leaves no offset beyond the page.
    const int y = std::clamp(m_scrollY, 0, maxY), x = std::clamp(m_scrollX, 0, maxX);
    // A page 1020 high in a 700 high canvas can be scrolled to 320. Zoomed to 0.75 it is 765 high
    // and the limit falls to 65, so an offset of 300 becomes 65 and the page has to be painted
    // again.
    const bool moved = y != m_scrollY || x != m_scrollX;
    m_scrollY = y;
    m_scrollX = x;
    const QSignalBlocker bv(m_vBar), bh(m_hBar);
    // The range goes first, because a Qt slider limits a new value to the range it has at that
    // moment.
    m_vBar->setRange(0, maxY);
    // The page step given to the bar only sets the length of its thumb; the distance really moved
    // comes from m_steps in onBarAction.
    m_vBar->setPageStep(std::max(1, client.height()));
    m_vBar->setSingleStep(m_steps.lineY);
    m_vBar->setValue(m_scrollY);
    m_hBar->setRange(0, maxX);
    m_hBar->setPageStep(std::max(1, client.width()));
    m_hBar->setSingleStep(m_steps.lineX);
    m_hBar->setValue(m_scrollX);
    if (moved)
        invalidate();
}

namespace {
// Works out the new offset without touching the window. With last = 320, a line of 50 down from
// 300 gives 350, cut to 320. When the page is smaller than the canvas `last` is negative, and the
// result is then 0 for every action.
int scrolled(CPreviewPageWnd::ScrollAction action, int now, int position, int line, int page, int last)
{
    int to = now;
    switch (action) {
    case CPreviewPageWnd::LineUp: to = now - line; break;
    case CPreviewPageWnd::LineDown: to = now + line; break;
    case CPreviewPageWnd::PageUp: to = now - page; break;
    case CPreviewPageWnd::PageDown: to = now + page; break;
    case CPreviewPageWnd::Top: to = 0; break;
    case CPreviewPageWnd::Bottom: to = last; break;
    case CPreviewPageWnd::ThumbTo: to = position; break;
    }
    return std::clamp(to, 0, std::max(0, last));
}
} // namespace

void CPreviewPageWnd::vScroll(ScrollAction action, int position)
{
    setScrollY(scrolled(action, m_scrollY, position, m_steps.lineY, m_steps.pageY,
                        m_page.height() - clientSize().height()));
}

void CPreviewPageWnd::hScroll(ScrollAction action, int position)
{
    setScrollX(scrolled(action, m_scrollX, position, m_steps.lineX, m_steps.pageX,
                        m_page.width() - clientSize().width()));
}

// Takes an offset already within the page, as it does not clamp. An unchanged offset returns early
// without a repaint.
void CPreviewPageWnd::setScrollY(int y)
{
    if (y == m_scrollY)
        return;
    m_scrollY = y;
    const QSignalBlocker block(m_vBar);
    m_vBar->setValue(y);
    invalidate();
}

void CPreviewPageWnd::setScrollX(int x)
{
    if (x == m_scrollX)
        return;
    m_scrollX = x;
    const QSignalBlocker block(m_hBar);
    m_hBar->setValue(x);
    invalidate();
}

void CPreviewPageWnd::scrollToTop()
{
    setScrollY(0);
}

// Qt emits the action when the slider position has moved but the value has not yet followed, so
// the position can still be replaced here. For a page step the bar proposes a whole canvas height,
// while the page moves by m_steps.
void CPreviewPageWnd::onBarAction(QScrollBar *bar, bool vertical, int action)
{
    ScrollAction a = ThumbTo;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: a = LineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: a = LineDown; break;
    case QAbstractSlider::SliderPageStepSub: a = PageUp; break;
    case QAbstractSlider::SliderPageStepAdd: a = PageDown; break;
    case QAbstractSlider::SliderToMinimum: a = Top; break;
    case QAbstractSlider::SliderToMaximum: a = Bottom; break;
    default: a = ThumbTo; break;   // the thumb dragged (the bar has moved it already)
    }
    const int position = bar->sliderPosition();
    if (vertical)
        vScroll(a, position);
    else
        hScroll(a, position);
    // The step is ours, not the bar's own.
    bar->setSliderPosition(vertical ? m_scrollY : m_scrollX);
}

void CPreviewPageWnd::wheelLine(bool up)
{
    if (m_page.height() > clientSize().height())
        vScroll(up ? LineUp : LineDown);
    else
        hScroll(up ? LineUp : LineDown);
}

void CPreviewPageWnd::wheelEvent(QWheelEvent *event)
{
    // One line per notch; a fine-grained wheel or touch pad adds up to one.
    m_wheelRest += event->angleDelta().y();
    // The sum keeps its sign and its remainder: three turns of 50 make 150, which scrolls one line
    // up and leaves 30. A single turn of -240 scrolls two lines down.
    while (std::abs(m_wheelRest) >= kWheelNotch) {
        const bool up = m_wheelRest > 0;
        m_wheelRest += up ? -kWheelNotch : kWheelNotch;
        wheelLine(up);
    }
    event->accept();
}

// The page number is not checked here; OnPageDelta does that before calling. The explicit repaint
// is needed because scrollToTop does nothing when the page is already at its top.
void CPreviewPageWnd::setCurrentPage(int page)
{
    m_nCurrentPage = page;
    scrollToTop();
    repaintNow();
}

PrintView CPreviewPageWnd::printView() const
{
    PrintView v;
    v.deviceScale = m_deviceScale;
    v.fontScale = m_fontScale;
    v.zoom = m_zoom;
    v.pageToDraw = m_nCurrentPage;
    v.scrollX = m_scrollX;
    v.scrollY = m_scrollY;
    return v;
}

void CPreviewPageWnd::repaintNow()
{
    m_canvas->repaint();
}

void CPreviewPageWnd::invalidate()
{
    m_canvas->update();
}

// Grabs the canvas only, so the scroll bars are not in the image.
QImage CPreviewPageWnd::grabPage()
{
    return m_canvas->grab().toImage();
}

// --- Frame ------------------------------------------------------------------------

CPreviewFrame::CPreviewFrame(int toolbarTemplate, QWidget *parent)
    : CDialogBase(IDD_PRINTVIEW, parent), m_barTemplate(toolbarTemplate)
{
}

CPreviewFrame::~CPreviewFrame() = default;

bool CPreviewFrame::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setIcon(128);

    // The toolbar keeps its template's height and spans the frame.
    m_bar = new CDialogBase(m_barTemplate, this);
    m_bar->Create(this);
    // Read before the first layout, which stretches the bar's width but keeps this height from
    // then on.
    m_barHeight = m_bar->height();
    m_bar->show();
    // Esc or 閉じる anywhere on the toolbar closes the preview; Enter presses
    // the focused button and nothing else.
    m_bar->onCommand(IDCANCEL, [this] { sendCommand(IDCANCEL); });
    m_bar->onCommand(IDOK, [] {});
    // Nor does Enter on the frame itself end the preview.
    onCommand(IDOK, [] {});

    // Created here and not in the constructor, where a call to the derived class's override would
    // not yet work. The result is used at once and must not be null.
    m_page = createPageWindow();
    m_page->Create(this);
    m_page->show();

    if (auto *close = m_bar->replaceItem<CSXButton>(IDCANCEL))
        close->SetBitmap(270, 12, 14, QColor(0, 255, 255), true);
    if (auto *zoom = m_bar->replaceItem<CSXButton>(IDC_PREVIEW_ZOOM))
        zoom->SetBitmap(257, 16, 16, QColor(255, 0, 255), true);
    m_bar->onCommand(IDC_PREVIEW_ZOOM, [this] { OnZoom(); });

    // The desktop's size first, for a desktop without a window manager
    // that would maximise it.
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->availableGeometry());
    // Places both children explicitly, since size changes that came before they existed were
    // ignored by layoutChildren.
    layoutChildren(width(), height());
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

// Any zoom other than 1.0 goes back to 1.0 first: from a stored 0.5 the button gives 1.0, and the
// next press gives m_zoomOut.
void CPreviewFrame::OnZoom()
{
    m_page->setZoom(m_page->atBaseZoom() ? m_zoomOut : 1.0);
    m_page->repaintNow();
    if (!m_zoomKey.isEmpty())
        WriteProfileString(kSecSet, m_zoomKey, QString::asprintf("%f", m_page->zoom()));
}

// Zero, negative values and values above 4 fall back to 1.0, which also keeps a zero out of the
// division in setZoom. The key is kept so that OnZoom stores later choices under it.
void CPreviewFrame::useStoredZoom(const QString &key)
{
    m_zoomKey = key;
    const double z = AmountValue(GetProfileString(kSecSet, key));
    m_page->setZoom(z > 0 && z <= 4 ? z : 1.0);
}

// `working` and `holder` are copied into the handlers, so the question reflects the state when
// this was called. `page` is kept as a plain pointer and must live as long as the toolbar can send
// commands.
void CPreviewFrame::connectOutput(PreviewOutput *page, bool working, const QString &holder)
{
    m_bar->onCommand(IDC_PREVIEW_PRINT, [this, page, working, holder] {
        if (confirmWorking(this, working, holder, kWorkingPrintText))
            page->printDocument();
    });
    m_bar->onCommand(IDC_PREVIEW_PDF, [this, page, working, holder] {
        if (confirmWorking(this, working, holder, kWorkingPdfText))
            page->createPdfFile();
    });
    // Both radios share one handler that reads the state of the copy radio, so the flag is right
    // whichever of them reports.
    for (int id : {IDC_PREVIEW_ORIGINAL, IDC_PREVIEW_COPY})
        m_bar->onCommand(id, [this, page] { page->setCopyFlag(m_bar->isChecked(IDC_PREVIEW_COPY) == 1 ? 1 : 0); });
}

void CPreviewFrame::addToolTip(int id, const QString &text)
{
    m_bar->setToolTip(id, text);
}

void CPreviewFrame::colourPrintButton()
{
    if (auto *print = m_bar->replaceItem<CColorButton>(IDC_PREVIEW_PRINT)) {
        print->m_crFace = QColor(150, 150, 0);
        print->m_crText = QColor(255, 255, 255);
    }
}

void CPreviewFrame::setUpPaging(int pageCount)
{
    m_pageCount = pageCount;
    if (auto *spin = m_bar->itemAs<CSpinButtonCtrl>(IDC_PREVIEW_PAGE_SPIN)) {
        // The upper arrow goes to the previous page.
        spin->SetRange(pageCount, 1);
        spin->SetPos(1);
    }
    updatePageLabel();
    m_bar->onNotify(IDC_PREVIEW_PAGE_SPIN, Notify::DeltaPos, [this] { OnPageDelta(); });
}

void CPreviewFrame::updatePageLabel()
{
    m_bar->setItemText(IDC_PREVIEW_PAGE_LABEL, QStringLiteral("%1/%2").arg(m_page->currentPage()).arg(m_pageCount));
}

void CPreviewFrame::OnPageDelta()
{
    auto *spin = m_bar->itemAs<CSpinButtonCtrl>(IDC_PREVIEW_PAGE_SPIN);
    if (!spin)
        return;
    // The notification arrives before the spin control moves, so the step is added here: position
    // 3 with a step of -1 gives page 2.
    const int next = spin->GetPos() + spin->pendingDelta();
    if (next >= 1 && next <= m_pageCount) {
        m_page->setCurrentPage(next);
        updatePageLabel();
    }
    // The focus goes back to the page window even when no page was turned, so that keys reach it
    // again.
    m_page->setFocus();
}

void CPreviewFrame::OnSize(int cx, int cy)
{
    layoutChildren(cx, cy);
}

void CPreviewFrame::layoutChildren(int cx, int cy)
{
    // Size events can arrive before OnInitDialog has made both children.
    if (!m_bar || !m_page)
        return;
    m_bar->setGeometry(0, 0, cx, m_barHeight);
    m_page->setGeometry(0, m_barHeight, cx, std::max(0, cy - m_barHeight));
}

// The page window accepts the event; otherwise Qt would pass it up to its parent, this frame,
// which would send it down again.
void CPreviewFrame::wheelEvent(QWheelEvent *event)
{
    // The wheel scrolls the page wherever the pointer is in the preview.
    if (m_page)
        QCoreApplication::sendEvent(m_page, event);
    event->accept();
}

