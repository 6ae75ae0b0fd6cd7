/*
 * Reads the four lines of a kind's default remarks into one block and writes them back as a whole.
 * Reading answers every failure with an empty string. Writing goes through SharedFile in the order
 * lock, replace, unlock, with the text for each possible failure handed over beforehand by
 * contactTexts.
 */
#include "master/remarks.h"

#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "platform/core/textfile.h"
#include "store/dockind.h"
#include "store/filelock.h"
#include "store/sharedfile.h"
#include "store/workfolders.h"

namespace {

// An unknown letter gives the same empty path as a kind without a remarks file, and writeContFile
// stops on it before it touches any folder.
QString personalFile(QChar letter)
{
    const DocKind *kind = findDocKind(letter);
    return kind ? docRemarksPath(*kind) : QString();
}

SharedFileTexts contactTexts()
{
    const QString where = QStringLiteral("\nCDlgContact::writeContactFile");
    const StoreMessage openFailed{QStringLiteral("登録リストファイルをオープン出来ませんでした。"),
                                  QStringLiteral("ファイルオープンエラー"), MB_OK | MB_ICONWARNING,
                                  QStringLiteral("備考欄ファイルをオープン出来ませんでした。") + where};
    // The steps of a save share one message; only the bracketed step in the last text tells them
    // apart, such as [ Remove(bak) ].
    const auto failed = [&](const QString &step) {
        const QString text = QStringLiteral("備考欄ファイルを保存出来ませんでした。");
        return StoreMessage{text, QStringLiteral("システム障害"), MB_OK | MB_ICONWARNING,
                            text + QStringLiteral(" [ ") + step + QStringLiteral(" ]") + where};
    };
    SharedFileTexts t;
    t.busy = {QStringLiteral("他の人が処理中につき、排他制御が働きました。"), QStringLiteral("排他制御作動"),
              MB_OK | MB_ICONINFORMATION, QString()};
    t.restoreFailed = failed(QStringLiteral("Rename(bak->dst)"));
    t.unreadable = openFailed;
    t.tmpFailed = openFailed;
    t.removeBakFailed = failed(QStringLiteral("Remove(bak)"));
    t.backupFailed = failed(QStringLiteral("Copy(dst->bak)"));
    t.renameFailed = failed(QStringLiteral("Rename(tmp->dst)"));
    return t;
}

} // namespace

QString readContFile(const DocKind &kind)
{
    const QString path = docRemarksPath(kind);
    if (path.isEmpty())
        return {};
    TextFile f;
    if (!f.open(path, TextFile::Read))
        return {};
    QStringList lines;
    QString line;
    // The size is tested first, so a fifth line is never read.
    while (lines.size() < 4 && f.readString(line))
        lines << line;
    if (lines.isEmpty())
        return {};
    // A file with just the lines a and b gives a<>b<><>, so the block has four parts however short
    // the file is.
    while (lines.size() < 4)
        lines << QString();
    return lines.join(kBlockBreak);
}

bool writeContFile(QChar letter, const RemarksParts &r)
{
    const QString path = personalFile(letter);
    if (path.isEmpty())
        return false;
    // The personal folder holds no INF folder while the data store lies
    // elsewhere: it is made here, one level at a time.
    const QString inf = getParentPath(path);
    if (checkFileExist(inf) != 2) {
        const QString data = getParentPath(inf);
        if (checkFileExist(data) != 2)
            platform::createFolder(data);
        platform::createFolder(inf);
    }
    // The box writes all four lines: what the file held before is not read.
    SharedFile file(path, contactTexts());
    if (!file.lock())
        return false;
    // value() yields an empty string for a missing remark, which keeps the flag on the fourth
    // line.
    const QString flag = r.ink ? QStringLiteral("1") : QStringLiteral("0");
    if (!file.replace({r.lines.value(0), r.lines.value(1), r.lines.value(2), flag}))
        return false;
    file.unlock();
    return true;
}
