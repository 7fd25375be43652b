#include "platform/rtl/hosttemp.h"

#include "platform/rtl/hostio.h"
#include "platform/rtl/hostfile.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <random>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace rtl::hostio {

namespace {

const std::string kTempMark = ".pictavo-";
const std::string kJournalMark = ".pictavo-journal";
constexpr std::size_t kRandomLength = 6;
constexpr std::size_t kNameMax = 255;
// Older than any save takes; younger ones may be between creation and lock.
constexpr std::time_t kStaleSeconds = 10 * 60;

// "." + target + mark + what follows it, within a file name's length: a
// long target keeps its start and gains its hash, so two long names that
// share a start do not share temporary names.
std::string Stem(const std::string &target, std::size_t tail)
{
    const std::size_t room = kNameMax - 1 - tail;
    if (target.size() <= room)
        return "." + target;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", ContentHash(target));
    return "." + target.substr(0, room - 17) + "~" + hash;
}

std::string TempName(const std::string &target)
{
    static std::mutex mutex;
    static std::mt19937 random(std::random_device{}());
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = Stem(target, kTempMark.size() + kRandomLength) + kTempMark;
    std::lock_guard<std::mutex> lock(mutex);
    for (std::size_t i = 0; i < kRandomLength; ++i)
        name += letters[random() % (sizeof letters - 1)];
    return name;
}

bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool AllOf(const std::string &text, std::size_t from, std::size_t to, bool (*test)(char))
{
    if (from >= to || to > text.size())
        return false;
    for (std::size_t i = from; i < to; ++i) {
        if (!test(text[i]))
            return false;
    }
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Ours for `target`: ".TARGET.pictavo-xxxxxx", or as earlier versions named
// them ".pictavo-PID-xxxxxx" and ".TARGET.tmp-PID-N". The digits are only
// matched, never read as a number.
bool IsTemporaryOf(const std::string &name, const std::string &target)
{
    const std::string stem = Stem(target, kTempMark.size() + kRandomLength) + kTempMark;
    if (name.size() == stem.size() + kRandomLength && name.compare(0, stem.size(), stem) == 0)
        return AllOf(name, stem.size(), name.size(), IsLetterOrDigit);
    if (name.compare(0, kTempMark.size(), kTempMark) == 0) {
        const std::size_t dash = name.find('-', kTempMark.size());
        return dash != std::string::npos && AllOf(name, kTempMark.size(), dash, IsDigit)
            && name.size() - dash - 1 == kRandomLength && AllOf(name, dash + 1, name.size(), IsLetterOrDigit);
    }
    const std::string old = "." + target + ".tmp-";
    if (name.compare(0, old.size(), old) != 0)
        return false;
    const std::size_t dash = name.find('-', old.size());
    return dash != std::string::npos && AllOf(name, old.size(), dash, IsDigit)
        && AllOf(name, dash + 1, name.size(), IsDigit);
}

// Removes `path` if it is a stale file of ours, under its own lock so that
// no writer can be holding it.
void RemoveIfStale(const std::string &path, std::time_t now)
{
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || now - info.st_mtime <= kStaleSeconds)
        return;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return; // its writer lives
    // The name must still be the file we locked.
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && named.st_dev == info.st_dev && named.st_ino == info.st_ino)
        ::unlink(path.c_str());
}

// Locks a file just made; nobody else can hold it yet.
int Locked(int fd, const std::string &shownPath)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        Fail("write", shownPath, Reason(error));
    }
    return fd;
}

} // namespace

std::string JournalName(const std::string &target)
{
    return Stem(target, kJournalMark.size()) + kJournalMark;
}

int CreateTemporary(const std::string &folder, const std::string &target, const std::string &shownPath,
    std::string &tempPath)
{
    tempPath.clear();
#ifdef O_TMPFILE
    // It is named later through /proc, which a chroot may lack.
    static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
    const int anonymous = canName ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    if (anonymous >= 0)
        return Locked(anonymous, shownPath);
#endif
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = HostPathIn(folder, TempName(target));
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            tempPath = path;
            try {
                return Locked(fd, shownPath);
            } catch (...) {
                ::unlink(path.c_str());
                throw;
            }
        }
        if (errno != EEXIST)
            Fail("write", shownPath, Reason(errno));
    }
    Fail("write", shownPath, "no temporary file could be created");
}

void NameTemporary(int fd, const std::string &folder, const std::string &target, const std::string &shownPath,
    std::string &tempPath)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = HostPathIn(folder, TempName(target));
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            tempPath = path;
            return;
        }
        if (errno != EEXIST)
            Fail("write", shownPath, Reason(errno));
    }
    Fail("write", shownPath, "no temporary file could be created");
}

void RemoveStaleTemporaries(const std::string &folder, const std::string &target)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> candidates;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > kTempMark.size() && name[0] == '.' && IsTemporaryOf(name, target))
            candidates.push_back(name);
    }
    ::closedir(dir);
    const std::time_t now = std::time(nullptr);
    for (const std::string &name : candidates)
        RemoveIfStale(HostPathIn(folder, name), now);
}

} // namespace rtl::hostio
