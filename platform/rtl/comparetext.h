#pragma once
// Comparison of texts without regard to letter case, in the order the
// platform's lstrcmpi gives names (a "word sort"). The rule, in two levels:
//  1. Hyphens and apostrophes are skipped. Every other character is weighed
//     by its class first: characters that are neither letters nor digits
//     (space, punctuation, symbols, controls) come first, by code point; then
//     digits; then letters, by their case-folded code point (so a letter with
//     a diacritic sorts after "z"). A text that is a prefix of another is
//     less.
//  2. Texts equal on level 1 are ordered by their case-folded code points,
//     hyphens and apostrophes included: "co-op" < "coop".
// Texts that differ only in letter case compare equal: "abc" and "ABC" are
// duplicates.
#include "platform/api.h"

#include <string>

namespace rtl {

// Negative, zero or positive as a sorts before, with or after b.
PICTAVO_PLATFORM_API int CompareText(const std::string &a, const std::string &b);
// Equal without regard to letter case (CompareText(a, b) == 0).
PICTAVO_PLATFORM_API bool SameText(const std::string &a, const std::string &b);
// A key whose byte order (as memcmp sees it) is CompareText's order, for
// sorting many texts with one folding each.
PICTAVO_PLATFORM_API std::string CompareTextKey(const std::string &text);
// CompareTextKey(text) added to the end of key, so that many keys can share
// one buffer.
PICTAVO_PLATFORM_API void AppendCompareTextKey(const std::string &text, std::string &key);
// The case-folded characters of a text, for matching names.
PICTAVO_PLATFORM_API std::u32string FoldedText(const std::string &text);
// The case fold of an ASCII character: its lower case.
constexpr char32_t FoldedAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? char32_t(c - 'A' + 'a') : char32_t(c);
}

} // namespace rtl
