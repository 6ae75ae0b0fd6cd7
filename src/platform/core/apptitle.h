#pragma once
// The program's title (string 57344): the caption of the main window and of
// a message box that names none, the name of the personal folder, and the
// name by which a second copy finds the first.

#include <QString>

inline const QString kAppTitle = QStringLiteral("ソルベック");
