/*
 * Puts table text on the clipboard in two forms and reads it back. The CP932 form is preferred on
 * reading because it keeps bytes that the plain text shows only as a replacement mark.
 */
#include "controls/tableclipboard.h"

#include "platform/core/cp932.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QMimeData *makeTableMimeData(const QString &text)
{
    auto *data = new QMimeData;
    // Other programs get the replacement mark for a carried byte; the CP932
    // form keeps the byte itself.
    data->setText(sjis::displayText(text));
    bool ok = false;
    const QByteArray bytes = sjis::encode(text, &ok);
    // If encoding fails, only the plain text is offered, and a later paste gets that.
    if (ok)
        data->setData(QString::fromLatin1(kCp932TextMime), bytes);
    return data;
}

QString tableMimeText(const QMimeData *data)
{
    if (!data)
        return QString();
    const QString mime = QString::fromLatin1(kCp932TextMime);
    if (data->hasFormat(mime)) {
        bool ok = false;
        const QString text = sjis::decode(data->data(mime), &ok);
        // Bytes that do not decode fall through to the plain text.
        if (ok)
            return text;
    }
    return data->hasText() ? data->text() : QString();
}

// Looks only at which formats are present, so true does not promise that the text is non-empty.
bool hasTableMimeText(const QMimeData *data)
{
    return data && (data->hasFormat(QString::fromLatin1(kCp932TextMime)) || data->hasText());
}

bool SetClipboardText(const QString &text)
{
    QClipboard *clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard)
        return false;
    // The clipboard takes ownership of the object, so it is not deleted here.
    clipboard->setMimeData(makeTableMimeData(text));
    return true;
}

QString GetClipboardText()
{
    QClipboard *clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    return clipboard ? tableMimeText(clipboard->mimeData()) : QString();
}
