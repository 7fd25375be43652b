/*
 * Counts, cuts and checks UTF-8 texts by stepping through them with one decoder, NextCharacter.
 * Each call moves at least one byte on, so the loops end on any input, and counting and cutting
 * agree on what a character is. CheckedPath counts to judge a path and cuts to quote it in its
 * message.
 */
#include "platform/rtl/text.h"

#include "platform/rtl/errors.h"

namespace rtl {

char32_t NextCharacter(const std::string &text, std::size_t &pos)
{
    // Callers keep pos below text.size().
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    }
    if (length != 0 && pos + length <= text.size()) {
        std::size_t i = 1;
        for (; i < length && (byte(pos + i) & 0xC0) == 0x80; ++i)
            value = (value << 6) | (byte(pos + i) & 0x3F);
        const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
        // The minimum refuses overlong forms: E0 80 AF would give 0x2F, below 0x800, so E0 is
        // returned alone.
        if (i == length && value >= minimum && value <= 0x10FFFF && !surrogate) {
            pos += length;
            return value;
        }
    }
    ++pos;
    return lead;
}

std::size_t TextLength(const std::string &text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count)
        NextCharacter(text, pos);
    return count;
}

std::string Text(const std::string &text, std::size_t maxLength)
{
    std::size_t pos = 0;
    for (std::size_t count = 0; count < maxLength && pos < text.size(); ++count)
        NextCharacter(text, pos);
    return text.substr(0, pos);
}

const std::string &CheckedPath(const std::string &path)
{
    // A character takes at least one byte, so a path of up to 255 bytes needs no count.
    if (path.size() > kMaxTextLength && TextLength(path) > kMaxTextLength)
        throw ETextTooLong("Path too long (more than 255 characters): " + Text(path, 60) + "...");
    return path;
}

} // namespace rtl
