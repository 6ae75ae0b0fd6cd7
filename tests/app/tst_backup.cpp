// Backup and import of the data store through the main frame's commands:
// the questions, the new backup and its refresh, BackUpPath.dst, what is
// left out (LOCK, lock folders, temporaries), the folders refused because
// they overlap the store or lie beside it, links met by either command,
// the incomplete mark of a backup that stopped, the folders an import
// refuses before it asks, an import that keeps the live LOCK and ends the
// program, an import stopped half-way that the next start puts in order
// (another computer's only when the user says it stopped), and what lies
// under the import's names without its mark, left alone. Run a second time
// with the backup on a real SMB share.
#include "helper_app.h"
#include "helper_backupstore.h"
#include "helper_office.h"

#include "store/backup.h"
#include "store/lan.h"
#include "store/sharedfile.h"

#include "platform/core/fileops.h"
#include "resources/ids/menu128.h"

#include "tinydisk.h"

#include <cerrno>
#include <optional>

namespace {

using Tree = QMap<QString, QByteArray>;

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? sjis::decode(f.readAll()) : QStringLiteral("<missing>");
}

// The store as a backup must hold it: without LOCK, BackUpPath.dst (written
// after the copy) and what is left out.
Tree backedUpPart(const QString &dataFolder)
{
    Tree t = backupstore::tree(dataFolder);
    t.removeIf([&](const auto &file) {
        const QStringList parts = file.key().split(u'/');
        for (qsizetype i = 1; i <= parts.size(); ++i) {
            if (isLeftOutOfBackup(dataFolder, parts.mid(0, i).join(u'/')))
                return true;
        }
        return file.key() == u"INF/BackUpPath.dst"_qs;
    });
    return t;
}

QStringList errorLogs(const QString &dataFolder)
{
    return QDir(dataFolder + u"/ERROR"_qs).entryList(QDir::Files);
}

// The error log's records, as text.
QStringList logTexts(const QString &dataFolder)
{
    QStringList out;
    for (const QString &name : errorLogs(dataFolder))
        out << readText(dataFolder + u"/ERROR/"_qs + name);
    return out;
}

// The copies a failed file copy left beside their file.
QStringList copyTemporaries(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(u".copy_tmp"_qs))
            out << path;
    }
    return out;
}

Tree withoutBackUpPath(Tree t)
{
    t.remove(u"INF/BackUpPath.dst"_qs);
    return t;
}

} // namespace

class TstBackup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SOLBECK_OFFICE_SHARE_INIT(m_office); }
    void cleanupTestCase() { m_office.share.reset(); }

    void newBackupThenSameFolderRefreshes();
    void personalStoreAsksFirstAndNamesItsCopy();
    void anotherComputerStopsBothCommands_data();
    void anotherComputerStopsBothCommands();
    void computerArrivingDuringTheQuestionsStops_data();
    void computerArrivingDuringTheQuestionsStops();
    void failedNewBackupLeavesNothing_data();
    void failedNewBackupLeavesNothing();
    void linkStopsTheBackupBeforeItWrites_data();
    void linkStopsTheBackupBeforeItWrites();
    void overlappingFoldersAreRefused_data();
    void overlappingFoldersAreRefused();
    void personalFolderIsNoPlaceForItsBackup();
    void importRestoresKeepsLiveLockAndEnds();
    void importRefusesWhatIsNoCompleteBackup_data();
    void importRefusesWhatIsNoCompleteBackup();
    void importOfAnIncompleteCopyChangesNothing();
    void storeRoutinesRefuseOnTheirOwn_data();
    void storeRoutinesRefuseOnTheirOwn();
    void refusedLateKeepsTheCommandsMessage_data();
    void refusedLateKeepsTheCommandsMessage();
    void importStoppedHalfWayIsPutInOrderAtStart_data();
    void importStoppedHalfWayIsPutInOrderAtStart();
    void whatLiesUnderTheImportNamesIsLeftAlone_data();
    void whatLiesUnderTheImportNamesIsLeftAlone();
    void generatedStoreRefreshedAndImportedBack();
    void refreshWhoseLooksGoUnansweredKeepsTheLastBackup_data();
    void refreshWhoseLooksGoUnansweredKeepsTheLastBackup();
    void lockNotListedStopsBothCommands_data();
    void lockNotListedStopsBothCommands();
    void entriesWithTheWritersEndingsAreBackedUpAndImported();
    void recoveryStopsOnALookThatSaysNothing_data();
    void recoveryStopsOnALookThatSaysNothing();
    void aFailedSwapLeavesNoCopyToFinish_data();
    void aFailedSwapLeavesNoCopyToFinish();
    void theBackupsQuestionWaitsForAnAnsweredLook_data();
    void theBackupsQuestionWaitsForAnAnsweredLook();
    void aRefreshThatCannotCopyAFileIsNeverComplete_data();
    void aRefreshThatCannotCopyAFileIsNeverComplete();
    void aRefreshWhoseCopyFailsSaysWhyAndKeepsItsMark_data();
    void aRefreshWhoseCopyFailsSaysWhyAndKeepsItsMark();
    void anImportWhoseCopyFailsChangesNothing_data();
    void anImportWhoseCopyFailsChangesNothing();
    void aListingBrokenOffNeverMakesACompleteBackup_data();
    void aListingBrokenOffNeverMakesACompleteBackup();

private:
    // A shared store of a few documents, the program started on it, and a
    // new backup of it in `place`.
    struct BackedUp {
        QTemporaryDir shared;
        QString store;
        QString backup;
    };
    static bool startWithBackup(AppFixture &f, BackedUp &b, const QString &place)
    {
        fillStore(f, b.shared.path());
        b.store = b.shared.path() + u"/VeldornData"_qs;
        b.backup = place + u"/共有VeldornData"_qs;
        return f.start() && backUpDataFolder(b.store, b.backup) == BackupOutcome::Created;
    }
    // A store in use with a few documents; ReceptF names a shared root.
    static QStringList fillStore(AppFixture &f, const QString &root)
    {
        f.writeProfile(kSecSet, u"ReceptF"_qs, root);
        return backupstore::generate(root + u"/VeldornData"_qs, 2, 6);
    }
    // The program gone without a word, started anew on the same profile.
    static void restart(AppFixture &f)
    {
        f.app.reset();
        f.boxes.clear();
        resetWorkPaths();
        f.app = std::make_unique<CSolbeckApp>();
        f.app->setInstanceKey(AppFixture::uniqueInstanceKey());
    }
    // A tree without the error logs, which a failed step writes.
    static Tree withoutLogs(Tree t)
    {
        t.removeIf([](const auto &file) { return file.key().startsWith(u"ERROR/"_qs) || file.key().contains(u"/ERROR/"_qs); });
        return t;
    }

    OfficeShare m_office;
};

void TstBackup::newBackupThenSameFolderRefreshes()
{
    AppFixture f;
    QTemporaryDir shared, local;
    const QString place = m_office.folder(local, u"backups"_qs);
    const QStringList items = fillStore(f, shared.path());
    const QString store = shared.path() + u"/VeldornData"_qs;
    QVERIFY(f.start());
    // Leftovers of computers at work, never to be backed up.
    QVERIFY(QDir().mkpath(store + u"/Seikyu/2016/Sk.inx_lock/holder.PC9-1"_qs));
    QVERIFY(backupstore::writeFile(store + u"/Seikyu/2016/Sk.inx_tmp.PC9-1"_qs, "half"));
    QVERIFY(backupstore::writeFile(store + u"/INF/Unit.dst_tmp"_qs, "half"));
    const QString probe = u"/Seikyu/2016/solbeck_lock_probe.PC9-1-0a1b2c3d-4"_qs;
    QVERIFY(QDir().mkpath(store + probe));
    f.holdBlockElsewhere(u"_UNIT_"_qs, u"PC1"_qs);
    // Marks never travel, even one left in the store by a failed removal.
    QVERIFY(backupstore::writeFile(store + u'/' + kImportMark, "PC9\tPC9-1\timport\r\n"));
    QVERIFY(backupstore::writeFile(store + u'/' + kBackupIncompleteMark, ""));

    // First time: a new folder inside the chosen one.
    f.dialogs.folderAnswers << place;
    f.boxes.answer(IDOK).answer(IDOK);
    f.frame()->runCommand(ID_BACKUP);
    QCOMPARE(f.boxes.captions(), QStringList({u"新規生成"_qs, u"バックアップ完了"_qs}));
    QCOMPARE(f.boxes.texts().at(0), u"%1\n[ %2 ]\n新規に生成します、よろしいですか？　"_qs.arg(QFileInfo(place).fileName(), u"共有VeldornData"_qs));
    QCOMPARE(f.boxes.texts().at(1), u"新規生成いたしました。"_qs);
    QCOMPARE(f.dialogs.folderRequests.at(0).title, u"保存する場所を指定して下さい、"_qs);
    QCOMPARE(f.dialogs.folderRequests.at(0).startFolder, QString());
    const QString backup = place + u"/共有VeldornData"_qs;
    QCOMPARE(withoutBackUpPath(backupstore::tree(backup)), backedUpPart(store));
    QVERIFY(!QFileInfo::exists(backup + u"/LOCK"_qs));
    QVERIFY(!QFileInfo::exists(backup + probe));
    QVERIFY(!QFileInfo::exists(backup + u'/' + kImportMark));
    QVERIFY(!QFileInfo::exists(backup + u'/' + kBackupIncompleteMark));
    QVERIFY(!QFileInfo::exists(newBackupTempPath(backup)));
    QCOMPARE(readText(store + u"/INF/BackUpPath.dst"_qs), place);

    // A document changed, one deleted: the same folder again asks to
    // overwrite and refreshes the backup folder inside it.
    const QStringList changed = backupstore::change(store, items, 5);
    QVERIFY(QFile::remove(store + u"/"_qs + items.last()));
    f.boxes.clear();
    f.dialogs.folderAnswers << place;
    f.boxes.answer(IDOK).answer(IDOK);
    f.frame()->runCommand(ID_BACKUP);
    QCOMPARE(f.dialogs.folderRequests.at(1).startFolder, place);
    QCOMPARE(f.boxes.captions(), QStringList({u"データーの上書き"_qs, u"バックアップ完了"_qs}));
    QCOMPARE(f.boxes.texts().at(0), u"%1\n[ %2 ]\nバックアップデータ\n上書きしてよろしいですか？　"_qs.arg(QFileInfo(place).fileName(), u"共有VeldornData"_qs));
    QCOMPARE(f.boxes.texts().at(1), u"バックアップ完了いたしました。"_qs);
    QCOMPARE(withoutBackUpPath(backupstore::tree(backup)), backedUpPart(store));
    QVERIFY(!QFileInfo::exists(backup + u"/"_qs + items.last()));
    QVERIFY(!QFileInfo::exists(backup + u'/' + kBackupIncompleteMark));
    // After a refresh no folder is preselected.
    QCOMPARE(readText(store + u"/INF/BackUpPath.dst"_qs), QString());

    // Choosing the backup folder itself refreshes it in place.
    f.boxes.clear();
    backupstore::writeFile(store + u"/INF/Sign.dst"_qs, backupstore::lines({u"山田"_qs}));
    f.dialogs.folderAnswers << backup;
    f.boxes.answer(IDOK).answer(IDOK);
    f.frame()->runCommand(ID_BACKUP);
    QCOMPARE(f.boxes.texts().at(0), u"\n[ 共有VeldornData ]\nバックアップデータ\n上書きしてよろしいですか？　"_qs);
    QCOMPARE(readText(backup + u"/INF/Sign.dst"_qs), u"山田\r\n"_qs);
    QVERIFY(!changed.isEmpty());
}

void TstBackup::personalStoreAsksFirstAndNamesItsCopy()
{
    AppFixture f;
    QTemporaryDir local;
    const QString place = m_office.folder(local, u"backups"_qs);
    QVERIFY(f.start());
    f.dialogs.folderAnswers << place;
    f.boxes.answer(IDOK).answer(IDOK).answer(IDOK);
    f.frame()->runCommand(ID_BACKUP);
    QCOMPARE(f.boxes.captions(), QStringList({u"注意"_qs, u"新規生成"_qs, u"バックアップ完了"_qs}));
    QCOMPARE(f.boxes.texts().at(0), u"個人フォルダのデータをバックアップしようとしています。\nバックアップしますか？"_qs);
    QVERIFY(QFileInfo(place + u"/個人VeldornData/INF"_qs).isDir());

    // Cancel at the first question: nothing chosen, nothing written.
    f.boxes.clear();
    f.boxes.answer(IDCANCEL);
    f.frame()->runCommand(ID_BACKUP);
    QCOMPARE(f.boxes.captions(), QStringList({u"注意"_qs}));
    QCOMPARE(f.dialogs.folderRequests.size(), 1);
}

void TstBackup::anotherComputerStopsBothCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("backup") << int(ID_BACKUP) << u"他に作業している方がいると、バックアップ操作は出来ません！"_qs
                            << u"バックアップ保存"_qs;
    QTest::newRow("import") << int(ID_IMPORT) << u"他に作業している方がいると、復元操作は出来ません！"_qs
                            << u"バックアップ復元"_qs;
}

void TstBackup::anotherComputerStopsBothCommands()
{
    QFETCH(int, command);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    AppFixture f;
    QVERIFY(f.start());
    f.touch(f.lock() + u"/PC2.FLAG"_qs);
    const Tree before = backupstore::tree(f.dataFolder());
    f.boxes.answer(IDOK);
    f.frame()->runCommand(command);
    QCOMPARE(f.boxes.texts(), QStringList({text}));
    QCOMPARE(f.boxes.captions(), QStringList({caption}));
    QVERIFY(f.dialogs.folderRequests.isEmpty());
    QCOMPARE(backupstore::tree(f.dataFolder()), before);
}

void TstBackup::computerArrivingDuringTheQuestionsStops_data()
{
    anotherComputerStopsBothCommands_data();
}

void TstBackup::computerArrivingDuringTheQuestionsStops()
{
    QFETCH(int, command);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    AppFixture f;
    QTemporaryDir local;
    BackedUp b;
    QVERIFY(startWithBackup(f, b, local.path()));
    const Tree before = backupstore::tree(b.store);
    const Tree saved = backupstore::tree(b.backup);
    // Another computer starts while the folder is being chosen.
    const platform::FolderDialogSeam::Installer chooser([&](const platform::FolderDialogRequest &) {
        backupstore::writeFile(b.store + u"/LOCK/PC2.FLAG"_qs, "");
        return command == ID_BACKUP ? local.path() : b.backup;
    });
    f.boxes.answer(IDOK, 3);
    f.frame()->runCommand(command);
    QCOMPARE(f.boxes.texts().last(), text);
    QCOMPARE(f.boxes.captions().last(), caption);
    Tree after = backupstore::tree(b.store);
    after.remove(u"LOCK/PC2.FLAG"_qs);
    QCOMPARE(after, before);
    QCOMPARE(backupstore::tree(b.backup), saved);
    QVERIFY(!f.frame()->isEndingAfterImport());
}

void TstBackup::failedNewBackupLeavesNothing_data()
{
    // The backup's disk is too small for the store, or the close of a
    // document's copy reports a share's write-back error.
    QTest::addColumn<QString>("fault");     // "full", "close"
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("opening");   // of the box's text; "%1" the store's document
    QTest::addColumn<QString>("closing");
    QTest::newRow("a full disk") << u"full"_qs << u"エラー"_qs << u"コピー失敗\nデータ保存に失敗しました！　　\n\n"_qs
                                 << u"バックアップ先のディスクに空きがありません。\n"
                                    "ディスクの空きを作ってから、もう一度バックアップして下さい。"_qs;
    QTest::newRow("a document's copy closed with EIO")
        << u"close"_qs << u"システム障害回避"_qs
        << u"共有フォルダが応答しませんでした。\n[ %1 ]\n上記をコピー出来ませんでした。\n"_qs
        << u"もう一度バックアップして下さい。"_qs;
}

void TstBackup::failedNewBackupLeavesNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, caption);
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    AppFixture f;
    QTemporaryDir shared, local;
    fillStore(f, shared.path());
    const QString store = shared.path() + u"/VeldornData"_qs;
    const QString document = u"Seikyu/2016/S16-000000.sk"_qs;
    std::optional<TinyDisk> disk;
    QString place = local.path();
    if (fault == u"full") {
        disk.emplace(local.path());
        if (!disk->isMounted())
            QSKIP("a small disk needs root");
    } else {
        place = m_office.folder(local, u"backups"_qs);
    }
    std::optional<FailingWrites> writeBack;
    if (fault == u"close")
        writeBack.emplace(platform::WriteStep::Close, EIO, newBackupTempPath(place + u"/共有VeldornData"_qs) + u'/' + document);
    QVERIFY(f.start());
    f.dialogs.folderAnswers << place;
    f.boxes.answer(IDOK, 2);
    f.frame()->runCommand(ID_BACKUP);
    QCOMPARE(f.boxes.captions(), QStringList({u"新規生成"_qs, caption}));
    QVERIFY(!writeBack || writeBack->failed > 0);
    // Said as it failed; nothing is left to be incomplete.
    const QString text = f.boxes.texts().last();
    QVERIFY2(text.startsWith(opening.replace(u"%1"_qs, store + u'/' + document)), qPrintable(text));
    QVERIFY2(text.endsWith(closing), qPrintable(text));
    QVERIFY2(!text.contains(u"完全ではありません"_qs), qPrintable(text));
    QCOMPARE(QDir(place).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QVERIFY(!QFileInfo::exists(store + u"/INF/BackUpPath.dst"_qs));
    QVERIFY(!errorLogs(store).isEmpty());
}

void TstBackup::linkStopsTheBackupBeforeItWrites_data()
{
    // Where the link lies: in the store, or in the backup to refresh.
    QTest::addColumn<bool>("inStore");
    QTest::addColumn<QString>("link");      // relative to the store or the backup
    QTest::addColumn<bool>("toFolder");     // a link to a folder elsewhere, else to nowhere
    QTest::newRow("a year folder of the store") << true << u"Seikyu/2016"_qs << true;
    QTest::newRow("a file of the store to nowhere") << true << u"INF/Unit.dst"_qs << false;
    QTest::newRow("a year folder of the backup") << false << u"Seikyu/2016"_qs << true;
}

void TstBackup::linkStopsTheBackupBeforeItWrites()
{
    QFETCH(bool, inStore);
    QFETCH(QString, link);
    QFETCH(bool, toFolder);
    AppFixture f;
    QTemporaryDir local, elsewhere;
    BackedUp b;
    QVERIFY(startWithBackup(f, b, local.path()));
    backupstore::change(b.store, backupstore::tree(b.store).keys().filter(u".sk"_qs), 1);
    const QString linked = (inStore ? b.store : b.backup) + u'/' + link;
    QVERIFY(backupstore::writeFile(elsewhere.path() + u"/S16-000000.sk"_qs, "elsewhere"));
    if (QFileInfo(linked).isDir())
        QVERIFY(QDir(linked).removeRecursively());
    else
        QVERIFY(QFile::remove(linked));
    QVERIFY(QFile::link(toFolder ? elsewhere.path() : local.path() + u"/gone"_qs, linked));
    const Tree store = backupstore::tree(b.store), backup = backupstore::tree(b.backup);
    const Tree outside = backupstore::tree(elsewhere.path());

    // A refresh of the backup: stopped after the question, before anything is written.
    f.dialogs.folderAnswers << b.backup;
    f.boxes.answer(IDOK, 2);
    f.frame()->runCommand(ID_BACKUP);
    QCOMPARE(f.boxes.captions(), QStringList({u"データーの上書き"_qs, u"エラー"_qs}));
    QVERIFY2(f.boxes.texts().last().startsWith(linked + u"\n上記は、リンク（シンボリックリンク）です。"_qs),
             qPrintable(f.boxes.texts().last()));
    Tree after = backupstore::tree(b.store);
    after.removeIf([](const auto &file) { return file.key().startsWith(u"ERROR/"_qs); });
    QCOMPARE(after, store);
    QCOMPARE(backupstore::tree(b.backup), backup);
    QVERIFY(!QFileInfo::exists(b.backup + u'/' + kBackupIncompleteMark));
    QCOMPARE(backupstore::tree(elsewhere.path()), outside);
    QVERIFY(!errorLogs(b.store).isEmpty());
}

void TstBackup::overlappingFoldersAreRefused_data()
{
    // The store lies in <root>/MyVeldornData/VeldornData; the chosen folder,
    // relative to <root>, and the refusal's caption.
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("caption");
    const QString backup = u"バックアップ保存"_qs;
    const QString import = u"データフォルダの選択エラー"_qs;
    QTest::newRow("backup onto the store") << int(ID_BACKUP) << u"MyVeldornData/VeldornData"_qs << backup;
    QTest::newRow("backup into the store") << int(ID_BACKUP) << u"MyVeldornData/VeldornData/INF"_qs << backup;
    QTest::newRow("backup around the store") << int(ID_BACKUP) << u"MyVeldornData"_qs << backup;
    QTest::newRow("backup through a link to the store") << int(ID_BACKUP) << u"LinkVeldornData"_qs << backup;
    QTest::newRow("backup refreshing one beside the store") << int(ID_BACKUP) << u"MyVeldornData/共有VeldornData"_qs << backup;
    QTest::newRow("import of the store") << int(ID_IMPORT) << u"MyVeldornData/VeldornData"_qs << import;
    QTest::newRow("import from inside the store") << int(ID_IMPORT) << u"MyVeldornData/VeldornData/INF/oldVeldornData"_qs << import;
    QTest::newRow("import around the store") << int(ID_IMPORT) << u"MyVeldornData"_qs << import;
    QTest::newRow("import from beside the store") << int(ID_IMPORT) << u"MyVeldornData/共有VeldornData"_qs << import;
}

void TstBackup::overlappingFoldersAreRefused()
{
    QFETCH(int, command);
    QFETCH(QString, chosen);
    QFETCH(QString, caption);
    AppFixture f;
    QTemporaryDir root;
    const QString store = root.path() + u"/MyVeldornData/VeldornData"_qs;
    f.writeProfile(kSecSet, u"ReceptF"_qs, root.path() + u"/MyVeldornData"_qs);
    backupstore::generate(store, 1, 4);
    QVERIFY(QDir().mkpath(store + u"/INF/oldVeldornData/INF"_qs));
    QVERIFY(QDir().mkpath(root.path() + u"/MyVeldornData/共有VeldornData/INF"_qs));
    QVERIFY(QFile::link(store, root.path() + u"/LinkVeldornData"_qs));
    QVERIFY(f.start());
    const Tree before = backupstore::tree(root.path());

    f.dialogs.folderAnswers << root.path() + u'/' + chosen;
    f.boxes.answer(IDOK, 3);
    f.frame()->runCommand(command);
    QCOMPARE(f.boxes.captions().last(), caption);
    QVERIFY(!f.boxes.captions().contains(u"データーの上書き"_qs));
    QVERIFY(!f.boxes.captions().contains(u"復元先フォルダの確認"_qs));
    QCOMPARE(backupstore::tree(root.path()), before);
    QVERIFY(!f.frame()->isEndingAfterImport());
}

void TstBackup::personalFolderIsNoPlaceForItsBackup()
{
    // A new user backs up the personal store into the personal folder, the
    // folder that holds it: the backup would lie beside the store, where no
    // import takes it from.
    AppFixture f;
    QVERIFY(f.start());
    const Tree before = backupstore::tree(f.personal());
    f.dialogs.folderAnswers << f.personal();
    f.boxes.answer(IDOK, 2);
    f.frame()->runCommand(ID_BACKUP);
    QCOMPARE(f.boxes.captions(), QStringList({u"注意"_qs, u"バックアップ保存"_qs}));
    QCOMPARE(f.boxes.texts().last(),
             u"[ %1 ]\nこのフォルダには、使用中のデータ収納フォルダがあります。\n"
             "ここに作ったバックアップは、ここからは復元出来ないため、バックアップ出来ません。\n"
             "別のフォルダを指定して下さい。"_qs.arg(f.personal()));
    QCOMPARE(backupstore::tree(f.personal()), before);
    QVERIFY(!QFileInfo::exists(f.personal() + u"/個人VeldornData"_qs));
}

void TstBackup::importRestoresKeepsLiveLockAndEnds()
{
    AppFixture f;
    QTemporaryDir local;
    const QString place = m_office.folder(local, u"backups"_qs);
    BackedUp b;
    QVERIFY(startWithBackup(f, b, place));
    const QString &store = b.store;
    const Tree saved = backupstore::tree(place + u"/共有VeldornData"_qs);
    // What the backup must not bring back: an old LOCK and lock folders.
    QVERIFY(backupstore::writeFile(place + u"/共有VeldornData/LOCK/PC7.FLAG"_qs, ""));
    QVERIFY(QDir().mkpath(place + u"/共有VeldornData/INF/Tokuisaki.dst_lock"_qs));
    // Work since the backup, and this computer's live block.
    QVERIFY(backupstore::writeFile(store + u"/Seikyu/2017/S17-999999.sk"_qs, "new"));
    QVERIFY(QFile::remove(store + u"/INF/Unit.dst"_qs));
    f.holdBlockElsewhere(u"S2017S17-000000"_qs, u"PC1"_qs);

    // An editor with changes is asked only after the import's questions:
    // a cancel there leaves it as it was.
    CEditorPage *invoice = f.view()->editorPage(0);
    invoice->working().number = u"S-NO"_qs;
    (void)invoice->updateData(false);
    invoice->setModified(true);
    f.dialogs.folderAnswers << place + u"/共有VeldornData"_qs;
    f.boxes.answer(IDOK).answer(IDCANCEL);
    f.frame()->runCommand(ID_IMPORT);
    QCOMPARE(f.boxes.captions(), QStringList({u"バックアップデータの復元"_qs, u"復元先フォルダの確認"_qs}));
    QVERIFY(invoice->isModified());
    QVERIFY(!f.frame()->isEndingAfterImport());

    f.boxes.clear();
    f.dialogs.folderAnswers << place + u"/共有VeldornData"_qs;
    f.boxes.answer(IDOK).answer(IDOK).answer(IDNO).answer(IDOK);
    f.frame()->runCommand(ID_IMPORT);
    QCOMPARE(f.boxes.captions(), QStringList({u"バックアップデータの復元"_qs, u"復元先フォルダの確認"_qs, u"請求書の保存"_qs,
                                              u"復元完了"_qs}));
    QCOMPARE(f.boxes.texts().at(1), u"[ 共有VeldornData ]\n上記データを、共有フォルダ\n[ %1 ]\nへ復元します、よろしいですか？　"_qs.arg(b.shared.path()));
    QCOMPARE(f.dialogs.folderRequests.at(0).title, u"=== 復元する、バックアップデータを選択して下さい ==="_qs);
    QVERIFY(f.frame()->isEndingAfterImport());

    const Tree restored = backupstore::tree(store);
    QCOMPARE(withoutBackUpPath(backedUpPart(store)), withoutBackUpPath(saved));
    QVERIFY(!restored.contains(u"LOCK/PC7.FLAG"_qs));
    QVERIFY(!QFileInfo::exists(store + u"/INF/Tokuisaki.dst_lock"_qs));
    // The live LOCK stayed; the program's end took its own entries out.
    QVERIFY(QFileInfo(store + u"/LOCK"_qs).isDir());
    QVERIFY(!QFileInfo::exists(importCopyPath(store)));
    QVERIFY(!QFileInfo::exists(importOldPath(store)));
    QVERIFY(!QFileInfo::exists(store + u'/' + kImportMark));
    // The backup itself is untouched.
    QVERIFY(backupstore::tree(place + u"/共有VeldornData"_qs).contains(u"LOCK/PC7.FLAG"_qs));
}

void TstBackup::importRefusesWhatIsNoCompleteBackup_data()
{
    // What the chosen folder is; "" for a complete backup of a store that
    // never saved its basic settings, which is taken.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal");   // the start of the text after the folder's line
    QTest::newRow("empty") << u"empty"_qs << u"選択されたフォルダには、ファイルが１つもありません。"_qs;
    QTest::newRow("only what a backup leaves out") << u"leftout"_qs << u"選択されたフォルダには、ファイルが１つもありません。"_qs;
    QTest::newRow("a killed new backup (.partial)") << u"partial"_qs << u"このバックアップは、作成または更新の途中で止まった"_qs;
    QTest::newRow("a killed refresh") << u"refresh"_qs << u"このバックアップは、作成または更新の途中で止まった"_qs;
    // The look at its incomplete mark goes unanswered, or is refused.
    QTest::newRow("a killed refresh, its mark unanswered") << u"refresh unanswered"_qs
                                                           << u"選択されたフォルダの中を読み取れないため、復元出来ません。"_qs;
    QTest::newRow("a killed refresh, its mark refused") << u"refresh refused"_qs
                                                        << u"選択されたフォルダの中を読み取れないため、復元出来ません。"_qs;
    QTest::newRow("no INF") << u"noinf"_qs << u"選択されたフォルダには、INF フォルダがありません。"_qs;
    QTest::newRow("no ITM") << u"noitm"_qs << u"選択されたフォルダには、ITM フォルダがありません。"_qs;
    QTest::newRow("a link inside") << u"link"_qs << u"このバックアップの中に、リンク（シンボリックリンク）があります。"_qs;
    QTest::newRow("no MyCompany.dst: taken") << u"nosettings"_qs << QString();
}

void TstBackup::importRefusesWhatIsNoCompleteBackup()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    AppFixture f;
    QTemporaryDir local;
    BackedUp b;
    QVERIFY(startWithBackup(f, b, local.path()));
    QVERIFY(!QFileInfo::exists(b.store + u"/INF/MyCompany.dst"_qs));
    QString chosen = b.backup;
    QString named = chosen;
    if (kind == u"empty" || kind == u"leftout") {
        chosen = local.path() + u"/VeldornData-empty"_qs;
        QVERIFY(QDir().mkpath(chosen));
        if (kind == u"leftout") {
            QVERIFY(backupstore::writeFile(chosen + u"/LOCK/PC1.FLAG"_qs, ""));
            QVERIFY(QDir().mkpath(chosen + u"/INF/Unit.dst_lock"_qs));
            QVERIFY(QDir().mkpath(chosen + u"/ITM"_qs));
        }
    } else if (kind == u"partial" || kind.startsWith(u"refresh")) {
        // The backup dies at its last step, before its check is done.
        if (kind == u"partial")
            QVERIFY(QDir(b.backup).removeRecursively());
        backupstore::change(b.store, backupstore::tree(b.store).keys().filter(u".sk"_qs), 2);
        const BackupStepSeam::Installer die([](BackupStep s) { return s != BackupStep::Copied; });
        QVERIFY(backUpDataFolder(b.store, b.backup) == BackupOutcome::Interrupted);
        if (kind == u"partial")
            chosen = newBackupTempPath(b.backup);
    } else if (kind == u"noinf" || kind == u"noitm") {
        QVERIFY(QDir(b.backup + (kind == u"noinf" ? u"/INF"_qs : u"/ITM"_qs)).removeRecursively());
    } else if (kind == u"link") {
        named = b.backup + u"/Seikyu/2016/S16-000000.sk"_qs;
        QVERIFY(QFile::remove(named));
        QVERIFY(QFile::link(b.store + u"/Seikyu/2016/S16-000000.sk"_qs, named));
    }
    QVERIFY(QFileInfo(chosen).isDir());
    const Tree before = backupstore::tree(b.shared.path());
    const int markError = kind.endsWith(u" unanswered") ? EIO : kind.endsWith(u" refused") ? EACCES : 0;
    const platform::FileStatusSeam::Installer share(
        [&](const QString &path) { return path == chosen + u'/' + kBackupIncompleteMark ? markError : 0; });

    f.dialogs.folderAnswers << chosen;
    f.boxes.answer(IDOK, 3);
    f.frame()->runCommand(ID_IMPORT);
    if (refusal.isEmpty()) {
        QCOMPARE(f.boxes.captions(), QStringList({u"バックアップデータの復元"_qs, u"復元先フォルダの確認"_qs, u"復元完了"_qs}));
        QCOMPARE(withoutBackUpPath(backedUpPart(b.store)), withoutBackUpPath(backupstore::tree(b.backup)));
        return;
    }
    QCOMPARE(f.boxes.captions(), QStringList({u"バックアップデータの復元"_qs, u"データフォルダの選択エラー"_qs}));
    const QString text = f.boxes.texts().last();
    QVERIFY2(text.startsWith(u"[ %1 ]\n%2"_qs.arg(chosen, refusal)), qPrintable(text));
    if (kind == u"link")
        QVERIFY2(text.contains(u'\n' + named + u'\n'), qPrintable(text));
    QCOMPARE(f.boxes.boxes.last().icon(), unsigned(MB_ICONERROR));
    // The store, byte for byte, and nothing beside it.
    QCOMPARE(backupstore::tree(b.shared.path()), before);
    QVERIFY(!QFileInfo::exists(importCopyPath(b.store)));
    QVERIFY(!f.frame()->isEndingAfterImport());
}

void TstBackup::importOfAnIncompleteCopyChangesNothing()
{
    AppFixture f;
    QTemporaryDir shared, local;
    // The store's disk is full: the backup cannot be copied beside it.
    TinyDisk disk(shared.path());
    if (!disk.isMounted())
        QSKIP("a small disk needs root");
    f.writeProfile(kSecSet, u"ReceptF"_qs, shared.path());
    const QString store = shared.path() + u"/VeldornData"_qs;
    QVERIFY(backupstore::writeFile(store + u"/INF/Unit.dst"_qs, backupstore::lines({u"個"_qs})));
    QVERIFY(backupstore::writeFile(store + u"/ITM/工事/電気工事.itm"_qs, backupstore::lines({u"配線工事"_qs})));
    QVERIFY(f.start());
    const QString backup = local.path() + u"/共有VeldornData"_qs;
    QVERIFY(backUpDataFolder(store, backup) == BackupOutcome::Created);
    TinyDisk::fillUp(shared.path() + u"/filler"_qs);
    const Tree before = backupstore::tree(store);

    f.dialogs.folderAnswers << backup;
    f.boxes.answer(IDOK, 3);
    f.frame()->runCommand(ID_IMPORT);
    QCOMPARE(f.boxes.captions().last(), u"復元失敗"_qs);
    QVERIFY(f.boxes.texts().last().startsWith(u"コピー失敗\nデータコピーに失敗しました！　　"_qs));
    Tree after = backupstore::tree(store);
    after.removeIf([](const auto &file) { return file.key().startsWith(u"ERROR/"_qs); });
    QCOMPARE(after, before);
    QVERIFY(!QFileInfo::exists(importCopyPath(store)));
    QVERIFY(!f.frame()->isEndingAfterImport());
}

void TstBackup::storeRoutinesRefuseOnTheirOwn_data()
{
    // Called without the menu commands' checks: the store's routines refuse
    // by themselves. The store lies in <shared>/VeldornData, a complete
    // backup of it in <local>/共有VeldornData; `folder` is the import's
    // source or the backup's target.
    QTest::addColumn<bool>("import");
    QTest::addColumn<QString>("folder");    // "<shared>" and "<local>" stand for those folders
    QTest::addColumn<QString>("change");    // what is done to the backup first
    QTest::addColumn<int>("problem");       // the import's refusal
    const auto import = [](const char *name, const QString &folder, const QString &change, ImportSourceProblem p) {
        QTest::newRow(name) << true << folder << change << int(p);
    };
    const QString backup = u"<local>/共有VeldornData"_qs;
    import("import of an empty folder", u"<local>/VeldornData-empty"_qs, QString(), ImportSourceProblem::Empty);
    import("import of an incomplete backup", backup, u"mark"_qs, ImportSourceProblem::Incomplete);
    import("import without INF", backup, u"noinf"_qs, ImportSourceProblem::NoInf);
    import("import without ITM", backup, u"noitm"_qs, ImportSourceProblem::NoItm);
    import("import of a backup holding a link", backup, u"link"_qs, ImportSourceProblem::Link);
    import("import of the store itself", u"<shared>/VeldornData"_qs, QString(), ImportSourceProblem::Overlaps);
    import("import from beside the store", u"<shared>/共有VeldornData"_qs, u"beside"_qs, ImportSourceProblem::Overlaps);
    const auto backUp = [](const char *name, const QString &folder) {
        QTest::newRow(name) << false << folder << QString() << int(ImportSourceProblem::None);
    };
    backUp("backup into the store's root", u"<shared>/共有VeldornData"_qs);
    backUp("backup onto the store", u"<shared>/VeldornData"_qs);
    backUp("backup into the store", u"<shared>/VeldornData/INF/共有VeldornData"_qs);
    backUp("backup onto the store's root", u"<shared>"_qs);
}

void TstBackup::storeRoutinesRefuseOnTheirOwn()
{
    QFETCH(bool, import);
    QFETCH(QString, folder);
    QFETCH(QString, change);
    QFETCH(int, problem);
    AppFixture f;
    QTemporaryDir local;
    BackedUp b;
    QVERIFY(startWithBackup(f, b, local.path()));
    folder.replace(u"<shared>"_qs, b.shared.path()).replace(u"<local>"_qs, local.path());
    if (change == u"mark")
        QVERIFY(backupstore::writeFile(b.backup + u'/' + kBackupIncompleteMark, ""));
    else if (change == u"noinf" || change == u"noitm")
        QVERIFY(QDir(b.backup + (change == u"noinf" ? u"/INF"_qs : u"/ITM"_qs)).removeRecursively());
    else if (change == u"link")
        QVERIFY(QFile::link(b.store + u"/INF/Unit.dst"_qs, b.backup + u"/INF/Unit2.dst"_qs));
    else if (change == u"beside")
        QVERIFY(backUpDataFolder(b.store, local.path() + u"/x/共有VeldornData"_qs) == BackupOutcome::Created &&
                QDir().rename(local.path() + u"/x/共有VeldornData"_qs, folder));
    if (import && !QFileInfo::exists(folder))
        QVERIFY(QDir().mkpath(folder));
    const Tree shared = backupstore::tree(b.shared.path()), saved = backupstore::tree(local.path());

    if (import) {
        ImportSourceProblem refusal = ImportSourceProblem::None;
        QVERIFY(importDataFolder(folder, b.store, nullptr, &refusal) == ImportOutcome::Refused);
        QCOMPARE(int(refusal), problem);
    } else {
        QVERIFY(backUpDataFolder(b.store, folder) == BackupOutcome::Refused);
    }
    // Nothing written, in the store, beside it or in the backups.
    QCOMPARE(backupstore::tree(b.shared.path()), shared);
    QCOMPARE(backupstore::tree(local.path()), saved);
    QVERIFY(!QFileInfo::exists(importCopyPath(b.store)));
    QVERIFY(!QFileInfo::exists(newBackupTempPath(folder)));
}

void TstBackup::refusedLateKeepsTheCommandsMessage_data()
{
    // The folder is fit when it is chosen; while the user confirms, it
    // changes: another computer's backup marks the chosen backup incomplete,
    // or the new backup's name turns into a link to the store.
    QTest::addColumn<int>("command");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("refusal");   // "%1" the chosen backup or the target
    QTest::addColumn<unsigned>("icon");
    QTest::newRow("import") << int(ID_IMPORT)
                            << QStringList{u"バックアップデータの復元"_qs, u"復元先フォルダの確認"_qs, u"データフォルダの選択エラー"_qs}
                            << u"[ %1 ]\nこのバックアップは、作成または更新の途中で止まった"_qs << unsigned(MB_ICONERROR);
    QTest::newRow("backup") << int(ID_BACKUP) << QStringList{u"新規生成"_qs, u"バックアップ保存"_qs}
                            << u"[ %1 ]\n使用中のデータ収納フォルダと重なるため"_qs << unsigned(MB_ICONWARNING);
}

void TstBackup::refusedLateKeepsTheCommandsMessage()
{
    QFETCH(int, command);
    QFETCH(QStringList, captions);
    QFETCH(QString, refusal);
    QFETCH(unsigned, icon);
    AppFixture f;
    QTemporaryDir local, place;
    BackedUp b;
    QVERIFY(startWithBackup(f, b, local.path()));
    const Tree before = backupstore::tree(b.shared.path());
    const QString target = place.path() + u"/共有VeldornData"_qs;
    const QString named = command == ID_IMPORT ? b.backup : target;
    f.dialogs.folderAnswers << (command == ID_IMPORT ? b.backup : place.path());
    f.boxes.answer(IDOK, 3);
    std::optional<platform::MessageBoxSeam::Installer> meanwhile;
    meanwhile.emplace([&](const platform::MessageBoxRequest &r) {
        if (r.caption == u"復元先フォルダの確認"_qs)
            backupstore::writeFile(b.backup + u'/' + kBackupIncompleteMark, "");
        if (r.caption == u"新規生成"_qs)
            QFile::link(b.store, target);
        return meanwhile->previous()(r);
    });
    f.frame()->runCommand(command);
    QCOMPARE(f.boxes.captions(), captions);
    QVERIFY2(f.boxes.texts().last().startsWith(refusal.arg(named)), qPrintable(f.boxes.texts().last()));
    QCOMPARE(f.boxes.boxes.last().icon(), icon);
    QCOMPARE(backupstore::tree(b.shared.path()), before);
    QVERIFY(!f.frame()->isEndingAfterImport());
}

void TstBackup::importStoppedHalfWayIsPutInOrderAtStart_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("computer");  // the one that starts next
    QTest::addColumn<int>("answer");        // to the question about another computer's import
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QString>("message");   // "" when the start ends
    const QString undone = u"前回中断されたデータの復元を取り消し、元のデータに戻しました。"_qs;
    const QString finished = u"前回中断されたデータの復元を、完了させました。"_qs;
    const struct {
        const char *name;
        ImportStep step;
        bool decided;
    } steps[] = {
        {"after the copy", ImportStep::Copied, false},
        {"after the LOCK moved", ImportStep::LockMoved, true},
        {"after the store was marked", ImportStep::StoreMarked, true},
        {"after the store went aside", ImportStep::StoreAside, true},
        {"after the copy went in", ImportStep::CopyInPlace, true},
        {"after the mark went", ImportStep::MarkRemoved, true},
    };
    for (const auto &s : steps)
        QTest::addRow("%s", s.name) << int(s.step) << u"PC1"_qs << 0 << s.decided << (s.decided ? finished : undone);
    // Another computer asks first: OK puts the import in order as its own.
    QTest::newRow("another computer, after the copy, OK")
        << int(ImportStep::Copied) << u"PC2"_qs << int(IDOK) << false << undone;
    QTest::newRow("another computer, after the store went aside, OK")
        << int(ImportStep::StoreAside) << u"PC2"_qs << int(IDOK) << true << finished;
    QTest::newRow("another computer, after the LOCK moved, Cancel")
        << int(ImportStep::LockMoved) << u"PC2"_qs << int(IDCANCEL) << true << QString();
}

void TstBackup::importStoppedHalfWayIsPutInOrderAtStart()
{
    QFETCH(int, step);
    QFETCH(QString, computer);
    QFETCH(int, answer);
    QFETCH(bool, restored);
    QFETCH(QString, message);
    AppFixture f;
    QTemporaryDir local;
    BackedUp b;
    QVERIFY(startWithBackup(f, b, local.path()));
    const QString &store = b.store, &backup = b.backup;
    QVERIFY(backupstore::writeFile(store + u"/INF/Sign.dst"_qs, "since"));
    const Tree current = withoutBackUpPath(backedUpPart(store));
    const Tree saved = withoutBackUpPath(backupstore::tree(backup));
    {
        // The import dies after the step.
        const ImportStepSeam::Installer die([step](ImportStep s) { return int(s) != step; });
        f.dialogs.folderAnswers << backup;
        f.boxes.answer(IDOK, 2);
        f.frame()->runCommand(ID_IMPORT);
        QCOMPARE(f.boxes.captions().last(), u"復元先フォルダの確認"_qs);
    }
    // The program is gone without a word; the next start finds the folders.
    f.app.reset();
    f.boxes.clear();
    resetWorkPaths();
    const Tree left = backupstore::tree(b.shared.path());
    const platform::ComputerNameSeam::Installer next(computer);
    f.app = std::make_unique<CSolbeckApp>();
    f.app->setInstanceKey(AppFixture::uniqueInstanceKey());
    if (computer != u"PC1")
        f.boxes.answer(answer);
    f.boxes.answer(IDOK);
    const bool up = f.start();
    QStringList texts = f.boxes.texts();
    if (computer != u"PC1") {
        // Only the user can say that the other computer has stopped.
        const QString question = texts.takeFirst();
        QVERIFY2(question.startsWith(u"コンピュータ [ PC1 ] で行われたデータの復元が、途中で止まっています。"_qs),
                 qPrintable(question));
        QVERIFY(question.contains(restored ? u"この復元を、最後まで完了させます。"_qs
                                           : u"この復元を取り消し、元のデータに戻します。"_qs));
        QCOMPARE(f.boxes.boxes.first().buttons(), unsigned(MB_OKCANCEL));
    }
    if (message.isEmpty()) {
        // Cancel ends the start and leaves everything as it was.
        QVERIFY(!up);
        QVERIFY(texts.isEmpty());
        QCOMPARE(backupstore::tree(b.shared.path()), left);
        f.app.reset();
        return;
    }
    QVERIFY(up);
    QCOMPARE(texts, QStringList({message}));
    QCOMPARE(withoutBackUpPath(backedUpPart(store)), restored ? saved : current);
    QVERIFY(!QFileInfo::exists(importCopyPath(store)));
    QVERIFY(!QFileInfo::exists(importOldPath(store)));
    QVERIFY(!QFileInfo::exists(store + u'/' + kImportMark));
    QVERIFY(QFileInfo::exists(store + u"/LOCK/%1.FLAG"_qs.arg(computer)));
    f.app.reset();
}

void TstBackup::whatLiesUnderTheImportNamesIsLeftAlone_data()
{
    // What lies beside the store under the import's names, and whether the
    // store itself is there: without it the start ends.
    QTest::addColumn<QString>("copy");      // "", "empty", "lock", "link"
    QTest::addColumn<QString>("old");       // "", "link", "files"
    QTest::addColumn<bool>("hasStore");
    QTest::newRow("old a link elsewhere, empty import folder") << u"empty"_qs << u"link"_qs << true;
    QTest::newRow("import folder holding an empty LOCK") << u"lock"_qs << QString() << true;
    QTest::newRow("import a link to a folder holding a LOCK") << u"link"_qs << QString() << true;
    QTest::newRow("old a folder of files without the mark") << QString() << u"files"_qs << true;
    QTest::newRow("old a link, no store") << QString() << u"link"_qs << false;
}

void TstBackup::whatLiesUnderTheImportNamesIsLeftAlone()
{
    QFETCH(QString, copy);
    QFETCH(QString, old);
    QFETCH(bool, hasStore);
    AppFixture f;
    QTemporaryDir shared, local, elsewhere;
    fillStore(f, shared.path());
    const QString store = shared.path() + u"/VeldornData"_qs;
    // Somebody's folder elsewhere, with a LOCK of its own.
    backupstore::generate(elsewhere.path(), 1, 2);
    QVERIFY(backupstore::writeFile(elsewhere.path() + u"/LOCK/PC5.FLAG"_qs, ""));
    const QString copyPath = importCopyPath(store), oldPath = importOldPath(store);
    if (copy == u"empty")
        QVERIFY(QDir().mkpath(copyPath));
    else if (copy == u"lock")
        QVERIFY(QDir().mkpath(copyPath + u"/LOCK"_qs));
    else if (copy == u"link")
        QVERIFY(QFile::link(elsewhere.path(), copyPath));
    if (old == u"link")
        QVERIFY(QFile::link(elsewhere.path(), oldPath));
    else if (old == u"files")
        backupstore::generate(oldPath, 1, 2);
    if (!hasStore)
        QVERIFY(QDir(store).removeRecursively());
    const Tree outside = backupstore::tree(elsewhere.path());
    const Tree before = backupstore::tree(shared.path());

    f.boxes.answer(IDOK);
    const bool up = f.start();
    QCOMPARE(up, hasStore);
    QCOMPARE(f.boxes.captions(), QStringList({u"データの復元"_qs}));
    const QString text = f.boxes.texts().first();
    if (!copy.isEmpty())
        QVERIFY2(text.contains(copyPath + u" （"_qs), qPrintable(text));
    if (!old.isEmpty())
        QVERIFY2(text.contains(oldPath + u" （"_qs), qPrintable(text));
    QCOMPARE(backupstore::tree(elsewhere.path()), outside);
    QCOMPARE(QFileInfo(copyPath).isSymLink(), copy == u"link");
    QCOMPARE(QFileInfo(oldPath).isSymLink(), old == u"link");
    if (!hasStore) {
        QCOMPARE(backupstore::tree(shared.path()), before);
        QVERIFY(!QFileInfo::exists(store));
        return;
    }
    Tree after = backupstore::tree(shared.path());
    after.remove(u"VeldornData/LOCK/PC1.FLAG"_qs);
    QCOMPARE(after, before);

    // Nor does an import touch them: it refuses, naming what is in its way.
    const QString backup = local.path() + u"/共有VeldornData"_qs;
    QVERIFY(backUpDataFolder(store, backup) == BackupOutcome::Created);
    f.boxes.clear();
    f.dialogs.folderAnswers << backup;
    f.boxes.answer(IDOK, 3);
    f.frame()->runCommand(ID_IMPORT);
    QCOMPARE(f.boxes.captions().last(), u"復元失敗"_qs);
    QVERIFY2(f.boxes.texts().last().contains(copy.isEmpty() ? oldPath : copyPath), qPrintable(f.boxes.texts().last()));
    QCOMPARE(backupstore::tree(elsewhere.path()), outside);
    QVERIFY(!f.frame()->isEndingAfterImport());
    QVERIFY(QFileInfo(store + u"/INF/Tokuisaki.dst"_qs).isFile());
}

void TstBackup::generatedStoreRefreshedAndImportedBack()
{
    AppFixture f;
    QTemporaryDir shared, local;
    const QString place = m_office.folder(local, u"backups"_qs);
    const QStringList items = fillStore(f, shared.path());
    const QString store = shared.path() + u"/VeldornData"_qs;
    // More documents than the other cases: 3 years of 200.
    const QStringList more = backupstore::generate(store, 3, 200);
    QVERIFY(f.start());
    const QString backup = place + u"/共有VeldornData"_qs;
    MirrorCounts first;
    QVERIFY(backUpDataFolder(store, backup, &first) == BackupOutcome::Created);
    const Tree original = backedUpPart(store);
    QCOMPARE(backupstore::tree(backup), original);

    // 1 % of the files changed, half of them keeping their size: the refresh
    // copies exactly those, whatever times the backup's file system keeps.
    const QStringList changed = backupstore::change(store, more, 100);
    MirrorCounts refresh;
    QVERIFY(backUpDataFolder(store, backup, &refresh) == BackupOutcome::Refreshed);
    QCOMPARE(refresh.copiedFiles, int(changed.size()));
    QCOMPARE(refresh.copiedFolders, 0);
    QCOMPARE(refresh.deletedFiles + refresh.deletedFolders, 0);
    const Tree changedStore = backedUpPart(store);
    QCOMPARE(backupstore::tree(backup), changedStore);
    // A second refresh finds nothing to copy.
    MirrorCounts again;
    QVERIFY(backUpDataFolder(store, backup, &again) == BackupOutcome::Refreshed);
    QCOMPARE(again.copiedFiles, 0);

    // The store moves on, then the backup comes back from where it lies.
    backupstore::change(store, more, 7);
    QVERIFY(QFile::remove(store + u"/"_qs + items.first()));
    QVERIFY(importDataFolder(backup, store) == ImportOutcome::Done);
    QCOMPARE(backedUpPart(store), changedStore);
    QVERIFY(QFileInfo(store + u"/LOCK"_qs).isDir());
}

void TstBackup::refreshWhoseLooksGoUnansweredKeepsTheLastBackup_data()
{
    // Since the backup, a document of 2016 and the whole year 2017 were
    // deleted from the 請求書 folder; the share then leaves the looks at
    // that folder and below it unanswered (or refuses them): every look, or
    // the one look of the refresh. The refresh deletes from the backup only
    // what the share answered is not in the store.
    QTest::addColumn<int>("silentLook");        // 0: every look
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("documentKept");     // the deleted document's item file stays in the backup
    QTest::addColumn<bool>("yearKept");         // the deleted year stays in the backup
    QTest::newRow("every look unanswered") << 0 << EIO << true << true;
    QTest::newRow("every look timed out") << 0 << ETIMEDOUT << true << true;
    QTest::newRow("every look refused") << 0 << EACCES << true << true;
    QTest::newRow("the first look unanswered") << 1 << EIO << true << true;
    QTest::newRow("the second look unanswered") << 2 << EIO << false << true;
    QTest::newRow("the second look refused") << 2 << EPERM << false << true;
    QTest::newRow("no look left unanswered") << 3 << EIO << false << false;
}

void TstBackup::refreshWhoseLooksGoUnansweredKeepsTheLastBackup()
{
    QFETCH(int, silentLook);
    QFETCH(int, error);
    QFETCH(bool, documentKept);
    QFETCH(bool, yearKept);
    AppFixture f;
    QTemporaryDir local;
    BackedUp b;
    QVERIFY(startWithBackup(f, b, m_office.folder(local, u"backups"_qs)));
    const QString document = u"Seikyu/2016/S16-000002.sk"_qs;
    QVERIFY(QFile::remove(b.store + u'/' + document));
    QVERIFY(QDir(b.store + u"/Seikyu/2017"_qs).removeRecursively());
    const Tree last = backupstore::tree(b.backup);
    QVERIFY(last.contains(document) && last.contains(u"Seikyu/2017/Sk.inx"_qs));

    const QString silentFolder = b.store + u"/Seikyu"_qs;
    int looks = 0;
    const platform::FileStatusSeam::Installer share([&](const QString &path) {
        if (path != silentFolder && !path.startsWith(silentFolder + u'/'))
            return 0;
        ++looks;
        return silentLook == 0 || looks == silentLook ? error : 0;
    });
    f.dialogs.folderAnswers << b.backup;
    f.boxes.answer(IDOK, 2);
    f.frame()->runCommand(ID_BACKUP);

    // Every file of the last backup stays, byte for byte, but what the
    // share said the store no longer holds.
    Tree expected = last;
    if (!documentKept)
        expected.remove(document);
    if (!yearKept)
        expected.removeIf([](const auto &file) { return file.key().startsWith(u"Seikyu/2017/"_qs); });
    Tree now = backupstore::tree(b.backup);
    now.remove(kBackupIncompleteMark);
    QCOMPARE(now, expected);
    const bool done = documentKept == false && yearKept == false;
    QCOMPARE(f.boxes.captions().first(), u"データーの上書き"_qs);
    if (done) {
        QCOMPARE(f.boxes.texts().last(), u"バックアップ完了いたしました。"_qs);
        QVERIFY(!QFileInfo::exists(b.backup + u'/' + kBackupIncompleteMark));
        return;
    }
    // Never said complete: the share's box, or the refusal's, naming the
    // step; a backup the refresh did not touch stays one to restore from.
    const QString text = f.boxes.texts().last();
    if (platform::isShareNotAnswering(error)) {
        QCOMPARE(f.boxes.captions().last(), u"システム障害回避"_qs);
        QCOMPARE(text, u"共有フォルダが応答しませんでした。\nバックアップの更新を中止しました。"
                       "前回のバックアップは、中止した時点のまま残してあります。\nもう一度やり直して下さい。"_qs);
    } else {
        QCOMPARE(f.boxes.captions().last(), u"エラー"_qs);
        QVERIFY2(text.startsWith(u"[ %1/"_qs.arg(silentFolder)), qPrintable(text));
        QVERIFY2(text.contains(u"\n上記の状態を確認出来ませんでした（アクセスが拒否されました）。\n"_qs), qPrintable(text));
    }
    QCOMPARE(QFileInfo::exists(b.backup + u'/' + kBackupIncompleteMark), !documentKept);
    QVERIFY(!errorLogs(b.store).isEmpty());
}

void TstBackup::lockNotListedStopsBothCommands_data()
{
    // Whether another computer works is not known where LOCK cannot be
    // listed: the share does not answer (while another computer's presence
    // stands, or while none does), or LOCK is gone from the store. Before the
    // command asks anything, or (the import) at its last look before it
    // swaps the store.
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("lock");       // "silent", "silent alone", "missing", "look"
    QTest::addColumn<bool>("duringCopy");
    QTest::addColumn<QString>("text");       // the start of the box's text; "%1" the LOCK folder
    const QString silent = u"共有フォルダが応答しませんでした。\nもう一度やり直して下さい。"_qs;
    const QString missing = u"[ %1 ]\n作業中フォルダ（LOCK）がありません。\n"_qs;
    QTest::newRow("backup, silent") << int(ID_BACKUP) << u"silent"_qs << false << silent;
    QTest::newRow("backup, silent, alone") << int(ID_BACKUP) << u"silent alone"_qs << false << silent;
    QTest::newRow("backup, missing") << int(ID_BACKUP) << u"missing"_qs << false << missing;
    QTest::newRow("import, silent") << int(ID_IMPORT) << u"silent"_qs << false << silent;
    QTest::newRow("import, missing") << int(ID_IMPORT) << u"missing"_qs << false << missing;
    QTest::newRow("import, silent during the copy") << int(ID_IMPORT) << u"silent alone"_qs << true << silent;
    QTest::newRow("import, missing during the copy") << int(ID_IMPORT) << u"missing"_qs << true << missing;
    // Listed, and then the look at it before it moves goes unanswered.
    QTest::newRow("import, its look silent during the copy") << int(ID_IMPORT) << u"look"_qs << true << silent;
}

void TstBackup::lockNotListedStopsBothCommands()
{
    QFETCH(int, command);
    QFETCH(QString, lock);
    QFETCH(bool, duringCopy);
    QFETCH(QString, text);
    AppFixture f;
    QTemporaryDir local;
    BackedUp b;
    QVERIFY(startWithBackup(f, b, local.path()));
    const QString lockFolder = b.store + u"/LOCK"_qs;
    if (lock == u"silent")
        QVERIFY(backupstore::writeFile(lockFolder + u"/PC2.FLAG"_qs, ""));
    bool silent = false, lookSilent = false;
    const FolderStatusSeam::Installer share([&](const QString &path) { return silent && path == lockFolder ? EIO : 0; });
    const platform::FileStatusSeam::Installer looks(
        [&](const QString &path) { return lookSilent && path == lockFolder ? EIO : 0; });
    const auto lockGoes = [&] {
        if (lock == u"missing")
            QDir(lockFolder).removeRecursively();
        else if (lock == u"look")
            lookSilent = true;
        else
            silent = true;
    };
    if (!duringCopy)
        lockGoes();
    const ImportStepSeam::Installer copied([&](ImportStep step) {
        if (step == ImportStep::Copied)
            lockGoes();
        return true;
    });
    Tree before = backupstore::tree(b.shared.path());
    const Tree saved = backupstore::tree(b.backup);

    f.dialogs.folderAnswers << b.backup;
    f.boxes.answer(IDOK, 3);
    f.frame()->runCommand(command);
    const QString said = f.boxes.texts().last();
    QVERIFY2(said.startsWith(text.replace(u"%1"_qs, lockFolder)), qPrintable(said));
    QCOMPARE(f.boxes.captions().last(), u"システム障害回避"_qs);
    QCOMPARE(f.dialogs.folderRequests.isEmpty(), !duringCopy);
    Tree after = backupstore::tree(b.shared.path());
    after.removeIf([](const auto &file) { return file.key().startsWith(u"VeldornData/ERROR/"_qs); });
    if (lock == u"missing")
        before.removeIf([](const auto &file) { return file.key().startsWith(u"VeldornData/LOCK/"_qs); });
    QCOMPARE(after, before);
    QCOMPARE(backupstore::tree(b.backup), saved);
    QVERIFY(!QFileInfo::exists(importCopyPath(b.store)));
    QVERIFY(!f.frame()->isEndingAfterImport());
}

void TstBackup::entriesWithTheWritersEndingsAreBackedUpAndImported()
{
    // A person names catalogue categories and items freely: endings of a
    // lock or a temporary make none of them a writer's leftover. What a
    // writer left (an empty lock folder beside its file, a temporary with a
    // writer's token, an older build's lock with its holder folder) is left
    // out.
    AppFixture f;
    QTemporaryDir local;
    BackedUp b;
    fillStore(f, b.shared.path());
    b.store = b.shared.path() + u"/VeldornData"_qs;
    b.backup = m_office.folder(local, u"backups"_qs) + u"/共有VeldornData"_qs;
    const QStringList persons = {u"ITM/錠前/door_lock/取手.itm"_qs, u"ITM/保留_tmp/仮置き.itm"_qs,
                                 u"ITM/錠前/仮_tmp.itm"_qs, u"ITM/錠前/鍵.itm"_qs, u"ITM/錠前/鍵.itm_lock/合鍵.itm"_qs};
    for (const QString &file : persons)
        QVERIFY(backupstore::writeFile(b.store + u'/' + file, backupstore::lines({file})));
    QVERIFY(QDir().mkpath(b.store + u"/ITM/錠前/gate_lock"_qs));   // an empty category
    const QStringList writers = {u"INF/Unit.dst_lock"_qs, u"Seikyu/2016/Sk.inx_lock/holder.PC9-1-0a1b2c3d-4"_qs,
                                 u"Seikyu/2016/solbeck_lock_probe.PC9-1-0a1b2c3d-5"_qs};
    for (const QString &folder : writers)
        QVERIFY(QDir().mkpath(b.store + u'/' + folder));
    QVERIFY(backupstore::writeFile(b.store + u"/INF/Unit.dst_tmp.PC9-1-0a1b2c3d-6"_qs, "half"));
    QVERIFY(f.start());

    QVERIFY(backUpDataFolder(b.store, b.backup) == BackupOutcome::Created);
    for (const QString &file : persons)
        QCOMPARE(backupstore::readFile(b.backup + u'/' + file), backupstore::lines({file}));
    QVERIFY(QFileInfo(b.backup + u"/ITM/錠前/gate_lock"_qs).isDir());
    for (const QString &folder : writers)
        QVERIFY2(!QFileInfo::exists(b.backup + u'/' + folder.section(u'/', 0, 2)), qPrintable(folder));
    QVERIFY(!QFileInfo::exists(b.backup + u"/INF/Unit.dst_tmp.PC9-1-0a1b2c3d-6"_qs));
    // A refresh keeps them.
    QVERIFY(backUpDataFolder(b.store, b.backup) == BackupOutcome::Refreshed);
    for (const QString &file : persons)
        QVERIFY2(QFileInfo::exists(b.backup + u'/' + file), qPrintable(file));

    // The store loses them; the import brings them back.
    QVERIFY(QDir(b.store + u"/ITM"_qs).removeRecursively());
    QVERIFY(QDir().mkpath(b.store + u"/ITM"_qs));
    QVERIFY(importDataFolder(b.backup, b.store) == ImportOutcome::Done);
    for (const QString &file : persons)
        QCOMPARE(backupstore::readFile(b.store + u'/' + file), backupstore::lines({file}));
    QVERIFY(QFileInfo(b.store + u"/ITM/錠前/gate_lock"_qs).isDir());
}

void TstBackup::recoveryStopsOnALookThatSaysNothing_data()
{
    // An import died once it was decided: its copy holds the live LOCK (and
    // the store, once marked, is to go aside). At the next start the share
    // does not answer, or refuses, one look the recovery needs: at the copy,
    // at its mark (read), at the LOCK in it. What it did not see is never
    // taken for nothing there.
    QTest::addColumn<int>("step");          // the import died after it
    QTest::addColumn<QString>("look");      // "copy", "mark", "lock"
    QTest::addColumn<int>("error");
    QTest::newRow("the copy unanswered") << int(ImportStep::StoreMarked) << u"copy"_qs << EIO;
    QTest::newRow("the copy refused") << int(ImportStep::StoreMarked) << u"copy"_qs << EACCES;
    QTest::newRow("the copy's mark not read") << int(ImportStep::StoreMarked) << u"mark"_qs << EIO;
    QTest::newRow("the copy's mark refused") << int(ImportStep::StoreMarked) << u"mark"_qs << EACCES;
    QTest::newRow("the LOCK in the copy unanswered") << int(ImportStep::LockMoved) << u"lock"_qs << EIO;
}

// The start stops with its box and changes nothing; the next one, the share
// answering, finishes the import. Never the undo's box and a start that goes
// on, with the decided copy left to be finished over the work done since.
void TstBackup::recoveryStopsOnALookThatSaysNothing()
{
    QFETCH(int, step);
    QFETCH(QString, look);
    QFETCH(int, error);
    AppFixture f;
    QTemporaryDir local;
    BackedUp b;
    QVERIFY(startWithBackup(f, b, local.path()));
    const QString &store = b.store;
    QVERIFY(backupstore::writeFile(store + u"/INF/Sign.dst"_qs, "since"));
    const Tree saved = withoutBackUpPath(backupstore::tree(b.backup));
    {
        const ImportStepSeam::Installer die([step](ImportStep s) { return int(s) != step; });
        f.dialogs.folderAnswers << b.backup;
        f.boxes.answer(IDOK, 2);
        f.frame()->runCommand(ID_IMPORT);
    }
    const QString copy = importCopyPath(store);
    const QString silent = look == u"copy"   ? copy
                           : look == u"mark" ? copy + u'/' + kImportMark
                                             : copy + u"/LOCK"_qs;
    restart(f);
    const Tree left = backupstore::tree(b.shared.path());
    {
        const platform::FileStatusSeam::Installer looks(
            [&](const QString &path) { return look != u"mark" && path == silent ? error : 0; });
        const FileReadSeam::Installer reads([&](const QString &path) { return look == u"mark" && path == silent ? error : 0; });
        f.boxes.answer(IDOK);
        QVERIFY(!f.start());
    }
    QCOMPARE(f.boxes.captions(), QStringList({u"データの復元"_qs}));
    const QString text = f.boxes.texts().first();
    QVERIFY2(text.startsWith(u"前回中断されたデータの復元を整理できませんでした。\n"_qs), qPrintable(text));
    QVERIFY2(text.contains(copy), qPrintable(text));
    QCOMPARE(withoutLogs(backupstore::tree(b.shared.path())), withoutLogs(left));

    restart(f);
    f.boxes.answer(IDOK);
    QVERIFY(f.start());
    QCOMPARE(f.boxes.texts(), QStringList({u"前回中断されたデータの復元を、完了させました。"_qs}));
    QCOMPARE(withoutBackUpPath(backedUpPart(store)), saved);
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(!QFileInfo::exists(importOldPath(store)));
    QVERIFY(QFileInfo::exists(store + u"/LOCK/PC1.FLAG"_qs));
    f.app.reset();
}

void TstBackup::aFailedSwapLeavesNoCopyToFinish_data()
{
    // A step of the swap fails: the live LOCK cannot go into the copy (a
    // folder of its name is there), or the store's mark cannot be written
    // (a folder of its name is there). Then the share answers the undo, or
    // leaves every look at the copy unanswered.
    QTest::addColumn<int>("step");          // the next step fails
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("said");      // the box's text; "%1" the copy, "%2" the set-aside store
    const QString markLeft = u"リネームに失敗しました。　\n\n元のデータは、元の場所にあります。\n"
                             "復元用のコピーから目印を削除出来なかったため、次のフォルダが残っています。\n%1\n"
                             "ソルベックを終了します。次回の起動時に、この復元を完了させるか取り消して、整理します。"_qs;
    QTest::newRow("the mark not written, the undo answered")
        << int(ImportStep::LockMoved) << false << u"リネームに失敗しました。　\n\n元のデータはそのままです。"_qs;
    QTest::newRow("the mark not written, the undo unanswered") << int(ImportStep::LockMoved) << true << markLeft;
    QTest::newRow("the LOCK not moved, the undo unanswered") << int(ImportStep::Copied) << true << markLeft;
    // The copy cannot take the store's name (a folder stands there), and
    // the set-aside store cannot go back for the same reason.
    QTest::newRow("the copy not put in place, the store not put back")
        << int(ImportStep::StoreAside) << false
        << u"リネームに失敗しました。　\n\n元のデータを戻せませんでした。次のフォルダを確認して下さい。\n%2\n%1"_qs;
}

// The program goes on (元のデータはそのままです) only where no copy with the
// import's mark is left for a start to finish: the work done since stays.
// Where the undo cannot tell, the program ends as where the store could not
// be put back, and the next start settles the import: nothing was done
// since.
void TstBackup::aFailedSwapLeavesNoCopyToFinish()
{
    QFETCH(int, step);
    QFETCH(bool, silent);
    QFETCH(QString, said);
    AppFixture f;
    QTemporaryDir local;
    BackedUp b;
    QVERIFY(startWithBackup(f, b, local.path()));
    const QString &store = b.store;
    const QString copy = importCopyPath(store);
    QVERIFY(backupstore::writeFile(store + u"/INF/Sign.dst"_qs, "since"));
    const Tree current = withoutBackUpPath(backedUpPart(store));
    const Tree saved = withoutBackUpPath(backupstore::tree(b.backup));
    const bool stuck = step == int(ImportStep::StoreAside);
    const QString inTheWay = step == int(ImportStep::Copied) ? copy + u"/LOCK"_qs
                             : stuck                         ? store
                                                             : store + u'/' + kImportMark;
    bool quiet = false;
    {
        const ImportStepSeam::Installer fail([&](ImportStep s) {
            if (int(s) == step) {
                QDir().mkpath(inTheWay);
                quiet = silent;
            }
            return true;
        });
        const platform::FileStatusSeam::Installer share(
            [&](const QString &path) { return quiet && (path == copy || path.startsWith(copy + u'/')) ? EIO : 0; });
        f.dialogs.folderAnswers << b.backup;
        f.boxes.answer(IDOK, 3);
        f.frame()->runCommand(ID_IMPORT);
    }
    QCOMPARE(f.boxes.captions().last(), u"復元失敗"_qs);
    QCOMPARE(f.boxes.texts().last(), said.replace(u"%1"_qs, copy).replace(u"%2"_qs, importOldPath(store)));
    QCOMPARE(f.frame()->isEndingAfterImport(), silent || stuck);
    if (stuck) {
        // The set-aside store and the copy stand as the box names them; the
        // next start finishes the import, which had been decided.
        QCOMPARE(withoutLogs(withoutBackUpPath(backedUpPart(importOldPath(store)))), withoutLogs(current));
        QVERIFY(QFileInfo(copy).isDir());
        f.app.reset();
        return;
    }
    if (!silent) {
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(QFileInfo::exists(store + u"/LOCK/PC1.FLAG"_qs));
        // The work goes on, and the next start keeps it.
        QVERIFY(backupstore::writeFile(store + u"/INF/Sign.dst"_qs, "work"));
    } else {
        // The store is in place, the copy with its mark beside it.
        QCOMPARE(withoutLogs(withoutBackUpPath(backedUpPart(store))), withoutLogs(current));
        QVERIFY(QFileInfo::exists(copy + u'/' + kImportMark));
    }
    // The store's mark can be written by the next start. (A LOCK found in
    // the copy stays: it is as where its move landed although the share
    // said it failed.)
    if (step == int(ImportStep::LockMoved))
        QVERIFY(QDir(inTheWay).removeRecursively());
    restart(f);
    f.boxes.answer(IDOK);
    QVERIFY(f.start());
    if (!silent) {
        QCOMPARE(f.boxes.texts(), QStringList());
        QCOMPARE(backupstore::readFile(store + u"/INF/Sign.dst"_qs), QByteArray("work"));
        Tree now = withoutLogs(withoutBackUpPath(backedUpPart(store)));
        now[u"INF/Sign.dst"_qs] = "since";
        QCOMPARE(now, withoutLogs(current));
    } else {
        QCOMPARE(f.boxes.texts(), QStringList({u"前回中断されたデータの復元を、完了させました。"_qs}));
        QCOMPARE(withoutBackUpPath(backedUpPart(store)), saved);
    }
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(QFileInfo::exists(store + u"/LOCK/PC1.FLAG"_qs));
    f.app.reset();
}

void TstBackup::theBackupsQuestionWaitsForAnAnsweredLook_data()
{
    QTest::addColumn<int>("error");
    QTest::newRow("unanswered") << EIO;
    QTest::newRow("refused") << EACCES;
}

// The first look at an earlier backup in the chosen folder goes unanswered
// or is refused; every later look would find it. The command never asks
// whether to make a new one (and then refreshes the old without asking to
// overwrite): it says that it could not tell, and writes nothing.
void TstBackup::theBackupsQuestionWaitsForAnAnsweredLook()
{
    QFETCH(int, error);
    AppFixture f;
    QTemporaryDir local;
    const QString place = m_office.folder(local, u"backups"_qs);
    BackedUp b;
    QVERIFY(startWithBackup(f, b, place));
    QVERIFY(QFile::remove(b.store + u"/INF/Unit.dst"_qs));
    const Tree saved = backupstore::tree(b.backup);
    int looks = 0;
    const platform::FileStatusSeam::Installer share(
        [&](const QString &path) { return path == b.backup && ++looks == 1 ? error : 0; });
    f.dialogs.folderAnswers << place;
    f.boxes.answer(IDOK, 2);
    f.frame()->runCommand(ID_BACKUP);
    if (platform::isShareNotAnswering(error)) {
        QCOMPARE(f.boxes.captions(), QStringList({u"システム障害回避"_qs}));
        QCOMPARE(f.boxes.texts(), QStringList({u"共有フォルダが応答しませんでした。\nもう一度やり直して下さい。"_qs}));
    } else {
        QCOMPARE(f.boxes.captions(), QStringList({u"エラー"_qs}));
        QCOMPARE(f.boxes.texts(), QStringList({u"[ %1 ]\n上記の状態を確認出来ませんでした（アクセスが拒否されました）。\n"
                                                "共有フォルダのアクセス権を確認して下さい。"_qs.arg(b.backup)}));
    }
    QCOMPARE(backupstore::tree(b.backup), saved);
    QVERIFY(!QFileInfo::exists(newBackupTempPath(b.backup)));
}

void TstBackup::aRefreshThatCannotCopyAFileIsNeverComplete_data()
{
    QTest::addColumn<bool>("always");   // every look at the file goes unanswered, else the first
    QTest::newRow("the first look unanswered") << false;
    QTest::newRow("every look unanswered") << true;
}

// A document changed since the backup, keeping its size. A refresh whose
// look at it goes unanswered copies it all the same; one that cannot copy it
// is never complete: the backup keeps its incomplete mark.
void TstBackup::aRefreshThatCannotCopyAFileIsNeverComplete()
{
    QFETCH(bool, always);
    AppFixture f;
    QTemporaryDir local;
    BackedUp b;
    QVERIFY(startWithBackup(f, b, m_office.folder(local, u"backups"_qs)));
    const QString document = u"Seikyu/2016/S16-000000.sk"_qs;
    QCOMPARE(backupstore::change(b.store, {document}, 1), QStringList({document}));
    const QByteArray changed = backupstore::readFile(b.store + u'/' + document);
    const QByteArray last = backupstore::readFile(b.backup + u'/' + document);
    QCOMPARE(changed.size(), last.size());
    QVERIFY(changed != last);

    const QString silent = b.store + u'/' + document;
    int looks = 0;
    const platform::FileStatusSeam::Installer share(
        [&](const QString &path) { return path == silent && (always || ++looks == 1) ? EIO : 0; });
    const BackupOutcome outcome = backUpDataFolder(b.store, b.backup);
    if (!always) {
        QVERIFY(outcome == BackupOutcome::Refreshed);
        QCOMPARE(backupstore::readFile(b.backup + u'/' + document), changed);
        QVERIFY(!QFileInfo::exists(b.backup + u'/' + kBackupIncompleteMark));
        return;
    }
    QVERIFY(outcome == BackupOutcome::CopyFailed);
    QVERIFY(QFileInfo::exists(b.backup + u'/' + kBackupIncompleteMark));
}

void TstBackup::aRefreshWhoseCopyFailsSaysWhyAndKeepsItsMark_data()
{
    // A document changed since the backup, keeping its size. One step of the
    // refresh fails as a full disk or a share's write-back error would, or
    // the share leaves the document's copy unanswered: "sync" the sync of the
    // whole copy, "mark" the flush of the incomplete mark, "write" the write
    // of the document's copy, "close" its close (where a share's client
    // reports a write-back error), "look" every look at the document in the
    // store.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");      // "%1" the store's document, "%2" the backup
    QTest::addColumn<bool>("copied");       // the changed document is in the backup
    const QString failed = u"コピー失敗\nデータ保存に失敗しました！　　\n\n"_qs;
    const QString silent = u"共有フォルダが応答しませんでした。\n[ %1 ]\n上記をコピー出来ませんでした。\n"_qs;
    const QString incomplete = u"バックアップの更新を中止しました。\n[ %2 ]\n"
                               "このバックアップは、更新の途中で止まったため、完全ではありません。"
                               "更新が最後まで終わるまで、復元出来ません。\n"_qs;
    const QString again = u"もう一度バックアップして下さい。"_qs;
    const QString writeBack = u"バックアップ先への書込みが、最後まで完了しませんでした（書込みエラー）。\n"_qs;
    QTest::newRow("the sync of the copy EIO") << u"sync"_qs << EIO << u"エラー"_qs
                                              << failed + writeBack + incomplete + again << true;
    QTest::newRow("the mark's flush EIO") << u"mark"_qs << EIO << u"エラー"_qs << failed + writeBack + incomplete + again
                                          << false;
    QTest::newRow("the document's copy on a full disk")
        << u"write"_qs << ENOSPC << u"エラー"_qs
        << failed + u"[ %1 ]\n上記をコピー出来ませんでした。バックアップ先のディスクに空きがありません。\n"_qs + incomplete +
               u"ディスクの空きを作ってから、もう一度バックアップして下さい。"_qs
        << false;
    QTest::newRow("the document's copy unanswered") << u"write"_qs << EIO << u"システム障害回避"_qs
                                                    << silent + incomplete + again << false;
    QTest::newRow("the document's copy closed with EIO") << u"close"_qs << EIO << u"システム障害回避"_qs
                                                         << silent + incomplete + again << false;
    QTest::newRow("the looks at the document unanswered") << u"look"_qs << EIO << u"システム障害回避"_qs
                                                          << silent + incomplete + again << false;
}

// Never said complete: the box says why, names the backup that is now
// incomplete, and the error log has the record. The backup keeps its mark
// and the last backup's files, and no copy's temporary; the next refresh
// completes it.
void TstBackup::aRefreshWhoseCopyFailsSaysWhyAndKeepsItsMark()
{
    QFETCH(QString, fault);
    QFETCH(int, error);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(bool, copied);
    AppFixture f;
    QTemporaryDir local;
    BackedUp b;
    QVERIFY(startWithBackup(f, b, m_office.folder(local, u"backups"_qs)));
    const QString document = u"Seikyu/2016/S16-000000.sk"_qs;
    QCOMPARE(backupstore::change(b.store, {document}, 1), QStringList({document}));
    const QByteArray changed = backupstore::readFile(b.store + u'/' + document);
    const QByteArray last = backupstore::readFile(b.backup + u'/' + document);
    Tree others = backupstore::tree(b.backup);
    others.remove(document);
    const QStringList logsBefore = logTexts(b.store);
    {
        const platform::WriteFaultSeam::Installer disk([&](platform::WriteStep step, const QString &path) {
            if (fault == u"sync" && step == platform::WriteStep::SyncFileSystem)
                return error;
            if (fault == u"mark" && step == platform::WriteStep::Fsync && path == b.backup + u'/' + kBackupIncompleteMark)
                return error;
            if (fault == u"write" && step == platform::WriteStep::Write && path.startsWith(b.backup + u'/' + document))
                return error;
            if (fault == u"close" && step == platform::WriteStep::Close && path.startsWith(b.backup + u'/' + document))
                return error;
            return 0;
        });
        const platform::FileStatusSeam::Installer share(
            [&](const QString &path) { return fault == u"look" && path == b.store + u'/' + document ? error : 0; });
        f.dialogs.folderAnswers << b.backup;
        f.boxes.answer(IDOK, 2);
        f.frame()->runCommand(ID_BACKUP);
    }
    QCOMPARE(f.boxes.captions(), QStringList({u"データーの上書き"_qs, caption}));
    text.replace(u"%1"_qs, b.store + u'/' + document).replace(u"%2"_qs, b.backup);
    QCOMPARE(f.boxes.texts().last(), text);
    QVERIFY(QFileInfo::exists(b.backup + u'/' + kBackupIncompleteMark));
    QCOMPARE(backupstore::readFile(b.backup + u'/' + document), copied ? changed : last);
    Tree now = backupstore::tree(b.backup);
    now.remove(document);
    now.remove(kBackupIncompleteMark);
    QCOMPARE(now, others);
    QCOMPARE(copyTemporaries(b.backup), QStringList());
    QStringList logs = logTexts(b.store);
    for (const QString &earlier : logsBefore)
        logs.removeOne(earlier);
    QCOMPARE(logs.size(), 1);
    QVERIFY2(logs.first().startsWith(u"データのバックアップに失敗 [ "_qs), qPrintable(logs.first()));

    // The share answering, the next refresh completes it, and removes the
    // empty copy a stopped copy leaves where the share did not answer its
    // removal either.
    QVERIFY(backupstore::writeFile(b.backup + u'/' + document + u".copy_tmp"_qs, ""));
    f.boxes.clear();
    f.dialogs.folderAnswers << b.backup;
    f.boxes.answer(IDOK, 2);
    f.frame()->runCommand(ID_BACKUP);
    QCOMPARE(f.boxes.texts().last(), u"バックアップ完了いたしました。"_qs);
    QVERIFY(!QFileInfo::exists(b.backup + u'/' + kBackupIncompleteMark));
    QCOMPARE(backupstore::readFile(b.backup + u'/' + document), changed);
    QCOMPARE(copyTemporaries(b.backup), QStringList());
}

void TstBackup::anImportWhoseCopyFailsChangesNothing_data()
{
    // One step of the import's copy beside the store fails: the sync of the
    // whole copy, the flush of its mark, the write of a document's copy or
    // its close.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("why");      // "%1" the backup's document
    const QString writeBack = u"データ収納フォルダへの書込みが、最後まで完了しませんでした（書込みエラー）。\n"_qs;
    QTest::newRow("the sync of the copy EIO") << u"sync"_qs << EIO << writeBack;
    QTest::newRow("the mark's flush EIO") << u"mark"_qs << EIO << writeBack;
    QTest::newRow("a document's copy on a full disk")
        << u"write"_qs << ENOSPC << u"[ %1 ]\n上記をコピー出来ませんでした。データ収納フォルダのディスクに空きがありません。\n"_qs;
    QTest::newRow("a document's copy unanswered")
        << u"write"_qs << EIO << u"共有フォルダが応答しませんでした。\n[ %1 ]\n上記をコピー出来ませんでした。\n"_qs;
    QTest::newRow("a document's copy closed with EIO")
        << u"close"_qs << EIO << u"共有フォルダが応答しませんでした。\n[ %1 ]\n上記をコピー出来ませんでした。\n"_qs;
}

// The store is never swapped for a copy that did not reach the disk: the
// copy goes, the store stays byte for byte, the box says why and the work
// goes on.
void TstBackup::anImportWhoseCopyFailsChangesNothing()
{
    QFETCH(QString, fault);
    QFETCH(int, error);
    QFETCH(QString, why);
    AppFixture f;
    QTemporaryDir local;
    BackedUp b;
    QVERIFY(startWithBackup(f, b, m_office.folder(local, u"backups"_qs)));
    QVERIFY(backupstore::writeFile(b.store + u"/INF/Sign.dst"_qs, "since"));
    const QString copy = importCopyPath(b.store);
    const QString document = u"Seikyu/2016/S16-000000.sk"_qs;
    const Tree before = withoutLogs(backupstore::tree(b.shared.path()));
    const int logsBefore = errorLogs(b.store).size();
    {
        const platform::WriteFaultSeam::Installer disk([&](platform::WriteStep step, const QString &path) {
            if (fault == u"sync" && step == platform::WriteStep::SyncFileSystem)
                return error;
            if (fault == u"mark" && step == platform::WriteStep::Fsync && path == copy + u'/' + kImportMark)
                return error;
            if (fault == u"write" && step == platform::WriteStep::Write && path.startsWith(copy + u'/' + document))
                return error;
            if (fault == u"close" && step == platform::WriteStep::Close && path.startsWith(copy + u'/' + document))
                return error;
            return 0;
        });
        f.dialogs.folderAnswers << b.backup;
        f.boxes.answer(IDOK, 3);
        f.frame()->runCommand(ID_IMPORT);
    }
    QCOMPARE(f.boxes.captions().last(), u"復元失敗"_qs);
    QCOMPARE(f.boxes.texts().last(), u"コピー失敗\nデータコピーに失敗しました！　　\n\n"_qs + why.replace(u"%1"_qs, b.backup + u'/' + document) +
                                         u"元のデータはそのままです。"_qs);
    QVERIFY(!f.frame()->isEndingAfterImport());
    QCOMPARE(withoutLogs(backupstore::tree(b.shared.path())), before);
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(!QFileInfo::exists(importOldPath(b.store)));
    QCOMPARE(errorLogs(b.store).size(), logsBefore + 1);
}

void TstBackup::aListingBrokenOffNeverMakesACompleteBackup_data()
{
    // Since the last backup, a document changed keeping its size, and (with
    // `added`) five items were put into a category that was empty then. The
    // share breaks a listing of one store folder off after a few entries:
    // every listing of it, or only those of the copy (after the backup's
    // first listing).
    QTest::addColumn<bool>("refresh");      // else a new backup beside the last
    QTest::addColumn<QString>("folder");    // relative to the store; "" the store's own
    QTest::addColumn<int>("after");         // the entries named before it breaks off
    QTest::addColumn<bool>("copyOnly");
    QTest::addColumn<bool>("marked");       // the refreshed backup carries the incomplete mark
    QTest::addColumn<bool>("added");
    QTest::newRow("a refresh, the new category's listings after two")
        << true << u"ITM/新規"_qs << 2 << false << false << true;
    QTest::newRow("a new backup, a year's listings after two") << false << u"Seikyu/2016"_qs << 2 << false << false << true;
    QTest::newRow("a refresh, the copy's listing of a year at once")
        << true << u"Seikyu/2016"_qs << 0 << true << true << true;
    // Nothing added: every file the copy missed is one the backup holds with
    // its size, which the check after the copy cannot tell from a copied one.
    QTest::newRow("a refresh, the copy's listing of the store's own folder at once")
        << true << QString() << 0 << true << true << false;
}

// Never a backup that says complete while it lacks files: a listing that
// breaks before anything is written writes nothing; one that breaks during
// the copy leaves the refreshed backup marked incomplete, a new one nowhere.
void TstBackup::aListingBrokenOffNeverMakesACompleteBackup()
{
    QFETCH(bool, refresh);
    QFETCH(QString, folder);
    QFETCH(int, after);
    QFETCH(bool, copyOnly);
    QFETCH(bool, marked);
    QFETCH(bool, added);
    AppFixture f;
    QTemporaryDir local;
    BackedUp b;
    fillStore(f, b.shared.path());
    b.store = b.shared.path() + u"/VeldornData"_qs;
    b.backup = m_office.folder(local, u"backups"_qs) + u"/共有VeldornData"_qs;
    QVERIFY(QDir().mkpath(b.store + u"/ITM/新規"_qs));
    QVERIFY(f.start());
    QVERIFY(backUpDataFolder(b.store, b.backup) == BackupOutcome::Created);
    QVERIFY(QFileInfo(b.backup + u"/ITM/新規"_qs).isDir());
    for (int i = 0; added && i < 5; ++i)
        QVERIFY(backupstore::writeFile(b.store + u"/ITM/新規/品目%1.itm"_qs.arg(i), backupstore::lines({u"点検"_qs})));
    const QString document = u"Seikyu/2016/S16-000000.sk"_qs;
    QCOMPARE(backupstore::change(b.store, {document}, 1), QStringList({document}));
    const Tree last = backupstore::tree(b.backup);
    const QString target = refresh ? b.backup : m_office.folder(local, u"again"_qs) + u"/共有VeldornData2"_qs;

    bool copying = false;
    const BackupStepSeam::Installer steps([&](BackupStep step) {
        copying = copying || step == BackupStep::Marked;
        return true;
    });
    const QString broken = folder.isEmpty() ? b.store : b.store + u'/' + folder;
    const platform::ListingSeam::Installer share([&](const QString &path, int named) {
        return path == broken && named == after && (copying || !copyOnly) ? EIO : 0;
    });
    QVERIFY(backUpDataFolder(b.store, target) == BackupOutcome::CopyFailed);
    if (!refresh) {
        QVERIFY(!QFileInfo::exists(target));
        QVERIFY(!QFileInfo::exists(newBackupTempPath(target)));
        return;
    }
    QCOMPARE(QFileInfo::exists(b.backup + u'/' + kBackupIncompleteMark), marked);
    if (!marked)
        QCOMPARE(backupstore::tree(b.backup), last);
}

QTEST_MAIN(TstBackup)
#include "tst_backup.moc"
