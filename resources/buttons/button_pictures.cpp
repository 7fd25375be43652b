#include "resources/buttons/button_pictures.h"

#include "resources/buttons/button_picture_names.h"

#include <QString>
#include <cstring>

QImage ButtonPicture(const char *controlName)
{
    // The pictures live in this static library; make sure they are registered.
    static const bool registered = [] {
        Q_INIT_RESOURCE(buttons);
        return true;
    }();
    (void)registered;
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
