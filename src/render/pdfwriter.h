#pragma once
// The PDF writer of estimates, delivery slips, orders and invoices: the
// document form's page (docform.h) drawn through a PdfCanvas with the PDF
// writer's table of each layout, in points from the bottom-left corner.
//
// The file is written through the PDF device: every libharu result is
// checked, the file is written under a temporary name beside the target and
// renamed over it only when complete, and a failure leaves nothing under the
// target name.

#include "render/coverform.h"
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

    // The cover page of the data's kind (its data as coverData gives them),
    // added as the next page of the file being written: landscape for Yoko
    // and Yoko1, portrait for Tate. A seal that is there but cannot be
    // placed is told in a box and the cover goes on. False with a message
    // when the letter has no cover or the device failed.
    static bool writeTITLE(CPdfDC &pdf, const PrintDocData &cover, QString *errorText);
    static bool writeTITLEYoko(CPdfDC &pdf, const PrintDocData &cover, QString *errorText);
    static bool writeTITLETate(CPdfDC &pdf, const PrintDocData &cover, QString *errorText);
    // The cover in front of the document, for writeSNM.
    static CoverWriter coverWriter(const PrintDocData &cover);
    // The PDF writer's cover table: landscape or portrait.
    static const CoverFormTable &coverTable(bool landscape);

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
