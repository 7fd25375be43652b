#pragma once
// Pixels as ASCII pictures: each colour of a legend becomes one letter, any
// other colour '?', so a test states the expected pixels as a picture.
#include "platform/gdi/color.h"

#include <QImage>
#include <map>
#include <string>

namespace vcl_test {

using Legend = std::map<gdi::TColor, char>;

inline std::string Picture(const QImage &image, int left, int top, int width, int height, const Legend &legend)
{
    std::string picture;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const auto found = legend.find(gdi::FromQRgb(image.pixel(x, y)));
            picture += found == legend.end() ? '?' : found->second;
        }
        picture += '\n';
    }
    return picture;
}

} // namespace vcl_test
