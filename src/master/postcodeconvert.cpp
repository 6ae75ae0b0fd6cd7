/*
 * Looks up the text of one dialog item and shows a single box: a message that fits the way the
 * lookup failed, or a question that quotes the address found.
 */
#include "master/postcodeconvert.h"

#include "platform/core/messagebox.h"
#include "platform/win/dialogbase.h"
#include "store/postcode.h"

void OnPostcodeToAddress(CDialogBase &dialog, int postcodeEdit, int addressEdit)
{
    const QString caption = QStringLiteral("郵便番号→住所変換");
    const QString typed = dialog.itemText(postcodeEdit);
    QString address;
    // The three failures return from inside the switch, so the code after it can rely on a found
    // address. The address edit changes only on OK.
    switch (lookupPostcode(typed, &address)) {
    case PostcodeLookup::NoHyphen:
        MessageBoxEx(QStringLiteral("ハイホンを入れて下さい！\n例：123-4567"), caption, MB_OK | MB_ICONINFORMATION);
        return;
    case PostcodeLookup::NoFile:
        MessageBoxEx(QStringLiteral("Post.txtファイルが開けません！"), caption, MB_OK | MB_ICONINFORMATION);
        return;
    case PostcodeLookup::NotFound:
        MessageBoxEx(QStringLiteral("%1\n指定の番号では検索出来ませんでした！").arg(typed), caption,
                     MB_OK | MB_ICONINFORMATION);
        return;
    case PostcodeLookup::Found:
        break;
    }
    if (MessageBoxEx(QStringLiteral("検索データを貼り付けますか？\n%1").arg(address), caption,
                     MB_OKCANCEL | MB_ICONINFORMATION) == IDOK)
        dialog.setItemText(addressEdit, address);
}
