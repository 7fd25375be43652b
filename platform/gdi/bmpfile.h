#pragma once
// Windows bitmap files: our own reader (every common variant, every size and
// run checked) and a writer of standard uncompressed files.
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace gdi {

// Decodes a BMP file's bytes into a Format_RGB32 image. Raises
// rtl::EInvalidGraphic naming `name` and what is wrong; never reads out of bounds.
QImage DecodeBmp(const uint8_t *data, size_t size, const std::string &name);
inline QImage DecodeBmp(const std::vector<uint8_t> &bytes, const std::string &name)
{
    return DecodeBmp(bytes.data(), bytes.size(), name);
}

// Encodes a non-empty image as an uncompressed BMP file.
std::vector<uint8_t> EncodeBmp(const QImage &image);

// Host-path file helpers: read all bytes (rtl::EInOutError on failure) and
// replace a file atomically (temporary file, then rename).
std::vector<uint8_t> ReadBmpFile(const std::string &hostPath);
void WriteBmpFile(const std::string &hostPath, const QImage &image);

} // namespace gdi
