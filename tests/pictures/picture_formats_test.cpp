/*
 * Checks the picture format registry: the mask of readable formats lists later-registered
 * extensions first, platform patterns are stripped from a mask only where a semicolon precedes
 * them, and lookup by extension ignores case and returns the latest registration.
 */
#include <gtest/gtest.h>

#include "pictures/picture_formats.h"

TEST(PictureFormats, MaskListsTheReadFormatsLastAddedFirst)
{
    EXPECT_EQ(PictureFormats().Mask(),
              "*.avif;*.heif;*.heic;*.tiff;*.tif;*.gif;*.webp;*.png;*.jpg;*.jpeg;*.pcx;*.bmp;*.ico;*.emf;*.wmf");
    EXPECT_EQ(RemovePlatformFormats(PictureFormats().Mask()),
              "*.avif;*.heif;*.heic;*.tiff;*.tif;*.gif;*.webp;*.png;*.jpg;*.jpeg;*.pcx;*.bmp");
}

TEST(PictureFormats, OnlyPatternsAfterASemicolonAreRemoved)
{
    // The leading *.ico has no semicolon before it, so it stays.
    EXPECT_EQ(RemovePlatformFormats("*.ico;*.bmp;*.wmf"), "*.ico;*.bmp");
    // Matching is case-sensitive, so *.ICO stays.
    EXPECT_EQ(RemovePlatformFormats("*.bmp;*.ICO"), "*.bmp;*.ICO");
}

TEST(PictureFormats, FindIgnoresCaseAndTakesTheLastAdded)
{
    TPictureFormats Formats;
    Formats.RegisterFileFormat("PCX", "first", nullptr);
    Formats.RegisterFileFormat("pcx", "second", nullptr);
    ASSERT_NE(Formats.Find("Pcx"), nullptr);
    EXPECT_EQ(Formats.Find("Pcx")->Description, "second");
    // The stored extension keeps the later registration's spelling.
    EXPECT_EQ(Formats.Find("pcx")->Extension, "pcx");
    EXPECT_EQ(Formats.Find("gif"), nullptr);
    EXPECT_EQ(Formats.Find(""), nullptr);
}
