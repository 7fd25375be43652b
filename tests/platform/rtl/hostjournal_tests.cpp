// Saves killed at each system call, by strace in a process of its own. After the next read the file holds the
// old or the new text whole and no journal is left; a host that rewrote the
// file meanwhile keeps its text.
#include "platform/rtl/errors.h"
#include "platform/rtl/hostfile.h"
#include "tests/platform/rtl/hostfile_fixture.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using namespace hostfiletests;
using support::ReadText;
using support::WriteText;

// Runs argv and returns its exit status, or 128 + the signal that ended it.
int RunProgram(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool StraceWorks()
{
    return RunProgram({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "inject=getpid:error=EIO", "true"}) == 0;
}

constexpr int kKilled = 128 + SIGKILL;

class HostFileKill : public HostFile {
protected:
    void SetUp() override
    {
        if (!StraceWorks())
            GTEST_SKIP() << "strace cannot trace here (not installed, or ptrace is not allowed)";
    }

    // The saver writes `text` over DELPHI.INI, killed at the `nth` call of
    // `syscall`; its exit status.
    int SaveKilledAt(const std::string &text, const std::string &syscall, int nth)
    {
        const std::string textFile = TempDir() + "/new.txt";
        WriteText(textFile, text);
        return RunProgram({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=" + syscall, "-e",
            "inject=" + syscall + ":signal=KILL:when=" + std::to_string(nth), HOSTFILE_SAVER, Path(), textFile});
    }

    // What the next call reads, and the check that it left no journal. A
    // temporary file named just before its rename may stay; it is made old
    // enough for the next save to remove it.
    std::string NextRead()
    {
        std::string bytes;
        EXPECT_TRUE(rtl::ReadHostFile(Path(), bytes));
        for (const std::string &name : Names(WinDir())) {
            if (name == "DELPHI.INI")
                continue;
            EXPECT_EQ(name.find(".DELPHI.INI.pictavo-"), 0u) << name;
            EXPECT_EQ(name.find("journal"), std::string::npos) << name;
            MakeOld(WinDir() + "/" + name);
        }
        EXPECT_TRUE(StateFiles().empty()) << "a journal is left in the state folder";
        return bytes;
    }

    std::vector<std::string> StateFiles(const std::string &below = "") const
    {
        const std::string folder = StateDir() + "/pictavo" + below;
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0)
            return {};
        std::vector<std::string> names = Names(folder);
        names.erase(std::remove(names.begin(), names.end(), "set-aside"), names.end());
        return names;
    }
};

TEST_F(HostFileKill, AKillAtEachSystemCallOfASaveLeavesTheOldOrTheNewTextAfterTheNextRead)
{
    const struct {
        const char *name;
        std::string oldText, newText;
        bool hardLinked; // written in place
    } cases[] = {
        {"in place, shorter", Filled('o', 300), Filled('n', 100), true},
        {"in place, longer", Filled('o', 100), Filled('n', 300), true},
        {"by rename", Filled('o', 300), Filled('n', 100), false},
    };
    // Every call that changes what is on disk (a file made exclusively is
    // locked by the next call, flock): a kill at any other call leaves one of
    // the states these kills leave.
    const char *syscalls[] = {"pwrite64", "write", "fsync", "fdatasync", "ftruncate", "fallocate", "unlink",
        "unlinkat", "rename", "renameat2", "linkat", "flock", "fchown", "fchmod", "fsetxattr", "fremovexattr"};
    const std::string other = DriveD() + "/other.ini";
    for (const auto &c : cases) {
        for (const char *syscall : syscalls) {
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(c.name) + ", killed at " + syscall + " #" + std::to_string(nth));
                WriteText(Path(), c.oldText); // in place: a link stays a link
                ::unlink(other.c_str());
                if (c.hardLinked) {
                    ASSERT_EQ(::link(Path().c_str(), other.c_str()), 0);
                }
                const int status = SaveKilledAt(c.newText, syscall, nth);
                ASSERT_TRUE(status == 0 || status == kKilled) << "status " << status;
                const std::string now = NextRead();
                ASSERT_TRUE(now == c.oldText || now == c.newText) << now.size() << " bytes";
                EXPECT_EQ(ReadText(Path()), now);
                if (c.hardLinked) {
                    EXPECT_EQ(Stat(other).st_ino, Stat(Path()).st_ino);
                    EXPECT_EQ(ReadText(other), now);
                }
                if (status == 0) {
                    EXPECT_EQ(now, c.newText);
                    EXPECT_EQ(Names(WinDir()), std::vector<std::string>{"DELPHI.INI"}) << "the save cleaned up";
                    break;
                }
            }
        }
    }
}

TEST_F(HostFileKill, AHostThatRewroteTheFileAfterTheCrashKeepsItsText)
{
    const std::string oldText = Filled('o', 300);
    const std::string newText = Filled('n', 100);
    const std::string hostText = "[Host]\nrewritten=1\n";
    const std::string other = DriveD() + "/other.ini";
    const struct {
        const char *name;
        bool byRename;
    } cases[] = {{"in place", false}, {"by rename", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(Path(), oldText);
        ::unlink(other.c_str());
        ASSERT_EQ(::link(Path().c_str(), other.c_str()), 0);
        // Killed between writing and cutting: the new text with the old tail.
        ASSERT_EQ(SaveKilledAt(newText, "ftruncate", 1), kKilled);
        ASSERT_EQ(ReadText(Path()), newText + oldText.substr(newText.size()));
        if (c.byRename) {
            WriteText(TempDir() + "/host.ini", hostText);
            ASSERT_EQ(::rename((TempDir() + "/host.ini").c_str(), Path().c_str()), 0);
        } else {
            WriteText(Path(), hostText);
        }
        EXPECT_EQ(NextRead(), hostText);
        EXPECT_EQ(ReadText(Path()), hostText);
        // Kept for the user, out of the host's way.
        EXPECT_EQ(StateFiles("/set-aside").size(), 1u);
        ::system(("rm -rf '" + StateDir() + "/pictavo/set-aside'").c_str());
        EXPECT_NO_THROW(rtl::ReplaceHostFile(Path(), newText));
        EXPECT_EQ(ReadText(Path()), newText);
    }
}

TEST_F(HostFileKill, ATornWriteInAReadOnlyFolderIsMendedFromTheStateFolder)
{
    const std::string oldText = Filled('o', 300);
    const std::string newText = Filled('n', 100);
    WriteText(Path(), oldText);
    ::chmod(WinDir().c_str(), 0555);
    const int status = SaveKilledAt(newText, "ftruncate", 1);
    ::chmod(WinDir().c_str(), 0755);
    ASSERT_EQ(status, kKilled);
    EXPECT_EQ(StateFiles().size(), 1u) << "the journal went to the state folder";
    ::chmod(WinDir().c_str(), 0555);
    std::string bytes;
    EXPECT_TRUE(rtl::ReadHostFile(Path(), bytes));
    ::chmod(WinDir().c_str(), 0755);
    EXPECT_EQ(bytes, oldText);
    EXPECT_TRUE(StateFiles().empty());
}

TEST_F(HostFile, AReaderNeverSeesHalfOfAnInPlaceSave)
{
    const std::string texts[] = {Filled('a', 2000), Filled('b', 1000)};
    WriteText(Path(), texts[0]);
    ASSERT_EQ(::link(Path().c_str(), (DriveD() + "/other.ini").c_str()), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        for (unsigned i = 1;; ++i)
            rtl::ReplaceHostFile(Path(), texts[i % 2]);
    }
    int mixed = 0;
    for (int read = 0; read < 300; ++read) {
        std::string now;
        rtl::ReadHostFile(Path(), now);
        if (now != texts[0] && now != texts[1])
            ++mixed;
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(mixed, 0);
}

} // namespace
