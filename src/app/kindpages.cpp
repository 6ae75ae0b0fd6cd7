/*
 * Finds a document kind by walking the kind table and comparing the page or command with both its
 * editor row and its list row; the pointers returned lead into that table.
 */
#include "app/kindpages.h"

#include "editors/common/editorkind.h"
#include "lists/listpage.h"

const DocKind *docKindOfPage(int page)
{
    for (const DocKind &k : docKinds())
        if (editorKind(k.letter).editorPage == page || listKind(k.letter).listPage == page)
            return &k;
    return nullptr;
}

const DocKind *docKindOfCommand(int id)
{
    for (const DocKind &k : docKinds())
        if (editorKind(k.letter).newCommand == id || listKind(k.letter).listCommand == id)
            return &k;
    return nullptr;
}
