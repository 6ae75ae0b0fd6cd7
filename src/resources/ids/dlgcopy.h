#pragma once
// Template 304: CDlgCopy, the shared settings copied into the personal data store.

inline constexpr int IDD_COPY = 304;

inline constexpr int IDC_COPY_TEXT = 1078;            // the explanation
inline constexpr int IDC_COPY_RUN = 1297;             // "設定のコピー実行"
