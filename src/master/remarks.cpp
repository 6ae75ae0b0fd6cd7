#include "master/remarks.h"

#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "store/dockind.h"
#include "store/filelock.h"
#include "store/sharedfile.h"
#include "store/textroutines.h"
#include "store/workfolders.h"

namespace {

const QString kSeparator = QStringLiteral("<>");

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

RemarksBlock splitRemarksBlock(const QString &text)
{
    QStringList parts;
    splitFixedByString(kSeparator, 4, parts, text);
    RemarksBlock r;
    for (int i = 0; i < 3; ++i)
        r.lines[i] = parts.at(i);
    r.colour = leadingInt(parts.at(3)) == 1;
    return r;
}

QString joinRemarksBlock(const RemarksBlock &r)
{
    return r.lines[0] + kSeparator + r.lines[1] + kSeparator + r.lines[2] + kSeparator +
           QString::number(r.colour ? 1 : 0);
}

void readContFile(QChar letter, QString &out)
{
    const QString path = personalFile(letter);
    if (path.isEmpty())
        return;
    SharedFile file(path, SharedFileTexts());
    QStringList lines;
    if (file.readForRead(lines) != SharedFile::Read)
        return;
    while (lines.size() < 4)
        lines << QString();
    out = lines.mid(0, 4).join(kSeparator);
}

bool writeContFile(QChar letter, const RemarksBlock &r)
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
    if (!file.replace({r.lines[0], r.lines[1], r.lines[2], r.colour ? QStringLiteral("1") : QStringLiteral("0")}))
        return false;
    file.unlock();
    return true;
}
