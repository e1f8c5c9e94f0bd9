/*
 * Checks WriteFileAtomically in two cases. A successful write leaves the whole file with the
 * permissions the umask allows and nothing else in the folder. A write over a folder fails with
 * EFCreateError, leaves the folder's contents as they were and leaves no temporary file behind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "pictures/atomic_write.h"
#include "pictures/errors.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(WriteFileAtomically, WritesTheWholeFileWithTheUsualPermissions)
{
    TTempFolder Folder;
    // The umask is fixed at 022 around the call, so the expected 0644 does not depend on the mask
    // the test run inherits; the old mask goes back at once so later tests see it.
    const mode_t Mask = ::umask(022);
    WriteFileAtomically(Folder / "a.bin", BytesOf("contents"));
    ::umask(Mask);
    EXPECT_EQ(ReadBytes(Folder / "a.bin"), BytesOf("contents"));
    struct stat Info {};
    ASSERT_EQ(::stat((Folder / "a.bin").c_str(), &Info), 0);
    EXPECT_EQ(Info.st_mode & 0777, 0644u);
    EXPECT_EQ(Folder.Files(), std::vector<std::string>{"a.bin"});
}

TEST(WriteFileAtomically, AFailedWriteLeavesWhatStoodThereAndNoTemporary)
{
    TTempFolder Folder;
    std::filesystem::create_directory(Folder / "taken");
    WriteBytes(Folder / "taken/inside", BytesOf("kept"));
    try {
        // The target is a folder holding a file, so the write must fail; the checks after the
        // catch show that the folder and its file survive.
        WriteFileAtomically(Folder / "taken", BytesOf("new"));
        ADD_FAILURE() << "wrote over a folder";
    } catch (const EFCreateError& E) {
        EXPECT_EQ(std::string(E.what()), "Cannot create file \"" + (Folder / "taken") + "\". Is a directory");
    }
    EXPECT_EQ(ReadBytes(Folder / "taken/inside"), BytesOf("kept"));
    EXPECT_EQ(Folder.Files(), std::vector<std::string>{"taken"});
}

}  // namespace
