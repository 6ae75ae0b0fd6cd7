#pragma once
// The clipboard of the tables. The system exchanges its table lines as
// Shift-JIS text; here the text goes on the clipboard twice: as ordinary
// text for other programs and as its CP932 bytes under a private type, so
// that the tables of this program read back exactly what was copied.

#include <QString>

class QMimeData;

// The private type of the CP932 bytes.
inline constexpr char kCp932TextMime[] = "application/x-solbeck-cf-text";

// The clipboard or drag data of a text. Text that CP932 cannot hold goes as
// ordinary text only.
QMimeData *makeTableMimeData(const QString &text);
// The text of clipboard or drag data: the CP932 bytes when present, else
// the ordinary text; "" when it has neither.
QString tableMimeText(const QMimeData *data);
bool hasTableMimeText(const QMimeData *data);

// Empties the clipboard and puts the text there. FALSE when there is no
// clipboard to put it on.
bool SetClipboardText(const QString &text);
// The text on the clipboard, "" when there is none.
QString GetClipboardText();
