// The texts that end a "Make all pictures" run: the report's lists held to a
// few lines, each picture's warnings counted once, and the status line's
// summary.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/window/run_report.h"

namespace {

// Count notes named p1.bmp to pCount.bmp, all carrying Message; a Count of 0 gives none.
std::vector<TBatchNote> Notes(const std::string& Message, int Count)
{
    std::vector<TBatchNote> List;
    for (int I = 1; I <= Count; ++I) List.push_back({"p" + std::to_string(I) + ".bmp", Message});
    return List;
}

// The lines of a text.
int Lines(const std::string& Text)
{
    // A text without newlines is one line, and each newline adds one.
    return 1 + int(std::count(Text.begin(), Text.end(), '\n'));
}

TEST(RunReport, AListOfFailuresShowsTheFirstTenAndHowManyMore)
{
    // Ten failures are listed, p1 to p10. Any more become one line, so 80 failures end in 'and 70
    // more.'.
    struct TCase {
        int Failures;
        const char* Ending;
    } Cases[] = {
        {1, "1 picture could not be written:\np1.bmp: no room"},
        {10, "\np10.bmp: no room"},
        {11, "\np10.bmp: no room\nand 1 more."},
        {80, "\np10.bmp: no room\nand 70 more."},
    };
    for (const TCase& C : Cases) {
        TBatchOutcome Outcome;
        // Total and Position equal the failure count: every picture was tried, and every one
        // failed.
        Outcome.Total = Outcome.Position = C.Failures;
        Outcome.Failures = Notes("no room", C.Failures);
        const std::string Report = RunReport(Outcome, {"/pics", {}, std::nullopt});
        EXPECT_TRUE(Report.ends_with(C.Ending)) << Report;
        // p11 never appears, even with 80 failures.
        EXPECT_EQ(Report.find("p11.bmp"), std::string::npos) << C.Failures;
        EXPECT_LE(Lines(Report), 14) << C.Failures;
    }
}

// The decoder's warnings come from the pictures' sessions, the metadata a
// result left out from writing them, after the run: a picture with both is
// one picture, its lines together.
TEST(RunReport, APictureWithWarningsOfBothKindsIsCountedOnce)
{
    TBatchOutcome Outcome;
    // Two pictures, both written.
    Outcome.Total = Outcome.Written = Outcome.Position = 2;
    Outcome.Warnings = {{"a.jpg", "Premature end of JPEG file"},
                        {"b.jpg", "Corrupt JPEG data"},
                        {"a.jpg", "extended XMP data has no place in a PNG file; not copied"}};
    // a.jpg's two warnings sit together although b.jpg's came between them. The heading counts
    // pictures, 2, not warnings, 3.
    EXPECT_EQ(RunReport(Outcome, {"/pics", {"/pics/png"}, std::nullopt}),
              "2 pictures were written into /pics/png.\n\nWarnings about 2 pictures:\n"
              "a.jpg: Premature end of JPEG file\n"
              "a.jpg: extended XMP data has no place in a PNG file; not copied\n"
              "b.jpg: Corrupt JPEG data");
    // Twelve pictures: ten are listed and the other two are summed up as 'and 2 more.'.
    Outcome.Warnings = Notes("Corrupt JPEG data", 12);
    EXPECT_TRUE(RunReport(Outcome, {"/pics", {"/pics/png"}, std::nullopt})
                    .ends_with("Warnings about 12 pictures:\np1.bmp: Corrupt JPEG data\np2.bmp: Corrupt JPEG data\n"
                               "p3.bmp: Corrupt JPEG data\np4.bmp: Corrupt JPEG data\np5.bmp: Corrupt JPEG data\n"
                               "p6.bmp: Corrupt JPEG data\np7.bmp: Corrupt JPEG data\np8.bmp: Corrupt JPEG data\n"
                               "p9.bmp: Corrupt JPEG data\np10.bmp: Corrupt JPEG data\nand 2 more."));
}

TEST(RunStatus, SaysWhatWasWrittenWhereAndWhatWasLeft)
{
    struct TCase {
        int Written, Skipped, Failed;
        std::vector<std::string> Folders;
        bool Stopped;
        const char* Status;
    } Cases[] = {
        {12, 0, 0, {"/p/jpg"}, false, "12 pictures written to /p/jpg."},
        {1, 0, 0, {"/p/jpg"}, false, "1 picture written to /p/jpg."},
        {3, 0, 0, {"/p/jpg", "/p/bmp"}, false, "3 pictures written to /p/jpg and /p/bmp."},
        {0, 5, 0, {}, false, "No picture written, 5 left as they were (Skip existing)."},
        {4, 1, 2, {"/out"}, false, "4 pictures written to /out, 1 left as it was (Skip existing), 2 failed."},
        {2, 0, 0, {"/p/jpg"}, true, "Stopped at picture 2 of 7: 2 pictures written to /p/jpg."},
    };
    for (const TCase& C : Cases) {
        TBatchOutcome Outcome;
        Outcome.Total = 7;
        Outcome.Written = C.Written;
        // Position counts every picture handled, whether written, skipped or failed. Total 7 shows
        // only in the stopped status, as 'picture 2 of 7'.
        Outcome.Position = C.Written + C.Skipped + C.Failed;
        Outcome.Stopped = C.Stopped;
        Outcome.Failures = Notes("no room", C.Failed);
        // The skipped count goes in with the folders. One skipped picture reads 'left as it was',
        // more read 'left as they were'.
        EXPECT_EQ(RunStatus(Outcome, {"/p", C.Folders, std::nullopt, C.Skipped}), C.Status);
    }
}

}  // namespace
