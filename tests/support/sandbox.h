#pragma once
// A Windows directory, a drive map and a temporary folder of the test's own,
// so no test touches the user's home or configuration. What a test changes
// of the process (the environment variables it sets, the drive map, the
// current drive and directories) is put back when it ends, failed or not.
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

namespace support {

// Sets an environment variable (null unsets it) for the guard's lifetime.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char *name, const char *value);
    ~EnvironmentGuard();
    EnvironmentGuard(const EnvironmentGuard &) = delete;
    EnvironmentGuard &operator=(const EnvironmentGuard &) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Saves the drive map with its current drive and directories, and restores
// them with every variable set through SetEnv when it goes.
class ProcessState {
public:
    ProcessState();
    ~ProcessState();
    ProcessState(const ProcessState &) = delete;
    ProcessState &operator=(const ProcessState &) = delete;

    void SetEnv(const char *name, const char *value);

private:
    std::map<std::string, std::optional<std::string>> environment_;
    std::map<char, std::string> drives_;
    std::map<char, std::string> directories_;
    std::string current_;
};

void WriteText(const std::string &path, const std::string &bytes);
std::string ReadText(const std::string &path);

// Root()/windows is $PICTAVO_WINDIR; each drive letter given maps to
// Root()/<letter in lower case>, current as Drives::SetMap chooses; Root()/tmp
// is free for the test's own files; Root()/state is $XDG_STATE_HOME.
class Sandbox : public ::testing::Test {
protected:
    explicit Sandbox(const std::string &drives = "CD");

    std::string Root() const { return root_.path().toStdString(); }
    // A host path below the root ("c/glyphs/a.bmp").
    std::string Host(const std::string &relative) const { return Root() + "/" + relative; }
    std::string WinDir() const { return Host("windows"); }
    std::string Drive(char letter) const;
    std::string DriveC() const { return Drive('C'); }
    std::string DriveD() const { return Drive('D'); }
    std::string TempDir() const { return Host("tmp"); }
    // $XDG_STATE_HOME, made when first needed.
    std::string StateDir() const { return Host("state"); }

    // An environment variable for this test only.
    void SetEnv(const char *name, const char *value) { state_.SetEnv(name, value); }

private:
    QTemporaryDir root_;
    ProcessState state_;
};

} // namespace support
