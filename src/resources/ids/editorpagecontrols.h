#pragma once
// The numbering the editor page templates share (invoice 142, delivery slip
// 186, estimate 191, statement 223, receipt 282, order 310): one name for
// each control that means the same on every page that holds it. Each
// page's own header includes this one.

inline constexpr int IDC_INPUT_GROUP = 1075;         // group box "入力" (the order page writes its caption)
inline constexpr int IDC_NEW_DOCUMENT = 1029;        // "新規作成"
inline constexpr int IDC_SYNC = 1291;                // "同期": read the document again
inline constexpr int IDC_WORKING_MARK = 1292;        // picture "作業中": another computer holds it

inline constexpr int IDC_TAX_INCLUDED = 1021;        // radio "税込", first of the tax mode group
inline constexpr int IDC_TAX_ADDED = 1022;           // radio "税別"
inline constexpr int IDC_TAX_EXCLUDED = 1237;        // radio "税抜き" (delivery slip, estimate, order)
inline constexpr int IDC_ITEM_TABLE = 1172;          // the line-item table

inline constexpr int IDC_AMOUNT_CAPTION = 1149;      // "請求金額", "納品金額" ...
inline constexpr int IDC_AMOUNT = 1038;              // the document's amount (the statement's total)
inline constexpr int IDC_SUM_CAPTION = 1152;         // caption of the sum ("合計(税別)" ..., "合計金額")
inline constexpr int IDC_SUBTOTAL = 1153;            // the line amounts before tax
inline constexpr int IDC_TAX_CAPTION = 1151;         // caption of the tax
inline constexpr int IDC_TAX = 1150;                 // the tax
inline constexpr int IDC_TOTAL_CAPTION = 1259;       // "税込計" / "計"
inline constexpr int IDC_TOTAL = 1200;               // the total with tax
inline constexpr int IDC_DISCOUNT_CAPTION = 1201;    // "端数値引"
inline constexpr int IDC_DISCOUNT = 1133;            // the rounding discount, as typed
inline constexpr int IDC_COST_TOTAL_CAPTION = 1154;  // "原価合計"
inline constexpr int IDC_COST_TOTAL = 1039;
inline constexpr int IDC_MARGIN_CAPTION = 1243;      // "売益率"
inline constexpr int IDC_MARGIN = 1244;              // the margin, in percent

inline constexpr int IDC_CELL_DIRECTION = 1299;      // "→" / "↓": where Enter moves in the table
inline constexpr int IDC_UNDO = 1300;                // "戻"
inline constexpr int IDC_REDO = 1301;                // "進"
inline constexpr int IDC_INSERT_SUBTOTAL = 1302;     // "小計挿入"
