#include "platform/rtl/hostio.h"

#include "platform/rtl/errors.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace rtl::hostio {

void Fail(const std::string &verb, const std::string &path, const std::string &reason)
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

std::string NameOf(const std::string &path)
{
    const std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void WriteAll(int fd, std::string_view bytes, off_t offset, const std::string &shownPath)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail("write", shownPath, Reason(written < 0 ? errno : ENOSPC));
        done += static_cast<std::size_t>(written);
    }
}

bool ReadAll(int fd, std::string &bytes)
{
    bytes.clear();
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t count = ::pread(fd, buffer, sizeof buffer, offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        bytes.append(buffer, static_cast<std::size_t>(count));
        offset += count;
    }
}

void Sync(int fd, const std::string &shownPath)
{
    if (::fsync(fd) != 0)
        Fail("write", shownPath, Reason(errno));
}

void SyncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool FolderWritable(const std::string &folder)
{
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && (info.st_mode & 0222) != 0 && ::access(folder.c_str(), W_OK) == 0;
}

unsigned long long ContentHash(std::string_view bytes)
{
    // FNV-1a, 64 bits: enough to tell our own complete text from anything else.
    unsigned long long hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace rtl::hostio
