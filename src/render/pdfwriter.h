#pragma once
// The PDF writer of estimates, delivery slips, orders and invoices: the same
// pages as the painter (texts, blocks, order, data) in its own coordinates,
// points from the bottom-left corner. One page routine serves the three
// layouts; a table per layout gives the page references and the item table.
//
// The file is written through the PDF device: every libharu result is
// checked, the file is written under a temporary name beside the target and
// renamed over it only when complete, and a failure leaves nothing under the
// target name.

#include "render/printdocdata.h"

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
    // The same in a given layout.
    static bool writeSNMYoko(const PrintDocData &data, const QString &path, QString *errorText,
                             const CoverWriter &cover = {});
    static bool writeSNMYoko1(const PrintDocData &data, const QString &path, QString *errorText,
                              const CoverWriter &cover = {});
    static bool writeSNMTate(const PrintDocData &data, const QString &path, QString *errorText,
                             const CoverWriter &cover = {});

    // Baselines of a row's texts below the row's top.
    struct RowDrops {
        qreal detail;          // the detail text (the second row of an item)
        qreal name;            // the item's name when it has no detail
        qreal nameWithDetail;
        qreal quantity;
        qreal unit;
        qreal price;           // also the amount
        qreal number;          // the item number: above (+) or below (-) the row's top
    };

    // A layout's page references and item table, in points.
    struct Layout {
        PrintDirection direction;
        QPageLayout::Orientation orientation;
        qreal left;            // L = left + 1.2 x BaseSettings line 7
        qreal topMargin;       // T = page height - (topMargin + 1.2 x line 8)
        qreal width;           // R = L + width
        qreal rowHeight;
        qreal laterTableRise;  // later pages: the table starts this far above T
        bool detailColumn;     // Yoko1: the detail in a column of its own
        qreal totalDrop;       // "ページ 計" baseline below the last row's top
        qreal markDrop;        // "Next" / "End" and "※備考" below the last row's top
        qreal remarksDrop;     // the remarks at the foot below the last row's top
        RowDrops row;
    };
    static const Layout &layout(PrintDirection direction);

private:
    CPdfWriter(PdfCanvas &page, const PrintDocData &data, const Layout &layout);
    bool writePage(int page, int &row, QString *errorText);

    bool drawSealImage(QString *errorText);
    void drawStampImages();
    void drawDate();
    void drawTopRight(int page);
    void drawClient();
    void drawKenmei();
    void drawPayDue(qreal x, qreal y, const QString &remarks, const QString &due);
    void drawRemarks(qreal x, qreal y, const QString &remarks);
    void drawConditions();
    void drawIssuerBlock();
    void drawStampFrames();
    void drawTotalBox();
    void drawItemTable(int page, int &row);
    void drawItemHead(qreal y0);
    void drawItemGrid(qreal y0, qreal lastTop, qreal h);
    void drawRow(int r, qreal t, int i, int &counter, qint64 &total);
    bool rowHasText(int i) const;

    PdfCanvas &m_page;
    const PrintDocData &m_data;
    const Layout &m_layout;
    const DocTexts *m_texts = nullptr;
    DocFlags m_flags;
    bool m_background = false;
    int m_noRed = 0;
    qreal m_left = 0, m_top = 0, m_right = 0;
};
