#pragma once
// The names of a folder by their case fold, remembered while the folder is
// as it was when they were read (its device, inode, modification and change
// times, looked at on every use), so that many lookups in one large folder
// read it once and a rename in it is seen at once. Private to the platform
// library.
#include <optional>
#include <string>

namespace rtl {

// How `folder` spells the entry `name`: as given when it holds that exact
// name, else the first in byte order of those that match it without regard
// to case; none when none does or the folder cannot be read. A folder is
// listed only when it does not hold the exact name or was listed before.
std::optional<std::string> SpellingIn(const std::string &folder, const std::string &name);

} // namespace rtl
