#include "platform/rtl/comparetext.h"

#include "platform/rtl/text.h"

#include <QChar>
#include <array>
#include <utility>

namespace rtl {

namespace {

bool IsSkippedOnFirstLevel(char32_t c)
{
    return c == U'-' || c == U'\'';
}

// Level-1 weight: class in the high bits, folded code point below.
std::pair<int, char32_t> Weight(char32_t folded)
{
    if (QChar::isLetter(folded))
        return {2, folded};
    if (QChar::isDigit(folded))
        return {1, folded};
    return {0, folded};
}

int Sign(long long value)
{
    return (value > 0) - (value < 0);
}

} // namespace

namespace {

char32_t NextFolded(const std::string &text, std::size_t &pos)
{
    const unsigned char byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) { // ASCII: most names are nothing else
        ++pos;
        return FoldedAscii(byte);
    }
    return QChar::toCaseFolded(NextCharacter(text, pos));
}

} // namespace

std::u32string FoldedText(const std::string &text)
{
    std::u32string folded;
    folded.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        folded.push_back(NextFolded(text, pos));
    return folded;
}

namespace {

// The key's characters are coded so that the codes of a key compare as
// bytes in the order of its characters, one byte for each ASCII one: a lead
// byte for each class (its ASCII characters first, as they are the smallest
// of it), the rest as three bytes of the code point behind a lead of their
// own. No code is a prefix of another, and 0 ends the first level.
void PutCode(unsigned char lead, char32_t value, std::string &key)
{
    key.push_back(char(lead));
    key.push_back(char(value >> 16));
    key.push_back(char(value >> 8));
    key.push_back(char(value));
}

void PutFirstLevel(char32_t folded, std::string &key)
{
    const auto [group, character] = Weight(folded);
    switch (group) {
    case 0:
        return character < 0x80 ? key.push_back(char(character + 0x01)) : PutCode(0x81, character, key);
    case 1:
        return character < 0x80 ? key.push_back(char(character - U'0' + 0x82)) : PutCode(0x8C, character, key);
    default:
        return character < 0x80 ? key.push_back(char(character - U'a' + 0x8D)) : PutCode(0xA7, character, key);
    }
}

void PutSecondLevel(char32_t folded, std::string &key)
{
    return folded < 0x80 ? key.push_back(char(folded + 0x01)) : PutCode(0x81, folded, key);
}

// The one-byte codes of the ASCII characters on each level, 0 for one the
// first level skips.
struct AsciiCodes {
    std::array<char, 0x80> first{}, second{};
    AsciiCodes()
    {
        for (char32_t c = 0; c < 0x80; ++c) {
            std::string code;
            const char32_t folded = QChar::toCaseFolded(c);
            if (!IsSkippedOnFirstLevel(folded))
                PutFirstLevel(folded, code);
            first[c] = code.empty() ? 0 : code[0];
            code.clear();
            PutSecondLevel(folded, code);
            second[c] = code[0];
        }
    }
};

bool IsAscii(const std::string &text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

void AppendCompareTextKey(const std::string &text, std::string &key)
{
    // The two levels laid end to end: the level-1 weights, a 0 that ends
    // them, then the folded text.
    if (IsAscii(text)) { // most names: one table look-up a character and level
        static const AsciiCodes codes;
        const std::size_t start = key.size();
        key.resize(start + 2 * text.size() + 1);
        char *out = &key[start];
        for (const char c : text)
            if (const char code = codes.first[static_cast<unsigned char>(c)])
                *out++ = code;
        *out++ = 0;
        for (const char c : text)
            *out++ = codes.second[static_cast<unsigned char>(c)];
        key.resize(std::size_t(out - key.data()));
        return;
    }
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextFolded(text, pos);
        if (!IsSkippedOnFirstLevel(c))
            PutFirstLevel(c, key);
    }
    key.push_back(0);
    for (std::size_t pos = 0; pos < text.size();)
        PutSecondLevel(NextFolded(text, pos), key);
}

std::string CompareTextKey(const std::string &text)
{
    std::string key;
    key.reserve(2 * text.size() + 1);
    AppendCompareTextKey(text, key);
    return key;
}

int CompareText(const std::string &a, const std::string &b)
{
    const std::u32string fa = FoldedText(a);
    const std::u32string fb = FoldedText(b);
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        while (i < fa.size() && IsSkippedOnFirstLevel(fa[i]))
            ++i;
        while (j < fb.size() && IsSkippedOnFirstLevel(fb[j]))
            ++j;
        if (i == fa.size() || j == fb.size())
            break;
        const auto wa = Weight(fa[i++]);
        const auto wb = Weight(fb[j++]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (i != fa.size() || j != fb.size())
        return i != fa.size() ? 1 : -1;
    return Sign(fa.compare(fb));
}

bool SameText(const std::string &a, const std::string &b)
{
    // Character by character, so that a lookup in a long list stops at the
    // first difference instead of folding every text whole.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (QChar::toCaseFolded(NextCharacter(a, i)) != QChar::toCaseFolded(NextCharacter(b, j)))
            return false;
    }
    return i == a.size() && j == b.size();
}

} // namespace rtl
