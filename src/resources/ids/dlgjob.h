#pragma once
// Template 301: CDlgJob, the list of the computers (or workers) at work.

inline constexpr int IDD_JOB = 301;

inline constexpr int IDC_JOB_COUNT = 1078;        // "作業しているコンピュータは、N台です" ...
inline constexpr int IDC_JOB_LIST = 1172;
inline constexpr int IDC_JOB_FOLDER = 1079;       // which data folder is in use
