#pragma once
// The run time's directory search over one pattern with an attribute mask.
#include "platform/api.h"
#include "platform/rtl/fileattr.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace rtl {

// Results of FindFirst and FindNext besides 0 (found).
constexpr int errPathNotFound = 3;
constexpr int errNoMoreFiles = 18;

struct TSearchRec {
    std::string Name; // as the file system stores it, without its folder
    int Attr = 0;     // see HostFileAttr
    // The search's remaining matches.
    std::vector<std::pair<std::string, int>> matches;
    std::size_t next = 0;
};

// Searches a system path whose last part is a pattern ("C:\glyphs\*.bmp",
// "*.*"). As the original file system does, entries whose hidden, system and
// directory bits are not all in `attr` are left out (so plain files always
// come), a mask of exactly faVolumeID finds nothing, and "." and ".." are
// never reported. Matches come in byte order of their names. Returns 0 with
// the first match in `rec`, errNoMoreFiles when nothing matches or the folder
// cannot be read, errPathNotFound for a missing folder, an unmapped drive or
// a path over 255 characters.
PICTAVO_PLATFORM_API int FindFirst(const std::string &path, int attr, TSearchRec &rec);
PICTAVO_PLATFORM_API int FindNext(TSearchRec &rec);
PICTAVO_PLATFORM_API void FindClose(TSearchRec &rec);

// The names FindFirst and FindNext would report with a nonzero Attr (plain
// files and folders, links followed), in the folder's own order, without
// their attribute bytes: a plain file or folder costs no look-up of its own, so
// a big folder lists at the speed of reading it. Returns what FindFirst
// would, errNoMoreFiles also when no name is left.
PICTAVO_PLATFORM_API int FindNames(const std::string &path, int attr, std::vector<std::string> &names);

// Without regard to case: '*' matches any run of characters, '?' exactly one;
// a pattern ending in ".*" also matches the name without an extension, so
// "*.*" matches every name.
PICTAVO_PLATFORM_API bool MatchesPattern(const std::string &name, const std::string &pattern);

} // namespace rtl
