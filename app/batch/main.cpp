// kelvane-batch: "Make all pictures" without a window. Renders every picture
// of the folders given with the options of the command line and writes it
// exactly as the window would: the same files, names, bytes, order and spray
// sequence, on any number of threads.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#include "app/batch/batch_arguments.h"
#include "app/batch/batch_pictures.h"
#include "app/batch/folder_batch.h"
#include "app/large_blocks.h"
#include "app/picture_selection.h"
#include "app/batch/parallel_batch.h"
#include "app/batch/progress_display.h"
#include "app/batch/terminal_text.h"
#include "app/batch_run.h"
#include "app/settings/window_options.h"
#include "base/error.h"
#include "kelvane_version.h"
#include "pixel/engine_threads.h"

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// Set by Ctrl-C: the pictures in progress are finished, then the run stops.
std::atomic<bool> Interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void OnInterrupt(int)
{
    Interrupted.store(true);
    static const char Note[] = "\nkelvane-batch: finishing the pictures in progress (Ctrl-C again to stop at once)\n";
    [[maybe_unused]] const ssize_t Ignored = write(STDERR_FILENO, Note, sizeof Note - 1);
}

// Handler runs on Signal, with Flags as sigaction takes them.
void Handle(int Signal, void (*Handler)(int), int Flags)
{
    struct sigaction Action = {};
    Action.sa_handler = Handler;
    Action.sa_flags = Flags;
    sigemptyset(&Action.sa_mask);
    sigaction(Signal, &Action, nullptr);
}

// The first Ctrl-C asks for a stop after the pictures in progress; the handler
// then gives way, so that a second one ends the program at once (a file being
// written is replaced only once complete, so none is left damaged).
void CatchInterrupt()
{
    Handle(SIGINT, OnInterrupt, SA_RESETHAND);
}

// Set when the terminal's size changes: the progress line asks its width again.
std::atomic<bool> Resized{false};

extern "C" void OnResize(int)
{
    Resized.store(true);
}

// Interrupted system calls go on, so that a resize never fails a write.
void WatchResize()
{
    Handle(SIGWINCH, OnResize, SA_RESTART);
}

// The width of the terminal on Fd in columns; 0 when it cannot be told.
int TerminalColumns(int Fd)
{
    winsize Size = {};
    return ioctl(Fd, TIOCGWINSZ, &Size) == 0 ? Size.ws_col : 0;
}

int Usage(const std::string& Message)
{
    std::fprintf(stderr, "kelvane-batch: %s\nTry \"kelvane-batch --help\".\n", TerminalText(Message).c_str());
    return ExitUsage;
}

// The report of the pictures not written, their names and messages shown as
// on the terminal.
std::string FailureReport(TBatchOutcome Outcome)
{
    for (TBatchNote& Failure : Outcome.Failures) {
        Failure.File = TerminalText(Failure.File);
        Failure.Message = TerminalText(Failure.Message);
    }
    return Outcome.Report();
}

}  // namespace

int main(int argc, char** argv)
{
    // Standard output closed early ("kelvane-batch DIR | head -1") makes a
    // write fail with EPIPE instead of ending the program: the progress
    // display then stops writing there, and the pictures are still made.
    std::signal(SIGPIPE, SIG_IGN);
    TBatchArguments Args;
    std::vector<TBatchPicture> Pictures;
    try {
        const std::vector<std::string> Words(argv + 1, argv + argc);
        Args = ParseBatchArguments(Words);
        if (Args.WindowSettings) {
            const TWindowSettings Stored = StoredWindowSettings("kelvane");
            Args = ParseBatchArguments(Words, Stored.Options);
            // --output and --skip-existing given here go over the stored ones.
            if (Args.Output.empty())
                Args.Output = Stored.OutputDir;
            Args.SkipExisting = Args.SkipExisting || Stored.SkipExisting;
        }
        if (Args.Help) {
            std::fputs(BatchUsage().c_str(), stdout);
            return 0;
        }
        if (Args.Version) {
            std::printf("kelvane-batch %s\n", Kelvane::Version);
            return 0;
        }
        Pictures = ListPictures(Args);
    } catch (const EUsageError& E) {
        return Usage(E.what());
    }
    if (!Args.Output.empty()) {
        std::error_code Error;
        std::filesystem::create_directories(WithoutTrailingSeparators(Args.Output), Error);
        if (Error && !std::filesystem::is_directory(WithoutTrailingSeparators(Args.Output))) {
            std::fprintf(stderr, "kelvane-batch: cannot create folder \"%s\": %s\n",
                         TerminalText(Args.Output).c_str(), TerminalText(Error.message()).c_str());
            return ExitFailed;
        }
    }
    if (Args.SkipExisting)
        MarkUpToDate(Pictures);

    CatchInterrupt();
    // Past a file-size limit a write then fails with EFBIG and is reported as
    // any other failed write, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    KeepLargeBlocksBetweenPictures();
    const bool Terminal = isatty(STDOUT_FILENO) == 1;
    if (Terminal)
        WatchResize();
    int Columns = TerminalColumns(STDOUT_FILENO);
    TProgressDisplay Display(stdout, Terminal, [&Columns] {
        if (Resized.exchange(false))
            Columns = TerminalColumns(STDOUT_FILENO);
        return Columns;
    });
    WarnOfSharedOutputs(Pictures, Display);

    const int Jobs = std::min<size_t>(Args.Jobs > 0 ? size_t(Args.Jobs) : size_t(EngineThreads()), Pictures.size());
    TBatchOutcome Outcome;
    try {
        if (Jobs > 1) {
            TParallelBatch Host(Pictures, Args.Options, Display, Interrupted, Jobs);
            RunBatch(Host, Args.KeepGoing, Outcome);
        } else {
            TFolderBatch Host(Pictures, Args.Options, Display, Interrupted);
            RunBatch(Host, Args.KeepGoing, Outcome);
        }
    } catch (const std::exception& E) {
        Display.Finish();
        const std::string Message = UserMessage(E);
        const std::string Where = Outcome.Position > 0 ? Pictures[size_t(Outcome.Position) - 1].Path() : "";
        std::fprintf(stderr, "kelvane-batch: %s\nStopped; the pictures after it were not processed.\n",
                     FileErrorReport(TerminalText(Where), TerminalText(Message)).c_str());
        return ExitFailed;
    }
    Display.Finish();
    if (!Outcome.Failures.empty())
        std::fprintf(stderr, "kelvane-batch: %s\n", FailureReport(Outcome).c_str());
    if (Outcome.Stopped)
        std::fprintf(stderr, "kelvane-batch: stopped by Ctrl-C after %d of %zu pictures.\n",
                     Outcome.Written + int(Outcome.Failures.size()), Pictures.size());
    // The status tells of the pictures alone: progress lines that no one read
    // any more are no failure of the run.
    return Outcome.Failures.empty() && !Outcome.Stopped ? 0 : ExitFailed;
}
