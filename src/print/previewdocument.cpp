#include "previewdocument.h"

#include "platform/core/fileops.h"
#include "store/basesettings.h"
#include "store/dockind.h"
#include "store/itemfile.h"
#include "store/sharedfile.h"
#include "store/workfolders.h"

namespace {

// The stored document: the row of its number in the year index, read under
// the index's lock, and its item file. Looking at a year makes no folder.
PreviewDocument readStoredDocument(const DocKind &kind, const QString &year, const QString &number)
{
    PreviewDocument doc;
    doc.status = PreviewDocument::Missing;
    // Checked before any path is built: the number comes from a stored row.
    if (!isValidYearText(year) || !isValidDocumentId(number))
        return doc;
    const QString folder = platform::joinPath(docKindFolder(kind), year);
    if (docKindFolder(kind).isEmpty() || platform::checkFileExist(folder) != 2)
        return doc;
    const QString index = platform::joinPath(folder, kind.indexFileName(year));

    SharedFileTexts texts = yearIndexTexts(kind.name, QStringLiteral("CChildSNMD::readIndexRecord"));
    texts.busy = {};   // the preview says it in its own words
    QStringList lines;
    switch (readSharedFile(index, lines, texts)) {
    case SharedRead::Read: break;
    case SharedRead::Missing: return doc;
    case SharedRead::Busy: doc.status = PreviewDocument::Busy; return doc;
    case SharedRead::Failed: doc.status = PreviewDocument::Failed; return doc;
    }
    QStringList row;
    for (const QString &line : lines) {
        const QStringList fields = line.split(u'\t');
        if (fields.value(1) == number) {
            row = fields;
            break;
        }
    }
    if (row.isEmpty())
        return doc;

    // A document saved without items has no item file: no rows, no message.
    QList<DocItemRow> items;
    const QString itemPath = docItemPath(kind, year, number);
    if (!itemPath.isEmpty() && readItemFile(itemPath, items) == ItemFileRead::Failed) {
        MessageBoxEx(kind.name + QStringLiteral("IDファイルの読み出しが出来ません。\n->") + itemPath,
                     QStringLiteral("プレビュー"), MB_OK | MB_ICONWARNING);
        doc.status = PreviewDocument::Failed;
        return doc;
    }
    doc.status = PreviewDocument::Loaded;
    doc.data = makePrintDocData(kind.letter, row, items, loadBaseSettings());
    return doc;
}

} // namespace

PreviewDocument loadPreviewDocument(QChar letter, const QString &year, const QString &number)
{
    PreviewDocument doc;
    if (!isDocumentRenderKind(letter))
        return doc;
    if (year.isEmpty() || number.isEmpty()) {
        doc.status = PreviewDocument::Missing;
        return doc;
    }
    if (const PreviewDocumentReader &reader = PreviewDocumentReaderSeam::current())
        return reader(letter, year, number);
    return readStoredDocument(docKind(letter), year, number);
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
    case PreviewDocument::Loaded:
    case PreviewDocument::Failed:
        break;
    }
    return {};
}
