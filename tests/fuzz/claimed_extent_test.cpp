// The size read from a picture file's headers before it is decoded is the
// size it loads as, over every mutant of the corpus: sizes set to extremes,
// files cut short, bytes changed. Each of them loads at a small cost, as the
// bounded-cost test holds them to, so they are loaded here in one process.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/error.h"
#include "pictures/picture.h"
#include "pictures/picture_file.h"
#include "tests/fuzz/costly_inputs.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(ClaimedExtent, AgreesWithEveryCorpusMutantThatLoads)
{
    TTempFolder Folder;
    int Loaded = 0;
    ForEachCorpusMutant([&](const TCostlyInput& Input) {
        SCOPED_TRACE(Input.Name);
        const std::string File = Folder / ("input." + Input.Extension);
        PutInput(Input, File);
        const std::optional<TPictureExtent> Claimed = TPictureFile(File).ClaimedExtent();
        TPicture Picture;
        try {
            LoadPictureFile(Picture, File);
        } catch (const EError&) {
            return;
        }
        ++Loaded;
        ASSERT_TRUE(Claimed);
        EXPECT_EQ(Claimed->Width, Picture.Bitmap().Width());
        EXPECT_EQ(Claimed->Height, Picture.Bitmap().Height());
    });
    EXPECT_GT(Loaded, 500);
}

}  // namespace
