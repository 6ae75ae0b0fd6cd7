/*
 * Keeps one in-memory list of the basic settings lines, filled from a shared file, and writes a
 * whole set of lines back through the shared-file routine. Loading creates the list on first use
 * and reads the file again on each call, falling back to the _bak copy, then to defaults or to the
 * lines read before. The plain accessors never load: until a load has run, or after the list is
 * freed, they give null or an empty string. Writing takes its lines from the caller and leaves the
 * list in memory alone.
 */
#include "basesettings.h"

#include "store/sharedfile.h"
#include "store/workfolders.h"

#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "platform/core/textfile.h"

#include <cerrno>
#include <memory>

namespace {

std::unique_ptr<QStringList> g_settings;
bool g_readFromFile = false;   // the array holds lines read from the file

// Sets only the lines named here; the list must already have its full length, since lines are
// assigned by index.
void setDefaults(QStringList &s)
{
    for (int i = BaseCompanyLine1; i <= BaseCompanyLines678; ++i)
        s[i].clear();
    s[BaseTypeface] = kDefaultTypeface;
    s[BaseTaxRate] = QStringLiteral("10");
    s[BaseTaxModeMNO] = QStringLiteral("1");
    s[BaseStartPage] = QStringLiteral("2");
    s[BaseTaxModeSD] = QStringLiteral("1");
    s[BaseBoldFlags] = QStringLiteral("1,0,0,0,0,0,0,0");
}

// Builds the texts for one replacement of the file, one message for each way it can end or stall.
SharedFileTexts baseFileTexts()
{
    const QString tail = QStringLiteral("\nCDlgBase::writeBaseFile()");
    // The tail naming the writer is added only to a log text that exists: the busy message passes
    // an empty one, which stays empty.
    const auto box = [&](const QString &text, const QString &caption, unsigned icon, const QString &log) {
        return StoreMessage{text, caption, MB_OK | icon, log.isEmpty() ? QString() : log + tail};
    };
    const QString notSaved = QStringLiteral("基本設定ファイルを保存出来ませんでした。");
    const QString saveError = QStringLiteral("ファイル保存エラー");
    SharedFileTexts t;
    t.busy = box(QStringLiteral("他の人が処理中につき、書込み出来ません、\nしばらくお待ち下さい・・・・・"),
                 QStringLiteral("処理中"), MB_ICONINFORMATION, QString());
    t.restored = box(QStringLiteral("バックアップファイルを復元しました。"), QStringLiteral("システム障害回避"),
                     MB_ICONWARNING, QStringLiteral("基本設定バックアップファイルを復元しました [ Rename(bak->dst) ]"));
    t.restoreFailed = box(QStringLiteral("システム障害が発生しました。"), QStringLiteral("システム障害"), MB_ICONWARNING,
                          QStringLiteral("基本設定バックアップファイルの復元に失敗 [ Rename(bak->dst) ]"));
    t.unreadable = box(QStringLiteral("基本設定ファイルが読み込めません。\n保存を中止しました。"),
                       QStringLiteral("ファイルオープンエラー"), MB_ICONWARNING,
                       QStringLiteral("基本設定ファイルが読み込めません [ !Open(dst) ]"));
    t.tmpFailed = box(QStringLiteral("基本設定ファイルをオープン出来ませんでした。"), QStringLiteral("ファイルオープンエラー"),
                      MB_ICONWARNING, QStringLiteral("基本設定TEMPファイルが書けませんでした [ !Open(tmp) ]"));
    t.removeBakFailed = box(notSaved, saveError, MB_ICONWARNING, QStringLiteral("基本設定bakファイルの削除に失敗 [ Remove(bak) ]"));
    t.backupFailed = box(notSaved, saveError, MB_ICONWARNING, QStringLiteral("基本設定ファイルのバックアップに失敗 [ Copy(dst->bak) ]"));
    t.renameFailed = box(notSaved, saveError, MB_ICONWARNING, QStringLiteral("基本設定ファイルのリネームに失敗 [ Rename(tmp->dst) ]"));
    return t;
}

} // namespace

// The returned reference stays valid across later loads, which refill the same list, but not past
// freeBaseSettings().
QStringList &loadBaseSettings(bool *readable)
{
    if (!g_settings) {
        g_settings = std::make_unique<QStringList>(BaseSettingsLineCount, QString());
        g_readFromFile = false;
    }
    QStringList &s = *g_settings;
    if (readable)
        *readable = true;

    QString path = getMyCompanyDst();
    int kind = platform::checkFileExist(path);
    // errno is kept at once, because later calls may overwrite it. The lambda captures by
    // reference, so its second use judges the look at the _bak.
    int error = errno;
    const auto toldAbsent = [&] { return kind == 0 && isNoSuchFile(error); };
    if (toldAbsent()) {
        // A Windows computer replaces the file in two renames (the file to
        // _bak, then its temporary to the file): one stopped between them
        // leaves only the _bak, which is read as it stands. A reader holds
        // no lock, so it never renames it back: the next writer does.
        path = getBakPath(path);
        kind = platform::checkFileExist(path);
        error = errno;
    }
    // Only "no such file", for both, gives the defaults: a look the share
    // did not answer or refused says nothing about the file.
    if (toldAbsent()) {
        setDefaults(s);
        // With both files gone, lines read earlier are dropped too, so a later failed read reports
        // the defaults and not the previous settings.
        g_readFromFile = false;
        return s;
    }
    TextFile file;
    if (kind != 1 || !file.open(path, TextFile::Read)) {
        if (readable)
            *readable = false;
        // Lines read earlier stay: they are the company's, the defaults are not.
        if (!g_readFromFile)
            setDefaults(s);
        // The error belongs to the look at the file, not to the open. It counts only when that
        // look failed (kind 0); after a failed open the message omits the line about the share.
        const bool silent = kind == 0 && platform::isShareNotAnswering(error);
        const QString text = path + (silent ? QStringLiteral("\n共有フォルダが応答しませんでした。") : QString())
                             + QStringLiteral("\n基本設定ファイルが読み込めません。\n")
                             + (g_readFromFile ? QStringLiteral("前回読み込んだ設定で表示します。")
                                               : QStringLiteral("既定の設定で表示します。"));
        reportStoreMessage({text, QStringLiteral("基本設定の読み込みエラー"), MB_OK | MB_ICONWARNING,
                            QStringLiteral("基本設定ファイルが読み込めません [ Read(dst) ]\n") + path});
        return s;
    }
    QString line;
    // The index is tested before reading, so surplus lines in the file are ignored and the list
    // keeps the length that writeBaseSettings() demands.
    for (int i = 0; i < BaseSettingsLineCount && file.readString(line); ++i)
        s[i] = line;
    g_readFromFile = true;
    return s;
}

QStringList *baseSettings() { return g_settings.get(); }

QString baseSettingsLine(int i)
{
    if (!g_settings || i < 0 || i >= g_settings->size())
        return QString();
    return g_settings->at(i);
}

// Pointers from baseSettings() and references from loadBaseSettings() dangle after this.
void freeBaseSettings()
{
    g_settings.reset();
    g_readFromFile = false;
}

void reportBaseSettingsNotSaved() { reportStoreMessage(baseFileTexts().unreadable); }

// A list of the wrong length is refused before the file is touched, with FALSE and no message.
bool writeBaseSettings(const QStringList &lines)
{
    if (lines.size() != BaseSettingsLineCount)
        return false;
    // The stored lines are replaced whole by the caller's; nothing is merged.
    return replaceSharedFile(getMyCompanyDst(), baseFileTexts(), [&lines](QStringList &stored) {
        stored = lines;
        return true;
    });
}
