// One picture of a kelvane-batch run: the folder it is listed in, its name
// there, and how the run's lines name it.
#pragma once

#include <string>

struct TBatchPicture {
    std::string Folder;  // as given, without trailing separators; a picture file's own folder ("." for none)
    std::string Name;    // the file's name in the folder
    std::string Shown;   // the name in lines and reports: Name for a single folder's picture, else the path given
    std::string OutputFolder;  // where its result goes: Folder/jpg, Folder/bmp, or the folder of --output
    std::string Output;        // its result's path in OutputFolder
    bool UpToDate = false;     // its result is kept as it is: neither rendered nor written

    std::string Path() const { return Folder + "/" + Name; }
};
