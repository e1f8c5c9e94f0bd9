#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "base/regular_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

// The reason a failed read gives, or "" when the whole file was read.
std::string ReadingFault(const TRegularFile& File)
{
    std::vector<std::byte> Buffer(size_t(File.Info.st_size));
    try {
        CheckUnchanged(File, ReadFromFile(File, Buffer));
    } catch (const std::system_error& Error) {
        return Error.code().message();
    }
    return "";
}

// A file that another program truncates, grows or rewrites between its opening
// and the end of its reading is not taken for what was opened.
TEST(OpenRegularFile, AFileChangedWhileReadIsNoticed)
{
    const struct {
        const char* Change;
        std::function<void(const std::string&)> Make;
    } Cases[] = {
        {"none", [](const std::string&) {}},
        {"truncated", [](const std::string& F) { std::filesystem::resize_file(F, 4); }},
        {"grown", [](const std::string& F) { std::filesystem::resize_file(F, 100); }},
        {"rewritten in place", [](const std::string& F) { WriteBytes(F, BytesOf("a different text")); }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Change);
        TTempFolder Folder;
        const std::string File = Folder / "a.bmp";
        WriteBytes(File, BytesOf("the original one"));
        // An old time, so that a rewrite within the same clock tick shows.
        const timespec Old[2] = {{946684800, 0}, {946684800, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, File.c_str(), Old, 0), 0);
        const TRegularFile Opened = OpenRegularFile(File);
        C.Make(File);
        EXPECT_EQ(ReadingFault(Opened), std::string(C.Change) == "none" ? "" : "Changed while it was read");
    }
}

}  // namespace
