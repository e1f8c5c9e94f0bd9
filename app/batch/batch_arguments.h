// The command line of kelvane-batch:
//   kelvane-batch [options] FOLDER|PICTURE...
// Every option of the window's controls, with the defaults of the window's
// first run, and the options of the run itself. Values may follow as the
// next argument or after "=".
#pragma once

#include <string>
#include <vector>

#include "app/geometry.h"
#include "base/error.h"

// A command line that cannot be carried out; exit status 2.
class EUsageError : public EError {
public:
    using EError::EError;
};

struct TBatchArguments {
    TScaleOptions Options;  // box, side priority, effects, JPEG or BMP and quality
    std::vector<std::string> Paths;  // the folders and pictures, in the order given
    bool KeepGoing = false;
    int Jobs = 0;                 // pictures at once; 0 for one per processor the process may use
    std::string Output;           // the folder for every result; empty for each folder's jpg or bmp
    bool SkipExisting = false;    // leave outputs newer than their sources
    bool WindowSettings = false;  // start from the options the window stored
    bool Help = false;
    bool Version = false;
};

// Raises EUsageError with a message naming the offending argument. Does not
// look at the paths. The options start from Start and the arguments change
// them.
TBatchArguments ParseBatchArguments(const std::vector<std::string>& Args, const TScaleOptions& Start = {});

// The text of --help.
std::string BatchUsage();
