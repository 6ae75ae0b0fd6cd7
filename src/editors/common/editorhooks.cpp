#include "editors/common/editorhooks.h"

namespace {

EditorPickers &installed()
{
    static EditorPickers pickers;
    return pickers;
}

} // namespace

EditorPickers setEditorPickers(EditorPickers pickers)
{
    return std::exchange(installed(), std::move(pickers));
}

const EditorPickers &editorPickers()
{
    return installed();
}
