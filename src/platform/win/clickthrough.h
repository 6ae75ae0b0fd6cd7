#pragma once
// The click that closes a pop-up never reaches the window beneath it.
//
// A double click whose first click closes a picker (a click on an entry
// ends it) would give its second press, and with it a double click, to
// whatever field lies under the picker: a field that opens its own picker
// on a double click then opens it and takes the next keys. The guard
// swallows a press (with its double click and release) that comes within
// the double-click time and distance of a press in another window that has
// closed since.

#include <memory>

class QObject;

namespace platform {

// Watches every mouse press of the application for the guard's lifetime.
std::unique_ptr<QObject> installClickThroughGuard();

} // namespace platform
