/*
 * Compares two bitmaps field by field, then row by row with memcmp over RowBytes, so padding bytes
 * count too.
 */
#include "tests/support/same_bitmap.h"

#include <gtest/gtest.h>

#include <cstring>

void ExpectSameBitmap(const TBitmap& A, const TBitmap& B)
{
    ASSERT_EQ(A.Width(), B.Width());
    ASSERT_EQ(A.Height(), B.Height());
    ASSERT_EQ(A.BitsPerPixel(), B.BitsPerPixel());
    EXPECT_EQ(A.ColorTable(), B.ColorTable());
    EXPECT_EQ(A.HasMasks(), B.HasMasks());
    EXPECT_EQ(A.Masks(), B.Masks());
    EXPECT_EQ(A.XPelsPerMeter(), B.XPelsPerMeter());
    EXPECT_EQ(A.YPelsPerMeter(), B.YPelsPerMeter());
    EXPECT_EQ(A.ClrImportant(), B.ClrImportant());
    EXPECT_EQ(A.OS2Form(), B.OS2Form());
    // An ASSERT here returns from this function on a mismatch, so the loop below never compares
    // rows of unequal length.
    ASSERT_EQ(A.RowBytes(), B.RowBytes());
    for (int Y = 0; Y < A.Height(); ++Y)
        ASSERT_EQ(0, std::memcmp(A.ScanLine(Y), B.ScanLine(Y), size_t(A.RowBytes()))) << "row " << Y;
}
