// Personal folder, profile and data store set-up, and the path routines.
#include "store/workfolders.h"
#include "store/filelock.h"

#include "testsupport.h"

#include "platform/core/cp932.h"
#include "platform/core/fileops.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <unistd.h>
#include <climits>
#include <memory>
#include <optional>

using platform::checkFileExist;

class TestWorkFolders : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstStartBuildsEverything();
    void offlineShareFallsBackToPersonal();
    void sharedRootWithoutDataStoreAsks_data();
    void sharedRootWithoutDataStoreAsks();
    void shareThatDoesNotAnswerIsWaitedFor_data();
    void shareThatDoesNotAnswerIsWaitedFor();
    void refusedOrSilentDataRoot_data();
    void refusedOrSilentDataRoot();
    void firstFailingFolderStopsCreation();
    void profileProblemsAreReportedAndTheProfileKept_data();
    void profileProblemsAreReportedAndTheProfileKept();
    void profileThatDoesNotAnswerIsWaitedFor_data();
    void profileThatDoesNotAnswerIsWaitedFor();
    void profileWithCrOnlyLineEndsKeepsItsDataStore();
    void aDamagedProfileIsKeptForTheRun_data();
    void aDamagedProfileIsKeptForTheRun();
    void yearIndexMakesItsFolder();
    void yearAndIdAreChecked_data();
    void documentNumbersAreWindowsFileNames_data();
    void documentNumbersAreWindowsFileNames();
    void writerTokenOfTheLongestComputerName();
    void yearAndIdAreChecked();

private:
    const platform::ComputerNameSeam::Installer m_computer{u"pc1.example.com"_qs};
    // A folder that cannot be made is tried again for 2 s (a share may be
    // settling): counted, not waited for.
    const platform::PauseSeam::Installer m_noWaits{[](int) {}};
    std::unique_ptr<QTemporaryDir> m_home;
    std::optional<platform::DocumentsFolderSeam::Installer> m_documents;
    QString docs() const { return m_home->filePath(QStringLiteral("Documents")); }
    QString personal() const { return docs() + QStringLiteral("/ソルベック"); }
};

void TestWorkFolders::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QDir().mkpath(docs());
    m_documents.emplace(docs());
    resetWorkPaths();
}

void TestWorkFolders::cleanup()
{
    resetWorkPaths();
    m_documents.reset();
    m_home.reset();
}

void TestWorkFolders::firstStartBuildsEverything()
{
    ScriptedMessageBoxes boxes;
    QVERIFY(setupWorkFolders());
    QVERIFY(createDataFolders());
    QVERIFY(boxes.boxes.isEmpty());

    QCOMPARE(checkFileExist(personal()), 2);
    QCOMPARE(appProfile().path(), personal() + u"/CommonPath.ini"_qs);
    QCOMPARE(GetProfileString(kSecSet, u"ReceptF"_qs), personal());
    QCOMPARE(GetProfileInt(kSecSet, u"LoginCh"_qs, 0), 0);

    const QString data = personal() + u"/VeldornData"_qs;
    QCOMPARE(workPaths().dataFolder, data);
    for (const char *sub : {"ITM", "INF", "Seikyu", "Nohin", "Mitumori", "Detail", "Receipt", "Order", "ERROR", "LOCK"})
        QVERIFY2(checkFileExist(data + u'/' + QLatin1String(sub)) == 2, sub);
    QCOMPARE(workPaths().personalInf, workPaths().inf);  // the store lies in the personal folder
    QCOMPARE(workPaths().computerName, u"PC1"_qs);
    QCOMPARE(workPaths().lockPrefix, data + u"/LOCK/PC1"_qs);

    QCOMPARE(getTokuisakiDst(), data + u"/INF/Tokuisaki.dst"_qs);
    QCOMPARE(getContSkDst(), data + u"/INF/ContSk.dst"_qs);
    QCOMPARE(getTmpPath(u"/x/Sk.inx"_qs), u"/x/Sk.inx_tmp"_qs);
    QCOMPARE(getBakPath(u"/x/Sk.inx"_qs), u"/x/Sk.inx_bak"_qs);
}

void TestWorkFolders::offlineShareFallsBackToPersonal()
{
    QDir().mkpath(personal());
    IniProfile p(personal() + u"/CommonPath.ini"_qs);
    const QString share = m_home->filePath(QStringLiteral("offline/share"));
    QVERIFY(p.writeString(kSecSet, u"ReceptF"_qs, share));

    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    QVERIFY(setupWorkFolders());
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].caption, u"個人フォルダの参照"_qs);
    QVERIFY(boxes.boxes[0].text.startsWith(share + u"\n上記作業場所にアクセス出来ません"_qs));
    QCOMPARE(boxes.boxes[0].icon(), unsigned(MB_ICONINFORMATION));
    QCOMPARE(workPaths().dataFolder, personal() + u"/VeldornData"_qs);
    QCOMPARE(GetProfileString(kSecSet, u"ReceptF"_qs), share);  // tried again next start
}

void TestWorkFolders::sharedRootWithoutDataStoreAsks_data()
{
    // ReceptF (relative to the home folder) where the office's store lies in
    // "shared/VeldornData", and the answer to the question.
    QTest::addColumn<QString>("receptF");
    QTest::addColumn<int>("answer");
    const struct {
        const char *name;
        QString receptF;
    } cases[] = {
        {"an existing empty folder (a share not mounted)", u"mnt"_qs},
        {"a TAB in its last part", u"sha\tred"_qs},
        {"a path cut short", u"sha"_qs},
    };
    for (const auto &c : cases) {
        QTest::addRow("%s, new store", c.name) << c.receptF << int(IDYES);
        QTest::addRow("%s, personal this time", c.name) << c.receptF << int(IDNO);
    }
}

void TestWorkFolders::sharedRootWithoutDataStoreAsks()
{
    QFETCH(QString, receptF);
    QFETCH(int, answer);
    QVERIFY(QDir().mkpath(m_home->filePath(u"shared/VeldornData/INF"_qs)));
    QVERIFY(QDir().mkpath(m_home->filePath(u"mnt"_qs)));
    QDir().mkpath(personal());
    const QString root = m_home->filePath(receptF);
    QVERIFY(IniProfile(personal() + u"/CommonPath.ini"_qs).writeString(kSecSet, u"ReceptF"_qs, root));
    const bool rootWasThere = checkFileExist(root) == 2;

    ScriptedMessageBoxes boxes;
    boxes.answer(answer);
    QVERIFY(setupWorkFolders());
    QVERIFY(createDataFolders());
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].caption, u"作業場所の確認"_qs);
    QVERIFY(boxes.boxes[0].text.startsWith(root + u"/VeldornData\n"_qs));
    QCOMPARE(boxes.boxes[0].buttons(), unsigned(MB_YESNO));
    QVERIFY(boxes.boxes[0].flags & MB_DEFBUTTON2);   // Enter makes nothing
    if (answer == IDYES) {
        QCOMPARE(workPaths().dataFolder, root + u"/VeldornData"_qs);
        QCOMPARE(checkFileExist(root + u"/VeldornData/LOCK"_qs), 2);
    } else {
        // This run works in the personal folder; nothing is made at the path.
        QCOMPARE(workPaths().dataFolder, personal() + u"/VeldornData"_qs);
        QCOMPARE(checkFileExist(root), rootWasThere ? 2 : 0);
        QCOMPARE(checkFileExist(root + u"/VeldornData"_qs), 0);
    }
    QCOMPARE(GetProfileString(kSecSet, u"ReceptF"_qs), root);   // asked again next start
    QCOMPARE(checkFileExist(m_home->filePath(u"shared/VeldornData/INF"_qs)), 2);

    // The office's store itself is used without a word.
    resetWorkPaths();
    const QString office = m_home->filePath(u"shared"_qs);
    QVERIFY(IniProfile(personal() + u"/CommonPath.ini"_qs).writeString(kSecSet, u"ReceptF"_qs, office));
    boxes.clear();
    QVERIFY(setupWorkFolders());
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(workPaths().dataFolder, office + u"/VeldornData"_qs);
}

void TestWorkFolders::shareThatDoesNotAnswerIsWaitedFor_data()
{
    // The office's store lies in "shared/VeldornData" (or, with `noStore`,
    // "shared" holds none); the share fails to tell the status of `failing`
    // (relative to "shared") for the first `failMs` of waiting, then answers.
    QTest::addColumn<bool>("noStore");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("failMs");
    QTest::addColumn<QList<int>>("answers");   // to the boxes that come, in order
    QTest::addColumn<bool>("shared");          // the run works in the office's store
    const QString data = u"VeldornData"_qs;
    QTest::newRow("I/O errors for 2.5 s, then the store") << false << data << EIO << 2500 << QList<int>() << true;
    QTest::newRow("time-outs for 9 s, then the store") << false << data << ETIMEDOUT << 9000 << QList<int>() << true;
    QTest::newRow("I/O errors past the wait, try again, then the store")
        << false << data << EIO << 16000 << QList<int>{IDRETRY} << true;
    QTest::newRow("no answer, tried again, then the personal folder")
        << false << data << EIO << INT_MAX << QList<int>{IDRETRY, IDCANCEL} << false;
    // No store there, but the folder above it does not answer: nobody can
    // tell that the store is missing, so nothing offers to make one.
    QTest::newRow("no store, the root does not answer (ESTALE)")
        << true << QString() << ESTALE << INT_MAX << QList<int>{IDCANCEL} << false;
}

void TestWorkFolders::shareThatDoesNotAnswerIsWaitedFor()
{
    QFETCH(bool, noStore);
    QFETCH(QString, failing);
    QFETCH(int, error);
    QFETCH(int, failMs);
    QFETCH(QList<int>, answers);
    QFETCH(bool, shared);
    const QString root = m_home->filePath(u"shared"_qs);
    QVERIFY(QDir().mkpath(noStore ? root : root + u"/VeldornData/INF"_qs));
    QDir().mkpath(personal());
    QVERIFY(IniProfile(personal() + u"/CommonPath.ini"_qs).writeString(kSecSet, u"ReceptF"_qs, root));

    // Time passes only in the pauses; the share answers once `failMs` of it has.
    qint64 waitedMs = 0;
    const platform::PauseSeam::Installer pauses([&](int ms) { waitedMs += ms; });
    const QString failingPath = failing.isEmpty() ? root : root + u'/' + failing;
    const FolderStatusSeam::Installer share([&](const QString &path) {
        return path == failingPath && waitedMs < failMs ? error : 0;
    });
    ScriptedMessageBoxes boxes;
    for (int a : answers)
        boxes.answer(a);
    // A box comes only after 10 to 15 s of asking, each time.
    QList<qint64> waitedBeforeBox;
    qint64 lastBox = 0;
    std::optional<platform::MessageBoxSeam::Installer> timing;
    timing.emplace([&](const platform::MessageBoxRequest &r) {
        waitedBeforeBox << waitedMs - std::exchange(lastBox, waitedMs);
        return timing->previous()(r);
    });

    QVERIFY(setupWorkFolders());
    QCOMPARE(workPaths().dataFolder, (shared ? root : personal()) + u"/VeldornData"_qs);
    QCOMPARE(boxes.boxes.size(), answers.size());
    for (const auto &box : boxes.boxes) {
        QCOMPARE(box.caption, u"共有フォルダの確認"_qs);
        QVERIFY2(box.text.startsWith(root + u'\n'), qPrintable(box.text));
        QCOMPARE(box.buttons(), unsigned(MB_RETRYCANCEL));
    }
    for (qint64 ms : waitedBeforeBox)
        QVERIFY2(ms >= 10000 && ms <= 15000, qPrintable(QString::number(ms)));
    QCOMPARE(GetProfileString(kSecSet, u"ReceptF"_qs), root);   // tried again next start
    QCOMPARE(checkFileExist(root + u"/VeldornData"_qs), noStore ? 0 : 2);
    if (!shared) {
        // The day's work goes to the personal folder: the error log says why.
        QVERIFY(createDataFolders());
        const QStringList logs = QDir(workPaths().error).entryList(QDir::Files);
        QCOMPARE(logs.size(), 1);
        QFile log(workPaths().error + u'/' + logs.first());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(sjis::decode(log.readAll()).contains(root));
    }
}

void TestWorkFolders::refusedOrSilentDataRoot_data()
{
    // How ReceptF fails to answer: through the share's seam (the error for
    // the root's data folder, or for the root itself), or a real folder
    // (relative to the home folder, built by the test). What the user is
    // told: the silent share is waited for and asked about; a path the
    // system refuses is the unreachable folder at once.
    QTest::addColumn<int>("error");         // through the seam; 0: a real folder
    QTest::addColumn<bool>("onRoot");       // the seam fails the root itself, not its data folder
    QTest::addColumn<QString>("real");      // "long", "loop", "file", "closed"
    QTest::addColumn<bool>("silent");
    const struct {
        const char *name;
        int error;
        bool silent;
    } errors[] = {
        {"EIO", EIO, true},
        {"ETIMEDOUT", ETIMEDOUT, true},
        {"EHOSTUNREACH", EHOSTUNREACH, true},
        {"EHOSTDOWN", EHOSTDOWN, true},
        {"ENETUNREACH", ENETUNREACH, true},
        {"ESTALE", ESTALE, true},
        {"EAGAIN", EAGAIN, true},
        {"ECONNRESET", ECONNRESET, true},
        {"ECONNABORTED", ECONNABORTED, true},
        {"ENOTCONN", ENOTCONN, true},
        {"ENAMETOOLONG", ENAMETOOLONG, false},
        {"ELOOP", ELOOP, false},
        {"ENOTDIR", ENOTDIR, false},
        {"EACCES", EACCES, false},
        {"EPERM", EPERM, false},
        {"EINVAL", EINVAL, false},
    };
    for (const auto &e : errors) {
        QTest::addRow("%s on the data folder", e.name) << e.error << false << QString() << e.silent;
        QTest::addRow("%s on the root", e.name) << e.error << true << QString() << e.silent;
    }
    QTest::newRow("a name of a megabyte") << 0 << false << u"long"_qs << false;
    QTest::newRow("a loop of links") << 0 << false << u"loop"_qs << false;
    QTest::newRow("a file where a folder should be") << 0 << false << u"file"_qs << false;
    QTest::newRow("a folder without permission") << 0 << false << u"closed"_qs << false;
}

void TestWorkFolders::refusedOrSilentDataRoot()
{
    QFETCH(int, error);
    QFETCH(bool, onRoot);
    QFETCH(QString, real);
    QFETCH(bool, silent);
    QString root = m_home->filePath(u"shared"_qs);
    if (real == u"long") {
        root = m_home->filePath(u"office/"_qs) + QString(1024 * 1024, u'x');
    } else if (real == u"loop") {
        QVERIFY(QFile::link(m_home->filePath(u"loop"_qs), m_home->filePath(u"loop"_qs)));
        root = m_home->filePath(u"loop/shared"_qs);
    } else if (real == u"file") {
        QFile file(m_home->filePath(u"office"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        root = m_home->filePath(u"office/shared"_qs);
    } else if (real == u"closed") {
        if (::geteuid() == 0)
            QSKIP("Running as root: a folder without permission is looked into all the same.");
        QVERIFY(QDir().mkpath(m_home->filePath(u"closed/shared/VeldornData"_qs)));
        QVERIFY(QFile::setPermissions(m_home->filePath(u"closed"_qs), QFileDevice::Permissions()));
        root = m_home->filePath(u"closed/shared"_qs);
    } else {
        // A root that fails itself holds no store: the look goes up to it.
        QVERIFY(QDir().mkpath(onRoot ? root : root + u"/VeldornData/INF"_qs));
    }
    QDir().mkpath(personal());
    QVERIFY(IniProfile(personal() + u"/CommonPath.ini"_qs).writeString(kSecSet, u"ReceptF"_qs, root));

    // Time passes only in the pauses.
    qint64 waitedMs = 0;
    const platform::PauseSeam::Installer pauses([&](int ms) { waitedMs += ms; });
    const QString failing = onRoot ? root : root + u"/VeldornData"_qs;
    const FolderStatusSeam::Installer share([&](const QString &path) { return path == failing ? error : 0; });
    ScriptedMessageBoxes boxes;
    boxes.answer(silent ? IDCANCEL : IDOK);
    QVERIFY(setupWorkFolders());
    if (real == u"closed")
        QFile::setPermissions(m_home->filePath(u"closed"_qs), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                 QFileDevice::ExeOwner);

    QCOMPARE(workPaths().dataFolder, personal() + u"/VeldornData"_qs);
    QCOMPARE(boxes.boxes.size(), 1);
    const auto &box = boxes.boxes.first();
    if (silent) {
        QCOMPARE(box.caption, u"共有フォルダの確認"_qs);
        QCOMPARE(box.buttons(), unsigned(MB_RETRYCANCEL));
        QVERIFY2(waitedMs >= 10000 && waitedMs <= 15000, qPrintable(QString::number(waitedMs)));
    } else {
        QCOMPARE(box.caption, u"個人フォルダの参照"_qs);
        QCOMPARE(box.buttons(), unsigned(MB_OK));
        QVERIFY2(box.text.contains(u"上記作業場所にアクセス出来ません"_qs), qPrintable(box.text));
        QCOMPARE(waitedMs, 0);
    }
    // The path is named, cut to a readable length: its start and its end.
    const QString named = box.text.section(u'\n', 0, 0);
    if (root.size() <= 100) {
        QCOMPARE(named, root);
    } else {
        QVERIFY2(named.size() <= 100, qPrintable(QString::number(named.size())));
        QVERIFY(named.contains(u'…'));
        QVERIFY(root.startsWith(named.section(u'…', 0, 0)) && named.section(u'…', 0, 0).size() >= 40);
        QVERIFY(root.endsWith(named.section(u'…', 1)) && named.section(u'…', 1).size() >= 40);
    }
    QCOMPARE(GetProfileString(kSecSet, u"ReceptF"_qs), root);   // tried again next start

    // Either way the error log keeps why this run works in the personal folder.
    QVERIFY(createDataFolders());
    QString records;
    for (const QString &name : QDir(workPaths().error).entryList(QDir::Files)) {
        QFile log(workPaths().error + u'/' + name);
        QVERIFY(log.open(QIODevice::ReadOnly));
        records += sjis::decode(log.readAll());
    }
    const QString cause = silent ? u"共有フォルダが応答しないため、個人フォルダで作業します"_qs
                                 : u"作業場所にアクセス出来ないため、個人フォルダで作業します"_qs;
    QVERIFY2(records.contains(cause) && records.contains(named), qPrintable(records.left(400)));
}

void TestWorkFolders::firstFailingFolderStopsCreation()
{
    ScriptedMessageBoxes boxes;
    QVERIFY(setupWorkFolders());
    const QString data = workPaths().dataFolder;
    QVERIFY(QDir().mkpath(data));
    for (const char *sub : {"ITM", "INF", "Seikyu", "Nohin", "Mitumori", "Detail", "Receipt", "Order"})
        QVERIFY(QDir(data).mkdir(QLatin1String(sub)));
    // A file where the ERROR folder should be.
    QFile blocker(data + u"/ERROR"_qs);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    boxes.answer(IDOK);
    QVERIFY(!createDataFolders());
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, u"エラーログ収納フォルダが生成できません。"_qs);
    QCOMPARE(boxes.boxes[0].caption, u"エラーログ収納フォルダ生成エラー"_qs);
    QCOMPARE(boxes.boxes[0].icon(), unsigned(MB_ICONWARNING));
    QCOMPARE(checkFileExist(data + u"/LOCK"_qs), 0);  // never attempted
}

void TestWorkFolders::profileProblemsAreReportedAndTheProfileKept_data()
{
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("text");      // in the box and the error log
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("onShare");      // the data root still comes from ReceptF
    QTest::newRow("a folder in its place") << "folder" << "設定ファイルが読み込めません" << "設定ファイルの読み込みエラー" << false;
    QTest::newRow("a line it does not understand")
        << "unclear" << "設定ファイルの 2 行目が読み取れません" << "設定ファイルの読み込みエラー" << true;
    QTest::newRow("ReceptF cannot be written back")
        << "unwritable" << "設定ファイルに書き込めません" << "設定ファイルの書き込みエラー" << false;
    // A profile that exists is no first start: without ReceptF it is damaged.
    const char *noRoot = "設定ファイルに、作業場所（ReceptF）の設定がありません";
    QTest::newRow("an empty file") << "content:" << noRoot << "設定ファイルの読み込みエラー" << false;
    QTest::newRow("[Set] alone") << "content:[Set]\r\n" << noRoot << "設定ファイルの読み込みエラー" << false;
    QTest::newRow("a damaged key name")
        << "content:[Set]\r\nRecepF=%1\r\nLoginCh=0\r\n" << noRoot << "設定ファイルの読み込みエラー" << false;
}

void TestWorkFolders::profileProblemsAreReportedAndTheProfileKept()
{
    QFETCH(QString, problem);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(bool, onShare);
    QDir().mkpath(personal());
    const QString ini = personal() + u"/CommonPath.ini"_qs;
    const QString share = m_home->filePath(QStringLiteral("share"));
    QVERIFY(QDir().mkpath(share + u"/VeldornData"_qs));
    QByteArray before;
    if (problem == u"folder") {
        QVERIFY(QDir().mkpath(ini + u"/x"_qs));
    } else if (problem == u"unclear" || problem.startsWith(u"content:")) {
        before = problem == u"unclear" ? "[Set]\r\nLoginCh\r\nReceptF=" + share.toUtf8() + "\r\n"
                                       : problem.mid(8).replace(u"%1"_qs, share).toUtf8();
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
    } else {
        // The profile's new content cannot be made beside it.
        QVERIFY(QDir().mkpath(ini + u"_tmp/x"_qs));
    }

    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    QVERIFY(!setupWorkFolders());
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes[0].text.contains(text), qPrintable(boxes.boxes[0].text));
    QVERIFY(boxes.boxes[0].text.startsWith(ini + u'\n'));
    QCOMPARE(boxes.boxes[0].caption, caption);
    QCOMPARE(boxes.boxes[0].icon(), unsigned(MB_ICONWARNING));
    QCOMPARE(workPaths().dataFolder, (onShare ? share : personal()) + u"/VeldornData"_qs);

    // The record waits for the ERROR folder.
    QVERIFY(createDataFolders());
    QCOMPARE(boxes.boxes.size(), 1);
    const QStringList logs = QDir(workPaths().error).entryList(QDir::Files);
    QCOMPARE(logs.size(), 1);
    QFile log(workPaths().error + u'/' + logs.first());
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString record = sjis::decode(log.readAll());
    QVERIFY2(record.contains(text) && record.contains(ini), qPrintable(record));

    if (problem == u"folder") {
        QCOMPARE(checkFileExist(ini), 2);
    } else {
        QFile f(ini);
        QCOMPARE(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), before);
    }
}

void TestWorkFolders::profileThatDoesNotAnswerIsWaitedFor_data()
{
    // The profile names the office's store; the share (Documents on a
    // network drive) fails the looks at the profile with `error` for the
    // first `failMs` of waiting, then answers.
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("failMs");
    QTest::addColumn<QList<int>>("answers");   // to the boxes that come, in order
    QTest::addColumn<bool>("shared");          // the run works in the office's store
    QTest::newRow("I/O errors for 2.5 s, then the profile") << EIO << 2500 << QList<int>() << true;
    QTest::newRow("time-outs past the wait, try again, then the profile")
        << ETIMEDOUT << 16000 << QList<int>{IDRETRY} << true;
    QTest::newRow("no answer, tried again, then the personal folder")
        << EIO << INT_MAX << QList<int>{IDRETRY, IDCANCEL} << false;
    // The system's own answer: said at once, as ever.
    QTest::newRow("refused (EACCES)") << EACCES << INT_MAX << QList<int>{IDOK} << false;
}

// A look at the profile that the share did not answer says nothing about
// it: the start asks again and then asks the user, as for a silent data
// folder; only キャンセル starts the run apart from the office, in the
// personal folder, and the profile stays as it is.
void TestWorkFolders::profileThatDoesNotAnswerIsWaitedFor()
{
    QFETCH(int, error);
    QFETCH(int, failMs);
    QFETCH(QList<int>, answers);
    QFETCH(bool, shared);
    const QString root = m_home->filePath(u"shared"_qs);
    QVERIFY(QDir().mkpath(root + u"/VeldornData/INF"_qs));
    QDir().mkpath(personal());
    const QString ini = personal() + u"/CommonPath.ini"_qs;
    QVERIFY(IniProfile(ini).writeString(kSecSet, u"ReceptF"_qs, root));
    const auto fileNow = [&] {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = fileNow();

    // Time passes only in the pauses.
    qint64 waitedMs = 0;
    const platform::PauseSeam::Installer pauses([&](int ms) { waitedMs += ms; });
    const platform::FileStatusSeam::Installer documents(
        [&](const QString &path) { return path == ini && waitedMs < failMs ? error : 0; });
    ScriptedMessageBoxes boxes;
    for (int a : answers)
        boxes.answer(a);
    QList<qint64> waitedBeforeBox;
    qint64 lastBox = 0;
    std::optional<platform::MessageBoxSeam::Installer> timing;
    timing.emplace([&](const platform::MessageBoxRequest &r) {
        waitedBeforeBox << waitedMs - std::exchange(lastBox, waitedMs);
        return timing->previous()(r);
    });

    QCOMPARE(setupWorkFolders(), shared);
    QCOMPARE(workPaths().dataFolder, (shared ? root : personal()) + u"/VeldornData"_qs);
    QCOMPARE(boxes.boxes.size(), answers.size());
    const bool silent = platform::isShareNotAnswering(error);
    for (qsizetype i = 0; i < boxes.boxes.size(); ++i) {
        const auto &box = boxes.boxes.at(i);
        QVERIFY2(box.text.startsWith(ini + u'\n'), qPrintable(box.text));
        QCOMPARE(box.icon(), unsigned(MB_ICONWARNING));
        if (silent) {
            QCOMPARE(box.caption, u"設定ファイルの確認"_qs);
            QCOMPARE(box.buttons(), unsigned(MB_RETRYCANCEL));
            QVERIFY2(box.text.contains(u"応答しません"_qs), qPrintable(box.text));
            QVERIFY2(box.text.contains(u"今回は、個人フォルダと既定の設定で起動します。設定ファイルは書き換えません。"_qs),
                     qPrintable(box.text));
            QVERIFY2(waitedBeforeBox.at(i) >= 10000 && waitedBeforeBox.at(i) <= 15000,
                     qPrintable(QString::number(waitedBeforeBox.at(i))));
        } else {
            QCOMPARE(box.caption, u"設定ファイルの読み込みエラー"_qs);
            QCOMPARE(box.buttons(), unsigned(MB_OK));
            QVERIFY2(box.text.contains(u"設定ファイルが読み込めません。"_qs), qPrintable(box.text));
            QCOMPARE(waitedMs, 0);
        }
    }

    QVERIFY(createDataFolders());
    if (shared) {
        // No store of its own in the personal folder.
        QCOMPARE(checkFileExist(personal() + u"/VeldornData"_qs), 0);
    } else {
        // The error log says why this run works in the personal folder.
        const QStringList logs = QDir(workPaths().error).entryList(QDir::Files);
        QCOMPARE(logs.size(), 1);
        QFile log(workPaths().error + u'/' + logs.first());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString record = sjis::decode(log.readAll());
        QVERIFY2(record.contains(ini) && record.contains(silent ? u"応答しない"_qs : u"読み込めません"_qs),
                 qPrintable(record));
        // The run keeps its settings in memory: the profile is not rewritten.
        QVERIFY(WriteProfileString(kSecSet, u"Sign"_qs, u"鈴木"_qs));
    }
    QCOMPARE(fileNow(), before);
}

void TestWorkFolders::profileWithCrOnlyLineEndsKeepsItsDataStore()
{
    // Saved by an editor that ends lines with CR alone.
    QDir().mkpath(personal());
    const QString ini = personal() + u"/CommonPath.ini"_qs;
    const QString share = m_home->filePath(QStringLiteral("share"));
    QVERIFY(QDir().mkpath(share + u"/VeldornData"_qs));
    const QByteArray before = "[Set]\rReceptF=" + share.toUtf8() + "\rLoginCh=0\r";
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(before);
    f.close();

    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    QVERIFY(setupWorkFolders());
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(workPaths().dataFolder, share + u"/VeldornData"_qs);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);   // nothing written back, no second ReceptF
}

void TestWorkFolders::aDamagedProfileIsKeptForTheRun_data()
{
    QTest::addColumn<QByteArray>("content");   // empty: a folder in the profile's place
    QTest::addColumn<bool>("dataRootWritten"); // the data root chosen again goes into the file
    QTest::newRow("a folder in its place") << QByteArray() << false;
    QTest::newRow("a line it does not understand")
        << QByteArray("[Set]\r\nReceptF=\r\nLoginCh\r\n[Personal]\r\nDirect=0\r\n") << false;
    QTest::newRow("a damaged key name") << QByteArray("[Set]\r\nRecepF=/srv/office\r\nSign=Yamada\r\n") << true;
}

// While the run keeps a damaged profile as it is, what the run remembers is
// kept in memory, without a word; what counts only from the next start is
// refused with one message, but for the data root of a profile that names
// none, which the start-up message asks the user to choose again.
void TestWorkFolders::aDamagedProfileIsKeptForTheRun()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, dataRootWritten);
    QDir().mkpath(personal());
    const QString ini = personal() + u"/CommonPath.ini"_qs;
    if (content.isEmpty()) {
        QVERIFY(QDir().mkpath(ini + u"/x"_qs));
    } else {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const auto fileNow = [&] {
        QFile f(ini);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    ScriptedMessageBoxes boxes;
    boxes.answer(IDOK);
    QVERIFY(!setupWorkFolders());
    QVERIFY(createDataFolders());
    QCOMPARE(boxes.boxes.size(), 1);
    boxes.clear();

    for (int save = 0; save < 2; ++save) {
        QVERIFY(WriteProfileString(kSecSet, u"Sign"_qs, u"鈴木"_qs));
        QVERIFY(WriteProfileInt(kSecPersonal, u"Direct"_qs, 1));
        QVERIFY(WriteProfileString(kSecKenin, u"search"_qs, u"a/b/1/c/d"_qs));
    }
    QVERIFY(boxes.boxes.isEmpty());
    QCOMPARE(fileNow(), content);
    // Read back as if stored, names compared without regard to case.
    QCOMPARE(GetProfileString(u"set"_qs, u"SIGN"_qs), u"鈴木"_qs);
    QCOMPARE(GetProfileInt(kSecPersonal, u"Direct"_qs, 0), 1);
    QCOMPARE(GetProfileString(kSecKenin, u"search"_qs), u"a/b/1/c/d"_qs);
    QCOMPARE(GetProfileInt(kSecPersonal, u"Genka"_qs, 7), 7);

    // The start-up password would be lost at the next start: refused.
    boxes.answer(IDOK);
    QVERIFY(!WriteProfileIntForNextStart(kSecSet, u"LoginCh"_qs, 1));
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY2(boxes.boxes[0].text.startsWith(ini + u'\n'), qPrintable(boxes.boxes[0].text));
    QVERIFY2(boxes.boxes[0].text.contains(u"保存できません"_qs), qPrintable(boxes.boxes[0].text));
    QCOMPARE(boxes.boxes[0].icon(), unsigned(MB_ICONWARNING));
    QCOMPARE(GetProfileInt(kSecSet, u"LoginCh"_qs, 0), 0);
    QCOMPARE(fileNow(), content);

    boxes.clear();
    boxes.answer(IDOK);
    QCOMPARE(WriteProfileStringForNextStart(kSecSet, u"ReceptF"_qs, u"/srv/share"_qs), dataRootWritten);
    if (dataRootWritten) {
        QCOMPARE(fileNow(), content + "ReceptF=/srv/share\r\n");
        QCOMPARE(boxes.boxes.size(), 0);
    } else {
        QCOMPARE(fileNow(), content);
        QCOMPARE(boxes.boxes.size(), 1);
    }

    // A sound profile is written as ever.
    resetWorkPaths();
    QVERIFY(content.isEmpty() ? QDir(ini).removeRecursively() : QFile::remove(ini));
    boxes.clear();
    QVERIFY(setupWorkFolders());
    QVERIFY(WriteProfileString(kSecSet, u"Sign"_qs, u"鈴木"_qs));
    QVERIFY(WriteProfileIntForNextStart(kSecSet, u"LoginCh"_qs, 1));
    QCOMPARE(IniProfile(ini).getString(kSecSet, u"Sign"_qs), u"鈴木"_qs);
    QCOMPARE(IniProfile(ini).getInt(kSecSet, u"LoginCh"_qs, 0), 1);
    QVERIFY(boxes.boxes.isEmpty());
}

void TestWorkFolders::yearIndexMakesItsFolder()
{
    ScriptedMessageBoxes boxes;
    QVERIFY(setupWorkFolders());
    QVERIFY(createDataFolders());
    const QString re = getReInx(u"2026"_qs);
    QCOMPARE(re, docKindFolder(docKind(u'R')) + u"/Re2026.inx"_qs);
    QCOMPARE(checkFileExist(re), 0);
    QCOMPARE(checkFileExist(docKindFolder(docKind(u'S')) + u"/2026"_qs), 0);
    QCOMPARE(getSkInx(u"2026"_qs), docKindFolder(docKind(u'S')) + u"/2026/Sk.inx"_qs);
    QCOMPARE(checkFileExist(docKindFolder(docKind(u'S')) + u"/2026"_qs), 2);
    QCOMPARE(getMtIdFile(u"2026"_qs, u"M26-121301"_qs), docKindFolder(docKind(u'M')) + u"/2026/M26-121301.mt"_qs);

    // A year folder that cannot be made: message with the invoice's two blanks.
    QFile blocker(docKindFolder(docKind(u'S')) + u"/2027"_qs);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    boxes.answer(IDOK);
    QCOMPARE(getSkInx(u"2027"_qs), QString());
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].text, docKindFolder(docKind(u'S')) + u"/2027  年度データフォルダが生成できません。"_qs);
    QCOMPARE(boxes.boxes[0].caption, u"年度データフォルダ生成エラー"_qs);
    QCOMPARE(getNhInx(u"2027"_qs).isEmpty(), false);
}

void TestWorkFolders::yearAndIdAreChecked_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("id");
    QTest::newRow("two-digit year") << "26" << "S26-121301";
    QTest::newRow("parent year") << ".." << "S26-121301";
    QTest::newRow("year with separator") << "20/6" << "S26-121301";
    QTest::newRow("full-width digits") << "２０２６" << "S26-121301";
    QTest::newRow("id climbing out") << "2026" << "../../x";
    QTest::newRow("id dot-dot") << "2026" << "..";
    QTest::newRow("empty id") << "2026" << "";
    QTest::newRow("id with a colon") << "2026" << "D:1";
    QTest::newRow("id with a TAB") << "2026" << "D\t123";
    QTest::newRow("id ending in a dot") << "2026" << "D123.";
    QTest::newRow("id starting with a blank") << "2026" << " D123";
    QTest::newRow("device name") << "2026" << "con.1";
}

// What a Windows computer can store as a file name is a number here too.
void TestWorkFolders::documentNumbersAreWindowsFileNames_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("valid");
    QTest::newRow("document number") << "S26-121301" << true;
    QTest::newRow("Japanese") << u"明細001"_qs << true;
    QTest::newRow("half-width kana and blank inside") << u"ﾒｲｻｲ 01"_qs << true;
    QTest::newRow("dot inside") << "D1.2" << true;
    for (const char *bad : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"})
        QTest::newRow(bad) << QStringLiteral("A%1B").arg(QString::fromLatin1(bad)) << false;
    QTest::newRow("<>") << "A<>B" << false;
    QTest::newRow("LF") << "A\nB" << false;
    QTest::newRow("DEL") << "A\x7f" << false;
    QTest::newRow(".") << "." << false;
    QTest::newRow("..") << ".." << false;
    QTest::newRow("trailing ideographic blank") << u"明細\u3000"_qs << false;
    QTest::newRow("LPT1") << "lpt1" << false;
    QTest::newRow("COM10 is a name") << "COM10" << true;
    QTest::newRow("not in CP932") << u"D\u00e9"_qs << false;
    QTest::newRow("carried byte") << QString(u"D"_qs + QChar(char16_t(0xF781))) << false;
    // The longest name made of a number, "<number>.sk_lock_broken.<token>",
    // fits 255 bytes with a token of a 15-kanji computer name (73 bytes).
    QTest::newRow("166 characters") << QString(166, u'D') << true;
    QTest::newRow("167 characters") << QString(167, u'D') << false;
    QTest::newRow("240 characters") << QString(240, u'9') << false;
    QTest::newRow("55 kanji and a digit: 166 bytes of UTF-8") << QString(55, u'明') + u'1' << true;
    QTest::newRow("56 kanji: 168 bytes of UTF-8") << QString(56, u'明') << false;
}

void TestWorkFolders::documentNumbersAreWindowsFileNames()
{
    QFETCH(QString, id);
    QFETCH(bool, valid);
    QCOMPARE(isValidDocumentId(id), valid);
    QCOMPARE(documentIdProblem(id).isEmpty(), valid);
    if (id.toUtf8().size() > 160 && !valid)
        QCOMPARE(documentIdProblem(id),
                 u"番号が長すぎます。\n英数字 166 文字（漢字・かな 55 文字）までで入力して下さい。"_qs);
}

// The room left for a number counts on the writers' tokens keeping to their
// bound, however long this computer's name is.
void TestWorkFolders::writerTokenOfTheLongestComputerName()
{
    const platform::ComputerNameSeam::Installer name(u"経理部第二事務所窓口端末一号機"_qs);
    QCOMPARE(platform::computerName().size(), 15);
    const QByteArray token = newWriterToken().toUtf8();
    QVERIFY2(token.startsWith(platform::computerName().toUtf8() + '-'), token.constData());
    QVERIFY2(token.size() <= kMaxWriterTokenBytes, token.constData());
}

void TestWorkFolders::yearAndIdAreChecked()
{
    QFETCH(QString, year);
    QFETCH(QString, id);
    ScriptedMessageBoxes boxes;
    QVERIFY(setupWorkFolders());
    QVERIFY(createDataFolders());
    const QStringList before = QDir(workPaths().dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    boxes.answer(IDOK);
    QCOMPARE(getSkIdFile(year, id), QString());
    QStringList captions{u"書類ファイル指定エラー"_qs};
    if (!isValidYearText(year)) {
        boxes.answer(IDOK, 2);
        QCOMPARE(getSkInx(year), QString());
        QCOMPARE(getReInx(year), QString());
        captions << u"年度データフォルダ生成エラー"_qs << u"年度データフォルダ生成エラー"_qs;
    }
    QCOMPARE(boxes.captions(), captions);
    QCOMPARE(QDir(workPaths().dataFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(QDir(docKindFolder(docKind(u'S'))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TestWorkFolders)
#include "tst_workfolders.moc"
