/*
 * Works out where each of two shared seal pictures lies and replaces or deletes one under its
 * SharedFile lock. Both changes take the lock first, then look at the file, then act. The texts
 * from sealTexts travel with the SharedFile, whose fail() logs, releases the lock and only then
 * shows the box, so a false result needs no further report from the caller.
 */
#include "store/sealimages.h"

#include "store/errorlog.h"
#include "store/filelock.h"
#include "store/sharedfile.h"
#include "store/workfolders.h"

#include "platform/core/fileops.h"

namespace {

SharedFileTexts sealTexts(const QString &text, const QString &caption, const QString &where)
{
    const QString tail = QStringLiteral("\n") + where;
    const auto box = [&](const QString &log) {
        return StoreMessage{text, caption, MB_OK | MB_ICONWARNING, log + tail};
    };
    SharedFileTexts t;
    // The log text is empty, so fail() shows this box without an entry in the error log.
    t.busy = StoreMessage{QStringLiteral("他の人が処理中につき、書込み出来ません、\nしばらくお待ち下さい・・・・・"),
                          QStringLiteral("処理中"), MB_OK | MB_ICONINFORMATION, QString()};
    t.tmpFailed = box(QStringLiteral("社印TEMPファイルが書けませんでした [ !Open(tmp) ]"));
    t.renameFailed = box(QStringLiteral("社印ファイルのリネームに失敗 [ Rename(tmp->JPG) ]"));
    t.removeBakFailed = t.backupFailed = t.renameFailed;
    // unreadable must not be empty: linkMessage stays silent when it is, and a symbolic link in
    // the picture's place would be refused without a word.
    t.restored = t.restoreFailed = t.unreadable = t.renameFailed;
    return t;
}

} // namespace

QString getSealImagePath(int sealChoice)
{
    return platform::joinPath(workPaths().inf, sealChoice == 1 ? QStringLiteral("imgA.JPG") : QStringLiteral("imgB.JPG"));
}

bool replaceSealImage(int sealChoice, const QByteArray &jpeg)
{
    SharedFile file(getSealImagePath(sealChoice),
                    sealTexts(QStringLiteral("社印登録に失敗しました。"), QStringLiteral("社印登録エラー"),
                              QStringLiteral("CDlgSub5::OnBnClickedButtonRegist()")));
    // A picture replaced whole by the user: no F_bak beside it.
    file.setKeepBackup(false);
    if (!file.lock())
        return false;
    // Whatever stands there now (read-only, another format) is replaced.
    const QString path = file.path();
    if (platform::checkFileExist(path) == 1)
        platform::setNormalAttributes(path);
    // Nothing was read beforehand, so placePieces skips its identity check and even a picture
    // another computer has just stored is replaced.
    if (!file.replaceBytes(jpeg))
        return false;
    file.unlock();
    return true;
}

bool deleteSealImage(int sealChoice)
{
    SharedFile file(getSealImagePath(sealChoice),
                    sealTexts(QStringLiteral("社印画像を削除出来ませんでした。"), QStringLiteral("社印画像の削除"),
                              QStringLiteral("CDlgSub5::OnBnClickedButtonDelete()")));
    if (!file.lock())
        return false;
    const QString path = file.path();
    const QString where = QStringLiteral("\nCDlgSub5::OnBnClickedButtonDelete()");
    // errno belongs to this look, so the log text is built before it and nothing else may come
    // between.
    const int kind = platform::checkFileExist(path);
    // Only "no such file" says there is none to delete: a look the share did
    // not answer says nothing, and the image may well stay.
    if (kind == 0 && platform::isShareNotAnswering(errno)) {
        file.fail(unansweredStepMessage({QStringLiteral("削除は行われていません、"), QString()},
                                        QStringLiteral("社印ファイルの状態が確認出来ませんでした [ Stat(JPG) ]") + where));
        return false;
    }
    if (kind == 0 && isNoSuchFile(errno))
        return true;
    // A folder (kind 2) or a refused look (kind 0) fails here without deleteFileForce being
    // called.
    if (kind != 1 || !deleteFileForce(path)) {
        file.fail(StoreMessage{QStringLiteral("社印画像を削除出来ませんでした。"), QStringLiteral("社印画像の削除"),
                               MB_OK | MB_ICONWARNING, QStringLiteral("社印ファイルの削除に失敗 [ Remove(JPG) ]") + where});
        return false;
    }
    platform::syncFolder(workPaths().inf);
    return true;
}
