#include "resources/buttons/button_pictures.h"

#include "resources/buttons/button_picture_names.h"

#include <QString>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// Every window of every call shows the same few pictures: each file is
// decoded once per process, and later callers share that image (QImage
// copies on write, so no caller can change another's picture).
QImage DecodedPicture(const char *picture)
{
    static std::mutex mutex;
    static std::map<std::string, QImage> decoded;
    const std::string file = ButtonPictureFile(picture);
    const std::lock_guard<std::mutex> lock(mutex);
    auto found = decoded.find(file);
    if (found == decoded.end()) {
        const QImage image = QImage(QStringLiteral(":/buttons/") + QString::fromStdString(file))
                                 .convertToFormat(QImage::Format_RGB32);
        found = decoded.emplace(file, image).first;
    }
    return found->second;
}

} // namespace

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
        if (std::strcmp(entry.control, controlName) == 0)
            return DecodedPicture(entry.picture);
    }
    return QImage();
}

QImage WindowIconPicture()
{
    RegisterPictures();
    static const QImage icon = QImage(QStringLiteral(":/icons/pictavo.png")).convertToFormat(QImage::Format_ARGB32);
    return icon;
}
