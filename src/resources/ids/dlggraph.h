#pragma once
// Template 231: CDlgGraphP and CDlgGraphS, the monthly sales graph.

inline constexpr int IDD_GRAPH = 231;
