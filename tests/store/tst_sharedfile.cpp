// Reading and replacing shared files: _tmp, _bak and the lock folder.
#include "store/sharedfile.h"

#include "store/commonmdb.h"
#include "store/filelock.h"

#include "helper_store.h"

#include "tinydisk.h"

#include "platform/core/fileops.h"
#include "platform/core/profile.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace {

const QString kWhere = QStringLiteral("CDlgSeikyuE::writeSkIndexFile");

// A box as it was shown, and whether the lock was still held then.
struct ShownBox {
    QString text;
    QString caption;
    unsigned flags = 0;
    bool lockHeld = false;
};

// Answers every box with OK and records whether the lock was still held.
class BoxRecorder
{
public:
    explicit BoxRecorder(const QString &guarded)
        : m_installer([this, guarded](const platform::MessageBoxRequest &r) {
              boxes.push_back({r.text, r.caption, r.flags, checkFileExist(getLockPath(guarded)) != 0});
              return int(IDOK);
          })
    {
    }
    QList<ShownBox> boxes;

private:
    const platform::MessageBoxSeam::Installer m_installer;
};

const QStringList kOldRows = {
    QStringLiteral("1\tS26-121302\t2026\t12月13日\t山田\t㈱ソフト表計算\t御中"),
    QStringLiteral("1\tS26-121301\t2026\t12月13日\t山田\t能登商店\t様"),
};
const QString kNewRow = QStringLiteral("0\tS26-121303\t2026\t12月13日\t鈴木\t株式会社ヴェルドン\t御中");

QString indexPath() { return docKindFolder(docKind(u'S')) + QStringLiteral("/Sk.inx"); }

bool prependNewRow(QStringList &lines)
{
    lines.prepend(kNewRow);
    return true;
}


} // namespace

class TestSharedFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SOLBECK_SHARE_INIT(m_share); }
    void cleanupTestCase()
    {
        TestStore::useShare(nullptr);
        m_share.reset();
    }
    void replaceKeepsThePreviousContentAsBackup();
    void firstWriteMakesTheFile();
    void readerRestoresAMissingFileFromItsBackup();
    void writerRestoresAndStopsSoTheUserSavesAgain();
    void failuresLeaveTheFileAsItWas_data();
    void failuresLeaveTheFileAsItWas();
    void leftoverOfAKilledWriterIsRecovered();
    void stalledWriterNeverOverwritesALaterSave_data();
    void stalledWriterNeverOverwritesALaterSave();
    void readerWaitsForAWriterBetweenItsTwoSteps();
    void otherComputerWaitsForAWriterBetweenItsTwoSteps_data();
    void otherComputerWaitsForAWriterBetweenItsTwoSteps();
    void writerReadsWhatAnotherComputerJustStored();
    void unchangedLinesKeepTheirStoredBytes_data();
    void unchangedLinesKeepTheirStoredBytes();
    void lookAsItIsNeverRestores();
    void wholeReadsOfEverySize_data();
    void wholeReadsOfEverySize();
    void standardTextsOfYearIndexes_data();
    void standardTextsOfYearIndexes();
    void aStepWithoutSaveSaysItsOwnWords_data();
    void aStepWithoutSaveSaysItsOwnWords();
    void writerMakesNoNamesButItsOwn();
    void aRenameWhoseReplyIsLostCountsAsDone_data();
    void aRenameWhoseReplyIsLostCountsAsDone();
    void aRefusedLookIsNoMissingFile_data();
    void aRefusedLookIsNoMissingFile();

private:
    std::unique_ptr<SambaShare> m_share;
};

void TestSharedFile::replaceKeepsThePreviousContentAsBackup()
{
    TestStore store;
    const QString inx = indexPath();
    const QByteArray windowsBytes = TestStore::windowsLines(kOldRows);
    TestStore::writeBytes(inx, windowsBytes);
    ScriptedMessageBoxes boxes;

    QStringList seen;
    QVERIFY(replaceSharedFile(inx, yearIndexTexts(u"請求書"_qs, kWhere), [&](QStringList &lines) {
        seen = lines;
        // The change is made under the lock.
        [&] { QCOMPARE(checkFileExist(getLockPath(inx)), 2); }();
        return prependNewRow(lines);
    }));
    QCOMPARE(seen, kOldRows);
    QCOMPARE(TestStore::readBytes(inx), TestStore::windowsLines(QStringList{kNewRow} + kOldRows));
    QCOMPARE(TestStore::readBytes(getBakPath(inx)), windowsBytes);
    QCOMPARE(checkFileExist(getTmpPath(inx)), 0);
    QCOMPARE(checkFileExist(getLockPath(inx)), 0);

    // The next replace keeps the content it replaces, not an older one.
    const QByteArray second = TestStore::readBytes(inx);
    QVERIFY(replaceSharedFile(inx, yearIndexTexts(u"請求書"_qs, kWhere), [](QStringList &lines) {
        lines.removeAt(1);
        return true;
    }));
    QCOMPARE(TestStore::readBytes(getBakPath(inx)), second);
    QCOMPARE(TestStore::readBytes(inx), TestStore::windowsLines({kNewRow, kOldRows[1]}));

    // A cancelled edit writes nothing.
    QVERIFY(!replaceSharedFile(inx, yearIndexTexts(u"請求書"_qs, kWhere), [](QStringList &) { return false; }));
    QCOMPARE(TestStore::readBytes(getBakPath(inx)), second);
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(TestStore::errorLogs().isEmpty());
}

void TestSharedFile::firstWriteMakesTheFile()
{
    TestStore store;
    const QString inx = indexPath();
    ScriptedMessageBoxes boxes;
    QVERIFY(replaceSharedFile(inx, yearIndexTexts(u"請求書"_qs, kWhere), [](QStringList &lines) {
        [&] { QVERIFY(lines.isEmpty()); }();
        return prependNewRow(lines);
    }));
    QCOMPARE(TestStore::readBytes(inx), TestStore::windowsLines({kNewRow}));
    QCOMPARE(checkFileExist(getBakPath(inx)), 0);

    QStringList lines;
    QCOMPARE(readSharedFile(store.path(u"none.dst"_qs), lines, yearIndexTexts(u"請求書"_qs, kWhere)),
             SharedRead::Missing);
    QVERIFY(boxes.boxes.isEmpty());
}

void TestSharedFile::readerRestoresAMissingFileFromItsBackup()
{
    TestStore store;
    const QString inx = indexPath();
    // A Windows writer stopped between its two renames.
    TestStore::writeBytes(getBakPath(inx), TestStore::windowsLines(kOldRows));
    SharedFileTexts texts = yearIndexTexts(u"請求書"_qs, kWhere);
    texts.restored.log = u"請求書リスト読み出し表示->バックアップファイルを復元しました。\nCDlgMgSeikyu::loadIndexTable"_qs;
    BoxRecorder boxes(inx);

    QStringList lines;
    QCOMPARE(readSharedFile(inx, lines, texts), SharedRead::Read);
    QCOMPARE(lines, kOldRows);
    QCOMPARE(checkFileExist(inx), 1);
    QCOMPARE(checkFileExist(getBakPath(inx)), 0);
    QCOMPARE(checkFileExist(getLockPath(inx)), 0);
    QVERIFY(boxes.boxes.isEmpty());  // a reader reads on
    QCOMPARE(TestStore::errorLogs(), QStringList{texts.restored.log});
}

void TestSharedFile::writerRestoresAndStopsSoTheUserSavesAgain()
{
    TestStore store;
    const QString inx = indexPath();
    const QByteArray old = TestStore::windowsLines(kOldRows);
    TestStore::writeBytes(getBakPath(inx), old);
    BoxRecorder boxes(inx);

    bool edited = false;
    QVERIFY(!replaceSharedFile(inx, yearIndexTexts(u"請求書"_qs, kWhere), [&](QStringList &) {
        edited = true;
        return true;
    }));
    QVERIFY(!edited);
    QCOMPARE(TestStore::readBytes(inx), old);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, u"バックアップファイルを復元しました。"_qs);
    QCOMPARE(boxes.boxes[0].caption, u"システム障害回避"_qs);
    QCOMPARE(boxes.boxes[0].flags, unsigned(MB_OK | MB_ICONWARNING));
    QVERIFY(!boxes.boxes[0].lockHeld);
    QCOMPARE(TestStore::errorLogs(),
             QStringList{u"請求書バックアップファイルを復元しました [ Rename(bak->inx) ]\nCDlgSeikyuE::writeSkIndexFile"_qs});

    // Saving again now works on what is really stored.
    QVERIFY(replaceSharedFile(inx, yearIndexTexts(u"請求書"_qs, kWhere), prependNewRow));
    QCOMPARE(TestStore::readBytes(inx), TestStore::windowsLines(QStringList{kNewRow} + kOldRows));
}

enum Fault {
    FaultBusy,
    FaultFolderAtFile,
    FaultTmpIsFolder,
    FaultTextCp932Lacks,
    FaultBakIsFolder,
    FaultFolderInTheWay,
    FaultDiskFull,
    FaultHeldTooLong,
    FaultLockDiskFull,
    FaultStrayInStaleLock,
};

void TestSharedFile::failuresLeaveTheFileAsItWas_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("log");
    const QString tail = u"\nCDlgSeikyuE::writeSkIndexFile"_qs;
    QTest::newRow("another computer holds the lock")
        << int(FaultBusy) << "他の人が処理中につき、書込み出来ません、\nしばらくお待ち下さい・・・・・" << "処理中" << "";
    QTest::newRow("a folder where the file should be")
        << int(FaultFolderAtFile) << "inxファイルが開けませんでした！" << "ファイルオープン失敗"
        << u"請求書inxファイルオープン失敗 [ !Open(inx) ]"_qs + tail;
    QTest::newRow("the _tmp cannot be made")
        << int(FaultTmpIsFolder) << "TMPファイルが開けませんでした！" << "システム障害"
        << u"請求書TEMPファイルが開けませんでした [ !Open(tmp) ]"_qs + tail;
    QTest::newRow("a character Shift-JIS lacks")
        << int(FaultTextCp932Lacks) << "TMPファイルが開けませんでした！" << "システム障害"
        << u"請求書TEMPファイルが開けませんでした [ !Open(tmp) ]"_qs + tail;
    QTest::newRow("the old _bak cannot be deleted")
        << int(FaultBakIsFolder) << "bakファイルの削除に失敗しました。" << "システム障害回避"
        << u"請求書bakファイルの削除に失敗しました [ Remove(bak) ]"_qs + tail;
    QTest::newRow("the file cannot be replaced")
        << int(FaultFolderInTheWay) << "tmp->inxへの、リネームに失敗しました。" << "システム障害回避"
        << u"請求書tmp->inxへの、リネームに失敗しました [ Rename(tmp->inx) ]"_qs + tail;
    QTest::newRow("the disk is full")
        << int(FaultDiskFull) << "TMPファイルが開けませんでした！" << "システム障害"
        << u"請求書TEMPファイルが開けませんでした [ !Open(tmp) ]"_qs + tail;
    // Half a minute on: other computers may soon take the lock for abandoned.
    // The share was too slow: said so, naming no other computer.
    QTest::newRow("the lock was held too long to trust")
        << int(FaultHeldTooLong)
        << "共有フォルダの応答が遅いため、書込みを中止しました。\n書込みは行われていません、もう一度保存して下さい。"
        << "システム障害回避" << u"請求書書込みに時間がかかり、ロックの保持期限が切れました [ Lock(inx) ]"_qs + tail;
    // Nobody else is at work: said at once, naming the lock folder (%1).
    QTest::newRow("the disk refuses the lock folder")
        << int(FaultLockDiskFull)
        << "ディスクの空き容量が不足しているため、ロックフォルダを作成出来ませんでした。\n->%1\n"
           "処理は行われていません。空き容量を確保してから、もう一度やり直して下さい。"
        << "ディスク容量不足" << u"ディスクの空き容量が不足し、ロックフォルダを作成出来ませんでした [ Mkdir(lock) ]\n%1"_qs;
    QTest::newRow("a stale lock folder holds a file")
        << int(FaultStrayInStaleLock)
        << "ロックフォルダの中に、ファイルなどが入っているため、処理出来ません。\n->%1\n"
           "他の人が処理中なのではありません（処理中のロックフォルダは空です）。\n"
           "このフォルダの中身を確認して取り除いてから、もう一度やり直して下さい。"
        << "システム障害回避" << u"古いロックフォルダに、ロック以外のものが入っています [ List(lock) ]\n%1"_qs;
}

void TestSharedFile::failuresLeaveTheFileAsItWas()
{
    QFETCH(int, fault);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QString, log);
    TestStore store;
    const QString inx = indexPath();
    if (text.contains(u"%1"))
        text = text.arg(getLockPath(inx));
    if (log.contains(u"%1"))
        log = log.arg(getLockPath(inx));
    std::unique_ptr<TinyDisk> disk;
    if (fault == FaultDiskFull) {
        if (TestStore::share())
            QSKIP("the full disk is a local mount");
        disk = std::make_unique<TinyDisk>(getParentPath(inx));
        if (!disk->isMounted())
            QSKIP("a small file system cannot be mounted here (needs root)");
    }
    QByteArray before = TestStore::windowsLines(kOldRows);
    TestStore::writeBytes(inx, before);
    if (disk)
        TinyDisk::fillUp(getParentPath(inx) + u"/filler"_qs);
    int pauses = 0;
    const platform::PauseSeam::Installer countPauses([&](int) { ++pauses; });
    const platform::WriteFaultSeam::Installer lockRefused([&](platform::WriteStep step, const QString &path) {
        return fault == FaultLockDiskFull && step == platform::WriteStep::MakeFolder && path == getLockPath(inx) ? ENOSPC : 0;
    });
    std::optional<ServerClockSeam::Installer> staleLater;

    QStringList lines = QStringList{kNewRow} + kOldRows;
    switch (Fault(fault)) {
    case FaultBusy:
        QVERIFY(lockFile(inx));
        break;
    case FaultFolderAtFile:
    case FaultFolderInTheWay:
        QVERIFY(TestStore::removeSoon(inx));
        QVERIFY(QDir().mkpath(inx + u"/keep"_qs));
        before.clear();
        break;
    case FaultTmpIsFolder:  // made once the writer's name is known
    case FaultDiskFull:
    case FaultHeldTooLong:
    case FaultLockDiskFull:
        break;
    case FaultStrayInStaleLock:
        QVERIFY(QDir().mkpath(getLockPath(inx)));
        TestStore::writeBytes(getLockPath(inx) + u"/memo.txt"_qs, "memo");
        staleLater.emplace([](const QDateTime &t) { return t.addSecs(61); });
        break;
    case FaultTextCp932Lacks:
        lines[0] += u"\t寿司🍣"_qs;
        break;
    case FaultBakIsFolder:
        QVERIFY(QDir().mkpath(getBakPath(inx) + u"/x"_qs));
        break;
    }

    BoxRecorder boxes(inx);
    bool done = false;
    {
        SharedFile file(inx, yearIndexTexts(u"請求書"_qs, kWhere));
        if (file.lock()) {
            if (fault == FaultTmpIsFolder)
                QVERIFY(QDir().mkpath(getTmpPath(inx) + u'.' + lockToken(inx) + u"/x"_qs));
            QStringList old;
            std::optional<platform::ClockSeam::Installer> later;
            if (fault == FaultHeldTooLong) {
                const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(30);
                later.emplace([at] { return at; });
            }
            // The replace-only path is the one the settings dialog takes.
            if (fault == FaultFolderInTheWay || file.readForWrite(old) == SharedFile::Read)
                done = file.replace(lines);
            QVERIFY(!file.isLocked());
        }
    }
    if (fault == FaultBusy) {
        QCOMPARE(pauses, 19);
        unlockFile(inx);
    }
    if (fault == FaultLockDiskFull || fault == FaultStrayInStaleLock)
        QCOMPARE(pauses, 0);

    QVERIFY(!done);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, text);
    QCOMPARE(boxes.boxes[0].caption, caption);
    // (When busy, the lock is the other computer's; one held past its lease is
    // left to go stale, as another computer may be breaking it; a stale one
    // that holds a file is nobody's, and stays.)
    if (fault != FaultBusy && fault != FaultHeldTooLong && fault != FaultStrayInStaleLock)
        QVERIFY2(!boxes.boxes[0].lockHeld, "the box came before the lock was given back");
    QStringList logs = log.isEmpty() ? QStringList() : QStringList{log};
    if (fault == FaultHeldTooLong)  // its lock, left to go stale
        logs << u"ロックフォルダの保持期限が過ぎたため、削除しませんでした [ Lease(lock) ]\n"_qs + getLockPath(inx);
    QCOMPARE(TestStore::errorLogs(), logs);
    if (!before.isEmpty())
        QCOMPARE(TestStore::readBytes(inx), before);
    QCOMPARE(checkFileExist(getLockPath(inx)), fault == FaultHeldTooLong || fault == FaultStrayInStaleLock ? 2 : 0);
    if (fault != FaultTmpIsFolder)
        QCOMPARE(TestStore::temporariesOf(inx), QStringList());
}

void TestSharedFile::leftoverOfAKilledWriterIsRecovered()
{
    TestStore store;
    const QString inx = indexPath();
    const QByteArray old = TestStore::windowsLines(kOldRows);
    TestStore::writeBytes(inx, old);
    // A writer died while writing its temporary files, holding the lock.
    QString token;
    QVERIFY(lockFile(inx, &token));
    TestStore::writeBytes(getTmpPath(inx) + u'.' + token, old.left(old.size() / 2));
    TestStore::writeBytes(getTmpPath(getBakPath(inx)) + u'.' + token, old);
    // A Windows computer's own temporary file is none of ours.
    TestStore::writeBytes(getTmpPath(inx), "windows");
    const ServerClockSeam::Installer later([](const QDateTime &t) { return t.addSecs(61); });
    ScriptedMessageBoxes boxes;

    QStringList lines;
    QCOMPARE(readSharedFile(inx, lines, yearIndexTexts(u"請求書"_qs, kWhere)), SharedRead::Read);
    QCOMPARE(lines, kOldRows);
    QCOMPARE(TestStore::temporariesOf(inx), QStringList{getTmpPath(inx).section(u'/', -1)});  // swept
    QVERIFY(replaceSharedFile(inx, yearIndexTexts(u"請求書"_qs, kWhere), prependNewRow));
    QCOMPARE(TestStore::readBytes(inx), TestStore::windowsLines(QStringList{kNewRow} + kOldRows));
    QCOMPARE(TestStore::readBytes(getBakPath(inx)), old);
    QCOMPARE(TestStore::readBytes(getTmpPath(inx)), QByteArray("windows"));
    QVERIFY(boxes.boxes.isEmpty());
}

void TestSharedFile::stalledWriterNeverOverwritesALaterSave_data()
{
    QTest::addColumn<bool>("lockTaken");
    QTest::newRow("the lock was broken and taken by another computer") << true;
    QTest::newRow("the file was replaced under the lock") << false;
}

void TestSharedFile::stalledWriterNeverOverwritesALaterSave()
{
    QFETCH(bool, lockTaken);
    TestStore store;
    const QString inx = indexPath();
    const QByteArray old = TestStore::windowsLines(kOldRows);
    TestStore::writeBytes(inx, old);
    const QString otherRow = u"0\tS26-121303\t2026\t12月13日\t山田\t能登商店\t様"_qs;
    BoxRecorder boxes(inx);

    // Computer A takes the lock and reads, then stalls.
    SharedFile a(inx, yearIndexTexts(u"請求書"_qs, kWhere));
    QVERIFY(a.lock());
    QStringList lines;
    QCOMPARE(a.readForWrite(lines), SharedFile::Read);

    // Meanwhile computer B saves and is told so.
    const QString seenByB = TestStore::onSecondComputer(inx);
    if (lockTaken) {
        const ServerClockSeam::Installer later([](const QDateTime &t) { return t.addSecs(61); });
        QVERIFY(replaceSharedFile(seenByB, yearIndexTexts(u"請求書"_qs, kWhere), [&](QStringList &l) {
            l.prepend(otherRow);
            return true;
        }));
    } else {
        // (as a computer that keeps no lock would)
        // (a share refuses for a moment while A's client still closes the file)
        TestStore::writeBytes(seenByB + u".other"_qs, TestStore::windowsLines(QStringList{otherRow} + kOldRows));
        bool replaced = false;
        for (int i = 0; i < 40 && !(replaced = platform::replaceFile(seenByB + u".other"_qs, seenByB)); ++i)
            QThread::msleep(100);
        QVERIFY(replaced);
    }
    // (read as stored: A's client may still cut a read at the size it knew)
    const QByteArray saved = TestStore::readBytes(TestStore::asStored(inx));
    const QByteArray savedBak = TestStore::readBytes(TestStore::asStored(getBakPath(inx)));
    QCOMPARE(saved, TestStore::windowsLines(QStringList{otherRow} + kOldRows));

    // A wakes: its older view is not put back, and it says so.
    lines.prepend(kNewRow);
    QVERIFY(!a.replace(lines));
    QCOMPARE(TestStore::readBytes(TestStore::asStored(inx)), saved);
    QCOMPARE(TestStore::readBytes(TestStore::asStored(getBakPath(inx))), savedBak);
    QCOMPARE(TestStore::temporariesOf(inx), QStringList());
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, lockTaken ? yearIndexTexts(u"請求書"_qs, kWhere).takenOver.text
                                            : u"tmp->inxへの、リネームに失敗しました。"_qs);
    QCOMPARE(checkFileExist(TestStore::asStored(getLockPath(inx))), 0);  // (past A's client's look)
}

void TestSharedFile::readerWaitsForAWriterBetweenItsTwoSteps()
{
    TestStore store;
    const QString inx = indexPath();
    const QByteArray old = TestStore::windowsLines(kOldRows);
    const QByteArray fresh = TestStore::windowsLines(QStringList{kNewRow} + kOldRows);
    // A writer that replaces in two steps has deleted the file and is about
    // to rename its new one in; the new content must win over the backup.
    TestStore::writeBytes(getBakPath(inx), old);
    TestStore::writeBytes(inx + u".new"_qs, fresh);
    int pauses = 0;
    // The first read: the writer's rename comes in the third pause; the
    // second: the rest of a cut line comes in the second.
    int actAt = 3;
    const platform::PauseSeam::Installer meanwhile([&](int) {
        if (++pauses != actAt)
            return;
        if (actAt == 3)
            QVERIFY(platform::renameFile(inx + u".new"_qs, inx));
        else
            TestStore::writeBytes(inx, fresh);
    });
    ScriptedMessageBoxes boxes;

    QStringList lines;
    QCOMPARE(readSharedFile(inx, lines, yearIndexTexts(u"請求書"_qs, kWhere)), SharedRead::Read);
    QCOMPARE(lines, QStringList{kNewRow} + kOldRows);
    QCOMPARE(TestStore::readBytes(inx), fresh);
    QCOMPARE(TestStore::readBytes(getBakPath(inx)), old);  // not restored over it
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(TestStore::errorLogs(), QStringList());

    // A last line without a line end (as other programs leave one) is the
    // last line of a whole file: read at once, no waiting.
    TestStore::writeBytes(inx, fresh.left(fresh.size() - 2));
    pauses = 0;
    actAt = 0;
    QCOMPARE(readSharedFile(inx, lines, yearIndexTexts(u"請求書"_qs, kWhere)), SharedRead::Read);
    QCOMPARE(lines, QStringList{kNewRow} + kOldRows);
    QCOMPARE(pauses, 0);
}

void TestSharedFile::otherComputerWaitsForAWriterBetweenItsTwoSteps_data()
{
    QTest::addColumn<int>("lookUp");
    QTest::newRow("number proposal") << 0;
    QTest::newRow("number test") << 1;
    QTest::newRow("shared read") << 2;
}

// Computer B has just looked at the index (its share's client keeps that it
// was there) when computer A takes its first step of a replace. B's look-up
// must wait for A's second step, not take the file for unreadable.
void TestSharedFile::otherComputerWaitsForAWriterBetweenItsTwoSteps()
{
    QFETCH(int, lookUp);
    TestStore store;
    const QString inx = indexPath();
    const QString inxOfB = TestStore::onSecondComputer(inx);
    const QString taken = CCommonMdb::numberPrefix(u'S') + u"01"_qs;
    const QStringList rows = {u"1\t"_qs + taken + u"\t2026\t12月13日\t山田\t能登商店\t様"_qs};
    const QByteArray old = TestStore::windowsLines(rows);
    const QByteArray fresh = TestStore::windowsLines(QStringList{kNewRow} + rows);
    TestStore::writeBytes(inx, old);
    QCOMPARE(checkFileExist(inxOfB), 1);
    QVERIFY(platform::renameFile(inx, getBakPath(inx)));
    TestStore::writeBytes(inx + u".new"_qs, fresh);
    int pauses = 0;
    const platform::PauseSeam::Installer meanwhile([&](int) {
        if (++pauses == 3)
            QVERIFY(platform::renameFile(inx + u".new"_qs, inx));
    });
    ScriptedMessageBoxes boxes;

    switch (lookUp) {
    case 0:
        QCOMPARE(CCommonMdb::getOriginNumberM(inxOfB, u'S'), CCommonMdb::numberPrefix(u'S') + u"02"_qs);
        break;
    case 1: {
        bool ok = false;
        QVERIFY(CCommonMdb::isNumberExist(inxOfB, u"S26-121303"_qs, &ok));
        QVERIFY(ok);
        break;
    }
    default: {
        QStringList lines;
        QCOMPARE(readSharedFile(inxOfB, lines, yearIndexTexts(u"請求書"_qs, kWhere)), SharedRead::Read);
        QCOMPARE(lines, QStringList{kNewRow} + rows);
    }
    }
    QVERIFY(pauses >= 3);
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(TestStore::readBytes(TestStore::asStored(getBakPath(inx))), old);  // not restored over it
}

void TestSharedFile::writerReadsWhatAnotherComputerJustStored()
{
    TestStore store;
    const QString inx = indexPath();
    const QByteArray old = TestStore::windowsLines(kOldRows);
    TestStore::writeBytes(inx, old);
    const QString rowOfA = u"0\tS26-121304\t2026\t12月13日\t山田\t能登商店\t様"_qs;
    const SharedFileTexts texts = yearIndexTexts(u"請求書"_qs, kWhere);
    ScriptedMessageBoxes boxes;

    // Computer B adds a row at the end, so that the old content is a
    // beginning of the new one that ends with a whole line. Just before,
    // computer A looked at the file (as its number proposal does); a share's
    // client keeps what it saw for a moment.
    QVERIFY(replaceSharedFile(TestStore::onSecondComputer(inx), texts, [&](QStringList &lines) {
        [&] { QCOMPARE(QFileInfo(inx).size(), qint64(old.size())); }();
        lines.append(kNewRow);
        return true;
    }));

    // A writes at once: it works on what B stored and loses none of it.
    QStringList seen;
    QVERIFY(replaceSharedFile(inx, texts, [&](QStringList &lines) {
        seen = lines;
        lines.append(rowOfA);
        return true;
    }));
    QCOMPARE(seen, kOldRows + QStringList{kNewRow});
    QCOMPARE(TestStore::readBytes(TestStore::asStored(inx)),
             TestStore::windowsLines(kOldRows + QStringList{kNewRow, rowOfA}));
    QVERIFY(boxes.boxes.isEmpty());
}

void TestSharedFile::unchangedLinesKeepTheirStoredBytes_data()
{
    QTest::addColumn<QByteArray>("stored");
    // Codes that decode to the same character as a standard twin: written
    // from the text, they would come back as the twin.
    QTest::newRow("NEC-selected ED40 (twin FA5C)") << QByteArray("\xED\x40");
    QTest::newRow("NEC-selected EEC8 (twin FBE4)") << QByteArray("\xEE\xC8");
    QTest::newRow("row 87 8790 (twin 81E0)") << QByteArray("\x87\x90");
    // A lone lead byte carried through, then ED40: as text written back
    // "EE FA 5C", which reads as another character and a backslash.
    QTest::newRow("carried byte before ED40") << QByteArray("a\xEE\xED\x40" "b");
}

void TestSharedFile::unchangedLinesKeepTheirStoredBytes()
{
    QFETCH(QByteArray, stored);
    QVERIFY(sjis::encode(sjis::decode(stored)) != stored);  // the case is real
    TestStore store;
    const QString file = workPaths().inf + u"/Unit.dst"_qs;
    const SharedFileTexts texts = yearIndexTexts(u"単位"_qs, kWhere);
    const QByteArray tail = "\x8E\xAE\r\n" + stored + "\r\n";   // 式, then the line
    TestStore::writeBytes(file, "\x8C\xC2\r\n" + tail);              // 個
    ScriptedMessageBoxes boxes;

    // A writer that reads first and changes the first line.
    QVERIFY(replaceSharedFile(file, texts, [](QStringList &lines) {
        lines[0] = u"台"_qs;
        return true;
    }));
    QCOMPARE(TestStore::readBytes(file), "\x91\xE4\r\n" + tail);

    // One that writes the whole list it showed, without reading again.
    {
        SharedFile writer(file, texts);
        QVERIFY(writer.lock());
        QVERIFY(writer.replace({u"本"_qs, u"式"_qs, sjis::decode(stored)}));
    }
    QCOMPARE(TestStore::readBytes(file), "\x96\x7B\r\n" + tail);

    // The profile: a key written, the other lines as they were.
    const QString ini = store.path(u"ソルベック/CommonPath.ini"_qs);
    const QByteArray other = "[Set]\r\nSign=" + stored + "\r\n";
    TestStore::writeBytes(ini, other + "ReceptF=x\r\n");
    QVERIFY(IniProfile(ini).writeString(kSecSet, u"ReceptF"_qs, u"y"_qs));
    QCOMPARE(TestStore::readBytes(ini), other + "ReceptF=y\r\n");
    QVERIFY(boxes.boxes.isEmpty());
}

void TestSharedFile::lookAsItIsNeverRestores()
{
    TestStore store;
    const QString inx = indexPath();
    const QByteArray old = TestStore::windowsLines(kOldRows);
    TestStore::writeBytes(getBakPath(inx), old);
    int pauses = 0;
    const platform::PauseSeam::Installer countPauses([&](int) { ++pauses; });
    ScriptedMessageBoxes boxes;

    SharedFile look(inx, yearIndexTexts(u"請求書"_qs, kWhere));
    QStringList lines;
    QCOMPARE(look.readAsItIs(lines), SharedFile::Missing);
    QVERIFY(lines.isEmpty());
    QCOMPARE(pauses, 20);  // the 2 s a writer between its two steps gets
    QCOMPARE(checkFileExist(inx), 0);
    QCOMPARE(TestStore::readBytes(getBakPath(inx)), old);
    QCOMPARE(TestStore::errorLogs(), QStringList());
    QVERIFY(boxes.boxes.isEmpty());
}

void TestSharedFile::wholeReadsOfEverySize_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("one byte") << 1;
    QTest::newRow("a page less one") << 4095;
    QTest::newRow("a page") << 4096;
    QTest::newRow("sixteen pages and one") << 65537;
    QTest::newRow("a large year") << 3 * 1024 * 1024 + 13;
}

// A read is every byte of the file, whatever its size and wherever the
// buffer's pages start, into a fresh buffer and into one that held a larger
// file before.
void TestSharedFile::wholeReadsOfEverySize()
{
    QFETCH(int, size);
    TestStore store;
    const QString inx = indexPath();
    QByteArray content(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        content[i] = char("\x90\xAC\t0123456789\r\n"[i % 15]);
    TestStore::writeBytes(inx, content);
    QByteArray fresh;
    QByteArray used(size + 100000, 'x');
    for (QByteArray *bytes : {&fresh, &used}) {
        SharedFile file(inx, yearIndexTexts(u"請求書"_qs, kWhere));
        QCOMPARE(file.readForRead(*bytes), SharedFile::Read);
        QCOMPARE(bytes->size(), content.size());
        QVERIFY(*bytes == content);
    }
}

void TestSharedFile::standardTextsOfYearIndexes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("log");
    const SharedFileTexts t = yearIndexTexts(u"見積書"_qs, u"CDlgMitumoriE::writeSkIndexFile"_qs);
    const auto row = [](const char *name, const StoreMessage &m) {
        QTest::newRow(name) << m.text << m.caption << m.log;
    };
    row("restored", t.restored);
    row("restore failed", t.restoreFailed);
    row("remove bak", t.removeBakFailed);
    row("rename tmp", t.renameFailed);
    row("taken over", t.takenOver);
    row("taken over, maybe written", t.takenOverUnsure);
}

void TestSharedFile::standardTextsOfYearIndexes()
{
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QString, log);
    static const QMap<QString, QStringList> expected = {
        {u"restored"_qs, {u"バックアップファイルを復元しました。"_qs, u"システム障害回避"_qs,
                          u"見積書バックアップファイルを復元しました [ Rename(bak->inx) ]\nCDlgMitumoriE::writeSkIndexFile"_qs}},
        {u"restore failed"_qs, {u"システム障害が発生しました。"_qs, u"システム障害"_qs,
                                u"見積書バックアップファイルの復元 [ Rename(bak->inx) ] に失敗\nCDlgMitumoriE::writeSkIndexFile"_qs}},
        {u"remove bak"_qs, {u"bakファイルの削除に失敗しました。"_qs, u"システム障害回避"_qs,
                            u"見積書bakファイルの削除に失敗しました [ Remove(bak) ]\nCDlgMitumoriE::writeSkIndexFile"_qs}},
        {u"rename tmp"_qs, {u"tmp->inxへの、リネームに失敗しました。"_qs, u"システム障害回避"_qs,
                            u"見積書tmp->inxへの、リネームに失敗しました [ Rename(tmp->inx) ]\nCDlgMitumoriE::writeSkIndexFile"_qs}},
        {u"taken over"_qs,
         {u"書込み中に、他のコンピュータがファイルの処理を引き継ぎました。\n書込みは行われていません、もう一度保存して下さい。"_qs,
          u"システム障害回避"_qs,
          u"見積書書込み中に、他のコンピュータがファイルの処理を引き継ぎました [ Lock(inx) ]\nCDlgMitumoriE::writeSkIndexFile"_qs}},
        {u"taken over, maybe written"_qs,
         {u"書込み中に、他のコンピュータがファイルの処理を引き継ぎました。\n保存されたかどうか確認出来ませんでした。\n"
          u"一覧を開き直して確認してから、保存して下さい。"_qs,
          u"システム障害回避"_qs,
          u"見積書書込み中に、他のコンピュータがファイルの処理を引き継ぎました、保存の確認が出来ません [ Lock(inx) ]\n"
          u"CDlgMitumoriE::writeSkIndexFile"_qs}},
    };
    const QStringList want = expected.value(QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(QStringList({text, caption, log}), want);
}

void TestSharedFile::aStepWithoutSaveSaysItsOwnWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    SharedFileTexts t = yearIndexTexts(u"見積書"_qs, u"CDlgMgMitumori::deleteSkIndexIDFile"_qs);
    sayInTermsOfStep(t, {u"削除は行われていません、"_qs, u"削除されたかどうか"_qs});
    const QString silent = u"共有フォルダが応答しませんでした。\n"_qs;
    const QString again = u"削除は行われていません、もう一度やり直して下さい。"_qs;
    const QString notKnown = u"削除されたかどうか確認出来ませんでした。\n一覧を開き直して確認して下さい。"_qs;
    const QString takenOver = u"書込み中に、他のコンピュータがファイルの処理を引き継ぎました。\n"_qs;
    const auto row = [](const char *name, const StoreMessage &m, const QString &expected) {
        QTest::newRow(name) << m.text << expected;
    };
    row("unanswered read", t.unansweredRead, silent + again);
    row("unanswered write", t.unansweredWrite, silent + again);
    row("unanswered temporary", t.unansweredTmp, silent + again);
    row("unanswered backup", t.unansweredBackup, silent + again);
    row("taken over", t.takenOver, takenOver + again);
    row("lease run out", t.leaseRunOut, u"共有フォルダの応答が遅いため、書込みを中止しました。\n"_qs + again);
    row("unanswered after placing", t.unansweredUnsure, silent + notKnown);
    row("rename not known", t.placedUnsure, silent + notKnown);
    row("taken over after placing", t.takenOverUnsure, takenOver + notKnown);
    row("lease run out after placing", t.leaseRunOutUnsure, u"共有フォルダの応答が遅いため、\n"_qs + notKnown);
    row("the block look unanswered", unansweredStepMessage({u"削除は行われていません、"_qs, {}}, u"log"_qs),
        silent + again);
}

// The boxes of a step whose window has no 保存 (a list's delete, 提出) say
// what was not done and to do it again, or that whether it was done is not
// known and to reopen the list: never to save.
void TestSharedFile::aStepWithoutSaveSaysItsOwnWords()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// Every name a replace makes in the folder, as the server sees it: the file,
// its "_bak" and lock, and the writer's own temporaries, which the sweep and
// the backup know. A share without hard links has the previous content
// copied; a copy routine's temporary of its own name would stay behind for
// good when the computer is killed amid it.
void TestSharedFile::writerMakesNoNamesButItsOwn()
{
    TestStore store;
    const QString inx = indexPath();
    TestStore::writeBytes(inx, TestStore::windowsLines(kOldRows));
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watch >= 0);
    const QString folder = TestStore::asStored(getParentPath(inx));
    QVERIFY(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO) >= 0);
    {
        ScriptedMessageBoxes boxes;
        QVERIFY(replaceSharedFile(inx, yearIndexTexts(u"請求書"_qs, kWhere), prependNewRow));
    }
    QStringList made;
    alignas(struct inotify_event) char events[8192];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
        for (const char *at = events; at < events + n;) {
            const auto *e = reinterpret_cast<const struct inotify_event *>(at);
            if (e->len > 0)
                made << QFile::decodeName(e->name);
            at += sizeof(struct inotify_event) + e->len;
        }
    }
    ::close(watch);
    QVERIFY(made.contains(u"Sk.inx"_qs));
    for (const QString &name : std::as_const(made)) {
        QVERIFY2(name == u"Sk.inx" || name == u"Sk.inx_bak" || name == u"Sk.inx_lock" || isWriterTemporary(name),
                 qPrintable(name));
    }
    QCOMPARE(TestStore::readBytes(TestStore::asStored(getBakPath(inx))), TestStore::windowsLines(kOldRows));
}

void TestSharedFile::aRenameWhoseReplyIsLostCountsAsDone_data()
{
    QTest::addColumn<bool>("backup");  // the rename of the kept content over "_bak", else of the new content
    QTest::newRow("the new content's rename") << false;
    QTest::newRow("the kept content's rename") << true;
}

// A share may carry a rename out and lose its reply. Any shared file's
// writer (here the customer file's texts, which know no share) finds its
// bytes where they were to go and goes on, as after a rename that answered.
void TestSharedFile::aRenameWhoseReplyIsLostCountsAsDone()
{
    QFETCH(bool, backup);
    TestStore store;
    const QString file = getParentPath(indexPath()) + u"/Tokuisaki.dst"_qs;
    QDir().mkpath(getParentPath(file));
    const QByteArray before = TestStore::windowsLines(kOldRows);
    TestStore::writeBytes(file, before);
    ScriptedMessageBoxes boxes;
    const QString target = backup ? getBakPath(file) : file;
    int lost = 0;
    const PlacingRenameSeam::Installer share([&](const QString &from, const QString &to) {
        if (to != target || lost++)
            return 0;
        [&] { QVERIFY(platform::replaceFile(from, to)); }();
        return EIO;
    });
    SharedFileTexts texts;
    texts.renameFailed = {u"tmp->TKへの、リネームに失敗しました。"_qs, u"システム障害回避"_qs, MB_OK | MB_ICONWARNING, {}};
    texts.backupFailed = texts.renameFailed;
    QVERIFY(replaceSharedFile(file, texts, prependNewRow));
    QCOMPARE(lost, 1);
    QCOMPARE(TestStore::readBytes(file), TestStore::windowsLines(QStringList{kNewRow} + kOldRows));
    QCOMPARE(TestStore::readBytes(getBakPath(file)), before);
    QCOMPARE(TestStore::temporariesOf(file), QStringList());
    QCOMPARE(checkFileExist(getLockPath(file)), 0);
    QCOMPARE(boxes.boxes.size(), 0);
}


void TestSharedFile::aRefusedLookIsNoMissingFile_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("withBak");  // a "_bak" stands beside the file, its looks refused too
    QTest::addColumn<QString>("step");
    for (const auto &[name, error] : {std::pair{"EACCES", EACCES}, std::pair{"EPERM", EPERM}}) {
        for (const bool withBak : {false, true}) {
            for (const QString &step : {u"read"_qs, u"look as it is"_qs, u"write"_qs, u"write without reading"_qs}) {
                const QString row = QString::fromLatin1(name) + (withBak ? u", with its _bak, "_qs : u", "_qs) + step;
                QTest::newRow(qPrintable(row)) << error << withBak << step;
            }
        }
    }
}

// A look at the file (and its "_bak") that the share refused says nothing
// of whether it is there: the file is one that cannot be read, with its own
// box, never a missing one whose emptiness a writer puts over what stands.
void TestSharedFile::aRefusedLookIsNoMissingFile()
{
    QFETCH(int, error);
    QFETCH(bool, withBak);
    QFETCH(QString, step);
    TestStore store;
    const QString inx = indexPath();
    const QByteArray stored = TestStore::windowsLines(kOldRows);
    TestStore::writeBytes(inx, stored);
    if (withBak)
        TestStore::writeBytes(getBakPath(inx), TestStore::windowsLines({kOldRows[1]}));
    const QMap<QString, QByteArray> before = [&] {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(getParentPath(inx)).entryList(QDir::Files))
            files.insert(name, TestStore::readBytes(getParentPath(inx) + u'/' + name));
        return files;
    }();
    BoxRecorder boxes(inx);
    const platform::PauseSeam::Installer quick([](int) {});
    bool done = false;
    {
        const platform::FileStatusSeam::Installer share(
            [&](const QString &path) { return path == inx || path == getBakPath(inx) ? error : 0; });
        const SharedFileTexts texts = yearIndexTexts(u"請求書"_qs, kWhere);
        QStringList lines;
        if (step == u"read") {
            QCOMPARE(readSharedFile(inx, lines, texts), SharedRead::Failed);
        } else if (step == u"look as it is") {
            SharedFile look(inx, texts);
            QCOMPARE(look.readAsItIs(lines), SharedFile::Failed);
        } else if (step == u"write") {
            done = replaceSharedFile(inx, texts, prependNewRow);
        } else {
            SharedFile file(inx, texts);
            QVERIFY(file.lock());
            done = file.replace(QStringList{kNewRow});
            QVERIFY(!file.isLocked());
        }
        QVERIFY(lines.isEmpty());
    }
    QVERIFY(!done);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, u"inxファイルが開けませんでした！"_qs);
    QVERIFY(!boxes.boxes[0].lockHeld);
    QMap<QString, QByteArray> after;
    for (const QString &name : QDir(getParentPath(inx)).entryList(QDir::Files))
        after.insert(name, TestStore::readBytes(getParentPath(inx) + u'/' + name));
    QCOMPARE(after, before);
    QCOMPARE(checkFileExist(getLockPath(inx)), 0);
}

QTEST_GUILESS_MAIN(TestSharedFile)

#include "tst_sharedfile.moc"
