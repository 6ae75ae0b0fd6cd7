#include "sharedfile.h"

#include "store/errorlog.h"
#include "store/filelock.h"
#include "store/workfolders.h"

#include "platform/core/fileops.h"
#include "platform/core/textfile.h"

#include <QFile>

#include <unistd.h>

using namespace platform;

namespace {

// Keeps the present content of `path` as `bak` without moving `path`: a hard
// link costs nothing and, once the new file is renamed over `path`, holds the
// old content alone. A share without links gets a copy. Either is made under
// a temporary name and renamed over the old backup, so a backup that was
// there is never missing either.
bool keepAsBackup(const QString &path, const QString &bak)
{
    const QString fresh = bak + QStringLiteral("_tmp");
    if (checkFileExist(fresh) == 1)
        deleteFileForce(fresh);
    const bool made = ::link(QFile::encodeName(path).constData(), QFile::encodeName(fresh).constData()) == 0 ||
                      copyFile(path, fresh, false);
    if (made && replaceFile(fresh, bak))
        return true;
    deleteFile(fresh);
    return false;
}

StoreMessage message(const QString &text, const QString &caption, unsigned icon, const QString &log)
{
    return StoreMessage{text, caption, MB_OK | icon, log};
}

} // namespace

SharedFileTexts yearIndexTexts(const QString &subject, const QString &where)
{
    const QString tail = u'\n' + where;
    SharedFileTexts t;
    t.busy = message(QStringLiteral("他の人が処理中につき、書込み出来ません、\nしばらくお待ち下さい・・・・・"),
                     QStringLiteral("処理中"), MB_ICONINFORMATION, QString());
    t.restored = message(QStringLiteral("バックアップファイルを復元しました。"), QStringLiteral("システム障害回避"),
                         MB_ICONWARNING,
                         subject + QStringLiteral("バックアップファイルを復元しました [ Rename(bak->inx) ]") + tail);
    t.restoreFailed = message(QStringLiteral("システム障害が発生しました。"), QStringLiteral("システム障害"),
                              MB_ICONWARNING,
                              subject + QStringLiteral("バックアップファイルの復元 [ Rename(bak->inx) ] に失敗") + tail);
    t.unreadable = message(QStringLiteral("inxファイルが開けませんでした！"), QStringLiteral("ファイルオープン失敗"),
                           MB_ICONWARNING,
                           subject + QStringLiteral("inxファイルオープン失敗 [ !Open(inx) ]") + tail);
    t.tmpFailed = message(QStringLiteral("TMPファイルが開けませんでした！"), QStringLiteral("システム障害"),
                          MB_ICONWARNING,
                          subject + QStringLiteral("TEMPファイルが開けませんでした [ !Open(tmp) ]") + tail);
    t.removeBakFailed = message(QStringLiteral("bakファイルの削除に失敗しました。"), QStringLiteral("システム障害回避"),
                                MB_ICONWARNING,
                                subject + QStringLiteral("bakファイルの削除に失敗しました [ Remove(bak) ]") + tail);
    t.backupFailed = message(QStringLiteral("inx->bakへの、リネームに失敗しました。"), QStringLiteral("システム障害回避"),
                             MB_ICONWARNING,
                             subject + QStringLiteral("inx->bakへの、コピーに失敗しました [ Copy(inx->bak) ]") + tail);
    t.renameFailed = message(QStringLiteral("tmp->inxへの、リネームに失敗しました。"), QStringLiteral("システム障害回避"),
                             MB_ICONWARNING,
                             subject + QStringLiteral("tmp->inxへの、リネームに失敗しました [ Rename(tmp->inx) ]") + tail);
    return t;
}

SharedFile::SharedFile(const QString &path, SharedFileTexts texts)
    : m_path(path), m_texts(std::move(texts))
{
}

SharedFile::~SharedFile() { unlock(); }

bool SharedFile::lock()
{
    if (m_locked)
        return true;
    if (m_path.isEmpty() || !lockFile(m_path)) {
        fail(m_texts.busy);
        return false;
    }
    m_locked = true;
    return true;
}

void SharedFile::unlock()
{
    if (!m_locked)
        return;
    unlockFile(m_path);
    m_locked = false;
}

void SharedFile::fail(const StoreMessage &m)
{
    if (!m.log.isEmpty())
        writeErrorLog(m.log);
    unlock();
    if (!m.text.isEmpty())
        MessageBoxEx(m.text, m.caption, m.flags);
}

SharedFile::ReadResult SharedFile::read(QStringList &lines, bool forWrite)
{
    lines.clear();
    int kind = checkFileExist(m_path);
    if (kind == 0) {
        const QString bak = getBakPath(m_path);
        if (checkFileExist(bak) != 1)
            return Missing;
        if (!renameFile(bak, m_path)) {
            fail(m_texts.restoreFailed);
            return Failed;
        }
        syncFolder(getParentPath(m_path));
        if (forWrite) {
            // The writer built its change on what it believed stored; the
            // user sees the restored content and saves again.
            fail(m_texts.restored);
            return Failed;
        }
        if (!m_texts.restored.log.isEmpty())
            writeErrorLog(m_texts.restored.log);
        kind = checkFileExist(m_path);
    }
    TextFile in;
    if (kind != 1 || !in.open(m_path, TextFile::Read) || (forWrite && !in.decodedCleanly())) {
        fail(m_texts.unreadable);
        return Failed;
    }
    QString line;
    while (in.readString(line))
        lines.push_back(line);
    return Read;
}

SharedFile::ReadResult SharedFile::readForRead(QStringList &lines) { return read(lines, false); }

SharedFile::ReadResult SharedFile::readForWrite(QStringList &lines) { return read(lines, true); }

bool SharedFile::replace(const QStringList &lines)
{
    if (m_path.isEmpty()) {
        fail(m_texts.tmpFailed);
        return false;
    }
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + 1;
    QString content;
    content.reserve(size);
    for (const QString &l : lines) {
        content += l;
        content += u'\n';
    }

    const QString tmp = getTmpPath(m_path);
    TextFile out;
    if (checkFileExist(tmp) == 2 || !out.open(tmp, TextFile::Write)) {
        fail(m_texts.tmpFailed);
        return false;
    }
    bool ok = out.writeString(content);
    ok = ok && out.flushToDisk();
    ok = out.close() && ok;
    if (!ok) {
        deleteFileForce(tmp);
        fail(m_texts.tmpFailed);
        return false;
    }

    if (m_keepBackup && checkFileExist(m_path) == 1) {
        const QString bak = getBakPath(m_path);
        if (checkFileExist(bak) == 2) {  // a folder in its place cannot go
            deleteFileForce(tmp);
            fail(m_texts.removeBakFailed);
            return false;
        }
        if (!keepAsBackup(m_path, bak)) {
            deleteFileForce(tmp);
            fail(m_texts.backupFailed);
            return false;
        }
    }
    if (!replaceFile(tmp, m_path)) {
        deleteFileForce(tmp);
        fail(m_texts.renameFailed);
        return false;
    }
    syncFolder(getParentPath(m_path));
    return true;
}

SharedRead readSharedFile(const QString &path, QStringList &lines, const SharedFileTexts &texts)
{
    lines.clear();
    SharedFile file(path, texts);
    if (!file.lock())
        return SharedRead::Busy;
    switch (file.readForRead(lines)) {
    case SharedFile::Read:
        return SharedRead::Read;
    case SharedFile::Missing:
        return SharedRead::Missing;
    case SharedFile::Failed:
        break;
    }
    return SharedRead::Failed;
}

bool replaceSharedFile(const QString &path, const SharedFileTexts &texts,
                       const std::function<bool(QStringList &lines)> &edit)
{
    SharedFile file(path, texts);
    if (!file.lock())
        return false;
    QStringList lines;
    if (file.readForWrite(lines) == SharedFile::Failed)
        return false;
    if (edit && !edit(lines))
        return false;
    if (!file.replace(lines))
        return false;
    file.unlock();
    return true;
}
