#pragma once
// The envelope (封筒) painter: the addressee's postal code, address lines and
// name with its honorific, and, with the company's own block, an enclosure
// mark such as "請求書在中" and the sender. The envelope is fed bottom first
// on a portrait sheet of its own size, so every text is turned a quarter
// turn and runs from the bottom of the sheet upwards (the device turns it
// about its cell's first corner). Fonts are made by their cell height in
// 1/600 inch, so they are the same size on every device.
//
//   drawPost(dc, address, baseSettings, mark, size, ownCompany, scrollY, scrollX, 8.0, 0.126);   // preview
//   drawPost(printerDc, ..., 0, 0, 600.0 / dpi, dpi / 600.0);                                   // paper

#include "platform/draw/dc.h"

#include <QChar>
#include <QString>
#include <QStringList>

// The five texts of an envelope's address.
enum EnvelopeAddressLine { EnvelopePostcode, EnvelopeAddress1, EnvelopeName, EnvelopeHonorific, EnvelopeAddress2 };
inline constexpr int kEnvelopeAddressLines = 5;

// The enclosure marks an envelope opens with (their places in the kind
// list): the kind's own, or 書類在中 for a kind without one and the customer
// form.
inline constexpr int kEnclosureInvoice = 0;
inline constexpr int kEnclosureDelivery = 1;
inline constexpr int kEnclosureEstimate = 2;
inline constexpr int kEnclosureDocuments = 7;

// What the envelope preview is given: the five texts of the address, and
// the mark it opens with (the editor's row of the document whose management
// dialog opens it). An envelope printed with a kind's own mark keeps its
// size and sender choice for the next one.
struct EnvelopeRequest {
    QStringList address;
    int mark = kEnclosureDocuments;
};

// The envelope sizes: the sheet sent to the printer in 0.1 mm, and in 1/600
// inch the white area of the preview and where the address and the sender
// start.
struct EnvelopeSize {
    const char16_t *name;
    int sheetWidth, sheetLength;
    int width, height;
    int addressX, addressY;
    int senderX, senderY;
};
inline constexpr int kEnvelopeSizeCount = 4;
// Sizes 0-3: 長形４号, 長形３号, 角型６号, 角型３号; nullptr for any other value.
const EnvelopeSize *envelopeSize(int size);

// The enclosure marks in the order of the kind list: 0 "請求書在中" ... 7
// "書類在中", 8 "なし" (no mark).
QStringList enclosureMarkNames();
inline constexpr int kEnclosureNone = 8;
// The mark printed for a choice: "" for "なし" and any other value.
QString enclosureMarkText(int mark);

// Draws the envelope of `size` (0-3). Own-company flag 0: the enclosure mark
// and the sender block (BaseSettings lines 0-5, bold flags of line 28) are
// drawn, any other value leaves them out. On the screen (not a printing
// device) the white area is filled, moved by the scroll offsets, with the
// feeding notice at a fixed place; on a printer the one page is framed by
// StartPage/EndPage. False when nothing was drawn: a size outside 0-3 or a
// page the printer refused.
bool drawPost(CDCBase &dc, const QStringList &address, const QStringList &base, int mark, int size, int ownCompany,
              int scrollY, int scrollX, double deviceScale, double fontScale);
