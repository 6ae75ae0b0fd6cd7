// Several computers, played by several processes with their own computer
// names, number and save documents into one year index at the same time;
// some are killed in the middle of a save.
//
// The test executable starts copies of itself with "--child": each child is
// one computer that saves invoices through the store's save routine (the
// number proposed when the document starts, then the save, which takes the
// index lock and draws the next free number when it is taken), and prints
// "SAVED <number>" after each save, "FAILED <text>" after a save it was
// told had failed, "REFUSED <text>" after one refused for want of a number,
// and its waits at the end. Told that a save may be stored,
// it looks for its document in the index before it saves again, as the
// message asks, and counts it saved when it is there. Registered a second
// time, the test runs on a real SMB share, the computers split between its
// two mounts.
#include "store/commonmdb.h"
#include "store/docstore.h"
#include "store/filelock.h"
#include "store/sharedfile.h"

#include "helper_holder.h"
#include "helper_store.h"

#include "platform/core/fileops.h"
#include "platform/core/profile.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const QString kYear = QStringLiteral("2026");

// The item of invoice i of a computer: its item file says whose it is.
QString itemText(const QString &computer, int i) { return u"品目%1-%2"_qs.arg(computer).arg(i); }

// The kind the computers save: invoices, statements or orders (a data
// column of the concurrent saves; a child is told by SOLBECK_TEST_KIND).
QChar g_letter = u'S';

// Invoice i of a computer. Its row has 31 fields; the last one (the due
// date) closes the row so that a torn line can never pass for a whole one.
Document invoice(const QString &number, const QString &computer, int i)
{
    Document d = newDocument(docKind(u'S'));
    d.number = number;
    d.year = kYear;
    d.date = u"12月13日"_qs;
    d.staff = computer;
    d.customer = u"得意先ソ表%1"_qs.arg(i);
    d.honorific = u"様"_qs;
    d.subject = u"件名　能登"_qs;
    d.amount = u"1,000"_qs;
    d.tax = u"100"_qs;
    d.lineTotal = u"1,100"_qs;
    d.rate = u"10"_qs;
    d.taxMode = 0;
    d.costTotal = u"0"_qs;
    d.discount = u"0"_qs;
    d.margin = u"0.0"_qs;
    d.remarks = u"<><><>0"_qs;
    d.manage = QStringList(kManageCount, QString());
    d.manage[0] = u"0"_qs;  // what every invoice save fills in
    d.manage[kManageSubmit] = kNotSubmitted;
    d.manage[2] = u"未収"_qs;
    d.dueDate = u"END-%1-%2"_qs.arg(computer).arg(i);
    d.items = {{0, {itemText(computer, i), u"1"_qs, u"式"_qs, u"1,000"_qs, u"1,000"_qs}}};
    return d;
}

// Receipt i of a computer: one line of Re2026.inx, no item file; its last
// breakdown line closes the row.
Document receiptOf(const QString &number, const QString &computer, int i)
{
    Document d = newDocument(docKind(u'R'));
    d.number = number;
    d.year = kYear;
    d.date = u"12月13日"_qs;
    d.staff = computer;
    d.customer = u"宛名ソ表%1"_qs.arg(i);
    d.amount = u"1,100"_qs;
    d.subject = u"但書　能登"_qs;
    d.breakdown[3] = u"END-%1-%2"_qs.arg(computer, QString::number(i));
    return d;
}

const QRegularExpression kReceiptPattern(QStringLiteral(
    "^0\\t(?<number>R\\d\\d-\\d{6,8})\\t2026\\t12月13日\\t宛名ソ表(?<i>\\d+)\\t1,100\\t但書　能登\\t(?<pc>PC\\d)"
    "\\t\\t\\t\\tEND-\\k<pc>-\\k<i>\\tまだ\\t\\t$"));

// Statement i of a computer: its statement item names it, and the fixed
// blank of the last column closes the row.
Document statement(const QString &number, const QString &computer, int i)
{
    Document d = newDocument(docKind(u'D'));
    d.number = number;
    d.year = kYear;
    d.referenceKind = u"請求"_qs;
    d.referenceNumber = u"S26-121301"_qs;
    d.customer = u"得意先ソ表%1"_qs.arg(i);
    d.subject = u"件名　能登"_qs;
    d.lineTotal = u"1,100"_qs;
    d.taxMode = 0;
    d.manage[kManageSubmit] = kNotSubmitted;
    d.costTotal = u"0"_qs;
    d.margin = u"0.0"_qs;
    d.itemText = u"END-%1-%2"_qs.arg(computer).arg(i);
    d.staff = computer;
    d.items = {{0, {itemText(computer, i), u"1"_qs, u"式"_qs, u"1,100"_qs, u"1,100"_qs}}};
    return d;
}

// Order i of a computer: an invoice's fields in an order row, its last
// ManageInfo closing the row.
Document order(const QString &number, const QString &computer, int i)
{
    Document d = invoice(number, computer, i);
    d.letter = u'O';
    d.manage = QStringList(kManageCount, QString());
    d.manage[kManageSubmit] = kNotSubmitted;
    d.manage[kManageCount - 1] = d.dueDate;
    d.dueDate.clear();
    return d;
}

Document document(const QString &number, const QString &computer, int i)
{
    if (g_letter == u'R')
        return receiptOf(number, computer, i);
    if (g_letter == u'O')
        return order(number, computer, i);
    return g_letter == u'D' ? statement(number, computer, i) : invoice(number, computer, i);
}

QString indexRow(const QString &number, const QString &computer, int i)
{
    return rowFromDocument(invoice(number, computer, i)).line();
}

// A whole row of the kind: its number, its computer and its document.
const QRegularExpression &rowPattern()
{
    static const QRegularExpression invoices(QStringLiteral(
        "^0\\t(?<number>[A-Z]\\d\\d-\\d{4}\\d{2,4})\\t2026\\t12月13日\\t(?<pc>PC\\d)\\t得意先ソ表(?<i>\\d+)\\t様\\t"
        "件名　能登\\t1,000\\t100\\t1,100\\t10\\t0#0#0#0\\t0\\.0\\t<><><>0\\t0\\tまだ\\t未収(\\t){13}END-\\k<pc>-\\k<i>$"));
    static const QRegularExpression statements(QStringLiteral(
        "^2026\\t(?<number>[A-Z]\\d\\d-\\d{4}\\d{2,4})\\t請求S26-121301\\t得意先ソ表(?<i>\\d+)\\t件名　能登\\t1,100\\t0\\t"
        "まだ\\t0\\t0\\.0\\tEND-(?<pc>PC\\d)-\\k<i>\\t\\t\\k<pc>\\t0\\t $"));
    // Orders: the flags "tax,form,own" and the margin before its grave accent.
    static const QRegularExpression orders(QStringLiteral(
        "^0,0,1\\t(?<number>[A-Z]\\d\\d-\\d{4}\\d{2,4})\\t2026\\t12月13日\\t(?<pc>PC\\d)\\t得意先ソ表(?<i>\\d+)\\t様\\t"
        "件名　能登\\t1,000\\t100\\t1,100\\t10\\t0#0#0#0\\t0\\.0`\\t<><><>0\\t\\tまだ(\\t){13}END-\\k<pc>-\\k<i>$"));
    if (g_letter == u'O')
        return orders;
    if (g_letter == u'R')
        return kReceiptPattern;
    return g_letter == u'D' ? statements : invoices;
}

QString kindIndex() { return docIndexPath(docKind(g_letter), kYear); }

// --- the child: one computer saving documents --------------------------------

int fail(const char *what)
{
    std::fprintf(stderr, "CHILD FAILED: %s\n", what);
    return 3;
}

// --child <documents folder> <saves> <stop file> [<hold after>]
// With <hold after>, the computer stops for good in its next save after that
// many, holding the index lock with half its temporary file written: the
// parent kills it there.
int runChild(const QStringList &args)
{
    if (args.size() < 5)
        return fail("arguments");
    const QString docs = args[2];
    const int saves = args[3].toInt();
    const QString stopFile = args[4];
    const int holdAfter = args.size() > 5 ? args[5].toInt() : -1;

    const platform::DocumentsFolderSeam::Installer documents(docs);
    // A computer whose clock runs ahead of the others' and the server's.
    const int ahead = qEnvironmentVariableIntValue("SOLBECK_TEST_CLOCK_AHEAD");
    std::optional<platform::ClockSeam::Installer> skew;
    if (ahead != 0)
        skew.emplace([ahead] { return QDateTime::currentDateTimeUtc().addSecs(ahead); });
    // Busy boxes are answered at once and the user saves again; so after a
    // failed save; any other box is a failure.
    QString unexpected;
    QString failure;
    QString refusal;  // the day's numbers said to be all used
    QString noStore;  // the start-up did not find the shared data store
    const platform::MessageBoxSeam::Installer boxes([&](const platform::MessageBoxRequest &r) {
        if (r.caption == u"作業場所の確認"_qs || r.caption == u"個人フォルダの参照"_qs) {
            noStore = r.caption + u": "_qs + QString(r.text).replace(u'\n', u' ');
            return int(IDNO);
        }
        // The share did not answer the start-up's looks for seconds: its user
        // tries again.
        if (r.caption == u"共有フォルダの確認"_qs) {
            std::printf("NOANSWER\n");
            std::fflush(stdout);
            return int(IDRETRY);
        }
        if (r.caption == u"システム障害回避"_qs)
            failure = r.text;
        else if (r.caption == numbersExhaustedCaption())
            refusal = r.text;
        else if (r.caption != u"処理中"_qs)
            unexpected = r.caption + u": "_qs + r.text;
        return int(IDOK);
    });
    // Shorter waits between lock attempts (half a second each); the
    // processes stay concurrent. The short waits for a share to settle stay
    // as they are: a sanitizer build on a share needs all of their time.
    const platform::PauseSeam::Installer shortPauses(
        [](int ms) { QThread::msleep(ms >= 500 ? ms / 10 : ms); });
    // A loaded share may not answer the start-up's look for the data store
    // for seconds: the computer is told that the shared folder holds none (or
    // cannot be reached) and would work in its personal folder, its saves
    // apart from the office's. Its user answers いいえ, ends the program and
    // starts it again a moment later.
    for (int startups = 1;; ++startups) {
        noStore.clear();
        if (!setupWorkFolders() || !createDataFolders())
            return fail("data store");
        if (noStore.isEmpty())
            break;
        std::printf("NOSTORE %s\n", qPrintable(noStore));
        std::fflush(stdout);
        if (startups >= 30)
            return fail(qPrintable(u"the shared data store stays out of reach: "_qs + noStore));
        QThread::sleep(1);
    }
    const QString computer = workPaths().computerName;
    if (const QString kind = qEnvironmentVariable("SOLBECK_TEST_KIND"); !kind.isEmpty())
        g_letter = kind.front();
    const DocKind &kind = docKind(g_letter);
    const QString inx = kindIndex();

    // A computer started again after it was killed goes on with its next
    // document.
    int i = qEnvironmentVariableIntValue("SOLBECK_TEST_FIRST");
    // Stops for good just before the index is replaced, lock held and its
    // temporary file half written, once `holdAfter` saves are done.
    const DocWriteSeam::Installer hold([&](DocWrite write, const QString &path) {
        if (write != DocWrite::IndexFile || i != holdAfter)
            return true;
        const QByteArray half = TestStore::readBytes(path).left(4000);
        QFile tmp(getTmpPath(path) + u'.' + lockToken(path));
        if (!tmp.open(QIODevice::WriteOnly) || tmp.write(half) != half.size() || !tmp.flush())
            std::exit(fail("half a temporary file"));
        std::printf("HOLDING\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(10);
    });

    while (i < saves && !QFile::exists(stopFile)) {
        // The number proposed when the new document starts, without a lock.
        const std::optional<QString> number = proposeDocumentNumber(kind, kYear);
        if (!number)
            return fail(qPrintable(u"no number proposed: "_qs + unexpected));
        Document doc = document(*number, computer, i);
        failure.clear();
        refusal.clear();
        const DocSaveResult r = saveDocument(doc, DocStoredState{false, kYear, *number});
        if (r.ok()) {
            std::printf("SAVED %s\n", qPrintable(r.number));
            std::fflush(stdout);
            ++i;
            continue;
        }
        if (r.status != DocSaveStatus::Failed || !unexpected.isEmpty())
            return fail(qPrintable(u"save refused: "_qs + unexpected));
        // Busy: the user saves again. Told that the save failed (or that the
        // index was restored), or that the day has no number left: the same.
        if (!refusal.isEmpty()) {
            std::printf("REFUSED %s\n", qPrintable(QString(refusal).replace(u'\n', u' ')));
            std::fflush(stdout);
        }
        if (!failure.isEmpty()) {
            std::printf("FAILED %s\n", qPrintable(failure));
            std::fflush(stdout);
        }
        // Told that the save may be stored (another computer took the index
        // over meanwhile): the user looks in the list first, as the message
        // asks, and saves again only when the document is not there.
        if (failure == yearIndexTexts(kind.name, QString()).takenOverUnsure.text) {
            QList<IndexRow> rows;
            IndexRead read = IndexRead::Busy;
            while (read == IndexRead::Busy && !QFile::exists(stopFile))
                read = readYearIndex(kind, kYear, rows);
            const QString mark = u"END-%1-%2\t"_qs.arg(computer).arg(i);
            const auto found = std::find_if(rows.cbegin(), rows.cend(),
                                            [&](const IndexRow &row) { return (row.line() + u'\t').contains(mark); });
            if (found != rows.cend()) {
                std::printf("SAVED %s\n", qPrintable(found->number()));
                std::fflush(stdout);
                ++i;
            }
            continue;
        }
    }
    const SharedFileCounts counts = sharedFileCounts();
    std::printf("WAITS %d %d\n", counts.renameRetries, counts.readWaits);
    std::fflush(stdout);
    if (!unexpected.isEmpty())
        return fail(qPrintable(unexpected));
    return 0;
}

// --- the parent ----------------------------------------------------------------

// The parent waits for the computers as long as they get on, never for a
// fixed time: a machine loaded by other work (a parallel build beside the
// suite) slows every save down many times over, but a correct program still
// moves. Progress is what the computers print (each save they finish) and a
// computer ending; one that does neither for two minutes is stuck, as no
// save takes that long however busy the machine.
constexpr qint64 kStuckMs = 120000;

// Calls `step` (which waits a moment and tells whether anything moved) until
// `done()`; FALSE once nothing has moved for kStuckMs.
template <typename Done, typename Step>
bool waitWhileMoving(Done done, Step step)
{
    QElapsedTimer still;
    still.start();
    while (!done()) {
        if (step())
            still.restart();
        else if (still.elapsed() > kStuckMs)
            return false;
    }
    return true;
}

// Waits for a process to end (one that has ended already counts) while it
// prints on; what it prints stays for the caller to read.
bool finish(QProcess &p)
{
    return waitWhileMoving([&] { return p.state() == QProcess::NotRunning; }, [&] {
        const qint64 before = p.bytesAvailable();
        p.waitForFinished(100);
        return p.bytesAvailable() != before;
    });
}

struct Computer {
    std::unique_ptr<QProcess> process;
    QByteArray output;
    int n = 0;             // which computer (a killed one is started again as another Computer)
    bool killed = false;
    bool endedWell() const
    {
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    }
    QStringList saved() const { return linesAfter("SAVED "); }
    int failed() const { return int(linesAfter("FAILED ").size()); }
    int refused() const { return int(linesAfter("REFUSED ").size()); }
    int startupsWithoutStore() const { return int(linesAfter("NOSTORE ").size()); }
    int startupsUnanswered() const { return int(linesAfter("NOANSWER").size()); }
    // Rename retries and read waits.
    std::pair<int, int> waits() const
    {
        const QStringList w = linesAfter("WAITS ").value(0).split(u' ');
        return {w.value(0).toInt(), w.value(1).toInt()};
    }
    QStringList linesAfter(const char *tag) const
    {
        QStringList out;
        for (const QByteArray &line : output.split('\n')) {
            if (line.startsWith(tag))
                out << QString::fromUtf8(line.mid(qstrlen(tag)));
        }
        return out;
    }
};

class Office
{
public:
    explicit Office(TestStore &store) : m_store(store)
    {
        m_stopFile = store.path(u"STOP"_qs);
    }

    // A computer with its own profile pointing at the shared data root (on
    // the share, every second computer through the other mount).
    void start(int n, int saves, int holdAfter = -1, int first = 0, int clockAhead = 0)
    {
        const QString docs = m_store.path(u"pc%1/Documents"_qs.arg(n));
        QDir().mkpath(docs + u"/ソルベック"_qs);
        IniProfile profile(docs + u"/ソルベック/CommonPath.ini"_qs);
        const QString root = getParentPath(workPaths().dataFolder);
        profile.writeString(kSecSet, u"ReceptF"_qs, n % 2 ? TestStore::onSecondComputer(root) : root);

        Computer c;
        c.n = n;
        c.process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"SOLBECK_COMPUTERNAME"_qs, u"pc%1"_qs.arg(n));  // upper-cased by the platform
        env.insert(u"SOLBECK_TEST_FIRST"_qs, QString::number(first));
        env.insert(u"SOLBECK_TEST_KIND"_qs, QString(g_letter));
        env.insert(u"SOLBECK_TEST_CLOCK_AHEAD"_qs, QString::number(clockAhead));
        c.process->setProcessEnvironment(env);
        c.process->setProgram(QCoreApplication::applicationFilePath());
        QStringList args = {u"--child"_qs, docs, QString::number(saves), m_stopFile};
        if (holdAfter >= 0)
            args << QString::number(holdAfter);
        c.process->setArguments(args);
        c.process->start();
        // A program that cannot start says so at once; a busy machine only
        // starts it late.
        QVERIFY(c.process->waitForStarted(-1));
        computers.push_back(std::move(c));
    }

    // Waits until the computer has printed the tag, or has ended, while the
    // office gets on.
    bool waitFor(Computer &c, const char *tag)
    {
        waitWhileMoving([&] { return c.output.contains(tag) || c.process->state() == QProcess::NotRunning; },
                        [&] {
                            c.process->waitForReadyRead(100);
                            return readOutput();
                        });
        readOutput();
        return c.output.contains(tag);
    }

    // Waits until every computer has ended by itself, while they get on.
    bool stopAllWhenDone()
    {
        const bool ended = waitWhileMoving([&] { return running() == 0; }, [&] { return waitAMoment(); });
        readOutput();
        return ended;
    }

    bool stopAll()
    {
        TestStore::writeBytes(m_stopFile, "stop");
        const bool ended = waitWhileMoving([&] { return running() == 0; }, [&] { return waitAMoment(); });
        readOutput();
        QFile::remove(m_stopFile);
        return ended;
    }

    std::vector<Computer> computers;

private:
    int running() const
    {
        return int(std::count_if(computers.begin(), computers.end(),
                                 [](const Computer &c) { return c.process->state() != QProcess::NotRunning; }));
    }

    // Takes in what every computer has printed; TRUE when anything came.
    bool readOutput()
    {
        bool came = false;
        for (Computer &c : computers) {
            const QByteArray more = c.process->readAllStandardOutput();
            came = came || !more.isEmpty();
            c.output += more;
        }
        return came;
    }

    // Waits a moment for the running computers; TRUE when one printed
    // something or ended meanwhile.
    bool waitAMoment()
    {
        const int before = running();
        for (Computer &c : computers) {
            if (c.process->state() != QProcess::NotRunning)
                c.process->waitForReadyRead(running() > 1 ? 10 : 100);
        }
        const bool came = readOutput();
        return came || running() != before;
    }

    TestStore &m_store;
    QString m_stopFile;
};

// Reads the index as stored and checks every line. Gives the numbers.
QStringList checkIndex(const QString &inx)
{
    const QByteArray bytes = TestStore::readBytes(TestStore::asStored(inx));
    bool clean = false;
    const QString text = sjis::decode(bytes, &clean);
    [&] {
        QVERIFY2(clean, "the index is not whole Shift-JIS");
        QVERIFY(text.endsWith(u"\r\n"_qs));
    }();
    QStringList numbers;
    const QStringList lines = text.left(text.size() - 2).split(u"\r\n"_qs);
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = rowPattern().match(line);
        [&] { QVERIFY2(m.hasMatch(), qPrintable(u"torn or foreign row: "_qs + line.left(80))); }();
        numbers << m.captured(u"number");
    }
    return numbers;
}


bool hasDuplicates(QStringList numbers)
{
    numbers.sort();
    return std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end();
}

} // namespace

class TestStoreConcurrency : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SOLBECK_SHARE_INIT(m_share); }
    void cleanupTestCase()
    {
        TestStore::useShare(nullptr);
        m_share.reset();
    }
    void init() { g_letter = u'S'; }
    void concurrentSavesNeverShareANumberNorLoseARow_data();
    void concurrentSavesNeverShareANumberNorLoseARow();
    void computersStartingTogetherAllStart();
    void computerThatJustLookedDrawsAFreshNumber();
    void killedWriterNeverTearsTheIndex();
    void receiptSavesShareOneYearFile();
    void takeoverAmidASaveLosesNoAcknowledgedSave_data();
    void takeoverAmidASaveLosesNoAcknowledgedSave();
    void stalledItemFileRenameLosesNoAcknowledgedSave_data();
    void stalledItemFileRenameLosesNoAcknowledgedSave();
    void secondBreakerLeavesTheFreshLockAlone();

private:
    std::unique_ptr<SambaShare> m_share;
};

namespace {

// What killed or stalled writers left in a folder: writer temporaries and
// lock folders, as stored.
QStringList leftoversIn(const QString &folder)
{
    const auto look = [&] {
        QStringList left;
        const QDir dir(TestStore::asStored(folder));
        for (const QString &name : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (isWriterTemporary(name) || name.endsWith(u"_lock"_qs))
                left << name;
        }
        return left;
    };
    QStringList left = look();
    if (!TestStore::share())
        return left;
    // The share's client may hold a removed entry open for a while, and the
    // server removes it at that close, as late as a loaded machine lets the
    // client run: look again as long as entries keep going.
    waitWhileMoving([&] { return left.isEmpty(); }, [&] {
        QThread::msleep(100);
        const QStringList now = look();
        return std::exchange(left, now) != now;
    });
    return left;
}

// The acknowledged documents whose item file is missing or holds another
// save's items (the row names its computer and document in its staff and
// due-date columns; the item text says the same).
QStringList lostItemFiles(const QString &inx, const QStringList &acknowledged)
{
    if (docKind(g_letter).itemExt.isEmpty())
        return {};
    QHash<QString, QString> expected;   // number -> item text
    const QString text = sjis::decode(TestStore::readBytes(TestStore::asStored(inx)));
    for (const QString &line : text.split(u"\r\n"_qs, Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = rowPattern().match(line);
        if (m.hasMatch())
            expected.insert(m.captured(u"number"), itemText(m.captured(u"pc"), m.captured(u"i").toInt()));
    }
    QStringList lost;
    for (const QString &number : acknowledged) {
        const QByteArray items =
            TestStore::readBytes(TestStore::asStored(docItemPath(docKind(g_letter), kYear, number)));
        if (!sjis::decode(items).startsWith(u"0\t"_qs + expected.value(number, u"?"_qs) + u'\t'))
            lost << number;
    }
    return lost;
}

// The item files of the index's year folder, as stored, that no row names.
QStringList itemFilesWithoutRow(const QString &inx)
{
    const QString ext = docKind(g_letter).itemExt;
    if (ext.isEmpty())
        return {};
    const QStringList rows = checkIndex(inx);
    const QSet<QString> named(rows.begin(), rows.end());
    QStringList rowless;
    for (const QString &name : QDir(TestStore::asStored(getParentPath(inx))).entryList(QDir::Files)) {
        if (name.endsWith(ext) && !named.contains(name.chopped(ext.size())))
            rowless << name;
    }
    return rowless;
}

} // namespace

void TestStoreConcurrency::concurrentSavesNeverShareANumberNorLoseARow_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::newRow("invoices") << QChar(u'S');
    QTest::newRow("statements") << QChar(u'D');
    QTest::newRow("orders") << QChar(u'O');
    QTest::newRow("receipts") << QChar(u'R');
}

void TestStoreConcurrency::concurrentSavesNeverShareANumberNorLoseARow()
{
    QFETCH(QChar, letter);
    g_letter = letter;
    TestStore store;
    const QString inx = kindIndex();
    const QString stored = TestStore::asStored(inx);
    const bool share = TestStore::share() != nullptr;
    Office office(store);
    // A save through the share's client takes some 130 ms, so the share gets
    // 8 computers x 15 saves here; SOLBECK_TEST_SAVES=60 makes it the full
    // day of 480 documents (serials 01-99 and 100-480), about a minute.
    const int kComputers = qEnvironmentVariableIntValue("SOLBECK_TEST_COMPUTERS") > 0
                               ? qEnvironmentVariableIntValue("SOLBECK_TEST_COMPUTERS")
                               : share ? 8 : 4;
    const int kSaves = qEnvironmentVariableIntValue("SOLBECK_TEST_SAVES") > 0
                           ? qEnvironmentVariableIntValue("SOLBECK_TEST_SAVES")
                           : share ? 15 : 30;
    // SOLBECK_TEST_KILLS=k kills computers k times at random moments, each
    // started again to go on with its next document. A computer killed while
    // it holds the lock holds every other up for the minute until its lock is
    // stale, so CI runs none.
    const int kKills = qEnvironmentVariableIntValue("SOLBECK_TEST_KILLS");
    // Computer 1's clock runs 90 s ahead of the others' and the server's: it
    // must neither break a young lock nor lose anyone's save.
    constexpr int kAhead = 90;
    QElapsedTimer clock;
    clock.start();
    for (int n = 1; n <= kComputers; ++n)
        office.start(n, kSaves, -1, 0, n == 1 ? kAhead : 0);

    // Meanwhile a reader without the lock (as the number proposal reads)
    // finds the index whole every time, once it exists. On a local disk it
    // is never missing either; a share's client replaces in two steps, so
    // there it may be gone for a moment.
    int reads = 0, missing = 0, kills = 0;
    bool seen = false;
    QRandomGenerator random(20261214);
    const int kTotal = kComputers * kSaves;
    const auto savedBy = [&](int n) {
        int saved = 0;
        for (Computer &c : office.computers) {
            c.output += c.process->readAllStandardOutput();
            saved += c.n == n ? int(c.saved().size()) : 0;
        }
        return saved;
    };
    const auto running = [&] {
        QCoreApplication::processEvents();  // takes note of ended processes
        for (const Computer &c : office.computers) {
            if (c.process->state() != QProcess::NotRunning)
                return true;
        }
        return false;
    };
    while (running()) {
        if (kills < kKills) {
            int total = 0;
            for (int n = 1; n <= kComputers; ++n)
                total += savedBy(n);
            // Kills spread over the day, at random computers.
            if (total >= (kills + 1) * kTotal / (kKills + 1)) {
                Computer &victim = office.computers[random.bounded(int(office.computers.size()))];
                if (victim.process->state() != QProcess::NotRunning) {
                    QThread::msleep(random.bounded(20));
                    victim.process->kill();
                    QVERIFY(finish(*victim.process));
                    victim.killed = true;
                    ++kills;
                    const int done = savedBy(victim.n);
                    if (done < kSaves)   // documents done..kSaves-1
                        office.start(victim.n, kSaves, -1, done, victim.n == 1 ? kAhead : 0);
                }
            }
        }
        const QByteArray bytes = TestStore::readBytes(stored);
        if (bytes.isEmpty()) {
            if (seen && share) {
                ++missing;
                QThread::msleep(1);
                continue;
            }
            QVERIFY2(!seen, "the index was missing or empty while a computer replaced it");
            continue;
        }
        seen = true;
        ++reads;
        bool clean = false;
        const QString text = sjis::decode(bytes, &clean);
        QVERIFY2(clean && text.endsWith(u"\r\n"_qs), "the index was read half-written");
        for (const QString &line : text.left(text.size() - 2).split(u"\r\n"_qs))
            QVERIFY2(rowPattern().match(line).hasMatch(), qPrintable(line));
        if (share)
            QThread::msleep(5);
    }
    const double seconds = clock.nsecsElapsed() / 1e9;

    QStringList reported;
    int failed = 0, refused = 0, renameRetries = 0, readWaits = 0, noStore = 0, noAnswer = 0;
    QSet<QString> failures;
    for (Computer &c : office.computers) {
        QVERIFY(finish(*c.process));
        c.output += c.process->readAllStandardOutput();
        QVERIFY2(c.killed || c.endedWell(), c.process->readAllStandardError().constData());
        reported += c.saved();
        failed += c.failed();
        refused += c.refused();
        noStore += c.startupsWithoutStore();
        noAnswer += c.startupsUnanswered();
        for (const QString &text : c.linesAfter("FAILED "))
            failures.insert(text);
        renameRetries += c.waits().first;
        readWaits += c.waits().second;
    }
    for (int n = 1; n <= kComputers; ++n)
        QCOMPARE(savedBy(n), kSaves);

    if (hasDuplicates(reported)) {
        // Which computers were told so, and what the index holds under it.
        QStringList told;
        const QString text = sjis::decode(TestStore::readBytes(stored));
        for (const QString &number : std::as_const(reported)) {
            if (reported.count(number) < 2 || told.contains(number, Qt::CaseSensitive))
                continue;
            told << number;
            for (const Computer &c : office.computers) {
                if (c.saved().contains(number))
                    told << u"  pc%1%2"_qs.arg(c.n).arg(c.killed ? u" (killed)"_qs : QString());
            }
            for (const QString &line : text.split(u"\r\n"_qs)) {
                if (line.section(u'\t', 1, 1) == number)
                    told << u"  row: "_qs + line;
            }
        }
        QFAIL(qPrintable(u"a number was given twice: "_qs + told.join(u'\n')));
    }
    QStringList inIndex = checkIndex(inx);
    QVERIFY(!hasDuplicates(inIndex));
    const QSet<QString> indexSet(inIndex.begin(), inIndex.end()), reportedSet(reported.begin(), reported.end());
    const int lostRows = int((reportedSet - indexSet).size());
    const int unreported = int((indexSet - reportedSet).size());   // saved as a computer was killed
    const QStringList lostItems = lostItemFiles(inx, reported);
    const QStringList leftAtOnce = leftoversIn(getParentPath(inx));
    const QStringList rowlessAtOnce = itemFilesWithoutRow(inx);
    // A minute later, by the server's time, the next save sweeps them.
    {
        const ServerClockSeam::Installer later([](const QDateTime &t) { return t.addSecs(61); });
        ScriptedMessageBoxes boxes;
        Document next = document(proposeDocumentNumber(docKind(g_letter), kYear).value_or(QString()), u"PC0"_qs, 0);
        QVERIFY(saveDocument(next, DocStoredState{false, kYear, next.number}).ok());
    }
    const QStringList leftLater = leftoversIn(getParentPath(inx));
    const QStringList rowlessLater = itemFilesWithoutRow(inx);
    // The day holds far fewer than its 1000 numbers: every refusal is false.
    const int refusedFalsely = kTotal + kills < 1000 ? refused : 0;
    qInfo("%s, %s: %d computers x %d saves, computer 1's clock %d s ahead, %d kills, in %.1f s = %.1f saves/s; "
          "%d rename retries, %d read waits, %d failed saves reported (and saved again); %d whole reads of the "
          "index, %d found it missing; %d start-ups found no data store (started again), %d were not answered "
          "(再試行)",
          qPrintable(docKind(g_letter).name), share ? "SMB share, two mounts" : "local disk", kComputers, kSaves, kAhead, kills, seconds,
          kTotal / seconds, renameRetries, readWaits, failed, reads, missing, noStore, noAnswer);
    qInfo("acknowledged %d, lost rows %d, rows saved unacknowledged %d, lost item files %d, leftovers %d at once "
          "(%s), %d a minute later; item files without a row %d at once (%s), %d a minute later; "
          "saves refused falsely %d",
          int(reported.size()), lostRows, unreported, int(lostItems.size()), int(leftAtOnce.size()),
          qPrintable(leftAtOnce.join(u' ')), int(leftLater.size()), int(rowlessAtOnce.size()),
          qPrintable(rowlessAtOnce.join(u' ')), int(rowlessLater.size()), refusedFalsely);
    if (!failures.isEmpty())
        qInfo("failed saves were told: %s", qPrintable(QStringList(failures.begin(), failures.end()).join(u" / "_qs)));

    QCOMPARE(lostRows, 0);                 // every save is in the index
    QVERIFY(unreported <= kills);          // and nothing else but a killed computer's last one
    QCOMPARE(lostItems, QStringList());    // with its own items
    QCOMPARE(leftLater, QStringList());
    QCOMPARE(rowlessLater, QStringList());
    QCOMPARE(refusedFalsely, 0);
    // On a loaded machine the share may refuse a writer's removal of its
    // probe of the server's time for longer than the writer tries; the probe
    // then stays until the next writer's sweep (nothing is left a minute
    // later, checked above). Locks and temporaries never stay.
    QStringList leftByWritersAlive = leftAtOnce;
    if (share)
        leftByWritersAlive.removeIf([](const QString &name) { return name.contains(u"_lock_probe."_qs); });
    if (kills == 0)
        QCOMPARE(leftByWritersAlive, QStringList());
    QCOMPARE(checkFileExist(stored), 1);
    if (!share && kills == 0)  // on a local disk nothing ever fails
        QCOMPARE(failed, 0);
    // A failed save the user was told of leaves its record; nothing else does.
    QVERIFY2(TestStore::errorLogs().size() <= failed, qPrintable(TestStore::errorLogs().join(u'\n')));
}

void TestStoreConcurrency::computersStartingTogetherAllStart()
{
    // 8 computers start at once on an empty data root: each is asked and
    // makes the data store's folders, most of them made by another a moment
    // before.
    TestStore store;
    const QString root = getParentPath(workPaths().dataFolder) + u"/fresh"_qs;
    QVERIFY(QDir().mkpath(root));
    std::vector<std::unique_ptr<QProcess>> computers;
    for (int n = 1; n <= 8; ++n) {
        const QString docs = store.path(u"start%1/Documents"_qs.arg(n));
        QDir().mkpath(docs + u"/ソルベック"_qs);
        IniProfile(docs + u"/ソルベック/CommonPath.ini"_qs)
            .writeString(kSecSet, u"ReceptF"_qs, n % 2 ? TestStore::onSecondComputer(root) : root);
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"SOLBECK_COMPUTERNAME"_qs, u"pc%1"_qs.arg(n));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {u"--start"_qs, docs});
        computers.push_back(std::move(p));
    }
    for (auto &p : computers) {
        QVERIFY(finish(*p));
        QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                 p->readAllStandardError().constData());
    }
    QCOMPARE(checkFileExist(root + u"/VeldornData/LOCK"_qs), 2);
}

void TestStoreConcurrency::computerThatJustLookedDrawsAFreshNumber()
{
    TestStore store;
    const QString root = getParentPath(workPaths().dataFolder);
    const QString inx = getSkInx(kYear);
    const DocKind &kind = docKind(u'S');
    ScriptedMessageBoxes boxes;
    // Computer `name`, in this process, through mount n of the share.
    const auto become = [&](const QString &name, int n) {
        IniProfile(store.path(u"ソルベック/CommonPath.ini"_qs))
            .writeString(kSecSet, u"ReceptF"_qs, n ? TestStore::onSecondComputer(root) : root);
        store.becomeComputer(name);
    };
    Document first = invoice(proposeDocumentNumber(kind, kYear).value_or(QString()), u"PC1"_qs, 1);
    QVERIFY(saveDocument(first, DocStoredState{false, kYear, first.number}).ok());

    // Both computers are offered the same next number. B saves first; just
    // before B's new index goes in, A looks at the index as it is (as its
    // list or its number proposal would), and its share client keeps that.
    const QString offered = proposeDocumentNumber(kind, kYear).value_or(QString());
    become(u"PC2"_qs, 1);
    {
        const QString seenByA = TestStore::share() ? TestStore::share()->onComputer(0, inx) : inx;
        const DocWriteSeam::Installer look([&](DocWrite write, const QString &) {
            if (write == DocWrite::IndexFile)
                QFileInfo(seenByA).size();
            return true;
        });
        Document b = invoice(offered, u"PC2"_qs, 2);
        QVERIFY(saveDocument(b, DocStoredState{false, kYear, offered}).ok());
        QCOMPARE(b.number, offered);
    }

    // A saves at once: its number is taken, so it draws the next free one.
    become(u"PC1"_qs, 0);
    Document a = invoice(offered, u"PC1"_qs, 3);
    const DocSaveResult r = saveDocument(a, DocStoredState{false, kYear, offered});
    QVERIFY(r.ok());
    QVERIFY2(r.renumbered && a.number != offered, "a number was given twice");
    QStringList stored = checkIndex(inx);
    stored.sort();
    QStringList saved = {first.number, offered, a.number};
    saved.sort();
    QCOMPARE(stored, saved);
    QVERIFY(boxes.boxes.isEmpty());
}

void TestStoreConcurrency::killedWriterNeverTearsTheIndex()
{
    TestStore store;
    const QString inx = getSkInx(kYear);
    // An index of a few hundred kilobytes, so that a save takes a while.
    QStringList rows;
    for (int day = 1; day <= 3; ++day) {
        for (int s = 1; s <= 700; ++s)
            rows << indexRow(u"X26-01%1%2"_qs.arg(day, 2, 10, QChar(u'0')).arg(s, 2, 10, QChar(u'0')),
                             u"PC0"_qs, s);
    }
    TestStore::writeBytes(inx, TestStore::windowsLines(rows));
    QStringList known = checkIndex(inx);
    QRandomGenerator random(20261213);

    // Every other round kills a computer that is known to hold the lock in
    // the middle of its save; the rounds between kill one at a random moment.
    int killsHoldingTheLock = 0, itemLocksLeft = 0;
    const int kRounds = TestStore::share() ? 2 : 4;
    for (int round = 0; round < kRounds; ++round) {
        Office office(store);
        const bool holding = round % 2 == 0;
        for (int n = 1; n <= 3; ++n)
            office.start(n, 12, holding && n == round % 3 + 1 ? 2 : -1);
        Computer &victim = office.computers[round % 3];
        if (holding) {
            QVERIFY(office.waitFor(victim, "HOLDING"));
        } else {
            QVERIFY(office.waitFor(victim, "SAVED"));
            QThread::msleep(random.bounded(25));
        }
        victim.process->kill();  // SIGKILL
        QVERIFY(finish(*victim.process));
        QVERIFY(office.stopAll());
        for (const Computer &c : office.computers) {
            if (&c != &victim)
                QVERIFY2(c.endedWell(), c.process->readAllStandardError().constData());
        }

        // No computer runs now. A lock left by the killed one is broken by
        // the next reader once it is a minute old: let the clock say so.
        const bool lockLeft = checkFileExist(TestStore::asStored(getLockPath(inx))) == 2;
        QVERIFY(lockLeft || !holding);
        killsHoldingTheLock += lockLeft;
        {
            const ServerClockSeam::Installer later([](const QDateTime &t) { return t.addSecs(61); });
            QStringList lines;
            QCOMPARE(readSharedFile(inx, lines, yearIndexTexts(u"請求書"_qs, u"Test::read"_qs)), SharedRead::Read);
            // Killed outside the lock, it may have left the probe of another's
            // lock it was judging; the next writer in the folder sweeps it.
            if (!lockLeft)
                sweepWriterTemporaries(getParentPath(inx), true);
        }
        QCOMPARE(checkFileExist(TestStore::asStored(getLockPath(inx))), 0);
        // What the killed one left is swept, its item file's temporary too,
        // but for the lock of an item file it was placing: the one evidence
        // that the file is a leftover, left for the next save, which knows
        // whether a row names the file.
        QStringList left = leftoversIn(getParentPath(inx));
        itemLocksLeft += int(left.removeIf([&](const QString &name) {
            return name.endsWith(u".sk_lock"_qs) &&
                   checkFileExist(TestStore::asStored(platform::joinPath(getParentPath(inx), name.chopped(5)))) == 1;
        }));
        QCOMPARE(left, QStringList());

        // Old or new content, whole: every earlier row is still there, every
        // reported save is there, and at most the killed computer's last save
        // landed without being reported.
        const QStringList stored = checkIndex(inx);
        QVERIFY(!hasDuplicates(stored));
        const QSet<QString> storedSet(stored.begin(), stored.end());
        for (const QString &n : known)
            QVERIFY2(storedSet.contains(n), qPrintable(u"row lost: "_qs + n));
        QSet<QString> reported;
        for (const Computer &c : office.computers) {
            for (const QString &n : c.saved()) {
                QVERIFY2(!reported.contains(n), qPrintable(u"number given twice: "_qs + n));
                reported.insert(n);
                QVERIFY2(storedSet.contains(n), qPrintable(u"saved row lost: "_qs + n));
            }
        }
        const int unreported = int(stored.size() - known.size() - reported.size());
        QVERIFY2(unreported == 0 || unreported == 1, qPrintable(QString::number(unreported)));
        // The backup is a whole earlier state too.
        const QStringList backup = checkIndex(getBakPath(inx));
        for (const QString &n : backup)
            QVERIFY(storedSet.contains(n));
        known = stored;

        // A minute on, the next save takes the killed one's item file that
        // no row names away, and its lock.
        {
            const ServerClockSeam::Installer later([](const QDateTime &t) { return t.addSecs(61); });
            const platform::ClockSeam::Installer minuteOn(
                [round] { return QDateTime::currentDateTimeUtc().addSecs(61 * (round + 1)); });
            ScriptedMessageBoxes boxes;
            Document next = invoice(proposeDocumentNumber(docKind(u'S'), kYear).value_or(QString()), u"PC0"_qs, round);
            QVERIFY(saveDocument(next, DocStoredState{false, kYear, next.number}).ok());
            known << next.number;
        }
        QCOMPARE(leftoversIn(getParentPath(inx)), QStringList());
        QCOMPARE(itemFilesWithoutRow(inx), QStringList());
    }
    qInfo("%d rounds, %d kills left the lock held, %d left an item file's lock for the next save", kRounds,
          killsHoldingTheLock, itemLocksLeft);

    // The store works on after the kills: one more computer saves. It works
    // in the shared store (not in its personal folder, as one whose start-up
    // found no store would), and its saves stand there as stored and as the
    // program reads them.
    Office office(store);
    office.start(9, 3);
    Computer &last = office.computers[0];
    QVERIFY(finish(*last.process));
    last.output += last.process->readAllStandardOutput();
    QVERIFY2(last.endedWell(), last.process->readAllStandardError().constData());
    qInfo("the last computer's start-ups that found no data store: %d, that were not answered: %d",
          last.startupsWithoutStore(), last.startupsUnanswered());
    QCOMPARE(last.saved().size(), 3);
    const QStringList stored = checkIndex(inx);
    QCOMPARE(stored.size(), known.size() + 3);
    QList<IndexRow> read;
    QCOMPARE(readYearIndex(docKind(u'S'), kYear, read), IndexRead::Read);
    QStringList numbers;
    for (const IndexRow &row : std::as_const(read))
        numbers << row.number();
    QCOMPARE(numbers, stored);
}

// Two computers saving receipts into one year file: every receipt stands
// there once, whole, under a number of its own.
void TestStoreConcurrency::receiptSavesShareOneYearFile()
{
    TestStore store;
    g_letter = u'R';
    const QString inx = docIndexFile(docKind(u'R'), kYear);
    Office office(store);
    const int kSaves = TestStore::share() ? 10 : 20;
    office.start(1, kSaves);
    office.start(2, kSaves);
    QVERIFY(office.stopAllWhenDone());
    int acknowledged = 0;
    for (const Computer &c : office.computers) {
        QVERIFY2(c.endedWell(), c.output.constData());
        acknowledged += int(c.saved().size());
    }
    QCOMPARE(acknowledged, 2 * kSaves);
    const QString text = sjis::decode(TestStore::readBytes(TestStore::asStored(inx)));
    const QStringList lines = text.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2 * kSaves);
    QStringList numbers;
    for (const QString &line : lines) {
        const QRegularExpressionMatch m = kReceiptPattern.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(u"torn or foreign row: "_qs + line));
        numbers << m.captured(1);
    }
    QVERIFY(!hasDuplicates(numbers));
}

namespace {

// This process as computer `name` of the office, through mount n of the
// share (the same store on a local disk).
void becomeComputer(TestStore &store, const QString &name, int n)
{
    const QString root = getParentPath(workPaths().dataFolder);
    const SambaShare *share = TestStore::share();
    IniProfile(store.path(u"ソルベック/CommonPath.ini"_qs))
        .writeString(kSecSet, u"ReceptF"_qs, share ? share->onComputer(n, root) : root);
    store.becomeComputer(name);
}

// Where another computer takes the index over from a save that holds its
// lock.
enum Moment { BeforeItemFile, BeforeIndex, AfterIndex };
// What the save is told.
enum Told { ToldSaved, ToldNotStored, ToldMaybeStored };

} // namespace

void TestStoreConcurrency::takeoverAmidASaveLosesNoAcknowledgedSave_data()
{
    QTest::addColumn<int>("moment");
    QTest::addColumn<bool>("stored");     // A saves a stored statement again, else a new one
    QTest::addColumn<bool>("lockAgain");  // A can take the index lock anew afterwards
    QTest::addColumn<int>("told");
    QTest::addColumn<QString>("rowOfA");    // A's row in the index at the end: new, old, none
    QTest::addColumn<QString>("itemsOfA");  // A's item file: new, old, none
    QTest::addColumn<bool>("bakKept");      // the stored items kept beside it as "_bak"
    QTest::newRow("new statement, before A's item file")
        << int(BeforeItemFile) << false << true << int(ToldNotStored) << "none" << "none" << false;
    QTest::newRow("new statement, before A's index")
        << int(BeforeIndex) << false << true << int(ToldNotStored) << "none" << "none" << false;
    QTest::newRow("new statement, after A's index")
        << int(AfterIndex) << false << true << int(ToldSaved) << "new" << "new" << false;
    QTest::newRow("new statement, after A's index, the lock not to be had")
        << int(AfterIndex) << false << false << int(ToldMaybeStored) << "new" << "new" << false;
    QTest::newRow("stored statement, before A's index")
        << int(BeforeIndex) << true << true << int(ToldNotStored) << "old" << "old" << false;
    QTest::newRow("stored statement, before A's index, the lock not to be had")
        << int(BeforeIndex) << true << false << int(ToldMaybeStored) << "old" << "new" << true;
}

// A holds De.inx's lock and has read the index; B, a breaker that judged an
// older lock stale, moves A's fresh lock aside; C takes the lock and saves a
// new statement under the number it was offered; B cannot put A's lock back
// and removes it; A goes on. Whatever A had written, C's acknowledged save
// keeps its row and its own items, and A is told what became of its save.
void TestStoreConcurrency::takeoverAmidASaveLosesNoAcknowledgedSave()
{
    QFETCH(int, moment);
    QFETCH(bool, stored);
    QFETCH(bool, lockAgain);
    QFETCH(int, told);
    QFETCH(QString, rowOfA);
    QFETCH(QString, itemsOfA);
    QFETCH(bool, bakKept);
    g_letter = u'D';
    TestStore store;
    const DocKind &kind = docKind(u'D');
    const QString inx = kindIndex();
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    // The waits for a lock are short; the share's own short waits stay.
    const platform::PauseSeam::Installer shortWaits([](int ms) { QThread::msleep(ms >= 500 ? 10 : ms); });

    becomeComputer(store, u"PC1"_qs, 0);
    const QString number = proposeDocumentNumber(kind, kYear).value_or(QString());
    IndexRow firstRow;  // the row A's page holds
    if (stored) {
        Document first = statement(number, u"PC1"_qs, 1);
        QVERIFY(saveDocument(first, DocStoredState{false, kYear, number}).ok());
        firstRow = first.stored;
    }
    const int i = stored ? 2 : 1;  // A's document as it saves it now
    Document a = statement(number, u"PC1"_qs, i);

    const QString lockOfA = getLockPath(inx);
    Document c;
    DocSaveResult savedByC;
    bool fired = false;
    bool aSaved = false;
    const auto takeOver = [&] {
        fired = true;
        const QString lock = TestStore::onSecondComputer(lockOfA);
        const QString aside = lock + u"_broken.PC3-1-0000abcd-1"_qs;
        QVERIFY(platform::renameFile(lock, aside));
        becomeComputer(store, u"PC2"_qs, 1);
        const QString offered = proposeDocumentNumber(kind, kYear).value_or(QString());
        c = statement(offered, u"PC2"_qs, 1);
        savedByC = saveDocument(c, DocStoredState{false, kYear, offered});
        becomeComputer(store, u"PC1"_qs, 0);
        QVERIFY(QDir().rmdir(aside));
        if (!lockAgain)
            QVERIFY(QDir().mkdir(lock));  // another computer's, from now on
    };
    {
        std::optional<DocWriteSeam::Installer> atWrite;
        std::optional<LockStatusSeam::Installer> atProof;
        if (moment == AfterIndex) {
            // Right after A's index is in place, as A proves its lock once more.
            const QByteArray mark = sjis::encode(u"END-PC1-%1\t"_qs.arg(i));
            atProof.emplace([&, mark](const QString &path) {
                if (!fired && path == lockOfA && TestStore::readBytes(TestStore::asStored(inx)).contains(mark))
                    takeOver();
                return 0;
            });
        } else {
            const DocWrite when = moment == BeforeItemFile ? DocWrite::ItemFile : DocWrite::IndexFile;
            atWrite.emplace([&, when](DocWrite write, const QString &) {
                if (write == when && !fired)
                    takeOver();
                return true;
            });
        }
        const DocSaveResult r = saveDocument(a, DocStoredState{stored, kYear, number, firstRow});
        QVERIFY(fired);
        aSaved = r.ok();
        QCOMPARE(r.number, number);
    }
    if (!lockAgain)
        QVERIFY(QDir().rmdir(TestStore::onSecondComputer(lockOfA)));

    // C was told it saved: its row stands once, and its item file holds its
    // own items.
    QVERIFY(savedByC.ok());
    const QString index = sjis::decode(TestStore::readBytes(TestStore::asStored(inx)));
    QStringList numbers;
    for (const QString &row : index.split(u"\r\n"_qs, Qt::SkipEmptyParts))
        numbers << row.section(u'\t', 1, 1);
    QCOMPARE(numbers.count(c.number), 1);
    QVERIFY(index.contains(u"\t"_qs + c.number + u"\t"_qs) && index.contains(u"END-PC2-1\t"_qs));
    const auto itemsOf = [&](const QString &n) {
        return sjis::decode(TestStore::readBytes(TestStore::asStored(docItemPath(kind, kYear, n))));
    };
    QVERIFY2(itemsOf(c.number).startsWith(u"0\t"_qs + itemText(u"PC2"_qs, 1) + u'\t'), qPrintable(itemsOf(c.number)));
    // ... under a number of its own, renumbered when A was placing its number.
    QVERIFY(c.number != number);
    QCOMPARE(savedByC.renumbered, !stored && moment != AfterIndex);

    // A is told what became of its save.
    QCOMPARE(aSaved, told == ToldSaved);
    const QString tail = u"\nCDlgDetailE::writeSkIndexFile"_qs;
    QStringList texts, logs;
    if (told == ToldNotStored) {
        texts << u"書込み中に、他のコンピュータがファイルの処理を引き継ぎました。\n"
                 u"書込みは行われていません、もう一度保存して下さい。"_qs;
        logs << u"明細書書込み中に、他のコンピュータがファイルの処理を引き継ぎました [ Lock(inx) ]"_qs + tail;
    } else if (told == ToldMaybeStored) {
        texts << u"書込み中に、他のコンピュータがファイルの処理を引き継ぎました。\n"
                 u"保存されたかどうか確認出来ませんでした。\n一覧を開き直して確認してから、保存して下さい。"_qs;
        logs << u"明細書書込み中に、他のコンピュータがファイルの処理を引き継ぎました、保存の確認が出来ません [ Lock(inx) ]"_qs +
                    tail;
    }
    QCOMPARE(boxes.texts(), texts);
    if (!texts.isEmpty())
        QCOMPARE(boxes.captions(), QStringList{u"システム障害回避"_qs});
    QCOMPARE(TestStore::errorLogs(), logs);

    // A's row and item file as the case has it: put back, or kept with its
    // "_bak" when nothing could be told.
    const int iOfRow = rowOfA == u"new" ? i : 1;
    QCOMPARE(numbers.count(number), rowOfA == u"none" ? 0 : 1);
    if (rowOfA != u"none")
        QVERIFY(index.contains(u"END-PC1-%1\t"_qs.arg(iOfRow)));
    const QString itemPath = TestStore::asStored(docItemPath(kind, kYear, number));
    QCOMPARE(checkFileExist(itemPath), itemsOfA == u"none" ? 0 : 1);
    if (itemsOfA != u"none")
        QVERIFY(itemsOf(number).startsWith(u"0\t"_qs + itemText(u"PC1"_qs, itemsOfA == u"new" ? i : 1) + u'\t'));
    QCOMPARE(checkFileExist(getBakPath(itemPath)), bakKept ? 1 : 0);
    if (bakKept)
        QVERIFY(sjis::decode(TestStore::readBytes(getBakPath(itemPath))).contains(itemText(u"PC1"_qs, 1)));
    QCOMPARE(leftoversIn(getParentPath(inx)), QStringList());
}

namespace {

// The rows of the index as stored that hold a document's mark (its computer
// and number in the row, "END-PC1-1").
int rowsMarked(const QString &inx, const QString &number, const QString &mark)
{
    const QString index = sjis::decode(TestStore::readBytes(TestStore::asStored(inx)));
    int found = 0;
    for (const QString &row : index.split(u"\r\n"_qs, Qt::SkipEmptyParts))
        found += row.section(u'\t', 1, 1) == number && (row + u'\t').contains(mark + u'\t');
    return found;
}

void touchFile(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

void TestStoreConcurrency::stalledItemFileRenameLosesNoAcknowledgedSave_data()
{
    QTest::addColumn<bool>("windows");  // the breaker is a Windows computer, else one of ours
    QTest::newRow("a computer of ours breaks both locks") << false;
    // It knows no item locks: it breaks the index lock only, by its own rules.
    QTest::newRow("a Windows computer breaks the index lock") << true;
}

// A takes the index lock and the item lock of a new number, writes its item
// file's temporary a few seconds later, proves both locks and stalls inside
// the rename of its item file. C, to whom A's locks look over a minute old,
// breaks them, finds no item file, saves the number and is told it saved.
// A's rename then comes too late: C's row keeps an item file.
void TestStoreConcurrency::stalledItemFileRenameLosesNoAcknowledgedSave()
{
    QFETCH(bool, windows);
    g_letter = u'D';
    TestStore store;
    const DocKind &kind = docKind(u'D');
    const QString inx = kindIndex();
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const platform::PauseSeam::Installer shortWaits([](int ms) { QThread::msleep(ms >= 500 ? 10 : ms); });

    becomeComputer(store, u"PC1"_qs, 0);
    const QString number = proposeDocumentNumber(kind, kYear).value_or(QString());
    const QString item = docItemPath(kind, kYear, number);
    Document a = statement(number, u"PC1"_qs, 1);
    Document c;
    DocSaveResult savedByC;
    bool fired = false;
    const PlacingSeam::Installer stall([&](const QString &path) {
        if (fired || path != item)
            return;
        fired = true;
        if (windows) {
            // RemoveDirectory and CreateDirectory of the index lock, then
            // the item file and the index, each through its "_tmp", as the
            // Windows program writes them; the lock goes last.
            const QString lock = TestStore::onSecondComputer(getLockPath(inx));
            QVERIFY(QDir().rmdir(lock));
            QVERIFY(QDir().mkdir(lock));
            c = statement(number, u"PC2"_qs, 1);
            QStringList items;
            for (const DocItemRow &row : c.items)
                items << itemLine(row);
            const QString itemThere = TestStore::onSecondComputer(item);
            const QString inxThere = TestStore::onSecondComputer(inx);
            TestStore::writeBytes(itemThere + u"_tmp"_qs, TestStore::windowsLines(items));
            QVERIFY(platform::renameFile(itemThere + u"_tmp"_qs, itemThere));
            TestStore::writeBytes(inxThere + u"_tmp"_qs, TestStore::windowsLines({rowFromDocument(c).line()}));
            QVERIFY(platform::renameFile(inxThere + u"_tmp"_qs, inxThere));
            QVERIFY(QDir().rmdir(lock));
            savedByC.status = DocSaveStatus::Saved;
            savedByC.number = number;
            return;
        }
        // A's temporary was written a few seconds after its locks were
        // taken: a minute after them, it is not yet a minute old.
        const QFileInfo fi(item);
        for (const QString &name : QDir(fi.path()).entryList({fi.fileName() + u"_tmp.*"_qs}, QDir::Files))
            QVERIFY(platform::setModificationTime(fi.path() + u'/' + name,
                                                  QDateTime::currentDateTimeUtc().addSecs(5)));
        const ServerClockSeam::Installer later([](const QDateTime &t) { return t.addSecs(61); });
        becomeComputer(store, u"PC2"_qs, 1);
        const QString offered = proposeDocumentNumber(kind, kYear).value_or(QString());
        c = statement(offered, u"PC2"_qs, 1);
        savedByC = saveDocument(c, DocStoredState{false, kYear, offered});
        becomeComputer(store, u"PC1"_qs, 0);
    });
    const DocSaveResult r = saveDocument(a, DocStoredState{false, kYear, number});
    QVERIFY(fired);

    // C was told it saved, under the number A was placing: its row stands
    // once, with an item file.
    QVERIFY(savedByC.ok());
    QCOMPARE(savedByC.number, number);
    QCOMPARE(rowsMarked(inx, number, u"END-PC2-1"_qs), 1);
    QCOMPARE(checkFileExist(TestStore::asStored(item)), 1);
    // Ours never places A's items over C's; a Windows computer's save may
    // get them (README), but its row never loses its item file.
    if (!windows)
        QCOMPARE(lostItemFiles(inx, {number}), QStringList());
    // A is told that nothing of its save was stored.
    QVERIFY(!r.ok());
    QCOMPARE(boxes.texts(), QStringList{yearIndexTexts(kind.name, QString()).takenOver.text});
    QCOMPARE(leftoversIn(getParentPath(inx)), QStringList());
}

// Two computers judge the same stale index lock. A breaks it and takes a
// fresh lock; B, the other, goes on only once A stalls inside the rename of
// its index. Had B moved A's lock aside, C would take the free name and save,
// B could not put A's lock back, and A's rename would replace the index
// without C's row. A breaker moves only the lock it judged.
void TestStoreConcurrency::secondBreakerLeavesTheFreshLockAlone()
{
    g_letter = u'D';
    TestStore store;
    const DocKind &kind = docKind(u'D');
    const QString inx = kindIndex();
    ScriptedMessageBoxes boxes;
    boxes.allowUnscripted();  // read below
    const platform::PauseSeam::Installer shortWaits([](int ms) { QThread::msleep(ms >= 500 ? 10 : ms); });

    becomeComputer(store, u"PC1"_qs, 0);
    const QString number = proposeDocumentNumber(kind, kYear).value_or(QString());
    QVERIFY(platform::createFolder(getLockPath(inx)));  // of a computer killed over a minute ago
    QTemporaryDir go;
    const QString judged = go.filePath(u"judged"_qs), moved = go.filePath(u"moved"_qs);
    SecondProcess breaker(u"PC3"_qs, {u"--break"_qs, TestStore::onSecondComputer(inx), judged, moved});
    QVERIFY2(breaker.waitUntilSaid("JUDGED"), breaker.output().constData());

    // A judges the old lock as B did; what A locks afterwards is young.
    bool old = true;
    const ServerClockSeam::Installer later([&](const QDateTime &t) { return old ? t.addSecs(61) : t; });
    Document a = statement(number, u"PC1"_qs, 1);
    Document c;
    DocSaveResult savedByC;
    bool fired = false, inC = false;
    const DocWriteSeam::Installer writes([&](DocWrite write, const QString &) {
        old = false;
        if (inC && write == DocWrite::IndexFile) {
            // C holds the index lock: B cannot put A's back.
            touchFile(moved);
            [&] { QVERIFY(breaker.finished()); }();
        }
        return true;
    });
    const PlacingSeam::Installer stall([&](const QString &path) {
        if (fired || path != inx)
            return;
        fired = true;
        touchFile(judged);
        breaker.waitUntilSaid("MOVED");  // or it ends, having moved nothing
        becomeComputer(store, u"PC2"_qs, 1);
        const QString offered = proposeDocumentNumber(kind, kYear).value_or(QString());
        c = statement(offered, u"PC2"_qs, 1);
        inC = true;
        savedByC = saveDocument(c, DocStoredState{false, kYear, offered});
        inC = false;
        becomeComputer(store, u"PC1"_qs, 0);
    });
    const DocSaveResult r = saveDocument(a, DocStoredState{false, kYear, number});
    QVERIFY(fired);
    touchFile(moved);
    QVERIFY(breaker.finished());

    // Every save told it saved stands, with its own items.
    QStringList acknowledged;
    if (savedByC.ok()) {
        QCOMPARE(rowsMarked(inx, savedByC.number, u"END-PC2-1"_qs), 1);
        acknowledged << savedByC.number;
    }
    QVERIFY(r.ok());
    QCOMPARE(rowsMarked(inx, number, u"END-PC1-1"_qs), 1);
    acknowledged << number;
    QCOMPARE(lostItemFiles(inx, acknowledged), QStringList());
    // A kept its lock to the end: B moved nothing and took nothing, and C
    // found the index busy.
    QVERIFY2(!breaker.output().contains("MOVED") && !breaker.output().contains("TOOK"),
             breaker.output().constData());
    QVERIFY(!savedByC.ok());
    QCOMPARE(boxes.captions(), QStringList{u"処理中"_qs});
    QCOMPARE(leftoversIn(getParentPath(inx)), QStringList());
}

// --break <file> <judged> <moved> <stop>: a computer that breaks the file's
// lock, which it finds a minute old. It stops once it has judged the lock
// stale ("JUDGED") until the file <judged> is there, and once it has moved a
// lock aside ("MOVED") until <moved> is there; "TOOK" when it took the lock
// (let go at once).
int runBreaker(const QStringList &args)
{
    const auto stopUntil = [](const char *said, const QString &go) {
        std::printf("%s\n", said);
        std::fflush(stdout);
        for (int i = 0; i < 2400 && !QFile::exists(go); ++i)
            QThread::msleep(50);
    };
    bool judged = false, moved = false;
    const ServerClockSeam::Installer later([&](const QDateTime &t) {
        if (!std::exchange(judged, true))
            stopUntil("JUDGED", args.value(3));
        return t.addSecs(61);
    });
    const LockStatusSeam::Installer aside([&](const QString &path) {
        if (path.contains(u"_lock_broken."_qs) && !std::exchange(moved, true))
            stopUntil("MOVED", args.value(4));
        return 0;
    });
    const platform::PauseSeam::Installer shortWaits([](int ms) { QThread::msleep(std::min(ms, 10)); });
    if (lockFile(args.value(2))) {
        std::printf("TOOK\n");
        std::fflush(stdout);
        unlockFile(args.value(2));
    }
    return 0;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return runChild(app.arguments());
    if (argc > 1 && qstrcmp(argv[1], "--break") == 0)
        return runBreaker(app.arguments());
    if (argc > 2 && qstrcmp(argv[1], "--start") == 0) {
        // One computer's start-up: it is asked whether to make a new data
        // store in the empty shared folder and says yes; any other box is a
        // failure.
        const platform::DocumentsFolderSeam::Installer documents(app.arguments().at(2));
        const platform::MessageBoxSeam::Installer boxes([](const platform::MessageBoxRequest &r) {
            if (r.caption == u"作業場所の確認" && r.buttons() == MB_YESNO)
                return int(IDYES);
            std::fprintf(stderr, "BOX %s: %s\n", qPrintable(r.caption), qPrintable(r.text));
            std::exit(4);
            return int(IDOK);
        });
        return setupWorkFolders() && createDataFolders() ? 0 : 5;
    }
    TestStoreConcurrency test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storeconcurrency.moc"
