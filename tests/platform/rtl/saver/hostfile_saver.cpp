// hostfile_saver FILE NEWTEXT: replaces FILE with the bytes of the file
// NEWTEXT, as a save of ours does. Exit 0 when saved, 3 when the save failed.
#include "platform/rtl/errors.h"
#include "platform/rtl/hostfile.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: hostfile_saver FILE NEWTEXT\n");
        return 2;
    }
    std::string bytes;
    try {
        if (!rtl::ReadHostFile(argv[2], bytes))
            return 2;
        rtl::ReplaceHostFile(argv[1], bytes);
    } catch (const rtl::Exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 3;
    }
    return 0;
}
