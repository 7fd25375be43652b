#include "resources/buttons/button_pictures.h"

#include "resources/buttons/button_picture_names.h"
#include "resources/buttons/premade_pictures.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// The premade pixels shown as they are: the image reads the table in place
// and copies only when a caller writes to its copy, so no caller can change
// another's picture. Every window of every call shares the one image per
// picture (and its cache key, by which built icons are kept).
QImage PremadeImage(const std::string &key)
{
    static std::mutex mutex;
    static std::map<std::string, QImage> images;
    const std::lock_guard<std::mutex> lock(mutex);
    auto found = images.find(key);
    if (found == images.end()) {
        QImage image;
        for (int i = 0; i < kPremadePictureCount; ++i) {
            const PremadePicture &picture = kPremadePictures[i];
            if (key == picture.key) {
                image = QImage(reinterpret_cast<const uchar *>(picture.pixels), picture.width, picture.height,
                               picture.width * 4, picture.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
                break;
            }
        }
        found = images.emplace(key, image).first;
    }
    return found->second;
}

} // namespace

QImage ButtonPicture(const char *controlName)
{
    if (!controlName)
        return QImage();
    for (const ButtonPictureName &entry : kButtonPictureNames) {
        if (std::strcmp(entry.control, controlName) == 0)
            return PremadeImage("buttons/" + ButtonPictureFile(entry.picture));
    }
    return QImage();
}

QImage WindowIconPicture()
{
    return PremadeImage("icons/pictavo.png");
}
