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
#include "render/statementform.h"

#include <QPageLayout>

#include <functional>

class CPdfDC;
class PdfCanvas;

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

    // A statement (明細書), its pages drawn by the statement form
    // (statementform.h) with the PDF writer's tables. False with a message
    // as above: a letter other than D, no page, libharu or the disk.
    static bool writeD(const PrintDocData &data, const QString &path, QString *errorText);

    // The cover page of the data's kind (its data as coverData gives them),
    // added as the next page of the file being written: landscape for Yoko
    // and Yoko1, portrait for Tate. A seal that is there but cannot be
    // placed is told in a box and the cover goes on. False with a message
    // when the letter has no cover or the device failed.
    static bool writeTITLE(CPdfDC &pdf, const PrintDocData &cover, QString *errorText);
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
    // The file and page loop of every form's writer: a document without
    // pages refused, the cover first, each page started in the layout's
    // orientation with its references L, T and R, the file saved only when
    // whole. `writePage` draws page p (the list row runs on in `row`) and
    // gives a failure's text, "" when drawn.
    using PageWriter = std::function<QString(PdfCanvas &page, int p, qreal left, qreal top, qreal right, int &row)>;
    static bool writePages(const PrintDocData &data, const Layout &layout, const QString &path, QString *errorText,
                           const CoverWriter &cover, const PageWriter &writePage);

    // The statement's page references and tables.
    static const Layout &statementLayout(PrintDirection direction);
    static const StatementFormTable &statementTable(PrintDirection direction);
};
