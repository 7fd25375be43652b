#include "platform/rtl/hostfile.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/fileattr.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

namespace {

std::mutex faultMutex;
ReplaceFault replaceFault;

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

void WriteAll(int fd, std::string_view bytes, const std::string &path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail("write", path, Reason(written < 0 ? errno : ENOSPC));
        done += static_cast<std::size_t>(written);
    }
}

// Creates a fresh temporary file beside `target`; returns its descriptor.
int CreateTemporary(const std::string &target, std::string &tempPath)
{
    static std::atomic<unsigned> counter{0};
    const std::string::size_type slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    for (;;) {
        tempPath = folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            Fail("write", target, Reason(errno));
    }
}

} // namespace

bool ReadHostFile(const std::string &hostPath, std::string &bytes)
{
    // Non-blocking, so that a named pipe in the file's place cannot hang us.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        Fail("read", hostPath, Reason(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        Fail("read", hostPath, "not a regular file");
    }
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            Fail("read", hostPath, Reason(error));
        }
        if (count == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd); // nothing was written, so a failed close loses nothing
    return true;
}

void ReplaceHostFile(const std::string &hostPath, std::string_view bytes, bool createFolder)
{
    const std::string target = FollowLinks(hostPath);
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode))
        Fail("write", hostPath, "not a regular file");
    if (exists && (HostFileAttr(target) & faReadOnly))
        Fail("write", hostPath, "the file is read-only");
    if (!exists && createFolder) {
        std::error_code error;
        std::filesystem::create_directories(FolderOf(target), error);
        if (error)
            Fail("write", hostPath, error.message());
    }

    std::string tempPath;
    const int fd = CreateTemporary(target, tempPath);
    try {
        try {
            if (exists && ::fchmod(fd, info.st_mode & 07777) != 0)
                Fail("write", hostPath, Reason(errno));
            WriteAll(fd, bytes, hostPath);
            if (::fsync(fd) != 0)
                Fail("write", hostPath, Reason(errno));
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (::close(fd) != 0)
            Fail("write", hostPath, Reason(errno));
        ReplaceFault fault;
        {
            std::lock_guard<std::mutex> lock(faultMutex);
            fault = replaceFault;
        }
        if (fault && fault(tempPath))
            Fail("write", hostPath, "simulated failure before the rename");
        if (::rename(tempPath.c_str(), target.c_str()) != 0)
            Fail("write", hostPath, Reason(errno));
    } catch (...) {
        ::unlink(tempPath.c_str()); // best effort: the write's own error is the one to report
        throw;
    }
    // Make the rename itself durable; the new contents are already on disk.
    // Best effort: a folder that cannot be synced still holds the new file.
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

ReplaceFault SetReplaceFaultForTesting(ReplaceFault fault)
{
    std::lock_guard<std::mutex> lock(faultMutex);
    return std::exchange(replaceFault, std::move(fault));
}

} // namespace rtl
