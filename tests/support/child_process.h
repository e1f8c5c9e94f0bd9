// Running part of a test in a child process: a step that may hang, end by a
// signal, or change what the test process must keep (its mounts, its limits,
// its user), without taking the test program with it.
#pragma once

#include <functional>
#include <string>

struct TChildOutcome {
    bool TimedOut = false;  // ended by the test after Seconds
    int Status = 0;         // as waitpid gives it
    std::string Output;     // its standard output and error, then what Body gave
};

// Runs Body in a child process of its own process group, its standard output
// and error caught in Output, and kills the whole group when it is not done
// after Seconds. An exception leaving Body ends the child with status 1, its
// message in Output.
TChildOutcome RunInChild(const std::function<std::string()>& Body, int Seconds);
