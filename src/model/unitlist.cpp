#include "model/unitlist.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "platform/core/textfile.h"
#include "store/sharedfile.h"
#include "store/workfolders.h"

#include <cerrno>

namespace {

enum class LinesRead { Read, Missing, Unreadable, Unanswered };

LinesRead readLines(const QString &path, QStringList &lines)
{
    QString read = path;
    int kind = platform::checkFileExist(read);
    int error = errno;
    if (kind == 0 && platform::isNoSuchFile(error)) {
        // A writer stopped between its two renames leaves only the _bak:
        // it is read as it stands. A reader holds no lock, so it never puts
        // it back: the next writer does, under the file's lock.
        read = getBakPath(path);
        kind = platform::checkFileExist(read);
        error = errno;
    }
    if (kind == 0) {
        // Only "no such file", for both, says that there is none: a look the
        // share did not answer or refused says nothing.
        if (platform::isNoSuchFile(error))
            return LinesRead::Missing;
        return platform::isShareNotAnswering(error) ? LinesRead::Unanswered : LinesRead::Unreadable;
    }
    TextFile file;
    if (kind != 1 || !file.open(read, TextFile::Read))
        return LinesRead::Unreadable;
    QString line;
    while (file.readString(line))
        lines.append(line);
    return LinesRead::Read;
}

} // namespace

QStringList defaultUnits()
{
    return {QStringLiteral("本"), QStringLiteral("ヶ所"), QStringLiteral("ｍ"), QStringLiteral("個")};
}

int loadUnitList(const QString &path, QStringList &units)
{
    QStringList lines;
    if (readLines(path, lines) != LinesRead::Read) {
        units += defaultUnits();
        return -1;
    }
    // A control character another program put into a line is no part of
    // the unit: it is neither shown nor handed to a cell.
    for (const QString &line : std::as_const(lines))
        units << sjis::withoutRefusedControls(line);
    return int(lines.size());
}

int readUnitFile(const QString &path, QStringList &lines)
{
    QStringList all;
    switch (readLines(path, all)) {
    case LinesRead::Read:
        break;
    case LinesRead::Missing:
        return -1;
    case LinesRead::Unanswered:
        reportStoreMessage(unansweredReadMessage(
            QStringLiteral("単位リストファイルの読込みに共有フォルダが応答しませんでした [ Read(dst) ]\n") + path));
        return kUnitFileUnreadable;
    case LinesRead::Unreadable:
        reportStoreMessage({QStringLiteral("単位リストファイルをオープン出来ませんでした。"),
                            QStringLiteral("ファイルオープンエラー"), MB_OK | MB_ICONWARNING,
                            QStringLiteral("単位リストファイルが読み込めません [ Read(dst) ]\n") + path});
        return kUnitFileUnreadable;
    }
    int n = 0;
    for (const QString &line : all) {
        if (!line.isEmpty()) {
            lines.append(line);
            ++n;
        }
    }
    return n;
}

int writeUnitFile(const QString &path, const QStringList &lines)
{
    const StoreMessage openFailed{QStringLiteral("単位リストファイルをオープン出来ませんでした。"),
                                  QStringLiteral("ファイルオープンエラー"), MB_OK | MB_ICONWARNING, QString()};
    const QString saveFailed = QStringLiteral("単位リストファイルを保存出来ませんでした。");
    const auto failedStep = [&](const QString &step) {
        return StoreMessage{saveFailed, QStringLiteral("システム障害"), MB_OK | MB_ICONWARNING,
                            saveFailed + QStringLiteral(" [ ") + step + QStringLiteral(" ]\nwriteUnitFile")};
    };

    // Check and cut everything before the file is locked or written.
    QString rejected;
    QStringList storable;
    for (const QString &line : lines) {
        const sjis::Storable s = sjis::makeStorable(sjis::stripLineBreaksAndTabs(line));
        for (QChar c : s.rejected) {
            if (!rejected.contains(c))
                rejected += c;
        }
        if (s.text.isEmpty())
            continue;
        if (sjis::byteLength(s.text) >= 20)
            MessageBoxEx(QStringLiteral("文字数 %1バイトで適当に切り捨てます、\nご了解下さい。").arg(20),
                         QStringLiteral("文字数制限"), MB_OK | MB_ICONWARNING);
        storable.append(sjis::cutToBytes(s.text, 20));
    }
    if (!rejected.isEmpty()) {
        AfxMessageBox(sjis::rejectedMessage(rejected), MB_OK | MB_ICONWARNING);
        return 0;
    }

    SharedFileTexts texts;
    texts.busy = {QStringLiteral("他の人が処理中につき、排他制御が働きました。"), QStringLiteral("排他制御作動"),
                  MB_OK | MB_ICONINFORMATION, QString()};
    texts.restored = {QStringLiteral("バックアップファイルを復元しました。"), QStringLiteral("システム障害回避"),
                      MB_OK | MB_ICONWARNING,
                      QStringLiteral("単位リスト->バックアップファイルを復元しました。\nwriteUnitFile")};
    texts.restoreFailed = failedStep(QStringLiteral("Rename(bak->dst)"));
    texts.unreadable = openFailed;   // a file that cannot be read is never written over
    texts.tmpFailed = openFailed;
    texts.removeBakFailed = failedStep(QStringLiteral("Remove(bak)"));
    texts.backupFailed = failedStep(QStringLiteral("Copy(dst->bak)"));
    texts.renameFailed = failedStep(QStringLiteral("Rename(tmp->dst)"));

    // The editor writes the whole list: the old lines are only read to make
    // sure the file is readable. A list found missing beside its _bak is
    // put back first, as every writer does (said and logged), and that write
    // stops; the editor showed the _bak's lines, so what the user typed over
    // them then goes over the list put back, rather than being dropped.
    bool restored = false;
    texts.show = [&restored](const SharedFile &file, const StoreMessage &m) {
        restored = restored || &m == &file.texts().restored;
        MessageBoxEx(m.text, m.caption, m.flags);
    };
    const auto write = [&] {
        return replaceSharedFile(path, texts, [&](QStringList &old) {
            old = storable;
            return true;
        });
    };
    return write() || (restored && write()) ? 1 : 0;
}

int findUnitPrefix(const QStringList &units, const QString &current)
{
    if (current.isEmpty())
        return -1;
    for (int i = 0; i < units.size(); ++i) {
        if (units.at(i).startsWith(current))
            return i;
    }
    return -1;
}
