#include <gtest/gtest.h>

#include <sys/stat.h>

#include <span>
#include <string>
#include <vector>

#include "base/replace_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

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

}  // namespace
