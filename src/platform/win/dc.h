#pragma once
// Device contexts: the drawing interface of the renderers and of the
// owner-drawn controls, in device pixels, with the operations and the
// state rules of the system's graphics device interface (a selected font,
// pen and brush, a text colour, a background mode and colour, a current
// position, saved states).
//
//   CPainterDC    over any QPainter (a widget's paintEvent, an image)
//   CPaintDC      a widget during its paintEvent
//   CImageDC      a QImage (its dots per meter give the resolution)
//   CPrinterDC    a QPrinter, forced to 600 dots per inch
//   CRecordingDC  draws nothing and records every call for tests
//
// Rectangles are given as left, top, right, bottom with the right and
// bottom edges excluded, as the system gives them; the QRect overloads
// cover the same pixels (x .. x + width - 1).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPolygon>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;
class QPrinter;
class QWidget;

// DrawText formats.
enum DrawTextFormat : unsigned {
    DT_LEFT = 0x0,
    DT_TOP = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,        // with DT_SINGLELINE only
    DT_BOTTOM = 0x8,         // with DT_SINGLELINE only
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,     // without it "&x" underlines x and "&&" is "&"
    DT_END_ELLIPSIS = 0x8000,
};

enum BackgroundMode { TRANSPARENT = 1, OPAQUE = 2 };

enum PenStyle { PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_NULL = 5 };

// DrawEdge: the borders and which sides.
enum EdgeFlags : unsigned {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
    EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
    BF_LEFT = 0x1,
    BF_TOP = 0x2,
    BF_RIGHT = 0x4,
    BF_BOTTOM = 0x8,
    BF_RECT = 0xF,
};

// A font request: face as the system names it, height as the system gives
// it (< 0 character height, > 0 cell height, in device pixels), weight
// 100..900, escapement in tenths of a degree counter-clockwise.
struct DcFont {
    QString face = QStringLiteral("MS UI Gothic");
    int height = -12;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    int escapement = 0;
    bool operator==(const DcFont &o) const = default;
};

struct DcPen {
    int style = PS_SOLID;
    int width = 1;             // 0 draws one pixel wide
    QColor colour = QColor(0, 0, 0);
    bool operator==(const DcPen &o) const = default;
};

struct DcBrush {
    bool null = false;         // the hollow brush: shapes are not filled
    QColor colour = QColor(255, 255, 255);
    bool operator==(const DcBrush &o) const = default;
    static DcBrush hollow() { DcBrush b; b.null = true; return b; }
    static DcBrush solid(const QColor &c) { DcBrush b; b.colour = c; return b; }
};

struct TextMetrics {
    int height = 0;            // ascent + descent: the cell
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;   // cell height minus character height
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

class CDCBase
{
public:
    virtual ~CDCBase();

    // The device.
    int logPixelsX() const { return m_dpiX; }
    int logPixelsY() const { return m_dpiY; }
    bool isPrinter() const { return m_printer; }

    // State.
    int SaveDC();                  // returns the saved level (1, 2, ...)
    bool RestoreDC(int level = -1); // -1: the last saved state

    DcFont SelectFont(const DcFont &font);       // returns the previous font
    // A font of `tenthsOfPoint` tenths of a point on this device.
    DcFont SelectPointFont(const QString &face, int tenthsOfPoint, int weight = 400, bool italic = false);
    const DcFont &currentFont() const { return m_state.font; }
    QFont currentQFont() const;                  // the mapped font for this device

    QColor SetTextColor(const QColor &c);
    QColor GetTextColor() const { return m_state.textColour; }
    QColor SetBkColor(const QColor &c);
    int SetBkMode(int mode);                     // TRANSPARENT or OPAQUE
    DcPen SelectPen(const DcPen &pen);
    DcPen SelectPen(int style, int width, const QColor &colour) { return SelectPen(DcPen{style, width, colour}); }
    DcBrush SelectBrush(const DcBrush &brush);
    const DcPen &currentPen() const { return m_state.pen; }
    const DcBrush &currentBrush() const { return m_state.brush; }

    // Text.
    void TextOut(int x, int y, const QString &text);           // (x, y) = top-left of the cell
    int DrawText(const QString &text, QRect &rect, unsigned format);   // returns the text height
    int DrawText(const QString &text, int l, int t, int r, int b, unsigned format);
    QSize GetTextExtent(const QString &text) const;
    TextMetrics GetTextMetrics() const;

    // Lines and shapes (pen for outlines, brush for interiors).
    QPoint MoveTo(int x, int y);
    void LineTo(int x, int y);
    QPoint currentPosition() const { return m_state.position; }
    void Rectangle(int l, int t, int r, int b);
    void Rectangle(const QRect &r) { Rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }
    void FillSolidRect(int l, int t, int r, int b, const QColor &c);
    void FillSolidRect(const QRect &r, const QColor &c) { FillSolidRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1, c); }
    void RoundRect(int l, int t, int r, int b, int ellipseWidth, int ellipseHeight);
    void Ellipse(int l, int t, int r, int b);
    // Counter-clockwise from the radial through (x1, y1) to the one through
    // (x2, y2); the same points draw the whole ellipse.
    void Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    void Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2);
    void Polygon(const QPolygon &points);
    void Polyline(const QPolygon &points);
    void DrawEdge(const QRect &rect, unsigned edge, unsigned flags);
    void DrawFocusRect(const QRect &rect);

    // Images.
    void DrawImage(int x, int y, const QImage &image);                  // 1:1
    void DrawImage(int x, int y, const QPixmap &pixmap) { DrawImage(x, y, pixmap.toImage()); }
    void StretchImage(const QImage &image, int x, int y, int width, int height);
    // The system's disabled look: the picture or text embossed in grey.
    void DrawStateImage(int x, int y, const QImage &image, bool disabled);
    void DrawStateText(int x, int y, const QString &text, bool disabled, bool prefix);

protected:
    CDCBase(int dpiX, int dpiY, bool printer);

    struct State {
        DcFont font;
        QColor textColour = QColor(0, 0, 0);
        QColor bkColour = QColor(255, 255, 255);
        int bkMode = OPAQUE;
        DcPen pen;
        DcBrush brush;
        QPoint position;
    };

    // One call as the recording device sees it.
    struct Call {
        QString op;
        QString text;          // as given
        QStringList shown;     // the lines drawn (prefix removed, cut with "…")
        QRect rect;
        QPoint pos;
        unsigned flags = 0;
        QPolygon points;
        QImage image;
    };

    // Recording hook: every public drawing call, with the state in force.
    virtual void record(const Call &call, const State &state) { Q_UNUSED(call) Q_UNUSED(state) }

    // Painting hooks, in device pixels with the state in force.
    virtual void paintTextRun(const QPointF &topLeft, const QString &text, int underlineAt, const QRect &clip,
                              const State &state) {}
    virtual void paintLine(const QPoint &from, const QPoint &to, const State &state) {}
    virtual void paintShape(const QString &op, const QRect &box, const QPolygon &points, int a, int b,
                            const State &state) {}
    virtual void paintFill(const QRect &rect, const QColor &colour) {}
    virtual void paintImage(const QRect &target, const QImage &image) {}
    virtual void paintFocusRect(const QRect &rect) {}

    const State &state() const { return m_state; }

private:
    struct TextLayout;
    TextLayout layoutText(const QString &text, const QRect &rect, unsigned format) const;
    void emitText(const Call &call, const TextLayout &layout, const QRect &clip);

    int m_dpiX, m_dpiY;
    bool m_printer;
    State m_state;
    QList<State> m_saved;
};

// Draws through a QPainter that the caller owns (begun on its device).
class CPainterDC : public CDCBase
{
public:
    CPainterDC(QPainter *painter, int dpiX, int dpiY, bool printer = false);
    QPainter *painter() const { return m_painter; }

protected:
    void paintTextRun(const QPointF &topLeft, const QString &text, int underlineAt, const QRect &clip,
                      const State &state) override;
    void paintLine(const QPoint &from, const QPoint &to, const State &state) override;
    void paintShape(const QString &op, const QRect &box, const QPolygon &points, int a, int b,
                    const State &state) override;
    void paintFill(const QRect &rect, const QColor &colour) override;
    void paintImage(const QRect &target, const QImage &image) override;
    void paintFocusRect(const QRect &rect) override;

    QPainter *m_painter;
};

// A widget in its paintEvent.
class CPaintDC : public CPainterDC
{
public:
    explicit CPaintDC(QWidget *widget);
    ~CPaintDC() override;

private:
    std::unique_ptr<QPainter> m_own;
};

// An image; its resolution comes from its dots per meter.
class CImageDC : public CPainterDC
{
public:
    explicit CImageDC(QImage *image);
    ~CImageDC() override;

private:
    std::unique_ptr<QPainter> m_own;
};

// A printer at 600 dots per inch. StartDoc begins the job; each page is
// framed by StartPage and EndPage; EndDoc finishes it. Results > 0 are
// success, as the system expects.
class CPrinterDC : public CPainterDC
{
public:
    explicit CPrinterDC(QPrinter *printer);
    ~CPrinterDC() override;

    int StartDoc(const QString &documentName);
    int StartPage();
    int EndPage();
    int EndDoc();
    QPrinter *printer() const { return m_printerDevice; }

private:
    QPrinter *m_printerDevice;
    std::unique_ptr<QPainter> m_own;
    bool m_started = false;
    int m_pages = 0;
};

// Draws nothing; records each call with the state in force, and measures
// text with the real fonts at its resolution, so that layout code behaves
// as on the device it stands for.
class CRecordingDC : public CDCBase
{
public:
    struct DrawCall {
        QString op;            // "TextOut", "DrawText", "LineTo", "Rectangle", "FillSolidRect", "RoundRect",
                               // "Ellipse", "Arc", "Pie", "Polygon", "Polyline", "DrawEdge",
                               // "DrawFocusRect", "DrawImage", "StretchImage", "DrawStateImage",
                               // "DrawStateText"
        QString text;
        QStringList shown;     // text calls: the lines as drawn
        QRect rect;            // text: the cell or formatting rectangle; lines: from-to as a rectangle
        QPoint pos;            // text: top-left of the first line; lines: the end point
        unsigned flags = 0;    // DrawText format, DrawEdge edge | flags << 16, DrawState disabled
        QPolygon points;
        QColor colour;         // text colour for text, pen colour for lines, fill colour for fills
        DcFont font;
        DcPen pen;
        DcBrush brush;
        int bkMode = OPAQUE;
        QSize imageSize;
    };

    explicit CRecordingDC(int dpi = 600, bool printer = true);

    const QList<DrawCall> &calls() const { return m_calls; }
    QList<DrawCall> callsOf(const QString &op) const;
    // The texts drawn, in order (each text call's shown lines joined by "\n").
    QStringList texts() const;
    void clear() { m_calls.clear(); }

protected:
    void record(const Call &call, const State &state) override;

private:
    QList<DrawCall> m_calls;
};
