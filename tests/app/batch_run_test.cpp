// The batch loop: the percentage after each picture, the order of its steps,
// what it notes, and how it ends (last file, stop request, errors, a list
// that changed).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/batch_run.h"
#include "app/jpeg_not_written.h"
#include "app/output.h"
#include "app/load_picture.h"
#include "app/render_picture.h"
#include "base/error.h"
#include "tests/app/workflow_fixture.h"

namespace {

TEST(BatchPercentage, RoundsTheExtendedProductTiesToEven)
{
    const struct {
        int I, Count, Percent;
    } Cases[] = {
        {1, 8, 12}, {3, 8, 38}, {5, 8, 62}, {7, 8, 88}, {8, 8, 100}, {1, 3, 33}, {2, 3, 67}, {3, 3, 100},
        // A double-precision product would give 57 and 30.
        {23, 40, 58}, {59, 200, 29}, {1, 1, 100},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(BatchPercentage(C.I, C.Count), C.Percent) << C.I << " of " << C.Count;
}

TEST(BatchPercentage, TitleGetsTwoBlanksAndParentheses)
{
    EXPECT_EQ(TitleWithPercentage("/pics/a.bmp 640x480", 12), "/pics/a.bmp 640x480  (12%)");
}

// Records every call of the loop; failures and the stop are scripted.
class TScriptedHost : public TBatchHost {
public:
    std::vector<std::string> Files;
    std::vector<std::string> Log;
    std::string Failing;     // its session raises a load error
    std::string Warned;      // its session warns about the file's data
    std::string JpegFailing; // its write raises EJpegNotWritten
    std::string BmpFailing;  // its write raises another error
    std::string StopAfter;   // the stop is requested after its write
    std::string Selected;
    // Called while events run: may change the list between two pictures.
    std::function<void(TScriptedHost&)> OnEvents;

    int FileCount() override { return int(Files.size()); }
    std::string SelectFile(int Index) override
    {
        Selected = Files.at(size_t(Index));
        Log.push_back("select " + Selected);
        return Selected;
    }
    std::vector<std::string> RunSession() override
    {
        Log.push_back("session");
        if (Selected == Failing)
            throw EError("Bitmap image is not valid");
        if (Selected == Warned)
            return {"Premature end of JPEG file", "Corrupt JPEG data: premature end of data segment"};
        return {};
    }
    void ShowPercentage(int Percent) override { Log.push_back(std::to_string(Percent) + "%"); }
    void ProcessEvents() override
    {
        Log.push_back("events");
        if (OnEvents)
            OnEvents(*this);
    }
    void MakePicture() override
    {
        Log.push_back("write");
        if (Selected == JpegFailing)
            throw EJpegNotWritten("/pics/jpg/" + Selected, "No space left on device");
        if (Selected == BmpFailing)
            throw EError("Cannot create file");
    }
    bool StopRequested() override { return Selected == StopAfter; }
};

TEST(BatchRun, EachPictureIsRenderedShownWrittenInThisOrder)
{
    TScriptedHost Host;
    Host.Files = {"a.bmp", "b.jpg"};
    const TBatchOutcome Outcome = RunBatch(Host, false);
    const std::vector<std::string> Expected = {"select a.bmp", "session", "50%",  "events", "write", "events",
                                               "select b.jpg", "session", "100%", "events", "write", "events"};
    EXPECT_EQ(Host.Log, Expected);
    EXPECT_EQ(Outcome.Written, 2);
    EXPECT_FALSE(Outcome.Stopped);
    EXPECT_EQ(Outcome.Report(), "");
}

TEST(BatchRun, EmptyListDoesNothing)
{
    TScriptedHost Host;
    const TBatchOutcome Outcome = RunBatch(Host, false);
    EXPECT_TRUE(Host.Log.empty());
    EXPECT_EQ(Outcome.Written, 0);
}

TEST(BatchRun, StopRequestFinishesThePictureInProgress)
{
    TScriptedHost Host;
    Host.Files = {"a.bmp", "b.bmp", "c.bmp"};
    Host.StopAfter = "b.bmp";
    const TBatchOutcome Outcome = RunBatch(Host, false);
    EXPECT_EQ(Host.Log.back(), "write");
    EXPECT_EQ(Outcome.Written, 2);
    EXPECT_TRUE(Outcome.Stopped);
}

TEST(BatchRun, UnwrittenJpegIsReportedAndTheRunGoesOn)
{
    TScriptedHost Host;
    Host.Files = {"a.bmp", "b.bmp", "c.bmp"};
    Host.JpegFailing = "b.bmp";
    const TBatchOutcome Outcome = RunBatch(Host, false);
    EXPECT_EQ(Outcome.Written, 2);
    ASSERT_EQ(Outcome.Failures.size(), 1u);
    EXPECT_EQ(Outcome.Failures[0].File, "b.bmp");
    EXPECT_EQ(Outcome.Report(), "1 picture could not be written:\nb.bmp: Cannot write the JPEG file "
                                "\"/pics/jpg/b.bmp\". No space left on device");
}

TEST(BatchRun, WarningsAreNotedWithTheirPictureAndTheRunGoesOn)
{
    TScriptedHost Host;
    Host.Files = {"a.jpg", "b.jpg", "c.jpg"};
    Host.Warned = "b.jpg";
    const TBatchOutcome Outcome = RunBatch(Host, false);
    EXPECT_EQ(Outcome.Written, 3);
    EXPECT_TRUE(Outcome.Failures.empty());
    ASSERT_EQ(Outcome.Warnings.size(), 2u);
    EXPECT_EQ(Outcome.Warnings[0].File, "b.jpg");
    EXPECT_EQ(Outcome.Warnings[0].Message, "Premature end of JPEG file");
    EXPECT_EQ(Outcome.Warnings[1].File, "b.jpg");
    EXPECT_EQ(Outcome.Report(), "");
}

TEST(BatchRun, PictureThatFailsToLoadEndsTheRun)
{
    TScriptedHost Host;
    Host.Files = {"a.bmp", "b.bmp", "c.bmp"};
    Host.Failing = "b.bmp";
    EXPECT_THROW(RunBatch(Host, false), EError);
    EXPECT_EQ(Host.Log.back(), "session");
    EXPECT_EQ(std::count(Host.Log.begin(), Host.Log.end(), "write"), 1);
}

TEST(BatchRun, AnErrorLeavesTheOutcomeOfTheRunUpToIt)
{
    TScriptedHost Host;
    Host.Files = {"a.bmp", "b.bmp", "c.bmp"};
    Host.Failing = "b.bmp";
    TBatchOutcome Outcome;
    EXPECT_THROW(RunBatch(Host, false, Outcome), EError);
    EXPECT_EQ(Outcome.Total, 3);
    EXPECT_EQ(Outcome.Written, 1);
    EXPECT_EQ(Outcome.Position, 2);
    EXPECT_EQ(Outcome.Last, "b.bmp");
    EXPECT_FALSE(Outcome.Stopped);
}

TEST(BatchRun, KeepGoingSkipsAPictureThatFailsToLoad)
{
    TScriptedHost Host;
    Host.Files = {"a.bmp", "b.bmp", "c.bmp"};
    Host.Failing = "b.bmp";
    const TBatchOutcome Outcome = RunBatch(Host, true);
    EXPECT_EQ(Outcome.Written, 2);
    ASSERT_EQ(Outcome.Failures.size(), 1u);
    EXPECT_EQ(Outcome.Failures[0].Message, "Bitmap image is not valid");
    // The skipped picture still counts for the percentage.
    EXPECT_NE(std::find(Host.Log.begin(), Host.Log.end(), "67%"), Host.Log.end());
}

TEST(BatchRun, FailedBmpWriteEndsTheRunEvenWhenKeepingGoing)
{
    TScriptedHost Host;
    Host.Files = {"a.bmp", "b.bmp"};
    Host.BmpFailing = "a.bmp";
    EXPECT_THROW(RunBatch(Host, true), EError);
    EXPECT_EQ(Host.Log.back(), "write");
}

TEST(BatchRun, GoesOnByPositionInTheListAsItIsNow)
{
    TScriptedHost Host;
    Host.Files = {"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
    // After the first picture the list shrinks to two files: the second
    // position is still done (its percentage counts the list now), then the
    // run ends, as no third file is there any more.
    Host.OnEvents = [](TScriptedHost& H) { H.Files = {"x.bmp", "y.bmp"}; };
    const TBatchOutcome Outcome = RunBatch(Host, false);
    EXPECT_EQ(Outcome.Written, 2);
    EXPECT_NE(std::find(Host.Log.begin(), Host.Log.end(), "select y.bmp"), Host.Log.end());
    EXPECT_NE(std::find(Host.Log.begin(), Host.Log.end(), "100%"), Host.Log.end());
    EXPECT_EQ(Host.Log.back(), "events");
}

// The loop over the workflow core on a folder, as kelvane-batch drives it.
class TCoreHost : public TBatchHost {
public:
    TCoreHost(std::string InFolder, std::vector<std::string> OfFiles, const TScaleOptions& With)
        : Folder(std::move(InFolder)), Files(std::move(OfFiles)), Options(With)
    {
    }
    int FileCount() override { return int(Files.size()); }
    std::string SelectFile(int Index) override { return Selected = Files.at(size_t(Index)); }
    std::vector<std::string> RunSession() override
    {
        TLoadedPicture Loaded = LoadPicture(Folder + "/" + Selected, Options);
        std::vector<std::string> Warnings = Loaded.Warnings;
        Preview = RenderPicture(std::move(Loaded), Options).Preview;
        return Warnings;
    }
    void ShowPercentage(int) override {}
    void ProcessEvents() override {}
    void MakePicture() override { ::MakePicture(Preview, Folder, Selected, ResultFormat(Options), Options.Quality); }
    bool StopRequested() override { return false; }

private:
    TPicture Preview;
    std::string Folder;
    std::vector<std::string> Files;
    TScaleOptions Options;
    std::string Selected;
};

// A 1x3 picture in a 1x1 box, not centred, side priority N: its result
// rounds to 0 pixels wide, so there is no picture to write. That picture is
// reported with the writer's message and no file, and the next one is
// written, whether or not the run keeps going after pictures that fail to
// load, with either writer.
TEST(BatchRunOnTheCore, APictureWithoutPixelsIsReportedAndTheRunGoesOn)
{
    for (const bool Jpg : {false, true}) {
        for (const bool KeepGoing : {false, true}) {
            TTempFolder Folder;
            PhotoLike(1, 3, 1).SaveToFile(Folder / "a.bmp");
            PhotoLike(4, 4, 2).SaveToFile(Folder / "b.bmp");
            TScaleOptions Options = BoxOptions(1, 1);
            Options.Center = false;
            Options.SidePriority = 0;
            Options.Jpg = Jpg;
            TCoreHost Host(Folder.Path().string(), {"a.bmp", "b.bmp"}, Options);
            const std::string Case = std::string(Jpg ? "JPEG" : "BMP") + (KeepGoing ? ", keeping going" : "");
            TBatchOutcome Outcome;
            EXPECT_NO_THROW(RunBatch(Host, KeepGoing, Outcome)) << Case;
            EXPECT_EQ(Outcome.Written, 1) << Case;
            ASSERT_EQ(Outcome.Failures.size(), 1u) << Case;
            EXPECT_EQ(Outcome.Failures[0].File, "a.bmp") << Case;
            EXPECT_EQ(Outcome.Failures[0].Message, "There is no picture to write") << Case;
            const std::string Sub = Jpg ? "jpg" : "bmp";
            EXPECT_FALSE(std::filesystem::exists(Folder.Path() / Sub / ("a." + Sub))) << Case;
            EXPECT_TRUE(std::filesystem::exists(Folder.Path() / Sub / ("b." + Sub))) << Case;
        }
    }
}

// A file of the list removed before its turn: named with its error and
// skipped, nothing written for it, and the run goes on even when it stops at
// other pictures that cannot be loaded.
TEST(BatchRunOnTheCore, AFileGoneSinceTheListingIsSkipped)
{
    TTempFolder Folder;
    PhotoLike(4, 4, 1).SaveToFile(Folder / "a.bmp");
    PhotoLike(4, 4, 2).SaveToFile(Folder / "b.bmp");
    TCoreHost Host(Folder.Path().string(), {"a.bmp", "gone.bmp", "b.bmp"}, BoxOptions(8, 8));
    TBatchOutcome Outcome;
    EXPECT_NO_THROW(RunBatch(Host, false, Outcome));
    EXPECT_EQ(Outcome.Written, 2);
    ASSERT_EQ(Outcome.Failures.size(), 1u);
    EXPECT_EQ(Outcome.Failures[0].File, "gone.bmp");
    EXPECT_EQ(Outcome.Failures[0].Message,
              "Cannot open file \"" + (Folder.Path() / "gone.bmp").string() + "\". No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() / "jpg" / "gone.jpg"));
    EXPECT_TRUE(std::filesystem::exists(Folder.Path() / "jpg" / "b.jpg"));
}

}  // namespace
