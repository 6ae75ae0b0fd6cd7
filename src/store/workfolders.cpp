#include <cerrno>
#include "workfolders.h"

#include "store/backup.h"
#include "store/errorlog.h"
#include "store/filelock.h"
#include "store/lan.h"

#include "platform/core/env.h"
#include "platform/core/cp932.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>

using platform::checkFileExist;
using platform::createFolder;
using platform::joinPath;

namespace {

// A share's passing failure (a look or a mkdir while other computers replace
// files beside it) is tried again for 2 s of the clock, however long the
// share makes one attempt block.
constexpr int kSettleMs = 2000;

WorkPaths g_paths;
IniProfile g_profile;
// What setupWorkFolders found wrong with the profile; while it is anything
// but None, the run writes nothing into the file.
enum class ProfileDamage { None, Unreadable, Unclear, NoDataRoot };
ProfileDamage g_profileDamage = ProfileDamage::None;
// The values written meanwhile (none while the profile is written), by
// section and key folded to one case (the profile compares names without
// regard to case).
QHash<QString, QString> g_runValues;

QString runValueKey(const QString &section, const QString &key)
{
    return section.toCaseFolded() + u'\n' + key.toCaseFolded();
}

// Records of the start-up, before the ERROR folder exists.
QStringList g_pendingLog;

// Writes a record now, or keeps it until createDataFolders has made the
// ERROR folder.
void logProblem(const QString &text)
{
    if (checkFileExist(g_paths.error) == 2)
        writeErrorLog(text);
    else
        g_pendingLog << text;
}

bool isFolder(const QString &path) { return checkFileExist(path) == 2; }

// A path as a message names it: one of a damaged profile can be megabytes
// long, so past 100 characters only its start and its end are shown, with
// "…" between them.
QString readablePath(const QString &path)
{
    constexpr qsizetype kMax = 100;
    if (path.size() <= kMax)
        return path;
    qsizetype head = kMax / 2 - 1;
    qsizetype tail = kMax - 1 - head;
    // Never half of a surrogate pair.
    if (path.at(head - 1).isHighSurrogate())
        --head;
    if (path.at(path.size() - tail).isLowSurrogate())
        --tail;
    return path.left(head) + u'…' + path.right(tail);
}

bool isFolderThereNow(const QString &folder);
// What the system last answered about a path it refuses (statusNow), for
// the log.
int g_refusedError = 0;

// Where a shared data root stands, as the share answers.
enum class RootState {
    Store,         // its data store is there (or what an import that stopped left of it)
    NoStore,       // none there: the root, or the folder above it, answers without one
    Unreachable,   // neither the root nor the folder above it is there, or
                   // the system refuses the path: not usable
    NoAnswer,      // the share does not tell
};
RootState waitForRoot(const QString &root);
bool waitForAnswer(const std::function<bool()> &answered, const QString &text, const QString &caption);

// What one read of the profile found.
struct ProfileRead {
    IniProfile::State state = IniProfile::State::Missing;
    int unclearLine = 0;
    QString root;            // ReceptF
    bool namesRoot = false;  // ReceptF stands, with any value
    int error = 0;           // for Unreadable: the failed look's or read's
};

ProfileRead readProfileOnce()
{
    ProfileRead r;
    r.state = g_profile.state(&r.unclearLine);
    // Each read looks anew: one that fails later is the same unreadable
    // profile, never one without a data root.
    bool read = r.state != IniProfile::State::Unreadable;
    if (read)
        r.root = g_profile.getString(kSecSet, QStringLiteral("ReceptF"), QString(), &read);
    if (read)
        r.namesRoot = g_profile.hasKey(kSecSet, QStringLiteral("ReceptF"), &read);
    if (!read) {
        r.error = errno;
        r.state = IniProfile::State::Unreadable;
    }
    return r;
}

// A folder of the data store, made only when a look finds it missing. A
// share can answer a look or a mkdir with a passing I/O error while other
// computers replace files beside it, and several computers starting at once
// make the same folders: one made by another computer meanwhile is as good
// as our own, and failures get the short settle waits of the shared files. A
// share that still answers only with I/O errors leaves the folder to the
// next step, which waits for the share or reports it, instead of calling an
// existing folder unmakeable; one whose call blocked longer than those waits
// before it failed has stopped answering (*silent, when given: the caller
// stops there, FALSE).
bool ensureSharedFolder(const QString &folder, bool *storeGone = nullptr, bool *silent = nullptr)
{
    constexpr int kPauseMs = 100;
    const platform::WaitLimit limit(kSettleMs);
    for (;;) {
        const qint64 began = platform::steadyMs();
        int error = 0;
        if (const auto &hook = FolderStatusSeam::current())
            error = hook(folder);
        if (error == 0) {
            errno = 0;
            if (const int kind = platform::checkFileExistNow(folder); kind != 0)
                return kind == 2;
            error = errno;
        }
        if (error == ENOENT) {
            if (platform::ensureFolder(folder))
                return true;
            error = errno;
            // No folder to make it in: the data folder itself may be gone
            // with its share, which is said at once, not after the waits.
            if (storeGone && error == ENOENT && !isDataStoreReachable()) {
                *storeGone = true;
                return false;
            }
        }
        if (silent && shareStoppedAnswering(began, error)) {
            *silent = true;
            return false;
        }
        if (!limit.allows(kPauseMs))
            return error == EIO;
        platform::pause(kPauseMs);
    }
}

// False (message shown) when the year is not four ASCII digits.
bool checkYear(const QString &year)
{
    if (isValidYearText(year))
        return true;
    MessageBoxEx(QStringLiteral("「%1」\n年度の指定が正しくありません（西暦4桁）。").arg(year),
                 QStringLiteral("年度データフォルダ生成エラー"), MB_OK | MB_ICONWARNING);
    return false;
}

} // namespace

bool shareStoppedAnswering(qint64 beganMs, int error)
{
    return platform::isShareNotAnswering(error) && platform::steadyMs() - beganMs > kSettleMs;
}

const WorkPaths &workPaths() { return g_paths; }

void resetWorkPaths()
{
    g_paths = WorkPaths();
    g_profile = IniProfile();
    g_profileDamage = ProfileDamage::None;
    g_runValues.clear();
    g_pendingLog.clear();
}

QString getPersonalFolder()
{
    return joinPath(platform::documentsFolder(), kAppTitle);
}

IniProfile &appProfile() { return g_profile; }

int GetProfileInt(const QString &section, const QString &key, int defaultValue)
{
    const auto kept = g_runValues.constFind(runValueKey(section, key));
    return kept != g_runValues.cend() ? IniProfile::parseInt(*kept) : g_profile.getInt(section, key, defaultValue);
}

QString GetProfileString(const QString &section, const QString &key, const QString &defaultValue)
{
    const auto kept = g_runValues.constFind(runValueKey(section, key));
    return kept != g_runValues.cend() ? *kept : g_profile.getString(section, key, defaultValue);
}

namespace {

bool writeProfileFile(const QString &section, const QString &key, const QString &value)
{
    if (g_profile.writeString(section, key, value))
        return true;
    MessageBoxEx(g_profile.path() + QStringLiteral("\n設定ファイルに書き込めません。"),
                 QStringLiteral("設定ファイルの書き込みエラー"), MB_OK | MB_ICONWARNING);
    logProblem(QStringLiteral("設定ファイルに書き込めません [ WriteProfile(%1, %2) ]\n%3")
                   .arg(section, key, g_profile.path()));
    return false;
}

} // namespace

bool WriteProfileInt(const QString &section, const QString &key, int value)
{
    return WriteProfileString(section, key, QString::number(value));
}

bool WriteProfileString(const QString &section, const QString &key, const QString &value)
{
    if (g_profileDamage != ProfileDamage::None) {
        // The start-up said that the profile is not rewritten: the run goes
        // on with the value, and no save repeats a message about it.
        g_runValues.insert(runValueKey(section, key), value);
        return true;
    }
    return writeProfileFile(section, key, value);
}

bool WriteProfileIntForNextStart(const QString &section, const QString &key, int value)
{
    return WriteProfileStringForNextStart(section, key, QString::number(value));
}

bool WriteProfileStringForNextStart(const QString &section, const QString &key, const QString &value)
{
    const bool dataRoot = QString::compare(section, kSecSet, Qt::CaseInsensitive) == 0 &&
                          QString::compare(key, QStringLiteral("ReceptF"), Qt::CaseInsensitive) == 0;
    if (g_profileDamage == ProfileDamage::None || (g_profileDamage == ProfileDamage::NoDataRoot && dataRoot))
        return writeProfileFile(section, key, value);
    MessageBoxEx(g_profile.path() +
                     QStringLiteral("\n設定ファイルは、起動時にお知らせした問題があるため、今回は書き換えません。\n"
                                    "この設定は次回の起動から使われるため、保存できません。\n"
                                    "設定ファイルを確認してから、設定し直して下さい。"),
                 QStringLiteral("設定ファイルの書き込みエラー"), MB_OK | MB_ICONWARNING);
    return false;
}

bool setupWorkFolders()
{
    g_paths = WorkPaths();
    g_profileDamage = ProfileDamage::None;
    g_runValues.clear();
    bool ok = true;
    const QString personal = getPersonalFolder();
    if (!isFolder(personal))
        createFolder(personal); // a failure shows when the profile is written

    g_profile.setPath(joinPath(personal, kProfileFileName));

    // Never write over a profile that exists but cannot be read, or that
    // holds a line this program does not understand: say so, and run on
    // what could be read.
    const auto reportProfile = [&](ProfileDamage damage, const QString &text, const QString &log) {
        MessageBoxEx(text, QStringLiteral("設定ファイルの読み込みエラー"), MB_OK | MB_ICONWARNING);
        logProblem(log + u'\n' + g_profile.path());
        g_profileDamage = damage;
        ok = false;
    };
    // A look the share did not answer (Documents on a network drive) says
    // nothing about the profile: the office's store it names is waited for
    // as a silent data root is, and only the user starts the run without it.
    ProfileRead profile;
    const bool answered = waitForAnswer(
        [&] {
            profile = readProfileOnce();
            return profile.state != IniProfile::State::Unreadable || !platform::isShareNotAnswering(profile.error);
        },
        QStringLiteral("%1\n上記の設定ファイルのあるフォルダが応答しません。\n"
                       "ネットワーク（共有フォルダ）の接続を確認して下さい。\n\n"
                       "［再試行］　もう一度、読み込みを試します。\n"
                       "［キャンセル］　今回は、個人フォルダと既定の設定で起動します。設定ファイルは書き換えません。")
            .arg(g_profile.path()),
        QStringLiteral("設定ファイルの確認"));
    IniProfile::State state = profile.state;
    const int unclearLine = profile.unclearLine;
    QString root = profile.root;
    const bool namesRoot = profile.namesRoot;
    if (!answered) {
        // Said in the box.
        logProblem(QStringLiteral("設定ファイルのあるフォルダが応答しないため、個人フォルダと既定の設定で作業します "
                                  "[ Read(CommonPath.ini) ]\n") +
                   g_profile.path());
        g_profileDamage = ProfileDamage::Unreadable;
        ok = false;
        root = personal;
    } else if (state == IniProfile::State::Unreadable) {
        reportProfile(ProfileDamage::Unreadable, QStringLiteral("%1\n設定ファイルが読み込めません。\n\n個人フォルダと既定の設定で起動します。設定ファイルは書き換えません。")
                          .arg(g_profile.path()),
                      QStringLiteral("設定ファイルが読み込めません [ Read(CommonPath.ini) ]"));
        root = personal;
    } else {
        if (state == IniProfile::State::Unclear)
            reportProfile(ProfileDamage::Unclear, QStringLiteral("%1\n設定ファイルの %2 行目が読み取れません。\n\n読み取れた設定で起動します。設定ファイルは書き換えません。")
                              .arg(g_profile.path())
                              .arg(unclearLine),
                          QStringLiteral("設定ファイルの %1 行目が読み取れません [ Read(CommonPath.ini) ]").arg(unclearLine));
        if (state == IniProfile::State::Fine && !namesRoot) {
            // Only a missing profile is a first start: one that exists
            // without its data root has been cut short or damaged.
            reportProfile(ProfileDamage::NoDataRoot, QStringLiteral("%1\n設定ファイルに、作業場所（ReceptF）の設定がありません。\n\n"
                                         "今回は、個人フォルダで起動します。設定ファイルは書き換えません。\n"
                                         "作業場所は、［設定］の［共有フォルダの指定］で指定し直して下さい。")
                              .arg(g_profile.path()),
                          QStringLiteral("設定ファイルに、作業場所（ReceptF）の設定がありません [ Read(CommonPath.ini) ]"));
            root = personal;
        } else if (root.isEmpty()) {
            root = personal;
            if (state != IniProfile::State::Unclear && !WriteProfileString(kSecSet, QStringLiteral("ReceptF"), root))
                ok = false;
        }
    }

    bool reachable = true;
    if (root != personal) {
        g_refusedError = 0;
        switch (waitForRoot(root)) {
        case RootState::Store:
            break;
        case RootState::NoStore: {
            // A shared root that holds no data store may be a share that is
            // not mounted, or a path cut short or damaged in the profile: a
            // new store made there without a word would number and save
            // apart from the office. The user chooses; ReceptF keeps its
            // value either way.
            const QString text =
                QStringLiteral("%1\n上記の場所に、データ収納フォルダがありません。\n"
                               "共有フォルダに接続されていないか、設定された場所が正しくない可能性があります。\n\n"
                               "［はい］　ここに、新しいデータ収納フォルダを作成します（事務所で最初のコンピュータの場合）。\n"
                               "［いいえ］　今回は、個人フォルダで作業します。")
                    .arg(readablePath(joinPath(root, kDataFolderName)));
            if (MessageBoxEx(text, QStringLiteral("作業場所の確認"), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) !=
                IDYES)
                root = personal;
            break;
        }
        case RootState::Unreachable:
            reachable = false;
            break;
        case RootState::NoAnswer:
            // The user chose the personal folder this time.
            logProblem(QStringLiteral("共有フォルダが応答しないため、個人フォルダで作業します [ Stat(ReceptF) ]\n") +
                       readablePath(root));
            root = personal;
            break;
        }
    }

    if (!reachable || !ensureSharedFolder(root)) {
        const int error = reachable ? errno : g_refusedError;
        logProblem(QStringLiteral("作業場所にアクセス出来ないため、個人フォルダで作業します [ Stat(ReceptF) ]\n") +
                   readablePath(root) + (error ? u'\n' + qt_error_string(error) : QString()));
        MessageBoxEx(readablePath(root) + QStringLiteral("\n上記作業場所にアクセス出来ません\n\n>>> 作業場所を、個人フォルダに自動切換えします。 <<<　　"),
                     QStringLiteral("個人フォルダの参照"), MB_OK | MB_ICONINFORMATION);
        root = personal;
    }

    g_paths.dataFolder = joinPath(root, kDataFolderName);
    g_paths.itm = joinPath(g_paths.dataFolder, QStringLiteral("ITM"));
    g_paths.inf = joinPath(g_paths.dataFolder, QStringLiteral("INF"));
    for (const DocKind &k : docKinds())
        g_paths.kindFolders[docKindIndex(k)] = joinPath(g_paths.dataFolder, k.folder);
    g_paths.personalInf = joinPath(joinPath(personal, kDataFolderName), QStringLiteral("INF"));
    g_paths.error = joinPath(g_paths.dataFolder, QStringLiteral("ERROR"));
    g_paths.lock = joinPath(g_paths.dataFolder, QStringLiteral("LOCK"));
    g_paths.computerName = platform::computerName();
    return ok;
}

bool createDataFolders()
{
    struct Step {
        const QString *path;
        QString text;
        QString caption;
    };
    QList<Step> steps = {
        {&g_paths.dataFolder, g_paths.dataFolder + QStringLiteral("\nデータ収納フォルダが生成できません。"),
         QStringLiteral("データ収納フォルダ生成エラー")},
        {&g_paths.itm, QStringLiteral("マスタデータ収納フォルダが生成できません。"), QStringLiteral("マスタデータフォルダ生成エラー")},
        {&g_paths.inf, QStringLiteral("インフォメーションデータ収納フォルダが生成できません。"),
         QStringLiteral("インフォメーションフォルダ生成エラー")},
    };
    for (const DocKind &k : docKinds())
        steps.append({&g_paths.kindFolders[docKindIndex(k)],
                      k.folderLabel + QStringLiteral("データ収納フォルダが生成できません。"),
                      k.folderLabel + QStringLiteral("フォルダ生成エラー")});
    steps.append({&g_paths.error, QStringLiteral("エラーログ収納フォルダが生成できません。"),
                  QStringLiteral("エラーログ収納フォルダ生成エラー")});
    steps.append({&g_paths.lock, QStringLiteral("LOCKフォルダが生成できません。"), QStringLiteral("LOCKフォルダ生成エラー")});
    for (const Step &s : steps) {
        if (s.path->isEmpty() || !ensureSharedFolder(*s.path)) {
            MessageBoxEx(s.text, s.caption, MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    g_paths.lockPrefix = joinPath(g_paths.lock, g_paths.computerName);
    for (const QString &record : std::exchange(g_pendingLog, {}))
        writeErrorLog(record);
    LAN_ClearBlock(false);
    return true;
}

bool isValidYearText(const QString &year)
{
    if (year.size() != 4)
        return false;
    for (QChar c : year) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool isValidDocumentId(const QString &id)
{
    return documentIdProblem(id).isEmpty();
}

QString windowsNameProblem(const QString &name, const QString &subject)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("%1に、タブ・改行などの制御文字は使えません。").arg(subject);
        if (forbidden.contains(c))
            return QStringLiteral("%1に、 \\ / : * ? \" < > | は使えません。").arg(subject);
    }
    const auto blankOrDot = [](QChar c) { return c == u' ' || c == u'\u3000' || c == u'.'; };
    if (!name.isEmpty() && (blankOrDot(name.front()) || blankOrDot(name.back())))
        return QStringLiteral("%1の最初と最後に、空白と「.」は使えません。").arg(subject);
    // The device names Windows reserves, alone or before an extension.
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (device.match(name).hasMatch())
        return QStringLiteral("「%1」は、ファイル名に使えない名前です。").arg(name);
    if (!sjis::isEncodable(name) || std::any_of(name.begin(), name.end(), sjis::isCarriedByte))
        return QStringLiteral("%1に、保存出来ない文字が含まれています。").arg(subject);
    return QString();
}

QString documentIdProblem(const QString &id)
{
    if (id.isEmpty())
        return QStringLiteral("番号がありません。");
    if (const QString problem = windowsNameProblem(id, QStringLiteral("番号")); !problem.isEmpty())
        return problem;
    if (id.toUtf8().size() > maxDocumentIdBytes()) {
        // Letters and digits take one byte of a file name, kanji and kana three.
        return QStringLiteral("番号が長すぎます。\n英数字 %1 文字（漢字・かな %2 文字）までで入力して下さい。")
            .arg(maxDocumentIdBytes())
            .arg(maxDocumentIdBytes() / 3);
    }
    return QString();
}

int maxDocumentIdBytes()
{
    static const int bytes = [] {
        constexpr int kMaxFileNameBytes = 255;
        qsizetype ext = 0;
        for (const DocKind &kind : docKinds())
            ext = std::max(ext, kind.itemExt.toUtf8().size());
        return kMaxFileNameBytes - int(ext) - kMaxWriterSuffixBytes;
    }();
    return bytes;
}

#define INF_FILE(fn, name) \
    QString fn() { return joinPath(g_paths.inf, QStringLiteral(name)); }
INF_FILE(getMyCompanyDst, "MyCompany.dst")
INF_FILE(getMyCompanyRDst, "MyCompanyR.dst")
INF_FILE(getSignDst, "Sign.dst")
INF_FILE(getTokuisakiDst, "Tokuisaki.dst")
INF_FILE(getKennkDst, "Kennk.dst")
INF_FILE(getKennnDst, "Kennn.dst")
INF_FILE(getKensiDst, "Kensi.dst")
INF_FILE(getKenkgDst, "Kenkg.dst")
INF_FILE(getKenU1Dst, "KenU1.dst")
INF_FILE(getKenU2Dst, "KenU2.dst")
INF_FILE(getKenU3Dst, "KenU3.dst")
INF_FILE(getKenU4Dst, "KenU4.dst")
INF_FILE(getUnitDst, "Unit.dst")
INF_FILE(getBackUpPathDst, "BackUpPath.dst")
#undef INF_FILE

QString docKindFolder(const DocKind &kind) { return g_paths.kindFolders[docKindIndex(kind)]; }

QString personalKindFolder(const DocKind &kind)
{
    return joinPath(joinPath(getPersonalFolder(), kDataFolderName), kind.folder);
}

bool isDataStoreReachable()
{
    return isFolderThereNow(g_paths.dataFolder);
}

namespace {

// What the file system answers about a path now.
enum class Status {
    Folder,
    File,
    Missing,    // ENOENT: nothing there
    NoAnswer,   // the share does not answer for now: asked again
    Refused,    // the system refuses the path (too long, a loop of links, a
                // file where a folder should be, no permission): final
};

// Asked of the file system itself.
Status statusNow(const QString &path)
{
    int error = 0;
    if (const auto &hook = FolderStatusSeam::current())
        error = hook(path);
    if (error == 0) {
        errno = 0;
        const int found = platform::checkFileExistNow(path);
        if (found != 0)
            return found == 2 ? Status::Folder : Status::File;
        error = errno;
    }
    if (error == ENOENT)
        return Status::Missing;
    // A failed look that names no error tells nothing either.
    if (error == 0 || platform::isShareNotAnswering(error))
        return Status::NoAnswer;
    g_refusedError = error;
    return Status::Refused;
}

bool isFolderThereNow(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // A share can answer a look with a passing error while other computers
    // replace files on it: only "not there" is taken at once.
    constexpr int kPauseMs = 100;
    const platform::WaitLimit limit(kSettleMs);
    for (;;) {
        const Status status = statusNow(folder);
        if (status != Status::NoAnswer || !limit.allows(kPauseMs))
            return status == Status::Folder;
        platform::pause(kPauseMs);
    }
}

RootState rootStateNow(const QString &root)
{
    const QString data = joinPath(root, kDataFolderName);
    const Status dataStatus = statusNow(data);
    switch (dataStatus) {
    case Status::Folder:
        return RootState::Store;
    case Status::NoAnswer:
        return RootState::NoAnswer;
    case Status::Refused:
        return RootState::Unreachable;
    case Status::File:
    case Status::Missing:
        break;
    }
    // What an import that stopped left of the store: start-up puts it in order.
    for (const QString &path : {importCopyPath(data), importOldPath(data)}) {
        if (platform::isSymLink(path))
            return RootState::Store;
        switch (statusNow(path)) {
        case Status::Folder:
        case Status::File:
            return RootState::Store;
        case Status::NoAnswer:
            return RootState::NoAnswer;
        case Status::Refused:
        case Status::Missing:
            break;
        }
    }
    // A file in the data folder's place: no store can be made there.
    if (dataStatus == Status::File)
        return RootState::Unreachable;
    // "Not there" counts only where the folder above answers: the root, or
    // the folder that holds it (a path cut short), is a place for a store.
    QString path = root;
    for (int depth = 0;; ++depth) {
        switch (statusNow(path)) {
        case Status::Folder:
            return depth <= 1 ? RootState::NoStore : RootState::Unreachable;
        case Status::NoAnswer:
            return RootState::NoAnswer;
        case Status::Refused:
        case Status::File:
            return RootState::Unreachable;
        case Status::Missing:
            break;
        }
        path = getParentPath(path);
        if (path.isEmpty())
            return RootState::Unreachable;
    }
}

// A share's client can fail every look for seconds while the share settles
// (seen after a computer of the office was killed while it held files
// there): start-up asks again for about 12 s (fewer tries when each look
// itself takes long), then lets the user try again (the box `text`, with
// 再試行 and キャンセル) or go on without the share this time. `answered`
// looks once; TRUE once the share answered, FALSE when the user chose
// キャンセル.
bool waitForAnswer(const std::function<bool()> &answered, const QString &text, const QString &caption)
{
    constexpr int kTries = 48;
    constexpr int kPauseMs = 250;
    constexpr qint64 kWaitMs = kTries * kPauseMs;
    for (;;) {
        QElapsedTimer waited;
        waited.start();
        for (int i = 0;; ++i) {
            if (answered())
                return true;
            if (i + 1 >= kTries || waited.elapsed() >= kWaitMs)
                break;
            platform::pause(kPauseMs);
        }
        if (MessageBoxEx(text, caption, MB_RETRYCANCEL | MB_ICONWARNING) == IDCANCEL)
            return false;
    }
}

// The data root as the share answers; NoAnswer when the user chose to work
// in the personal folder this time.
RootState waitForRoot(const QString &root)
{
    RootState state = RootState::NoAnswer;
    const QString text = QStringLiteral("%1\n上記の共有フォルダが応答しません。\n"
                                        "ネットワーク（共有フォルダ）の接続を確認して下さい。\n\n"
                                        "［再試行］　もう一度、接続を試します。\n"
                                        "［キャンセル］　今回は、個人フォルダで作業します。")
                             .arg(readablePath(root));
    if (!waitForAnswer([&] { return (state = rootStateNow(root)) != RootState::NoAnswer; }, text,
                       QStringLiteral("共有フォルダの確認")))
        return RootState::NoAnswer;
    return state;
}

} // namespace

void reportDataStoreUnreachable()
{
    MessageBoxEx(QStringLiteral("データ収納フォルダに接続出来ません。\n%1\n\n"
                                "ネットワーク（共有フォルダ）の接続を確認して下さい。")
                     .arg(g_paths.dataFolder),
                 QStringLiteral("データ収納フォルダ接続エラー"), MB_OK | MB_ICONWARNING);
}

QString docIndexPath(const DocKind &kind, const QString &year, bool *silent)
{
    if (silent)
        *silent = false;
    if (!checkYear(year))
        return QString();
    const QString kindFolder = docKindFolder(kind);
    if (kindFolder.isEmpty())
        return QString();
    if (!kind.hasYearFolders())
        return joinPath(kindFolder, kind.indexFileName(year));
    const QString folder = joinPath(kindFolder, year);
    bool storeGone = false;
    if (!ensureSharedFolder(folder, &storeGone, silent)) {
        if (silent && *silent)
            return QString();
        if (storeGone)
            reportDataStoreUnreachable();
        else
            MessageBoxEx(folder + kind.yearFolderFail, QStringLiteral("年度データフォルダ生成エラー"),
                         MB_OK | MB_ICONWARNING);
        return QString();
    }
    return joinPath(folder, kind.indexFileName(year));
}

QString docItemPath(const DocKind &kind, const QString &year, const QString &id)
{
    if (!isValidYearText(year) || !isValidDocumentId(id)) {
        const QString why = isValidYearText(year) ? documentIdProblem(id)
                                                  : QStringLiteral("年度は、西暦 4桁の数字です。");
        MessageBoxEx(QStringLiteral("「%1」「%2」\n書類の年度または番号が正しくないため、ファイルを特定できません。\n%3")
                         .arg(year, sjis::displayText(id), why),
                     QStringLiteral("書類ファイル指定エラー"), MB_OK | MB_ICONWARNING);
        return QString();
    }
    const QString kindFolder = docKindFolder(kind);
    if (kindFolder.isEmpty() || kind.itemExt.isEmpty())
        return QString();
    return joinPath(joinPath(kindFolder, year), kind.itemFileName(id));
}

QString docSubjectListPath(const DocKind &kind) { return joinPath(g_paths.inf, kind.subjectList); }

QString docRemarksPath(const DocKind &kind)
{
    return kind.remarksFile.isEmpty() ? QString() : joinPath(g_paths.personalInf, kind.remarksFile);
}

QString docPrintSettingsPath(const DocKind &kind)
{
    return kind.printSettings.isEmpty() ? QString() : joinPath(g_paths.inf, kind.printSettings);
}

QString coverPrintSettingsPath(const DocKind &kind)
{
    return kind.coverPrintSettings.isEmpty() ? QString() : joinPath(g_paths.inf, kind.coverPrintSettings);
}

QString getKenmeiDst() { return docSubjectListPath(docKind(u'S')); }
QString getKenmeiNDst() { return docSubjectListPath(docKind(u'N')); }
QString getKenmeiMDst() { return docSubjectListPath(docKind(u'M')); }
QString getKenmeiRDst() { return docSubjectListPath(docKind(u'R')); }
QString getKenmeiODst() { return docSubjectListPath(docKind(u'O')); }
QString getKenDeDst() { return docSubjectListPath(docKind(u'D')); }

QString getContSkDst() { return docRemarksPath(docKind(u'S')); }
QString getContNhDst() { return docRemarksPath(docKind(u'N')); }
QString getContMtDst() { return docRemarksPath(docKind(u'M')); }
QString getContOdDst() { return docRemarksPath(docKind(u'O')); }

QString getSkInx(const QString &year) { return docIndexPath(docKind(u'S'), year); }
QString getMtInx(const QString &year) { return docIndexPath(docKind(u'M'), year); }
QString getNhInx(const QString &year) { return docIndexPath(docKind(u'N'), year); }
QString getDeInx(const QString &year) { return docIndexPath(docKind(u'D'), year); }
QString getOdInx(const QString &year) { return docIndexPath(docKind(u'O'), year); }
QString getReInx(const QString &year) { return docIndexPath(docKind(u'R'), year); }

QString getSkIdFile(const QString &year, const QString &id) { return docItemPath(docKind(u'S'), year, id); }
QString getMtIdFile(const QString &year, const QString &id) { return docItemPath(docKind(u'M'), year, id); }
QString getNhIdFile(const QString &year, const QString &id) { return docItemPath(docKind(u'N'), year, id); }
QString getDeIdFile(const QString &year, const QString &id) { return docItemPath(docKind(u'D'), year, id); }
QString getOdIdFile(const QString &year, const QString &id) { return docItemPath(docKind(u'O'), year, id); }

QString getTmpPath(const QString &path) { return path + QStringLiteral("_tmp"); }
QString getBakPath(const QString &path) { return path + QStringLiteral("_bak"); }
