// Several pictures at once give what one at a time gives: over random option
// sets on two folders holding a picture that cannot be loaded, a damaged
// JPEG, two pictures with one result, an up-to-date result and a photo stored
// on its side (turned upright, its spray draws follow the upright size),
// every file, line, failure, stop and the generator's state after the run
// are those of the one-thread run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/batch/folder_batch.h"
#include "app/batch/parallel_batch.h"
#include "app/output.h"
#include "app/load_picture.h"
#include "app/render_picture.h"
#include "pictures/jpeg/jpeg_codec.h"
#include "pixel/random.h"
#include "tests/support/corpus.h"
#include "tests/support/exif_blocks.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// What a run did, as far as anyone can see.
struct TSeen {
    std::map<std::string, std::vector<uint8_t>> Files;  // every result by path
    std::string Out, Err;                               // the lines shown
    std::string Error;                                  // what ended the run, if anything did
    int Written = 0;
    int Position = 0;
    bool Stopped = false;
    std::vector<std::string> Failures, Warnings;
    uint32_t Seed = 0;  // the generator after the run

    friend bool operator==(const TSeen&, const TSeen&) = default;
};

// Output that a test reads back: the lines a display writes.
class TCaught {
public:
    TCaught() : FFile(open_memstream(&FText, &FSize)) {}
    ~TCaught()
    {
        std::fclose(FFile);
        std::free(FText);
    }
    TCaught(const TCaught&) = delete;
    TCaught& operator=(const TCaught&) = delete;
    std::FILE* File() const { return FFile; }
    std::string Text() const
    {
        std::fflush(FFile);
        return std::string(FText, FSize);
    }

private:
    char* FText = nullptr;
    size_t FSize = 0;
    std::FILE* FFile;
};

class ParallelBatch : public testing::Test {
protected:
    ParallelBatch()
    {
        const std::pair<const char*, const char*> First[] = {
            {"jpeg/c420_ladybird_96x60.jpg", "a.jpg"},
            {"bmp/photo/ladybird_99x75_8bit_netpbm.bmp", "b.bmp"},
            {"jpeg/c444_garden_96x60.jpg", "b.jpg"},  // the same result as b.bmp
            {"jpeg/c420_ladybird_96x60_truncated.jpg", "c_damaged.jpg"},
            {"pcx/p16_netpbm_ladybird_99x75.pcx", "e.pcx"},
            {"jpeg/gray_dune_96x60.jpg", "f.jpg"},
        };
        const std::pair<const char*, const char*> Second[] = {
            {"pcx/p8_netpbm_ladybird_100x60.pcx", "g.pcx"},
            {"bmp/photo/garden_96x60_16bit_565_imagemagick.bmp", "h.bmp"},
            {"jpeg/cmyk_pillow_garden_96x60.jpg", "i.jpg"},
        };
        fs::create_directories(One());
        fs::create_directories(Two());
        for (const auto& [From, To] : First)
            fs::copy_file(Corpus(From), One() / To);
        for (const auto& [From, To] : Second)
            fs::copy_file(Corpus(From), Two() / To);
        std::ofstream(One() / "d_broken.bmp") << "BM broken";
        // A phone photo stored on its side, with EXIF data and a colour profile.
        TExifSpec Sideways;
        Sideways.Orientation = 6;
        const TBytes Photo = EncodeJpeg(Tiny(50, 30), 95, {MakeExif(Sideways), FakeProfile(3000)});
        std::ofstream(Two() / "j_phone.jpg", std::ios::binary)
            .write(reinterpret_cast<const char*>(Photo.data()), std::streamsize(Photo.size()));
    }

    fs::path One() const { return Root.Path() / "one"; }
    fs::path Two() const { return Root.Path() / "two"; }

    // Both folders' pictures in list order; the second picture's result is up to date.
    std::vector<TBatchPicture> Pictures(const TScaleOptions& Options) const
    {
        std::vector<TBatchPicture> List;
        for (const fs::path& Folder : {One(), Two()})
            for (const std::string& Name : Names(Folder)) {
                TBatchPicture P;
                P.Folder = Folder.string();
                P.Name = Name;
                P.Shown = P.Path();
                P.OutputFolder = OutputFolder(P.Folder, ResultFormat(Options));
                P.Output = OutputFileIn(P.OutputFolder, Name, ResultFormat(Options));
                P.UpToDate = Folder == Two() && Name == "h.bmp";
                List.push_back(P);
            }
        return List;
    }

    static std::vector<std::string> Names(const fs::path& Folder)
    {
        std::vector<std::string> List;
        for (const auto& Entry : fs::directory_iterator(Folder))
            if (Entry.is_regular_file())
                List.push_back(Entry.path().filename().string());
        std::sort(List.begin(), List.end());
        return List;
    }

    // One run with Jobs pictures at once (1: the one-thread host), from the
    // generator state Seed; the results are gathered and then removed.
    TSeen Run(const TScaleOptions& Options, bool KeepGoing, int Jobs, uint32_t Seed)
    {
        TCaught Out, Err;
        TProgressDisplay Display(Out.File(), false, {}, Err.File());
        const std::atomic<bool> Interrupted{false};
        TBatchOutcome Outcome;
        TSeen Seen;
        RandSeed = Seed;
        try {
            if (Jobs > 1) {
                TParallelBatch Host(Pictures(Options), Options, Display, Interrupted, Jobs);
                try {
                    RunBatch(Host, KeepGoing, Outcome);
                } catch (...) {
                    Host.HandBackRandomState();
                    throw;
                }
                Host.HandBackRandomState();
            } else {
                TFolderBatch Host(Pictures(Options), Options, Display, Interrupted);
                RunBatch(Host, KeepGoing, Outcome);
            }
        } catch (const std::exception& E) {
            Seen.Error = E.what();
        }
        Seen.Seed = RandSeed;
        Seen.Out = Out.Text();
        Seen.Err = Err.Text();
        Seen.Written = Outcome.Written;
        Seen.Position = Outcome.Position;
        Seen.Stopped = Outcome.Stopped;
        for (const TBatchNote& Note : Outcome.Failures)
            Seen.Failures.push_back(Note.File + ": " + Note.Message);
        for (const TBatchNote& Note : Outcome.Warnings)
            Seen.Warnings.push_back(Note.File + ": " + Note.Message);
        for (const fs::path& Folder : {One(), Two()})
            for (const char* Sub : {"jpg", "bmp"}) {
                if (!fs::exists(Folder / Sub))
                    continue;
                for (const auto& Entry : fs::directory_iterator(Folder / Sub))
                    Seen.Files[Entry.path().string()] = ReadBytes(Entry.path());
                fs::remove_all(Folder / Sub);
            }
        return Seen;
    }

    TTempFolder Root;
};

TScaleOptions RandomOptions(std::mt19937& Gen)
{
    const auto Pick = [&](int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Gen); };
    TScaleOptions O;
    O.BoxWidth = Pick(8, 160);
    O.BoxHeight = Pick(8, 160);
    O.SidePriority = Pick(-1, 3);
    O.Center = Pick(0, 1);
    O.Fit = Pick(0, 3) == 0;
    O.Tile = Pick(0, 3) == 0;
    O.Filter = Pick(0, 3) != 0;
    O.Sharpness = Pick(-5, 5);
    O.Spray = Pick(0, 2) == 0 ? 0 : Pick(1, 12);
    O.Gray = Pick(0, 3) == 0;
    O.Flip = Pick(0, 1);
    O.Flop = Pick(0, 1);
    O.Rotation = Pick(0, 3);
    O.Jpg = Pick(0, 1);
    O.Quality = Pick(1, 100);
    O.AutoOrient = Pick(0, 1);
    O.ShrinkOnly = Pick(0, 3) == 0;
    O.KeepMetadata = Pick(0, 1);
    return O;
}

TEST_F(ParallelBatch, AnyNumberOfJobsGivesTheOneThreadRun)
{
    std::mt19937 Gen(20261214);
    for (int Set = 0; Set < 10; ++Set) {
        TScaleOptions Options = RandomOptions(Gen);
        if (Set < 3) {
            Options.Spray = 5 + Set;  // spray goes on across pictures and folders
            Options.AutoOrient = Set != 1;
        }
        const uint32_t Seed = uint32_t(Gen());
        for (bool KeepGoing : {false, true}) {
            const TSeen Want = Run(Options, KeepGoing, 1, Seed);
            // The broken picture ends the run, unless it goes on; the second
            // folder is reached only then.
            ASSERT_EQ(Want.Error.empty(), KeepGoing) << Set;
            for (int Jobs : {2, 3, 8}) {
                const TSeen Got = Run(Options, KeepGoing, Jobs, Seed);
                EXPECT_EQ(Got.Files, Want.Files) << "set " << Set << ", jobs " << Jobs;
                EXPECT_EQ(Got.Out, Want.Out) << "set " << Set << ", jobs " << Jobs;
                EXPECT_EQ(Got.Err, Want.Err) << "set " << Set << ", jobs " << Jobs;
                EXPECT_TRUE(Got == Want) << "set " << Set << ", jobs " << Jobs << ", keep going " << KeepGoing;
            }
        }
    }
}

TEST_F(ParallelBatch, SprayedRunsDrawAsOneThreadAcrossFolders)
{
    TScaleOptions Options;
    Options.BoxWidth = 90;
    Options.BoxHeight = 70;
    Options.Spray = 9;
    const TSeen Want = Run(Options, true, 1, 7);
    EXPECT_NE(Want.Seed, 7u);
    EXPECT_TRUE(Want.Files.count((Two() / "jpg/i.jpg").string()));
    // h.bmp was up to date: it is not written and draws nothing.
    EXPECT_FALSE(Want.Files.count((Two() / "jpg/h.jpg").string()));
    EXPECT_NE(Want.Out.find("h.bmp: skipped"), std::string::npos) << Want.Out;
    EXPECT_TRUE(Run(Options, true, 2, 7) == Want);
}

}  // namespace
