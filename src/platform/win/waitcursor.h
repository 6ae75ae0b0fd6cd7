#pragma once
// The busy cursor: shown from the start of a wait the user can notice
// (platform::noticeWait: a retry, a settle wait, a load) until the program
// takes input again, that is until its event loop runs next (the end of
// the command, or a message box that it shows). Only while a window of the
// program is shown: before that there is nothing for it to show on.

#include "platform/core/env.h"

namespace platform {

// Connects the waits to the busy cursor for the installer's lifetime.
WaitNoticeSeam::Installer installBusyCursor();

} // namespace platform
