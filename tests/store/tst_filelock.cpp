// Lock folders beside shared files, and the file routines of the backup.
#include "store/filelock.h"

#include "helper_store.h"

#include "platform/core/fileops.h"

#include <QFileInfo>

using platform::createFolder;

namespace {

// Counts the waits instead of sleeping, while it lives; `onPause` may act
// for the other computer in between.
struct PauseLog {
    explicit PauseLog(std::function<void(int)> onPause = {})
        : installer([this, onPause](int ms) {
              ++count;
              totalMs += ms;
              if (onPause)
                  onPause(count);
          })
    {
    }
    int count = 0;
    int totalMs = 0;
    const platform::PauseSeam::Installer installer;
};

void touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    TestStore::writeBytes(path, bytes);
}

// Every file below the folder with its content, for comparing two trees.
QMap<QString, QByteArray> treeContents(const QString &root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        out.insert(p.mid(root.size()), TestStore::readBytes(p));
    }
    return out;
}

} // namespace

class TestFileLock : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SOLBECK_SHARE_INIT(m_share); }
    void cleanupTestCase()
    {
        TestStore::useShare(nullptr);
        m_share.reset();
    }
    void lockAgeDecidesBreakOrWait_data();
    void lockAgeDecidesBreakOrWait();
    void waitingCallGetsTheReleasedLock();
    void lockLeftAsAFile();
    void unlockWithoutLockChangesNothing();
    void onlyOneBreakerTakesAnAbandonedLock();
    void unlockReportsALockItCannotRemove();
    void parentPath_data();
    void parentPath();
    void copyByShellCopiesFilesAndTreesKeepingTimes();
    void deleteFolderTreeNeverFollowsLinks();
    void deleteHelpersMakeReadOnlyFilesGo();
    void mirrorMakesTheBackupEqualAndCopiesOnlyChanges();
    void forcedDeleteNeverFollowsLinks();
    void userSpaceMountIsRecognised();

private:
    std::unique_ptr<SambaShare> m_share;
};

namespace {
// A folder of the data store's root: on the share when the test runs there.
QString storeRoot() { return getParentPath(workPaths().dataFolder); }
} // namespace

void TestFileLock::lockAgeDecidesBreakOrWait_data()
{
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("pauses");
    QTest::newRow("held now") << 0 << false << 19;
    QTest::newRow("59 s old") << 59 << false << 19;
    QTest::newRow("exactly 60 s") << 60 << false << 19;
    QTest::newRow("61 s old") << 61 << true << 0;
    QTest::newRow("an hour old") << 3600 << true << 0;
}

void TestFileLock::lockAgeDecidesBreakOrWait()
{
    QFETCH(int, ageSeconds);
    QFETCH(bool, taken);
    QFETCH(int, pauses);
    TestStore store;
    const QString file = storeRoot() + u"/Sk.inx"_qs;
    QVERIFY(createFolder(getLockPath(file)));  // another computer's lock
    const QDateTime lockedAt = platform::creationTime(getLockPath(file));
    QVERIFY(lockedAt.isValid());
    const platform::ClockSeam::Installer clock([=] { return lockedAt.addSecs(ageSeconds); });
    PauseLog log;

    QCOMPARE(lockFile(file), taken);
    QCOMPARE(log.count, pauses);
    QCOMPARE(log.totalMs, pauses * 500);           // at most 9.5 s of waiting
    QCOMPARE(checkFileExist(getLockPath(file)), 2);  // ours now, or still theirs
    if (taken) {
        // A fresh lock was made: it is younger than the broken one.
        QVERIFY(platform::creationTime(getLockPath(file)) >= lockedAt);
    }
}

void TestFileLock::waitingCallGetsTheReleasedLock()
{
    TestStore store;
    const QString file = storeRoot() + u"/Tokuisaki.dst"_qs;
    QVERIFY(lockFile(file));
    // The holder finishes while we wait in our third pause.
    PauseLog log([&](int n) {
        if (n == 3)
            unlockFile(file);
    });
    QVERIFY(lockFile(file));
    QCOMPARE(log.count, 3);
    QVERIFY(unlockFile(file));
    QCOMPARE(checkFileExist(getLockPath(file)), 0);
}

void TestFileLock::lockLeftAsAFile()
{
    TestStore store;
    const QString file = storeRoot() + u"/Unit.dst"_qs;
    touch(getLockPath(file));
    const QDateTime madeAt = platform::creationTime(getLockPath(file));
    PauseLog log;
    int age = 30;
    const platform::ClockSeam::Installer clock([&] { return madeAt.addSecs(age); });
    QVERIFY(!lockFile(file));  // young: it counts as held
    QCOMPARE(checkFileExist(getLockPath(file)), 1);

    age = 61;
    QVERIFY(lockFile(file));   // old: deleted, and the folder taken
    QCOMPARE(checkFileExist(getLockPath(file)), 2);
    QVERIFY(unlockFile(file));

    touch(getLockPath(file));
    QVERIFY(unlockFile(file));  // a file of the lock's name goes too
    QCOMPARE(checkFileExist(getLockPath(file)), 0);
}

void TestFileLock::unlockWithoutLockChangesNothing()
{
    TestStore store;
    const QString file = storeRoot() + u"/Sign.dst"_qs;
    touch(file, "山田");
    QVERIFY(unlockFile(file));
    QCOMPARE(checkFileExist(getLockPath(file)), 0);
    QCOMPARE(TestStore::readBytes(file), QByteArray("山田"));
}

void TestFileLock::onlyOneBreakerTakesAnAbandonedLock()
{
    TestStore store;
    const QString file = storeRoot() + u"/Sk.inx"_qs;
    const QString lock = getLockPath(file);
    // A computer died holding the lock a long time ago.
    QVERIFY(createFolder(lock));
    QVERIFY(createFolder(lock + u"/holder.dead"_qs));
    const QDateTime lockedAt = platform::creationTime(lock);
    PauseLog log;

    // Computer B finds it old; as B reads the clock, computer A breaks it
    // and takes a fresh lock.
    QString tokenA;
    bool aTook = false, inA = false;
    const platform::ClockSeam::Installer clock([&] {
        if (!inA && !aTook) {
            inA = true;
            aTook = lockFile(file, &tokenA);
            inA = false;
        }
        return lockedAt.addSecs(61);
    });
    QString tokenB;
    const bool bTook = lockFile(file, &tokenB);
    QVERIFY(aTook);
    // Exactly one of them can prove the lock; the other's writes fail. (A
    // file system that can rename without replacing gives A's lock back to
    // A, and B waits in vain; elsewhere B's lock stands and A loses its.)
    const bool aHolds = holdsLock(file, tokenA);
    const bool bHolds = bTook && holdsLock(file, tokenB);
    QVERIFY2(aHolds != bHolds, "both computers hold the lock, or neither");
    const QString winner = aHolds ? tokenA : tokenB;
    QCOMPARE(QDir(lock).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"holder."_qs + winner});
    if (aHolds)
        QCOMPARE(log.count, 19);
    QVERIFY(unlockFile(file, winner));
    QCOMPARE(checkFileExist(lock), 0);
}

void TestFileLock::unlockReportsALockItCannotRemove()
{
    TestStore store;
    const QString file = storeRoot() + u"/Kenmei.dst"_qs;
    QVERIFY(lockFile(file));
    touch(getLockPath(file) + u"/left.by.someone"_qs);
    QVERIFY(!unlockFile(file));
    QCOMPARE(checkFileExist(getLockPath(file)), 2);
    const QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), 1);
    QVERIFY2(logs[0].contains(getLockPath(file)), qPrintable(logs[0]));

    // A lock broken meanwhile is another computer's: it stays, and that is
    // no failure of ours.
    QVERIFY(TestStore::removeSoon(getLockPath(file) + u"/left.by.someone"_qs));
    QVERIFY(QDir().rmdir(getLockPath(file)));
    QString mine;
    QVERIFY(lockFile(file, &mine));
    QDir(getLockPath(file)).removeRecursively();
    QVERIFY(createFolder(getLockPath(file)));
    QVERIFY(createFolder(getLockPath(file) + u"/holder.other"_qs));
    QVERIFY(!holdsLock(file, mine));
    QVERIFY(unlockFile(file, mine));
    QCOMPARE(checkFileExist(getLockPath(file) + u"/holder.other"_qs), 2);
}

void TestFileLock::parentPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("parent");
    QTest::newRow("file in folders") << "/data/VeldornData/Seikyu/2026/Sk.inx" << "/data/VeldornData/Seikyu/2026";
    QTest::newRow("no separator") << "Sk.inx" << "";
    QTest::newRow("empty") << "" << "";
    // ソ and 表 end in the byte of a backslash in Shift-JIS.
    QTest::newRow("double-byte last") << "/data/ソ/表" << "/data/ソ";
    QTest::newRow("double-byte folder") << "/data/ソ表/a" << "/data/ソ表";
}

void TestFileLock::parentPath()
{
    QFETCH(QString, path);
    QFETCH(QString, parent);
    QCOMPARE(getParentPath(path), parent);
}

void TestFileLock::copyByShellCopiesFilesAndTreesKeepingTimes()
{
    TestStore store;
    const QString src = store.path(QStringLiteral("src/VeldornData"));
    touch(src + u"/INF/Tokuisaki.dst"_qs, "customers");
    touch(src + u"/Seikyu/2026/Sk.inx"_qs, "index");
    QVERIFY(createFolder(src + u"/LOCK"_qs));  // an empty folder comes along
    const QDateTime old(QDate(2025, 4, 1), QTime(9, 0), Qt::UTC);
    QVERIFY(platform::setModificationTime(src + u"/Seikyu/2026/Sk.inx"_qs, old));

    // A missing target folder is made without asking.
    const QString dst = store.path(QStringLiteral("backup/2026"));
    QVERIFY(copyByShell(src, dst));
    QCOMPARE(treeContents(dst + u"/VeldornData"_qs), treeContents(src));
    QCOMPARE(checkFileExist(dst + u"/VeldornData/LOCK"_qs), 2);
    QCOMPARE(QFileInfo(dst + u"/VeldornData/Seikyu/2026/Sk.inx"_qs).lastModified(), old);

    // A file replaces an existing one without asking.
    touch(store.path(QStringLiteral("one/Sk.inx")), "new");
    touch(dst + u"/Sk.inx"_qs, "old content");
    QVERIFY(copyByShell(store.path(QStringLiteral("one/Sk.inx")), dst));
    QCOMPARE(TestStore::readBytes(dst + u"/Sk.inx"_qs), QByteArray("new"));

    QVERIFY(!copyByShell(store.path(QStringLiteral("missing")), dst));
    QVERIFY(!copyByShell(src, src + u"/INF"_qs));  // into itself would never end
}

void TestFileLock::deleteFolderTreeNeverFollowsLinks()
{
    TestStore store;
    const QString outside = store.path(QStringLiteral("outside"));
    touch(outside + u"/keep.txt"_qs, "keep");
    const QString tree = store.path(QStringLiteral("old/2025"));
    touch(tree + u"/Sk.inx"_qs);
    touch(tree + u"/deep/er/S25-010101.sk"_qs);
    QVERIFY(QFile::link(outside, tree + u"/link"_qs));
    QFile::setPermissions(tree + u"/Sk.inx"_qs, QFileDevice::ReadOwner);

    QVERIFY(deleteFolderTree(tree));
    QCOMPARE(checkFileExist(tree), 0);
    QCOMPARE(TestStore::readBytes(outside + u"/keep.txt"_qs), QByteArray("keep"));
    QVERIFY(!deleteFolderTree(store.path(QStringLiteral("never-there"))));
}

void TestFileLock::deleteHelpersMakeReadOnlyFilesGo()
{
    TestStore store;
    const QString file = store.path(QStringLiteral("imgA.JPG"));
    touch(file);
    const QDateTime stamp(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
    QVERIFY(platform::setModificationTime(file, stamp));
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    QVERIFY(clearReadOnly(file));
    QVERIFY(QFileInfo(file).permissions() & QFileDevice::WriteOwner);
    QCOMPARE(QFileInfo(file).lastModified(), stamp);  // times are kept
    QVERIFY(!clearReadOnly(store.path(QStringLiteral("none"))));

    QFile::setPermissions(file, QFileDevice::ReadOwner);
    QVERIFY(deleteFileForce(file));
    QCOMPARE(checkFileExist(file), 0);
    QVERIFY(!deleteFileForce(file));
}

void TestFileLock::mirrorMakesTheBackupEqualAndCopiesOnlyChanges()
{
    TestStore store;
    // On the share the backup's times stick only to the second: the content
    // then tells what changed.
    const QString data = storeRoot() + u"/data"_qs;
    const QString backup = storeRoot() + u"/backup"_qs;
    touch(data + u"/INF/MyCompany.dst"_qs, "company");
    touch(data + u"/Seikyu/2026/Sk.inx"_qs, "S26-121301");
    // The backup holds an older state: a year deleted since, a stale file.
    touch(backup + u"/INF/MyCompany.dst"_qs, "compan1");  // same size, other time
    touch(backup + u"/INF/Gone.dst"_qs);
    touch(backup + u"/Seikyu/2024/Sk.inx"_qs);
    touch(backup + u"/Seikyu/2024/S24-010101.sk"_qs);
    QVERIFY(platform::setModificationTime(backup + u"/INF/MyCompany.dst"_qs,
                                          QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC)));

    int folders = 0, files = 0;
    mirrorDelete(backup, backup, data, folders, files);
    QCOMPARE(folders, 1);  // the 2024 folder, once, with its files
    QCOMPARE(files, 1);    // Gone.dst
    mirrorCopy(data, data, backup, folders, files);
    QCOMPARE(folders, 2);  // counts are added to: Seikyu/2026 came whole
    QCOMPARE(files, 2);    // MyCompany.dst changed in time
    QCOMPARE(treeContents(backup), treeContents(data));

    // Nothing changed: nothing is copied, not even what came in a new folder.
    folders = files = 0;
    mirrorCopy(data, data, backup, folders, files);
    QCOMPARE(folders, 0);
    QCOMPARE(files, 0);

    // A save changes a file: it is copied once.
    touch(data + u"/Seikyu/2026/Sk.inx"_qs, "S26-121302");
    QVERIFY(platform::setModificationTime(data + u"/Seikyu/2026/Sk.inx"_qs,
                                          QDateTime::currentDateTimeUtc().addSecs(5)));
    QCOMPARE(isArchive(data + u"/Seikyu/2026/Sk.inx"_qs, backup + u"/Seikyu/2026/Sk.inx"_qs), 1);
    mirrorCopy(data, data, backup, folders, files);
    QCOMPARE(files, 1);
    QCOMPARE(TestStore::readBytes(backup + u"/Seikyu/2026/Sk.inx"_qs), QByteArray("S26-121302"));
    QCOMPARE(isArchive(data + u"/Seikyu/2026/Sk.inx"_qs, backup + u"/Seikyu/2026/Sk.inx"_qs), 0);
    mirrorCopy(data, data, backup, folders, files);
    QCOMPARE(files, 1);
    QCOMPARE(isArchive(store.path(QStringLiteral("none")), backup), 0);
}

void TestFileLock::forcedDeleteNeverFollowsLinks()
{
    TestStore store;
    // A backup holds links to a read-only folder and file outside the store.
    const QString outside = store.path(QStringLiteral("outside"));
    touch(outside + u"/keep.txt"_qs, "keep");
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner;
    QVERIFY(QFile::setPermissions(outside + u"/keep.txt"_qs, QFileDevice::ReadOwner));
    QVERIFY(QFile::setPermissions(outside, readOnly));
    const QString backup = store.path(QStringLiteral("backup"));
    touch(backup + u"/INF/MyCompany.dst"_qs);
    QVERIFY(QFile::link(outside, backup + u"/INF/folder-link"_qs));
    QVERIFY(QFile::link(outside + u"/keep.txt"_qs, backup + u"/INF/file-link"_qs));
    const QString data = store.path(QStringLiteral("data"));
    touch(data + u"/INF/MyCompany.dst"_qs);

    int folders = 0, files = 0;
    mirrorDelete(backup, backup, data, folders, files);
    QCOMPARE(files, 2);
    QVERIFY(!QFileInfo(backup + u"/INF/folder-link"_qs).isSymLink());
    QVERIFY(!QFileInfo(backup + u"/INF/file-link"_qs).isSymLink());
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QCOMPARE(QFileInfo(outside).permissions() & owner, readOnly);
    QCOMPARE(QFileInfo(outside + u"/keep.txt"_qs).permissions() & owner, QFileDevice::ReadOwner);
    QCOMPARE(TestStore::readBytes(outside + u"/keep.txt"_qs), QByteArray("keep"));
    QFile::setPermissions(outside, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestFileLock::userSpaceMountIsRecognised()
{
    TestStore store;
    QCOMPARE(platform::userSpaceFileSystem(workPaths().dataFolder),
             TestStore::share() ? u"fuse.smbnetfs"_qs : QString());
    QCOMPARE(platform::userSpaceFileSystem(store.path(u"none"_qs)), QString());
}

QTEST_GUILESS_MAIN(TestFileLock)
#include "tst_filelock.moc"
