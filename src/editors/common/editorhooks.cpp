/*
 * Holds the one program-wide set of editor hooks, empty until setEditorHooks swaps one in.
 */
#include "editors/common/editorhooks.h"

namespace {

EditorHooks &installed()
{
    static EditorHooks hooks;
    return hooks;
}

} // namespace

EditorHooks setEditorHooks(EditorHooks hooks)
{
    return std::exchange(installed(), std::move(hooks));
}

const EditorHooks &editorHooks()
{
    return installed();
}
