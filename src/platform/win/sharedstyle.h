#pragma once
// One instance of a proxy style for all the widgets that use it, made on
// first use and owned by the application (a widget's setStyle does not own
// its style).

#include <QApplication>
#include <QPointer>
#include <QStyle>

namespace platform {

template <class Style>
QStyle *sharedStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new Style;
        style->setParent(qApp);
    }
    return style;
}

} // namespace platform
