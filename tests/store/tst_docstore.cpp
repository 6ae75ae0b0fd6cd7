// Documents in their year index and item files: rows and item files as a
// Windows computer writes them come back byte for byte, and every path of
// the save (new, again, renumbered, changed number, year move, refusals,
// failing steps) leaves the store whole.
#include "store/commonmdb.h"
#include "store/doccolumns.h"
#include "store/docstore.h"
#include "store/filelock.h"
#include "store/itemfile.h"
#include "store/lan.h"
#include "store/manageinfo.h"

#include "helper_store.h"
#include "tinydisk.h"

#include "platform/core/fileops.h"

#include <QDirIterator>

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

using platform::FileStatusSeam;
using platform::joinPath;

namespace {

const QString kYear = QStringLiteral("2026");
const QDateTime kToday = QDateTime(QDate(2026, 12, 14), QTime(3, 0), Qt::UTC);  // 12:00 in Japan

QString fixture(const QString &relative) { return QStringLiteral(SOLBECK_TEST_DATA "/docstore/") + relative; }

// Copies a kind folder of the fixture store into the test's data store.
void copyFixtureKind(const QString &folder)
{
    const QString from = fixture(folder);
    const QString to = joinPath(workPaths().dataFolder, folder);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        QVERIFY(QFile::copy(file, target));
    }
}

QString storePath(const DocKind &kind, const QString &year, const QString &name = QString())
{
    const QString folder = joinPath(docKindFolder(kind), year);
    return name.isEmpty() ? folder : joinPath(folder, name);
}

QString indexOf(const DocKind &kind, const QString &year = kYear) { return docIndexFile(kind, year); }
QString itemOf(const DocKind &kind, const QString &number, const QString &year = kYear)
{
    return storePath(kind, year, number + kind.itemExt);
}

// The stored lines of a file (CP932, CR LF), checked for their form.
QStringList storedLines(const QString &path)
{
    const QByteArray bytes = TestStore::readBytes(path);
    bool clean = false;
    const QString text = sjis::decode(bytes, &clean);
    [&] {
        QVERIFY2(clean, qPrintable(path));
        QVERIFY2(text.isEmpty() || text.endsWith(u"\r\n"_qs), qPrintable(path));
        QVERIFY(!text.left(text.size() - 2).contains(u"\r\n\r\n"_qs));
    }();
    if (text.isEmpty())
        return {};
    return text.left(text.size() - 2).split(u"\r\n"_qs);
}

QStringList numbersIn(const QString &index)
{
    QStringList numbers;
    for (const QString &line : storedLines(index))
        numbers << line.section(u'\t', 1, 1);
    return numbers;
}

Document sample(QChar letter, const QString &number, const QString &date = u"12月14日"_qs,
                const QString &year = kYear)
{
    Document d = newDocument(docKind(letter));
    d.taxMode = 1;
    d.number = number;
    d.year = year;
    d.date = date;
    d.staff = u"担当ソ"_qs;
    d.customer = u"株式会社表"_qs;
    d.honorific = u"御中"_qs;
    d.subject = u"件名　能登"_qs;
    d.amount = u"11,000"_qs;
    d.tax = u"1,000"_qs;
    d.lineTotal = u"10,000"_qs;
    d.rate = u"10"_qs;
    d.costTotal = u"6,000"_qs;
    d.taxRounding = 1;
    d.margin = u"40.0"_qs;
    d.remarks = u"一行目<>二行目<><>0"_qs;
    d.items = {{0, {u"品目ソ"_qs, u"1"_qs, u"式"_qs, u"10,000"_qs, u"10,000"_qs}},
               {1, {u"詳細"_qs, QString(), QString(), u"6,000"_qs, u"6,000"_qs}}};
    return d;
}

// The page's state after it loaded or saved `d`: the row it holds as its own.
// A receipt of today, numbered.
Document receiptDoc(const QString &number, const QString &addressee = u"山田商店"_qs)
{
    Document d = newDocument(docKind(u'R'));
    d.number = number;
    d.year = kYear;
    d.date = u"12月14日"_qs;
    d.customer = addressee;
    d.amount = u"11,000"_qs;
    return d;
}

// A document of a kind as a page fills it (sample(), or receiptDoc()).
Document documentOf(QChar letter, const QString &number, const QString &customer = u"株式会社表"_qs)
{
    Document d = letter == u'R' ? receiptDoc(number) : sample(letter, number);
    d.customer = customer;
    return d;
}

DocStoredState stateOf(const Document &d) { return {true, d.year, d.number, d.stored}; }
DocStoredState newState(const QString &proposed, const QString &year = kYear) { return {false, year, proposed}; }

using WriteHook = DocWriteSeam::Installer;

// The share holds the reply of the rename onto `target` (carried out where
// `landed`); meanwhile another computer, its server clock a minute ahead,
// does `meanwhile` (it breaks the lock the writer holds); then the rename
// answers EIO. `held` tells that it came.
PlacingRenameSeam::Installer anotherComputerMeanwhile(TestStore &store, const QString &target, bool landed, bool &held,
                                                      std::function<void()> meanwhile)
{
    return PlacingRenameSeam::Installer([&store, target, landed, &held, meanwhile](const QString &from, const QString &to) {
        if (to != target || std::exchange(held, true))
            return 0;
        [&] {
            if (landed)
                QVERIFY(platform::replaceFile(from, to));
            store.becomeComputer(u"PC2"_qs);
            const ServerClockSeam::Installer later([](const QDateTime &t) { return t.addSecs(61); });
            meanwhile();
        }();
        store.becomeComputer(u"PC1"_qs);
        return EIO;
    });
}

// A save whose rename onto `index` is answered, after which the looks at
// the index lock fail for 8 s: it lands, and ends not known.
DocSaveResult saveNotKnown(Document &doc, const DocStoredState &state, const QString &index)
{
    ShareSilence silence({}, 8000);
    const PlacingSeam::Installer placing([&](const QString &path) {
        if (path == index)
            silence.start();
    });
    return saveDocument(doc, state);
}

// Saves `doc` on a computer that is killed between its item file and its
// row: a process of its own that ends right there, its locks and files left
// as they stand.
void saveKilledBeforeItsRow(Document doc, const DocStoredState &state)
{
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        const DocWriteSeam::Installer killed([](DocWrite w, const QString &) {
            if (w == DocWrite::IndexFile)
                ::_exit(0);
            return true;
        });
        saveDocument(doc, state);
        ::_exit(1);  // it never came to its row
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

// The files of a folder, sorted, for "nothing else changed" comparisons.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        files.insert(p.mid(root.size()), QFileInfo(p).isDir() ? QByteArray("<dir>") : TestStore::readBytes(p));
    }
    return files;
}

} // namespace

class TestDocStore : public QObject
{
    Q_OBJECT
private slots:
    void init() { m_clock.emplace([] { return kToday; }); }
    void cleanup() { m_clock.reset(); }

    void windowsRowsAndItemFilesComeBackByteForByte_data();
    void windowsRowsAndItemFilesComeBackByteForByte();
    void rowMeaningsAndShortRows();
    void orderRowsKeepTheirOwnColumns();
    void orderOwnInfoAsPrinted_data();
    void orderOwnInfoAsPrinted();
    void orderRowsWithFewerParts_data();
    void orderRowsWithFewerParts();
    void statementAndReceiptRows();
    void statementFieldChecks_data();
    void statementFieldChecks();
    void statementsThroughTheYear();
    void numbersAWindowsComputerStores();

    void newDocumentThenSameNumberAgain();
    void numberTakenMeanwhileIsReplacedByTheNextFree_data();
    void numberTakenMeanwhileIsReplacedByTheNextFree();
    void itemFileOrItsLockTakesItsNumber_data();
    void itemFileOrItsLockTakesItsNumber();
    void saveStopsWhereTheShareCannotTell_data();
    void saveStopsWhereTheShareCannotTell();
    void aFullDiskAtTheItemLockIsSaidAsAFullDisk();
    void saveStopsWhereTheShareCannotTellTheIndexLock_data();
    void saveStopsWhereTheShareCannotTellTheIndexLock();
    void aSilenceOfTheShareAtItsLocks_data();
    void aSilenceOfTheShareAtItsLocks();
    void aSilenceAfterPlacingNamesTheShare_data();
    void aSilenceAfterPlacingNamesTheShare();
    void aRenameWhoseReplyIsLost_data();
    void aRenameWhoseReplyIsLost();
    void aSaveGivingUpWaitsForASilentShareOnce();
    void aSilentShareEndsTheSaveAtItsFirstLook_data();
    void aSilentShareEndsTheSaveAtItsFirstLook();
    void aLeaseRunOutNamesNoOtherComputer_data();
    void aLeaseRunOutNamesNoOtherComputer();
    void aLostReplyWhileAnotherComputerTakesOver_data();
    void aLostReplyWhileAnotherComputerTakesOver();
    void aLostReplySettledByWhatStands_data();
    void aLostReplySettledByWhatStands();
    void nothingWrittenOnlyWhereEveryLookAnswered_data();
    void nothingWrittenOnlyWhereEveryLookAnswered();
    void aRowAnotherComputerWroteSinceStays_data();
    void aRowAnotherComputerWroteSinceStays();
    void aYearMoveLeavesAnotherComputersRowInTheOldYear();
    void aRowNotKnownThatAnotherComputerRewroteStays();
    void aYearMoveTakesItsRowsNotKnownAlong_data();
    void aYearMoveTakesItsRowsNotKnownAlong();
    void aSaveBackAfterAMoveNotKnownTakesItsRowAlong_data();
    void aSaveBackAfterAMoveNotKnownTakesItsRowAlong();
    void newLinesNeverStandUnderAnOldRowToldNothingWritten_data();
    void newLinesNeverStandUnderAnOldRowToldNothingWritten();
    void aLockThisComputerLeftIsToldAsItsOwn_data();
    void aLockThisComputerLeftIsToldAsItsOwn();
    void itemFilesWithoutARowAreClearedOnlyAsAKilledSavesLeftovers_data();
    void itemFilesWithoutARowAreClearedOnlyAsAKilledSavesLeftovers();
    void failedIndexWriteTakesItsNewItemFileAway_data();
    void failedIndexWriteTakesItsNewItemFileAway();
    void aSilentLookAtTheLinesLosesNoStoredLines_data();
    void aSilentLookAtTheLinesLosesNoStoredLines();
    void changedNumberLeavesNoOldItemFile();
    void yearMoveLeavesTheRowInExactlyOneYear_data();
    void yearMoveLeavesTheRowInExactlyOneYear();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void controlCharactersTypedAreRefused();
    void failingStepsLeaveTheStoredDocumentAsItWas();
    void diskFullAmidTheIndexLeavesItAndItsBackup();
    void writerUndoesOnlyWhatIsProvenItsOwn_data();
    void writerUndoesOnlyWhatIsProvenItsOwn();
    void unreadableIndexIsNeverReplaced();
    void everyReadAndTemporaryTheShareDoesNotAnswerNamesTheShare_data();
    void everyReadAndTemporaryTheShareDoesNotAnswerNamesTheShare();
    void linkedFilesAreRefusedByName_data();
    void linkedFilesAreRefusedByName();
    void linkedYearFolderWorks();
    void emptyLineHidesAndDropsNothing();
    void rowsStandNewestFirst();
    void saveWritesTheIndexAroundItsRow_data();
    void saveWritesTheIndexAroundItsRow();
    void pathsFromForeignRowsAreChecked();
    void rewriteAndRemoveKeepOtherLines();
    void aDeleteWhoseLooksAtTheIndexGoUnansweredKeepsItsLines();
    void aDeleteTakesTheRowAndItsLinesTogether_data();
    void aDeleteTakesTheRowAndItsLinesTogether();
    void aRefusedLookIsNeitherNoIndexNorNoLines_data();
    void aRefusedLookIsNeitherNoIndexNorNoLines();
    void anEmptiedYearWhoseBakStaysKeepsItsIndex();
    void aYearWhoseIndexWasLostKeepsItsItemFiles_data();
    void aYearWhoseIndexWasLostKeepsItsItemFiles();

private:
    std::optional<platform::ClockSeam::Installer> m_clock;
};

// --- rows as a Windows computer writes them ---------------------------------

void TestDocStore::windowsRowsAndItemFilesComeBackByteForByte_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::newRow("invoice") << QChar(u'S');
    QTest::newRow("estimate") << QChar(u'M');
    QTest::newRow("delivery slip") << QChar(u'N');
    QTest::newRow("statement") << QChar(u'D');
    QTest::newRow("receipt: no item file") << QChar(u'R');
}

void TestDocStore::windowsRowsAndItemFilesComeBackByteForByte()
{
    QFETCH(QChar, letter);
    TestStore store;
    const DocKind &kind = docKind(letter);
    copyFixtureKind(kind.folder);
    const QByteArray original = TestStore::readBytes(indexOf(kind));

    QList<IndexRow> rows;
    QCOMPARE(readYearIndex(kind, kYear, rows), IndexRead::Read);
    QVERIFY(rows.size() >= 2);
    const QStringList lines = storedLines(indexOf(kind));
    for (int i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows.at(i).line(), lines.at(i));
        QCOMPARE(rowFromDocument(documentFromRow(kind, rows.at(i))).line(), lines.at(i));
    }

    // Every whole row's document loaded and saved again, oldest first so
    // each keeps its place: the index and each item file are the same bytes.
    // (A short row or one without a rounding discount gains what every save
    // writes, the discount "0", "まだ": those are left unsaved here.)
    ScriptedMessageBoxes boxes;
    const bool hasItems = !kind.itemExt.isEmpty();
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const QString number = rows.at(i).number();
        const QByteArray items = hasItems ? TestStore::readBytes(itemOf(kind, number)) : QByteArray();
        Document doc;
        QCOMPARE(loadDocument(kind, kYear, number, doc), DocLoadStatus::Loaded);
        const bool gainsDiscount = docField(kind, {DocField::Discount}) && doc.discount.isEmpty();
        if (doc.isSubmitted() || rows.at(i).size() < kind.indexColumns || gainsDiscount)
            continue;
        const DocStoredState state = stateOf(doc);
        const DocSaveResult r = saveDocument(doc, state);
        QVERIFY2(r.ok(), qPrintable(boxes.texts().join(u'|')));
        QCOMPARE(docSaveMessage(kind, r, state).text, QString());  // same number again: nothing said
        if (hasItems)
            QCOMPARE(TestStore::readBytes(itemOf(kind, number)), items);
    }
    QCOMPARE(TestStore::readBytes(indexOf(kind)), original);
    QCOMPARE(boxes.boxes.size(), 0);
    // Nothing of the writers is left beside the files but the index's backup.
    const QString indexName = kind.indexFileName(kYear);
    QStringList left = QFileInfo(indexOf(kind)).dir().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    left.removeAll(indexName);
    left.removeAll(indexName + u"_bak"_qs);
    for (const IndexRow &row : rows)
        left.removeAll(row.number() + kind.itemExt);
    QCOMPARE(left, QStringList());
}

void TestDocStore::rowMeaningsAndShortRows()
{
    TestStore store;
    const DocKind &kind = docKind(u'S');
    copyFixtureKind(kind.folder);
    Document full;
    QCOMPARE(loadDocument(kind, kYear, u"S26-121402"_qs, full), DocLoadStatus::Loaded);
    QCOMPARE(full.taxMode, 1);
    QCOMPARE(full.customer, u"株式会社ソ表能登"_qs);
    QCOMPARE(full.costTotal, u"8,000"_qs);
    QCOMPARE(full.discount, u"0"_qs);
    QCOMPARE(full.taxRounding, 1);
    QCOMPARE(full.lineRounding, 0);
    QCOMPARE(full.remarks, u"いつもお世話になっております。<>振込手数料はご負担下さい。<><>1"_qs);
    QCOMPARE(full.manage.at(kManageMemo), u"電話で確認済<>再送不要"_qs);
    QCOMPARE(blockToText(full.manage.at(kManageMemo)), u"電話で確認済\r\n再送不要"_qs);
    QCOMPARE(full.dueDate, u"12月末日までにお振込み下さい"_qs);
    QCOMPARE(full.items.size(), 4);
    QCOMPARE(full.items.at(2).row, 4);  // rows 0, 1 and 4, 5: item 1 stays empty
    QCOMPARE(full.items.at(2).cell(1), kSubtotalItemText);

    // A short row: missing columns are empty, a cost field without "#" is
    // the cost total alone with both modes 0.
    Document shortRow;
    QCOMPARE(loadDocument(kind, kYear, u"S26-121001"_qs, shortRow), DocLoadStatus::Loaded);
    QCOMPARE(shortRow.costTotal, u"3,000"_qs);
    QCOMPARE(shortRow.discount, QString());
    QCOMPARE(shortRow.taxRounding, 0);
    QCOMPARE(shortRow.margin, QString());
    QCOMPARE(shortRow.manage, QStringList(kManageCount, QString()));
    QCOMPARE(shortRow.stored.size(), 13);

    // Saved again it keeps its columns where nothing changed and gets what
    // the save adds: the discount "0" and the invoice's ManageInfo defaults.
    ScriptedMessageBoxes boxes;
    shortRow.subject = u"新しい件名"_qs;
    QVERIFY(saveDocument(shortRow, stateOf(shortRow)).ok());
    const IndexRow saved = *findIndexRow(kind, kYear, u"S26-121001"_qs);
    QCOMPARE(saved.column(7), u"新しい件名"_qs);
    QCOMPARE(saved.column(12), u"3,000#0#0#0"_qs);
    QCOMPARE(saved.columns().mid(15, 3), (QStringList{u"0"_qs, u"まだ"_qs, u"未収"_qs}));
    QCOMPARE(saved.size(), 18);  // nothing empty added behind what was set

    // A row with a column no reader knows keeps it.
    const DocKind &estimate = docKind(u'M');
    copyFixtureKind(estimate.folder);
    Document extra;
    QCOMPARE(loadDocument(estimate, kYear, u"M26-110101"_qs, extra), DocLoadStatus::Loaded);
    extra.staff = u"新担当"_qs;
    QVERIFY(saveDocument(extra, stateOf(extra)).ok());
    QCOMPARE(findIndexRow(estimate, kYear, u"M26-110101"_qs)->column(30), u"将来の列"_qs);
}

void TestDocStore::orderRowsKeepTheirOwnColumns()
{
    TestStore store;
    const DocKind &order = docKind(u'O');
    IndexRow row(QStringList{u"1,1,0"_qs, u"C26-121401"_qs, kYear, u"12月14日"_qs, u"担当"_qs, u"相手"_qs,
                             u"様"_qs, u"件名"_qs, u"1,100"_qs, u"100"_qs, u"1,000"_qs, u"10"_qs, u"0#0#0#0"_qs,
                             u"12.5`相手先<>〒100 住所<><>TEL 03<>"_qs, u"<><><>0"_qs});
    row.setColumns(15, QStringList(15, QString()));
    // Columns 0 and 13 are held as their parts ...
    Document d = documentFromRow(order, row);
    QCOMPARE(d.taxMode, 1);
    QCOMPARE(d.orderForm, 1);
    QCOMPARE(d.ownInfo, 0);
    QCOMPARE(d.margin, u"12.5"_qs);
    QCOMPARE(d.partyBlock, u"相手先<>〒100 住所<><>TEL 03<>"_qs);
    QVERIFY(!d.printsOwnInfo());
    QCOMPARE(d.partyLines(), QStringList({u"相手先"_qs, u"〒100 住所"_qs, {}, u"TEL 03"_qs, {}, {}}));
    QCOMPARE(rowFromDocument(d), row);

    // ... and written from them; what prints follows the parts.
    d.margin = u"9.0"_qs;
    d.partyBlock = textToBlock(u"A\r\nB\r\n"_qs);
    QCOMPARE(rowFromDocument(d).column(13), u"9.0`A<>B<>"_qs);
    QCOMPARE(rowFromDocument(d).column(0), u"1,1,0"_qs);
    QCOMPARE(d.partyLines(), QStringList({u"A"_qs, u"B"_qs, {}, {}, {}, {}}));
    d.ownInfo = 1;
    QCOMPARE(rowFromDocument(d).column(0), u"1,1,1"_qs);
    QVERIFY(d.printsOwnInfo());
}

void TestDocStore::orderOwnInfoAsPrinted_data()
{
    QTest::addColumn<QString>("column0");   // as stored; empty: a new order
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("ownInfo");       // as the page reads it
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("printsOwnInfo");
    QTest::newRow("own lines") << u"1,0,1"_qs << QString() << 1 << u"1,0,1"_qs << true;
    QTest::newRow("the party block") << u"1,0,0"_qs << QString() << 0 << u"1,0,0"_qs << false;
    // A row whose own-info part another writer left empty prints the
    // company's lines while the column is written back as it was.
    QTest::newRow("empty own-info part") << u"2,1,"_qs << QString() << 0 << u"2,1,"_qs << true;
    QTest::newRow("empty part, form changed") << u"2,1,"_qs << u"form"_qs << 0 << u"2,0,0"_qs << false;
    QTest::newRow("empty part, own info ticked") << u"2,1,"_qs << u"own"_qs << 1 << u"2,1,1"_qs << true;
    QTest::newRow("another kind's column") << u"1"_qs << QString() << 1 << u"1"_qs << true;
    QTest::newRow("not a number") << u"1,0,x"_qs << QString() << 0 << u"1,0,x"_qs << false;
    QTest::newRow("new order") << QString() << QString() << 1 << u"0,0,1"_qs << true;
    QTest::newRow("new order, own info off") << QString() << u"off"_qs << 0 << u"0,0,0"_qs << false;
}

void TestDocStore::orderOwnInfoAsPrinted()
{
    QFETCH(QString, column0);
    QFETCH(QString, change);
    TestStore store;
    const DocKind &order = docKind(u'O');
    Document d = newDocument(order);
    if (!column0.isEmpty()) {
        IndexRow row(QStringList{column0, u"C26-121401"_qs, kYear});
        row.setColumns(3, QStringList(27, QString()));
        d = documentFromRow(order, row);
    }
    if (change == u"form")
        d.orderForm = 0;
    else if (change == u"own")
        d.ownInfo = 1;
    else if (change == u"off")
        d.ownInfo = 0;
    QTEST(d.ownInfo, "ownInfo");
    QTEST(rowFromDocument(d).column(docColumn(order, {DocField::OwnInfo})), "written");
    QTEST(d.printsOwnInfo(), "printsOwnInfo");
}

// Rows of another writer with fewer parts in columns 0, 12 and 13 read with
// the defaults of a new order: own-info on, 注文書, no block.
void TestDocStore::orderRowsWithFewerParts_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("costRound");
    QTest::addColumn<QString>("marginParty");
    QTest::addColumn<int>("taxMode");
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("own");
    QTest::addColumn<QString>("margin");
    QTest::addColumn<QString>("party");
    QTest::newRow("all parts") << u"2,1,0"_qs << u"5#3#1#2"_qs << u"7.5`A<>B<>"_qs << 2 << 1 << 0 << u"7.5"_qs
                               << u"A<>B<>"_qs;
    QTest::newRow("another kind's row") << u"1"_qs << u"5"_qs << u"7.5"_qs << 1 << 0 << 1 << u"7.5"_qs << QString();
    QTest::newRow("two flags") << u"0,1"_qs << u"5#3"_qs << u"`"_qs << 0 << 1 << 1 << QString() << QString();
    QTest::newRow("empty columns") << QString() << QString() << QString() << 0 << 0 << 1 << QString() << QString();
}

void TestDocStore::orderRowsWithFewerParts()
{
    QFETCH(QString, flags);
    QFETCH(QString, costRound);
    QFETCH(QString, marginParty);
    QFETCH(int, taxMode);
    QFETCH(int, form);
    QFETCH(int, own);
    QFETCH(QString, margin);
    QFETCH(QString, party);
    const DocKind &order = docKind(u'O');
    IndexRow row(QStringList{flags, u"C26-121401"_qs, kYear, u"12月14日"_qs, QString(), u"相手"_qs, u"様"_qs,
                             QString(), u"0"_qs, u"0"_qs, u"0"_qs, u"10"_qs, costRound, marginParty});
    const Document d = documentFromRow(order, row);
    QCOMPARE(d.taxMode, taxMode);
    QCOMPARE(d.orderForm, form);
    QCOMPARE(d.ownInfo, own);
    QCOMPARE(d.margin, margin);
    QCOMPARE(d.partyBlock, party);
    QCOMPARE(d.costTotal, costRound.section(u'#', 0, 0));
    // Read and written again unchanged, the row stays as it was.
    QCOMPARE(rowFromDocument(d), row);
}

// Statements and receipts through the same routines: their fields by
// meaning, a new one saved with the columns no field fills, a short row, and
// the removal (receipts have no item file and no year folder).
void TestDocStore::statementAndReceiptRows()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    const DocKind &detail = docKind(u'D');
    const DocKind &receipt = docKind(u'R');
    copyFixtureKind(detail.folder);
    copyFixtureKind(receipt.folder);

    Document d;
    QCOMPARE(loadDocument(detail, kYear, u"D26-121401"_qs, d), DocLoadStatus::Loaded);
    QCOMPARE(d.year, kYear);
    QCOMPARE(d.referenceKind, u"請求"_qs);
    QCOMPARE(d.referenceNumber, u"S26-121402"_qs);
    QCOMPARE(d.customer, u"株式会社ソ表能登"_qs);
    QCOMPARE(d.lineTotal, u"150,000"_qs);
    QCOMPARE(d.taxMode, 1);
    QCOMPARE(d.manage.at(kManageSubmit), kNotSubmitted);
    QCOMPARE(d.costTotal, u"90,000"_qs);
    QCOMPARE(d.staff, u"担当ソ"_qs);
    QCOMPARE(d.lineRounding, 0);
    QCOMPARE(d.items.size(), 4);
    // A kind without its number in the reference.
    QCOMPARE(loadDocument(detail, kYear, u"D26-120101"_qs, d), DocLoadStatus::Loaded);
    QCOMPARE(d.referenceKind, u"見積"_qs);
    QCOMPARE(d.referenceNumber, QString());
    QCOMPARE(d.lineRounding, 2);
    // A row that ends early has no tax mode and no line rounding.
    const Document shortRow = documentFromRow(detail, IndexRow::parse(u"2026\tD26-000001\t納品N26-1"_qs));
    QCOMPARE(shortRow.taxMode, -1);
    QCOMPARE(shortRow.lineRounding, -1);
    QCOMPARE(shortRow.referenceNumber, u"N26-1"_qs);

    Document r;
    QCOMPARE(loadDocument(receipt, kYear, u"R26-121401"_qs, r), DocLoadStatus::Loaded);
    QCOMPARE(r.dateNotation, 0);
    QCOMPARE(r.date, u"12月14日"_qs);
    QCOMPARE(r.customer, u"株式会社ソ表能登"_qs);
    QCOMPARE(r.amount, u"110,000"_qs);
    QCOMPARE(r.subject, u"事務所移転工事代として"_qs);
    QCOMPARE(r.breakdown, (QStringList{u"税抜金額　100,000円"_qs, u"消費税額（10%）　10,000円"_qs, QString(), QString()}));
    QCOMPARE(r.items.size(), 0);

    // New ones: every column of their layout, those no field fills as a
    // Windows computer writes them; the statement's reference is its kind's
    // four bytes and the number.
    Document nd = newDocument(detail);
    nd.number = u"D26-121402"_qs;
    nd.year = kYear;
    nd.referenceKind = u"納品"_qs;
    nd.referenceNumber = u"N26-121301"_qs;
    nd.customer = u"新しい得意先"_qs;
    nd.lineTotal = u"1,000"_qs;
    nd.taxMode = 0;
    nd.manage[kManageSubmit] = kNotSubmitted;
    nd.items = {{0, {u"品"_qs, u"1"_qs, u"式"_qs, u"1,000"_qs, u"1,000"_qs}}};
    QVERIFY2(saveDocument(nd, newState(nd.number)).ok(), qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(storedLines(indexOf(detail)).at(0),
             u"2026\tD26-121402\t納品N26-121301\t新しい得意先\t\t1,000\t0\tまだ\t\t\t\t\t\t0\t "_qs);
    QCOMPARE(storedLines(itemOf(detail, nd.number)), QStringList{u"0\t品\t1\t式\t1,000\t1,000"_qs});

    Document nr = newDocument(receipt);
    nr.dateNotation = 1;
    nr.number = u"R26-121402"_qs;
    nr.year = kYear;
    nr.date = u"12月14日"_qs;
    nr.customer = u"宛名様"_qs;
    nr.amount = u"2,000"_qs;
    nr.breakdown[3] = u"内訳四"_qs;
    QVERIFY(saveDocument(nr, newState(nr.number)).ok());
    // A new receipt is stored as not yet submitted.
    QCOMPARE(storedLines(indexOf(receipt)).at(0),
             u"1\tR26-121402\t2026\t12月14日\t宛名様\t2,000\t\t\t\t\t\t内訳四\tまだ\t\t"_qs);
    QCOMPARE(QFileInfo(indexOf(receipt)).dir().path(), docKindFolder(receipt));

    // Removed: the statement's item file goes with its row; a receipt year
    // left without rows loses its index.
    const SharedFileTexts detailTexts = docIndexTexts(detail, u"Test"_qs);
    QCOMPARE(removeDocument(detail, kYear, nd.number, EmptiedYear::DeleteFolder, detailTexts), RowChange::Done);
    QCOMPARE(checkFileExist(itemOf(detail, nd.number)), 0);
    QVERIFY(!numbersIn(indexOf(detail)).contains(nd.number));
    const SharedFileTexts receiptTexts = docIndexTexts(receipt, u"Test"_qs);
    for (const QString &number : numbersIn(indexOf(receipt)))
        QCOMPARE(removeDocument(receipt, kYear, number, EmptiedYear::DeleteFolder, receiptTexts), RowChange::Done);
    QCOMPARE(checkFileExist(indexOf(receipt)), 0);
    QCOMPARE(checkFileExist(docKindFolder(receipt)), 2);
    QCOMPARE(boxes.boxes.size(), 0);
}

// --- the save's paths ---------------------------------------------------------

void TestDocStore::newDocumentThenSameNumberAgain()
{
    TestStore store;
    const DocKind &kind = docKind(u'M');
    ScriptedMessageBoxes boxes;
    const std::optional<QString> proposed = proposeDocumentNumber(kind, kYear);
    QCOMPARE(proposed, std::optional<QString>(u"M26-121401"_qs));
    QCOMPARE(checkFileExist(storePath(kind, kYear)), 0);  // looking makes no folder

    Document doc = sample(u'M', *proposed);
    const DocStoredState fresh = newState(*proposed);
    DocSaveResult r = saveDocument(doc, fresh);
    QVERIFY(r.ok());
    QCOMPARE(docSaveMessage(kind, r, fresh).text, u"見積No.M26-121401 を保存しました。"_qs);
    QCOMPARE(docSaveMessage(kind, r, fresh).caption, u"見積書の保存"_qs);
    QStringList expected = {u"1"_qs, u"M26-121401"_qs, kYear, u"12月14日"_qs, u"担当ソ"_qs, u"株式会社表"_qs,
                            u"御中"_qs, u"件名　能登"_qs, u"11,000"_qs, u"1,000"_qs, u"10,000"_qs, u"10"_qs,
                            u"6,000#0#1#0"_qs, u"40.0"_qs, u"一行目<>二行目<><>0"_qs, QString(), u"まだ"_qs};
    while (expected.size() < 30)
        expected << QString();
    QCOMPARE(storedLines(indexOf(kind)), QStringList{expected.join(u'\t')});
    QCOMPARE(storedLines(itemOf(kind, *proposed)),
             (QStringList{u"0\t品目ソ\t1\t式\t10,000\t10,000"_qs, u"1\t詳細\t\t\t6,000\t6,000"_qs}));
    QCOMPARE(doc.discount, u"0"_qs);  // what the save set is on the document

    // Saved again under the same number: one row, nothing said.
    doc.items.removeLast();
    doc.subject = u"変更"_qs;
    const DocStoredState stored = stateOf(doc);
    r = saveDocument(doc, stored);
    QVERIFY(r.ok());
    QVERIFY(!r.numberChanged);
    QCOMPARE(docSaveMessage(kind, r, stored).text, QString());
    QCOMPARE(numbersIn(indexOf(kind)), QStringList{u"M26-121401"_qs});
    QCOMPARE(storedLines(itemOf(kind, *proposed)).size(), 1);
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(checkFileExist(itemOf(kind, *proposed) + u"_bak"_qs), 0);
}

void TestDocStore::numberTakenMeanwhileIsReplacedByTheNextFree_data()
{
    QTest::addColumn<bool>("stored");  // a stored document whose number field took a free number; else a new one
    QTest::addColumn<QString>("inUse");  // the number the other computer takes first
    QTest::addColumn<QString>("drawn");
    QTest::newRow("a new document") << false << u"S26-121401"_qs << u"S26-121402"_qs;
    QTest::newRow("a stored document, renumbered") << true << u"S26-121405"_qs << u"S26-121402"_qs;
}

// Another computer saves under the number the page's save is about to take;
// the page's document goes under the next free one, and the box names the
// number that was found in use.
void TestDocStore::numberTakenMeanwhileIsReplacedByTheNextFree()
{
    QFETCH(bool, stored);
    QFETCH(QString, inUse);
    QFETCH(QString, drawn);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    Document doc = sample(u'S', *proposeDocumentNumber(kind, kYear));
    DocStoredState state = newState(doc.number);
    if (stored) {
        QVERIFY(saveDocument(doc, state).ok());
        state = stateOf(doc);
        doc.number = inUse;
    }
    // Another computer saves under the same number first.
    store.becomeComputer(u"PC2"_qs);
    Document other = sample(u'S', inUse);
    other.subject = u"他の書類"_qs;
    QVERIFY(saveDocument(other, newState(inUse)).ok());
    const QByteArray otherItems = TestStore::readBytes(itemOf(kind, inUse));
    const QString otherRow = sjis::decode(sjis::encode(other.stored.line()));

    store.becomeComputer(u"PC1"_qs);
    const DocSaveResult r = saveDocument(doc, state);
    QVERIFY(r.ok());
    QVERIFY(r.renumbered);
    QCOMPARE(r.number, drawn);
    QCOMPARE(doc.number, r.number);
    QCOMPARE(docSaveMessage(kind, r, state).text,
             u"No.%1 は、利用されている為\nNo.%2 に変更して保存しました。　　"_qs.arg(inUse, drawn));
    QCOMPARE(numbersIn(indexOf(kind)).size(), 2);
    QCOMPARE(numbersIn(indexOf(kind)).count(drawn), 1);
    QVERIFY(storedLines(indexOf(kind)).contains(otherRow));
    QCOMPARE(TestStore::readBytes(itemOf(kind, inUse)), otherItems);
    QCOMPARE(boxes.boxes.size(), 0);
}

void TestDocStore::itemFileOrItsLockTakesItsNumber_data()
{
    QTest::addColumn<QString>("left");   // what stands under the first free number of the index
    QTest::addColumn<bool>("moving");    // the number is drawn for a year move, else typed
    QTest::addColumn<bool>("taken");
    QTest::newRow("an item file without its row") << "item" << false << true;
    QTest::newRow("an item file's kept predecessor") << "bak" << false << true;
    QTest::newRow("another computer placing the number") << "lock" << false << true;
    QTest::newRow("the lock of a computer killed a minute ago") << "stale lock" << false << false;
    QTest::newRow("a year move's number") << "item" << true << true;
}

void TestDocStore::itemFileOrItsLockTakesItsNumber()
{
    QFETCH(QString, left);
    QFETCH(bool, moving);
    QFETCH(bool, taken);
    TestStore store;
    const DocKind &kind = docKind(u'M');
    ScriptedMessageBoxes boxes;
    const QString first = u"M26-121401"_qs;
    Document doc = sample(u'M', first);
    DocStoredState state = newState(first);
    if (moving) {
        doc = sample(u'M', u"M25-121401"_qs, u"12月14日"_qs, u"2025"_qs);
        QVERIFY(saveDocument(doc, newState(doc.number, u"2025"_qs)).ok());
        state = stateOf(doc);
        doc.year = kYear;
    }
    const QString item = itemOf(kind, first);
    QVERIFY(QDir().mkpath(storePath(kind, kYear)));
    const QByteArray foreign = TestStore::windowsLines({u"0\t他の書類の品"_qs});
    if (left == u"item")
        TestStore::writeBytes(item, foreign);
    else if (left == u"bak")
        TestStore::writeBytes(getBakPath(item), foreign);
    else
        QVERIFY(QDir().mkdir(getLockPath(item)));
    std::optional<ServerClockSeam::Installer> later;
    if (left == u"stale lock")
        later.emplace([](const QDateTime &t) { return t.addSecs(61); });

    const DocSaveResult r = saveDocument(doc, state, [] { return true; });
    QVERIFY(r.ok());
    const QString number = taken ? u"M26-121402"_qs : first;
    QCOMPARE(r.number, number);
    QCOMPARE(r.renumbered, taken && !moving);
    if (!moving) {
        QCOMPARE(docSaveMessage(kind, r, state).text,
                 taken ? u"No.M26-121401 は、利用されている為\nNo.M26-121402 に変更して保存しました。　　"_qs
                       : u"見積No.M26-121401 を保存しました。"_qs);
    }
    QCOMPARE(numbersIn(indexOf(kind)), QStringList{number});
    QCOMPARE(storedLines(itemOf(kind, number)).value(0), u"0\t品目ソ\t1\t式\t10,000\t10,000"_qs);
    // What stood there stays as it was; a lock left a minute ago is gone.
    if (left == u"item")
        QCOMPARE(TestStore::readBytes(item), foreign);
    if (left == u"bak")
        QCOMPARE(TestStore::readBytes(getBakPath(item)), foreign);
    QCOMPARE(checkFileExist(getLockPath(item)), left == u"lock" ? 2 : 0);
    QCOMPARE(checkFileExist(getLockPath(itemOf(kind, number))), 0);
    QCOMPARE(boxes.boxes.size(), 0);
}

void TestDocStore::saveStopsWhereTheShareCannotTell_data()
{
    QTest::addColumn<QStringList>("unanswered");  // the names whose status the share cannot tell
    QTest::addColumn<bool>("lockLeft");  // a holder killed a moment ago left the first number's item lock
    QTest::addColumn<int>("error");      // of the looks at them: unanswered (EIO) or refused
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("log");
    const QString silent = u"共有フォルダが応答しませんでした。\n書込みは行われていません、もう一度保存して下さい。"_qs;
    const QString lockLog = u"見積書IDファイルのロックフォルダの状態が確認出来ませんでした [ Stat(id_lock) ]"_qs;
    const QString itemLog = u"見積書IDファイルの状態が確認出来ませんでした [ Stat(id) ]"_qs;
    const QStringList item = {u"/M26-121401.mt"_qs, u"/M26-121401.mt_bak"_qs};
    QTest::newRow("item lock, none there") << QStringList{u".mt_lock"_qs} << false << EIO << silent << lockLog;
    QTest::newRow("item lock, a killed holder's") << QStringList{u".mt_lock"_qs} << true << EIO << silent << lockLog;
    QTest::newRow("the year's index and its backup")
        << QStringList{u"/Mt.inx"_qs, u"/Mt.inx_bak"_qs} << false << EIO << silent
        << u"見積書inxファイルの状態が確認出来ませんでした [ Read(inx) ]"_qs;
    // A refused look would not say either; an index it refuses cannot be read.
    QTest::newRow("the year's index and its backup, refused")
        << QStringList{u"/Mt.inx"_qs, u"/Mt.inx_bak"_qs} << false << EACCES << u"inxファイルが開けませんでした！"_qs
        << u"見積書inxファイルオープン失敗 [ !Open(inx) ]"_qs;
    QTest::newRow("the item file") << item << false << EIO << silent << itemLog;
    QTest::newRow("the item file, refused") << item << false << EACCES << silent << itemLog;
    QTest::newRow("the item file's backup, refused") << item.mid(1) << false << EPERM << silent << itemLog;
}

// Right after a holder was killed, a share may fail to tell any file's or
// lock folder's status for a while (EIO). A number whose item lock cannot be
// told is neither taken nor free, and an index that cannot be told is not
// the year's first: the save stops at once, writes nothing and says so; once
// the share answers again, the user's next save stores the document.
void TestDocStore::saveStopsWhereTheShareCannotTell()
{
    QFETCH(QStringList, unanswered);
    QFETCH(bool, lockLeft);
    QFETCH(int, error);
    QFETCH(QString, text);
    QFETCH(QString, log);
    TestStore store;
    const DocKind &kind = docKind(u'M');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const QString first = u"M26-121401"_qs;
    if (lockLeft)
        QVERIFY(QDir().mkpath(getLockPath(itemOf(kind, first))));
    Document doc = sample(u'M', first);
    QSet<QString> askedAbout;
    {
        const auto silent = [&](const QString &path) {
            for (const QString &name : unanswered) {
                if (path.endsWith(name)) {
                    askedAbout << path;
                    return error;
                }
            }
            return 0;
        };
        const LockStatusSeam::Installer locks(silent);
        const FileStatusSeam::Installer files(silent);
        QCOMPARE(saveDocument(doc, newState(first)).status, DocSaveStatus::Failed);
    }
    QCOMPARE(boxes.texts(), QStringList{text});
    QCOMPARE(boxes.captions().size(), 1);
    QCOMPARE(TestStore::errorLogs(), QStringList{log + u"\nCDlgMitumoriE::writeSkIndexFile"_qs});
    // The first number's only: no other number is tried.
    askedAbout.subtract({getLockPath(itemOf(kind, first)), indexOf(kind), getBakPath(indexOf(kind)),
                         itemOf(kind, first), getBakPath(itemOf(kind, first))});
    QCOMPARE(askedAbout, QSet<QString>());
    QCOMPARE(checkFileExist(indexOf(kind)), 0);
    QCOMPARE(checkFileExist(itemOf(kind, first)), 0);
    QCOMPARE(checkFileExist(getLockPath(indexOf(kind))), 0);
    QCOMPARE(checkFileExist(getLockPath(itemOf(kind, first))), lockLeft ? 2 : 0);

    // The share answers: a lock still there is another's, young, and takes
    // its number.
    boxes.clear();
    const DocSaveResult r = saveDocument(doc, newState(first));
    QVERIFY(r.ok());
    QCOMPARE(r.number, lockLeft ? u"M26-121402"_qs : first);
    QCOMPARE(boxes.boxes.size(), 0);
}

// The disk refuses a new number's item lock for want of room: nobody is at
// work there and no other number would fare better, so the save stops at
// once, writes nothing and says that the disk is full (never that the share
// did not answer); once there is room the next save stores the document.
void TestDocStore::aFullDiskAtTheItemLockIsSaidAsAFullDisk()
{
    TestStore store;
    const DocKind &kind = docKind(u'M');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const QString first = u"M26-121401"_qs;
    Document doc = sample(u'M', first);
    QStringList refused;
    {
        const platform::WriteFaultSeam::Installer disk([&](platform::WriteStep step, const QString &path) {
            if (step != platform::WriteStep::MakeFolder || !path.endsWith(u".mt_lock"_qs))
                return 0;
            refused << path;
            return ENOSPC;
        });
        QCOMPARE(saveDocument(doc, newState(first)).status, DocSaveStatus::Failed);
    }
    QCOMPARE(refused, QStringList{getLockPath(itemOf(kind, first))});
    QCOMPARE(boxes.captions(), QStringList{u"ディスク容量不足"_qs});
    QVERIFY2(boxes.texts().value(0).contains(getLockPath(itemOf(kind, first))), qPrintable(boxes.texts().value(0)));
    QVERIFY(TestStore::errorLogs().value(0).startsWith(u"ディスクの空き容量が不足し"_qs));
    QCOMPARE(checkFileExist(indexOf(kind)), 0);
    QCOMPARE(checkFileExist(itemOf(kind, first)), 0);
    QCOMPARE(checkFileExist(getLockPath(indexOf(kind))), 0);

    boxes.clear();
    const DocSaveResult r = saveDocument(doc, newState(first));
    QVERIFY(r.ok());
    QCOMPARE(r.number, first);
    QCOMPARE(boxes.boxes.size(), 0);
}

void TestDocStore::saveStopsWhereTheShareCannotTellTheIndexLock_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("left");        // the index lock another computer left: "", "young", "stale"
    QTest::addColumn<QString>("unanswered");  // the name whose status the share cannot tell ("" none)
    QTest::addColumn<QString>("where");       // the save's index writer, ending the log record
    const QString mt = u"CDlgMitumoriE::writeSkIndexFile"_qs;
    // Taking it: the folder just made cannot be proven.
    QTest::newRow("estimate, taking it") << QChar(u'M') << QString() << u"Mt.inx_lock"_qs << mt;
    // Judging its age: its own time, or the server's.
    QTest::newRow("estimate, judging its age") << QChar(u'M') << u"young"_qs << u"Mt.inx_lock"_qs << mt;
    QTest::newRow("estimate, judging by the server's time") << QChar(u'M') << u"young"_qs << u"_lock_probe."_qs << mt;
    // Breaking a stale one: the breakers' turn, or the lock moved aside.
    QTest::newRow("estimate, breaking it: its turn") << QChar(u'M') << u"stale"_qs << u"Mt.inx_breaking_lock"_qs << mt;
    QTest::newRow("estimate, breaking it: moved aside") << QChar(u'M') << u"stale"_qs << u"_lock_broken."_qs << mt;
    // A lock that stands and is young is a colleague at work, as ever.
    QTest::newRow("estimate, held") << QChar(u'M') << u"young"_qs << QString() << QString();
    QTest::newRow("delivery slip, taking it") << QChar(u'N') << QString() << u"Nh.inx_lock"_qs
                                              << u"CDlgNohinE::writeSkIndexFile"_qs;
    QTest::newRow("invoice, judging its age") << QChar(u'S') << u"stale"_qs << u"Sk.inx_lock"_qs
                                              << u"CDlgSeikyuE::writeSkIndexFile"_qs;
    QTest::newRow("statement, breaking it") << QChar(u'D') << u"stale"_qs << u"De.inx_breaking_lock"_qs
                                            << u"CDlgDetailE::writeSkIndexFile"_qs;
    QTest::newRow("order, taking it") << QChar(u'O') << QString() << u"Od.inx_lock"_qs
                                      << u"CDlgOrderE::writeSkIndexFile"_qs;
    QTest::newRow("receipt, judging its age") << QChar(u'R') << u"young"_qs << u"Re2026.inx_lock"_qs
                                              << u"CDlgReceipt::writeReIndexFile"_qs;
}

// A share whose server has stopped answers a look at the year index's lock
// folder with an I/O error, not with "it exists": the save stops, writes
// nothing and says that the share did not answer, never that a colleague is
// at work. A lock left stands as it was.
void TestDocStore::saveStopsWhereTheShareCannotTellTheIndexLock()
{
    QFETCH(QChar, letter);
    QFETCH(QString, left);
    QFETCH(QString, unanswered);
    QFETCH(QString, where);
    TestStore store;
    const DocKind &kind = docKind(letter);
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const platform::PauseSeam::Installer noWaits([](int) {});
    const QString prefix = kind.numberLetter + u"26-1214"_qs;
    Document stored = sample(letter, prefix + u"01"_qs);
    QVERIFY(saveDocument(stored, newState(stored.number)).ok());
    const QString lock = getLockPath(indexOf(kind));
    if (!left.isEmpty())
        QVERIFY(QDir().mkdir(lock));
    const QMap<QString, QByteArray> before = snapshot(docKindFolder(kind));

    int asked = 0;
    {
        const ServerClockSeam::Installer server(
            [&](const QDateTime &t) { return left == u"stale" ? t.addSecs(61) : t; });
        const LockStatusSeam::Installer share([&](const QString &path) {
            if (unanswered.isEmpty() || !path.contains(unanswered))
                return 0;
            ++asked;
            return EIO;
        });
        Document doc = sample(letter, prefix + u"02"_qs);
        QCOMPARE(saveDocument(doc, newState(doc.number)).status, DocSaveStatus::Failed);
    }
    QCOMPARE(snapshot(docKindFolder(kind)), before);
    QCOMPARE(boxes.boxes.size(), 1);
    if (unanswered.isEmpty()) {
        QVERIFY(left == u"young");
        QCOMPARE(boxes.texts(), QStringList{u"他の人が処理中につき、書込み出来ません、\nしばらくお待ち下さい・・・・・"_qs});
        QCOMPARE(boxes.captions(), QStringList{u"処理中"_qs});
        QCOMPARE(TestStore::errorLogs(), QStringList());
        return;
    }
    QVERIFY(asked > 0);
    QCOMPARE(boxes.texts(),
             QStringList{u"共有フォルダが応答しませんでした。\n書込みは行われていません、もう一度保存して下さい。"_qs});
    QCOMPARE(boxes.captions(), QStringList{u"システム障害回避"_qs});
    QCOMPARE(boxes.boxes.front().flags, unsigned(MB_OK | MB_ICONWARNING));
    QCOMPARE(TestStore::errorLogs(),
             QStringList{kind.name + u"inxファイルのロックフォルダの状態が確認出来ませんでした [ Stat(inx_lock) ]\n"_qs +
                         where});
}

void TestDocStore::aSilenceOfTheShareAtItsLocks_data()
{
    QTest::addColumn<QString>("at");     // "proof", "number", "turn", "placed" (the check after the rename and the release), "move"
    QTest::addColumn<int>("lengthMs");   // of the silence
    QTest::addColumn<QString>("told");   // the one box ("" none: saved)
    QTest::addColumn<int>("logs");       // records in the error log
    const QString notWritten = u"共有フォルダが応答しませんでした。\n書込みは行われていません、もう一度保存して下さい。"_qs;
    const QString unsure = u"共有フォルダが応答しませんでした。\n保存されたかどうか確認出来ませんでした。\n"
                           u"一覧を開き直して確認してから、保存して下さい。"_qs;
    const QString both = u"この書類は、2025年度の No.S25-123101 と2026年度の No.S26-121401 の両方に保存されています。\n"
                         u"2026年度の No.S26-121401 を削除して下さい。"_qs;
    // A second and a half: the save goes through once the share answers.
    QTest::newRow("the proof of the index lock") << u"proof"_qs << 1500 << QString() << 0;
    QTest::newRow("the proof of the number's lock") << u"number"_qs << 1500 << QString() << 0;
    QTest::newRow("a breakers' turn") << u"turn"_qs << 1500 << QString() << 0;
    QTest::newRow("the check after the rename, and the release") << u"placed"_qs << 1500 << QString() << 0;
    QTest::newRow("a year move") << u"move"_qs << 1500 << QString() << 0;
    // A minute: what is said is what the save left; nobody took over.
    QTest::newRow("the proof, for a minute") << u"proof"_qs << 60000 << notWritten << 2;
    QTest::newRow("the number's lock, for a minute") << u"number"_qs << 60000 << notWritten << 3;
    QTest::newRow("the check after the rename, for a minute") << u"placed"_qs << 60000 << unsure << 3;
    QTest::newRow("a year move, for a minute") << u"move"_qs << 60000 << both << 5;
}

// A share that does not answer at a lock folder for a moment: the folder
// this save made or holds is taken back once the share answers, so no other
// computer is refused for a minute, and no box names a colleague or another
// computer that took over. A longer silence is told as what it is.
void TestDocStore::aSilenceOfTheShareAtItsLocks()
{
    QFETCH(QString, at);
    QFETCH(int, lengthMs);
    QFETCH(QString, told);
    QFETCH(int, logs);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const bool moving = at == u"move";
    const QString oldYear = u"2025"_qs;
    Document doc = moving ? sample(u'S', u"S25-123101"_qs, u"12月31日"_qs, oldYear) : sample(u'S', u"S26-121401"_qs);
    DocStoredState state = newState(doc.number, doc.year);
    if (moving) {
        QVERIFY(saveDocument(doc, state).ok());
        state = stateOf(doc);
        doc.year = kYear;
    } else {
        Document earlier = sample(u'S', u"S26-121301"_qs, u"12月13日"_qs);
        QVERIFY(saveDocument(earlier, newState(earlier.number)).ok());
    }
    const QString inx = indexOf(kind);
    std::optional<ServerClockSeam::Installer> later;
    if (at == u"turn") {
        QVERIFY(QDir().mkpath(storePath(kind, kYear)));
        QVERIFY(QDir().mkdir(getLockPath(inx)));  // left by a computer that was killed holding it
        later.emplace([](const QDateTime &t) { return t.addSecs(61); });
    }
    const QMap<QString, QByteArray> before = snapshot(docKindFolder(kind));
    const ShareSilence::StartsAt startsAt =
        at == u"proof"  ? ShareSilence::atLook(getLockPath(inx))
        : at == u"number" ? ShareSilence::atLook(getLockPath(itemOf(kind, u"S26-121401"_qs)))
        : at == u"turn" ? ShareSilence::atLook(inx + u"_breaking_lock"_qs)
        : moving        ? ShareSilence::atLook(getLockPath(indexOf(kind, oldYear)))
                        : ShareSilence::StartsAt();
    DocSaveResult r;
    {
        ShareSilence silence(startsAt, lengthMs);
        const PlacingSeam::Installer placing([&](const QString &path) {
            if (at == u"placed" && path == inx)
                silence.start();
        });
        r = saveDocument(doc, state);
        QVERIFY(silence.failed() > 0);
    }
    later.reset();
    QCOMPARE(boxes.texts(), told.isEmpty() ? QStringList() : QStringList{told});
    QCOMPARE(TestStore::errorLogs().size(), logs);
    if (told.isEmpty()) {
        QVERIFY(r.ok());
        QCOMPARE(r.number, u"S26-121401"_qs);
        QCOMPARE(r.yearMoved, moving);
        QVERIFY(numbersIn(inx).contains(r.number));
        QCOMPARE(checkFileExist(itemOf(kind, r.number)), 1);
        if (moving)
            QCOMPARE(checkFileExist(storePath(kind, oldYear)), 0);
    } else {
        QCOMPARE(r.status, DocSaveStatus::Failed);
        if (at == u"proof" || at == u"number") {
            // Nothing written: the folder as it was, but for the lock
            // folders the share would not let this save take back or prove
            // (logged).
            QMap<QString, QByteArray> after = snapshot(docKindFolder(kind));
            QStringList locks;
            after.removeIf([&](auto it) { return it.key().endsWith(u"_lock") && (locks << it.key(), true); });
            const QStringList left = at == u"proof" ? QStringList{u"/2026/Sk.inx_lock"_qs}
                                                    : QStringList{u"/2026/S26-121401.sk_lock"_qs, u"/2026/Sk.inx_lock"_qs};
            QCOMPARE(locks, left);
            QCOMPARE(after, before);
            return;
        }
        if (moving) {
            // Taken back from neither year: the row stands in both, as told.
            QCOMPARE(numbersIn(indexOf(kind, oldYear)), QStringList{u"S25-123101"_qs});
            QCOMPARE(numbersIn(inx), QStringList{u"S26-121401"_qs});
            return;
        }
        // Placed, but not proven: whether it stands is for the user to look.
        QCOMPARE(numbersIn(inx), (QStringList{u"S26-121401"_qs, u"S26-121301"_qs}));
        return;
    }
    QCOMPARE(QDir(storePath(kind, kYear)).entryList({u"*_lock"_qs}, QDir::AllEntries), QStringList());

    // The share answers: another computer saves at once, waiting for no lock.
    store.becomeComputer(u"PC2"_qs);
    const ShareSilence none;
    Document other = sample(u'S', u"S26-121402"_qs);
    QVERIFY(saveDocument(other, newState(other.number)).ok());
    QCOMPARE(none.lockWaits(), 0);
    QCOMPARE(boxes.texts(), QStringList());
}

void TestDocStore::aSilenceAfterPlacingNamesTheShare_data()
{
    QTest::addColumn<bool>("slow");  // else: 3 s at the proof after the rename, then again at the release
    QTest::newRow("3 s at the proof, again at the release") << false;
    QTest::newRow("a slow share: each look blocks 1 s, for 30 s") << true;
}

// The share falls silent right after the new index went in place. Nobody
// took the lock over: the save names the share, never another computer,
// whatever a later look finds. A slow share (each look blocking before it
// fails) is given up on within seconds, not after the hold's lease, and no
// lock folder is removed unproven. The row and its item file both stand.
void TestDocStore::aSilenceAfterPlacingNamesTheShare()
{
    QFETCH(bool, slow);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    Document earlier = sample(u'S', u"S26-121301"_qs, u"12月13日"_qs);
    QVERIFY(saveDocument(earlier, newState(earlier.number)).ok());
    const QString inx = indexOf(kind);
    const QString lock = getLockPath(inx);

    Document doc = sample(u'S', u"S26-121401"_qs);
    DocSaveResult r;
    qint64 tookMs = 0;
    if (slow) {
        ShareSilence silence({}, 30000, 1000);
        silence.clockFollows();
        qint64 from = 0;
        const PlacingSeam::Installer placing([&](const QString &path) {
            if (path == inx) {
                from = silence.elapsedMs();
                silence.start();
            }
        });
        r = saveDocument(doc, newState(doc.number));
        tookMs = silence.elapsedMs() - from;
    } else {
        // Silent for 3 s from the rename; the look after that is answered,
        // and the share falls silent again at the next one (the release).
        qint64 elapsed = 0, silentUntil = -1;
        bool answeredOnce = false;
        const platform::PauseSeam::Installer pauses([&](int ms) { elapsed += ms; });
        const PlacingSeam::Installer placing([&](const QString &path) {
            if (path == inx)
                silentUntil = elapsed + 3000;
        });
        const auto error = [&](const QString &path) {
            if (path != lock || silentUntil < 0)
                return 0;
            if (elapsed < silentUntil)
                return EIO;
            if (!answeredOnce) {
                answeredOnce = true;
                return 0;
            }
            silentUntil = elapsed + 60000;
            return EIO;
        };
        const LockStatusSeam::Installer looks(error);
        const LockRemovalSeam::Installer removals(error);
        r = saveDocument(doc, newState(doc.number));
        QVERIFY(answeredOnce);
    }
    QCOMPARE(r.status, DocSaveStatus::Failed);
    QCOMPARE(boxes.texts(), QStringList{u"共有フォルダが応答しませんでした。\n保存されたかどうか確認出来ませんでした。\n"
                                        u"一覧を開き直して確認してから、保存して下さい。"_qs});
    QVERIFY2(tookMs <= 12000, qPrintable(QString::number(tookMs)));
    // Stored with its lines, as the user finds on looking.
    QCOMPARE(numbersIn(inx), (QStringList{u"S26-121401"_qs, u"S26-121301"_qs}));
    QCOMPARE(storedLines(itemOf(kind, u"S26-121401"_qs)).size(), 2);
    // The lock folders the share would not let go stay, each logged.
    const QStringList left = slow ? QStringList{u"S26-121401.sk_lock"_qs, u"Sk.inx_lock"_qs} : QStringList{u"Sk.inx_lock"_qs};
    QCOMPARE(QDir(storePath(kind, kYear)).entryList({u"*_lock"_qs}, QDir::AllEntries, QDir::Name), left);
    const QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), left.size() + 1);
    QVERIFY(logs.last().startsWith(u"請求書書込み後に共有フォルダが応答せず、保存の確認が出来ません [ Stat(inx_lock) ]"_qs));
}

// The share falls silent as a save writes its item file, which fails: the
// save lets its two lock folders go before its box, and waits for the share
// once (2 s), not once per lock folder.
void TestDocStore::aSaveGivingUpWaitsForASilentShareOnce()
{
    TestStore store;
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    ShareSilence silence({}, 60000);
    WriteHook hook([&](DocWrite w, const QString &) {
        if (w == DocWrite::ItemFile)
            silence.start();
        return w != DocWrite::ItemFile;
    });
    QStringList loggedBeforeTheBox;
    const platform::MessageBoxSeam::Installer box([&](const platform::MessageBoxRequest &r) {
        boxes.boxes << r;
        loggedBeforeTheBox = TestStore::errorLogs();
        return int(IDOK);
    });
    Document doc = sample(u'S', u"S26-121401"_qs);
    QCOMPARE(saveDocument(doc, newState(doc.number)).status, DocSaveStatus::Failed);
    QVERIFY2(silence.elapsedMs() <= 2100, qPrintable(QString::number(silence.elapsedMs())));
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY(boxes.boxes[0].text.startsWith(u"請求書IDファイルが保存出来ませんでした。"_qs));
    // Both lock folders stay (the share would not let them go), each logged
    // before the box.
    QCOMPARE(QDir(storePath(kind, kYear)).entryList({u"*_lock"_qs}, QDir::AllEntries, QDir::Name),
             (QStringList{u"S26-121401.sk_lock"_qs, u"Sk.inx_lock"_qs}));
    QCOMPARE(loggedBeforeTheBox.size(), 3);
    QCOMPARE(TestStore::errorLogs(), loggedBeforeTheBox);
    QCOMPARE(checkFileExist(itemOf(kind, doc.number)), 0);
}

void TestDocStore::aRenameWhoseReplyIsLost_data()
{
    // The writer whose rename answers an error once it is carried out: a
    // new document's save, the stored one saved again with other lines (its
    // index, or its item file), the list's deletion, 提出 (a row rewritten),
    // and the old year's index of a year move.
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("stands");  // the file holds what was written; else other bytes land at once
    for (const char *writer : {"new", "again", "items", "delete", "submit", "move"}) {
        QTest::addRow("%s, its reply lost", writer) << QString::fromLatin1(writer) << true;
        QTest::addRow("%s, other bytes there", writer) << QString::fromLatin1(writer) << false;
    }
}

// A share may carry a rename out and lose its reply. A file that holds
// exactly what was written went in place, and the writer goes on; one that
// cannot be told so is said to be unsure, naming the share, and nothing
// beside it is undone: a row never loses its lines, nor a move its year.
void TestDocStore::aRenameWhoseReplyIsLost()
{
    QFETCH(QString, writer);
    QFETCH(bool, stands);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const QString oldYear = u"2025"_qs;
    const bool moving = writer == u"move";
    Document stored = moving ? sample(u'S', u"S25-123101"_qs, u"12月31日"_qs, oldYear)
                             : sample(u'S', u"S26-121301"_qs, u"12月13日"_qs);
    QVERIFY(saveDocument(stored, newState(stored.number, stored.year)).ok());
    const bool items = writer == u"items";
    const QString target = items ? itemOf(kind, stored.number) : indexOf(kind, stored.year);
    const QByteArray other = items ? TestStore::windowsLines({u"0\t別の品"_qs})
                                   : TestStore::windowsLines({rowFromDocument(sample(u'S', u"S26-120101"_qs)).line()});
    int lost = 0;
    const PlacingRenameSeam::Installer share([&](const QString &from, const QString &to) {
        if (to != target || lost++)
            return 0;
        [&] { QVERIFY(platform::replaceFile(from, to)); }();
        if (!stands)
            TestStore::writeBytes(to, other);
        return EIO;
    });
    Document doc = writer == u"new" ? sample(u'S', u"S26-121401"_qs) : stored;
    const QList<DocItemRow> newItems = {{0, {u"別の品目"_qs, u"2"_qs, u"個"_qs, u"500"_qs, u"1,000"_qs}}};
    const QString itemsAfter = u"0\t別の品目\t2\t個\t500\t1,000"_qs;
    bool ok = false;
    const SharedFileTexts listTexts = docIndexTexts(kind, u"CDlgMgSeikyuE::deleteSkIndexIDFile"_qs);
    if (writer == u"delete") {
        ok = removeDocument(kind, kYear, stored.number, EmptiedYear::KeepIndex, listTexts) == RowChange::Done;
    } else if (writer == u"submit") {
        ok = rewriteIndexRow(kind, kYear, stored.number, [](IndexRow &row) {
                 row.setColumn(16, u"提出済/紙"_qs);
                 return true;
             }, listTexts) == RowChange::Done;
    } else {
        const DocStoredState state = writer == u"new" ? newState(doc.number) : stateOf(stored);
        if (writer != u"new")
            doc.items = newItems;
        if (moving)
            doc.year = kYear;
        const DocSaveResult r = saveDocument(doc, state);
        // A move stands in the new year whatever became of the old year's
        // index (the page then says what it knows).
        ok = r.ok() && !r.oldYearUnsure;
        QCOMPARE(r.yearMoved, moving);
        QCOMPARE(r.oldYearUnsure, moving && !stands);
    }
    QCOMPARE(lost, 1);
    const QString moved = u"S26-121401"_qs;  // the new year's number of a move
    const QString item = itemOf(kind, moving ? moved : doc.number);
    QCOMPARE(TestStore::temporariesOf(target), QStringList());
    QCOMPARE(QDir(storePath(kind, kYear)).entryList({u"*_lock"_qs}, QDir::AllEntries), QStringList());
    if (stands) {
        QVERIFY(ok);
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(TestStore::errorLogs(), QStringList());
        if (writer == u"delete") {
            QCOMPARE(numbersIn(indexOf(kind)), QStringList());
            QCOMPARE(checkFileExist(item), 0);
        } else if (writer == u"submit") {
            QCOMPARE(storedLines(indexOf(kind)).value(0).section(u'\t', 16, 16), u"提出済/紙"_qs);
        } else if (moving) {
            QCOMPARE(numbersIn(indexOf(kind)), QStringList{moved});
            QCOMPARE(checkFileExist(storePath(kind, oldYear)), 0);
        } else {
            QCOMPARE(numbersIn(indexOf(kind)).contains(doc.number), true);
        }
        if (writer == u"again" || writer == u"items" || moving) {
            QCOMPARE(storedLines(item), QStringList{itemsAfter});
            QCOMPARE(checkFileExist(getBakPath(item)), 0);
        }
        if (writer == u"new")
            QCOMPARE(storedLines(item).size(), 2);
        return;
    }
    // Placed or not, not known: the share is named, the file left as it
    // stands, and nothing beside it undone.
    QVERIFY(!ok);
    QCOMPARE(boxes.texts(), moving ? QStringList()
                                   : QStringList{u"共有フォルダが応答しませんでした。\n保存されたかどうか確認出来ませんでした。\n"
                                                 u"一覧を開き直して確認してから、保存して下さい。"_qs});
    QCOMPARE(TestStore::readBytes(target), other);
    const QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), moving ? 2 : 1);
    QVERIFY2(logs[0].contains(items ? u"IDファイルのリネームに応答がなく、保存の確認が出来ません [ Rename(tmp->id) ]"_qs
                                    : u"tmp->inxへのリネームに応答がなく、保存の確認が出来ません [ Rename(tmp->inx) ]"_qs),
             qPrintable(logs[0]));
    if (writer == u"new" || writer == u"delete")
        QCOMPARE(storedLines(item).size(), 2);  // the item file stays: a row may name it
    if (writer == u"again") {
        QCOMPARE(storedLines(item), QStringList{itemsAfter});
        QCOMPARE(storedLines(getBakPath(item)).size(), 2);  // its predecessor kept
    }
    if (items)
        QCOMPARE(numbersIn(indexOf(kind)), QStringList{stored.number});
    if (moving) {
        // The row stays in the new year: the old year's index may no longer
        // hold it.
        QCOMPARE(numbersIn(indexOf(kind)), QStringList{moved});
        QCOMPARE(storedLines(item), QStringList{itemsAfter});
    }
}

void TestDocStore::aSilentShareEndsTheSaveAtItsFirstLook_data()
{
    QTest::addColumn<bool>("stored");   // the stored invoice saved again: its first look is at its block
    QTest::addColumn<bool>("listing");  // the listing of LOCK after it fails, else that first look
    QTest::addColumn<int>("blockMs");   // each failing look blocks this long
    QTest::addColumn<int>("failures");  // ... and this many fail
    QTest::addColumn<bool>("saved");
    QTest::newRow("new: the year folder's look blocked 20 s, then EIO") << false << false << 20000 << 1 << false;
    QTest::newRow("new: a short glitch, three looks fail at once") << false << false << 0 << 3 << true;
    QTest::newRow("stored: the block's look blocked 20 s, then EIO") << true << false << 20000 << 1 << false;
    QTest::newRow("stored: the listing of LOCK EIO") << true << true << 0 << 1 << false;
}

// The year folder stands. A share whose first look (at the year folder, or
// at a stored document's block) blocked past a short wait and then failed
// has stopped answering: the save ends there with its box, sending nothing
// more to the share (no lock folder is asked for). A short glitch gets its
// retries and the save goes on.
void TestDocStore::aSilentShareEndsTheSaveAtItsFirstLook()
{
    QFETCH(bool, stored);
    QFETCH(bool, listing);
    QFETCH(int, blockMs);
    QFETCH(int, failures);
    QFETCH(bool, saved);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    Document earlier = sample(u'S', u"S26-121301"_qs, u"12月13日"_qs);
    QVERIFY(saveDocument(earlier, newState(earlier.number)).ok());
    const QString folder = storePath(kind, kYear);
    const QString block = joinPath(workPaths().lock, documentBlockKey(u'S', kYear, earlier.number));
    int lockLooks = 0;
    ShareSilence none([&](const QString &) {
        ++lockLooks;
        return false;
    });
    QStringList looked;
    int failed = 0;
    const FolderStatusSeam::Installer share([&](const QString &path) {
        looked << path;
        if (path != (listing ? workPaths().lock : stored ? block : folder) || failed >= failures)
            return 0;
        ++failed;
        platform::pause(blockMs);
        return EIO;
    });
    Document doc = stored ? earlier : sample(u'S', u"S26-121401"_qs);
    doc.subject = u"件名　変更"_qs;
    QCOMPARE(saveDocument(doc, stored ? stateOf(earlier) : newState(doc.number)).ok(), saved);
    QCOMPARE(failed, failures);
    if (saved) {
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(numbersIn(indexOf(kind)), (QStringList{u"S26-121401"_qs, u"S26-121301"_qs}));
        return;
    }
    QCOMPARE(boxes.texts(),
             QStringList{u"共有フォルダが応答しませんでした。\n書込みは行われていません、もう一度保存して下さい。"_qs});
    QCOMPARE(looked.size(), listing ? 2 : 1);
    QCOMPARE(lockLooks, 0);
    QCOMPARE(none.elapsedMs(), qint64(blockMs));
    QCOMPARE(numbersIn(indexOf(kind)), QStringList{u"S26-121301"_qs});
    QCOMPARE(storedLines(indexOf(kind)).value(0), rowFromDocument(earlier).line());
    const QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), 1);
    const QString logged = listing  ? u"請求書作業中フォルダの状態が確認出来ませんでした [ List(LOCK) ]"_qs
                           : stored ? u"請求書作業中フォルダの状態が確認出来ませんでした [ Stat(LOCK) ]"_qs
                                    : u"請求書年度フォルダの状態が確認出来ませんでした [ Stat(year) ]"_qs;
    QVERIFY2(logs[0].startsWith(logged), qPrintable(logs[0]));
}

void TestDocStore::aLeaseRunOutNamesNoOtherComputer_data()
{
    QTest::addColumn<int>("writeMs");        // the item file's write takes this long
    QTest::addColumn<bool>("silentAfter");   // then every look blocks 3 s and fails
    QTest::addColumn<int>("placedLookMs");   // else: the first look after the item file's rename blocks this long and fails
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("locksLeft");
    const QString unanswered = u"共有フォルダが応答しませんでした。\n書込みは行われていません、もう一度保存して下さい。"_qs;
    // The share would not let the lock folders go: each stays, past its lease.
    QTest::newRow("a 28 s write, then looks that block and fail")
        << 28000 << true << 0 << unanswered << QStringList{u"S26-121401.sk_lock"_qs, u"Sk.inx_lock"_qs};
    QTest::newRow("a 31 s write, every look answered")
        << 31000 << false << 0
        << u"共有フォルダの応答が遅いため、書込みを中止しました。\n書込みは行われていません、もう一度保存して下さい。"_qs
        << QStringList{u"S26-121401.sk_lock"_qs, u"Sk.inx_lock"_qs};
    QTest::newRow("the look after placing blocks 31 s")
        << 0 << false << 31000
        << u"共有フォルダが応答しませんでした。\n保存されたかどうか確認出来ませんでした。\n一覧を開き直して確認してから、保存して下さい。"_qs
        << QStringList{u"S26-121401.sk_lock"_qs, u"Sk.inx_lock"_qs};
}

// No other computer exists: a save whose share was so slow that its hold's
// lease ran out says so, or that the share did not answer, and never names
// another computer. A lock folder of its own left past the lease is logged,
// and no lock wait is spent on it.
void TestDocStore::aLeaseRunOutNamesNoOtherComputer()
{
    QFETCH(int, writeMs);
    QFETCH(bool, silentAfter);
    QFETCH(int, placedLookMs);
    QFETCH(QString, text);
    QFETCH(QStringList, locksLeft);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const QString inx = indexOf(kind);
    bool placing = false;
    ShareSilence silence([&](const QString &path) { return placing && path == getLockPath(inx); },
                         silentAfter ? 60000 : 1000, silentAfter ? 3000 : placedLookMs);
    silence.clockFollows();
    WriteHook hook([&](DocWrite w, const QString &) {
        if (w == DocWrite::ItemFile) {
            platform::pause(writeMs);
            if (silentAfter)
                silence.start();
        }
        return true;
    });
    const PlacingSeam::Installer placed([&](const QString &path) {
        placing = placedLookMs > 0 && path.endsWith(kind.itemExt);
    });
    Document doc = sample(u'S', u"S26-121401"_qs);
    QCOMPARE(saveDocument(doc, newState(doc.number)).status, DocSaveStatus::Failed);
    QCOMPARE(boxes.texts(), QStringList{text});
    QCOMPARE(silence.lockWaits(), 0);
    QVERIFY2(silence.elapsedMs() <= writeMs + placedLookMs + 12000, qPrintable(QString::number(silence.elapsedMs())));
    QCOMPARE(checkFileExist(inx), 0);
    QCOMPARE(QDir(storePath(kind, kYear)).entryList({u"*_lock"_qs}, QDir::AllEntries, QDir::Name), locksLeft);
    // Each lock folder left is logged.
    const QStringList logs = TestStore::errorLogs();
    for (const QString &lock : std::as_const(locksLeft)) {
        QVERIFY2(std::any_of(logs.cbegin(), logs.cend(), [&](const QString &l) { return l.contains(lock); }),
                 qPrintable(logs.join(u"\n---\n"_qs)));
    }
}

void TestDocStore::aLostReplyWhileAnotherComputerTakesOver_data()
{
    // The writer whose rename is carried out and then held, of those that do
    // not look at what stands afterwards: the old year's index of a year
    // move, the list's deletion.
    QTest::addColumn<QString>("writer");
    for (const char *writer : {"move", "delete"})
        QTest::newRow(writer) << QString::fromLatin1(writer);
}

// A share carries a rename out and holds its reply; meanwhile another
// computer (its server clock a minute ahead) finds the lock stale, breaks it
// and saves on what stands, which is this writer's file; then the rename
// answers EIO. Whether it landed stays not known: the lock found another's
// names who holds it now, not what became of the rename. Nothing beside the
// file is undone. A year move keeps the row in the new year, and the page
// holds it there from then on: its next save leaves the old year, where the
// other computer stored a document under the freed number, as it stands.
void TestDocStore::aLostReplyWhileAnotherComputerTakesOver()
{
    QFETCH(QString, writer);
    TestStore store;
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const bool moving = writer == u"move";
    const DocKind &kind = docKind(u'S');
    const QString oldYear = u"2025"_qs;

    // The stored document. The old year's is as a save of another process
    // left it, so that the other computer's save below is the first to
    // sweep that folder here.
    Document stored = moving ? sample(u'S', u"S25-123101"_qs, u"12月31日"_qs, oldYear)
                             : sample(u'S', u"S26-121301"_qs, u"12月13日"_qs);
    if (moving) {
        QVERIFY(!docIndexPath(kind, oldYear).isEmpty());
        stored.stored = rowFromDocument(stored);  // as the page loaded it
        TestStore::writeBytes(indexOf(kind, oldYear), TestStore::windowsLines({stored.stored.line()}));
        QStringList items;
        for (const DocItemRow &item : std::as_const(stored.items))
            items << itemLine(item);
        TestStore::writeBytes(itemOf(kind, stored.number, oldYear), TestStore::windowsLines(items));
    } else {
        QVERIFY(saveDocument(stored, newState(stored.number)).ok());
    }
    const QString target = indexOf(kind, moving ? oldYear : kYear);

    // The other computer's document: under the number the move frees.
    Document theirs =
        sample(u'S', moving ? stored.number : u"S26-121402"_qs, u"12月14日"_qs, moving ? oldYear : kYear);
    theirs.customer = u"鈴木工業"_qs;
    theirs.items = {{0, {u"椅子"_qs, u"1"_qs, u"脚"_qs, u"5,000"_qs, u"5,000"_qs}}};
    bool held = false;
    const auto share = anotherComputerMeanwhile(store, target, true, held, [&] {
        QVERIFY(saveDocument(theirs, newState(theirs.number, theirs.year)).ok());
    });

    Document doc = stored;
    DocStoredState state = stateOf(stored);
    DocSaveResult r;
    RowChange removed = RowChange::Done;
    if (writer == u"delete") {
        removed = removeDocument(kind, kYear, stored.number, EmptiedYear::KeepIndex,
                                 docIndexTexts(kind, u"CDlgMgSeikyuE::deleteSkIndexIDFile"_qs));
    } else {
        if (moving)
            doc.year = kYear;
        r = saveDocument(doc, state);
    }
    QVERIFY(held);
    QCOMPARE(TestStore::temporariesOf(target), QStringList());
    const QStringList logs = TestStore::errorLogs();
    QVERIFY(!logs.isEmpty());
    QVERIFY2(logs[0].contains(u"書込み中に、他のコンピュータがファイルの処理を引き継ぎました、保存の確認が出来ません"_qs),
             qPrintable(logs[0]));
    // The other computer's document stands, with its own lines.
    const QString theirItem = itemOf(kind, theirs.number, theirs.year);
    const QByteArray theirItemBytes = TestStore::readBytes(theirItem);
    QVERIFY(numbersIn(target).contains(theirs.number));
    QCOMPARE(storedLines(theirItem), QStringList{u"0\t椅子\t1\t脚\t5,000\t5,000"_qs});

    if (!moving) {
        // Placed or not, not known: another computer holds the lock now.
        QCOMPARE(boxes.texts(), QStringList{u"書込み中に、他のコンピュータがファイルの処理を引き継ぎました。\n"
                                            u"保存されたかどうか確認出来ませんでした。\n"
                                            u"一覧を開き直して確認してから、保存して下さい。"_qs});
        QCOMPARE(removed, RowChange::Failed);
        QCOMPARE(numbersIn(target), QStringList{theirs.number});
        QCOMPARE(storedLines(itemOf(kind, stored.number)).size(), 2);  // not deleted
        return;
    }

    // The move stands in the new year; the old year is for the user to look at.
    QVERIFY(r.ok());
    QVERIFY(r.yearMoved);
    QVERIFY(r.oldYearUnsure);
    QCOMPARE(r.number, u"S26-121401"_qs);
    QCOMPARE(boxes.texts(), QStringList());  // the page shows the save's message
    const StoreMessage m = docSaveMessage(kind, r, state);
    QCOMPARE(m.text, u"2026年度の No.S26-121401 として保存しました。\n"
                     u"2025年度の No.S25-123101 が削除されたかどうか確認出来ませんでした。\n"
                     u"2025年度の一覧を開き直し、No.S25-123101 がこの書類のまま残っていれば削除して下さい。"_qs);
    QCOMPARE(m.flags, unsigned(MB_OK | MB_ICONWARNING));
    QCOMPARE(numbersIn(indexOf(kind)), QStringList{u"S26-121401"_qs});
    QCOMPARE(storedLines(itemOf(kind, u"S26-121401"_qs)).size(), 2);
    QVERIFY(logs.last().startsWith(
        u"請求書年度の移動元の削除が確認出来ません [ 2025/S25-123101 -> 2026/S26-121401 ]"_qs));

    // The page saves again, holding the document as it now stands.
    const QByteArray theirIndex = TestStore::readBytes(target);
    state = {true, r.year, r.number, doc.stored};
    doc.subject = u"件名　変更"_qs;
    const DocSaveResult again = saveDocument(doc, state);
    QVERIFY(again.ok());
    QVERIFY(!again.yearMoved);
    QCOMPARE(docSaveMessage(kind, again, state).text, QString());
    QCOMPARE(numbersIn(indexOf(kind)), QStringList{u"S26-121401"_qs});
    QCOMPARE(TestStore::readBytes(target), theirIndex);
    QCOMPARE(TestStore::readBytes(theirItem), theirItemBytes);
    QCOMPARE(boxes.texts(), QStringList());
}

void TestDocStore::aLostReplySettledByWhatStands_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<bool>("renumber");  // a stored document saved under a changed number; else a new one
    QTest::addColumn<bool>("landed");    // the share carried the rename out; else never
    QTest::newRow("statement renumbered") << QChar(u'D') << true << true;
    QTest::newRow("new statement") << QChar(u'D') << false << true;
    QTest::newRow("new receipt") << QChar(u'R') << false << true;
    QTest::newRow("statement renumbered, the rename never landed") << QChar(u'D') << true << false;
}

// The share holds the reply of the rename that puts the save's index in
// place; meanwhile another computer (its server clock a minute ahead) breaks
// the lock and saves a new document on what stands; then the rename answers
// EIO. The locks tell who holds them now; the data, under the locks taken
// anew, whether the save landed. Its row and lines standing as written are
// stored, once, and the page holds them. A save of which nothing stands,
// the row it replaced as it was read, wrote nothing, and its item file goes.
void TestDocStore::aLostReplySettledByWhatStands()
{
    QFETCH(QChar, letter);
    QFETCH(bool, renumber);
    QFETCH(bool, landed);
    TestStore store;
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const DocKind &kind = docKind(letter);
    const bool hasItems = !kind.itemExt.isEmpty();
    const QString inx = indexOf(kind);
    const QString first = letter + u"26-121401"_qs;

    Document doc = documentOf(letter, first, u"山田商店"_qs);
    DocStoredState state = newState(doc.number);
    Document stored;
    if (renumber) {
        stored = doc;
        QVERIFY(saveDocument(stored, state).ok());
        state = stateOf(stored);
        doc = stored;
        doc.number = letter + u"26-121405"_qs;
        doc.items = {{0, {u"新しい品目"_qs, u"2"_qs, u"個"_qs, u"500"_qs, u"1,000"_qs}}};
    }
    const QByteArray storedIndex = TestStore::readBytes(inx);

    Document theirs;
    QByteArray theirItem;
    bool held = false;
    const auto share = anotherComputerMeanwhile(store, inx, landed, held, [&] {
        // Its sweep takes the item file that no row names now away.
        if (landed && renumber)
            QVERIFY(QFile::remove(itemOf(kind, first)));
        theirs = documentOf(letter, proposeDocumentNumber(kind, kYear).value_or(QString()), u"鈴木工業"_qs);
        theirs.items = {{0, {u"椅子"_qs, u"1"_qs, u"脚"_qs, u"5,000"_qs, u"5,000"_qs}}};
        QVERIFY(saveDocument(theirs, newState(theirs.number)).ok());
        if (hasItems)
            theirItem = TestStore::readBytes(itemOf(kind, theirs.number));
    });
    const DocSaveResult r = saveDocument(doc, state);
    QVERIFY(held);
    // The other computer's document stands as it saved it.
    QCOMPARE(numbersIn(inx).count(theirs.number), 1);
    if (hasItems)
        QCOMPARE(TestStore::readBytes(itemOf(kind, theirs.number)), theirItem);
    QCOMPARE(TestStore::temporariesOf(inx), QStringList());
    QCOMPARE(QDir(storePath(kind, kYear)).entryList({u"*_lock"_qs}, QDir::AllEntries), QStringList());

    if (!landed) {
        // Nothing of it stands, and the stored row as it was: nothing
        // written, said so; its new item file is gone.
        QCOMPARE(r.status, DocSaveStatus::Failed);
        QVERIFY(!r.unsure);
        QCOMPARE(boxes.texts(), QStringList{u"書込み中に、他のコンピュータがファイルの処理を引き継ぎました。\n"
                                            u"書込みは行われていません、もう一度保存して下さい。"_qs});
        QCOMPARE(checkFileExist(itemOf(kind, doc.number)), 0);
        QVERIFY(storedLines(inx).contains(stored.stored.line()));
        QVERIFY(!numbersIn(inx).contains(doc.number));
        // Saved again as told, it is stored.
        boxes.boxes.clear();
        QVERIFY(saveDocument(doc, state).ok());
        QCOMPARE(numbersIn(inx).count(doc.number), 1);
        QVERIFY(!numbersIn(inx).contains(first));
        return;
    }
    // Stored, once, as written: the page holds it.
    QVERIFY(r.ok());
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(r.number, doc.number);
    QCOMPARE(numbersIn(inx).count(doc.number), 1);
    QVERIFY(storedLines(inx).contains(doc.stored.line()));
    if (hasItems)
        QCOMPARE(storedLines(itemOf(kind, doc.number)).value(0), itemLine(doc.items.value(0)));
    if (renumber) {
        // The other computer drew the freed number: its document there keeps
        // its item file.
        QCOMPARE(theirs.number, first);
        QVERIFY(storedIndex.contains(sjis::encode(first)));
    }
    // The page's next save replaces its own row.
    doc.subject = u"件名　変更"_qs;
    const DocStoredState after{true, r.year, r.number, doc.stored};
    const DocSaveResult again = saveDocument(doc, after);
    QVERIFY(again.ok());
    QCOMPARE(again.number, r.number);
    QCOMPARE(numbersIn(inx).count(doc.number), 1);
    QCOMPARE(numbersIn(inx).count(theirs.number), 1);
    QCOMPARE(boxes.texts(), QStringList());
}

void TestDocStore::nothingWrittenOnlyWhereEveryLookAnswered_data()
{
    // What the other computer does while it holds the index, and what the
    // share does to the save's rename onto the index.
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<bool>("renumber");  // the stored statement saved under D26-121405; else new lines under its number
    QTest::addColumn<bool>("newDocument");
    QTest::addColumn<bool>("landed");
    // The rename never lands: the old row names the new lines, which the
    // share does not let the settlement read.
    QTest::newRow("the lines' reads unanswered") << u"silence"_qs << false << false << false;
    // The new statement landed; once the rename answers (the settlement
    // takes the lock again at once), the share answers no look at the index
    // or its backup for 1.5 s.
    QTest::newRow("the index's looks unanswered") << u"index silence"_qs << false << true << true;
    // The new statement landed, and the other computer saved it again with
    // another text in a line: its row stands as written, its lines do not.
    QTest::newRow("saved again by the other computer") << u"edit"_qs << false << true << true;
    // The renumbered statement landed, and the other computer deleted it:
    // neither it nor the row it replaced stands.
    QTest::newRow("deleted by the other computer") << u"delete"_qs << true << false << true;
}

// The share holds the reply of the rename that puts the save's index in
// place; meanwhile another computer (its server clock a minute ahead)
// breaks the lock and works on the year; then the rename answers EIO. The
// settlement says "nothing written" only where every look answered and
// showed that nothing of the save stands and the row it replaced stands as
// read: a read the share does not answer, a row that stands as written, a
// replaced row gone, are "not known", and the page keeps its row among its
// own. Its next save makes row and lines agree.
void TestDocStore::nothingWrittenOnlyWhereEveryLookAnswered()
{
    QFETCH(QString, theirs);
    QFETCH(bool, renumber);
    QFETCH(bool, newDocument);
    QFETCH(bool, landed);
    TestStore store;
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const DocKind &kind = docKind(u'D');
    const QString inx = indexOf(kind);
    const QString first = u"D26-121401"_qs;

    Document doc = documentOf(u'D', first, u"山田商店"_qs);
    DocStoredState state = newState(first);
    Document stored;
    if (!newDocument) {
        stored = doc;
        QVERIFY(saveDocument(stored, state).ok());
        state = stateOf(stored);
        doc = stored;
        if (renumber)
            doc.number = u"D26-121405"_qs;
        doc.items = {{0, {u"新しい品目"_qs, u"1"_qs, u"式"_qs, u"10,000"_qs, u"10,000"_qs}},
                     {1, {u"詳細"_qs, QString(), QString(), u"6,000"_qs, u"6,000"_qs}}};
    }
    const QString item = itemOf(kind, doc.number);

    bool silent = false;
    const FileReadSeam::Installer reads([&](const QString &path) { return silent && path == item ? EIO : 0; });
    std::optional<QElapsedTimer> indexSilence;
    const FileStatusSeam::Installer looks([&](const QString &path) {
        const bool silentNow = indexSilence && indexSilence->elapsed() < 1500;
        return silentNow && (path == inx || path == getBakPath(inx)) ? EIO : 0;
    });
    bool held = false;
    const auto share = anotherComputerMeanwhile(store, inx, landed, held, [&] {
        if (theirs == u"edit") {
            Document again;
            QCOMPARE(loadDocument(kind, kYear, doc.number, again), DocLoadStatus::Loaded);
            again.items[0].cells[0] = u"品目ソ（変更）"_qs;
            QVERIFY(saveDocument(again, stateOf(again)).ok());
            QCOMPARE(storedLines(inx), QStringList{again.stored.line()});
        } else if (theirs == u"delete") {
            QCOMPARE(removeDocument(kind, kYear, doc.number, EmptiedYear::KeepIndex,
                                    docIndexTexts(kind, u"CDlgMgDetailE::deleteSkIndexIDFile"_qs)),
                     RowChange::Done);
        } else {
            Document other = documentOf(u'D', proposeDocumentNumber(kind, kYear).value_or(QString()), u"鈴木工業"_qs);
            QVERIFY(saveDocument(other, newState(other.number)).ok());
            if (theirs == u"silence")
                silent = true;
            else
                indexSilence.emplace().start();
        }
    });
    const DocSaveResult r = saveDocument(doc, state);
    QVERIFY(held);
    QCOMPARE(r.status, DocSaveStatus::Failed);
    QCOMPARE(boxes.texts(), QStringList{u"書込み中に、他のコンピュータがファイルの処理を引き継ぎました。\n"
                                        u"保存されたかどうか確認出来ませんでした。\n"
                                        u"一覧を開き直して確認してから、保存して下さい。"_qs});
    QVERIFY(r.unsure);
    QCOMPARE(r.unsure->number, doc.number);
    QCOMPARE(QDir(storePath(kind, kYear)).entryList({u"*_lock"_qs}, QDir::AllEntries), QStringList());
    if (theirs != u"silence" && theirs != u"index silence")
        return;
    if (theirs == u"silence") {
        // The old row stands and names the new lines; the old ones are kept.
        QVERIFY(storedLines(inx).contains(stored.stored.line()));
    } else {
        // Its row stands beside theirs, and its item file is kept.
        QVERIFY(storedLines(inx).contains(r.unsure->line));
        QCOMPARE(numbersIn(inx).size(), 2);
    }
    QCOMPARE(storedLines(item).value(0), itemLine(doc.items.value(0)));

    // The share answers again; the page saves again, as it stands.
    silent = false;
    indexSilence.reset();
    boxes.boxes.clear();
    state.unsure << *r.unsure;
    const DocSaveResult again = saveDocument(doc, state);
    QVERIFY(again.ok());
    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(storedLines(inx).contains(doc.stored.line()));
    QCOMPARE(numbersIn(inx).count(doc.number), 1);
    QCOMPARE(numbersIn(inx).size(), 2);
    QCOMPARE(storedLines(item), (QStringList{itemLine(doc.items.value(0)), itemLine(doc.items.value(1))}));
}

void TestDocStore::aRowAnotherComputerWroteSinceStays_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("renumbered");  // the number the stored document is saved under
    QTest::newRow("statement") << QChar(u'D') << u"D26-121450"_qs;
    QTest::newRow("invoice") << QChar(u'S') << u"S26-121450"_qs;
    QTest::newRow("receipt") << QChar(u'R') << u"R-0050"_qs;
}

// A stored document is saved under a changed number: the rename onto the
// index is answered, then the looks at the index lock fail for 8 s, and the
// save ends "not known". A minute later another computer saves a new
// document: its sweep clears the old item file, which no row names now, and
// it draws the freed number. The page saves again: the other computer's row
// and item file stay byte for byte, and the page's document is stored once,
// under the number in its field (its own row from the save not known), the
// box saying that the old number holds another document.
void TestDocStore::aRowAnotherComputerWroteSinceStays()
{
    QFETCH(QChar, letter);
    QFETCH(QString, renumbered);
    TestStore store;
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const DocKind &kind = docKind(letter);
    const bool hasItems = !kind.itemExt.isEmpty();
    const QString inx = indexOf(kind);
    const QString first = letter + u"26-121401"_qs;
    Document stored = documentOf(letter, first, u"山田商店"_qs);
    QVERIFY(saveDocument(stored, newState(first)).ok());
    DocStoredState state = stateOf(stored);

    Document doc = stored;
    doc.number = renumbered;
    const DocSaveResult r = saveNotKnown(doc, state, inx);
    QCOMPARE(r.status, DocSaveStatus::Failed);
    QCOMPARE(boxes.texts(), QStringList{u"共有フォルダが応答しませんでした。\n保存されたかどうか確認出来ませんでした。\n"
                                        u"一覧を開き直して確認してから、保存して下さい。"_qs});
    QVERIFY(r.unsure);
    QCOMPARE(r.unsure->number, renumbered);
    QCOMPARE(numbersIn(inx), QStringList{renumbered});  // it landed
    state.unsure << *r.unsure;

    // Another computer, a minute later: its sweep (another process's) clears
    // the old item file, and its new document takes the freed number.
    if (hasItems)
        QVERIFY(QFile::remove(itemOf(kind, first)));
    store.becomeComputer(u"PC2"_qs);
    Document theirs;
    {
        const ServerClockSeam::Installer later([](const QDateTime &t) { return t.addSecs(61); });
        theirs = documentOf(letter, first, u"鈴木工業"_qs);
        theirs.items = {{0, {u"椅子"_qs, u"1"_qs, u"脚"_qs, u"5,000"_qs, u"5,000"_qs}}};
        const DocSaveResult saved = saveDocument(theirs, newState(first));
        QVERIFY(saved.ok());
        QCOMPARE(saved.number, first);
    }
    store.becomeComputer(u"PC1"_qs);
    const QByteArray theirLine = sjis::encode(theirs.stored.line());
    const QByteArray theirItem = hasItems ? TestStore::readBytes(itemOf(kind, first)) : QByteArray();

    // The page saves again, as it stands.
    boxes.boxes.clear();
    doc.subject = u"件名　変更"_qs;
    const DocSaveResult again = saveDocument(doc, state);
    QVERIFY(again.ok());
    QCOMPARE(again.number, renumbered);
    QVERIFY(again.storedRowTaken);
    QCOMPARE(boxes.texts(), QStringList());
    const StoreMessage m = docSaveMessage(kind, again, state);
    QCOMPARE(m.text, u"No.%1 には、他のコンピュータで別の書類が保存されています。\n"
                     u"この書類は No.%2 として保存しました。\n"
                     u"一覧を開き、この書類が二重に保存されていないか確認して下さい。"_qs.arg(first, renumbered));
    QCOMPARE(m.flags, unsigned(MB_OK | MB_ICONWARNING));
    // Theirs as they saved it; the page's document once.
    QVERIFY(TestStore::readBytes(inx).contains(theirLine + "\r\n"));
    if (hasItems)
        QCOMPARE(TestStore::readBytes(itemOf(kind, first)), theirItem);
    QCOMPARE(numbersIn(inx).count(renumbered), 1);
    QCOMPARE(numbersIn(inx).size(), 2);
    QVERIFY(storedLines(inx).contains(doc.stored.line()));
}

void TestDocStore::aYearMoveLeavesAnotherComputersRowInTheOldYear()
{
    // The page holds S25-123101, which a save of its, not known, renumbered
    // (S25-123150 stands); another computer has stored its document under
    // S25-123101 since. The page moves the document into 2026.
    TestStore store;
    ScriptedMessageBoxes boxes;
    const DocKind &kind = docKind(u'S');
    const QString oldYear = u"2025"_qs;
    Document stored = sample(u'S', u"S25-123101"_qs, u"12月31日"_qs, oldYear);
    QVERIFY(saveDocument(stored, newState(stored.number, oldYear)).ok());
    Document moved = stored;
    moved.number = u"S25-123150"_qs;
    QVERIFY(saveDocument(moved, stateOf(stored)).ok());
    const DocRowAt unsure{oldYear, moved.number, moved.stored.line()};
    Document theirs = sample(u'S', stored.number, u"12月31日"_qs, oldYear);
    theirs.customer = u"鈴木工業"_qs;
    QVERIFY(saveDocument(theirs, newState(theirs.number, oldYear)).ok());
    const QByteArray theirLine = sjis::encode(theirs.stored.line()) + "\r\n";
    const QByteArray theirItem = TestStore::readBytes(itemOf(kind, theirs.number, oldYear));

    DocStoredState state = stateOf(stored);
    state.unsure << unsure;
    Document doc = moved;
    doc.year = kYear;
    const DocSaveResult r = saveDocument(doc, state);
    QVERIFY(r.ok());
    QVERIFY(r.yearMoved);
    QVERIFY(r.storedRowTaken);
    QCOMPARE(r.number, u"S26-121401"_qs);
    QCOMPARE(docSaveMessage(kind, r, state).text,
             u"2026年度の No.S26-121401 として保存しました。\n"
             u"2025年度の No.S25-123101 には別の書類が保存されているため、削除していません。\n"
             u"2025年度の一覧を開き、この書類が二重に保存されていないか確認して下さい。"_qs);
    // Theirs stays as they stored it; the page's row of its save not known
    // goes with the move.
    QCOMPARE(TestStore::readBytes(indexOf(kind, oldYear)), theirLine);
    QCOMPARE(TestStore::readBytes(itemOf(kind, theirs.number, oldYear)), theirItem);
    QCOMPARE(checkFileExist(itemOf(kind, moved.number, oldYear)), 0);
    QCOMPARE(numbersIn(indexOf(kind)), QStringList{u"S26-121401"_qs});
    const QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), 1);
    QVERIFY(logs[0].startsWith(u"請求書年度の移動元は他の書類のため、削除しませんでした [ 2025/S25-123101 -> 2026/S26-121401 ]"_qs));
}

// The page holds D26-121401; a save of its under D26-121405 landed but was
// not known (its row stands as the page's own). Another computer has opened
// D26-121405 since and saved it with another subject. The page saves back
// under D26-121401: the row not known is no longer its own, and it stays as
// the other computer wrote it, with its lines (logged).
void TestDocStore::aRowNotKnownThatAnotherComputerRewroteStays()
{
    TestStore store;
    ScriptedMessageBoxes boxes;
    const DocKind &kind = docKind(u'D');
    const QString inx = indexOf(kind);
    Document stored = sample(u'D', u"D26-121401"_qs);
    QVERIFY(saveDocument(stored, newState(stored.number)).ok());
    Document renumbered = stored;
    renumbered.number = u"D26-121405"_qs;
    QVERIFY(saveDocument(renumbered, stateOf(stored)).ok());
    DocStoredState state = stateOf(stored);
    state.unsure << DocRowAt{kYear, renumbered.number, renumbered.stored.line()};

    store.becomeComputer(u"PC2"_qs);
    Document theirs;
    QCOMPARE(loadDocument(kind, kYear, renumbered.number, theirs), DocLoadStatus::Loaded);
    theirs.subject = u"他の件名"_qs;
    QVERIFY(saveDocument(theirs, stateOf(theirs)).ok());
    store.becomeComputer(u"PC1"_qs);
    const QByteArray theirLine = sjis::encode(theirs.stored.line()) + "\r\n";
    const QByteArray theirItems = TestStore::readBytes(itemOf(kind, theirs.number));

    Document doc = stored;
    doc.remarks = u"備考　変更"_qs;
    const DocSaveResult back = saveDocument(doc, state);
    QVERIFY(back.ok());
    QCOMPARE(back.number, stored.number);
    QCOMPARE(numbersIn(inx).count(stored.number), 1);
    QVERIFY(TestStore::readBytes(inx).contains(theirLine));
    QCOMPARE(TestStore::readBytes(itemOf(kind, theirs.number)), theirItems);
    const QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), 1);
    QVERIFY2(logs[0].startsWith(u"明細書年度の移動元は他の書類のため、削除しませんでした [ 2026/D26-121405 -> 2026/D26-121401 ]"_qs),
             qPrintable(logs[0]));
}

void TestDocStore::aYearMoveTakesItsRowsNotKnownAlong_data()
{
    QTest::addColumn<bool>("stored");     // the stored D25-123101 renumbered to D25-123105; else a new statement
    QTest::addColumn<QString>("failing");  // the removal from the old year: "" done, "fails", "not known"
    QTest::addColumn<QString>("text");     // the save's box
    const QString moved = u"2026年度データとして保存しました\n明細Noは、 D26-121401 にシステムが自動に割振りました。"_qs;
    QTest::newRow("renumbered") << true << QString() << moved;
    QTest::newRow("new") << false << QString() << moved;
    QTest::newRow("renumbered, the old year's index fails")
        << true << u"fails"_qs
        << u"2026年度の No.D26-121401 として保存しました。\n2025年度の No.D25-123105 が削除出来ませんでした。\n"
           u"一覧を開き、この書類が二重に保存されていないか確認して下さい。"_qs;
    QTest::newRow("new, the old year's removal not known")
        << false << u"not known"_qs
        << u"2026年度の No.D26-121401 として保存しました。\n2025年度の No.D25-123101 が削除されたかどうか確認出来ませんでした。\n"
           u"一覧を開き、この書類が二重に保存されていないか確認して下さい。"_qs;
}

// A save of the page ends not known (the rename onto the index is answered,
// then the looks at its lock fail for 8 s): its row stands in 2025. The page
// then moves the document into 2026. The move takes that row out of 2025 as
// it takes the stored one, while it is the page's own: the document stands
// in the new year only, or the box names what the old year may still hold.
void TestDocStore::aYearMoveTakesItsRowsNotKnownAlong()
{
    QFETCH(bool, stored);
    QFETCH(QString, failing);
    QFETCH(QString, text);
    TestStore store;
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const DocKind &kind = docKind(u'D');
    const QString oldYear = u"2025"_qs;
    const QString oldIndex = indexOf(kind, oldYear);
    Document doc = sample(u'D', u"D25-123101"_qs, u"12月31日"_qs, oldYear);
    DocStoredState state = newState(doc.number, oldYear);
    if (stored) {
        QVERIFY(saveDocument(doc, state).ok());
        state = stateOf(doc);
        doc.number = u"D25-123105"_qs;
    }
    const DocSaveResult r = saveNotKnown(doc, state, oldIndex);
    QCOMPARE(r.status, DocSaveStatus::Failed);
    QVERIFY(r.unsure);
    QCOMPARE(numbersIn(oldIndex), QStringList{doc.number});  // it landed
    state.unsure << *r.unsure;
    const QString left = doc.number;
    boxes.boxes.clear();

    doc.year = kYear;
    WriteHook hook([&](DocWrite w, const QString &path) {
        return !(failing == u"fails" && w == DocWrite::IndexFile && path == oldIndex);
    });
    std::optional<ShareSilence> silence;
    if (failing == u"not known")
        silence.emplace(ShareSilence::StartsAt(), 8000);
    const PlacingSeam::Installer placing([&](const QString &path) {
        if (silence && path == oldIndex)
            silence->start();
    });
    const DocSaveResult moved = saveDocument(doc, state);
    QVERIFY(moved.ok());
    QVERIFY(moved.yearMoved);
    QCOMPARE(moved.number, u"D26-121401"_qs);
    QCOMPARE(docSaveMessage(kind, moved, state).text, text);
    QCOMPARE(numbersIn(indexOf(kind)), QStringList{moved.number});
    if (failing.isEmpty()) {
        // Nothing of it is left in the old year.
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(checkFileExist(oldIndex), 0);
        QCOMPARE(checkFileExist(itemOf(kind, left, oldYear)), 0);
    } else {
        QCOMPARE(boxes.texts(), QStringList());  // the page shows the save's box
        QVERIFY(TestStore::errorLogs().last().contains(u"[ 2025/%1 -> 2026/D26-121401 ]"_qs.arg(left)));
    }
}

void TestDocStore::aSaveBackAfterAMoveNotKnownTakesItsRowAlong_data()
{
    QTest::addColumn<bool>("fails");  // the removal from 2027 fails at its index
    QTest::addColumn<QString>("text");
    QTest::newRow("taken along") << false << QString();
    QTest::newRow("2027's index fails")
        << true
        << u"2026年度の No.D26-121401 として保存しました。\n2027年度の No.D26-121401 が削除出来ませんでした。\n"
           u"一覧を開き、この書類が二重に保存されていないか確認して下さい。"_qs;
}

// The stored statement D26-121401 is moved into 2027; the rename onto 2027's
// index is answered, then the looks at its lock fail for 8 s: not known (it
// landed as 2027's D26-121401). Another computer saves D26-121402 in 2026.
// The page saves the document back in 2026 under its number, the subject
// edited: the row not known goes from 2027, while it is the page's own, so
// the document stands in 2026 only; one that cannot be taken out is named in
// the box.
void TestDocStore::aSaveBackAfterAMoveNotKnownTakesItsRowAlong()
{
    QFETCH(bool, fails);
    QFETCH(QString, text);
    TestStore store;
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const DocKind &kind = docKind(u'D');
    const QString nextYear = u"2027"_qs;
    Document stored = sample(u'D', u"D26-121401"_qs);
    QVERIFY(saveDocument(stored, newState(stored.number)).ok());
    DocStoredState state = stateOf(stored);

    Document doc = stored;
    doc.year = nextYear;
    const DocSaveResult moved = saveNotKnown(doc, state, indexOf(kind, nextYear));
    QCOMPARE(moved.status, DocSaveStatus::Failed);
    QVERIFY(moved.unsure);
    QCOMPARE(moved.unsure->year, nextYear);
    QCOMPARE(numbersIn(indexOf(kind, nextYear)), QStringList{stored.number});  // it landed
    QCOMPARE(numbersIn(indexOf(kind)), QStringList{stored.number});
    state.unsure << *moved.unsure;
    doc = stored;

    store.becomeComputer(u"PC2"_qs);
    Document theirs = documentOf(u'D', u"D26-121402"_qs, u"鈴木工業"_qs);
    QVERIFY(saveDocument(theirs, newState(theirs.number)).ok());
    store.becomeComputer(u"PC1"_qs);
    boxes.boxes.clear();

    const QString nextIndex = indexOf(kind, nextYear);
    const QByteArray nextBytes = TestStore::readBytes(nextIndex);
    WriteHook hook([&](DocWrite w, const QString &path) { return !(fails && w == DocWrite::IndexFile && path == nextIndex); });
    doc.subject = u"件名　変更"_qs;
    const DocSaveResult back = saveDocument(doc, state);
    QVERIFY(back.ok());
    QVERIFY(!back.yearMoved);
    QCOMPARE(back.number, stored.number);
    QCOMPARE(docSaveMessage(kind, back, state).text, text);
    QCOMPARE(numbersIn(indexOf(kind)).count(stored.number), 1);
    QVERIFY(numbersIn(indexOf(kind)).contains(theirs.number));
    QVERIFY(storedLines(indexOf(kind)).contains(doc.stored.line()));
    if (!fails) {
        // 2027 holds nothing of it: its index and lines are gone (the lock
        // folder its silent save left stays until it is stale).
        QCOMPARE(checkFileExist(nextIndex), 0);
        QCOMPARE(checkFileExist(getBakPath(nextIndex)), 0);
        QCOMPARE(checkFileExist(itemOf(kind, stored.number, nextYear)), 0);
        QCOMPARE(boxes.texts(), QStringList());
    } else {
        QCOMPARE(TestStore::readBytes(nextIndex), nextBytes);
        QVERIFY(TestStore::errorLogs().last().contains(u"[ 2027/D26-121401 -> 2026/D26-121401 ]"_qs));
    }
}

void TestDocStore::newLinesNeverStandUnderAnOldRowToldNothingWritten_data()
{
    QTest::addColumn<QString>("from");  // where the share falls silent: "index", the index write's proof; "items", the item file's rename
    QTest::addColumn<int>("silentMs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("itemsBack");  // the old lines stand again
    const QString nothing = u"共有フォルダが応答しませんでした。\n書込みは行われていません、もう一度保存して下さい。"_qs;
    // Past the save's release of its lock, which is left standing.
    QTest::newRow("10 s from the index write") << u"index"_qs << 10000 << nothing << true;
    QTest::newRow("8 s from the item file's rename")
        << u"items"_qs << 8000
        << u"共有フォルダが応答しませんでした。\n保存されたかどうか確認出来ませんでした。\n一覧を開き直して確認してから、保存して下さい。"_qs
        << false;
    QTest::newRow("30 s from the index write")
        << u"index"_qs << 30000
        << u"共有フォルダが応答しませんでした。\n保存は完了していません。明細だけが新しい内容になっている可能性があります。\n"
           u"もう一度保存して下さい。"_qs
        << false;
}

// A stored statement is saved with other lines; its item file is placed,
// then the looks at the index lock fail for a while. A save that leaves the
// row as it was never leaves the new lines under it while it says nothing
// was written: the lines go back while the share answers within the save's
// wait, else the box says that they may be the new ones. The page saves
// again (its lock left standing is its own, said so until it is stale), and
// row and lines agree.
void TestDocStore::newLinesNeverStandUnderAnOldRowToldNothingWritten()
{
    QFETCH(QString, from);
    QFETCH(int, silentMs);
    QFETCH(QString, text);
    QFETCH(bool, itemsBack);
    TestStore store;
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const DocKind &kind = docKind(u'D');
    const QString inx = indexOf(kind);
    Document stored = sample(u'D', u"D26-121401"_qs);
    QVERIFY(saveDocument(stored, newState(stored.number)).ok());
    const QString item = itemOf(kind, stored.number);
    const QByteArray oldItems = TestStore::readBytes(item);

    Document doc = stored;
    doc.items = {{0, {u"新しい品目"_qs, u"1"_qs, u"式"_qs, u"10,000"_qs, u"10,000"_qs}},
                 {1, {u"詳細"_qs, QString(), QString(), u"6,000"_qs, u"6,000"_qs}}};
    const DocStoredState state = stateOf(stored);
    ShareSilence silence({}, silentMs);
    silence.clockFollows();
    // The server's clock runs on with this computer's.
    const ServerClockSeam::Installer serverClock([&](const QDateTime &t) { return t.addMSecs(silence.elapsedMs()); });
    DocSaveResult r;
    {
        WriteHook hook([&](DocWrite w, const QString &) {
            if (w == DocWrite::IndexFile && from == u"index")
                silence.start();
            return true;
        });
        const PlacingSeam::Installer placing([&](const QString &path) {
            if (path == item && from == u"items")
                silence.start();
        });
        r = saveDocument(doc, state);
    }
    QCOMPARE(r.status, DocSaveStatus::Failed);
    QCOMPARE(boxes.texts(), QStringList{text});
    QCOMPARE(storedLines(inx), QStringList{stored.stored.line()});
    if (itemsBack) {
        QCOMPARE(TestStore::readBytes(item), oldItems);
        QCOMPARE(checkFileExist(getBakPath(item)), 0);
    } else {
        QCOMPARE(storedLines(item).value(0), itemLine(doc.items.value(0)));
    }

    // The share answers again; the page saves again, as it stands.
    boxes.boxes.clear();
    platform::pause(std::max<qint64>(0, silentMs - silence.elapsedMs()) + 1000);
    DocSaveResult again = saveDocument(doc, state);
    // Its own lock, left past its lease: said so, and when to save again.
    QCOMPARE(again.ok(), silentMs < 30000);
    if (!again.ok()) {
        QCOMPARE(silence.lockWaits(), 0);
        QCOMPARE(boxes.texts().size(), 1);
        const QRegularExpressionMatch told =
            QRegularExpression(u"^前回の処理で共有フォルダの応答が遅かったため、\nこのコンピュータのロックが残っています。\n"
                               u"約(\\d+)秒後に、もう一度やり直して下さい。$"_qs)
                .match(boxes.texts().value(0));
        QVERIFY2(told.hasMatch(), qPrintable(boxes.texts().value(0)));
        platform::pause(told.captured(1).toInt() * 1000);
        boxes.boxes.clear();
        again = saveDocument(doc, state);
    }
    QVERIFY(again.ok());
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(storedLines(inx), QStringList{doc.stored.line()});
    QCOMPARE(storedLines(item), (QStringList{itemLine(doc.items.value(0)), itemLine(doc.items.value(1))}));
    QCOMPARE(QDir(storePath(kind, kYear)).entryList({u"*_lock"_qs}, QDir::AllEntries), QStringList());
}

void TestDocStore::aLockThisComputerLeftIsToldAsItsOwn_data()
{
    QTest::addColumn<bool>("pastLease");  // left past its lease (a 31 s write); else the share refused its removal
    QTest::newRow("past its lease") << true;
    QTest::newRow("within its lease") << false;
}

// A save leaves its lock folders standing. The same computer saves again at
// once: a lock of its own within its lease is held again, and the save goes;
// one past its lease is said to be its own, left because the share was
// slow, with when to try again, and no lock wait is spent on it. Once it is
// stale it is broken as any other.
void TestDocStore::aLockThisComputerLeftIsToldAsItsOwn()
{
    QFETCH(bool, pastLease);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const QString inx = indexOf(kind);
    ShareSilence answering({}, 0);
    answering.clockFollows();
    const ServerClockSeam::Installer serverClock([&](const QDateTime &t) { return t.addMSecs(answering.elapsedMs()); });
    Document doc = sample(u'S', u"S26-121401"_qs);
    {
        WriteHook hook([&](DocWrite w, const QString &) {
            if (w == DocWrite::ItemFile && pastLease)
                platform::pause(31000);
            return true;
        });
        // The share refuses to remove the index lock for a while.
        const LockRemovalSeam::Installer refused([&](const QString &path) {
            return !pastLease && path == getLockPath(inx) ? EBUSY : 0;
        });
        QCOMPARE(saveDocument(doc, newState(doc.number)).ok(), !pastLease);
    }
    QVERIFY(QDir(storePath(kind, kYear)).entryList({u"*_lock"_qs}, QDir::AllEntries).contains(u"Sk.inx_lock"_qs));
    boxes.boxes.clear();
    const qint64 waitedBefore = answering.lockWaits();
    Document again = doc;
    again.subject = u"件名　変更"_qs;
    const DocStoredState state = pastLease ? newState(doc.number) : stateOf(doc);
    DocSaveResult r = saveDocument(again, state);
    QCOMPARE(answering.lockWaits(), waitedBefore);
    if (pastLease) {
        QCOMPARE(r.status, DocSaveStatus::Failed);
        QCOMPARE(boxes.texts(), QStringList{u"前回の処理で共有フォルダの応答が遅かったため、\nこのコンピュータのロックが残っています。\n"
                                            u"約30秒後に、もう一度やり直して下さい。"_qs});
        QCOMPARE(boxes.captions(), QStringList{u"処理中"_qs});
        QCOMPARE(checkFileExist(inx), 0);
        // Saved again when told: the lock is stale then, and broken.
        platform::pause(30000);
        boxes.boxes.clear();
        r = saveDocument(again, state);
    }
    QVERIFY(r.ok());
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(numbersIn(inx), QStringList{doc.number});
    QVERIFY(storedLines(inx).value(0).contains(u"\t件名　変更\t"_qs));
    QCOMPARE(QDir(storePath(kind, kYear)).entryList({u"*_lock"_qs}, QDir::AllEntries), QStringList());
}

void TestDocStore::itemFilesWithoutARowAreClearedOnlyAsAKilledSavesLeftovers_data()
{
    QTest::addColumn<QString>("left");  // what stands beside the year's one row, a minute old
    QTest::addColumn<bool>("cleared");  // the first free number's item file is cleared
    QTest::newRow("a save killed between its item file and its row") << "killed" << true;
    QTest::newRow("a save killed, then one before the sweep's minute") << "killed, a save between" << true;
    QTest::newRow("a save whose undo was refused") << "undo refused" << true;
    QTest::newRow("a lost document's item file") << "lost" << false;
    QTest::newRow("a lost document's item file, a lock made after it") << "lost, lock after" << false;
    QTest::newRow("a save killed after its row, its lock left") << "killed after its row" << false;
}

// An item file that no row names is cleared only on the evidence of a save
// killed while it placed it: its lock, made just before the file was placed,
// left standing and stale. The next save in the folder a minute on clears it
// (the sweep of temporaries that runs as it breaks the killed save's index
// lock leaves that lock to it) and its number is free again. Any other item
// file without a row is a document whose row was lost: it stays, its number
// taken. A lock left beside a file a row names goes, the file stays.
void TestDocStore::itemFilesWithoutARowAreClearedOnlyAsAKilledSavesLeftovers()
{
    QFETCH(QString, left);
    QFETCH(bool, cleared);
    TestStore store;
    const DocKind &kind = docKind(u'M');
    ScriptedMessageBoxes boxes;
    QVERIFY(QDir().mkpath(storePath(kind, kYear)));
    const Document named = sample(u'M', u"M26-121301"_qs, u"12月13日"_qs);
    TestStore::writeBytes(indexOf(kind), TestStore::windowsLines({rowFromDocument(named).line()}));
    // As every replace of it leaves it: an index alone may be one put back.
    TestStore::writeBytes(getBakPath(indexOf(kind)), TestStore::windowsLines({rowFromDocument(named).line()}));
    const QByteArray items = TestStore::windowsLines({u"0\t品目"_qs});
    TestStore::writeBytes(itemOf(kind, named.number), items);
    const QString first = u"M26-121401"_qs;
    const QString item = itemOf(kind, left == u"killed after its row" ? named.number : first);
    QStringList stored = {named.number};
    std::optional<LockTimeSeam::Installer> lockTime;
    if (left.startsWith(u"killed,"_qs)) {
        // This computer saves first: its sweep is not due again for a minute.
        Document before = sample(u'M', u"M26-121302"_qs, u"12月13日"_qs);
        QVERIFY(saveDocument(before, newState(before.number)).ok());
        stored << before.number;
    }
    if (left.startsWith(u"killed"_qs) && left != u"killed after its row") {
        Document killed = sample(u'M', first);
        saveKilledBeforeItsRow(killed, newState(first));
        QCOMPARE(checkFileExist(item), 1);
        QCOMPARE(checkFileExist(getLockPath(item)), 2);
        QCOMPARE(checkFileExist(getLockPath(indexOf(kind))), 2);
    }
    if (left == u"killed, a save between") {
        // Its number is taken, and the killed save's lock stays beside it.
        const ServerClockSeam::Installer later([](const QDateTime &t) { return t.addSecs(70); });
        Document between = sample(u'M', first);
        const DocSaveResult r = saveDocument(between, newState(first));
        QVERIFY(r.ok());
        QCOMPARE(r.number, u"M26-121402"_qs);
        stored << r.number;
        QCOMPARE(checkFileExist(getLockPath(item)), 2);
    } else if (left == u"killed") {
    } else if (left == u"undo refused") {
        // The index cannot be replaced, and every look at the new item file
        // once placed is refused: the save cannot take it away again.
        {
            const platform::PauseSeam::Installer quick([](int) {});
            bool placed = false;
            const PlacingRenameSeam::Installer renames([&](const QString &, const QString &to) {
                placed = placed || to == item;
                return to == indexOf(kind) ? EACCES : 0;
            });
            const FileStatusSeam::Installer refusing(
                [&](const QString &path) { return placed && path == item ? EACCES : 0; });
            boxes.allowUnscripted();
            Document failed = sample(u'M', first);
            QCOMPARE(saveDocument(failed, newState(first)).status, DocSaveStatus::Failed);
            QVERIFY(placed);
            boxes.boxes.clear();
        }
        // Its lock stays as a killed save's would.
        QCOMPARE(checkFileExist(item), 1);
        QCOMPARE(checkFileExist(getLockPath(item)), 2);
    } else {
        if (left != u"lost")
            QVERIFY(QDir().mkdir(getLockPath(item)));
        TestStore::writeBytes(item, items);
        if (left == u"lost, lock after") {
            // The share says the lock was made 5 s after the file.
            const QString lock = getLockPath(item);
            lockTime.emplace([lock](const QString &path, qint64 ns) {
                return path.startsWith(lock) ? ns + 5'000'000'000 : ns;
            });
        }
    }

    // A minute on, by the server's clock and this computer's.
    const platform::ClockSeam::Installer clock([] { return kToday.addSecs(70); });
    const ServerClockSeam::Installer later([](const QDateTime &t) { return t.addSecs(70); });
    Document doc = sample(u'M', first);
    const DocSaveResult r = saveDocument(doc, newState(doc.number));
    QVERIFY(r.ok());
    const bool taken = left == u"lost" || left == u"lost, lock after";
    QCOMPARE(r.number, taken ? u"M26-121402"_qs : first);
    QCOMPARE(storedLines(itemOf(kind, r.number)).value(0), u"0\t品目ソ\t1\t式\t10,000\t10,000"_qs);
    if (!cleared)
        QCOMPARE(TestStore::readBytes(item), items);
    QCOMPARE(TestStore::readBytes(itemOf(kind, named.number)), items);
    stored << r.number;
    QStringList inIndex = numbersIn(indexOf(kind));
    inIndex.sort();
    stored.sort();
    QCOMPARE(inIndex, stored);
    QCOMPARE(QDir(storePath(kind, kYear)).entryList({u"*_lock"_qs}, QDir::AllEntries), QStringList());
    QCOMPARE(boxes.boxes.size(), 0);
}

void TestDocStore::failedIndexWriteTakesItsNewItemFileAway_data()
{
    QTest::addColumn<bool>("backupBlocked");  // else the rename of the new index fails
    QTest::addColumn<int>("unanswered");      // looks at the index lock the share fails after the failure
    QTest::addColumn<bool>("storedAgain");    // the stored document saved again: its item file put back
    QTest::newRow("inx->bak fails") << true << 0 << false;
    QTest::newRow("inx->bak fails, the share silent a moment") << true << 1 << false;
    QTest::newRow("tmp->inx fails, the share silent a moment") << false << 1 << false;
    QTest::newRow("stored one again, the share silent a moment") << true << 1 << true;
}

// A save whose index cannot be replaced takes its new item file away again.
// On a share that does not answer for a moment (the failure itself often
// comes of that), the look at the index lock that the undo is made under
// fails too: the item file would stay with no row, its number taken.
void TestDocStore::failedIndexWriteTakesItsNewItemFileAway()
{
    QFETCH(bool, backupBlocked);
    QFETCH(int, unanswered);
    QFETCH(bool, storedAgain);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    Document stored = sample(u'S', u"S26-121401"_qs);
    QVERIFY(saveDocument(stored, newState(stored.number)).ok());
    const QByteArray index = TestStore::readBytes(indexOf(kind));
    const QByteArray items = TestStore::readBytes(itemOf(kind, stored.number));

    const QString inx = indexOf(kind);
    int silent = 0;
    const LockStatusSeam::Installer share([&](const QString &path) {
        if (silent > 0 && path == getLockPath(inx)) {
            --silent;
            return EIO;
        }
        return 0;
    });
    WriteHook hook([&](DocWrite w, const QString &path) {
        if (w != DocWrite::IndexFile)
            return true;
        silent = unanswered;
        if (!backupBlocked)
            return false;
        // What keeps the previous index cannot be made.
        return QDir().mkpath(getTmpPath(getBakPath(path)) + u'.' + lockToken(path));
    });
    Document doc = storedAgain ? stored : sample(u'S', u"S26-121402"_qs);
    doc.items = {{0, {u"別の品"_qs}}};
    QCOMPARE(saveDocument(doc, storedAgain ? stateOf(stored) : newState(doc.number)).status, DocSaveStatus::Failed);
    QCOMPARE(boxes.texts(), QStringList{backupBlocked ? u"inx->bakへの、リネームに失敗しました。"_qs
                                                      : u"tmp->inxへの、リネームに失敗しました。"_qs});
    QCOMPARE(silent, 0);
    QCOMPARE(TestStore::readBytes(inx), index);
    QCOMPARE(checkFileExist(itemOf(kind, u"S26-121402"_qs)), 0);
    QCOMPARE(checkFileExist(getLockPath(inx)), 0);
    QCOMPARE(checkFileExist(getLockPath(itemOf(kind, u"S26-121402"_qs))), 0);
    QCOMPARE(TestStore::readBytes(itemOf(kind, u"S26-121401"_qs)), items);
    QCOMPARE(checkFileExist(getBakPath(itemOf(kind, u"S26-121401"_qs))), 0);
}

void TestDocStore::aSilentLookAtTheLinesLosesNoStoredLines_data()
{
    QTest::addColumn<int>("silentLook");  // which look at the item file the share leaves unanswered, or refuses
    QTest::addColumn<int>("error");
    for (const auto &[name, error] : {std::pair{"", EIO}, std::pair{", refused", EACCES}, std::pair{", refused (EPERM)", EPERM}}) {
        for (int look = 1; look <= 7; ++look)
            QTest::newRow(qPrintable(u"look %1%2"_qs.arg(look).arg(QLatin1StringView(name)))) << look << error;
    }
}

// A stored invoice is saved with other lines; one look at its item file goes
// unanswered (or is refused), every other call is answered, and the rename of
// the index is refused. Every look before the new lines are placed fails the
// save with nothing written, told as the share's silence (a refused one as a
// file that cannot be saved); after that the lines are put back, or (the look
// that would prove them this save's unanswered or refused) said to stand
// under the old row, the stored ones kept as the "_bak", the refusal said as
// such. The stored lines are never lost.
void TestDocStore::aSilentLookAtTheLinesLosesNoStoredLines()
{
    QFETCH(int, silentLook);
    QFETCH(int, error);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const platform::PauseSeam::Installer quick([](int) {});
    Document stored = sample(u'S', u"S26-121401"_qs);
    QVERIFY(saveDocument(stored, newState(stored.number)).ok());
    const QString inx = indexOf(kind);
    const QString item = itemOf(kind, stored.number);
    const QByteArray storedLines = TestStore::readBytes(item);
    const QByteArray index = TestStore::readBytes(inx);
    const QMap<QString, QByteArray> before = snapshot(storePath(kind, kYear));

    int looks = 0;
    int silentAt = 0;  // looks before the silent one was made ...
    int placedAt = -1;  // ... and before the new lines were placed
    const FileStatusSeam::Installer share([&](const QString &path) {
        if (path != item || ++looks != silentLook)
            return 0;
        silentAt = looks;
        return error;
    });
    const PlacingRenameSeam::Installer renames([&](const QString &, const QString &to) {
        if (to == item && placedAt < 0)
            placedAt = looks;
        return to == inx ? EACCES : 0;
    });
    Document doc = stored;
    doc.items = {{0, {u"別の品"_qs, u"2"_qs, u"個"_qs, u"500"_qs, u"1,000"_qs}}};
    QCOMPARE(saveDocument(doc, stateOf(stored)).status, DocSaveStatus::Failed);
    QVERIFY2(silentAt > 0, "the look was made");
    QCOMPARE(checkFileExist(getLockPath(inx)), 0);
    const bool refused = error != EIO;
    const QStringList logs = TestStore::errorLogs();
    if (placedAt < 0 || silentAt <= placedAt) {
        if (refused) {
            // A file that cannot be saved, not the share's silence.
            QCOMPARE(boxes.texts().size(), 1);
            QVERIFY2(!boxes.texts()[0].startsWith(u"共有フォルダが応答しませんでした"_qs), qPrintable(boxes.texts()[0]));
        } else {
            QCOMPARE(boxes.texts(), QStringList{u"共有フォルダが応答しませんでした。\n書込みは行われていません、もう一度保存して下さい。"_qs});
            QCOMPARE(logs.size(), 1);
            QVERIFY2(logs[0].startsWith(u"請求書IDファイル"_qs) && logs[0].contains(item), qPrintable(logs[0]));
        }
        QCOMPARE(snapshot(storePath(kind, kYear)), before);
        return;
    }
    QCOMPARE(TestStore::readBytes(inx), index);
    if (boxes.texts() == QStringList{u"tmp->inxへの、リネームに失敗しました。"_qs}) {
        QCOMPARE(TestStore::readBytes(item), storedLines);
        QCOMPARE(checkFileExist(getBakPath(item)), 0);
    } else {
        // The share answered a refusal: said as such, in the box and the log.
        QCOMPARE(boxes.texts(), QStringList{(refused ? u"共有フォルダへのアクセスが拒否されました。\n"_qs
                                                     : u"共有フォルダが応答しませんでした。\n"_qs) +
                                            u"保存は完了していません。明細だけが新しい内容になっている可能性があります。\n"_qs +
                                            (refused ? u"共有フォルダのアクセス権を確認して、もう一度保存して下さい。"_qs
                                                     : u"もう一度保存して下さい。"_qs)});
        QCOMPARE(boxes.boxes[0].caption, u"システム障害回避"_qs);
        QCOMPARE(boxes.boxes[0].flags, unsigned(MB_OK | MB_ICONWARNING));
        QVERIFY2(logs.last().startsWith(refused ? u"請求書IDファイルを元に戻せず（アクセスが拒否されました）、明細だけが保存された可能性があります [ Undo(id) ]"_qs
                                                : u"請求書IDファイルを元に戻せず、明細だけが保存された可能性があります [ Undo(id) ]"_qs),
                 qPrintable(logs.last()));
        QCOMPARE(TestStore::readBytes(getBakPath(item)), storedLines);
    }
}

void TestDocStore::changedNumberLeavesNoOldItemFile()
{
    TestStore store;
    const DocKind &kind = docKind(u'N');
    ScriptedMessageBoxes boxes;
    Document doc = sample(u'N', u"N26-121401"_qs);
    QVERIFY(saveDocument(doc, newState(doc.number)).ok());
    Document second = sample(u'N', u"N26-121402"_qs, u"12月10日"_qs);
    QVERIFY(saveDocument(second, newState(second.number)).ok());

    const DocStoredState stored = stateOf(doc);
    doc.number = u"N26-999"_qs;
    DocSaveResult r = saveDocument(doc, stored);
    QVERIFY(r.ok());
    QCOMPARE(docSaveMessage(kind, r, stored).text, u"No.N26-121401 を、No.N26-999 に変更して保存しました。"_qs);
    QCOMPARE(numbersIn(indexOf(kind)), (QStringList{u"N26-999"_qs, u"N26-121402"_qs}));
    QCOMPARE(checkFileExist(itemOf(kind, u"N26-121401"_qs)), 0);
    QCOMPARE(checkFileExist(itemOf(kind, u"N26-999"_qs)), 1);

    // Changed to a number that is taken: the next free one instead, and the
    // other document stays as it was.
    const QByteArray secondItems = TestStore::readBytes(itemOf(kind, second.number));
    const DocStoredState again = stateOf(doc);
    doc.number = second.number;
    r = saveDocument(doc, again);
    QVERIFY(r.ok() && r.renumbered);
    QCOMPARE(r.number, u"N26-121401"_qs);
    QCOMPARE(numbersIn(indexOf(kind)), (QStringList{u"N26-121401"_qs, u"N26-121402"_qs}));
    QCOMPARE(TestStore::readBytes(itemOf(kind, second.number)), secondItems);
    QCOMPARE(checkFileExist(itemOf(kind, u"N26-999"_qs)), 0);
}

void TestDocStore::yearMoveLeavesTheRowInExactlyOneYear_data()
{
    QTest::addColumn<QString>("failing");  // "" none, "new" the new year's index, "old" the old one's, "both"
    QTest::addColumn<bool>("foreignFile"); // something else lies in the old year folder
    QTest::newRow("moved, old folder deleted") << QString() << false;
    QTest::newRow("moved, old folder keeps a foreign file") << QString() << true;
    QTest::newRow("new year fails") << u"new"_qs << false;
    QTest::newRow("old year fails: taken back") << u"old"_qs << false;
    // The old year's index goes in place, but its lock is then found
    // another's: whether the row left it cannot be told, so the row stays in
    // the new year (taken back, it might stand in neither), which the page
    // holds from then on.
    QTest::newRow("old year placed unproven: kept in the new year") << u"old unproven"_qs << false;
    // The old year fails, and the take-back's new index of the new year goes
    // in place, but the share falls silent at its proof: the old year is
    // known to hold the row, the new year may or may not.
    QTest::newRow("take-back placed unproven") << u"take-back unproven"_qs << false;
}

void TestDocStore::yearMoveLeavesTheRowInExactlyOneYear()
{
    QFETCH(QString, failing);
    QFETCH(bool, foreignFile);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    const QString oldYear = u"2025"_qs;
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // counted and read below
    Document doc = sample(u'S', u"S25-123101"_qs, u"12月31日"_qs, oldYear);
    QVERIFY(saveDocument(doc, newState(doc.number, oldYear)).ok());
    if (foreignFile)
        TestStore::writeBytes(storePath(kind, oldYear, u"メモ.txt"_qs), "x");
    const QMap<QString, QByteArray> before = snapshot(docKindFolder(kind));

    const DocStoredState stored = stateOf(doc);
    doc.year = kYear;
    const QString oldIndex = indexOf(kind, oldYear);
    const QString newIndex = indexOf(kind, kYear);
    const bool takeBackUnproven = failing == u"take-back unproven";
    WriteHook hook([&](DocWrite w, const QString &path) {
        if (w != DocWrite::IndexFile)
            return true;
        return !((failing == u"new"_qs && path == newIndex) ||
                 ((failing == u"old"_qs || takeBackUnproven) && path == oldIndex));
    });
    std::optional<ShareSilence> silence;
    if (takeBackUnproven)
        silence.emplace(ShareSilence::StartsAt(), 5000);
    int newPlacings = 0;
    // Another computer takes the old year's index over while it is placed.
    const PlacingSeam::Installer placing([&](const QString &path) {
        if (takeBackUnproven && path == newIndex && ++newPlacings == 2)
            silence->start();
        if (failing != u"old unproven" || path != oldIndex)
            return;
        const QString lock = getLockPath(oldIndex);
        QVERIFY(QDir().rmdir(lock) && QDir().mkdir(lock));
        QVERIFY(platform::setModificationTime(lock, QDateTime::currentDateTimeUtc().addSecs(120)));
    });
    const DocSaveResult r = saveDocument(doc, stored);
    if (takeBackUnproven) {
        QCOMPARE(r.status, DocSaveStatus::Failed);
        QCOMPARE(boxes.texts(), QStringList{u"No.S25-123101 は、2025年度に保存されています。\n"
                                            u"2026年度の No.S26-121401 が取り消されたかどうか確認出来ませんでした。\n"
                                            u"2026年度の一覧を開き直して確認して下さい。"_qs});
        QCOMPARE(numbersIn(oldIndex), QStringList{u"S25-123101"_qs});
        QCOMPARE(checkFileExist(itemOf(kind, u"S25-123101"_qs, oldYear)), 1);
        QCOMPARE(numbersIn(newIndex), QStringList());
        QVERIFY(TestStore::errorLogs().last().startsWith(
            u"請求書年度の移動の取り消しが確認出来ません [ 2025/S25-123101 -> 2026/S26-121401 ]"_qs));
        return;
    }
    if (failing == u"old unproven") {
        // Done in the new year; the old year is the user's to look at.
        QVERIFY(r.ok() && r.yearMoved && r.oldYearUnsure);
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(docSaveMessage(kind, r, stored).text,
                 u"2026年度の No.S26-121401 として保存しました。\n"
                 u"2025年度の No.S25-123101 が削除されたかどうか確認出来ませんでした。\n"
                 u"2025年度の一覧を開き直し、No.S25-123101 がこの書類のまま残っていれば削除して下さい。"_qs);
        QCOMPARE(numbersIn(newIndex), QStringList{u"S26-121401"_qs});
        QCOMPARE(checkFileExist(itemOf(kind, u"S26-121401"_qs)), 1);
        QCOMPARE(numbersIn(oldIndex), QStringList());
        return;
    }
    if (failing.isEmpty()) {
        QVERIFY(r.ok());
        QVERIFY(r.yearMoved);
        QCOMPARE(r.number, u"S26-121401"_qs);  // a new number of the new year
        const StoreMessage m = docSaveMessage(kind, r, stored);
        QCOMPARE(m.text, u"2026年度データとして保存しました\n請求Noは、 S26-121401 にシステムが自動に割振りました。"_qs);
        QCOMPARE(m.caption, u"2026年度  請求書No.S26-121401"_qs);
        QCOMPARE(numbersIn(newIndex), QStringList{r.number});
        QCOMPARE(checkFileExist(itemOf(kind, r.number)), 1);
        QCOMPARE(checkFileExist(storePath(kind, oldYear)), foreignFile ? 2 : 0);
        if (foreignFile) {
            QCOMPARE(QDir(storePath(kind, oldYear)).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                     QStringList{u"メモ.txt"_qs});
        }
        QCOMPARE(boxes.boxes.size(), 0);
        return;
    }
    // A failing step: reported, and the document stands in the old year only.
    QCOMPARE(r.status, DocSaveStatus::Failed);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).text, u"tmp->inxへの、リネームに失敗しました。"_qs);
    QCOMPARE(doc.number, u"S25-123101"_qs);
    QCOMPARE(doc.year, kYear);  // the page keeps what the user typed
    QCOMPARE(numbersIn(oldIndex), QStringList{u"S25-123101"_qs});
    QCOMPARE(checkFileExist(itemOf(kind, u"S25-123101"_qs, oldYear)), 1);
    QVERIFY(checkFileExist(newIndex) == 0 || numbersIn(newIndex).isEmpty());
    QCOMPARE(checkFileExist(itemOf(kind, u"S26-121401"_qs)), 0);
    QMap<QString, QByteArray> after = snapshot(docKindFolder(kind));
    for (auto it = after.begin(); it != after.end();) {
        const bool newYear = it.key().startsWith(u"/2026"_qs);
        const bool oldBackup = it.key().endsWith(u"_bak"_qs);
        it = newYear || oldBackup ? after.erase(it) : std::next(it);
    }
    QMap<QString, QByteArray> expected = before;
    expected.removeIf([](auto it) { return it.key().endsWith(u"_bak"_qs); });
    QCOMPARE(after, expected);
}

void TestDocStore::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    const auto row = [](const char *name, const char *what, DocSaveStatus s, const QString &text, const QString &caption) {
        QTest::newRow(name) << QString::fromUtf8(what) << int(s) << text << caption;
    };
    row("submitted", "submitted", DocSaveStatus::Submitted, u"提出済み書類は、提出内容の書き換えが出来ません。"_qs,
        u"提出済みデータの確保"_qs);
    row("submitted meanwhile in the stored row", "submittedStored", DocSaveStatus::Submitted,
        u"提出済み書類は、提出内容の書き換えが出来ません。"_qs, u"提出済みデータの確保"_qs);
    row("held by another computer", "held", DocSaveStatus::HeldElsewhere,
        u"[ 同期 ] ボタンで、作業状況を確認出来ます。"_qs, u"作業中"_qs);
    row("no number from an unreadable index", "noNumber", DocSaveStatus::NumberInvalid,
        u"番号が割り振られていないため、保存出来ません。\n番号を入力してから保存して下さい。"_qs, u"請求No"_qs);
    row("number with a separator", "slash", DocSaveStatus::NumberInvalid,
        u"「S26/../x」\n番号に、 \\ / : * ? \" < > | は使えません。"_qs, u"請求No"_qs);
    row("short number", "short", DocSaveStatus::NumberShort, u"３桁以上の数値を入力して下さい。"_qs, u"請求No"_qs);
    row("year of full-width digits", "year", DocSaveStatus::YearInvalid, u"西暦 ４桁の数値を入力して下さい。"_qs,
        u"請求年度"_qs);
    // The years of the issue date's calendar only: never a folder "0001".
    for (const char *year : {"year 0001", "year 2000", "year 3000"})
        row(year, year, DocSaveStatus::YearOutOfRange, u"西暦 2001 から 2999 までの年度を入力して下さい。"_qs,
            u"請求年度"_qs);
    row("no customer", "customer", DocSaveStatus::CustomerShort, u"得意先を入力して下さい。"_qs, u"得意先"_qs);
    row("no honorific", "honorific", DocSaveStatus::HonorificEmpty, u"様・御中・宛 どれかを選択して下さい。"_qs,
        u"敬称"_qs);
    row("TAB in the subject", "tab", DocSaveStatus::Unstorable,
        u"「件名」に、タブ・改行・「<>」は入力出来ません。\n取り除いてから保存して下さい。"_qs, u"請求書の保存"_qs);
    row("separator in the customer", "separator", DocSaveStatus::Unstorable,
        u"「得意先」に、タブ・改行・「<>」は入力出来ません。\n取り除いてから保存して下さい。"_qs, u"請求書の保存"_qs);
    row("line break in an item", "itemBreak", DocSaveStatus::Unstorable,
        u"「明細」に、タブ・改行・「<>」は入力出来ません。\n取り除いてから保存して下さい。"_qs, u"請求書の保存"_qs);
}

void TestDocStore::refusalsWriteNothing()
{
    QFETCH(QString, what);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    Document doc = sample(u'S', u"S26-121401"_qs);
    QVERIFY(saveDocument(doc, newState(doc.number)).ok());
    DocStoredState state = stateOf(doc);
    if (what == u"submitted")
        doc.manage[kManageSubmit] = u"提出済/紙"_qs;
    if (what == u"submittedStored")
        QCOMPARE(rewriteIndexRow(kind, kYear, doc.number, [](IndexRow &row) {
                     row.setColumn(16, u"提出済/PDF"_qs);
                     return true;
                 }, docIndexTexts(kind, u"Test"_qs)),
                 RowChange::Done);
    if (what == u"held") {
        store.becomeComputer(u"PC2"_qs);
        QString holder;
        QVERIFY(!LAN_LogIn(u'S', kYear, doc.number, {}, {}, &holder));
        store.becomeComputer(u"PC1"_qs);
    }
    if (what == u"noNumber")
        doc.number = kNoNumber;
    if (what == u"slash")
        doc.number = u"S26/../x"_qs;
    if (what == u"short")
        doc.number = u"S2"_qs;
    if (what == u"year")
        doc.year = u"２０２６"_qs;
    if (what.startsWith(u"year "))
        doc.year = what.mid(5);
    if (what == u"customer")
        doc.customer = u"A"_qs;
    if (what == u"honorific")
        doc.honorific.clear();
    if (what == u"tab")
        doc.subject = u"件名\t二つ目"_qs;
    if (what == u"separator")
        doc.customer = u"株式<>会社"_qs;
    if (what == u"itemBreak")
        doc.items[0].cells[0] = u"一\r\n二"_qs;

    const QMap<QString, QByteArray> before = snapshot(workPaths().dataFolder);
    const DocSaveResult r = saveDocument(doc, state);
    QCOMPARE(int(r.status), status);
    const StoreMessage m = docSaveMessage(kind, r, state);
    QCOMPARE(m.text, text);
    QCOMPARE(m.caption, caption);
    if (what == u"held")
        QCOMPARE(r.holder, u"PC2"_qs);
    if (r.status == DocSaveStatus::Unstorable)
        QCOMPARE(r.problem.where.field,
                 what == u"tab" ? DocField::Subject : what == u"separator" ? DocField::Customer : DocField::Item);
    QCOMPARE(snapshot(workPaths().dataFolder), before);
    QCOMPARE(boxes.boxes.size(), 0);
}

// A control character in a field or a line of a new invoice (0x1A ends a
// text file for the Windows computers, 0x0B is Word's soft line break) is
// refused, naming the field, and nothing is written. One that the stored
// row holds (another program wrote it) is written back as it stands while
// its field is not changed, and refused once it is.
void TestDocStore::controlCharactersTypedAreRefused()
{
    TestStore store;
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    Document doc = sample(u'S', u"S26-121401"_qs);
    doc.subject = u"事務所\x1A改装"_qs;
    doc.items[0].cells[0] = u"税抜\x0B品"_qs;
    const QMap<QString, QByteArray> before = snapshot(workPaths().dataFolder);
    const auto refused = [&](DocField field, const QString &text) {
        const DocStoredState state = doc.stored.isEmpty() ? newState(doc.number) : stateOf(doc);
        const DocSaveResult r = saveDocument(doc, state);
        QCOMPARE(r.status, DocSaveStatus::Unstorable);
        QCOMPARE(r.problem.where.field, field);
        QCOMPARE(docSaveMessage(kind, r, state).text, text);
    };
    refused(DocField::Subject, u"「件名」\n"_qs + sjis::rejectedMessage(u"\x1A"_qs));
    doc.subject = u"事務所改装"_qs;
    refused(DocField::Item, u"「明細」\n"_qs + sjis::rejectedMessage(u"\x0B"_qs));
    QCOMPARE(snapshot(workPaths().dataFolder), before);

    doc.items[0].cells[0] = u"税抜品"_qs;
    QVERIFY(saveDocument(doc, newState(doc.number)).ok());
    const QString index = indexOf(kind);
    QByteArray bytes = TestStore::readBytes(index);
    bytes.replace(sjis::encode(u"事務所改装"_qs), sjis::encode(u"事務所\x1A改装"_qs));
    TestStore::writeBytes(index, bytes);
    Document read;
    QCOMPARE(loadDocument(kind, kYear, doc.number, read), DocLoadStatus::Loaded);
    QCOMPARE(read.subject, u"事務所\x1A改装"_qs);
    read.amount = u"22,000"_qs;
    QVERIFY(saveDocument(read, stateOf(read)).ok());
    QVERIFY(TestStore::readBytes(index).contains(sjis::encode(u"\t事務所\x1A改装\t"_qs)));
    doc = read;
    doc.subject = u"事務所\x1A改装工事"_qs;
    refused(DocField::Subject, u"「件名」\n"_qs + sjis::rejectedMessage(u"\x1A"_qs));
    QCOMPARE(boxes.boxes.size(), 0);
}

void TestDocStore::failingStepsLeaveTheStoredDocumentAsItWas()
{
    TestStore store;
    const DocKind &kind = docKind(u'M');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // counted and read below
    Document doc = sample(u'M', u"M26-121401"_qs);
    QVERIFY(saveDocument(doc, newState(doc.number)).ok());
    const QMap<QString, QByteArray> before = snapshot(workPaths().dataFolder);

    for (const DocWrite failing : {DocWrite::ItemFile, DocWrite::IndexFile}) {
        WriteHook hook([&](DocWrite w, const QString &) { return w != failing; });
        Document changed = doc;
        changed.items = {{0, {u"別の品"_qs}}};
        changed.amount = u"1"_qs;
        boxes.clear();
        QCOMPARE(saveDocument(changed, stateOf(doc)).status, DocSaveStatus::Failed);
        QCOMPARE(boxes.boxes.size(), 1);  // reported once the lock is released
        QCOMPARE(checkFileExist(getLockPath(indexOf(kind))), 0);
        QMap<QString, QByteArray> after = snapshot(workPaths().dataFolder);
        after.removeIf([](auto it) { return it.key().startsWith(u"/ERROR/"_qs); });
        after.remove(u"/ERROR"_qs);
        QMap<QString, QByteArray> expected = before;
        expected.remove(u"/ERROR"_qs);
        QCOMPARE(after, expected);
    }
    QCOMPARE(TestStore::errorLogs().size(), 2);
}

// The new index is written as the bytes before the row, the row, and the
// bytes after it; a disk that fills up amid them fails the save, and the
// index and its _bak stay as they were.
void TestDocStore::diskFullAmidTheIndexLeavesItAndItsBackup()
{
    if (TestStore::share())
        QSKIP("the full disk is a local mount");
    TestStore store;
    const DocKind &kind = docKind(u'R');
    const QString inx = indexOf(kind);
    const QString folder = getParentPath(inx);
    QVERIFY(QDir().mkpath(folder));
    TinyDisk disk(folder);
    if (!disk.isMounted())
        QSKIP("a small file system cannot be mounted here (needs root)");
    // Two pages of rows, newest first, and an older, shorter _bak.
    QList<Document> docs;
    QByteArray read;
    for (int day = 28; read.size() < 6000; --day) {
        for (int serial = 1; serial <= 3; ++serial) {
            docs << sample(u'R', u"R26-12%1%2"_qs.arg(day, 2, 10, QChar(u'0')).arg(serial, 2, 10, QChar(u'0')),
                           u"12月%1日"_qs.arg(day, 2, 10, QChar(u'0')));
            read += sjis::encode(rowFromDocument(docs.last()).line()) + "\r\n";
        }
    }
    TestStore::writeBytes(inx, read);
    const QByteArray bak = read.first(1500);
    TestStore::writeBytes(getBakPath(inx), bak);
    // One page left: the first piece fits, the last does not.
    const QString filler = joinPath(folder, u"filler"_qs);
    TinyDisk::fillUp(filler);
    QFile f(filler);
    QVERIFY(f.resize((f.size() + 4095) / 4096 * 4096 - 4096));

    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();
    Document doc = docs.at(docs.size() / 2);
    doc.subject = u"件名を変えて保存"_qs;
    QCOMPARE(saveDocument(doc, stateOf(doc)).status, DocSaveStatus::Failed);
    QCOMPARE(boxes.texts(), QStringList{u"TMPファイルが開けませんでした！"_qs});
    QCOMPARE(TestStore::readBytes(inx), read);
    QCOMPARE(TestStore::readBytes(getBakPath(inx)), bak);
    QCOMPARE(TestStore::temporariesOf(inx), QStringList());
    QCOMPARE(checkFileExist(getLockPath(inx)), 0);
    QCOMPARE(TestStore::errorLogs().size(), 1);
}

void TestDocStore::writerUndoesOnlyWhatIsProvenItsOwn_data()
{
    QTest::addColumn<bool>("lockTaken");
    // A stalled past the stale age: B broke the lock, saved the same number
    // with its own items and was told it succeeded.
    QTest::newRow("the lock was broken and taken") << true;
    // A still holds the lock, but its item file is no longer the one it wrote.
    QTest::newRow("the item file was replaced") << false;
}

void TestDocStore::writerUndoesOnlyWhatIsProvenItsOwn()
{
    QFETCH(bool, lockTaken);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();
    // (B keeps the lock: A's wait for it is not timed here)
    const platform::PauseSeam::Installer noWaits([](int) {});
    Document a = sample(u'S', u"S26-121401"_qs);
    const QString item = docItemPath(kind, kYear, a.number);
    const QString lock = getLockPath(indexOf(kind));
    const QByteArray itemsOfB = TestStore::windowsLines({u"0\tBの品\t1\t式\t5\t5"_qs});
    WriteHook hook([&](DocWrite w, const QString &) {
        if (w != DocWrite::IndexFile)
            return true;
        if (lockTaken) {
            [&] {
                QVERIFY(QDir().rmdir(lock));
                QVERIFY(QDir().mkdir(lock));
                QVERIFY(platform::setModificationTime(lock, QDateTime::currentDateTimeUtc().addSecs(120)));
            }();
        }
        TestStore::writeBytes(item + u".b"_qs, itemsOfB);
        [&] { QVERIFY(platform::replaceFile(item + u".b"_qs, item)); }();
        return lockTaken;  // else the index write fails as a full disk would
    });
    QCOMPARE(saveDocument(a, newState(a.number)).status, DocSaveStatus::Failed);
    QCOMPARE(TestStore::readBytes(item), itemsOfB);
    QCOMPARE(checkFileExist(lock), lockTaken ? 2 : 0);  // B's lock stays B's
    QCOMPARE(boxes.boxes.size(), 1);
}

void TestDocStore::unreadableIndexIsNeverReplaced()
{
    TestStore store;
    const DocKind &kind = docKind(u'S');
    QDir().mkpath(storePath(kind, kYear));
    // A lead byte cut off at the end of a row is carried, not lost: the save
    // writes that row back byte for byte below the new one.
    const QByteArray damaged = TestStore::windowsLines({u"0\tS26-010101\t2026\t01月01日"_qs}) + "0\tS26-010102\t\x83\r\n";
    TestStore::writeBytes(indexOf(kind), damaged);
    ScriptedMessageBoxes boxes;
    Document doc = sample(u'S', u"S26-121401"_qs);
    QVERIFY(saveDocument(doc, newState(doc.number)).ok());
    QVERIFY(TestStore::readBytes(indexOf(kind)).endsWith(damaged));

    // An index that cannot be opened at all is never written over.
    QVERIFY(QFile::remove(indexOf(kind)));
    QVERIFY(QDir().mkpath(indexOf(kind)));
    boxes.allowUnscripted();
    Document other = sample(u'S', u"S26-121402"_qs);
    QCOMPARE(saveDocument(other, newState(other.number)).status, DocSaveStatus::Failed);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(checkFileExist(indexOf(kind)), 2);
    QCOMPARE(checkFileExist(itemOf(kind, other.number)), 0);
}

void TestDocStore::everyReadAndTemporaryTheShareDoesNotAnswerNamesTheShare_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("error");   // what the read's or the temporary's open fails with
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("log");  // the start of the one record; "" none ("%1": the file)
    const QString read = u"共有フォルダが応答しませんでした。\nもう一度やり直して下さい。"_qs;
    const QString nothing = u"共有フォルダが応答しませんでした。\n書込みは行われていません、もう一度保存して下さい。"_qs;
    const QString readLog = u"請求書inxファイルの状態が確認出来ませんでした [ Read(inx) ]\n"_qs;
    QTest::newRow("the save's read") << u"save"_qs << EIO << nothing << readLog + u"CDlgSeikyuE::writeSkIndexFile"_qs;
    QTest::newRow("the save's read, timed out")
        << u"save"_qs << ETIMEDOUT << nothing << readLog + u"CDlgSeikyuE::writeSkIndexFile"_qs;
    QTest::newRow("the list") << u"list"_qs << EIO << read << readLog + u"CDlgListSeikyu::loadIndexTable"_qs;
    QTest::newRow("the page's load") << u"load"_qs << ETIMEDOUT << read << readLog + u"readSeikyuMDB"_qs;
    QTest::newRow("the page's load: its lines") << u"load items"_qs << EIO << read
                                                << u"請求書IDファイルの状態が確認出来ませんでした [ Read(id) ]\n%1"_qs;
    QTest::newRow("管理") << u"manage"_qs << EIO << nothing << readLog + u"CDlgInformation::writeSkIndexFile()"_qs;
    QTest::newRow("the number proposal") << u"number"_qs << EIO << read
                                         << u"inxファイルの状態が確認出来ませんでした [ Read(inx) ]\nCCommonMdb::getOriginNumberM\n%1"_qs;
    QTest::newRow("the index's temporary") << u"index tmp"_qs << EIO << nothing
                                           << u"請求書TEMPファイルの書込みに共有フォルダが応答しませんでした [ Write(tmp) ]"_qs;
    QTest::newRow("the lines' temporary") << u"items tmp"_qs << EIO << nothing
                                          << u"請求書IDファイルの書込みに共有フォルダが応答しませんでした [ Write(tmp) ]\n%1"_qs;
    const QString bakLog = u"請求書bakファイルの作成に共有フォルダが応答しませんでした [ Copy(inx->bak) ]"_qs;
    QTest::newRow("the index's backup") << u"index bak"_qs << EIO << nothing << bakLog;
    QTest::newRow("the index's backup, its rename") << u"index bak rename"_qs << EIO << nothing << bakLog;
    QTest::newRow("the lines' backup") << u"items bak"_qs << EIO << nothing
                                       << u"請求書IDファイルのbak作成に共有フォルダが応答しませんでした [ Copy(id->bak) ]\n"_qs;
    // The share answered: the file is what cannot be read or written.
    QTest::newRow("the save's read, refused") << u"save"_qs << EACCES << u"inxファイルが開けませんでした！"_qs
                                              << u"請求書inxファイルオープン失敗 [ !Open(inx) ]"_qs;
    QTest::newRow("the list, refused") << u"list"_qs << EACCES << u"inxファイルが開けませんでした！"_qs
                                       << u"請求書inxファイルオープン失敗 [ !Open(inx) ]"_qs;
    QTest::newRow("the page's load, refused") << u"load"_qs << EACCES << u"請求書ファイルの読み出しが出来ません。"_qs
                                              << u"請求書inxファイルオープン失敗 [ !Open(inx) ]"_qs;
    QTest::newRow("the page's load: its lines, refused")
        << u"load items"_qs << EACCES << u"請求書IDファイルの読み出しが出来ません。\n->%1"_qs << QString();
    QTest::newRow("管理, refused") << u"manage"_qs << EACCES << u"inxファイルが開けませんでした！"_qs
                                   << u"請求書inxファイルオープン失敗 [ !Open(inx) ]"_qs;
    QTest::newRow("the number proposal, refused")
        << u"number"_qs << EACCES << u"#CCommonMdb::getOriginNumberM　ファイルをオープン出来ません。"_qs << QString();
    QTest::newRow("the index's temporary, refused") << u"index tmp"_qs << EACCES << u"TMPファイルが開けませんでした！"_qs
                                                    << u"請求書TEMPファイルが開けませんでした [ !Open(tmp) ]"_qs;
    QTest::newRow("the lines' temporary, refused")
        << u"items tmp"_qs << EACCES << u"請求書IDファイルが保存出来ませんでした。\n->%1"_qs
        << u"請求書IDファイルのリネームに失敗しました [ Rename(tmp->id) ]"_qs;
    QTest::newRow("the index's backup, refused") << u"index bak"_qs << EACCES << u"inx->bakへの、リネームに失敗しました。"_qs
                                                 << u"請求書inx->bakへの、コピーに失敗しました [ Copy(inx->bak) ]"_qs;
    QTest::newRow("the index's backup, its rename refused")
        << u"index bak rename"_qs << EACCES << u"inx->bakへの、リネームに失敗しました。"_qs
        << u"請求書inx->bakへの、コピーに失敗しました [ Copy(inx->bak) ]"_qs;
}

// A share silent for longer than its mount's call time-out fails the open of
// a file with an I/O error. Every reader of a year index and of a document's
// lines says that the share did not answer and to try again, every writer
// that nothing was written, and the error log keeps why: none of them blames
// the file. A file the share refused keeps its own box. Nothing changes in
// the year folder, and a save stores the document once the share answers.
void TestDocStore::everyReadAndTemporaryTheShareDoesNotAnswerNamesTheShare()
{
    QFETCH(QString, step);
    QFETCH(int, error);
    QFETCH(QString, text);
    QFETCH(QString, log);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    Document stored = sample(u'S', u"S26-121401"_qs);
    QVERIFY(saveDocument(stored, newState(stored.number)).ok());
    const QMap<QString, QByteArray> before = snapshot(storePath(kind, kYear));
    // The lines' backup: the stored invoice saved with other lines.
    Document doc = step == u"items bak" ? stored : sample(u'S', u"S26-121402"_qs);
    if (step == u"items bak")
        doc.items = {{0, {u"別の品"_qs}}};
    const QString failing = step == u"load items"  ? itemOf(kind, stored.number)
                            : step == u"items tmp" ? itemOf(kind, doc.number)
                            : step == u"items bak" ? getBakPath(itemOf(kind, doc.number))
                            : step.startsWith(u"index bak") ? getBakPath(indexOf(kind))
                                                   : indexOf(kind);
    const bool renaming = step.endsWith(u"rename");
    const bool writing = step.endsWith(u"tmp") || step.endsWith(u"bak") || renaming;
    std::optional<FileReadSeam::Installer> reads(
        std::in_place, [&](const QString &path) { return !writing && path == failing ? error : 0; });
    std::optional<FileWriteSeam::Installer> writes(
        std::in_place, [&](const QString &path) { return writing && !renaming && path == failing ? error : 0; });
    // The rename onto F_bak, tried again while refused: at once here.
    const platform::PauseSeam::Installer quick([](int) {});
    std::optional<PlacingRenameSeam::Installer> renames(std::in_place, [&](const QString &, const QString &to) {
        return renaming && to == failing ? error : 0;
    });
    boxes.allowUnscripted();  // read below
    if (step == u"list") {
        std::optional<StoredIndex> index;
        QCOMPARE(readYearIndexBytes(kind, kYear, index, docIndexTexts(kind, u"CDlgListSeikyu::loadIndexTable"_qs)),
                 IndexRead::Failed);
    } else if (step.startsWith(u"load")) {
        Document d;
        QCOMPARE(loadDocument(kind, kYear, stored.number, d), DocLoadStatus::Failed);
    } else if (step == u"manage") {
        QStringList manage = stored.manage;
        manage[1] = u"提出済"_qs;
        const DocStoredState owner = stateOf(stored);
        QCOMPARE(writeManageInfo(kind, kYear, stored.number, manage, &owner), ManageWrite::Failed);
    } else if (step == u"number") {
        QCOMPARE(proposeDocumentNumber(kind, kYear), std::nullopt);
    } else {
        QCOMPARE(saveDocument(doc, step == u"items bak" ? stateOf(stored) : newState(doc.number)).status,
                 DocSaveStatus::Failed);
    }
    QCOMPARE(boxes.texts(), QStringList{text.arg(failing)});
    const QStringList logs = TestStore::errorLogs();
    QCOMPARE(logs.size(), log.isEmpty() ? 0 : 1);
    if (!log.isEmpty())
        QVERIFY2(logs[0].startsWith(log.arg(failing)), qPrintable(logs[0]));
    QCOMPARE(snapshot(storePath(kind, kYear)), before);
    if (step != u"save" && !writing)
        return;
    reads.reset();
    writes.reset();
    renames.reset();
    boxes.clear();
    if (step == u"items bak") {
        QVERIFY(saveDocument(doc, stateOf(stored)).ok());
        QCOMPARE(numbersIn(indexOf(kind)), QStringList{doc.number});
        QCOMPARE(storedLines(itemOf(kind, doc.number)), QStringList{itemLine(doc.items.value(0))});
    } else {
        QVERIFY(saveDocument(doc, newState(doc.number)).ok());
        QCOMPARE(numbersIn(indexOf(kind)), (QStringList{doc.number, stored.number}));
    }
    QCOMPARE(boxes.boxes.size(), 0);
}

void TestDocStore::linkedFilesAreRefusedByName_data()
{
    QTest::addColumn<bool>("index");
    QTest::newRow("the index") << true;
    QTest::newRow("the item file") << false;
}

// An index or item file that is a symbolic link is neither read nor written
// through (it would read what lies outside the store, and a replace would
// copy it in): the load and the save are refused with a box naming it, and
// the file it points at is left as it was.
void TestDocStore::linkedFilesAreRefusedByName()
{
    QFETCH(bool, index);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    Document doc = sample(u'S', u"S26-121401"_qs);
    QVERIFY(saveDocument(doc, newState(doc.number)).ok());
    const QString linked = index ? indexOf(kind) : itemOf(kind, doc.number);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u"target"_qs);
    QVERIFY(QFile::rename(linked, target));
    QVERIFY(QFile::link(target, linked));
    const QByteArray targetBytes = TestStore::readBytes(target);
    const QString refusal = u"シンボリックリンクのファイルは開けません。\n->"_qs + linked;

    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK, 3);
    Document back;
    QCOMPARE(loadDocument(kind, kYear, doc.number, back), DocLoadStatus::Failed);
    doc.subject = u"変更"_qs;
    QCOMPARE(saveDocument(doc, stateOf(doc)).status, DocSaveStatus::Failed);
    bool ok = true;
    CCommonMdb::isNumberExist(indexOf(kind), u"S26-121402"_qs, &ok);
    QCOMPARE(ok, !index);
    QStringList expected{refusal, refusal};
    if (index)
        expected << refusal;
    QCOMPARE(boxes.texts(), expected);
    QCOMPARE(boxes.captions().value(0), u"ファイルオープン失敗"_qs);
    QVERIFY(platform::isSymLink(linked));
    QCOMPARE(TestStore::readBytes(target), targetBytes);
    QVERIFY(TestStore::errorLogs().join(u'\n').contains(u"[ Open(link) ]\n"_qs + linked));
}

// A year folder moved to another disk on purpose and linked in its place
// is the year folder: saved, saved again and read through the link.
void TestDocStore::linkedYearFolderWorks()
{
    TestStore store;
    const DocKind &kind = docKind(u'S');
    QTemporaryDir otherDisk;
    QVERIFY(QFile::link(otherDisk.path(), storePath(kind, kYear)));
    ScriptedMessageBoxes boxes;
    Document doc = sample(u'S', u"S26-121401"_qs);
    QVERIFY(saveDocument(doc, newState(doc.number)).ok());
    doc.subject = u"変更"_qs;
    QVERIFY(saveDocument(doc, stateOf(doc)).ok());
    Document back;
    QCOMPARE(loadDocument(kind, kYear, doc.number, back), DocLoadStatus::Loaded);
    QCOMPARE(back.subject, u"変更"_qs);
    QCOMPARE(back.items, doc.items);
    QVERIFY(QFileInfo::exists(otherDisk.filePath(u"Sk.inx"_qs)));
    QVERIFY(QFileInfo::exists(otherDisk.filePath(u"S26-121401.sk"_qs)));
    QCOMPARE(boxes.boxes.size(), 0);
}

void TestDocStore::emptyLineHidesAndDropsNothing()
{
    TestStore store;
    const DocKind &kind = docKind(u'N');
    copyFixtureKind(kind.folder);
    QStringList lines = storedLines(indexOf(kind));
    lines.insert(1, QString());
    TestStore::writeBytes(indexOf(kind), TestStore::windowsLines(lines));
    lines.removeAt(1);

    QList<IndexRow> rows;
    QCOMPARE(readYearIndex(kind, kYear, rows), IndexRead::Read);
    QCOMPARE(rows.size(), 2);
    QVERIFY(findIndexRow(kind, kYear, u"N26-120501"_qs).has_value());

    ScriptedMessageBoxes boxes;
    Document doc = sample(u'N', u"N26-121402"_qs, u"12月01日"_qs);
    QVERIFY(saveDocument(doc, newState(doc.number)).ok());
    lines.append(rowFromDocument(doc).line());
    QCOMPARE(storedLines(indexOf(kind)), lines);  // every row, the empty line left out
}

void TestDocStore::rowsStandNewestFirst()
{
    TestStore store;
    const DocKind &kind = docKind(u'M');
    ScriptedMessageBoxes boxes;
    int serial = 1;
    bool allSaved = true;
    const auto save = [&](const QString &date) {
        Document d = sample(u'M', u"M26-12140%1"_qs.arg(serial++), date);
        allSaved = saveDocument(d, newState(d.number)).ok() && allSaved;
        return d;
    };
    save(u"12月02日"_qs);
    save(u"09月30日"_qs);
    save(u"12月01日"_qs);  // between the two
    Document older = save(u"12月14日"_qs);
    save(u"12月14日"_qs);  // the one saved last stands above the other of its date
    QVERIFY(allSaved);
    QCOMPARE(numbersIn(indexOf(kind)),
             (QStringList{u"M26-121405"_qs, u"M26-121404"_qs, u"M26-121401"_qs, u"M26-121403"_qs, u"M26-121402"_qs}));
    // Saving the older one again moves it above.
    QVERIFY(saveDocument(older, stateOf(older)).ok());
    QCOMPARE(numbersIn(indexOf(kind)).mid(0, 2), (QStringList{u"M26-121404"_qs, u"M26-121405"_qs}));
}

void TestDocStore::saveWritesTheIndexAroundItsRow_data()
{
    // An index of three rows (12-10, 12-05, 12-01) as it may stand, and a save
    // into it: the rows in their new order, each other row its bytes as read.
    QTest::addColumn<QByteArray>("lineEnd");     // after each row
    QTest::addColumn<QByteArray>("tail");        // in place of the last row's line end
    QTest::addColumn<QByteArray>("gap");         // after the first row's line end
    QTest::addColumn<QByteArray>("after");       // after the last row
    QTest::addColumn<QString>("number");         // saved: stored again when it is one of the three
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("order");      // the numbers afterwards, "new" for a new one
    const QString a = u"S26-121001"_qs, b = u"S26-120501"_qs, c = u"S26-120101"_qs;
    const struct {
        const char *name;
        QByteArray lineEnd, tail, gap, after;
    } forms[] = {
        {"CR LF", "\r\n", "\r\n", "", ""},
        {"LF alone", "\n", "\n", "", ""},
        {"no line end after the last", "\r\n", "", "", ""},
        {"an empty line inside", "\r\n", "\r\n", "\r\n", ""},
        {"an empty line at the end", "\r\n", "\r\n", "", "\r\n"},
    };
    for (const auto &f : forms) {
        const auto row = [&](const char *what, const QString &number, const QString &date, const QStringList &order) {
            QTest::addRow("%s: %s", f.name, what) << f.lineEnd << f.tail << f.gap << f.after << number << date << order;
        };
        row("new, first", u"S26-121401"_qs, u"12月14日"_qs, {u"new"_qs, a, b, c});
        row("new, between", u"S26-121401"_qs, u"12月07日"_qs, {a, u"new"_qs, b, c});
        row("new, last", u"S26-121401"_qs, u"11月30日"_qs, {a, b, c, u"new"_qs});
        row("stored, moved up", c, u"12月08日"_qs, {a, c, b});
        row("stored, moved down", a, u"12月03日"_qs, {b, a, c});
        row("stored, same date", b, u"12月05日"_qs, {a, b, c});
    }
}

void TestDocStore::saveWritesTheIndexAroundItsRow()
{
    QFETCH(QByteArray, lineEnd);
    QFETCH(QByteArray, tail);
    QFETCH(QByteArray, gap);
    QFETCH(QByteArray, after);
    QFETCH(QString, number);
    QFETCH(QString, date);
    QFETCH(QStringList, order);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    QDir().mkpath(storePath(kind, kYear));
    // Rows of another computer, each with bytes no decoder takes (a name cut
    // after a lead byte) that only a byte-faithful writer keeps.
    QMap<QString, QByteArray> rows;
    for (const auto &[n, d] : {std::pair{u"S26-121001"_qs, u"12月10日"_qs}, {u"S26-120501"_qs, u"12月05日"_qs},
                               {u"S26-120101"_qs, u"12月01日"_qs}})
        rows[n] = sjis::encode(u"0\t"_qs + n + u"\t2026\t"_qs + d + u"\t担当\t"_qs) + "\x94\x5c\x93\t\xff";
    const QByteArray read = rows[u"S26-121001"_qs] + lineEnd + gap + rows[u"S26-120501"_qs] + lineEnd +
                            rows[u"S26-120101"_qs] + tail + after;
    TestStore::writeBytes(indexOf(kind), read);

    ScriptedMessageBoxes boxes;
    Document doc = sample(u'S', number, date);
    const bool stored = rows.contains(number);
    if (stored)  // the page holds the row as it loaded it
        doc.stored = *findIndexRow(kind, kYear, number);
    QVERIFY(saveDocument(doc, stored ? stateOf(doc) : newState(number)).ok());
    rows[stored ? number : u"new"_qs] = sjis::encode(doc.stored.line());
    QByteArray expected;
    for (const QString &n : order)
        expected += rows[n] + "\r\n";
    QCOMPARE(TestStore::readBytes(indexOf(kind)), expected);
    QCOMPARE(TestStore::readBytes(indexOf(kind) + u"_bak"_qs), read);
}

// The statement's own checks: no honorific; a number of three characters
// or more (not bytes), not "0000".
void TestDocStore::statementFieldChecks_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("year");
    const auto row = [](const char *name, const QString &number, const QString &customer, DocSaveStatus s,
                        const QString &text, const QString &year = kYear) {
        QTest::newRow(name) << number << customer << int(s) << text << year;
    };
    row("three digits", u"123"_qs, u"得意先"_qs, DocSaveStatus::Saved, u"明細No.123 を保存しました。"_qs);
    row("Japanese number", u"明細002"_qs, u"得意先"_qs, DocSaveStatus::Saved, u"明細No.明細002 を保存しました。"_qs);
    row("empty", QString(), u"得意先"_qs, DocSaveStatus::NumberShort, u"３桁以上の数値を入力して下さい。"_qs);
    row("two digits", u"12"_qs, u"得意先"_qs, DocSaveStatus::NumberShort, u"３桁以上の数値を入力して下さい。"_qs);
    row("two characters of four bytes", u"明細"_qs, u"得意先"_qs, DocSaveStatus::NumberShort,
        u"３桁以上の数値を入力して下さい。"_qs);
    row("0000", u"0000"_qs, u"得意先"_qs, DocSaveStatus::NumberZero, u"0000 以外の数値を入力して下さい。"_qs);
    row("no customer", u"123"_qs, u"a"_qs, DocSaveStatus::CustomerShort, u"得意先を入力して下さい。"_qs);
    // The customer is said before the number, the year before both.
    row("no customer, two digits", u"12"_qs, u"a"_qs, DocSaveStatus::CustomerShort, u"得意先を入力して下さい。"_qs);
    row("year of two digits", u"12"_qs, u"a"_qs, DocSaveStatus::YearInvalid, u"西暦 ４桁の数値を入力して下さい。"_qs,
        u"25"_qs);
    row("file-name character", u"D/123"_qs, u"得意先"_qs, DocSaveStatus::NumberInvalid,
        u"「D/123」\n番号に、 \\ / : * ? \" < > | は使えません。"_qs);
}

void TestDocStore::statementFieldChecks()
{
    QFETCH(QString, number);
    QFETCH(QString, customer);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, year);
    TestStore store;
    const DocKind &kind = docKind(u'D');
    Document d = sample(u'D', number);
    d.customer = customer;
    d.honorific.clear();
    d.year = year;
    d.referenceKind = u"見積"_qs;
    const DocStoredState state = newState(number);
    const DocSaveResult r = saveDocument(d, state);
    QCOMPARE(int(r.status), status);
    const StoreMessage m = docSaveMessage(kind, r, state);
    QCOMPARE(m.text, text);
    const QString caption = r.ok()                                   ? u"明細書の保存"_qs
                            : r.status == DocSaveStatus::CustomerShort ? u"得意先"_qs
                            : r.status == DocSaveStatus::YearInvalid   ? u"年度"_qs
                                                                       : u"明細No"_qs;
    QCOMPARE(m.caption, caption);
    QCOMPARE(checkFileExist(indexOf(kind)), r.ok() ? 1 : 0);
    if (r.ok()) {
        QCOMPARE(documentFromRow(kind, *findIndexRow(kind, kYear, number)).manage.at(kManageSubmit), kNotSubmitted);
        QCOMPARE(checkFileExist(itemOf(kind, number)), 1);
    }
}

// A statement's life in the store: the first of a year, a number another
// computer took meanwhile, an index found only as its "_bak", the move of
// the only statement of a year.
void TestDocStore::statementsThroughTheYear()
{
    TestStore store;
    const DocKind &kind = docKind(u'D');
    ScriptedMessageBoxes boxes;
    QCOMPARE(checkFileExist(storePath(kind, kYear)), 0);
    const QString proposed = *proposeDocumentNumber(kind, kYear);
    QCOMPARE(proposed, u"D26-121401"_qs);
    store.becomeComputer(u"PC2"_qs);
    Document other = sample(u'D', proposed);
    other.referenceKind = u"請求"_qs;
    QVERIFY(saveDocument(other, newState(proposed)).ok());   // the first of the year
    QCOMPARE(numbersIn(indexOf(kind)), QStringList{proposed});
    const QByteArray otherItems = TestStore::readBytes(itemOf(kind, proposed));

    store.becomeComputer(u"PC1"_qs);
    Document doc = sample(u'D', proposed);
    doc.referenceKind = u"見積"_qs;
    const DocSaveResult r = saveDocument(doc, newState(proposed));
    QVERIFY(r.ok());
    QVERIFY(r.renumbered);
    QCOMPARE(r.number, u"D26-121402"_qs);
    QCOMPARE(TestStore::readBytes(itemOf(kind, proposed)), otherItems);
    // Rows stand by their reference, bytes descending: 請求 before 見積.
    QCOMPARE(numbersIn(indexOf(kind)), (QStringList{proposed, r.number}));

    // The index gone, its "_bak" there: the save puts the "_bak" back, says
    // so and stores nothing; the next one keeps every row.
    const QStringList rows = storedLines(indexOf(kind));
    QFile::remove(indexOf(kind) + u"_bak"_qs);
    QVERIFY(QFile::rename(indexOf(kind), indexOf(kind) + u"_bak"_qs));
    boxes.answer(IDOK);
    doc.subject = u"再保存"_qs;
    QCOMPARE(saveDocument(doc, stateOf(doc)).status, DocSaveStatus::Failed);
    QCOMPARE(boxes.texts(), QStringList{u"バックアップファイルを復元しました。"_qs});
    QCOMPARE(storedLines(indexOf(kind)), rows);
    const DocSaveResult again = saveDocument(doc, stateOf(doc));
    QVERIFY2(again.ok(), qPrintable(boxes.texts().join(u'|')));
    QCOMPARE(numbersIn(indexOf(kind)), (QStringList{proposed, r.number}));
    QCOMPARE(storedLines(indexOf(kind)).at(0), rows.at(0));

    // The only statement of 2025 moves into 2026: the old year folder goes.
    const QString oldYear = u"2025"_qs;
    Document only = sample(u'D', u"D25-123101"_qs, u"12月31日"_qs, oldYear);
    only.referenceKind = u"納品"_qs;
    QVERIFY(saveDocument(only, newState(only.number, oldYear)).ok());
    QCOMPARE(checkFileExist(storePath(kind, oldYear)), 2);
    const DocStoredState stored = stateOf(only);
    only.year = kYear;
    const DocSaveResult moved = saveDocument(only, stored);
    QVERIFY(moved.ok());
    QCOMPARE(moved.number, u"D26-121403"_qs);
    QCOMPARE(docSaveMessage(kind, moved, stored).text,
             u"2026年度データとして保存しました\n明細Noは、 D26-121403 にシステムが自動に割振りました。"_qs);
    QCOMPARE(docSaveMessage(kind, moved, stored).caption, u"2026年度  明細書No.D26-121403"_qs);
    QCOMPARE(checkFileExist(storePath(kind, oldYear)), 0);
    QCOMPARE(numbersIn(indexOf(kind)).first(), moved.number);   // 納品 sorts first
}

// Numbers a Windows computer saved as file names open here; a row whose
// number could not be a file name builds no path and says why.
void TestDocStore::numbersAWindowsComputerStores()
{
    TestStore store;
    const DocKind &kind = docKind(u'D');
    copyFixtureKind(kind.folder);
    ScriptedMessageBoxes boxes;
    Document d;
    QCOMPARE(loadDocument(kind, kYear, u"明細001"_qs, d), DocLoadStatus::Loaded);
    QCOMPARE(d.referenceKind, u"注文"_qs);
    QCOMPARE(d.referenceNumber, u"C26-120901"_qs);
    QCOMPARE(d.items.size(), 2);
    const QByteArray index = TestStore::readBytes(indexOf(kind));
    d.subject = u"変更"_qs;
    QVERIFY(saveDocument(d, stateOf(d)).ok());
    QVERIFY(storedLines(indexOf(kind)).at(1).startsWith(u"2026\t明細001\t注文C26-120901\t合同会社ソ能\t変更\t"_qs));
    QCOMPARE(storedLines(indexOf(kind)).size(), 4);
    QVERIFY(index != TestStore::readBytes(indexOf(kind)));

    boxes.answer(IDOK);
    QCOMPARE(loadDocument(kind, kYear, u"明細:001"_qs, d), DocLoadStatus::Failed);
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.at(0).text,
             u"「2026」「明細:001」\n書類の年度または番号が正しくないため、ファイルを特定できません。\n"
             u"番号に、 \\ / : * ? \" < > | は使えません。"_qs);
}

void TestDocStore::pathsFromForeignRowsAreChecked()
{
    TestStore store;
    const DocKind &kind = docKind(u'S');
    // Another computer wrote rows whose year and number would leave the folder.
    QDir().mkpath(storePath(kind, kYear));
    TestStore::writeBytes(indexOf(kind), TestStore::windowsLines({u"0\t..\\..\\INF\\x\t2026\t12月01日"_qs,
                                                                  u"0\tS26-1201/../../x\t2026\t12月01日"_qs}));
    const QMap<QString, QByteArray> before = snapshot(workPaths().dataFolder);
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // counted and read below
    Document doc;
    QCOMPARE(loadDocument(kind, kYear, u"..\\..\\INF\\x"_qs, doc), DocLoadStatus::Failed);
    QCOMPARE(loadDocument(kind, kYear, u"S26-1201/../../x"_qs, doc), DocLoadStatus::Failed);
    QCOMPARE(loadDocument(kind, u"../.."_qs, u"S26-121401"_qs, doc), DocLoadStatus::Failed);
    QCOMPARE(loadDocument(kind, u"2030"_qs, u"S30-010101"_qs, doc), DocLoadStatus::Failed);  // no such year
    QCOMPARE(removeDocument(kind, kYear, u"S26-1201/../../x"_qs, EmptiedYear::DeleteFolder,
                            docIndexTexts(kind, u"Test"_qs)),
             RowChange::Failed);
    QCOMPARE(proposeDocumentNumber(kind, u"2031"_qs), std::optional<QString>(u"S26-121401"_qs));
    QCOMPARE(boxes.boxes.size(), 5);
    QCOMPARE(snapshot(workPaths().dataFolder), before);  // no folder made, nothing deleted
}

void TestDocStore::rewriteAndRemoveKeepOtherLines()
{
    TestStore store;
    const DocKind &kind = docKind(u'M');
    copyFixtureKind(kind.folder);
    const QStringList lines = storedLines(indexOf(kind));
    ScriptedMessageBoxes boxes;
    const SharedFileTexts texts = docIndexTexts(kind, u"CDlgInformation::writeIndexFile"_qs);
    QCOMPARE(rewriteIndexRow(kind, kYear, u"M26-120101"_qs, [](IndexRow &row) {
                 row.setColumns(kIndexManageColumn + 1, {u"提出済/紙"_qs});
                 row.setColumn(kIndexNumberColumn, u"X"_qs);  // the number stays
                 return true;
             }, texts),
             RowChange::Done);
    QStringList expected = lines;
    expected[1] = lines[1] + QString(8, u'\t') + u"\t提出済/紙"_qs;
    QCOMPARE(storedLines(indexOf(kind)), expected);
    QCOMPARE(rewriteIndexRow(kind, kYear, u"M26-000000"_qs, {}, texts), RowChange::NotFound);

    QCOMPARE(removeDocument(kind, kYear, u"M26-120101"_qs, EmptiedYear::DeleteFolder, texts), RowChange::Done);
    expected.removeAt(1);
    QCOMPARE(storedLines(indexOf(kind)), expected);
    QCOMPARE(checkFileExist(itemOf(kind, u"M26-120101"_qs)), 0);
    QCOMPARE(checkFileExist(itemOf(kind, u"M26-121201"_qs)), 1);

    // The last rows of a past year: the index goes, and the year folder with it.
    copyFixtureKind(kind.folder);
    QDir(storePath(kind, kYear)).rename(storePath(kind, kYear), storePath(kind, u"2024"_qs));
    for (const QString &n : {u"M26-121201"_qs, u"M26-120101"_qs, u"M26-110101"_qs})
        QCOMPARE(removeDocument(kind, u"2024"_qs, n, EmptiedYear::DeleteFolder, texts), RowChange::Done);
    QCOMPARE(checkFileExist(storePath(kind, u"2024"_qs)), 0);
    QCOMPARE(boxes.boxes.size(), 0);
}

// A delete whose looks at the index go unanswered never takes the index
// for gone: it deletes no item file and tells the share's silence.
void TestDocStore::aDeleteWhoseLooksAtTheIndexGoUnansweredKeepsItsLines()
{
    TestStore store;
    const DocKind &kind = docKind(u'S');
    Document stored = sample(u'S', u"S26-121401"_qs);
    QVERIFY(saveDocument(stored, newState(stored.number)).ok());
    const QString inx = indexOf(kind);
    const QMap<QString, QByteArray> before = snapshot(storePath(kind, kYear));
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const FileStatusSeam::Installer share(
        [&](const QString &path) { return path == inx || path == getBakPath(inx) ? EIO : 0; });
    QCOMPARE(removeDocument(kind, kYear, stored.number, EmptiedYear::DeleteFolder,
                            docIndexTexts(kind, u"CDlgMgSeikyu::deleteSkIndexIDFile"_qs)),
             RowChange::Failed);
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.texts()[0].startsWith(u"共有フォルダが応答しませんでした。"_qs), qPrintable(boxes.texts()[0]));
    QCOMPARE(snapshot(storePath(kind, kYear)), before);
}

void TestDocStore::aDeleteTakesTheRowAndItsLinesTogether_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("readsToo");  // the reads of the index and its "_bak" fail as well
    for (const auto &[name, error] : {std::pair{"refused (EACCES)", EACCES}, std::pair{"refused (EPERM)", EPERM},
                                      std::pair{"unanswered (EIO)", EIO}}) {
        QTest::newRow(name) << error << false;
        QTest::newRow(qPrintable(QString::fromLatin1(name) + u", its reads too"_qs)) << error << true;
    }
}

// A delete (a past year's last row: its emptied year goes too) whose looks
// at the index and its "_bak" the share refuses or does not answer: every
// look, then each look alone in turn. Only "no such file" of both lets the
// item file go without the row: the row and its lines go together or stay
// together, and a delete that stops says so.
void TestDocStore::aDeleteTakesTheRowAndItsLinesTogether()
{
    QFETCH(int, error);
    QFETCH(bool, readsToo);
    const DocKind &kind = docKind(u'S');
    const platform::PauseSeam::Installer quick([](int) {});
    for (int silentLook = 0;; ++silentLook) {  // 0: every look
        TestStore store;
        Document stored = sample(u'S', u"S26-121401"_qs);
        QVERIFY(saveDocument(stored, newState(stored.number)).ok());
        stored.subject = u"二度目"_qs;
        QVERIFY(saveDocument(stored, stateOf(stored)).ok());  // the index has its "_bak" now
        const QString inx = indexOf(kind);
        const QString item = itemOf(kind, stored.number);
        const auto ofIndex = [&](const QString &path) { return path == inx || path == getBakPath(inx); };
        ScriptedMessageBoxes boxes;
        boxes.allowUnscripted();  // read below
        int looks = 0;
        RowChange removed = RowChange::Failed;
        {
            const FileStatusSeam::Installer share([&](const QString &path) {
                return ofIndex(path) && (++looks == silentLook || silentLook == 0) ? error : 0;
            });
            const FileReadSeam::Installer reads([&](const QString &path) { return readsToo && ofIndex(path) ? error : 0; });
            removed = removeDocument(kind, kYear, stored.number, EmptiedYear::DeleteFolder,
                                     docIndexTexts(kind, u"CDlgMgSeikyu::deleteSkIndexIDFile"_qs));
        }
        if (silentLook > looks)
            break;
        const QString at = u"look %1 of %2"_qs.arg(silentLook).arg(looks);
        const bool rowStands = findIndexRow(kind, kYear, stored.number).has_value();
        QVERIFY2(rowStands == (checkFileExist(item) == 1), qPrintable(at));
        if (removed == RowChange::Done) {
            QVERIFY2(!rowStands, qPrintable(at));
        } else {
            QVERIFY2(removed == RowChange::Failed && rowStands, qPrintable(at));
            QVERIFY2(!boxes.boxes.isEmpty(), qPrintable(at));
        }
    }
}

void TestDocStore::aRefusedLookIsNeitherNoIndexNorNoLines_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("looked");  // "index": the index and its "_bak"; "lines": the item file
    for (const auto &[name, error] : {std::pair{"EACCES", EACCES}, std::pair{"EPERM", EPERM}}) {
        QTest::newRow(qPrintable(u"the index, "_qs + QString::fromLatin1(name))) << error << u"index"_qs;
        QTest::newRow(qPrintable(u"the lines, "_qs + QString::fromLatin1(name))) << error << u"lines"_qs;
    }
}

// A look the share refused says nothing of the file: a reader of the year
// is told that the index cannot be read (not an empty year), and a page's
// load that its lines cannot be read (not an empty table that its next save
// would store). Nothing is changed.
void TestDocStore::aRefusedLookIsNeitherNoIndexNorNoLines()
{
    QFETCH(int, error);
    QFETCH(QString, looked);
    TestStore store;
    const DocKind &kind = docKind(u'S');
    Document stored = sample(u'S', u"S26-121401"_qs);
    QVERIFY(saveDocument(stored, newState(stored.number)).ok());
    const QString inx = indexOf(kind);
    const QString item = itemOf(kind, stored.number);
    const QMap<QString, QByteArray> before = snapshot(storePath(kind, kYear));
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const FileStatusSeam::Installer share([&](const QString &path) {
        if (looked == u"index")
            return path == inx || path == getBakPath(inx) ? error : 0;
        return path == item ? error : 0;
    });
    Document doc;
    QCOMPARE(loadDocument(kind, kYear, stored.number, doc), DocLoadStatus::Failed);
    if (looked == u"index") {
        QList<IndexRow> rows;
        QCOMPARE(readYearIndex(kind, kYear, rows), IndexRead::Failed);
        QCOMPARE(boxes.texts(), QStringList({u"請求書ファイルの読み出しが出来ません。"_qs, u"inxファイルが開けませんでした！"_qs}));
    } else {
        QList<DocItemRow> items;
        QCOMPARE(readItemFile(item, items), ItemFileRead::Failed);
        QCOMPARE(boxes.texts(), QStringList{u"請求書IDファイルの読み出しが出来ません。\n->"_qs + item});
    }
    QCOMPARE(snapshot(storePath(kind, kYear)), before);
}

// The last row of a year deleted while the share neither removes the
// index's "_bak" (the unlink not done) nor answers a look at it from then
// on: the index stays, empty, so that the "_bak" never comes back as the
// index with the row whose lines went.
void TestDocStore::anEmptiedYearWhoseBakStaysKeepsItsIndex()
{
    TestStore store;
    const DocKind &kind = docKind(u'S');
    Document stored = sample(u'S', u"S26-121401"_qs);
    QVERIFY(saveDocument(stored, newState(stored.number)).ok());
    stored.subject = u"二度目"_qs;
    QVERIFY(saveDocument(stored, stateOf(stored)).ok());  // the index has its "_bak" now
    const QString inx = indexOf(kind);
    const QString bak = getBakPath(inx);
    ScriptedMessageBoxes boxes;
    {
        // Silent once the index without the row is in place.
        bool silent = false;
        const PlacingSeam::Installer placing([&](const QString &path) { silent = silent || path == inx; });
        const FileStatusSeam::Installer share([&](const QString &path) { return silent && path == bak ? EIO : 0; });
        QCOMPARE(removeDocument(kind, kYear, stored.number, EmptiedYear::DeleteFolder,
                                docIndexTexts(kind, u"CDlgMgSeikyu::deleteSkIndexIDFile"_qs)),
                 RowChange::Done);
        QVERIFY(silent);
    }
    QCOMPARE(checkFileExist(itemOf(kind, stored.number)), 0);
    QVERIFY(!findIndexRow(kind, kYear, stored.number));
    QList<IndexRow> rows;
    QCOMPARE(readYearIndex(kind, kYear, rows), IndexRead::Read);
    QCOMPARE(rows.size(), 0);
    QCOMPARE(checkFileExist(inx), 1);
    QCOMPARE(checkFileExist(bak), 1);
    QCOMPARE(boxes.boxes.size(), 0);
}

void TestDocStore::aYearWhoseIndexWasLostKeepsItsItemFiles_data()
{
    QTest::addColumn<bool>("fromBak");  // the index was put back from its "_bak" (else it and its "_bak" are gone)
    QTest::newRow("index and _bak gone") << false;
    QTest::newRow("index put back from its _bak") << true;
}

// A year holds five estimates, then its index and "_bak" are lost (deleted
// by hand, taken away by another program), or only the index, put back from
// its "_bak" one save behind (the last document's row is not in it). Four
// saves follow, two at once and two a minute apart each: no save deletes an
// item file of the lost documents, which a restore of the index from a
// backup needs, and none takes their numbers: each file stays the very file
// with its bytes.
void TestDocStore::aYearWhoseIndexWasLostKeepsItsItemFiles()
{
    QFETCH(bool, fromBak);
    TestStore store;
    const DocKind &kind = docKind(u'M');
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // the renumbering is the page's to say; the restore's note
    QStringList earlier;
    for (int i = 1; i <= 5; ++i) {
        Document doc = sample(u'M', u"M26-12140%1"_qs.arg(i));
        doc.items = {{0, {u"品目 %1"_qs.arg(i)}}};
        QVERIFY(saveDocument(doc, newState(doc.number)).ok());
        earlier << doc.number;
    }
    QMap<QString, QByteArray> items;
    QMap<QString, platform::FileIdentity> files;
    for (const QString &n : std::as_const(earlier)) {
        items.insert(n, TestStore::readBytes(itemOf(kind, n)));
        files.insert(n, platform::fileIdentity(itemOf(kind, n)));
    }
    const QString inx = indexOf(kind);
    QVERIFY(QFile::remove(inx));
    if (fromBak) {
        QList<IndexRow> read;
        QCOMPARE(readYearIndex(kind, kYear, read), IndexRead::Read);  // a reader puts it back
        QCOMPARE(read.size(), 4);
    } else {
        QVERIFY(QFile::remove(getBakPath(inx)));
    }

    QStringList saved;
    for (int save = 0; save < 4; ++save) {
        // Saves 1 and 2 at once, a minute after the documents were stored;
        // saves 3 and 4 a minute apart each.
        const int minutes = std::max(1, save);
        const platform::ClockSeam::Installer clock([minutes] { return kToday.addSecs(61 * (minutes - 1)); });
        const ServerClockSeam::Installer server([minutes](const QDateTime &t) { return t.addSecs(61 * minutes); });
        Document doc = sample(u'M', u"M26-121401"_qs);
        const DocSaveResult r = saveDocument(doc, newState(doc.number));
        QVERIFY(r.ok());
        QVERIFY2(!earlier.contains(r.number) && !saved.contains(r.number), qPrintable(r.number));
        saved << r.number;
        for (const QString &n : std::as_const(earlier)) {
            QVERIFY2(platform::fileIdentity(itemOf(kind, n)) == files.value(n), qPrintable(n));
            QCOMPARE(TestStore::readBytes(itemOf(kind, n)), items.value(n));
        }
    }
}

QTEST_GUILESS_MAIN(TestDocStore)
#include "tst_docstore.moc"
