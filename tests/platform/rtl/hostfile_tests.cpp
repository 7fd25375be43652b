/*
 * Exercises saving, reading, locking and looking up host files on a real file system, with forked
 * children as the other programs and users. A save either renames a temporary file over the target
 * or writes into the existing file, as for one with a second hard link; inode numbers tell the two
 * apart. A write in place is covered by a journal, so after a kill ReadHostFile must run before
 * the bytes count. Folder listings at the end of many tests show that neither a temporary file nor
 * a journal stays behind.
 */
#include "platform/gdi/bmpfile.h"
#include "platform/rtl/drives.h"
#include "platform/rtl/errors.h"
#include "platform/rtl/hostfile.h"
#include "platform/rtl/inifile.h"
#include "tests/platform/rtl/hostfile_fixture.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <atomic>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <ctime>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace hostfiletests;
using support::ReadText;
using support::WriteText;

// A child saves two texts in turn until SIGKILL hits it within about 20 ms. The texts differ in
// letter and in length, 2000 keys against 1000, so a cut or mixed file equals neither.
TEST_F(HostFile, AKillDuringASaveLeavesTheOldOrTheNewTextWhole)
{
    const std::string texts[] = {Filled('a', 2000), Filled('b', 1000)};
    const std::string other = DriveD() + "/other.ini";
    const struct {
        const char *name;
        bool hardLinked; // written in place: whole again after the next read
    } cases[] = {{"by rename", false}, {"in place", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(Path(), texts[0]);
        if (c.hardLinked) {
            // With a second name on the inode a rename would part the two names, so the save has
            // to write into the file itself.
            ASSERT_EQ(::link(Path().c_str(), other.c_str()), 0);
        }
        // The fixed seed repeats the same delays in each run; where the kill lands still depends
        // on scheduling.
        std::mt19937 random(12345);
        for (int round = 0; round < 40; ++round) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                // The loop has no end, so the child never gets to the code below, which belongs to
                // the parent.
                for (unsigned i = 0;; ++i)
                    rtl::ReplaceHostFile(Path(), texts[i % 2]);
            }
            ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            // For a save by rename these raw bytes are the final test: the file must be whole
            // without any repair.
            std::string now = ReadText(Path());
            if (c.hardLinked) {
                // Reading through ReadHostFile first completes or undoes an interrupted write in
                // place, and the journal must be gone afterwards. The folder is not checked for
                // saves by rename, since there a kill may leave a temporary file.
                ASSERT_TRUE(rtl::ReadHostFile(Path(), now));
                ASSERT_EQ(Names(WinDir()), std::vector<std::string>{"DELPHI.INI"}) << "round " << round;
                // The repair must keep the inode too, or the other name would be left with stale
                // text.
                ASSERT_EQ(Stat(other).st_ino, Stat(Path()).st_ino);
            }
            ASSERT_TRUE(now == texts[0] || now == texts[1]) << "round " << round << ": " << now.size() << " bytes";
        }
        // A kill between naming the temporary file and its rename leaves it;
        // once it is old enough, the next save removes it.
        for (const std::string &name : Names(WinDir()))
            MakeOld(WinDir() + "/" + name);
        rtl::ReplaceHostFile(Path(), texts[1]);
        EXPECT_EQ(ReadText(Path()), texts[1]);
        EXPECT_EQ(Names(WinDir()), std::vector<std::string>{"DELPHI.INI"}) << "a temporary file stayed behind";
    }
}

// Here the kill can land anywhere from opening the ini to UpdateFile, not only in the write. The
// file must then hold one of the two full lists together with the untouched lines before it.
TEST_F(HostFile, AKillDuringATransactionLeavesAWholeListAndNoLock)
{
    const auto list = [](char c) {
        std::vector<std::string> values;
        // 'a' gives 300 values and 'b' gives 400, so a list made of parts of both would show.
        for (int i = 0; i < 300 + (c - 'a') * 100; ++i)
            values.push_back("C:\\" + std::string(40, c) + "\\" + std::to_string(i) + ".bmp");
        return values;
    };
    // Spells out the exact bytes that the ini code has to produce: the comment, the foreign
    // section and the blank line stay as they were, and only the numbered list changes.
    const auto text = [](const std::vector<std::string> &values) {
        std::string bytes = "; host\n[Host]\nx=1\n\n[FavouriteList]\n";
        for (std::size_t i = 0; i < values.size(); ++i)
            bytes += std::to_string(i) + "=" + values[i] + "\n";
        return bytes;
    };
    const std::vector<std::string> lists[] = {list('a'), list('b')};
    const std::string texts[] = {text(lists[0]), text(lists[1])};
    WriteText(Path(), texts[0]);
    std::mt19937 random(54321);
    for (int round = 0; round < 30; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (unsigned i = 0;; ++i) {
                rtl::TMemIniFile ini("DELPHI.INI");
                ini.ReplaceSectionList("FavouriteList", lists[i % 2]);
                ini.UpdateFile();
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::string now = ReadText(Path());
        ASSERT_TRUE(now == texts[0] || now == texts[1]) << "round " << round << ": " << now.size() << " bytes";
    }
    // The dead saver's lock went with it.
    EXPECT_NO_THROW(rtl::HostFileLock(Path(), 1000));
    // Whatever the kills left behind is made old enough to count as stale, so the save below has
    // to remove it.
    for (const std::string &name : Names(WinDir()))
        MakeOld(WinDir() + "/" + name);
    rtl::TMemIniFile ini("DELPHI.INI");
    ini.ReplaceSectionList("FavouriteList", lists[0]);
    ini.UpdateFile();
    EXPECT_EQ(ReadText(Path()), texts[0]);
    EXPECT_EQ(Names(WinDir()), std::vector<std::string>{"DELPHI.INI"});
}

// Both savers change their own counter and rewrite a shared owner and list. The counters show lost
// updates; the owner shows whether the list comes whole from a single save.
TEST_F(HostFile, TwoProcessesSavingAtOnceLoseNothingAndTheListIsOneOfTheirs)
{
    WriteText(Path(), "; the host's\n[Host]\nx=1\n");
    constexpr int kRounds = 25;
    const auto saver = [&](int id) {
        for (int round = 0; round < kRounds; ++round) {
            rtl::TMemIniFile ini("DELPHI.INI");
            const std::string tag = std::to_string(id) + "/" + std::to_string(round);
            // A count read and written back: unlocked, the other saver's
            // count would be lost.
            ini.WriteInteger("Counts", "Saver" + std::to_string(id), round + 1);
            ini.WriteString("Pictavo", "Owner", tag);
            std::vector<std::string> list;
            // Saver 0 writes 40 entries and saver 1 writes 47, so leftovers of a longer list under
            // a shorter one change the count.
            for (int i = 0; i < 40 + id * 7; ++i)
                list.push_back("C:\\" + tag + "\\" + std::to_string(i) + ".bmp");
            ini.ReplaceSectionList("FavouriteList", list);
            // A nonempty return from UpdateFile is taken as a failed save and ends the child with
            // status 2.
            if (!ini.UpdateFile().empty())
                return 2;
        }
        return 0;
    };
    pid_t pids[2];
    for (int id = 0; id < 2; ++id) {
        // Both children are started before either is waited for, so that their saves overlap.
        pids[id] = ::fork();
        if (pids[id] == 0)
            ::_exit(saver(id));
    }
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const rtl::TMemIniFile ini("DELPHI.INI");
    EXPECT_EQ(ini.ReadInteger("Counts", "Saver0", 0), kRounds);
    EXPECT_EQ(ini.ReadInteger("Counts", "Saver1", 0), kRounds);
    EXPECT_EQ(ini.ReadString("Host", "x", ""), "1");
    const std::string owner = ini.ReadString("Pictavo", "Owner", "");
    const auto entries = ini.SectionEntries("FavouriteList");
    // The last save decides. With owner "0/24" there must be 40 entries, the first being
    // "C:\0/24\0.bmp"; an owner that starts with "1/" calls for 47.
    const std::size_t expected = owner.rfind("0/", 0) == 0 ? 40 : 47;
    ASSERT_EQ(entries.size(), expected) << owner;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].first, std::to_string(i));
        EXPECT_EQ(entries[i].second.value_or(""), "C:\\" + owner + "\\" + std::to_string(i) + ".bmp");
    }
    // rfind with position 0 is a test for a prefix: the foreign comment and section must still
    // open the file unchanged.
    EXPECT_EQ(ReadText(Path()).rfind("; the host's\n[Host]\nx=1\n", 0), 0u);
}

// A limit on file size plays the full disk. The old text has 10 + 10 * 66 = 670 bytes and fits
// below 4096; the new one has 13500 bytes and does not.
TEST_F(HostFile, AFullDiskFailsClearlyAndKeepsTheOldText)
{
    const std::string before = Filled('o', 10);
    const std::string big = Filled('n', 200);
    const struct {
        const char *name;
        bool hardLinked; // forces the in-place path
    } cases[] = {{"by rename", false}, {"in place", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(Path(), before);
        const std::string other = DriveD() + "/other.ini";
        ::unlink(other.c_str());
        if (c.hardLinked) {
            ASSERT_EQ(::link(Path().c_str(), other.c_str()), 0);
        }
        // Done in a child because an ordinary process cannot raise its hard limit again. SIGXFSZ
        // is ignored there, since by default it would kill the child; ignored, it lets the write
        // fail with an error instead.
        const int status = InChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                rtl::ReplaceHostFile(Path(), big);
            } catch (const rtl::EInOutError &error) {
                // Status 0 means that the error names the file, 3 that it does not, and 4 that the
                // save reported no error at all.
                return std::string(error.what()).find("DELPHI.INI") != std::string::npos ? 0 : 3;
            }
            return 4;
        });
        EXPECT_EQ(status, 0);
        // Read raw, without ReadHostFile: a failed save must itself put the old text back, also
        // when it had begun to write in place.
        EXPECT_EQ(ReadText(Path()), before);
        EXPECT_EQ(Stat(Path()).st_size, static_cast<off_t>(before.size()));
        EXPECT_EQ(Names(WinDir()), std::vector<std::string>{"DELPHI.INI"});
    }
}

// Renaming over a file needs write permission on the folder only, so the file's own mode has to be
// checked explicitly. The test does not skip for the superuser, whom mode bits alone would not
// stop.
TEST_F(HostFile, AReadOnlyFileIsRefused)
{
    WriteText(Path(), "old");
    ::chmod(Path().c_str(), 0444);
    try {
        rtl::ReplaceHostFile(Path(), "new");
        ADD_FAILURE() << "no error";
    } catch (const rtl::EInOutError &error) {
        EXPECT_NE(std::string(error.what()).find("read-only"), std::string::npos) << error.what();
    }
    EXPECT_EQ(ReadText(Path()), "old");
}

TEST_F(HostFile, AWritableFileInAReadOnlyFolderIsWrittenInPlace)
{
    WriteText(Path(), "old");
    // Remembered to prove that the file was written into and not replaced by a new one.
    const ino_t inode = Stat(Path()).st_ino;
    ::chmod(WinDir().c_str(), 0555);
    EXPECT_NO_THROW(rtl::ReplaceHostFile(Path(), "new, and longer than before"));
    // The second text is shorter than the first, so the file must also be cut; otherwise the tail
    // of the longer text would follow "short".
    EXPECT_NO_THROW(rtl::ReplaceHostFile(Path(), "short"));
    ::chmod(WinDir().c_str(), 0755);
    EXPECT_EQ(ReadText(Path()), "short");
    EXPECT_EQ(Stat(Path()).st_ino, inode);
    EXPECT_EQ(Names(WinDir()), std::vector<std::string>{"DELPHI.INI"});
}

TEST_F(HostFile, BothNamesOfAHardLinkSeeTheNewText)
{
    WriteText(Path(), "old");
    const std::string other = DriveD() + "/same.ini";
    ASSERT_EQ(::link(Path().c_str(), other.c_str()), 0);
    rtl::ReplaceHostFile(Path(), "new");
    EXPECT_EQ(ReadText(other), "new");
    EXPECT_EQ(Stat(Path()).st_ino, Stat(other).st_ino);
    // The link count stays 2 only if neither name was moved to a new inode.
    EXPECT_EQ(Stat(Path()).st_nlink, 2u);
}

// WriteBmpFile must keep hard links as ReplaceHostFile does. The picture is decoded through the
// other name, which would still hold "old" if the path had been given a new file.
TEST_F(HostFile, ABitmapSavedOverAHardLinkedFileKeepsItsIdentity)
{
    const std::string path = DriveC() + "/glyph.bmp";
    WriteText(path, "old");
    const std::string other = DriveD() + "/glyph.bmp";
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(0xff0000ffu);
    gdi::WriteBmpFile(path, image);
    EXPECT_EQ(Stat(path).st_ino, Stat(other).st_ino);
    const std::vector<uint8_t> bytes = gdi::ReadBmpFile(other);
    EXPECT_EQ(gdi::DecodeBmp(bytes.data(), bytes.size(), "glyph.bmp").pixel(1, 1), 0xff0000ffu);
}

TEST_F(HostFile, ASymbolicLinkStaysALinkToTheNewText)
{
    const std::string target = DriveD() + "/real.bmp";
    WriteText(target, "old");
    const std::string link = DriveC() + "/link.bmp";
    // The link's target is relative to the link's own folder, so the save has to resolve it from
    // there and not from the process's current folder.
    ASSERT_EQ(::symlink("../d/real.bmp", link.c_str()), 0);
    rtl::ReplaceHostFile(link, "new");
    struct stat info {};
    // lstat describes the link itself; stat would follow it and could not tell a link from a plain
    // file put in its place.
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadText(target), "new");
    EXPECT_EQ(Names(DriveC()), std::vector<std::string>{"link.bmp"});
}

// A plain open of a pipe that has no other end waits, so the file type has to be found out without
// such an open, or this test would hang. The error must carry the path, and reading is refused in
// the same way as saving.
TEST_F(HostFile, FoldersAndNamedPipesAreRefused)
{
    const std::string folder = WinDir() + "/folder.ini";
    const std::string pipe = WinDir() + "/pipe.ini";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const std::string &path : {folder, pipe}) {
        SCOPED_TRACE(path);
        try {
            rtl::ReplaceHostFile(path, "new");
            ADD_FAILURE() << "no error";
        } catch (const rtl::EInOutError &error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
        std::string bytes;
        EXPECT_THROW(rtl::ReadHostFile(path, bytes), rtl::EInOutError);
    }
    // A refused save must not have replaced the folder or the pipe with a plain file.
    EXPECT_TRUE(S_ISDIR(Stat(folder).st_mode));
    EXPECT_TRUE(S_ISFIFO(Stat(pipe).st_mode));
    EXPECT_EQ(Names(WinDir()), (std::vector<std::string>{"folder.ini", "pipe.ini"}));
}

TEST_F(HostFile, ANameOf255BytesCanBeSaved)
{
    // 251 letters and ".bmp" make 255 bytes, the usual limit for one name. A temporary name made
    // by adding to the full name would be too long, so it has to be shortened.
    const std::string path = DriveC() + "/" + std::string(251, 'n') + ".bmp";
    // The first save creates the file and the second replaces it, so both ways meet the limit.
    rtl::ReplaceHostFile(path, "first");
    rtl::ReplaceHostFile(path, "second");
    EXPECT_EQ(ReadText(path), "second");
    EXPECT_EQ(Names(DriveC()).size(), 1u);
    // In place, its journal's name must fit as well.
    ASSERT_EQ(::link(path.c_str(), (DriveD() + "/link.bmp").c_str()), 0);
    rtl::ReplaceHostFile(path, "third");
    EXPECT_EQ(ReadText(DriveD() + "/link.bmp"), "third");
    EXPECT_EQ(Names(DriveC()).size(), 1u);
}

TEST_F(HostFile, OwnerGroupAndModeAreKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the superuser";
    WriteText(Path(), "old");
    // The saver is the superuser, so a new file would belong to user 0. Another owner and the
    // unusual mode 0604 show that both are carried over and do not come from defaults.
    ASSERT_EQ(::chown(Path().c_str(), 65534, 65534), 0);
    ::chmod(Path().c_str(), 0604);
    rtl::ReplaceHostFile(Path(), "new");
    const struct stat info = Stat(Path());
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(ReadText(Path()), "new");
}

// An ordinary user cannot give a file away, so a rename would make the saver its owner. The folder
// is open to all, which means that only the file's ownership speaks against a rename.
TEST_F(HostFile, AnotherUsersFileThatWeMayWriteIsWrittenInPlace)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "playing two users needs the superuser";
    ::chmod(Root().c_str(), 0755);
    ::chmod(WinDir().c_str(), 0777);
    WriteText(Path(), "old");
    ASSERT_EQ(::chown(Path().c_str(), 65534, 65534), 0);
    ::chmod(Path().c_str(), 0666);
    const ino_t inode = Stat(Path()).st_ino;
    const int status = InChild([&] {
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        if (::setgid(65533) != 0 || ::setuid(65533) != 0)
            return 5;
        rtl::ReplaceHostFile(Path(), "new text");
        return 0;
    });
    EXPECT_EQ(status, 0);
    const struct stat info = Stat(Path());
    EXPECT_EQ(ReadText(Path()), "new text");
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_ino, inode);
    EXPECT_EQ(Names(WinDir()), std::vector<std::string>{"DELPHI.INI"});
}

// A file that a process holds locked, as a live save holds its temporary
// file, until the holder is destroyed.
class HeldByAnotherProcess {
public:
    // Returns only when the child has the lock. One pipe reports that, and the other keeps the
    // child waiting until the destructor closes it.
    explicit HeldByAnotherProcess(const std::string &path)
    {
        int ready[2], done[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(done), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(done[1]);
            // Opened in the child, so the lock belongs to the child's own open file and ends with
            // the child.
            const int fd = ::open(path.c_str(), O_RDONLY);
            ::flock(fd, LOCK_EX);
            char byte = 1;
            ::write(ready[1], &byte, 1);
            ::read(done[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        done_ = done[1];
        char byte = 0;
        // Without this wait a save could start before the file is locked and would test nothing.
        EXPECT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
    }
    // Closing the pipe ends the child's read, and the child then exits. A holder made later
    // inherits a copy of this pipe end, so holders must be destroyed last made first, as a scope
    // does; in the other order waitpid would not return.
    ~HeldByAnotherProcess()
    {
        ::close(done_);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int done_ = -1;
};

TEST_F(HostFile, CleanUpRemovesOnlyStaleFilesOfOursThatNobodyHolds)
{
    // A child that has ended and been waited for supplies a PID that normally belongs to no
    // running process.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    // Age and name decide together. The random part has six characters, so "toolong7" with eight
    // is not a match. A PID of 2147483648 does not fit a signed 32-bit number and the longer one
    // not even 64 bits, yet neither may keep its stale file alive.
    const struct {
        std::string name;
        bool old;
        bool removed;
    } cases[] = {
        {".DELPHI.INI.pictavo-abc123", true, true},
        {".DELPHI.INI.pictavo-abc124", false, false}, // may be between creation and lock
        {".OTHER.INI.pictavo-abc123", true, false},   // another file's: its own saves clean it
        {".pictavo-" + dead + "-abc123", true, true}, // as earlier versions named them
        {".pictavo-" + dead + "-abc124", false, false}, // a dead PID alone proves nothing
        {".pictavo-2147483648-abcdef", true, true},
        {".pictavo-99999999999999999999-abcdef", true, true},
        {".DELPHI.INI.tmp-" + dead + "-3", true, true},
        {".OTHER.INI.tmp-" + dead + "-3", true, false},
        {".pictavo-notes", true, false},
        {".pictavo-1-toolong7", true, false},
    };
    for (const auto &c : cases) {
        WriteText(WinDir() + "/" + c.name, "x");
        if (c.old)
            MakeOld(WinDir() + "/" + c.name);
    }
    // A live save's temporary file, of this file or another; its writer may
    // be in another PID namespace, where its PID tells nothing.
    const std::string live = ".DELPHI.INI.pictavo-live00";
    const std::string liveOther = ".OTHER.INI.pictavo-live00";
    const std::string link = ".DELPHI.INI.pictavo-link00";
    for (const std::string &name : {live, liveOther}) {
        WriteText(WinDir() + "/" + name, "x");
        MakeOld(WinDir() + "/" + name);
    }
    // A link with a matching name is kept even when old, and the file it points to is not touched.
    ASSERT_EQ(::symlink("DELPHI.INI", (WinDir() + "/" + link).c_str()), 0);
    MakeOld(WinDir() + "/" + link);
    std::vector<std::string> kept{live, liveOther, link, "DELPHI.INI"};
    // Only the superuser can give the file to user 1234. It must stay although the superuser would
    // be able to delete it.
    if (::geteuid() == 0) {
        const std::string others = ".DELPHI.INI.pictavo-other1";
        WriteText(WinDir() + "/" + others, "x");
        ASSERT_EQ(::chown((WinDir() + "/" + others).c_str(), 1234, 1234), 0);
        MakeOld(WinDir() + "/" + others);
        kept.push_back(others);
    }
    {
        // Both holders live just for the save, so the locks are what protects the two aged files
        // while it cleans up.
        const HeldByAnotherProcess holder(WinDir() + "/" + live);
        const HeldByAnotherProcess otherHolder(WinDir() + "/" + liveOther);
        rtl::ReplaceHostFile(Path(), "new");
    }
    for (const auto &c : cases) {
        if (!c.removed)
            kept.push_back(c.name);
    }
    // Names returns sorted names, so the expected list has to be sorted as well.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names(WinDir()), kept);
    EXPECT_EQ(ReadText(Path()), "new");
}

TEST_F(HostFile, ASaveInASharedFolderLeavesOtherUsersFilesAlone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "playing two users needs the superuser";
    ::chmod(Root().c_str(), 0755);
    const std::string theirs = WinDir() + "/.pictavo-999999-abcdef";
    // In both modes user 1234 may delete entries in the folder, through the rights for all or for
    // group 1234. Neither has the sticky bit, so only the clean-up's own check of the owner spares
    // the old file.
    for (const mode_t folderMode : {mode_t(0777), mode_t(02775)}) {
        SCOPED_TRACE(folderMode);
        ASSERT_EQ(::chown(WinDir().c_str(), 0, 1234), 0);
        ASSERT_EQ(::chmod(WinDir().c_str(), folderMode), 0);
        WriteText(Path(), "old");
        ASSERT_EQ(::chown(Path().c_str(), 1234, 1234), 0);
        WriteText(theirs, "another user's");
        MakeOld(theirs);
        const int status = InChild([&] {
            if (::setgid(1234) != 0 || ::setuid(1234) != 0)
                return 5;
            rtl::ReplaceHostFile(Path(), "new");
            return 0;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(ReadText(Path()), "new");
        EXPECT_EQ(ReadText(theirs), "another user's");
    }
}

// The child's wait is limited to 100, because the parent keeps the lock while it waits for the
// child; without a limit neither would go on. Status 0 needs an error that says "locked" and names
// the path.
TEST_F(HostFile, TheLockIsHeldAcrossProcesses)
{
    WriteText(Path(), "x");
    const rtl::HostFileLock lock(Path());
    const int status = InChild([&] {
        try {
            rtl::HostFileLock other(Path(), 100);
        } catch (const rtl::EInOutError &error) {
            const std::string message = error.what();
            return message.find("locked") != std::string::npos && message.find(Path()) != std::string::npos ? 0 : 3;
        }
        return 4;
    });
    EXPECT_EQ(status, 0);
}

TEST_F(HostFile, WaitingForAnotherProgramsLockShowsTheBusyCursor)
{
    WriteText(Path(), "x");
    // A cursor left over from elsewhere would make the checks below meaningless.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(Path().c_str(), O_RDONLY);
        ::flock(fd, LOCK_EX);
        ::write(ready[1], "x", 1);
        ::usleep(400 * 1000);
        ::_exit(0);
    }
    char byte = 0;
    // Makes sure the child holds the lock before the parent asks for it, so that the parent really
    // has to wait.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // Looked at while the wait is surely on and the cursor list is still.
    std::atomic<bool> busy{false};
    // The child keeps the lock for 400 ms and the watcher looks after 150 ms, in the middle of the
    // wait. The limit of 5000 leaves ample room for the lock to be granted.
    std::thread watcher([&] {
        ::usleep(150 * 1000);
        const QCursor *cursor = QGuiApplication::overrideCursor();
        busy = cursor && cursor->shape() == Qt::WaitCursor;
    });
    {
        const rtl::HostFileLock lock(Path(), 5000);
        // The lock is still held here, so the normal cursor must come back when the wait ends and
        // not when the lock is released.
        watcher.join();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait is over";
    }
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(busy);
}

// A name without a match comes back as it was asked for, which lets a new file take that spelling.
// With both spellings present, "Delphi.Ini" gives "DELPHI.INI", as capitals sort before small
// letters.
TEST_F(HostFile, NamesInAFolderMatchWithoutRegardToCase)
{
    WriteText(WinDir() + "/delphi.ini", "");
    EXPECT_EQ(rtl::FindHostName(WinDir(), "DELPHI.INI"), WinDir() + "/delphi.ini");
    EXPECT_EQ(rtl::FindHostName(WinDir(), "PICTAVO.INI"), WinDir() + "/PICTAVO.INI");
    WriteText(WinDir() + "/DELPHI.INI", "");
    EXPECT_EQ(rtl::FindHostName(WinDir(), "DELPHI.INI"), WinDir() + "/DELPHI.INI") << "the exact spelling first";
    EXPECT_EQ(rtl::FindHostName(WinDir(), "Delphi.Ini"), WinDir() + "/DELPHI.INI") << "then byte order";
}

// A folder's names are remembered between lookups: every change in it must
// show in the very next lookup, each step made once the folder has been
// listed and left alone long enough for its listing to be kept.
TEST_F(HostFile, ALookupSeesTheFoldersLatestNames)
{
    const std::string folder = DriveC() + "/case";
    ::mkdir(folder.c_str(), 0755);
    const auto rename = [&](const char *from, const char *to) {
        ::rename((folder + "/" + from).c_str(), (folder + "/" + to).c_str());
    };
    const auto remove = [&](const char *name) { ::unlink((folder + "/" + name).c_str()); };
    // The steps build on each other and cannot be reordered. After the fifth, B.BMP, B.Bmp and
    // b.BMP exist; removing B.BMP makes B.Bmp the first in byte order, and removing the other two
    // leaves no match.
    const struct {
        std::function<void()> change;
        const char *asked;
        const char *found;
    } steps[] = {
        {[&] { WriteText(folder + "/b.bmp", ""); }, "B.BMP", "b.bmp"},
        {[&] { rename("b.bmp", "B.Bmp"); }, "B.BMP", "B.Bmp"},
        {[&] { WriteText(folder + "/B.BMP", ""); }, "b.bmp", "B.BMP"}, // the first in byte order
        {[] {}, "B.Bmp", "B.Bmp"},                                     // the exact spelling first
        {[&] { WriteText(folder + "/b.BMP", ""); }, "b.bmp", "B.BMP"},
        {[&] { remove("B.BMP"); }, "b.bmp", "B.Bmp"},
        {[&] { remove("B.Bmp"); remove("b.BMP"); }, "b.bmp", "b.bmp"}, // none: as asked
    };
    for (const auto &step : steps) {
        ::usleep(60 * 1000);
        // The answer is dropped on purpose: this lookup only gets the names remembered, so that a
        // change that goes unnoticed would show as an old answer in the next one.
        rtl::FindHostName(folder, step.asked);
        step.change();
        EXPECT_EQ(rtl::FindHostName(folder, step.asked), folder + "/" + step.found) << step.asked;
    }
}

// Each part of the path is matched on its own, so "C:\GLYPHS\NEW.BMP" gets the folder's real
// spelling while the new name stays as given. Below a missing folder nothing can be matched, and
// the rest is kept as written.
TEST_F(HostFile, StoredPathsResolveWithoutRegardToCase)
{
    for (const char *folder : {"/glyphs", "/glyphs/Sub", "/Both", "/both"})
        ::mkdir((DriveC() + folder).c_str(), 0755);
    for (const char *file : {"/glyphs/g001.bmp", "/glyphs/Sub/x.BMP", "/glyphs/A.bmp", "/glyphs/a.bmp"})
        WriteText(DriveC() + file, "");
    const struct {
        const char *system;
        const char *host;
    } cases[] = {
        {"C:\\GLYPHS\\G001.BMP", "/glyphs/g001.bmp"},
        {"c:\\glyphs\\g001.bmp", "/glyphs/g001.bmp"},
        {"C:\\Glyphs\\SUB\\X.bmp", "/glyphs/Sub/x.BMP"},
        {"C:\\glyphs\\A.bmp", "/glyphs/A.bmp"},  // the exact match wins
        {"C:\\glyphs\\a.bmp", "/glyphs/a.bmp"},
        {"C:\\BOTH", "/Both"},                   // none exact: the first in byte order
        {"C:\\both", "/both"},
        {"C:\\GLYPHS\\NEW.BMP", "/glyphs/NEW.BMP"}, // a new file keeps its spelling
        {"C:\\NOPE\\G001.BMP", "/NOPE/G001.BMP"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rtl::ToHostPath(c.system), DriveC() + c.host) << c.system;
    // The current folder must be kept in the host's spelling, not in the one passed to ChDir.
    rtl::ChDir("C:\\GLYPHS\\SUB");
    EXPECT_EQ(rtl::CurrentHostDir(), DriveC() + "/glyphs/Sub");
}

} // namespace
