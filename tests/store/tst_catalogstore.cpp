// The item catalogue in the data store: item files read and written, the
// names a person types, and the copies and moves of the tree operations.
#include "store/catalogstore.h"

#include "model/catalogitemtable.h"
#include "platform/core/fileops.h"

#include "helper_store.h"

#include <QDirIterator>

#include <cerrno>

namespace {

// An item file as a Windows computer writes it: gaps between the rows, a
// lower row without an upper one, prices with commas, and characters that
// differ between the CP932 tables (～, －, ①, ㈱, half-width kana).
const QStringList kWindowsLines = {
    QStringLiteral("0\t㈱ソフト　木材①\t本\t1,250"),
    QStringLiteral("1\t杉　３ｍ～４ｍ　ｶﾝｿｳ\t\t800.5"),
    QStringLiteral("4\t工賃－出張\t式\t12,000"),
    QStringLiteral("7\t備考のみ\t\t"),
    QStringLiteral("196\t最後の記録\t個\t123,456,789"),
    QStringLiteral("197\t\t\t99"),
};

QString itemPath(const QString &relative)
{
    return catalogRoot() + relative;
}

void makeFile(const QString &path, const QByteArray &bytes = {})
{
    QDir().mkpath(QFileInfo(path).path());
    TestStore::writeBytes(path, bytes);
}

// Every folder and file at a path as stored, each file with its bytes and
// each folder as "/"; the path itself is "".
QMap<QString, QByteArray> treeOf(const QString &path)
{
    QMap<QString, QByteArray> tree;
    const QString stored = TestStore::asStored(path);
    const QFileInfo top(stored);
    if (!top.exists())
        return tree;
    tree.insert(QString(), top.isDir() ? QByteArray("/") : TestStore::readBytes(stored));
    QDirIterator it(stored, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        tree.insert(p.mid(stored.size()), it.fileInfo().isDir() ? QByteArray("/") : TestStore::readBytes(p));
    }
    return tree;
}

} // namespace

class CatalogStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SambaShare> m_share;

private slots:
    void initTestCase() { SOLBECK_SHARE_INIT(m_share); }
    void windowsItemFileRoundTrips();
    void readingRules_data();
    void readingRules();
    void writingRules();
    void failedWriteIsReported();
    void controlCharactersAreNeverWritten();
    void namesStayInside_data();
    void namesStayInside();
    void pasteCopiesAndMoves();
    void pasteRefusals();
    void pasteNeverReplacesWhatStands_data();
    void pasteNeverReplacesWhatStands();
    void failedCopyTakesAwayOnlyItsOwn_data();
    void failedCopyTakesAwayOnlyItsOwn();
    void createRenameDelete();
};

void CatalogStoreTest::windowsItemFileRoundTrips()
{
    TestStore store;
    const QString path = itemPath(QStringLiteral("/木材/杉.itm"));
    // A byte that is no CP932 character is carried through as it is.
    const QByteArray bytes = TestStore::windowsLines(kWindowsLines.mid(0, 4)) + QByteArray("9\t\x80\xa0x\t\t\r\n")
                             + TestStore::windowsLines(kWindowsLines.mid(4));
    makeFile(path, bytes);

    QStringList lines;
    QVERIFY(readItemFile(path, lines));
    CatalogItemTable table;
    QCOMPARE(table.loadItemFile(lines), 197);
    QCOMPARE(table.model().GetCellText(1, 1), QStringLiteral("杉　３ｍ～４ｍ　ｶﾝｿｳ"));
    QCOMPARE(table.model().GetCellText(196, 3), QStringLiteral("123,456,789"));

    QVERIFY(writeItemFile(path, table.itemFileLines()));
    QCOMPARE(TestStore::readBytes(path), bytes);
    // Nothing is left beside it: no _tmp, no backup.
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QStringLiteral("杉.itm")});
}

void CatalogStoreTest::readingRules_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("lower row of record 3") << QStringList{"5\tx\t\t100"} << 5 << 5 << QStringList{"x", "", "100"};
    QTest::newRow("row 198 changes nothing") << QStringList{"198\tx\ty\t1"} << 198 << 197 << QStringList(3);
    QTest::newRow("row -1 changes nothing") << QStringList{"-1\tx\ty\t1"} << -1 << 0 << QStringList(3);
    QTest::newRow("no number reads as row 0") << QStringList{"abc\tx\ty\t1"} << 0 << 0 << QStringList{"x", "y", "1"};
    QTest::newRow("short line empties the rest") << QStringList{"2\tx\ty\t1", "2\tz"} << 2 << 2
                                                 << QStringList{"z", "", ""};
    // The writer never leaves an empty line; one found in a file hides
    // nothing after it, so a save keeps those rows.
    QTest::newRow("rows after an empty line") << QStringList{"0\ta\t\t", "", "3\tb\t\t"} << 3 << 3
                                              << QStringList{"b", "", ""};
    // Another program stored control characters: no cell holds them.
    QTest::newRow("control characters left out")
        << QStringList{u"3\t杉\x0B板\t本\x1A\t1,\x7F""000\x00"_qs} << 3 << 3 << QStringList{"杉板", "本", "1,000"};
}

void CatalogStoreTest::readingRules()
{
    QFETCH(QStringList, lines);
    QFETCH(int, lastRow);
    QFETCH(int, row);
    QFETCH(QStringList, cells);
    CatalogItemTable table;
    QCOMPARE(table.loadItemFile(lines), lastRow);
    QStringList shown;
    for (int c = 1; c <= 3; ++c)
        shown << table.model().GetCellText(row, c);
    QCOMPARE(shown, cells);
}

void CatalogStoreTest::writingRules()
{
    TestStore store;
    const QString path = itemPath(QStringLiteral("/a/b.itm"));
    makeFile(path, "0\told\t\t\r\n");
    CatalogItemTable table;
    table.model().SetCellText(3, 1, QStringLiteral("detail"));
    table.model().SetCellText(3, 2, QStringLiteral("u"));
    table.model().SetCellText(3, 3, QStringLiteral("1,000"));
    QCOMPARE(table.itemFileLines(), QStringList{QStringLiteral("3\tdetail\tu\t1,000")});
    QVERIFY(writeItemFile(path, table.itemFileLines()));
    QCOMPARE(TestStore::readBytes(path), QByteArray("3\tdetail\tu\t1,000\r\n"));

    CatalogItemTable empty;
    QVERIFY(empty.itemFileLines().isEmpty());
    QVERIFY(writeItemFile(path, empty.itemFileLines()));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
}

void CatalogStoreTest::failedWriteIsReported()
{
    TestStore store;
    // A folder where the item file should be: the write cannot happen.
    const QString path = itemPath(QStringLiteral("/a/b.itm"));
    QVERIFY(QDir().mkpath(path));
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    QVERIFY(!writeItemFile(path, {QStringLiteral("0\tx\t\t")}));
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("項目の保存")});
    QVERIFY(QFileInfo(path).isDir());
    // Outside the catalogue nothing is written either.
    boxes.answer(IDOK);
    const QString outside = catalogRoot() + QStringLiteral("/../evil.itm");
    QVERIFY(!writeItemFile(outside, {QStringLiteral("0\tx\t\t")}));
    QVERIFY(!QFileInfo::exists(outside));
}

// Whatever hands the writer a line holding a control character (0x1A ends
// the file for the Windows computers), it is refused with a box naming the
// record, and the file stays as it was.
void CatalogStoreTest::controlCharactersAreNeverWritten()
{
    TestStore store;
    const QString path = itemPath(QStringLiteral("/a/b.itm"));
    const QByteArray before = TestStore::windowsLines({QStringLiteral("0\told\t\t")});
    makeFile(path, before);
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    QVERIFY(!writeItemFile(path, {u"0\tnew\t\t"_qs, u"5\t節\x0Bなし\t\t"_qs}));
    QCOMPARE(boxes.captions(), QStringList{QStringLiteral("項目の保存")});
    QVERIFY2(boxes.texts().first().contains(u"\n3行目　0x0B\n"_qs), qPrintable(boxes.texts().first()));
    QCOMPARE(TestStore::readBytes(path), before);
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{QStringLiteral("b.itm")});
}

void CatalogStoreTest::namesStayInside_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");   // ".itm" for an item file
    QTest::addColumn<bool>("usable");
    const QString itm = QStringLiteral(".itm");
    QTest::newRow("plain") << QStringLiteral("木材 ３ｍ") << QString() << true;
    QTest::newRow("empty") << QString() << QString() << false;
    QTest::newRow("slash") << QStringLiteral("a/b") << QString() << false;
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QString() << false;
    QTest::newRow("dot") << QStringLiteral(".") << QString() << false;
    QTest::newRow("dot dot") << QStringLiteral("..") << QString() << false;
    QTest::newRow("control character") << QStringLiteral("a\tb") << QString() << false;
    // What a Windows computer of the office could not open, as for a
    // document's number.
    QTest::newRow("no CP932 form") << QStringLiteral("分類😀") << QString() << false;
    QTest::newRow("no CP932 form, item file") << QStringLiteral("杉€") << itm << false;
    for (const char *bad : {":", "?", "*", "\"", "<", ">", "|"})
        QTest::addRow("%s", bad) << QStringLiteral("木%1材").arg(QLatin1String(bad)) << QString() << false;
    QTest::newRow("trailing blank") << QStringLiteral("木材 ") << QString() << false;
    QTest::newRow("trailing ideographic blank") << QStringLiteral("木材\u3000") << itm << false;
    QTest::newRow("trailing dot") << QStringLiteral("木材.") << QString() << false;
    QTest::newRow("leading blank") << QStringLiteral(" 木材") << itm << false;
    QTest::newRow("device name") << QStringLiteral("CON") << QString() << false;
    QTest::newRow("device name, item file") << QStringLiteral("lpt1") << itm << false;
    QTest::newRow("device name before a dot") << QStringLiteral("nul.txt") << QString() << false;
    QTest::newRow("COM10 is a name") << QStringLiteral("COM10") << itm << true;
    QTest::newRow("dot inside") << QStringLiteral("No.3") << itm << true;
    // Lengths: the file name as stored here (UTF-8, 3 bytes a kanji) must fit.
    QTest::newRow("300 Shift-JIS bytes") << QString(150, QChar(u'材')) << QString() << false;
    QTest::newRow("900 Shift-JIS bytes") << QString(450, QChar(u'材')) << itm << false;
    QTest::newRow("85 kanji category") << QString(85, QChar(u'材')) << QString() << true;
    QTest::newRow("85 kanji item file") << QString(85, QChar(u'材')) << itm << false;
    QTest::newRow("254 bytes category") << QString(254, QChar(u'a')) << QString() << true;
    QTest::newRow("254 bytes item file") << QString(254, QChar(u'a')) << itm << false;
    QTest::newRow("251 bytes item file") << QString(251, QChar(u'a')) << itm << true;
}

void CatalogStoreTest::namesStayInside()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(bool, usable);
    QCOMPARE(catalogNameProblem(name, extension).isEmpty(), usable);
    if (usable) {
        // What passes can be made.
        TestStore store;
        QVERIFY(QDir().mkpath(catalogRoot() + u'/' + name + extension));
    }
}

void CatalogStoreTest::pasteCopiesAndMoves()
{
    TestStore store;
    const QString a = itemPath(QStringLiteral("/A"));
    const QString b = itemPath(QStringLiteral("/B"));
    makeFile(a + QStringLiteral("/x.itm"), "0\tx\t\t\r\n");
    makeFile(a + QStringLiteral("/sub/y.itm"), "2\ty\t\t5\r\n");
    QVERIFY(QDir().mkpath(b));

    // A copy of a category takes everything in it; the source stays.
    QCOMPARE(pasteCatalogEntry(a, true, b, false), CatalogPaste::Done);
    QCOMPARE(TestStore::readBytes(b + QStringLiteral("/A/sub/y.itm")), QByteArray("2\ty\t\t5\r\n"));
    QVERIFY(QFileInfo::exists(a + QStringLiteral("/x.itm")));

    // A move of an item file.
    QCOMPARE(pasteCatalogEntry(a + QStringLiteral("/x.itm"), false, b, true), CatalogPaste::Done);
    QVERIFY(!QFileInfo::exists(a + QStringLiteral("/x.itm")));
    QCOMPARE(TestStore::readBytes(b + QStringLiteral("/x.itm")), QByteArray("0\tx\t\t\r\n"));

    // A move of a category into the root.
    QCOMPARE(pasteCatalogEntry(b + QStringLiteral("/A/sub"), true, catalogRoot(), true), CatalogPaste::Done);
    QVERIFY(!QFileInfo::exists(b + QStringLiteral("/A/sub")));
    QCOMPARE(TestStore::readBytes(itemPath(QStringLiteral("/sub/y.itm"))), QByteArray("2\ty\t\t5\r\n"));
}

void CatalogStoreTest::pasteRefusals()
{
    TestStore store;
    const QString a = itemPath(QStringLiteral("/A"));
    makeFile(a + QStringLiteral("/x.itm"), "0\tmine\t\t\r\n");
    makeFile(a + QStringLiteral("/sub/x.itm"), "0\tother\t\t\r\n");

    // Into itself or one of its own categories: nothing happens.
    QCOMPARE(pasteCatalogEntry(a, true, a, true), CatalogPaste::IntoItself);
    QCOMPARE(pasteCatalogEntry(a, true, a + QStringLiteral("/sub"), false), CatalogPaste::IntoItself);
    // A file of the same name at the target: both files stay.
    QCOMPARE(pasteCatalogEntry(a + QStringLiteral("/x.itm"), false, a + QStringLiteral("/sub"), true),
             CatalogPaste::Refused);
    QCOMPARE(TestStore::readBytes(a + QStringLiteral("/x.itm")), QByteArray("0\tmine\t\t\r\n"));
    QCOMPARE(TestStore::readBytes(a + QStringLiteral("/sub/x.itm")), QByteArray("0\tother\t\t\r\n"));
    // Nothing reaches outside the catalogue.
    const QString outside = QFileInfo(catalogRoot()).path();
    QCOMPARE(pasteCatalogEntry(a, true, outside, false), CatalogPaste::Failed);
    QVERIFY(!QFileInfo::exists(outside + QStringLiteral("/A")));
    // A category that is a link out of the catalogue is no place to paste
    // into (the share makes no links).
    if (TestStore::share())
        return;
    QTemporaryDir elsewhere;
    QVERIFY(QFile::link(elsewhere.path(), itemPath(QStringLiteral("/link"))));
    QCOMPARE(pasteCatalogEntry(a + QStringLiteral("/x.itm"), false, itemPath(QStringLiteral("/link")), false),
             CatalogPaste::Failed);
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

void CatalogStoreTest::pasteNeverReplacesWhatStands_data()
{
    QTest::addColumn<bool>("category");
    QTest::addColumn<bool>("move");
    QTest::addColumn<int>("unanswered");   // the first looks at the name left unanswered; -1: every one
    for (const bool category : {false, true}) {
        for (const bool move : {false, true}) {
            for (const int n : {0, 1, 2, -1}) {
                QTest::addRow("%s %s, %s", category ? "category" : "item file", move ? "moved" : "copied",
                              n < 0 ? "no look answered" : qPrintable(QStringLiteral("%1 looks unanswered").arg(n)))
                    << category << move << n;
            }
        }
    }
}

// A paste onto a name that stands in the target while the share leaves the
// first looks at that name (and below it) unanswered, or every one: what
// stood there stays byte for byte, the source too, and nothing of the paste
// is left beside them.
void CatalogStoreTest::pasteNeverReplacesWhatStands()
{
    QFETCH(bool, category);
    QFETCH(bool, move);
    QFETCH(int, unanswered);
    TestStore store;
    const QString a = itemPath(QStringLiteral("/A"));
    const QString b = itemPath(QStringLiteral("/B"));
    makeFile(a + QStringLiteral("/x.itm"), "0\tmine\t\t\r\n");
    makeFile(b + QStringLiteral("/x.itm"), "0\ttheirs\t\t\r\n");
    makeFile(a + QStringLiteral("/K/z.itm"), "0\tmy z\t\t\r\n");
    makeFile(a + QStringLiteral("/K/sub/y.itm"), "0\tmy y\t\t\r\n");
    makeFile(b + QStringLiteral("/K/w.itm"), "0\ttheir w\t\t\r\n");
    makeFile(b + QStringLiteral("/K/sub/y.itm"), "0\ttheir y\t\t\r\n");
    const QString name = category ? QStringLiteral("K") : QStringLiteral("x.itm");
    const QString source = a + u'/' + name;
    const QString dest = b + u'/' + name;
    const auto sourceBefore = treeOf(source);
    const auto destBefore = treeOf(dest);
    const QStringList besideBefore = QDir(TestStore::asStored(b)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    int looks = 0;
    int silenced = 0;
    CatalogPaste result;
    {
        const platform::FileStatusSeam::Installer silence([&](const QString &path) {
            if (path != dest && !path.startsWith(dest + u'/'))
                return 0;
            const bool silent = unanswered < 0 || looks++ < unanswered;
            silenced += silent;
            return silent ? EIO : 0;
        });
        result = pasteCatalogEntry(source, category, b, move);
    }
    // A paste that met the share's silence says so, never that the name
    // may be taken; one the file system refused says that.
    QCOMPARE(result, silenced > 0 ? CatalogPaste::Unanswered : CatalogPaste::Refused);
    QCOMPARE(treeOf(dest), destBefore);
    QCOMPARE(treeOf(source), sourceBefore);
    QCOMPARE(QDir(TestStore::asStored(b)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), besideBefore);
}

void CatalogStoreTest::failedCopyTakesAwayOnlyItsOwn_data()
{
    QTest::addColumn<bool>("othersFile");   // another computer puts a file into the copy meanwhile
    QTest::newRow("alone") << false;
    QTest::newRow("another computer's file inside") << true;
}

// A category's copy that stops halfway (the share does not answer a look at
// its last file) takes away what it made, and only that.
void CatalogStoreTest::failedCopyTakesAwayOnlyItsOwn()
{
    QFETCH(bool, othersFile);
    TestStore store;
    const QString source = itemPath(QStringLiteral("/A/K"));
    const QString b = itemPath(QStringLiteral("/B"));
    const QString dest = b + QStringLiteral("/K");
    for (const char *name : {"/a.itm", "/b.itm", "/c.itm"})
        makeFile(source + QLatin1String(name), "0\tx\t\t\r\n");
    QVERIFY(QDir().mkpath(b));
    const auto sourceBefore = treeOf(source);
    const platform::FileStatusSeam::Installer share([&](const QString &path) {
        if (othersFile && path == dest + QStringLiteral("/b.itm") && !QFileInfo::exists(dest + QStringLiteral("/other.itm")))
            makeFile(TestStore::onSecondComputer(dest + QStringLiteral("/other.itm")), "0\tother\t\t\r\n");
        return path == source + QStringLiteral("/c.itm") ? EIO : 0;
    });
    QCOMPARE(pasteCatalogEntry(source, true, b, false), CatalogPaste::Unanswered);
    QCOMPARE(treeOf(source), sourceBefore);
    QMap<QString, QByteArray> left;
    if (othersFile)
        left = {{QString(), "/"}, {QStringLiteral("/other.itm"), "0\tother\t\t\r\n"}};
    QCOMPARE(treeOf(dest), left);
}

void CatalogStoreTest::createRenameDelete()
{
    TestStore store;
    const QString a = itemPath(QStringLiteral("/A"));
    QVERIFY(createCatalogFolder(a));
    QVERIFY(!createCatalogFolder(a));   // there already
    // An item file of that name keeps its records.
    makeFile(a + QStringLiteral("/abc.itm"), "0\tkeep\t\t\r\n");
    QVERIFY(createItemFile(a + QStringLiteral("/abc.itm")));
    QCOMPARE(TestStore::readBytes(a + QStringLiteral("/abc.itm")), QByteArray("0\tkeep\t\t\r\n"));
    QVERIFY(createItemFile(a + QStringLiteral("/new.itm")));
    QCOMPARE(QFileInfo(a + QStringLiteral("/new.itm")).size(), 0);

    QCOMPARE(renameCatalogEntry(a + QStringLiteral("/abc.itm"), a + QStringLiteral("/new.itm")), CatalogPaste::Refused);
    QCOMPARE(renameCatalogEntry(a + QStringLiteral("/abc.itm"), a + QStringLiteral("/xyz.itm")), CatalogPaste::Done);

    // A category with something in it stays.
    QVERIFY(!deleteCatalogFolder(a));
    QVERIFY(deleteItemFile(a + QStringLiteral("/xyz.itm")));
    QVERIFY(deleteItemFile(a + QStringLiteral("/new.itm")));
    QVERIFY(deleteCatalogFolder(a));
    QVERIFY(!QFileInfo::exists(a));
    QVERIFY(!createCatalogFolder(catalogRoot() + QStringLiteral("/../B")));
}

QTEST_GUILESS_MAIN(CatalogStoreTest)
#include "tst_catalogstore.moc"
