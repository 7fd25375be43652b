#pragma once
// Whole host files: read them, and replace them atomically so that a crash or
// a full disk never leaves a half-written file.
#include "platform/api.h"

#include <functional>
#include <string>
#include <string_view>

namespace rtl {

// Reads a whole file. False when it does not exist; EInOutError when it exists
// but cannot be read.
bool ReadHostFile(const std::string &hostPath, std::string &bytes);

// Replaces a file's contents: a temporary file in the same folder, flushed to
// disk, then renamed over the file. A symbolic link stays a link: the file it
// points to is replaced. An existing file keeps its mode. A read-only file
// (see HostFileAttr) is refused although a rename would succeed over it.
// With createFolder, a missing folder is created first. Every failure raises
// EInOutError and leaves the file as it was.
void ReplaceHostFile(const std::string &hostPath, std::string_view bytes, bool createFolder = false);

// Test seam: called with the temporary file's path once it is written, just
// before the rename; returning true makes the replace fail there. Returns the
// previous fault.
using ReplaceFault = std::function<bool(const std::string &tempPath)>;
PICTAVO_PLATFORM_API ReplaceFault SetReplaceFaultForTesting(ReplaceFault fault);

} // namespace rtl
