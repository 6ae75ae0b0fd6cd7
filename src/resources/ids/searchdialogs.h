#pragma once
// The numbering the search-condition dialogs (178, 225) and their pickers
// (160, 181, 216, 221, 222) share. Each template's own header includes this one.

inline constexpr int IDC_SEARCH_FROM_YEAR = 1306;    // the period: from year
inline constexpr int IDC_SEARCH_FROM_MONTH = 1320;   // from month (pickers: the month)
inline constexpr int IDC_SEARCH_TO_YEAR = 1290;      // to year
inline constexpr int IDC_SEARCH_TO_MONTH = 1321;     // to month (pickers: the day)
inline constexpr int IDC_SEARCH_PRICE_FROM = 1133;   // lower amount
inline constexpr int IDC_SEARCH_PRICE_TO = 1134;     // upper amount
inline constexpr int IDC_SEARCH_LABEL = 1248;        // "項目  [ 得意先名 ]"
inline constexpr int IDC_SEARCH_TEXT = 1185;         // the search text
inline constexpr int IDC_SEARCH_EXACT = 1187;        // "完全一致"
inline constexpr int IDC_SEARCH_ASSIST = 1042;       // "[入力補助]"

// The field radios, in their group's order.
inline constexpr int IDC_FIELD_CUSTOMER = 1211;      // field 0 (statements: 提出書類)
inline constexpr int IDC_FIELD_ISSUED = 1179;        // field 1 (明細No)
inline constexpr int IDC_FIELD_SUBMIT = 1180;        // field 2 (得意先名)
inline constexpr int IDC_FIELD_COLLECT = 1181;       // field 3 (件名)
inline constexpr int IDC_FIELD_PAID = 1182;          // field 4 (提出)
inline constexpr int IDC_FIELD_NUMBER = 1183;        // field 5 (担当)
inline constexpr int IDC_FIELD_SUBJECT = 1184;       // field 6
inline constexpr int IDC_FIELD_MEMO = 1186;          // field 7
inline constexpr int IDC_FIELD_STAFF = 1212;         // field 8
inline constexpr int IDC_FIELD_CONTRACT = 1213;      // field 9
inline constexpr int IDC_FIELD_PLACE = 1214;         // field 10
inline constexpr int IDC_FIELD_DUE = 1307;           // field 11
inline constexpr int IDC_FIELD_PERIOD = 1308;        // 指定期間発行 (12; statements 6)

// Pickers.
inline constexpr int IDC_PICKER_LABEL = 1078;        // what the picker searches
inline constexpr int IDC_PICKER_LIST = 1112;         // the words to pick
inline constexpr int IDC_PICKER_YEAR = 1040;         // the year of a date
inline constexpr int IDC_PICKER_HOLD = 1010;         // "日付保留": no date
inline constexpr int IDC_PICKER_TEXT = 1111;         // a customer name typed ("手書検索")
