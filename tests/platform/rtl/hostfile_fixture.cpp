/*
 * Looks at files through plain system calls, so that the tests judge the result on disk
 * independently of the code they check. InChild keeps resource limits, user changes and crashes
 * out of the test process.
 */
#include "tests/platform/rtl/hostfile_fixture.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hostfiletests {

std::vector<std::string> Names(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(folder.c_str());
    while (const dirent *entry = ::readdir(dir)) {
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.push_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

struct stat Stat(const std::string &path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

int InChild(const std::function<int()> &body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int status = 1;
        try {
            status = body();
        } catch (...) {
            // An exception must not leave the child's branch, or the child would go on running the
            // parent's tests; it becomes status 99.
            status = 99;
        }
        ::_exit(status);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by signal 9 gives 128 + 9 = 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Filled(char c, std::size_t lines)
{
    std::string text = "[Pictavo]\n";
    for (std::size_t i = 0; i < lines; ++i)
        text += "Key" + std::to_string(i) + "=" + std::string(60, c) + "\n";
    return text;
}

void MakeOld(const std::string &path)
{
    const timespec old{std::time(nullptr) - 20 * 60, 0};
    const timespec times[] = {old, old};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

} // namespace hostfiletests
