/*
 * Turns the folders and files a user names into one ordered picture list without repeats. Files
 * whose names fail the mask and folders with no pictures are recorded, and paths that cannot be
 * used raise EError.
 */
#include "app/picture_selection.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "app/picture_listing.h"
#include "base/error.h"

namespace fs = std::filesystem;

std::string WithoutTrailingSeparators(std::string Path)
{
    // The size test keeps the root: "a//" becomes "a" and "//" becomes "/".
    while (Path.size() > 1 && Path.back() == '/')
        Path.pop_back();
    return Path;
}

std::string PathIn(const std::string& Folder, const std::string& Name)
{
    return Folder == "/" ? "/" + Name : Folder + "/" + Name;
}

TPictureSelection SelectPictures(const std::vector<std::string>& Paths, const std::string& Mask)
{
    TPictureSelection Selection;
    // Each picture by its absolute path, so that "a.jpg", "./a.jpg" and the
    // folder holding it name it once.
    std::set<std::string> Taken;
    // Pictures are compared by absolute, lexically normal path, or by Folder/Name when that cannot
    // be had. The first naming wins and keeps its place and Given.
    const auto Take = [&](const std::string& Folder, const std::string& Name, std::string Given, bool InFolder) {
        std::error_code Error;
        const fs::path Normal = fs::absolute(fs::path(Folder) / Name, Error).lexically_normal();
        std::string Absolute = Error ? PathIn(Folder, Name) : Normal.string();
        if (Taken.insert(Absolute).second)
            Selection.Pictures.push_back({Folder, Name, std::move(Given), std::move(Absolute), InFolder});
    };
    for (const std::string& Given : Paths) {
        const std::string Path = WithoutTrailingSeparators(Given);
        std::error_code Error;
        const fs::file_status Status = fs::status(Path, Error);
        // A missing path passes on to the "does not exist" message below. Any other status error
        // is raised at once.
        if (Error && Status.type() != fs::file_type::not_found)
            throw EError("cannot open \"" + Path + "\": " + Error.message());
        if (fs::is_regular_file(Status)) {
            const fs::path File(Path);
            if (MatchesMask(File.filename().string(), Mask))
                Take(File.has_parent_path() ? File.parent_path().string() : ".", File.filename().string(), Path, false);
            else
                Selection.NotPictures.push_back(Path);
            continue;
        }
        if (!fs::exists(Status))
            throw EError("\"" + Path + "\" does not exist");
        if (!fs::is_directory(Status))
            throw EError("\"" + Path + "\" is neither a folder nor a picture");
        const std::vector<std::string> Names = ListPictureFiles(Path, Mask);
        if (Names.empty())
            Selection.EmptyFolders.push_back(Path);
        for (const std::string& Name : Names)
            Take(Path, Name, PathIn(Path, Name), true);
    }
    return Selection;
}
