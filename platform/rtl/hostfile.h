#pragma once
#include "platform/api.h"
// Whole host files: read them, and replace them so that the file stays the
// user's file (same owner, group, mode, links) and a crash or a full disk
// never leaves a half-written one where that can be avoided.
#include <string>
#include <string_view>

namespace rtl {

// Reads a whole file. False when it does not exist; EInOutError when it exists
// but cannot be read (a folder, a named pipe, no permission). A file that a
// save of ours was writing in place when it died is mended first (see
// ReplaceHostFile), and one being written so is read after that save.
PICTAVO_PLATFORM_API bool ReadHostFile(const std::string &hostPath, std::string &bytes);

// Replaces a file's contents, under the file's HostFileLock. Where a new file
// can take the old one's place unnoticed (the folder is writable, the file
// has one link, and its owner, group, mode, access list and extended
// attributes can all be given to the new file) a temporary file in the same
// folder is written, flushed and renamed over it. Otherwise the file is
// rewritten in place under a rollback journal: the old contents are kept
// (beside the file, or in $XDG_STATE_HOME/pictavo where its folder is not
// writable) until the new ones are written whole, and the next read or
// replace puts them back if the writer died half-way. Either way a crash
// leaves the old or the new contents, and a full disk fails before anything
// is overwritten. A symbolic link stays a link: the file it points to is
// replaced. A folder, a named pipe or a read-only file (see HostFileAttr) is
// refused. With createFolder, a missing folder is created first. Every
// failure raises EInOutError; the old contents then stay.
// Temporary files are ".NAME.pictavo-xxxxxx", locked by their writer while
// they live; one that nobody holds, of our own user and older than ten
// minutes, is removed by the next replace of NAME.
PICTAVO_PLATFORM_API void ReplaceHostFile(const std::string &hostPath, std::string_view bytes, bool createFolder = false);

// An advisory lock that our own processes take around a read-modify-write of
// a file: flock() on the file itself, so no lock file appears beside the
// host's files. A replace by rename gives the path a new file, so the lock is
// taken again until it holds the file the path names; while the file does not
// exist its folder is locked instead. A thread that holds it may take it
// again (a replace inside a locked transaction). Waits up to `timeoutMs`,
// showing the busy cursor meanwhile, then raises EInOutError. Released by the
// destructor (and by the kernel if we die).
class PICTAVO_PLATFORM_API HostFileLock {
public:
    explicit HostFileLock(const std::string &hostPath, int timeoutMs = 10000);
    ~HostFileLock();
    HostFileLock(const HostFileLock &) = delete;
    HostFileLock &operator=(const HostFileLock &) = delete;

private:
    int fd_ = -1;
    // The locked file; zero when there was nothing to lock.
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
};

// The host path of `name` in `folder`, with one separator between them.
PICTAVO_PLATFORM_API std::string HostPathIn(const std::string &folder, std::string_view name);

// The path of `name` in `folder` as the file system spells it: the exact name
// when it exists, else the first entry (in byte order) that matches it
// without regard to case, else folder/name.
PICTAVO_PLATFORM_API std::string FindHostName(const std::string &folder, const std::string &name);

} // namespace rtl
