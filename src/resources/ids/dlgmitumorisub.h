#pragma once
// Template 199: CDlgMitumoriSub and CDlgOrderSub, the conditions of an
// estimate or an order.

inline constexpr int IDD_CONDITIONS = 199;

inline constexpr int IDC_COND_DELIVERY_LABEL = 1049;   // "納 期 日"
inline constexpr int IDC_COND_PLACE_LABEL = 1050;      // "納入場所"
inline constexpr int IDC_COND_PAYMENT_LABEL = 1051;    // "支払方法"
inline constexpr int IDC_COND_VALIDITY_LABEL = 1052;   // "有効期限"
inline constexpr int IDC_COND_DELIVERY = 1011;         // 納期日, ManageInfo 0
inline constexpr int IDC_COND_PLACE = 1013;            // 納入場所, ManageInfo 2
inline constexpr int IDC_COND_PAYMENT = 1014;          // 支払方法, ManageInfo 3
inline constexpr int IDC_COND_VALIDITY = 1015;         // 有効期限, ManageInfo 4
inline constexpr int IDC_COND_DELIVERY_PICK = 1097;    // phrase list "A"
inline constexpr int IDC_COND_PLACE_PICK = 1004;       // phrase list "B"
inline constexpr int IDC_COND_PAYMENT_PICK = 1062;     // phrase list "C"
inline constexpr int IDC_COND_VALIDITY_PICK = 1112;    // phrase list "D"
inline constexpr int IDC_COND_SAVE = 1222;             // 保存
