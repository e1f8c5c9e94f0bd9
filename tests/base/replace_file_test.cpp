#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/replace_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The settings file stays readable by its owner only; picture files get the
// permissions of any newly created file.
TEST(ReplaceFileAtomically, ReplacesTheFileWithTheChosenAccessAndNoTemporary)
{
    struct Case {
        TFileAccess Access;
        mode_t Mode;
    };
    for (const Case C : {Case{TFileAccess::Owner, 0600}, Case{TFileAccess::Default, 0644}}) {
        TTempFolder Folder;
        WriteBytes(Folder / "a.bin", BytesOf("old contents"));
        const std::vector<uint8_t> New = BytesOf("new");
        const mode_t Mask = ::umask(022);
        ReplaceFileAtomically(Folder / "a.bin", std::as_bytes(std::span(New)), C.Access);
        ::umask(Mask);
        EXPECT_EQ(ReadBytes(Folder / "a.bin"), New);
        struct stat Info {};
        ASSERT_EQ(::stat((Folder / "a.bin").c_str(), &Info), 0);
        EXPECT_EQ(Info.st_mode & 0777, C.Mode);
        EXPECT_EQ(Folder.Files(), std::vector<std::string>{"a.bin"});
    }
}

// The temporary's name is short whatever the target's: a name of the longest
// length a folder holds is written too.
TEST(ReplaceFileAtomically, WritesTheLongestNameAFolderHolds)
{
    TTempFolder Folder;
    const std::string Name(255, 'n');
    const std::vector<uint8_t> Bytes = BytesOf("long");
    ReplaceFileAtomically(Folder / Name, std::as_bytes(std::span(Bytes)), TFileAccess::Default);
    EXPECT_EQ(ReadBytes(Folder / Name), Bytes);
    EXPECT_EQ(Folder.Files(), std::vector<std::string>{Name});
}

// A write going on holds its temporary locked; one left by a killed program
// holds no lock. A write removes the latter only, and nothing else that
// merely looks like a temporary.
TEST(ReplaceFileAtomically, RemovesTemporariesOfDeadWritesAndKeepsThoseOfLiveOnes)
{
    TTempFolder Folder;
    for (const char* Name : {".kelvane-Dead01", ".kelvane-Live01", ".kelvane-short", ".kelvane-Dead01.jpg", "a.jpg.Dead02"})
        WriteBytes(Folder / Name, BytesOf("left over"));
    fs::create_directory(Folder.Path() / ".kelvane-Dir001");
    const int Live = ::open((Folder / ".kelvane-Live01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(Live, 0);
    ASSERT_EQ(::flock(Live, LOCK_EX), 0);
    const std::vector<uint8_t> Bytes = BytesOf("new");
    ReplaceFileAtomically(Folder / "a.jpg", std::as_bytes(std::span(Bytes)), TFileAccess::Default);
    EXPECT_EQ(Folder.Files(), (std::vector<std::string>{".kelvane-Dead01.jpg", ".kelvane-Dir001", ".kelvane-Live01",
                                                        ".kelvane-short", "a.jpg", "a.jpg.Dead02"}));
    // Its program has ended: the next write removes it.
    ::close(Live);
    ReplaceFileAtomically(Folder / "b.jpg", std::as_bytes(std::span(Bytes)), TFileAccess::Default);
    EXPECT_EQ(Folder.Files(), (std::vector<std::string>{".kelvane-Dead01.jpg", ".kelvane-Dir001", ".kelvane-short",
                                                        "a.jpg", "a.jpg.Dead02", "b.jpg"}));
}

}  // namespace
