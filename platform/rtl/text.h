#pragma once
// Texts of at most 255 characters: every path, file name, list entry, INI
// value and caption the system builds goes through here, so the limit lives in
// one place. Texts are UTF-8; a character is one code point, and a byte that
// is not part of a valid sequence counts as one character of its own.
#include "platform/api.h"

#include <cstddef>
#include <string>

namespace rtl {

constexpr std::size_t kMaxTextLength = 255;

// Number of characters of a text.
PICTAVO_PLATFORM_API std::size_t TextLength(const std::string &text);

// A text that is only shown (caption, list entry, value read back): cut to its
// first 255 (or maxLength) characters, never inside a character.
PICTAVO_PLATFORM_API std::string Text(const std::string &text, std::size_t maxLength = kMaxTextLength);

// A path that names a file or folder: cutting it would name another one, so a
// path over 255 characters raises ETextTooLong. Returns the path unchanged.
PICTAVO_PLATFORM_API const std::string &CheckedPath(const std::string &path);

// Decodes the character that starts at byte `pos` and moves `pos` past it.
// Invalid bytes decode as themselves (U+0080..U+00FF).
char32_t NextCharacter(const std::string &text, std::size_t &pos);

} // namespace rtl
