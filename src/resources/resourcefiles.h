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

// Loads resource `id` of one kind: reads `path`, parses it with
// T::parse(text, out, error) and checks that it declares that id. `what`
// names the kind in the errors ("menu" gives "menu 7 is not embedded" and
// "menu file 7.menu declares id 8").
template <class T>
bool loadEmbedded(const QString &what, const QString &path, const QString &fileName, int id, T *out,
                  QString *error)
{
    QString text;
    if (!readResourceText(path, &text)) {
        *error = QStringLiteral("%1 %2 is not embedded").arg(what).arg(id);
        return false;
    }
    QString why;
    if (!T::parse(text, out, &why)) {
        *error = QStringLiteral("%1 %2, %3").arg(what).arg(id).arg(why);
        return false;
    }
    if (out->id != id) {
        *error = QStringLiteral("%1 file %2 declares id %3").arg(what, fileName).arg(out->id);
        return false;
    }
    return true;
}

} // namespace resources
