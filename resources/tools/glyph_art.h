#pragma once
// The project's own 16 x 16 pixel pictures, from which the sample glyphs and
// the button pictures are made.
#include <string>
#include <vector>

struct Art {
    const char *name;
    std::vector<const char *> rows;
};

// Null for an unknown name.
const Art *FindArt(const std::string &name);
