#pragma once
// The stored document a preview shows: loaded through the store (the row of
// its number under the year index's lock, its item file), so the preview
// shows what is stored, never what an editor has on its screen.

#include "render/printdocdata.h"
#include "store/docstore.h"

#include <QString>

struct PreviewDocument {
    enum Status {
        Loaded,    // data holds the document
        Missing,   // no year or number, or no row of that number
        Busy,      // another computer holds the year index's lock
        Failed,    // the store has reported why it could not read it
        Taken,     // the row of the number is not the editor page's own
                   // (DocLoadStatus::Taken): another computer's document
    };
    Status status = Failed;
    PrintDocData data;   // with the layout, page count and copy mark of the stored row
};

// What a preview says of the store's load: Loaded, Missing (no row of the
// number), Busy or Failed (the store has said why).
PreviewDocument::Status previewStatus(DocLoadStatus status);

// Reads a document of kind `letter` for its preview. A letter the document
// renderers do not draw gives Failed. An editor page previewing its own
// document gives its state as `owner` (loadDocument).
PreviewDocument loadPreviewDocument(QChar letter, const QString &year, const QString &number,
                                    const DocStoredState *owner = nullptr);

// The box the preview shows instead of a document it cannot read; empty for
// Loaded and for Failed (the store has shown its own).
struct PreviewRefusal {
    QString text;
    QString caption;
};
PreviewRefusal previewRefusal(QChar letter, const QString &number, PreviewDocument::Status status);

// What the document and cover previews do as they open: the stored document
// (loadPreviewDocument), the "基本設定" notice when the settings give no
// colour themes, and the seal and stamp-frame setting of the purpose in
// data.seal (a file that is there but cannot be read is shown and logged,
// and counts as none).
PreviewDocument openPreviewDocument(QChar letter, const QString &year, const QString &number, PrintPurpose purpose,
                                    const DocStoredState *owner = nullptr);
// The box a preview shows instead of a document it cannot show (a kind
// without document pages: "フラグがありません！"). True when the preview
// must close: never a blank page that could be printed.
bool refusePreview(QChar letter, const QString &number, PreviewDocument::Status status);
