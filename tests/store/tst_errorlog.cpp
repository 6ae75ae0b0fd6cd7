// The error log: one file per record, named by Japan time.
#include "store/errorlog.h"
#include "store/workfolders.h"

#include "platform/core/fileops.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <QRegularExpression>

#include <cerrno>
#include <memory>
#include <optional>

// Exercises writeErrorLog and errorLogFileName against a real temporary directory standing in for
// the documents folder. Qt Test runs init and cleanup around every test function and every data
// row, so each case starts with freshly created work folders and an empty log. Tests that depend
// on the time install a fixed clock, write a record, then read the folder named by
// workPaths().error back from disk. The failure tests also check that no message box appears and
// that a warning is logged.
class TestErrorLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nameIsJapanTime_data();
    void nameIsJapanTime();
    void contentIsExactlyTheTextWithCrLf();
    void sameMillisecondKeepsBothRecords();
    void missingFolderDropsSilently();
    void aRecordTheDiskFailsIsWholeOrAbsent_data();
    void aRecordTheDiskFailsIsWholeOrAbsent();

private:
    // Declared before m_documents, so it is destroyed after it and the directory outlives the seam
    // that points into it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::optional<platform::DocumentsFolderSeam::Installer> m_documents;
    // Sorted by name and read afresh on each call; tests rely on that order when they index the
    // result.
    QStringList logs() const { return QDir(workPaths().error).entryList(QDir::Files, QDir::Name); }
};

void TestErrorLog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Must precede setupWorkFolders, so that the work folders are set up under the temporary
    // directory.
    m_documents.emplace(m_dir->path());
    ScriptedMessageBoxes boxes;
    QVERIFY(setupWorkFolders());
    QVERIFY(createDataFolders());
}

void TestErrorLog::cleanup()
{
    // Undoes init in reverse: the paths and the seam are dropped before the directory they refer
    // to is deleted.
    resetWorkPaths();
    m_documents.reset();
    m_dir.reset();
}

void TestErrorLog::nameIsJapanTime_data()
{
    QTest::addColumn<QDateTime>("utc");
    QTest::addColumn<QString>("name");
    // Japan is nine hours ahead of UTC, so 23:30 on 31 December becomes 08:30 on 1 January and the
    // day, month and year all carry.
    QTest::newRow("new year carry") << QDateTime(QDate(2026, 12, 31), QTime(23, 30, 0, 123), Qt::UTC)
                                    << "2027_0101_083000_123.err";
    QTest::newRow("midnight UTC") << QDateTime(QDate(2026, 12, 13), QTime(0, 0, 0, 0), Qt::UTC)
                                  << "2026_1213_090000_000.err";
    QTest::newRow("example") << QDateTime(QDate(2026, 12, 13), QTime(6, 30, 12, 45), Qt::UTC)
                             << "2026_1213_153012_045.err";
}

void TestErrorLog::nameIsJapanTime()
{
    QFETCH(QDateTime, utc);
    QFETCH(QString, name);
    QCOMPARE(errorLogFileName(utc), name);
    // The installer has to stay in scope until the record is written. The name is thus checked
    // twice, from the function directly and from the file on disk.
    const platform::ClockSeam::Installer clock([utc] { return utc; });
    writeErrorLog(u"x"_qs);
    QCOMPARE(logs(), QStringList{name});
}

void TestErrorLog::contentIsExactlyTheTextWithCrLf()
{
    writeErrorLog(u"請求書tmp->inxへの、リネームに失敗しました [ Rename(tmp->inx) ]\nCDlgSeikyuE::writeSkIndexFile\n末尾"_qs);
    const QStringList files = logs();
    // QCOMPARE returns from the test on a mismatch, which keeps files[0] below from indexing an
    // empty list.
    QCOMPARE(files.size(), 1);
    QFile f(workPaths().error + u'/' + files[0]);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The four bytes are the Shift-JIS form of the last two characters, so this checks the
    // encoding as well as the ending.
    QVERIFY(bytes.endsWith("\r\n\x96\x96\x94\xf6"));  // 末尾, no line end added
    // The text holds two bare line feeds, and each must come out as one CR LF pair.
    QCOMPARE(bytes.count("\r\n"), 2);
    QVERIFY(!bytes.contains("\n\n"));
}

void TestErrorLog::sameMillisecondKeepsBothRecords()
{
    const QDateTime t(QDate(2026, 12, 13), QTime(6, 30, 12, 45), Qt::UTC);
    const platform::ClockSeam::Installer clock([t] { return t; });
    writeErrorLog(u"first"_qs);
    writeErrorLog(u"second"_qs);
    const QStringList files = logs();
    QCOMPARE(files.size(), 2);
    QStringList contents;
    for (const QString &name : files) {
        QFile f(workPaths().error + u'/' + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        contents << QString::fromLatin1(f.readAll());
    }
    // Contents were gathered in name order, so the second record's name must also sort after the
    // first's.
    QCOMPARE(contents, (QStringList{u"first"_qs, u"second"_qs}));
    QCOMPARE(files[0], u"2026_1213_153012_045.err"_qs);
}

void TestErrorLog::missingFolderDropsSilently()
{
    ScriptedMessageBoxes boxes;
    QVERIFY(QDir(workPaths().error).removeRecursively());
    // Qt Test fails the case if this warning never arrives, and the pattern requires the lost text
    // to be in it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("record not written.*lost")));
    writeErrorLog(u"lost"_qs);
    QVERIFY(boxes.boxes.isEmpty());
    // The writer must not recreate the folder either.
    QVERIFY(!QDir(workPaths().error).exists());
}

void TestErrorLog::aRecordTheDiskFailsIsWholeOrAbsent_data()
{
    QTest::addColumn<int>("step");   // platform::WriteStep
    QTest::addColumn<int>("error");
    QTest::newRow("write: disk full") << int(platform::WriteStep::Write) << ENOSPC;
    QTest::newRow("write: share's write-back error") << int(platform::WriteStep::Write) << EIO;
    QTest::newRow("fsync: write-back error") << int(platform::WriteStep::Fsync) << EIO;
    QTest::newRow("close: write-back error") << int(platform::WriteStep::Close) << EIO;
}

// A record whose write, flush to disk or close fails leaves no file, empty
// or cut short, in the log; only stderr can hear of it. The next record,
// the disk well again, is written whole.
void TestErrorLog::aRecordTheDiskFailsIsWholeOrAbsent()
{
    QFETCH(int, step);
    QFETCH(int, error);
    ScriptedMessageBoxes boxes;
    {
        // The fault lasts only for this block, so the later write meets a working disk.
        const FailingWrites fault(platform::WriteStep(step), error);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("record not written.*lost record")));
        writeErrorLog(u"lost record"_qs);
        QCOMPARE(fault.failed, 1);
    }
    // Wider than logs(): hidden files and subfolders count too, so a leftover temporary file would
    // fail here.
    QCOMPARE(QDir(workPaths().error).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(boxes.boxes.isEmpty());
    writeErrorLog(u"next record"_qs);
    const QStringList files = logs();
    QCOMPARE(files.size(), 1);
    QFile f(workPaths().error + u'/' + files[0]);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("next record"));
}

QTEST_GUILESS_MAIN(TestErrorLog)
#include "tst_errorlog.moc"
