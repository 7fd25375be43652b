// A host in C++, built with find_package(Pictavo).
// glyph_roundtrip IN.bmp OUT.bmp: loads a glyph, reads it in one call, mirrors
// it left to right, writes it back in one call and saves it. With --edit it
// hands a copy to the editor instead and saves what comes back.
#include <pictavo/gdi.h>
#include <pictavo/pictavo.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A bitmap handle that is deleted when it goes, unless given away.
class Glyph {
public:
    explicit Glyph(uint16_t handle = 0) : handle_(handle) {}
    Glyph(const Glyph &) = delete;
    Glyph &operator=(const Glyph &) = delete;
    ~Glyph() { gdi_delete_object(handle_); }
    uint16_t get() const { return handle_; }
    uint16_t release() { const uint16_t h = handle_; handle_ = 0; return h; }

private:
    uint16_t handle_;
};

int Fail(const std::string &message)
{
    std::fprintf(stderr, "glyph_roundtrip: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    const bool edit = argc == 4 && std::strcmp(argv[1], "--edit") == 0;
    if (argc != 3 && !edit)
        return Fail("usage: glyph_roundtrip [--edit] IN.bmp OUT.bmp");
    const char *in = argv[argc - 2], *out = argv[argc - 1];

    Glyph glyph(gdi_load_bitmap_file(in));
    int width = 0, height = 0;
    if (!gdi_get_bitmap_size(glyph.get(), &width, &height))
        return Fail(std::string("cannot read ") + in);
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    if (!gdi_get_bitmap_bits(glyph.get(), pixels.data(), pixels.size()))
        return Fail("cannot read the pixels");

    if (edit) {
        // The editor uses up the handle it is given: give it a copy.
        Glyph copy(gdi_create_bitmap(width, height, pixels.data()));
        const uint16_t passed = copy.get();
        Glyph result(D_GETPICTAVO(copy.release()));
        if (!result.get()) {
            if (gdi_bitmap_exists(passed))
                gdi_delete_object(passed); // refused: the copy was still ours
            std::printf("glyph_roundtrip: no new glyph\n");
            return 0;
        }
        return gdi_save_bitmap_file(result.get(), out) ? 0 : Fail(std::string("cannot save ") + out);
    }

    for (int y = 0; y < height; ++y) {
        uint32_t *row = pixels.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width / 2; ++x)
            std::swap(row[x], row[width - 1 - x]);
    }
    if (!gdi_set_bitmap_bits(glyph.get(), pixels.data(), pixels.size()))
        return Fail("cannot write the pixels");
    if (gdi_get_pixel(glyph.get(), 0, 0) != pixels[0])
        return Fail("the pixels did not arrive");
    if (!gdi_save_bitmap_file(glyph.get(), out))
        return Fail(std::string("cannot save ") + out);
    std::printf("glyph_roundtrip: %d x %d glyph mirrored into %s\n", width, height, out);
    return 0;
}
