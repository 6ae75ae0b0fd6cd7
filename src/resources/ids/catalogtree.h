#pragma once
// The controls the item catalogue editor (317) and picker (327) number alike.

inline constexpr int IDC_CATALOG_TREE = 1316;              // categories and item files
inline constexpr int IDC_CATALOG_TABLE = 1172;             // the records of the item file shown
inline constexpr int IDC_CATALOG_TREE_OPEN = 1010;         // "ツリーの開閉" at the top
inline constexpr int IDC_CATALOG_TREE_OPEN_LOW = 1011;     // "ツリーの開閉" at the bottom
inline constexpr int IDC_CATALOG_CATEGORY_CAPTION = 1200;  // "[ category ]" above the tree
inline constexpr int IDC_CATALOG_ITEM_CAPTION = 1201;      // the item file's name above the table
