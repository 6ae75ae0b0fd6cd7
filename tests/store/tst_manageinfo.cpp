// The management columns of a document row written into its year index:
// columns 15-29 only, every other byte of the index as it was.

#include "helper_store.h"
#include "store/filelock.h"
#include "store/manageinfo.h"

#include <QTest>

namespace {

// Cells are joined by tabs and the row ends in CRLF, so a test that splits the file at '\n' still
// has a '\r' at the end of each row.
QByteArray line(const QStringList &columns)
{
    return sjis::encode(columns.join(u'\t')) + "\r\n";
}

// Each cell holds its tag and its own position, such as "中-7", so a shifted or overwritten column
// shows up in a comparison. `count` must be at least 3, because cells 1 and 2 are replaced by the
// number and the year.
QStringList columns(int count, const QString &number, const QString &tag)
{
    QStringList c;
    for (int i = 0; i < count; ++i)
        c << QStringLiteral("%1-%2").arg(tag).arg(i);
    c[1] = number;
    c[2] = "2026";
    return c;
}

// The slot number is part of the value, "新0", "新1" and so on, so values written to the wrong slot
// are noticed.
QStringList manageValues(const QString &tag)
{
    QStringList m;
    for (int i = 0; i < kManageCount; ++i)
        m << QStringLiteral("%1%2").arg(tag).arg(i);
    return m;
}

// Writes an index of three rows; the middle one, `number`, may be short.
QString writeIndex(QChar letter, int middleColumns)
{
    const DocKind &kind = docKind(letter);
    const QString path = docIndexPath(kind, "2026");
    QDir().mkpath(QFileInfo(path).path());
    // The outer rows get the kind's full width and tags of their own; only the middle row varies
    // in length.
    TestStore::writeBytes(path, line(columns(kind.indexColumns, "X26-000001", "上")) +
                                    line(columns(middleColumns, "X26-000002", "中")) +
                                    line(columns(kind.indexColumns, "X26-000003", "下")));
    return path;
}

} // namespace

class ManageInfoTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheManagementColumnsChange_data();
    void onlyTheManagementColumnsChange();
    void missingNumberIsAnErrorAndWritesNothing();
    void busyIndexWritesNothing();
    void emptyLineDropsNoRow();
    void valueSets();
};

void ManageInfoTest::onlyTheManagementColumnsChange_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<int>("middleColumns");
    QTest::addColumn<QList<int>>("keptSlots");   // slots that stay as stored
    // With 31 columns, column 30 lies just past the managed range and must survive the write.
    QTest::newRow("invoice keeps its due date") << QChar(u'S') << 31 << QList<int>{};
    QTest::newRow("slip") << QChar(u'N') << 30 << QList<int>{};
    // Slots count from column 15, so 0, 2, 3 and 4 are columns 15, 17, 18 and 19.
    QTest::newRow("estimate keeps its conditions") << QChar(u'M') << 30 << QList<int>{0, 2, 3, 4};
    QTest::newRow("order keeps its conditions") << QChar(u'O') << 30 << QList<int>{0, 2, 3, 4};
    // The row ends at column 16, so columns 17 to 29 have to be created by the write.
    QTest::newRow("short row is padded") << QChar(u'S') << 17 << QList<int>{};
}

void ManageInfoTest::onlyTheManagementColumnsChange()
{
    QFETCH(QChar, letter);
    QFETCH(int, middleColumns);
    QFETCH(QList<int>, keptSlots);
    TestStore store;
    const DocKind &kind = docKind(letter);
    const QString path = writeIndex(letter, middleColumns);
    // Splitting the raw bytes is possible because no second byte of a Shift_JIS character equals
    // '\n'. Three rows give four pieces, the last one empty.
    const QList<QByteArray> before = TestStore::readBytes(path).split('\n');

    ScriptedMessageBoxes boxes;   // none: success says nothing here
    QCOMPARE(writeManageInfo(kind, "2026", "X26-000002", manageValues("新")), ManageWrite::Written);

    const QList<QByteArray> after = TestStore::readBytes(path).split('\n');
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after[0], before[0]);
    QCOMPARE(after[2], before[2]);
    // chopped(1) removes the '\r' left by the split, which would otherwise stick to the last cell.
    const QStringList was = sjis::decode(before[1]).chopped(1).split(u'\t');
    const QStringList now = sjis::decode(after[1]).chopped(1).split(u'\t');
    // A row of 17 columns grows to 30, while one of 31 stays at 31 and is not cut.
    QCOMPARE(now.size(), std::max(int(was.size()), 30));
    for (int c = 0; c < now.size(); ++c) {
        const int slot = c - kIndexManageColumn;
        const bool managed = slot >= 0 && slot < kManageCount && !keptSlots.contains(slot);
        // Column 15 is slot 0 and expects "新0", or its old text if slot 0 is kept. Column 30 is
        // slot 15, outside the range, and expects its old text.
        QCOMPARE(now[c], managed ? QStringLiteral("新%1").arg(slot) : was.value(c));
    }
}

void ManageInfoTest::missingNumberIsAnErrorAndWritesNothing()
{
    TestStore store;
    const QString path = writeIndex(u'S', 31);
    const QByteArray before = TestStore::readBytes(path);
    ScriptedMessageBoxes boxes;
    // One answer is scripted for the one error box expected below.
    boxes.answer(IDOK);
    QCOMPARE(writeManageInfo(docKind(u'S'), "2026", "X26-000009", manageValues("新")), ManageWrite::NotFound);
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY(boxes.texts().first().contains("X26-000009"));
    QVERIFY(!boxes.texts().first().contains("更新しました"));
    QCOMPARE(TestStore::readBytes(path), before);
}

void ManageInfoTest::busyIndexWritesNothing()
{
    TestStore store;
    const QString path = writeIndex(u'N', 30);
    const QByteArray before = TestStore::readBytes(path);
    QString token;
    // The test itself holds the lock during the write, and needs the token to release it
    // afterwards.
    QVERIFY(lockFile(path, &token));
    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    // The lock's retries are counted, not waited for (9.5 s otherwise).
    int lockRetries = 0;
    // The comparison adds 1 for a pause of exactly 500 ms and 0 for others; 19 such pauses make
    // the 9.5 s.
    const platform::PauseSeam::Installer noWaits([&](int ms) { lockRetries += ms == 500; });
    QCOMPARE(writeManageInfo(docKind(u'N'), "2026", "X26-000002", manageValues("新")), ManageWrite::Failed);
    QCOMPARE(boxes.captions(), QStringList{"処理中"});
    QCOMPARE(boxes.texts().first(),
             QString("他の人が処理中につき、管理項目の書込みが出来ません、\nしばらくお待ち下さい・・・・・"));
    QCOMPARE(lockRetries, 19);
    // Releasing with the original token also checks that the failed write left this lock in place.
    QVERIFY(unlockFile(path, token));
    QCOMPARE(TestStore::readBytes(path), before);
}

void ManageInfoTest::emptyLineDropsNoRow()
{
    TestStore store;
    const QString path = writeIndex(u'S', 31);
    QByteArray bytes = TestStore::readBytes(path);
    // This is the offset just after the first row's CRLF, so the inserted CRLF forms an empty line
    // between rows one and two. The target is row three, which the write can reach only by getting
    // past that line.
    const int second = bytes.indexOf("\r\n") + 2;
    bytes.insert(second, "\r\n");
    TestStore::writeBytes(path, bytes);
    ScriptedMessageBoxes boxes;
    QCOMPARE(writeManageInfo(docKind(u'S'), "2026", "X26-000003", manageValues("新")), ManageWrite::Written);
    const QString text = sjis::decode(TestStore::readBytes(path));
    QVERIFY(text.contains("X26-000001"));
    QVERIFY(text.contains("X26-000002"));
    // No original cell contains 新, so finding "新6" proves that the new values arrived.
    QVERIFY(text.contains("新6"));
}

void ManageInfoTest::valueSets()
{
    QCOMPARE(submitStates(false).size(), 5);
    QCOMPARE(submitStates(true).size(), 13);
    QCOMPARE(submitStates(true).at(5), QString("差額請求 /紙 /表紙なし"));
    QCOMPARE(submitStates(true).at(12), QString("再請求 /PDF /表紙あり"));
    // Indexes 4 and 5 are the two sides of the border: the short list has entries 0 to 4, and the
    // long one adds 5 to 12.
    QVERIFY(!isAdditionalBilling(4) && isAdditionalBilling(5) && isAdditionalBilling(12));
}

QTEST_GUILESS_MAIN(ManageInfoTest)
#include "tst_manageinfo.moc"
