#pragma once
// Template 150: CDlgInformation, the management dialog of a document.

inline constexpr int IDD_INFORMATION = 150;

inline constexpr int IDC_INFO_TOP_LINE = 1202;        // customer name, or "得意先未記入"
inline constexpr int IDC_INFO_SAVE = 1063;            // 保存
inline constexpr int IDC_INFO_DOC_GROUP = 1078;       // "%s %s": kind word and number
inline constexpr int IDC_INFO_SUBMIT_LABEL = 1083;    // "提出"
inline constexpr int IDC_INFO_SUBMIT = 1082;          // SubmitState, slot 1
inline constexpr int IDC_INFO_MADE = 1065;            // 請求書作済 / 領収書作済, slot 8
inline constexpr int IDC_INFO_SLIP_MADE = 1066;       // 納品書作済, slot 9
inline constexpr int IDC_INFO_SALES = 1042;           // 売上計上, slot 0 (invoices)
inline constexpr int IDC_INFO_CONTRACT_LABEL = 1195;  // "成約"
inline constexpr int IDC_INFO_CONTRACT = 1087;        // ContractState, slot 5 (estimates)
inline constexpr int IDC_INFO_COLLECT_LABEL = 1084;   // "回収"
inline constexpr int IDC_INFO_COLLECT = 1081;         // CollectState, slot 2 (invoices)
inline constexpr int IDC_INFO_PAY_DATE_LABEL = 1105;  // "入金日"
inline constexpr int IDC_INFO_PAY_DATE = 1106;        // slot 3 (invoices)
inline constexpr int IDC_INFO_PAY_DUE_LABEL = 1108;   // "入金予定日"
inline constexpr int IDC_INFO_PAY_DUE = 1107;         // slot 7 (invoices)
inline constexpr int IDC_INFO_PAID_LABEL = 1080;      // "入金額"
inline constexpr int IDC_INFO_PAID = 1079;            // slot 4 (invoices)
inline constexpr int IDC_INFO_GRANTED_LABEL = 1086;   // "値引"
inline constexpr int IDC_INFO_GRANTED = 1085;         // slot 5 (invoices)
inline constexpr int IDC_INFO_MEMO_LABEL = 1268;      // "メモ"
inline constexpr int IDC_INFO_MEMO = 1072;            // slot 6
inline constexpr int IDC_INFO_CLIENT_GROUP = 1059;    // "得意先情報/登録編集" and the block state
inline constexpr int IDC_INFO_CLIENT_NAME = 1193;     // customer name, or "得意先未記入"
inline constexpr int IDC_INFO_READING = 1057;         // フリガナ
inline constexpr int IDC_INFO_POSTCODE = 1052;        // 〒
inline constexpr int IDC_INFO_CONVERT = 1010;         // 変換: postcode to address
inline constexpr int IDC_INFO_ADDRESS = 1053;         // 住所
inline constexpr int IDC_INFO_ADDRESS2 = 1058;        // 住所 (second line)
inline constexpr int IDC_INFO_TEL = 1054;
inline constexpr int IDC_INFO_FAX = 1055;
inline constexpr int IDC_INFO_MAIL = 1056;
inline constexpr int IDC_INFO_OTHER_LABEL = 1269;     // "その他"
inline constexpr int IDC_INFO_OTHER = 1071;           // その他, multi-line
inline constexpr int IDC_INFO_ENVELOPE = 1192;        // 封筒印刷
