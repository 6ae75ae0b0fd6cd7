#pragma once
// The shell of every preview window: a maximised modal frame (template 169,
// "プレビュー") with a toolbar docked across its top and a page window that
// fills the rest. The page window draws one page at a zoom and scrolls it;
// the frame owns the toolbar's close and zoom buttons, its tooltips and the
// mouse wheel. A preview is one frame class and one page window class:
//
//   class CChildRe : public CPreviewPageWnd, public PreviewOutput {
//   public:
//       CChildRe() : CPreviewPageWnd(QSize(730, 1020), {50, 50, 30, 30}) {}
//       void setCopyFlag(int flag) override;   // the toolbar's 正 / 控
//       void printDocument() override;         // 印刷実行
//       void createPdfFile() override;         // PDF
//   protected:
//       void drawPage(CDCBase &dc) override { drawRe(dc, ... deviceScale(), fontScale(), scrollY(), scrollX()); }
//   };
//   class CDlgPrintViewRe : public CPreviewFrame {
//   public:
//       explicit CDlgPrintViewRe(QWidget *parent) : CPreviewFrame(IDD_PRINTVIEW_BAR_RE, parent) {}
//   protected:
//       CPreviewPageWnd *createPageWindow() override { return new CChildRe; }
//       bool OnInitDialog() override {
//           if (!CPreviewFrame::OnInitDialog()) return false;   // icon, toolbar, page window, close, zoom
//           connectOutput(page(), working, holder);              // print, PDF, copy mark
//           useStoredZoom("PrintView");                          // a preview whose zoom is kept
//           addToolTip(IDC_PREVIEW_PRINT, "印刷を実行します");
//           return true;
//       }
//   };

#include "platform/win/dialogbase.h"
#include "render/printdocdata.h"

#include <QSize>

class CDCBase;
class CPreviewFrame;
class QScrollBar;
class QWidget;

// The page window (template 287): one page at a zoom, with scroll bars.
class CPreviewPageWnd : public CDialogBase
{
    Q_OBJECT
public:
    // Page units of 1/600 inch per screen pixel, and the font scale, at zoom
    // 1.0 unless a page window sets its own (setBaseScales).
    static constexpr double kBaseDeviceScale = 6.0;
    static constexpr double kBaseFontScale = 10.4;

    // Pixels moved by a line or page step of the scroll bars (and the wheel's line).
    struct ScrollSteps {
        int lineY = 40;
        int pageY = 40;
        int lineX = 30;
        int pageX = 30;
    };

    CPreviewPageWnd(QSize pageAtBaseZoom, ScrollSteps steps, QWidget *parent = nullptr);
    ~CPreviewPageWnd() override;

    // Zoom z: device scale 6.0 / z, font scale 10.4 x z, the page z times its
    // size at zoom 1.0 (each side cut to a whole pixel); the scroll bars follow.
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // The scales at zoom 1.0 of a page window that draws at others (the list
    // print: 6.5 and 10.0).
    void setBaseScales(double deviceScale, double fontScale);
    // Exactly at zoom 1.0.
    bool atBaseZoom() const { return m_deviceScale == m_baseDeviceScale; }
    double deviceScale() const { return m_deviceScale; }
    double fontScale() const { return m_fontScale; }
    // The page at zoom 1.0 (a page window whose page depends on its data sets
    // it before the first zoom) and at the current zoom.
    void setBasePageSize(QSize size) { m_basePage = size; }
    QSize basePageSize() const { return m_basePage; }
    QSize pageSize() const { return m_page; }

    // The part of the window that shows the page (without the scroll bars).
    QSize clientSize() const;
    int scrollX() const { return m_scrollX; }
    int scrollY() const { return m_scrollY; }
    // The scroll bars' steps: a line or page up or down, the first or last
    // position, or a position the thumb was dragged to. Never beyond the page.
    enum ScrollAction { LineUp, LineDown, PageUp, PageDown, Top, Bottom, ThumbTo };
    void vScroll(ScrollAction action, int position = 0);
    void hScroll(ScrollAction action, int position = 0);
    // One line of the mouse wheel: up when it turned away from the user.
    // Vertical while the page is taller than the window, else horizontal.
    void wheelLine(bool up);
    // Back to the top of the page (a new page is shown).
    void scrollToTop();
    bool verticalBarShown() const { return m_vShown; }
    bool horizontalBarShown() const { return m_hShown; }

    // The page shown (1-based; forms of one page stay at 1), and another
    // page shown from its top.
    int currentPage() const { return m_nCurrentPage; }
    void setCurrentPage(int page);
    // How the window shows its current page: its scales and scroll offsets.
    PrintView printView() const;

    // Paints the page again now (erased first).
    void repaintNow();
    // Paints the page again when the window next paints.
    void invalidate();
    // The page as the window shows it, drawn into an image of the window's size.
    QImage grabPage();

protected:
    // Draws the page with deviceScale(), fontScale() and the scroll offsets.
    virtual void drawPage(CDCBase &dc) = 0;

    void OnSize(int cx, int cy) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    friend class PreviewCanvas;
    void layoutArea();
    void updateScrollBars();
    void setScrollY(int y);
    void setScrollX(int x);
    void onBarAction(QScrollBar *bar, bool vertical, int action);

    QSize m_basePage;
    ScrollSteps m_steps;
    int m_nCurrentPage = 1;
    double m_zoom = 1.0;
    double m_baseDeviceScale = kBaseDeviceScale;
    double m_baseFontScale = kBaseFontScale;
    double m_deviceScale = kBaseDeviceScale;
    double m_fontScale = kBaseFontScale;
    QSize m_page;
    int m_scrollX = 0, m_scrollY = 0;
    bool m_vShown = false, m_hShown = false;
    int m_wheelRest = 0;
    QWidget *m_canvas = nullptr;
    QScrollBar *m_vBar = nullptr;
    QScrollBar *m_hBar = nullptr;
};

// What a page window that prints and exports its form offers the frame's
// toolbar: the copy mark (0 the original, 1 "控"), printing and the PDF
// file, each asking what it must ask of the user.
class PreviewOutput
{
public:
    virtual ~PreviewOutput() = default;
    virtual void setCopyFlag(int flag) = 0;
    virtual void printDocument() = 0;
    virtual void createPdfFile() = 0;
};

// The frame (template 169) with its toolbar on top and the page window below.
class CPreviewFrame : public CDialogBase
{
    Q_OBJECT
public:
    CPreviewFrame(int toolbarTemplate, QWidget *parent = nullptr);
    ~CPreviewFrame() override;

    // The toolbar: its controls are found by their ids and report to it
    // (bar()->onCommand(...)); the page window.
    CDialogBase *bar() const { return m_bar; }
    CPreviewPageWnd *pageWindow() const { return m_page; }

    // The smaller of the two zooms of button 1163 (zoom 1.0 is the other).
    void setZoomOutFactor(double z) { m_zoomOut = z; }

protected:
    // Icon 128, the toolbar, the page window (createPageWindow), the close
    // button (bitmap 270) and the zoom button (bitmap 257), maximised.
    bool OnInitDialog() override;
    virtual CPreviewPageWnd *createPageWindow() = 0;
    // The page window opens at the zoom the user chose last in this kind of
    // preview on this computer (profile section Set, key `key`, "%f"; 1.0
    // without one), and each zoom chosen with button 1163 is stored there.
    void useStoredZoom(const QString &key);
    // The toolbar's print (1131) and PDF (1267) buttons and copy-mark radios
    // (1179, 1180) act on `page`; print and PDF first confirm when another
    // computer (`holder`) is working on the document.
    void connectOutput(PreviewOutput *page, bool working, const QString &holder);
    void addToolTip(int id, const QString &text);
    // The print button 1131 as the previews colour it: olive, white text.
    void colourPrintButton();

    // Paging of the page window through `pageCount` pages with the toolbar's
    // spin control 1159 (its upper arrow the previous page), page number
    // 1133 and label 1161 "%d/%d". A step beyond the first or last page
    // changes nothing.
    void setUpPaging(int pageCount);
    void updatePageLabel();

    void OnSize(int cx, int cy) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void layoutChildren(int cx, int cy);
    void OnPageDelta();
    // Button 1163: zoom 1.0 <-> the smaller zoom, the page repainted at once.
    void OnZoom();

    int m_barTemplate;
    int m_pageCount = 1;
    CDialogBase *m_bar = nullptr;
    CPreviewPageWnd *m_page = nullptr;
    int m_barHeight = 0;
    double m_zoomOut = 0.75;
    QString m_zoomKey;
};
