/* A host in C, built with pkg-config:
 *     cc glyph_copy.c $(pkg-config --cflags --libs pictavo-gdi) -o glyph_copy
 * glyph_copy OUT.bmp: makes a 4 x 3 glyph, reads it back in one call,
 * checks every pixel and saves it. Exit status 0 when all went well. */
#include <pictavo/gdi.h>

#include <stdio.h>

enum { kWidth = 4, kHeight = 3 };

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: glyph_copy OUT.bmp\n");
        return 2;
    }
    /* The library may be newer than the headers it was built with, not older. */
    if (gdi_version() < PICTAVO_VERSION) {
        fprintf(stderr, "glyph_copy: libpictavo-gdi is older than pictavo/gdi.h (%s)\n", PICTAVO_VERSION_STR);
        return 1;
    }
    uint32_t pixels[kWidth * kHeight];
    for (int i = 0; i < kWidth * kHeight; ++i)
        pixels[i] = (uint32_t)(i * 0x151515) & 0xFFFFFFu;
    pixels[0] = 0xFF0000u; /* top left red, bottom right blue: the row order shows */
    pixels[kWidth * kHeight - 1] = 0x0000FFu;

    const uint16_t glyph = gdi_create_bitmap(kWidth, kHeight, pixels);
    if (!glyph) {
        fprintf(stderr, "glyph_copy: cannot create a bitmap: %s\n", gdi_error_text(gdi_last_error()));
        return 1;
    }
    int width = 0, height = 0;
    uint32_t back[kWidth * kHeight];
    int ok = gdi_get_bitmap_size(glyph, &width, &height) && width == kWidth && height == kHeight &&
             gdi_get_bitmap_bits(glyph, back, sizeof back / sizeof back[0]);
    for (int i = 0; ok && i < kWidth * kHeight; ++i)
        ok = back[i] == pixels[i];
    if (!ok)
        fprintf(stderr, "glyph_copy: the bitmap does not read back as it was made\n");
    else if (!gdi_save_bitmap_file(glyph, argv[1])) {
        fprintf(stderr, "glyph_copy: cannot save %s: %s\n", argv[1], gdi_error_text(gdi_last_error()));
        ok = 0;
    }
    gdi_delete_object(glyph);
    if (ok)
        printf("glyph_copy: %d x %d glyph saved to %s\n", width, height, argv[1]);
    return ok && gdi_live_objects() == 0 ? 0 : 1;
}
