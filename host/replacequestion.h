#pragma once
// The question the host asks before a new glyph replaces the file it was
// opened on (no -o: the desktop entry's route). The file is the user's, so
// keeping it is the default answer, and nothing is replaced where nobody can
// be asked.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host {

// A picture as the C API hands it out: row-major 0x00RRGGBB pixels.
struct Glyph {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool operator==(const Glyph &other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

// The bitmap's picture, or an empty glyph for no such bitmap.
Glyph ReadGlyph(uint16_t bitmap);

enum class ReplaceAnswer {
    Keep,    // leave the file as it is
    Replace, // write the new glyph over it
    SaveAs,  // the new glyph went elsewhere: `savedTo`
    NoOneToAsk,
};

struct ReplaceDecision {
    ReplaceAnswer answer = ReplaceAnswer::Keep;
    std::string savedTo;
};

// Shows the file's picture beside the new glyph and asks. Asking needs the
// application the editor ran in, on a screen a user sees; without one the
// answer is NoOneToAsk. `saveAs` writes the new glyph to a chosen path and
// says whether it could.
ReplaceDecision AskBeforeReplacing(const std::string &path, const Glyph &now, const Glyph &next,
                                   const std::function<bool(const std::string &)> &saveAs);

} // namespace host
