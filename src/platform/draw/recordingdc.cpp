// The recording device of the tests (dc.h): draws nothing, records every
// call with the state in force.
#include "dc.h"

CRecordingDC::CRecordingDC(int dpi, bool printer)
    : CDCBase(dpi, dpi, printer)
{
}

void CRecordingDC::setPage(const QSizeF &size, const QPointF &printableOffset)
{
    m_page = size;
    m_offset = printableOffset;
}

// The call is recorded even on a device that is not a printer; only the result differs, 1 for a
// printer and -1 otherwise.
int CRecordingDC::StartPage()
{
    Call c;
    c.op = QStringLiteral("StartPage");
    record(c, state());
    return isPrinter() ? 1 : -1;
}

int CRecordingDC::EndPage()
{
    Call c;
    c.op = QStringLiteral("EndPage");
    record(c, state());
    return isPrinter() ? 1 : -1;
}

// Copies the font, pen, brush and background mode by the state passed in, so a later selection
// does not alter calls already in the list.
void CRecordingDC::record(const Call &call, const State &s)
{
    DrawCall d;
    d.op = call.op;
    d.text = call.text;
    d.shown = call.shown;
    d.rect = call.rect;
    d.rectF = call.rectF;
    d.pos = call.pos;
    d.posF = call.posF;
    d.flags = call.flags;
    d.points = call.points;
    d.pointsF = call.pointsF;
    d.font = s.font;
    d.pen = s.pen;
    d.brush = s.brush;
    d.bkMode = s.bkMode;
    // Only the picture's size, path and JPEG flag are kept, not its pixels; a call without a
    // picture leaves these fields at their defaults.
    if (!call.image.isNull()) {
        d.imageSize = call.image.size();
        d.imageFile = call.image.filePath();
        d.imageJpeg = call.image.isJpeg();
    }
    // One colour is kept for each call, chosen by the exact op name. An op not named here,
    // StartPage included, takes the brush colour, or the pen colour when the brush is null.
    if (call.op == QLatin1String("TextOut") || call.op == QLatin1String("DrawText")
        || call.op == QLatin1String("DrawStateText"))
        d.colour = s.textColour;
    else if (call.op == QLatin1String("FillSolidRect"))
        d.colour = s.brush.colour;
    else if (call.op == QLatin1String("LineTo") || call.op == QLatin1String("Arc")
             || call.op == QLatin1String("Polyline"))
        d.colour = s.pen.colour;
    else if (!s.brush.null)
        d.colour = s.brush.colour;
    else
        d.colour = s.pen.colour;
    m_calls.append(d);
}

QList<CRecordingDC::DrawCall> CRecordingDC::callsOf(const QString &op) const
{
    QList<DrawCall> out;
    for (const DrawCall &c : m_calls)
        if (c.op == op)
            out << c;
    return out;
}

// One entry for each call that showed text, in drawing order; a text of several lines stays one
// entry, joined with newlines.
QStringList CRecordingDC::texts() const
{
    QStringList out;
    for (const DrawCall &c : m_calls)
        if (!c.shown.isEmpty())
            out << c.shown.join(QLatin1Char('\n'));
    return out;
}
