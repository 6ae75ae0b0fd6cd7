#pragma once
// The PDF writer of estimates, delivery slips, orders and invoices: the
// document form's page (docform.h) drawn through a PdfCanvas with the PDF
// writer's table of each layout, in points from the bottom-left corner.
//
// The file is written through the PDF device: every libharu result is
// checked, the file is written under a temporary name beside the target and
// renamed over it only when complete, and a failure leaves nothing under the
// target name.

#include "render/docform.h"
#include "render/printdocdata.h"

#include <QPageLayout>

#include <functional>

class CPdfDC;

class CPdfWriter
{
public:
    // Adds a cover page in front of the document (the user's cover setting);
    // false with a message stops the writer.
    using CoverWriter = std::function<bool(CPdfDC &pdf, QString *errorText)>;

    // Writes the document to `path` in the data's PrintDirection. False with
    // a message in *errorText when nothing was written: a letter other than
    // M, N, O, S, a document without pages, a seal image that cannot be
    // placed, or a failure of libharu or of the disk.
    static bool writeSNM(const PrintDocData &data, const QString &path, QString *errorText,
                         const CoverWriter &cover = {});
    // The same in a given layout.
    static bool writeSNMYoko(const PrintDocData &data, const QString &path, QString *errorText,
                             const CoverWriter &cover = {});
    static bool writeSNMYoko1(const PrintDocData &data, const QString &path, QString *errorText,
                              const CoverWriter &cover = {});
    static bool writeSNMTate(const PrintDocData &data, const QString &path, QString *errorText,
                             const CoverWriter &cover = {});

    // A layout's page references, in points.
    struct Layout {
        PrintDirection direction;
        QPageLayout::Orientation orientation;
        qreal left;            // L = left + 1.2 x BaseSettings line 7
        qreal topMargin;       // T = page height - (topMargin + 1.2 x line 8)
        qreal width;           // R = L + width
    };
    static const Layout &layout(PrintDirection direction);
    // The PDF writer's table of the layout.
    static const DocFormTable &table(PrintDirection direction);
};
