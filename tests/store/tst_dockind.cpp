// The table of document kinds: every kind distinct and found by each of its
// keys, the system's path routines agreeing with it, and the data store's
// folders made and reported by it.
#include "store/dockind.h"
#include "store/workfolders.h"

#include "helper_store.h"

#include "platform/core/fileops.h"

#include <QSet>
#include <QtTest>

using platform::checkFileExist;

namespace {

// The system's path routines of each kind and where they lead for the year
// 2026 and the document "X26-010101", below the data folder.
struct KindPaths {
    const char *row;
    char16_t letter;
    QString (*index)(const QString &year);
    // Null for a kind without item files; the test then leaves out the direct call and expects
    // docItemPath() to give an empty path.
    QString (*item)(const QString &year, const QString &id);
    const char *indexPath;
    const char *itemPath;
    const char *yearFolder;   // made by the index routine
    // An empty name here or in coverPrintSettings means the kind has no such file, and the path
    // asked for must come back empty.
    const char *printSettings;       // in the shared INF folder
    const char *coverPrintSettings;
};

// The paths are spelled out instead of being built from DocKind, so a wrong folder, index name or
// extension in the kind table fails a comparison. The receipt's year stands in its file name
// (Re2026.inx), not in a folder.
const KindPaths kPaths[] = {
    {"invoice", u'S', getSkInx, getSkIdFile, "Seikyu/2026/Sk.inx", "Seikyu/2026/X26-010101.sk", "Seikyu/2026", "printS.pos", "printTS.pos"},
    {"delivery slip", u'N', getNhInx, getNhIdFile, "Nohin/2026/Nh.inx", "Nohin/2026/X26-010101.nh", "Nohin/2026", "printN.pos", "printTN.pos"},
    {"estimate", u'M', getMtInx, getMtIdFile, "Mitumori/2026/Mt.inx", "Mitumori/2026/X26-010101.mt",
     "Mitumori/2026", "printM.pos", "printTM.pos"},
    {"statement", u'D', getDeInx, getDeIdFile, "Detail/2026/De.inx", "Detail/2026/X26-010101.de", "Detail/2026", "", ""},
    {"receipt: no year folder, no item file", u'R', getReInx, nullptr, "Receipt/Re2026.inx", "", "", "receipt.pos", ""},
    {"order", u'O', getOdInx, getOdIdFile, "Order/2026/Od.inx", "Order/2026/X26-010101.od", "Order/2026", "printO.pos", "printTO.pos"},
};

} // namespace

class TestDocKind : public QObject
{
    Q_OBJECT
private slots:
    void everyKindIsDistinctAndFound();
    void pathRoutinesFollowTheTable_data();
    void pathRoutinesFollowTheTable();
    void kindFolderThatCannotBeMadeIsNamed_data();
    void kindFolderThatCannotBeMadeIsNamed();
};

void TestDocKind::everyKindIsDistinctAndFound()
{
    // Equal values collapse in a set, so a key shared by two kinds shows below as a size smaller
    // than kDocKindCount.
    QSet<QChar> letters, numberLetters, jobModes;
    QSet<QString> folders, indexes, exts, names;
    for (const DocKind &k : docKinds()) {
        // The kind's letter as a one-character label, so that a failing check tells which kind it
        // was.
        const QByteArray what(1, char(k.letter.toLatin1()));
        letters << k.letter;
        numberLetters << k.numberLetter;
        jobModes << k.jobMode;
        folders << k.folder;
        indexes << k.indexName;
        names << k.name;
        if (k.hasLineItems)
            exts << k.itemExt;
        else
            QVERIFY2(k.itemExt.isEmpty(), what);   // no table, no item file

        // Every key finds the kind again.
        QCOMPARE(findDocKind(k.letter), &k);
        // Addresses are compared, not contents: each lookup must lead to the very element of
        // docKinds(), never to a copy of it.
        QCOMPARE(&docKind(k.letter), &k);
        QCOMPARE(docKindOfJobMode(k.jobMode), &k);
        // docKindIndex() must give the kind's position in docKinds(), so that indexing with it
        // leads back to the same element.
        QCOMPARE(&docKinds()[docKindIndex(k)], &k);

        // The texts the editor builds from the kind.
        QCOMPARE(k.saveCaption, k.name + QStringLiteral("の保存"));
        QVERIFY2(k.askPrefix.isEmpty() || k.askPrefix.endsWith(u' '), what);
    }
    QCOMPARE(letters.size(), kDocKindCount);
    QCOMPARE(numberLetters.size(), kDocKindCount);
    QCOMPARE(jobModes.size(), kDocKindCount);
    QCOMPARE(folders.size(), kDocKindCount);
    QCOMPARE(indexes.size(), kDocKindCount);
    QCOMPARE(names.size(), kDocKindCount);
    // One less than the others: exactly one kind has no line items and adds no extension, and the
    // remaining extensions all differ.
    QCOMPARE(exts.size(), kDocKindCount - 1);

    // Keys of nothing find nothing; 'D' is the worker list of computers.
    QCOMPARE(findDocKind(u'C'), nullptr);
    QCOMPARE(findDocKind(u'G'), nullptr);
    // Job modes are a key space of their own: 'D' is the letter of a kind, yet as a job mode it
    // must find none.
    QCOMPARE(docKindOfJobMode(u'D'), nullptr);

    // The start page values of the basic settings.
    QCOMPARE(docKindOfStartPage(QStringLiteral("1")), &docKind(u'N'));
    QCOMPARE(docKindOfStartPage(QStringLiteral("2")), &docKind(u'M'));
    QCOMPARE(docKindOfStartPage(QStringLiteral("3")), &docKind(u'D'));
    // Only the exact text "1" may select 'N'. " 1" and "01" would pass as the number 1 if the
    // value were parsed. Which kind these values do give is not fixed here.
    for (const char *other : {"4", "x", "", " 1", "01"})
        QVERIFY2(docKindOfStartPage(QString::fromLatin1(other)) != &docKind(u'N'), other);
}

void TestDocKind::pathRoutinesFollowTheTable_data()
{
    QTest::addColumn<int>("row");
    // Each row carries only its index into kPaths; the test reads the struct from there, so
    // KindPaths need not be a type that Qt Test can store.
    for (int i = 0; i < int(std::size(kPaths)); ++i)
        QTest::newRow(kPaths[i].row) << i;
}

void TestDocKind::pathRoutinesFollowTheTable()
{
    QFETCH(int, row);
    const KindPaths &p = kPaths[row];
    const QString indexPath = QString::fromUtf8(p.indexPath);
    const QString itemPath = QString::fromUtf8(p.itemPath);
    const QString yearFolder = QString::fromUtf8(p.yearFolder);
    // A new store for every row: the folder listing below expects nothing but what this row's own
    // calls made.
    TestStore store;
    ScriptedMessageBoxes boxes;
    const DocKind &kind = docKind(QChar(p.letter));
    const QString data = workPaths().dataFolder + u'/';
    const QString year = QStringLiteral("2026");
    const QString id = QStringLiteral("X26-010101");

    QCOMPARE(docKindFolder(kind), data + kind.folder);
    // checkFileExist() answers 2 for a folder, 1 for a file and 0 where nothing stands.
    QCOMPARE(checkFileExist(docKindFolder(kind)), 2);
    QCOMPARE(p.index(year), data + indexPath);
    QCOMPARE(docIndexPath(kind, year), data + indexPath);
    if (!yearFolder.isEmpty())
        QCOMPARE(checkFileExist(data + yearFolder), 2);
    // The whole listing is compared, so a stray file or folder fails too. After the index calls a
    // kind folder holds just "2026", or nothing for the receipt.
    QCOMPARE(QDir(docKindFolder(kind)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             yearFolder.isEmpty() ? QStringList() : QStringList{year});
    QCOMPARE(checkFileExist(data + indexPath), 0);   // a path routine makes no file

    QCOMPARE(docItemPath(kind, year, id), itemPath.isEmpty() ? QString() : data + itemPath);
    if (p.item)
        QCOMPARE(p.item(year, id), data + itemPath);
    // An empty name must stay an empty path; joined as it is, it would give the INF folder with a
    // trailing slash.
    const auto inInf = [](const char *name) {
        return *name ? workPaths().inf + u'/' + QString::fromUtf8(name) : QString();
    };
    QCOMPARE(docPrintSettingsPath(kind), inInf(p.printSettings));
    QCOMPARE(coverPrintSettingsPath(kind), inInf(p.coverPrintSettings));
    // Up to here every argument was valid, so no call may have shown a box, not even the receipt's
    // empty item path.
    QVERIFY(boxes.boxes.isEmpty());

    // The checks of year and number stay in front of every kind.
    boxes.answer(IDOK, 2);
    QCOMPARE(docIndexPath(kind, QStringLiteral("26")), QString());
    QCOMPARE(docItemPath(kind, year, QStringLiteral("../x")), QString());
    // One box for each refused call, in call order: "26" is no four-digit year, and "../x" would
    // lead out of the folder. The receipt must refuse the bad number as well, although a valid one
    // gives it no path either.
    QCOMPARE(boxes.captions(), QStringList({QStringLiteral("年度データフォルダ生成エラー"),
                                            QStringLiteral("書類ファイル指定エラー")}));
}

void TestDocKind::kindFolderThatCannotBeMadeIsNamed_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    // Qt Test turns the plain literals into QString from UTF-8, which the Japanese texts rely on.
    QTest::newRow("invoice") << "Seikyu" << "請求データ収納フォルダが生成できません。" << "請求フォルダ生成エラー";
    QTest::newRow("delivery slip") << "Nohin" << "納品データ収納フォルダが生成できません。" << "納品フォルダ生成エラー";
    QTest::newRow("estimate") << "Mitumori" << "見積りデータ収納フォルダが生成できません。" << "見積りフォルダ生成エラー";
    QTest::newRow("statement") << "Detail" << "明細データ収納フォルダが生成できません。" << "明細フォルダ生成エラー";
    QTest::newRow("receipt") << "Receipt" << "領収データ収納フォルダが生成できません。" << "領収フォルダ生成エラー";
    QTest::newRow("order") << "Order" << "注文書データ収納フォルダが生成できません。" << "注文書フォルダ生成エラー";
}

void TestDocKind::kindFolderThatCannotBeMadeIsNamed()
{
    QFETCH(QString, folder);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    TestStore store;
    const QString data = workPaths().dataFolder;
    // The folder has to go first, as a file cannot be created under a name that a folder holds.
    QVERIFY(QDir(data + u'/' + folder).removeRecursively());
    // A plain file under the folder's name makes creating the folder fail whatever rights the test
    // runs with.
    QFile blocker(data + u'/' + folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    QVERIFY(!createDataFolders());
    // Only the blocked folder is reported; the other kinds' folders must not add boxes of their
    // own.
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, text);
    QCOMPARE(boxes.boxes[0].caption, caption);
}

QTEST_GUILESS_MAIN(TestDocKind)
#include "tst_dockind.moc"
