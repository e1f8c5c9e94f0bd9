// The decoded picture a loader keeps for the next load of the same file:
// a re-render after an option change gives exactly what a fresh load of the
// file gives, and a file that changed on disk is read again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <typeinfo>

#include "app/load_picture.h"
#include "app/render_picture.h"
#include "pictures/bitmap.h"
#include "pixel/errors.h"
#include "pixel/random.h"
#include "tests/app/workflow_fixture.h"
#include "tests/support/corpus.h"
#include "tests/support/file_bytes.h"
#include "tests/support/same_bitmap.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// One option change after another, as a user makes them in the window.
std::vector<TScaleOptions> OptionChanges()
{
    std::vector<TScaleOptions> Changes;
    Changes.push_back(BoxOptions(80, 60));
    TScaleOptions O = BoxOptions(200, 150);  // larger than every source: "Tile" enabled
    O.Tile = true;
    O.Filter = false;
    Changes.push_back(O);
    O = BoxOptions(64, 64);
    O.Gray = true;
    O.Rotation = 2;
    O.Sharpness = -2;
    Changes.push_back(O);
    O = BoxOptions(90, 40);
    O.Spray = 5;
    O.Flip = true;
    O.SidePriority = 1;
    O.Center = false;
    Changes.push_back(O);
    O = BoxOptions(70, 50);
    O.Fit = true;
    O.Flop = true;
    O.Rotation = 3;
    O.Sharpness = 4;
    Changes.push_back(O);
    return Changes;
}

// Everything a session gives the window and "Make Picture".
struct TShown {
    std::string Title;
    std::vector<std::string> Warnings;
    bool TileEnabled;
    bool Decoded;
    TRenderedPicture Rendered;
};

// Loads File with Loader and renders it as the window's session does.
TShown Session(TPictureLoader& Loader, const std::string& File, const TScaleOptions& Options)
{
    TLoadedPicture Loaded = Loader.Load(File, Options);
    return TShown{Loaded.Title(), Loaded.Warnings, Loaded.SmallerThanBox(Options), Loaded.Decoded,
                  RenderPicture(std::move(Loaded), Options)};
}

void ExpectSameSession(const TShown& Got, const TShown& Fresh, const std::string& Context)
{
    SCOPED_TRACE(Context);
    EXPECT_EQ(Got.Title, Fresh.Title);
    EXPECT_EQ(Got.Warnings, Fresh.Warnings);
    EXPECT_EQ(Got.TileEnabled, Fresh.TileEnabled);
    EXPECT_EQ(Got.Rendered.Geometry, Fresh.Rendered.Geometry);
    EXPECT_EQ(Bytes(Got.Rendered.Result), Bytes(Fresh.Rendered.Result));

    const TGraphic* GotGraphic = Got.Rendered.Preview.Graphic();
    const TGraphic* FreshGraphic = Fresh.Rendered.Preview.Graphic();
    ASSERT_NE(GotGraphic, nullptr);
    ASSERT_NE(FreshGraphic, nullptr);
    EXPECT_EQ(typeid(*GotGraphic), typeid(*FreshGraphic));
    SCOPED_TRACE("the preview");
    ExpectSameBitmap(dynamic_cast<const TBitmap&>(*GotGraphic), dynamic_cast<const TBitmap&>(*FreshGraphic));
}

// A window's session on File and a fresh one; RandSeed is the same for both.
class Reuse : public testing::Test {
protected:
    Reuse() { Loader.SetKeepDecoded(true); }

    const TShown& Click(const std::string& File, const TScaleOptions& Options)
    {
        RandSeed = 12345;
        Last.reset();
        Last.emplace(Session(Loader, File, Options));
        return *Last;
    }

    // The last session next to one of a loader that loads File afresh.
    void ExpectAsFresh(const std::string& File, const TScaleOptions& Options, const std::string& Context)
    {
        TPictureLoader Fresh;
        RandSeed = 12345;
        const TShown FreshSession = Session(Fresh, File, Options);
        EXPECT_TRUE(FreshSession.Decoded);
        ASSERT_TRUE(Last);
        ExpectSameSession(*Last, FreshSession, Context);
    }

    TTempFolder Folder;
    TPictureLoader Loader;
    std::optional<TShown> Last;
};

// A palette BMP, two PCX kinds, a gray and a colour JPEG and a damaged one,
// a palette and a transparent PNG, a WebP with alpha, an animated GIF (with
// its warning) and a damaged JPEG last.
const char* const Files[] = {
    "bmp/photo/ladybird_99x75_8bit_netpbm.bmp", "bmp/suite/g/pal4.bmp",         "pcx/p8_netpbm_ladybird_100x60.pcx",
    "pcx/p16_netpbm_ladybird_99x75.pcx",        "jpeg/gray_ladybird_99x75.jpg", "jpeg/c420_ladybird_99x75.jpg",
    "png/pal8_netpbm_ladybird_99x75.png",       "png/rgba8_netpbm_ladybird_99x75.png",
    "webp/alpha_lossy_garden_96x60.webp",       "gif/animated_ladybird_32x24.gif",
    "jpeg/c420_ladybird_96x60_truncated.jpg",
};

TEST_F(Reuse, OptionChangesRenderAsAFreshLoadWithoutDecoding)
{
    for (const char* Name : Files) {
        const std::string File = Folder / fs::path(Name).filename().string();
        fs::copy_file(Corpus(Name), File);
        bool First = true;
        for (const TScaleOptions& Options : OptionChanges()) {
            const std::string Context = std::string(Name) + " in a box of " + std::to_string(Options.BoxWidth) + "x" +
                                        std::to_string(Options.BoxHeight);
            EXPECT_EQ(Click(File, Options).Decoded, First) << Context;
            ExpectAsFresh(File, Options, Context);
            First = false;
        }
    }
    // The damaged file's warnings come with every render of it.
    ASSERT_TRUE(Last);
    EXPECT_EQ(
        Last->Warnings,
        (std::vector<std::string>{"Premature end of JPEG file", "Corrupt JPEG data: premature end of data segment"}));
}

// Transparent pixels are laid over the background when the file is read: a
// new background reads the file again, and renders as a fresh load does.
TEST_F(Reuse, AnotherBackgroundReadsTheFileAgain)
{
    const std::string File = Folder / "rgba.png";
    fs::copy_file(Corpus("png/rgba8_netpbm_ladybird_99x75.png"), File);
    TScaleOptions Options = BoxOptions(80, 60);
    const std::vector<uint8_t> White = Bytes(Click(File, Options).Rendered.Result);
    Options.Background = 0x3080C0;
    EXPECT_TRUE(Click(File, Options).Decoded);
    EXPECT_NE(Bytes(Last->Rendered.Result), White);
    ExpectAsFresh(File, Options, "over 3080c0");
    EXPECT_FALSE(Click(File, Options).Decoded);
}

// A result too large for the options is refused on a reuse as on a fresh
// load, with the same message; what is kept stays for the next change.
TEST_F(Reuse, ResultTooLargeIsRefusedAsOnAFreshLoad)
{
    const std::string File = Folder / "narrow.bmp";
    PhotoLike(1, 3000, 13).SaveToFile(File);
    Click(File, BoxOptions(400, 300));
    TScaleOptions Huge = BoxOptions(4096, 300);
    Huge.SidePriority = 2;  // "X": 4096 x 12288000
    std::string Fresh, Reused;
    try {
        LoadPicture(File, Huge);
    } catch (const EPictureTooLarge& E) {
        Fresh = E.what();
    }
    try {
        Click(File, Huge);
    } catch (const EPictureTooLarge& E) {
        Reused = E.what();
    }
    EXPECT_NE(Fresh, "");
    EXPECT_EQ(Reused, Fresh);
    EXPECT_FALSE(Click(File, BoxOptions(300, 200)).Decoded);
    ExpectAsFresh(File, BoxOptions(300, 200), "after the refusal");
}

// A file that fails to load is not kept: each click reads it and fails
// alike, and the picture kept before is released.
TEST_F(Reuse, FailedLoadIsNotKeptAndReleasesTheKeptPicture)
{
    const std::string Good = Folder / "good.bmp";
    const std::string Bad = Folder / "bad.bmp";
    PhotoLike(40, 30, 1).SaveToFile(Good);
    WriteBytes(Bad, BytesOf("BM not really a bitmap"));
    Click(Good, BoxOptions(80, 60));
    std::string First, Second;
    try {
        Click(Bad, BoxOptions(80, 60));
    } catch (const EError& E) {
        First = E.what();
    }
    try {
        Click(Bad, BoxOptions(90, 60));
    } catch (const EError& E) {
        Second = E.what();
    }
    EXPECT_NE(First, "");
    EXPECT_EQ(Second, First);
    EXPECT_TRUE(Click(Good, BoxOptions(80, 60)).Decoded);
}

// Another file is decoded, and then the first one again: one file is kept.
TEST_F(Reuse, OnlyTheLastFileIsKept)
{
    const std::string A = Folder / "a.bmp";
    const std::string B = Folder / "b.bmp";
    PhotoLike(40, 30, 1).SaveToFile(A);
    fs::copy_file(A, B);
    EXPECT_TRUE(Click(A, BoxOptions(80, 60)).Decoded);
    EXPECT_TRUE(Click(B, BoxOptions(80, 60)).Decoded);
    EXPECT_EQ(Last->Title, B + " 40x30");
    EXPECT_TRUE(Click(A, BoxOptions(80, 60)).Decoded);
    EXPECT_FALSE(Click(A, BoxOptions(90, 60)).Decoded);
}

TEST(ReuseOff, EverySessionDecodesAndTurningItOffReleases)
{
    TTempFolder Folder;
    const std::string File = Folder / "a.bmp";
    PhotoLike(40, 30, 1).SaveToFile(File);
    TPictureLoader Loader;
    EXPECT_TRUE(Loader.Load(File, BoxOptions(80, 60)).Decoded);
    EXPECT_TRUE(Loader.Load(File, BoxOptions(90, 60)).Decoded);
    Loader.SetKeepDecoded(true);
    Loader.Load(File, BoxOptions(80, 60));
    EXPECT_FALSE(Loader.Load(File, BoxOptions(90, 60)).Decoded);
    Loader.SetKeepDecoded(false);
    Loader.SetKeepDecoded(true);
    EXPECT_TRUE(Loader.Load(File, BoxOptions(90, 60)).Decoded);
}

// The file on disk changes to another picture of the same size in bytes:
// the next session decodes it and shows the new picture.
class ChangedFile : public Reuse {
protected:
    ChangedFile()
    {
        Before = ReadBytes(Corpus("bmp/photo/ladybird_99x75_8bit_netpbm.bmp"));
        After = Before;
        // Other palette indices in the bottom rows: the same size, another picture.
        for (size_t I = After.size() - 2000; I < After.size(); ++I)
            After[I] = uint8_t(After[I] * 7 + 1);
        WriteBytes(File, Before);
        EXPECT_TRUE(Click(File, BoxOptions(80, 60)).Decoded);
        EXPECT_FALSE(Click(File, BoxOptions(90, 60)).Decoded);
    }

    timespec Modified() const
    {
        struct stat Status;
        EXPECT_EQ(stat(File.c_str(), &Status), 0);
        return Status.st_mtim;
    }

    static void SetModified(const std::string& Path, timespec When)
    {
        const timespec Times[2] = {When, When};
        ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), Times, 0), 0);
    }

    // The session on the changed file decodes it and shows what a fresh load shows.
    void ExpectNewPicture()
    {
        EXPECT_TRUE(Click(File, BoxOptions(80, 60)).Decoded);
        ExpectAsFresh(File, BoxOptions(80, 60), "changed file");
        const std::string OldFile = Folder / "old.bmp";
        WriteBytes(OldFile, Before);
        TPictureLoader Old;
        ASSERT_TRUE(Last);
        EXPECT_NE(Bytes(Last->Rendered.Result), Bytes(Session(Old, OldFile, BoxOptions(80, 60)).Rendered.Result));
    }

    const std::string File = Folder / "a.bmp";
    std::vector<uint8_t> Before, After;
};

TEST_F(ChangedFile, RewrittenInPlaceWithAnotherModificationTime)
{
    timespec Later = Modified();
    Later.tv_sec += 5;
    WriteBytes(File, After);
    SetModified(File, Later);
    ExpectNewPicture();
}

// The modification time set back as it was: the status-change time, which
// cannot be set, still tells the file changed.
TEST_F(ChangedFile, RewrittenInPlaceWithTheModificationTimeSetBack)
{
    const timespec Was = Modified();
    // The file system's clock moves on in steps of at most a few milliseconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    WriteBytes(File, After);
    SetModified(File, Was);
    ExpectNewPicture();
}

TEST_F(ChangedFile, ReplacedByAnotherFileOfTheSameSizeAndTime)
{
    const timespec Was = Modified();
    const std::string Other = Folder / "other.bmp";
    WriteBytes(Other, After);
    SetModified(Other, Was);
    ASSERT_EQ(std::rename(Other.c_str(), File.c_str()), 0);
    ExpectNewPicture();
}

TEST_F(ChangedFile, RemovedFileFailsAsAFreshLoadDoes)
{
    fs::remove(File);
    std::string Fresh, Reused;
    try {
        LoadPicture(File, BoxOptions(80, 60));
    } catch (const EError& E) {
        Fresh = E.what();
    }
    try {
        Click(File, BoxOptions(80, 60));
    } catch (const EError& E) {
        Reused = E.what();
    }
    EXPECT_NE(Fresh, "");
    EXPECT_EQ(Reused, Fresh);
}

}  // namespace
