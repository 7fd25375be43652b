#include "platform/rtl/hostfile.h"

#include "platform/rtl/busywait.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/foldednames.h"
#include "platform/rtl/hostidentity.h"
#include "platform/rtl/hostio.h"
#include "platform/rtl/hostjournal.h"
#include "platform/rtl/hosttemp.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

using namespace hostio;

namespace {

// The file a chain of symbolic links ends at (which need not exist yet).
std::string FollowLinks(const std::string &hostPath)
{
    std::string path = hostPath;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            Fail("write", hostPath, Reason(errno));
        target.resize(static_cast<std::size_t>(length));
        path = target[0] == '/' ? target : FolderOf(path) + "/" + target;
    }
    Fail("write", hostPath, Reason(ELOOP));
}

enum class Replaced { Done, NeedsInPlace };

// Writes a temporary file and renames it over `target`. Reports NeedsInPlace,
// having changed nothing, when the new file could not take the old one's
// identity.
Replaced ReplaceByRename(const std::string &target, const struct stat *old, std::string_view bytes,
    const std::string &shownPath)
{
    const std::string folder = FolderOf(target);
    const std::string name = NameOf(target);
    std::string tempPath;
    // Held open (and so locked) until the rename is done.
    Descriptor fd(CreateTemporary(folder, name, shownPath, tempPath));
    try {
        if (old && !GiveIdentity(fd.get(), target, *old)) {
            if (!tempPath.empty())
                ::unlink(tempPath.c_str());
            return Replaced::NeedsInPlace;
        }
        WriteAll(fd.get(), bytes, 0, shownPath);
        Sync(fd.get(), shownPath);
        if (tempPath.empty())
            NameTemporary(fd.get(), folder, name, shownPath, tempPath);
        if (::rename(tempPath.c_str(), target.c_str()) != 0) {
            const int error = errno;
            if (old && (error == EPERM || error == EACCES || error == EBUSY)) {
                // A sticky folder, an immutable file or a mount point: the
                // file itself may still be writable.
                ::unlink(tempPath.c_str());
                return Replaced::NeedsInPlace;
            }
            Fail("write", shownPath, Reason(error));
        }
    } catch (...) {
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
        throw;
    }
    // Written and flushed before the rename: what close could still report
    // is no longer the file's.
    ::close(fd.release());
    SyncFolder(folder);
    return Replaced::Done;
}

// The lock that this process holds on a file, by thread: a save inside a
// locked transaction takes it again without waiting for itself.
struct HeldLock {
    pid_t process = 0; // a forked child inherits the table, not the lock's owner
    std::thread::id thread;
    int count = 0;
};
std::mutex heldMutex;
std::map<std::pair<dev_t, ino_t>, HeldLock> heldLocks;

// The file a lock on `target` would hold now: itself, or its folder while
// it does not exist.
bool LockKey(const std::string &target, std::pair<dev_t, ino_t> &key)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0 && ::stat(FolderOf(target).c_str(), &info) != 0)
        return false;
    key = {info.st_dev, info.st_ino};
    return true;
}

// Reads the whole file; false when it changed while it was read (a write
// in place of ours that was not locked out).
bool ReadUnlocked(const std::string &hostPath, int fd, std::string &bytes)
{
    struct stat before {};
    if (::fstat(fd, &before) != 0)
        Fail("read", hostPath, Reason(errno));
    if (S_ISDIR(before.st_mode))
        Fail("read", hostPath, "it is a folder");
    if (!S_ISREG(before.st_mode))
        Fail("read", hostPath, "not a regular file");
    bytes.reserve(static_cast<std::size_t>(before.st_size));
    if (!ReadAll(fd, bytes))
        Fail("read", hostPath, Reason(errno));
    struct stat after {};
    return ::fstat(fd, &after) == 0 && after.st_size == before.st_size
        && after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec;
}

// Non-blocking, so that a named pipe in the file's place cannot hang us.
int OpenForReading(const std::string &hostPath, bool &missing)
{
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    missing = fd < 0 && (errno == ENOENT || errno == ENOTDIR);
    if (fd < 0 && !missing)
        Fail("read", hostPath, Reason(errno));
    return fd;
}

} // namespace

bool ReadHostFile(const std::string &hostPath, std::string &bytes)
{
    std::string target = hostPath;
    try {
        target = FollowLinks(hostPath);
    } catch (const EInOutError &) {
        // A loop of links: the open below says so.
    }
    // A writer of ours that died while writing in place left a journal: the
    // file is mended before it is read. A read that saw a journal appear, or
    // the file change, is made again under the lock, so that no writer of
    // ours is half-way.
    for (int attempt = 0;; ++attempt) {
        std::optional<HostFileLock> lock;
        if (attempt > 0 || JournalPresent(target)) {
            try {
                lock.emplace(hostPath);
                RecoverInterruptedWrite(target);
            } catch (const EInOutError &) {
                // Read as it is; a later read or save mends it.
            }
        }
        bytes.clear();
        bool missing = false;
        Descriptor fd(OpenForReading(hostPath, missing));
        if (missing)
            return false;
        const bool steady = ReadUnlocked(hostPath, fd.get(), bytes);
        if (attempt > 0 || (steady && !JournalPresent(target)))
            return true;
    }
}

void ReplaceHostFile(const std::string &hostPath, std::string_view bytes, bool createFolder)
{
    const HostFileLock lock(hostPath);
    const std::string target = FollowLinks(hostPath);
    RecoverInterruptedWrite(target);
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode))
        Fail("write", hostPath, "it is a folder");
    if (exists && !S_ISREG(info.st_mode))
        Fail("write", hostPath, "not a regular file");
    // Read-only as HostFileAttr tells it, from the stat taken above.
    if (exists && ((info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
        Fail("write", hostPath, "the file is read-only");
    const std::string folder = FolderOf(target);
    if (!exists && createFolder) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            Fail("write", hostPath, error.message());
    }
    RemoveStaleTemporaries(folder, NameOf(target));
    // A second link would keep the old file under its other name.
    if (!exists || (info.st_nlink == 1 && FolderWritable(folder))) {
        if (ReplaceByRename(target, exists ? &info : nullptr, bytes, hostPath) == Replaced::Done)
            return;
    }
    ReplaceInPlace(target, bytes, hostPath);
}

HostFileLock::HostFileLock(const std::string &hostPath, int timeoutMs)
{
    const std::string target = FollowLinks(hostPath);
    std::pair<dev_t, ino_t> key;
    if (LockKey(target, key)) {
        std::lock_guard<std::mutex> guard(heldMutex);
        const auto held = heldLocks.find(key);
        if (held != heldLocks.end() && held->second.process == ::getpid()
            && held->second.thread == std::this_thread::get_id()) {
            ++held->second.count;
            device_ = key.first;
            inode_ = key.second;
            return;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::optional<BusyWait> busy;
    for (;;) {
        bool onFolder = false;
        int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0 && errno == ENOENT) {
            onFolder = true;
            fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        }
        if (fd < 0) {
            // Nothing to lock (a missing folder): the write that follows fails
            // with the real reason.
            if (errno == ENOENT || errno == ENOTDIR)
                return;
            Fail("lock", hostPath, Reason(errno));
        }
        Descriptor held(fd);
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                Fail("lock", hostPath, Reason(errno));
            if (std::chrono::steady_clock::now() > deadline) {
                throw EInOutError("Cannot save " + hostPath + ": another program has kept it locked for "
                    + std::to_string((timeoutMs + 999) / 1000) + " seconds");
            }
            if (!busy)
                busy.emplace();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Is the locked file still the one the path names?
        struct stat locked {};
        struct stat named {};
        const bool present = ::stat(target.c_str(), &named) == 0;
        ::fstat(fd, &locked);
        const bool holds = onFolder ? !present
                                    : present && named.st_dev == locked.st_dev && named.st_ino == locked.st_ino;
        if (holds) {
            std::lock_guard<std::mutex> guard(heldMutex);
            HeldLock &entry = heldLocks[{locked.st_dev, locked.st_ino}];
            entry.process = ::getpid();
            entry.thread = std::this_thread::get_id();
            entry.count = 1;
            device_ = locked.st_dev;
            inode_ = locked.st_ino;
            fd_ = held.release();
            return;
        }
    }
}

HostFileLock::~HostFileLock()
{
    if (device_ == 0 && inode_ == 0)
        return;
    {
        std::lock_guard<std::mutex> guard(heldMutex);
        const auto held = heldLocks.find({static_cast<dev_t>(device_), static_cast<ino_t>(inode_)});
        if (held != heldLocks.end() && --held->second.count > 0)
            return;
        if (held != heldLocks.end())
            heldLocks.erase(held);
    }
    if (fd_ >= 0)
        ::close(fd_);
}

std::string HostPathIn(const std::string &folder, std::string_view name)
{
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path += folder;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

std::string FindHostName(const std::string &folder, const std::string &name)
{
    // A name the folder does not hold in any case keeps its own: a new file's.
    const std::optional<std::string> spelt = SpellingIn(folder, name);
    return HostPathIn(folder, spelt ? *spelt : name);
}

} // namespace rtl
