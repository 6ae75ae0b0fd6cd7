// The LAN administration dialogs through the main frame's menu:
// CDlgChangeDir (the shared root in the profile, checked before it is
// stored), CDlgCopy (the shared settings into the personal store, under
// their locks) and CDlgLcClear (every block and other presence removed,
// this computer's presence kept). Another computer is a second process of
// this program: "--child" starts up on the same documents folder under its
// own computer name. Run a second time with the shared folder on a real
// SMB share.
#include "helper_app.h"
#include "helper_backupstore.h"
#include "helper_office.h"
#include "store/helper_store.h"

#include "app/dlglanadmin.h"
#include "store/filelock.h"
#include "store/lan.h"

#include "platform/core/fileops.h"
#include "resources/ids/dlgchangedir.h"
#include "resources/ids/dlgcopy.h"
#include "resources/ids/dlglcclear.h"
#include "resources/ids/menu128.h"

#include <QProcess>

namespace {

// --child <documents folder> <computer> <ready file> <stop file> [block]
int runChild(const QStringList &args)
{
    if (args.size() < 6)
        return 2;
    const platform::DocumentsFolderSeam::Installer documents(args.at(2));
    const platform::ComputerNameSeam::Installer computer(args.at(3));
    const platform::MessageBoxSeam::Installer boxes([](const platform::MessageBoxRequest &r) {
        std::fprintf(stderr, "child box: %s\n", qPrintable(r.text));
        return platform::firstButton(r.flags);
    });
    setupWorkFolders();
    if (!createDataFolders() || !createPresenceFile())
        return 3;
    if (args.size() > 6) {
        QString holder;
        if (LAN_LogIn(u'S', u"2026"_qs, args.at(6), {}, {}, &holder))
            return 4;
    }
    // The ready file appears whole: the test reads it as soon as it exists.
    QFile ready(args.at(4) + u".part"_qs);
    if (!ready.open(QIODevice::WriteOnly) || ready.write(workPaths().dataFolder.toUtf8()) < 0 || !ready.flush())
        return 5;
    ready.close();
    if (!QFile::rename(ready.fileName(), args.at(4)))
        return 5;
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(args.at(5)) && t.elapsed() < 120000)
        QThread::msleep(50);
    LAN_ClearBlock(false);
    deletePresenceFile();
    return 0;
}

// Another computer running the program on the documents folder `home`.
class Computer
{
public:
    Computer(const QString &home, const QString &name, const QString &block = QString())
    {
        QStringList args = {u"--child"_qs, home, name, m_dir.filePath(u"ready"_qs), m_dir.filePath(u"stop"_qs)};
        if (!block.isEmpty())
            args << block;
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), args);
    }
    ~Computer() { stop(); }

    // The data folder it started on, once it is up ("" when it failed).
    QString waitUntilUp()
    {
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(m_dir.filePath(u"ready"_qs))) {
            if (m_process.state() == QProcess::NotRunning || t.elapsed() > 60000)
                return QString();
            QThread::msleep(20);
        }
        return QString::fromUtf8(backupstore::tree(m_dir.path()).value(u"ready"_qs));
    }
    int stop()
    {
        backupstore::writeFile(m_dir.filePath(u"stop"_qs), "stop");
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(30000))
            m_process.kill();
        return m_process.exitCode();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

QStringList lockEntries(const QString &lock)
{
    return QDir(lock).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class TstLanAdmin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SOLBECK_OFFICE_SHARE_INIT(m_office); }
    void cleanupTestCase() { m_office.share.reset(); }

    void changeDirToAShareThenAnotherComputerStartsThere();
    void changeDirWaitsWhileTheShareStillHoldsItsProbe();
    void changeDirBackToThePersonalFolder();
    void changeDirSaveWithoutChangeCloses();
    void changeDirRefusesFolders_data();
    void changeDirRefusesFolders();
    void copyBringsTheSharedSettingsOver();
    void copyNamesWhatItCouldNotCopy();
    void copyFromThePersonalStoreOnlySays();
    void lockClearWhileAnotherComputerHoldsABlock();
    void lockClearCancelled();
    void lockClearSaysThePresenceFileItCannotMake();
    void lockClearRefusedWhereLockIsNotListed_data();
    void lockClearRefusedWhereLockIsNotListed();

private:

    // Starts the program on its office folder, making its data store there
    // when `newStore`; on the share it first warns of the user-space mount.
    bool startInOffice(AppFixture &f, bool newStore = false) const
    {
        if (newStore)
            f.boxes.answer(IDYES);   // the office's first computer makes its data store
        if (m_office.isShare())
            f.boxes.answer(IDOK);
        const bool up = f.start();
        f.boxes.clear();
        return up;
    }

    OfficeShare m_office;
};

void TstLanAdmin::changeDirToAShareThenAnotherComputerStartsThere()
{
    AppFixture f;
    QTemporaryDir local;
    const QString office = m_office.folder(local, u"office"_qs);
    QVERIFY(f.start());
    bool saveWasOff = false;
    QString personalShown;
    f.dialogs.folderAnswers << office;
    f.dialogs.expect<CDlgChangeDir>([&](CDlgChangeDir &d) {
        saveWasOff = !d.isItemEnabled(IDC_CHANGEDIR_SAVE);
        personalShown = d.itemText(IDC_CHANGEDIR_PERSONAL);
        QVERIFY(d.pressButton(IDC_CHANGEDIR_BROWSE));
        QCOMPARE(d.itemText(IDC_CHANGEDIR_FOLDER), office);
        QVERIFY(d.pressButton(IDC_CHANGEDIR_SAVE));
    });
    f.boxes.answer(IDOK, m_office.isShare() ? 3 : 2);
    f.frame()->runCommand(ID_CHANGE_DIR);
    QVERIFY(f.dialogs.mismatches.isEmpty());
    QVERIFY(saveWasOff);
    QCOMPARE(personalShown, f.personal());
    QCOMPARE(f.dialogs.folderRequests.at(0).title, u"=== 共有フォルダを選択して下さい ==="_qs);
    QCOMPARE(f.dialogs.dialogs.last().result, int(IDOK));
    QCOMPARE(f.boxes.texts().first(), u"場所を変更します、よろしいですか？\n新規にアプリケーションフォルダが生成されます。"_qs);
    QCOMPARE(f.boxes.captions().first(), u"変更の確認"_qs);
    // The share is a user-space mount: the start-up warning comes first.
    if (m_office.isShare())
        QCOMPARE(f.boxes.captions().at(1), u"データ収納フォルダの確認"_qs);
    QCOMPARE(f.boxes.texts().last(), u"場所の変更を致しました。\n一度ソフトを閉じて再度起動してください。　"_qs);
    const QString root = office + u"/ソルベック"_qs;
    QCOMPARE(IniProfile(f.profilePath()).getString(kSecSet, u"ReceptF"_qs), root);
    // The running program keeps its store until the next start.
    QCOMPARE(workPaths().dataFolder, f.dataFolder());

    // Another start on this profile works on the share.
    Computer second(f.home(), u"PC2"_qs);
    QCOMPARE(second.waitUntilUp(), root + u"/VeldornData"_qs);
    QVERIFY(QFileInfo::exists(root + u"/VeldornData/LOCK/PC2.FLAG"_qs));
    QCOMPARE(second.stop(), 0);
    QVERIFY(!QFileInfo::exists(root + u"/VeldornData/LOCK/PC2.FLAG"_qs));
}

void TstLanAdmin::changeDirWaitsWhileTheShareStillHoldsItsProbe()
{
    if (!m_office.isShare())
        QSKIP("only a share refuses to remove a file that is still open");
    AppFixture f;
    QTemporaryDir local;
    const QString office = m_office.folder(local, u"office"_qs);
    const QString root = office + u"/ソルベック"_qs;
    QVERIFY(QDir().mkpath(root));
    QVERIFY(f.start());
    // The check's probe file is still open on the server, here through the
    // other mount: the server refuses its removal (as it does until this
    // computer's own client has handed the closed probe back) until the
    // first pause lets it go.
    const QString probe = root + u"/.solbeck-probe-PC1-"_qs + QString::number(QCoreApplication::applicationPid());
    QFile held(m_office.share->onComputer(1, probe));
    QVERIFY(held.open(QIODevice::WriteOnly));
    int pauses = 0;
    const platform::PauseSeam::Installer letGo([&](int ms) {
        if (pauses++ == 0)
            held.close();
        QThread::msleep(ms);
    });
    f.dialogs.expect<CDlgChangeDir>([&](CDlgChangeDir &d) {
        d.setItemText(IDC_CHANGEDIR_FOLDER, office);
        QVERIFY(d.pressButton(IDC_CHANGEDIR_SAVE));
    });
    f.boxes.answer(IDOK, 3);
    f.frame()->runCommand(ID_CHANGE_DIR);
    QCOMPARE(f.dialogs.dialogs.last().result, int(IDOK));
    QVERIFY(pauses > 0);
    QCOMPARE(f.boxes.texts().last(), u"場所の変更を致しました。\n一度ソフトを閉じて再度起動してください。　"_qs);
    QCOMPARE(IniProfile(f.profilePath()).getString(kSecSet, u"ReceptF"_qs), root);
    QVERIFY(!QFileInfo::exists(m_office.share->onServer(probe)));
}

void TstLanAdmin::changeDirBackToThePersonalFolder()
{
    AppFixture f;
    QTemporaryDir office;
    f.writeProfile(kSecSet, u"ReceptF"_qs, office.path());
    f.boxes.answer(IDYES);   // a new data store there
    QVERIFY(f.start());
    f.boxes.clear();
    f.dialogs.expect<CDlgChangeDir>([&](CDlgChangeDir &d) {
        QCOMPARE(d.itemText(IDC_CHANGEDIR_FOLDER), office.path());
        QVERIFY(d.pressButton(IDC_CHANGEDIR_USEPERSONAL));
        QVERIFY(d.isItemEnabled(IDC_CHANGEDIR_SAVE));
        QVERIFY(d.pressButton(IDC_CHANGEDIR_SAVE));
    });
    f.boxes.answer(IDOK, 2);
    f.frame()->runCommand(ID_CHANGE_DIR);
    QCOMPARE(f.boxes.texts().first(), u"場所を変更します、よろしいですか？　　"_qs);
    QCOMPARE(IniProfile(f.profilePath()).getString(kSecSet, u"ReceptF"_qs), f.personal());
}

void TstLanAdmin::changeDirSaveWithoutChangeCloses()
{
    AppFixture f;
    QVERIFY(f.start());
    const QByteArray profile = backupstore::tree(f.personal()).value(u"CommonPath.ini"_qs);
    // 保存 is grey, so Enter does nothing; its handler alone closes.
    f.dialogs.expect<CDlgChangeDir>([](CDlgChangeDir &d) {
        QTest::keyClick(&d, Qt::Key_Return);
        QVERIFY(!d.isEnded());
        d.sendCommand(IDC_CHANGEDIR_SAVE);
    });
    f.frame()->runCommand(ID_CHANGE_DIR);
    QCOMPARE(f.dialogs.dialogs.last().result, int(IDCANCEL));
    QVERIFY(f.boxes.boxes.isEmpty());
    QCOMPARE(backupstore::tree(f.personal()).value(u"CommonPath.ini"_qs), profile);
}

void TstLanAdmin::changeDirRefusesFolders_data()
{
    // The folder typed, relative to a temporary folder unless it is
    // relative itself; whether the dialog stays open for a correction.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<QString>("text");
    QTest::newRow("relative") << u"office/share"_qs << true << u"「office/share」\nフォルダは、/ から始まる場所で指定して下さい。"_qs;
    QTest::newRow("not in CP932") << u"/office😀"_qs << true << QString();
    QTest::newRow("parent missing") << u"/missing/share"_qs << false
                                    << u"指定された場所に接続できません！ \n指定フォルダの、共有設定を確認して下さい。"_qs;
    QTest::newRow("a file in the way") << u"/blocked"_qs << false
                                       << u"指定された場所に接続できません！ \n指定フォルダの、共有設定を確認して下さい。"_qs;
}

void TstLanAdmin::changeDirRefusesFolders()
{
    QFETCH(QString, typed);
    QFETCH(bool, staysOpen);
    QFETCH(QString, text);
    AppFixture f;
    QTemporaryDir tmp;
    QVERIFY(backupstore::writeFile(tmp.path() + u"/blocked/ソルベック"_qs, "a file"));
    const QString folder = typed.startsWith(u'/') ? tmp.path() + typed : typed;
    QVERIFY(f.start());
    const QString before = IniProfile(f.profilePath()).getString(kSecSet, u"ReceptF"_qs);
    f.dialogs.expect<CDlgChangeDir>([&](CDlgChangeDir &d) {
        d.setItemText(IDC_CHANGEDIR_FOLDER, folder);
        QVERIFY(d.pressButton(IDC_CHANGEDIR_SAVE));
        QCOMPARE(d.isEnded(), !staysOpen);
        if (staysOpen)
            QCOMPARE(d.itemText(IDC_CHANGEDIR_FOLDER), folder);
    });
    f.boxes.answer(IDOK, 2);
    f.frame()->runCommand(ID_CHANGE_DIR);
    if (!text.isEmpty())
        QCOMPARE(f.boxes.texts().last(), text);
    QCOMPARE(f.boxes.captions().last(), u"認識エラー"_qs);
    QCOMPARE(IniProfile(f.profilePath()).getString(kSecSet, u"ReceptF"_qs), before);
    QVERIFY(!QFileInfo::exists(tmp.path() + u"/missing"_qs));
}

void TstLanAdmin::copyBringsTheSharedSettingsOver()
{
    AppFixture f;
    QTemporaryDir local;
    const QString office = m_office.folder(local, u"office"_qs);
    f.writeProfile(kSecSet, u"ReceptF"_qs, office);
    const QString store = office + u"/VeldornData"_qs;
    backupstore::generate(store, 1, 2);
    const QByteArray jpeg("\xFF\xD8\xFF\xE0\r\n\x1A\n\r\xFF\xD9", 12);
    QVERIFY(backupstore::writeFile(store + u"/INF/imgA.JPG"_qs, jpeg));
    QVERIFY(backupstore::writeFile(store + u"/INF/Tokuisaki.dst_bak"_qs, "older"));
    QVERIFY(backupstore::writeFile(store + u"/INF/Unit.dst_tmp"_qs, "half"));
    QVERIFY(QDir().mkpath(store + u"/ITM/工事/電気工事.itm_lock_broken.PC3-1"_qs));
    // The personal store: an older unit list, and a file only it has.
    const QString personal = f.dataFolder();
    QVERIFY(backupstore::writeFile(personal + u"/INF/Unit.dst"_qs, "old units"));
    QVERIFY(backupstore::writeFile(personal + u"/INF/ContSk.dst"_qs, "personal remarks"));
    QVERIFY(startInOffice(f));

    f.dialogs.expect<CDlgCopy>([](CDlgCopy &d) {
        QVERIFY(d.itemText(IDC_COPY_TEXT).endsWith(u"■コピー内容： 基本設定・分類・項目・単位・得意先情報・件名・備考"_qs));
        QVERIFY(d.pressButton(IDC_COPY_RUN));
        QVERIFY(d.pressButton(IDCANCEL));
    });
    f.boxes.answer(IDOK, 2);
    f.frame()->runCommand(ID_COPY_PERSONAL);
    QCOMPARE(f.boxes.texts().last(), u"コピーに成功しました。　　　"_qs);
    const auto shared = backupstore::tree(store);
    const auto mine = backupstore::tree(personal);
    for (const QString &name : {u"INF/imgA.JPG"_qs, u"INF/Unit.dst"_qs, u"INF/Tokuisaki.dst"_qs, u"ITM/工事/電気工事.itm"_qs})
        QCOMPARE(mine.value(name), shared.value(name));
    QCOMPARE(mine.value(u"INF/ContSk.dst"_qs), QByteArray("personal remarks"));
    QVERIFY(!mine.contains(u"INF/Tokuisaki.dst_bak"_qs));
    QVERIFY(!mine.contains(u"INF/Unit.dst_tmp"_qs));
    QVERIFY(!QFileInfo::exists(personal + u"/ITM/工事/電気工事.itm_lock_broken.PC3-1"_qs));
    // No lock was left behind on either side.
    for (const QString &root : {store, personal}) {
        QDirIterator it(root, {u"*_lock"_qs}, QDir::Dirs, QDirIterator::Subdirectories);
        QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));
    }
}

void TstLanAdmin::copyNamesWhatItCouldNotCopy()
{
    AppFixture f;
    QTemporaryDir office;
    f.writeProfile(kSecSet, u"ReceptF"_qs, office.path());
    const QString store = office.path() + u"/VeldornData"_qs;
    backupstore::generate(store, 1, 2);
    QVERIFY(f.start());
    // Another computer is replacing the customer list right now.
    QVERIFY(QDir().mkpath(getLockPath(store + u"/INF/Tokuisaki.dst"_qs)));
    const platform::PauseSeam::Installer noWait([](int) {});
    f.dialogs.expect<CDlgCopy>([](CDlgCopy &d) { QVERIFY(d.pressButton(IDC_COPY_RUN)); });
    f.boxes.answer(IDOK, 2);
    f.frame()->runCommand(ID_COPY_PERSONAL);
    QCOMPARE(f.boxes.texts().last(), u"コピーに失敗しました。　\n\nコピー出来なかったファイル：\nINF/Tokuisaki.dst"_qs);
    QVERIFY(QFileInfo::exists(f.dataFolder() + u"/INF/Unit.dst"_qs));
    QVERIFY(!QFileInfo::exists(f.dataFolder() + u"/INF/Tokuisaki.dst"_qs));
}

void TstLanAdmin::copyFromThePersonalStoreOnlySays()
{
    AppFixture f;
    QVERIFY(f.start());
    const auto before = backupstore::tree(f.personal());
    f.dialogs.expect<CDlgCopy>([](CDlgCopy &d) { QVERIFY(d.pressButton(IDC_COPY_RUN)); });
    f.boxes.answer(IDOK);
    f.frame()->runCommand(ID_COPY_PERSONAL);
    QCOMPARE(f.boxes.texts(), QStringList({u"コピー元とコピー先が、同じ個人フォルダになっています。　"_qs}));
    QCOMPARE(backupstore::tree(f.personal()), before);
}

void TstLanAdmin::lockClearWhileAnotherComputerHoldsABlock()
{
    AppFixture f;
    QTemporaryDir local;
    const QString office = m_office.folder(local, u"office"_qs);
    f.writeProfile(kSecSet, u"ReceptF"_qs, office);
    QVERIFY(startInOffice(f, true));
    const QString lock = office + u"/VeldornData/LOCK"_qs;
    Computer second(f.home(), u"PC2"_qs, u"S26-000001"_qs);
    QCOMPARE(second.waitUntilUp(), office + u"/VeldornData"_qs);
    QVERIFY(lockEntries(lock).contains(u"PC2.S2026S26-000001"_qs));
    // A computer that crashed long ago, and our own presence lost meanwhile.
    QVERIFY(backupstore::writeFile(lock + u"/PC3.FLAG"_qs, ""));
    QVERIFY(QFile::remove(lock + u"/PC1.FLAG"_qs));

    f.dialogs.expect<CDlgLcClear>([](CDlgLcClear &d) { QVERIFY(d.pressButton(IDC_LCCLEAR_RUN)); });
    f.boxes.answer(IDOK, 2);
    f.frame()->runCommand(ID_LOCK_CLEAR);
    QCOMPARE(f.boxes.captions().first(), u"注意"_qs);
    QCOMPARE(f.boxes.texts().first(),
             u"誰も、ソフトを開けてないですね！、確認してから実行して下さい。　\n\nキャンセルボタンで、実行を中止出来ます。"
             "\n\n作業中の記録を消すコンピュータ：\n[ PC2 ]\n[ PC3 ]"_qs);
    QCOMPARE(f.boxes.texts().last(), u"ブロック制御のクリアーを実行致しました。　\n一旦、ソフトを閉じてからご利用下さい。"_qs);
    QCOMPARE(lockEntries(lock), QStringList({u"PC1.FLAG"_qs}));
    QVERIFY(LAN_GetComputers());
    QCOMPARE(second.stop(), 0);
}

void TstLanAdmin::lockClearRefusedWhereLockIsNotListed_data()
{
    QTest::addColumn<bool>("missing");   // LOCK is gone, else its listing goes unanswered
    QTest::addColumn<QString>("text");   // the start of the box; "%1" the LOCK folder
    QTest::newRow("unanswered") << false << u"共有フォルダが応答しませんでした。\nもう一度やり直して下さい。"_qs;
    QTest::newRow("missing") << true << u"[ %1 ]\n作業中フォルダ（LOCK）がありません。\n"_qs;
}

// Which computers work, and so whose presence and blocks would go, is not
// known where LOCK cannot be listed: nothing is asked and nothing removed.
void TstLanAdmin::lockClearRefusedWhereLockIsNotListed()
{
    QFETCH(bool, missing);
    QFETCH(QString, text);
    AppFixture f;
    QVERIFY(f.start());
    f.holdBlockElsewhere(u"S2026S26-000001"_qs, u"PC2"_qs);
    f.touch(f.lock() + u"/PC2.FLAG"_qs);
    const QStringList before = f.lockEntries();
    const QString lock = f.lock();
    const FolderStatusSeam::Installer share([&](const QString &path) { return !missing && path == lock ? EIO : 0; });
    if (missing)
        QVERIFY(QDir(lock).removeRecursively());
    f.dialogs.expect<CDlgLcClear>([](CDlgLcClear &d) { QVERIFY(d.pressButton(IDC_LCCLEAR_RUN)); });
    f.boxes.answer(IDOK);
    f.frame()->runCommand(ID_LOCK_CLEAR);
    QCOMPARE(f.boxes.boxes.size(), 1);
    QVERIFY2(f.boxes.texts().first().startsWith(text.arg(lock)), qPrintable(f.boxes.texts().first()));
    QCOMPARE(f.boxes.captions().first(), u"システム障害回避"_qs);
    if (!missing)
        QCOMPARE(f.lockEntries(), before);
    else
        QVERIFY(!QFileInfo::exists(lock));
}

void TstLanAdmin::lockClearCancelled()
{
    AppFixture f;
    QVERIFY(f.start());
    f.holdBlockElsewhere(u"S2026S26-000001"_qs, u"PC2"_qs);
    f.touch(f.lock() + u"/PC2.FLAG"_qs);
    const QStringList before = f.lockEntries();
    f.dialogs.expect<CDlgLcClear>([](CDlgLcClear &d) { QVERIFY(d.pressButton(IDC_LCCLEAR_RUN)); });
    f.boxes.answer(IDCANCEL).answer(IDOK);
    f.frame()->runCommand(ID_LOCK_CLEAR);
    QCOMPARE(f.boxes.texts().last(), u"処理を中止しました。　"_qs);
    QCOMPARE(f.lockEntries(), before);
}

// The clear puts this computer's presence file back, where it was lost: a
// LOCK without room for it is said, and recorded.
void TstLanAdmin::lockClearSaysThePresenceFileItCannotMake()
{
    AppFixture f;
    QVERIFY(f.start());
    f.touch(f.lock() + u"/PC2.FLAG"_qs);
    QVERIFY(QFile::remove(f.lock() + u"/PC1.FLAG"_qs));   // lost meanwhile
    const qsizetype logged = TestStore::errorLogs().size();
    const FailingWrites disk(platform::WriteStep::Write, ENOSPC, f.lock());
    f.dialogs.expect<CDlgLcClear>([](CDlgLcClear &d) { QVERIFY(d.pressButton(IDC_LCCLEAR_RUN)); });
    f.boxes.answer(IDOK, 3);
    f.frame()->runCommand(ID_LOCK_CLEAR);
    QCOMPARE(f.boxes.boxes.size(), 3);
    QCOMPARE(f.boxes.captions().at(1), u"作業中の記録"_qs);
    QCOMPARE(f.boxes.texts().last(), u"ブロック制御のクリアーを実行致しました。　\n一旦、ソフトを閉じてからご利用下さい。"_qs);
    QCOMPARE(f.lockEntries(), QStringList());
    QCOMPARE(TestStore::errorLogs().size(), logged + 1);
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0) {
        QCoreApplication app(argc, argv);
        return runChild(QCoreApplication::arguments());
    }
    QApplication app(argc, argv);
    TstLanAdmin test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lanadmin.moc"
