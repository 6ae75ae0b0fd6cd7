#pragma once
// The editor pages' hooks as this program fills them: each a thin adapter
// over the dialog of the master data, the editors or the previews.

#include "editors/common/editorhooks.h"
#include "master/printviewhooks.h"

#include <memory>

EditorPickers appEditorPickers();

// The envelope and list print previews that the management dialog, the
// customer form and the list pages open, installed while the program runs.
struct PrintViewHooks {
    EnvelopeViewSeam::Installer envelope;
    ListPrintViewSeam::Installer listPrint;
};
std::unique_ptr<PrintViewHooks> installPrintViewHooks();
