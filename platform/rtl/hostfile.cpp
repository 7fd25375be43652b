#include "platform/rtl/hostfile.h"

#include "platform/rtl/comparetext.h"
#include "platform/rtl/errors.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace rtl {

namespace {

std::mutex faultMutex;
ReplaceFault replaceFault;

const std::string kTempPrefix = ".pictavo-";
// A temporary file this old is left over even if its PID now names a live
// process (PIDs are reused).
constexpr std::time_t kStaleSeconds = 10 * 60;

[[noreturn]] void Fail(const std::string &verb, const std::string &path, const std::string &reason)
{
    throw EInOutError("Cannot " + verb + " " + path + ": " + reason);
}

std::string Reason(int error)
{
    return std::strerror(error);
}

std::string FolderOf(const std::string &path)
{
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}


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

void WriteAll(int fd, std::string_view bytes, off_t offset, const std::string &path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail("write", path, Reason(written < 0 ? errno : ENOSPC));
        done += static_cast<std::size_t>(written);
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// "chmod a-w" marks a folder read-only here even for the superuser, as it
// does a file: a rename there would succeed but change the file's identity.
bool FolderWritable(const std::string &folder)
{
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && (info.st_mode & 0222) != 0 && ::access(folder.c_str(), W_OK) == 0;
}

// An access list beyond the mode bits would not pass to a new file.
bool HasAccessList(const std::string &path)
{
    return ::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) >= 0;
}

// Digits at `pos` up to `end` as a PID, or 0.
pid_t PidAt(const std::string &name, std::size_t pos, std::size_t end)
{
    if (end <= pos || end - pos > 10)
        return 0;
    pid_t pid = 0;
    for (std::size_t i = pos; i < end; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

bool AllDigits(const std::string &text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The PID in the name of one of our temporary files for `target`, or 0:
// ".pictavo-PID-XXXXXX", or ".TARGET.tmp-PID-N" as earlier versions named
// them.
pid_t TempOwner(const std::string &name, const std::string &target)
{
    if (name.compare(0, kTempPrefix.size(), kTempPrefix) == 0) {
        const std::size_t dash = name.find('-', kTempPrefix.size());
        if (dash == std::string::npos || name.size() - dash - 1 != 6)
            return 0;
        return PidAt(name, kTempPrefix.size(), dash);
    }
    const std::string old = "." + target + ".tmp-";
    if (name.compare(0, old.size(), old) != 0)
        return 0;
    const std::size_t dash = name.find('-', old.size());
    if (dash == std::string::npos || !AllDigits(name.substr(dash + 1)))
        return 0;
    return PidAt(name, old.size(), dash);
}

// Removes our temporary files that no running save owns any more: only
// regular files of our own name patterns, whose process is gone or which are
// older than any save takes.
void RemoveStaleTemporaries(const std::string &folder, const std::string &target)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> stale;
    const std::time_t now = std::time(nullptr);
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t owner = TempOwner(name, target);
        if (owner <= 0)
            continue;
        struct stat info {};
        if (::lstat(HostPathIn(folder, name).c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        const bool ownerGone = owner != ::getpid() && ::kill(owner, 0) != 0 && errno == ESRCH;
        if (ownerGone || now - info.st_mtime > kStaleSeconds)
            stale.push_back(name);
    }
    ::closedir(dir);
    for (const std::string &name : stale)
        ::unlink(HostPathIn(folder, name).c_str());
}

std::string TempName()
{
    static std::mutex mutex;
    static std::mt19937 random(std::random_device{}());
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::lock_guard<std::mutex> lock(mutex);
    std::string name = kTempPrefix + std::to_string(::getpid()) + "-";
    for (int i = 0; i < 6; ++i)
        name += digits[random() % (sizeof digits - 1)];
    return name;
}

// A new file in `folder`, unnamed where the file system can do that, so that
// a crash while it is written leaves nothing behind.
int CreateTemporary(const std::string &folder, const std::string &shownPath, std::string &tempPath, bool &unnamed)
{
#ifdef O_TMPFILE
    // It is named later through /proc, which a chroot may lack.
    static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
    const int anonymous = canName ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    if (anonymous >= 0) {
        unnamed = true;
        return anonymous;
    }
#endif
    unnamed = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = HostPathIn(folder, TempName());
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            Fail("write", shownPath, Reason(errno));
    }
    Fail("write", shownPath, "no temporary file could be created");
}

// Gives an unnamed temporary file a name in `folder`.
void NameTemporary(int fd, const std::string &folder, const std::string &shownPath, std::string &tempPath)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = HostPathIn(folder, TempName());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return;
        if (errno != EEXIST)
            Fail("write", shownPath, Reason(errno));
    }
    Fail("write", shownPath, "no temporary file could be created");
}

bool Faulted(const std::string &tempPath)
{
    ReplaceFault fault;
    {
        std::lock_guard<std::mutex> lock(faultMutex);
        fault = replaceFault;
    }
    return fault && fault(tempPath);
}

void SyncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

enum class Replaced { Done, NeedsInPlace };

// Writes a temporary file and renames it over `target`. Reports NeedsInPlace,
// having changed nothing, when the new file could not take the old one's
// identity.
Replaced ReplaceByRename(const std::string &target, const struct stat *old, std::string_view bytes,
    const std::string &shownPath)
{
    const std::string folder = FolderOf(target);
    std::string tempPath;
    bool unnamed = false;
    Descriptor fd(CreateTemporary(folder, shownPath, tempPath, unnamed));
    bool named = !unnamed;
    try {
        if (old) {
            if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid())
                && ::fchown(fd.get(), old->st_uid, old->st_gid) != 0) {
                if (named)
                    ::unlink(tempPath.c_str());
                return Replaced::NeedsInPlace;
            }
            if (::fchmod(fd.get(), old->st_mode & 07777) != 0)
                Fail("write", shownPath, Reason(errno));
        }
        WriteAll(fd.get(), bytes, 0, shownPath);
        if (::fsync(fd.get()) != 0)
            Fail("write", shownPath, Reason(errno));
        if (unnamed) {
            NameTemporary(fd.get(), folder, shownPath, tempPath);
            named = true;
        }
        if (::close(fd.release()) != 0)
            Fail("write", shownPath, Reason(errno));
        if (Faulted(tempPath))
            Fail("write", shownPath, "simulated failure before the rename");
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
        if (named)
            ::unlink(tempPath.c_str());
        throw;
    }
    SyncFolder(folder);
    return Replaced::Done;
}

// Overwrites the file itself. The new size is reserved first, so a full disk
// or a file size limit fails before a byte of the old text is lost.
void ReplaceInPlace(const std::string &target, std::string_view bytes, const std::string &shownPath)
{
    Descriptor fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        Fail("write", shownPath, Reason(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        Fail("write", shownPath, "not a regular file");
    const off_t newSize = static_cast<off_t>(bytes.size());
    if (newSize > info.st_size) {
        // Only the part past the end: an emulated reservation writes zeros.
        const int error = ::posix_fallocate(fd.get(), info.st_size, newSize - info.st_size);
        if (error != 0) {
            ::ftruncate(fd.get(), info.st_size); // an emulated reservation may have grown it
            Fail("write", shownPath, Reason(error));
        }
    }
    WriteAll(fd.get(), bytes, 0, shownPath);
    if (newSize < info.st_size && ::ftruncate(fd.get(), newSize) != 0)
        Fail("write", shownPath, Reason(errno));
    if (::fsync(fd.get()) != 0)
        Fail("write", shownPath, Reason(errno));
    if (::close(fd.release()) != 0)
        Fail("write", shownPath, Reason(errno));
}

} // namespace

bool ReadHostFile(const std::string &hostPath, std::string &bytes)
{
    // Non-blocking, so that a named pipe in the file's place cannot hang us.
    Descriptor fd(::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        Fail("read", hostPath, Reason(errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        Fail("read", hostPath, Reason(errno));
    if (S_ISDIR(info.st_mode))
        Fail("read", hostPath, "it is a folder");
    if (!S_ISREG(info.st_mode))
        Fail("read", hostPath, "not a regular file");
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            Fail("read", hostPath, Reason(errno));
        if (count == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return true;
}

void ReplaceHostFile(const std::string &hostPath, std::string_view bytes, bool createFolder)
{
    const std::string target = FollowLinks(hostPath);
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
    RemoveStaleTemporaries(folder, target.substr(target.find_last_of('/') + 1));
    if (!exists || (info.st_nlink == 1 && FolderWritable(folder) && !HasAccessList(target))) {
        if (ReplaceByRename(target, exists ? &info : nullptr, bytes, hostPath) == Replaced::Done)
            return;
    }
    ReplaceInPlace(target, bytes, hostPath);
}

HostFileLock::HostFileLock(const std::string &hostPath, int timeoutMs)
{
    const std::string target = FollowLinks(hostPath);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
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
            if (std::chrono::steady_clock::now() > deadline)
                Fail("lock", hostPath, "another program keeps it locked");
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
            fd_ = held.release();
            return;
        }
    }
}

HostFileLock::~HostFileLock()
{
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
    const std::string exact = HostPathIn(folder, name);
    struct stat info {};
    if (::lstat(exact.c_str(), &info) == 0)
        return exact;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return exact;
    const std::u32string wanted = FoldedText(name);
    std::string best;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (candidate == "." || candidate == ".." || FoldedText(candidate) != wanted)
            continue;
        if (best.empty() || candidate < best)
            best = candidate;
    }
    ::closedir(dir);
    return best.empty() ? exact : HostPathIn(folder, best);
}

ReplaceFault SetReplaceFaultForTesting(ReplaceFault fault)
{
    std::lock_guard<std::mutex> lock(faultMutex);
    return std::exchange(replaceFault, std::move(fault));
}

} // namespace rtl
