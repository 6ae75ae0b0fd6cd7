#pragma once
// Device contexts: the drawing interface of the renderers and of the
// owner-drawn controls, with the operations and the state rules of the
// system's graphics device interface (a selected font, pen and brush, a
// text colour, a background mode and colour, a current position, saved
// states). Every device works in its own units with the origin at the
// top-left corner of what it draws on and y growing downwards:
//
//   CPainterDC    over any QPainter (a widget's paintEvent, an image): pixels
//   CImageDC      a QImage (its dots per meter give the resolution): pixels
//   CRecordingDC  draws nothing and records every call for tests
//   CPdfDC        a PDF file through libharu: points (pdfdc.h)
//   CPaintDC, CPrinterDC (a printer at 600 dots per inch): the window half
//                 of the platform (platform/win/dc.h)
//
// The device measures text itself (GetTextExtent, textWidth,
// GetTextMetrics): the QPainter devices with the installed fonts, the PDF
// device with libharu's widths of the PDF fonts. Faces map through one
// face table (fonts.h).
//
// Coordinates are given as numbers of device units; the painters pass whole
// pixels, the PDF writers fractions of a point. Boxes are given as left,
// top, right, bottom. On pixel devices a point names a pixel and a box
// covers the pixels from left to right - 1 and top to bottom - 1 (the right
// and bottom edges excluded, as the system gives them): lines and outlines
// run through the centres of those pixels. On the PDF device points and
// boxes are exact: an outline runs along the box's edges, centred on them,
// as libharu strokes a path. The QRect overloads cover the same pixels
// (x .. x + width - 1).

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPolygon>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QSharedPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;
class QPainterPath;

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

// TextOut's reference point: the top of the cell (the default) or the
// baseline, where the PDF writers place their texts.
enum TextAlign : unsigned { TA_TOP = 0, TA_BASELINE = 24 };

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
// it (< 0 character height, > 0 cell height, in device units; the PDF
// device keeps fractions of a point), weight 100..900, escapement in tenths
// of a degree counter-clockwise.
struct DcFont {
    QString face = QStringLiteral("MS UI Gothic");
    qreal height = -12;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    int escapement = 0;
    bool operator==(const DcFont &o) const = default;
};

struct DcPen {
    int style = PS_SOLID;
    qreal width = 1;           // device units; 0 draws the thinnest line the device can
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

// The shapes a device draws, each from its box (and corner, angles or
// points). Angles are degrees counter-clockwise from three o'clock as seen
// on the page, measured along the radial from the box's centre; the sweep
// runs counter-clockwise from the start.
enum class DcShape { Rectangle, RoundRect, Ellipse, Arc, Chord, Pie, Polygon, Polyline };

struct DcShapeCall {
    DcShape shape = DcShape::Rectangle;
    QRectF box;                // left, top, right, bottom as given
    QSizeF corner;             // RoundRect: width and height of the corner ellipse
    qreal startAngle = 0;      // Arc, Chord, Pie
    qreal sweepAngle = 360;
    QPolygonF points;          // Polygon, Polyline
};

// The outline of a shape in device units. `pixelCentres` puts it through
// the centres of the outermost pixels of the box (pixel devices); without it
// the outline lies on the box's edges (the PDF device).
QPainterPath dcShapePath(const DcShapeCall &shape, bool pixelCentres);

// An image handed as its source, so that each device uses it as it is
// best used: a JPEG file or JPEG bytes go into a PDF file as they are
// (DCT), the QPainter devices decode them. Pictures made in memory (the
// controls' art) are handed decoded.
class DcImage
{
public:
    DcImage() = default;
    DcImage(const QImage &decoded);           // NOLINT: a picture converts
    DcImage(const QPixmap &decoded);          // NOLINT
    static DcImage fromFile(const QString &path);
    static DcImage fromJpegData(const QByteArray &jpeg);

    bool isNull() const;
    QString filePath() const;                 // empty unless from a file
    QByteArray jpegData() const;              // empty unless from JPEG bytes
    // The source is a JPEG (a file whose content is JPEG, or JPEG bytes).
    bool isJpeg() const;
    // The size in pixels read from the source; invalid when the source is
    // missing, a folder or not an image.
    QSize size() const;
    // The decoded picture; null when the source does not load.
    QImage decoded() const;

private:
    struct Data;
    QSharedPointer<Data> d;
};

class CDCBase
{
public:
    virtual ~CDCBase();

    // The device: its units per inch, whether it draws pages (printer, PDF)
    // rather than the screen, the whole sheet in device units and where the
    // device's origin lies on it (a printer's printable offset; 0 elsewhere).
    int logPixelsX() const { return m_dpiX; }
    int logPixelsY() const { return m_dpiY; }
    bool isPrinter() const { return m_printer; }
    virtual QSizeF pageSize() const = 0;
    virtual QPointF printableOffset() const { return QPointF(); }

    // Pages of a printing device; the others refuse (result <= 0), as the
    // system's screen contexts do. Results > 0 are success.
    virtual int StartPage() { return -1; }
    virtual int EndPage() { return -1; }

    // State.
    int SaveDC();                  // returns the saved level (1, 2, ...)
    bool RestoreDC(int level = -1); // -1: the last saved state

    DcFont SelectFont(const DcFont &font);       // returns the previous font
    // A font of `tenthsOfPoint` tenths of a point on this device.
    DcFont SelectPointFont(const QString &face, int tenthsOfPoint, int weight = 400, bool italic = false);
    const DcFont &currentFont() const { return m_state.font; }
    QFont currentQFont() const;                  // the installed font that draws it on screen and paper

    QColor SetTextColor(const QColor &c);
    QColor GetTextColor() const { return m_state.textColour; }
    QColor SetBkColor(const QColor &c);
    int SetBkMode(int mode);                     // TRANSPARENT or OPAQUE
    unsigned SetTextAlign(unsigned align);       // TA_TOP or TA_BASELINE; returns the previous
    DcPen SelectPen(const DcPen &pen);
    DcPen SelectPen(int style, qreal width, const QColor &colour) { return SelectPen(DcPen{style, width, colour}); }
    DcBrush SelectBrush(const DcBrush &brush);
    const DcPen &currentPen() const { return m_state.pen; }
    const DcBrush &currentBrush() const { return m_state.brush; }

    // Text, measured by the device in the selected font.
    void TextOut(qreal x, qreal y, const QString &text);   // (x, y) = top-left of the cell, or the baseline
    int DrawText(const QString &text, QRect &rect, unsigned format);   // returns the text height
    int DrawText(const QString &text, int l, int t, int r, int b, unsigned format);
    QSize GetTextExtent(const QString &text) const;  // whole device units, rounded up
    qreal textWidth(const QString &text) const;      // the advance as the device measures it
    TextMetrics GetTextMetrics() const;

    // Lines and shapes (pen for outlines, brush for interiors).
    QPointF MoveTo(qreal x, qreal y);
    void LineTo(qreal x, qreal y);
    QPoint currentPosition() const { return m_state.position.toPoint(); }
    void Rectangle(qreal l, qreal t, qreal r, qreal b);
    void Rectangle(const QRect &r) { Rectangle(r.left(), r.top(), r.right() + 1, r.bottom() + 1); }
    void FillSolidRect(qreal l, qreal t, qreal r, qreal b, const QColor &c);
    void FillSolidRect(const QRect &r, const QColor &c) { FillSolidRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1, c); }
    void RoundRect(qreal l, qreal t, qreal r, qreal b, qreal ellipseWidth, qreal ellipseHeight);
    void Ellipse(qreal l, qreal t, qreal r, qreal b);
    // Counter-clockwise from the radial through (x1, y1) to the one through
    // (x2, y2); the same radial twice draws the whole ellipse. A chord joins
    // the ends with a line, a pie with the centre.
    void Arc(qreal l, qreal t, qreal r, qreal b, qreal x1, qreal y1, qreal x2, qreal y2);
    void Chord(qreal l, qreal t, qreal r, qreal b, qreal x1, qreal y1, qreal x2, qreal y2);
    void Pie(qreal l, qreal t, qreal r, qreal b, qreal x1, qreal y1, qreal x2, qreal y2);
    void Polygon(const QPolygonF &points);
    void Polygon(const QPolygon &points) { Polygon(QPolygonF(points)); }
    void Polyline(const QPolygonF &points);
    void Polyline(const QPolygon &points) { Polyline(QPolygonF(points)); }
    void DrawEdge(const QRect &rect, unsigned edge, unsigned flags);
    void DrawFocusRect(const QRect &rect);

    // Images. False when the image did not draw: its source is missing, a
    // folder, not an image, or the device refused it.
    bool DrawImage(qreal x, qreal y, const DcImage &image);                // one image pixel per device unit
    bool StretchImage(const DcImage &image, qreal x, qreal y, qreal width, qreal height);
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
        unsigned textAlign = TA_TOP;
        DcPen pen;
        DcBrush brush;
        QPointF position;
    };

    // One call as the recording device sees it: whole units for the callers
    // that draw in pixels, and the exact values.
    struct Call {
        QString op;
        QString text;          // as given
        QStringList shown;     // the lines drawn (prefix removed, cut with "…")
        QRect rect;
        QRectF rectF;
        QPoint pos;
        QPointF posF;
        unsigned flags = 0;
        QPolygon points;
        QPolygonF pointsF;
        DcImage image;
    };

    // The font as the device realises it, in device units.
    struct FontMetricsF {
        qreal ascent = 0;
        qreal descent = 0;     // positive, below the baseline
        qreal em = 0;          // the character height
        qreal maxWidth = 0;
    };

    // Measuring: the QPainter devices and the recording one measure with the
    // installed fonts in whole pixels, as the system's devices do; the PDF
    // device overrides these with libharu's metrics.
    virtual qreal measureWidth(const QString &text, const DcFont &font) const;
    virtual FontMetricsF measureFont(const DcFont &font) const;
    // The height of a font of `tenthsOfPoint` on this device (whole pixels,
    // rounded as the system rounds; the PDF device keeps the fraction).
    virtual qreal pointHeight(int tenthsOfPoint) const;

    // Recording hook: every public drawing call, with the state in force.
    virtual void record(const Call &, const State &) {}

    // Painting hooks, in device units with the state in force.
    virtual void paintTextRun(const QPointF &, const QString &, int /*underlineAt*/, const QRect & /*clip*/,
                              const State &) {}
    virtual void paintLine(const QPointF &, const QPointF &, const State &) {}
    virtual void paintShape(const DcShapeCall &, const State &) {}
    virtual void paintFill(const QRectF &, const QColor &) {}
    virtual bool paintImage(const QRectF &, const DcImage &) { return true; }
    virtual void paintFocusRect(const QRect &) {}

    const State &state() const { return m_state; }

private:
    struct TextLayout;
    TextLayout layoutText(const QString &text, const QRect &rect, unsigned format) const;
    void emitText(const Call &call, const TextLayout &layout, const QRect &clip);
    void boxShape(const QString &op, DcShapeCall shape, qreal x1 = 0, qreal y1 = 0, qreal x2 = 0, qreal y2 = 0);
    void pointShape(const QString &op, DcShape kind, const QPolygonF &points);
    int cellHeight() const;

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
    QSizeF pageSize() const override;            // the painter's device in pixels

protected:
    // On a raster device the painter shapes a text once: the layout that
    // measured it draws it.
    qreal measureWidth(const QString &text, const DcFont &font) const override;
    void paintTextRun(const QPointF &topLeft, const QString &text, int underlineAt, const QRect &clip,
                      const State &state) override;
    // The run shaped again and drawn by QPainter::drawText, through the clip
    // if it has one: what every run takes that cannot be drawn from its
    // measured layout.
    void paintTextRunShapedAgain(const QPointF &topLeft, const QString &text, int underlineAt, const QRect &clip,
                                 const State &state);
    void paintLine(const QPointF &from, const QPointF &to, const State &state) override;
    void paintShape(const DcShapeCall &shape, const State &state) override;
    void paintFill(const QRectF &rect, const QColor &colour) override;
    bool paintImage(const QRectF &target, const DcImage &image) override;
    void paintFocusRect(const QRect &rect) override;

    QPainter *m_painter;

private:
    bool shapesOnce(const DcFont &font, const QString &text) const;
    bool paintShapedRun(const QPointF &topLeft, const QString &text, int underlineAt, const QRect &clip,
                        const State &state);
    mutable int m_shapes = -1;   // the device shapes text once (1) or not (0); -1 not yet known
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

// Draws nothing; records each call with the state in force, and measures
// text with the real fonts at its resolution, so that layout code behaves
// as on the device it stands for. A recording printer frames pages.
class CRecordingDC : public CDCBase
{
public:
    struct DrawCall {
        QString op;            // "TextOut", "DrawText", "LineTo", "Rectangle", "FillSolidRect", "RoundRect",
                               // "Ellipse", "Arc", "Chord", "Pie", "Polygon", "Polyline", "DrawEdge",
                               // "DrawFocusRect", "DrawImage", "StretchImage", "DrawStateImage",
                               // "DrawStateText", "StartPage", "EndPage"
        QString text;
        QStringList shown;     // text calls: the lines as drawn
        QRect rect;            // text: the cell or formatting rectangle; lines: from-to as a rectangle
        QRectF rectF;          // the same, exactly as given (shapes: left, top, right, bottom)
        QPoint pos;            // text: top-left of the first line; lines: the end point
        QPointF posF;
        unsigned flags = 0;    // DrawText format, DrawEdge edge | flags << 16, DrawState disabled,
                               // TextOut the text alignment
        QPolygon points;       // polygons; lines: from, to; arcs: the two radial points
        QPolygonF pointsF;
        QColor colour;         // text colour for text, pen colour for lines, fill colour for fills
        DcFont font;
        DcPen pen;
        DcBrush brush;
        int bkMode = OPAQUE;
        QSize imageSize;
        QString imageFile;     // images handed as a file
        bool imageJpeg = false;
    };

    explicit CRecordingDC(int dpi = 600, bool printer = true);

    // The sheet it stands for (empty until set).
    void setPage(const QSizeF &size, const QPointF &printableOffset = QPointF());
    QSizeF pageSize() const override { return m_page; }
    QPointF printableOffset() const override { return m_offset; }
    int StartPage() override;
    int EndPage() override;

    const QList<DrawCall> &calls() const { return m_calls; }
    QList<DrawCall> callsOf(const QString &op) const;
    // The texts drawn, in order (each text call's shown lines joined by "\n").
    QStringList texts() const;
    void clear() { m_calls.clear(); }

protected:
    void record(const Call &call, const State &state) override;

private:
    QList<DrawCall> m_calls;
    QSizeF m_page;
    QPointF m_offset;
};
