// A file replaced by rename is still the user's file: its group in a setgid
// folder, its extended attributes, and no access list from the folder's
// default that it did not have.
#include "platform/rtl/hostfile.h"
#include "tests/platform/rtl/hostfile_fixture.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using namespace hostfiletests;
using support::ReadText;
using support::WriteText;

// An access list as the kernel stores it: a version, then (tag, perm, id).
std::string AccessList(std::initializer_list<std::array<uint32_t, 3>> entries)
{
    // The first four bytes are the version, 2 with its low byte first. Eight bytes follow for each
    // entry, so the five entries used below make 4 + 5 * 8 = 44 bytes.
    std::string blob(4, '\0');
    blob[0] = 2;
    for (const auto &[tag, perm, id] : entries) {
        const uint16_t head[] = {static_cast<uint16_t>(tag), static_cast<uint16_t>(perm)};
        blob.append(reinterpret_cast<const char *>(head), sizeof head);
        blob.append(reinterpret_cast<const char *>(&id), sizeof id);
    }
    return blob;
}

// Stands in the id field of entries that name no particular user: owner, owning group, mask and
// others.
constexpr uint32_t kNoId = 0xffffffff;

TEST_F(HostFile, InASetgidFolderTheFileKeepsItsOwnGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving the folder another group needs the superuser";
    ASSERT_EQ(::chown(WinDir().c_str(), 0, 100), 0);
    // With the setgid bit set, a file made in the folder starts in group 100. That holds for the
    // test's own file too, which is why it is moved to group 0 explicitly.
    ASSERT_EQ(::chmod(WinDir().c_str(), 02775), 0);
    WriteText(Path(), "old");
    ASSERT_EQ(::chown(Path().c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(Path().c_str(), 0660), 0);
    // Taken before the save, because an in-place write would keep the group by itself and prove
    // nothing. A changed inode shows that the kept group was put on a new file.
    const ino_t inode = Stat(Path()).st_ino;
    rtl::ReplaceHostFile(Path(), "new");
    const struct stat info = Stat(Path());
    EXPECT_EQ(ReadText(Path()), "new");
    EXPECT_EQ(info.st_gid, 0u) << "the folder's group would let its members write the host's settings";
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_NE(info.st_ino, inode) << "replaced by rename, not in place";
}

TEST_F(HostFile, UserAttributesAreKept)
{
    WriteText(Path(), "old");
    const std::string value = "the host's own";
    if (::setxattr(Path().c_str(), "user.host.note", value.data(), value.size(), 0) != 0)
        GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
    rtl::ReplaceHostFile(Path(), "new");
    // The attribute is stored without a terminator; the zeroed buffer supplies one for the string
    // comparison.
    char kept[64] = {};
    EXPECT_EQ(::getxattr(Path().c_str(), "user.host.note", kept, sizeof kept), static_cast<ssize_t>(value.size()));
    EXPECT_EQ(std::string(kept), value);
    EXPECT_EQ(ReadText(Path()), "new");
}

TEST_F(HostFile, AFileWithAnAccessListKeepsIt)
{
    WriteText(Path(), "old");
    // user::rw- user:65534:rw- group::r-- mask::rw- other::r--
    const std::string blob = AccessList(
        {{0x01, 6, kNoId}, {0x02, 6, 65534}, {0x04, 4, kNoId}, {0x10, 6, kNoId}, {0x20, 4, kNoId}});
    if (::setxattr(Path().c_str(), "system.posix_acl_access", blob.data(), blob.size(), 0) != 0)
        GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
    // Read only after the list is set, since setting it changes the mode: the group bits now show
    // the mask, rw-, and not the group's own r--, giving 0664.
    const mode_t mode = Stat(Path()).st_mode & 07777;
    rtl::ReplaceHostFile(Path(), "new");
    EXPECT_EQ(ReadText(Path()), "new");
    // Sixteen spare bytes, room for two more entries, let a list that grew be read and compared
    // instead of failing for lack of space.
    std::string kept(blob.size() + 16, '\0');
    const ssize_t size = ::getxattr(Path().c_str(), "system.posix_acl_access", kept.data(), kept.size());
    ASSERT_GT(size, 0);
    kept.resize(static_cast<std::size_t>(size));
    EXPECT_EQ(kept, blob);
    EXPECT_EQ(Stat(Path()).st_mode & 07777, mode);
}

TEST_F(HostFile, AFolderDefaultAccessListDoesNotOpenAPrivateFile)
{
    WriteText(Path(), "old");
    ASSERT_EQ(::chmod(Path().c_str(), 0600), 0);
    // user::rwx user:65534:rwx group::r-x mask::rwx other::r-x, for new files.
    const std::string defaults = AccessList(
        {{0x01, 7, kNoId}, {0x02, 7, 65534}, {0x04, 5, kNoId}, {0x10, 7, kNoId}, {0x20, 5, kNoId}});
    // Set after the old file was written, so that file has no list, while a new file made beside
    // it inherits one.
    if (::setxattr(WinDir().c_str(), "system.posix_acl_default", defaults.data(), defaults.size(), 0) != 0)
        GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
    rtl::ReplaceHostFile(Path(), "new");
    EXPECT_EQ(ReadText(Path()), "new");
    // A size of 0 only asks how long the attribute is; a negative result means there is none.
    EXPECT_LT(::getxattr(Path().c_str(), "system.posix_acl_access", nullptr, 0), 0) << "user 65534 gained access";
    EXPECT_EQ(Stat(Path()).st_mode & 07777, 0600u);
}

} // namespace
