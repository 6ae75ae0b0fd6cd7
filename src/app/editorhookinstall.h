#pragma once
// The editor pages' hooks as this program fills them: thin adapters over
// the print library's previews.

#include "editors/common/editorhooks.h"

EditorHooks appEditorHooks();
