// kelvane-batch as a user runs it: on a folder of real pictures it writes
// exactly the files that the workflow core writes when driven as the window
// drives "Make all pictures"; a bad command line writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/batch/batch_arguments.h"
#include "app/output.h"
#include "tests/app/batch_program.h"
#include "app/picture_listing.h"
#include "app/load_picture.h"
#include "app/render_picture.h"
#include "pictures/picture_formats.h"
#include "pixel/random.h"
#include "tests/app/workflow_fixture.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"
#include "kelvane_version.h"

namespace {

namespace fs = std::filesystem;

// Pictures of the corpus in several formats; "lb.bmp" and "lb.jpg" share an
// output name, so the later one in the list order must win.
void FillFolder(const fs::path& Folder)
{
    const std::pair<const char*, const char*> Files[] = {
        {"jpeg/c420_ladybird_96x60.jpg", "c420_ladybird_96x60.jpg"},
        {"jpeg/UPPER_EXT_LADYBIRD_99X75.JPG", "UPPER_EXT_LADYBIRD_99X75.JPG"},
        {"jpeg/gray_dune_96x60.jpg", "gray_dune_96x60.jpg"},
        {"bmp/photo/ladybird_99x75_8bit_netpbm.bmp", "lb.bmp"},
        {"jpeg/c444_garden_96x60.jpg", "lb.jpg"},
        {"bmp/photo/garden_96x60_16bit_565_imagemagick.bmp", "garden565.bmp"},
        {"pcx/p16_netpbm_ladybird_99x75.pcx", "p16.pcx"},
        {"pcx/p8_netpbm_ladybird_100x60.pcx", "p8.pcx"},
    };
    for (const auto& [From, To] : Files) {
        fs::copy_file(Corpus(From), Folder / To);
        fs::permissions(Folder / To, fs::perms::owner_read | fs::perms::owner_write);
    }
    std::ofstream(Folder / "notes.txt") << "not a picture";
}

std::string Mask() { return RemovePlatformFormats(PictureFormats().Mask()); }

// "Make all pictures" with the window's steps, on the core alone.
void MakeAllAsTheWindowDoes(const fs::path& Folder, const TScaleOptions& Options)
{
    RandSeed = 0;
    for (const std::string& Name : ListPictureFiles(Folder.string(), Mask())) {
        TPicture Preview = RenderPicture(LoadPicture((Folder / Name).string(), Options), Options).Preview;
        MakePicture(Preview, Folder.string(), Name, ResultFormat(Options), Options.Quality);
    }
}

// Every file below Folder by its relative name, with its bytes.
std::map<std::string, std::vector<uint8_t>> Contents(const fs::path& Folder)
{
    std::map<std::string, std::vector<uint8_t>> Files;
    if (!fs::exists(Folder))
        return Files;
    for (const auto& Entry : fs::directory_iterator(Folder))
        Files[Entry.path().filename().string()] = ReadBytes(Entry.path());
    return Files;
}

class BatchTool : public testing::Test {
protected:
    BatchTool()
    {
        fs::create_directories(Root.Path() / "core");
        fs::create_directories(Root.Path() / "tool");
        FillFolder(Root.Path() / "core");
        FillFolder(Root.Path() / "tool");
    }
    fs::path CoreFolder() const { return Root.Path() / "core"; }
    fs::path ToolFolder() const { return Root.Path() / "tool"; }
    void InterruptAfterFirstLine(const char* Jobs, int MostLines);

    TTempFolder Root;
};

TEST_F(BatchTool, DefaultRunWritesTheWindowsJpegFiles)
{
    MakeAllAsTheWindowDoes(CoreFolder(), BoxOptions(120, 90));
    const TRun Run = RunBatchProgram("--width 120 --height 90 " + Quoted(ToolFolder()), Root.Path());
    EXPECT_EQ(Run.Status, 0) << Run.Err;
    const auto Expected = Contents(CoreFolder() / "jpg");
    EXPECT_EQ(Expected.size(), 7u);
    EXPECT_EQ(Contents(ToolFolder() / "jpg"), Expected);
    // Not a terminal: one line per picture.
    EXPECT_EQ(std::count(Run.Out.begin(), Run.Out.end(), '\n'), 8) << Run.Out;
}

TEST_F(BatchTool, EveryOptionGivesTheWindowsBmpFiles)
{
    TScaleOptions O = BoxOptions(70, 50);
    O.SidePriority = 1;
    O.Center = false;
    O.Sharpness = -2;
    O.Spray = 4;
    O.Gray = true;
    O.Flop = true;
    O.Rotation = 2;
    O.Jpg = false;
    MakeAllAsTheWindowDoes(CoreFolder(), O);
    const TRun Run = RunBatchProgram("--width=70 --height 50 --priority M --no-center --sharpness -2 --spray 4 "
                                     "--gray --flop --rotate 90cw --bmp " +
                                         Quoted(ToolFolder()),
                                     Root.Path());
    EXPECT_EQ(Run.Status, 0) << Run.Err;
    const auto Expected = Contents(CoreFolder() / "bmp");
    EXPECT_EQ(Expected.size(), 7u);
    EXPECT_EQ(Contents(ToolFolder() / "bmp"), Expected);
}

TEST_F(BatchTool, FitTileAndQualityReachTheWrite)
{
    TScaleOptions O = BoxOptions(200, 150);
    O.Fit = true;
    O.Tile = true;
    O.Filter = false;
    O.Flip = true;
    O.Quality = 30;
    MakeAllAsTheWindowDoes(CoreFolder(), O);
    const TRun Run = RunBatchProgram(
        "--width 200 --height 150 --fit --tile --no-filter --flip --quality 30 " + Quoted(ToolFolder()), Root.Path());
    EXPECT_EQ(Run.Status, 0) << Run.Err;
    EXPECT_EQ(Contents(ToolFolder() / "jpg"), Contents(CoreFolder() / "jpg"));
}

TEST_F(BatchTool, BadCommandLinesExitWithTwoAndWriteNothing)
{
    const std::string Folder = Quoted(ToolFolder());
    for (const std::string& Arguments :
         {"--width 0 " + Folder, "--quality 101 " + Folder, "--rotate 45 " + Folder, "--colour " + Folder,
         std::string(""), Quoted(Root.Path() / "missing"), Quoted(ToolFolder() / "lb.bmp") + " " + Quoted(Root.Path() / "missing"),
         Folder + " " + Quoted(Root.Path() / "missing"), std::string("/dev/null")}) {
        const TRun Run = RunBatchProgram(Arguments, Root.Path());
        EXPECT_EQ(Run.Status, 2) << Arguments;
        EXPECT_NE(Run.Err.find("kelvane-batch: "), std::string::npos) << Arguments;
    }
    EXPECT_FALSE(fs::exists(ToolFolder() / "jpg"));
    EXPECT_FALSE(fs::exists(ToolFolder() / "bmp"));
}

// A web folder of PNG, WebP and GIF pictures, written in each result format
// with the window's bytes; transparency lies over the background chosen.
TEST_F(BatchTool, WebFolderGivesTheWindowsFilesInEveryFormat)
{
    const char* const Web[] = {"png/rgba8_netpbm_ladybird_99x75.png", "png/pal8_trns_netpbm_ladybird_99x75.png",
                               "webp/alpha_lossy_garden_96x60.webp", "gif/animated_ladybird_32x24.gif"};
    for (const char* Format : {"jpeg", "png", "webp"}) {
        SCOPED_TRACE(Format);
        const fs::path Core = Root.Path() / (std::string("web-core-") + Format);
        const fs::path Tool = Root.Path() / (std::string("web-tool-") + Format);
        for (const fs::path& Folder : {Core, Tool}) {
            fs::create_directory(Folder);
            for (const char* File : Web)
                fs::copy_file(Corpus(File), Folder / fs::path(File).filename());
        }
        const std::string Arguments = "--width 120 --height 90 --background 3080c0 --format " + std::string(Format);
        TScaleOptions Options = BoxOptions(120, 90);
        Options.Background = 0x3080C0;
        SetResultFormat(Options, ResultFormat(ParseBatchArguments({"--format", Format, "d"}).Options));
        MakeAllAsTheWindowDoes(Core, Options);
        const TRun Run = RunBatchProgram(Arguments + " " + Quoted(Tool), Root.Path());
        EXPECT_EQ(Run.Status, 0) << Run.Err;
        const std::string Subfolder = ResultExtension(ResultFormat(Options));
        const auto Expected = Contents(Core / Subfolder);
        EXPECT_EQ(Expected.size(), 4u);
        EXPECT_EQ(Contents(Tool / Subfolder), Expected);
        EXPECT_NE(Run.Err.find("animated_ladybird_32x24.gif: "), std::string::npos) << Run.Err;
    }
}

// Picture files given alone or beside folders: each picture once, its result
// where its folder's results go (or into --output), a file that is no
// picture noted and left out. A folder's pictures are named with the folder
// when the run has several paths, a file as it was given.
TEST_F(BatchTool, PictureFilesAndFoldersMixedWriteEachPictureOnce)
{
    MakeAllAsTheWindowDoes(CoreFolder(), BoxOptions(120, 90));
    const fs::path Other = Root.Path() / "other pics";
    fs::create_directory(Other);
    fs::copy_file(Corpus("pcx/p8_netpbm_ladybird_100x60.pcx"), Other / "with space.pcx");
    const TRun Run = RunBatchProgram("--width 120 --height 90 " + Quoted(ToolFolder() / "p16.pcx") + " " +
                                         Quoted(ToolFolder() / "lb.jpg") + " " + Quoted(ToolFolder() / "notes.txt") +
                                         " " + Quoted(ToolFolder() / "." / "p16.pcx") + " " + Quoted(Other) + " " +
                                         Quoted(Other / "with space.pcx"),
                                     Root.Path());
    EXPECT_EQ(Run.Status, 0) << Run.Err;
    const auto Core = Contents(CoreFolder() / "jpg");
    EXPECT_EQ(Contents(ToolFolder() / "jpg"),
              (std::map<std::string, std::vector<uint8_t>>{{"p16.jpg", Core.at("p16.jpg")}, {"lb.jpg", Core.at("lb.jpg")}}));
    EXPECT_EQ(Contents(Other / "jpg"), (std::map<std::string, std::vector<uint8_t>>{{"with space.jpg", Core.at("p8.jpg")}}));
    EXPECT_NE(Run.Err.find("notes.txt\" is not a picture"), std::string::npos) << Run.Err;
    // Three pictures, each on its line.
    EXPECT_EQ(std::count(Run.Out.begin(), Run.Out.end(), '\n'), 3) << Run.Out;
    EXPECT_NE(Run.Out.find((Other / "with space.pcx").string()), std::string::npos) << Run.Out;

    const fs::path Output = Root.Path() / "out";
    const TRun Into = RunBatchProgram("--width 120 --height 90 --output " + Quoted(Output) + " " +
                                          Quoted(ToolFolder() / "p16.pcx"),
                                      Root.Path());
    EXPECT_EQ(Into.Status, 0) << Into.Err;
    EXPECT_EQ(Contents(Output), (std::map<std::string, std::vector<uint8_t>>{{"p16.jpg", Core.at("p16.jpg")}}));
}

TEST_F(BatchTool, FolderWithoutPicturesIsNotedAndSucceeds)
{
    const fs::path Empty = Root.Path() / "empty";
    fs::create_directory(Empty);
    std::ofstream(Empty / "notes.txt") << "not a picture";
    const TRun Run = RunBatchProgram(Quoted(Empty), Root.Path());
    EXPECT_EQ(Run.Status, 0);
    EXPECT_NE(Run.Err.find("no pictures (AVIF, BMP, GIF, HEIF, JPEG, PCX, PNG, TIFF, WebP)"), std::string::npos) << Run.Err;
    EXPECT_FALSE(fs::exists(Empty / "jpg"));
}

TEST_F(BatchTool, HelpAndVersionExitWithZero)
{
    EXPECT_EQ(RunBatchProgram("--help", Root.Path()).Status, 0);
    const TRun Short = RunBatchProgram("-h", Root.Path());
    EXPECT_EQ(Short.Status, 0);
    EXPECT_EQ(Short.Out, RunBatchProgram("--help", Root.Path()).Out);
    EXPECT_NE(Short.Out.find("  -h, --help "), std::string::npos) << Short.Out;
    const TRun Version = RunBatchProgram("--version", Root.Path());
    EXPECT_EQ(Version.Status, 0);
    EXPECT_EQ(Version.Out, std::string("kelvane-batch ") + Kelvane::Version + "\n");
}

TEST_F(BatchTool, PictureThatCannotBeLoadedStopsTheRunUnlessKeepingGoing)
{
    // "m_broken.bmp" sorts between the ladybird files and "p16.pcx".
    std::ofstream(ToolFolder() / "m_broken.bmp") << "BM broken";
    TRun Run = RunBatchProgram(Quoted(ToolFolder()), Root.Path());
    EXPECT_EQ(Run.Status, 1);
    EXPECT_NE(Run.Err.find("m_broken.bmp"), std::string::npos) << Run.Err;
    auto Written = Contents(ToolFolder() / "jpg");
    EXPECT_EQ(Written.count("lb.jpg"), 1u);
    EXPECT_EQ(Written.count("p16.jpg"), 0u);

    Run = RunBatchProgram("--keep-going " + Quoted(ToolFolder()), Root.Path());
    EXPECT_EQ(Run.Status, 1);
    EXPECT_NE(Run.Err.find("m_broken.bmp"), std::string::npos) << Run.Err;
    Written = Contents(ToolFolder() / "jpg");
    EXPECT_EQ(Written.size(), 7u);
}

TEST_F(BatchTool, UnwritableOutputFolderFailsEveryJpegAndGoesOn)
{
    std::ofstream(ToolFolder() / "jpg") << "in the way";
    const TRun Run = RunBatchProgram(Quoted(ToolFolder()), Root.Path());
    EXPECT_EQ(Run.Status, 1);
    EXPECT_NE(Run.Err.find("8 pictures could not be written"), std::string::npos) << Run.Err;
}

// Ctrl-C once the first picture is written: the pictures in progress are
// finished, the rest is left, and the status says the run did not complete.
// The signal comes a moment after the line, when the run may have taken up
// one picture more: one or two in progress with one job, and up to three
// with two jobs (two held at a time, and one taken up meanwhile).
TEST_F(BatchTool, InterruptFinishesThePicturesInProgressThenStops)
{
    for (const auto& [Jobs, MostLines] : {std::pair{"1", 3}, std::pair{"2", 5}}) {
        fs::remove_all(ToolFolder() / "jpg");
        InterruptAfterFirstLine(Jobs, MostLines);
    }
}

void BatchTool::InterruptAfterFirstLine(const char* Jobs, int MostLines)
{
    int Out[2];
    ASSERT_EQ(pipe(Out), 0);
    const std::string Folder = ToolFolder().string();
    const pid_t Pid = fork();
    ASSERT_GE(Pid, 0);
    if (Pid == 0) {
        dup2(Out[1], STDOUT_FILENO);
        const int Null = open("/dev/null", O_WRONLY);
        dup2(Null, STDERR_FILENO);
        close(Out[0]);
        execl(KELVANE_BATCH_PROGRAM, "kelvane-batch", "--jobs", Jobs, "--width", "2000", "--height", "1500",
              Folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(Out[1]);
    std::string Printed;
    char C;
    while (read(Out[0], &C, 1) == 1) {
        Printed += C;
        if (C == '\n' && std::count(Printed.begin(), Printed.end(), '\n') == 1)
            kill(Pid, SIGINT);
    }
    close(Out[0]);
    int Status = 0;
    ASSERT_EQ(waitpid(Pid, &Status, 0), Pid);
    ASSERT_TRUE(WIFEXITED(Status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(Status), 1);
    const auto Lines = std::count(Printed.begin(), Printed.end(), '\n');
    EXPECT_GE(Lines, 1) << Jobs;
    EXPECT_LE(Lines, MostLines) << Jobs << ": " << Printed;
    EXPECT_EQ(Contents(ToolFolder() / "jpg").size(), size_t(Lines)) << Jobs;
    for (const auto& [Name, Bytes] : Contents(ToolFolder() / "jpg"))
        EXPECT_TRUE(Bytes.size() > 4 && Bytes[Bytes.size() - 2] == 0xFF && Bytes.back() == 0xD9) << Name;
}

// Standard output a pipe that no one reads (its read end closed before the
// run, as "| head -1" leaves it once the first line is read), with SIGPIPE
// at its default: every picture is still written, the warning still reaches
// the error stream, and the status is that of a run that wrote them all.
TEST_F(BatchTool, OutputPipeClosedEarlyEndsNoRun)
{
    MakeAllAsTheWindowDoes(CoreFolder(), BoxOptions(120, 90));
    for (const char* Jobs : {"1", "2"}) {
        fs::remove_all(ToolFolder() / "jpg");
        int Out[2];
        ASSERT_EQ(pipe(Out), 0);
        close(Out[0]);
        const std::string Folder = ToolFolder().string(), Err = (Root.Path() / "stderr.txt").string();
        const pid_t Pid = fork();
        ASSERT_GE(Pid, 0);
        if (Pid == 0) {
            std::signal(SIGPIPE, SIG_DFL);
            dup2(Out[1], STDOUT_FILENO);
            dup2(open(Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
            execl(KELVANE_BATCH_PROGRAM, "kelvane-batch", "--jobs", Jobs, "--width", "120", "--height", "90",
                  Folder.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(Out[1]);
        int Status = 0;
        ASSERT_EQ(waitpid(Pid, &Status, 0), Pid);
        ASSERT_TRUE(WIFEXITED(Status)) << Jobs << ": ended by signal " << WTERMSIG(Status);
        EXPECT_EQ(WEXITSTATUS(Status), 0) << Jobs;
        EXPECT_EQ(Contents(ToolFolder() / "jpg"), Contents(CoreFolder() / "jpg")) << Jobs;
        std::ifstream In(Err);
        const std::string Errors(std::istreambuf_iterator<char>(In), {});
        EXPECT_NE(Errors.find("kelvane-batch: warning: " + (ToolFolder() / "lb.jpg").string() + ": writes"),
                  std::string::npos)
            << Errors;
    }
}

// A 1x3 picture in a 1x1 box, not centred, side priority N: the result is 0
// pixels wide and there is no picture to write. The picture is named with
// the writer's message, the next one is written, with either writer and
// whether or not the run keeps going, and the status says not all were.
TEST_F(BatchTool, PictureWithoutPixelsIsReportedAndTheRunGoesOn)
{
    const fs::path Folder = Root.Path() / "thin";
    fs::create_directory(Folder);
    PhotoLike(1, 3, 1).SaveToFile((Folder / "a.bmp").string());
    PhotoLike(4, 4, 2).SaveToFile((Folder / "b.bmp").string());
    for (const std::string Writer : {"--bmp ", ""}) {
        for (const std::string KeepGoing : {"", "--keep-going "}) {
            const std::string Arguments = "--width 1 --height 1 --no-center --priority N " + Writer + KeepGoing;
            const TRun Run = RunBatchProgram(Arguments + Quoted(Folder), Root.Path());
            const std::string Sub = Writer.empty() ? "jpg" : "bmp";
            EXPECT_EQ(Run.Status, 1) << Arguments;
            EXPECT_NE(Run.Err.find("1 picture could not be written:\na.bmp: There is no picture to write\n"),
                      std::string::npos)
                << Arguments << Run.Err;
            EXPECT_EQ(Contents(Folder / Sub).count("b." + Sub), 1u) << Arguments;
            EXPECT_EQ(Contents(Folder / Sub).count("a." + Sub), 0u) << Arguments;
            fs::remove_all(Folder / Sub);
        }
    }
}

// A JPEG file cut short is written as far as it could be read, with a warning
// line naming it and giving libjpeg's message: the corpus's file, and one cut
// here. The run counts as a success.
TEST_F(BatchTool, DamagedJpegIsWrittenWithAWarningLine)
{
    const fs::path Folder = Root.Path() / "damaged";
    fs::create_directory(Folder);
    fs::copy_file(Corpus("jpeg/c420_ladybird_96x60_truncated.jpg"), Folder / "corpus.jpg");
    const std::vector<uint8_t> Whole = ReadBytes(Corpus("jpeg/c420_q100_yellowflower_96x60.jpg"));
    WriteBytes(Folder / "here.jpg", std::vector<uint8_t>(Whole.begin(), Whole.begin() + Whole.size() * 2 / 3));
    fs::copy_file(Corpus("jpeg/c444_garden_96x60.jpg"), Folder / "whole.jpg");
    const TRun Run = RunBatchProgram("--bmp " + Quoted(Folder), Root.Path());
    EXPECT_EQ(Run.Status, 0) << Run.Err;
    for (const char* Name : {"corpus.jpg", "here.jpg"})
        EXPECT_NE(Run.Err.find("kelvane-batch: warning: " + (Folder / Name).string() +
                               ": Premature end of JPEG file\n"),
                  std::string::npos)
            << Run.Err;
    EXPECT_EQ(Run.Err.find("whole.jpg"), std::string::npos) << Run.Err;
    EXPECT_EQ(Contents(Folder / "bmp").size(), 3u);
}

// An empty BMP file, text named .jpg and a JPEG file with junk before each of
// its 43 restart markers: each takes a line or two that say what is wrong in
// words, naming the file, one job at a time or several.
TEST_F(BatchTool, EachBadFileTakesALineOrTwoInWords)
{
    const fs::path Folder = Root.Path() / "bad";
    fs::create_directory(Folder);
    fs::copy_file(Corpus("jpeg/empty_0bytes.bmp"), Folder / "empty.bmp");
    fs::copy_file(Corpus("jpeg/crst3b_444_ladybird_99x75_junk.jpg"), Folder / "junk.jpg");
    fs::copy_file(Corpus("jpeg/text_named.jpg"), Folder / "text.jpg");
    const std::string Junk = "kelvane-batch: warning: " + (Folder / "junk.jpg").string() + ": ";
    for (const char* Jobs : {"1", "3"}) {
        const TRun Run =
            RunBatchProgram("--keep-going --jobs " + std::string(Jobs) + " " + Quoted(Folder), Root.Path());
        EXPECT_EQ(Run.Status, 1) << Jobs;
        EXPECT_EQ(Run.Err, Junk + "Corrupt JPEG data: 9 extraneous bytes before marker 0xd0\n" + Junk +
                               "and 42 more warnings\n"
                               "kelvane-batch: 2 pictures could not be written:\n"
                               "empty.bmp: JPEG error #42: Empty input file\n"
                               "text.jpg: JPEG error #53: Not a JPEG file: starts with 0x6a 0x75\n")
            << Jobs;
        EXPECT_EQ(Contents(Folder / "jpg").size(), 1u) << Jobs;
        fs::remove_all(Folder / "jpg");
    }
}

// Names that would retitle and clear the terminal and split lines are printed
// with their control characters escaped, on every line that names them.
TEST_F(BatchTool, ControlCharactersInNamesReachNoTerminal)
{
    const fs::path Folder = Root.Path() / "hostile";
    fs::create_directory(Folder);
    const std::string Odd = "\033]0;owned\007\033[2J\n";
    const std::string OddShown = "\\x1b]0;owned\\x07\\x1b[2J\\n";
    PhotoLike(8, 6, 1).SaveToFile((Folder / ("a" + Odd + ".bmp")).string());
    std::ofstream(Folder / ("b" + Odd + ".bmp")) << "BM broken";
    const TRun Run = RunBatchProgram("--keep-going " + Quoted(Folder), Root.Path());
    EXPECT_EQ(Run.Status, 1);
    EXPECT_EQ(Run.Out, "[ 50%] a" + OddShown + ".bmp -> " + Folder.string() + "/jpg/a" + OddShown + ".jpg\n");
    EXPECT_NE(Run.Err.find("\nb" + OddShown + ".bmp: "), std::string::npos) << Run.Err;
    for (const std::string& Text : {Run.Out, Run.Err})
        EXPECT_EQ(Text.find_first_of("\033\007"), std::string::npos) << Text;
}

}  // namespace
