/*
 * Loads and saves a text file of unit names, one per line, and finds an entry by its beginning.
 * Both readers go through readLines and differ in how they treat blank lines and a failed read.
 * Saving keeps a fixed order: check the text, check the old file, take the lock, write a temporary
 * file, keep a backup, replace the target, release the lock. A return of 0 means nothing was
 * saved.
 */
#include "controls/model/unitlist.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "platform/core/textfile.h"
#include "store/errorlog.h"

namespace {

// An empty file gives true with nothing appended, so callers can tell it from a file that is
// absent or will not open, which gives false and leaves `lines` alone.
bool readLines(const QString &path, QStringList &lines)
{
    if (platform::checkFileExist(path) != 1)
        return false;
    TextFile file;
    if (!file.open(path, TextFile::Read))
        return false;
    QString line;
    while (file.readString(line))
        lines.append(line);
    return true;
}

} // namespace

QStringList defaultUnits()
{
    return {QStringLiteral("本"), QStringLiteral("ヶ所"), QStringLiteral("ｍ"), QStringLiteral("個")};
}

// Appends to `units` without clearing it. On -1 the defaults have been added, so the caller still
// has a list; an existing empty file gives 0 and no defaults. Blank lines are kept and counted:
// "本", "", "個" gives 3 here but 2 from readUnitFile.
int loadUnitList(const QString &path, QStringList &units)
{
    QStringList lines;
    if (!readLines(path, lines)) {
        units += defaultUnits();
        return -1;
    }
    units += lines;
    return int(lines.size());
}

int readUnitFile(const QString &path, QStringList &lines)
{
    QStringList all;
    if (!readLines(path, all))
        return -1;
    int n = 0;
    for (const QString &line : all) {
        if (!line.isEmpty()) {
            lines.append(line);
            ++n;
        }
    }
    return n;
}

int writeUnitFile(const QString &path, const QStringList &lines, const UnitFileLock &lock)
{
    const QString openFailed = QStringLiteral("単位リストファイルをオープン出来ませんでした。");
    const QString openCaption = QStringLiteral("ファイルオープンエラー");

    // Check everything before anything is written.
    QString rejected;
    QStringList storable;
    // Line breaks and tabs go first, because one entry must stay one line of the file. Refused
    // characters are gathered over all lines, each once, so a single message names them all.
    for (const QString &line : lines) {
        const sjis::Storable s = sjis::makeStorable(sjis::stripLineBreaksAndTabs(line));
        for (QChar c : s.rejected) {
            if (!rejected.contains(c))
                rejected += c;
        }
        storable.append(s.text);
    }
    if (!rejected.isEmpty()) {
        AfxMessageBox(sjis::rejectedMessage(rejected), MB_OK | MB_ICONWARNING);
        return 0;
    }
    // A file that is there but cannot be read is never written over.
    if (platform::checkFileExist(path) == 2) {
        MessageBoxEx(openFailed, openCaption, MB_OK | MB_ICONWARNING);
        return 0;
    }
    if (platform::checkFileExist(path) == 1) {
        TextFile probe;
        if (!probe.open(path, TextFile::Read)) {
            MessageBoxEx(openFailed, openCaption, MB_OK | MB_ICONWARNING);
            return 0;
        }
    }

    if (lock.lock && !lock.lock(path)) {
        MessageBoxEx(QStringLiteral("他の人が処理中につき、排他制御が働きました。"),
                     QStringLiteral("排他制御作動"), MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // Once the lock step is passed, each way out must run this exactly once.
    const auto release = [&]() {
        if (lock.unlock)
            lock.unlock(path);
    };

    const QString tmp = path + QStringLiteral("_tmp");
    const QString bak = path + QStringLiteral("_bak");
    TextFile file;
    if (!file.open(tmp, TextFile::Write)) {
        release();
        MessageBoxEx(openFailed, openCaption, MB_OK | MB_ICONWARNING);
        return 0;
    }
    bool ok = true;
    for (const QString &line : storable) {
        if (line.isEmpty())
            continue;
        if (sjis::byteLength(line) >= 20)
            MessageBoxEx(QStringLiteral("文字数 %1バイトで適当に切り捨てます、\nご了解下さい。").arg(20),
                         QStringLiteral("文字数制限"), MB_OK | MB_ICONWARNING);
        // The call stands before `&& ok`, so later lines are still written after a failure, and
        // one failure is enough to keep the target from being replaced.
        ok = file.writeLine(sjis::cutToBytes(line, 20)) && ok;
    }
    ok = file.flushToDisk() && ok;
    ok = file.close() && ok;
    // A first save has no old file and makes no backup. If the copy fails, the replacement below
    // is skipped.
    if (ok && platform::checkFileExist(path) == 1)
        ok = platform::copyFile(path, bak, true);
    if (ok)
        ok = platform::replaceFile(tmp, path);
    release();
    if (!ok) {
        // Unit.dst is as it was; the failure is told, never taken for a save.
        platform::deleteFile(tmp);
        const QString text = QStringLiteral("単位リストファイルを保存出来ませんでした。");
        writeErrorLog(text + QStringLiteral(" [ ") + path + QStringLiteral(" ]\nwriteUnitFile"));
        MessageBoxEx(text, QStringLiteral("システム障害"), MB_OK | MB_ICONWARNING);
        return 0;
    }
    return 1;
}

int findUnitPrefix(const QStringList &units, const QString &current)
{
    // Every string starts with an empty one, so without this test an empty text would select entry
    // 0.
    if (current.isEmpty())
        return -1;
    for (int i = 0; i < units.size(); ++i) {
        if (units.at(i).startsWith(current))
            return i;
    }
    return -1;
}
