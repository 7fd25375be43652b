#include "resources/buttons/button_pictures.h"

#include "resources/buttons/button_picture_names.h"

#include <QString>
#include <cstring>

// The pictures live in this static library; make sure they are registered.
// (Q_INIT_RESOURCE declares its function where it stands: not in a namespace.)
static void RegisterPictures()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(buttons);
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)registered;
}

QImage ButtonPicture(const char *controlName)
{
    RegisterPictures();
    if (!controlName)
        return QImage();
    for (const ButtonPictureName &entry : kButtonPictureNames) {
        if (std::strcmp(entry.control, controlName) != 0)
            continue;
        const QString file = QString::fromStdString(ButtonPictureFile(entry.picture));
        return QImage(QStringLiteral(":/buttons/") + file).convertToFormat(QImage::Format_RGB32);
    }
    return QImage();
}

QImage WindowIconPicture()
{
    RegisterPictures();
    return QImage(QStringLiteral(":/icons/pictavo.png")).convertToFormat(QImage::Format_ARGB32);
}
