#pragma once
// One style object of a kind for the whole process, owned by the application,
// so every call's widgets share it and none outlives the application.
#include <QCoreApplication>
#include <QPointer>
#include <QStyle>

namespace vcl {

template <class Style> QStyle *SharedStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new Style;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace vcl
