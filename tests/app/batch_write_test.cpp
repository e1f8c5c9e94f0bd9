// kelvane-batch when its writes are cut short: by a file-size limit, by being
// killed at any moment, by a second run writing into the same folder. Every
// file in the output folder is a whole picture, and no temporary outlives the
// next run.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/corpus.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Starts kelvane-batch on Folder with a large box, so that each write takes
// a while; its output goes to Log. FileSizeLimit, when not 0, is the largest
// file it may write.
pid_t StartBatch(const fs::path& Folder, const fs::path& Log, rlim_t FileSizeLimit = 0)
{
    const pid_t Child = ::fork();
    if (Child != 0)
        return Child;
    const int Out = ::open(Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(Out, STDOUT_FILENO);
    ::dup2(Out, STDERR_FILENO);
    if (FileSizeLimit != 0) {
        const rlimit Limit{FileSizeLimit, FileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &Limit);
    }
    ::execl(KELVANE_BATCH_PROGRAM, "kelvane-batch", "--width", "2000", "--height", "1500", Folder.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
}

int WaitFor(pid_t Child)
{
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    return Status;
}

std::string ReadText(const fs::path& File)
{
    std::ifstream In(File);
    return {std::istreambuf_iterator<char>(In), {}};
}

// Eight pictures in three formats.
void FillFolder(const fs::path& Folder)
{
    for (const char* Copy : {"1", "2", "3"}) {
        fs::copy_file(Corpus("jpeg/c420_ladybird_96x60.jpg"), Folder / (std::string("l") + Copy + ".jpg"));
        fs::copy_file(Corpus("pcx/p8_netpbm_ladybird_100x60.pcx"), Folder / (std::string("p") + Copy + ".pcx"));
    }
    fs::copy_file(Corpus("bmp/photo/ladybird_99x75_8bit_netpbm.bmp"), Folder / "b1.bmp");
    fs::copy_file(Corpus("bmp/photo/garden_96x60_16bit_565_imagemagick.bmp"), Folder / "b2.bmp");
}

// What the output folder holds that is no whole JPEG file: a temporary, or a
// file that djpeg does not decode without a warning.
std::vector<std::string> NotWholePictures(const fs::path& Folder)
{
    std::vector<std::string> Bad;
    if (!fs::exists(Folder))
        return Bad;
    for (const auto& Entry : fs::directory_iterator(Folder)) {
        const std::string Command = "djpeg -outfile /dev/null '" + Entry.path().string() + "' 2>/dev/null";
        if (Entry.path().filename().string().starts_with(".kelvane-") || std::system(Command.c_str()) != 0)
            Bad.push_back(Entry.path().filename().string());
    }
    return Bad;
}

// Over the limit, a write fails with the system's reason like any other
// failed write: the run goes on, names the failures, ends with status 1
// rather than a signal, and leaves no temporary.
TEST(BatchWrites, AFileSizeLimitFailsTheWritesWithTheirCause)
{
    TTempFolder Root;
    const fs::path Folder = Root.Path() / "pictures";
    fs::create_directory(Folder);
    FillFolder(Folder);
    const int Status = WaitFor(StartBatch(Folder, Root / "log", 20000));
    const std::string Log = ReadText(Root / "log");
    ASSERT_TRUE(WIFEXITED(Status)) << "ended by signal " << WTERMSIG(Status);
    EXPECT_EQ(WEXITSTATUS(Status), 1);
    EXPECT_NE(Log.find("8 pictures could not be written"), std::string::npos) << Log;
    EXPECT_NE(Log.find("Cannot write the JPEG file \"" + (Folder / "jpg/l1.jpg").string() + "\". File too large"),
              std::string::npos)
        << Log;
    EXPECT_TRUE(fs::is_empty(Folder / "jpg"));
}

// Killed at any moment, a run leaves whole pictures only, and the next run
// removes whatever temporaries were left, also one planted before it.
TEST(BatchWrites, KilledRunsLeaveOnlyWholePictures)
{
    TTempFolder Root;
    const fs::path Folder = Root.Path() / "pictures";
    fs::create_directory(Folder);
    FillFolder(Folder);
    std::minstd_rand Delays(20240611);
    for (int Run = 0; Run < 6; ++Run) {
        const pid_t Child = StartBatch(Folder, Root / "log");
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + Delays() % 700));
        ::kill(Child, SIGKILL);
        WaitFor(Child);
        for (const std::string& Name : NotWholePictures(Folder / "jpg"))
            EXPECT_TRUE(Name.starts_with(".kelvane-")) << Name << " is damaged after kill " << Run;
    }
    fs::create_directories(Folder / "jpg");
    std::ofstream(Folder / "jpg/.kelvane-Stale1") << "left by a killed run";
    const int Status = WaitFor(StartBatch(Folder, Root / "log"));
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << ReadText(Root / "log");
    EXPECT_EQ(NotWholePictures(Folder / "jpg"), std::vector<std::string>{});
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder / "jpg"), {}), 8);
}

// Two runs on one folder at once write the same files side by side; neither
// removes the other's temporary, and every file comes out whole.
TEST(BatchWrites, TwoRunsOnOneFolderLeaveOnlyWholePictures)
{
    TTempFolder Root;
    const fs::path Folder = Root.Path() / "pictures";
    fs::create_directory(Folder);
    FillFolder(Folder);
    const pid_t First = StartBatch(Folder, Root / "first");
    const pid_t Second = StartBatch(Folder, Root / "second");
    const int FirstStatus = WaitFor(First), SecondStatus = WaitFor(Second);
    EXPECT_TRUE(WIFEXITED(FirstStatus) && WEXITSTATUS(FirstStatus) == 0) << ReadText(Root / "first");
    EXPECT_TRUE(WIFEXITED(SecondStatus) && WEXITSTATUS(SecondStatus) == 0) << ReadText(Root / "second");
    EXPECT_EQ(NotWholePictures(Folder / "jpg"), std::vector<std::string>{});
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder / "jpg"), {}), 8);
}

}  // namespace
