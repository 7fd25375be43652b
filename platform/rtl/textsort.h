#pragma once
// Sorting many texts in CompareText's order, each folded once.
#include "platform/api.h"

#include <cstddef>
#include <string>
#include <vector>

namespace rtl {

// The indexes of texts in CompareText's order, of texts equal in it only the
// first in byte order: what a sorted list that ignores duplicates keeps when
// the texts are added in byte order.
PICTAVO_PLATFORM_API std::vector<std::size_t> SortedUniqueTexts(const std::vector<std::string> &texts);

} // namespace rtl
