#include "previewdocument.h"

#include "platform/core/messagebox.h"
#include "store/basesettings.h"
#include "store/errorlog.h"
#include "store/dockind.h"
#include "store/docstore.h"
#include "store/sharedfile.h"
#include "store/workfolders.h"

namespace {

// The stored document through the store's load: the row of its number,
// found under the year index's lock, and its item file. The preview speaks
// for itself: a missing index or row is "not stored", a busy index its own
// box, and a document saved without items has no item file (no message).
PreviewDocument readStoredDocument(const DocKind &kind, const QString &year, const QString &number,
                                   const DocStoredState *owner)
{
    PreviewDocument preview;
    preview.status = PreviewDocument::Missing;
    // The store's load checks year and number before it builds a path, and
    // says why one cannot name a file.
    if (docKindFolder(kind).isEmpty())
        return preview;
    DocLoadTexts texts;
    texts.index = yearIndexTexts(kind.name, QStringLiteral("CChildSNMD::readIndexRecord"));
    texts.itemsUnreadable = StoreMessage{kind.name + QStringLiteral("IDファイルの読み出しが出来ません。"),
                                         QStringLiteral("プレビュー"), MB_OK | MB_ICONWARNING, QString()};
    texts.missingItemsShown = false;
    texts.itemsWithoutRow = false;
    Document doc;
    preview.status = previewStatus(loadDocument(kind, year, number, doc, texts, owner));
    if (preview.status == PreviewDocument::Loaded)
        preview.data = makePrintDocData(doc, loadBaseSettings());
    return preview;
}

} // namespace

PreviewDocument::Status previewStatus(DocLoadStatus status)
{
    switch (status) {
    case DocLoadStatus::Loaded: return PreviewDocument::Loaded;
    case DocLoadStatus::RowMissing: return PreviewDocument::Missing;
    case DocLoadStatus::Busy: return PreviewDocument::Busy;
    case DocLoadStatus::Taken: return PreviewDocument::Taken;
    case DocLoadStatus::Failed: break;
    }
    return PreviewDocument::Failed;
}

PreviewDocument loadPreviewDocument(QChar letter, const QString &year, const QString &number,
                                    const DocStoredState *owner)
{
    PreviewDocument doc;
    if (!isPreviewKind(letter))
        return doc;
    if (year.isEmpty() || number.isEmpty()) {
        doc.status = PreviewDocument::Missing;
        return doc;
    }
    return readStoredDocument(docKind(letter), year, number, owner);
}

PreviewRefusal previewRefusal(QChar letter, const QString &number, PreviewDocument::Status status)
{
    const DocKind *kind = findDocKind(letter);
    const QString name = kind ? kind->name : QStringLiteral("書類");
    switch (status) {
    case PreviewDocument::Missing:
        return {QStringLiteral("%1 No %2 は、保存されていません。\nプレビュー出来ません。").arg(name, number),
                QStringLiteral("プレビュー")};
    case PreviewDocument::Busy:
        return {QStringLiteral("他のコンピュータが%1の年度データを処理中です。\n"
                               "しばらくしてから、もう一度プレビューして下さい。")
                    .arg(name),
                QStringLiteral("処理中")};
    case PreviewDocument::Taken: {
        const StoreMessage m = rowTakenMessage(number, QStringLiteral("プレビュー出来ません。"), QStringLiteral("プレビュー"));
        return {m.text, m.caption};
    }
    case PreviewDocument::Loaded:
    case PreviewDocument::Failed:
        break;
    }
    return {};
}

PreviewDocument openPreviewDocument(QChar letter, const QString &year, const QString &number, PrintPurpose purpose,
                                    const DocStoredState *owner)
{
    PreviewDocument doc = loadPreviewDocument(letter, year, number, owner);
    if (doc.status != PreviewDocument::Loaded)
        return doc;
    if (baseLine(doc.data.baseSettings, BasePrintTheme).isEmpty())
        MessageBoxEx(QStringLiteral("設定共有(F)->基本設定 から、\n自社情報や消費税等の設定を行って下さい。　"),
                     QStringLiteral("基本設定"), MB_OK);
    QString error;
    if (!readSealFrameSetting(letter, doc.data.seal, &error, purpose)) {
        // Shown, and the page goes on without seal and frames.
        writeErrorLog(error);
        MessageBoxEx(error, QStringLiteral("プレビュー"), MB_OK | MB_ICONWARNING);
    }
    return doc;
}

bool refusePreview(QChar letter, const QString &number, PreviewDocument::Status status)
{
    if (status == PreviewDocument::Loaded)
        return false;
    PreviewRefusal refusal = previewRefusal(letter, number, status);
    if (!isPreviewKind(letter))
        refusal = {QStringLiteral("フラグがありません！"), QString()};
    if (!refusal.text.isEmpty())
        MessageBoxEx(refusal.text, refusal.caption, MB_OK | MB_ICONWARNING);
    return true;
}
