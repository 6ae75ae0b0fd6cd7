#pragma once
// The editor pages' hooks as this program fills them: thin adapters over
// the print library's previews.

#include "editors/common/editorhooks.h"
#include "master/printviewhooks.h"

#include <memory>

EditorHooks appEditorHooks();

// The envelope and list print previews that the management dialog, the
// customer form and the list pages open, installed while the program runs.
struct PrintViewHooks {
    EnvelopeViewSeam::Installer envelope;
    ListPrintViewSeam::Installer listPrint;
};
std::unique_ptr<PrintViewHooks> installPrintViewHooks();
