#pragma once
// A temporary folder per test that stands for the Windows directory and the
// drives C: and D:, so no test touches the user's home or configuration.
#include "platform/rtl/drives.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace rtl_test {

// Sets an environment variable for the guard's lifetime.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char *name, const char *value) : name_(name)
    {
        if (const char *old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentGuard()
    {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

inline void WriteText(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class Sandbox : public ::testing::Test {
protected:
    Sandbox() : windir_("PICTAVO_WINDIR", (root_.path().toStdString() + "/windows").c_str())
    {
        for (const char *folder : {"/windows", "/c", "/d"})
            ::mkdir((Root() + folder).c_str(), 0755);
        rtl::Drives::SetMap({{'C', Root() + "/c"}, {'D', Root() + "/d"}});
    }

    std::string Root() const { return root_.path().toStdString(); }
    std::string WinDir() const { return Root() + "/windows"; }
    std::string DriveC() const { return Root() + "/c"; }
    std::string DriveD() const { return Root() + "/d"; }

private:
    QTemporaryDir root_;
    EnvironmentGuard windir_;
};

} // namespace rtl_test
