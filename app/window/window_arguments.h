// The command line of the window:
//   kelvane [--help | --version] [--] [FOLDER | PICTURE | PATH PATH...]
// FOLDER opens that folder for this start in place of the stored one;
// PICTURE opens the picture's folder with the picture selected; several
// pictures or folders (as a file manager passes a selection) open a list of
// just those pictures, a folder standing for its pictures. The
// toolkit's own options (one dash, such as -platform or -session) are taken
// out by the toolkit; the program's own have two dashes.
#pragma once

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
    std::vector<std::string> Paths;  // the folders and pictures as given
};

// Raises EWindowUsage naming the offending word: an unknown option. Does
// not look at the paths.
TWindowArguments ParseWindowArguments(const std::vector<std::string>& Words);

// The words of the program's own options (two dashes) before a "--": those
// that need an answer before the toolkit starts.
std::vector<std::string> OwnOptions(const std::vector<std::string>& Words);

// Where the window starts.
struct TStartPlace {
    std::string Folder;   // the folder the list shows
    std::string Picture;  // the name (without folder) of the file to select; empty: the first
    // A selection: the pictures the list shows in place of Folder's (their
    // absolute paths, each once, in the order given); Folder is then the
    // first one's. Empty for a folder's list.
    std::vector<std::string> Selection;
};

// The place Path names: a folder, or a file whose name Mask matches (a picture
// of the list) in its folder. Raises EWindowUsage when Path does not exist,
// is neither, or its folder cannot be read.
TStartPlace StartPlaceOf(const std::string& Path, const std::string& Mask);

// The place Paths name: one path as above; several, the selection of the
// pictures among them (a folder's every picture, a file that is no picture
// left out). Raises EWindowUsage when a path does not exist, is neither a
// folder nor a file, or a folder cannot be read, or when no picture is left.
TStartPlace StartPlaceOf(const std::vector<std::string>& Paths, const std::string& Mask);

// The text of --help.
std::string WindowUsage();
