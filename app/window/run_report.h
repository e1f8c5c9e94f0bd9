// The texts of the window's error reports: an error about one picture names
// its file, and the end of a "Make all pictures" run that did not write every
// picture says how far it came. The messages of the errors themselves are
// given word for word.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/batch_run.h"

// How a run of the window ended, beyond what the loop itself tells.
struct TRunEnd {
    std::string ListFolder;                  // the folder of the list that was run through
    std::vector<std::string> OutputFolders;  // the folders pictures were written into, in order
    std::optional<std::string> Error;        // the message of the error that ended the run at Outcome.Last
    int Skipped = 0;                         // pictures whose newer results were left ("Skip existing")
};

// The report of a run: the error that ended it (naming the file), the picture
// at which it ended early, how many pictures were written and where, how many
// newer results were left, how many were not taken up, the pictures it went
// past, and the pictures loaded from damaged data with the decoder's warnings
// (and those whose results left out part of their metadata), each picture
// once. Each list gives its first ten lines and counts the rest, so that
// the message fits on the screen. Empty when the run wrote every picture of
// its list and nothing was said about any.
std::string RunReport(const TBatchOutcome& Outcome, const TRunEnd& End);

// The run in one line for the status line: how many pictures were written
// and where, how many newer results were left and how many pictures were not
// written, and where a run that ended early stopped.
std::string RunStatus(const TBatchOutcome& Outcome, const TRunEnd& End);
