// kelvane-batch run as a user runs it, for the tests of the program: its
// arguments through the shell, its output caught in files of a scratch folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

struct TRun {
    int Status;  // the exit status; -1 when ended by a signal
    std::string Out;
    std::string Err;
};

inline TRun RunBatchProgram(const std::string& Arguments, const std::filesystem::path& Scratch)
{
    const std::filesystem::path Out = Scratch / "stdout.txt", Err = Scratch / "stderr.txt";
    const std::string Command = std::string("'") + KELVANE_BATCH_PROGRAM + "' " + Arguments + " >'" + Out.string() +
                                "' 2>'" + Err.string() + "' </dev/null";
    const int Raw = std::system(Command.c_str());
    const auto Read = [](const std::filesystem::path& P) {
        std::ifstream In(P);
        return std::string(std::istreambuf_iterator<char>(In), {});
    };
    return {WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1, Read(Out), Read(Err)};
}

// A path as one word of the shell.
inline std::string Quoted(const std::filesystem::path& P)
{
    return "'" + P.string() + "'";
}
