#include "platform/rtl/comparetext.h"

#include "platform/rtl/text.h"

#include <QChar>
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

std::u32string FoldedText(const std::string &text)
{
    std::u32string folded;
    folded.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();)
        folded.push_back(QChar::toCaseFolded(NextCharacter(text, pos)));
    return folded;
}

std::u32string CompareTextKey(const std::string &text)
{
    // The two levels laid end to end: the level-1 weights (class above the
    // folded character, raised by one so none is 0), a 0 that ends them, then
    // the folded text.
    const std::u32string folded = FoldedText(text);
    std::u32string key;
    key.reserve(2 * folded.size() + 1);
    for (const char32_t c : folded) {
        if (IsSkippedOnFirstLevel(c))
            continue;
        const auto [group, character] = Weight(c);
        key.push_back((char32_t(group) << 21 | character) + 1);
    }
    key.push_back(0);
    key += folded;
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
