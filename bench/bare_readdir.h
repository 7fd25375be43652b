#pragma once
// The least any listing of a folder costs: one readdir pass, nothing kept.
#include <dirent.h>
#include <string>

namespace bench {

// The entries of a host folder, "." and ".." and hidden names left out.
inline int BareReaddir(const std::string &hostFolder)
{
    int entries = 0;
    if (DIR *dir = opendir(hostFolder.c_str())) {
        while (const dirent *entry = readdir(dir))
            entries += entry->d_name[0] != '.';
        closedir(dir);
    }
    return entries;
}

} // namespace bench
