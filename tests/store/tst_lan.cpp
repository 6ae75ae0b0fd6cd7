// Blocks between computers, markers and presence files in LOCK.
#include "store/lan.h"

#include "store/sharedroutines.h"

#include "helper_store.h"

#include "platform/core/fileops.h"
#include "store/workfolders.h"

#include <cerrno>
#include <cstring>

namespace {

QStringList lockEntries()
{
    return QDir(workPaths().lock).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Who a take of a held block is told holds it, and who the look-up of its
// holder names; {"taken"} where the take took it.
QStringList toldHolders(const QString &key)
{
    QString taken, looked;
    if (LAN_BlockIn(key, &taken))
        return {u"taken"_qs};
    LAN_BlockOut(key, false, &looked);
    return {taken, looked};
}

// The state of a page's synchronise button and indicator.
struct PageControls {
    int syncEnabled = -1;
    int indicatorShown = -1;
    LanSwitch sync() { return [this](bool on) { syncEnabled = on; }; }
    LanSwitch indicator() { return [this](bool on) { indicatorShown = on; }; }
};

} // namespace

class TestLan : public QObject
{
    Q_OBJECT
private slots:
    void twoComputersOpenOneInvoice();
    void blockFolderWithoutMarkerCountsAsHeld();
    void aLookTheShareDoesNotAnswerIsNoFreeDocument_data();
    void aLookTheShareDoesNotAnswerIsNoFreeDocument();
    void blockHowListsHeldDocumentsOfAYear();
    void customerNameWithFullStopIsANamedBlock();
    void keysThatLeaveLockAreRefused_data();
    void keysThatLeaveLockAreRefused();
    void customerNamedFlagCanBeReleased();
    void shortArgumentsAreReportedAndUsed();
    void presenceFilesCountComputers();
    void aLockFolderNotListedIsNeverNobodyElse_data();
    void aLockFolderNotListedIsNeverNobodyElse();
    void aBlockElsewhereIsNeverMissedOnALookThatSaysNothing_data();
    void aBlockElsewhereIsNeverMissedOnALookThatSaysNothing();
    void aBlockIsTakenWholeOrNotAtAll_data();
    void aBlockIsTakenWholeOrNotAtAll();
    void aMarkerOfThisComputerStandingCountsAsMade();
    void anotherComputersMarkerWinsOverALoneOwnMarker();
    void aListingThatFailsAfterTheBlockTakesItBack_data();
    void aListingThatFailsAfterTheBlockTakesItBack();
    void blockKeysWithAFullStopAreTakenEachOnItsOwn_data();
    void blockKeysWithAFullStopAreTakenEachOnItsOwn();
    void aReleaseTheShareDidNotCarryOutIsSaid_data();
    void aReleaseTheShareDidNotCarryOutIsSaid();
};

void TestLan::twoComputersOpenOneInvoice()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    PageControls pc1Page, pc2Page;
    QString holder = u"?"_qs;

    QCOMPARE(LAN_LogIn(u'S', u"2026"_qs, u"S26-121301"_qs, pc1Page.sync(), pc1Page.indicator(), &holder), false);
    QCOMPARE(pc1Page.syncEnabled, 0);
    QCOMPARE(pc1Page.indicatorShown, 0);
    QCOMPARE(holder, u"?"_qs);
    QCOMPARE(lockEntries(), QStringList({u"PC1.S2026S26-121301"_qs, u"S2026S26-121301"_qs}));

    store.becomeComputer(u"PC2"_qs);
    QCOMPARE(LAN_LogIn(u'S', u"2026"_qs, u"S26-121301"_qs, pc2Page.sync(), pc2Page.indicator(), &holder), true);
    QCOMPARE(holder, u"PC1"_qs);
    QCOMPARE(pc2Page.syncEnabled, 1);
    QCOMPARE(pc2Page.indicatorShown, 1);
    QVERIFY(LAN_IsBlock(u'S', u"2026"_qs, u"S26-121301"_qs));
    QVERIFY(!LAN_IsBlock(u'N', u"2026"_qs, u"S26-121301"_qs));
    LAN_ClearBlock(false);  // PC2 holds nothing: PC1's block stays
    QVERIFY(LAN_IsBlock(u'S', u"2026"_qs, u"S26-121301"_qs));

    // A computer asking again for what it holds is told it is held, by itself.
    store.becomeComputer(u"PC1"_qs);
    holder.clear();
    QCOMPARE(LAN_LogIn(u'S', u"2026"_qs, u"S26-121301"_qs, {}, {}, &holder), true);
    QCOMPARE(holder, u"PC1"_qs);
    LAN_ClearBlock(false);
    QCOMPARE(lockEntries(), QStringList());

    store.becomeComputer(u"PC2"_qs);
    QVERIFY(!LAN_IsBlock(u'S', u"2026"_qs, u"S26-121301"_qs));
    QCOMPARE(LAN_LogIn(u'S', u"2026"_qs, u"S26-121301"_qs, {}, {}, nullptr), false);
    QVERIFY(boxes.boxes.isEmpty());
}

void TestLan::blockFolderWithoutMarkerCountsAsHeld()
{
    TestStore store;
    // Another computer has made the block folder and not yet its marker.
    QVERIFY(platform::createFolder(workPaths().lock + u"/S2026S26-121301"_qs));
    QVERIFY(LAN_IsBlock(u'S', u"2026"_qs, u"S26-121301"_qs));  // a delete must wait
    QString holder = u"unchanged"_qs;
    QCOMPARE(LAN_LogIn(u'S', u"2026"_qs, u"S26-121301"_qs, {}, {}, &holder), true);
    QCOMPARE(holder, u"unchanged"_qs);
}

void TestLan::aLookTheShareDoesNotAnswerIsNoFreeDocument_data()
{
    QTest::addColumn<QString>("failing");  // "block": the look at LOCK/<key>; "listing": the listing of LOCK;
                                           // "missing": LOCK removed from the store
    QTest::addColumn<int>("error");        // the failing step's error
    QTest::addColumn<bool>("blocked");     // another computer has made the block folder (its marker not yet)
    QTest::addColumn<bool>("silent");      // what LAN_IsBlock says of it
    QTest::addColumn<int>("listing");
    const int listed = int(LockListing::Listed);
    QTest::newRow("the block's look unanswered") << "block" << EIO << false << true << listed;
    QTest::newRow("the block's look timed out") << "block" << ETIMEDOUT << false << true << listed;
    QTest::newRow("LOCK not listed") << "listing" << EIO << false << true << int(LockListing::Unanswered);
    // The share answered: LOCK refused, or gone. Not known either, and said.
    QTest::newRow("LOCK refused") << "listing" << EACCES << false << false << int(LockListing::Refused);
    QTest::newRow("LOCK missing") << "missing" << ENOENT << false << false << int(LockListing::Missing);
    // The share said that no block folder stands: the document is free.
    QTest::newRow("no block, said so") << "block" << ENOENT << false << false << listed;
    // A refused look says nothing: the listing decides, and names the folder.
    QTest::newRow("the block's look refused") << "block" << EACCES << false << false << listed;
    QTest::newRow("the block's look refused, the block there") << "block" << EACCES << true << false << listed;
}

// A look at the block, or a listing of LOCK, that the share does not answer
// says nothing of whether another computer has the document open: never
// "not held". With `silent` (or `listing`, where the share answered but LOCK
// could not be listed) the caller is told (and says it; `listing` tells an
// unanswered listing from the block's look); without, the document counts
// as held, so that no delete goes on.
void TestLan::aLookTheShareDoesNotAnswerIsNoFreeDocument()
{
    QFETCH(QString, failing);
    QFETCH(int, error);
    QFETCH(bool, blocked);
    QFETCH(bool, silent);
    QFETCH(int, listing);
    TestStore store;
    const QString block = workPaths().lock + u"/S2026S26-121301"_qs;
    const QString failingPath = failing == u"block" ? block : workPaths().lock;
    const FolderStatusSeam::Installer share([&](const QString &path) { return path == failingPath ? error : 0; });
    if (blocked)
        QVERIFY(QDir().mkdir(block));
    if (failing == u"missing")
        QVERIFY(QDir(workPaths().lock).removeRecursively());
    bool told = !silent;
    LockListing said = LockListing::Missing;
    QCOMPARE(LAN_IsBlock(u'S', u"2026"_qs, u"S26-121301"_qs, &told, &said), blocked);
    QCOMPARE(told, silent);
    QCOMPARE(int(said), listing);
    const bool notKnown = silent || listing != int(LockListing::Listed);
    QCOMPARE(LAN_IsBlock(u'S', u"2026"_qs, u"S26-121301"_qs), blocked || notKnown);
    QCOMPARE(LAN_IsBlock(u'S', u"2026"_qs, u"S26-121301"_qs, &told),
             blocked || (!silent && listing != int(LockListing::Listed)));
}

void TestLan::blockHowListsHeldDocumentsOfAYear()
{
    TestStore store;
    QVERIFY(!LAN_LogIn(u'S', u"2026"_qs, u"S26-121301"_qs, {}, {}, nullptr));
    QVERIFY(!LAN_LogIn(u'N', u"2026"_qs, u"N26-121301"_qs, {}, {}, nullptr));
    QVERIFY(LAN_BlockIn(u"_CLASS_"_qs, nullptr));
    store.becomeComputer(u"PC2"_qs);
    QVERIFY(!LAN_LogIn(u'S', u"2026"_qs, u"S26-121302"_qs, {}, {}, nullptr));
    QVERIFY(!LAN_LogIn(u'S', u"2025"_qs, u"S25-030101"_qs, {}, {}, nullptr));

    PageControls page;
    QStringList lines = {u"left over"_qs};
    QString ids = u"old"_qs;
    QVERIFY(LAN_BlockHow(lines, ids, u'S', u"2026"_qs, page.indicator()));
    QCOMPARE(ids, u"S26-121301,S26-121302"_qs);  // in the order the folder lists them
    QCOMPARE(lines, QStringList({u"No.S26-121301   PC1"_qs, u"No.S26-121302   PC2"_qs}));
    QCOMPARE(page.indicatorShown, 1);

    QVERIFY(!LAN_BlockHow(lines, ids, u'M', u"2026"_qs, page.indicator()));
    QCOMPARE(lines, QStringList());
    QCOMPARE(ids, QString());
    QCOMPARE(page.indicatorShown, 0);
}

void TestLan::customerNameWithFullStopIsANamedBlock()
{
    TestStore store;
    const QString key = makeSafeFileName(u"㈱ソ表.商会/本店"_qs);
    QCOMPARE(key, u"㈱ソ表.商会1本店"_qs);
    QVERIFY(LAN_BlockIn(key, nullptr));

    store.becomeComputer(u"PC2"_qs);
    QCOMPARE(toldHolders(key), (QStringList{u"PC1"_qs, u"PC1"_qs}));
    // A release gives back only this computer's own block: another
    // computer's stays until its holder gives it back.
    LAN_BlockOut(key, true);
    QCOMPARE(lockEntries(), (QStringList{u"PC1."_qs + key, key}));
    store.becomeComputer(u"PC1"_qs);
    LAN_BlockOut(key, true);
    QCOMPARE(lockEntries(), QStringList());
    store.becomeComputer(u"PC2"_qs);
    QVERIFY(LAN_BlockIn(key, nullptr));
    LAN_BlockOut(key, true, nullptr);
    QCOMPARE(lockEntries(), QStringList());

    // Released by the holder's clear, full stop in the key or not.
    store.becomeComputer(u"PC1"_qs);
    QVERIFY(LAN_BlockIn(key, nullptr));
    QVERIFY(LAN_BlockIn(u"_UNIT_"_qs, nullptr));
    store.becomeComputer(u"PC2"_qs);
    QVERIFY(LAN_BlockIn(u"_SIGN_"_qs, nullptr));
    store.becomeComputer(u"PC1"_qs);
    LAN_ClearBlock(false);
    QCOMPARE(lockEntries(), QStringList({u"PC2._SIGN_"_qs, u"_SIGN_"_qs}));
}

void TestLan::keysThatLeaveLockAreRefused_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("parent") << "..";
    QTest::newRow("itself") << ".";
    QTest::newRow("empty") << "";
    QTest::newRow("separator") << "a/b";
    QTest::newRow("climbing out") << "../INF";
    QTest::newRow("the presence file's suffix") << "FLAG";
    QTest::newRow("the same in lower case") << "flag";
}

void TestLan::keysThatLeaveLockAreRefused()
{
    QFETCH(QString, key);
    TestStore store;
    const QStringList dataBefore = QDir(workPaths().dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, 2);

    QString holder = u"none"_qs;
    QVERIFY(!LAN_BlockIn(key, &holder));
    LAN_BlockOut(key, true, &holder);
    QCOMPARE(holder, u"none"_qs);
    QCOMPARE(boxes.boxes.size(), 2);
    QCOMPARE(boxes.boxes[0].caption, u"作業中の登録"_qs);
    QCOMPARE(lockEntries(), QStringList());
    QCOMPARE(QDir(workPaths().dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), dataBefore);
}

void TestLan::customerNamedFlagCanBeReleased()
{
    TestStore store;
    QVERIFY(createPresenceFile());
    const QString key = makeSafeFileName(u"FLAG"_qs);
    QVERIFY(LAN_BlockIn(key, nullptr));
    QString holder;
    LAN_BlockOut(key, false, &holder);
    QCOMPARE(holder, u"PC1"_qs);
    LAN_BlockOut(key, true);
    QCOMPARE(lockEntries(), QStringList{u"PC1.FLAG"_qs});  // the presence file stays
    QVERIFY(LAN_GetComputers());
}

void TestLan::shortArgumentsAreReportedAndUsed()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    // A document number that would leave LOCK opens read-only.
    boxes.answer(IDOK, 2);
    QVERIFY(LAN_LogIn(u'S', u"2026"_qs, u"/../../x"_qs, {}, {}, nullptr));
    QVERIFY(LAN_IsBlock(u'S', u"2026"_qs, u"/../../x"_qs));
    QCOMPARE(lockEntries(), QStringList());
    QCOMPARE(boxes.captions(), QStringList(2, u"作業中の登録"_qs));
    boxes.clear();

    boxes.answer(IDOK);
    QCOMPARE(LAN_LogIn(u'S', u"26"_qs, u"S26-121301"_qs, {}, {}, nullptr), false);
    QCOMPARE(boxes.texts(), QStringList{u"LAN_LogIn(year, id)の引数がありません。　"_qs});
    QCOMPARE(lockEntries(), QStringList({u"PC1.S26S26-121301"_qs, u"S26S26-121301"_qs}));

    QStringList lines;
    QString ids;
    boxes.answer(IDOK);
    QVERIFY(!LAN_BlockHow(lines, ids, u'S', u"26"_qs, {}));
    QCOMPARE(boxes.texts().last(), u"LAN_BlockHow(cHow, year)の引数がありません。　"_qs);
}

void TestLan::presenceFilesCountComputers()
{
    TestStore store;
    QVERIFY(createPresenceFile());
    QStringList names;
    QVERIFY(LAN_GetComputers(&names));
    QCOMPARE(names, QStringList{u"PC1"_qs});

    store.becomeComputer(u"PC2"_qs, true);
    QVERIFY(createPresenceFile());
    QVERIFY(LAN_BlockIn(u"_INIT_BASE_"_qs, nullptr));
    QVERIFY(!LAN_GetComputers(&names));
    QCOMPARE(names, QStringList({u"PC1"_qs, u"PC2"_qs}));
    QVERIFY(!LAN_GetComputers());

    // PC2 is gone but its presence file stayed; PC1 clears everything.
    store.becomeComputer(u"PC1"_qs, true);
    QVERIFY(!LAN_LogIn(u'M', u"2026"_qs, u"M26-121301"_qs, {}, {}, nullptr));
    LAN_ClearBlock(true);
    QCOMPARE(lockEntries(), QStringList{u"PC1.FLAG"_qs});
    QVERIFY(LAN_GetComputers(&names));

    // Another computer runs while this one's presence file is missing.
    QVERIFY(deletePresenceFile());
    store.becomeComputer(u"PC3"_qs, true);
    QVERIFY(createPresenceFile());
    store.becomeComputer(u"PC1"_qs);
    QVERIFY(!LAN_GetComputers(&names));
    QCOMPARE(names, QStringList{u"PC3"_qs});
}

void TestLan::aLockFolderNotListedIsNeverNobodyElse_data()
{
    QTest::addColumn<QString>("lock");     // "missing", else the error its listing fails with
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("another");     // another computer's presence file stands
    QTest::newRow("unanswered, another computer there") << u"listing"_qs << EIO << true;
    QTest::newRow("unanswered, alone") << u"listing"_qs << EIO << false;
    QTest::newRow("timed out, alone") << u"listing"_qs << ETIMEDOUT << false;
    QTest::newRow("refused, alone") << u"listing"_qs << EACCES << false;
    QTest::newRow("LOCK missing") << u"missing"_qs << ENOENT << false;
}

// A listing of LOCK that failed says nothing of the other computers: never
// that nobody else works, and no computer named.
void TestLan::aLockFolderNotListedIsNeverNobodyElse()
{
    QFETCH(QString, lock);
    QFETCH(int, error);
    QFETCH(bool, another);
    TestStore store;
    QVERIFY(createPresenceFile());
    if (another) {
        store.becomeComputer(u"PC2"_qs, true);
        QVERIFY(createPresenceFile());
        store.becomeComputer(u"PC1"_qs);
    }
    const QString folder = workPaths().lock;
    const FolderStatusSeam::Installer share([&](const QString &path) { return path == folder ? error : 0; });
    if (lock == u"missing")
        QVERIFY(QDir(folder).removeRecursively());
    QStringList names = {u"stale"_qs};
    LockListing listing = LockListing::Listed;
    QVERIFY(!LAN_GetComputers(&names, &listing));
    QCOMPARE(names, QStringList());
    QCOMPARE(listing, lock == u"missing" ? LockListing::Missing
                      : platform::isShareNotAnswering(error) ? LockListing::Unanswered
                                                             : LockListing::Refused);
    QVERIFY(!LAN_GetComputers());
}

void TestLan::aBlockElsewhereIsNeverMissedOnALookThatSaysNothing_data()
{
    // PC2 holds the invoice's block: its folder stands, with its marker or
    // not yet. The look at the block folder fails at once (a passing error,
    // or refused; the share fails its status in the listing too), and the
    // listing of LOCK answers, or does not.
    QTest::addColumn<bool>("marker");
    QTest::addColumn<int>("blockError");
    QTest::addColumn<int>("listingError");  // 0: LOCK is listed
    QTest::addColumn<bool>("silent");       // else held
    QTest::newRow("the look unanswered, LOCK not listed") << true << EIO << EIO << true;
    QTest::newRow("the look unanswered, LOCK refused") << true << EIO << EACCES << true;
    QTest::newRow("the look unanswered, no marker yet") << false << EIO << 0 << false;
    QTest::newRow("the look refused, no marker yet") << false << EACCES << 0 << false;
}

// A save asks whether another computer holds the document's block: a look
// or a listing that said nothing is never "not held". With `silent` the
// caller is told (and says the share's box); without, the block counts as
// held.
void TestLan::aBlockElsewhereIsNeverMissedOnALookThatSaysNothing()
{
    QFETCH(bool, marker);
    QFETCH(int, blockError);
    QFETCH(int, listingError);
    QFETCH(bool, silent);
    TestStore store;
    store.becomeComputer(u"PC2"_qs);
    QCOMPARE(LAN_LogIn(u'S', u"2026"_qs, u"S26-121301"_qs, {}, {}, nullptr), false);
    if (!marker)
        QVERIFY(QDir().rmdir(workPaths().lock + u"/PC2.S2026S26-121301"_qs));
    store.becomeComputer(u"PC1"_qs);
    const QString block = workPaths().lock + u"/S2026S26-121301"_qs;
    const QString lock = workPaths().lock;
    const FolderStatusSeam::Installer share([&](const QString &path) {
        return path == block ? blockError : path == lock ? listingError : 0;
    });
    bool told = !silent;
    QString holder = u"?"_qs;
    QCOMPARE(LAN_IsBlockElsewhere(u'S', u"2026"_qs, u"S26-121301"_qs, &holder, &told), !silent);
    QCOMPARE(told, silent);
    QCOMPARE(holder, !silent && marker ? u"PC2"_qs : QString());
    QVERIFY(LAN_IsBlockElsewhere(u'S', u"2026"_qs, u"S26-121301"_qs));
}

void TestLan::aBlockIsTakenWholeOrNotAtAll_data()
{
    QTest::addColumn<QString>("failing");   // whose mkdir fails: "block", "marker", or "marker made" (the
                                            // share made it and answered the error all the same)
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("document");     // LAN_LogIn of a document, else LAN_BlockIn of a named block
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("says");      // a line of the box
    const QString full = u"ディスク容量不足"_qs, share = u"システム障害回避"_qs;
    const QString noRoom = u"ディスクの空き容量が不足しているため"_qs, silent = u"共有フォルダが応答しないため"_qs;
    QTest::newRow("the block, a full disk") << "block" << ENOSPC << true << full << noRoom;
    QTest::newRow("the block, the share's error") << "block" << EIO << false << share << silent;
    QTest::newRow("the block, refused") << "block" << EACCES << false << share
                                        << QString::fromLocal8Bit(std::strerror(EACCES));
    QTest::newRow("the marker, a full disk") << "marker" << ENOSPC << false << full << noRoom;
    QTest::newRow("the marker, over quota") << "marker" << EDQUOT << true << full << noRoom;
    QTest::newRow("the marker, the share's error") << "marker" << EIO << true << share << silent;
    QTest::newRow("the marker made, the share's error") << "marker made" << EIO << true << share << silent;
    QTest::newRow("the marker made, timed out") << "marker made" << ETIMEDOUT << false << share << silent;
    // The block's reply lost: its folder may be another computer's block,
    // made in that moment. It is left, and named with the way to clear it.
    QTest::newRow("the block made, the share's error") << "block made" << EIO << true << share << silent;
    QTest::newRow("the block made, timed out") << "block made" << ETIMEDOUT << false << share << silent;
}

// A block whose folder or marker cannot be made is not taken: one box says
// why (never a colleague), the error log has its record, and LOCK holds what
// it held before, so nobody is left blocked by a block without its marker.
// A block folder the share made though it answered an error is the one
// thing left: the box names it as perhaps left, with the way to clear it,
// and a folder not made is never named. Once the disk is well again (and
// such a folder cleared) the block is taken whole, and its release leaves
// LOCK as it was.
void TestLan::aBlockIsTakenWholeOrNotAtAll()
{
    QFETCH(QString, failing);
    QFETCH(int, error);
    QFETCH(bool, document);
    QFETCH(QString, caption);
    QFETCH(QString, says);
    TestStore store;
    ScriptedMessageBoxes boxes;
    QVERIFY(createPresenceFile());
    store.becomeComputer(u"PC2"_qs);
    QVERIFY(LAN_BlockIn(u"_UNIT_"_qs, nullptr));
    store.becomeComputer(u"PC1"_qs);
    const QStringList before = lockEntries();
    const QString key = document ? u"S2026S26-121301"_qs : u"_CLASS_"_qs;
    const QString marker = workPaths().lock + u"/PC1."_qs + key;
    const QString failingPath = failing.startsWith(u"block") ? workPaths().lock + u'/' + key : marker;
    PageControls page;
    QString holder = u"?"_qs;
    bool failed = false;
    const auto take = [&] {
        return document
                   ? !LAN_LogIn(u'S', u"2026"_qs, u"S26-121301"_qs, page.sync(), page.indicator(), &holder, &failed)
                   : LAN_BlockIn(key, &holder, &failed);
    };
    {
        const platform::WriteFaultSeam::Installer disk([&](platform::WriteStep step, const QString &path) {
            if (step != platform::WriteStep::MakeFolder || path != failingPath)
                return 0;
            if (failing.endsWith(u" made"))
                QDir().mkdir(path);
            return error;
        });
        boxes.answer(IDOK);
        QVERIFY(!take());
    }
    QCOMPARE(boxes.captions(), QStringList{caption});
    QVERIFY2(boxes.texts().first().contains(says), qPrintable(boxes.texts().first()));
    QVERIFY(failed);             // for the caller: no busy box
    QCOMPARE(holder, u"?"_qs);   // nobody named
    if (document) {
        // Read-only with 同期 to try again, no computer at work.
        QCOMPARE(page.syncEnabled, 1);
        QCOMPARE(page.indicatorShown, 0);
    }
    QCOMPARE(TestStore::errorLogs().size(), 1);
    QVERIFY2(TestStore::errorLogs().first().contains(failingPath), qPrintable(TestStore::errorLogs().first()));
    const QString mayBeLeft = u"次の作業中フォルダが残ったかもしれません"
                              u"（他のコンピュータで作業中でなければ、デッドロックのクリアーで取り除けます）。\n->"_qs +
                              failingPath + u'\n';
    if (failing == u"block made") {
        QVERIFY2(boxes.texts().first().contains(mayBeLeft), qPrintable(boxes.texts().first()));
        QVERIFY(TestStore::errorLogs().first().contains(u"残ったかもしれない作業中フォルダ: "_qs + failingPath));
        QStringList left = before;
        left << key;
        left.sort();
        QCOMPARE(lockEntries(), left);
        QVERIFY(QDir().rmdir(failingPath));   // デッドロックのクリアー
    } else {
        QVERIFY2(!boxes.texts().first().contains(u"残ったかもしれません"_qs), qPrintable(boxes.texts().first()));
    }
    QCOMPARE(lockEntries(), before);

    boxes.clear();
    QVERIFY(take());
    QVERIFY(!failed);
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(QDir(marker).exists());
    QVERIFY(QDir(workPaths().lock + u'/' + key).exists());
    if (document)
        LAN_ClearBlock(false);
    else
        LAN_BlockOut(key, true);
    QCOMPARE(lockEntries(), before);
}

// A marker of this computer left standing (a take-back the share did not
// answer) is its own: a block taken over it is taken whole, not given back.
void TestLan::aMarkerOfThisComputerStandingCountsAsMade()
{
    TestStore store;
    QVERIFY(QDir().mkdir(workPaths().lock + u"/PC1._CLASS_"_qs));
    QVERIFY(LAN_BlockIn(u"_CLASS_"_qs, nullptr));
    QCOMPARE(lockEntries(), QStringList({u"PC1._CLASS_"_qs, u"_CLASS_"_qs}));
    LAN_BlockOut(u"_CLASS_"_qs, true);
    QCOMPARE(lockEntries(), QStringList());
}

// A take-back may leave this computer's marker alone. Another computer's
// marker naming the block wins over it: that computer holds the block, it
// is neither taken nor released here, and this computer's own marker counts
// only where no other names the block. The same holds the other way round:
// a block another computer's lone marker names is not taken, until that
// computer takes it whole over its own marker.
void TestLan::anotherComputersMarkerWinsOverALoneOwnMarker()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    const QString key = u"S2026S26-121301"_qs;
    const QString lock = workPaths().lock;
    const QString year = u"2026"_qs, number = u"S26-121301"_qs;
    // PC1's lone marker; then PC2 (a Windows computer, say) takes the block whole.
    QVERIFY(QDir().mkdir(lock + u"/PC1."_qs + key));
    QVERIFY(QDir().mkdir(lock + u'/' + key));
    QVERIFY(QDir().mkdir(lock + u"/PC2."_qs + key));
    const QStringList theirs{u"PC1."_qs + key, u"PC2."_qs + key, key};

    QString holder;
    PageControls page;
    QVERIFY(LAN_LogIn(u'S', year, number, page.sync(), page.indicator(), &holder));
    QCOMPARE(holder, u"PC2"_qs);
    QCOMPARE(page.indicatorShown, 1);
    holder.clear();
    QVERIFY(LAN_IsBlockElsewhere(u'S', year, number, &holder));
    QCOMPARE(holder, u"PC2"_qs);
    QCOMPARE(toldHolders(key), (QStringList{u"PC2"_qs, u"PC2"_qs}));
    QCOMPARE(lockEntries(), theirs);
    // Its release and its clear give back only its own marker.
    LAN_BlockOut(key, true);
    QCOMPARE(lockEntries(), (QStringList{u"PC2."_qs + key, key}));
    QVERIFY(QDir().mkdir(lock + u"/PC1."_qs + key));
    LAN_ClearBlock(false);
    QCOMPARE(lockEntries(), (QStringList{u"PC2."_qs + key, key}));
    {
        // The share refuses the status of PC2's marker: its kind is not
        // told, yet its name still says whose the block is.
        const QString theirMarker = lock + u"/PC2."_qs + key;
        const FolderStatusSeam::Installer share([&](const QString &path) { return path == theirMarker ? EACCES : 0; });
        QVERIFY(QDir().mkdir(lock + u"/PC1."_qs + key));
        holder.clear();
        LAN_BlockOut(key, false, &holder);
        QCOMPARE(holder, u"PC2"_qs);
        LAN_BlockOut(key, true);
        QCOMPARE(lockEntries(), (QStringList{u"PC2."_qs + key, key}));
        QVERIFY(QDir().mkdir(lock + u"/PC1."_qs + key));
        LAN_ClearBlock(false);
        QCOMPARE(lockEntries(), (QStringList{u"PC2."_qs + key, key}));
    }
    // PC2 gives it back (as the Windows program does: its marker, its folder).
    QVERIFY(QDir().rmdir(lock + u"/PC2."_qs + key));
    QVERIFY(QDir().rmdir(lock + u'/' + key));

    // PC2's lone marker: PC1 does not take the block it names.
    QVERIFY(QDir().mkdir(lock + u"/PC2."_qs + key));
    holder.clear();
    QVERIFY(LAN_LogIn(u'S', year, number, {}, {}, &holder));
    QCOMPARE(holder, u"PC2"_qs);
    QCOMPARE(lockEntries(), QStringList{u"PC2."_qs + key});
    QVERIFY(!LAN_BlockIn(key, &holder));
    QCOMPARE(lockEntries(), QStringList{u"PC2."_qs + key});
    // PC2 takes it whole over its own marker, and gives it back.
    store.becomeComputer(u"PC2"_qs);
    QVERIFY(!LAN_LogIn(u'S', year, number, {}, {}, &holder));
    QCOMPARE(lockEntries(), (QStringList{u"PC2."_qs + key, key}));
    QVERIFY(!LAN_IsBlockElsewhere(u'S', year, number));
    LAN_ClearBlock(false);
    QCOMPARE(lockEntries(), QStringList());
    QVERIFY(boxes.boxes.isEmpty());
}

void TestLan::aListingThatFailsAfterTheBlockTakesItBack_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("says");
    QTest::newRow("unanswered") << EIO << u"共有フォルダが応答しないため"_qs;
    QTest::newRow("refused") << EACCES << QString::fromLocal8Bit(std::strerror(EACCES));
}

// Once its folder is made, a take lists LOCK for another computer's marker.
// A listing the share did not answer, or refused, says nothing of them: the
// block is not taken, its folder goes back, and one box says why.
void TestLan::aListingThatFailsAfterTheBlockTakesItBack()
{
    QFETCH(int, error);
    QFETCH(QString, says);
    TestStore store;
    ScriptedMessageBoxes boxes;
    const QString lock = workPaths().lock;
    bool failed = false;
    {
        const FolderStatusSeam::Installer share([&](const QString &path) { return path == lock ? error : 0; });
        boxes.answer(IDOK);
        QVERIFY(!LAN_BlockIn(u"_CLASS_"_qs, nullptr, &failed));
    }
    QVERIFY(failed);
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.texts().first().contains(says), qPrintable(boxes.texts().first()));
    QVERIFY2(boxes.texts().first().contains(u"作業中フォルダ（LOCK）の一覧を取得出来"_qs), qPrintable(boxes.texts().first()));
    const QString record = TestStore::errorLogs().value(0);
    QVERIFY2(record.contains(u"作業中フォルダ（LOCK）の一覧を取得出来ませんでした [ List(LOCK) ]"_qs), qPrintable(record));
    QVERIFY2(!record.contains(u"作成出来ませんでした"_qs), qPrintable(record));   // the block folder was made
    QCOMPARE(lockEntries(), QStringList());
    QVERIFY(LAN_BlockIn(u"_CLASS_"_qs, nullptr));
}

void TestLan::blockKeysWithAFullStopAreTakenEachOnItsOwn_data()
{
    QTest::addColumn<bool>("dottedFirst");     // 「㈱ソ表.商会/本店」 is taken first, else 「商会1本店」
    QTest::addColumn<bool>("dottedBackFirst"); // ... and given back first
    QTest::newRow("taken and given back dotted first") << true << true;
    QTest::newRow("taken dotted first, given back last") << true << false;
    QTest::newRow("taken dotted last, given back first") << false << true;
    QTest::newRow("taken and given back dotted last") << false << false;
}

// A customer's block key may hold a full stop, and then its block folder
// reads like a marker: 「㈱ソ表.商会1本店」 as computer 「㈱ソ表」's marker of
// 「商会1本店」. Where a marker names that folder as its block and no
// computer of that name is present, it is a block folder: the two customers
// are taken and given back each on its own, and nothing of either stays.
void TestLan::blockKeysWithAFullStopAreTakenEachOnItsOwn()
{
    QFETCH(bool, dottedFirst);
    QFETCH(bool, dottedBackFirst);
    TestStore store;
    ScriptedMessageBoxes boxes;
    QVERIFY(createPresenceFile());
    store.becomeComputer(u"PC2"_qs, true);
    QVERIFY(createPresenceFile());
    const QString dotted = makeSafeFileName(u"㈱ソ表.商会/本店"_qs);
    const QString plain = makeSafeFileName(u"商会1本店"_qs);
    QCOMPARE(dotted, u"㈱ソ表."_qs + plain);
    const QStringList presence{u"PC1.FLAG"_qs, u"PC2.FLAG"_qs};

    // PC1 holds the dotted customer, PC2 the other.
    const auto take = [&](bool isDotted) {
        store.becomeComputer(isDotted ? u"PC1"_qs : u"PC2"_qs);
        QVERIFY(LAN_BlockIn(isDotted ? dotted : plain, nullptr));
    };
    take(dottedFirst);
    take(!dottedFirst);
    QStringList held = presence;
    held << u"PC1."_qs + dotted << u"PC2."_qs + plain << dotted << plain;
    held.sort();
    QCOMPARE(lockEntries(), held);

    // Each is held by its own computer, the other's block counting for nothing.
    store.becomeComputer(u"PC1"_qs);
    QCOMPARE(toldHolders(plain), (QStringList{u"PC2"_qs, u"PC2"_qs}));
    store.becomeComputer(u"PC2"_qs);
    QCOMPARE(toldHolders(dotted), (QStringList{u"PC1"_qs, u"PC1"_qs}));
    QCOMPARE(lockEntries(), held);

    const auto giveBack = [&](bool isDotted) {
        store.becomeComputer(isDotted ? u"PC1"_qs : u"PC2"_qs);
        LAN_BlockOut(isDotted ? dotted : plain, true);
    };
    giveBack(dottedBackFirst);
    giveBack(!dottedBackFirst);
    QCOMPARE(lockEntries(), presence);

    // The same through each computer's clear.
    take(dottedFirst);
    take(!dottedFirst);
    store.becomeComputer(dottedBackFirst ? u"PC1"_qs : u"PC2"_qs);
    LAN_ClearBlock(false);
    store.becomeComputer(dottedBackFirst ? u"PC2"_qs : u"PC1"_qs);
    LAN_ClearBlock(false);
    QCOMPARE(lockEntries(), presence);
    QVERIFY(boxes.boxes.isEmpty());
}

void TestLan::aReleaseTheShareDidNotCarryOutIsSaid_data()
{
    QTest::addColumn<QString>("failing");   // "marker", "block" (its rmdir), or "listing" (of LOCK)
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("carriedOut");   // the share did it and answered the error all the same
    QTest::addColumn<QString>("how");       // "out": LAN_BlockOut; "clear": LAN_ClearBlock; "ending": ... as the program ends
    QTest::addColumn<QStringList>("left");  // what stays in LOCK (but the presence files)
    QTest::addColumn<QString>("says");
    const QString key = u"_CLASS_"_qs, marker = u"PC1._CLASS_"_qs;
    const QString silent = u"共有フォルダが応答しないため"_qs, refused = QString::fromLocal8Bit(std::strerror(EACCES));
    const QString notListed = u"作業中フォルダ（LOCK）の一覧を取得出来"_qs;
    for (const QString &how : {u"out"_qs, u"clear"_qs, u"ending"_qs}) {
        const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, %s", name, qPrintable(how)); };
        // The marker stays: the block stays whole with it.
        row("the marker refused") << "marker" << EACCES << false << how << QStringList{marker, key} << refused;
        row("the marker unanswered") << "marker" << EIO << false << how << QStringList{marker, key} << silent;
        row("the marker gone, unanswered") << "marker" << EIO << true << how << QStringList() << QString();
        // The marker went: the block folder alone, held by nobody.
        row("the block refused") << "block" << EACCES << false << how << QStringList{key} << refused;
        row("the block timed out") << "block" << ETIMEDOUT << false << how << QStringList{key} << silent;
        row("the block gone, timed out") << "block" << ETIMEDOUT << true << how << QStringList() << QString();
        // Nothing known of the markers: nothing goes.
        row("LOCK not listed") << "listing" << EIO << false << how << QStringList{marker, key} << notListed;
        row("LOCK refused") << "listing" << EACCES << false << how << QStringList{marker, key} << notListed;
    }
}

// A release whose rmdir the share refused or did not answer takes the block
// folder away only after this computer's marker went (or the share says it
// is not there): a marker that stays keeps its block whole, this computer's
// to give back at its next release, and no lone marker keeps the others
// out. What stays in LOCK is said once, with the way to clear it (as the
// program ends, in the error log alone).
void TestLan::aReleaseTheShareDidNotCarryOutIsSaid()
{
    QFETCH(QString, failing);
    QFETCH(int, error);
    QFETCH(bool, carriedOut);
    QFETCH(QString, how);
    QFETCH(QStringList, left);
    QFETCH(QString, says);
    TestStore store;
    ScriptedMessageBoxes boxes;
    QVERIFY(createPresenceFile());
    const QString lock = workPaths().lock;
    const QString key = u"_CLASS_"_qs;
    QVERIFY(LAN_BlockIn(key, nullptr));
    const QString failingPath = failing == u"listing" ? lock : lock + (failing == u"marker" ? u"/PC1."_qs : u"/"_qs) + key;
    {
        const LockRemovalSeam::Installer rmdir([&](const QString &path) {
            if (failing == u"listing" || path != failingPath)
                return 0;
            if (carriedOut)
                QDir().rmdir(path);
            return error;
        });
        const FolderStatusSeam::Installer share(
            [&](const QString &path) { return failing == u"listing" && path == lock ? error : 0; });
        if (!says.isEmpty() && how != u"ending")
            boxes.answer(IDOK);
        if (how == u"out")
            LAN_BlockOut(key, true);
        else
            LAN_ClearBlock(false, how == u"ending");
    }
    QStringList expected = left;
    expected << u"PC1.FLAG"_qs;
    expected.sort();
    QCOMPARE(lockEntries(), expected);
    if (says.isEmpty()) {
        QVERIFY(boxes.boxes.isEmpty());
        QVERIFY(TestStore::errorLogs().isEmpty());
        return;
    }
    // Said once, naming what stays and how it goes.
    QCOMPARE(boxes.boxes.size(), how == u"ending" ? 0 : 1);
    QCOMPARE(TestStore::errorLogs().size(), 1);
    const QString record = TestStore::errorLogs().first();
    const QString text = how == u"ending" ? record : boxes.texts().first();
    if (how != u"ending")
        QVERIFY2(text.contains(says), qPrintable(text));
    const QString markerStays = u"次に作業中の登録を解除する時に取り除きます"_qs;
    const QString clearIt = u"デッドロックのクリアー"_qs;
    // A listing that failed names LOCK; a release that could list it, each folder that stays.
    for (const QString &path : failing == u"listing" ? QStringList{lock} : left.replaceInStrings(QRegularExpression(u"^"_qs), lock + u'/')) {
        if (how != u"ending")
            QVERIFY2(text.contains(u"->"_qs + path + u'\n') || text.endsWith(u"->"_qs + path), qPrintable(text));
        QVERIFY2(record.contains(path), qPrintable(record));
    }
    QVERIFY2(text.contains(clearIt), qPrintable(text));
    QCOMPARE(text.contains(markerStays) || text.contains(u"次の解除、または"_qs), left.size() == 2);

    // Whole, the block is this computer's: another computer is kept out,
    // told it is PC1's; a block folder alone is held by nobody named.
    store.becomeComputer(u"PC2"_qs);
    QString holder;
    QVERIFY(!LAN_BlockIn(key, &holder));
    QCOMPARE(holder, left.size() == 2 ? u"PC1"_qs : QString());
    store.becomeComputer(u"PC1"_qs);
    if (left.size() == 2) {
        // Its next release gives it back.
        LAN_ClearBlock(false);
    } else {
        QVERIFY(QDir().rmdir(lock + u'/' + key));   // デッドロックのクリアー
    }
    QCOMPARE(lockEntries(), QStringList{u"PC1.FLAG"_qs});
    QCOMPARE(boxes.boxes.size(), how == u"ending" ? 0 : 1);
}

QTEST_GUILESS_MAIN(TestLan)
#include "tst_lan.moc"
