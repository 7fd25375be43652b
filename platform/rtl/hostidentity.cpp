#include "platform/rtl/hostidentity.h"

#include <cerrno>
#include <string_view>
#include <vector>

#include <sys/xattr.h>
#include <unistd.h>

namespace rtl::hostio {

namespace {

const char kAccessList[] = "system.posix_acl_access";

bool Unsupported(int error)
{
    return error == ENODATA || error == ENOTSUP || error == EOPNOTSUPP;
}

// The value of an attribute, or false when the file has none of that name.
bool ValueOf(const std::string &path, const char *name, std::string &value, int &error)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0) {
            error = Unsupported(errno) ? 0 : errno;
            return false;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            error = 0;
            return true;
        }
        if (errno != ERANGE) { // ERANGE: it grew meanwhile
            error = Unsupported(errno) ? 0 : errno;
            return false;
        }
    }
    error = ERANGE;
    return false;
}

// Every attribute name of a file; false when they cannot be listed.
bool NamesOf(const std::string &path, std::vector<std::string> &names)
{
    names.clear();
    std::string list;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::listxattr(path.c_str(), nullptr, 0);
        if (size < 0)
            return Unsupported(errno);
        if (size == 0)
            return true;
        list.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::listxattr(path.c_str(), list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE)
            return false;
        list.clear();
    }
    for (std::size_t start = 0; start < list.size();) {
        const std::size_t end = list.find('\0', start);
        names.push_back(list.substr(start, end - start));
        start = end == std::string::npos ? list.size() : end + 1;
    }
    return true;
}

bool AlreadyHas(int fd, const std::string &name, const std::string &value)
{
    std::string present(value.size() + 1, '\0');
    const ssize_t size = ::fgetxattr(fd, name.c_str(), present.data(), present.size());
    return size == static_cast<ssize_t>(value.size()) && present.compare(0, value.size(), value) == 0;
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

bool GiveIdentity(int fd, const std::string &oldPath, const struct stat &old)
{
    // A setgid folder gives a new file the folder's group, not ours: compare
    // with what the file got, not with the process's own ids.
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;

    // The access list first: a folder's default list gave the new file one
    // that the old file may not have had, and the mode below then sets the
    // list's mask as the old file's group bits were.
    std::string acl;
    int error = 0;
    if (ValueOf(oldPath, kAccessList, acl, error)) {
        if (::fsetxattr(fd, kAccessList, acl.data(), acl.size(), 0) != 0)
            return false;
    } else if (error != 0) {
        return false;
    } else if (::fremovexattr(fd, kAccessList) != 0 && !Unsupported(errno)) {
        return false;
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return false;

    std::vector<std::string> names;
    if (!NamesOf(oldPath, names))
        return false;
    for (const std::string &name : names) {
        if (name == kAccessList)
            continue;
        // Other system attributes (an NFSv4 list, say) have no copy we know.
        if (StartsWith(name, "system."))
            return false;
        std::string value;
        if (!ValueOf(oldPath, name.c_str(), value, error))
            return false;
        if (AlreadyHas(fd, name, value))
            continue; // a security label the new file got as the old one had
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    return true;
}

} // namespace rtl::hostio
