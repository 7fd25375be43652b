#include "platform/rtl/fileattr.h"

#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

int HostFileAttr(const std::string &hostPath)
{
    struct stat info {};
    if (::stat(hostPath.c_str(), &info) != 0)
        return 0;
    int attr = 0;
    if (S_ISDIR(info.st_mode))
        attr = faDirectory;
    else if (S_ISREG(info.st_mode))
        attr = faArchive;
    else
        return 0;
    // The permission bits count even for a user that may write anyway (root):
    // "chmod a-w" is how a file is marked read-only here.
    if ((info.st_mode & 0222) == 0 || ::access(hostPath.c_str(), W_OK) != 0)
        attr |= faReadOnly;
    const std::string::size_type slash = hostPath.find_last_of('/');
    const std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
    if (!name.empty() && name[0] == '.')
        attr |= faHidden;
    return attr;
}

} // namespace rtl
