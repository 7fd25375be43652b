#pragma once
// The system calls under the host-file code, each failure an EInOutError
// that names the file. Private to the platform library.
#include <string>
#include <string_view>
#include <utility>

#include <unistd.h>

namespace rtl::hostio {

[[noreturn]] void Fail(const std::string &verb, const std::string &path, const std::string &reason);
std::string Reason(int error);

// "/a/b" -> "/a", "b" -> ".", "/b" -> "/".
std::string FolderOf(const std::string &path);
std::string NameOf(const std::string &path);

// Writes all of `bytes` at `offset`; a short write is a full disk.
void WriteAll(int fd, std::string_view bytes, off_t offset, const std::string &shownPath);
// Reads the whole file from its start.
bool ReadAll(int fd, std::string &bytes);
void Sync(int fd, const std::string &shownPath);
// Makes a new name in the folder durable; a folder that cannot be opened
// leaves it to the file system.
void SyncFolder(const std::string &folder);

// "chmod a-w" marks a folder read-only here even for the superuser, as it
// does a file.
bool FolderWritable(const std::string &folder);

// A shared hash of contents, to tell a complete write from a torn one.
unsigned long long ContentHash(std::string_view bytes);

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

} // namespace rtl::hostio
