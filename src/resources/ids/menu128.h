#pragma once
// Menu 128, the main window's menu bar (also its icon, caption string and
// accelerator table), and the commands of its items.

inline constexpr int IDR_MAINFRAME = 128;

inline constexpr int ID_MITUMORI_NEW = 32788;     // "見積書 新規作成(&N)"
inline constexpr int ID_MITUMORI_LIST = 32784;    // "見積書 リスト(&L)"
inline constexpr int ID_NOHIN_NEW = 32808;        // "納品書 新規作成(&N)"
inline constexpr int ID_NOHIN_LIST = 32809;       // "納品書 リスト(&L)"
inline constexpr int ID_SEIKYU_NEW = 32786;       // "請求書 新規作成(&N)"
inline constexpr int ID_SEIKYU_LIST = 32792;      // "請求書 リスト(&L)"
inline constexpr int ID_DETAIL_NEW = 32822;       // "明細書 新規作成(&N)"
inline constexpr int ID_DETAIL_LIST = 32823;      // "明細書 リスト(&L)"
inline constexpr int ID_ORDER_NEW = 32872;        // "注文（請）書 新規作成(&N)"
inline constexpr int ID_ORDER_LIST = 32873;       // "注文（請）書 リスト(&L)"
inline constexpr int ID_RECEIPT_NEW = 32842;      // "領収書 新規作成(&N)"
inline constexpr int ID_RECEIPT_LIST = 32843;     // "領収書 リスト(&L)"
inline constexpr int ID_WORK_COMPUTERS = 32847;   // "作業コンピュータ一覧 [共有](&I)"
inline constexpr int ID_COPY_PERSONAL = 32852;    // "個人フォルダへ設定情報のコピー [個人](&P)"
inline constexpr int ID_BACKUP = 32817;           // "データのバックアップ [共有](&S)"
inline constexpr int ID_IMPORT = 32819;           // "データのインポート [共有](&R)"
inline constexpr int ID_LOCK_CLEAR = 32850;       // "デッドロックのクリアー [共有](&D)"
inline constexpr int ID_BASE_SETTING = 32789;     // "基本設定 [共有](&J)"
inline constexpr int ID_PERSONAL_SET = 32885;     // "個人設定 [個人]"
inline constexpr int ID_ITEM_REGIST = 32778;      // "項目の登録 [共有](&C)"
inline constexpr int ID_UNIT_REGIST = 32801;      // "単位の登録 [共有](&U)"
inline constexpr int ID_SIGN_REGIST = 32856;      // "担当者の登録 [共有](&T)"
inline constexpr int ID_TOKUISAKI = 32813;        // "得意先情報 [共有](&O)"
inline constexpr int ID_CHANGE_DIR = 32861;       // "共有フォルダの指定 [個人](&K)"
inline constexpr int ID_LOGIN_SET = 32883;        // "ログインパスワードの設定 [個人](&L)"
inline constexpr int ID_HELP_FINDER = 57667;      // "ヘルプ(&H)"
inline constexpr int ID_APP_ABOUT = 57664;        // "バージョン情報(&A)..."
inline constexpr int ID_CALCULATOR = 32905;       // "電卓の起動(&C)"
