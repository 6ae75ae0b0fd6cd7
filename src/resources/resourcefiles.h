#pragma once
// Access to the program's embedded resources (the Qt resource file of this
// folder). Every loader goes through here so that the resources of the
// static library are registered before the first look-up.

#include <QString>

namespace resources {

// Registers the embedded resources once; safe to call any number of times.
void ensureRegistered();

// The text of an embedded file (UTF-8), e.g. ":/dialogs/292.dlg".
// False when the file is not embedded or cannot be read.
bool readResourceText(const QString &path, QString *text);

} // namespace resources
