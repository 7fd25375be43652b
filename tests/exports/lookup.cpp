// exports_lookup GDI_LIBRARY EDITOR_LIBRARY: loads both libraries as a host
// that binds by name does (dlopen, dlsym) and checks that every entry is
// found, that the name alone finds the public version, and that the
// library's version is the headers'.
#include "pictavo/gdi.h"

#include <dlfcn.h>

#include <cstdio>
#include <initializer_list>

namespace {

int failures = 0;

void *Entry(void *library, const char *name, const char *version)
{
    void *plain = dlsym(library, name);
    void *versioned = dlvsym(library, name, version);
    if (!plain || plain != versioned) {
        std::fprintf(stderr, "FAIL: %s is %p by name, %p as %s@%s\n", name, plain, versioned, name, version);
        ++failures;
    }
    return plain;
}

void *Open(const char *path)
{
    void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        std::fprintf(stderr, "FAIL: %s\n", dlerror());
    return library;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: exports_lookup GDI_LIBRARY EDITOR_LIBRARY\n");
        return 2;
    }
    void *gdi = Open(argv[1]);
    void *editor = Open(argv[2]);
    if (!gdi || !editor)
        return 1;
    for (const char *name : {"gdi_load_bitmap_file", "gdi_create_bitmap", "gdi_delete_object", "gdi_last_error",
                             "gdi_error_text"})
        Entry(gdi, name, "PICTAVO_GDI_1");
    const auto version = reinterpret_cast<int (*)()>(Entry(gdi, "gdi_version", "PICTAVO_GDI_1"));
    if (version && version() != PICTAVO_VERSION) {
        std::fprintf(stderr, "FAIL: the library is version %#x, the headers %#x\n", version(), PICTAVO_VERSION);
        ++failures;
    }
    Entry(editor, "D_GETPICTAVO", "PICTAVO_1");
    const auto exit = reinterpret_cast<int (*)(int)>(Entry(editor, "WEP", "PICTAVO_1"));
    if (exit)
        exit(0);
    if (failures == 0)
        std::printf("ok: every entry found by name\n");
    return failures == 0 ? 0 : 1;
}
