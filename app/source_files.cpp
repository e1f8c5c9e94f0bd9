/*
 * Records source pictures by the device and inode that stat reports. It refuses a target path that
 * resolves to one of them.
 */
#include "app/source_files.h"

#include <sys/stat.h>

#include "app/picture_not_written.h"

void TSourceFiles::Add(const std::string& Path)
{
    struct stat Info {};
    if (stat(Path.c_str(), &Info) == 0)
        FFiles.try_emplace({Info.st_dev, Info.st_ino}, Path);
}

void TSourceFiles::CheckNotASource(const std::string& Target) const
{
    struct stat Info {};
    // With no sources, Target is not examined at all.
    if (FFiles.empty() || stat(Target.c_str(), &Info) != 0)
        return;
    const auto Source = FFiles.find({Info.st_dev, Info.st_ino});
    if (Source == FFiles.end())
        return;
    const std::string& Path = Source->second;
    const std::string What = Path == Target ? "\" is the source picture \"" + Path + "\""
                                            : "\" is the same file as the source picture \"" + Path + "\"";
    throw EPictureNotWritten("Not written: its result \"" + Target + What + ", which is kept as it is");
}
