/*
 * Asks for the start-up password and lets the user set a new one. The login dialog checks the
 * entry against the stored text it was given and reports the outcome through its result code
 * alone, so the caller decides whether the program goes on. The setting dialog writes a hash and
 * an on/off flag to the profile for the next start. Hashing and checking are left to the
 * loginpassword functions.
 */
#include "app/dlglogin.h"

#include "app/loginpassword.h"
#include "store/workfolders.h"

#include "platform/core/cp932.h"
#include "resources/ids/dlglogin.h"
#include "resources/ids/dlgloginset.h"

namespace {
const QColor kLoginBackground(220, 250, 220);
const QString kLogin = QStringLiteral("Login");
const QString kLoginCh = QStringLiteral("LoginCh");
} // namespace

CDlgLogin::CDlgLogin(QWidget *parent, const QString &stored) : CDialogBase(IDD_LOGIN, parent), m_strStored(stored) {}

bool CDlgLogin::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setIcon(128);
    setBackgroundColor(kLoginBackground);
    setStaticTextColor(QColor(0, 140, 0));
    return true;
}

void CDlgLogin::OnOK()
{
    const QString entered = itemText(IDC_LOGIN_PASSWORD);
    // A stored text that cannot be read is kept apart from a wrong entry: both refuse the start,
    // but this one tells the user why, as no entry could succeed.
    switch (verifyLoginPassword(m_strStored, entered)) {
    case LoginCheck::Match:
        EndDialog(IDOK);
        return;
    case LoginCheck::NoMatch:
        // Wrong: the program ends without a word.
        EndDialog(IDCANCEL);
        return;
    case LoginCheck::Unreadable:
        MessageBoxEx(QStringLiteral("保存されているログインパスワードが読み取れません。\n"
                                    "起動出来ません。"),
                     QStringLiteral("ログイン"), MB_OK | MB_ICONSTOP);
        EndDialog(IDCANCEL);
        return;
    }
}

CDlgLoginSet::CDlgLoginSet(QWidget *parent, const QColor &background)
    : CDialogBase(IDD_LOGINSET, parent), m_crBackground(background)
{
    onCommand(IDOK, [this] { OnBnClickedOk(); });
}

bool CDlgLoginSet::OnInitDialog()
{
    CDialogBase::OnInitDialog();
    setBackgroundColor(m_crBackground);
    // The password itself is never shown again: the edits start empty.
    setItemText(IDC_LOGINSET_PASSWORD, QString());
    setItemText(IDC_LOGINSET_CONFIRM, QString());
    setCheck(IDC_LOGINSET_ENABLE, GetProfileInt(kSecSet, kLoginCh, 0) != 0 ? 1 : 0);
    return true;
}

void CDlgLoginSet::OnBnClickedOk()
{
    const QString first = itemText(IDC_LOGINSET_PASSWORD);
    const QString second = itemText(IDC_LOGINSET_CONFIRM);
    // Both edits are hidden from memory of the old password, so a typing slip can be caught just
    // by comparing the two.
    if (first != second) {
        MessageBoxEx(QStringLiteral("パスワードが、上下一致しません！"), QStringLiteral("ERROR"),
                     MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The limit counts CP932 bytes, not characters: 127 double-byte characters make 254 and pass,
    // 128 make 256 and are refused.
    if (sjis::byteLength(first) >= 255) {
        AfxMessageBox(QStringLiteral("EnCode: バッファー数の不足です"), MB_OK);
        return;
    }
    // An empty password switches the login off even when the box is ticked. A password with the
    // box clear is still stored, with the flag at 0.
    const bool use = !first.isEmpty() && isChecked(IDC_LOGINSET_ENABLE) == 1;
    // A failed write has told the user; the dialog stays open.
    if (!WriteProfileStringForNextStart(kSecSet, kLogin, hashLoginPassword(first)) ||
        !WriteProfileIntForNextStart(kSecSet, kLoginCh, use ? 1 : 0))
        return;
    MessageBoxEx(use ? QStringLiteral("ログインパスワードを、有効にして保存しました。")
                     : QStringLiteral("ログインパスワードを、無効にして保存しました。"),
                 QStringLiteral("ログインパスワードの設定"), MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
}
