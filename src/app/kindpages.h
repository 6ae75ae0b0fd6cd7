#pragma once
// Which kind a page of the page view or a menu command belongs to. The
// editors' rows (editorkind.h) name each kind's editor page and its command
// "… 新規作成", the list pages' rows (listpage.h) its list page and its
// command "… リスト".

#include "store/dockind.h"

// The pages of the page view: each kind's editor and its list.
inline constexpr int kDocPageCount = 2 * kDocKindCount;

// The kind whose editor or list is page `page`; null outside 0-11.
const DocKind *docKindOfPage(int page);
// The kind whose new or list command is `id`; null for other commands.
const DocKind *docKindOfCommand(int id);
