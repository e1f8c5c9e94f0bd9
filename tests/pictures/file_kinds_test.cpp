// Loading a listed picture that is no readable file by the time it is read: a
// FIFO, a folder, a file without read permission, a symbolic link loop. Each
// fails at once with a message naming the file and the reason; none hangs.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "pictures/errors.h"
#include "pictures/picture.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The load runs in a child, which is ended if it waits: a FIFO without a
// writer would block an opening that waits for one.
std::string LoadingMessage(const std::string& File)
{
    const TChildOutcome Outcome = RunInChild(
        [&] {
            // Root reads any file: the child gives up root so that the file's
            // permissions count.
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                return std::string("cannot give up root");
            TPicture Picture;
            try {
                LoadPictureFile(Picture, File);
            } catch (const EFOpenError& E) {
                return std::string(E.what());
            }
            return std::string("loaded");
        },
        10);
    return Outcome.TimedOut ? "hangs" : Outcome.Output;
}

TEST(LoadPictureFile, WhatIsNoReadableFileFailsAtOnceWithItsReason)
{
    TTempFolder Folder;
    fs::permissions(Folder.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    ASSERT_EQ(::mkfifo((Folder / "fifo.jpg").c_str(), 0644), 0);
    fs::create_directory(Folder / "folder.jpg");
    WriteBytes(Folder / "locked.bmp", BytesOf("BM"));
    fs::permissions(Folder / "locked.bmp", fs::perms::none);
    fs::create_symlink("loop.pcx", Folder / "loop.pcx");
    const struct {
        const char* Name;
        const char* Reason;
    } Cases[] = {
        {"fifo.jpg", "Not a regular file"},
        {"folder.jpg", "Is a directory"},
        {"locked.bmp", "Permission denied"},
        {"loop.pcx", "Too many levels of symbolic links"},
    };
    for (const auto& C : Cases) {
        const std::string File = Folder / C.Name;
        EXPECT_EQ(LoadingMessage(File), "Cannot open file \"" + File + "\". " + C.Reason);
    }
}

}  // namespace
