/*
 * Turns the command-line words first into flags and paths, then into the place the window starts.
 * ParseWindowArguments sorts the words. OwnOptions picks the two-dash words before "--" without
 * judging them. StartPlaceOf checks one path against the file system, or hands several to
 * SelectPictures. Either way, any EError from listing becomes EWindowUsage, so a bad path gets the
 * command line's exit status.
 */
#include "app/window/window_arguments.h"

#include <filesystem>
#include <system_error>

#include "app/picture_listing.h"
#include "app/picture_selection.h"
#include "pictures/picture_formats.h"

namespace fs = std::filesystem;

namespace {

bool IsOption(const std::string& Word)
{
    // A lone "-" is taken as a path, since an option needs more than one character.
    return Word.size() > 1 && Word[0] == '-';
}

}  // namespace

TWindowArguments ParseWindowArguments(const std::vector<std::string>& Words)
{
    TWindowArguments Args;
    bool OptionsEnded = false;
    for (const std::string& Word : Words) {
        // After "--" every word is a path, even one with a dash; "-- --help" gives the path
        // "--help".
        if (OptionsEnded || !IsOption(Word)) {
            Args.Paths.push_back(Word);
        } else if (Word == "--")
            OptionsEnded = true;
        else if (Word == "--help")
            Args.Help = true;
        else if (Word == "--version")
            Args.Version = true;
        else
            throw EWindowUsage("unknown option \"" + Word + "\"");
    }
    return Args;
}

std::vector<std::string> OwnOptions(const std::vector<std::string>& Words)
{
    std::vector<std::string> Own;
    for (const std::string& Word : Words) {
        if (Word == "--")
            break;
        if (Word.starts_with("--"))
            Own.push_back(Word);
    }
    return Own;
}

TStartPlace StartPlaceOf(const std::string& Path, const std::string& Mask)
{
    std::error_code Error;
    const fs::file_status Status = fs::status(Path, Error);
    // A missing path sets Error too; it is left to the exists check below so that it gets its own
    // message.
    if (Error && Status.type() != fs::file_type::not_found)
        throw EWindowUsage("cannot open \"" + Path + "\": " + Error.message());
    if (!fs::exists(Status))
        throw EWindowUsage("\"" + Path + "\" does not exist");
    TStartPlace Place;
    const fs::path Given(Path);
    if (fs::is_directory(Status)) {
        Place.Folder = Path;
    } else if (fs::is_regular_file(Status) && MatchesMask(Given.filename().string(), Mask)) {
        // A bare name such as "a.png" has no parent path, so the folder becomes "." rather than
        // empty.
        Place.Folder = Given.has_parent_path() ? Given.parent_path().string() : ".";
        Place.Picture = Given.filename().string();
    } else {
        throw EWindowUsage("\"" + Path + "\" is neither a folder nor a picture (" + PictureFormats().Kinds() + ")");
    }
    try {
        // The listing is dropped. The call only proves that the folder can be listed, so a failure
        // shows as a usage error before the window opens.
        ListPictureFiles(Place.Folder, Mask);
    } catch (const EError& E) {
        throw EWindowUsage(E.what());
    }
    return Place;
}

TStartPlace StartPlaceOf(const std::vector<std::string>& Paths, const std::string& Mask)
{
    // A single path keeps the folder start with the picture selected; only two or more make a
    // selection.
    if (Paths.size() == 1)
        return StartPlaceOf(Paths.front(), Mask);
    TPictureSelection Chosen;
    try {
        Chosen = SelectPictures(Paths, Mask);
    } catch (const EError& E) {
        throw EWindowUsage(E.what());
    }
    if (Chosen.Pictures.empty())
        throw EWindowUsage("none of the " + std::to_string(Paths.size()) + " paths given is or holds a picture (" +
                           PictureFormats().Kinds() + ")");
    TStartPlace Place;
    for (const TSelectedPicture& Picture : Chosen.Pictures)
        Place.Selection.push_back(Picture.Absolute);
    // Folder follows the first chosen picture, so "/a/b/c.png" gives "/a/b".
    Place.Folder = fs::path(Place.Selection.front()).parent_path().string();
    return Place;
}

std::string WindowUsage()
{
    return "Usage: kelvane [FOLDER | PICTURE | PATH PATH...]\n"
           "Scales pictures (" + PictureFormats().Kinds() + ") into a box,\n"
           "one at a time or a whole folder, in a window.\n"
           "\n"
           "  FOLDER        open this folder instead of the one kept from the last run\n"
           "  PICTURE       open the picture's folder with the picture selected\n"
           "  PATH PATH...  list just these pictures and the pictures of these folders\n"
           "  --help        show this text\n"
           "  --version     show the version\n"
           "\n"
           "Exit status: 0 when the window was closed, 2 for a bad command line.\n";
}
