#pragma once
// Template 227: CDlgContact, the remarks box of a document.

inline constexpr int IDD_CONTACT = 227;

inline constexpr int IDC_CONTACT_LINE1 = 1253;       // remark line 1
inline constexpr int IDC_CONTACT_LINE2 = 1254;
inline constexpr int IDC_CONTACT_LINE3 = 1259;
inline constexpr int IDC_CONTACT_LABEL1 = 1257;      // "1行"
inline constexpr int IDC_CONTACT_LABEL2 = 1258;
inline constexpr int IDC_CONTACT_LABEL3 = 1191;
inline constexpr int IDC_CONTACT_PICK1 = 1255;       // opens the list of line 1
inline constexpr int IDC_CONTACT_PICK2 = 1256;
inline constexpr int IDC_CONTACT_PICK3 = 1260;
inline constexpr int IDC_CONTACT_COLOUR = 1043;      // "印刷色"
inline constexpr int IDC_CONTACT_SAVE = 1222;        // "保存"
