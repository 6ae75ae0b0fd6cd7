#include "workfolders.h"

#include "store/lan.h"

#include "platform/core/env.h"
#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"

using platform::checkFileExist;
using platform::createFolder;
using platform::joinPath;

namespace {

WorkPaths g_paths;
IniProfile g_profile;

bool isFolder(const QString &path) { return checkFileExist(path) == 2; }

// The year folder of a kind folder, made when missing. "" (message shown)
// when the year is not four digits or the folder cannot be made.
QString yearFolder(const QString &kindFolder, const QString &year, const QString &failText)
{
    if (!isValidYearText(year)) {
        MessageBoxEx(QStringLiteral("「%1」\n年度の指定が正しくありません（西暦4桁）。").arg(year),
                     QStringLiteral("年度データフォルダ生成エラー"), MB_OK | MB_ICONWARNING);
        return QString();
    }
    if (kindFolder.isEmpty())
        return QString();
    const QString folder = joinPath(kindFolder, year);
    if (!isFolder(folder) && !createFolder(folder)) {
        MessageBoxEx(folder + failText, QStringLiteral("年度データフォルダ生成エラー"),
                     MB_OK | MB_ICONWARNING);
        return QString();
    }
    return folder;
}

QString yearIndex(const QString &kindFolder, const QString &year, const QString &name,
                  const QString &failText)
{
    const QString folder = yearFolder(kindFolder, year, failText);
    return folder.isEmpty() ? QString() : joinPath(folder, name);
}

QString idFile(const QString &kindFolder, const QString &year, const QString &id, const QString &ext)
{
    if (!isValidYearText(year) || !isValidDocumentId(id)) {
        MessageBoxEx(QStringLiteral("「%1」「%2」\n書類の年度または番号が正しくないため、ファイルを特定できません。")
                         .arg(year, id),
                     QStringLiteral("書類ファイル指定エラー"), MB_OK | MB_ICONWARNING);
        return QString();
    }
    if (kindFolder.isEmpty())
        return QString();
    return joinPath(joinPath(kindFolder, year), id + ext);
}

const QString kYearFail2 = QStringLiteral("  年度データフォルダが生成できません。");
const QString kYearFail1 = QStringLiteral(" 年度データフォルダが生成できません。");

} // namespace

const WorkPaths &workPaths() { return g_paths; }

void resetWorkPaths()
{
    g_paths = WorkPaths();
    g_profile = IniProfile();
}

QString getPersonalFolder()
{
    return joinPath(platform::documentsFolder(), kAppTitle);
}

IniProfile &appProfile() { return g_profile; }

int GetProfileInt(const QString &section, const QString &key, int defaultValue)
{
    return g_profile.getInt(section, key, defaultValue);
}

QString GetProfileString(const QString &section, const QString &key, const QString &defaultValue)
{
    return g_profile.getString(section, key, defaultValue);
}

bool WriteProfileInt(const QString &section, const QString &key, int value)
{
    return g_profile.writeInt(section, key, value);
}

bool WriteProfileString(const QString &section, const QString &key, const QString &value)
{
    return g_profile.writeString(section, key, value);
}

bool setupWorkFolders()
{
    g_paths = WorkPaths();
    const QString personal = getPersonalFolder();
    if (!isFolder(personal))
        createFolder(personal); // a failure shows later as profile defaults

    g_profile.setPath(joinPath(personal, kProfileFileName));

    QString root;
    if (!g_profile.isReadable()) {
        // Never write over a profile that exists but cannot be read: run on
        // the personal folder with the defaults and say so.
        MessageBoxEx(QStringLiteral("%1\n設定ファイルが読み込めません。\n\n個人フォルダと既定の設定で起動します。設定ファイルは書き換えません。")
                         .arg(g_profile.path()),
                     QStringLiteral("設定ファイルの読み込みエラー"), MB_OK | MB_ICONWARNING);
        root = personal;
    } else {
        root = g_profile.getString(kSecSet, QStringLiteral("ReceptF"));
        if (root.isEmpty()) {
            root = personal;
            g_profile.writeString(kSecSet, QStringLiteral("ReceptF"), root);
        }
    }

    if (!isFolder(root) && !createFolder(root)) {
        MessageBoxEx(root + QStringLiteral("\n上記作業場所にアクセス出来ません\n\n>>> 作業場所を、個人フォルダに自動切換えします。 <<<　　"),
                     QStringLiteral("個人フォルダの参照"), MB_OK | MB_ICONINFORMATION);
        root = personal;
    }

    g_paths.dataFolder = joinPath(root, kDataFolderName);
    g_paths.itm = joinPath(g_paths.dataFolder, QStringLiteral("ITM"));
    g_paths.inf = joinPath(g_paths.dataFolder, QStringLiteral("INF"));
    g_paths.seikyu = joinPath(g_paths.dataFolder, QStringLiteral("Seikyu"));
    g_paths.nohin = joinPath(g_paths.dataFolder, QStringLiteral("Nohin"));
    g_paths.mitumori = joinPath(g_paths.dataFolder, QStringLiteral("Mitumori"));
    g_paths.detail = joinPath(g_paths.dataFolder, QStringLiteral("Detail"));
    g_paths.receipt = joinPath(g_paths.dataFolder, QStringLiteral("Receipt"));
    g_paths.order = joinPath(g_paths.dataFolder, QStringLiteral("Order"));
    g_paths.personalInf = joinPath(joinPath(personal, kDataFolderName), QStringLiteral("INF"));
    g_paths.error = joinPath(g_paths.dataFolder, QStringLiteral("ERROR"));
    g_paths.lock = joinPath(g_paths.dataFolder, QStringLiteral("LOCK"));
    g_paths.computerName = platform::computerName();
    return true;
}

bool createDataFolders()
{
    struct Step {
        const QString *path;
        QString text;
        QString caption;
    };
    const Step steps[] = {
        {&g_paths.dataFolder, g_paths.dataFolder + QStringLiteral("\nデータ収納フォルダが生成できません。"),
         QStringLiteral("データ収納フォルダ生成エラー")},
        {&g_paths.itm, QStringLiteral("マスタデータ収納フォルダが生成できません。"), QStringLiteral("マスタデータフォルダ生成エラー")},
        {&g_paths.inf, QStringLiteral("インフォメーションデータ収納フォルダが生成できません。"),
         QStringLiteral("インフォメーションフォルダ生成エラー")},
        {&g_paths.seikyu, QStringLiteral("請求データ収納フォルダが生成できません。"), QStringLiteral("請求フォルダ生成エラー")},
        {&g_paths.nohin, QStringLiteral("納品データ収納フォルダが生成できません。"), QStringLiteral("納品フォルダ生成エラー")},
        {&g_paths.mitumori, QStringLiteral("見積りデータ収納フォルダが生成できません。"), QStringLiteral("見積りフォルダ生成エラー")},
        {&g_paths.detail, QStringLiteral("明細データ収納フォルダが生成できません。"), QStringLiteral("明細フォルダ生成エラー")},
        {&g_paths.receipt, QStringLiteral("領収データ収納フォルダが生成できません。"), QStringLiteral("領収フォルダ生成エラー")},
        {&g_paths.order, QStringLiteral("注文書データ収納フォルダが生成できません。"), QStringLiteral("注文書フォルダ生成エラー")},
        {&g_paths.error, QStringLiteral("エラーログ収納フォルダが生成できません。"), QStringLiteral("エラーログ収納フォルダ生成エラー")},
        {&g_paths.lock, QStringLiteral("LOCKフォルダが生成できません。"), QStringLiteral("LOCKフォルダ生成エラー")},
    };
    for (const Step &s : steps) {
        if (s.path->isEmpty() || (!isFolder(*s.path) && !createFolder(*s.path))) {
            MessageBoxEx(s.text, s.caption, MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    g_paths.lockPrefix = joinPath(g_paths.lock, g_paths.computerName);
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
    return platform::isSafePathComponent(id) && !id.contains(u':') && !id.contains(u'*') &&
           !id.contains(u'?');
}

#define INF_FILE(fn, name) \
    QString fn() { return joinPath(g_paths.inf, QStringLiteral(name)); }
INF_FILE(getMyCompanyDst, "MyCompany.dst")
INF_FILE(getMyCompanyRDst, "MyCompanyR.dst")
INF_FILE(getSignDst, "Sign.dst")
INF_FILE(getTokuisakiDst, "Tokuisaki.dst")
INF_FILE(getKenmeiDst, "Kenmei.dst")
INF_FILE(getKenmeiNDst, "KenmeiN.dst")
INF_FILE(getKenmeiMDst, "KenmeiM.dst")
INF_FILE(getKenmeiRDst, "KenmeiR.dst")
INF_FILE(getKenmeiODst, "KenmeiO.dst")
INF_FILE(getKigenGDst, "KigenG.dst")
INF_FILE(getKenDeDst, "KenDe.dst")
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

#define PERSONAL_FILE(fn, name) \
    QString fn() { return joinPath(g_paths.personalInf, QStringLiteral(name)); }
PERSONAL_FILE(getContSkDst, "ContSk.dst")
PERSONAL_FILE(getContNhDst, "ContNh.dst")
PERSONAL_FILE(getContMtDst, "ContMt.dst")
PERSONAL_FILE(getContOdDst, "ContOd.dst")
#undef PERSONAL_FILE

QString getSkInx(const QString &year) { return yearIndex(g_paths.seikyu, year, QStringLiteral("Sk.inx"), kYearFail2); }
QString getMtInx(const QString &year) { return yearIndex(g_paths.mitumori, year, QStringLiteral("Mt.inx"), kYearFail1); }
QString getNhInx(const QString &year) { return yearIndex(g_paths.nohin, year, QStringLiteral("Nh.inx"), kYearFail1); }
QString getDeInx(const QString &year) { return yearIndex(g_paths.detail, year, QStringLiteral("De.inx"), kYearFail1); }
QString getOdInx(const QString &year) { return yearIndex(g_paths.order, year, QStringLiteral("Od.inx"), kYearFail1); }

QString getReInx(const QString &year)
{
    if (!isValidYearText(year)) {
        MessageBoxEx(QStringLiteral("「%1」\n年度の指定が正しくありません（西暦4桁）。").arg(year),
                     QStringLiteral("年度データフォルダ生成エラー"), MB_OK | MB_ICONWARNING);
        return QString();
    }
    if (g_paths.receipt.isEmpty())
        return QString();
    return joinPath(g_paths.receipt, QStringLiteral("Re") + year + QStringLiteral(".inx"));
}

QString getSkIdFile(const QString &year, const QString &id) { return idFile(g_paths.seikyu, year, id, QStringLiteral(".sk")); }
QString getMtIdFile(const QString &year, const QString &id) { return idFile(g_paths.mitumori, year, id, QStringLiteral(".mt")); }
QString getNhIdFile(const QString &year, const QString &id) { return idFile(g_paths.nohin, year, id, QStringLiteral(".nh")); }
QString getDeIdFile(const QString &year, const QString &id) { return idFile(g_paths.detail, year, id, QStringLiteral(".de")); }
QString getOdIdFile(const QString &year, const QString &id) { return idFile(g_paths.order, year, id, QStringLiteral(".od")); }

QString getTmpPath(const QString &path) { return path + QStringLiteral("_tmp"); }
QString getBakPath(const QString &path) { return path + QStringLiteral("_bak"); }
