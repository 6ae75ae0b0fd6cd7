#pragma once
// PrintDocData: everything a document renderer draws from. The preview (or
// any caller) fills it once; painters and PDF writers only read it, so they
// never depend on an editor page.

#include "render/rendercommon.h"
#include "store/document.h"
#include "store/itemfile.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// Seal choice (0 none, 1 seal image A, 2 seal image B) and stamp-frame
// count (0-3) of a kind, kept in "print<letter>.pos" in the shared INF folder.
struct SealFrameSetting {
    int sealChoice = 0;
    int frameCount = 0;
};

// Item row fields as the renderers number them.
enum ItemField { ItemRowIndex = 0, ItemName = 1, ItemQuantity = 2, ItemUnit = 3, ItemPrice = 4, ItemAmount = 5 };

struct PrintDocData {
    Document doc;                  // the document as stored: what its blocks print, by name
    QList<QStringList> itemRows;   // element i: the six fields of list row i; empty where none
    int lastRowIndex = -1;         // the item file's last row index made odd; 0 empty; -1 none
    int pageCount = 1;
    int copyFlag = 0;              // 1: the copy mark "(控)"
    SealFrameSetting seal;
    QString stampFlags;            // "%d\t%d\t%d"; empty when not set
    PrintDirection direction = PrintDirection::Tate;
    QStringList baseSettings;      // the 41 BaseSettings lines

    // 'M' estimate, 'N' delivery slip, 'S' invoice, 'O' order
    QChar letter() const { return doc.letter; }
    // Field f of list row r ("" where there is none).
    QString itemField(int r, int f) const;
    bool hasItemRow(int r) const;
};

// How a painter shows the data: the preview's own state (page, scroll,
// zoom), or paper.
struct PrintView {
    int pageToDraw = 0;            // screen: the 1-based page shown; 0 prints every page
    int scrollY = 0;
    int scrollX = 0;
    double fontScale = 10.0;       // 10.0 on paper; 10.4 x zoom on the screen
    double deviceScale = 1.0;      // 1/600 inch per device pixel: 600 / dpi on paper; 6.0 / zoom on screen
    double zoom = 1.0;             // the screen's zoom, 1.0 on paper (the list print's white page differs by it)
};
// Every page on paper of `dpi` dots per inch.
PrintView paperView(int dpi);

// The data of a document as the store loads it: its row, its item rows
// (rows without a row index left out), the last row index, the page count
// by the kind's layout in `baseSettings`, and the copy mark when the
// document is submitted. Seal and stamps keep their defaults; a letter
// other than M, N, O, S is kept (the renderers refuse it).
PrintDocData makePrintDocData(const Document &doc, const QStringList &baseSettings);

// Each kind's documents and their cover pages have their own seal and
// stamp-frame setting and stamp print flags.
enum class PrintPurpose { Document, Cover };

// The seal and stamp-frame setting of a kind from its file; 0 and 0 when
// the file does not exist or the kind has none. False with a message when
// it exists but cannot be read.
bool readSealFrameSetting(QChar letter, SealFrameSetting &setting, QString *error = nullptr,
                          PrintPurpose purpose = PrintPurpose::Document);
// "printS.pos" (covers "printTS.pos") in the shared INF folder; receipts
// "receipt.pos" (the seal choice only); "" for statements.
QString sealFrameSettingPath(QChar letter, PrintPurpose purpose = PrintPurpose::Document);

// The profile key (section Kenin) of a kind's stamp print flags: "Sk"
// (covers "Skt"); "" for a kind without them.
QString stampFlagsKey(QChar letter, PrintPurpose purpose = PrintPurpose::Document);
// This computer's stamp print flags of a kind; empty when not set or for
// kinds without them.
QString readStampFlags(QChar letter, PrintPurpose purpose = PrintPurpose::Document);

// Seal image A or B in the shared INF folder, stamp image 1-3 in the personal one.
QString sealImagePath(int sealChoice);
QString stampImagePath(int number);
