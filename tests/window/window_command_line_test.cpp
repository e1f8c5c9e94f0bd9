// The window's command line: what it asks for, the place a folder or picture
// names, and the program's answers and exit status.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/window/window_arguments.h"
#include "kelvane_version.h"
#include "pictures/picture_formats.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const std::string Mask = RemovePlatformFormats(PictureFormats().Mask());

using TWords = std::vector<std::string>;

TEST(WindowCommandLine, Parsing)
{
    struct TCase {
        TWords Words;
        bool Help, Version;
        TWords Paths;
    };
    const TCase Cases[] = {
        {{}, false, false, {}},
        {{"pics"}, false, false, {"pics"}},
        {{"--help"}, true, false, {}},
        {{"--version", "a.bmp"}, false, true, {"a.bmp"}},
        {{"a b.jpg", "c.png", "pics"}, false, false, {"a b.jpg", "c.png", "pics"}},
        // After "--" every word is a path, and "-" alone is one anyway.
        {{"--", "--help"}, false, false, {"--help"}},
        {{"-"}, false, false, {"-"}},
    };
    for (const TCase& C : Cases) {
        TWindowArguments Args = ParseWindowArguments(C.Words);
        EXPECT_EQ(Args.Help, C.Help) << testing::PrintToString(C.Words);
        EXPECT_EQ(Args.Version, C.Version) << testing::PrintToString(C.Words);
        EXPECT_EQ(Args.Paths, C.Paths) << testing::PrintToString(C.Words);
    }

    const std::pair<TWords, std::string> Refused[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option \"-x\""},
    };
    for (const auto& [Words, Message] : Refused) {
        try {
            ParseWindowArguments(Words);
            ADD_FAILURE() << "accepted " << testing::PrintToString(Words);
        } catch (const EWindowUsage& E) {
            EXPECT_EQ(E.what(), Message);
        }
    }

    // Before the toolkit has taken its own options (one dash) out, only the
    // program's own are looked at.
    EXPECT_EQ(OwnOptions({"-platform", "offscreen", "--version", "pics", "--", "--help"}), TWords{"--version"});
}

TEST(WindowCommandLine, TheStartPlaceOfAFolderOrAPicture)
{
    TTempFolder Temp;
    const fs::path Pics = Temp.Path() / "pics";
    fs::create_directories(Pics);
    std::ofstream(Pics / "A.BMP") << "x";
    std::ofstream(Pics / "b.webp") << "x";
    std::ofstream(Pics / "notes.txt") << "x";

    TStartPlace Folder = StartPlaceOf(Pics.string(), Mask);
    EXPECT_EQ(Folder.Folder, Pics.string());
    EXPECT_EQ(Folder.Picture, "");

    TStartPlace Picture = StartPlaceOf((Pics / "A.BMP").string(), Mask);
    EXPECT_EQ(Picture.Folder, Pics.string());
    EXPECT_EQ(Picture.Picture, "A.BMP");
    EXPECT_EQ(StartPlaceOf((Pics / "b.webp").string(), Mask).Picture, "b.webp");

    // A picture named without a folder lies in the current one.
    const fs::path Saved = fs::current_path();
    fs::current_path(Pics);
    TStartPlace Here = StartPlaceOf("A.BMP", Mask);
    fs::current_path(Saved);
    EXPECT_EQ(Here.Folder, ".");
    EXPECT_EQ(Here.Picture, "A.BMP");

    const std::pair<fs::path, std::string> Refused[] = {
        {Pics / "gone", "\"" + (Pics / "gone").string() + "\" does not exist"},
        {Pics / "notes.txt",
         "\"" + (Pics / "notes.txt").string() +
             "\" is neither a folder nor a picture (AVIF, BMP, GIF, HEIF, JPEG, PCX, PNG, TIFF, WebP)"},
    };
    for (const auto& [Path, Message] : Refused) {
        try {
            StartPlaceOf(Path.string(), Mask);
            ADD_FAILURE() << "accepted " << Path;
        } catch (const EWindowUsage& E) {
            EXPECT_EQ(E.what(), Message);
        }
    }
}

// Several paths: the pictures among them and in the folders among them, each
// once, by absolute path; a file that is no picture is left out, a path that
// does not exist refused, and so is a selection without a picture.
TEST(WindowCommandLine, TheSelectionOfSeveralPaths)
{
    TTempFolder Temp;
    const fs::path Pics = Temp.Path() / "pics", More = Temp.Path() / "more pics";
    fs::create_directories(Pics);
    fs::create_directories(More);
    for (const fs::path& File : {Pics / "b 1.bmp", Pics / "a.png", Pics / "notes.txt", More / "x.gif", More / "w.jpg"})
        std::ofstream(File) << "x";

    const fs::path Saved = fs::current_path();
    fs::current_path(Pics);
    const TStartPlace Place = StartPlaceOf({"b 1.bmp", "notes.txt", "./b 1.bmp", More.string() + "/", "a.png",
                                            (More / "w.jpg").string()},
                                           Mask);
    fs::current_path(Saved);
    EXPECT_EQ(Place.Folder, Pics.string());
    EXPECT_EQ(Place.Picture, "");
    EXPECT_EQ(Place.Selection,
              (TWords{(Pics / "b 1.bmp").string(), (More / "w.jpg").string(), (More / "x.gif").string(),
                      (Pics / "a.png").string()}));
    // One path keeps its own meaning: a picture opens its folder.
    EXPECT_TRUE(StartPlaceOf(TWords{(Pics / "a.png").string()}, Mask).Selection.empty());

    const std::pair<TWords, std::string> Refused[] = {
        {{(Pics / "a.png").string(), (Pics / "gone.png").string()}, "\"" + (Pics / "gone.png").string() + "\" does not exist"},
        {{(Pics / "notes.txt").string(), (Pics / "notes.txt").string()},
         "none of the 2 paths given is or holds a picture (AVIF, BMP, GIF, HEIF, JPEG, PCX, PNG, TIFF, WebP)"},
    };
    for (const auto& [Paths, Message] : Refused) {
        try {
            StartPlaceOf(Paths, Mask);
            ADD_FAILURE() << "accepted " << testing::PrintToString(Paths);
        } catch (const EWindowUsage& E) {
            EXPECT_EQ(E.what(), Message);
        }
    }
}

struct TRun {
    int Status;
    std::string Out;
    std::string Err;
};

// Runs the window program with Arguments and the environment settings
// Environment, its window (if any) on the offscreen platform.
TRun RunKelvane(const std::string& Environment, const std::string& Arguments, const fs::path& Scratch)
{
    const fs::path Out = Scratch / "stdout.txt", Err = Scratch / "stderr.txt";
    const std::string Command = "env " + Environment + " '" KELVANE_PROGRAM "' " + Arguments + " >'" + Out.string() +
                                "' 2>'" + Err.string() + "' </dev/null";
    const int Raw = std::system(Command.c_str());
    const auto Read = [](const fs::path& P) {
        std::ifstream In(P);
        return std::string(std::istreambuf_iterator<char>(In), {});
    };
    return {WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1, Read(Out), Read(Err)};
}

TEST(WindowCommandLine, TheProgramAnswersAndRefuses)
{
    TTempFolder Temp;
    // Help and version need no display.
    const std::string NoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";
    TRun Help = RunKelvane(NoDisplay, "--help", Temp.Path());
    EXPECT_EQ(Help.Status, 0);
    EXPECT_EQ(Help.Out, WindowUsage());
    EXPECT_EQ(Help.Err, "");
    TRun Version = RunKelvane(NoDisplay, "--version", Temp.Path());
    EXPECT_EQ(Version.Status, 0);
    EXPECT_EQ(Version.Out, std::string("kelvane ") + Kelvane::Version + "\n");

    TRun Unknown = RunKelvane(NoDisplay, "--bogus", Temp.Path());
    EXPECT_EQ(Unknown.Status, 2);
    EXPECT_EQ(Unknown.Err, "kelvane: unknown option \"--bogus\"\nTry \"kelvane --help\".\n");

    const std::string Gone = (Temp.Path() / "gone").string();
    TRun Missing = RunKelvane("QT_QPA_PLATFORM=offscreen", "'" + Gone + "'", Temp.Path());
    EXPECT_EQ(Missing.Status, 2);
    // The toolkit may have a word of its own on standard error.
    const std::string Refusal = "kelvane: \"" + Gone + "\" does not exist\nTry \"kelvane --help\".\n";
    EXPECT_NE(Missing.Err.find(Refusal), std::string::npos) << Missing.Err;
    EXPECT_EQ(Missing.Out, "");
}

}  // namespace
