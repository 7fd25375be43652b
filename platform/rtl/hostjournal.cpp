#include "platform/rtl/hostjournal.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/hostfile.h"
#include "platform/rtl/hostio.h"
#include "platform/rtl/hosttemp.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace rtl::hostio {

namespace {

const char kMagic[] = "PICTAVO-JOURNAL 1";

std::string StateFolder()
{
    if (const char *state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return HostPathIn(state, "pictavo");
    const char *home = std::getenv("HOME");
    std::string folder = home && *home ? home : "";
    if (folder.empty()) {
        const passwd *entry = ::getpwuid(::getuid());
        folder = entry && entry->pw_dir ? entry->pw_dir : "/";
    }
    return HostPathIn(folder, ".local/state/pictavo");
}

// Keyed by the file itself, so that every name of it finds the journal.
std::string StateJournalPath(const struct stat &file)
{
    char name[64];
    std::snprintf(name, sizeof name, "%" PRIx64 "-%" PRIx64 ".journal", static_cast<uint64_t>(file.st_dev),
        static_cast<uint64_t>(file.st_ino));
    return HostPathIn(StateFolder(), name);
}

std::string BesideJournalPath(const std::string &target)
{
    return HostPathIn(FolderOf(target), JournalName(NameOf(target)));
}

struct Journal {
    uint64_t device = 0;
    uint64_t inode = 0;
    std::string oldBytes;
    std::string newBytes;
    unsigned long long newHash = 0;
};

std::string Header(const struct stat &file, std::size_t oldSize, std::string_view bytes)
{
    char header[160];
    std::snprintf(header, sizeof header, "%s %" PRIu64 " %" PRIu64 " %zu %zu %016llx\n", kMagic,
        static_cast<uint64_t>(file.st_dev), static_cast<uint64_t>(file.st_ino), oldSize, bytes.size(),
        ContentHash(bytes));
    return header;
}

// False for a journal that its writer did not finish: the file was not
// touched before it was.
bool Parse(const std::string &bytes, Journal &journal)
{
    const std::size_t end = bytes.find('\n');
    if (end == std::string::npos || end > 159)
        return false;
    const std::string header = bytes.substr(0, end);
    char magic[32] = {};
    char tag[16] = {};
    uint64_t device = 0, inode = 0;
    unsigned long long oldSize = 0, newSize = 0, hash = 0;
    if (std::sscanf(header.c_str(), "%17s %15s %" SCNu64 " %" SCNu64 " %llu %llu %llx", magic, tag, &device, &inode,
            &oldSize, &newSize, &hash) != 7)
        return false;
    if (std::string(magic) + " " + tag != kMagic)
        return false;
    const std::size_t body = end + 1;
    if (oldSize > bytes.size() || newSize > bytes.size() || bytes.size() - body != oldSize + newSize)
        return false;
    journal.device = device;
    journal.inode = inode;
    journal.oldBytes = bytes.substr(body, oldSize);
    journal.newBytes = bytes.substr(body + oldSize);
    journal.newHash = hash;
    return ContentHash(journal.newBytes) == hash;
}

// Whether `now` is what our write leaves between its first byte and its
// truncation: every byte the old or the new contents' (or the zeros of the
// reserved growth), at one of the lengths the write passes through.
bool TornBetween(const std::string &oldBytes, const std::string &newBytes, const std::string &now)
{
    const std::size_t longer = std::max(oldBytes.size(), newBytes.size());
    if (now.size() != oldBytes.size() && now.size() != longer)
        return false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const bool asOld = i < oldBytes.size() && now[i] == oldBytes[i];
        const bool asNew = i < newBytes.size() && now[i] == newBytes[i];
        const bool reserved = i >= oldBytes.size() && now[i] == '\0';
        if (!asOld && !asNew && !reserved)
            return false;
    }
    return true;
}

// Puts `bytes` at the start of `fd` and cuts the file there.
void Overwrite(int fd, std::string_view bytes, const std::string &shownPath)
{
    WriteAll(fd, bytes, 0, shownPath);
    Sync(fd, shownPath);
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        Fail("write", shownPath, Reason(errno));
    Sync(fd, shownPath);
}

// Moves a journal out of the host's way, keeping it for the user.
void SetAside(const std::string &path, const std::string &bytes)
{
    const std::string folder = HostPathIn(StateFolder(), "set-aside");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string kept = HostPathIn(folder, NameOf(path) + "." + std::to_string(std::time(nullptr)));
    if (::rename(path.c_str(), kept.c_str()) == 0)
        return;
    Descriptor copy(::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    try {
        if (copy.get() < 0)
            return; // left where it is; the next look tries again
        WriteAll(copy.get(), bytes, 0, kept);
        Sync(copy.get(), kept);
    } catch (const EInOutError &) {
        ::unlink(kept.c_str());
        return;
    }
    ::unlink(path.c_str());
}

void RecoverFrom(const std::string &journalPath, const std::string &target, const struct stat *file)
{
    Descriptor journalFd(::open(journalPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (journalFd.get() < 0)
        return;
    struct stat info {};
    if (::fstat(journalFd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return;
    if (::flock(journalFd.get(), LOCK_EX | LOCK_NB) != 0)
        return; // its writer lives
    struct stat named {};
    if (::lstat(journalPath.c_str(), &named) != 0 || named.st_ino != info.st_ino || named.st_dev != info.st_dev)
        return;
    std::string bytes;
    if (!ReadAll(journalFd.get(), bytes))
        return;
    Journal journal;
    if (!Parse(bytes, journal)) {
        ::unlink(journalPath.c_str());
        return;
    }
    if (!file || journal.device != static_cast<uint64_t>(file->st_dev)
        || journal.inode != static_cast<uint64_t>(file->st_ino)) {
        SetAside(journalPath, bytes); // the file was replaced or removed since
        return;
    }
    Descriptor fd(::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    std::string now;
    if (fd.get() < 0 || !ReadAll(fd.get(), now))
        return; // cannot be mended now; the journal waits for a look that can
    if (now == journal.newBytes || now == journal.oldBytes) {
        ::unlink(journalPath.c_str());
        return;
    }
    if (!TornBetween(journal.oldBytes, journal.newBytes, now)) {
        SetAside(journalPath, bytes); // someone rewrote it since: theirs stays
        return;
    }
    try {
        Overwrite(fd.get(), journal.oldBytes, target);
    } catch (const EInOutError &) {
        return; // the journal stays for the next look
    }
    ::unlink(journalPath.c_str());
}

// A journal of the old contents, flushed, locked while `fd` stays open.
int CreateJournal(const std::string &target, const struct stat &file, const std::string &oldBytes,
    std::string_view bytes, const std::string &shownPath, std::string &journalPath)
{
    const std::string folder = FolderOf(target);
    if (FolderWritable(folder)) {
        journalPath = BesideJournalPath(target);
    } else {
        journalPath = StateJournalPath(file);
        std::error_code error;
        std::filesystem::create_directories(FolderOf(journalPath), error);
        if (error)
            Fail("write", shownPath, "no folder for its journal: " + error.message());
    }
    Descriptor fd(::open(journalPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        const int error = errno;
        Fail("write", shownPath,
            error == EEXIST ? "an earlier save's journal is in the way (" + journalPath + ")" : Reason(error));
    }
    try {
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            Fail("write", shownPath, Reason(errno));
        const std::string header = Header(file, oldBytes.size(), bytes);
        WriteAll(fd.get(), header, 0, shownPath);
        WriteAll(fd.get(), oldBytes, static_cast<off_t>(header.size()), shownPath);
        WriteAll(fd.get(), bytes, static_cast<off_t>(header.size() + oldBytes.size()), shownPath);
        Sync(fd.get(), shownPath);
    } catch (...) {
        ::unlink(journalPath.c_str());
        throw;
    }
    SyncFolder(FolderOf(journalPath));
    return fd.release();
}

} // namespace

void ReplaceInPlace(const std::string &target, std::string_view bytes, const std::string &shownPath)
{
    Descriptor fd(::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        Fail("write", shownPath, Reason(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        Fail("write", shownPath, "not a regular file");
    std::string oldBytes;
    if (!ReadAll(fd.get(), oldBytes))
        Fail("read", shownPath, Reason(errno));
    std::string journalPath;
    Descriptor journal(CreateJournal(target, info, oldBytes, bytes, shownPath, journalPath));
    const off_t oldSize = static_cast<off_t>(oldBytes.size());
    const off_t newSize = static_cast<off_t>(bytes.size());
    try {
        if (newSize > oldSize) {
            // Only the part past the end, so that a full disk or a file size
            // limit fails before a byte is overwritten (an emulated
            // reservation writes zeros there).
            const int error = ::posix_fallocate(fd.get(), oldSize, newSize - oldSize);
            if (error != 0)
                Fail("write", shownPath, Reason(error));
        }
        WriteAll(fd.get(), bytes, 0, shownPath);
        Sync(fd.get(), shownPath);
        if (newSize < oldSize) {
            if (::ftruncate(fd.get(), newSize) != 0)
                Fail("write", shownPath, Reason(errno));
            Sync(fd.get(), shownPath);
        }
    } catch (const EInOutError &) {
        try {
            Overwrite(fd.get(), oldBytes, shownPath);
            ::unlink(journalPath.c_str());
        } catch (const EInOutError &) {
            // The journal stays, and the next look puts the old contents back.
        }
        throw;
    }
    ::unlink(journalPath.c_str());
}

void RecoverInterruptedWrite(const std::string &target)
{
    struct stat file {};
    const bool exists = ::stat(target.c_str(), &file) == 0;
    RecoverFrom(BesideJournalPath(target), target, exists ? &file : nullptr);
    if (exists)
        RecoverFrom(StateJournalPath(file), target, &file);
}

bool JournalPresent(const std::string &target)
{
    struct stat info {};
    if (::lstat(BesideJournalPath(target).c_str(), &info) == 0)
        return true;
    struct stat file {};
    return ::stat(target.c_str(), &file) == 0 && ::lstat(StateJournalPath(file).c_str(), &info) == 0;
}

} // namespace rtl::hostio
