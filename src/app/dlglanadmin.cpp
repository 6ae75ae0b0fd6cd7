/*
 * Three dialogs tie this computer to the shared data store: one changes the shared root folder,
 * one copies the shared settings to the personal folder and one clears the blocks between
 * computers. They do not call each other; they draw on the store's work paths and on the helpers
 * in the unnamed namespace. A new root is checked, created if need be and tried with a real file
 * before it goes to the profile, where it waits for the next start. Copying and clearing act at
 * once, after the user has agreed to a question.
 */
#include "app/dlglanadmin.h"

#include "app/browsefolder.h"
#include "app/solbeckapp.h"
#include "controls/buttons.h"
#include "store/backup.h"
#include "store/lan.h"
#include "store/workfolders.h"

#include "platform/core/apptitle.h"
#include "platform/core/cp932.h"
#include "platform/core/env.h"
#include "platform/core/fileops.h"
#include "resources/ids/dlgchangedir.h"
#include "resources/ids/dlgcopy.h"
#include "resources/ids/dlglcclear.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace {

const QString kReceptF = QStringLiteral("ReceptF");

// Puts a CSXButton in the place of the plain cancel item and hands it back through the caller's
// member, which is null when the item could not be replaced.
void setUpCloseButton(CDialogBase &dlg, CSXButton *&button)
{
    button = dlg.replaceItem<CSXButton>(IDCANCEL);
    if (button)
        button->SetBitmap(270, 12, 14, QColor(0, 255, 255), true);
}

// A file can be made and removed in the folder: the share is connected and
// this computer may write there.
bool canWriteIn(const QString &folder)
{
    // Computer name and process id keep two programs that test the same share at once from using,
    // or removing, each other's probe.
    const QString probe =
        platform::joinPath(folder, QStringLiteral(".solbeck-probe-%1-%2").arg(platform::computerName()).arg(::getpid()));
    QFile f(probe);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // QFile buffers, so write() can report 5 bytes that have not left the program; flush() is what
    // shows that the folder takes the data.
    const bool written = f.write("probe") == 5 && f.flush();
    f.close();
    // A share may refuse the removal while it still holds the probe just closed.
    const QByteArray path = QFile::encodeName(probe);
    // The removal stands before the && so that it runs even when the write failed; otherwise a
    // half-written probe would stay in the folder.
    return platform::retryWhileShareBusy([&] { return ::unlink(path.constData()) == 0; }) && written;
}

// Keeps the user's pointer while a long copy runs.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so this push needs exactly one pop. Leaving the pop to
    // the destructor covers every way out of the scope.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// --- CDlgChangeDir ------------------------------------------------------------------

CDlgChangeDir::CDlgChangeDir(QWidget *parent) : CDialogBase(IDD_CHANGEDIR, parent)
{
    bindText(IDC_CHANGEDIR_FOLDER, &m_strRoot);
    onCommand(IDC_CHANGEDIR_BROWSE, [this] { OnBrowse(); });
    onCommand(IDC_CHANGEDIR_USEPERSONAL, [this] { OnUsePersonal(); });
    onCommand(IDC_CHANGEDIR_SAVE, [this] { OnSave(); });
    // A folder typed by hand counts as a change as well as a chosen one.
    onNotify(IDC_CHANGEDIR_FOLDER, Notify::Change, [this] { enableSave(); });
}

// The result depends on the text alone; the disk is not looked at. "/srv/share" gets a slash and
// the title, while "/" gets just the title, so that no double slash arises. A text that ends with
// the title comes back unchanged, with *appended false.
QString CDlgChangeDir::rootFolderFor(const QString &text, bool *appended)
{
    const bool append = !text.endsWith(kAppTitle);
    if (appended)
        *appended = append;
    if (!append)
        return text;
    return text.endsWith(u'/') ? text + kAppTitle : text + u'/' + kAppTitle;
}

bool CDlgChangeDir::OnInitDialog()
{
    setBackgroundColor(QColor(150, 250, 150));
    // The bound text must be set before the base call, which fills the edit from it. The second
    // copy stays as it is and is what later edits are compared with.
    m_strRoot = m_strAtOpening = GetProfileString(kSecSet, kReceptF);
    CDialogBase::OnInitDialog();
    setItemText(IDC_CHANGEDIR_PERSONAL, getPersonalFolder());
    enableItem(IDC_CHANGEDIR_SAVE, false);
    return true;
}

void CDlgChangeDir::enableSave()
{
    // Compares with the opening text instead of remembering that something was typed, so typing
    // the old folder back in turns the save button off again.
    enableItem(IDC_CHANGEDIR_SAVE, itemText(IDC_CHANGEDIR_FOLDER) != m_strAtOpening);
}

void CDlgChangeDir::OnBrowse()
{
    CBrowseFolderDialog dlg(QStringLiteral("=== 共有フォルダを選択して下さい ==="), QString());
    // Any result but 1 leaves the edit as it was.
    if (dlg.browse() == 1)
        setItemText(IDC_CHANGEDIR_FOLDER, dlg.m_strPath);
    enableSave();
}

void CDlgChangeDir::OnUsePersonal()
{
    setItemText(IDC_CHANGEDIR_FOLDER, getPersonalFolder());
    enableSave();
}

void CDlgChangeDir::OnSave()
{
    const QString text = itemText(IDC_CHANGEDIR_FOLDER);
    // Unchanged text closes the dialog as a cancel: nothing is asked, created or written.
    if (text == m_strAtOpening) {
        EndDialog(IDCANCEL);
        return;
    }
    // Only an absolute folder whose name the profile (CP932) can hold; the
    // dialog stays open with the text so that it can be corrected.
    if (!QDir::isAbsolutePath(text)) {
        MessageBoxEx(QStringLiteral("「%1」\nフォルダは、/ から始まる場所で指定して下さい。").arg(text),
                     QStringLiteral("認識エラー"), MB_OK | MB_ICONWARNING);
        return;
    }
    bool appended = false;
    // cleanPath runs first so that spelling does not decide whether the title is added:
    // "/srv//share/" becomes "/srv/share", and a folder that ends in the title plus a slash is
    // still recognised.
    const QString folder = rootFolderFor(QDir::cleanPath(text), &appended);
    // Tested on the finished folder, title included, since that is the text the profile has to
    // hold.
    if (!sjis::isEncodable(folder)) {
        MessageBoxEx(folder + QStringLiteral("\nこのフォルダ名には、設定ファイルに保存できない文字が含まれています。\n"
                                             "別のフォルダを指定して下さい。"),
                     QStringLiteral("認識エラー"), MB_OK | MB_ICONWARNING);
        return;
    }
    const QString question = appended
                                 ? QStringLiteral("場所を変更します、よろしいですか？\n新規にアプリケーションフォルダが生成されます。")
                                 : QStringLiteral("場所を変更します、よろしいですか？　　");
    // The question comes before the disk is touched, so a refusal leaves no new folder behind.
    if (MessageBoxEx(question, QStringLiteral("変更の確認"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        EndDialog(IDCANCEL);
        return;
    }
    // The order matters: a folder that exists (2) is not created again, and the probe runs once
    // there is a folder to write in. Being able to see the folder is not enough, as a share may be
    // readable but closed to writing.
    const bool reachable = (platform::checkFileExist(folder) == 2 || platform::createFolder(folder)) && canWriteIn(folder);
    if (!reachable) {
        MessageBoxEx(QStringLiteral("指定された場所に接続できません！ \n指定フォルダの、共有設定を確認して下さい。"),
                     QStringLiteral("認識エラー"), MB_OK | MB_ICONWARNING);
        EndDialog(IDCANCEL);
        return;
    }
    // The same warning as at start-up, before the folder is stored.
    const QString warning = CSolbeckApp::userSpaceShareWarning(folder);
    if (!warning.isEmpty())
        MessageBoxEx(warning, QStringLiteral("データ収納フォルダの確認"), MB_OK | MB_ICONWARNING);
    // A failed write has been reported; the dialog stays open.
    if (!WriteProfileStringForNextStart(kSecSet, kReceptF, folder))
        return;
    MessageBoxEx(QStringLiteral("場所の変更を致しました。\n一度ソフトを閉じて再度起動してください。　"),
                 QStringLiteral("変更完了"), MB_OK | MB_ICONINFORMATION);
    // The running program keeps its present work paths; IDOK says that the profile holds the new
    // root for the next start.
    EndDialog(IDOK);
}

// --- CDlgCopy --------------------------------------------------------------------

CDlgCopy::CDlgCopy(QWidget *parent) : CDialogBase(IDD_COPY, parent)
{
    onCommand(IDC_COPY_RUN, [this] { OnRun(); });
}

bool CDlgCopy::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(QColor(240, 240, 200));
    setUpCloseButton(*this, m_pClose);
    setItemText(IDC_COPY_TEXT,
                QStringLiteral("このソフトは、LANから切り離した場合や、LANに接続が出来ない場合などは、自動的に、個人フォルダへ作業場所が移動します。\n\n"
                               "定期的に設定を個人フォルダにコピーしておけば、万が一の時、同じ設定環境で作業することが出来ます。\n\n"
                               "個人フォルダで作成した書類は、LANに接続した時に、新規作成時の [ コピー ] ボタンで表示されるダイアログから、転送する事が可能です。\n\n"
                               "■コピー内容： 基本設定・分類・項目・単位・得意先情報・件名・備考"));
    return true;
}

void CDlgCopy::OnRun()
{
    const QString personal = platform::joinPath(getPersonalFolder(), kDataFolderName);
    // Without a LAN the program already works in the personal folder, so source and destination
    // would be the same files.
    if (workPaths().dataFolder == personal) {
        AfxMessageBox(QStringLiteral("コピー元とコピー先が、同じ個人フォルダになっています。　"), MB_OK);
        return;
    }
    if (AfxMessageBox(QStringLiteral("基本設定・分類・項目・単位・得意先情報・件名・備考 　　\n\n"
                                     "以上の設定項目を、個人データフォルダにコピーします。　　"),
                      MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    QStringList failed;
    bool ok = false;
    {
        // The inner block ends the wait cursor before a message box opens; the user then answers
        // with the normal pointer.
        WaitCursor wait;
        ok = copySettingsToPersonal(workPaths().dataFolder, personal, &failed);
    }
    if (ok) {
        AfxMessageBox(QStringLiteral("コピーに成功しました。　　　"), MB_OK);
        return;
    }
    // The files that could not be copied, the first twenty by name.
    constexpr int kShown = 20;
    // Keeps the message box to a height that fits the screen: with 25 failed files it lists 20
    // names and then a line for the other 5.
    QString names = failed.mid(0, kShown).join(u'\n');
    if (failed.size() > kShown)
        names += QStringLiteral("\nほか %1 件").arg(failed.size() - kShown);
    AfxMessageBox(QStringLiteral("コピーに失敗しました。　\n\nコピー出来なかったファイル：\n") + names, MB_OK);
}

// --- CDlgLcClear -----------------------------------------------------------------

CDlgLcClear::CDlgLcClear(QWidget *parent) : CDialogBase(IDD_LCCLEAR, parent)
{
    onCommand(IDC_LCCLEAR_RUN, [this] { OnRun(); });
}

bool CDlgLcClear::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setUpCloseButton(*this, m_pClose);
    setItemText(IDC_LCCLEAR_WARNING,
                QStringLiteral("誰もソフトを開けてない状態で実行して下さい、\n"
                               "実行者も、実行後、一旦ソフトを閉じてからご利用下さい。\n\n"
                               "※作業手順を無視すると、現時点だけですが、排他制御が作動しなくなり\n"
                               "　ファイルを破壊する恐れもあります。"));
    return true;
}

void CDlgLcClear::OnRun()
{
    QString question = QStringLiteral("誰も、ソフトを開けてないですね！、確認してから実行して下さい。　\n\n"
                                      "キャンセルボタンで、実行を中止出来ます。");
    // The computers that count as working until now: their presence goes too.
    // Where LOCK cannot be listed they are not known, and nothing is cleared.
    QStringList computers;
    LockListing listing = LockListing::Listed;
    // Asked before the question is shown, because the answer supplies the names listed there and
    // decides whether clearing may go on at all.
    LAN_GetComputers(&computers, &listing);
    if (listing != LockListing::Listed) {
        reportStoreMessage(lockListingMessage(
            listing, QStringLiteral("作業中フォルダの状態が確認出来ませんでした [ List(LOCK) ]\n") + workPaths().lock +
                         QStringLiteral("\nCDlgLcClear::OnRun")));
        return;
    }
    // This computer's own record is made anew after the clearing, so its name does not belong
    // among those that lose theirs.
    computers.removeAll(workPaths().computerName);
    if (!computers.isEmpty()) {
        question += QStringLiteral("\n\n作業中の記録を消すコンピュータ：");
        for (const QString &c : computers)
            question += QStringLiteral("\n[ %1 ]").arg(c);
    }
    if (MessageBoxEx(question, QStringLiteral("注意"), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        AfxMessageBox(QStringLiteral("処理を中止しました。　"), MB_OK);
        return;
    }
    // Done after the listing and the user's consent, since it takes away the records that the
    // question was built from.
    LAN_ClearBlock(true);
    // This computer still runs: its presence stays recorded.
    if (!createPresenceFile())
        reportStoreMessage(presenceFileMessage(errno, QStringLiteral("CDlgLcClear::OnRun")));
    AfxMessageBox(QStringLiteral("ブロック制御のクリアーを実行致しました。　\n一旦、ソフトを閉じてからご利用下さい。"), MB_OK);
}
