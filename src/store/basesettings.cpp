#include "basesettings.h"

#include "store/workfolders.h"

#include "platform/core/fileops.h"
#include "platform/core/messagebox.h"
#include "platform/core/textfile.h"

#include <memory>

namespace {

std::unique_ptr<QStringList> g_settings;

void setDefaults(QStringList &s)
{
    for (int i = BaseCompanyLine1; i <= BaseCompanyLines678; ++i)
        s[i].clear();
    s[BaseTypeface] = kDefaultTypeface;
    s[BaseTaxRate] = QStringLiteral("10");
    s[BaseTaxModeMNO] = QStringLiteral("1");
    s[BaseStartPage] = QStringLiteral("2");
    s[BaseTaxModeSD] = QStringLiteral("1");
    s[BaseBoldFlags] = QStringLiteral("1,0,0,0,0,0,0,0");
}

} // namespace

QStringList &loadBaseSettings(bool *readable)
{
    if (!g_settings)
        g_settings = std::make_unique<QStringList>(BaseSettingsLineCount, QString());
    QStringList &s = *g_settings;
    if (readable)
        *readable = true;

    const QString path = getMyCompanyDst();
    TextFile file;
    if (platform::checkFileExist(path) == 0 || !file.open(path, TextFile::Read)) {
        setDefaults(s);
        if (platform::checkFileExist(path) != 0) {
            if (readable)
                *readable = false;
            MessageBoxEx(path + QStringLiteral("\n基本設定ファイルが読み込めません。\n既定の設定で表示します。"),
                         QStringLiteral("基本設定の読み込みエラー"), MB_OK | MB_ICONWARNING);
        }
        return s;
    }
    QString line;
    for (int i = 0; i < BaseSettingsLineCount && file.readString(line); ++i)
        s[i] = line;
    return s;
}

QStringList *baseSettings() { return g_settings.get(); }

QString baseSettingsLine(int i)
{
    if (!g_settings || i < 0 || i >= g_settings->size())
        return QString();
    return g_settings->at(i);
}

void freeBaseSettings() { g_settings.reset(); }
