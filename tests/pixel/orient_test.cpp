// Turning pictures upright by their EXIF orientation: the upright grid of a
// 3x2 picture of distinct pixels for each of the eight values, and values
// outside them leaving the picture alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pixel/orient.h"

namespace {

// Stored picture:  a b c
//                  d e f
TFastBmp Stored()
{
    TFastBmp B = TFastBmp::CreateBlank(3, 2);
    const char* Rows[] = {"abc", "def"};
    for (int Y = 0; Y < 2; ++Y)
        for (int X = 0; X < 3; ++X)
            B.SetPixel(X, Y, TPixel{uint8_t(Rows[Y][X]), 0, 0});
    return B;
}

// The picture's rows as letters, top row first.
std::vector<std::string> Grid(const TFastBmp& B)
{
    std::vector<std::string> Rows;
    for (int Y = 0; Y < B.Height(); ++Y) {
        std::string Row;
        for (int X = 0; X < B.Width(); ++X)
            Row += char(B.GetPixel(X, Y).B);
        Rows.push_back(Row);
    }
    return Rows;
}

TEST(Orient, EachExifValueGivesTheUprightPicture)
{
    struct Case {
        int Orientation;
        std::vector<std::string> Upright;
    };
    const Case Cases[] = {
        {1, {"abc", "def"}},      // as stored
        {2, {"cba", "fed"}},      // mirrored left to right
        {3, {"fed", "cba"}},      // a half turn
        {4, {"def", "abc"}},      // mirrored top to bottom
        {5, {"ad", "be", "cf"}},  // transposed: stored rows become columns, left to right
        {6, {"da", "eb", "fc"}},  // stored a quarter turn counter-clockwise: turned clockwise
        {7, {"fc", "eb", "da"}},  // transversed
        {8, {"cf", "be", "ad"}},  // stored a quarter turn clockwise: turned counter-clockwise
    };
    for (const Case& C : Cases) {
        TFastBmp B = Stored();
        Orient(B, C.Orientation);
        EXPECT_EQ(Grid(B), C.Upright) << "orientation " << C.Orientation;
    }
}

TEST(Orient, ValuesOutsideTheEightLeaveThePictureAlone)
{
    for (int Orientation : {0, -1, 9, 255}) {
        TFastBmp B = Stored();
        Orient(B, Orientation);
        EXPECT_EQ(Grid(B), Grid(Stored())) << "orientation " << Orientation;
    }
}

}  // namespace
