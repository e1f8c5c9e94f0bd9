// A file's cost is bounded by what it holds. Every mutant of the corpus and
// every file named by the checks of sizes is loaded, rendered and written, or
// refused with a message, within a time and a peak of memory that no file so
// small may pass: 2 s of processor time and 512 MiB in the optimised build,
// 20 s and 2 GiB under the sanitizers. Each input runs in a child program of
// its own, whose processor time the system measures, and which tells its own
// peak of resident memory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "tests/fuzz/costly_inputs.h"
#include "tests/support/temp_folder.h"

namespace {

#if KELVANE_SANITIZED
constexpr double TimeLimit = 20.0;
constexpr int64_t MemoryLimit = int64_t(2) << 30;
#else
constexpr double TimeLimit = 2.0;
constexpr int64_t MemoryLimit = int64_t(512) << 20;
#endif

struct TCost {
    int Status = 0;  // the child's exit status, or minus the signal that ended it
    double Seconds = 0;
    int64_t PeakBytes = 0;
    std::string Output;  // what it printed: the message of a refusal
};

// Runs the child on File, with the photo options when Photo, catching its
// output. A runaway is stopped well past
// the limits: by the processor time it takes, by the time it runs, and, where
// no sanitizer needs vast address space, by the memory it maps.
TCost RunChild(const std::string& File, const std::string& Folder, bool Photo)
{
    int Pipe[2];
    if (::pipe2(Pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
    const std::string Program = KELVANE_COST_CHILD;
    char PhotoOption[] = "--photo";
    char* const Arguments[] = {const_cast<char*>(Program.c_str()), const_cast<char*>(File.c_str()),
                               const_cast<char*>(Folder.c_str()), Photo ? PhotoOption : nullptr, nullptr};
    pid_t Child = -1;
    const int Spawned = posix_spawn(&Child, Program.c_str(), &Actions, nullptr, Arguments, environ);
    posix_spawn_file_actions_destroy(&Actions);
    ::close(Pipe[1]);
    if (Spawned != 0) {
        ::close(Pipe[0]);
        throw std::runtime_error("cannot start " + Program);
    }
    const rlimit Processor{rlim_t(4 * TimeLimit), rlim_t(4 * TimeLimit)};
    ::prlimit(Child, RLIMIT_CPU, &Processor, nullptr);
    if (!KELVANE_SANITIZED) {
        const rlimit Mapped{rlim_t(8 * MemoryLimit), rlim_t(8 * MemoryLimit)};
        ::prlimit(Child, RLIMIT_AS, &Mapped, nullptr);
    }

    TCost Cost;
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(10 * TimeLimit);
    pollfd Wait{Pipe[0], POLLIN, 0};
    for (;;) {
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - std::chrono::steady_clock::now());
        if (Left.count() <= 0 || ::poll(&Wait, 1, int(Left.count())) == 0) {
            ::kill(Child, SIGKILL);
            break;
        }
        char Buffer[4096];
        const ssize_t N = ::read(Pipe[0], Buffer, sizeof Buffer);
        if (N <= 0)
            break;
        Cost.Output.append(Buffer, size_t(N));
    }
    ::close(Pipe[0]);
    int Status = 0;
    rusage Usage{};
    if (::wait4(Child, &Status, 0, &Usage) != Child)
        throw std::runtime_error("lost the child program");
    Cost.Status = WIFEXITED(Status) ? WEXITSTATUS(Status) : -WTERMSIG(Status);
    Cost.Seconds = double(Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec) +
                   double(Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e6;
    // The child's own peak when it could tell it, else the system's count,
    // which also holds this program's memory.
    const size_t Peak = Cost.Output.rfind("VmHWM:");
    Cost.PeakBytes = int64_t(Peak != std::string::npos ? std::stoll(Cost.Output.substr(Peak + 6)) : Usage.ru_maxrss) * 1024;
    return Cost;
}

// Runs inputs one after the other, checks each, and tells the dearest.
class TCostCheck {
public:
    void Check(const TCostlyInput& Input)
    {
        SCOPED_TRACE(Input.Name);
        const std::string File = FFolder / ("input." + Input.Extension);
        PutInput(Input, File);
        const TCost Cost = RunChild(File, FFolder.Path().string(), Input.Photo);
        // Written, or refused with a message; running out of memory or
        // crashing is neither.
        EXPECT_TRUE(Cost.Status == 0 || Cost.Status == 1) << "status " << Cost.Status << ": " << Cost.Output;
        EXPECT_LE(Cost.Seconds, TimeLimit);
        EXPECT_LE(Cost.PeakBytes, MemoryLimit);
        if (Input.Written) {
            EXPECT_EQ(Cost.Status, 0) << Cost.Output;
        }
        if (!Input.Message.empty()) {
            EXPECT_EQ(Cost.Status, 1);
            EXPECT_NE(Cost.Output.find(Input.Message), std::string::npos) << Cost.Output;
        }
        ++FCount;
        FWritten += Cost.Status == 0;
        if (Cost.Seconds > FMostSeconds) {
            FMostSeconds = Cost.Seconds;
            FSlowest = Input.Name;
        }
        if (Cost.PeakBytes > FMostBytes) {
            FMostBytes = Cost.PeakBytes;
            FLargest = Input.Name;
        }
    }

    int Count() const { return FCount; }

    // The figures, for the test's log.
    void Report() const
    {
        std::printf("%d inputs, %d written; most time %.3f s (%s); most memory %.1f MiB (%s)\n", FCount, FWritten,
                    FMostSeconds, FSlowest.c_str(), double(FMostBytes) / (1 << 20), FLargest.c_str());
    }

private:
    TTempFolder FFolder;
    int FCount = 0;
    int FWritten = 0;
    double FMostSeconds = 0;
    int64_t FMostBytes = 0;
    std::string FSlowest, FLargest;
};

TEST(BoundedCost, CorpusMutantsAreWrittenOrRefusedCheaply)
{
    TCostCheck Costs;
    ForEachCorpusMutant([&](const TCostlyInput& Input) { Costs.Check(Input); });
    EXPECT_GT(Costs.Count(), 1000);
    Costs.Report();
}

TEST(BoundedCost, NamedFilesAreWrittenOrRefusedCheaply)
{
    TCostCheck Costs;
    for (const TCostlyInput& Input : NamedCases())
        Costs.Check(Input);
    Costs.Report();
}

}  // namespace
