#pragma once
// The files a save makes beside the host's file: temporary files and
// journals. Each is named after the file it belongs to, and its writer holds
// a lock on it while it lives, so that a clean-up (in any process, in any PID
// namespace) can tell a live one from a stale one. Private to the platform
// library.
#include <string>

namespace rtl::hostio {

// ".NAME.pictavo-journal", with NAME shortened (and its hash added) where the
// whole would not fit in a file name.
std::string JournalName(const std::string &target);

// A new temporary file in `folder` for `target` (a name in it), locked for
// as long as `fd` stays open: unnamed where the file system can do that, so
// a crash leaves nothing behind; then `tempPath` stays empty until
// NameTemporary.
int CreateTemporary(const std::string &folder, const std::string &target, const std::string &shownPath,
    std::string &tempPath);
void NameTemporary(int fd, const std::string &folder, const std::string &target, const std::string &shownPath,
    std::string &tempPath);

// Removes what a dead save left in `folder` for `target`: only files of
// ours (our uid, a regular file, not a link), older than any save takes,
// that nobody holds locked.
void RemoveStaleTemporaries(const std::string &folder, const std::string &target);

} // namespace rtl::hostio
