#include "sharedfile.h"

#include "store/errorlog.h"
#include "store/filelock.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/fileops.h"
#include "platform/core/memory.h"
#include "platform/core/textfile.h"

#include <QFile>

#include <algorithm>
#include <type_traits>
#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace platform;

namespace {

// A writer on a share may replace in two steps (delete, then rename), and a
// share may refuse a rename while another computer has the file open: both
// pass within moments, so readers and writers wait a little before they take
// either for a failure: 2 s and 4 s of the clock, however long a share makes
// one attempt block.
constexpr int kSettleMs = 2000;
constexpr int kSettlePauseMs = 100;
constexpr int kRenameMs = 4000;
constexpr int kRenamePauseMs = 100;

SharedFileCounts g_counts;

// Copies the file's bytes into `to`, made or emptied, and flushes it to disk.
bool copySynced(const QString &from, const QString &to)
{
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(QFile::encodeName(to).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        errno = error;
        return false;
    }
    bool ok = true;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += ok ? w : 0;
        }
        if (!ok)
            break;
    }
    ok = ok && ::fsync(out) == 0;
    const int error = errno;
    ::close(in);
    if (::close(out) != 0)
        return false;
    errno = error;
    return ok;
}

// Keeps the present content of `path` as `fresh` (a name of this writer's
// own) without moving `path`: a hard link costs nothing and, once the new
// file is renamed over `path`, holds the old content alone. A share without
// links gets a copy, written under that same name: a copy routine's own
// temporary would stay behind for good when this computer is killed amid it
// (no sweep nor backup knows its name).
// FALSE: errno tells why (the link's where the share did not answer it,
// else the copy's).
bool linkOrCopy(const QString &path, const QString &fresh)
{
    if (checkFileExist(fresh) == 1)
        deleteFileForce(fresh);
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(fresh).constData()) == 0)
        return true;
    const int linkError = errno;
    if (copySynced(path, fresh))
        return true;
    if (isShareNotAnswering(linkError))
        errno = linkError;
    return false;
}

// Reads the open file to its end into `bytes`, with room for `size` bytes
// and one more first, so that its end is seen without growing; a file that
// grew meanwhile is read on. A read that stops short once the size is read
// is the end: no further call is made to hear so.
bool readToEnd(int fd, QByteArray &bytes, qint64 size)
{
    bytes.resize(qsizetype(size) + 1);
    // Present in one step rather than a fault per page as the read fills it.
    platform::prepareForFill(bytes.data(), size_t(size));
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(got + std::max<qsizetype>(got / 2, 64 * 1024));
        const qsizetype asked = bytes.size() - got;
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(asked));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bytes.resize(0);
            return false;
        }
        got += n;
        if (n == 0 || (n < asked && got >= size))
            break;
    }
    bytes.resize(got);
    return true;
}

// The whole file, its size told by the caller's status of it a moment ago.
// A symbolic link in its last part is not followed (*link tells): the
// store's files are never links, and one would read or, written back, copy
// what lies outside the store. A folder on the way may be one. FALSE: errno
// tells why (of the open or the read).
bool readWholeFile(const QString &path, QByteArray &bytes, qint64 size, bool *link = nullptr)
{
    const auto &unanswered = FileReadSeam::current();
    const int refused = unanswered ? unanswered(path) : 0;
    const int fd = refused ? -1 : ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int error = refused ? refused : errno;
        if (link)
            *link = error == ELOOP;
        bytes.resize(0);
        errno = error;
        return false;
    }
    const bool ok = readToEnd(fd, bytes, size);
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

// The lines of a file as its bytes (storedLines); `read` is what was read:
// its size and whether it ended with a line end (or was empty).
struct LoadedBytes {
    qint64 size = 0;
    bool wholeLines = true;
    bool link = false;  // not read: the file is a symbolic link
    int error = 0;      // not read: why (errno of the open or the read)
};

// The caller has just asked the server for the file's size and time
// (fileIdentity), which refreshes the size a share's client reads up to:
// `size` is that size.
bool loadBytes(const QString &path, qint64 size, QByteArray &bytes, LoadedBytes &read)
{
    if (!readWholeFile(path, bytes, size, &read.link)) {
        read.error = errno;
        return false;
    }
    read = {bytes.size(), bytes.isEmpty() || bytes.endsWith('\n')};
    return true;
}

bool loadLines(const QString &path, qint64 size, QList<QByteArray> &lines, LoadedBytes &read)
{
    ReadBuffer buffer;
    if (!loadBytes(path, size, buffer.bytes, read))
        return false;
    lines = storedLines(buffer.bytes);
    return true;
}

// ... decoded, each line's stored bytes kept in `stored` for the write back.
bool loadLines(const QString &path, qint64 size, QStringList &lines, LoadedBytes &read, QList<QByteArray> &stored)
{
    if (!loadLines(path, size, stored, read))
        return false;
    lines.clear();
    lines.reserve(stored.size());
    for (const QByteArray &line : std::as_const(stored))
        lines.push_back(sjis::decode(line));
    return true;
}

bool loadLines(const QString &path, qint64 size, QList<QByteArray> &lines, LoadedBytes &read,
               QList<QByteArray> &stored)
{
    stored.clear();
    return loadLines(path, size, lines, read);
}

// ... the bytes whole, for a writer or a look-up that scans them in place.
bool loadLines(const QString &path, qint64 size, QByteArray &bytes, LoadedBytes &read, QList<QByteArray> &stored)
{
    stored.clear();
    return loadBytes(path, size, bytes, read);
}

// Emptied; a byte buffer keeps its memory for the read into it.
template <typename Lines>
void emptyOut(Lines &lines)
{
    if constexpr (std::is_same_v<Lines, QByteArray>)
        lines.resize(0);
    else
        lines.clear();
}

// Writes the pieces one after the other into the file (made, or emptied)
// and flushes it to disk. A write the disk cuts short goes on from where it
// stopped; one it refuses fails the whole, and the caller deletes what was
// written.
bool writeSynced(const QString &path, std::initializer_list<QByteArrayView> pieces)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool ok = true;
    for (QByteArrayView piece : pieces) {
        const char *at = piece.data();
        qsizetype left = piece.size();
        while (ok && left > 0) {
            const ssize_t n = ::write(fd, at, size_t(std::min<qsizetype>(left, qsizetype(1) << 30)));
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            at += ok ? n : 0;
            left -= ok ? n : 0;
        }
    }
    ok = ok && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0)
        return false;
    errno = error;
    return ok;
}

// Whether the two files hold the same bytes (both read whole).
bool sameBytes(const QString &a, const QString &b)
{
    QByteArray x, y;
    return readWholeFileFresh(a, x) == WholeFile::Read && readWholeFileFresh(b, y) == WholeFile::Read && x == y;
}

// Whether the file holds exactly the pieces, one after the other.
bool holdsPieces(const QString &path, std::initializer_list<QByteArrayView> pieces)
{
    ReadBuffer buffer;
    if (readWholeFileFresh(path, buffer.bytes) != WholeFile::Read)
        return false;
    QByteArrayView rest(buffer.bytes);
    for (QByteArrayView piece : pieces) {
        if (!rest.startsWith(piece))
            return false;
        rest = rest.sliced(piece.size());
    }
    return rest.isEmpty();
}

QByteArray &keptReadMemory()
{
    thread_local QByteArray kept;
    return kept;
}

StoreMessage message(const QString &text, const QString &caption, unsigned icon, const QString &log)
{
    return StoreMessage{text, caption, MB_OK | icon, log};
}

} // namespace

ReadBuffer::ReadBuffer() : bytes(std::exchange(keptReadMemory(), QByteArray())) {}

ReadBuffer::~ReadBuffer()
{
    QByteArray &kept = keptReadMemory();
    if (bytes.isDetached() && bytes.capacity() >= kKeptFrom && bytes.capacity() > kept.capacity())
        kept = std::move(bytes);
}

WholeFile readWholeFileFresh(const QString &path, QByteArray &bytes)
{
    bytes.resize(0);
    // Asked of the server by its path before the open: the open then finds
    // the file a replace by another computer has put there, and the share's
    // client reads up to the size the server holds.
    const FileIdentity status = fileIdentity(path);
    if (!status.exists) {
        const int error = errno;  // the look's: whether the share answered
        if (isSymLink(path))
            return WholeFile::Link;
        errno = error;
        return WholeFile::Missing;
    }
    if (status.folder)
        return WholeFile::Folder;
    bool link = false;
    if (readWholeFile(path, bytes, status.size, &link))
        return WholeFile::Read;
    const int error = errno;
    if (link || isSymLink(path))
        return WholeFile::Link;
    errno = error;
    return WholeFile::Failed;
}

StoreMessage unansweredReadMessage(const QString &log)
{
    return message(QStringLiteral("共有フォルダが応答しませんでした。\nもう一度やり直して下さい。"),
                   QStringLiteral("システム障害回避"), MB_ICONWARNING, log);
}

StoreMessage unansweredWriteMessage(const QString &log)
{
    return message(QStringLiteral("共有フォルダが応答しませんでした。\n書込みは行われていません、もう一度保存して下さい。"),
                   QStringLiteral("システム障害回避"), MB_ICONWARNING, log);
}

namespace {

QString tryAgainIn(const StepWords &step) { return step.notDone + QStringLiteral("もう一度やり直して下さい。"); }

} // namespace

void sayInTermsOfStep(SharedFileTexts &texts, const StepWords &step)
{
    const auto say = [](StoreMessage &m, const QString &rest) {
        if (!m.text.isEmpty())
            m.text = m.text.section(u'\n', 0, 0) + u'\n' + rest;
    };
    for (StoreMessage *m : {&texts.unanswered, &texts.unansweredRead, &texts.unansweredWrite, &texts.unansweredTmp,
                            &texts.unansweredBackup, &texts.takenOver, &texts.leaseRunOut})
        say(*m, tryAgainIn(step));
    const QString notKnown = step.notKnown + QStringLiteral("確認出来ませんでした。\n一覧を開き直して確認して下さい。");
    for (StoreMessage *m : {&texts.unansweredUnsure, &texts.placedUnsure, &texts.takenOverUnsure, &texts.leaseRunOutUnsure})
        say(*m, notKnown);
}

StoreMessage unansweredStepMessage(const StepWords &step, const QString &log)
{
    StoreMessage m = unansweredReadMessage(log);
    m.text = m.text.section(u'\n', 0, 0) + u'\n' + tryAgainIn(step);
    return m;
}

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
    const QString unansweredLog = subject + QStringLiteral("inxファイルの状態が確認出来ませんでした [ Read(inx) ]") + tail;
    t.unansweredRead = unansweredReadMessage(unansweredLog);
    t.unansweredWrite = unansweredWriteMessage(unansweredLog);
    t.unansweredTmp = unansweredWriteMessage(
        subject + QStringLiteral("TEMPファイルの書込みに共有フォルダが応答しませんでした [ Write(tmp) ]") + tail);
    t.unansweredBackup = unansweredWriteMessage(
        subject + QStringLiteral("bakファイルの作成に共有フォルダが応答しませんでした [ Copy(inx->bak) ]") + tail);
    t.removeBakFailed = message(QStringLiteral("bakファイルの削除に失敗しました。"), QStringLiteral("システム障害回避"),
                                MB_ICONWARNING,
                                subject + QStringLiteral("bakファイルの削除に失敗しました [ Remove(bak) ]") + tail);
    t.backupFailed = message(QStringLiteral("inx->bakへの、リネームに失敗しました。"), QStringLiteral("システム障害回避"),
                             MB_ICONWARNING,
                             subject + QStringLiteral("inx->bakへの、コピーに失敗しました [ Copy(inx->bak) ]") + tail);
    t.renameFailed = message(QStringLiteral("tmp->inxへの、リネームに失敗しました。"), QStringLiteral("システム障害回避"),
                             MB_ICONWARNING,
                             subject + QStringLiteral("tmp->inxへの、リネームに失敗しました [ Rename(tmp->inx) ]") + tail);
    t.takenOver = message(QStringLiteral("書込み中に、他のコンピュータがファイルの処理を引き継ぎました。\n"
                                         "書込みは行われていません、もう一度保存して下さい。"),
                          QStringLiteral("システム障害回避"), MB_ICONWARNING,
                          subject + QStringLiteral("書込み中に、他のコンピュータがファイルの処理を引き継ぎました [ Lock(inx) ]") +
                              tail);
    t.unansweredUnsure = message(QStringLiteral("共有フォルダが応答しませんでした。\n"
                                                "保存されたかどうか確認出来ませんでした。\n"
                                                "一覧を開き直して確認してから、保存して下さい。"),
                                 QStringLiteral("システム障害回避"), MB_ICONWARNING,
                                 subject + QStringLiteral("書込み後に共有フォルダが応答せず、保存の確認が出来ません [ Stat(inx_lock) ]") +
                                     tail);
    t.placedUnsure = StoreMessage{t.unansweredUnsure.text, t.unansweredUnsure.caption, t.unansweredUnsure.flags,
                                  subject + QStringLiteral("tmp->inxへのリネームに応答がなく、保存の確認が出来ません [ Rename(tmp->inx) ]") +
                                      tail};
    t.takenOverUnsure = message(QStringLiteral("書込み中に、他のコンピュータがファイルの処理を引き継ぎました。\n"
                                               "保存されたかどうか確認出来ませんでした。\n"
                                               "一覧を開き直して確認してから、保存して下さい。"),
                                QStringLiteral("システム障害回避"), MB_ICONWARNING,
                                subject + QStringLiteral("書込み中に、他のコンピュータがファイルの処理を引き継ぎました、"
                                                         "保存の確認が出来ません [ Lock(inx) ]") +
                                    tail);
    t.leaseRunOut = message(QStringLiteral("共有フォルダの応答が遅いため、書込みを中止しました。\n"
                                           "書込みは行われていません、もう一度保存して下さい。"),
                            QStringLiteral("システム障害回避"), MB_ICONWARNING,
                            subject + QStringLiteral("書込みに時間がかかり、ロックの保持期限が切れました [ Lock(inx) ]") +
                                tail);
    t.leaseRunOutUnsure = message(QStringLiteral("共有フォルダの応答が遅いため、\n"
                                                 "保存されたかどうか確認出来ませんでした。\n"
                                                 "一覧を開き直して確認してから、保存して下さい。"),
                                  QStringLiteral("システム障害回避"), MB_ICONWARNING,
                                  subject + QStringLiteral("書込み後にロックの保持期限が切れ、保存の確認が出来ません [ Lock(inx) ]") +
                                      tail);
    return t;
}

const StoreMessage &SharedFileTexts::lockLossMessage(LockProof found, bool placed) const
{
    switch (found) {
    case LockProof::Lost: return saidOr(placed ? takenOverUnsure : takenOver, renameFailed);
    case LockProof::Unanswered: return saidOr(placed ? unansweredUnsure : unanswered, renameFailed);
    case LockProof::Proven: break;
    }
    return saidOr(placed ? leaseRunOutUnsure : leaseRunOut, renameFailed);
}

StoreMessage ownLockLeftMessage(const StoreMessage &busy, const QString &path)
{
    if (busy.saysNothing())
        return busy;  // a caller that says the busy case itself
    const QDateTime staleAt = leftLockStaleAt(path);
    const qint64 ms = staleAt.isValid() ? currentDateTimeUtc().msecsTo(staleAt) : 0;
    const qint64 seconds = std::max<qint64>(1, (ms + 999) / 1000);
    return message(QStringLiteral("前回の処理で共有フォルダの応答が遅かったため、\n"
                                  "このコンピュータのロックが残っています。\n"
                                  "約%1秒後に、もう一度やり直して下さい。")
                       .arg(seconds),
                   QStringLiteral("処理中"), MB_ICONINFORMATION, QString());
}

StoreMessage diskFullLockMessage(const StoreMessage &busy, const QString &path)
{
    if (busy.saysNothing())
        return busy;
    const QString lock = getLockPath(path);
    return message(QStringLiteral("ディスクの空き容量が不足しているため、ロックフォルダを作成出来ませんでした。\n->%1\n"
                                  "処理は行われていません。空き容量を確保してから、もう一度やり直して下さい。")
                       .arg(lock),
                   QStringLiteral("ディスク容量不足"), MB_ICONWARNING,
                   QStringLiteral("ディスクの空き容量が不足し、ロックフォルダを作成出来ませんでした [ Mkdir(lock) ]\n") + lock);
}

StoreMessage strayLockMessage(const StoreMessage &busy, const QString &folder)
{
    if (busy.saysNothing())
        return busy;
    return message(QStringLiteral("ロックフォルダの中に、ファイルなどが入っているため、処理出来ません。\n->%1\n"
                                  "他の人が処理中なのではありません（処理中のロックフォルダは空です）。\n"
                                  "このフォルダの中身を確認して取り除いてから、もう一度やり直して下さい。")
                       .arg(folder),
                   QStringLiteral("システム障害回避"), MB_ICONWARNING,
                   QStringLiteral("古いロックフォルダに、ロック以外のものが入っています [ List(lock) ]\n") + folder);
}

StoreMessage linkedFileMessage(const QString &path)
{
    return message(QStringLiteral("シンボリックリンクのファイルは開けません。\n->") + path,
                   QStringLiteral("ファイルオープン失敗"), MB_ICONWARNING,
                   QStringLiteral("シンボリックリンクのファイルを開きませんでした [ Open(link) ]\n") + path);
}

void reportStoreMessage(const StoreMessage &message)
{
    if (!message.log.isEmpty())
        writeErrorLog(message.log);
    if (!message.text.isEmpty())
        MessageBoxEx(message.text, message.caption, message.flags);
}

void reportLinkedFile(const QString &path) { reportStoreMessage(linkedFileMessage(path)); }

StoreMessage SharedFile::linkMessage(const QString &path) const
{
    // Said as the reader says a file it cannot open: a reader that reports
    // nothing itself stays silent.
    if (m_texts.unreadable.saysNothing())
        return m_texts.unreadable;
    return linkedFileMessage(path);
}

SharedFileCounts sharedFileCounts() { return g_counts; }

int settledFileKind(const QString &path)
{
    // Asked of the server: a share's client that saw the file a moment ago
    // would still say it is there while a writer has it away, and the reader
    // would take the file it cannot open for unreadable at once.
    const WaitLimit limit(kSettleMs);
    int kind = checkFileExistNow(path);
    int error = errno;
    while (kind == 0 && limit.allows(kSettlePauseMs) && checkFileExistNow(getBakPath(path)) == 1) {
        pause(kSettlePauseMs);
        ++g_counts.readWaits;
        kind = checkFileExistNow(path);
        error = errno;
    }
    errno = error;
    return kind;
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
    bool brokeStale = false;
    QString strayIn;
    const LockTry got = m_path.isEmpty() ? LockTry::Held : lockFileOutcome(m_path, &m_token, &brokeStale, &strayIn);
    if (got != LockTry::Taken) {
        // This computer's own lock is never said to be another person's,
        // nor is a full disk or a stale folder that is no lock.
        fail(got == LockTry::Unseen     ? saidOr(m_texts.unanswered, m_texts.busy)
             : got == LockTry::OwnLeft  ? ownLockLeftMessage(m_texts.busy, m_path)
             : got == LockTry::DiskFull ? diskFullLockMessage(m_texts.busy, m_path)
             : got == LockTry::NotALock ? strayLockMessage(m_texts.busy, strayIn)
                                        : m_texts.busy);
        return false;
    }
    m_locked = true;
    m_lockLeft = false;
    // The breaker took the file's own temporaries away with the stale lock.
    if (brokeStale)
        sweepWriterTemporaries(getParentPath(m_path), true);
    return true;
}

void SharedFile::unlock()
{
    if (!m_locked)
        return;
    m_lockLeft = !unlockFile(m_path, m_token);
    m_locked = false;
    m_token.clear();
}

void SharedFile::fail(const StoreMessage &m)
{
    // Undone only while the lock is proven this writer's: once it is gone,
    // what stands beside the file may be the write of the computer that
    // broke it.
    if (const auto undo = std::exchange(m_undo, {}); undo && (!m_locked || holdsLock(m_path, m_token)))
        undo();
    if (!m.log.isEmpty())
        writeErrorLog(m.log);
    unlock();
    if (m.text.isEmpty())
        return;
    if (m_texts.show)
        m_texts.show(*this, m);
    else
        MessageBoxEx(m.text, m.caption, m.flags);
}

template <typename Lines>
SharedFile::ReadResult SharedFile::read(Lines &lines, ReadUse use)
{
    const bool forWrite = use == ReadUse::Write;
    emptyOut(lines);
    m_stored.clear();
    m_read = false;
    // Whether the attempt below fails because the share did not answer
    // (errno taken right after the call: a look at the file or its F_bak,
    // else the open or the read): told as the share's silence, not as a
    // file that cannot be read, and never as a file that is not there.
    bool unanswered = false;
    const auto unreadable = [&]() -> const StoreMessage & {
        if (!unanswered)
            return m_texts.unreadable;
        return saidOr(forWrite ? saidOr(m_texts.unansweredWrite, m_texts.unansweredRead) : m_texts.unansweredRead,
                      m_texts.unreadable);
    };
    // The size and time as the share holds them, not as its client saw them
    // a moment ago: such a client ends the read at the size it knew, and
    // after another computer's replace that cut can fall on a line end and
    // pass for the whole file. Asked first of all: it also tells whether
    // the file is there.
    FileIdentity first = fileIdentity(m_path);
    if (!first.exists) {
        const int error = errno;
        if (isSymLink(m_path)) {  // a link to nothing
            fail(linkMessage(m_path));
            return Failed;
        }
        errno = error;
    }
    int kind = first.exists ? (first.folder ? 2 : 1) : settledFileKind(m_path);
    if (kind == 0) {
        // Missing only where the share answered that neither the file nor
        // its F_bak is there: a look it did not answer or refused says
        // nothing, and a writer (or a look after a take-over) must not take
        // the file for gone. A refused file is one that cannot be read.
        bool told = isNoSuchFile(errno);
        unanswered = platform::isShareNotAnswering(errno);
        const QString bak = getBakPath(m_path);
        const int bakKind = told ? checkFileExistNow(bak) : 0;
        if (told && bakKind == 0) {
            told = isNoSuchFile(errno);
            unanswered = platform::isShareNotAnswering(errno);
        }
        if (!told) {
            fail(unreadable());
            return Failed;
        }
        if (bakKind != 1 || use == ReadUse::LookOnly) {
            m_read = true;
            m_readIdentity = FileIdentity();
            return Missing;
        }
        if (isSymLink(bak)) {
            fail(linkMessage(bak));
            return Failed;
        }
        // Never over a file that has come back meanwhile: it is the newer.
        if (renameFile(bak, m_path)) {
            syncFolder(getParentPath(m_path));
            if (forWrite) {
                // The writer built its change on what it believed stored;
                // the user sees the restored content and saves again.
                fail(m_texts.restored);
                return Failed;
            }
            if (!m_texts.restored.log.isEmpty())
                writeErrorLog(m_texts.restored.log);
        } else if (checkFileExistNow(m_path) != 1) { // another computer restored it first
            fail(m_texts.restoreFailed);
            return Failed;
        }
        kind = checkFileExistNow(m_path);
        unanswered = kind == 0 && platform::isShareNotAnswering(errno);
    }
    const WaitLimit limit(kSettleMs);
    for (;;) {
        const FileIdentity before = first.exists ? std::exchange(first, FileIdentity()) : fileIdentity(m_path);
        LoadedBytes loaded;
        const bool loadedAll = kind == 1 && loadLines(m_path, before.size, lines, loaded, m_stored);
        // A file gone between the look and the open is a writer's first
        // step: waited for below, like a cut read. A link is never read
        // through (the open does not follow it).
        bool gone = false;
        if (kind == 1 && !loadedAll) {
            unanswered = platform::isShareNotAnswering(loaded.error);
            gone = checkFileExistNow(m_path) == 0;
            if (gone)
                unanswered = platform::isShareNotAnswering(errno);
        }
        if (!loadedAll && !gone) {
            emptyOut(lines);
            fail((loaded.link || isSymLink(m_path)) ? linkMessage(m_path) : unreadable());
            return Failed;
        }
        // Proven whole: every byte the file holds was read, and it was the
        // same file from before the read to after it. A last line without a
        // line end (as other programs leave one) is then simply the last
        // line: the size asked of the server already says nothing is missing.
        const bool whole =
            loadedAll && before.exists && loaded.size == before.size && fileIdentity(m_path) == before;
        if (whole) {
            m_read = true;
            m_readIdentity = before;
            return Read;
        }
        // Lines that cannot be proven are never written back nor numbered
        // from.
        if (!limit.allows(kSettlePauseMs)) {
            emptyOut(lines);
            fail(unreadable());
            return Failed;
        }
        pause(kSettlePauseMs);
        ++g_counts.readWaits;
        kind = settledFileKind(m_path);
        unanswered = kind == 0 && platform::isShareNotAnswering(errno);
    }
}

SharedFile::ReadResult SharedFile::readForRead(QStringList &lines) { return read(lines, ReadUse::Read); }

SharedFile::ReadResult SharedFile::readForRead(QList<QByteArray> &lines) { return read(lines, ReadUse::Read); }

SharedFile::ReadResult SharedFile::readAsItIs(QStringList &lines) { return read(lines, ReadUse::LookOnly); }

SharedFile::ReadResult SharedFile::readForWrite(QStringList &lines) { return read(lines, ReadUse::Write); }

SharedFile::ReadResult SharedFile::readForWrite(QList<QByteArray> &lines) { return read(lines, ReadUse::Write); }

SharedFile::ReadResult SharedFile::readForRead(QByteArray &bytes) { return read(bytes, ReadUse::Read); }

SharedFile::ReadResult SharedFile::readAsItIs(QByteArray &bytes) { return read(bytes, ReadUse::LookOnly); }

SharedFile::ReadResult SharedFile::readForWrite(QByteArray &bytes) { return read(bytes, ReadUse::Write); }

bool PlacedFile::isStillThere() const
{
    if (!identity.exists || fileIdentity(path) != identity)
        return false;
    QByteArray now;
    return readWholeFileFresh(path, now) == WholeFile::Read && now == bytes;
}

bool SharedFile::holdsItsLockFolder() const { return folderProof() == LockProof::Proven; }

LockProof SharedFile::folderProof() const { return m_locked ? lockProof(m_path, m_token) : LockProof::Lost; }

LockProof SharedFile::proof() const
{
    if (m_locked)
        if (const LockProof own = lockProofSafely(m_path, m_token); own != LockProof::Proven)
            return own;
    return m_proof ? m_proof() : LockProof::Proven;
}

SharedFile::Renamed SharedFile::renameWithRetries(const QString &from, const QString &to,
                                                  const std::function<bool()> &landed, int *error)
{
    const WaitLimit limit(kRenameMs);
    const auto rename = [&] {
        if (const auto &hook = PlacingRenameSeam::current()) {
            if (const int error = hook(from, to)) {
                errno = error;
                return false;
            }
        }
        return replaceFile(from, to);
    };
    for (;;) {
        if (rename())
            return Renamed::Done;
        if (error)
            *error = errno;
        // A share may carry a rename out and still answer an error (its reply
        // was lost): with the temporary gone, only the destination tells.
        if (checkFileExistNow(from) != 1)
            return landed() ? Renamed::Done : Renamed::Unknown;
        if (!limit.allows(kRenamePauseMs) || !proven())
            return Renamed::Failed;
        pause(kRenamePauseMs);
        ++g_counts.renameRetries;
    }
}

LockProof SharedFile::foundAfter(LockProof failed) const
{
    // Looked at as the folders stand, their leases aside: a lease that ran
    // out is nobody's take-over.
    const LockProof fresh =
        worseProof(m_locked ? folderProof() : LockProof::Proven, m_look ? m_look() : LockProof::Proven);
    // A proof that the share did not answer names nobody: only a look that
    // it answered, finding the folder gone or another's, says taken over.
    if (fresh == LockProof::Lost)
        return fresh;
    return failed == LockProof::Unanswered ? failed : fresh;
}

bool SharedFile::placingNotKnown(std::initializer_list<QByteArrayView> pieces, bool keptPredecessor,
                                 LockProof found)
{
    m_placingUnknown = true;
    // A lock found another's says who holds it now, not whether the rename
    // landed: that computer may have built on this writer's file.
    const bool takenOver = found == LockProof::Lost;
    m_lockFound = takenOver ? found : LockProof::Unanswered;
    placedAs(pieces, keptPredecessor);
    // What the writer changed beside the file stays: the file may be in
    // place and name it.
    m_undo = {};
    const StoreMessage &unsure = saidOr(saidOr(m_texts.placedUnsure, m_texts.unansweredUnsure), m_texts.renameFailed);
    fail(takenOver ? saidOr(m_texts.takenOverUnsure, unsure) : unsure);
    return false;
}

void SharedFile::placedAs(std::initializer_list<QByteArrayView> pieces, bool keptPredecessor)
{
    m_placed = PlacedFile{m_path, fileIdentity(m_path), {}, keptPredecessor};
    for (QByteArrayView piece : pieces)
        m_placed.bytes += piece;
}

bool SharedFile::lockLost(LockLoss loss, LockProof found, std::initializer_list<QByteArrayView> pieces,
                          bool keptPredecessor)
{
    m_lockFound = found;
    m_leaseRanOut = found == LockProof::Proven;
    if (loss == LockLoss::BeforePlacing && found != LockProof::Lost) {
        // Only held past its lease, or not known: nothing was placed, and
        // what the writer changed beside the file is put back while the lock
        // folder is still its own.
        fail(m_texts.lockLossMessage(found, false));
        return false;
    }
    m_lockLoss = loss;
    // Nothing is undone without the lock: what stands beside the file may
    // be the write of the computer that took it over.
    m_undo = {};
    if (loss == LockLoss::AfterPlacing)
        placedAs(pieces, keptPredecessor);
    if (m_callerHandlesLockLoss) {
        unlock();
        return false;
    }
    fail(m_texts.lockLossMessage(found, loss == LockLoss::AfterPlacing));
    return false;
}


bool SharedFile::replace(const QStringList &lines, QByteArray *written)
{
    startReplace();
    // Lines nobody changed go back as the bytes stored: those this writer
    // read, or, when it did not read first, those the file holds now.
    QList<QByteArray> stored = m_stored;
    if (!m_read) {
        ReadBuffer buffer;
        const WholeFile now = readWholeFileFresh(m_path, buffer.bytes);
        if (now == WholeFile::Read) {
            stored = storedLines(buffer.bytes);
        } else if ((now == WholeFile::Missing || now == WholeFile::Failed) && isShareNotAnswering(errno)) {
            return failSilent(SilentStep::Read, saidOr(m_texts.unansweredWrite, m_texts.unansweredRead),
                              m_texts.unreadable);
        } else if (now == WholeFile::Missing && !isNoSuchFile(errno)) {
            // A look the share refused: what stands there is not known.
            fail(m_texts.unreadable);
            return false;
        }
    }
    bool encoded = true;
    const QByteArray bytes = encodeLinesKeepingStored(lines, stored, &encoded);
    if (!encoded) {
        // Text that CP932 cannot hold never reaches the file.
        fail(m_texts.tmpFailed);
        return false;
    }
    if (written)
        *written = bytes;
    return placePieces({QByteArrayView(bytes)});
}

bool SharedFile::replace(const QList<QByteArray> &lines)
{
    return replaceBytes(joinedLines<QByteArray>(lines));
}

bool SharedFile::replaceBytes(const QByteArray &bytes)
{
    return replacePieces({QByteArrayView(bytes)});
}

bool SharedFile::failSilent(SilentStep step, const StoreMessage &said, const StoreMessage &otherwise)
{
    m_silentStep = step;
    fail(saidOr(said, otherwise));
    return false;
}

void SharedFile::startReplace()
{
    m_silentStep = SilentStep::None;
    m_keptPredecessor = false;
}

bool SharedFile::replacePieces(std::initializer_list<QByteArrayView> pieces)
{
    startReplace();
    return placePieces(pieces);
}

bool SharedFile::placePieces(std::initializer_list<QByteArrayView> pieces)
{
    if (m_path.isEmpty()) {
        fail(m_texts.tmpFailed);
        return false;
    }
    if (isSymLink(m_path)) {  // replaced, it would leave its target in the store's backup
        fail(linkMessage(m_path));
        return false;
    }
    // What killed writers left in this folder goes once it is old enough.
    sweepWriterTemporaries(getParentPath(m_path));
    const QString token = m_token.isEmpty() ? newWriterToken() : m_token;
    const QString tmp = getTmpPath(m_path) + u'.' + token;
    if (checkFileExist(tmp) == 2) {
        fail(m_texts.tmpFailed);
        return false;
    }
    const QString bak = getBakPath(m_path);
    QString keep;
    const auto discard = [&] {
        deleteFileForce(tmp);
        if (!keep.isEmpty())
            deleteFileForce(keep);
    };
    // A share that did not answer a step before anything is placed is no
    // fault of the file: nothing was written, and the user saves again.
    const auto silentBackup = [&] {
        return failSilent(SilentStep::Backup, m_texts.unansweredBackup, m_texts.backupFailed);
    };
    const auto writes = FileWriteSeam::current();
    const auto refusedWrite = [&](const QString &of) {
        if (const int error = writes ? writes(of) : 0) {
            errno = error;
            return true;
        }
        return false;
    };
    if (refusedWrite(m_path) || !writeSynced(tmp, pieces)) {
        const bool silent = isShareNotAnswering(errno);
        deleteFileForce(tmp);
        if (silent)
            return failSilent(SilentStep::Temporary, m_texts.unansweredTmp, m_texts.tmpFailed);
        fail(m_texts.tmpFailed);
        return false;
    }

    // The previous content is kept under a name of this writer's own first
    // and only put in place as F_bak once the lock is proven: a writer that
    // lost its lock changes nothing at all. Whether there is one to keep is
    // asked of the share: a look it did not answer never passes for "no
    // file", which would leave the content before this write nowhere.
    const int kind = m_keepBackup ? checkFileExist(m_path) : 0;
    if (m_keepBackup && kind == 0 && isShareNotAnswering(errno)) {
        discard();
        return silentBackup();
    }
    if (m_keepBackup && kind == 0 && !isNoSuchFile(errno)) {  // refused: it would not say
        discard();
        fail(m_texts.unreadable);
        return false;
    }
    if (kind == 1) {
        const int bakKind = checkFileExist(bak);
        if (bakKind == 0 && isShareNotAnswering(errno)) {
            discard();
            return silentBackup();
        }
        if (bakKind == 2) {  // a folder in its place cannot go
            discard();
            fail(m_texts.removeBakFailed);
            return false;
        }
        keep = getTmpPath(bak) + u'.' + token;
        if (refusedWrite(bak) || !linkOrCopy(m_path, keep)) {
            const bool silent = isShareNotAnswering(errno);
            discard();
            if (silent)
                return silentBackup();
            fail(m_texts.backupFailed);
            return false;
        }
    }
    // A computer that stalled for over a minute may have lost its lock to
    // another that has saved since: it must not put its older view back.
    m_lockLoss = LockLoss::None;
    m_lockFound = LockProof::Proven;
    m_leaseRanOut = false;
    m_placingUnknown = false;
    if (const LockProof held = proof(); held != LockProof::Proven) {
        discard();
        return lockLost(LockLoss::BeforePlacing, foundAfter(held));
    }
    if (m_read) {
        const FileIdentity now = fileIdentity(m_path);
        if (!now.exists && isShareNotAnswering(errno)) {
            discard();
            return failSilent(SilentStep::Read, saidOr(m_texts.unansweredWrite, m_texts.unansweredRead),
                              m_texts.unreadable);
        }
        if (now != m_readIdentity) {
            discard();
            fail(m_texts.renameFailed);
            return false;
        }
    }
    // F itself is not touched by this step: one whose outcome is not known
    // fails it as one that was refused.
    int bakError = 0;
    if (!keep.isEmpty() &&
        renameWithRetries(keep, bak, [&] { return sameBytes(bak, m_path); }, &bakError) != Renamed::Done) {
        discard();
        if (const LockProof held = proof(); held != LockProof::Proven)
            return lockLost(LockLoss::BeforePlacing, foundAfter(held));
        if (isShareNotAnswering(bakError))
            return silentBackup();
        fail(m_texts.backupFailed);
        return false;
    }
    m_keptPredecessor = !keep.isEmpty();
    // A rename between two links of one file does nothing (F_bak may be a
    // link of F still, where a writer's last rename never landed): the kept
    // name goes.
    if (!keep.isEmpty() && checkFileExistNow(keep) == 1)
        deleteFile(keep);
    if (const auto &stall = PlacingSeam::current())
        stall(m_path);
    switch (renameWithRetries(tmp, m_path, [&] { return holdsPieces(m_path, pieces); })) {
    case Renamed::Done:
        break;
    case Renamed::Failed:
        discard();
        if (const LockProof held = proof(); held != LockProof::Proven)
            return lockLost(LockLoss::BeforePlacing, foundAfter(held));
        fail(m_texts.renameFailed);
        return false;
    case Renamed::Unknown: {
        discard();
        // Not known, whoever holds the lock now: a computer that took it
        // over while the reply was lost may have read this writer's file and
        // written its own on it. A caller that looks at what stands under the
        // locks taken anew settles it as a loss past placing.
        const LockProof found = foundAfter(LockProof::Proven);
        if (found == LockProof::Lost && m_callerHandlesLockLoss) {
            m_placingUnknown = true;
            return lockLost(LockLoss::AfterPlacing, found, pieces, !keep.isEmpty());
        }
        return placingNotKnown(pieces, !keep.isEmpty(), found);
    }
    }
    syncFolder(getParentPath(m_path));
    // Proven once more after the step: a writer that stalled between its
    // proof and its rename may have lost the lock meanwhile, and a computer
    // that broke it may have read the file before the rename. The new
    // content stays (what was written beside it too: it may be the content
    // that counts), but the write is not reported as done.
    if (const LockProof held = proof(); held != LockProof::Proven)
        return lockLost(LockLoss::AfterPlacing, foundAfter(held), pieces, !keep.isEmpty());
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
