#include "ime.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

namespace platform {

void setImeMode(QWidget *field, ImeMode mode)
{
    if (!field)
        return;
    if (mode == ImeMode::Off)
        field->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhPreferLatin | Qt::ImhNoPredictiveText
                                   | Qt::ImhLatinOnly);
    else
        field->setInputMethodHints(Qt::ImhNone);
    // The focused field takes the new hints at once.
    if (field->hasFocus() && qGuiApp)
        QGuiApplication::inputMethod()->update(Qt::ImHints);
}

} // namespace platform
