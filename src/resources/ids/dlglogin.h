#pragma once
// Template 313: CDlgLogin, the start-up password.

inline constexpr int IDD_LOGIN = 313;

inline constexpr int IDC_LOGIN_PASSWORD = 1133;
