#pragma once
// The numbering the list page templates share (invoice 153, delivery slip
// 185, estimate 192, statement 224, receipt 285, order 311). Each page's
// own header includes this one.

inline constexpr int IDC_LIST_TITLE = 1078;          // group box with the kind's list title
inline constexpr int IDC_YEAR_LABEL = 1223;          // "年度"
inline constexpr int IDC_YEAR_COMBO = 1015;          // the years of the kind
inline constexpr int IDC_LIST_NEW = 1029;            // 新規作成
inline constexpr int IDC_LIST_EDIT = 1010;           // 編集
inline constexpr int IDC_LIST_SEARCH = 1004;         // 検索
inline constexpr int IDC_LIST_RESET = 1178;          // リセット
inline constexpr int IDC_LIST_GRAPH = 1261;          // 売上 (invoices)
inline constexpr int IDC_LIST_PREVIEW = 1026;        // ﾌﾟﾚﾋﾞｭｰ: the list print
inline constexpr int IDC_LIST_DELETE = 1013;         // the waste bin
inline constexpr int IDC_LIST_TOTAL_LABEL = 1188;    // "請求金額" / "領収金額合計"
inline constexpr int IDC_LIST_RECEIVED_LABEL = 1189; // "入金額"
inline constexpr int IDC_LIST_DISCOUNT_LABEL = 1190; // "値引"
inline constexpr int IDC_LIST_OPEN_LABEL = 1191;     // "売掛"
inline constexpr int IDC_LIST = 1172;                // the documents
inline constexpr int IDC_LIST_CAPTION = 1089;        // the year or search caption
inline constexpr int IDC_LIST_TOTAL = 1038;          // the totals (invoices: 請求金額)
inline constexpr int IDC_LIST_RECEIVED = 1175;       // invoices: 入金額 total
inline constexpr int IDC_LIST_DISCOUNT = 1086;       // invoices: 値引 total
inline constexpr int IDC_LIST_OPEN = 1177;           // invoices: 売掛 total
inline constexpr int IDC_LIST_SYNC = 1291;           // 同期
inline constexpr int IDC_LIST_WORKERS = 1292;        // 作業者あり: the worker list
inline constexpr int IDC_LIST_CSV = 1298;            // CSV出力
