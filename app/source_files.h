// The files a run takes its pictures from, known by device and inode, so that
// no result is ever written over one of them: not under its own name (a
// result folder that is the pictures' folder), nor under another (a hard link
// or a symbolic link to it).
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <utility>

class TSourceFiles {
public:
    TSourceFiles() = default;
    // The one picture Path.
    explicit TSourceFiles(const std::string& Path) { Add(Path); }

    // Takes the file at Path (its links followed) as it is now; a file that
    // is not there or cannot be examined is left out, since nothing of it
    // can be lost.
    void Add(const std::string& Path);

    // Raises EPictureNotWritten naming Target and the source it is, when the
    // file at Target (its links followed) is now one of the sources; a
    // target that is not there is none.
    void CheckNotASource(const std::string& Target) const;

private:
    std::map<std::pair<dev_t, ino_t>, std::string> FFiles;  // the path each was taken from
};
