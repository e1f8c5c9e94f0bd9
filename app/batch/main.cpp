// kelvane-batch: "Make all pictures" without a window. Renders every picture
// of a folder with the options of the command line and writes it exactly as
// the window would: the same files, names, bytes, order and spray sequence.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#include "app/batch/batch_arguments.h"
#include "app/batch/folder_batch.h"
#include "app/batch/large_blocks.h"
#include "app/batch/progress_display.h"
#include "app/batch/terminal_text.h"
#include "app/batch_run.h"
#include "app/picture_listing.h"
#include "app/settings/window_options.h"
#include "app/workflow.h"
#include "kelvane_version.h"
#include "pictures/picture_formats.h"

namespace {

constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// Set by Ctrl-C: the picture in progress is finished, then the run stops.
std::atomic<bool> Interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void OnInterrupt(int)
{
    Interrupted.store(true);
    static const char Note[] = "\nkelvane-batch: finishing the picture in progress (Ctrl-C again to stop at once)\n";
    [[maybe_unused]] const ssize_t Ignored = write(STDERR_FILENO, Note, sizeof Note - 1);
}

// The first Ctrl-C asks for a stop after the picture in progress; the handler
// then gives way, so that a second one ends the program at once (a file being
// written is replaced only once complete, so none is left damaged).
void CatchInterrupt()
{
    struct sigaction Action = {};
    Action.sa_handler = OnInterrupt;
    Action.sa_flags = SA_RESETHAND;
    sigemptyset(&Action.sa_mask);
    sigaction(SIGINT, &Action, nullptr);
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
    struct sigaction Action = {};
    Action.sa_handler = OnResize;
    Action.sa_flags = SA_RESTART;
    sigemptyset(&Action.sa_mask);
    sigaction(SIGWINCH, &Action, nullptr);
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

// The folder as given, without trailing separators (the root stays "/").
std::string TrimFolder(std::string Folder)
{
    while (Folder.size() > 1 && Folder.back() == '/')
        Folder.pop_back();
    return Folder;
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
    TBatchArguments Args;
    try {
        const std::vector<std::string> Words(argv + 1, argv + argc);
        Args = ParseBatchArguments(Words);
        if (Args.WindowSettings)
            Args = ParseBatchArguments(Words, StoredWindowOptions("kelvane"));
    } catch (const EUsageError& E) {
        return Usage(E.what());
    }
    if (Args.Help) {
        std::fputs(BatchUsage().c_str(), stdout);
        return 0;
    }
    if (Args.Version) {
        std::printf("kelvane-batch %s\n", Kelvane::Version);
        return 0;
    }
    const std::string Folder = TrimFolder(Args.Folder);
    std::error_code Error;
    if (!std::filesystem::is_directory(Folder, Error))
        return Usage("\"" + Folder + "\" is not a folder");
    std::vector<std::string> Files;
    try {
        Files = ListPictureFiles(Folder, RemovePlatformFormats(PictureFormats().Mask()));
    } catch (const EError& E) {
        return Usage(E.what());
    }

    if (Files.empty())
        std::fprintf(stderr, "kelvane-batch: no pictures (BMP, JPEG, PCX) in \"%s\"\n", TerminalText(Folder).c_str());

    CatchInterrupt();
    // Past a file-size limit a write then fails with EFBIG and is reported as
    // any other failed write, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    KeepLargeBlocksBetweenPictures();
    TWorkflow Core;
    Core.SetDrawEnabled();
    const bool Terminal = isatty(STDOUT_FILENO) == 1;
    if (Terminal)
        WatchResize();
    int Columns = TerminalColumns(STDOUT_FILENO);
    TProgressDisplay Display(stdout, Terminal, [&Columns] {
        if (Resized.exchange(false))
            Columns = TerminalColumns(STDOUT_FILENO);
        return Columns;
    });
    TFolderBatch Host(Core, Folder, Files, Args.Options, Display, Interrupted);
    TBatchOutcome Outcome;
    try {
        Outcome = RunBatch(Host, Args.KeepGoing);
    } catch (const std::exception& E) {
        Display.Finish();
        const std::string Message = dynamic_cast<const std::bad_alloc*>(&E) ? "Out of memory" : E.what();
        std::fprintf(stderr, "kelvane-batch: %s/%s: %s\nStopped; the pictures after it were not processed.\n",
                     TerminalText(Folder).c_str(), TerminalText(Host.Selected()).c_str(),
                     TerminalText(Message).c_str());
        return ExitFailed;
    }
    Display.Finish();
    if (!Outcome.Failures.empty())
        std::fprintf(stderr, "kelvane-batch: %s\n", FailureReport(Outcome).c_str());
    if (Outcome.Stopped)
        std::fprintf(stderr, "kelvane-batch: stopped by Ctrl-C after %d of %zu pictures.\n",
                     Outcome.Written + int(Outcome.Failures.size()), Files.size());
    return Outcome.Failures.empty() && !Outcome.Stopped ? 0 : ExitFailed;
}
