#pragma once
// What makes a file the user's beyond its bytes: owner, group, mode, access
// list and extended attributes. A file replaced by rename must carry all of
// it over, or it is not the same file to the user. Private to the platform
// library.
#include <string>

#include <sys/stat.h>

namespace rtl::hostio {

// Gives the new file `fd` the identity of `oldPath` (as `old` describes it).
// False when any of it cannot be given, so that the caller writes in place
// instead; the new file is then to be thrown away.
bool GiveIdentity(int fd, const std::string &oldPath, const struct stat &old);

} // namespace rtl::hostio
