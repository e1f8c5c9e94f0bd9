// The command line of the window:
//   kelvane [--help | --version] [--] [FOLDER | PICTURE]
// FOLDER opens that folder for this start in place of the stored one;
// PICTURE opens the picture's folder with the picture selected. The
// toolkit's own options (one dash, such as -platform or -session) are taken
// out by the toolkit; the program's own have two dashes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/error.h"

// A command line that cannot be carried out; exit status 2.
class EWindowUsage : public EError {
public:
    using EError::EError;
};

struct TWindowArguments {
    bool Help = false;
    bool Version = false;
    std::optional<std::string> Path;  // the folder or picture as given
};

// Raises EWindowUsage naming the offending word: an unknown option, or a
// second path. Does not look at the path.
TWindowArguments ParseWindowArguments(const std::vector<std::string>& Words);

// The words of the program's own options (two dashes) before a "--": those
// that need an answer before the toolkit starts.
std::vector<std::string> OwnOptions(const std::vector<std::string>& Words);

// Where the window starts.
struct TStartPlace {
    std::string Folder;   // the folder the list shows
    std::string Picture;  // the name (without folder) of the file to select; empty: the first
};

// The place Path names: a folder, or a file whose name Mask matches (a picture
// of the list) in its folder. Raises EWindowUsage when Path does not exist,
// is neither, or its folder cannot be read.
TStartPlace StartPlaceOf(const std::string& Path, const std::string& Mask);

// The text of --help.
std::string WindowUsage();
