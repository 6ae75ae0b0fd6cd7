// The main frame's backup and import of the data store: the questions, the
// folder chooser and the result boxes. The copying lives in store/backup.
#include "app/browsefolder.h"
#include "app/mainframe.h"
#include "app/solbeckapp.h"
#include "store/backup.h"
#include "store/errorlog.h"
#include "store/filelock.h"
#include "store/lan.h"
#include "store/sharedfile.h"
#include "store/workfolders.h"

#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"

#include <QApplication>
#include <QCoreApplication>

#include <cerrno>

namespace {

const QString kBackupCaption = QStringLiteral("バックアップ保存");
const QString kImportCaption = QStringLiteral("バックアップ復元");
const QString kImportFailed = QStringLiteral("復元失敗");

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// What a command says where LOCK could not be listed.
StoreMessage lockNotListedMessage(LockListing listing, const QString &method)
{
    return lockListingMessage(listing, QStringLiteral("作業中フォルダの状態が確認出来ませんでした [ List(LOCK) ]\n") +
                                           workPaths().lock + QStringLiteral("\nCMainFrame::") + method);
}

// FALSE (message shown) while another computer works with the store, or
// while that is not known (LOCK cannot be listed).
bool nobodyElseWorking(const QString &text, const QString &caption, const QString &method)
{
    LockListing listing = LockListing::Listed;
    if (LAN_GetComputers(nullptr, &listing))
        return true;
    if (listing != LockListing::Listed)
        reportStoreMessage(lockNotListedMessage(listing, method));
    else
        MessageBoxEx(text, caption, MB_OK | MB_ICONWARNING);
    return false;
}

bool nobodyElseForBackup()
{
    return nobodyElseWorking(QStringLiteral("他に作業している方がいると、バックアップ操作は出来ません！"), kBackupCaption,
                             QStringLiteral("OnBackUp"));
}

bool nobodyElseForImport()
{
    return nobodyElseWorking(QStringLiteral("他に作業している方がいると、復元操作は出来ません！"), kImportCaption,
                             QStringLiteral("OnImport"));
}

bool askOk(const QString &text, const QString &caption, unsigned icon = MB_ICONQUESTION)
{
    return MessageBoxEx(text, caption, MB_OKCANCEL | icon) == IDOK;
}

// Why a chosen folder cannot be imported, naming it; "" when it can.
QString importSourceProblemText(ImportSourceProblem problem, const QString &folder, const QString &detail)
{
    const QString head = QStringLiteral("[ %1 ]\n").arg(folder);
    const QString notOurs = QStringLiteral("\nソルベックのバックアップデータと認識されないため、復元出来ません。");
    switch (problem) {
    case ImportSourceProblem::None:
        break;
    case ImportSourceProblem::Unreadable:
        return head + QStringLiteral("選択されたフォルダの中を読み取れないため、復元出来ません。");
    case ImportSourceProblem::Incomplete:
        return head + QStringLiteral("このバックアップは、作成または更新の途中で止まったため、完全ではありません。\n"
                                     "復元出来ません。もう一度バックアップしてから、復元して下さい。");
    case ImportSourceProblem::Link:
        return head + QStringLiteral("このバックアップの中に、リンク（シンボリックリンク）があります。\n%1\n"
                                     "リンクのあるバックアップは、復元出来ません。")
                          .arg(detail);
    case ImportSourceProblem::Empty:
        return head + QStringLiteral("選択されたフォルダには、ファイルが１つもありません。") + notOurs;
    case ImportSourceProblem::NoInf:
        return head + QStringLiteral("選択されたフォルダには、INF フォルダがありません。") + notOurs;
    case ImportSourceProblem::NoItm:
        return head + QStringLiteral("選択されたフォルダには、ITM フォルダがありません。") + notOurs;
    case ImportSourceProblem::Overlaps:
        return head + QStringLiteral("選択されたフォルダは、使用中のデータ収納フォルダと重なるか、"
                                     "その隣にあるため、復元出来ません。\n"
                                     "バックアップは、データ収納フォルダの外の場所から復元して下さい。");
    }
    return QString();
}

// Why a backup cannot be written to the target, naming it: it lies beside
// the store, or it overlaps the store.
QString backupTargetRefusalText(Overlap overlap, const QString &target)
{
    if (overlap == Overlap::InRoot)
        return QStringLiteral("[ %1 ]\nこのフォルダには、使用中のデータ収納フォルダがあります。\n"
                              "ここに作ったバックアップは、ここからは復元出来ないため、バックアップ出来ません。\n"
                              "別のフォルダを指定して下さい。")
            .arg(getParentPath(target));
    return QStringLiteral("[ %1 ]\n使用中のデータ収納フォルダと重なるため、ここにはバックアップ出来ません。\n"
                          "データ収納フォルダの外のフォルダを指定して下さい。")
        .arg(target);
}

// The first line of a box about a look the share refused, naming the path.
QString refusedLookText(const QString &path)
{
    return QStringLiteral("[ %1 ]\n上記の状態を確認出来ませんでした（アクセスが拒否されました）。\n").arg(path);
}

QString overwriteQuestion(const QString &first, const QString &second)
{
    return QStringLiteral("%1\n[ %2 ]\nバックアップデータ\n上書きしてよろしいですか？　").arg(first, second);
}

// Whether a copy stopped because the share did not answer it.
bool isCopyUnanswered(const CopyFailure &f)
{
    return f.step == CopyFailure::Step::Copy && platform::isShareNotAnswering(f.error);
}

// Why a copy stopped, as the lines of a box: `disk` names where it was
// written ("バックアップ先"). "" where nothing tells.
QString copyFailureReason(const CopyFailure &f, const QString &disk)
{
    const QString full = disk + QStringLiteral("のディスクに空きがありません。\n");
    switch (f.step) {
    case CopyFailure::Step::Unknown:
        break;
    case CopyFailure::Step::Copy:
        return (isCopyUnanswered(f) ? QStringLiteral("共有フォルダが応答しませんでした。\n") : QString()) +
               QStringLiteral("[ %1 ]\n上記をコピー出来ませんでした。").arg(f.path) +
               (platform::isDiskFull(f.error) ? full : QStringLiteral("\n"));
    case CopyFailure::Step::WriteBack:
        if (!platform::isDiskFull(f.error))
            return disk + QStringLiteral("への書込みが、最後まで完了しませんでした（書込みエラー）。\n");
        break;
    }
    return platform::isDiskFull(f.error) ? full : QString();
}

// The error log's name of the step a copy stopped at.
QString copyFailureStep(const CopyFailure &f)
{
    return f.step == CopyFailure::Step::WriteBack ? QStringLiteral("Sync") : QStringLiteral("Copy");
}

} // namespace

void CMainFrame::OnBackUp()
{
    const bool shared = CSolbeckApp::showFolderStatus();
    if (!nobodyElseForBackup())
        return;
    if (!shared && !askOk(QStringLiteral("個人フォルダのデータをバックアップしようとしています。\nバックアップしますか？"),
                          QStringLiteral("注意")))
        return;

    CBrowseFolderDialog browse(QStringLiteral("保存する場所を指定して下さい、"), readBackUpPath());
    if (browse.browse() != 1)
        return;

    // A folder whose name holds the data folder's is an earlier backup,
    // refreshed in place; any other gets a new backup folder inside it.
    const bool refresh = browse.m_strDisplayName.contains(kDataFolderName);
    const QString newName = (shared ? QStringLiteral("共有%1") : QStringLiteral("個人%1")).arg(kDataFolderName);
    const QString target = refresh ? browse.m_strPath : platform::joinPath(browse.m_strPath, newName);

    // Never onto the store itself, into it, or around it (a refresh would
    // delete from it what the copy does not hold); nor beside it, where the
    // import would refuse the backup.
    if (const Overlap overlap = backupTargetOverlap(workPaths().dataFolder, target); overlap != Overlap::None) {
        MessageBoxEx(backupTargetRefusalText(overlap, target), kBackupCaption, MB_OK | MB_ICONWARNING);
        return;
    }

    // Only the share's answer tells a new backup from an earlier one to
    // overwrite: a look it did not answer or refused asks nothing.
    errno = 0;
    const int existing = refresh ? 2 : platform::checkFileExist(target);
    const int error = errno;
    if (existing == 0 && !isNoSuchFile(error)) {
        const QString log = QStringLiteral("バックアップ先の状態が確認出来ませんでした [ Stat(target) ]\n") + target +
                            QStringLiteral("\nCMainFrame::OnBackUp");
        reportStoreMessage(platform::isShareNotAnswering(error)
                               ? unansweredReadMessage(log)
                               : StoreMessage{refusedLookText(target) + QStringLiteral("共有フォルダのアクセス権を確認して下さい。"),
                                              QStringLiteral("エラー"), MB_OK | MB_ICONERROR, log});
        return;
    }
    bool go = false;
    if (refresh)
        go = askOk(overwriteQuestion(QString(), browse.m_strDisplayName), QStringLiteral("データーの上書き"));
    else if (existing != 0)
        go = askOk(overwriteQuestion(browse.m_strDisplayName, newName), QStringLiteral("データーの上書き"));
    else
        go = askOk(QStringLiteral("%1\n[ %2 ]\n新規に生成します、よろしいですか？　").arg(browse.m_strDisplayName, newName),
                   QStringLiteral("新規生成"));
    // The questions took time: nobody may have come in meanwhile.
    if (go && nobodyElseForBackup())
        backUpData(target);
}

bool CMainFrame::backUpData(const QString &target)
{
    BackupOutcome outcome;
    QString detail;
    CopyFailure copy;
    {
        WaitCursor wait;
        outcome = backUpDataFolder(workPaths().dataFolder, target, nullptr, &detail, &copy);
    }
    QString failure, step;
    QString caption = QStringLiteral("エラー");
    unsigned icon = MB_ICONERROR;
    const QString stopped = QStringLiteral("バックアップの更新を中止しました。前回のバックアップは、中止した時点のまま残してあります。\n");
    switch (outcome) {
    case BackupOutcome::Interrupted:
        return false;
    case BackupOutcome::Refused:
        // The target came to overlap the store after it was chosen.
        MessageBoxEx(backupTargetRefusalText(backupTargetOverlap(workPaths().dataFolder, target), target),
                     kBackupCaption, MB_OK | MB_ICONWARNING);
        return false;
    case BackupOutcome::Refreshed:
    case BackupOutcome::Created:
        break;
    case BackupOutcome::CopyFailed: {
        // What stopped it, and what it left: a refresh, a backup that cannot
        // be restored until a refresh completes; a new one, nothing.
        QString said = copyFailureReason(copy, QStringLiteral("バックアップ先"));
        if (copy.markLeft)
            said += QStringLiteral("バックアップの更新を中止しました。\n[ %1 ]\n"
                                   "このバックアップは、更新の途中で止まったため、完全ではありません。"
                                   "更新が最後まで終わるまで、復元出来ません。\n")
                        .arg(target);
        if (!said.isEmpty())
            said += platform::isDiskFull(copy.error) ? QStringLiteral("ディスクの空きを作ってから、もう一度バックアップして下さい。")
                                           : QStringLiteral("もう一度バックアップして下さい。");
        if (isCopyUnanswered(copy)) {
            // As the share's silence is said everywhere.
            failure = said;
            caption = QStringLiteral("システム障害回避");
            icon = MB_ICONWARNING;
        } else {
            failure = QStringLiteral("コピー失敗\nデータ保存に失敗しました！　　") +
                      (said.isEmpty() ? QString() : QStringLiteral("\n\n") + said);
        }
        step = copyFailureStep(copy);
        if (!copy.path.isEmpty())
            detail = copy.path;
        break;
    }
    case BackupOutcome::RenameFailed:
        failure = QStringLiteral("リネーム失敗\nデータ保存に失敗しました！　　\n\n作成したコピー：\n") + newBackupTempPath(target);
        step = QStringLiteral("Rename");
        break;
    case BackupOutcome::LinkFound:
        failure = QStringLiteral("%1\n上記は、リンク（シンボリックリンク）です。\n"
                                 "リンクのあるデータは、バックアップ出来ません。何も書き込んでいません。\n"
                                 "リンクを、実際のフォルダまたはファイルに置き換えてから、やり直して下さい。")
                      .arg(detail);
        step = QStringLiteral("Link");
        break;
    case BackupOutcome::LookUnanswered:
        // As the share's silence is said everywhere.
        failure = QStringLiteral("共有フォルダが応答しませんでした。\n") + stopped + QStringLiteral("もう一度やり直して下さい。");
        caption = QStringLiteral("システム障害回避");
        icon = MB_ICONWARNING;
        step = QStringLiteral("Stat(data)");
        break;
    case BackupOutcome::LookRefused:
        failure = refusedLookText(detail) + stopped + QStringLiteral("共有フォルダのアクセス権を確認して下さい。");
        step = QStringLiteral("Stat(data)");
        break;
    }
    if (!failure.isEmpty()) {
        const bool named = outcome == BackupOutcome::LinkFound || outcome == BackupOutcome::LookUnanswered ||
                           outcome == BackupOutcome::LookRefused ||
                           (outcome == BackupOutcome::CopyFailed && !copy.path.isEmpty());
        writeErrorLog(QStringLiteral("データのバックアップに失敗 [ %1 ]\n%2\nCMainFrame::backUpData")
                          .arg(step, named ? detail : target));
        MessageBoxEx(failure, caption, MB_OK | icon);
        return false;
    }
    // The next backup starts at the folder chosen for a new one; after a
    // refresh without preselection. A failed write has been reported.
    const bool refresh = outcome == BackupOutcome::Refreshed;
    writeBackUpPath(refresh ? QString() : getParentPath(target));
    MessageBoxEx(outcome == BackupOutcome::Refreshed ? QStringLiteral("バックアップ完了いたしました。")
                                                     : QStringLiteral("新規生成いたしました。"),
                 QStringLiteral("バックアップ完了"), MB_OK | MB_ICONINFORMATION);
    return true;
}

void CMainFrame::OnImport()
{
    const bool shared = CSolbeckApp::showFolderStatus();
    if (!nobodyElseForImport())
        return;
    if (!askOk(QStringLiteral("■注意！\n現在、作成データがある場合、上書きされてしまいます、ご注意下さい！　\n復元してもよろしいですか？"),
               QStringLiteral("バックアップデータの復元"), MB_ICONINFORMATION))
        return;

    CBrowseFolderDialog browse(QStringLiteral("=== 復元する、バックアップデータを選択して下さい ==="), readBackUpPath());
    if (browse.browse() != 1)
        return;
    if (!browse.m_strDisplayName.contains(kDataFolderName)) {
        MessageBoxEx(QStringLiteral("選択されたデータは、ソルベックのデータと認識されません！\n"
                                    "ソルベックのデータ名には [ %1 ] が含まれています。　")
                         .arg(kDataFolderName),
                     QStringLiteral("データフォルダの選択エラー"), MB_OK | MB_ICONERROR);
        return;
    }
    const QString dataFolder = workPaths().dataFolder;
    // The store goes once the copy is in: a folder that overlaps it or is
    // no complete backup is refused before anything is asked (and by the
    // import itself, should it change meanwhile).
    const auto refuse = [&](ImportSourceProblem problem, const QString &detail) {
        MessageBoxEx(importSourceProblemText(problem, browse.m_strPath, detail),
                     QStringLiteral("データフォルダの選択エラー"), MB_OK | MB_ICONERROR);
    };
    QString problemDetail;
    if (const ImportSourceProblem problem = importRefusal(browse.m_strPath, dataFolder, &problemDetail);
        problem != ImportSourceProblem::None) {
        refuse(problem, problemDetail);
        return;
    }
    const QString root = getParentPath(dataFolder);
    if (!askOk(QStringLiteral("[ %1 ]\n上記データを、%2フォルダ\n[ %3 ]\nへ復元します、よろしいですか？　")
                   .arg(browse.m_strDisplayName, shared ? QStringLiteral("共有") : QStringLiteral("個人"), root),
               QStringLiteral("復元先フォルダの確認")))
        return;
    // Only now do the editors save (or drop) their changes: after the import
    // the program ends without writing anything into the restored store.
    if (queryEditorsSave())
        return;
    if (!nobodyElseForImport())
        return;

    QString detail;
    ImportOutcome outcome;
    ImportSourceProblem refusal = ImportSourceProblem::None;
    LockListing listing = LockListing::Listed;
    CopyFailure copy;
    {
        WaitCursor wait;
        outcome = importDataFolder(browse.m_strPath, dataFolder, &detail, &refusal, &listing, &copy);
    }
    const auto fail = [&](const QString &text, const QString &step, const QString &path = QString()) {
        writeErrorLog(QStringLiteral("データの復元に失敗 [ %1 ]\n%2\nCMainFrame::OnImport")
                          .arg(step, path.isEmpty() ? browse.m_strPath : path));
        MessageBoxEx(text, kImportFailed, MB_OK | MB_ICONINFORMATION);
    };
    switch (outcome) {
    case ImportOutcome::Interrupted:
        return;
    case ImportOutcome::Refused:
        refuse(refusal, detail);
        return;
    case ImportOutcome::OthersWorking:
        MessageBoxEx(QStringLiteral("他に作業している方がいると、復元操作は出来ません！"), kImportCaption,
                     MB_OK | MB_ICONWARNING);
        return;
    case ImportOutcome::WorkNotKnown:
        reportStoreMessage(lockNotListedMessage(listing, QStringLiteral("OnImport")));
        return;
    case ImportOutcome::InTheWay:
        fail(QStringLiteral("データ収納フォルダの隣に、復元の作業に使う名前で、次のものがあります。\n%1\n\n"
                            "ソルベックが作ったものではないため、そのままにしました。元のデータもそのままです。\n"
                            "移動するか名前を変えてから、やり直して下さい。")
                 .arg(detail),
             QStringLiteral("InTheWay"));
        return;
    case ImportOutcome::CopyFailed:
        fail(QStringLiteral("コピー失敗\nデータコピーに失敗しました！　　\n\n") +
                 copyFailureReason(copy, QStringLiteral("データ収納フォルダ")) + QStringLiteral("元のデータはそのままです。"),
             copyFailureStep(copy), copy.path);
        return;
    case ImportOutcome::SwapFailed:
        fail(QStringLiteral("リネームに失敗しました。　\n\n元のデータはそのままです。"), QStringLiteral("Rename"));
        return;
    case ImportOutcome::SwapStuck:
        // The store is not in place: the program must not go on with it.
        // The next start finishes or undoes the swap.
        fail(QStringLiteral("リネームに失敗しました。　\n\n元のデータを戻せませんでした。次のフォルダを確認して下さい。\n") + detail,
             QStringLiteral("Rename(old->data)"));
        endAfterImport();
        return;
    case ImportOutcome::CopyMarkLeft:
        // The store is in place, but a start could still finish the import
        // over the work done from here on: the next start settles it first.
        fail(QStringLiteral("リネームに失敗しました。　\n\n元のデータは、元の場所にあります。\n"
                            "復元用のコピーから目印を削除出来なかったため、次のフォルダが残っています。\n%1\n"
                            "ソルベックを終了します。次回の起動時に、この復元を完了させるか取り消して、整理します。")
                 .arg(detail),
             QStringLiteral("Remove(import mark)"));
        endAfterImport();
        return;
    case ImportOutcome::DoneOldLeft:
        fail(QStringLiteral("既存フォルダの削除に失敗しました。　\n\n復元は完了しています。次のフォルダは後で削除して下さい。\n") + detail,
             QStringLiteral("Remove(old)"));
        break;
    case ImportOutcome::Done:
        break;
    }
    MessageBoxEx(QStringLiteral("復元を完了致しました。\n一旦 ソルベック を閉じて、再度起動して下さい。　"),
                 QStringLiteral("復元完了"), MB_OK);
    endAfterImport();
}

void CMainFrame::endAfterImport()
{
    m_bEndingAfterImport = true;
    close();
    QCoreApplication::exit(0);
}
