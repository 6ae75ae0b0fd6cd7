#pragma once
// The PDF device: the drawing interface over libharu. Its unit is the point
// (1/72 inch), its origin the top-left corner of the page and y grows
// downwards, as on every device; texts are written in the PDF fonts of the
// face table (fonts.h) as Shift-JIS bytes with the encoding "90ms-RKSJ-H",
// and measured with libharu's widths of those fonts. Fonts keep fractions
// of a point (SelectPointFont(face, 111) is 11.1 points). A PDF writer that
// places texts on their baselines selects TA_BASELINE; one that counts y
// upwards from the bottom of the page, as libharu does, draws at
// pageSize().height() - y.
//
// A JPEG handed as a file or as bytes is embedded as it is (DCT); other
// pictures are embedded as RGB pixels. The device starts with a transparent
// background mode: a PDF page has no background to paint behind texts.
//
// Every libharu call is checked. The first failure is kept (failed(),
// errorText()), everything after it is skipped, and EndDoc then writes
// nothing, so a broken file never replaces anything. An image that does not
// load is not such a failure: StretchImage/DrawImage return false and the
// page goes on, as the renderers expect of a missing seal. EndDoc writes a
// temporary file beside the target and renames it over the target only when
// its write, flush to disk and close all succeeded
// (platform::writeFileReplacing): a full disk leaves the target as it was.

#include "platform/draw/dc.h"

#include <QPageLayout>
#include <QPageSize>

#include <memory>

class CPdfDC : public CDCBase
{
public:
    // A new document to be written to `path` (nothing is written before
    // EndDoc). failed() is true at once when libharu cannot make it.
    explicit CPdfDC(const QString &path);
    ~CPdfDC() override;

    // The sheet of the pages started from now on (A4 portrait until set).
    void setPageLayout(const QPageSize &size, QPageLayout::Orientation orientation);
    int StartPage() override;
    int EndPage() override;
    // Writes the file; > 0 when it is complete at the path. Ends an open page.
    int EndDoc();

    // The current page (or the next one) in points; the whole sheet prints.
    QSizeF pageSize() const override;

    bool failed() const;
    QString errorText() const;        // what failed, to show and to log

protected:
    qreal measureWidth(const QString &text, const DcFont &font) const override;
    FontMetricsF measureFont(const DcFont &font) const override;
    qreal pointHeight(int tenthsOfPoint) const override;

    void paintTextRun(const QPointF &topLeft, const QString &text, int underlineAt, const QRect &clip,
                      const State &state) override;
    void paintLine(const QPointF &from, const QPointF &to, const State &state) override;
    void paintShape(const DcShapeCall &shape, const State &state) override;
    void paintFill(const QRectF &rect, const QColor &colour) override;
    bool paintImage(const QRectF &target, const DcImage &image) override;
    // A focus rectangle is a mark of the screen: the PDF device draws none.

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
