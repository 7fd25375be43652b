#include "tests/support/sandbox.h"

#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"

#include <QDir>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace support {

namespace {

std::optional<std::string> GetEnv(const char *name)
{
    if (const char *value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

// No value means unset, which is kept apart from a variable set to an empty string.
void PutEnv(const std::string &name, const std::optional<std::string> &value)
{
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

// Numbers drives from 1 whatever the case: 'c' becomes 'C', and 'C' - 'A' + 1 is 3.
int DriveNumber(char letter)
{
    return std::toupper(static_cast<unsigned char>(letter)) - 'A' + 1;
}

} // namespace

EnvironmentGuard::EnvironmentGuard(const char *name, const char *value) : name_(name), old_(GetEnv(name))
{
    PutEnv(name_, value ? std::optional<std::string>(value) : std::nullopt);
}

EnvironmentGuard::~EnvironmentGuard()
{
    PutEnv(name_, old_);
}

ProcessState::ProcessState() : drives_(rtl::Drives::Map()), current_(rtl::GetCurrentDir())
{
    for (const auto &entry : drives_)
        directories_[entry.first] = rtl::GetDir(DriveNumber(entry.first));
}

// The map goes back first, since the saved directories lie on its drives. ChDir also switches the
// current drive, so current_ comes last; otherwise the last drive in the map would stay current.
ProcessState::~ProcessState()
{
    for (const auto &[name, value] : environment_)
        PutEnv(name, value);
    rtl::Drives::SetMap(drives_);
    // A folder that has gone since leaves its drive at the root.
    for (const auto &entry : directories_) {
        try {
            rtl::ChDir(entry.second);
        } catch (const rtl::Exception &) {
        }
    }
    try {
        rtl::ChDir(current_);
    } catch (const rtl::Exception &) {
    }
}

void ProcessState::SetEnv(const char *name, const char *value)
{
    // try_emplace keeps the first entry, so setting a variable twice still restores the value from
    // before the first call.
    environment_.try_emplace(name, GetEnv(name));
    PutEnv(name, value ? std::optional<std::string>(value) : std::nullopt);
}

void WriteText(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Sandbox::Sandbox(const std::string &drives)
{
    EXPECT_TRUE(root_.isValid()) << root_.errorString().toStdString();
    std::map<char, std::string> map;
    for (char letter : drives)
        map[char(std::toupper(static_cast<unsigned char>(letter)))] = Drive(letter);
    for (const std::string &folder : {WinDir(), TempDir()})
        QDir().mkpath(QString::fromStdString(folder));
    for (const auto &entry : map)
        QDir().mkpath(QString::fromStdString(entry.second));
    SetEnv("PICTAVO_WINDIR", WinDir().c_str());
    // Journals of saves in unwritable folders stay inside the sandbox.
    SetEnv("XDG_STATE_HOME", StateDir().c_str());
    rtl::Drives::SetMap(map);
}

std::string Sandbox::Drive(char letter) const
{
    return Host(std::string(1, char(std::tolower(static_cast<unsigned char>(letter)))));
}

} // namespace support
