// The file list's contents: which names the mask takes and in which order
// they are listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/picture_listing.h"
#include "base/error.h"
#include "tests/support/temp_folder.h"

namespace {

// Four patterns joined by semicolons; the mask test and the listing test both use it.
const char* const Mask = "*.jpg;*.jpeg;*.pcx;*.bmp";

// A name is taken when its last extension matches, in any case. A name that begins with a dot is
// not taken, even ".bmp".
TEST(PictureListing, MaskTakesTheFourExtensionsInAnyCase)
{
    const struct {
        const char* Name;
        bool Listed;
    } Cases[] = {
        {"a.jpg", true},   {"a.JPG", true},   {"b.Jpeg", true},   {"c.pcx", true},    {"d.bmp", true},
        {"a.b.jpeg", true}, {"a.png", false}, {"a.jpgx", false},  {"ajpg", false},    {"a.bmp.txt", false},
        {"bmp", false},    {".bmp", false},   {".hidden.jpg", false},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(MatchesMask(C.Name, Mask), C.Listed) << C.Name;
    // An empty mask takes nothing, while empty entries between semicolons are skipped, so
    // ";;*.jpg;" still takes "a.jpg".
    EXPECT_FALSE(MatchesMask("a.jpg", ""));
    EXPECT_TRUE(MatchesMask("a.jpg", ";;*.jpg;"));
}

TEST(PictureListing, OrderIgnoresCaseAndCountsDigitRunsByValue)
{
    std::vector<std::string> Names = {"img10.jpg", "IMG2.jpg", "b.bmp", "A.bmp", "img1.jpg", "img02.jpg",
                                      "a.bmp",     "img2.jpg", "Z.pcx", "img2a.jpg"};
    // Digit runs compare by value, so img1 < IMG2 < img2a < img10, where text order would put
    // img10 before img2. Names that differ only in case or leading zeros still get one fixed
    // order, as Expected shows.
    std::sort(Names.begin(), Names.end(), ListOrderLess);
    const std::vector<std::string> Expected = {"A.bmp",     "a.bmp",    "b.bmp",     "img1.jpg", "IMG2.jpg",
                                               "img02.jpg", "img2.jpg", "img2a.jpg", "img10.jpg", "Z.pcx"};
    EXPECT_EQ(Names, Expected);
}

TEST(PictureListing, OrderIsStrictAndTotal)
{
    const std::vector<std::string> Names = {"a", "A", "a1", "a01", "a001", "a1b", "a01b", "", "0", "00"};
    // Checks every pair, including a name with itself. No pair may be less both ways, and distinct
    // names must be ordered, even a1, a01 and a001, which have equal values.
    for (const auto& A : Names)
        for (const auto& B : Names) {
            EXPECT_FALSE(ListOrderLess(A, B) && ListOrderLess(B, A)) << A << " / " << B;
            if (A != B) {
                EXPECT_TRUE(ListOrderLess(A, B) || ListOrderLess(B, A)) << A << " / " << B;
            }
        }
}

TEST(PictureListing, ListsMatchingFilesOnlySorted)
{
    TTempFolder Folder;
    // A folder whose name fits the mask must not be listed.
    std::filesystem::create_directories(Folder.Path() / "sub.jpg");
    for (const char* Name : {"pic10.jpg", "pic9.JPG", "notes.txt", "x.pcx", "Y.bmp"})
        std::ofstream(Folder / Name) << "x";
    const std::vector<std::string> Expected = {"pic9.JPG", "pic10.jpg", "x.pcx", "Y.bmp"};
    EXPECT_EQ(ListPictureFiles(Folder.Path().string(), Mask), Expected);
}

TEST(PictureListing, MissingFolderIsAClearError)
{
    try {
        ListPictureFiles("/nonexistent/kelvane", Mask);
        FAIL() << "no error";
    } catch (const EError& E) {
        // The message only has to contain the missing path.
        EXPECT_NE(std::string(E.what()).find("/nonexistent/kelvane"), std::string::npos) << E.what();
    }
}

}  // namespace
