#pragma once
// The numbering the list page templates share (invoice 153, delivery slip
// 185, estimate 192, statement 224, receipt 285, order 311). Each page's
// own header includes this one.

inline constexpr int IDC_LIST_TITLE = 1078;          // group box with the kind's list title
