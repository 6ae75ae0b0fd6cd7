#pragma once
// The editor pages' hooks as this program fills them: each a thin adapter
// over the dialog of the master data, the editors or the previews.

#include "editors/common/editorhooks.h"

EditorPickers appEditorPickers();
