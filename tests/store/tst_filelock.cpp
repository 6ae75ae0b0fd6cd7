// Lock folders beside shared files, and the file routines of the backup.
#include "store/filelock.h"

#include "helper_holder.h"
#include "helper_store.h"

#include "platform/core/fileops.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <cerrno>
#include <optional>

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
    void staleLockTheShareCannotTellForAMomentIsBroken_data();
    void staleLockTheShareCannotTellForAMomentIsBroken();
    void waitingCallGetsTheReleasedLock();
    void lockLeftAsAFile();
    void aLockThatCannotBeTakenForNoColleagueIsSaidAtOnce_data();
    void aLockThatCannotBeTakenForNoColleagueIsSaidAtOnce();
    void unlockWithoutLockChangesNothing();
    void onlyOneBreakerTakesAnAbandonedLock_data();
    void onlyOneBreakerTakesAnAbandonedLock();
    void turnLeftByAKilledBreakerIsBroken();
    void releaseOnlyWhatIsProvenOurs();
    void aLockLeftIsMetByItsStamp_data();
    void aLockLeftIsMetByItsStamp();
    void aSilenceOfTheShareLeavesNoLock_data();
    void aSilenceOfTheShareLeavesNoLock();
    void aRemovalTheShareCarriedOutIsNeverSentAgain_data();
    void aRemovalTheShareCarriedOutIsNeverSentAgain();
    void nothingIsRemovedPastTheLease();
    void windowsComputerBreaksAKilledHoldersLock();
    void windowsLockIsRespectedWhileYoungAndBrokenWhenStale();
    void writerTemporariesAreSweptByServerAge();
    void entriesWithALocksEndingAreNoLeftovers();
    void parentPath_data();
    void parentPath();
    void copyByShellCopiesFilesAndTreesKeepingTimes();
    void copyWaitsWhileTheShareStillHoldsItsTemporary();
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

namespace {
// Time passes on the server (and so for every computer) by `seconds`.
ServerClockSeam::Installer serverLater(int seconds)
{
    return ServerClockSeam::Installer([seconds](const QDateTime &t) { return t.addSecs(seconds); });
}

QStringList entriesOf(const QString &folder)
{
    return QDir(TestStore::asStored(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// The locks and writer temporaries (probes, locks moved aside) in a folder.
QStringList locksAndTemporariesIn(const QString &folder)
{
    QStringList found;
    for (const QString &name : entriesOf(folder)) {
        if (isWriterTemporary(name) || name.endsWith(u"_lock"_qs))
            found << name;
    }
    return found;
}
} // namespace

void TestFileLock::lockAgeDecidesBreakOrWait_data()
{
    QTest::addColumn<int>("ageSeconds");     // by the server's clock
    QTest::addColumn<int>("ownClockAhead");  // this computer's clock against the server's
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("pauses");
    QTest::newRow("held now") << 0 << 0 << false << 19;
    QTest::newRow("59 s old") << 59 << 0 << false << 19;
    QTest::newRow("61 s old") << 61 << 0 << true << 0;
    QTest::newRow("an hour old") << 3600 << 0 << true << 0;
    // Our clock decides nothing: a computer 90 s ahead leaves a young lock
    // alone, one 90 s behind still breaks an old one.
    QTest::newRow("10 s old, own clock 90 s ahead") << 10 << 90 << false << 19;
    QTest::newRow("61 s old, own clock 90 s behind") << 61 << -90 << true << 0;
}

void TestFileLock::lockAgeDecidesBreakOrWait()
{
    QFETCH(int, ageSeconds);
    QFETCH(int, ownClockAhead);
    QFETCH(bool, taken);
    QFETCH(int, pauses);
    TestStore store;
    const QString file = storeRoot() + u"/Sk.inx"_qs;
    QVERIFY(createFolder(getLockPath(file)));  // another computer's lock, bare as Windows makes it
    const auto later = serverLater(ageSeconds);
    const platform::ClockSeam::Installer clock(
        [=] { return QDateTime::currentDateTimeUtc().addSecs(ownClockAhead); });
    PauseLog log;

    bool broke = false;
    QCOMPARE(lockFile(file, nullptr, &broke), taken);
    QCOMPARE(broke, taken);
    QCOMPARE(log.count, pauses);
    QCOMPARE(log.totalMs, pauses * 500);           // at most 9.5 s of waiting
    QCOMPARE(checkFileExist(getLockPath(file)), 2);  // ours now, or still theirs
    // Nothing inside, ever: a Windows computer removes it with RemoveDirectory.
    QCOMPARE(entriesOf(getLockPath(file)), QStringList());
    QCOMPARE(holdsLock(file), taken);
    QCOMPARE(locksAndTemporariesIn(storeRoot()), QStringList{u"Sk.inx_lock"_qs});  // no probe, nothing moved aside left
}

void TestFileLock::staleLockTheShareCannotTellForAMomentIsBroken_data()
{
    QTest::addColumn<int>("error");     // what the share's client answers for the lock's status
    QTest::addColumn<int>("failures");  // so many times
    QTest::addColumn<int>("outcome");  // LockTry: taken, or why not
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("totalMs");
    QTest::addColumn<int>("blockMs");  // each failing look blocks that long first
    const int taken = int(LockTry::Taken), unseen = int(LockTry::Unseen), held = int(LockTry::Held);
    // Judged again at each wait, within the usual 9.5 s and no longer; once
    // seen stale, twice more in the breaker's turn.
    QTest::newRow("EIO for a moment") << EIO << 3 << taken << 4 + 2 + 1 /* our own proof */ << 3 * 500 << 0;
    // A share that still does not answer is told from a lock that is held.
    QTest::newRow("EIO for good") << EIO << 1000 << unseen << 20 << 9500 << 0;
    // Any answer of a share that does not answer, as EIO.
    QTest::newRow("a time-out for good") << ETIMEDOUT << 1000 << unseen << 20 << 9500 << 0;
    QTest::newRow("a stale handle for a moment") << ESTALE << 3 << taken << 4 + 2 + 1 << 3 * 500 << 0;
    // An answer, though not the one hoped for: busy, as ever.
    QTest::newRow("no access") << EACCES << 1000 << held << 1 << 9500 << 0;
    // The 9.5 s are of the clock: a share whose every look blocks a second
    // is asked no more often than its looks fit in them (the last one begun
    // by then is let finish).
    QTest::newRow("EIO for good, each look blocking 1 s") << EIO << 1000 << unseen << 7 << 7 * 1000 + 6 * 500 << 1000;
}

void TestFileLock::staleLockTheShareCannotTellForAMomentIsBroken()
{
    QFETCH(int, error);
    QFETCH(int, failures);
    QFETCH(int, outcome);
    QFETCH(int, asked);
    QFETCH(int, totalMs);
    QFETCH(int, blockMs);
    TestStore store;
    const QString file = storeRoot() + u"/Sk.inx"_qs;
    const QString lock = getLockPath(file);
    QVERIFY(createFolder(lock));  // left by a computer that was killed holding it
    const auto later = serverLater(61);
    int asks = 0;
    const LockStatusSeam::Installer share([&](const QString &path) {
        if (path != lock || ++asks > failures)
            return 0;
        if (blockMs > 0)
            platform::pause(blockMs);  // the time passes as in a pause
        return error;
    });
    PauseLog log;

    bool broke = false;
    QCOMPARE(int(lockFileOutcome(file, nullptr, &broke)), outcome);
    const bool taken = outcome == int(LockTry::Taken);
    QCOMPARE(broke, taken);
    QCOMPARE(asks, asked);
    QCOMPARE(log.totalMs, totalMs);
    QCOMPARE(holdsLock(file), taken);
    QCOMPARE(locksAndTemporariesIn(storeRoot()), QStringList{u"Sk.inx_lock"_qs});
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
    PauseLog log;
    {
        const auto later = serverLater(30);
        QVERIFY(!lockFile(file));  // young: it counts as held
        QCOMPARE(checkFileExist(getLockPath(file)), 1);
        QVERIFY(unlockFile(file));  // not ours: it stays
        QCOMPARE(checkFileExist(getLockPath(file)), 1);
    }
    const auto later = serverLater(61);
    QVERIFY(lockFile(file));   // old: deleted, and the folder taken
    QCOMPARE(checkFileExist(getLockPath(file)), 2);
    QVERIFY(unlockFile(file));
    QCOMPARE(checkFileExist(getLockPath(file)), 0);
}

void TestFileLock::aLockThatCannotBeTakenForNoColleagueIsSaidAtOnce_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("outcome");   // LockTry
    QTest::addColumn<int>("pauses");
    QTest::addColumn<QString>("named");  // the folder said to hold something
    const int held = int(LockTry::Held);
    QTest::newRow("mkdir: disk full") << "ENOSPC" << int(LockTry::DiskFull) << 0 << "";
    QTest::newRow("mkdir: quota") << "EDQUOT" << int(LockTry::DiskFull) << 0 << "";
    // A lock is an empty folder: a stale one that holds a file is none, and
    // is never broken, so nobody is waited for.
    QTest::newRow("stale lock holding a file") << "stray" << int(LockTry::NotALock) << 0 << "Sk.inx_lock";
    QTest::newRow("stale breakers' turn holding a file")
        << "stray turn" << int(LockTry::NotALock) << 0 << "Sk.inx_breaking_lock";
    // Young, it may be a colleague's at work: waited for, as ever.
    QTest::newRow("young lock holding a file") << "young stray" << held << 19 << "";
}

// What keeps a lock from being taken where no colleague is at work ends the
// call at once and says why: a disk that refuses the lock folder for want
// of room, a stale folder of the lock's name that holds something.
void TestFileLock::aLockThatCannotBeTakenForNoColleagueIsSaidAtOnce()
{
    QFETCH(QString, what);
    QFETCH(int, outcome);
    QFETCH(int, pauses);
    QFETCH(QString, named);
    TestStore store;
    const QString file = storeRoot() + u"/Sk.inx"_qs;
    const QString lock = getLockPath(file);
    const QString turn = file + u"_breaking_lock"_qs;
    const int error = what == u"ENOSPC" ? ENOSPC : what == u"EDQUOT" ? EDQUOT : 0;
    std::optional<ServerClockSeam::Installer> later;
    if (what == u"stray turn") {
        QVERIFY(createFolder(lock));  // left by a killed holder
        touch(turn + u"/note.txt"_qs);
    } else if (!error) {
        touch(lock + u"/note.txt"_qs);
    }
    if (what != u"young stray")
        later.emplace(serverLater(61));
    const platform::WriteFaultSeam::Installer refused([&](platform::WriteStep step, const QString &path) {
        return step == platform::WriteStep::MakeFolder && path == lock ? error : 0;
    });
    const QStringList before = entriesOf(storeRoot());
    PauseLog log;
    QString blocking;
    QCOMPARE(int(lockFileOutcome(file, nullptr, nullptr, &blocking)), outcome);
    QCOMPARE(log.count, pauses);
    QCOMPARE(blocking, named.isEmpty() ? QString() : storeRoot() + u'/' + named);
    QCOMPARE(entriesOf(storeRoot()), before);  // nothing made, nothing moved
    if (!error) {
        QCOMPARE(entriesOf(what == u"stray turn" ? turn : lock),
                 QStringList{u"note.txt"_qs});
    } else {
        // A number's lock reports it as it is: no other number would fare
        // better, and the save stops.
        QCOMPARE(tryLockFile(file), LockTry::DiskFull);
        QCOMPARE(log.count, 0);
    }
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

void TestFileLock::onlyOneBreakerTakesAnAbandonedLock_data()
{
    QTest::addColumn<bool>("oldBuild");
    QTest::newRow("a bare folder (Windows, this build)") << false;
    // Left by an older build of this program: its token folder inside.
    QTest::newRow("a folder with a holder token inside") << true;
}

void TestFileLock::onlyOneBreakerTakesAnAbandonedLock()
{
    QFETCH(bool, oldBuild);
    TestStore store;
    const QString file = storeRoot() + u"/Sk.inx"_qs;
    const QString lock = getLockPath(file);
    // A computer died holding the lock a long time ago.
    QVERIFY(createFolder(lock));
    if (oldBuild)
        QVERIFY(createFolder(lock + u"/holder.dead"_qs));
    PauseLog log;

    // Computer B finds it old; as B asks the server for the time, computer A
    // breaks it and takes a fresh lock, as bare and empty as the dead one.
    QString tokenA;
    bool aTook = false, inA = false;
    const ServerClockSeam::Installer later([&](const QDateTime &t) {
        if (!inA && !aTook) {
            inA = true;
            aTook = lockFile(file, &tokenA);
            inA = false;
        }
        return t.addSecs(61);
    });
    QString tokenB;
    const bool bTook = lockFile(file, &tokenB);
    QVERIFY(aTook);
    // B judged the lock again in its turn and left A's fresh one alone: A
    // still holds it and B waited in vain.
    QVERIFY(!bTook);
    QVERIFY(holdsLock(file, tokenA));
    QCOMPARE(log.count, 19);
    QCOMPARE(entriesOf(lock), QStringList());
    QCOMPARE(locksAndTemporariesIn(storeRoot()), QStringList{u"Sk.inx_lock"_qs});
    QVERIFY(unlockFile(file, tokenA));
    QCOMPARE(checkFileExist(lock), 0);
}

void TestFileLock::turnLeftByAKilledBreakerIsBroken()
{
    TestStore store;
    const QString file = storeRoot() + u"/Sk.inx"_qs;
    // A breaker was killed in its turn at a lock that its holder left.
    QVERIFY(createFolder(getLockPath(file)));
    QVERIFY(createFolder(file + u"_breaking_lock"_qs));
    PauseLog log;
    const auto later = serverLater(61);
    bool broke = false;
    QVERIFY(lockFile(file, nullptr, &broke));
    QVERIFY(broke);
    QCOMPARE(log.count, 0);
    QCOMPARE(locksAndTemporariesIn(storeRoot()), QStringList{u"Sk.inx_lock"_qs});
}

void TestFileLock::releaseOnlyWhatIsProvenOurs()
{
    TestStore store;
    const QString file = storeRoot() + u"/Kenmei.dst"_qs;
    const QString lock = getLockPath(file);

    // Broken and taken again by another computer: a folder of the same name,
    // made later. It is theirs; we leave it.
    QString mine;
    QVERIFY(lockFile(file, &mine));
    QVERIFY(holdsLockSafely(file, mine));
    QVERIFY(QDir().rmdir(lock));
    QVERIFY(createFolder(lock));
    QVERIFY(platform::setModificationTime(lock, QDateTime::currentDateTimeUtc().addSecs(120)));
    QVERIFY(!holdsLock(file, mine));
    QVERIFY(unlockFile(file, mine));
    QCOMPARE(checkFileExist(lock), 2);
    QVERIFY(QDir().rmdir(lock));

    // Ours, but held past the lease: left to go stale, as a breaker may be
    // about to take it, and logged as any lock left standing. Gone or
    // another's by then, nothing of ours is left.
    for (const QString &meanwhile : {u"nothing"_qs, u"gone"_qs, u"another's"_qs}) {
        QVERIFY(lockFile(file, &mine));
        if (meanwhile != u"nothing")
            QVERIFY(QDir().rmdir(lock));
        if (meanwhile == u"another's") {
            QVERIFY(createFolder(lock));
            QVERIFY(platform::setModificationTime(lock, QDateTime::currentDateTimeUtc().addSecs(120)));
        }
        const platform::ClockSeam::Installer clock([] { return QDateTime::currentDateTimeUtc().addSecs(31); });
        QVERIFY2(unlockFile(file, mine) == (meanwhile != u"nothing"), qPrintable(meanwhile));
        QCOMPARE(checkFileExist(lock), meanwhile == u"gone" ? 0 : 2);
        QDir().rmdir(lock);
    }
    QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), 1);
    QVERIFY2(logs[0].startsWith(u"ロックフォルダの保持期限が過ぎたため、削除しませんでした [ Lease(lock) ]"_qs) &&
                 logs[0].contains(lock),
             qPrintable(logs[0]));

    // Ours and proven, but it cannot be removed: reported in the error log.
    // (Where the file system keeps no creation time, something put inside
    // changes the folder's modification time: the lock is then no longer
    // proven ours, and stays without a record.)
    QVERIFY(lockFile(file, &mine));
    touch(lock + u"/left.by.someone"_qs);
    PauseLog log;
    const bool proven = holdsLock(file, mine);
    QCOMPARE(unlockFile(file, mine), !proven);
    QCOMPARE(checkFileExist(lock), 2);
    logs = TestStore::errorLogs().mid(1);
    QCOMPARE(logs.size(), proven ? 1 : 0);
    if (proven)
        QVERIFY2(logs[0].contains(lock), qPrintable(logs[0]));
}

void TestFileLock::aLockLeftIsMetByItsStamp_data()
{
    QTest::addColumn<QString>("since");   // what became of the lock folder left
    QTest::addColumn<bool>("wholeSeconds");  // the share keeps its folders' times to the second
    QTest::addColumn<int>("outcome");     // of the next lock call (LockTry)
    QTest::addColumn<bool>("waited");
    QTest::newRow("nothing, within its lease") << u"nothing"_qs << false << int(LockTry::Taken) << false;
    QTest::newRow("nothing, past its lease") << u"past lease"_qs << false << int(LockTry::OwnLeft) << false;
    QTest::newRow("another computer's since") << u"another's"_qs << false << int(LockTry::Held) << true;
    QTest::newRow("another computer meets it") << u"other computer"_qs << false << int(LockTry::Held) << true;
    // A stamp of whole seconds cannot tell the folder left from one another
    // computer made anew in the same second.
    QTest::newRow("whole seconds: nothing, within its lease") << u"nothing"_qs << true << int(LockTry::OwnLeft)
                                                              << false;
    QTest::newRow("whole seconds: another computer's, the same second")
        << u"made anew"_qs << true << int(LockTry::OwnLeft) << false;
}

// A lock folder this computer left standing (the share would not let it
// go) is known again by its stamp: within its lease it is held again at
// once, past it the call ends at once, this computer's own, until it is
// stale. A folder made anew by another computer, or another computer
// meeting ours, waits as for any lock held. A stamp of whole seconds proves
// nothing: the lock is this computer's own until it is stale, never held
// again (it may be another computer's, made in the same second).
void TestFileLock::aLockLeftIsMetByItsStamp()
{
    QFETCH(QString, since);
    QFETCH(bool, wholeSeconds);
    QFETCH(int, outcome);
    QFETCH(bool, waited);
    TestStore store;
    const QString file = storeRoot() + u"/Kenmei.dst"_qs;
    const QString lock = getLockPath(file);
    // Every folder made within the second the test starts in.
    std::optional<LockTimeSeam::Installer> share;
    if (wholeSeconds)
        share.emplace([second = QDateTime::currentSecsSinceEpoch() * 1000000000](const QString &, qint64) {
            return second;
        });
    QString mine;
    QVERIFY(lockFile(file, &mine));
    std::optional<platform::ClockSeam::Installer> later;
    if (since == u"past lease")
        later.emplace([] { return QDateTime::currentDateTimeUtc().addSecs(31); });
    {
        const LockRemovalSeam::Installer refused([&](const QString &path) { return path == lock ? EBUSY : 0; });
        PauseLog quick;
        QVERIFY(!unlockFile(file, mine));
    }
    QCOMPARE(checkFileExist(lock), 2);
    if (since == u"another's" || since == u"made anew") {
        QVERIFY(QDir().rmdir(lock));
        QVERIFY(createFolder(lock));
    }
    if (since == u"another's")
        QVERIFY(platform::setModificationTime(lock, QDateTime::currentDateTimeUtc().addSecs(120)));
    std::optional<platform::ComputerNameSeam::Installer> other;
    if (since == u"other computer")
        other.emplace(u"PC2"_qs);
    PauseLog log;
    QString again;
    QCOMPARE(int(lockFileOutcome(file, &again)), outcome);
    QCOMPARE(log.count > 0, waited);
    QCOMPARE(checkFileExist(lock), 2);
    if (outcome == int(LockTry::Taken)) {
        QVERIFY(holdsLockSafely(file, again));
        QVERIFY(unlockFile(file, again));
        QCOMPARE(checkFileExist(lock), 0);
    }
    if (outcome == int(LockTry::OwnLeft)) {
        // Stale a minute after it was taken (31 s ago past its lease); then
        // broken as any other.
        const qint64 staleIn = platform::currentDateTimeUtc().secsTo(leftLockStaleAt(file));
        const qint64 expected = since == u"past lease" ? 30 : 61;
        QVERIFY2(staleIn >= expected - 1 && staleIn <= expected + 1, qPrintable(QString::number(staleIn)));
        const auto stale = serverLater(61);
        QCOMPARE(lockFileOutcome(file, &again), LockTry::Taken);
        QVERIFY(unlockFile(file, again));
    }
}

void TestFileLock::aSilenceOfTheShareLeavesNoLock_data()
{
    QTest::addColumn<QString>("at");      // "proof", "turn", "release", "turn release"
    QTest::addColumn<int>("lengthMs");    // of the silence
    QTest::addColumn<int>("outcome");     // of the lock taken (LockTry)
    QTest::addColumn<bool>("released");   // what unlockFile gave
    QTest::addColumn<QString>("left");    // the folder that stays ("" none), written to the error log
    const int taken = int(LockTry::Taken), unseen = int(LockTry::Unseen);
    // A second and a half: the folder made is taken back, or the lock held
    // is proven and removed, once the share answers.
    QTest::newRow("the proof of a new lock") << u"proof"_qs << 1500 << taken << true << QString();
    QTest::newRow("the proof of a breakers' turn") << u"turn"_qs << 1500 << taken << true << QString();
    QTest::newRow("the release") << u"release"_qs << 1500 << taken << true << QString();
    QTest::newRow("the release of a breakers' turn") << u"turn release"_qs << 1500 << taken << true << QString();
    // A minute: what this computer made and cannot take back stays, and
    // says so; it is nobody's lock at work.
    QTest::newRow("the proof of a new lock, for a minute") << u"proof"_qs << 60000 << unseen << true
                                                             << u"Sk.inx_lock"_qs;
    QTest::newRow("the proof of a breakers' turn, for a minute") << u"turn"_qs << 60000 << unseen << true
                                                                   << u"Sk.inx_breaking_lock"_qs;
    QTest::newRow("the release, for a minute") << u"release"_qs << 60000 << taken << false << u"Sk.inx_lock"_qs;
}

// A share that does not answer for a moment (seen over a loaded share right
// after a stale lock was broken) fails the look that proves a lock folder
// and the rmdir that takes it back. A folder this computer made or holds is
// taken back once the share answers, never left to hold every computer up
// for a minute, nor judged another's.
void TestFileLock::aSilenceOfTheShareLeavesNoLock()
{
    QFETCH(QString, at);
    QFETCH(int, lengthMs);
    QFETCH(int, outcome);
    QFETCH(bool, released);
    QFETCH(QString, left);
    TestStore store;
    const QString file = storeRoot() + u"/Sk.inx"_qs;
    const QString lock = getLockPath(file);
    const QString turn = file + u"_breaking_lock"_qs;
    const bool breaking = at.startsWith(u"turn");
    std::optional<ServerClockSeam::Installer> later;
    if (breaking) {
        QVERIFY(createFolder(lock));  // left by a computer that was killed holding it
        later.emplace(serverLater(61));
    }
    // The turn is looked at when taken, before the move and when let go.
    const ShareSilence::StartsAt startsAt = at == u"proof"  ? ShareSilence::atLook(lock)
                                            : at == u"turn" ? ShareSilence::atLook(turn)
                                            : at == u"turn release" ? ShareSilence::atLook(turn, 3)
                                                                    : ShareSilence::StartsAt();
    QString token;
    LockTry got;
    bool unlocked = false;
    int failed = 0;
    qint64 tookMs = 0;
    {
        ShareSilence silence(startsAt, lengthMs);
        bool broke = false;
        got = lockFileOutcome(file, &token, &broke);
        QCOMPARE(broke, breaking && got == LockTry::Taken);
        if (at == u"release")
            silence.start();
        unlocked = got != LockTry::Taken || unlockFile(file, token);
        failed = silence.failed();
        tookMs = silence.elapsedMs();
    }
    QVERIFY(failed > 0);
    QCOMPARE(int(got), outcome);
    QCOMPARE(unlocked, released);
    // Given up within the 2 s of a release's retries of each step.
    QVERIFY2(tookMs <= 6000, qPrintable(QString::number(tookMs)));
    const QStringList logs = TestStore::errorLogs();
    if (left.isEmpty()) {
        QCOMPARE(locksAndTemporariesIn(storeRoot()), QStringList());
        QCOMPARE(logs, QStringList());
        // The share answers: another computer takes the lock at once.
        PauseLog log;
        QVERIFY(lockFile(file));
        QCOMPARE(log.count, 0);
        QVERIFY(unlockFile(file));
        return;
    }
    QStringList expected{left};
    if (left.endsWith(u"_breaking_lock"))
        expected.append(u"Sk.inx_lock"_qs);   // the stale lock, unbroken
    QCOMPARE(locksAndTemporariesIn(storeRoot()), expected);
    QCOMPARE(logs.size(), 1);
    QVERIFY2(logs[0].contains(storeRoot() + u'/' + left), qPrintable(logs[0]));
}

void TestFileLock::aRemovalTheShareCarriedOutIsNeverSentAgain_data()
{
    QTest::addColumn<QString>("step");       // "release", "made" (its look unanswered), "turn release"
    QTest::addColumn<bool>("wholeSeconds");  // the share keeps its folders' times to the second
    QTest::addColumn<QString>("rmdir");      // what the share does with the first rmdir of the folder
    QTest::addColumn<int>("removals");       // rmdirs sent to the folder
    QTest::addColumn<bool>("released");      // unlockFile's result, or the lock taken
    QTest::addColumn<bool>("stands");        // a folder stands at the name
    QTest::addColumn<bool>("logged");        // the error log names it: maybe ours, left
    QTest::addColumn<int>("next");           // this computer's next lock call (LockTry), -1 none
    const int taken = int(LockTry::Taken), held = int(LockTry::Held), ownLeft = int(LockTry::OwnLeft);
    // "carried out": removed, its answer lost (EIO), and another computer's
    // mkdir comes at once; "interrupted": the same, the wait for its answer
    // cut by a signal (EINTR); "unanswered": EIO, nothing removed;
    // "refused": the share says it cannot for now (EBUSY), nothing removed.
    QTest::newRow("a lock let go") << u"release"_qs << false << u"carried out"_qs << 1 << true << true << false
                                   << held;
    QTest::newRow("a lock let go, its rmdir unanswered once")
        << u"release"_qs << false << u"unanswered"_qs << 2 << true << false << false << taken;
    QTest::newRow("a lock made, its look unanswered") << u"made"_qs << false << u"carried out"_qs << 1 << false
                                                       << true << true << held;
    // Whole seconds: a folder made anew in the same second carries the
    // stamp of ours, so after an rmdir that may have been carried out, what
    // stands is nobody's to remove; ours is told as left until it is stale.
    QTest::newRow("whole seconds, a lock let go") << u"release"_qs << true << u"answered"_qs << 1 << true << false
                                                  << false << taken;
    QTest::newRow("whole seconds, a lock let go, another's made in the same second")
        << u"release"_qs << true << u"carried out"_qs << 1 << false << true << true << ownLeft;
    QTest::newRow("whole seconds, a lock let go, its rmdir interrupted, another's made in the same second")
        << u"release"_qs << true << u"interrupted"_qs << 1 << false << true << true << ownLeft;
    // A refusal is an answer: nothing was removed, and the rmdir is sent
    // again to the folder proven ours. No lock is left for a minute.
    QTest::newRow("whole seconds, a lock let go, its rmdir refused once")
        << u"release"_qs << true << u"refused"_qs << 2 << true << false << false << taken;
    QTest::newRow("whole seconds, a breakers' turn let go, its rmdir refused once")
        << u"turn release"_qs << true << u"refused"_qs << 2 << true << false << false << -1;
    QTest::newRow("whole seconds, a breakers' turn let go, another breaker's made in the same second")
        << u"turn release"_qs << true << u"carried out"_qs << 1 << true << true << true << -1;
}

// A share may carry an rmdir out and still answer an error, and another
// computer may take the name in the moment after. A second rmdir goes only
// to a folder proven this computer's: the other computer's lock (or turn)
// stands. A stamp of whole seconds proves nothing after such an rmdir.
void TestFileLock::aRemovalTheShareCarriedOutIsNeverSentAgain()
{
    QFETCH(QString, step);
    QFETCH(bool, wholeSeconds);
    QFETCH(QString, rmdir);
    QFETCH(int, removals);
    QFETCH(bool, released);
    QFETCH(bool, stands);
    QFETCH(bool, logged);
    QFETCH(int, next);
    TestStore store;
    const QString file = storeRoot() + u"/Sk.inx"_qs;
    const QString lock = getLockPath(file);
    const QString folder = step == u"turn release" ? file + u"_breaking_lock"_qs : lock;
    PauseLog log;
    // Every folder made within the second the test starts in.
    std::optional<LockTimeSeam::Installer> share;
    if (wholeSeconds)
        share.emplace([second = QDateTime::currentSecsSinceEpoch() * 1000000000](const QString &, qint64) {
            return second;
        });
    std::optional<ServerClockSeam::Installer> later;
    if (step == u"turn release") {
        QVERIFY(createFolder(lock));  // left by a computer that was killed holding it
        later.emplace(serverLater(61));
    }
    QString token;
    if (step == u"release") {
        QVERIFY(lockFile(file, &token));
        QVERIFY(holdsLockSafely(file, token));
    }
    int sent = 0;
    const LockRemovalSeam::Installer removal([&](const QString &path) {
        if (path != folder || ++sent > 1 || rmdir == u"answered")
            return 0;
        if (rmdir == u"carried out" || rmdir == u"interrupted")
            [&] { QVERIFY(QDir().rmdir(TestStore::onSecondComputer(folder)) && QDir().mkdir(TestStore::onSecondComputer(folder))); }();
        return rmdir == u"refused" ? EBUSY : rmdir == u"interrupted" ? EINTR : EIO;
    });
    // The look that proves the folder made goes unanswered for its 2 s.
    int looks = 0;
    const LockStatusSeam::Installer looking([&](const QString &path) {
        return step == u"made" && path == lock && ++looks <= 21 ? EIO : 0;
    });
    bool result = false;
    if (step == u"release") {
        result = unlockFile(file, token);
    } else {
        result = lockFileOutcome(file, &token) == LockTry::Taken;
        if (result)
            QVERIFY(unlockFile(file, token));
    }
    QCOMPARE(sent, removals);
    QCOMPARE(result, released);
    QCOMPARE(platform::checkFileExistNow(folder), stands ? 2 : 0);
    if (stands)
        QCOMPARE(entriesOf(folder), QStringList());
    const QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), logged ? 1 : 0);
    if (logged)
        QVERIFY2(logs[0].contains(folder), qPrintable(logs[0]));
    if (next < 0)
        return;
    // Another's lock is waited for; ours left (whose stamp cannot prove it)
    // ends the call at once until it is stale, then is broken as any other.
    PauseLog again;
    QString nextToken;
    QCOMPARE(int(lockFileOutcome(file, &nextToken)), next);
    QCOMPARE(again.count > 0, next == int(LockTry::Held));
    if (next == int(LockTry::OwnLeft)) {
        const qint64 staleIn = platform::currentDateTimeUtc().secsTo(leftLockStaleAt(file));
        QVERIFY2(staleIn >= 60 && staleIn <= 62, qPrintable(QString::number(staleIn)));
        const auto stale = serverLater(61);
        QCOMPARE(lockFileOutcome(file, &nextToken), LockTry::Taken);
    }
    if (next != int(LockTry::Held))
        QVERIFY(unlockFile(file, nextToken));
}

// A release on a share whose rmdir blocks for a second and fails: tried
// again only while the hold is within its 30 s lease. Past it another
// computer may break the lock as stale and take the name anew, so it is left
// to go stale, and logged.
void TestFileLock::nothingIsRemovedPastTheLease()
{
    TestStore store;
    const QString file = storeRoot() + u"/Sk.inx"_qs;
    const QString lock = getLockPath(file);
    qint64 elapsedMs = 0;
    const platform::PauseSeam::Installer pauses([&](int ms) { elapsedMs += ms; });
    const QDateTime start = QDateTime::currentDateTimeUtc();
    const platform::ClockSeam::Installer clock([&] { return start.addMSecs(elapsedMs); });
    QString token;
    QVERIFY(lockFile(file, &token));
    platform::pause(29000);  // the hold is in its 29th second
    QList<qint64> removalsAt;
    const LockRemovalSeam::Installer share([&](const QString &path) {
        if (path != lock)
            return 0;
        removalsAt << elapsedMs;
        platform::pause(1000);  // blocks, then fails
        return EIO;
    });
    QVERIFY(!unlockFile(file, token));
    QCOMPARE(removalsAt, QList<qint64>{29000});
    QCOMPARE(checkFileExist(lock), 2);
    const QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), 1);
    QVERIFY2(logs[0].contains(lock), qPrintable(logs[0]));
}

void TestFileLock::windowsComputerBreaksAKilledHoldersLock()
{
    if (!TestStore::share())
        QSKIP("a Windows computer reaches the store over SMB: the share's run");
    TestStore store;
    const QString file = storeRoot() + u"/Sk.inx"_qs;
    const QString lock = getLockPath(file);
    // A Linux computer takes the lock and is killed holding it.
    {
        SecondProcess holder(u"PC2"_qs, {u"--lock"_qs, TestStore::onSecondComputer(file)});
        QVERIFY2(holder.waitUntilHeld(), holder.output().constData());
        holder.kill();
    }
    QCOMPARE(checkFileExist(TestStore::asStored(lock)), 2);

    // The Windows computer's steps: CreateDirectory fails; the folder's
    // creation time against its clock, a minute later, says stale;
    // RemoveDirectory, then CreateDirectory.
    const SambaShare &share = *TestStore::share();
    const QString name = share.onClient(lock);
    QString failure;
    const QByteArray first = share.smbclient(u"mkdir \"%1\"; allinfo \"%1\""_qs.arg(name), &failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(first.contains("NT_STATUS_OBJECT_NAME_COLLISION"), first.constData());
    const QRegularExpressionMatch created =
        QRegularExpression(u"create_time:\\s+\\w+ (\\w+ +\\d+ [\\d:]+ \\d+) UTC"_qs).match(QString::fromLatin1(first));
    QVERIFY2(created.hasMatch(), first.constData());
    QDateTime createdAt = QLocale::c().toDateTime(created.captured(1).simplified(), u"MMM d HH:mm:ss yyyy"_qs);
    createdAt.setTimeSpec(Qt::UTC);
    QVERIFY(createdAt.isValid());
    const QDateTime windowsNow = QDateTime::currentDateTimeUtc().addSecs(61);
    QVERIFY(windowsNow > createdAt.addSecs(60));
    const QByteArray broken = share.smbclient(u"rmdir \"%1\"; mkdir \"%1\""_qs.arg(name));
    QVERIFY2(!broken.contains("NT_STATUS"), broken.constData());  // not DIRECTORY_NOT_EMPTY
    QCOMPARE(checkFileExist(TestStore::asStored(lock)), 2);
}

void TestFileLock::windowsLockIsRespectedWhileYoungAndBrokenWhenStale()
{
    if (!TestStore::share())
        QSKIP("a Windows computer reaches the store over SMB: the share's run");
    TestStore store;
    const QString file = storeRoot() + u"/Tokuisaki.dst"_qs;
    const SambaShare &share = *TestStore::share();
    const QString name = share.onClient(getLockPath(file));
    const QByteArray made = share.smbclient(u"mkdir \"%1\""_qs.arg(name));
    QVERIFY2(!made.contains("NT_STATUS"), made.constData());
    PauseLog log;

    QVERIFY(!lockFile(file));   // young: waited for, 9.5 s
    QCOMPARE(log.count, 19);
    QCOMPARE(checkFileExist(TestStore::asStored(getLockPath(file))), 2);

    const auto later = serverLater(61);
    bool broke = false;
    QVERIFY(lockFile(file, nullptr, &broke));
    QVERIFY(broke);
    // Ours now: the Windows computer cannot take it.
    const QByteArray again = share.smbclient(u"mkdir \"%1\""_qs.arg(name));
    QVERIFY2(again.contains("NT_STATUS_OBJECT_NAME_COLLISION"), again.constData());
    QVERIFY(unlockFile(file));
    QCOMPARE(checkFileExist(TestStore::asStored(getLockPath(file))), 0);
}

void TestFileLock::writerTemporariesAreSweptByServerAge()
{
    TestStore store;
    const QString folder = storeRoot() + u"/Seikyu2026"_qs;
    QVERIFY(createFolder(folder));
    const QString token = newWriterToken();
    // Another computer named in kanji, with a dot in its name.
    const QString kanjiToken = u"経理.事務所-4321-0badf00d-7"_qs;
    const QStringList ours = {u"S26-121301.sk_tmp."_qs + token, u"Sk.inx_bak_tmp."_qs + token,
                              u"Sk.inx_tmp."_qs + token, u"S26-121303.sk_tmp."_qs + kanjiToken};
    const QStringList foreign = {u"Sk.inx_tmp"_qs, u"S26-121301.sk"_qs, u"memo_tmp.txt"_qs, u"S26-121302.sk"_qs};
    for (const QString &n : ours + foreign)
        touch(folder + u'/' + n);
    QVERIFY(createFolder(folder + u"/Sk.inx_lock_broken."_qs + token));
    // An item file's lock whose holder was killed: nobody asks for it again
    // once its number stands in the index (its item file placed).
    QVERIFY(createFolder(folder + u"/S26-121302.sk_lock"_qs));

    {
        const auto later = serverLater(59);   // a live writer's may still be in use
        QCOMPARE(sweepWriterTemporaries(folder, true), 0);
    }
    const auto later = serverLater(61);
    QCOMPARE(sweepWriterTemporaries(folder, true), 6);
    QStringList left = entriesOf(folder);
    QStringList expected = foreign;
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
}
// A person names catalogue categories and items freely: a category
// "door_lock" with items is no lock, nor an empty one without a file
// "gate" beside it, nor "鍵.itm_lock" beside the item 鍵.itm while it holds
// an item of its own. A minute later a save beside them sweeps none; what
// writers left there goes.
void TestFileLock::entriesWithALocksEndingAreNoLeftovers()
{
    TestStore store;
    const QString folder = storeRoot() + u"/錠前"_qs;
    const QString token = newWriterToken();
    const QStringList persons = {u"door_lock/取手.itm"_qs, u"鍵.itm"_qs, u"鍵.itm_lock/合鍵.itm"_qs,
                                 u"保留_tmp/仮置き.itm"_qs, u"仮_tmp.itm"_qs, u"扉.itm"_qs, u"窓.itm"_qs};
    for (const QString &file : persons)
        touch(folder + u'/' + file, file.toUtf8());
    QVERIFY(createFolder(folder + u"/gate_lock"_qs));
    // What writers left: a lock whose holder was killed, an older build's
    // lock with its holder folder, a temporary.
    QVERIFY(createFolder(folder + u"/扉.itm_lock"_qs));
    QVERIFY(QDir().mkpath(folder + u"/窓.itm_lock/holder.PC9-1-0a1b2c3d-4"_qs));
    touch(folder + u"/鍵.itm_tmp."_qs + token);

    const auto later = serverLater(61);
    QCOMPARE(sweepWriterTemporaries(folder, true), 3);
    for (const QString &file : persons)
        QCOMPARE(TestStore::readBytes(TestStore::asStored(folder + u'/' + file)), file.toUtf8());
    QStringList left = entriesOf(folder);
    left.sort();
    QStringList expected = {u"door_lock"_qs, u"gate_lock"_qs, u"鍵.itm"_qs, u"鍵.itm_lock"_qs, u"保留_tmp"_qs,
                            u"仮_tmp.itm"_qs, u"扉.itm"_qs, u"窓.itm"_qs};
    expected.sort();
    QCOMPARE(left, expected);
    // A lock the next writer takes there breaks no category either.
    PauseLog log;
    QVERIFY(!lockFile(folder + u"/鍵.itm"_qs));
    QCOMPARE(TestStore::readBytes(TestStore::asStored(folder + u"/鍵.itm_lock/合鍵.itm"_qs)),
             QByteArray("鍵.itm_lock/合鍵.itm"));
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

void TestFileLock::copyWaitsWhileTheShareStillHoldsItsTemporary()
{
    if (!TestStore::share())
        QSKIP("a share's client hands a closed file back a moment later: the share's run");
    TestStore store;
    const QString from = storeRoot() + u"/Sk.inx"_qs;
    const QString to = storeRoot() + u"/Sk.inx.copy"_qs;
    touch(from, "index");
    // The other computer's handle stands for the client's own that is still
    // on its way back: the server refuses the rename meanwhile.
    QFile held(TestStore::share()->onComputer(1, to + u".copy_tmp"_qs));
    QVERIFY(held.open(QIODevice::ReadWrite));
    // It lets go at the first wait, and the waits take their time.
    PauseLog log([&](int) {
        held.close();
        QThread::msleep(100);
    });
    QVERIFY(platform::copyFile(from, to, true));
    QVERIFY(log.count >= 1);
    QCOMPARE(TestStore::readBytes(TestStore::asStored(to)), QByteArray("index"));
    QVERIFY(!QFileInfo::exists(TestStore::asStored(to + u".copy_tmp"_qs)));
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

    // A link given for the folder itself: the link goes, nothing behind it.
    const QString linked = store.path(QStringLiteral("VeldornData_old"));
    QVERIFY(QFile::link(outside, linked));
    QVERIFY(deleteFolderTree(linked));
    QVERIFY(!QFileInfo(linked).isSymLink());
    QCOMPARE(TestStore::readBytes(outside + u"/keep.txt"_qs), QByteArray("keep"));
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

// A second computer: "--lock" path stopFile takes the lock and holds it
// until killed (or the stop file appears).
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == u"--lock"_qs) {
        if (!lockFile(args.value(2)))
            return 2;
        SecondComputer::holdUntil(args.value(3));
        return 0;
    }
    TestFileLock test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_filelock.moc"
