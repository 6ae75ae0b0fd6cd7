#pragma once
// Template 156: CDlgCallList, the recall list of stored documents.

inline constexpr int IDD_CALLLIST = 156;

inline constexpr int IDC_CALLLIST_KIND = 1078;       // the kind's name
inline constexpr int IDC_CALLLIST_YEAR = 1015;       // the year listed
inline constexpr int IDC_CALLLIST_ERA = 1223;        // its era year
inline constexpr int IDC_CALLLIST_PERSONAL = 1179;   // "個人フォルダデータ"
inline constexpr int IDC_CALLLIST_SHARED = 1180;     // "共有フォルダデータ"
inline constexpr int IDC_CALLLIST_LIST = 1172;       // the documents of the year
inline constexpr int IDC_CALLLIST_NOTE = 1195;       // what the copy leaves out
inline constexpr int IDC_CALLLIST_COPY = 1206;       // "コピー実行"
