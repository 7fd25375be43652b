#pragma once
// The button pictures and the window icon as pixels, made from their files
// at build time (resources/tools/make_picture_table.cpp), so showing them
// costs no decoding.
#include <cstdint>

struct PremadePicture {
    const char *key; // its resource path: "buttons/check.png", "icons/pictavo.png"
    int width;
    int height;
    bool alpha;             // ARGB32, else RGB32
    const uint32_t *pixels; // width * height, row by row
};

extern const PremadePicture kPremadePictures[];
extern const int kPremadePictureCount;
