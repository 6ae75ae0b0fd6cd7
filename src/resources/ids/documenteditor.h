#pragma once
// What the invoice (142), delivery-slip (186), estimate (191) and statement
// (223) editor pages share beyond the numbering of every editor page: the
// top bar with its management labels and the input block. Ids that mean the
// same on each of them carry one name; the few that mean something else on
// each page carry a name per page.

#include "resources/ids/editorpagecontrols.h"

inline constexpr int IDC_LIST_PAGE = 1098;                // "請求ﾘｽﾄ" / "納品ﾘｽﾄ" / "見積ﾘｽﾄ"
inline constexpr int IDC_SAVE = 1063;                // "保存"
inline constexpr int IDC_PREVIEW = 1131;             // "ﾌﾟﾚﾋﾞｭｰ"
inline constexpr int IDC_COVER = 1132;               // "表紙"
inline constexpr int IDC_MANAGE = 1010;              // "管理"
inline constexpr int IDC_SUBMIT_CAPTION = 1083;      // "提出:"
inline constexpr int IDC_SUBMIT = 1125;              // the 提出 state
inline constexpr int IDC_MANAGE_VALUE = 1126;        // invoice 回収, delivery slip 請求書作成済, estimate 成約
inline constexpr int IDC_MADE_MARK = 338;            // invoice 領収書作成済, estimate 請求書作成済
inline constexpr int IDC_MADE_MARK2 = 339;           // estimate 納品書作成済
// The invoice's management labels.
inline constexpr int IDC_COLLECT_CAPTION = 1084;     // "回収:"
inline constexpr int IDC_PAID_CAPTION = 1175;        // "入金額:"
inline constexpr int IDC_PAID = 1178;
inline constexpr int IDC_PAY_DATE_CAPTION = 1233;    // "入金日" (hidden)
inline constexpr int IDC_PAY_DATE = 1176;            // (hidden)
inline constexpr int IDC_SALES_CAPTION = 1174;       // "売上:"
inline constexpr int IDC_SALES = 1205;
inline constexpr int IDC_REBATE_CAPTION = 1086;      // "値引:"
inline constexpr int IDC_REBATE = 1180;
// The estimate's 成約 caption and the invoice's 支払期限 caption share an id.
inline constexpr int IDC_CONTRACT_CAPTION = 1195;
inline constexpr int IDC_DUE_DATE_CAPTION = 1195;

// The input block.
inline constexpr int IDC_NUMBER_CAPTION = 1031;      // "請求No" ...
inline constexpr int IDC_NUMBER = 1007;
inline constexpr int IDC_DATE_CAPTION = 1032;        // "発行日"
inline constexpr int IDC_YEAR = 1040;
inline constexpr int IDC_YEAR_CAPTION = 1140;        // "年"
inline constexpr int IDC_DATE = 1012;
inline constexpr int IDC_STAFF_CAPTION = 1270;       // "担当"
inline constexpr int IDC_STAFF = 1020;
inline constexpr int IDC_CUSTOMER_CAPTION = 1059;    // "得意先"
inline constexpr int IDC_CUSTOMER = 1019;
inline constexpr int IDC_CUSTOMER_PICKER = 1110;
inline constexpr int IDC_HONORIFIC = 1061;
inline constexpr int IDC_SUBMITTED_MARK = 1216;      // picture "提出済み"
inline constexpr int IDC_SUBJECT_CAPTION = 1047;     // "件名"
inline constexpr int IDC_SUBJECT = 1009;
inline constexpr int IDC_SUBJECT_PICKER = 1097;      // invoice, delivery slip
inline constexpr int IDC_CONDITIONS = 1097;          // estimate "各条件等の記入"
inline constexpr int IDC_SUBJECT_PICKER_M = 1099;    // estimate
inline constexpr int IDC_REMARKS = 1250;             // "備考欄"
inline constexpr int IDC_DUE_DATE = 1324;            // invoice 支払期限
inline constexpr int IDC_DUE_DATE_PICKER = 1325;
inline constexpr int IDC_RECEIPT = 1288;             // invoice "領収書作成"
inline constexpr int IDC_MAKE_INVOICE = 1207;        // "請求書作成"
inline constexpr int IDC_MAKE_DELIVERY = 1208;       // estimate "納品書作成"
inline constexpr int IDC_COPY_GROUP = 1260;
inline constexpr int IDC_COPY = 1048;                // "コピー"
inline constexpr int IDC_COPY_ESTIMATE = 1068;       // copy-source radios
inline constexpr int IDC_COPY_ORDER = 1102;          // invoice only
inline constexpr int IDC_COPY_DELIVERY = 1069;
inline constexpr int IDC_COPY_INVOICE = 1101;

// The item table and the lower band.
inline constexpr int IDC_FOLD = 1318;
