/*
 * Forks a child to run a function, sending the child's output and error streams into a pipe. The
 * parent gathers the pipe until it closes or a deadline passes. The child leads its own process
 * group, so a timeout kills it together with anything it started.
 */
#include "tests/support/child_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

void WriteAll(int Fd, const std::string& Text)
{
    size_t Done = 0;
    while (Done < Text.size()) {
        const ssize_t N = ::write(Fd, Text.data() + Done, Text.size() - Done);
        if (N <= 0)
            return;
        Done += size_t(N);
    }
}

}  // namespace

TChildOutcome RunInChild(const std::function<std::string()>& Body, int Seconds)
{
    int Pipe[2];
    if (::pipe(Pipe) != 0)
        throw std::runtime_error("no pipe for a child process");
    // Empties stdio buffers before the fork, so text the parent had buffered cannot come out again
    // from the child's copy.
    std::fflush(nullptr);
    const pid_t Child = ::fork();
    if (Child < 0)
        throw std::runtime_error("no child process");
    // Both sides call setpgid, so the group exists before the parent may kill it, whichever
    // process runs first.
    if (Child == 0) {
        ::setpgid(0, 0);
        ::dup2(Pipe[1], STDOUT_FILENO);
        ::dup2(Pipe[1], STDERR_FILENO);
        ::close(Pipe[0]);
        ::close(Pipe[1]);
        int Status = 0;
        try {
            // Body's result follows whatever it printed itself.
            WriteAll(STDOUT_FILENO, Body());
        } catch (const std::exception& E) {
            WriteAll(STDOUT_FILENO, E.what());
            Status = 1;
        }
        ::_exit(Status);
    }
    ::setpgid(Child, Child);
    ::close(Pipe[1]);
    // The parent's write end is closed above, so read returns 0 once every copy held in the
    // child's group is closed.
    TChildOutcome Outcome;
    const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    for (;;) {
        const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(End - std::chrono::steady_clock::now());
        pollfd Wait{Pipe[0], POLLIN, 0};
        // Time left is cut to whole milliseconds, so under 1 ms counts as timed out, as does a
        // poll that finds nothing readable in time.
        if (Left.count() <= 0 || ::poll(&Wait, 1, int(Left.count())) == 0) {
            Outcome.TimedOut = true;
            ::kill(-Child, SIGKILL);
            break;
        }
        char Buffer[4096];
        const ssize_t N = ::read(Pipe[0], Buffer, sizeof Buffer);
        // End of file or an error ends gathering; waitpid then waits for the child to exit.
        if (N <= 0)
            break;
        Outcome.Output.append(Buffer, size_t(N));
    }
    ::close(Pipe[0]);
    ::waitpid(Child, &Outcome.Status, 0);
    return Outcome;
}
