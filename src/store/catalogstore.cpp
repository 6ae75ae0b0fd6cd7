#include "store/catalogstore.h"

#include "store/errorlog.h"
#include "store/filelock.h"
#include "store/sharedfile.h"
#include "store/workfolders.h"

#include "platform/core/fileops.h"
#include "platform/core/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace platform;

namespace {

QString cleaned(const QString &path)
{
    return QDir::cleanPath(path);
}

// `inner` is `outer` or lies inside it, as texts.
bool textInside(const QString &inner, const QString &outer, bool same)
{
    return (same && inner == outer) || inner.startsWith(outer + u'/');
}

// The path with its existing part resolved through links: the deepest
// folder or file that exists, canonical, and the rest as it is.
QString resolvedPath(const QString &path)
{
    QString existing = path;
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash <= 0)
            return path;
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical + rest;
}

SharedFileTexts itemFileTexts()
{
    const QString where = QStringLiteral("\nCDlgEditTreeItem::subWriteItemFile");
    const StoreMessage failed{QStringLiteral("項目ファイルを保存できませんでした。\n"
                                             "入力した内容は保存されていません。"),
                              QStringLiteral("項目の保存"), MB_OK | MB_ICONWARNING, QString()};
    SharedFileTexts t;
    t.tmpFailed = failed;
    t.tmpFailed.log = QStringLiteral("TEMPファイルが開けませんでした [ !Open(tmp) ]") + where;
    t.removeBakFailed = failed;
    t.removeBakFailed.log = QStringLiteral("リネームに失敗しました。") + where;
    t.backupFailed = t.removeBakFailed;
    t.renameFailed = t.removeBakFailed;
    return t;
}

bool sameFileContent(const QString &a, const QString &b)
{
    QFile x(a), y(b);
    if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly) || x.size() != y.size())
        return false;
    constexpr qint64 kChunk = 1 << 16;
    while (!x.atEnd()) {
        const QByteArray p = x.read(kChunk);
        if (p.isEmpty() || p != y.read(kChunk))
            return false;
    }
    return y.atEnd();
}

// Whether the copy holds every folder and file of the source, each file with
// the same bytes.
bool sameTree(const QString &source, const QString &copy)
{
    bool listedA = false, listedB = false;
    const QList<DirEntry> a = listFolder(source, &listedA);
    const QList<DirEntry> b = listFolder(copy, &listedB);
    if (!listedA || !listedB || a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const DirEntry &x = a.at(i);
        const DirEntry &y = b.at(i);
        if (x.name != y.name || x.isDir != y.isDir)
            return false;
        const QString from = joinPath(source, x.name);
        const QString to = joinPath(copy, y.name);
        if (x.isDir ? !sameTree(from, to) : !sameFileContent(from, to))
            return false;
    }
    return true;
}

} // namespace

QString catalogRoot()
{
    return workPaths().itm;
}

bool isItemFileName(const QString &fileName)
{
    return fileName.size() > 4 && fileName.endsWith(kItemFileExt, Qt::CaseSensitive);
}

QString catalogRelativePath(const QStringList &pathArray)
{
    QString path;
    for (qsizetype i = pathArray.size() - 1; i >= 0; --i)
        path += u'/' + pathArray.at(i);
    return path;
}

QString catalogParentPath(const QStringList &pathArray)
{
    return pathArray.size() < 2 ? QString() : catalogRelativePath(pathArray.mid(1));
}

bool isInsideCatalog(const QString &path, bool rootToo)
{
    const QString root = catalogRoot();
    if (root.isEmpty() || path.isEmpty())
        return false;
    const QString p = cleaned(path);
    const QString r = cleaned(root);
    if (!textInside(p, r, rootToo))
        return false;
    // A category that is a link to somewhere else is not inside.
    return textInside(resolvedPath(p), resolvedPath(r), rootToo);
}

QString catalogNameProblem(const QString &name, const QString &extension)
{
    if (name.isEmpty())
        return QStringLiteral("名前を入力して下さい。");
    if (!isSafePathComponent(name))
        return QStringLiteral("「%1」は名前に使えません。\n"
                              "「/」「\\」や制御文字を含む名前、「.」「..」は使えません。")
            .arg(name);
    // The file name as this computer's file system stores it (UTF-8: most
    // Japanese characters take 3 bytes there, 2 in Shift-JIS) must fit its
    // limit, checked before anything is made.
    const QString fileName = name.endsWith(extension) ? name : name + extension;
    const qsizetype bytes = QFile::encodeName(fileName).size();
    if (bytes > kCatalogFileNameBytes) {
        const QString shown = name.size() > 20 ? name.left(20) + QStringLiteral("…") : name;
        return QStringLiteral("「%1」は長すぎて名前に使えません。\n"
                              "ファイル名が %2 バイトになります（%3 バイトまで）。")
            .arg(shown)
            .arg(bytes)
            .arg(kCatalogFileNameBytes);
    }
    return QString();
}

bool readItemFile(const QString &path, QStringList &lines)
{
    lines.clear();
    if (!isInsideCatalog(path) || checkFileExist(path) != 1)
        return false;
    TextFile in;
    if (!in.open(path, TextFile::Read))
        return false;
    QString line;
    while (in.readString(line))
        lines << line;
    return true;
}

bool writeItemFile(const QString &path, const QStringList &lines)
{
    SharedFile file(path, itemFileTexts());
    if (!isInsideCatalog(path) || checkFileExist(path) == 2) {
        file.fail(file.texts().tmpFailed);
        return false;
    }
    // No backup sibling: a category must stay removable once its item files
    // are gone, and the other computers never look for one.
    file.setKeepBackup(false);
    return file.replace(lines);
}

bool createCatalogFolder(const QString &path)
{
    return isInsideCatalog(path) && createFolder(path);
}

bool createItemFile(const QString &path)
{
    if (!isInsideCatalog(path) || checkFileExist(path) == 2)
        return false;
    QFile f(path);
    // Append never empties a file that is there already.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    f.close();
    return true;
}

CatalogPaste pasteCatalogEntry(const QString &source, bool category, const QString &targetFolder, bool move)
{
    if (!isInsideCatalog(source) || !isInsideCatalog(targetFolder, true))
        return CatalogPaste::Failed;
    const QString from = cleaned(source);
    const QString into = cleaned(targetFolder);
    if (checkFileExist(from) != (category ? 2 : 1) || checkFileExist(into) != 2)
        return CatalogPaste::Failed;
    if (category && textInside(into, from, true))
        return CatalogPaste::IntoItself;
    const QString dest = joinPath(into, QFileInfo(from).fileName());
    if (checkFileExist(dest) != 0)
        return CatalogPaste::Refused;

    if (!category) {
        if (move)
            return renameFile(from, dest) ? CatalogPaste::Done : CatalogPaste::Failed;
        if (copyFile(from, dest, false) && sameFileContent(from, dest))
            return CatalogPaste::Done;
        deleteFileForce(dest);
        return CatalogPaste::Failed;
    }
    // Within the catalogue a move is one rename where the file system allows it.
    if (move && renameFile(from, dest))
        return CatalogPaste::Done;
    if (!copyByShell(from, into) || !sameTree(from, dest)) {
        if (checkFileExist(dest) == 2)
            deleteFolderTree(dest);
        return CatalogPaste::Failed;
    }
    if (move && !deleteFolderTree(from)) {
        writeErrorLog(QStringLiteral("移動元の分類フォルダを削除できませんでした [ %1 ]\nCDlgEditTreeItem::pasteTreeItem")
                          .arg(from));
        return CatalogPaste::Failed;
    }
    return CatalogPaste::Done;
}

bool renameCatalogEntry(const QString &from, const QString &to)
{
    if (!isInsideCatalog(from) || !isInsideCatalog(to) || checkFileExist(from) == 0)
        return false;
    return renameFile(cleaned(from), cleaned(to));
}

bool deleteItemFile(const QString &path)
{
    return isInsideCatalog(path) && checkFileExist(path) == 1 && deleteFileForce(path);
}

bool deleteCatalogFolder(const QString &path)
{
    return isInsideCatalog(path) && checkFileExist(path) == 2 && !isSymLink(path) && removeFolder(path);
}
