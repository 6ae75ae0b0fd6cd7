#include "store/catalogstore.h"

#include "store/errorlog.h"
#include "store/filelock.h"
#include "store/sharedfile.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "platform/core/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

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

// How a paste whose step failed with `error` ended.
CatalogPaste failedPaste(int error)
{
    if (error == EEXIST || error == ENOTEMPTY)
        return CatalogPaste::Refused;
    return isShareNotAnswering(error) ? CatalogPaste::Unanswered : CatalogPaste::Failed;
}

// What a copy of a category made inside the folder it made for the copy.
struct MadeByCopy {
    QStringList files;
    QStringList folders;   // in the order made
};

// Copies what the category `from` holds into `into`, a folder this copy has
// just made: every folder by a mkdir and every file by a copy that does not
// replace, so nothing that stood is ever written into. FALSE at the first
// step that fails (errno tells).
bool copyCategoryInto(const QString &from, const QString &into, MadeByCopy &made)
{
    bool listed = false;
    const QList<DirEntry> entries = listFolder(from, &listed);
    if (!listed)
        return false;
    for (const DirEntry &e : entries) {
        const QString source = joinPath(from, e.name);
        const QString target = joinPath(into, e.name);
        if (e.isDir && !isSymLink(source)) {
            if (!createFolder(target))
                return false;
            made.folders << target;
            if (!copyCategoryInto(source, target, made))
                return false;
        } else {
            if (!copyFile(source, target, false))
                return false;
            made.files << target;
        }
    }
    return true;
}

// Takes away what a copy made, and its folder: only that, so a folder that
// holds anything else stays.
void removeMade(const MadeByCopy &made, const QString &folder)
{
    for (const QString &file : made.files)
        deleteFileForce(file);
    for (auto it = made.folders.crbegin(); it != made.folders.crend(); ++it)
        removeFolder(*it);
    removeFolder(folder);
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
    // Names a Windows computer of the office could not open are refused as
    // a document's number is.
    if (const QString problem = windowsNameProblem(name, QStringLiteral("名前")); !problem.isEmpty())
        return problem;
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
    // No control character reaches the file (0x1A ends it for the Windows
    // computers, a NUL cuts a row). Its callers took out what another
    // program stored; one that comes all the same is refused, as the other
    // lists' writers refuse it, rather than written otherwise than shown.
    // A line is named by its record, as the editor's table numbers it.
    sjis::ControlsTakenOut controls;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        bool number = false;
        const int row = lines.at(i).section(u'\t', 0, 0).toInt(&number);
        const int n = number && row >= 0 ? row / 2 + 1 : int(i) + 1;
        controls.take(QStringLiteral("%1行目").arg(n), lines.at(i));
    }
    if (!controls.isEmpty()) {
        MessageBoxEx(controls.refusal(QStringLiteral("項目ファイル"), QStringLiteral("行")),
                     QStringLiteral("項目の保存"), MB_OK | MB_ICONWARNING);
        return false;
    }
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
    if (!isInsideCatalog(path))
        return false;
    // The file system says whether one stands, and one that does is never
    // opened for writing (a FUSE share cannot open it so anyway).
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
        return ::close(fd) == 0;
    return errno == EEXIST && checkFileExist(path) == 1;
}

CatalogPaste pasteCatalogEntry(const QString &source, bool category, const QString &targetFolder, bool move)
{
    if (!isInsideCatalog(source) || !isInsideCatalog(targetFolder, true))
        return CatalogPaste::Failed;
    const QString from = cleaned(source);
    const QString into = cleaned(targetFolder);
    for (const auto &[path, kind] : {std::pair{from, category ? 2 : 1}, std::pair{into, 2}}) {
        const int found = checkFileExist(path);
        if (found != kind)
            return found == 0 && isShareNotAnswering(errno) ? CatalogPaste::Unanswered : CatalogPaste::Failed;
    }
    if (category && textInside(into, from, true))
        return CatalogPaste::IntoItself;
    // No look at the destination decides: the file system refuses a name
    // that stands, which a look the share left unanswered, or another
    // computer making the name meanwhile, would not.
    const QString dest = joinPath(into, QFileInfo(from).fileName());

    if (!category) {
        if (move)
            return moveNoReplace(from, dest) ? CatalogPaste::Done : failedPaste(errno);
        // The copy looks at the name before it copies: a look the share
        // leaves unanswered stops the paste here, said as the share's
        // silence rather than as a name that may be taken.
        if (checkFileExist(dest) == 0 && isShareNotAnswering(errno))
            return CatalogPaste::Unanswered;
        if (!copyFile(from, dest, false))
            return failedPaste(errno);
        if (sameFileContent(from, dest))
            return CatalogPaste::Done;
        deleteFileForce(dest);   // the copy this paste placed
        return CatalogPaste::Failed;
    }
    // Within the catalogue a move is one rename where the file system allows it.
    if (move) {
        if (moveNoReplace(from, dest))
            return CatalogPaste::Done;
        const CatalogPaste failed = failedPaste(errno);
        if (failed != CatalogPaste::Failed)
            return failed;
    }
    // The copy takes its name with a mkdir, which never replaces anything:
    // everything inside is this paste's own.
    if (!createFolder(dest))
        return failedPaste(errno);
    MadeByCopy made;
    if (!copyCategoryInto(from, dest, made)) {
        const int error = errno;
        removeMade(made, dest);
        return failedPaste(error);
    }
    if (!sameTree(from, dest)) {
        removeMade(made, dest);
        return CatalogPaste::Failed;
    }
    if (move && !deleteFolderTree(from)) {
        writeErrorLog(QStringLiteral("移動元の分類フォルダを削除できませんでした [ %1 ]\nCDlgEditTreeItem::pasteTreeItem")
                          .arg(from));
        return CatalogPaste::Failed;
    }
    return CatalogPaste::Done;
}

CatalogPaste renameCatalogEntry(const QString &from, const QString &to)
{
    if (!isInsideCatalog(from) || !isInsideCatalog(to))
        return CatalogPaste::Failed;
    if (checkFileExist(from) == 0)
        return isShareNotAnswering(errno) ? CatalogPaste::Unanswered : CatalogPaste::Failed;
    return moveNoReplace(cleaned(from), cleaned(to)) ? CatalogPaste::Done : failedPaste(errno);
}

bool deleteItemFile(const QString &path)
{
    return isInsideCatalog(path) && checkFileExist(path) == 1 && deleteFileForce(path);
}

bool deleteCatalogFolder(const QString &path)
{
    return isInsideCatalog(path) && checkFileExist(path) == 2 && !isSymLink(path) && removeFolder(path);
}
